/*
 * Edits a layered structure: its type, climate data, corrections and layers, with the results
 * recalculated as the user works. An edit runs through ValueChanged, which reads the controls into
 * EditedPanel, recalculates and shows the results; after a refused read it leaves the old figures
 * in place. The panel's type decides which fields are visible, and ReadControls skips several
 * hidden groups, so UpdateControlStates has to run before a read when the type changes. The status
 * line is shared: ReadControls clears it and reports refusals there, and ShowResults adds its own
 * message only while it is empty. Ready and m_filling keep changes made by the code from being
 * taken for the user's.
 */
#include "PanelModifyForm.h"
#include "ui_PanelModifyForm.h"

#include "FabricFormSupport.h"
#include "OthersideTempFrame.h"
#include "PanelDiagramForm.h"
#include "SelectLayersForm.h"
#include "StructureSketches.h"
#include "ThermalBridgeModifierForm.h"
#include "WallFloorPsziForm.h"

#include "model/fabric/Condensation.h"
#include "model/fabric/Panel.h"
#include "model/fabric/SaturationPressure.h"
#include "model/fabric/UValue.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "widgets/TreeForComboForm.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

// Holds "No", "Simple" or "Yes". A list without this option stands for the defaults the boxes open
// with.
const QString DiagramCalcOption = QStringLiteral("DiagramCalc");
const QString CalcReportOption = QStringLiteral("CalcReport");

// An invalid colour clears the label's style sheet, which brings back the normal text colour.
void SetLabelColour(QLabel *label, const QColor &colour)
{
    label->setStyleSheet(colour.isValid() ? QStringLiteral("color: %1").arg(colour.name()) : QString());
}

// The "red when the message is on" look of a result.
void MarkRed(QLabel *label, bool red)
{
    SetLabelColour(label, red ? QColor(Qt::red) : QColor());
}

} // namespace

// Takes the last two words of a choice: "Room 20°C 60%" gives the temperature "20" and the
// humidity "60". The number and its °C must stand together without a space. A text of one word
// gives false and leaves both results untouched.
bool SplitInsideAirChoice(const QString &text, QString &temperature, QString &humidity)
{
    const QString whole = text.trimmed();
    const qsizetype last = whole.lastIndexOf(QLatin1Char(' '));
    if (last < 0)
        return false;
    humidity = whole.mid(last + 1);
    if (const qsizetype percent = humidity.indexOf(QLatin1Char('%')); percent >= 0)
        humidity.truncate(percent);
    const QString rest = whole.left(last).trimmed();
    const qsizetype before = rest.lastIndexOf(QLatin1Char(' '));
    // With no space left, before is -1 and the whole rest is taken, so a choice without a name
    // works too.
    temperature = rest.mid(before + 1);
    if (const qsizetype degrees = temperature.indexOf(QStringLiteral("°C")); degrees >= 0)
        temperature.truncate(degrees);
    return true;
}

// Drops the last word as the unit and returns the word before it: "Clay 1.5 W/mK" gives "1.5". A
// text of one word gives an empty string, on which the caller leaves its edit alone.
QString EarthLambdaOfChoice(const QString &text)
{
    QString rest = text.trimmed();
    const qsizetype unit = rest.lastIndexOf(QLatin1Char(' '));
    if (unit < 0)
        return {};
    rest = rest.left(unit).trimmed();
    return rest.mid(rest.lastIndexOf(QLatin1Char(' ')) + 1);
}

