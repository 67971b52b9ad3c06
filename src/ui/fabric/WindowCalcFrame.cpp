/*
 * Moves a window calculation between its controls and the record being edited, and passes the
 * results on to edits of the owner. SetupRecord must come first, since it stores the record and
 * the recalculation that the other methods use. ShowValues fills the controls from the record;
 * after a change by the user ReadAndCalculate goes the other way, recalculates and shows the
 * results. In composite mode the record's Areas vector is the real list: the buttons change the
 * vector, FillAreaList rebuilds the rows from it, and a row's position is its index there. The
 * material pickers put a chosen text's parts into the edits and then recalculate.
 */
#include "WindowCalcFrame.h"
#include "ui_WindowCalcFrame.h"

#include "FabricFormSupport.h"

#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "model/fabric/WindowCalc.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormTranslation.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TreeForComboForm.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString Number4(float value)
{
    return FabricNumberText(value, 4);
}

// The text after the last "=", and the text before it.
bool SplitAtLastEquals(const QString &text, QString &before, QString &after)
{
    // Searching from the right leaves equals signs in a name alone, because the values stand at
    // the end of the text.
    const qsizetype at = text.lastIndexOf(QLatin1Char('='));
    if (at < 0)
        return false;
    // Written while text is still needed for the next line, so a caller must not pass the same
    // string as text and as before.
    before = text.left(at);
    after = text.mid(at + 1);
    return true;
}

// Cuts a unit off a number: "1.1 W/m²K, g" gives "1.1". A text without a blank comes back whole,
// only trimmed.
QString UpToBlank(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

// The name before the value's own word ("... Ug"), trimmed.
void TakeName(const QString &rest, QLineEdit *name)
{
    // The last blank divides the name from the value's word, so "Float 4 mm Ug" gives "Float 4
    // mm". Without any blank the name edit keeps its text.
    const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
    if (blank >= 0 && name) {
        name->setText(rest.left(blank).trimmed());
        name->setCursorPosition(0); // the start of a long name shows
    }
}

} // namespace

// Works from right to left. "Float 4 Ug=1.1 W/m²K, g=0.6" first splits into "Float 4 Ug=1.1 W/m²K,
// g" and "0.6", which goes to g. The second split gives "Float 4 Ug" and "1.1 W/m²K, g", from
// which come the name "Float 4" and the U-value "1.1". A text with a single equals sign sets g
// alone.
void TakeGlassChoice(const QString &text, QLineEdit *name, QLineEdit *u, QLineEdit *g)
{
    QString rest;
    QString value;
    if (!SplitAtLastEquals(text, rest, value))
        return;
    g->setText(value.trimmed());
    QString before;
    if (!SplitAtLastEquals(rest, before, value))
        return;
    u->setText(UpToBlank(value));
    TakeName(before, name);
}

// Takes the width first and the U-value second: "Pine Uf=1.3 W/m²K, s=80 mm" gives 80, then 1.3,
// then the name "Pine".
void TakeFrameChoice(const QString &text, QLineEdit *name, QLineEdit *u, QLineEdit *width)
{
    QString rest;
    QString value;
    if (!SplitAtLastEquals(text, rest, value))
        return;
    // The frame entry of the area list has no width edit, so FrameSpeedButtonClick passes null for
    // it.
    if (width)
        width->setText(UpToBlank(value));
    QString before;
    if (!SplitAtLastEquals(rest, before, value))
        return;
    u->setText(UpToBlank(value));
    TakeName(before, name);
}

// One value means one split: "Alu Pszi=0.04 W/mK" gives "0.04" and the name "Alu".
void TakeDeviderChoice(const QString &text, QLineEdit *name, QLineEdit *psi)
{
    QString rest;
    QString value;
    if (!SplitAtLastEquals(text, rest, value))
        return;
    psi->setText(UpToBlank(value));
    TakeName(rest, name);
}

