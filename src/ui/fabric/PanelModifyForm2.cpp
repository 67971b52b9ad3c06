/*
 * Edits a structure described by ready values (sizes, a surface or linear U, window, ground-floor,
 * other-side and thermal-bridge data) and shows the pages its type calls for. The constructor
 * copies the Panel into the controls, connects the handlers and sets m_ready last. A change of
 * type or size goes into EditedPanel at once, while most other values wait in the controls and
 * m_picture until OKClick reads them. WindowCalcFrame works on the same panel and on the same k, g
 * and GlassRatio edits, and its result can replace the typed U and glass ratio. Neither reject nor
 * a refused OKClick restores what has already been stored.
 */
#include "PanelModifyForm2.h"
#include "ui_PanelModifyForm2.h"

#include "FabricFormSupport.h"
#include "GlassTableForm.h"
#include "KuTableForm.h"
#include "OthersideTempFrame.h"
#include "WindowCalcFrame.h"

#include "model/fabric/Panel.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/ControlHelpers.h"
#include "widgets/FormTranslation.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "reports/MultiPicture.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// A window smaller than this (m2) has the requirement of a small opening.
constexpr float SmallOpeningArea = 0.5f;

} // namespace

namespace {

// One handler for each way of modelling a thermal bridge. Either may be empty, so
// Agros2DModelButtonClick tests the chosen one before calling it.
struct ThermalBridgeModelDialogSlot {
    ThermalBridgeModelDialog Typed;
    ThermalBridgeModelDialog Grid;
};

} // namespace

// Keeps the handler in the program-wide slot, from where each instance of the dialog takes it. A
// second registration for the same kind replaces the first, and a kind other than Grid lands in
// Typed.
void RegisterThermalBridgeModelDialog(ThermalBridgeModelKind kind, ThermalBridgeModelDialog dialog)
{
    ThermalBridgeModelDialogSlot &slot = Program().Slot<ThermalBridgeModelDialogSlot>();
    (kind == ThermalBridgeModelKind::Grid ? slot.Grid : slot.Typed) = std::move(dialog);
}

// Turns the slider position into a drawing scale that grows by about 1.25 per step, since
// exp(0.2231) is about 1.25. Position 0 gives about 0.107 and position 10 about 1.0, the picture's
// own size.
double TPanelModifyForm2::ZoomScale(int position)
{
    return std::exp((position + 1) * 0.2231) * 0.0859;
}

