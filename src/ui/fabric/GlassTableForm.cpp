/*
 * Fills two pages of glazing and shading tables from the language texts and turns the picked rows
 * into factors for the calling dialog. The constructor restores the kept selections, fills the
 * lists and connects the signals last. A change of shading mode stores the row of the mode being
 * left, then refills that page's shading list. OKClick reads the numbers again from the texts by
 * row position, sets the result fields and accepts; WriteChoice can then copy them into the
 * caller's controls. The kept selections outlive the dialog, so the next opening starts from them.
 */
#include "GlassTableForm.h"
#include "ui_GlassTableForm.h"

#include "FabricFormSupport.h"

#include "widgets/TreeViewHelpers.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "storage/ProjektOptions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The g value a glass factor stands for.
constexpr float GlassTableGRatio = 0.87f;

// The selections kept between openings for the program's run.
struct GlassTableKept {
    int Page = -1;  // none before the first OK
    int Glass = 0;
    int ShadowMode = 0;
    int Colour = 0;
    // Indexed by shading mode, so modes 1 and 2 each remember their own row. Mode 0 has no list,
    // and entry 0 is neither read nor written.
    int ShadowRow[3] = {0, 0, 0};
    int EPBDGlass = 0;
    int EPBDShadowMode = 0;
    int EPBDShadowRow[3] = {0, 0, 0};
};

GlassTableKept &GlassTableSelections()
{
    // Returned by reference: what the form writes here is what its next opening reads.
    return Program().Slot<GlassTableKept>();
}

// A row of the glazing or shading layouts: the name columns and the values
// taken from the end.
struct GlassTableRow {
    QString First;
    QString Name;
    float Values[4] = {0, 0, 0, 0};
};

// Cuts valueCount numbers off the end, last one first, because the name part may itself contain
// ";". With one value, "A;Clear;0.8" gives First "A", Name "Clear" and Values[0] 0.8, while
// "Clear;0.8" leaves First empty.
GlassTableRow SplitGlassTableRow(QString text, int valueCount)
{
    GlassTableRow row;
    for (int i = valueCount - 1; i >= 0; --i) {
        const int at = text.lastIndexOf(QLatin1Char(';'));
        if (at < 0) {
            // Too few separators: what is left is read as a number and the name stays empty. With
            // four values, "X;0.5;0.6" gives Values[3] 0.6, Values[2] 0.5, Values[1] 0 from "X",
            // and Values[0] keeps its 0.
            row.Values[i] = TGlassTableForm::TableNumber(text);
            text.clear();
            break;
        }
        row.Values[i] = TGlassTableForm::TableNumber(text.mid(at + 1));
        text.truncate(at);
    }
    // The last remaining ";" divides First from Name, so further separators stay inside First:
    // "a;b;Name" gives "a;b" and "Name".
    const int at = text.lastIndexOf(QLatin1Char(';'));
    if (at >= 0) {
        row.First = text.left(at);
        row.Name = text.mid(at + 1);
    } else {
        row.Name = text;
    }
    return row;
}

QString GlassTableNumber(float value)
{
    return FabricNumberText(value, 3);
}

void SelectGlassTableRow(QTreeWidget *list, int row)
{
    // A kept row can lie past the end of a table that now has fewer rows; the selection is then
    // left as it is.
    if (row >= 0 && row < list->topLevelItemCount())
        list->setCurrentItem(list->topLevelItem(row));
}

// The first column is shown only when a row has a first part.
void ShowGlassTableFirstColumn(QTreeWidget *list)
{
    // An empty list has no first parts either, so its first column is hidden too.
    bool any = false;
    for (int i = 0; i < list->topLevelItemCount() && !any; ++i)
        any = !list->topLevelItem(i)->text(0).isEmpty();
    list->setColumnHidden(0, !any);
    FitColumnsToTitles(list);
}

int SelectedGlassTableRow(const QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    // -1 means that no row is current; OKClick and the mode handlers test for it before they use
    // the row as an index.
    return item ? list->indexOfTopLevelItem(item) : -1;
}

void FillGlassTableModes(QComboBox *box)
{
    box->clear();
    // The modes are added in numeric order, so a box index can be used directly as the shading
    // mode.
    for (int n = 0; n < 3; ++n)
        box->addItem(FabricText(QStringLiteral("IDS_SHADOWMODES+") + QString::number(n)));
}

}  // namespace

