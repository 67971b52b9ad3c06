/*
 * Edits the boundary list of one room directly in m_room.Boundaries, so OK has no list to write
 * back, and Cancel restores the copy taken when the dialog opened. The list rows mirror that
 * vector one to one, so a row index is also a boundary index. Structures chosen by group become
 * boundaries, starting from one default boundary that outlives the dialog. The value pane shows
 * either these defaults, when m_shown is null, or a disabled copy of a boundary of the room;
 * ShowPane switches between the two and FillPane fills the controls. ReadDefaultBoundary takes the
 * controls back into the defaults and must succeed before a structure is added. Operations that
 * change rows go through ShowBoundaries, which recalculates the room, and then reselect where the
 * row has moved.
 */
#include "SelectBoundarisForm.h"
#include "ui_SelectBoundarisForm.h"

#include "BoundaryFormSupport.h"
#include "CoveringFrames.h"

#include "model/fabric/Panel.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/GlassTableForm.h"
#include "ui/fabric/KuTableForm.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/BoundarySun.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "reports/columns/ColumnFormat.h"
#include "widgets/listview/ListHeader.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"
#include "widgets/controls/TreeWidgetView.h"
#include "core/FloatFormat.h"
#include "core/SafeFormat.h"
#include "widgets/DiscardQuestion.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// What the chooser keeps for the program's run: the default boundary and
// the active page.
struct SelectBoundarisKept {
    // The shading frames are given the address of this object, so it is changed in place, by
    // single fields or by Assign, and must stay where it is while a dialog is open.
    Boundary Default;
    // Written by OK and Cancel alike. The constructor clamps it to the pages that exist: with 3
    // pages a kept 5 opens page 2.
    int Page = 0;
};

SelectBoundarisKept &SelectBoundarisState()
{
    return Program().Slot<SelectBoundarisKept>();
}

// Item data role that holds the plain name beside the cell text. In the boundary list it gives
// back the old name when an edit is dropped; in the structure list it is the name LoadPanel
// searches the project for.
constexpr int SelectBoundarisNameRole = Qt::UserRole + 1;

// Fills a combo whose index is the stored value itself. The texts come from the key with 0 to
// count - 1 appended: count 3 on "IDS_SUNFACTOR+" asks for "IDS_SUNFACTOR+0" to "IDS_SUNFACTOR+2".
// A chosen value outside that range, such as 3, leaves nothing selected.
void SelectBoundarisFillTexts(QComboBox *combo, const QString &key, int count, int chosen)
{
    // Clearing and refilling would otherwise report index changes that no user made.
    const QSignalBlocker block(combo);
    combo->clear();
    for (int n = 0; n < count; ++n)
        combo->addItem(Languages().GetLanguageText(key + QString::number(n)));
    combo->setCurrentIndex(chosen >= 0 && chosen < count ? chosen : -1);
}

// The columns of the boundary list while the language gives no layout of
// its own: those of the room report's boundary table with the kind, the
// area to deduct and the tilt.
void SelectBoundarisDefaultColumns(TListHeaderFormat &format)
{
    AddDefaultColumns(format, {
        {0, "Megnevezés", "", 20, "s", nullptr},
        {1, "Típus", "", 14, "s", nullptr},
        {19, "n", "[db]", 4, "3.0f", nullptr},
        {2, "x", "[m]", 6, "5.2f", "Length"},
        {3, "y", "[m]", 6, "5.2f", "Length"},
        {4, "A", "[m²]", 7, "5.2f", "Area"},
        {5, "A\\dlev\\p", "[m²]", 7, "5.2f", "Area"},
        {6, "U", "[W/m²K]", 7, "5.3f", nullptr},
        {9, "Tájolás", "", 10, "s", nullptr},
        {11, "Dőlés", "", 8, "s", nullptr},
        {18, "Q\\dt\\p", "[W]", 7, "5.0f", "Power"},
        {20, "Q\\dny\\p", "[W]", 7, "5.0f", "Power"},
    });
}

// A shading frame changed the default boundary: the shaded irradiance
// follows.
void SelectBoundarisCoveringChanged(QWidget *dialog)
{
    // The callback type hands over a plain QWidget. The cast finds the dialog again, and an owner
    // that is null or of another class is passed over.
    if (auto *form = qobject_cast<TSelectBoundarisForm *>(dialog))
        form->ShadowRecalc();
}

} // namespace

// Hands out the kept object itself, so each write through the reference lasts beyond this dialog.
// Cancel restores the room's boundaries but does not undo such writes.
Boundary &TSelectBoundarisForm::DefaultBoundary()
{
    return SelectBoundarisState().Default;
}