// The order matters: the control pointers are set before anything uses them, the values are filled
// in before the handlers are connected, and m_ready is set only when both are done.
TPanelModifyForm2::TPanelModifyForm2(Panel &panel, QWidget *owner)
    : QDialog(owner), EditedPanel(panel), m_ui(new Ui::TPanelModifyForm2), m_picture(new TMultiPicture)
{
    m_ui->setupUi(this);
    PanelTypes = m_ui->PanelTypes;
    ULimit = m_ui->ULimit;
    x = m_ui->x;
    y = m_ui->y;
    k = m_ui->k;
    Label6 = m_ui->Label6;
    Label7 = m_ui->Label7;
    ExtendedGradient = m_ui->ExtendedGradient;
    Gradient = m_ui->Gradient;
    ToListButton = m_ui->ToListButton;
    PageControl1 = m_ui->PageControl1;
    WallTabSheet = m_ui->WallTabSheet;
    WindowTabSheet = m_ui->WindowTabSheet;
    WindowCalcTabSheet = m_ui->WindowCalcTabSheet;
    ISOTabSheet = m_ui->ISOTabSheet;
    InsideTabSheet = m_ui->InsideTabSheet;
    SizesTabSheet = m_ui->SizesTabSheet;
    BridgeTabSheet = m_ui->BridgeTabSheet;
    DampFactor = m_ui->DampFactor;
    Delay = m_ui->Delay;
    Rsi = m_ui->Rsi;
    Mass = m_ui->Mass;
    HeatMass = m_ui->HeatMass;
    HeatCapacity = m_ui->HeatCapacity;
    GlassRatio = m_ui->GlassRatio;
    ExtendedWindow = m_ui->ExtendedWindow;
    NightPlusR = m_ui->NightPlusR;
    kuTableButton = m_ui->kuTableButton;
    GlassModeNu = m_ui->GlassModeNu;
    Nu = m_ui->Nu;
    GlassModeg = m_ui->GlassModeg;
    g = m_ui->g;
    ShadowMode = m_ui->ShadowMode;
    ShadowTableButton = m_ui->ShadowTableButton;
    ShadowFactor = m_ui->ShadowFactor;
    ShadowFactorWinter = m_ui->ShadowFactorWinter;
    WindowCalcFrame = m_ui->WindowCalcFrame;
    EarthLambda = m_ui->EarthLambda;
    dt = m_ui->dt;
    Pszi = m_ui->Pszi;
    ExtendedInside = m_ui->ExtendedInside;
    TOthersideTempFrame1 = m_ui->TOthersideTempFrame1;
    SizesList = m_ui->SizesList;
    ToUpButton = m_ui->ToUpButton;
    ToDownButton = m_ui->ToDownButton;
    DeleteButton = m_ui->DeleteButton;
    ModelMainType = m_ui->ModelMainType;
    Agros2DModelButton = m_ui->Agros2DModelButton;
    PasteImageButton = m_ui->PasteImageButton;
    DeleteImageButton = m_ui->DeleteImageButton;
    ZoomRate = m_ui->ZoomRate;
    PictureScrollBox = m_ui->PictureScrollBox;
    ThermalBridgePaintBox = m_ui->ThermalBridgePaintBox;
    Description = m_ui->Description;
    StatusBar = m_ui->StatusBar;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    Help = m_ui->Help;

    TranslateForm(Languages(), this);
    // The frame receives the dialog's own edits, not copies, so its calculation and the typed
    // values meet in the same controls.
    WindowCalcFrame->Setup(&panel, StatusBar, k, g, GlassRatio, GlassModeg);
    // An item without a name yet keeps the form's own caption.
    if (const QString caption = FabricItemCaption(panel); !caption.isEmpty())
        setWindowTitle(caption);

    FillPanelTypeCombo(PanelTypes, int(std::size(PanelTypeOrder)), panel.Type.GetType());
    // The stored tilt counts only while ExtendedGradient is set; otherwise the combo starts from
    // the type's default, 0 for a horizontal surface and 90 for the rest.
    const int defaultTilt = panel.Type.IsHorizontalSurface() ? 0 : 90;
    FillGradientCombo(Gradient, panel.ExtendedGradient != 0 ? panel.Gradient : defaultTilt);
    ExtendedGradient->setChecked(panel.ExtendedGradient != 0);
    ShadowMode->clear();
    // The item index is the stored ShadowMode value, so the three entries must keep their order
    // and agree with the clamp to 0..2 below.
    for (int i = 0; i < 3; ++i)
        ShadowMode->addItem(Languages().TextOrKey(QStringLiteral("IDS_SHADOWMODES+%1").arg(i)));
    ShadowMode->setCurrentIndex(0);

    // A length-based structure has only x as its size, so y is not filled in for it.
    SetFabricNumber(x, panel.x, 3);
    if (!panel.Type.IsLengthBased())
        SetFabricNumber(y, panel.y, 3);
    SetFabricNumber(k, panel.k, 4);
    Description->setPlainText(panel.Description);
    if (panel.Type.IsMassive()) {
        SetFabricNumber(DampFactor, panel.DampFactor, 4);
        SetFabricNumber(Delay, panel.Delay, 3);
        SetFabricNumber(Rsi, panel.Rsi, 3);
        SetFabricNumber(Mass, panel.Mass, 4);
        SetFabricNumber(HeatMass, panel.HeatMass, 4);
        SetFabricNumber(HeatCapacity, panel.HeatCapacity, 4);
    }
    if (panel.Type.IsGlazed()) {
        SetFabricNumber(GlassRatio, panel.GlassRatio, 4);
        ExtendedWindow->setChecked(panel.ExtendedWindow != 0);
        SetFabricNumber(NightPlusR, panel.NightPlusR, 4);
        (panel.GlassMode != 0 ? GlassModeg : GlassModeNu)->setChecked(true);
        // Both glass values are filled in whichever mode is stored, so switching the mode shows a
        // number at once.
        SetFabricNumber(Nu, panel.GetGlassFactor(), 4);
        SetFabricNumber(g, panel.GetGlassgValue(), 4);
        // setChecked does not emit clicked, so the handler is called by hand to make the edit of
        // the other mode read-only.
        GlassModeClick();
        // A stored mode outside the list is drawn to its nearest end: 5 selects entry 2 and -1
        // selects entry 0.
        ShadowMode->setCurrentIndex(std::clamp<int>(panel.ShadowMode, 0, 2));
        SetFabricNumber(ShadowFactor, panel.ShadowFactor, 4);
        SetFabricNumber(ShadowFactorWinter, panel.ShadowFactorWinter, 4);
    }
    ExtendedInside->setChecked(panel.ExtendedInside != 0);
    TOthersideTempFrame1->LoadFrom(&panel.OtherSide);
    for (const QString &entry : panel.GetSizes())
        SizesList->addItem(entry);
    // Type 26 is the floor on the ground, the one type whose ISOTabSheet page is shown; the same
    // number is tested in UpdateControlStates and OKClick.
    if (panel.Type.GetType() == 26) {
        SetFabricNumber(EarthLambda, panel.EarthLambda, 4);
        SetFabricNumber(dt, panel.FloorISOdt, 4);
        SetFabricNumber(Pszi, panel.FloorISOPszi, 4);
    }
    ModelMainType->setCurrentIndex(panel.HasGridModel() ? 1 : 0);
    // The picture is edited in m_picture, and the bytes in the panel stay as they are until
    // OKClick writes them anew.
    if (!panel.Picture.isEmpty())
        m_picture->LoadFromStream(panel.Picture);
    // The slider repaints only when its value changes, so the first drawing has to be asked for
    // here.
    ThermalBridgePaintBoxPaint();

    connect(PanelTypes, &QComboBox::currentIndexChanged, this, &TPanelModifyForm2::PanelTypesChange);
    // editingFinished comes when the user leaves the edit or presses Enter, so a half-typed number
    // is not read. It is not emitted by setText, so code that fills x or y must call xChange
    // itself if the panel is to follow.
    connect(x, &QLineEdit::editingFinished, this, &TPanelModifyForm2::xChange);
    connect(y, &QLineEdit::editingFinished, this, &TPanelModifyForm2::xChange);
    // clicked reports the user's clicks only; setting a box from code does not run the handler.
    for (QCheckBox *box : {ExtendedGradient, ExtendedWindow, ExtendedInside})
        connect(box, &QCheckBox::clicked, this, &TPanelModifyForm2::ExtendedWindowClick);
    for (QRadioButton *mode : {GlassModeNu, GlassModeg})
        connect(mode, &QRadioButton::clicked, this, &TPanelModifyForm2::GlassModeClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (m_ready)
            UpdateControlStates();
    });
    connect(kuTableButton, &QToolButton::clicked, this, &TPanelModifyForm2::kuTableButtonClick);
    connect(ShadowTableButton, &QToolButton::clicked, this, &TPanelModifyForm2::ShadowTableButtonClick);
    connect(ToListButton, &QPushButton::clicked, this, &TPanelModifyForm2::ToListButtonClick);
    connect(ToUpButton, &QPushButton::clicked, this, &TPanelModifyForm2::ToUpButtonClick);
    connect(ToDownButton, &QPushButton::clicked, this, &TPanelModifyForm2::ToDownButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TPanelModifyForm2::DeleteButtonClick);
    connect(SizesList, &QListWidget::itemSelectionChanged, this, &TPanelModifyForm2::UpdateControlStates);
    connect(SizesList, &QListWidget::itemDoubleClicked, this, &TPanelModifyForm2::SizesListDblClick);
    connect(Agros2DModelButton, &QPushButton::clicked, this, &TPanelModifyForm2::Agros2DModelButtonClick);
    connect(PasteImageButton, &QPushButton::clicked, this, &TPanelModifyForm2::PasteImageButtonClick);
    connect(DeleteImageButton, &QPushButton::clicked, this, &TPanelModifyForm2::DeleteImageButtonClick);
    connect(ZoomRate, &QSlider::valueChanged, this, &TPanelModifyForm2::ThermalBridgePaintBoxPaint);
    connect(OK, &QPushButton::clicked, this, &TPanelModifyForm2::OKClick);
    connect(Cancel, &QPushButton::clicked, this, &TPanelModifyForm2::reject);
    connect(Help, &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });

    // From here on PanelTypesChange and xChange act. ShowRequiredU goes first because it runs the
    // window calculation for a glazed type, and UpdateControlStates then reads the panel's
    // WindowCalc.
    m_ready = true;
    ShowRequiredU();
    UpdateControlStates();
}

