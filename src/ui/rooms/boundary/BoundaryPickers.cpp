/*
 * Runs the small table dialogs from which the boundary forms take values. Most pickers follow one
 * path: the constructor reads numbered rows from the language texts, selects the row remembered
 * from the last time and wires the buttons; the OK handler then stores the row and puts the result
 * into public members before accepting, for the caller to read. The remembered choices live in one
 * PickerMemory for the whole program run, so they outlast each dialog. The area form differs in
 * writing through pointers to the caller's variables.
 */
#include "BoundaryPickers.h"

#include "widgets/TreeViewHelpers.h"
#include "ui_AbsorptionTableForm.h"
#include "ui_AreaForm.h"
#include "ui_BuTableForm.h"
#include "ui_SelectSizesForm.h"
#include "ui_dUTableForm.h"
#include "ui_dUtbTableForm.h"
#include "ui_v2TableForm.h"

#include "ui/fabric/FabricFormSupport.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"

#include <QFontMetrics>
#include <QStyle>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <QFont>

#include <algorithm>
#include <functional>

namespace {

// The choices the pickers keep for the run.
struct PickerMemory {
    // Rows and combo indices count from 0, so the defaults select the first entry. Values are
    // clamped when used, since a table may be shorter than the remembered row.
    int AbsorptionRow = 0;
    int BuRow = 0;
    int dUDegree = 0;
    int dURow = 0;
    // Not a past choice but an instruction: the caller sets it before it opens the picker.
    int dUtbKind = 0;
    int dUtbRow = 0;
    int dUtbFloors = 0;
    int dUtbWalls = 0;
    bool dUtbBigVolume = false;
    int v2Type = 0;
    int v2Place = 0;
    int v2Volume = 0;
};

// Hands out a reference, so an assignment through it or through the Remembered functions changes
// the stored choice itself.
PickerMemory &Memory()
{
    return Program().Slot<PickerMemory>();
}

// Empty parts are kept, so the columns stay in place: "a;;b" gives three fields with the middle
// one empty.
QStringList Fields(const QString &text)
{
    QStringList parts = text.split(QLatin1Char(';'));
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

QString Number3(float value)
{
    return FabricNumberText(value, 3);
}

// Selects the remembered row, kept within the list; an empty list selects
// nothing.
void SelectRemembered(QTreeWidget *list, int row)
{
    const int count = list->topLevelItemCount();
    if (count == 0) {
        SelectRowIndex(list, -1);
        return;
    }
    // A remembered row 7 in a list of 5 selects row 4.
    SelectRowIndex(list, std::clamp(row, 0, count - 1));
}

// OK follows the list: enabled while a row is selected.
void EnableOkWithSelection(QTreeWidget *list, QPushButton *ok)
{
    // The selection and the current item can change separately, so both signals are followed. The
    // direct call below sets the button for the state the list already has.
    auto update = [list, ok] { ok->setEnabled(SelectedRowIndex(list) >= 0); };
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, ok, update);
    QObject::connect(list, &QTreeWidget::currentItemChanged, ok, update);
    update();
}

// The note names the table by the picker's caption, which the user knows;
// the key only where the form has no caption.
void ShowMissing(QLabel *label, const QTreeWidget *list, const QString &key)
{
    // The caption is taken from the label's window, so the form must be translated before this
    // runs.
    label->setVisible(list->topLevelItemCount() == 0);
    const QString caption = label->window()->windowTitle().trimmed();
    if (list->topLevelItemCount() == 0)
        label->setText(FabricTableMissingText({caption.isEmpty() ? key : caption}));
}

// The list of a picker once filled: the missing-table note when it is empty,
// the remembered row selected, OK enabled with a selection.
void ShowPickerList(QTreeWidget *list, QLabel *missing, const QString &key, int remembered, QPushButton *ok)
{
    // The rows must all be in the list by now: the note, the column widths and the clamped
    // selection are each worked out from them.
    ShowMissing(missing, list, key);
    FitColumnsToTitles(list);
    SelectRemembered(list, remembered);
    EnableOkWithSelection(list, ok);
}

// OK, Cancel and Help; a double click on the list (when given) is OK too.
void WireButtons(QDialog *form, QPushButton *ok, QPushButton *cancel, QPushButton *help, int context,
                 const std::function<void()> &okClick, QTreeWidget *list = nullptr)
{
    // The form's own handler is connected rather than accept, so that the results are stored
    // before the dialog closes.
    QObject::connect(ok, &QPushButton::clicked, form, okClick);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    if (help)
        QObject::connect(help, &QPushButton::clicked, form, [context] { ShowHelp(context); });
    // A double click does not pass through the OK button and its enabled state, which is why the
    // handlers check the selected row themselves.
    if (list)
        QObject::connect(list, &QTreeWidget::itemDoubleClicked, form, okClick);
}

} // namespace

