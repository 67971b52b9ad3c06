/*
 * Edits one boundary in place through a dialog whose pages follow the boundary's kind. The
 * constructor fills the controls from the boundary and connects the signals last; ApplyTypeLayout
 * then decides what is shown, enabled or read-only whenever the kind or tilt changes. Some edits
 * reach the boundary at once (sizes, direction, tilt, diffuse factor), because the window
 * calculation, the shading frames and the irradiance display work on it; the rest wait for
 * ReadControls, which OK runs. Both the fill and ReadControls branch on the kind in the same way,
 * so a new field needs its place in each.
 */
#include "BoundaryModifyForm.h"
#include "ui_BoundaryModifyForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include "BoundaryIrradiance.h"
#include "BoundaryPickers.h"
#include "FloorBoundaryModifyForm.h"

#include "ui/structures/boundaries/BoundaryFormSupport.h"
#include "ui/structures/boundaries/CoveringFrames.h"

#include "climate/ClimateContext.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/GlassTableForm.h"
#include "ui/fabric/KuTableForm.h"
#include "ui/fabric/OthersideTempFrame.h"
#include "ui/fabric/WallFloorPsziForm.h"
#include "ui/fabric/WindowCalcFrame.h"
#include "model/rooms/Boundary.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormPlacement.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "storage/ProgramOptions.h"
#include "core/FloatFormat.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Number(float value, int digits)
{
    return FabricNumberText(value, digits);
}

QString Fixed1(float value)
{
    return DisplayFixed(double(value), 1);
}

// Null entries are skipped, so a list may name widgets that do not exist.
void Enable(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        if (w)
            w->setEnabled(on);
}

// Gives the holder a layout without margins when it has none yet, so the frame fills it; a layout
// that is already there is used as it stands.
void PutIn(QWidget *holder, QWidget *child)
{
    auto *layout = holder->layout();
    if (!layout) {
        layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(child);
}

// The height the shading page shows whole at, and what a window frame and a
// desktop panel take of the screen's height.
constexpr int BoundaryDialogHeight = 680;
constexpr int BoundaryDialogFrame = 48;

} // namespace