// Defined here, after the includes, so that Ui::TPanelModifyForm2 and TMultiPicture are complete
// types where the members are destroyed.
TPanelModifyForm2::~TPanelModifyForm2() = default;

void TPanelModifyForm2::ShowStatus(const QString &text)
{
    ShowFabricStatus(StatusBar, text);
}

// Works from the sizes and the type stored in the panel, not from the edits, so callers must store
// a change before calling it. For a glazed type it also runs the window calculation again.
void TPanelModifyForm2::ShowRequiredU()
{
    const Panel &p = EditedPanel;
    const float area = p.x * p.y;
    // A size not yet given (area 0) does not count as small. For example 0.6 x 0.8 = 0.48 m2 is a
    // small opening, while 0.5 x 1.0 = 0.5 m2 is not, because the limit itself is excluded.
    const bool small = area > 0 && area < SmallOpeningArea;
    QString text;
    const float required = p.GetRequiredU(small ? 1 : 0, CurrentProjectContext().ProjektOptions, &text);
    // A requirement of zero or less means there is nothing to meet, and a dash stands in place of
    // the text.
    ULimit->setText(required > 0 ? text : QStringLiteral("-"));
    // The requirements are U values (W/m²K): a structure given by its
    // linear value (W/mK) has none to meet, and none is shown.
    const bool applies = !p.Type.IsLengthBased();
    m_ui->Label2->setVisible(applies);
    ULimit->setVisible(applies);
    if (p.Type.IsGlazed())
        WindowCalcFrame->ReadAndCalculate();
}