// Reads the number at the start of a table text and ignores what follows: "0.45 W" gives 0.45 and
// "1.2.3" gives 1.2. The point is the only decimal sign, so "0,5" stops at the comma and gives 0.
// Text without a leading number, a lone sign and an empty text give 0 too, so the result cannot
// tell a missing value from a true zero.
float PickerTableNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    int end = 0;
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+')))
        ++end;
    bool point = false;
    while (end < trimmed.size()) {
        const QChar c = trimmed[end];
        if (c.isDigit()) {
            ++end;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            ++end;
        } else {
            break;
        }
    }
    bool ok = false;
    const float value = trimmed.left(end).toFloat(&ok);
    return ok ? value : 0.0f;
}

// Collects the texts of key0, key1 and so on up to the first empty one. The numbering must have no
// gap, because rows after a gap are not reached; a table whose first text is empty gives an empty
// list. The key is passed with its "+" at the end.
QStringList PickerTableRows(const QString &key)
{
    QStringList rows;
    for (int n = 0;; ++n) {
        const QString text = Languages().GetLanguageText(key + QString::number(n));
        if (text.isEmpty())
            break;
        rows.append(text);
    }
    return rows;
}

// --- absorption ---------------------------------------------------------

TAbsorptionTableForm::TAbsorptionTableForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TAbsorptionTableForm)
{
    m_ui->setupUi(this);
    ItemList = m_ui->ItemList;
    TableMissing = m_ui->TableMissing;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    for (const QString &row : PickerTableRows(QStringLiteral("IDS_SURFACETYPES+"))) {
        QStringList f = Fields(row);
        // The name may hold one more ";": a leading part, then the name.
        QString lead;
        // With four fields, "A;Brick;0.6;0.9", the first is taken off and the rest lines up as
        // name, absorption and emission again; the list shows "A Brick".
        if (f.size() > 3) {
            lead = f.takeFirst();
        }
        auto *item = new QTreeWidgetItem(ItemList);
        item->setText(0, lead.isEmpty() ? f.value(0) : lead + QLatin1Char(' ') + f.value(0));
        const float absorption = PickerTableNumber(f.value(1));
        const float emission = PickerTableNumber(f.value(2));
        item->setText(1, Number3(absorption));
        item->setText(2, Number3(emission));
        // The numbers are kept beside the texts, so OKClick returns the value as read and not the
        // one rounded for display.
        item->setData(1, Qt::UserRole, absorption);
        item->setData(2, Qt::UserRole, emission);
    }
    ShowPickerList(ItemList, TableMissing, QStringLiteral("IDS_SURFACETYPES"), Remembered(), OK);
    WireButtons(this, OK, Cancel, Help, HelpContext, [this] { OKClick(); }, ItemList);
}

TAbsorptionTableForm::~TAbsorptionTableForm() = default;

int &TAbsorptionTableForm::Remembered()
{
    return Memory().AbsorptionRow;
}

// Reached from the button and from a double click. The members are set before accept, since the
// caller reads them as soon as the dialog returns.
void TAbsorptionTableForm::OKClick()
{
    const int row = SelectedRowIndex(ItemList);
    if (row < 0)
        return;
    Remembered() = row;
    const QTreeWidgetItem *item = ItemList->topLevelItem(row);
    Absorption = item->data(1, Qt::UserRole).toFloat();
    Emission = item->data(2, Qt::UserRole).toFloat();
    accept();
}