TBoundaryModifyForm::TBoundaryModifyForm(QWidget *owner, Boundary &boundary, qint16 roomCompass)
    : QDialog(owner), m_ui(new Ui::TBoundaryModifyForm), m_boundary(boundary)
{
    // Everything below needs the widgets that setupUi creates. The public members are plain copies
    // of its pointers, which makes the controls reachable while m_ui stays private; Qt's
    // parent-child tree owns the widgets themselves.
    m_ui->setupUi(this);
    Type = m_ui->Type;
    x = m_ui->x;
    y = m_ui->y;
    db = m_ui->db;
    MinA = m_ui->MinA;
    k = m_ui->k;
    dUtb = m_ui->dUtb;
    MinALabel = m_ui->MinALabel;
    kLabel = m_ui->kLabel;
    kUnit = m_ui->kUnit;
    dUtbTable = m_ui->dUtbTable;
    GroupBox1 = m_ui->GroupBox1;
    Compass = m_ui->Compass;
    Gradient = m_ui->Gradient;
    CompassImage = m_ui->CompassImage;
    GradientImage = m_ui->GradientImage;
    TOthersideTempFrame1 = m_ui->TOthersideTempFrame1;
    PageControl1 = m_ui->PageControl1;
    WallSheet = m_ui->WallSheet;
    WindowSheet = m_ui->WindowSheet;
    FloorTabSheet2 = m_ui->FloorTabSheet2;
    WindowCalcTabSheet = m_ui->WindowCalcTabSheet;
    CoveringTabSheet = m_ui->CoveringTabSheet;
    DampFactor = m_ui->DampFactor;
    Delay = m_ui->Delay;
    Rsi = m_ui->Rsi;
    Mass = m_ui->Mass;
    HeatMass = m_ui->HeatMass;
    Absorption = m_ui->Absorption;
    Emission = m_ui->Emission;
    MSZWall = m_ui->MSZWall;
    GlassRatio = m_ui->GlassRatio;
    NightPlusR = m_ui->NightPlusR;
    ShadowFactorWinter = m_ui->ShadowFactorWinter;
    Nu = m_ui->Nu;
    g = m_ui->g;
    ShadowFactor = m_ui->ShadowFactor;
    SunFactor = m_ui->SunFactor;
    ShadowMode = m_ui->ShadowMode;
    GlassModeNu = m_ui->GlassModeNu;
    GlassModeg = m_ui->GlassModeg;
    kuTableButton = m_ui->kuTableButton;
    ShadowTableButton = m_ui->ShadowTableButton;
    ISOFloorGroupBox = m_ui->ISOFloorGroupBox;
    ISOWallGroupBox = m_ui->ISOWallGroupBox;
    z2 = m_ui->z2;
    PlinthWallU = m_ui->PlinthWallU;
    EarthLambda = m_ui->EarthLambda;
    dt = m_ui->dt;
    Pszi = m_ui->Pszi;
    WallFloorPszi = m_ui->WallFloorPszi;
    z = m_ui->z;
    WallFloorPsziButton = m_ui->WallFloorPsziButton;
    IDiffFactor = m_ui->IDiffFactor;
    SunIntensity = m_ui->SunIntensity;
    QTotal = m_ui->QTotal;
    IWinter = m_ui->IWinter;
    ISummer = m_ui->ISummer;
    TestButton = m_ui->TestButton;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;

    // These frames are built in code and laid into empty holders of the form. They have to exist
    // before TranslateForm runs over the dialog and before any record is handed to them.
    OtherSide = new TOthersideTempFrame(TOthersideTempFrame1);
    PutIn(TOthersideTempFrame1, OtherSide);
    WindowCalcFrame = new TWindowCalcFrame(m_ui->WindowCalcHolder);
    WindowCalcFrame->setObjectName(QStringLiteral("WindowCalcFrame"));
    PutIn(m_ui->WindowCalcHolder, WindowCalcFrame);
    CoveringSides = new TCoveringFrame(m_ui->CoveringSidesHolder);
    CoveringSides->setObjectName(QStringLiteral("CoveringSides"));
    PutIn(m_ui->CoveringSidesHolder, CoveringSides);
    FarCovering = new TFarCoveringFrame(m_ui->FarCoveringHolder);
    FarCovering->setObjectName(QStringLiteral("FarCovering"));
    PutIn(m_ui->FarCoveringHolder, FarCovering);
    QFont bold = StatusBar->font();
    bold.setBold(true);
    StatusBar->setFont(bold);
    StatusBar->setStyleSheet(QStringLiteral("color: red"));

    // 1. The test button only under the debug flag; the texts.
    TestButton->setVisible(IsDebugFlagSet(QStringLiteral("TestMenuItem")));
    TranslateForm(Languages(), this);
    // The captions and the units line up in columns of the form's widths.
    WidenLabelColumn(this, 190);
    WidenLabelColumn(this, 50);
    // Taken after the translation, so that ApplyTypeLayout puts back the translated caption when
    // the kind changes from an earth-contact one to another.
    m_xCaption = m_ui->xLabel->text();

    // 2. The window calculation edits the boundary's record and gives its
    // results to the boundary and to the U, g and glass-ratio edits.
    WindowCalcFrame->SetupRecord(
        &m_boundary.WindowCalc, [this] { m_boundary.ApplyWindowCalc(); }, StatusBar, k, g, GlassRatio, GlassModeg);

    // 3.-4. Kind and sizes.
    const PanelType type = m_boundary.Type;
    FillPanelTypeCombo(Type, int(std::size(PanelTypeOrder)), type.GetType());
    x->setText(Number(m_boundary.x, 6));
    y->setText(Number(m_boundary.y, 6));
    db->setText(QString::number(m_boundary.NumOf));
    k->setText(Number(m_boundary.U, 5));
    // One edit serves two fields: the area A of a length-based kind, or MinA of the others.
    // ReadControls makes the same choice when it writes back.
    MinA->setText(Number(type.IsLengthBased() ? m_boundary.A : m_boundary.MinA, 6));

    // 5. Ground data.
    if (type.GetType() == 26) {
        EarthLambda->setText(Number(m_boundary.FEarthLambda, 4));
        dt->setText(Number(m_boundary.Fdt, 4));
        Pszi->setText(Number(m_boundary.FPszi, 4));
        WallFloorPszi->setText(Number(m_boundary.WallFloorPszi, 4));
        // Floorz also has two edits: z2 here for code 26 and z for code 25. Each stands in its own
        // group box, and ApplyTypeLayout shows one of the two.
        z2->setText(Number(m_boundary.Floorz, 4));
        PlinthWallU->setText(Number(m_boundary.PlinthWallU, 4));
    } else if (type.GetType() == 25) {
        z->setText(Number(m_boundary.Floorz, 4));
    }

    // 6.-7. Direction, tilt and the other side.
    FillCompassCombo(Compass, m_boundary.Compass, roomCompass);
    FillGradientCombo(Gradient, m_boundary.Gradient);
    ShowCompassPicture(CompassImage, m_boundary);
    ShowGradientPicture(GradientImage, m_boundary);
    OtherSide->LoadFrom(&m_boundary.OverSideTemp);

    // 8.-9. Mass and outer surface.
    if (type.IsMassive()) {
        DampFactor->setText(Number(m_boundary.DampFactor, 4));
        Delay->setText(Number(m_boundary.Delay, 4));
        Rsi->setText(Number(m_boundary.Rsi, 4));
        Mass->setText(Number(m_boundary.Mass, 4));
        HeatMass->setText(Number(m_boundary.HeatMass, 4));
    }
    // ReadControls and ApplyTypeLayout test this same condition; where it fails the edits stay
    // empty and are neither enabled nor read.
    if (type.IsOriented() && !type.IsGlazed() && !type.IsLinearBridge()) {
        Absorption->setText(Number(m_boundary.Absorption, 3));
        Emission->setText(Number(m_boundary.Emission, 3));
    }

    // 10.-11. The glazing lists and the far shading.
    for (int n = 0; n < 3; ++n) {
        SunFactor->addItem(Languages().TextOrKey(QStringLiteral("IDS_SUNFACTOR+%1").arg(n)));
        ShadowMode->addItem(Languages().TextOrKey(QStringLiteral("IDS_SHADOWMODES+%1").arg(n)));
    }
    SunFactor->setCurrentIndex(0);
    ShadowMode->setCurrentIndex(0);
    FarCovering->Setup(&m_boundary, &BoundaryDialogCoveringChanged, this);

    // 12. Glazing and near shading.
    if (type.IsOriented() && type.IsGlazed()) {
        GlassRatio->setText(Number(m_boundary.GlassRatio, 4));
        NightPlusR->setText(Number(m_boundary.FNightPlusR, 4));
        ShadowFactorWinter->setText(Number(m_boundary.FShadowFactorWinter, 4));
        ShadowFactor->setText(Number(m_boundary.ShadowFactor, 4));
        IDiffFactor->setText(Number(m_boundary.IDiffFactor, 4));
        // A stored value outside 0 to 2 shows as no selection. ReadControls turns the index -1
        // into 0, so a stored 5 appears blank and becomes 0 on OK unless the user picks an entry.
        SunFactor->setCurrentIndex(m_boundary.SunFactor >= 0 && m_boundary.SunFactor < 3 ? m_boundary.SunFactor : -1);
        ShadowMode->setCurrentIndex(m_boundary.ShadowMode >= 0 && m_boundary.ShadowMode < 3 ? m_boundary.ShadowMode
                                                                                            : -1);
        (m_boundary.GlassMode == 1 ? GlassModeg : GlassModeNu)->setChecked(true);
        Nu->setText(Number(m_boundary.GetGlassFactor(), 4));
        g->setText(Number(m_boundary.GetGlassgValue(), 4));
        // Called by hand because the radio buttons are not connected yet; it sets which of the two
        // glass values can be edited.
        GlassModeClick();
        // The boundary's sides are brought up to date first, then the frame is set up on them.
        m_boundary.UpdateCoveringSides();
        CoveringSides->Setup(&m_boundary, true, true, &BoundaryDialogCoveringChanged, this);
        FarCovering->ShowValues();
    }

    // 13.-14.
    if (!type.IsLengthBased())
        dUtb->setText(Number(m_boundary.dUtb, 4));
    if (type.IsGlazed())
        WindowCalcFrame->ReadAndCalculate();
    // Takes the kind from the combo and the calculated state from the window record, so both must
    // be filled by now.
    ApplyTypeLayout();
    // Opens CompassChange and GradientChange, which return at once until this is set.
    m_ready = true;
    if (type.IsOriented() && type.IsGlazed())
        ShadowRecalc();

    // Connected only now, so that filling the controls above runs none of these handlers on a
    // half-filled form.
    connect(Type, &QComboBox::currentIndexChanged, this, [this] { TypeChange(); });
    connect(Compass, &QComboBox::currentTextChanged, this, [this] { CompassChange(); });
    connect(Gradient, &QComboBox::currentTextChanged, this, [this] { GradientChange(); });
    connect(GlassModeNu, &QRadioButton::clicked, this, [this] { GlassModeClick(); });
    connect(GlassModeg, &QRadioButton::clicked, this, [this] { GlassModeClick(); });
    connect(MSZWall, &QPushButton::clicked, this, [this] { MSZWallClick(); });
    connect(kuTableButton, &QPushButton::clicked, this, [this] { kuTableButtonClick(); });
    connect(ShadowTableButton, &QPushButton::clicked, this, [this] { ShadowTableButtonClick(); });
    connect(dUtbTable, &QToolButton::clicked, this, [this] { dUtbTableClick(); });
    connect(WallFloorPsziButton, &QToolButton::clicked, this, [this] { WallFloorPsziButtonClick(); });
    connect(TestButton, &QPushButton::clicked, this, [this] { TestButtonClick(); });
    // The sizes may have changed while another page was in front, so the shading page is refreshed
    // each time it is entered.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == CoveringTabSheet)
            CoveringTabSheetEnter();
    });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
    // These edits are taken over when they lose the focus, not at each keystroke; a half-typed
    // number would otherwise start the calculations.
    for (QLineEdit *edit : {x, y, IDiffFactor})
        edit->installEventFilter(this);
    // A label has no click signal, so the press is caught in eventFilter.
    CompassImage->installEventFilter(this);
    // The pages scroll downwards only: each is as wide as its content (the
    // shading page's sides, picture and chart side by side). On a small
    // screen they scroll; on a laptop's the dialog opens as tall as the
    // shading page needs, or as the work area has room for.
    for (QScrollArea *page : PageControl1->findChildren<QScrollArea *>()) {
        if (!page->widget())
            continue;
        page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FitPageWidth(*page);
        // The frames of a page (the shading charts) take their sizes later.
        page->widget()->installEventFilter(this);
    }
    const QSize hint = sizeHint();
    // With 720 pixels of available height the limit is min(680, 720 - 48) = 672; with 1000 it
    // stays 680. A taller size hint still wins in the resize below.
    int tall = BoundaryDialogHeight;
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        tall = std::min(tall, screen->availableGeometry().height() - BoundaryDialogFrame);
    resize(hint.width(), std::max(hint.height(), tall));
}