TWindowCalcFrame::TWindowCalcFrame(QWidget *owner) : QWidget(owner), m_ui(new Ui::TWindowCalcFrame)
{
    m_ui->setupUi(this);
    CalcMode = m_ui->CalcMode;
    FrameModePanel = m_ui->FrameModePanel;
    AreaModePanel = m_ui->AreaModePanel;
    GlassName = m_ui->GlassName;
    Ug = m_ui->Ug;
    g2 = m_ui->g2;
    DifferentFrames = m_ui->DifferentFrames;
    FrameName = {m_ui->FrameName0, m_ui->FrameName1, m_ui->FrameName2, m_ui->FrameName3};
    Uf = {m_ui->Uf0, m_ui->Uf1, m_ui->Uf2, m_ui->Uf3};
    FrameWidth = {m_ui->FrameWidth0, m_ui->FrameWidth1, m_ui->FrameWidth2, m_ui->FrameWidth3};
    DeviderName = m_ui->DeviderName;
    DeviderPszi = m_ui->DeviderPszi;
    AreaItems = m_ui->AreaItems;
    UpButton = m_ui->UpButton;
    DownButton = m_ui->DownButton;
    DeleteButton = m_ui->DeleteButton;
    GlassAreaName = m_ui->GlassAreaName;
    GlassArea = m_ui->GlassArea;
    GlassAreaU = m_ui->GlassAreaU;
    GlassAreag = m_ui->GlassAreag;
    FrameAreaName = m_ui->FrameAreaName;
    FrameArea = m_ui->FrameArea;
    FrameAreaU = m_ui->FrameAreaU;
    DeviderName2 = m_ui->DeviderName2;
    DeviderLength = m_ui->DeviderLength;
    DeviderPszi2 = m_ui->DeviderPszi2;
    AddGlassAreaButton = m_ui->AddGlassAreaButton;
    AddFrameAreaButton = m_ui->AddFrameAreaButton;
    AddDeviderButton = m_ui->AddDeviderButton;
    Uw = m_ui->Uw;
    GlassRatio2 = m_ui->GlassRatio2;
    // Holds CalculatedWindowClick back until ShowValues has run, as there is no record to write to
    // before that.
    m_ready = false;
    AreaItems->setRootIsDecorated(false);
    AreaItems->setSelectionMode(QAbstractItemView::SingleSelection);
    AreaItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TranslateForm(Languages(), this);

    // This signal also comes when code sets the index, as ShowValues does, which is why
    // CalculatedWindowClick checks m_ready.
    connect(CalcMode, &QComboBox::currentIndexChanged, this, &TWindowCalcFrame::CalculatedWindowClick);
    connect(DifferentFrames, &QCheckBox::clicked, this, &TWindowCalcFrame::CalculatedWindowClick);
    // The name edits are not in this list; ReadAndCalculate picks up the names of the frame mode
    // whenever it runs. setText does not raise editingFinished, so code that fills these edits has
    // to start the recalculation itself.
    for (QLineEdit *edit : {Ug, g2, Uf[0], Uf[1], Uf[2], Uf[3], FrameWidth[0], FrameWidth[1], FrameWidth[2],
                            FrameWidth[3], DeviderPszi, DeviderPszi2, FrameAreaU, GlassAreaU, GlassAreag})
        connect(edit, &QLineEdit::editingFinished, this, &TWindowCalcFrame::CalculatedWindowClick);
    // The tag property set in the form tells the handlers which edits a button fills, so the tags
    // must agree with the branches there.
    for (QToolButton *b : {m_ui->GlassSpeedButton, m_ui->GlassSpeedButton2})
        connect(b, &QToolButton::clicked, this, [this, b] { GlassSpeedButtonClick(b->property("tag").toInt()); });
    for (QToolButton *b : {m_ui->FrameSpeedButton0, m_ui->FrameSpeedButton1, m_ui->FrameSpeedButton2,
                           m_ui->FrameSpeedButton3, m_ui->FrameSpeedButton4})
        connect(b, &QToolButton::clicked, this, [this, b] { FrameSpeedButtonClick(b->property("tag").toInt()); });
    for (QToolButton *b : {m_ui->DeviderSpeedButton, m_ui->DeviderSpeedButton2})
        connect(b, &QToolButton::clicked, this, [this, b] { DeviderSpeedButtonClick(b->property("tag").toInt()); });
    connect(AddGlassAreaButton, &QPushButton::clicked, this, &TWindowCalcFrame::AddGlassAreaButtonClick);
    connect(AddFrameAreaButton, &QPushButton::clicked, this, &TWindowCalcFrame::AddFrameAreaButtonClick);
    connect(AddDeviderButton, &QPushButton::clicked, this, &TWindowCalcFrame::AddDeviderButtonClick);
    // Up, Down and Delete depend on the selected row, so their state follows the selection.
    connect(AreaItems, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateFrameVisibility(); });
    connect(AreaItems, &QTreeWidget::itemDoubleClicked, this, [this] { AreaItemsDblClick(); });
    connect(UpButton, &QPushButton::clicked, this, &TWindowCalcFrame::UpButtonClick);
    connect(DownButton, &QPushButton::clicked, this, &TWindowCalcFrame::DownButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TWindowCalcFrame::DeleteButtonClick);
}