// --- b_u ----------------------------------------------------------------

TBuTableForm::TBuTableForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TBuTableForm)
{
    m_ui->setupUi(this);
    ItemList = m_ui->ItemList;
    TableMissing = m_ui->TableMissing;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    for (const QString &row : PickerTableRows(QStringLiteral("IDS_BUTYPES+"))) {
        // A row has a name and up to two values. "Attic; 0.9" uses 0.9 for winter and summer,
        // "Cellar; 0.5; 0.8" gives each its own, and a row with a name alone is a heading.
        const int first = row.indexOf(QLatin1Char(';'));
        const QString name = (first < 0 ? row : row.left(first)).trimmed();
        QString winter, summer;
        if (first >= 0) {
            const int second = row.indexOf(QLatin1Char(';'), first + 1);
            winter = (second < 0 ? row.mid(first + 1) : row.mid(first + 1, second - first - 1)).trimmed();
            summer = second < 0 ? winter : row.mid(second + 1).trimmed();
        }
        auto *item = new QTreeWidgetItem(ItemList);
        item->setText(0, name);
        item->setText(1, winter);
        item->setText(2, summer);
        // The empty winter column is the mark of a heading, here and in OKClick.
        if (winter.isEmpty()) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
    }
    ShowPickerList(ItemList, TableMissing, QStringLiteral("IDS_BUTYPES"), Remembered(), OK);
    WireButtons(this, OK, Cancel, Help, HelpContext, [this] { OKClick(); }, ItemList);
}

TBuTableForm::~TBuTableForm() = default;

int &TBuTableForm::Remembered()
{
    return Memory().BuRow;
}

void TBuTableForm::OKClick()
{
    const int row = SelectedRowIndex(ItemList);
    if (row < 0)
        return;
    Remembered() = row;
    const QTreeWidgetItem *item = ItemList->topLevelItem(row);
    // Passed on as texts, just as the table has them, without turning them into numbers.
    Winter = item->text(1);
    Summer = item->text(2);
    // A heading row cannot be chosen.
    if (!Winter.isEmpty())
        accept();
}

// --- dU -----------------------------------------------------------------

TdUTableForm::TdUTableForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TdUTableForm)
{
    m_ui->setupUi(this);
    RateMode1 = m_ui->RateMode1;
    RateMode2 = m_ui->RateMode2;
    RateMode3 = m_ui->RateMode3;
    ValueList = m_ui->ValueList;
    RateList = m_ui->RateList;
    TableMissing = m_ui->TableMissing;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    // The degree is both the radio button to check and, raised by one, the column that OKClick
    // reads.
    const int degree = std::clamp(RememberedDegree(), 0, 2);
    (degree == 0 ? RateMode1 : degree == 1 ? RateMode2 : RateMode3)->setChecked(true);
    // Both tables have four columns. A row with fewer fields leaves the remaining cells empty, and
    // further fields are dropped.
    auto fill = [](QTreeWidget *list, const QString &key) {
        for (const QString &row : PickerTableRows(key)) {
            const QStringList f = Fields(row);
            auto *item = new QTreeWidgetItem(list);
            for (int c = 0; c < 4; ++c)
                item->setText(c, f.value(c));
        }
    };
    fill(ValueList, QStringLiteral("IDS_DUTABLETYPES+"));
    fill(RateList, QStringLiteral("IDS_DUTABLE2TYPES+"));
    // Each column is at least as wide as its title, in either language.
    for (QTreeWidget *list : {ValueList, RateList}) {
        QHeaderView *header = list->header();
        const QFontMetrics metrics(header->font());
        // The header's own margin on both sides, and 16 pixels more, so the title is not cut off.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 16;
        for (int c = 0; c < list->columnCount(); ++c)
            header->resizeSection(
                c, qMax(header->sectionSize(c), metrics.horizontalAdvance(list->headerItem()->text(c)) + margin));
    }
    // Only the value list takes part in the choice. The rate list is there to be read and has no
    // influence on OK, the remembered row or the result.
    ShowPickerList(ValueList, TableMissing, QStringLiteral("IDS_DUTABLETYPES"), RememberedRow(), OK);
    WireButtons(this, OK, Cancel, Help, HelpContext, [this] { OKClick(); }, ValueList);
}