namespace {

// Keeps a dialog at least as wide as the page of its scroll area, where the
// screen has the room.
// The conductivity column of the layer list, by the id its layout gives it.
constexpr qint16 LambdaColumnID = 2;

// Widens a column of the list to its longest text and keeps the list wide
// enough to show every column up to that one whole.
void ShowColumnsWholeUpTo(TListViewWithHeader *list, qint16 id)
{
    TListHeader *header = list->Header();
    int section = -1;
    // p counts the columns of the layout and k only the visible ones, which are the sections of
    // the list. With the second column hidden, the third one of the layout is section 1.
    for (int p = 0, k = 0; p < header->Format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = header->Format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        if (column->ID == id)
            section = k;
        ++k;
    }
    if (section < 0 || section >= list->columnCount())
        return;
    // Fitting to the contents may also narrow the column, so the old width is kept as the lower
    // bound.
    const int before = list->columnWidth(section);
    list->resizeColumnToContents(section);
    list->setColumnWidth(section, std::max(before, list->columnWidth(section)));
    // The column's left edge plus its width, the frame on both sides and room for a vertical
    // scroll bar.
    const int needed = header->sectionPosition(section) + header->sectionSize(section) + 2 * list->frameWidth() +
                       list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The minimum only grows; a narrower need later on leaves it alone.
    if (list->minimumWidth() < needed)
        list->setMinimumWidth(needed);
}

// Watches the page inside the scroll area and fits the dialog's minimum width again when the
// page's layout changes. The dialog is its parent, so it is freed with the dialog.
class PageWidthKeeper : public QObject {
public:
    PageWidthKeeper(QWidget *dialog, QScrollArea *scroll) : QObject(dialog), m_dialog(dialog), m_scroll(scroll) {}
    // Static, so that the constructor can fit the dialog once before any event arrives.
    static void Fit(QWidget *dialog, QScrollArea *scroll)
    {
        QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
        const int available = screen ? screen->availableGeometry().width() : 1366;
        const QMargins margins = dialog->layout() ? dialog->layout()->contentsMargins() : QMargins();
        const int page = scroll->widget()->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
                         2 * scroll->frameWidth() + margins.left() + margins.right();
        // The screen sets the upper bound: on one 1366 wide, a page that needs 1400 gives a
        // minimum of 1350.
        dialog->setMinimumWidth(std::min(page, available - 16));
        // Grown past the screen's right edge: moved back in.
        if (screen && dialog->isVisible()) {
            const QRect area = screen->availableGeometry();
            const QRect frame = dialog->frameGeometry();
            // Moves left by just the overhang, but not past the left edge of the screen, so the
            // start of the page stays in sight when the dialog is too wide.
            if (frame.right() > area.right())
                dialog->move(std::max(area.left(), dialog->x() - (frame.right() - area.right())), dialog->y());
        }
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            Fit(m_dialog, m_scroll);
        // The event is only observed; the page still gets it.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_dialog;
    QScrollArea *m_scroll;
};

} // namespace

TPanelModifyForm::TPanelModifyForm(Panel &panel, QWidget *owner, TDataModuleForm *materials)
    : QDialog(owner), EditedPanel(panel), m_ui(new Ui::TPanelModifyForm), m_materials(materials)
{
    m_ui->setupUi(this);
    // ValueChanged and TypeChanged return at once while this is false.
    Ready = false;
    PanelTypes = m_ui->PanelTypes;
    x = m_ui->x;
    y = m_ui->y;
    OutSideTemp = m_ui->OutSideTemp;
    InSideTemp = m_ui->InSideTemp;
    OutSideRelHum = m_ui->OutSideRelHum;
    InSideRelHum = m_ui->InSideRelHum;
    Rse = m_ui->Rse;
    Rsi = m_ui->Rsi;
    kGived = m_ui->kGived;
    kModifier = m_ui->kModifier;
    kModifierMode = m_ui->kModifierMode;
    LayeredkModifier = m_ui->LayeredkModifier;
    LayeredkModifierMode = m_ui->LayeredkModifierMode;
    FloorLevel = m_ui->FloorLevel;
    DiffusionDays = m_ui->DiffusionDays;
    NormalOrder = m_ui->NormalOrder;
    ReverseOrder = m_ui->ReverseOrder;
    FundationWidth2 = m_ui->FundationWidth2;
    EarthLambda2 = m_ui->EarthLambda2;
    Floork = m_ui->Floork;
    IsolationThickness = m_ui->IsolationThickness;
    IsolationResist = m_ui->IsolationResist;
    IsolationWidth = m_ui->IsolationWidth;
    IsolationHeight = m_ui->IsolationHeight;
    L2D = m_ui->L2D;
    Hf = m_ui->Hf;
    Sp = m_ui->Sp;
    Uf = m_ui->Uf;
    IsolationGroupBox = m_ui->IsolationGroupBox;
    ExtendedInside = m_ui->ExtendedInside;
    TOthersideTempFrame1 = m_ui->TOthersideTempFrame1;
    // The way of entry's longest choice would hold the page wider than a
    // laptop: the closed list shows as much as the column gives it, the open
    // one every choice whole.
    QComboBox *mode = TOthersideTempFrame1->Mode;
    mode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mode->setMinimumContentsLength(20);
    mode->setMinimumWidth(mode->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 24);
    TOthersideTempFrame1->setMinimumWidth(TOthersideTempFrame1->minimumSizeHint().width());
    ExtendedOutside = m_ui->ExtendedOutside;
    Absorption = m_ui->Absorption;
    Emission = m_ui->Emission;
    Area = m_ui->Area;
    Perimeter = m_ui->Perimeter;
    PlinthWallU = m_ui->PlinthWallU;
    WallFloorPszi = m_ui->WallFloorPszi;
    ExtendedGradient = m_ui->ExtendedGradient;
    Gradient = m_ui->Gradient;
    WithDiagramCalc = m_ui->WithDiagramCalc;
    SimpleDiagramCalc = m_ui->SimpleDiagramCalc;
    WithCalcReport = m_ui->WithCalcReport;
    Description = m_ui->Description;
    PageControl1 = m_ui->PageControl1;
    ISOTabSheet = m_ui->ISOTabSheet;
    InsideTabSheet = m_ui->InsideTabSheet;
    OutsideTabSheet = m_ui->OutsideTabSheet;
    EarthWallPanel = m_ui->EarthWallPanel;
    ISOFloorPanel = m_ui->ISOFloorPanel;
    kCalculated = m_ui->kCalculated;
    LayeredkCalculated = m_ui->LayeredkCalculated;
    LayeredkLimit = m_ui->LayeredkLimit;
    dt = m_ui->dt;
    Pszi = m_ui->Pszi;
    DampFactor = m_ui->DampFactor;
    Delay = m_ui->Delay;
    Mass = m_ui->Mass;
    HeatMass = m_ui->HeatMass;
    HeatCapacity = m_ui->HeatCapacity;
    FloorHeatAbsorb = m_ui->FloorHeatAbsorb;
    SurfaceTemperature = m_ui->SurfaceTemperature;
    Label28 = m_ui->Label28;
    ThicknessSum = m_ui->ThicknessSum;
    HeatingCurrentDensity = m_ui->HeatingCurrentDensity;
    SteamCurrentDensity = m_ui->SteamCurrentDensity;
    StatusBar = m_ui->StatusBar;
    LayersList = m_ui->LayersList;
    MaterialButton = m_ui->MaterialButton;
    DiagramButton = m_ui->DiagramButton;
    MSZWall = m_ui->MSZWall;
    Image1 = m_ui->Image1;
    Image2 = m_ui->Image2;
    dUButton = m_ui->dUButton;
    Button1 = m_ui->Button1;
    InsideSpeedButton = m_ui->InsideSpeedButton;
    EarthLambdaSpeedButton = m_ui->EarthLambdaSpeedButton;
    WallFloorPsziButton = m_ui->WallFloorPsziButton;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;

    const auto action = [this](const char *name, const char *caption, QPushButton *button, void (TPanelModifyForm::*run)()) {
        return AddFormAction(this, name, caption, button, run);
    };
    ModifyAction = action("ModifyAction", "&Módosít", m_ui->ModifyButton, &TPanelModifyForm::ModifyActionExecute);
    MoveUpAction = action("MoveUpAction", "&Felfelé", m_ui->MoveUpButton, &TPanelModifyForm::MoveUpActionExecute);
    MoveUpAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    MoveDownAction = action("MoveDownAction", "&Lefelé", m_ui->MoveDownButton, &TPanelModifyForm::MoveDownActionExecute);
    MoveDownAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    RenameAction = action("RenameAction", "Át&nevez", m_ui->RenameButton, &TPanelModifyForm::RenameActionExecute);
    CopyAction = action("CopyAction", "Lemásol", m_ui->CopyButton, &TPanelModifyForm::CopyActionExecute);
    DeleteAction = action("DeleteAction", "&Töröl", m_ui->DeleteButton, &TPanelModifyForm::DeleteActionExecute);
    addActions({MoveUpAction, MoveDownAction});
    // With this policy the list's context menu is made of its own actions, so the actions added
    // below are the menu.
    LayersList->setContextMenuPolicy(Qt::ActionsContextMenu);
    LayersList->addActions({ModifyAction, MoveUpAction, MoveDownAction, RenameAction, CopyAction, DeleteAction});
    LayersList->setRootIsDecorated(false);
    LayersList->setSelectionMode(QAbstractItemView::SingleSelection);
    // An editor opens only through RenameActionExecute, which leaves the double click free for
    // changing the layer.
    LayersList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The user does not pick a page; UpdateControlStates chooses it from the type.
    PageControl1->tabBar()->hide();

    // The sketches of the floor's edge insulation and of its loss factor.
    Image1->setPixmap(EdgeInsulationSketch(Image1->minimumSize()));
    Image2->setPixmap(L2DSketch(Image2->minimumSize()));
    connect(dUButton, &QToolButton::clicked, this, &TPanelModifyForm::dUButtonClick);
    connect(MSZWall, &QPushButton::clicked, this, &TPanelModifyForm::MSZWallClick);

    TranslateForm(Languages(), this);
    // An item without a name yet keeps the form's own caption.
    if (const QString caption = FabricItemCaption(panel); !caption.isEmpty())
        setWindowTitle(caption);

    // ShowResults at the end of the constructor displays the figures held in the panel, so they
    // are calculated first.
    CalculateU(panel, CurrentProjectContext());

    // A structure without a tilt of its own opens with 0 for a horizontal surface and 90 for the
    // rest.
    const int defaultTilt = panel.Type.IsHorizontalSurface() ? 0 : 90;
    FillGradientCombo(Gradient, panel.ExtendedGradient != 0 ? panel.Gradient : defaultTilt);
    ExtendedGradient->setChecked(panel.ExtendedGradient != 0);

    ApplyListFont({LayersList, LayersList->Header()});
    SetUpListHeader(LayersList->Header(), QStringLiteral("PanelLayersTitle"), QStringLiteral("PanelLayers1"));
    LayersList->Header()->OnClick = [this] { ClickHeader(); };

    FillPanelTypeCombo(PanelTypes, OpaqueTypeCount, panel.Type.GetType());

    SetFabricNumber(x, panel.x, 3);
    SetFabricNumber(y, panel.y, 3);
    SetFabricNumber(OutSideTemp, panel.OutSideTemp, 3);
    SetFabricNumber(InSideTemp, panel.InSideTemp, 3);
    SetFabricNumber(OutSideRelHum, panel.OutSideRelHum, 3);
    SetFabricNumber(InSideRelHum, panel.InSideRelHum, 3);
    SetFabricNumber(Rse, panel.Rse, 3);
    SetFabricNumber(Rsi, panel.Rsi, 3);
    SetFabricNumber(kGived, panel.kGived, 4);
    SetFabricNumber(kModifier, panel.kModifier, 4);
    // A stored mode other than 0 shows as the second choice, and ReadControls writes back only 0
    // or 1.
    kModifierMode->setCurrentIndex(panel.kModifierMode == 0 ? 0 : 1);
    SetFabricNumber(LayeredkModifier, panel.LayeredkModifier, 4);
    LayeredkModifierMode->setCurrentIndex(panel.LayeredkModifierMode == 0 ? 0 : 1);
    SetFabricNumber(FloorLevel, panel.FloorLevel, 3);
    SetFabricNumber(DiffusionDays, panel.DiffusionDays, 3);
    (panel.Ordering == 1 ? ReverseOrder : NormalOrder)->setChecked(true);
    SetFabricNumber(FundationWidth2, panel.BaseWidth, 3);
    SetFabricNumber(EarthLambda2, panel.EarthLambda, 3);
    SetFabricNumber(Floork, panel.FloorU, 4);
    SetFabricNumber(IsolationThickness, panel.FloorIsolationThickness, 4);
    SetFabricNumber(IsolationResist, panel.FloorIsolationResist, 4);
    SetFabricNumber(IsolationWidth, panel.FloorIsolationWidth, 4);
    SetFabricNumber(IsolationHeight, panel.FloorIsolationHeight, 4);
    SetFabricNumber(L2D, panel.L2D, 4);
    SetFabricNumber(Hf, panel.WallHeight, 4);
    SetFabricNumber(Sp, panel.FloorWidth, 4);
    SetFabricNumber(Uf, panel.WallU, 4);
    IsolationGroupBox->setCurrentIndex(panel.ISOCorrectionMode == 0 ? 0 : 1);
    ExtendedInside->setChecked(panel.ExtendedInside != 0);
    // The frame keeps this pointer and StoreTo writes through it, so the panel must live as long
    // as the dialog.
    TOthersideTempFrame1->LoadFrom(&panel.OtherSide);
    ExtendedOutside->setChecked(panel.ExtendedOutside != 0);
    SetFabricNumber(Absorption, panel.Absorption, 4);
    SetFabricNumber(Emission, panel.Emission, 4);
    SetFabricNumber(Area, panel.Area, 4);
    SetFabricNumber(Perimeter, panel.Perimeter, 4);
    SetFabricNumber(PlinthWallU, panel.PlinthWallU, 4);
    SetFabricNumber(WallFloorPszi, panel.WallFloorPszi, 4);
    Description->setPlainText(panel.Description);

    // Values other than "No" and "Simple" count as the full calculation. The report flag is looked
    // at only when the calculation is on.
    if (panel.OptionsList.HasOption(DiagramCalcOption)) {
        const QString value = panel.OptionsList.GetValue(DiagramCalcOption);
        if (value == QLatin1String("No")) {
            WithDiagramCalc->setChecked(false);
        } else {
            WithDiagramCalc->setChecked(true);
            SimpleDiagramCalc->setChecked(value == QLatin1String("Simple"));
            WithCalcReport->setChecked(panel.OptionsList.HasOption(CalcReportOption));
        }
    } else {
        const TProgramOptions *options = Program().ProgramOptions;
        // Without a stored choice the program's setting decides between the simple and the full
        // calculation; the other two boxes stay as the form sets them.
        SimpleDiagramCalc->setChecked(options && options->SimpleHumidityCalculation);
    }

    // Connected only after the fields are filled, so that filling them starts no calculation.
    // Edits not listed here, such as x and Absorption, are read with the next ReadControls, on OK
    // at the latest.
    for (QLineEdit *edit : {kModifier, LayeredkModifier, y, FloorLevel, DiffusionDays, Rse, Rsi, OutSideTemp, InSideTemp,
                            OutSideRelHum, InSideRelHum, FundationWidth2, EarthLambda2, Floork, Area, Perimeter,
                            PlinthWallU, IsolationThickness, IsolationResist, IsolationWidth, IsolationHeight, L2D, Hf,
                            Sp, Uf})
        connect(edit, &QLineEdit::editingFinished, this, &TPanelModifyForm::ValueChanged);
    for (QComboBox *combo : {kModifierMode, LayeredkModifierMode})
        connect(combo, &QComboBox::currentIndexChanged, this, &TPanelModifyForm::ValueChanged);
    // The clicked signal comes from the user alone, so setChecked calls in the code, as in
    // TypeChanged, do not lead back into ValueChanged.
    for (QAbstractButton *box : std::initializer_list<QAbstractButton *>{WithDiagramCalc, SimpleDiagramCalc, WithCalcReport,
                                                                         NormalOrder, ReverseOrder, ExtendedGradient,
                                                                         ExtendedInside, ExtendedOutside})
        connect(box, &QAbstractButton::clicked, this, &TPanelModifyForm::ValueChanged);
    connect(PanelTypes, &QComboBox::currentIndexChanged, this, &TPanelModifyForm::TypeChanged);
    connect(LayersList, &QTreeWidget::itemSelectionChanged, this, &TPanelModifyForm::UpdateControlStates);
    connect(LayersList, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyActionExecute(); });
    // The signal also comes when the code writes row texts; m_filling tells those changes from a
    // name typed by the user.
    connect(LayersList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row) {
        if (!m_filling)
            LayersListEdited(row);
    });
    connect(MaterialButton, &QPushButton::clicked, this, &TPanelModifyForm::MaterialButtonClick);
    connect(DiagramButton, &QPushButton::clicked, this, &TPanelModifyForm::DiagramButtonClick);
    connect(Button1, &QToolButton::clicked, this, &TPanelModifyForm::Button1Click);
    connect(InsideSpeedButton, &QToolButton::clicked, this, &TPanelModifyForm::InsideSpeedButtonClick);
    connect(EarthLambdaSpeedButton, &QToolButton::clicked, this, &TPanelModifyForm::EarthLambdaSpeedButtonClick);
    connect(WallFloorPsziButton, &QToolButton::clicked, this, &TPanelModifyForm::WallFloorPsziButtonClick);
    connect(OK, &QPushButton::clicked, this, &TPanelModifyForm::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TPanelModifyForm::CancelClick);
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });

    // From here on changes count as the user's; the first results come from the calculation above.
    Ready = true;
    ShowResults(true);
    UpdateControlStates();

    // At least as wide as the page where the screen allows, so that the
    // layers, the results and the U-value are in sight without scrolling
    // sideways (a narrower stored size included); the page scrolls down.
    // The page's width is known once its texts and fonts are final, and
    // follows them.
    m_ui->BodyLayoutWidget->installEventFilter(new PageWidthKeeper(this, m_ui->BodyLayoutScroll));
    // The filter only reacts to later events, so the first fit is made here.
    PageWidthKeeper::Fit(this, m_ui->BodyLayoutScroll);
}

