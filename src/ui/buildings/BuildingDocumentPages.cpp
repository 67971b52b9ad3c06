/*
 * Runs four pages that edit the parts of one building: its photo album, further PDF files,
 * renovation documents and the renovation rows of its structures. Init hands a page the building,
 * which the page keeps by pointer and changes directly, so it must outlive the page's use. The
 * list pages share one cycle: a click changes the building's list, the widget is refilled from it,
 * and the buttons follow the new selection. The renovation page instead keeps its own rows, moves
 * values between them and the form, and gives the building the whole set after a change.
 */
#include "BuildingDocumentPages.h"

#include "ui_BuildingPDFPage.h"
#include "ui_BuildingPhotoPage.h"
#include "ui_BuildingRenoDocsPanel.h"
#include "ui_BuildingRenovationPage.h"

#include "app/dialogs/ModalRunner.h"
#include "app/startup/FileDialogs.h"
#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/ParseValue.h"
#include "widgets/ReadControlValue.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/TextHelpers.h"
#include "model/buildings/Building.h"
#include "ui/buildings/renovation/RenoDocForm.h"
#include "ui/buildings/renovation/RenoPassportForm.h"
#include "model/tables/PanelVariation.h"
#include "platform/Xml.h"
#include "reports/MultiPicture.h"
#include "storage/ProjectContext.h"
#include "ui/energy/SystemsFrame.h"

#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

QString DocumentPagesText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

QStringList DocumentPagesChoose(QWidget *owner, const QString &filter, const QString &defaultExtension, bool multiple)
{
    // Both branches answer a cancelled dialog with an empty list, so callers need no separate sign
    // for it.
    if (!multiple) {
        TFileDialog dialog(TFileDialog::Open);
        dialog.Filter = filter;
        dialog.DefaultExt = defaultExtension;
        dialog.FileMustExist = true;
        return dialog.Execute(owner) ? QStringList{dialog.FileName} : QStringList();
    }
    return QFileDialog::getOpenFileNames(owner, QString(), QString(), QtFileFilter(filter));
}

// Selects a row of a list by its position; none past the end.
void DocumentPagesSelect(QTreeWidget *list, int row)
{
    if (row >= 0 && row < list->topLevelItemCount())
        list->setCurrentItem(list->topLevelItem(row));
    else
        list->setCurrentItem(nullptr);
}

int DocumentPagesSelected(const QTreeWidget *list)
{
    // Qt can keep a current item that is no longer selected, so both are asked; otherwise a button
    // could act on a row the user does not see marked.
    QTreeWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}

void DocumentPagesRefused(QWidget *owner, const QString &name)
{
    ShowMessageBox(owner, SafeFormat(DocumentPagesText("IDS_DOCUMENTFILENOTFOUND"), {name}), MB_ICONEXCLAMATION | MB_OK);
}

} // namespace

// Gives the form in which a chosen file is stored, or an empty text when it is no existing file.
// With the project in C:\Jobs, C:\Jobs\a.jpg becomes a.jpg, C:\Jobs\pics\a.jpg becomes
// .\pics\a.jpg and C:\Photos\a.jpg becomes ..\Photos\a.jpg. A full path is kept when it is asked
// for or when there is no project folder to be relative to.
QString BuildingDocumentFileName(const QString &chosen, const QString &projectFolder, bool fullPath)
{
    if (chosen.trimmed().isEmpty())
        return QString();
    const QString path = ResolveProjectFilePath(chosen.trimmed(), projectFolder);
    const QFileInfo file(path);
    // This refuses a folder as well as a missing file.
    if (!file.isFile())
        return QString();
    const QString absolute = QDir::toNativeSeparators(file.absoluteFilePath());
    if (fullPath || projectFolder.isEmpty())
        return absolute;
    const QString relative = QDir(projectFolder).relativeFilePath(file.absoluteFilePath());
    // Another drive gives no relative path: the name stays whole.
    if (QFileInfo(relative).isAbsolute())
        return absolute;
    QString stored = relative;
    // Qt answers with forward slashes; the tests below and the stored form use backslashes.
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!stored.contains(QLatin1Char('\\')))
        return stored;
    return stored.startsWith(QStringLiteral("..\\")) ? stored : QStringLiteral(".\\") + stored;
}

// --- photos ---------------------------------------------------------------------