// Must stand where the Ui class is complete, or unique_ptr could not delete it.
TWindowCalcFrame::~TWindowCalcFrame() = default;

// Both the record's address and the recalculation point into the structure, so it has to outlive
// the use of this frame.
void TWindowCalcFrame::Setup(Panel *structure, QLabel *status, QLineEdit *uEdit, QLineEdit *gEdit,
                             QLineEdit *glassRatioEdit, QAbstractButton *gModeButton)
{
    m_structure = structure;
    SetupRecord(&structure->WindowCalc, [structure] { structure->CalculateWindow(); }, status, uEdit, gEdit,
                glassRatioEdit, gModeButton);
}

// Keeps plain pointers and owns none of them, so the record and the owner's widgets must stay
// alive while the frame is used. The function given must update this same record, since the
// results are read from it afterwards.
void TWindowCalcFrame::SetupRecord(WindowCalcClass *record, std::function<void()> recalculate, QLabel *status,
                                   QLineEdit *uEdit, QLineEdit *gEdit, QLineEdit *glassRatioEdit,
                                   QAbstractButton *gModeButton)
{
    m_record = record;
    m_recalculate = std::move(recalculate);
    m_status = status;
    m_uEdit = uEdit;
    m_gEdit = gEdit;
    m_glassRatioEdit = glassRatioEdit;
    m_gModeButton = gModeButton;
    ApplyListFont({AreaItems, AreaItems->Header()});
    // Done before ShowValues, because FillAreaList builds its rows from the header's format.
    SetUpListHeader(AreaItems->Header(), QStringLiteral("WindowAreaItem"), QStringLiteral("WindowAreaItem"));
    AreaItems->Header()->OnClick = [this] { ListHeader1Click(); };
    ShowValues();
}

void TWindowCalcFrame::ShowStatus(const QString &text)
{
    ShowFabricStatus(m_status, text);
}

// Fills just the edits of the record's own mode and leaves those of the other mode as they were.
// Nothing is recalculated and the owner's edits are not touched.
void TWindowCalcFrame::ShowValues()
{
    // Setting the mode below raises its change signal; without this flag ReadAndCalculate would
    // write half-filled controls back into the record.
    m_ready = false;
    const WindowCalcClass &r = *m_record;
    // A mode outside 0 to 2 shows the first entry, while the record keeps its number and both
    // panels stay hidden.
    CalcMode->setCurrentIndex(r.CalculatedWindow >= 0 && r.CalculatedWindow <= 2 ? r.CalculatedWindow : 0);
    if (r.CalculatedWindow == WindowCalcClass::FrameAndGlazing) {
        GlassName->setText(r.GlassName);
        Ug->setText(Number4(r.Ug));
        g2->setText(Number4(r.g));
        DifferentFrames->setChecked(r.DifferentFrames != 0);
        // With one frame for all sides only entry 0 is shown; the other three edits keep their old
        // texts but are hidden.
        for (int i = 0; i < (r.DifferentFrames != 0 ? 4 : 1); ++i) {
            FrameName[size_t(i)]->setText(r.FrameName[size_t(i)]);
            Uf[size_t(i)]->setText(Number4(r.Uf[size_t(i)]));
            FrameWidth[size_t(i)]->setText(Number4(r.Width[size_t(i)]));
        }
        DeviderName->setText(r.DeviderName);
        DeviderPszi->setText(Number4(r.Pszi));
    } else if (r.CalculatedWindow == WindowCalcClass::Composite) {
        FillAreaList();
    }
    FrameModePanel->setVisible(r.CalculatedWindow == WindowCalcClass::FrameAndGlazing);
    AreaModePanel->setVisible(r.CalculatedWindow == WindowCalcClass::Composite);
    UpdateFrameVisibility();
    m_ready = true;
}