TPanelModifyForm::~TPanelModifyForm() = default;

// An empty text also means that nothing has been reported yet, which ShowResults relies on when it
// decides whether to add a message.
void TPanelModifyForm::ShowStatus(const QString &text)
{
    ShowFabricStatus(StatusBar, text);
    if (!text.isEmpty())
        StatusBar->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
}

void TPanelModifyForm::ShowField(QWidget *field)
{
    // A field below the page's visible part is scrolled to as it takes the
    // focus.
    field->setFocus();
    m_ui->BodyLayoutScroll->ensureWidgetVisible(field);
}

int TPanelModifyForm::SelectedLayer() const
{
    return SelectedRowIndex(LayersList);
}

// An index of -1 stands for no layer, as DeleteActionExecute passes when the last one is gone.
void TPanelModifyForm::SelectLayer(int index)
{
    SelectRowIndex(LayersList, index);
}

// Reads the controls into EditedPanel and returns whether to go on and calculate. Values are
// stored one after another, so a refused field leaves those read before it already changed. With
// strict set, missing layers or a missing layer thickness refuse too; without it they only show
// their message.
bool TPanelModifyForm::ReadControls(bool strict)
{
    Panel &p = EditedPanel;
    // A message of the last read must not outlive it, and ShowResults needs the line empty to add
    // its own.
    ShowStatus(QString());
    // The type comes from the panel, not from the list, so TypeChanged sets it there before
    // calling.
    const qint16 type = p.Type.GetType();
    try {
        p.x = ReadEditValue(x, PV_NONNEGATIVE);
        p.y = ReadEditValue(y, PV_NONNEGATIVE);
        p.OutSideTemp = ReadEditValue(OutSideTemp, PV_ANY);
        p.InSideTemp = ReadEditValue(InSideTemp, PV_ANY);
        p.OutSideRelHum = ReadEditValue(OutSideRelHum, PV_POSITIVE);
        p.InSideRelHum = ReadEditValue(InSideRelHum, PV_POSITIVE);
        p.Rse = ReadEditValue(Rse, PV_NONNEGATIVE);
        p.Rsi = ReadEditValue(Rsi, PV_NONNEGATIVE);
        // isVisibleTo asks whether the field would show inside the dialog, whatever the state of
        // the dialog itself. A hidden field counts as 0 here.
        p.kGived = kGived->isVisibleTo(this) ? ReadEditValue(kGived, PV_NONNEGATIVE) : 0;
        p.kModifier = ReadEditValue(kModifier, PV_ANY);
        p.kModifierMode = qint16(kModifierMode->currentIndex() == 0 ? 0 : 1);
        p.LayeredkModifier = ReadEditValue(LayeredkModifier, PV_ANY);
        p.LayeredkModifierMode = qint16(LayeredkModifierMode->currentIndex() == 0 ? 0 : 1);
        // The stored level is kept while the field is hidden, as for the other groups tested this
        // way below.
        if (FloorLevel->isVisibleTo(this))
            p.FloorLevel = ReadEditValue(FloorLevel, PV_ANY);
        p.DiffusionDays = ReadEditValue(DiffusionDays, PV_NONNEGATIVE);
        p.Ordering = ReverseOrder->isChecked() ? 1 : 0;
        if (type == 25 || type == 26) {
            p.BaseWidth = ReadEditValue(FundationWidth2, PV_ANY);
            p.EarthLambda = ReadEditValue(EarthLambda2, PV_ANY);
        }
        if (EarthWallPanel->isVisibleTo(this))
            p.FloorU = ReadEditValue(Floork, PV_ANY);
        if (IsolationGroupBox->isVisibleTo(this)) {
            // Only the fields of the chosen correction page are read; those of the other page keep
            // their stored values and cannot refuse.
            if (IsolationGroupBox->currentIndex() == 0) {
                p.FloorIsolationThickness = ReadEditValue(IsolationThickness, PV_ANY);
                p.FloorIsolationResist = ReadEditValue(IsolationResist, PV_ANY);
                p.FloorIsolationWidth = ReadEditValue(IsolationWidth, PV_ANY);
                p.FloorIsolationHeight = ReadEditValue(IsolationHeight, PV_ANY);
            } else {
                p.L2D = ReadEditValue(L2D, PV_NONNEGATIVE);
                p.WallHeight = ReadEditValue(Hf, PV_NONNEGATIVE);
                p.FloorWidth = ReadEditValue(Sp, PV_NONNEGATIVE);
                p.WallU = ReadEditValue(Uf, PV_NONNEGATIVE);
            }
            p.ISOCorrectionMode = qint16(IsolationGroupBox->currentIndex() == 0 ? 0 : 1);
        }
        if (p.Type.IsInternal()) {
            p.ExtendedInside = ExtendedInside->isChecked() ? 1 : 0;
            // StoreTo raises the same exceptions as the reads here, so a wrong number in the frame
            // ends in the handler below. With the box off, the stored data stay untouched.
            if (ExtendedInside->isChecked())
                TOthersideTempFrame1->StoreTo();
        }
        if (p.Type.IsOriented()) {
            p.ExtendedOutside = ExtendedOutside->isChecked() ? 1 : 0;
            if (ExtendedOutside->isChecked()) {
                p.Absorption = ReadEditValue(Absorption, PV_NONNEGATIVE);
                p.Emission = ReadEditValue(Emission, PV_NONNEGATIVE);
            }
        }
        if (ISOFloorPanel->isVisibleTo(this)) {
            p.Area = ReadEditValue(Area, PV_NONNEGATIVE);
            p.Perimeter = ReadEditValue(Perimeter, PV_NONNEGATIVE);
            p.PlinthWallU = ReadEditValue(PlinthWallU, PV_NONNEGATIVE);
            p.WallFloorPszi = ReadEditValue(WallFloorPszi, PV_ANY);
        }
        p.ExtendedGradient = ExtendedGradient->isChecked() ? 1 : 0;
        // The list is read only when the user sets the tilt; otherwise it just displays the type's
        // default from ShowResults.
        if (ExtendedGradient->isChecked())
            p.Gradient = qint16(ReadGradientCombo(Gradient));
        // A list without the option means the boxes as they opened on it:
        // while they still say so, the list stays as it is, and an OK that
        // changed nothing stores the structure as it was.
        const TProgramOptions *program = Program().ProgramOptions;
        const bool asOpened = !p.OptionsList.HasOption(DiagramCalcOption) && WithDiagramCalc->isChecked() &&
                              WithCalcReport->isChecked() &&
                              SimpleDiagramCalc->isChecked() == (program && program->SimpleHumidityCalculation);
        if (asOpened) {
        } else if (WithDiagramCalc->isChecked()) {
            p.OptionsList.SetValue(DiagramCalcOption, true,
                                   SimpleDiagramCalc->isChecked() ? QStringLiteral("Simple") : QStringLiteral("Yes"));
            p.OptionsList.SetFlag(CalcReportOption, WithCalcReport->isChecked());
        } else {
            // The report flag is left as it was; the constructor does not look at it while the
            // value is "No".
            p.OptionsList.SetValue(DiagramCalcOption, true, QStringLiteral("No"));
        }
        p.Description = Description->toPlainText();
    } catch (const Exception &e) {
        // The reading put the focus on the refused field; the message names it.
        QWidget *field = focusWidget();
        // Only a line edit puts its caption before the message; for another focused widget the
        // message stands alone.
        ShowStatus(field && qobject_cast<const QLineEdit *>(field)
                       ? FabricFieldCaption(field) + QStringLiteral(": ") + e.Message()
                       : e.Message());
        if (field)
            ShowField(field);
        return false;
    }

    // Codes 1 and 2 refuse in each case, 3 and 4 only in a strict read, and 5 and 6 show a message
    // but let the calculation go on. The default branch covers a structure with nothing to report.
    switch (p.Validate()) {
    case 1:
        ShowStatus(FabricWrongValueText(OutSideRelHum));
        ShowField(OutSideRelHum);
        return false;
    case 2:
        ShowStatus(FabricWrongValueText(InSideRelHum));
        ShowField(InSideRelHum);
        return false;
    case 3:
        ShowStatus(FabricText(QStringLiteral("IDS_NOLAYERSERR")));
        // MaterialButtonClick reads without strict, so that a structure still lacking layers can
        // show its remaining figures.
        return !strict;
    case 4: {
        // The layer is named and chosen, so that Módosít gives its thickness.
        const int layer = p.LayerWithoutThickness();
        ShowStatus(SafeFormat(FabricText(QStringLiteral("IDS_NOLAYERTHICKNESSERR")),
                              {p.Layers[size_t(layer)].GetName()}));
        // Only a strict read moves the selection and the focus to the faulty layer.
        if (strict) {
            SelectLayer(layer);
            QTreeWidgetItem *row = LayersList->topLevelItem(layer);
            LayersList->scrollToItem(row);
            ShowField(LayersList);
            // The chosen row in sight, where the list stands taller than the
            // page's visible part.
            const QRect at = LayersList->visualItemRect(row);
            // The row's rectangle is in the coordinates of the list's viewport, while
            // ensureVisible expects those of the scrolled page. The half width and the height
            // serve as margins around the row's centre.
            const QPoint centre = LayersList->viewport()->mapTo(m_ui->BodyLayoutWidget, at.center());
            m_ui->BodyLayoutScroll->ensureVisible(centre.x(), centre.y(), at.width() / 2, at.height());
            UpdateControlStates();
        }
        return !strict;
    }
    case 5:
        ShowStatus(FabricText(QStringLiteral("IDS_RSERR")));
        ShowField(Rse);
        // The message and the focus point to the resistance, but the read counts as successful and
        // the results are still shown.
        return true;
    case 6:
        ShowStatus(FabricText(QStringLiteral("IDS_RSERR")));
        ShowField(Rsi);
        return true;
    default:
        return true;
    }
}