// Defaulted here and not in the header, because the unique_ptr needs the complete Ui class to
// delete it and the header only declares that class.
TBoundaryModifyForm::~TBoundaryModifyForm() = default;

// A free function taking a plain QWidget, so the shading frames need not know this dialog's class.
// A widget of another class, or null, is ignored.
void BoundaryDialogCoveringChanged(QWidget *dialog)
{
    if (auto *form = qobject_cast<TBoundaryModifyForm *>(dialog))
        form->ShadowRecalc();
}

// Brings every control into line with the selected kind. It stores the kind in the boundary first
// and derives all else from that, from the tilt and from the window record, so it can be called
// repeatedly; it changes no numbers in the edits.
void TBoundaryModifyForm::ApplyTypeLayout()
{
    const qint16 code = SelectedPanelType(Type);
    // A negative code means that nothing is selected; the boundary then becomes Unset rather than
    // keeping its former kind.
    m_boundary.Type = PanelType(code >= 0 ? code : qint16(PanelType::Unset));
    const PanelType type = m_boundary.Type;
    // The tab bar moves off a page that is hidden by itself; the page the
    // user was on is kept where it stays shown.
    QWidget *active = PageControl1->currentWidget();
    const bool L = type.IsLengthBased(), B = type.IsLinearBridge(), O = type.IsOriented(), G = type.IsGlazed(),
               M = type.IsMassive();
    Enable({y, m_ui->yLabel, m_ui->yUnit}, !L);
    kLabel->setText(Languages().TextOrKey(L ? QStringLiteral("IDS_LINEUTYPE") : QStringLiteral("IDS_SURFACEUTYPE")));
    kUnit->setText(L ? QStringLiteral("W/mK") : QStringLiteral("W/m²K"));
    Enable({dUtb, dUtbTable, m_ui->dUtbLabel}, !L);
    MinALabel->setText(Languages().TextOrKey(L ? QStringLiteral("IDS_SURFACE") : QStringLiteral("IDS_SURFACEDECREMENT")));
    Enable({MinALabel, MinA, m_ui->MinAUnit}, !B);
    GroupBox1->setEnabled(O);
    TOthersideTempFrame1->setVisible(type.IsInternal() && !type.IsUnset());
    // The two conditions are opposites, so one of the wall and window pages is shown for any kind.
    // The fallback at the end of this method relies on that.
    SetPageShown(PageControl1, WallSheet, !(O && G));
    SetPageShown(PageControl1, WindowSheet, O && G);
    Enable({DampFactor, Delay, Rsi, Mass, HeatMass, m_ui->DampFactorLabel, m_ui->DelayLabel, m_ui->RsiLabel,
            m_ui->MassLabel, m_ui->HeatMassLabel},
           M);
    const qint16 t = type.GetType();
    // A structure in the ground has the length of its ground edge.
    m_ui->xLabel->setText(type.IsEarthContact() ? EarthBoundaryLengthCaption(type.IsEarthWall()) : m_xCaption);
    SetPageShown(PageControl1, FloorTabSheet2, t == 25 || t == 26);
    ISOFloorGroupBox->setVisible(t == 26);
    ISOWallGroupBox->setVisible(t == 25);
    // Code 26 has no U of its own to enter: its edit is hidden here and ReadControls stores 0.
    for (QWidget *w : {static_cast<QWidget *>(k), static_cast<QWidget *>(kLabel), static_cast<QWidget *>(kUnit)})
        w->setVisible(t != 26);
    // Once a window calculation is in force it supplies U, the glass ratio and the glass value, so
    // these can be looked at but not typed over.
    const bool calculated = m_boundary.WindowCalc.CalculatedWindow != WindowCalcClass::NoCalculation;
    SetEditReadOnlyLook(k, G && calculated, WindowCalculationSource());
    SetEditReadOnlyLook(GlassRatio, G && calculated, WindowCalculationSource());
    Enable({GlassModeNu, GlassModeg, Nu, g}, !calculated);
    Enable({Absorption, Emission, MSZWall, m_ui->AbsorptionLabel, m_ui->EmissionLabel}, O && !G && !B);
    // The far shading and the diffuse factor are open to editing for a vertical plane only, which
    // is why GradientChange comes back here after storing the tilt.
    Enable({FarCovering, IDiffFactor, m_ui->IDiffFactorLabel}, m_boundary.Gradient == 90);
    SetPageShown(PageControl1, WindowCalcTabSheet, G);
    SetPageShown(PageControl1, CoveringTabSheet, G);
    // The former page may just have been hidden, or there may have been none; the page that fits
    // the kind takes its place.
    if (!active || !PageShown(PageControl1, active))
        active = PageShown(PageControl1, WallSheet) ? WallSheet : WindowSheet;
    PageControl1->setCurrentWidget(active);
}