TBuildingPhotoPage::TBuildingPhotoPage(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::TBuildingPhotoPage>())
{
    m_ui->setupUi(this);
    // The chooser is a replaceable function, so the page can be driven without opening a dialog.
    ChooseFiles = DocumentPagesChoose;
    // The texts are numbered from 0 and the first number without one ends the list. An entry's
    // place in the combo box is the Category number stored with a photo, so the order of the texts
    // carries meaning.
    for (int c = 0;; ++c) {
        const QString text = Languages().GetLanguageText(ListEntryKey(QStringLiteral("IDS_PHOTOCATEGORY+"), c));
        if (text.isEmpty())
            break;
        m_ui->PhotoCategory->addItem(text);
    }
    m_ui->PhotoCategory->setCurrentIndex(0);
    m_ui->PhotoAlbum->setHeaderLabels({DocumentPagesText("IDS_PHOTOALBUMFILE"), DocumentPagesText("IDS_PHOTOALBUMFOLDER"),
                                       DocumentPagesText("IDS_PHOTOALBUMNOTE"), DocumentPagesText("IDS_PHOTOALBUMCATEGORY")});
    connect(m_ui->NewPictureLoadButton, &QPushButton::clicked, this, [this] { NewPictureLoadButtonClick(); });
    connect(m_ui->NewPictureFileName, &QLineEdit::textChanged, this, [this] { NewPictureFileNameChange(); });
    connect(m_ui->AddPhotoAlbumItemButton, &QPushButton::clicked, this, [this] { AddPhotoAlbumItemButtonClick(); });
    connect(m_ui->ModifyPhotoAlbumItemButton, &QPushButton::clicked, this, [this] { ModifyPhotoAlbumItemButtonClick(); });
    connect(m_ui->DeletePhotoAlbumItemButton, &QPushButton::clicked, this, [this] { DeletePhotoAlbumItemButtonClick(); });
    connect(m_ui->MoveUpPhotoAlbumItemButton, &QPushButton::clicked, this, [this] { MoveUpPhotoAlbumItemButtonClick(); });
    connect(m_ui->MoveDownPhotoAlbumItemButton, &QPushButton::clicked, this,
            [this] { MoveDownPhotoAlbumItemButtonClick(); });
    connect(m_ui->PhotoAlbum, &QTreeWidget::itemDoubleClicked, this, [this] { PhotoAlbumDblClick(); });
    // Refilling the list raises this signal too. FillList switches m_ready off meanwhile and
    // updates the buttons once itself when the rows are complete.
    connect(m_ui->PhotoAlbum, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_ready)
            UpdatePhotoButtons();
    });
    connect(m_ui->PhotoAlbumMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_ready && m_building && index >= 0)
            m_building->PhotoAlbumMode = qint16(index);
    });
    UpdatePhotoButtons();
}

// Defined here, where the Ui class is complete, as the deleter of its unique_ptr requires.
TBuildingPhotoPage::~TBuildingPhotoPage() = default;

void TBuildingPhotoPage::Init(Building &building, const QString &projectFolder, bool useFullPath)
{
    // With m_ready off, setting the controls below is not taken for the user's input and writes
    // nothing to the building.
    m_ready = false;
    m_building = &building;
    m_folder = projectFolder;
    m_ui->UseFullPath->setChecked(useFullPath);
    // A mode outside 0 to 2 is shown as the nearest valid one, for example 5 as 2. The building
    // keeps its own number until the user picks another entry.
    m_ui->PhotoAlbumMode->setCurrentIndex(std::clamp(int(building.PhotoAlbumMode), 0, 2));
    FillList(-1);
    m_ready = true;
    UpdatePhotoButtons();
}

bool TBuildingPhotoPage::UseFullPath() const
{
    return m_ui->UseFullPath->isChecked();
}

int TBuildingPhotoPage::SelectedRow() const
{
    return DocumentPagesSelected(m_ui->PhotoAlbum);
}

// Rebuilds the rows from the building and then selects the given one; -1 or a row past the end
// selects none. Call it after each change to the album, as the rows are matched to the entries by
// position alone.
void TBuildingPhotoPage::FillList(int select)
{
    // The earlier state is put back at the end rather than set to true, so that a call from Init
    // does not switch the handlers on too early.
    const bool ready = m_ready;
    m_ready = false;
    m_ui->PhotoAlbum->clear();
    if (m_building)
        for (const TPhotoAlbumItem &entry : m_building->PhotoAlbum) {
            TListItem row;
            entry.FillListItem(row);
            new QTreeWidgetItem(m_ui->PhotoAlbum, QStringList{row.Caption} + row.SubItems);
        }
    DocumentPagesSelect(m_ui->PhotoAlbum, select);
    m_ready = ready;
    UpdatePhotoButtons();
}

void TBuildingPhotoPage::UpdatePhotoButtons()
{
    const int row = SelectedRow();
    // The count comes from the album, not from the widget, so the limit for moving down is that of
    // the list that will be changed.
    const int count = m_building ? int(m_building->PhotoAlbum.size()) : 0;
    const bool named = !m_ui->NewPictureFileName->text().trimmed().isEmpty();
    m_ui->AddPhotoAlbumItemButton->setEnabled(named && m_building);
    m_ui->ModifyPhotoAlbumItemButton->setEnabled(named && row >= 0);
    m_ui->DeletePhotoAlbumItemButton->setEnabled(row >= 0);
    m_ui->MoveUpPhotoAlbumItemButton->setEnabled(row > 0);
    m_ui->MoveDownPhotoAlbumItemButton->setEnabled(row >= 0 && row < count - 1);
}

// Turns the typed name into its stored form and tells the user when there is no such file, so
// callers just stop on an empty result. The full path tick is read at this moment: saving an entry
// again after changing the tick also changes the form of its name.
QString TBuildingPhotoPage::CheckedFileName()
{
    const QString typed = m_ui->NewPictureFileName->text().trimmed();
    const QString stored = BuildingDocumentFileName(typed, m_folder, UseFullPath());
    if (stored.isEmpty())
        DocumentPagesRefused(this, typed);
    return stored;
}