// Displays the figures held in the panel, so Recalculate has to run first for them to match the
// edits. With rebuild the layer rows are made anew, otherwise they are refreshed in place when
// their number still fits.
void TPanelModifyForm::ShowResults(bool rebuild)
{
    Panel &p = EditedPanel;
    const qint16 type = p.Type.GetType();
    const ProjectContext context = CurrentProjectContext();
    // For type 26 the U-value line and the given U make way for dt and Pszi.
    const bool floorOnGround = type == 26;

    m_ui->Label19->setVisible(!floorOnGround);
    kCalculated->setVisible(!floorOnGround);
    kGived->setVisible(!floorOnGround);
    m_ui->Label25->setVisible(!floorOnGround);
    m_ui->Label26->setVisible(!floorOnGround);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Label56), static_cast<QWidget *>(dt),
                       static_cast<QWidget *>(m_ui->Label58), static_cast<QWidget *>(Pszi)})
        w->setVisible(floorOnGround);
    // Without layers or a total resistance no U was computed: no figure,
    // and no verdict against the requirement.
    const bool computed = !p.Layers.empty() && !p.Messages.Contains(CalcMessage::NoTotalResistance);
    kCalculated->setText(computed ? UValueText(p.CalculatedU)
                                        + (p.Type.IsLengthBased() ? QStringLiteral(" W/mK") : QStringLiteral(" W/m²K"))
                                  : QStringLiteral("-"));
    if (floorOnGround) {
        dt->setText(FabricNumberText(p.FloorISOdt, 3) + QStringLiteral(" m"));
        Pszi->setText(FabricNumberText(p.FloorISOPszi, 3) + QStringLiteral(" W/mK"));
    }

    QString requiredText;
    const float required = p.GetRequiredU(0, context.ProjektOptions, &requiredText);
    // Types 25 and 26 are judged by their average U once it is positive; before that, and for the
    // other types, the U of the layers counts.
    const bool average = (type == 25 || type == 26) && p.AverageU > 0;
    const float shown = average ? p.AverageU : p.kFromLayers;
    LayeredkCalculated->setText(computed ? UValueText(shown) + QStringLiteral(" W/m²K") : QStringLiteral("-"));
    QString hint = UValueText(shown);
    // The tooltip adds the U of the layers in brackets, since the label may show the average.
    if (type == 25 || type == 26)
        hint += QStringLiteral(" (") + UValueText(p.kFromLayers) + QLatin1Char(')');
    LayeredkCalculated->setToolTip(computed ? hint + QStringLiteral(" W/m²K") : QString());
    // Meeting the limit exactly is enough: with 0.24 required, 0.24 is green and 0.25 red. With no
    // requirement the colour stays normal and the limit shows a dash.
    SetLabelColour(LayeredkCalculated, computed && required > 0
                                           ? (required >= shown ? QColor(Qt::darkGreen) : QColor(Qt::red))
                                           : QColor());
    LayeredkLimit->setText(required > 0 ? requiredText : QStringLiteral("-"));

    // Once the structure has a list of thermal bridge modifiers, the surcharge comes from that
    // list: the field shows it and is locked.
    const bool corrected = !p.ThermalBridgeModifiers.empty();
    if (corrected) {
        SetFabricNumber(LayeredkModifier, p.LayeredkModifier, 4);
        // Changing the mode would otherwise call ValueChanged, which ends in ShowResults again.
        const QSignalBlocker block(LayeredkModifierMode);
        LayeredkModifierMode->setCurrentIndex(0);
    }
    LayeredkModifier->setEnabled(!corrected);
    LayeredkModifierMode->setEnabled(!corrected);

    // Type 33 shows no damping factor and no delay, and their captions go with them.
    const bool damping = type != 33;
    for (QWidget *w : {static_cast<QWidget *>(DampFactor), static_cast<QWidget *>(Delay),
                       static_cast<QWidget *>(m_ui->Label22), static_cast<QWidget *>(m_ui->Label23)})
        w->setVisible(damping);
    DampFactor->setText(FabricNumberText(p.DampFactor, 4));
    Delay->setText(FabricNumberText(p.Delay, 3) + QStringLiteral(" h"));
    const bool dampingFailed = p.Messages.Contains(CalcMessage::PeriodicDampingFailed);
    MarkRed(DampFactor, dampingFailed);
    MarkRed(Delay, dampingFailed);

    Mass->setText(FabricNumberText(p.Mass, 4) + QStringLiteral(" kg/m²"));
    // An internal structure has a second storage figure, shown after a slash.
    const bool internal = p.Type.IsInternal();
    HeatMass->setText(FabricNumberText(p.HeatMass, 4)
                      + (internal ? QStringLiteral("/") + FabricNumberText(p.HeatMass2, 4) : QString())
                      + QStringLiteral(" kg/m²"));
    HeatCapacity->setText(FabricNumberText(p.HeatCapacity, 4)
                          + (internal ? QStringLiteral("/") + FabricNumberText(p.HeatCapacity2, 4) : QString())
                          + QStringLiteral(" kJ/m²K"));
    const bool storageFailed = p.Messages.Contains(CalcMessage::NoHeatStorageData);
    MarkRed(HeatMass, storageFailed);
    MarkRed(HeatCapacity, storageFailed);
    const bool floor = p.Type.IsFloor();
    m_ui->Label27->setVisible(floor);
    FloorHeatAbsorb->setText(floor ? FabricNumberText(p.FloorHeatAbsorb, 4) + QLatin1Char(' ') + p.GetFloorWarmthText()
                                   : QString());
    MarkRed(FloorHeatAbsorb, floor && p.Messages.Contains(CalcMessage::NoHeatAbsorptionData));

    // Without layers there is no surface temperature to show.
    if (p.Type.IsExternal() && p.Type.IsMassive() && p.OutSideTemp < p.InSideTemp && !p.Layers.empty()) {
        // Used in the caption of the surface temperature; -15 stands in when the project has no
        // options.
        const float te = context.ProjektOptions ? context.ProjektOptions->Heating.OutSideTemp : -15.0f;
        SurfaceTemperature->setText(FabricNumberText(p.DesignSurfaceTemp, 3) + QStringLiteral(" °C, ")
                                    + QString::number(double(GetDesignSurfaceRelHum(p)), 'f', 0) + QStringLiteral(" %"));
        // The caption is put together from two language texts with the design temperature between
        // them.
        Label28->setText(FabricText(QStringLiteral("IDS_SURFACETEMPERATURE")) + FabricNumberText(te, 3) + FabricText(QStringLiteral("IDS_SURFACETEMPERATURE+1")));
        Label28->show();
    } else {
        SurfaceTemperature->clear();
        Label28->hide();
    }

    ThicknessSum->setText(FabricNumberText(p.GetTotalThickness(), 3) + QStringLiteral(" cm"));

    // Without a tilt of its own the list displays the type's default: the last entry for a
    // horizontal surface, the first for the rest. ReadControls does not take it into the panel in
    // this state.
    if (!ExtendedGradient->isChecked()) {
        const QSignalBlocker block(Gradient);
        Gradient->setCurrentIndex(p.Type.IsHorizontalSurface() ? Gradient->count() - 1 : 0);
    }

    // The temperature difference over the total resistance: 20 and -5 °C over 5 m²K/W give 5 W/m².
    // The direction is dropped, and a resistance of 0 gives 0 instead of a division by zero.
    const float heatFlux = p.TotalR > 0 ? std::fabs(p.InSideTemp - p.OutSideTemp) / p.TotalR : 0.0f;
    HeatingCurrentDensity->setText(FabricNumberText(heatFlux, 4) + QStringLiteral(" W/m²"));
    // The partial pressure is the saturation pressure times the relative humidity: 2340 Pa at 50 %
    // gives 1170 Pa. The vapour flow below comes from the difference of the two sides.
    const double inside = double(CalcSaturationPressure(p.InSideTemp)) * p.InSideRelHum / 100.0;
    const double outside = double(CalcSaturationPressure(p.OutSideTemp)) * p.OutSideRelHum / 100.0;
    const float vapourFlux = p.TotalVapourResistance > 0 ? float(std::fabs(inside - outside) / p.TotalVapourResistance) : 0.0f;
    SteamCurrentDensity->setText(FabricNumberText(vapourFlux, 4) + QStringLiteral(" · 10⁻⁶ g/m²s"));

    FillLayerList(rebuild);

    // Without its type a structure has no surface resistances to count with
    // (a new one holds 0 for both): no U is shown until the type is chosen,
    // and the status line asks for it.
    if (p.HasUnsetType()) {
        kCalculated->setText(QStringLiteral("-"));
        LayeredkCalculated->setText(QStringLiteral("-"));
        LayeredkCalculated->setToolTip(QString());
        SetLabelColour(LayeredkCalculated, QColor());
        // A refused field is reported first; the request for a type waits until the line is free.
        if (StatusBar->text().isEmpty())
            ShowStatus(FabricText(QStringLiteral("IDS_NOPANELTYPEERR")));
    }

    // The messages of the calculation come last, after a refusal of ReadControls and the request
    // for a type.
    if (StatusBar->text().isEmpty())
        ShowStatus(GetMessageLine(p, Program().ProgramOptions));
}