// Writes field by field, so a refused number leaves the fields before it already changed and those
// after it as they were. The recalculation is then skipped and the old results stay on show.
bool TWindowCalcFrame::ReadAndCalculate()
{
    WindowCalcClass &r = *m_record;
    try {
        // A combo box without a selection gives -1, which becomes mode 0.
        r.CalculatedWindow = qint16(std::max(0, CalcMode->currentIndex()));
        FrameModePanel->setVisible(r.CalculatedWindow == WindowCalcClass::FrameAndGlazing);
        AreaModePanel->setVisible(r.CalculatedWindow == WindowCalcClass::Composite);
        if (r.CalculatedWindow == WindowCalcClass::FrameAndGlazing) {
            r.GlassName = GlassName->text();
            r.Ug = ReadEditValue(Ug, PV_NONNEGATIVE);
            r.g = ReadEditValue(g2, PV_NONNEGATIVE);
            r.DifferentFrames = DifferentFrames->isChecked() ? 1 : 0;
            // Entries 1 to 3 of the record are left alone while one frame serves all sides, so
            // their earlier values are there again when the box is ticked.
            for (int i = 0; i < (r.DifferentFrames != 0 ? 4 : 1); ++i) {
                r.FrameName[size_t(i)] = FrameName[size_t(i)]->text();
                r.Uf[size_t(i)] = ReadEditValue(Uf[size_t(i)], PV_NONNEGATIVE);
                r.Width[size_t(i)] = ReadEditValue(FrameWidth[size_t(i)], PV_NONNEGATIVE);
            }
            r.DeviderName = DeviderName->text();
            r.Pszi = ReadEditValue(DeviderPszi, PV_ANY);
        }
        if (r.CalculatedWindow != WindowCalcClass::NoCalculation) {
            // Has to run before the lines below, which read Uw, GlassRatio, MissingArea and the
            // composite g from the record.
            if (m_recalculate)
                m_recalculate();
            Uw->setText(UValueText(r.Uw));
            GlassRatio2->setText(Number4(r.GlassRatio));
            if (m_uEdit)
                m_uEdit->setText(Uw->text());
            if (m_glassRatioEdit)
                m_glassRatioEdit->setText(GlassRatio2->text());
            if (m_gModeButton)
                m_gModeButton->setChecked(true);
            // The composite g is a result held in the record; in the frame mode it is the user's
            // own entry, passed on just as typed.
            if (m_gEdit)
                m_gEdit->setText(r.CalculatedWindow == WindowCalcClass::Composite ? Number4(r.g) : g2->text());
            // A list of spacers alone has no window area to divide by.
            const QString noArea = Languages().TextOrKey(QStringLiteral("IDS_WINDOWNOAREA"));
            // Only the missing-area message is cleared once there is an area; any other text in
            // the status line stays.
            if (r.MissingArea)
                ShowStatus(noArea);
            else if (m_status && m_status->text() == noArea)
                ShowStatus(QString());
        }
        // Stands outside the block above so that switching the calculation off also gives the
        // owner's U edit its normal look back.
        if (m_uEdit)
            SetEditReadOnlyLook(m_uEdit, r.CalculatedWindow != WindowCalcClass::NoCalculation,
                                WindowCalculationSource());
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return false;
    }
    return true;
}

// Reads the frame mode from the record, not from the check box, so it belongs after
// ReadAndCalculate. Without a record it shows the single-frame layout and returns false.
bool TWindowCalcFrame::UpdateFrameVisibility()
{
    const bool different = m_record && m_record->DifferentFrames != 0;
    m_ui->TopLabel->setVisible(different);
    m_ui->AroundLabel->setVisible(!different);
    // Row 0 serves in both modes and is never hidden here.
    for (int i = 1; i < 4; ++i) {
        for (QWidget *w : {static_cast<QWidget *>(FrameName[size_t(i)]), static_cast<QWidget *>(Uf[size_t(i)]),
                           static_cast<QWidget *>(FrameWidth[size_t(i)])})
            w->setVisible(different);
    }
    for (QWidget *w : {static_cast<QWidget *>(m_ui->FrameLabel1), static_cast<QWidget *>(m_ui->FrameLabel2),
                       static_cast<QWidget *>(m_ui->FrameLabel3), static_cast<QWidget *>(m_ui->FrameSpeedButton1),
                       static_cast<QWidget *>(m_ui->FrameSpeedButton2), static_cast<QWidget *>(m_ui->FrameSpeedButton3)})
        w->setVisible(different);
    // With three rows, row 0 can only go down and row 2 only up; with no selection, -1 turns all
    // three buttons off.
    const int row = SelectedArea();
    UpButton->setEnabled(row > 0);
    DownButton->setEnabled(row >= 0 && row < AreaItems->topLevelItemCount() - 1);
    DeleteButton->setEnabled(row >= 0);
    return m_record && m_record->CalculatedWindow != WindowCalcClass::NoCalculation;
}

