/*
 * Lets the user choose the worksheet of the rooms, openings and walls and the column behind each
 * of their keys. Kinds() ties the combo box, the table and the settings of one kind together, so
 * the loops treat the three alike. Init has to run before the dialog is of use: it loads the
 * settings, reads the pages of the workbook and fills the controls. Only OKButtonClick carries the
 * user's choices back into the settings.
 */
#include "OrthographColsForm.h"

#include "ui_OrthographColsForm.h"

#include "core/Languages.h"
#include "platform/Spreadsheet.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

// The settings are held by reference, so they must outlive the form.
TOrthographColsForm::TOrthographColsForm(QWidget *owner, SpreadsheetRoomListSettings &settings)
    : TKVDialog(owner, 242), m_ui(std::make_unique<Ui::TOrthographColsForm>()), m_settings(settings)
{
    m_ui->setupUi(this);
    // Kinds() hands out these members, so they are set before the loop below calls it.
    RoomPageName = m_ui->RoomPageName;
    OpeningPageName = m_ui->OpeningPageName;
    WallPageName = m_ui->WallPageName;
    RoomValueListEditor = m_ui->RoomValueListEditor;
    OpeningValueListEditor = m_ui->OpeningValueListEditor;
    WallValueListEditor = m_ui->WallValueListEditor;
    OKButton = m_ui->OKButton;
    CancelButton = m_ui->CancelButton;
    for (const Kind &kind : Kinds()) {
        kind.Editor->setColumnCount(2);
        kind.Editor->horizontalHeader()->setVisible(false);
        kind.Editor->verticalHeader()->setVisible(false);
        kind.Editor->horizontalHeader()->setStretchLastSection(true);
        // The combo pointer is copied into the lambda because kind ends with its turn of the loop.
        connect(kind.Combo, &QComboBox::currentIndexChanged, this, [this, combo = kind.Combo] { PageNameChange(combo); });
    }
    connect(OKButton, &QPushButton::clicked, this, &TOrthographColsForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FinishForm();
}

TOrthographColsForm::~TOrthographColsForm() = default;

std::vector<TOrthographColsForm::Kind> TOrthographColsForm::Kinds() const
{
    // The entries point into m_settings and to this form's widgets, so writing through Columns or
    // List changes the settings themselves. The order gives Rooms first, which KindOf falls back
    // on.
    return {{"Rooms", RoomPageName, RoomValueListEditor, &SpreadsheetRoomKeys(), &m_settings.RoomColumns,
             &m_settings.RoomCols, "IDS_ORTHOGRAPHROOMCOLS+"},
            {"Openings", OpeningPageName, OpeningValueListEditor, &SpreadsheetOpeningKeys(), &m_settings.OpeningColumns,
             &m_settings.OpeningCols, "IDS_ORTHOGRAPHOPENINGCOLS+"},
            {"Walls", WallPageName, WallValueListEditor, &SpreadsheetWallKeys(), &m_settings.WallColumns,
             &m_settings.WallCols, "IDS_ORTHOGRAPHWALLCOLS+"}};
}

TOrthographColsForm::Kind TOrthographColsForm::KindOf(const QWidget *widget) const
{
    for (const Kind &kind : Kinds())
        if (kind.Combo == widget || kind.Editor == widget)
            return kind;
    return Kinds().front();
}

void TPageInfo::Read(TExcelApp &app, const QString &fileName, int workbook, int worksheet)
{
    TExcelSheet sheet;
    sheet.Open(app, fileName, workbook, worksheet);
    Name = sheet.SheetName;
    Headers.clear();
    // A gap ends the reading: with titles in A and B, C empty and D filled, Headers holds two
    // titles and D counts as untitled.
    for (int column = 0;; ++column) {
        const QString text = sheet.CellText(0, column);
        if (text.isEmpty())
            break;
        Headers.append(text);
    }
}

QString TPageInfo::GetHeader(int column) const
{
    // QStringList::value gives an empty string for a negative or too large index, so callers need
    // no range check.
    return Headers.value(column);
}

void TOrthographColsForm::Init(TExcelApp &app, const QString &fileName, int workbook)
{
    // Without settings the lists in memory stay as they are.
    m_settings.Load();
    Pages.clear();
    const int count = app.WorksheetCount(workbook);
    // Worksheets are counted from 1 but Pages from 0, so worksheet 1 becomes Pages[0], which
    // matches index 0 of the combo boxes.
    for (int n = 1; n <= count; ++n) {
        TPageInfo page;
        page.Read(app, fileName, workbook, n);
        Pages.push_back(page);
    }
    m_settings.ReadRoomColumns();
    m_settings.ReadOpeningColumns();
    m_settings.ReadWallColumns();
    for (const Kind &kind : Kinds()) {
        // Clearing and refilling the combo box would otherwise emit currentIndexChanged and
        // rebuild the table midway; FillEditor is called once below instead.
        const QSignalBlocker block(kind.Combo);
        FillPageNames(kind.Combo);
        // A stored name that the workbook lacks gives -1: nothing is selected, and the table shows
        // column letters without titles.
        kind.Combo->setCurrentIndex(kind.Combo->findText(OptionListValue(m_settings.Sheets, QLatin1String(kind.SheetKey)),
                                                         Qt::MatchExactly));
        FillEditor(kind.Editor, kind.Combo->currentIndex(), *kind.Keys, *kind.Columns, QLatin1String(kind.CaptionPrefix));
    }
}

void TOrthographColsForm::FillPageNames(QComboBox *combo)
{
    combo->clear();
    for (const TPageInfo &page : Pages)
        combo->addItem(page.Name);
}

void TOrthographColsForm::FillEditor(QTableWidget *editor, int page, const QStringList &keys,
                                     const SpreadsheetColumns &columns, const QString &captionPrefix)
{
    editor->clearContents();
    editor->setRowCount(int(keys.size()));
    for (int i = 0; i < keys.size(); ++i) {
        // Column 2 titled "Area" on the selected page becomes "C Area"; without a page or a title
        // only "C" is shown. The columns are indexed by the key's position, so there must be one
        // for each key.
        QString value = ExcelColumnText(columns[size_t(i)]);
        if (columns[size_t(i)] >= 0 && page >= 0 && page < int(Pages.size())) {
            const QString header = Pages[size_t(page)].GetHeader(columns[size_t(i)]);
            if (!header.isEmpty())
                value += QLatin1Char(' ') + header;
        }
        auto *caption = new QTableWidgetItem(Languages().TextOrKey(captionPrefix + QString::number(i)));
        // The caption is a translated text, so the key itself travels in UserRole for ReadEditor
        // to store under.
        caption->setData(Qt::UserRole, keys[i]);
        caption->setFlags(Qt::ItemIsEnabled);
        editor->setItem(i, 0, caption);
        // The value is typed or picked from the worksheet's columns.
        auto *combo = new QComboBox(editor);
        combo->setObjectName(keys[i]);
        combo->setEditable(true);
        combo->addItems(ValueListEditorGetPickList(editor, keys[i]));
        // The box is editable, so a value that is not among the choices is still shown and kept.
        combo->setCurrentText(value);
        editor->setCellWidget(i, 1, combo);
    }
    editor->resizeColumnToContents(0);
}

QStringList TOrthographColsForm::ValueListEditorGetPickList(QTableWidget *editor, const QString &key) const
{
    QStringList list;
    if (editor == RoomValueListEditor && (key == QLatin1String("Floor") || key == QLatin1String("Flat")))
        list.append(QStringLiteral("-"));
    const int page = KindOf(editor).Combo->currentIndex();
    if (page < 0 || page >= int(Pages.size()))
        return list;
    const QStringList &headers = Pages[size_t(page)].Headers;
    for (int column = 0; column < headers.size(); ++column)
        list.append(ExcelColumnText(column) + QLatin1Char(' ') + headers[column]);
    return list;
}

void TOrthographColsForm::PageNameChange(QComboBox *combo)
{
    // The columns come from the settings, so the same letters are shown again with the titles of
    // the newly selected page.
    const Kind kind = KindOf(combo);
    FillEditor(kind.Editor, combo->currentIndex(), *kind.Keys, *kind.Columns, QLatin1String(kind.CaptionPrefix));
}

void TOrthographColsForm::ReadEditor(QTableWidget *editor, QString &list)
{
    for (int i = 0; i < editor->rowCount(); ++i) {
        const QTableWidgetItem *caption = editor->item(i, 0);
        const auto *combo = qobject_cast<const QComboBox *>(editor->cellWidget(i, 1));
        if (!caption || !combo)
            continue;
        const QString key = caption->data(Qt::UserRole).toString().trimmed();
        const QString rest = combo->currentText().trimmed();
        // Only the first word counts, the title after it being there for the reader: "C Area" is
        // stored as "C", and "-" stays "-".
        const QString value = rest.section(QLatin1Char(' '), 0, 0).trimmed();
        // An empty value leaves the key's entry in the list as it was.
        if (!key.isEmpty() && !value.isEmpty())
            list = SetOptionListValue(list, key, value);
    }
}

void TOrthographColsForm::OKButtonClick()
{
    for (const Kind &kind : Kinds()) {
        m_settings.Sheets = SetOptionListValue(m_settings.Sheets, QLatin1String(kind.SheetKey), kind.Combo->currentText());
        ReadEditor(kind.Editor, *kind.List);
    }
    // The loop above changes only the text lists; the columns are read again after it, so that
    // memory agrees with what is saved.
    m_settings.ReadRoomColumns();
    m_settings.ReadOpeningColumns();
    m_settings.ReadWallColumns();
    m_settings.Save();
    accept();
}