// A refresh in place keeps the chosen layer. After a rebuild the selection is left to the caller,
// as the layers may have moved.
void TPanelModifyForm::FillLayerList(bool rebuild)
{
    EditedPanel.RenumberLayers();
    // Writing the rows fires itemChanged, which would otherwise be taken for a renamed layer. The
    // flag has to be reset on each way out.
    m_filling = true;
    const int selected = SelectedLayer();
    const bool renew = !rebuild && LayersList->topLevelItemCount() == int(EditedPanel.Layers.size());
    FillLayerRows(LayersList, EditedPanel.Layers, rebuild);
    ShowColumnsWholeUpTo(LayersList, LambdaColumnID);
    if (renew) {
        // Restoring the same choice must not fire itemSelectionChanged, which would run
        // UpdateControlStates in the middle of the refresh.
        const QSignalBlocker block(LayersList);
        SelectLayer(selected);
    }
    m_filling = false;
}

// Sets what is visible and enabled from the panel's type, the check boxes and the chosen layer,
// and changes nothing in the panel. ReadControls asks for this visibility, so after a change of
// type this has to run before the read.
void TPanelModifyForm::UpdateControlStates()
{
    const Panel &p = EditedPanel;
    const int layer = SelectedLayer();
    const int count = int(p.Layers.size());
    for (QAction *a : {ModifyAction, RenameAction, CopyAction, DeleteAction})
        a->setEnabled(layer >= 0);
    // The first layer cannot go up and the last cannot go down: of three layers, index 0 has only
    // down and index 2 only up.
    MoveUpAction->setEnabled(layer > 0);
    MoveDownAction->setEnabled(layer >= 0 && layer < count - 1);

    // The diagram needs at least one layer and the calculation switched on.
    DiagramButton->setEnabled(count > 0 && WithDiagramCalc->isChecked());
    SimpleDiagramCalc->setEnabled(WithDiagramCalc->isChecked());
    WithCalcReport->setEnabled(WithDiagramCalc->isChecked());
    Gradient->setEnabled(ExtendedGradient->isChecked());

    const bool earth = p.Type.IsEarthContact();
    for (QWidget *w : {static_cast<QWidget *>(FloorLevel), static_cast<QWidget *>(m_ui->FloorLevelLabel),
                       static_cast<QWidget *>(m_ui->FloorLevelUnit)})
        w->setVisible(earth);

    // Types 25 and 26 are tested first, so they get the ground page whatever the other tests would
    // say. A type that fits none of them hides the page area.
    const qint16 type = p.Type.GetType();
    QWidget *page = nullptr;
    if (type == 25 || type == 26)
        page = ISOTabSheet;
    else if (p.Type.IsInternal())
        page = InsideTabSheet;
    else if (p.Type.IsOriented())
        page = OutsideTabSheet;
    PageControl1->setVisible(page != nullptr);
    if (page) {
        // Only the page shown counts for the page area's height (its tabs
        // are never shown), so that the layers list keeps the rest.
        SetPageShown(PageControl1, page, true);
        // The wanted page is shown before it becomes current and the others are hidden after it,
        // so the current page is not the one being hidden.
        PageControl1->setCurrentWidget(page);
        for (QWidget *sheet : {ISOTabSheet, InsideTabSheet, OutsideTabSheet}) {
            sheet->setSizePolicy(QSizePolicy::Preferred, sheet == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
            if (sheet != page)
                SetPageShown(PageControl1, sheet, false);
        }
    }
    // The ground page serves both types, each with its own part of it.
    EarthWallPanel->setVisible(type == 25);
    IsolationGroupBox->setVisible(type == 26);
    ISOFloorPanel->setVisible(type == 26);

    // The fields are greyed rather than hidden while their box is off; ReadControls tests the same
    // boxes.
    TOthersideTempFrame1->SetInputsEnabled(p.Type.IsInternal() && ExtendedInside->isChecked());
    const bool outer = p.Type.IsOriented() && ExtendedOutside->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Label73), static_cast<QWidget *>(m_ui->Label72),
                       static_cast<QWidget *>(MSZWall), static_cast<QWidget *>(Absorption),
                       static_cast<QWidget *>(Emission)})
        w->setEnabled(outer);
}