TdUTableForm::~TdUTableForm() = default;

int &TdUTableForm::RememberedDegree()
{
    return Memory().dUDegree;
}

int &TdUTableForm::RememberedRow()
{
    return Memory().dURow;
}

void TdUTableForm::OKClick()
{
    const int row = SelectedRowIndex(ValueList);
    if (row < 0)
        return;
    const int degree = RateMode3->isChecked() ? 2 : RateMode2->isChecked() ? 1 : 0;
    RememberedDegree() = degree;
    RememberedRow() = row;
    // Column 0 holds the name, so the second radio button, degree 1, reads column 2. An empty cell
    // gives 0.
    Result = PickerTableNumber(ValueList->topLevelItem(row)->text(degree + 1));
    accept();
}

// --- dU_tb ----------------------------------------------------------------

TdUtbTableForm::TdUtbTableForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TdUtbTableForm)
{
    m_ui->setupUi(this);
    WallSheet = m_ui->WallSheet;
    ListSheet = m_ui->ListSheet;
    NumOfFloors = m_ui->NumOfFloors;
    NumOfWalls = m_ui->NumOfWalls;
    SmallVolume = m_ui->SmallVolume;
    BigVolume = m_ui->BigVolume;
    WallCorrectionValue = m_ui->WallCorrectionValue;
    ItemList = m_ui->ItemList;
    TableMissing = m_ui->TableMissing;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    QFont bold = m_ui->NoteLabel->font();
    bold.setBold(true);
    m_ui->NoteLabel->setFont(bold);
    PickerMemory &memory = Memory();
    // The caller has set the kind before this constructor runs. It decides once which of the two
    // sheets stays; the other is hidden, and OKClick later tells the case from that.
    const int kind = CurrentKind();
    if (kind == FloorsList || kind == OpeningsList) {
        WallSheet->hide();
        const QString key = kind == FloorsList ? QStringLiteral("IDS_FLOORSDUTB") : QStringLiteral("IDS_OPENINGSDUTB");
        for (const QString &row : PickerTableRows(key + QLatin1Char('+'))) {
            // Split at the last semicolon, so the name itself may contain some: "Slab; inner edge;
            // 0.1" gives the name "Slab; inner edge" and the value 0.1. Without a semicolon the
            // whole row is the name and the value is 0.
            const int last = row.lastIndexOf(QLatin1Char(';'));
            auto *item = new QTreeWidgetItem(ItemList);
            item->setText(0, (last < 0 ? row : row.left(last)).trimmed());
            const float value = last < 0 ? 0.0f : PickerTableNumber(row.mid(last + 1));
            item->setText(1, Number3(value));
            item->setData(1, Qt::UserRole, value);
        }
        // One remembered row serves both lists, so it may lie beyond this one.
        ShowPickerList(ItemList, TableMissing, key, RememberedRow(), OK);
    } else {
        // Any kind other than the two lists ends up on the wall page.
        ListSheet->hide();
        NumOfFloors->setCurrentIndex(std::clamp(memory.dUtbFloors, 0, 2));
        NumOfWalls->setCurrentIndex(std::clamp(memory.dUtbWalls, 0, 2));
        (memory.dUtbBigVolume ? BigVolume : SmallVolume)->setChecked(true);
    }
    // Set before the call below, as WallValueChange does nothing without it. That first call gives
    // the wall page a result even if the user presses OK without touching anything; a list gets
    // its result in OKClick.
    m_ready = true;
    if (kind != FloorsList && kind != OpeningsList)
        WallValueChange();
    connect(NumOfFloors, &QComboBox::currentIndexChanged, this, [this] { WallValueChange(); });
    connect(NumOfWalls, &QComboBox::currentIndexChanged, this, [this] { WallValueChange(); });
    // Changing the volume toggles both buttons, so the handler runs twice; the last run sees the
    // final state.
    connect(SmallVolume, &QRadioButton::toggled, this, [this] { WallValueChange(); });
    connect(BigVolume, &QRadioButton::toggled, this, [this] { WallValueChange(); });
    WireButtons(this, OK, Cancel, Help, HelpContext, [this] { OKClick(); }, ItemList);
}