// The signals are connected after the lists and the pane have been filled, so that the first
// filling runs no handlers. OpenPickerOnGroup comes after the connections because its choice of a
// group has to reach GroupChange, which fills the structure list.
TSelectBoundarisForm::TSelectBoundarisForm(QWidget *owner, Room &room)
    : QDialog(owner), m_ui(new Ui::TSelectBoundarisForm), m_room(room)
{
    m_ui->setupUi(this);
    BoundarisList = m_ui->BoundarisList;
    PanelsList = m_ui->PanelsList;
    PanelGroups = m_ui->PanelGroups;
    Panel4 = m_ui->Panel4;
    Splitter1 = m_ui->Splitter1;
    Splitter2 = m_ui->Splitter2;
    Compass = m_ui->Compass;
    Gradient = m_ui->Gradient;
    CompassImage = m_ui->CompassImage;
    GradientImage = m_ui->GradientImage;
    PageControl1 = m_ui->PageControl1;
    Absorption = m_ui->Absorption;
    Emission = m_ui->Emission;
    MSZWall = m_ui->MSZWall;
    TOthersideTempFrame1 = m_ui->TOthersideTempFrame1;
    NightPlusR = m_ui->NightPlusR;
    MSZku = m_ui->MSZku;
    ShadowFactorWinter = m_ui->ShadowFactorWinter;
    SunFactor = m_ui->SunFactor;
    GlassModeNu = m_ui->GlassModeNu;
    GlassModeg = m_ui->GlassModeg;
    Nu = m_ui->Nu;
    g = m_ui->g;
    MSZShadow = m_ui->MSZShadow;
    ShadowMode = m_ui->ShadowMode;
    ShadowFactor = m_ui->ShadowFactor;
    IDiffFactorLabel = m_ui->IDiffFactorLabel;
    IDiffFactor = m_ui->IDiffFactor;
    CoveringSides = m_ui->CoveringSides;
    FarCovering = m_ui->FarCovering;
    SunIntensity = m_ui->SunIntensity;
    QTotal = m_ui->QTotal;
    IWinter = m_ui->IWinter;
    ISummer = m_ui->ISummer;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;
    // A full copy taken before anything can be edited; CancelClick assigns it back as a whole.
    m_keptBoundaries = m_room.Boundaries;

    const auto action = [this](const char *name, const char *caption, QPushButton *button, void (TSelectBoundarisForm::*run)()) {
        return AddFormAction(this, name, caption, button, run);
    };
    AddAction = action("AddAction", "Fel&vesz...", m_ui->AddButton, &TSelectBoundarisForm::AddActionExecute);
    ModifyAction = action("ModifyAction", "&Módosít...", m_ui->ModifyButton, &TSelectBoundarisForm::ModifyActionExecute);
    MoveUpAction = action("MoveUpAction", "&Felfelé", m_ui->MoveUpButton, &TSelectBoundarisForm::MoveUpActionExecute);
    MoveDownAction = action("MoveDownAction", "&Lefelé", m_ui->MoveDownButton, &TSelectBoundarisForm::MoveDownActionExecute);
    CopyAction = action("CopyAction", "&Másol", m_ui->CopyButton, &TSelectBoundarisForm::CopyActionExecute);
    DeleteAction = action("DeleteAction", "&Töröl", m_ui->DeleteButton, &TSelectBoundarisForm::DeleteActionExecute);
    RenameAction = action("RenameAction", "Átnevez", m_ui->RenameButton, &TSelectBoundarisForm::RenameActionExecute);
    // With this policy Qt builds the context menu from the widget's own actions, so what
    // UpdateActions enables or disables holds for the menu too.
    BoundarisList->setContextMenuPolicy(Qt::ActionsContextMenu);
    BoundarisList->addActions({ModifyAction, MoveUpAction, MoveDownAction, CopyAction, RenameAction, DeleteAction});
    PanelsList->setContextMenuPolicy(Qt::ActionsContextMenu);
    PanelsList->addAction(AddAction);
    for (TListViewWithHeader *list : {BoundarisList, PanelsList}) {
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // Neither a key nor a double click opens the name editor, since a double click is taken for
    // ModifyActionExecute. RenameActionExecute calls editItem, which works without a trigger.
    BoundarisList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // 1. The caption names the room.
    TranslateForm(Languages(), this);
    QString caption = windowTitle() + QStringLiteral(": ") + m_room.GetPath() + QStringLiteral(" - ") + m_room.GetName();
    if (!m_room.Function.isEmpty())
        caption += QStringLiteral(" (") + m_room.Function + QLatin1Char(')');
    setWindowTitle(caption);

    // 2. The other side starts at the project's inside temperatures.
    SelectBoundarisKept &kept = SelectBoundarisState();
    Boundary &def = kept.Default;
    // Two zeros count as not yet set. A winter value of 0 with a summer value of 26 is kept, while
    // 0 and 0 is replaced at each opening as long as project options exist.
    if (def.OverSideTemp.OverTempWinter == 0 && def.OverSideTemp.OverTempSummer == 0) {
        if (const TProjektOptions *options = Program().ProjektOptions) {
            def.OverSideTemp.OverTempWinter = options->Heating.InSideTemp;
            def.OverSideTemp.OverTempSummer = options->Cooling.InSideTemp;
        }
    }

    // 3. and 4. The page, the lists' font and columns, the pane sizes.
    PageControl1->setCurrentIndex(qBound(0, kept.Page, PageControl1->count() - 1));
    ApplyListFont({BoundarisList, PanelsList, BoundarisList->Header(), PanelsList->Header(), PanelGroups});
    // The columns must be set before the first fill, because FillBoundarisList has each boundary
    // write its cells according to the header's Format.
    SetUpListHeader(BoundarisList->Header(), QStringLiteral("RoomBoundarisTitle"), QStringLiteral("RoomBoundaris2"),
                    &SelectBoundarisDefaultColumns);
    SetUpListHeader(PanelsList->Header(), QStringLiteral("PanelItemsTitle"), QStringLiteral("PanelsList1"));
    RestorePaneSize(Splitter1, QStringLiteral("SelectBoundarisPanel4"), 2, 100);
    RestorePaneSize(Splitter2, QStringLiteral("SelectBoundarisPanelGroups"), 3, 200);

    // 5. The boundaries and the structure groups.
    FillBoundarisList(true);
    m_groupView = std::make_unique<TTreeWidgetView>(PanelGroups);
    if (TDataModuleForm *project = Program().Project) {
        const QSignalBlocker block(PanelGroups);
        project->FillGroupTree(Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+2")), ItemCode::PanelGroup,
                               *m_groupView, true);
        // No group is current at this point, so the one OpenPickerOnGroup picks at the end counts
        // as a change and currentItemChanged is sent.
        PanelGroups->setCurrentItem(nullptr);
        PanelGroups->expandAll();
    }
    m_groupCaption.clear();
    // -1 stands for no group, the same value GroupChange sets when it gets no node.
    m_groupHandle = -1;
    FitNameColumn(BoundarisList);
    FitNameColumn(PanelsList);
    FitNameColumn(PanelGroups);
    // Without a stored size the panes start at their lists' widths; the
    // structures list takes what the dialog gains.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    UpdateActions();

    // 6. The default values.
    m_otherSideRecord = def.OverSideTemp;
    const BoundaryDialogServices &services = BoundaryServices();
    // The frame is made only if it can also be loaded. Without it m_otherSide stays null, a label
    // takes its place, and ReadDefaultBoundary leaves the other side's temperatures as they were.
    if (services.CreateOtherSideFrame && services.LoadOtherSide) {
        m_otherSide = services.CreateOtherSideFrame(TOthersideTempFrame1);
        if (m_otherSide)
            TOthersideTempFrame1->layout()->addWidget(m_otherSide);
    }
    if (!m_otherSide) {
        auto *missing = new QLabel(BoundaryNotAvailableText(), TOthersideTempFrame1);
        missing->setObjectName(QStringLiteral("OtherSideNotAvailable"));
        TOthersideTempFrame1->layout()->addWidget(missing);
    }
    // The button stays enabled without its table: the tooltip gives the reason, and a click puts
    // the same text in the status bar.
    for (QPushButton *button : {MSZWall})
        if (!services.AbsorptionTable)
            button->setToolTip(BoundaryNotAvailableText());

    // 7. and 8. The coverings, bound to the default boundary and telling the
    // dialog of each change, the shading results and the pictures.
    def.UpdateCoveringSides();
    // Stays hidden until ShadowRecalc has results to show. Where no radiation calculation is
    // hooked in, it does not appear at all.
    SunIntensity->setVisible(false);
    FillPane();

    // An item view gets its mouse events through its viewport, so a filter on the list itself
    // would miss the presses and moves that the drag needs.
    BoundarisList->viewport()->installEventFilter(this);
    CompassImage->installEventFilter(this);
    IDiffFactor->installEventFilter(this);
    connect(PanelGroups, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { GroupChange(node); });
    // The pane follows the list the user works in: a boundary of the room
    // clicked or moved to shows its own values, a structure the defaults it
    // is added with.
    connect(BoundarisList, &QTreeWidget::itemSelectionChanged, this, [this] {
        UpdateActions();
        if (BoundarisList->hasFocus())
            BoundarySelectionChanged();
    });
    // Pressing the row that is already selected changes no selection, yet it must bring that
    // boundary back after a structure had switched the pane to the defaults. Hence the press is
    // handled as well as the selection change.
    connect(BoundarisList, &QTreeWidget::itemPressed, this, [this] { BoundarySelectionChanged(); });
    connect(PanelsList, &QTreeWidget::itemSelectionChanged, this, [this] { ChangeSelection(); });
    connect(BoundarisList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyActionExecute(); });
    connect(PanelsList, &QTreeWidget::itemDoubleClicked, this, [this] { AddActionExecute(); });
    // Qt reports texts and data written by the program through the same signal as a user's edit;
    // m_filling keeps the refill of the list from being taken for a rename.
    connect(BoundarisList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row) {
        if (!m_filling)
            BoundarisListEdited(row);
    });
    connect(Compass, &QComboBox::currentTextChanged, this, [this] { CompassChange(); });
    connect(Gradient, &QComboBox::currentTextChanged, this, [this] { GradientChange(); });
    // One button of the pair is enough: choosing the other unchecks this one, which also sends
    // toggled.
    connect(GlassModeNu, &QRadioButton::toggled, this, [this] { GlassModeClick(); });
    connect(MSZWall, &QPushButton::clicked, this, [this] { MSZWallClick(); });
    connect(MSZku, &QPushButton::clicked, this, [this] { MSZkuClick(); });
    connect(MSZShadow, &QPushButton::clicked, this, [this] { MSZShadowClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    // It edits the room's boundaries: Esc asks before changes go.
    SetAsksBeforeDiscarding(*this, true);
    // The structures are in view at once: those of the group added from
    // last in the run, else of the first group that has any.
    OpenPickerOnGroup(PanelGroups, Program().Project, ItemCode::Panel, {LastPickedGroup(ItemCode::Panel)});
}

// Runs however the dialog was closed, so the pane sizes are kept after Cancel too. The keys are
// those the constructor restores from.
TSelectBoundarisForm::~TSelectBoundarisForm()
{
    StorePaneSize(QStringLiteral("SelectBoundarisPanel4"), Panel4->height());
    StorePaneSize(QStringLiteral("SelectBoundarisPanelGroups"), PanelGroups->width());
}

// Returns the index into m_room.Boundaries, or -1. Qt can keep a current item that is no longer
// selected, so both are asked for; otherwise an action could work on a row that is not
// highlighted.
int TSelectBoundarisForm::SelectedBoundary() const
{
    QTreeWidgetItem *row = BoundarisList->currentItem();
    return row && row->isSelected() ? BoundarisList->indexOfTopLevelItem(row) : -1;
}

int TSelectBoundarisForm::SelectedPanel() const
{
    QTreeWidgetItem *row = PanelsList->currentItem();
    return row && row->isSelected() ? PanelsList->indexOfTopLevelItem(row) : -1;
}

// Any index outside the list clears the selection; DeleteActionExecute passes -1 when no boundary
// is left. Signals are blocked, so the handlers of a selection change do not run, and the buttons
// and the pane are brought up to date here instead. Call it after the rows have been refreshed,
// since it works on the rows as they stand.
void TSelectBoundarisForm::SelectBoundary(int index)
{
    const QSignalBlocker block(BoundarisList);
    if (index < 0 || index >= BoundarisList->topLevelItemCount()) {
        BoundarisList->setCurrentItem(nullptr);
        BoundarisList->clearSelection();
    } else {
        BoundarisList->setCurrentItem(BoundarisList->topLevelItem(index));
        BoundarisList->topLevelItem(index)->setSelected(true);
    }
    UpdateActions();
    // A boundary on show follows the selection to the row now chosen.
    if (m_shown)
        ShowPane(index >= 0 && index < int(m_room.Boundaries.size()) ? &m_room.Boundaries[size_t(index)] : nullptr);
}

void TSelectBoundarisForm::BoundarySelectionChanged()
{
    const int row = SelectedBoundary();
    ShowPane(row >= 0 ? &m_room.Boundaries[size_t(row)] : nullptr);
}

// Null asks for the defaults. The pane works on a copy of the boundary, not on the element in the
// room, because adding or deleting boundaries can move the vector's elements while the frames
// still hold an address.
void TSelectBoundarisForm::ShowPane(const Boundary *shown)
{
    if (!shown && !m_shown)
        return; // the defaults are on show already
    // What was typed for the defaults is kept before the pane shows a
    // boundary; a refused value keeps the defaults on show, and says so.
    if (shown && !m_shown && !ReadDefaultBoundary())
        return;
    // The frames may still point at the copy dropped here. FillPane gives them the defaults, so
    // nothing that uses the frames may come between the two.
    if (!shown)
        m_shown.reset();
    else if (!m_shown)
        m_shown = std::make_unique<Boundary>(*shown);
    else
        *m_shown = *shown; // in place: the frames stay bound to it
    FillPane();
}

// While a boundary is on show this is the private copy, so writing to it does not change the room.
Boundary &TSelectBoundarisForm::PaneBoundary()
{
    return m_shown ? *m_shown : DefaultBoundary();
}

// Loads all pane controls from PaneBoundary and sets which of them can be used. It must run after
// each change of m_shown, as the frames get their boundary here.
void TSelectBoundarisForm::FillPane()
{
    Boundary &b = PaneBoundary();
    const bool defaults = !m_shown;
    {
        // The controls show the values; only the user's changes are read.
        const QSignalBlocker compass(Compass), gradient(Gradient), glass(GlassModeNu);
        FillCompassCombo(Compass, b.Compass, m_room.Compass);
        FillGradientCombo(Gradient, b.Gradient);
        Absorption->setText(FabricNumberText(b.Absorption, 3));
        Emission->setText(FabricNumberText(b.Emission, 3));
        NightPlusR->setText(FabricNumberText(b.FNightPlusR, 4));
        ShadowFactorWinter->setText(FabricNumberText(b.FShadowFactorWinter, 4));
        SelectBoundarisFillTexts(SunFactor, QStringLiteral("IDS_SUNFACTOR+"), 3, b.SunFactor);
        Nu->setText(FabricNumberText(b.GetGlassFactor(), 4));
        g->setText(FabricNumberText(b.GetGlassgValue(), 4));
        SelectBoundarisFillTexts(ShadowMode, QStringLiteral("IDS_SHADOWMODES+"), 3, b.ShadowMode);
        ShadowFactor->setText(FabricNumberText(b.ShadowFactor, 4));
        IDiffFactor->setText(FabricNumberText(b.IDiffFactor, 4));
        (b.GlassMode != 0 ? GlassModeg : GlassModeNu)->setChecked(true);
    }
    GlassModeClick();
    if (m_otherSide && BoundaryServices().LoadOtherSide)
        BoundaryServices().LoadOtherSide(m_otherSide, defaults ? &m_otherSideRecord : &m_shown->OverSideTemp);
    // The defaults are bound for editing and report each change to the dialog. A boundary of the
    // room is passed without callback or owner, so nothing is reported back for it.
    if (defaults) {
        CoveringSides->Setup(&b, true, true, &SelectBoundarisCoveringChanged, this);
        FarCovering->Setup(&b, &SelectBoundarisCoveringChanged, this);
    } else {
        b.UpdateCoveringSides();
        CoveringSides->Setup(&b, false, false, nullptr, nullptr);
        FarCovering->Setup(&b, nullptr, nullptr);
    }
    FarCovering->ShowValues();
    ShadowRecalc();
    ShowCompassPicture(CompassImage, b);
    ShowGradientPicture(GradientImage, b);
    // A boundary's own values are changed in its dialog (Módosít...): here
    // they are shown, not taken.
    for (QWidget *w : {static_cast<QWidget *>(Compass), static_cast<QWidget *>(Gradient),
                       static_cast<QWidget *>(m_ui->TabSheet1), static_cast<QWidget *>(m_ui->TabSheet2),
                       static_cast<QWidget *>(m_ui->TabSheet3)})
        w->setEnabled(defaults);
    // The far obstructions apply to a vertical boundary, so these controls need a tilt of exactly
    // 90: at 45 they are disabled for the defaults as well. GradientChange applies the same rule
    // when the tilt is changed by the user.
    for (QWidget *w : {static_cast<QWidget *>(IDiffFactorLabel), static_cast<QWidget *>(IDiffFactor),
                       static_cast<QWidget *>(FarCovering)})
        w->setEnabled(b.Gradient == 90);
    m_ui->PaneSubject->setText(defaults ? Languages().TextOrKey(QStringLiteral("IDS_BOUNDARYPANEDEFAULTS"))
                                        : DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_BOUNDARYPANESHOWN")),
                                                        {b.Name}));
    m_ui->PaneSubject->setToolTip(Languages().TextOrKey(defaults ? QStringLiteral("IDS_BOUNDARYPANEDEFAULTSHINT")
                                                                 : QStringLiteral("IDS_BOUNDARYPANESHOWNHINT")));
}