// Sets what is shown, enabled and read-only from the panel's type and the tick boxes. It takes the
// type from EditedPanel, so a new type must be stored there first. It can be called repeatedly,
// and handlers call it after each change that may matter to the controls.
void TPanelModifyForm2::UpdateControlStates()
{
    const Panel &p = EditedPanel;
    const qint16 type = p.Type.GetType();
    const bool lengthBased = p.Type.IsLengthBased();
    Label6->setText(FabricText(lengthBased ? QStringLiteral("IDS_LINEUTYPE") : QStringLiteral("IDS_SURFACEUTYPE")));
    for (QWidget *w : {static_cast<QWidget *>(y), static_cast<QWidget *>(m_ui->Label5),
                       static_cast<QWidget *>(m_ui->Label8)})
        w->setEnabled(!lengthBased);

    SetPageShown(PageControl1, WallTabSheet, p.Type.IsMassive());
    Gradient->setEnabled(ExtendedGradient->isChecked());
    // Without the tick the combo falls back to the type's default entry, the last for a horizontal
    // surface and the first for the rest. A tilt chosen earlier is therefore lost on unticking and
    // does not return on ticking again.
    if (!ExtendedGradient->isChecked())
        Gradient->setCurrentIndex(p.Type.IsHorizontalSurface() ? Gradient->count() - 1 : 0);

    const bool glazed = p.Type.IsGlazed();
    SetPageShown(PageControl1, WindowTabSheet, glazed);
    // The frame tells whether the window is calculated; if so, the glass ratio becomes a read-only
    // result with a note of its source.
    const bool calculated = WindowCalcFrame->UpdateFrameVisibility();
    SetEditReadOnlyLook(GlassRatio, glazed && calculated, WindowCalculationSource());

    ExtendedWindow->setEnabled(glazed && p.Type.IsOriented());
    // The tick counts only while the box is enabled, so a tick left over from another type does
    // not open the extended fields.
    const bool extended = ExtendedWindow->isEnabled() && ExtendedWindow->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(NightPlusR), static_cast<QWidget *>(ShadowMode),
                       static_cast<QWidget *>(ShadowFactor), static_cast<QWidget *>(ShadowFactorWinter),
                       static_cast<QWidget *>(m_ui->Label38), static_cast<QWidget *>(m_ui->Label39),
                       static_cast<QWidget *>(m_ui->Label40), static_cast<QWidget *>(m_ui->Label41),
                       static_cast<QWidget *>(m_ui->Label42), static_cast<QWidget *>(m_ui->Label43),
                       static_cast<QWidget *>(kuTableButton), static_cast<QWidget *>(ShadowTableButton)})
        w->setEnabled(extended);
    // The glass values need the extended data as well, but they are also closed while the window
    // is calculated.
    for (QWidget *w : {static_cast<QWidget *>(GlassModeNu), static_cast<QWidget *>(GlassModeg),
                       static_cast<QWidget *>(Nu), static_cast<QWidget *>(g)})
        w->setEnabled(extended && !calculated);

    SetPageShown(PageControl1, WindowCalcTabSheet, glazed);
    const bool floorOnGround = type == 26;
    SetPageShown(PageControl1, ISOTabSheet, floorOnGround);
    // A floor on the ground has no U to type in: its fields are hidden here and OKClick stores 0
    // for k.
    for (QWidget *w : {static_cast<QWidget *>(k), static_cast<QWidget *>(Label6), static_cast<QWidget *>(Label7)})
        w->setVisible(!floorOnGround);
    // The U the window calculation gives is no field to type in: its unit
    // says where it is worked out, as its tooltip does.
    const bool calculatedU = glazed && p.WindowCalc.CalculatedWindow != 0;
    SetEditReadOnlyLook(k, calculatedU, WindowCalculationSource());
    const QString unit = lengthBased ? QStringLiteral("W/mK") : QStringLiteral("W/m²K");
    Label7->setText(calculatedU ? unit + QStringLiteral(" (") + FabricText(QStringLiteral("IDS_WINDOWCALCUNIT")) +
                                      QLatin1Char(')')
                                : unit);

    SetPageShown(PageControl1, InsideTabSheet, p.Type.IsInternal());
    TOthersideTempFrame1->SetInputsEnabled(p.Type.IsInternal() && ExtendedInside->isChecked());

    const bool opening = p.Type.IsOpening();
    ToListButton->setVisible(opening);
    SetPageShown(PageControl1, SizesTabSheet, opening);
    if (opening) {
        // A list can have a current row that is not selected, so both are checked. With three
        // entries, row 0 can only go down, row 2 only up and row 1 both ways.
        const int row = SizesList->currentRow();
        const bool selected = row >= 0 && SizesList->currentItem() && SizesList->currentItem()->isSelected();
        ToUpButton->setEnabled(selected && row > 0);
        ToDownButton->setEnabled(selected && row < SizesList->count() - 1);
        DeleteButton->setEnabled(selected);
    }

    SetPageShown(PageControl1, BridgeTabSheet, p.Type.IsLinearBridge());

    // A change of type may have hidden the page in front. The first matching main page is then
    // brought forward; a type with none of these leaves page null and nothing is switched.
    if (!PageShown(PageControl1, PageControl1->currentWidget())) {
        QWidget *page = nullptr;
        if (p.Type.IsMassive())
            page = WallTabSheet;
        else if (glazed)
            page = WindowTabSheet;
        else if (floorOnGround)
            page = ISOTabSheet;
        else if (p.Type.IsLinearBridge())
            page = BridgeTabSheet;
        if (page) {
            // Without the blocker, currentChanged would call this method again from within itself.
            const QSignalBlocker block(PageControl1);
            PageControl1->setCurrentWidget(page);
        }
    }
    // With no page left to show, the whole tab widget goes, so that no empty frame remains.
    bool anyPage = false;
    for (int i = 0; i < PageControl1->count(); ++i)
        anyPage = anyPage || PageControl1->isTabVisible(i);
    PageControl1->setVisible(anyPage);
}