TdUtbTableForm::~TdUtbTableForm() = default;

// Returns a reference so that the caller can assign the kind before it creates the dialog. The
// value stays for the next opening, so each caller has to set it anew.
int &TdUtbTableForm::CurrentKind()
{
    return Memory().dUtbKind;
}

int &TdUtbTableForm::RememberedRow()
{
    return Memory().dUtbRow;
}

// Looks up the surcharge by number of floors, number of walls and size of the volume, all as
// indices from 0. Floors 1, walls 2 and a big volume give table[1][2][1] = 0.20. An index outside
// the table, such as the -1 of a combo without selection, gives 0.
float TdUtbTableForm::WallTableValue(int floors, int walls, bool bigVolume)
{
    static constexpr float table[3][3][2] = {{{0.05f, 0.00f}, {0.10f, 0.00f}, {0.15f, 0.05f}},
                                             {{0.20f, 0.10f}, {0.25f, 0.15f}, {0.30f, 0.20f}},
                                             {{0.25f, 0.15f}, {0.30f, 0.20f}, {0.35f, 0.25f}}};
    if (floors < 0 || floors > 2 || walls < 0 || walls > 2)
        return 0;
    return table[floors][walls][bigVolume ? 1 : 0];
}

// Keeps Result in step with the controls, so OKClick only has to store the choices for the wall
// page.
void TdUtbTableForm::WallValueChange()
{
    if (!m_ready)
        return;
    Result = WallTableValue(NumOfFloors->currentIndex(), NumOfWalls->currentIndex(), BigVolume->isChecked());
    WallCorrectionValue->setText(Number3(Result));
}

void TdUtbTableForm::OKClick()
{
    // isHidden reports the explicit hide of the constructor and does not depend on whether the
    // dialog itself is on the screen.
    if (!ListSheet->isHidden()) {
        const int row = SelectedRowIndex(ItemList);
        if (row < 0)
            return;
        RememberedRow() = row;
        Result = ItemList->topLevelItem(row)->data(1, Qt::UserRole).toFloat();
    } else {
        PickerMemory &memory = Memory();
        memory.dUtbFloors = NumOfFloors->currentIndex();
        memory.dUtbWalls = NumOfWalls->currentIndex();
        memory.dUtbBigVolume = BigVolume->isChecked();
    }
    accept();
}

// --- v2 -------------------------------------------------------------------

Tv2TableForm::Tv2TableForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::Tv2TableForm)
{
    m_ui->setupUi(this);
    Type = m_ui->Type;
    Place = m_ui->Place;
    Volume = m_ui->Volume;
    v2Label = m_ui->v2Label;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    TranslateForm(Languages(), this);
    QFont bold = v2Label->font();
    bold.setBold(true);
    v2Label->setFont(bold);
    m_ui->v2Caption->setFont(bold);
    // The entries' texts are numbered from 0 after the key. The remembered index is clamped to the
    // number of entries, so there is always a selection; each count has to match its dimension of
    // the table in TableValue.
    auto fill = [](QComboBox *combo, const char *key, int count, int chosen) {
        for (int n = 0; n < count; ++n)
            combo->addItem(Languages().TextOrKey(QString::fromLatin1(key) + QString::number(n)));
        combo->setCurrentIndex(std::clamp(chosen, 0, count - 1));
    };
    const PickerMemory &memory = Memory();
    fill(Type, "IDS_VENTILEDLAMPTYPES+", 3, memory.v2Type);
    fill(Place, "IDS_PLACETYPES+", 3, memory.v2Place);
    fill(Volume, "IDS_VOLUMETYPES+", 4, memory.v2Volume);
    // Set once all three combos are filled. ValueChange writes their indices to the memory, and an
    // unfilled combo would replace a remembered choice with -1.
    m_ready = true;
    ValueChange();
    for (QComboBox *combo : {Type, Place, Volume})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { ValueChange(); });
    // OK can accept directly, because ValueChange has already brought Result and the memory up to
    // date.
    WireButtons(this, OK, Cancel, Help, HelpContext, [this] { accept(); });
}