// With 3 rows, row 0 can move down only, row 2 up only, and a single row not at all. The Execute
// methods check their row again, because a double click calls them without passing through the
// action.
void TSelectBoundarisForm::UpdateActions()
{
    const int row = SelectedBoundary();
    const int count = BoundarisList->topLevelItemCount();
    for (QAction *a : {ModifyAction, RenameAction, DeleteAction, CopyAction})
        a->setEnabled(row >= 0);
    MoveUpAction->setEnabled(row > 0);
    MoveDownAction->setEnabled(row >= 0 && row < count - 1);
    AddAction->setEnabled(SelectedPanel() >= 0);
}

// Pass true when boundaries were added or removed, and false when they only changed or swapped
// places, which keeps the selection and the scroll position. The constructor calls
// FillBoundarisList instead, as it shows the room with the results it already has.
void TSelectBoundarisForm::ShowBoundaries(bool allRows)
{
    // The rows' losses are the room's: worked out again with the boundaries
    // as they now stand, so that Qt follows each change at once. A room
    // that cannot be worked out keeps the results it had.
    m_room.Calculate(Program().ProjektOptions);
    FillBoundarisList(allRows);
}

// Rebuilds the rows, or rewrites them in place when allRows is false and the counts agree. A count
// that differs forces the rebuild, since rows and boundaries must match by index. Rebuilding
// deletes the items and with them the selection, so callers select a row afterwards.
void TSelectBoundarisForm::FillBoundarisList(bool allRows)
{
    const TListHeaderFormat &format = BoundarisList->Header()->Format;
    const QSignalBlocker block(BoundarisList);
    m_filling = true;
    if (allRows || BoundarisList->topLevelItemCount() != int(m_room.Boundaries.size())) {
        BoundarisList->clear();
        BoundarisList->scrollToTop();
        for (const Boundary &boundary : m_room.Boundaries) {
            TListItem cells;
            boundary.FillListItem(cells, &format);
            auto *row = new QTreeWidgetItem(BoundarisList);
            BoundarisList->SetRowTexts(row, ListItemTexts(cells));
            row->setData(0, SelectBoundarisNameRole, boundary.Name);
            row->setFlags(row->flags() | Qt::ItemIsEditable);
        }
    } else {
        for (int i = 0; i < BoundarisList->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = BoundarisList->topLevelItem(i);
            // Emptied first, so that no cell can keep a text of the boundary that stood in this
            // row before a swap.
            for (int c = 0; c < row->columnCount(); ++c)
                row->setText(c, QString());
            TListItem cells;
            m_room.Boundaries[size_t(i)].FillListItem(cells, &format);
            BoundarisList->SetRowTexts(row, ListItemTexts(cells));
            row->setData(0, SelectBoundarisNameRole, m_room.Boundaries[size_t(i)].Name);
        }
    }
    m_filling = false;
    FitNameColumn(BoundarisList);
}