// The project context is fetched for each calculation, so changed project options take effect with
// the next one.
void TPanelModifyForm::Recalculate()
{
    CalculateU(EditedPanel, CurrentProjectContext());
}

void TPanelModifyForm::dUButtonClick()
{
    // The chosen factor as a per cent surcharge.
    const FabricTablePickers &pickers = FabricPickers();
    // The picker is a function set from elsewhere and may be unset; then the user is told and
    // nothing changes.
    if (!pickers.dUTable) {
        ShowFabricPickerMissing(this);
        return;
    }
    float factor = 0;
    if (!pickers.dUTable(this, factor))
        return;
    // The table gives a fraction and the field takes per cent: 0.05 becomes 5.
    SetFabricNumber(kModifier, factor * 100.0f, 3);
    kModifierMode->setCurrentIndex(1);
    // Called directly because setting the text does not count as finished editing, and the mode
    // may have been per cent already, which fires no signal.
    ValueChanged();
}

void TPanelModifyForm::MSZWallClick()
{
    const FabricTablePickers &pickers = FabricPickers();
    if (!pickers.AbsorptionTable) {
        ShowFabricPickerMissing(this);
        return;
    }
    float absorption = 0;
    float emission = 0;
    if (!pickers.AbsorptionTable(this, absorption, emission))
        return;
    // Only the edits are filled; the panel gets the values with the next ReadControls.
    SetFabricNumber(Absorption, absorption, 3);
    SetFabricNumber(Emission, emission, 3);
}