void TWindowCalcFrame::CalculatedWindowClick()
{
    if (!m_ready || !m_record)
        return;
    // The result is not needed here: on a refusal the message is already in the status line, and
    // the layout is brought up to date either way.
    ReadAndCalculate();
    UpdateFrameVisibility();
}

// The current item can remain after its selection was cleared, so both are checked; -1 means that
// no row is selected.
int TWindowCalcFrame::SelectedArea() const
{
    QTreeWidgetItem *row = AreaItems->currentItem();
    return row && row->isSelected() ? AreaItems->indexOfTopLevelItem(row) : -1;
}

// A row outside the list clears the selection, so callers may pass -1 or a position that no longer
// exists. Signals are not blocked here, so a changed selection also updates the buttons.
void TWindowCalcFrame::SelectArea(int row)
{
    if (row < 0 || row >= AreaItems->topLevelItemCount()) {
        AreaItems->setCurrentItem(nullptr);
        AreaItems->clearSelection();
        return;
    }
    AreaItems->setCurrentItem(AreaItems->topLevelItem(row));
    AreaItems->topLevelItem(row)->setSelected(true);
}

// Adds one row for each entry in the order of Areas; SelectedArea's result is used directly as an
// index there, so no entry may be skipped or sorted. The selection is lost, and callers that want
// it back use SelectArea.
void TWindowCalcFrame::FillAreaList()
{
    // Clearing the tree would otherwise report a selection change while the rows are incomplete.
    // Callers therefore run UpdateFrameVisibility themselves afterwards.
    const QSignalBlocker block(AreaItems);
    AreaItems->clear();
    AreaItems->scrollToTop();
    const TListHeaderFormat &format = AreaItems->Header()->Format;
    for (const WindowAreaClass &entry : m_record->Areas) {
        TListItem cells;
        entry.FillListItem(cells, &format);
        // Constructing the item with the tree as parent appends it as the last row and gives the
        // tree ownership.
        AreaItems->SetRowTexts(new QTreeWidgetItem(AreaItems), QStringList{cells.Caption} + cells.SubItems);
    }
}

// Reads every number before the entry is added, so a refused one leaves Areas unchanged and only
// shows its message.
void TWindowCalcFrame::AddEntry(qint16 type)
{
    try {
        WindowAreaClass entry;
        if (type == WindowAreaClass::Glazing) {
            const float g = ReadEditValue(GlassAreag, PV_NONNEGATIVE);
            const float a = ReadEditValue(GlassArea, PV_NONNEGATIVE);
            const float u = ReadEditValue(GlassAreaU, PV_NONNEGATIVE);
            entry = WindowAreaClass(type, GlassAreaName->text(), u, a, g);
        } else if (type == WindowAreaClass::Frame) {
            const float a = ReadEditValue(FrameArea, PV_NONNEGATIVE);
            const float u = ReadEditValue(FrameAreaU, PV_NONNEGATIVE);
            // A frame lets no sun through to count, so its g is 0.
            entry = WindowAreaClass(type, FrameAreaName->text(), u, a, 0);
        } else {
            const float length = ReadEditValue(DeviderLength, PV_NONNEGATIVE);
            const float psi = ReadEditValue(DeviderPszi2, PV_NONNEGATIVE);
            // A spacer uses the same fields in another sense: U holds its psi value and A its
            // length. With psi 0.04 and length 5 the entry has U = 0.04, A = 5 and g = 0.
            entry = WindowAreaClass(type, DeviderName2->text(), psi, length, 0);
        }
        m_record->Areas.push_back(entry);
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return;
    }
    FillAreaList();
    // In composite mode this reads no area edits; it recalculates from Areas with the new entry
    // and refreshes the results.
    ReadAndCalculate();
    UpdateFrameVisibility();
}

void TWindowCalcFrame::AddGlassAreaButtonClick()
{
    AddEntry(WindowAreaClass::Glazing);
}

void TWindowCalcFrame::AddFrameAreaButtonClick()
{
    AddEntry(WindowAreaClass::Frame);
}