void TSelectBoundarisForm::FillPanelsList()
{
    FillPanelRows(PanelsList, Program().Project, m_groupHandle, m_groupCaption, SelectBoundarisNameRole);
    FitNameColumn(PanelsList);
}

// Widens column 0 to its content, up to 45 average characters, and does not make it narrower than
// it was. With 7 pixels per character the limit is 315: a column of 120 with content of 400
// becomes 315, while one already 350 wide stays. The list's minimum width is raised to match and
// is not lowered again.
void TSelectBoundarisForm::FitNameColumn(QTreeWidget *list)
{
    // A name longer than this scrolls rather than widening the dialog
    // past the screen.
    const int widest = list->fontMetrics().averageCharWidth() * 45;
    // Read before the resize, which overwrites the width.
    const int before = list->columnWidth(0);
    list->resizeColumnToContents(0);
    const int content = std::min(widest, list->columnWidth(0));
    list->setColumnWidth(0, std::max(before, content));
    const int frame = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int needed = std::min(widest, list->columnWidth(0)) + frame;
    if (list->minimumWidth() < needed)
        list->setMinimumWidth(needed);
}

// Caption and number of the group are set before the refill because both FillPanelsList and
// LoadPanel work from them. The refill can leave no structure selected, so the actions are checked
// again.
void TSelectBoundarisForm::GroupChange(QTreeWidgetItem *node)
{
    m_groupCaption = node ? node->text(0) : QString();
    m_groupHandle = node ? m_groupView->Data(TTreeWidgetView::Handle(node)) : -1;
    FillPanelsList();
    UpdateActions();
}