// Stores the new type in the panel at once, then refreshes everything that depends on it. No
// choice (a negative type) and choosing the same type again change nothing, so the surface
// resistance is not offered anew.
void TPanelModifyForm2::PanelTypesChange()
{
    if (!m_ready)
        return;
    const qint16 type = SelectedPanelType(PanelTypes);
    Panel &p = EditedPanel;
    if (type < 0 || type == p.Type.GetType())
        return;
    p.Type.Set(type);
    ShowRequiredU();
    TProgramOptions *options = Program().ProgramOptions;
    float rse = 0;
    float rsi = 0;
    // ConfirmAlphaOverwrite is reached only if the type has defaults to offer. Without program
    // options the new value is written unconditionally. It goes into the edit, from where OKClick
    // stores it for a massive type.
    if (p.SetDefaultSurfaceResistances(rse, rsi) && (!options || options->ConfirmAlphaOverwrite()))
        SetFabricNumber(Rsi, rsi, 3);
    // A height of 0 would make the area 0, so a horizontal type gets 1 in the edit and x then
    // stands for the area. The panel takes it over when the sizes are next read.
    if (p.Type.IsHorizontal() && p.y == 0)
        y->setText(QStringLiteral("1"));
    ShowStatus(QString());
    UpdateControlStates();
}