// Does nothing when the combo reports the kind the boundary already has, which spares a needless
// new layout.
void TBoundaryModifyForm::TypeChange()
{
    if (SelectedPanelType(Type) != m_boundary.Type.GetType())
        ApplyTypeLayout();
}

// Runs when the focus leaves either size edit. The new sizes go straight into the boundary because
// the window calculation and the shading sides are worked out from it. A length-based kind has no
// second size, so its y is left alone.
void TBoundaryModifyForm::xChange()
{
    const PanelType type = m_boundary.Type;
    try {
        m_boundary.x = ReadEditValue(x, PV_NONNEGATIVE);
        if (!type.IsLengthBased())
            m_boundary.y = ReadEditValue(y, PV_NONNEGATIVE);
    } catch (const Exception &) {
        // No message here, since the user may still be filling in the form; the dependent frames
        // keep their last state. ReadControls shows the message when OK is pressed.
        return;
    }
    if (type.IsGlazed()) {
        WindowCalcFrame->ReadAndCalculate();
        // Update the boundary's sides, then redraw: the frame would otherwise show sides that
        // belong to the former size.
        m_boundary.UpdateCoveringSides();
        CoveringSides->Refresh();
    }
}

// Takes over the direction and lets the picture, the far shading and the irradiance follow. A text
// that cannot be read leaves the boundary at its last valid direction.
void TBoundaryModifyForm::CompassChange()
{
    if (!m_ready)
        return;
    try {
        m_boundary.Compass = ReadCompassCombo(Compass);
    } catch (const Exception &) {
        return;
    }
    ShowCompassPicture(CompassImage, m_boundary);
    FarCovering->ShowValues();
    ShadowRecalc();
}