void TBuildingPhotoPage::NewPictureLoadButtonClick()
{
    if (!m_building)
        return;
    const QStringList names = ChooseFiles(this, DocumentPagesText("IDS_JPG"), QStringLiteral("jpg"), true);
    // A single file only goes into the edit field, so that a note and category can be given before
    // it is added. Several files are appended at once, each with the category now chosen and no
    // note.
    if (names.size() == 1) {
        const QString stored = BuildingDocumentFileName(names[0], m_folder, UseFullPath());
        if (stored.isEmpty())
            DocumentPagesRefused(this, names[0]);
        else
            m_ui->NewPictureFileName->setText(stored);
        return;
    }
    for (const QString &name : names) {
        const QString stored = BuildingDocumentFileName(name, m_folder, UseFullPath());
        if (stored.isEmpty()) {
            DocumentPagesRefused(this, name);
            // One refused file does not stop the others: of three names with the second missing,
            // the first and third are added.
            continue;
        }
        TPhotoAlbumItem entry;
        entry.FileName = stored;
        entry.Category = qint16(m_ui->PhotoCategory->currentIndex());
        m_building->PhotoAlbum.append(entry);
    }
    // The argument is worked out before FillList clears the widget, so the selection survives the
    // refill. After a cancelled choice this merely shows the same rows again.
    FillList(SelectedRow());
}

void TBuildingPhotoPage::NewPictureFileNameChange()
{
    UpdatePhotoButtons();
    // The old preview goes first, so that an empty, unreadable or half-typed name shows no picture
    // instead of the previous one.
    m_ui->PhotoImage->clear();
    const QString name = m_ui->NewPictureFileName->text().trimmed();
    if (name.isEmpty())
        return;
    // The preview finds a relative name where the stored names are resolved.
    QImageReader reader(ResolveProjectFilePath(name, m_folder));
    // Applies the orientation stored in the image, so that a photo taken with the camera turned
    // appears upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    m_ui->PhotoImage->setPixmap(QPixmap::fromImage(image.scaled(m_ui->PhotoImage->size(), Qt::KeepAspectRatio)));
}

void TBuildingPhotoPage::AddPhotoAlbumItemButtonClick()
{
    // The button's state stands for the condition that a name is typed, which UpdatePhotoButtons
    // keeps current with each change of the text.
    if (!m_building || !m_ui->AddPhotoAlbumItemButton->isEnabled())
        return;
    const QString stored = CheckedFileName();
    if (stored.isEmpty())
        return;
    TPhotoAlbumItem entry;
    entry.FileName = stored;
    entry.Note = m_ui->PhotoAlbumItemMemo->toPlainText();
    entry.Category = qint16(m_ui->PhotoCategory->currentIndex());
    m_building->PhotoAlbum.append(entry);
    // Clearing the name raises textChanged, which also removes the preview and disables the add
    // button.
    m_ui->NewPictureFileName->clear();
    m_ui->PhotoAlbumItemMemo->clear();
    FillList(SelectedRow());
}

void TBuildingPhotoPage::ModifyPhotoAlbumItemButtonClick()
{
    const int row = SelectedRow();
    if (!m_building || row < 0 || !m_ui->ModifyPhotoAlbumItemButton->isEnabled())
        return;
    const QString stored = CheckedFileName();
    if (stored.isEmpty())
        return;
    // The reference stays valid while the fields are cleared below, since the handlers this sets
    // off leave the album alone.
    TPhotoAlbumItem &entry = m_building->PhotoAlbum[row];
    entry.FileName = stored;
    entry.Note = m_ui->PhotoAlbumItemMemo->toPlainText();
    entry.Category = qint16(m_ui->PhotoCategory->currentIndex());
    m_ui->NewPictureFileName->clear();
    m_ui->PhotoAlbumItemMemo->clear();
    FillList(row);
}

// Loads the selected entry into the edit fields. The album changes only when the modify or add
// button is pressed afterwards.
void TBuildingPhotoPage::PhotoAlbumDblClick()
{
    const int row = SelectedRow();
    if (!m_building || row < 0)
        return;
    const TPhotoAlbumItem &entry = m_building->PhotoAlbum[row];
    // Setting the text also loads the preview, through NewPictureFileNameChange.
    m_ui->NewPictureFileName->setText(entry.FileName);
    m_ui->PhotoAlbumItemMemo->setPlainText(entry.Note);
    m_ui->PhotoCategory->setCurrentIndex(entry.Category);
    UpdatePhotoButtons();
}

void TBuildingPhotoPage::DeletePhotoAlbumItemButtonClick()
{
    const int row = SelectedRow();
    if (!m_building || row < 0)
        return;
    m_building->PhotoAlbum.removeAt(row);
    // The entry that moved up into the gap is selected, or the new last one. Deleting row 2 of
    // three selects row 1; deleting the only entry gives -1 and selects none.
    FillList(std::min(row, int(m_building->PhotoAlbum.size()) - 1));
}

void TBuildingPhotoPage::MoveUpPhotoAlbumItemButtonClick()
{
    const int row = SelectedRow();
    if (!m_building || row <= 0)
        return;
    m_building->PhotoAlbum.swapItemsAt(row, row - 1);
    // The selection follows the moved entry, so that repeated clicks carry the same photo further
    // up.
    FillList(row - 1);
}

void TBuildingPhotoPage::MoveDownPhotoAlbumItemButtonClick()
{
    const int row = SelectedRow();
    if (!m_building || row < 0 || row >= m_building->PhotoAlbum.size() - 1)
        return;
    m_building->PhotoAlbum.swapItemsAt(row, row + 1);
    FillList(row + 1);
}

// --- further PDF files -----------------------------------------------------------