// Stores the sizes once editing ends and recalculates what depends on them. A refused value stops
// it before anything is stored or recalculated.
void TPanelModifyForm2::xChange()
{
    if (!m_ready)
        return;
    Panel &p = EditedPanel;
    // Follows the edit being read, so that the handler below puts the focus on the one that was
    // refused.
    QLineEdit *reading = x;
    try {
        const float width = ReadEditValue(x, PV_NONNEGATIVE);
        float height = p.y;
        if (!p.Type.IsLengthBased()) {
            reading = y;
            height = ReadEditValue(y, PV_NONNEGATIVE);
        }
        // Both values are read before either is stored: with a good x and a bad y the panel keeps
        // its old pair. A length-based type keeps its stored height.
        p.x = width;
        p.y = height;
    } catch (const Exception &) {
        reading->setFocus();
        return;
    }
    if (p.Type.IsGlazed())
        WindowCalcFrame->ReadAndCalculate();
    ShowRequiredU();
}

// Serves all three tick boxes. Only the controls change here; the ticks reach the panel in
// OKClick.
void TPanelModifyForm2::ExtendedWindowClick()
{
    UpdateControlStates();
}

// Leaves only the edit of the chosen mode writable. Whether the pair is enabled at all is decided
// separately in UpdateControlStates.
void TPanelModifyForm2::GlassModeClick()
{
    SetEditReadOnlyLook(Nu, !GlassModeNu->isChecked());
    SetEditReadOnlyLook(g, !GlassModeg->isChecked());
}

void TPanelModifyForm2::kuTableButtonClick()
{
    TkuTableForm table(this);
    if (RunFabricDialog(table))
        NightPlusR->setText(table.Result);
}

// The table button works only with the extended data, so Nu is disabled here when the window is
// calculated; the last argument passes that on to the table.
void TPanelModifyForm2::ShadowTableButtonClick()
{
    TGlassTableForm table(this);
    if (RunFabricDialog(table))
        table.WriteChoice(Nu, g, ShadowMode, ShadowFactor, Nu->isEnabled());
}

// Takes the texts of the edits as they stand, without reading them as numbers, and appends them at
// the end. Equal entries may occur more than once.
void TPanelModifyForm2::ToListButtonClick()
{
    SizesList->addItem(FormatSizeText(x->text(), y->text()));
    UpdateControlStates();
}

void TPanelModifyForm2::ToUpButtonClick()
{
    const int row = SizesList->currentRow();
    if (row <= 0)
        return;
    // takeItem hands the item over and insertItem gives it back to the list. From A, B, C with row
    // 2, taking C leaves A, B, and inserting at 1 gives A, C, B. The selection then has to be
    // moved after it, so that repeated clicks carry the same entry on.
    SizesList->insertItem(row - 1, SizesList->takeItem(row));
    SizesList->setCurrentRow(row - 1);
    UpdateControlStates();
}

void TPanelModifyForm2::ToDownButtonClick()
{
    const int row = SizesList->currentRow();
    if (row < 0 || row >= SizesList->count() - 1)
        return;
    // The target row is counted after the removal: from A, B, C with row 0, taking A leaves B, C,
    // and inserting at 1 gives B, A, C. The test above keeps the target within the list.
    SizesList->insertItem(row + 1, SizesList->takeItem(row));
    SizesList->setCurrentRow(row + 1);
    UpdateControlStates();
}

void TPanelModifyForm2::DeleteButtonClick()
{
    const int row = SizesList->currentRow();
    if (row < 0)
        return;
    // takeItem only detaches the entry and passes its ownership on, so it must be deleted here.
    delete SizesList->takeItem(row);
    // The entry that moves up into the gap is selected, or the new last one: deleting row 2 of
    // three selects row 1.
    if (SizesList->count() > 0)
        SizesList->setCurrentRow(std::min(row, SizesList->count() - 1));
    UpdateControlStates();
}