// Takes over the tilt and refreshes all that depends on it. The boundary is written first because
// each call after that reads it, and ApplyTypeLayout closes the row since a tilt of 90 switches
// the far shading on.
void TBoundaryModifyForm::GradientChange()
{
    if (!m_ready)
        return;
    m_boundary.Gradient = qint16(ReadGradientCombo(Gradient));
    ShowGradientPicture(GradientImage, m_boundary);
    CoveringSides->SetCoveringType(CoveringSides->CurrentSide());
    FarCovering->ShowValues();
    ShadowRecalc();
    ApplyTypeLayout();
}

// px and py are in the label's own coordinates. A click that hits no direction changes nothing.
void TBoundaryModifyForm::CompassImageMouseDown(int px, int py)
{
    qint16 compass = 0;
    if (!PickCompassOnPicture(Compass, CompassImage, px, py, compass))
        return;
    m_boundary.Compass = compass;
    ShowCompassPicture(CompassImage, m_boundary);
}

// The two glass values are alternatives: the chosen one can be edited and the other is shown
// read-only. ReadControls stores just the chosen one.
void TBoundaryModifyForm::GlassModeClick()
{
    const bool byFactor = GlassModeNu->isChecked();
    SetEditReadOnlyLook(Nu, !byFactor);
    SetEditReadOnlyLook(g, byFactor);
}