float TGlassTableForm::TableNumber(const QString &text)
{
    // Anchored at the start and built once. "0.85 W" reads 0.85, ".5" reads 0.5, "1.5e-2" reads
    // 0.015, and "0,85" stops at the comma and reads 0.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    // toFloat works in the C locale, so the decimal point does not depend on the user's settings.
    return match.captured(0).trimmed().toFloat();
}

TGlassTableForm::TGlassTableForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TGlassTableForm)
{
    m_ui->setupUi(this);
    PageControl1 = m_ui->PageControl1;
    TabSheet1 = m_ui->TabSheet1;
    TabSheet2 = m_ui->TabSheet2;
    GlassList = m_ui->GlassList;
    ShadowModeComboBox = m_ui->ShadowModeComboBox;
    ReflectionMode0 = m_ui->ReflectionMode0;
    ReflectionMode1 = m_ui->ReflectionMode1;
    ReflectionMode2 = m_ui->ReflectionMode2;
    ReflectionMode3 = m_ui->ReflectionMode3;
    ShadowList = m_ui->ShadowList;
    TableMissing1 = m_ui->TableMissing1;
    EPBDGlassList = m_ui->EPBDGlassList;
    EPBDShadowModeComboBox = m_ui->EPBDShadowModeComboBox;
    EPBDShadowList = m_ui->EPBDShadowList;
    TableMissing2 = m_ui->TableMissing2;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);

    const GlassTableKept &kept = GlassTableSelections();
    int page = kept.Page;
    // No OK yet in this run: the project's calculation norm decides which page opens, and without
    // project options the first page does.
    if (page < 0) {
        const TProjektOptions *options = Program().ProjektOptions;
        page = options && options->Energetic.EPBDCalculationNorm > 7 ? 1 : 0;
    }
    PageControl1->setCurrentIndex(page);

    QRadioButton *colours[4] = {ReflectionMode0, ReflectionMode1, ReflectionMode2, ReflectionMode3};
    colours[qBound(0, kept.Colour, 3)]->setChecked(true);

    FillGlassList();
    SelectGlassTableRow(GlassList, kept.Glass);
    FillGlassTableModes(ShadowModeComboBox);
    // m_shadowMode must equal the mode whose rows are in the list, since ShadowModeChanged files
    // the selected row under it. It is set together with the box and the list.
    m_shadowMode = qBound(0, kept.ShadowMode, 2);
    ShadowModeComboBox->setCurrentIndex(m_shadowMode);
    FillShadowList(m_shadowMode);

    FillEPBDGlassList();
    SelectGlassTableRow(EPBDGlassList, kept.EPBDGlass);
    FillGlassTableModes(EPBDShadowModeComboBox);
    m_epbdShadowMode = qBound(0, kept.EPBDShadowMode, 2);
    EPBDShadowModeComboBox->setCurrentIndex(m_epbdShadowMode);
    FillEPBDShadowList(m_epbdShadowMode);
    // Needs both modes set and all four lists filled, because it judges a table by its row count.
    ShowMissingTables();

    // Connected after the boxes are filled and set; otherwise those steps would already run the
    // handlers and refill the lists in the middle of construction.
    connect(ShadowModeComboBox, &QComboBox::currentIndexChanged, this, [this] { ShadowModeChanged(); });
    connect(EPBDShadowModeComboBox, &QComboBox::currentIndexChanged, this, [this] { EPBDShadowModeChanged(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

TGlassTableForm::~TGlassTableForm() = default;

void TGlassTableForm::FillGlassList()
{
    GlassList->clear();
    for (const QString &text : FabricTextList(QStringLiteral("IDS_GLASSTYPES+"))) {
        // One item is added per text, in text order. OKClick depends on this when it uses the row
        // position as an index into the same text list.
        const GlassTableRow row = SplitGlassTableRow(text, 1);
        // The text holds the glass factor, and the g column is derived from it: 0.8 is shown with
        // 0.8 * 0.87 = 0.696.
        new QTreeWidgetItem(GlassList, {row.First, row.Name, GlassTableNumber(row.Values[0]),
                                        GlassTableNumber(row.Values[0] * GlassTableGRatio)});
    }
    ShowGlassTableFirstColumn(GlassList);
}

void TGlassTableForm::FillShadowList(int mode)
{
    ShadowList->clear();
    // Mode 0 leaves the list empty. The other two modes have a text table each, with four factors
    // per row, one for each colour button.
    if (mode == 1 || mode == 2) {
        const QString key = mode == 1 ? QStringLiteral("IDS_SHADOWTYPES+") : QStringLiteral("IDS_SHADOWTYPES2+");
        for (const QString &text : FabricTextList(key)) {
            const GlassTableRow row = SplitGlassTableRow(text, 4);
            new QTreeWidgetItem(ShadowList, {row.First, row.Name, GlassTableNumber(row.Values[0]),
                                             GlassTableNumber(row.Values[1]), GlassTableNumber(row.Values[2]),
                                             GlassTableNumber(row.Values[3])});
        }
        // Goes back to the row last kept for this mode, so switching between the modes does not
        // lose the choice in either list.
        SelectGlassTableRow(ShadowList, GlassTableSelections().ShadowRow[mode]);
    }
    ShowGlassTableFirstColumn(ShadowList);
}

void TGlassTableForm::FillEPBDGlassList()
{
    EPBDGlassList->clear();
    for (const QString &text : FabricTextList(QStringLiteral("IDS_EPBDGLASSTYPES+"))) {
        const GlassTableRow row = SplitGlassTableRow(text, 1);
        // This list has a single name column, so a first part is joined to the name again instead
        // of getting a column of its own.
        const QString name = row.First.isEmpty() ? row.Name : row.First + QLatin1Char(';') + row.Name;
        new QTreeWidgetItem(EPBDGlassList, {name, GlassTableNumber(row.Values[0])});
    }
}

void TGlassTableForm::FillEPBDShadowList(int mode)
{
    EPBDShadowList->clear();
    if (mode == 1 || mode == 2) {
        const QString key =
            mode == 1 ? QStringLiteral("IDS_EPBDSHADOWTYPES+") : QStringLiteral("IDS_EPBDSHADOWTYPES2+");
        for (const QString &text : FabricTextList(key)) {
            const GlassTableRow row = SplitGlassTableRow(text, 1);
            const QString name = row.First.isEmpty() ? row.Name : row.First + QLatin1Char(';') + row.Name;
            new QTreeWidgetItem(EPBDShadowList, {name, GlassTableNumber(row.Values[0])});
        }
        SelectGlassTableRow(EPBDShadowList, GlassTableSelections().EPBDShadowRow[mode]);
    }
}

// Table names are numbered 0 for the glass list, 1 and 2 for its shading modes, 3 for the second
// page's glass list, 4 and 5 for its shading modes. A shading list left empty by mode 0 does not
// count as missing.
void TGlassTableForm::ShowMissingTables()
{
    const auto missing = [](QLabel *label, QStringList tables) {
        label->setText(tables.isEmpty() ? QString() : FabricTableMissingText(tables));
        label->setVisible(!tables.isEmpty());
    };
    QStringList first;
    if (GlassList->topLevelItemCount() == 0)
        first.append(FabricText(QStringLiteral("IDS_GLASSTABLENAME+0")));
    if (m_shadowMode != 0 && ShadowList->topLevelItemCount() == 0)
        first.append(FabricText(QStringLiteral("IDS_GLASSTABLENAME+") + QString::number(m_shadowMode)));
    missing(TableMissing1, first);
    QStringList second;
    if (EPBDGlassList->topLevelItemCount() == 0)
        second.append(FabricText(QStringLiteral("IDS_GLASSTABLENAME+3")));
    if (m_epbdShadowMode != 0 && EPBDShadowList->topLevelItemCount() == 0)
        second.append(FabricText(QStringLiteral("IDS_GLASSTABLENAME+") + QString::number(3 + m_epbdShadowMode)));
    missing(TableMissing2, second);
}

int TGlassTableForm::GetShadowMode() const
{
    // Reads the live controls, so the answer follows the page that is open at the time of the
    // call.
    return PageControl1->currentIndex() == 1 ? EPBDShadowModeComboBox->currentIndex()
                                             : ShadowModeComboBox->currentIndex();
}

void TGlassTableForm::WriteChoice(QLineEdit *nu, QLineEdit *g, QComboBox *shadowMode, QLineEdit *shadowFactor,
                                  bool withGlass) const
{
    // GlassFactor holds the glass factor whichever page it came from, so g is always derived here
    // the same way: 0.5 gives 0.435.
    if (withGlass) {
        nu->setText(GlassTableNumber(GlassFactor));
        g->setText(GlassTableNumber(GlassFactor * GlassTableGRatio));
    }
    const int mode = GetShadowMode();
    // The mode is set before the factor text, so a handler run directly by the box's change cannot
    // overwrite the factor written below. The target box must list the modes in the same order.
    shadowMode->setCurrentIndex(mode);
    shadowFactor->setText(GlassTableNumber(mode != 0 ? ShadowFactor : 1.0f));
}

void TGlassTableForm::ShadowModeChanged()
{
    GlassTableKept &kept = GlassTableSelections();
    // The box already shows the new mode while the list still holds the old one's rows, so the row
    // is stored under m_shadowMode before the refill. With row 4 selected in mode 1, a switch to
    // mode 2 sets ShadowRow[1] to 4, and switching back selects row 4 again.
    if (m_shadowMode != 0) {
        const int row = SelectedGlassTableRow(ShadowList);
        if (row >= 0)
            kept.ShadowRow[m_shadowMode] = row;
    }
    // A box without a current entry gives -1, which is treated as no shading.
    m_shadowMode = qMax(0, ShadowModeComboBox->currentIndex());
    FillShadowList(m_shadowMode);
    ShowMissingTables();
}

void TGlassTableForm::EPBDShadowModeChanged()
{
    GlassTableKept &kept = GlassTableSelections();
    if (m_epbdShadowMode != 0) {
        const int row = SelectedGlassTableRow(EPBDShadowList);
        if (row >= 0)
            kept.EPBDShadowRow[m_epbdShadowMode] = row;
    }
    m_epbdShadowMode = qMax(0, EPBDShadowModeComboBox->currentIndex());
    FillEPBDShadowList(m_epbdShadowMode);
    ShowMissingTables();
}

void TGlassTableForm::OKClick()
{
    GlassTableKept &kept = GlassTableSelections();
    if (PageControl1->currentIndex() == 1) {
        const int glass = SelectedGlassTableRow(EPBDGlassList);
        const int mode = EPBDShadowModeComboBox->currentIndex();
        // Without shading no row is needed, so 0 stands in and passes the test below. If a needed
        // row is missing, the dialog stays open and neither the kept selections nor the results
        // change.
        const int shadow = mode != 0 ? SelectedGlassTableRow(EPBDShadowList) : 0;
        if (glass < 0 || shadow < 0)
            return;
        kept.Page = 1;
        kept.EPBDGlass = glass;
        kept.EPBDShadowMode = mode;
        const QStringList texts = FabricTextList(QStringLiteral("IDS_EPBDGLASSTYPES+"));
        // The number comes from the text, not from the cell, which shows it rounded. This table
        // holds g values, so the division turns one back into a glass factor: 0.435 / 0.87 = 0.5.
        GlassFactor = SplitGlassTableRow(texts.value(glass), 1).Values[0] / GlassTableGRatio;
        if (mode != 0) {
            kept.EPBDShadowRow[mode] = shadow;
            const QString key =
                mode == 1 ? QStringLiteral("IDS_EPBDSHADOWTYPES+") : QStringLiteral("IDS_EPBDSHADOWTYPES2+");
            // This table has one factor per row whatever the colour, so the four ShadowFactors are
            // not touched on this page.
            ShadowFactor = SplitGlassTableRow(FabricTextList(key).value(shadow), 1).Values[0];
        }
        accept();
        return;
    }
    const int glass = SelectedGlassTableRow(GlassList);
    const int mode = ShadowModeComboBox->currentIndex();
    const int shadow = mode != 0 ? SelectedGlassTableRow(ShadowList) : 0;
    if (glass < 0 || shadow < 0)
        return;
    kept.Page = 0;
    // The button number is both the kept colour and the index into the row's four factors.
    kept.Colour = ReflectionMode0->isChecked()   ? 0
                  : ReflectionMode1->isChecked() ? 1
                  : ReflectionMode2->isChecked() ? 2
                                                 : 3;
    kept.Glass = glass;
    kept.ShadowMode = mode;
    GlassFactor = SplitGlassTableRow(FabricTextList(QStringLiteral("IDS_GLASSTYPES+")).value(glass), 1).Values[0];
    if (mode != 0) {
        kept.ShadowRow[mode] = shadow;
        const QString key = mode == 1 ? QStringLiteral("IDS_SHADOWTYPES+") : QStringLiteral("IDS_SHADOWTYPES2+");
        const GlassTableRow row = SplitGlassTableRow(FabricTextList(key).value(shadow), 4);
        for (int i = 0; i < 4; ++i)
            ShadowFactors[i] = row.Values[i];
        // With the values 0.1, 0.2, 0.3 and 0.4 and the third button checked, Colour is 2 and the
        // factor is 0.3. Without shading ShadowFactor is not set here, and WriteChoice writes 1
        // for that mode.
        ShadowFactor = ShadowFactors[kept.Colour];
    }
    accept();
}

void TGlassTableForm::HelpClick()
{
    ShowHelp(HelpContext);
}