void TPanelModifyForm2::SizesListDblClick()
{
    const QListWidgetItem *entry = SizesList->currentItem();
    if (!entry)
        return;
    // Filling the edits from code emits no editingFinished, so the sizes are stored and
    // recalculated by an explicit call.
    if (TakeSizeEntry(entry->text(), x, y))
        xChange();
}

// Opens the handler registered for the kind chosen in ModelMainType, where index 1 is the grid
// model. It gets the edited panel itself, so it works on the same data as this dialog.
void TPanelModifyForm2::Agros2DModelButtonClick()
{
    const ThermalBridgeModelDialogSlot &slot = Program().Slot<ThermalBridgeModelDialogSlot>();
    const ThermalBridgeModelDialog &dialog = ModelMainType->currentIndex() == 1 ? slot.Grid : slot.Typed;
    if (!dialog) {
        ShowMessageBox(this, FabricText(QStringLiteral("IDS_NOTAVAILABLE")), MB_ICONINFORMATION | MB_OK);
        return;
    }
    dialog(this, &EditedPanel);
}

void TPanelModifyForm2::PasteImageButtonClick()
{
    if (m_picture->PasteFromClipboard())
        ThermalBridgePaintBoxPaint();
}

void TPanelModifyForm2::DeleteImageButtonClick()
{
    m_picture->Clear();
    ThermalBridgePaintBoxPaint();
}

// Draws the scaled picture into a new pixmap and sizes the label to it, so the scroll area follows
// the zoom. An 800 x 600 picture at position 0 becomes 85 x 64 pixels.
void TPanelModifyForm2::ThermalBridgePaintBoxPaint()
{
    const double s = ZoomScale(ZoomRate->value());
    const bool loaded = m_picture->IsLoaded();
    // At least 10 pixels each way: a pixmap with a zero side is null and cannot be painted on.
    // Without a picture a small white square remains.
    const int width = std::max(10, loaded ? int(m_picture->Width() * s) : 0);
    const int height = std::max(10, loaded ? int(m_picture->Height() * s) : 0);
    ThermalBridgePaintBox->resize(width, height);
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    if (loaded) {
        // The painter lives only in this block, so it has finished with the pixmap before the
        // label takes it.
        QPainter painter(&pixmap);
        m_picture->Draw(painter, QRect(0, 0, int(m_picture->Width() * s), int(m_picture->Height() * s)));
    }
    ThermalBridgePaintBox->setPixmap(pixmap);
}