// Recalculates the irradiance display from the boundary as it stands, after taking the diffuse
// factor from its edit. Each way out without a result hides the panel, so figures of an earlier
// state do not stay on the screen.
void TBoundaryModifyForm::ShadowRecalc()
{
    const PanelType type = m_boundary.Type;
    if (!type.IsOriented() || !type.IsGlazed()) {
        SunIntensity->hide();
        return;
    }
    try {
        // A factor above 1 is cut, so 1.4 counts as 1.0 in the boundary; the text in the edit is
        // not rewritten.
        m_boundary.IDiffFactor = std::min(1.0f, ReadEditValue(IDiffFactor, PV_NONNEGATIVE));
        float winter = 0, annual = 0, summer = 0;
        if (!CalcBoundaryShading(ProgramClimate().Sun(), m_boundary, winter, annual, summer)) {
            SunIntensity->hide();
            return;
        }
        // The year goes from Wh to kWh and the daily sums become means over 24 hours: 350000 a
        // year shows as 350.0, and 1200 a day as 50.0 W/m2.
        QTotal->setText(Fixed1(annual / 1000));
        IWinter->setText(Fixed1(winter / 24));
        ISummer->setText(Fixed1(summer / 24));
        SunIntensity->show();
    } catch (const Exception &) {
        SunIntensity->hide();
    }
}

void TBoundaryModifyForm::CoveringTabSheetEnter()
{
    m_boundary.UpdateCoveringSides();
    CoveringSides->Refresh();
}

// Like the other table buttons, this writes into the edits and not into the boundary. A picked
// value can still be changed by hand and is checked with the rest in ReadControls; a cancelled
// picker leaves the edits alone.
void TBoundaryModifyForm::MSZWallClick()
{
    TAbsorptionTableForm picker(this);
    if (!RunFabricDialog(picker))
        return;
    Absorption->setText(Number(picker.Absorption, 3));
    Emission->setText(Number(picker.Emission, 3));
}

void TBoundaryModifyForm::kuTableButtonClick()
{
    TkuTableForm picker(this);
    if (RunFabricDialog(picker))
        NightPlusR->setText(picker.Result);
}

void TBoundaryModifyForm::ShadowTableButtonClick()
{
    TGlassTableForm picker(this);
    if (RunFabricDialog(picker))
        picker.WriteChoice(Nu, g, ShadowMode, ShadowFactor);
}

void TBoundaryModifyForm::dUtbTableClick()
{
    const PanelType type = m_boundary.Type;
    // Must be set before the picker is built, because its constructor reads the kind to choose the
    // page. Horizontal is tested first, so a kind that is both horizontal and massive gets the
    // floor list and not the wall page.
    TdUtbTableForm::CurrentKind() = type.IsHorizontal() ? TdUtbTableForm::FloorsList
                                    : type.IsMassive()  ? TdUtbTableForm::WallPage
                                                        : TdUtbTableForm::OpeningsList;
    TdUtbTableForm picker(this);
    if (RunFabricDialog(picker))
        dUtb->setText(Number(picker.Result, 3));
}