TBuildingPDFPage::TBuildingPDFPage(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::TBuildingPDFPage>())
{
    m_ui->setupUi(this);
    ChooseFiles = DocumentPagesChoose;
    m_ui->OtherPDFFiles->setHeaderLabels(
        {DocumentPagesText("IDS_PHOTOALBUMFILE"), DocumentPagesText("IDS_PHOTOALBUMFOLDER")});
    // No ready flag is needed here: the handler only reads the selection and sets button states,
    // so it may also run during a refill.
    connect(m_ui->OtherPDFFiles, &QTreeWidget::itemSelectionChanged, this, [this] { UpdatePDFButtons(); });
    connect(m_ui->AddPDFButton, &QPushButton::clicked, this, [this] { AddPDFButtonClick(); });
    connect(m_ui->DeletePDFButton, &QPushButton::clicked, this, [this] { DeletePDFButtonClick(); });
    // One handler serves both directions; the step is added to the row number, and -1 moves
    // towards the top.
    connect(m_ui->MoveUpPDFButton, &QPushButton::clicked, this, [this] { MovePDFButtonClick(-1); });
    connect(m_ui->MoveDownPDFButton, &QPushButton::clicked, this, [this] { MovePDFButtonClick(1); });
    UpdatePDFButtons();
}

TBuildingPDFPage::~TBuildingPDFPage() = default;

void TBuildingPDFPage::Init(Building &building, const QString &projectFolder, bool useFullPath)
{
    m_building = &building;
    m_folder = projectFolder;
    m_ui->PDFUseFullPath->setChecked(useFullPath);
    FillPDFList();
}

int TBuildingPDFPage::SelectedRow() const
{
    return DocumentPagesSelected(m_ui->OtherPDFFiles);
}

void TBuildingPDFPage::FillPDFList(int select)
{
    m_ui->OtherPDFFiles->clear();
    if (m_building)
        for (const QString &path : std::as_const(m_building->OtherPDFFiles)) {
            QString normal = path;
            // Swapping one character for another keeps the positions, so a place found in the copy
            // also cuts the original. For ..\docs\plan.pdf the last separator is at 7 and cut is
            // 8, giving plan.pdf and ..\docs\. Without a separator cut is 0: the whole text is the
            // name and the folder is empty.
            normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const int cut = int(normal.lastIndexOf(QLatin1Char('/'))) + 1;
            new QTreeWidgetItem(m_ui->OtherPDFFiles, {path.mid(cut), path.left(cut)});
        }
    DocumentPagesSelect(m_ui->OtherPDFFiles, select);
    UpdatePDFButtons();
}

void TBuildingPDFPage::UpdatePDFButtons()
{
    const int row = SelectedRow();
    const int count = m_building ? int(m_building->OtherPDFFiles.size()) : 0;
    m_ui->DeletePDFButton->setEnabled(row >= 0);
    m_ui->MoveUpPDFButton->setEnabled(row > 0);
    m_ui->MoveDownPDFButton->setEnabled(row >= 0 && row < count - 1);
}

void TBuildingPDFPage::AddPDFButtonClick()
{
    if (!m_building)
        return;
    const QStringList names = ChooseFiles(this, DocumentPagesText("IDS_PDF"), QStringLiteral("pdf"), true);
    for (const QString &name : names) {
        const QString stored = BuildingDocumentFileName(name, m_folder, m_ui->PDFUseFullPath->isChecked());
        if (stored.isEmpty()) {
            DocumentPagesRefused(this, name);
            continue;
        }
        m_building->OtherPDFFiles.append(stored);
    }
    // A refill is done even when no file was added; the selected row is read before the widget is
    // cleared and so is kept.
    FillPDFList(SelectedRow());
}

void TBuildingPDFPage::DeletePDFButtonClick()
{
    const int row = SelectedRow();
    if (!m_building || row < 0)
        return;
    m_building->OtherPDFFiles.removeAt(row);
    FillPDFList(std::min(row, int(m_building->OtherPDFFiles.size()) - 1));
}

void TBuildingPDFPage::MovePDFButtonClick(int step)
{
    const int row = SelectedRow();
    // With no selection row is -1, and a step of 1 would give the valid looking row 0. That is why
    // row is tested below as well as other.
    const int other = row + step;
    if (!m_building || row < 0 || other < 0 || other >= m_building->OtherPDFFiles.size())
        return;
    m_building->OtherPDFFiles.swapItemsAt(row, other);
    FillPDFList(other);
}

// --- renovation documents ----------------------------------------------------------

namespace {

// Asks for one XML file. Saving warns before an existing file is overwritten, while opening
// insists that the file exists; an empty text means the user cancelled.
QString RenoDocsFile(QWidget *owner, bool save)
{
    TFileDialog dialog(save ? TFileDialog::Save : TFileDialog::Open);
    dialog.Filter = DocumentPagesText("IDS_RENODOCFILTER");
    dialog.DefaultExt = QStringLiteral("xml");
    dialog.OverwritePrompt = save;
    dialog.FileMustExist = !save;
    return dialog.Execute(owner) ? dialog.FileName : QString();
}

} // namespace