void TWindowCalcFrame::AddDeviderButtonClick()
{
    AddEntry(WindowAreaClass::Spacer);
}

// Copies the entry back into the input edits of its type, for use as a starting point. The list
// itself stays as it is, and pressing Add afterwards appends a further entry instead of replacing
// this one.
void TWindowCalcFrame::AreaItemsDblClick()
{
    const int row = SelectedArea();
    if (row < 0 || row >= int(m_record->Areas.size()))
        return;
    const WindowAreaClass &e = m_record->Areas[size_t(row)];
    if (e.Type == WindowAreaClass::Glazing) {
        GlassAreaName->setText(e.Name);
        GlassAreaU->setText(Number4(e.U));
        GlassArea->setText(Number4(e.A));
        GlassAreag->setText(Number4(e.g));
    } else if (e.Type == WindowAreaClass::Frame) {
        FrameAreaName->setText(e.Name);
        FrameAreaU->setText(Number4(e.U));
        FrameArea->setText(Number4(e.A));
    } else if (e.Type == WindowAreaClass::Spacer) {
        DeviderName2->setText(e.Name);
        // The reverse of AddEntry: psi comes from U and the length from A.
        DeviderPszi2->setText(Number4(e.U));
        DeviderLength->setText(Number4(e.A));
    }
}

// Swaps the entry with the one above in the record and then rebuilds the rows. Reordering starts
// no recalculation.
void TWindowCalcFrame::UpButtonClick()
{
    const int row = SelectedArea();
    if (row <= 0)
        return;
    std::swap(m_record->Areas[size_t(row)], m_record->Areas[size_t(row - 1)]);
    FillAreaList();
    // The selection follows the moved entry, so repeated clicks carry it on upwards.
    SelectArea(row - 1);
    UpdateFrameVisibility();
}

void TWindowCalcFrame::DownButtonClick()
{
    const int row = SelectedArea();
    // The size is made an int before 1 is taken off, so an empty list gives -1 and not a huge
    // unsigned number.
    if (row < 0 || row >= int(m_record->Areas.size()) - 1)
        return;
    std::swap(m_record->Areas[size_t(row)], m_record->Areas[size_t(row + 1)]);
    FillAreaList();
    SelectArea(row + 1);
    UpdateFrameVisibility();
}

void TWindowCalcFrame::DeleteButtonClick()
{
    const int row = SelectedArea();
    if (row < 0 || row >= int(m_record->Areas.size()))
        return;
    m_record->Areas.erase(m_record->Areas.begin() + row);
    FillAreaList();
    // Comes after the erase, so that the results no longer count the removed entry.
    ReadAndCalculate();
    // The entry that moved up into the gap is selected, or the new last one: of three rows,
    // deleting row 2 selects min(2, 1) = 1. When the list becomes empty this gives -1, which
    // clears the selection.
    SelectArea(std::min(row, int(m_record->Areas.size()) - 1));
    UpdateFrameVisibility();
}

void TWindowCalcFrame::ListHeader1Click()
{
    // Taken before the refill, which drops the selection.
    const int row = SelectedArea();
    // False means that there is nothing to redraw, so rows and selection stay.
    if (!AreaItems->Header()->ChangeColumnsPropertis())
        return;
    FillAreaList();
    SelectArea(row);
    UpdateFrameVisibility();
}