// Takes a row from SelectedPanel, where -1 means none. FindItem makes the found record the
// project's current one, and the name, the ID and the loading that follow all refer to it, so no
// other search may come between them. On false the panel may be partly filled and is not to be
// used.
bool TSelectBoundarisForm::LoadPanel(int row, Panel &panel) const
{
    TDataModuleForm *project = Program().Project;
    if (row < 0 || !project)
        return false;
    panel.SetPath(m_groupCaption, m_groupHandle);
    const QString name = PanelsList->topLevelItem(row)->data(0, SelectBoundarisNameRole).toString();
    if (!project->FindItem(ItemCode::Panel, m_groupHandle, name))
        return false;
    panel.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
    return panel.LoadFromRecord(*project);
}

// Reads everything into a copy and assigns it at the end, so one refused number leaves the
// defaults exactly as they were. The reason appears in the status bar and the result is false.
bool TSelectBoundarisForm::ReadDefaultBoundary()
{
    // A boundary on show: the defaults were read as it came on show.
    if (m_shown)
        return true;
    ShowFabricStatus(StatusBar, QString());
    Boundary work(DefaultBoundary());
    try {
        work.Compass = ReadCompassCombo(Compass);
        work.Gradient = qint16(ReadGradientCombo(Gradient));
        work.Absorption = ReadEditValue(Absorption, PV_POSITIVE);
        work.Emission = ReadEditValue(Emission, PV_POSITIVE);
        if (m_otherSide && BoundaryServices().StoreOtherSide) {
            // The frame was given the address of m_otherSideRecord in FillPane. Storing writes the
            // typed values there, and the next line takes them over; the other order would copy
            // the old ones.
            BoundaryServices().StoreOtherSide(m_otherSide);
            work.OverSideTemp = m_otherSideRecord;
        }
        work.FNightPlusR = ReadEditValue(NightPlusR, PV_NONNEGATIVE);
        work.FShadowFactorWinter = ReadEditValue(ShadowFactorWinter, PV_NONNEGATIVE);
        // A combo with nothing chosen has index -1, which is stored as 0.
        work.SunFactor = qMax(0, SunFactor->currentIndex());
        work.GlassMode = GlassModeNu->isChecked() ? 0 : 1;
        // Only the field of the chosen mode is read. The other keeps its stored value, so a bad
        // text in the inactive field cannot block the reading.
        if (work.GlassMode == 0)
            work.GlassFactor = ReadEditValue(Nu, PV_NONNEGATIVE);
        else
            work.GlassgValue = ReadEditValue(g, PV_NONNEGATIVE);
        work.ShadowMode = qMax(0, ShadowMode->currentIndex());
        work.ShadowFactor = ReadEditValue(ShadowFactor, PV_NONNEGATIVE);
        // Limited to 1: a typed 1.4 is stored as 1. ShadowRecalc applies the same limit.
        work.IDiffFactor = qMin(1.0f, ReadEditValue(IDiffFactor, PV_NONNEGATIVE));
        // If a side refuses its number, the sides read before it have already changed the record.
        // Here that is the copy, which is then thrown away.
        CoveringSides->ReadValuesInto(work);
    } catch (const Exception &e) {
        ShowFabricStatus(StatusBar, e.Message());
        return false;
    }
    DefaultBoundary().Assign(work);
    return true;
}