// Reads the controls into the panel step by step and closes only if all are accepted. A refusal
// leaves the dialog open, with the values read before it already stored; the next OK reads them
// again. Fields that do not belong to the type are mostly left untouched.
void TPanelModifyForm2::OKClick()
{
    ShowStatus(QString());
    if (SelectedPanelType(PanelTypes) < 0) {
        ShowStatus(FabricText(QStringLiteral("IDS_NOPANELTYPEERR")));
        return;
    }
    Panel &p = EditedPanel;
    const qint16 type = p.Type.GetType();
    try {
        p.x = ReadEditValue(x, PV_NONNEGATIVE);
        if (!p.Type.IsLengthBased())
            p.y = ReadEditValue(y, PV_NONNEGATIVE);
        // A linear thermal bridge may have a negative value, so any number is accepted for it;
        // other types need zero or more.
        p.k = type == 26 ? 0.0f : ReadEditValue(k, p.Type.IsLinearBridge() ? PV_ANY : PV_NONNEGATIVE);
        if (p.Type.IsMassive()) {
            p.DampFactor = ReadEditValue(DampFactor, PV_NONNEGATIVE);
            p.Delay = ReadEditValue(Delay, PV_NONNEGATIVE);
            p.Rsi = ReadEditValue(Rsi, PV_NONNEGATIVE);
            p.Mass = ReadEditValue(Mass, PV_NONNEGATIVE);
            p.HeatMass = ReadEditValue(HeatMass, PV_NONNEGATIVE);
            p.HeatCapacity = ReadEditValue(HeatCapacity, PV_NONNEGATIVE);
        }
        if (p.Type.IsGlazed()) {
            p.GlassRatio = ReadEditValue(GlassRatio, PV_NONNEGATIVE);
            // When the type does not allow extended data, the stored flag stays as it was. When
            // the box is merely unticked, the flag is cleared but the stored night, glass and
            // shading values are kept.
            if (ExtendedWindow->isEnabled()) {
                p.ExtendedWindow = ExtendedWindow->isChecked() ? 1 : 0;
                if (ExtendedWindow->isChecked()) {
                    p.NightPlusR = ReadEditValue(NightPlusR, PV_NONNEGATIVE);
                    p.GlassMode = GlassModeg->isChecked() ? 1 : 0;
                    // Only the value of the chosen mode is stored; the number in the read-only
                    // edit is not read.
                    if (GlassModeNu->isChecked())
                        p.SetGlassFactor(ReadEditValue(Nu, PV_NONNEGATIVE));
                    else
                        p.SetGlassgValue(ReadEditValue(g, PV_NONNEGATIVE));
                    p.ShadowMode = qint16(std::max(0, ShadowMode->currentIndex()));
                    p.ShadowFactor = ReadEditValue(ShadowFactor, PV_NONNEGATIVE);
                    p.ShadowFactorWinter = ReadEditValue(ShadowFactorWinter, PV_NONNEGATIVE);
                }
            }
            if (!WindowCalcFrame->ReadAndCalculate())
                return;
            // Must follow the reading of k and GlassRatio above, because the calculated values
            // replace the typed ones.
            if (p.WindowCalc.CalculatedWindow != 0) {
                p.k = p.WindowCalc.Uw;
                p.GlassRatio = p.WindowCalc.GlassRatio;
                if (p.WindowCalc.HasFrameWithoutWidth()) {
                    ShowStatus(FabricText(QStringLiteral("IDS_FRAMEWIDTHERR")));
                    return;
                }
            }
        }
        if (p.Type.IsInternal()) {
            p.ExtendedInside = ExtendedInside->isChecked() ? 1 : 0;
            // Without the tick only the flag changes, and the other-side data in the panel stay as
            // they were.
            if (ExtendedInside->isChecked())
                TOthersideTempFrame1->StoreTo();
        }
        p.ExtendedGradient = ExtendedGradient->isChecked() ? 1 : 0;
        if (ExtendedGradient->isChecked())
            p.Gradient = qint16(ReadGradientCombo(Gradient));
        if (type == 26) {
            // The conductivity and dt must be above zero, while the edge correction Pszi may have
            // either sign.
            p.EarthLambda = ReadEditValue(EarthLambda, PV_POSITIVE);
            p.FloorISOdt = ReadEditValue(dt, PV_POSITIVE);
            p.FloorISOPszi = ReadEditValue(Pszi, PV_ANY);
        }
        p.Description = Description->toPlainText();
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return;
    }

    // Cleared first, so that a structure changed from an opening to another type does not keep its
    // old sizes. The entries are joined in list order with semicolons.
    p.SizesList.clear();
    if (p.Type.IsOpening()) {
        QStringList entries;
        for (int i = 0; i < SizesList->count(); ++i)
            entries.append(SizesList->item(i)->text());
        p.SizesList = entries.join(QLatin1Char(';'));
    }

    // Only a linear bridge keeps a picture. Clearing first also makes a deleted picture disappear,
    // since nothing is written when m_picture is empty.
    p.Picture.clear();
    if (p.Type.IsLinearBridge()) {
        if (m_picture->IsLoaded())
            m_picture->SaveToStream(p.Picture);
        // A bridge keeps one kind of model, the one chosen in ModelMainType; the data of the other
        // are dropped here.
        if (ModelMainType->currentIndex() == 1)
            p.AgrosModel.Reset();
        else
            p.GridModel.Clear();
    }

    // The upper limit is tested after the window calculation, so it covers both a typed and a
    // calculated ratio: 100 per cent passes, 100.5 does not.
    if (p.Type.IsGlazed() && p.GlassRatio > 100) {
        ShowStatus(FabricWrongValueText(GlassRatio));
        GlassRatio->setFocus();
        return;
    }
    accept();
}

// Qt also calls this for Escape and for closing the window, so the confirmation covers those ways
// out as well as the Cancel button. If it is declined, the dialog stays open.
void TPanelModifyForm2::reject()
{
    if (ConfirmDialogCancel())
        QDialog::reject();
}