TBuildingRenoDocsPanel::TBuildingRenoDocsPanel(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TBuildingRenoDocsPanel>())
{
    m_ui->setupUi(this);
    ChooseFile = RenoDocsFile;
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("RenoDocPopupMenu"));
    // The table holds references to the member pointers, so the loop fills the members themselves.
    // It has to run before the connections below, which use the actions.
    const struct {
        QAction *&action;
        const char *name;
        const char *key;
    } actions[] = {
        {NewRenoDocAction, "NewRenoDocAction", "IDS_NEWRENODOCACTION"},
        {ModifyRenoDocAction, "ModifyRenoDocAction", "IDS_MODIFYRENODOCACTION"},
        {MoveUpRenoDocAction, "MoveUpRenoDocAction", "IDS_MOVEUPRENODOCACTION"},
        {MoveDownRenoDocAction, "MoveDownRenoDocAction", "IDS_MOVEDOWNRENODOCACTION"},
        {DeleteRenoDocAction, "DeleteRenoDocAction", "IDS_DELETERENODOCACTION"},
    };
    for (const auto &a : actions) {
        a.action = m_popup->addAction(DocumentPagesText(a.key));
        a.action->setObjectName(QString::fromLatin1(a.name));
    }
    connect(NewRenoDocAction, &QAction::triggered, this, [this] { NewRenoDocActionExecute(); });
    connect(ModifyRenoDocAction, &QAction::triggered, this, [this] { ModifyRenoDocActionExecute(); });
    connect(MoveUpRenoDocAction, &QAction::triggered, this, [this] { MoveRenoDocActionExecute(-1); });
    connect(MoveDownRenoDocAction, &QAction::triggered, this, [this] { MoveRenoDocActionExecute(1); });
    connect(DeleteRenoDocAction, &QAction::triggered, this, [this] { DeleteRenoDocActionExecute(); });
    connect(m_ui->NewRenoDocButton, &QPushButton::clicked, this, [this] { NewRenoDocActionExecute(); });
    connect(m_ui->ExportRenoDocs, &QPushButton::clicked, this, [this] { ExportRenoDocsClick(); });
    connect(m_ui->ImportRenoDocs, &QPushButton::clicked, this, [this] { ImportRenoDocsClick(); });
    connect(m_ui->RenoPassportButton, &QPushButton::clicked, this, [this] { RenoPassportButtonClick(); });
    connect(m_ui->RenoDocList, &QListWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(m_ui->RenoDocList, &QListWidget::itemDoubleClicked, this, [this] { ModifyRenoDocActionExecute(); });
    connect(m_ui->RenoDocList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The states are brought up to date before the menu appears, so it offers what fits the
        // row selected now.
        UpdateActions();
        // For a scroll area such as this list Qt gives the position relative to the viewport, so
        // it is the viewport that maps it to the screen.
        m_popup->popup(m_ui->RenoDocList->viewport()->mapToGlobal(at));
    });
    UpdateActions();
}

TBuildingRenoDocsPanel::~TBuildingRenoDocsPanel() = default;

void TBuildingRenoDocsPanel::Init(Building &building)
{
    m_building = &building;
    FillList(-1);
}

int TBuildingRenoDocsPanel::SelectedRow() const
{
    QListWidgetItem *item = m_ui->RenoDocList->currentItem();
    return item && item->isSelected() ? m_ui->RenoDocList->row(item) : -1;
}

void TBuildingRenoDocsPanel::FillList(int select)
{
    m_ui->RenoDocList->clear();
    if (m_building)
        for (const TRenoDoc &doc : m_building->RenoDocs)
            m_ui->RenoDocList->addItem(doc.GetTitle());
    // An index outside the list leaves the freshly filled list without a selection.
    if (select >= 0 && select < m_ui->RenoDocList->count())
        m_ui->RenoDocList->setCurrentRow(select);
    UpdateActions();
}

void TBuildingRenoDocsPanel::UpdateActions()
{
    const int row = SelectedRow();
    const int count = m_ui->RenoDocList->count();
    NewRenoDocAction->setEnabled(m_building);
    ModifyRenoDocAction->setEnabled(row >= 0);
    DeleteRenoDocAction->setEnabled(row >= 0);
    MoveUpRenoDocAction->setEnabled(row > 0);
    MoveDownRenoDocAction->setEnabled(row >= 0 && row < count - 1);
}

void TBuildingRenoDocsPanel::NewRenoDocActionExecute()
{
    if (!m_building)
        return;
    // The editor gets a local document, which joins the building only when the dialog is accepted;
    // cancelling adds nothing.
    TRenoDoc doc;
    TRenoDocForm editor(this, doc);
    if (RunModalPlaced(editor) != QDialog::Accepted)
        return;
    m_building->RenoDocs.append(doc);
    FillList(int(m_building->RenoDocs.size()) - 1);
}

void TBuildingRenoDocsPanel::ModifyRenoDocActionExecute()
{
    const int row = SelectedRow();
    if (!m_building || row < 0)
        return;
    // A copy is edited and put back only on acceptance, so cancelling leaves the stored document
    // as it was.
    TRenoDoc doc = m_building->RenoDocs[row];
    TRenoDocForm editor(this, doc);
    if (RunModalPlaced(editor) != QDialog::Accepted)
        return;
    m_building->RenoDocs[row] = doc;
    FillList(row);
}

void TBuildingRenoDocsPanel::DeleteRenoDocActionExecute()
{
    const int row = SelectedRow();
    if (!m_building || row < 0)
        return;
    m_building->RenoDocs.removeAt(row);
    // Selects the document now at the deleted place, or the last one when the end was deleted; an
    // emptied list gives -1.
    FillList(std::min(row, int(m_building->RenoDocs.size()) - 1));
}

void TBuildingRenoDocsPanel::MoveRenoDocActionExecute(int step)
{
    const int row = SelectedRow();
    // The first row with step -1 gives -1 and the last with step 1 gives the size; both are
    // refused below.
    const int other = row + step;
    if (!m_building || row < 0 || other < 0 || other >= m_building->RenoDocs.size())
        return;
    m_building->RenoDocs.swapItemsAt(row, other);
    FillList(other);
}