// Goes through all materials of the database and adds those of the wanted type under their group's
// node. Without an open database the tree stays empty.
void TWindowCalcFrame::FillMaterialTree(TTreeForComboForm &picker, qint32 materialType)
{
    TDataModuleForm *materials = Program().MaterialDatabase.get();
    if (!materials)
        return;
    QList<Reference> items;
    materials->ListItems(ItemCode::Material, items);
    QTreeWidget *tree = picker.TreeView;
    for (const Reference &ref : items) {
        // Besides checking that the item exists, this makes it the current one, which the name, ID
        // and LoadFromRecord below rely on.
        if (!materials->FindItem(ItemCode::Material, ref.GroupID, ref.Name))
            continue;
        Material material;
        material.SetNameAndID(materials->CurrentItemName(), materials->CurrentItemID());
        if (!material.LoadFromRecord(*materials) || material.GetType() != materialType)
            continue;
        // The separator must be the one given to GroupPathNode, which splits the path into nodes
        // by it.
        const QString path = materials->GetGroupPath(ItemCode::MaterialGroup, ref.GroupID, QStringLiteral("\\"), false);
        QTreeWidgetItem *parent = TTreeForComboForm::GroupPathNode(tree, path, QStringLiteral("\\"));
        QString text = material.GetName();
        const QString u = materialType == mtGlass || materialType == mtFrame ? UValueText(material.PartValue)
                                                                              : FabricNumberText(material.PartValue, 3);
        // These texts are taken apart again by the Take...Choice functions. The blank before the
        // value's word, the blank before a unit and the order of the values must stay in step with
        // them.
        if (materialType == mtGlass)
            text += QStringLiteral(" Ug=") + u + QStringLiteral(" W/m²K, g=") + FabricNumberText(material.g, 3);
        else if (materialType == mtFrame)
            text += QStringLiteral(" Uf=") + u + QStringLiteral(" W/m²K, s=") + FabricNumberText(material.FrameWidth, 3)
                  + QStringLiteral(" mm");
        else
            text += QStringLiteral(" Pszi=") + u + QStringLiteral(" W/mK");
        // A material without a group node goes to the top level of the tree.
        QTreeWidgetItem *leaf = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(tree, {text});
        TTreeForComboForm::SetNodeData(leaf, 1);
    }
    tree->expandAll();
}

// Opens the picker with its position taken from the name edit's left edge and height and the
// button's top. Cancelling returns false and leaves chosen untouched, so callers stop before
// changing any edit.
bool TWindowCalcFrame::PickMaterial(QLineEdit *anchor, QAbstractButton *button, qint32 materialType, QString &chosen)
{
    const QPoint at = anchor->mapToGlobal(QPoint(0, 0));
    std::unique_ptr<TTreeForComboForm> picker =
        TTreeForComboForm::CreateAt(this, anchor->height(), button->mapToGlobal(QPoint(0, 0)).y(), at.x());
    FillMaterialTree(*picker, materialType);
    if (picker->exec() != QDialog::Accepted)
        return false;
    chosen = picker->SelectedText;
    return true;
}

// Tag 0 serves the single glazing; any other tag fills the input edits of the area list, which
// enter the record only through AddEntry.
void TWindowCalcFrame::GlassSpeedButtonClick(int tag)
{
    QLineEdit *name = tag == 0 ? GlassName : GlassAreaName;
    QString chosen;
    if (!PickMaterial(name, tag == 0 ? static_cast<QAbstractButton *>(m_ui->GlassSpeedButton) : m_ui->GlassSpeedButton2,
                      mtGlass, chosen))
        return;
    TakeGlassChoice(chosen, name, tag == 0 ? Ug : GlassAreaU, tag == 0 ? g2 : GlassAreag);
    // Needed because filling the edits from code does not trigger their own recalculation.
    ReadAndCalculate();
}

void TWindowCalcFrame::FrameSpeedButtonClick(int tag)
{
    // Ordered by tag: 0 to 3 are the sides and index the frame arrays as well, 4 is the frame
    // entry of the area list.
    QToolButton *buttons[] = {m_ui->FrameSpeedButton0, m_ui->FrameSpeedButton1, m_ui->FrameSpeedButton2,
                              m_ui->FrameSpeedButton3, m_ui->FrameSpeedButton4};
    // Has to precede every use of the tag as an index.
    if (tag < 0 || tag > 4)
        return;
    QLineEdit *name = tag == 4 ? FrameAreaName : FrameName[size_t(tag)];
    QString chosen;
    if (!PickMaterial(name, buttons[tag], mtFrame, chosen))
        return;
    TakeFrameChoice(chosen, name, tag == 4 ? FrameAreaU : Uf[size_t(tag)], tag == 4 ? nullptr : FrameWidth[size_t(tag)]);
    ReadAndCalculate();
}

// Works like the glazing picker: tag 0 fills the spacer of the frame mode, any other tag the
// spacer input of the area list.
void TWindowCalcFrame::DeviderSpeedButtonClick(int tag)
{
    QLineEdit *name = tag == 0 ? DeviderName : DeviderName2;
    QString chosen;
    if (!PickMaterial(name, tag == 0 ? static_cast<QAbstractButton *>(m_ui->DeviderSpeedButton) : m_ui->DeviderSpeedButton2,
                      mtDevider, chosen))
        return;
    TakeDeviderChoice(chosen, name, tag == 0 ? DeviderPszi : DeviderPszi2);
    ReadAndCalculate();
}