void TSelectBoundarisForm::MakeSelectedVisible()
{
    if (QTreeWidgetItem *row = BoundarisList->currentItem())
        BoundarisList->scrollToItem(row);
}

// Adds a boundary made from the selected structure and selects it. Nothing is inserted if the
// defaults are refused, the structure cannot be loaded or has an unset type, or InitFromPanel
// returns false.
void TSelectBoundarisForm::AddActionExecute()
{
    // While a name is being edited, this call only ends the edit; adding takes another one.
    if (QLineEdit *editor = NameEditor(BoundarisList)) {
        EndNameEdit(BoundarisList, editor, false);
        BoundarisList->setFocus();
        return;
    }
    const int row = SelectedPanel();
    if (row < 0) {
        BoundarisList->setFocus();
        return;
    }
    if (!ReadDefaultBoundary())
        return;
    Panel panel;
    if (LoadPanel(row, panel)) {
        if (panel.HasUnsetType()) {
            ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_UNDEFINEDPANEL")), MB_ICONEXCLAMATION | MB_OK);
            return;
        }
        Boundary boundary(Program().ProjektOptions);
        if (boundary.InitFromPanel(this, panel, m_room.Height, m_room.Area, m_room.Compass, DefaultBoundary())) {
            // Set only after a successful InitFromPanel, so that merely looking through groups
            // does not change where the next dialog opens.
            LastPickedGroup(ItemCode::Panel) = m_groupHandle;
            const int selected = SelectedBoundary();
            const int count = int(m_room.Boundaries.size());
            // The new boundary goes below the selected one. With 4 boundaries and row 1 selected
            // it gets index 2; with the last row or none selected it gets index 4, the end.
            const int at = selected >= 0 && selected < count - 1 ? selected + 1 : count;
            m_room.Boundaries.insert(m_room.Boundaries.begin() + at, boundary);
            ShowBoundaries(true);
            SelectBoundary(at);
            MakeSelectedVisible();
        }
    }
    BoundarisList->setFocus();
}

// Returns the pane to the defaults before reading them, because ReadDefaultBoundary reads nothing
// while a boundary is on show.
void TSelectBoundarisForm::ChangeSelection()
{
    UpdateActions();
    // A structure chosen shows the defaults its boundary will take.
    ShowPane(nullptr);
    const int row = SelectedPanel();
    if (row < 0 || !ReadDefaultBoundary())
        return;
    // A glazed structure shows the glazing sizes its boundaries will have
    // beside the shading; the frame stays bound to the default boundary.
    Panel panel;
    if (!LoadPanel(row, panel) || !panel.Type.IsGlazed())
        return;
    // Lives only until this method returns, so it is passed to the frame with bind false and must
    // not be bound. The null owner marks the one call of InitFromPanel here that is made just for
    // display.
    Boundary preview(Program().ProjektOptions);
    preview.InitFromPanel(nullptr, panel, m_room.Height, m_room.Area, m_room.Compass, DefaultBoundary());
    preview.UpdateCoveringSides();
    CoveringSides->Setup(&preview, false, false, nullptr, nullptr);
}

// The editing dialog gets a copy, and the room's boundary changes only when it returns true. The
// pane has its own copy, so it is shown again afterwards, once the recalculation has updated the
// boundary.
void TSelectBoundarisForm::ModifyActionExecute()
{
    const int i = SelectedBoundary();
    if (i < 0)
        return;
    const auto &modify = BoundaryServices().ModifyBoundary;
    if (!modify) {
        ShowFabricStatus(StatusBar, BoundaryNotAvailableText());
        return;
    }
    Boundary copy(m_room.Boundaries[size_t(i)]);
    if (modify(this, copy, m_room.Compass)) {
        // The area follows from count and sizes: 2 pieces of 1.5 by 1.2 give 3.6. For length-based
        // types A stays as the dialog left it.
        if (!copy.Type.IsLengthBased())
            copy.A = copy.NumOf * copy.x * copy.y;
        m_room.Boundaries[size_t(i)].Assign(copy);
        ShowBoundaries(false);
        if (m_shown)
            ShowPane(&m_room.Boundaries[size_t(i)]);
    }
}

// Swaps with the boundary above. The rows are rewritten in place, so the selection is still on the
// old index and has to be moved to i - 1 to stay with the same boundary.
void TSelectBoundarisForm::MoveUpActionExecute()
{
    const int i = SelectedBoundary();
    if (i <= 0)
        return;
    std::swap(m_room.Boundaries[size_t(i)], m_room.Boundaries[size_t(i - 1)]);
    ShowBoundaries(false);
    SelectBoundary(i - 1);
    MakeSelectedVisible();
    BoundarisList->setFocus();
}

void TSelectBoundarisForm::MoveDownActionExecute()
{
    const int i = SelectedBoundary();
    if (i < 0 || i + 1 >= int(m_room.Boundaries.size()))
        return;
    std::swap(m_room.Boundaries[size_t(i)], m_room.Boundaries[size_t(i + 1)]);
    ShowBoundaries(false);
    SelectBoundary(i + 1);
    MakeSelectedVisible();
    BoundarisList->setFocus();
}

// The copy goes to the end of the list while the original stays selected. push_back may be given
// an element of its own vector; the standard library copes with the reallocation.
void TSelectBoundarisForm::CopyActionExecute()
{
    const int i = SelectedBoundary();
    if (i < 0)
        return;
    m_room.Boundaries.push_back(m_room.Boundaries[size_t(i)]);
    ShowBoundaries(true);
    SelectBoundary(i);
    MakeSelectedVisible();
}