Tv2TableForm::~Tv2TableForm() = default;

// The indices follow the order of the three combos: type 1, place 0 and volume 2 give
// table[1][0][2] = 0.40. Anything outside the table gives 0.
float Tv2TableForm::TableValue(int type, int place, int volume)
{
    static constexpr float table[3][3][4] = {
        {{0.50f, 0.40f, 0.30f, 0.25f}, {0.40f, 0.35f, 0.25f, 0.20f}, {0.25f, 0.20f, 0.20f, 0.20f}},
        {{0.60f, 0.50f, 0.40f, 0.35f}, {0.50f, 0.45f, 0.35f, 0.30f}, {0.35f, 0.32f, 0.30f, 0.28f}},
        {{0.70f, 0.60f, 0.50f, 0.40f}, {0.60f, 0.50f, 0.45f, 0.35f}, {0.50f, 0.45f, 0.38f, 0.35f}}};
    if (type < 0 || type > 2 || place < 0 || place > 2 || volume < 0 || volume > 3)
        return 0;
    return table[type][place][volume];
}

// Stores the choice at each change and not on OK, so a cancelled dialog comes back with the last
// combination looked at, unlike the other pickers.
void Tv2TableForm::ValueChange()
{
    if (!m_ready)
        return;
    PickerMemory &memory = Memory();
    memory.v2Type = Type->currentIndex();
    memory.v2Place = Place->currentIndex();
    memory.v2Volume = Volume->currentIndex();
    Result = TableValue(memory.v2Type, memory.v2Place, memory.v2Volume);
    v2Label->setText(Number3(Result));
}

// --- area -----------------------------------------------------------------