void TBoundaryModifyForm::WallFloorPsziButtonClick()
{
    TWallFloorPsziForm picker(this);
    if (RunFabricDialog(picker))
        WallFloorPszi->setText(Number(picker.Value, 3));
}

// Logs monthly mean irradiances for the boundary as entered, using the climate context's TestSun
// instead of the Sun behind the display. ReadControls runs first, so the controls are written to
// the boundary and an input error ends the test with its message.
void TBoundaryModifyForm::TestButtonClick()
{
    if (!ReadControls())
        return;
    const PanelType type = m_boundary.Type;
    if (!type.IsGlazed() || !type.IsExternal())
        return;
    ENISO52010 &sun = ProgramClimate().TestSun();
    const qint16 plane = sun.GetPlaneIndex(m_boundary.Compass, m_boundary.Gradient);
    if (plane < 0)
        return;
    const ENISO52010Covering covering(m_boundary.GetCoveringSource());
    const qint16 coveringIndex = m_boundary.HasCovering() ? sun.GetCoveringIndex(covering) : qint16(-1);
    const ENISO52010YearResult result = sun.GetPlaneIrradiation(plane, coveringIndex);
    LogMonthlyMeanIrradiance(result, QString::number(m_boundary.Compass) + QLatin1Char('\t') +
                                         QString::number(m_boundary.Gradient));
}

// Checks and stores the whole form. Values are written one by one as they are read, so a failure
// part-way leaves the earlier ones changed in the boundary; that is harmless only because the
// caller passes a copy. The first bad field stops the reading, its message goes to the status line
// and false is returned.
bool TBoundaryModifyForm::ReadControls()
{
    ShowFabricStatus(StatusBar, QString());
    const qint16 code = SelectedPanelType(Type);
    if (code < 0) {
        ShowFabricStatus(StatusBar, Languages().TextOrKey(QStringLiteral("IDS_NOPANELTYPEERR")));
        return false;
    }
    Boundary &b = m_boundary;
    try {
        b.Type = PanelType(code);
        const PanelType type = b.Type;
        b.x = ReadEditValue(x, PV_ANY);
        if (type.IsLengthBased()) {
            // A linear bridge has a length but no area, so A is set to 0 and its disabled edit is
            // not read.
            b.A = type.IsLinearBridge() ? 0.0f : ReadEditValue(MinA, PV_ANY);
        } else {
            b.y = ReadEditValue(y, PV_ANY);
            b.MinA = ReadEditValue(MinA, PV_ANY);
        }
        // The count is a whole number: 2.9 is cut to 2, not rounded to 3.
        b.NumOf = qint16(std::trunc(ReadEditValue(db, PV_ANY)));
        if (code == 26)
            b.U = 0;
        else
            b.U = ReadEditValue(k, type.IsLinearBridge() ? PV_ANY : PV_NONNEGATIVE);
        // Written as 0 and not skipped, so a surcharge left from a former kind does not survive a
        // change to a length-based one.
        b.dUtb = type.IsLengthBased() ? 0.0f : ReadEditValue(dUtb, PV_ANY);
        if (code == 26) {
            b.FEarthLambda = ReadEditValue(EarthLambda, PV_POSITIVE);
            b.Fdt = ReadEditValue(dt, PV_POSITIVE);
            b.FPszi = ReadEditValue(Pszi, PV_ANY);
            b.WallFloorPszi = ReadEditValue(WallFloorPszi, PV_ANY);
            b.Floorz = ReadEditValue(z2, PV_ANY);
            b.PlinthWallU = ReadEditValue(PlinthWallU, PV_NONNEGATIVE);
        }
        // The same field as for code 26, but from the other edit and under a stricter sign check.
        if (code == 25)
            b.Floorz = ReadEditValue(z, PV_NEGATIVE);
        if (type.IsOriented()) {
            b.Compass = ReadCompassCombo(Compass);
            b.Gradient = qint16(ReadGradientCombo(Gradient));
        }
        // Goes back into the record that the constructor handed over with LoadFrom.
        if (type.IsInternal())
            OtherSide->StoreTo();
        if (type.IsMassive()) {
            b.DampFactor = ReadEditValue(DampFactor, PV_NONNEGATIVE);
            b.Delay = ReadEditValue(Delay, PV_NONNEGATIVE);
            b.Rsi = ReadEditValue(Rsi, PV_NONNEGATIVE);
            b.Mass = ReadEditValue(Mass, PV_NONNEGATIVE);
            b.HeatMass = ReadEditValue(HeatMass, PV_NONNEGATIVE);
        }
        if (type.IsOriented() && !type.IsGlazed() && !type.IsLinearBridge()) {
            b.Absorption = ReadEditValue(Absorption, PV_NONNEGATIVE);
            b.Emission = ReadEditValue(Emission, PV_NONNEGATIVE);
        }
        if (type.IsOriented() && type.IsGlazed()) {
            b.GlassRatio = ReadEditValue(GlassRatio, PV_NONNEGATIVE);
            b.SunFactor = std::max(0, SunFactor->currentIndex());
            b.FNightPlusR = ReadEditValue(NightPlusR, PV_NONNEGATIVE);
            b.FShadowFactorWinter = ReadEditValue(ShadowFactorWinter, PV_NONNEGATIVE);
            // Only the value of the chosen mode is replaced; the other keeps what the boundary
            // held before.
            if (GlassModeNu->isChecked()) {
                b.GlassMode = 0;
                b.GlassFactor = ReadEditValue(Nu, PV_NONNEGATIVE);
            } else {
                b.GlassMode = 1;
                b.GlassgValue = ReadEditValue(g, PV_NONNEGATIVE);
            }
            b.ShadowMode = std::max(0, ShadowMode->currentIndex());
            b.ShadowFactor = ReadEditValue(ShadowFactor, PV_NONNEGATIVE);
            b.IDiffFactor = std::min(1.0f, ReadEditValue(IDiffFactor, PV_NONNEGATIVE));
            CoveringSides->ReadValues();
        }
        // Comes after the edits have been read, so that the results it gives to the boundary are
        // not overwritten by them. A false result keeps the dialog open; the frame has the status
        // line for its own message.
        if (type.IsGlazed() && !WindowCalcFrame->ReadAndCalculate())
            return false;
    } catch (const Exception &e) {
        ShowFabricStatus(StatusBar, e.Message());
        return false;
    }
    return true;
}