// A refused read skips the calculation, so the last good figures stay beside the error message.
// The control states follow in both cases, as a check box may have changed.
void TPanelModifyForm::ValueChanged()
{
    if (!Ready)
        return;
    if (ReadControls(true)) {
        Recalculate();
        ShowResults(false);
    }
    UpdateControlStates();
}

// The new type goes into the panel first, then its defaults into the edits, then the visible
// fields are chosen, and only then are the controls read. The read carries the defaults from the
// edits into the panel.
void TPanelModifyForm::TypeChanged()
{
    if (!Ready)
        return;
    const qint16 type = SelectedPanelType(PanelTypes);
    // Choosing the present type again, or no type, must not ask about the resistances or overwrite
    // them.
    if (type < 0 || type == EditedPanel.Type.GetType())
        return;
    Panel &p = EditedPanel;
    // Resistances never given (a new structure's 0 and 0) are the type's
    // defaults without a question: there is nothing of the user's to keep.
    const bool resistancesGiven = p.Rse != 0 || p.Rsi != 0;
    // The default resistances depend on the type, so it is set before they are asked for.
    p.Type.Set(type);
    TProgramOptions *options = Program().ProgramOptions;
    float rse = 0;
    float rsi = 0;
    // The user is asked only when there are values to lose and program options to ask through. On
    // a refusal SetDefaultSurfaceResistances is not called, and the edits keep their texts.
    if ((!resistancesGiven || !options || options->ConfirmAlphaOverwrite()) && p.SetDefaultSurfaceResistances(rse, rsi)) {
        SetFabricNumber(Rsi, rsi, 3);
        SetFabricNumber(Rse, rse, 3);
    }
    // A horizontal structure whose y is still 0 gets 1.
    if (p.Type.IsHorizontal() && p.y == 0)
        y->setText(QStringLiteral("1"));
    // While there are no layers, the type decides whether the diagram calculation starts switched
    // on; with layers the user's choice stays.
    if (p.Layers.empty())
        WithDiagramCalc->setChecked(!p.Type.IsEarthContact());
    // The controls of the new kind show before they are read.
    UpdateControlStates();
    if (ReadControls(true))
        Recalculate();
    // Runs even after a refused read, since the type alone changes which figures are shown.
    ShowResults(false);
    UpdateControlStates();
}

void TPanelModifyForm::ModifyActionExecute()
{
    const int i = SelectedLayer();
    if (i < 0)
        return;
    // The layer's dialog works on a copy, so cancelling it leaves the structure as it was.
    Layer copy = Layer::CreateFromMaterial(EditedPanel.Layers[size_t(i)]);
    if (!copy.Modify(this))
        return;
    EditedPanel.Layers[size_t(i)].Assign(copy);
    // ReadControls is not called on this path, so the old message is cleared here to let
    // ShowResults write a new one.
    ShowStatus(QString());
    Recalculate();
    ShowResults(false);
    UpdateControlStates();
}

void TPanelModifyForm::MoveLayer(int from, int to)
{
    EditedPanel.SwapLayers(from, to);
    if (ReadControls(true)) {
        Recalculate();
        ShowResults(true);
    }
    // The rebuilt list has no selection. Choosing the layer at its new place lets the user go on
    // moving it with the same key.
    SelectLayer(to);
    LayersList->setFocus();
    UpdateControlStates();
}

void TPanelModifyForm::MoveUpActionExecute()
{
    const int i = SelectedLayer();
    if (i > 0)
        MoveLayer(i, i - 1);
}

void TPanelModifyForm::MoveDownActionExecute()
{
    const int i = SelectedLayer();
    if (i >= 0 && i < int(EditedPanel.Layers.size()) - 1)
        MoveLayer(i, i + 1);
}

// editItem opens the editor although the list has no edit triggers. The typed name comes back
// through itemChanged to LayersListEdited.
void TPanelModifyForm::RenameActionExecute()
{
    const int i = SelectedLayer();
    if (i >= 0)
        LayersList->editItem(LayersList->topLevelItem(i), 0);
}

// EditCancelled tells the helper that the edit was given up; reject sets it while it closes the
// editor.
void TPanelModifyForm::LayersListEdited(QTreeWidgetItem *row)
{
    TakeLayerNameEdit(LayersList, row, EditedPanel.Layers, EditCancelled);
}

void TPanelModifyForm::CopyActionExecute()
{
    const int i = SelectedLayer();
    if (i < 0)
        return;
    const Layer copy = Layer::CreateFromMaterial(EditedPanel.Layers[size_t(i)]);
    // The copy goes in at the index of the chosen layer, and this index is chosen again below.
    EditedPanel.InsertLayer(i, copy);
    // The rows must match the layers before the strict read, which looks up a row by layer index
    // when a thickness is missing.
    FillLayerList(true);
    if (ReadControls(true))
        Recalculate();
    ShowResults(true);
    SelectLayer(i);
    LayersList->setFocus();
    UpdateControlStates();
}

void TPanelModifyForm::DeleteActionExecute()
{
    const int i = SelectedLayer();
    // If the panel refuses to delete the layer, nothing is recalculated and only the focus returns
    // to the list.
    if (i >= 0 && EditedPanel.DeleteLayer(i)) {
        if (ReadControls(true))
            Recalculate();
        ShowResults(true);
        const int count = int(EditedPanel.Layers.size());
        // The selection stays at the same place or moves to the new last layer: deleting index 2
        // of three gives min(2, 1) = 1. An empty list gives -1.
        SelectLayer(count == 0 ? -1 : std::min(i, count - 1));
        UpdateControlStates();
    }
    LayersList->setFocus();
}

void TPanelModifyForm::ClickHeader()
{
    // Rows are made anew only when the column settings were changed, because their texts are built
    // for the columns of the layout.
    if (LayersList->Header()->ChangeColumnsPropertis())
        FillLayerList(true);
}