void TBuildingRenoDocsPanel::ExportRenoDocsClick()
{
    if (!m_building || m_building->RenoDocs.isEmpty())
        return;
    // The titles are in the order of the documents, so a tick at position i belongs to document i.
    QStringList titles;
    for (const TRenoDoc &doc : m_building->RenoDocs)
        titles << doc.GetTitle();
    TSystemsExportImportForm choice(this, titles);
    if (RunModalPlaced(choice) != QDialog::Accepted)
        return;
    const QList<bool> ticked = choice.Checked();
    // With nothing ticked the user is not asked for a file name and no file is written.
    if (!ticked.contains(true))
        return;
    const QString name = ChooseFile(this, true);
    if (name.isEmpty() || !CheckNotProjectFileName(name))
        return;
    XmlDocument document;
    // ImportRenoDocsClick accepts a file only when its root element has this name, so the two must
    // be changed together.
    document.Create(QStringLiteral("Kalvend32Project"));
    XmlNode root = document.DocumentElement();
    for (qsizetype i = 0; i < m_building->RenoDocs.size() && i < ticked.size(); ++i)
        if (ticked[i])
            m_building->RenoDocs[i].WriteXML(root);
    QString error;
    if (!document.SaveFile(name, "UTF-8", true, &error))
        ShowMessageBox(this, SafeFormat(DocumentPagesText("IDS_RENODOCFILEWRITEERROR"), {name, error}),
                       MB_ICONEXCLAMATION | MB_OK);
}

void TBuildingRenoDocsPanel::ImportRenoDocsClick()
{
    if (!m_building)
        return;
    const QString name = ChooseFile(this, false);
    if (name.isEmpty())
        return;
    // The file is read into a separate list first; the building gets only what the user ticks
    // afterwards.
    QList<TRenoDoc> found;
    XmlDocument document;
    // A file that does not load or holds no documents adds nothing.
    try {
        if (document.LoadFile(name) && document.DocumentElement().Name() == QLatin1String("Kalvend32Project"))
            for (const XmlNode &child : document.DocumentElement().ChildElements())
                if (child.Name() == QLatin1String("RenoDoc")) {
                    // Each document is read completely before it is appended, so one whose reading
                    // raises is left out. Those read before it stay in the list and are offered.
                    TRenoDoc doc;
                    doc.ReadXML(child);
                    found.append(doc);
                }
    } catch (const std::exception &) {
    }
    if (found.isEmpty())
        return;
    QStringList titles;
    for (const TRenoDoc &doc : found)
        titles << doc.GetTitle();
    TSystemsExportImportForm choice(this, titles);
    if (RunModalPlaced(choice) != QDialog::Accepted)
        return;
    const QList<bool> ticked = choice.Checked();
    // The chosen documents are added after the existing ones; nothing is replaced, so importing
    // the same file twice lists its documents twice.
    for (qsizetype i = 0; i < found.size() && i < ticked.size(); ++i)
        if (ticked[i])
            m_building->RenoDocs.append(found[i]);
    FillList(SelectedRow());
}

void TBuildingRenoDocsPanel::RenoPassportButtonClick()
{
    if (!m_building)
        return;
    // The form is given the building's passport itself, not a local copy as with the documents,
    // and its answer is not used here.
    TRenoPassportForm editor(this, m_building->RenoPassport);
    RunModalPlaced(editor);
}

// --- renovation of structures ---------------------------------------------------------

namespace {

QString RenovationNumber(float value, TFloatFormat format, int precision, int digits)
{
    return UserFloatToStrF(value, format, precision, digits);
}

// A g or shading value: empty is none (0), otherwise a positive number.
float RenovationOptionalValue(QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty())
        return 0;
    return ReadEditValue(edit, PV_POSITIVE);
}

} // namespace

TBuildingRenovationPage::TBuildingRenovationPage(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TBuildingRenovationPage>())
{
    m_ui->setupUi(this);
    // ShowInForm and ReadFromForm use fixed positions in this list: 1 is average, 2 good and 3
    // excellent tightness, while 0 sets no flag. The numbered texts must keep that order.
    for (int i = 0;; ++i) {
        const QString text = Languages().GetLanguageText(ListEntryKey(QStringLiteral("IDS_AIRTIGHTNESSTYPES+"), i));
        if (text.isEmpty())
            break;
        m_ui->AirTightness->addItem(text);
    }
    for (int i = 0;; ++i) {
        const QString text = Languages().GetLanguageText(ListEntryKey(QStringLiteral("IDS_PANELTYPEPICTS+"), i));
        if (text.isEmpty())
            break;
        m_ui->RenoPanelDocType->addItem(text);
    }
    connect(m_ui->RenoPanelList, &QListWidget::currentRowChanged, this, [this] { RenoPanelListClick(); });
    connect(m_ui->RenoPanelDocType, &QComboBox::currentIndexChanged, this, [this] { RenoPanelDocTypeChange(); });
    // The clicked signal comes only from the user, not from setChecked. The combo boxes signal a
    // change made by code as well, which is why the handlers test m_ready.
    connect(m_ui->GoodLevel, &QCheckBox::clicked, this, [this] { RenoParamChange(); });
    connect(m_ui->ExcellentLevel, &QCheckBox::clicked, this, [this] { RenoParamChange(); });
    connect(m_ui->AirTightness, &QComboBox::currentIndexChanged, this, [this] { RenoParamChange(); });
    // editingFinished comes on Enter or when the field loses focus, so a number is not checked
    // while it is half typed.
    for (QLineEdit *edit : {m_ui->RenoPanelComment, m_ui->GoodLevelg, m_ui->ExcellentLevelg, m_ui->GoodLevelShadowFactor,
                            m_ui->ExcellentLevelShadowFactor})
        connect(edit, &QLineEdit::editingFinished, this, [this] { RenoParamChange(); });
}