void TSelectBoundarisForm::DeleteActionExecute()
{
    const int i = SelectedBoundary();
    if (i < 0)
        return;
    QString question = Languages().TextOrKey(QStringLiteral("IDS_WANTBOUNDARYDELETE"));
    question.replace(QStringLiteral("%s"), m_room.Boundaries[size_t(i)].Name);
    if (ShowMessageBox(this, question, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    m_room.Boundaries.erase(m_room.Boundaries.begin() + i);
    ShowBoundaries(true);
    const int count = int(m_room.Boundaries.size());
    // Selects the boundary that moved up into the gap, or the new last one. Of 4 rows, deleting
    // row 1 selects row 1 again, deleting row 3 selects row 2, and deleting a sole row selects
    // nothing.
    SelectBoundary(count == 0 ? -1 : qMin(i, count - 1));
    MakeSelectedVisible();
    BoundarisList->setFocus();
}

// Only opens the editor; the new name arrives later through itemChanged in BoundarisListEdited.
void TSelectBoundarisForm::RenameActionExecute()
{
    if (QTreeWidgetItem *row = BoundarisList->currentItem(); row && SelectedBoundary() >= 0)
        BoundarisList->editItem(row, 0);
}

// Takes a finished name edit into the room, or undoes it when OKClick or CancelClick has set
// m_restoreName before ending the edit. The signals are blocked while the row is written, as each
// write would otherwise call this method again.
void TSelectBoundarisForm::BoundarisListEdited(QTreeWidgetItem *row)
{
    const int i = BoundarisList->indexOfTopLevelItem(row);
    if (i < 0 || i >= int(m_room.Boundaries.size()))
        return;
    Boundary &boundary = m_room.Boundaries[size_t(i)];
    if (m_restoreName) {
        m_restoreName = false;
        const QSignalBlocker block(BoundarisList);
        row->setText(0, row->data(0, SelectBoundarisNameRole).toString());
        return;
    }
    if (row->text(0) != boundary.Name) {
        boundary.Name = row->text(0);
        const QSignalBlocker block(BoundarisList);
        row->setData(0, SelectBoundarisNameRole, boundary.Name);
    }
}

// Notes the row on which a drag may begin. The old one is forgotten first, so a right press or a
// double click also ends a pending drag. Length-based boundaries can be neither dragged nor
// dropped on.
void TSelectBoundarisForm::BoundarisListMouseDown(QTreeWidgetItem *row, Qt::MouseButton button, bool doubleClick)
{
    m_dragRow = nullptr;
    if (button != Qt::LeftButton || doubleClick || !row)
        return;
    const int i = BoundarisList->indexOfTopLevelItem(row);
    if (i >= 0 && i < int(m_room.Boundaries.size()) && !m_room.Boundaries[size_t(i)].Type.IsLengthBased())
        m_dragRow = row;
}

// The one test for a valid target, used both for the cursor during the move and for the drop
// itself, so that the two agree.
bool TSelectBoundarisForm::BoundarisListDragOver(QTreeWidgetItem *target) const
{
    if (!m_dragRow || !target || target == m_dragRow)
        return false;
    const int i = BoundarisList->indexOfTopLevelItem(target);
    return i >= 0 && i < int(m_room.Boundaries.size()) && !m_room.Boundaries[size_t(i)].Type.IsLengthBased();
}

void TSelectBoundarisForm::BoundarisListDragDrop(QTreeWidgetItem *target)
{
    if (!BoundarisListDragOver(target))
        return;
    const int to = BoundarisList->indexOfTopLevelItem(target);
    // Both indices are taken before m_dragRow is cleared. In the call below the target comes first
    // and the dragged boundary second.
    const int from = BoundarisList->indexOfTopLevelItem(m_dragRow);
    m_dragRow = nullptr;
    Boundary::AddOpeningArea(this, m_room.Boundaries[size_t(to)], m_room.Boundaries[size_t(from)]);
    ShowBoundaries(false);
}

// A text that cannot be read as a direction is passed over silently and the old one stays;
// ReadDefaultBoundary reports it when the defaults are needed. Pictures and radiation are
// refreshed after the new value is stored, since they are drawn from the default boundary.
void TSelectBoundarisForm::CompassChange()
{
    if (m_shown)
        return;
    try {
        DefaultBoundary().Compass = ReadCompassCombo(Compass);
    } catch (const Exception &) {
        return;
    }
    FarCovering->ShowValues();
    ShadowRecalc();
    ShowCompassPicture(CompassImage, DefaultBoundary());
}

// A press that picks no direction changes nothing. While a boundary is on show the picture does
// not react, as its values are not edited here.
void TSelectBoundarisForm::CompassImageMouseDown(int px, int py)
{
    if (m_shown)
        return;
    qint16 compass = 0;
    if (!PickCompassOnPicture(Compass, CompassImage, px, py, compass))
        return;
    DefaultBoundary().Compass = compass;
    ShowCompassPicture(CompassImage, DefaultBoundary());
}

void TSelectBoundarisForm::GradientChange()
{
    if (m_shown)
        return;
    Boundary &def = DefaultBoundary();
    def.Gradient = qint16(ReadGradientCombo(Gradient));
    FarCovering->ShowValues();
    ShadowRecalc();
    ShowGradientPicture(GradientImage, def);
    CoveringSides->SetCoveringType(CoveringSides->CurrentSide());
    for (QWidget *w : {static_cast<QWidget *>(IDiffFactorLabel), static_cast<QWidget *>(IDiffFactor),
                       static_cast<QWidget *>(FarCovering)})
        w->setEnabled(def.Gradient == 90);
}

// Marks the field that does not count as read-only, matching the one ReadDefaultBoundary skips.
// Its number remains visible.
void TSelectBoundarisForm::GlassModeClick()
{
    const bool byFactor = GlassModeNu->isChecked();
    SetEditReadOnlyLook(Nu, !byFactor);
    SetEditReadOnlyLook(g, byFactor);
}

// The table's values go into the edits as text, as if typed; they reach the defaults when
// ReadDefaultBoundary next reads the pane. Leaving the table without a choice keeps the fields.
void TSelectBoundarisForm::MSZWallClick()
{
    const auto &table = BoundaryServices().AbsorptionTable;
    if (!table) {
        ShowFabricStatus(StatusBar, BoundaryNotAvailableText());
        return;
    }
    float absorption = 0, emission = 0;
    if (table(this, absorption, emission)) {
        Absorption->setText(FabricNumberText(absorption, 3));
        Emission->setText(FabricNumberText(emission, 3));
    }
}

void TSelectBoundarisForm::MSZkuClick()
{
    TkuTableForm table(this);
    if (RunFabricDialog(table))
        NightPlusR->setText(table.Result);
}

void TSelectBoundarisForm::MSZShadowClick()
{
    TGlassTableForm table(this);
    if (!RunFabricDialog(table))
        return;
    table.WriteChoice(Nu, g, ShadowMode, ShadowFactor);
}

// Runs after each change that affects the irradiance: compass, tilt, shading, IDiffFactor losing
// the focus, or another boundary on show. IDiffFactor is stored at once here, without waiting for
// ReadDefaultBoundary, because the calculation reads it from the boundary. A refused number hides
// the results without a message.
void TSelectBoundarisForm::ShadowRecalc()
{
    // The radiation of the boundary on show, or of the defaults as typed.
    Boundary &def = PaneBoundary();
    if (!m_shown) {
        try {
            def.IDiffFactor = qMin(1.0f, ReadEditValue(IDiffFactor, PV_NONNEGATIVE));
        } catch (const Exception &) {
            SunIntensity->setVisible(false);
            return;
        }
    }
    const auto &radiation = RoomCalculationHooks().Radiation;
    if (!radiation)
        return;
    try {
        std::unique_ptr<BoundaryRadiationCache> cache = radiation(Program().ProjektOptions);
        std::array<float, 4> sums{};
        if (!cache || !cache->Sums(def, false, sums))
            return;
        // The labels do not follow the order of the array: index 1 is the total, 0 winter and 2
        // summer, and index 3 is not shown. For example, 350000 at index 1 is shown as 350, and
        // 2400 at index 0 as 100.
        QTotal->setText(DisplayFixed(sums[1] / 1000, 1));
        IWinter->setText(DisplayFixed(sums[0] / 24, 1));
        ISummer->setText(DisplayFixed(sums[2] / 24, 1));
        SunIntensity->setVisible(true);
    } catch (const Exception &) {
        SunIntensity->setVisible(false);
    }
}

// With a name editor open, the first press only ends the edit and brings the old name back; the
// next one closes the dialog. The result of reading the defaults is not checked: if a number is
// refused, the dialog still closes and the earlier defaults remain.
void TSelectBoundarisForm::OKClick()
{
    if (QLineEdit *editor = NameEditor(BoundarisList)) {
        m_restoreName = true;
        EndNameEdit(BoundarisList, editor, false);
        BoundarisList->setFocus();
        return;
    }
    ReadDefaultBoundary();
    SelectBoundarisState().Page = PageControl1->currentIndex();
    accept();
}

void TSelectBoundarisForm::CancelClick()
{
    // The edit is ended while rows and boundaries still match, because BoundarisListEdited finds
    // the boundary by its row. Unlike OK, Cancel then goes on and closes.
    if (QLineEdit *editor = NameEditor(BoundarisList)) {
        m_restoreName = true;
        EndNameEdit(BoundarisList, editor, false);
    }
    m_room.Boundaries = m_keptBoundaries;
    // The room's results go back with its boundaries.
    m_room.Calculate(Program().ProjektOptions);
    SelectBoundarisState().Page = PageControl1->currentIndex();
    // The base class is named because this class's own reject calls CancelClick, and a plain
    // reject() would call itself without end.
    QDialog::reject();
}

void TSelectBoundarisForm::HelpClick()
{
    ShowHelp(HelpContext);
}

void TSelectBoundarisForm::reject()
{
    // Escape and the title bar's close button throw the changes away, as
    // Elvet does.
    CancelClick();
}

// Builds the drag between boundaries out of the list's mouse events. Presses and moves are passed
// on so that the list still selects rows. A left release over another row ends the drag and is
// consumed, whether or not the target accepts the drop.
bool TSelectBoundarisForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == BoundarisList->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            BoundarisListMouseDown(BoundarisList->itemAt(mouse->position().toPoint()), mouse->button(),
                                   type == QEvent::MouseButtonDblClick);
        } else if (type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            QTreeWidgetItem *target = BoundarisList->itemAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && m_dragRow && target && target != m_dragRow) {
                if (BoundarisListDragOver(target))
                    BoundarisListDragDrop(target);
                m_dragRow = nullptr;
                BoundarisList->viewport()->unsetCursor();
                BoundarisList->viewport()->update();
                return true;
            }
            m_dragRow = nullptr;
            BoundarisList->viewport()->unsetCursor();
        } else if (type == QEvent::MouseMove && m_dragRow) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            QTreeWidgetItem *target = BoundarisList->itemAt(mouse->position().toPoint());
            // Shows the copy cursor over a row that accepts the drop, the forbidden one over a row
            // that does not, and the arrow over empty space or the dragged row itself.
            BoundarisList->viewport()->setCursor(target && target != m_dragRow
                                                     ? (BoundarisListDragOver(target) ? Qt::DragCopyCursor
                                                                                      : Qt::ForbiddenCursor)
                                                     : Qt::ArrowCursor);
        }
        return false;
    }
    if (watched == CompassImage && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        CompassImageMouseDown(mouse->position().toPoint().x(), mouse->position().toPoint().y());
        return true;
    }
    // Falls through to the base class, so the edit still handles its loss of focus.
    if (watched == IDiffFactor && event->type() == QEvent::FocusOut)
        ShadowRecalc();
    return QDialog::eventFilter(watched, event);
}

// Gives code outside this file the same default columns; the function that holds them is local to
// the file.
void RoomBoundaryListDefaultColumns(TListHeaderFormat &format)
{
    SelectBoundarisDefaultColumns(format);
}