void TPanelModifyForm::MaterialButtonClick()
{
    {
        TSelectLayersForm chooser(this, EditedPanel, m_materials);
        // The chooser is given the edited panel itself and its result is not looked at, so what it
        // changed there counts however it was closed.
        RunFabricDialog(chooser);
    }
    // The chooser may have turned the order of the layers. The buttons must follow before the
    // read, which would otherwise write their old state back into Ordering.
    Ready = false;
    (EditedPanel.Ordering == 1 ? ReverseOrder : NormalOrder)->setChecked(true);
    Ready = true;
    // Not strict, so the results also show for a structure without layers or with a layer still
    // lacking its thickness.
    if (ReadControls(false)) {
        Recalculate();
        ShowResults(true);
    }
    UpdateControlStates();
}

void TPanelModifyForm::DiagramButtonClick()
{
    // The diagram is built from the panel as it was last read and calculated.
    ShowPanelDiagram(EditedPanel, this);
}

void TPanelModifyForm::Button1Click()
{
    // The modifiers are edited on a copy of the panel, which is taken over only on OK.
    Panel copy(EditedPanel);
    TThermalBridgeModifierForm form(this, copy);
    if (!RunFabricDialog(form))
        return;
    // When the last modifier was removed, the field still shows the old surcharge, and
    // ValueChanged would read it back into the panel. A structure that had no modifiers before
    // keeps the surcharge the user typed.
    if (form.InitialCount > 0 && copy.ThermalBridgeModifiers.empty())
        LayeredkModifier->setText(QStringLiteral("0"));
    EditedPanel.Assign(copy);
    ValueChanged();
}

void TPanelModifyForm::InsideSpeedButtonClick()
{
    // The pickers offer what the language lists; a list it lacks is named
    // missing instead.
    const QStringList groups = FabricTextList(QStringLiteral("IDS_INSIDEAIRGROUP+"));
    if (groups.isEmpty()) {
        ShowStatus(FabricTableMissingText({FabricText(QStringLiteral("IDS_INSIDEAIRTABLENAME"))}));
        return;
    }
    // The picker is placed by the screen position and height of the temperature edit.
    const QRect at(InSideTemp->mapToGlobal(QPoint(0, 0)), InSideTemp->size());
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateAt(this, at.height(), at.top(), at.left());
    for (qsizetype n = 0; n < groups.size(); ++n) {
        auto *node = new QTreeWidgetItem(picker->TreeView, {groups[n]});
        // Data 0 marks a group and 1 a choice. The items of group n come from a text list that
        // carries n in its key.
        TTreeForComboForm::SetNodeData(node, 0);
        for (const QString &item : FabricTextList(QStringLiteral("IDS_INSIDEAIRITEMS%1+").arg(n)))
            TTreeForComboForm::SetNodeData(new QTreeWidgetItem(node, {item}), 1);
    }
    if (picker->exec() != QDialog::Accepted)
        return;
    QString temperature;
    QString humidity;
    if (SplitInsideAirChoice(picker->SelectedText, temperature, humidity)) {
        // A choice that cannot be split leaves both edits as they were.
        InSideRelHum->setText(humidity);
        InSideTemp->setText(temperature);
    }
}

void TPanelModifyForm::EarthLambdaSpeedButtonClick()
{
    const QStringList items = FabricTextList(QStringLiteral("IDS_EARTHTYPEITEMS+"));
    if (items.isEmpty()) {
        ShowStatus(FabricTableMissingText({FabricText(QStringLiteral("IDS_EARTHTYPETABLENAME"))}));
        return;
    }
    const QRect at(EarthLambda2->mapToGlobal(QPoint(0, 0)), EarthLambda2->size());
    std::unique_ptr<TTreeForComboForm> picker = TTreeForComboForm::CreateAt(this, at.height(), at.top(), at.left());
    // A flat list: each row is a choice, so all of them get the data 1.
    for (const QString &item : items)
        TTreeForComboForm::SetNodeData(new QTreeWidgetItem(picker->TreeView, {item}), 1);
    if (picker->exec() != QDialog::Accepted)
        return;
    const QString value = EarthLambdaOfChoice(picker->SelectedText);
    if (!value.isEmpty())
        EarthLambda2->setText(value);
}

void TPanelModifyForm::WallFloorPsziButtonClick()
{
    TWallFloorPsziForm form(this);
    if (RunFabricDialog(form))
        WallFloorPszi->setText(FabricNumberText(form.Value, 3));
}

// Checks what only a finished structure must have, such as a type and the ground data of types 25
// and 26, and closes after a last calculation. Each refusal leaves the dialog open with its
// message.
void TPanelModifyForm::OKClick()
{
    // While a layer's name is being edited, OK only ends that edit and keeps the name; a second
    // press closes the dialog.
    if (QLineEdit *editor = NameEditor(LayersList)) {
        EndNameEdit(LayersList, editor, true);
        LayersList->setFocus();
        return;
    }
    if (!ReadControls(true))
        return;
    const Panel &p = EditedPanel;
    // The list is asked here, since without a choice in it TypeChanged has not set a type.
    if (SelectedPanelType(PanelTypes) < 0) {
        ShowStatus(FabricText(QStringLiteral("IDS_NOPANELTYPEERR")));
        return;
    }
    const auto refuse = [this](QLineEdit *edit) {
        ShowStatus(FabricWrongValueText(edit));
        ShowField(edit);
    };
    // The negated test refuses 0 and NaN as well: -1.5 passes, 0 does not.
    if (p.Type.IsEarthWall() && !(p.FloorLevel < 0)) {
        // The wall stands in the ground: the message says what it takes.
        refuse(FloorLevel);
        // Replaces the short message just set by refuse, while the focus it gave stays.
        ShowStatus(FabricWrongValueText(FloorLevel) + QLatin1Char(' ') +
                   FabricText(QStringLiteral("IDS_EARTHWALLFLOORLEVELRANGE")));
        return;
    }
    if (p.Type.GetType() == 26) {
        // A floor more than 0.5 above the ground needs the U of its plinth wall, a lower one the
        // width of the foundation: 0.6 asks for the first, exactly 0.5 for the second.
        if (p.FloorLevel > 0.5f) {
            if (!(p.PlinthWallU > 0)) {
                refuse(PlinthWallU);
                return;
            }
        } else if (!(p.BaseWidth > 0)) {
            refuse(FundationWidth2);
            return;
        }
        // Only the first correction mode needs the wall-floor value; the second one works with L2D
        // and its fields.
        if (p.ISOCorrectionMode == 0 && !(p.WallFloorPszi > 0)) {
            refuse(WallFloorPszi);
            return;
        }
    }
    // The last read may have taken in edits that start no calculation of their own, so the results
    // are renewed before the caller gets the panel.
    Recalculate();
    accept();
}

void TPanelModifyForm::CancelClick()
{
    // Goes through the same override as Escape, so both ask the same question.
    reject();
}

// Escape and closing the window arrive here too. An open name editor is given up first, and only a
// further call asks about leaving the dialog.
void TPanelModifyForm::reject()
{
    if (QLineEdit *editor = NameEditor(LayersList)) {
        // Set before the editor closes, so that a change reported while it closes is known as
        // cancelled.
        EditCancelled = true;
        EndNameEdit(LayersList, editor, false);
        // The editor closed without a change, so nothing took the flag.
        EditCancelled = false;
        LayersList->setFocus();
        return;
    }
    if (ConfirmDialogCancel())
        QDialog::reject();
}