TBuildingRenovationPage::~TBuildingRenovationPage() = default;

const std::vector<PanelRenovationItem> &TBuildingRenovationPage::Rows() const
{
    return m_rows;
}

// Works out the rows for the building, lists them and shows the first. Without a project there are
// no rows: m_current is -1 and the group is disabled.
void TBuildingRenovationPage::Init(Building &building, const ProjectContext &context)
{
    m_ready = false;
    m_building = &building;
    m_rows.clear();
    if (context.Project) {
        m_rows = building.WorkOutRenovationRows(*context.Project, context.ProjektOptions);
        // The building gets the rows at once, so both hold the same set even if the user edits
        // nothing.
        building.SetRenovationRows(m_rows);
    }
    m_ui->RenoPanelList->clear();
    for (const PanelRenovationItem &row : m_rows)
        m_ui->RenoPanelList->addItem(row.Name + QStringLiteral(" (") +
                                     Languages().GetLanguageText(ListEntryKey(QStringLiteral("IDS_PANELTYPES+"),
                                                                              row.Type.GetType())) +
                                     QStringLiteral(")"));
    m_current = m_rows.empty() ? -1 : 0;
    m_ui->RenoPanelGroup->setEnabled(m_current >= 0);
    if (m_current >= 0) {
        // This raises currentRowChanged, but RenoPanelListClick returns while m_ready is off; the
        // first row is therefore shown by the explicit call below.
        m_ui->RenoPanelList->setCurrentRow(0);
        ShowInForm(m_rows[0]);
    }
    m_ready = true;
}

// Changes rows in a fixed order: the form is read into the row being left, then m_current moves,
// then the new row is shown. Showing first would overwrite input not yet stored.
void TBuildingRenovationPage::RenoPanelListClick()
{
    const int selected = m_ui->RenoPanelList->currentRow();
    if (!m_ready || selected == m_current || selected < 0 || selected >= int(m_rows.size()))
        return;
    m_ready = false;
    if (m_current >= 0)
        ReadFromForm(m_rows[size_t(m_current)]);
    m_current = selected;
    ShowInForm(m_rows[size_t(m_current)]);
    if (m_building)
        m_building->SetRenovationRows(m_rows);
    m_ready = true;
}

void TBuildingRenovationPage::RenoPanelDocTypeChange()
{
    if (!m_ready)
        return;
    // The picture follows the combo box at once; the symbol's number is stored by the call after
    // it.
    ShowSymbolPicture(m_ui->RenoPanelDocType->currentIndex());
    RenoParamChange();
}

// Stores the form in the current row and passes the rows on to the building. The answer is false
// only when a typed value was refused; with no current row, or while the form is being filled,
// there is nothing to read and it is true.
bool TBuildingRenovationPage::RenoParamChange()
{
    if (!m_ready || m_current < 0)
        return true;
    const bool read = ReadFromForm(m_rows[size_t(m_current)]);
    if (m_building)
        m_building->SetRenovationRows(m_rows);
    return read;
}

void TBuildingRenovationPage::ShowSymbolPicture(int symbol)
{
    m_ui->PanelTypeImage->clear();
    TMultiPicture picture;
    if (symbol < 0 || !picture.LoadFromResource(QStringLiteral("PANELTYPEPICTS_%1").arg(symbol)))
        return;
    // The size is the label's minimum size, which does not depend on the layout, so the picture
    // can be drawn before the page has been shown.
    QPixmap pixmap(m_ui->PanelTypeImage->minimumSize());
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    picture.Draw(painter, pixmap.rect());
    // Painting has to end before the pixmap is handed on, since the painter is still active on it
    // until then.
    painter.end();
    m_ui->PanelTypeImage->setPixmap(pixmap);
}