// An input error leaves the dialog open with the message showing, so the user can correct the
// field.
void TBoundaryModifyForm::OKClick()
{
    if (ReadControls())
        accept();
}

void TBoundaryModifyForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // At scale 1 the pictures drawn by the constructor already have their final size.
    if (GetFontScale() == 1.0f)
        return;
    FarCovering->ShowValues();
    ShowCompassPicture(CompassImage, m_boundary);
    ShowGradientPicture(GradientImage, m_boundary);
}

void TBoundaryModifyForm::HelpClick()
{
    ShowHelp(HelpContext);
}

// The Cancel button, the Esc key and closing the window all end here, so each of them asks first.
// Declining keeps the dialog open with its entries.
void TBoundaryModifyForm::reject()
{
    if (ConfirmDialogCancel())
        QDialog::reject();
}

void TBoundaryModifyForm::FitPageWidth(QScrollArea &page)
{
    // Room for the vertical scroll bar is always set aside. With the horizontal bar switched off,
    // content covered by a vertical bar could not be reached. For content 600 wide, a bar of 16
    // and a frame of 1 the page gets 600 + 16 + 2 = 618.
    const int bar = page.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &page);
    const int wide = page.widget()->minimumSizeHint().width() + bar + 2 * page.frameWidth();
    // Setting the width asks for a new layout itself, so an unchanged width is left alone.
    if (page.minimumWidth() != wide)
        page.setMinimumWidth(wide);
}

bool TBoundaryModifyForm::eventFilter(QObject *watched, QEvent *event)
{
    // A page's content sits inside the scroll area's viewport, so the area is the grandparent. The
    // check against page->widget() keeps other watched widgets out. The event is only observed and
    // still reaches its receiver.
    if (event->type() == QEvent::LayoutRequest)
        if (auto *content = qobject_cast<QWidget *>(watched))
            if (auto *page = qobject_cast<QScrollArea *>(content->parentWidget() ? content->parentWidget()->parentWidget() : nullptr);
                page && page->widget() == content)
                FitPageWidth(*page);
    // Also only observed: the edit needs its own focus handling, so these branches fall through to
    // the base class.
    if (event->type() == QEvent::FocusOut) {
        if (watched == x || watched == y)
            xChange();
        else if (watched == IDiffFactor)
            ShadowRecalc();
    } else if (watched == CompassImage && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        CompassImageMouseDown(int(mouse->position().x()), int(mouse->position().y()));
        // The press has been used up here and goes no further.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