TAreaForm::TAreaForm(QWidget *owner, int wholeTargets, bool withCooling, bool withoutZone, double maximumArea,
                     qint16 *zoneType, double *coolingArea, double *heatingArea)
    : QDialog(owner), m_ui(new Ui::TAreaForm), m_targets(wholeTargets), m_maximum(maximumArea),
      m_zoneType(zoneType), m_coolingArea(coolingArea), m_heatingArea(heatingArea)
{
    // The three pointers belong to the caller and must stay valid while the dialog is open. Each
    // may be null: the dialog then starts from 0, or from no zone, and Store leaves that value
    // out.
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    HeatingArea = m_ui->HeatingArea;
    CoolingArea = m_ui->CoolingArea;
    AreaMax = m_ui->AreaMax;
    ZoneTypes = m_ui->ZoneTypes;
    AllArea = m_ui->AllArea;
    MaxForBooth = m_ui->MaxForBooth;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    TranslateForm(Languages(), this);
    HeatingArea->setText(FabricNumberText(float(heatingArea ? *heatingArea : 0), 5));
    // The disabled zone combo also serves as a flag: ReadValues returns zone -1 for it.
    if (withoutZone) {
        AreaMax->setEnabled(false);
        ZoneTypes->setEnabled(false);
        AllArea->setEnabled(false);
        m_ui->ZoneTypesLabel->hide();
    } else {
        AreaMax->setText(FabricNumberText(float(maximumArea), 5));
        ZoneTypes->setCurrentIndex(zoneType ? *zoneType : -1);
    }
    // Hiding the cooling edit is likewise what tells the other methods that there is no cooling
    // area.
    if (withCooling) {
        CoolingArea->setText(FabricNumberText(float(coolingArea ? *coolingArea : 0), 5));
    } else {
        CoolingArea->hide();
        m_ui->CoolingCaption->hide();
        m_ui->HeatingCaption->hide();
        MaxForBooth->hide();
    }
    connect(AllArea, &QPushButton::clicked, this, [this] { AllAreaClick(); });
    connect(MaxForBooth, &QPushButton::clicked, this, [this] { MaxForBoothClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TAreaForm::~TAreaForm() = default;

// m_targets is a bit mask: 1 fills the heating area, 2 the cooling area and 3 both. A hidden
// cooling edit is passed over even if its bit is set.
void TAreaForm::AllAreaClick()
{
    if (m_targets & 1)
        HeatingArea->setText(FabricNumberText(float(m_maximum), 5));
    if ((m_targets & 2) && !CoolingArea->isHidden())
        CoolingArea->setText(FabricNumberText(float(m_maximum), 5));
}

// Reads the edits into the given variables without touching the caller's data. False means that a
// number could not be read or that both areas are 0; one area above 0 is enough. Both OK and
// MaxForBooth go through this check.
bool TAreaForm::ReadValues(double &heating, double &cooling, qint16 &zone)
{
    try {
        heating = ReadEditValue(HeatingArea, PV_NONNEGATIVE);
        cooling = CoolingArea->isHidden() ? 0.0 : ReadEditValue(CoolingArea, PV_NONNEGATIVE);
    } catch (const Exception &) {
        return false;
    }
    zone = ZoneTypes->isEnabled() ? qint16(ZoneTypes->currentIndex()) : qint16(-1);
    return heating > 0 || cooling > 0;
}

// The only place that writes to the caller, and it is reached just before accept, so a cancelled
// dialog leaves the caller's values as they were.
void TAreaForm::Store(double heating, double cooling, qint16 zone)
{
    if (m_heatingArea)
        *m_heatingArea = heating;
    if (m_coolingArea)
        *m_coolingArea = cooling;
    if (m_zoneType)
        *m_zoneType = zone;
}

void TAreaForm::OKClick()
{
    double heating = 0, cooling = 0;
    qint16 zone = -1;
    if (!ReadValues(heating, cooling, zone))
        return;
    Store(heating, cooling, zone);
    accept();
}

// Gives both areas the larger of the two entries and closes the dialog: 12 and 20 are stored as 20
// and 20. The button is hidden when there is no cooling.
void TAreaForm::MaxForBoothClick()
{
    double heating = 0, cooling = 0;
    qint16 zone = -1;
    if (!ReadValues(heating, cooling, zone))
        return;
    const double larger = std::max(heating, cooling);
    Store(larger, larger, zone);
    accept();
}

// --- sizes ----------------------------------------------------------------

TSelectSizesForm::TSelectSizesForm(QWidget *owner) : QDialog(owner), m_ui(new Ui::TSelectSizesForm)
{
    m_ui->setupUi(this);
    SetFormHelpContext(this, HelpContext);
    SizeListBox = m_ui->SizeListBox;
    OKButton = m_ui->OKButton;
    Button1 = m_ui->Button1;
    AllButton = m_ui->AllButton;
    NothingButton = m_ui->NothingButton;
    TranslateForm(Languages(), this);
    connect(AllButton, &QPushButton::clicked, this, [this] { AllButtonClick(); });
    connect(NothingButton, &QPushButton::clicked, this, [this] { NothingButtonClick(); });
    // This signal also comes when a check mark is set by code, so the two buttons that change all
    // rows pass through SizeListBoxClickCheck for each changed row.
    connect(SizeListBox, &QListWidget::itemChanged, this, [this] { SizeListBoxClickCheck(); });
    // OK only accepts; the choice stays in the check states of the list's items.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

TSelectSizesForm::~TSelectSizesForm() = default;

void TSelectSizesForm::AllButtonClick()
{
    for (int i = 0; i < SizeListBox->count(); ++i)
        SizeListBox->item(i)->setCheckState(Qt::Checked);
    OKButton->setEnabled(true);
}

void TSelectSizesForm::NothingButtonClick()
{
    for (int i = 0; i < SizeListBox->count(); ++i)
        SizeListBox->item(i)->setCheckState(Qt::Unchecked);
    OKButton->setEnabled(false);
}

// OK needs at least one checked size. The search stops at the first one found, and an empty list
// leaves the button disabled.
void TSelectSizesForm::SizeListBoxClickCheck()
{
    bool any = false;
    for (int i = 0; i < SizeListBox->count() && !any; ++i)
        any = SizeListBox->item(i)->checkState() == Qt::Checked;
    OKButton->setEnabled(any);
}