void TBuildingRenovationPage::ShowInForm(const PanelRenovationItem &row)
{
    // Filling the combo boxes raises their change signals. Without the flag these would read a
    // half-filled form back into the row. The earlier state is restored because callers may have
    // switched it off themselves.
    const bool ready = m_ready;
    m_ready = false;
    using R = PanelRenovationItem;
    m_ui->RenoPanelName->setText(row.Name);
    m_ui->RenoPanelType->setText(
        Languages().GetLanguageText(ListEntryKey(QStringLiteral("IDS_PANELTYPES+"), row.Type.GetType())));
    QString u;
    // A U value from the layers is shown alone. Otherwise the span found is shown, with the mean
    // in brackets where there is an area: values of 0.3 and 0.5 with a mean of 0.4 read 0.3 - 0.5
    // (0.4), in the digits UValueText gives. Equal ends are written once.
    if (row.LayerU > 0) {
        u = UValueText(row.LayerU);
    } else {
        u = UValueText(row.kSmallest);
        if (row.kLargest != row.kSmallest)
            u += QStringLiteral(" - ") + UValueText(row.kLargest);
        if (row.Area > 0)
            u += QStringLiteral(" (") + UValueText(row.GetMeanU()) + QStringLiteral(")");
    }
    m_ui->RenoPanelU->setText(u + QStringLiteral(" W/m²K"));
    // A row without an area is measured by its length.
    m_ui->RenoPanelQuantity->setText(row.Area > 0 ? RenovationNumber(row.Area, ffGeneral, 5, 0) + QStringLiteral(" m²")
                                                  : RenovationNumber(row.Length, ffGeneral, 5, 0) + QStringLiteral(" m"));
    const struct {
        QCheckBox *box;
        QLabel *u;
        QLabel *isolation;
        QLineEdit *g;
        QLineEdit *shading;
        qint16 flag;
        size_t level;
    } levels[] = {
        {m_ui->GoodLevel, m_ui->GoodLevelU, m_ui->GoodLevelIsolation, m_ui->GoodLevelg, m_ui->GoodLevelShadowFactor,
         R::GoodLevelFlag, 0},
        {m_ui->ExcellentLevel, m_ui->ExcellentLevelU, m_ui->ExcellentLevelIsolation, m_ui->ExcellentLevelg,
         m_ui->ExcellentLevelShadowFactor, R::ExcellentLevelFlag, 1},
    };
    const bool opening = row.Type.IsOpening();
    for (const auto &l : levels) {
        const auto &values = row.Levels[l.level];
        // A level is proposed when it has a required U value. Otherwise its box is disabled and
        // unticked even if the row's flag is set, and the next ReadFromForm clears that flag.
        const bool proposed = values[R::RequiredU] > 0;
        l.box->setEnabled(proposed);
        l.box->setChecked(proposed && (row.Flags & l.flag));
        l.u->setText(proposed ? UValueText(values[R::RequiredU]) : QString());
        // Zero stands for no value and is shown as an empty field; RenovationOptionalValue turns
        // the empty field back into 0.
        const auto optional = [](float v) { return v > 0 ? RenovationNumber(v, ffGeneral, 4, 0) : QString(); };
        l.g->setText(optional(values[R::NewG]));
        l.shading->setText(optional(values[R::NewShading]));
        // The thickness is multiplied by 100 for display in cm, so 0.12 is shown as 12 with one
        // decimal. Openings get no insulation text.
        l.isolation->setText(!opening && proposed
                                 ? RenovationNumber(values[R::Thickness] * 100, ffFixed, 7, 1) + QStringLiteral(" cm")
                                 : QString());
    }
    // The two panels are shown by the same tests with which ReadFromForm decides what to read, so
    // fields hidden here are not read there.
    m_ui->RenoWindowPanel->setVisible(opening);
    m_ui->AirTightnessPanel->setVisible(!row.Type.IsMassive());
    // The flags are tested in a fixed order: a row holding both average and good shows as average.
    // No flag gives entry 0.
    int tightness = 0;
    if (row.Flags & R::AverageTightnessFlag)
        tightness = 1;
    else if (row.Flags & R::GoodTightnessFlag)
        tightness = 2;
    else if (row.Flags & R::ExcellentTightnessFlag)
        tightness = 3;
    // If the list has fewer entries than the position needs, no entry is chosen.
    m_ui->AirTightness->setCurrentIndex(tightness < m_ui->AirTightness->count() ? tightness : -1);
    m_ui->RenoPanelDocType->setCurrentIndex(row.Symbol < m_ui->RenoPanelDocType->count() ? row.Symbol : -1);
    ShowSymbolPicture(row.Symbol);
    m_ui->RenoPanelComment->setText(row.Comment);
    m_ready = ready;
}

// The counterpart of ShowInForm. It answers false once the user has been told of a refused value,
// and the steps after that value are then not carried out.
bool TBuildingRenovationPage::ReadFromForm(PanelRenovationItem &row)
{
    using R = PanelRenovationItem;
    // Only the two level flags are cleared, so the tightness flags in the same word survive.
    row.Flags &= qint16(~(R::GoodLevelFlag | R::ExcellentLevelFlag));
    if (m_ui->GoodLevel->isEnabled() && m_ui->GoodLevel->isChecked())
        row.Flags |= R::GoodLevelFlag;
    if (m_ui->ExcellentLevel->isEnabled() && m_ui->ExcellentLevel->isChecked())
        row.Flags |= R::ExcellentLevelFlag;
    row.Symbol = qint16(m_ui->RenoPanelDocType->currentIndex());
    try {
        // The g and shading fields belong to openings; for other rows the stored numbers stay as
        // they are.
        if (row.Type.IsOpening()) {
            row.Levels[0][R::NewG] = RenovationOptionalValue(m_ui->GoodLevelg);
            row.Levels[1][R::NewG] = RenovationOptionalValue(m_ui->ExcellentLevelg);
            row.Levels[0][R::NewShading] = RenovationOptionalValue(m_ui->GoodLevelShadowFactor);
            row.Levels[1][R::NewShading] = RenovationOptionalValue(m_ui->ExcellentLevelShadowFactor);
        }
    } catch (const std::exception &e) {
        ShowMessageBox(this, QString::fromUtf8(e.what()), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    if (!row.Type.IsMassive()) {
        // Clearing the three flags first means at most one is set afterwards. Entry 2 leaves only
        // the good flag; entry 0, or no entry, leaves none.
        row.Flags &= qint16(~(R::AverageTightnessFlag | R::GoodTightnessFlag | R::ExcellentTightnessFlag));
        const int index = m_ui->AirTightness->currentIndex();
        if (index == 1)
            row.Flags |= R::AverageTightnessFlag;
        else if (index == 2)
            row.Flags |= R::GoodTightnessFlag;
        else if (index == 3)
            row.Flags |= R::ExcellentTightnessFlag;
    }
    row.Comment = m_ui->RenoPanelComment->text();
    return true;
}
