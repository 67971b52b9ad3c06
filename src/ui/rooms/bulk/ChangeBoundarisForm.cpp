/*
 * Writes one set of typed-in boundary properties into many boundaries of the chosen rooms. An
 * empty edit means that the property stays as each boundary has it: on OK, ReadSetA and ReadSetB
 * turn the filled controls into fields of Replacement and flag numbers in Change. The matches are
 * then searched, confirmed by the user and changed room by room. The pages, the window frame and
 * the near shading frame share Replacement, and its type decides which pages show and which fields
 * are read, so the type has to be current before the reading starts.
 */
#include "ChangeBoundarisForm.h"

#include "ui_ChangeBoundarisForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "widgets/ControlHelpers.h"
#include "widgets/ReadControlValue.h"
#include "model/buildings/RoomBulkChange.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/GlassTableForm.h"
#include "ui/fabric/KuTableForm.h"
#include "ui/fabric/WallFloorPsziForm.h"
#include "ui/fabric/WindowCalcFrame.h"
#include "model/rooms/Room.h"
#include "storage/ProjectContext.h"
#include "ui/structures/boundaries/CoveringFrames.h"
#include "ui/structures/boundaries/BoundaryFormSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The one test for the solar and shading data: UpdatePages enables their controls by it, and
// ReadSetA and ReadSetB read them by it. A change here moves both sides together.
bool GlazedExterior(const PanelType &t)
{
    return t.IsOriented() && t.IsGlazed();
}

// Decides over absorption and emission. Linear bridges are left out, so an oriented bridge gets
// neither.
bool OpaqueExteriorType(const PanelType &t)
{
    return t.IsOriented() && !t.IsGlazed() && !t.IsLinearBridge();
}

// The texts come from numbered keys: a count of 3 with "IDS_SUNFACTOR+" reads the keys ending in
// +0, +1 and +2. The index of an entry is the value ReadSetA stores, so the order must not change.
// The list starts with no choice, which ReadSetA takes as nothing to write.
void FillKeyedList(QComboBox *combo, const QString &key, int count)
{
    combo->clear();
    for (int i = 0; i < count; ++i)
        combo->addItem(Languages().TextOrKey(key + QString::number(i)));
    combo->setCurrentIndex(-1);
}

// Filling a combo may leave an entry chosen. An empty text is what the reading code takes for "do
// not change", so both the index and the typed text are cleared.
void ChooseNone(QComboBox *combo)
{
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

} // namespace

// The signals are connected at the end, so filling the lists here reaches none of this form's
// handlers. What the handlers would have set (both types, the pages, the read-only looks) is
// therefore set by hand before that.
TChangeBoundarisForm::TChangeBoundarisForm(QWidget *owner)
    : TRoomBulkChangeForm(owner, 142, QStringLiteral("IDS_SSCHANGEBOUNDARIES"), QString()),
      m_ui(new Ui::TChangeBoundarisForm)
{
    m_ui->setupUi(this);
    SearchType = m_ui->SearchType;
    SearchName = m_ui->SearchName;
    Searchk = m_ui->Searchk;
    SearchListButton = m_ui->SearchListButton;
    OnlySearchCheckBox = m_ui->OnlySearchCheckBox;
    GroupBox2 = m_ui->GroupBox2;
    ReplaceType = m_ui->ReplaceType;
    SetReplaceTypeButton = m_ui->SetReplaceTypeButton;
    Name = m_ui->Name;
    ReplaceListButton = m_ui->ReplaceListButton;
    k = m_ui->k;
    PageControl = m_ui->PageControl;
    WindowCalcFrame = m_ui->WindowCalcFrame;
    CoveringSides = m_ui->CoveringSides;
    // The tab page is the parent and so deletes the frame; no other owner is needed.
    FarCovering = new TFarCoveringFrame(m_ui->FarCoveringsTabSheet);
    FarCovering->setObjectName(QStringLiteral("FarCovering"));
    m_ui->Column30->insertWidget(1, FarCovering);
    SetupFrame();

    // The list type is spelled out because the controls are of different classes, and a plain
    // braced list of mixed pointers would not compile.
    for (QWidget *hidden : std::initializer_list<QWidget *>{m_ui->Label34, m_ui->ThermicMassivitate, m_ui->Label35,
                                                            m_ui->InfiltrationFactor, m_ui->InfiltrationFactorTable})
        hidden->hide();
    // The frame gets the address of Replacement.WindowCalc. New data must be assigned into that
    // same record and then shown with ShowValues, as TakeReplacementStructure does.
    WindowCalcFrame->SetupRecord(
        &Replacement.WindowCalc, [this] { Replacement.ApplyWindowCalc(); }, StatusBar, k, m_ui->g, m_ui->GlassRatio,
        m_ui->GlassModeg);
    // Both type lists are filled from PanelTypeOrder in the same order, so an index means the same
    // type in either list and in the array.
    const int typeCount = int(std::size(PanelTypeOrder));
    FillPanelTypeCombo(SearchType, typeCount, PanelTypeOrder[0]);
    FillPanelTypeCombo(ReplaceType, typeCount, PanelTypeOrder[0]);
    FillKeyedList(m_ui->SunFactor, QStringLiteral("IDS_SUNFACTOR+"), 3);
    FillKeyedList(m_ui->ShadowMode, QStringLiteral("IDS_SHADOWMODES+"), 3);
    // Matches the entry the lists were just opened on; the handlers that normally keep the types
    // in step are not connected yet.
    Search.Type.Set(PanelTypeOrder[0]);
    Replacement.Type.Set(PanelTypeOrder[0]);
    FillCompassCombo(m_ui->Compass, 0, 0);
    ChooseNone(m_ui->Compass);
    FillCompassCombo(m_ui->Compass2, 0, 0);
    ChooseNone(m_ui->Compass2);
    FillGradientCombo(m_ui->Gradient, 90);
    ChooseNone(m_ui->Gradient);
    m_ui->TempMode->clear();
    m_ui->TempMode->addItems({QStringLiteral("Túloldali hőmérsékletek minden számításnál"),
                              QStringLiteral("Hőmérséklet korrekciós értékek (Bu) minden számításnál"),
                              QStringLiteral("Energetikánál Bu értékek, máshol túloldali hőmérsékletek")});
    m_ui->TempMode->setCurrentIndex(0);
    // The near shading to write is typed into the frame; its edits start
    // empty, so that only what is typed is written. The glazing sizes it
    // shows beside them are each boundary's own: none here.
    CoveringSides->Setup(&Replacement, true, false, nullptr, nullptr);
    for (QLabel *size : {CoveringSides->Uph, CoveringSides->Upk, CoveringSides->Leftw, CoveringSides->Leftk,
                         CoveringSides->Rightw, CoveringSides->Rightk, CoveringSides->Downh, CoveringSides->Downk})
        size->clear();
    (Replacement.Gradient == 90 ? m_ui->WindowGradient0 : m_ui->WindowGradient1)->setChecked(true);
    // The far shading is painted on a vertical window of the chosen
    // direction.
    FarShading.Gradient = 90;
    // The frame works on FarShading, not on Replacement. Its values reach the change only in
    // ReadSetB, and only when a direction is chosen.
    FarCovering->Setup(&FarShading, nullptr, this);
    FarCovering->ShowValues();
    ShowPage("FloorSheet", false);
    UpdatePages();
    GlassModeClick();

    connect(m_ui->Compass2, &QComboBox::currentTextChanged, this, &TChangeBoundarisForm::Compass2Change);
    connect(SearchType, &QComboBox::currentIndexChanged, this, [this] { TypeClicked(false); });
    connect(ReplaceType, &QComboBox::currentIndexChanged, this, [this] { TypeClicked(true); });
    connect(SetReplaceTypeButton, &QPushButton::clicked, this, &TChangeBoundarisForm::SetReplaceTypeButtonClick);
    connect(SearchListButton, &QPushButton::clicked, this, &TChangeBoundarisForm::SearchListButtonClick);
    connect(ReplaceListButton, &QPushButton::clicked, this, &TChangeBoundarisForm::ReplaceListButtonClick);
    // A toggled signal comes for both switching on and switching off, so one connection covers
    // both states. The same holds for the radio buttons below, where only one of each pair is
    // connected.
    connect(OnlySearchCheckBox, &QCheckBox::toggled, this, &TChangeBoundarisForm::UpdatePages);
    connect(m_ui->GlassModeNu, &QRadioButton::toggled, this, &TChangeBoundarisForm::GlassModeClick);
    connect(m_ui->NotHeated, &QCheckBox::toggled, this, &TChangeBoundarisForm::NotHeatedClick);
    connect(m_ui->Heated, &QCheckBox::toggled, this, &TChangeBoundarisForm::NotHeatedClick);
    connect(m_ui->MSZWall, &QPushButton::clicked, this, &TChangeBoundarisForm::MSZWallClick);
    connect(m_ui->kuTableButton, &QPushButton::clicked, this, &TChangeBoundarisForm::kuTableButtonClick);
    connect(m_ui->ShadowTableButton, &QPushButton::clicked, this, &TChangeBoundarisForm::ShadowTableButtonClick);
    connect(m_ui->WallFloorPsziButton, &QPushButton::clicked, this,
            &TChangeBoundarisForm::WallFloorPsziButtonClick);
    connect(m_ui->BuTable, &QPushButton::clicked, this, &TChangeBoundarisForm::BuTableClick);
    connect(m_ui->WindowGradient0, &QRadioButton::toggled, this, &TChangeBoundarisForm::WindowGradientClick);
    connect(OK, &QPushButton::clicked, this, &TChangeBoundarisForm::OKClick);
}

TChangeBoundarisForm::~TChangeBoundarisForm() = default;

// A name that finds no widget is passed over without a message, so a page renamed in the form has
// to be renamed in the callers too.
void TChangeBoundarisForm::ShowPage(const char *name, bool shown)
{
    if (QWidget *page = Control<QWidget>(name))
        SetPageShown(PageControl, page, shown);
}

// The search type is only stored, since the pages follow the replacement type alone.
void TChangeBoundarisForm::TypeClicked(bool replacement)
{
    if (!replacement) {
        Search.Type.Set(SelectedPanelType(SearchType));
        return;
    }
    Replacement.Type.Set(SelectedPanelType(ReplaceType));
    UpdatePages();
}

void TChangeBoundarisForm::SetReplaceTypeButtonClick()
{
    // When the index does not change, the combo sends no signal and TypeClicked does not run. The
    // type is therefore set and the pages refreshed here in any case.
    ReplaceType->setCurrentIndex(SearchType->currentIndex());
    Replacement.Type.Set(SelectedPanelType(ReplaceType));
    UpdatePages();
}

// Brings the pages, units and enabled controls in line with Replacement.Type. It has to run after
// each change of that type. Disabling a control is more than a look: ReadSetA passes over a
// disabled edit even when it holds text.
void TChangeBoundarisForm::UpdatePages()
{
    const PanelType &t = Replacement.Type;
    GroupBox2->setVisible(!OnlySearchCheckBox->isChecked());
    const bool length = t.IsLengthBased();
    const QString uText = Languages().TextOrKey(length ? QStringLiteral("IDS_LINEUTYPE") : QStringLiteral("IDS_SURFACEUTYPE"));
    m_ui->Label4->setText(uText);
    m_ui->Label2->setText(uText);
    m_ui->Label7->setText(length ? QStringLiteral("W/mK") : QStringLiteral("W/m²K"));
    m_ui->Label8->setText(length ? QStringLiteral("W/mK") : QStringLiteral("W/m²K"));
    // With a length-based type this edit is disabled, and its text is then not written, although
    // ReadSetA sets no type condition for it.
    m_ui->y->setEnabled(!length);
    m_ui->yLabel->setEnabled(!length);
    const bool massive = t.IsMassive();
    // The wall page and the four window pages exclude each other: a massive type shows the first,
    // any other type the rest.
    ShowPage("WallSheet", massive);
    for (const char *page : {"WindowSheet", "WindowCalcTabSheet", "CoveringsTabSheet", "FarCoveringsTabSheet"})
        ShowPage(page, !massive);
    const bool opaque = OpaqueExteriorType(t);
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->Absorption, m_ui->Emission, m_ui->AbsorptionLabel,
                                                       m_ui->EmissionLabel, m_ui->MSZWall})
        w->setEnabled(opaque);
    const bool glazed = GlazedExterior(t);
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_ui->GlassRatio, m_ui->SunFactor, m_ui->NightPlusR, m_ui->GlassModeNu, m_ui->GlassModeg, m_ui->Nu,
             m_ui->g, m_ui->ShadowMode, m_ui->ShadowFactor, m_ui->ShadowFactorWinter, m_ui->IDiffFactor,
             m_ui->GlassRatioLabel, m_ui->SunFactorLabel, m_ui->NightPlusRLabel, m_ui->GlassLabel,
             m_ui->ShadowModeLabel, m_ui->ShadowFactorLabel, m_ui->ShadowFactorWinterLabel, m_ui->Label71,
             m_ui->kuTableButton, m_ui->ShadowTableButton})
        w->setEnabled(glazed);
    m_ui->Compass->setEnabled(t.IsOriented());
    m_ui->CompassLabel->setEnabled(t.IsOriented());
    // Codes 25 and 26 share one page, and each shows only its own group there. Their level edits,
    // z and z2, end in the same field and flag, which works because a type has only one of the two
    // codes.
    const qint16 code = t.GetType();
    ShowPage("FloorSheet2", code == 25 || code == 26);
    m_ui->ISOFloorGroupBox->setVisible(code == 26);
    m_ui->ISOWallGroupBox->setVisible(code == 25);
    ShowPage("TempTabSheet", t.IsInternal());
}

// Only the edit of the chosen mode can be typed into. The other keeps its text, and ReadSetA
// ignores it by testing the same radio buttons.
void TChangeBoundarisForm::GlassModeClick()
{
    const bool nu = m_ui->GlassModeNu->isChecked();
    m_ui->Nu->setReadOnly(!nu);
    SetEditReadOnlyLook(m_ui->Nu, !nu);
    m_ui->g->setReadOnly(nu);
    SetEditReadOnlyLook(m_ui->g, nu);
}

// Ticking one box disables the other until it is unticked again, so by hand the two cannot both be
// set. ReadInput still tests for the pair before anything is read.
void TChangeBoundarisForm::NotHeatedClick()
{
    m_ui->Heated->setEnabled(!m_ui->NotHeated->isChecked());
    m_ui->NotHeated->setEnabled(!m_ui->Heated->isChecked());
}

// The table is a service installed from outside and may be absent; the user then gets a message.
// The edits change only when the table reports a choice, so a cancelled table leaves them as they
// were.
void TChangeBoundarisForm::MSZWallClick()
{
    const auto &table = BoundaryServices().AbsorptionTable;
    float absorption = 0, emission = 0;
    if (!table) {
        ShowMessageBox(this, BoundaryNotAvailableText(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (table(this, absorption, emission)) {
        SetFabricNumber(m_ui->Absorption, absorption, 3);
        SetFabricNumber(m_ui->Emission, emission, 3);
    }
}

void TChangeBoundarisForm::kuTableButtonClick()
{
    TkuTableForm table(this);
    if (RunModalPlaced(table) == IDOK)
        m_ui->NightPlusR->setText(table.Result);
}

void TChangeBoundarisForm::ShadowTableButtonClick()
{
    TGlassTableForm table(this);
    if (RunModalPlaced(table) != IDOK)
        return;
    // Both edits are filled whichever mode is chosen, the second with 0.87 times the first: a
    // factor of 0.80 gives 0.696. The radio buttons later decide which one is read.
    SetFabricNumber(m_ui->Nu, table.GlassFactor, 3);
    SetFabricNumber(m_ui->g, table.GlassFactor * 0.87f, 3);
    const int mode = table.GetShadowMode();
    m_ui->ShadowMode->setCurrentIndex(mode);
    // Mode 0 carries no factor of its own, so the neutral 1 is written instead of the table's
    // value.
    SetFabricNumber(m_ui->ShadowFactor, mode != 0 ? table.ShadowFactor : 1.0f, 3);
}

void TChangeBoundarisForm::WallFloorPsziButtonClick()
{
    TWallFloorPsziForm table(this);
    if (RunModalPlaced(table) == IDOK)
        SetFabricNumber(m_ui->WallFloorPszi, table.Value, 3);
}

void TChangeBoundarisForm::BuTableClick()
{
    PickBuFactors(this, m_ui->BuWinter, m_ui->BuSummer);
}

void TChangeBoundarisForm::WindowGradientClick()
{
    // The upper and lower sides have their own sketches for a tilted window.
    Replacement.Gradient = m_ui->WindowGradient0->isChecked() ? 90 : 0;
    // Setting the current side again makes the frame take up the sketch for the new gradient.
    CoveringSides->SetCoveringType(CoveringSides->CurrentSide());
}

void TChangeBoundarisForm::SearchListButtonClick()
{
    // No picker and a cancelled picker both give null, and the search then stays as it is. The
    // picked structure lives only until the end of this statement.
    if (const std::unique_ptr<Panel> panel = Picker ? Picker(this) : nullptr)
        TakeSearchStructure(*panel, SearchType, SearchName, Searchk, Search);
}

void TChangeBoundarisForm::ReplaceListButtonClick()
{
    if (const std::unique_ptr<Panel> panel = Picker ? Picker(this) : nullptr)
        TakeReplacementStructure(*panel);
}

void TChangeBoundarisForm::OpenOnStructure(const Panel &p)
{
    // Every boundary of the structure's name and kind, whatever U it
    // carries: the list then shows them for the user to confirm.
    SearchName->setText(p.GetName());
    // Choosing the entry runs TypeClicked, which sets Search.Type from the list. The structure's
    // own type is therefore assigned after the loop, not before it. A type that PanelTypeOrder
    // lacks leaves the list where it was.
    for (int i = 0; i < int(std::size(PanelTypeOrder)); ++i)
        if (PanelTypeOrder[i] == p.Type.GetType())
            SearchType->setCurrentIndex(i);
    Search.Type = p.Type;
    // An empty U edit sets no U flag in ReadBoundarySearch, which is what lets the boundaries with
    // other values be found.
    Searchk->clear();
    OnlySearchCheckBox->setChecked(false);
    TakeReplacementStructure(p);
    // The outer surface the structure gives goes along as well.
    if (OpaqueExteriorType(p.Type) && p.ExtendedOutside != 0) {
        SetFabricNumber(m_ui->Absorption, p.Absorption, 4);
        SetFabricNumber(m_ui->Emission, p.Emission, 4);
    }
}

// Fills the edits as if the user had typed the structure's data; nothing reaches a boundary before
// OK. No edit is cleared: after a wall, a picked window leaves the wall's texts in place, and
// ReadSetA skips them by the type.
void TChangeBoundarisForm::TakeReplacementStructure(const Panel &p)
{
    Name->setText(p.GetName());
    for (int i = 0; i < int(std::size(PanelTypeOrder)); ++i)
        if (PanelTypeOrder[i] == p.Type.GetType())
            ReplaceType->setCurrentIndex(i);
    // Replaces the type that TypeClicked set from the list in the loop above, and the pages are
    // then refreshed for it.
    Replacement.Type = p.Type;
    UpdatePages();
    SetFabricNumber(k, p.k, 4);
    if (p.Type.IsMassive()) {
        SetFabricNumber(m_ui->DampFactor, p.DampFactor, 4);
        SetFabricNumber(m_ui->Delay, p.Delay, 4);
        SetFabricNumber(m_ui->Rsi, p.Rsi, 4);
        SetFabricNumber(m_ui->Mass, p.Mass, 4);
        SetFabricNumber(m_ui->HeatMass, p.HeatMass, 4);
        SetFabricNumber(m_ui->HeatCapacity, p.HeatCapacity, 4);
    }
    if (p.Type.IsGlazed()) {
        SetFabricNumber(m_ui->GlassRatio, p.GlassRatio, 3);
        if (p.ExtendedWindow != 0) {
            SetFabricNumber(m_ui->NightPlusR, p.NightPlusR, 4);
            (p.GlassMode == 1 ? m_ui->GlassModeg : m_ui->GlassModeNu)->setChecked(true);
            SetFabricNumber(m_ui->Nu, p.GlassFactor, 4);
            SetFabricNumber(m_ui->g, p.GlassgValue, 4);
            m_ui->ShadowMode->setCurrentIndex(p.ShadowMode);
            if (p.ShadowMode != 0) {
                SetFabricNumber(m_ui->ShadowFactor, p.ShadowFactor, 4);
                SetFabricNumber(m_ui->ShadowFactorWinter, p.ShadowFactorWinter, 4);
            }
        }
        // The tick decides whether ReadSetB takes the window calculation at all. A structure
        // without one clears it, so a tick left from an earlier structure does not stay.
        m_ui->CalculatedWindowSet->setChecked(p.WindowCalc.CalculatedWindow != WindowCalcClass::NoCalculation);
        // Assigned before ShowValues, because the frame shows what this record holds.
        Replacement.WindowCalc.Assign(p.WindowCalc);
        WindowCalcFrame->ShowValues();
    }
    if (p.Type.GetType() == 26) {
        SetFabricNumber(m_ui->EarthLambda, p.EarthLambda, 3);
        SetFabricNumber(m_ui->dt, p.FloorISOdt, 3);
        SetFabricNumber(m_ui->Pszi, p.FloorISOPszi, 3);
        SetFabricNumber(m_ui->WallFloorPszi, p.WallFloorPszi, 3);
        SetFabricNumber(m_ui->z2, p.FloorLevel, 4);
        SetFabricNumber(m_ui->PlinthWallU, p.PlinthWallU, 4);
    }
    if (p.Type.GetType() == 25)
        SetFabricNumber(m_ui->z, p.FloorLevel, 4);
}

// Each property read puts its value into Replacement and its number into SetA. Replacement is not
// emptied between two OKs, so only the flags tell a value of this round from an older one. A new
// property needs a number of its own here; the numbers of SetB are counted separately, and 26 for
// example occurs in both.
void TChangeBoundarisForm::ReadSetA()
{
    Boundary &r = Replacement;
    std::set<int> &a = Change.SetA;
    const PanelType &t = r.Type;
    const qint16 code = t.GetType();
    const bool glazed = GlazedExterior(t);
    const bool internal = t.IsInternal();
    // A number into the replacement when its edit is filled and the
    // condition on the new type holds.
    const auto number = [&](const char *edit, int flag, bool applies, int mode, float &field) {
        QLineEdit *e = Edit(edit);
        if (!applies || !e->isEnabled() || e->text().trimmed().isEmpty())
            return;
        field = ReadEditValue(e, mode);
        a.insert(flag);
    };
    // The name is tested without trimming, so a name made of spaces counts as filled. The number
    // edits are trimmed first.
    if (!Name->text().isEmpty()) {
        r.Name = Name->text();
        a.insert(0);
    }
    number("k", 1, true, 0, r.U);
    number("DampFactor", 2, t.IsMassive(), 2, r.DampFactor);
    number("Delay", 3, t.IsMassive(), 2, r.Delay);
    number("Rsi", 4, t.IsMassive(), 2, r.Rsi);
    number("Mass", 5, t.IsMassive(), 2, r.Mass);
    number("HeatMass", 6, t.IsMassive(), 2, r.HeatMass);
    number("HeatCapacity", 7, t.IsMassive(), 2, r.HeatCapacity);
    number("Absorption", 8, OpaqueExteriorType(t), 2, r.Absorption);
    number("Emission", 9, OpaqueExteriorType(t), 2, r.Emission);
    number("GlassRatio", 10, glazed, 2, r.GlassRatio);
    // No choice is index -1 and writes nothing; index 0 is a real choice and is written.
    if (glazed && m_ui->SunFactor->currentIndex() >= 0) {
        r.SunFactor = m_ui->SunFactor->currentIndex();
        a.insert(11);
    }
    number("NightPlusR", 12, glazed, 2, r.FNightPlusR);
    number("ShadowFactorWinter", 17, glazed, 2, r.FShadowFactorWinter);
    // The two glazing values exclude each other by the radio buttons, so flags 13 and 14 are not
    // set together.
    number("Nu", 13, glazed && m_ui->GlassModeNu->isChecked(), 2, r.GlassFactor);
    number("g", 14, glazed && m_ui->GlassModeg->isChecked(), 2, r.GlassgValue);
    if (glazed && m_ui->ShadowMode->currentIndex() >= 0) {
        r.ShadowMode = qint16(m_ui->ShadowMode->currentIndex());
        a.insert(15);
    }
    number("ShadowFactor", 16, glazed, 2, r.ShadowFactor);
    number("IDiffFactor", 35, glazed, 2, r.IDiffFactor);
    // A share above the whole is cut back: 1.3 is written as 1. The flag is tested first, so a
    // value left from an earlier OK is not touched.
    if (a.count(35) && r.IDiffFactor > 1)
        r.IDiffFactor = 1;
    number("EarthLambda", 23, code == 26, 1, r.FEarthLambda);
    number("dt", 24, code == 26, 1, r.Fdt);
    number("Pszi", 25, code == 26, 0, r.FPszi);
    number("WallFloorPszi", 40, code == 26, 0, r.WallFloorPszi);
    number("z2", 41, code == 26, 0, r.Floorz);
    number("PlinthWallU", 42, code == 26, 2, r.PlinthWallU);
    number("z", 41, code == 25, 3, r.Floorz);
    // The four heating and cooling boxes store no value in Replacement; the flag itself is the
    // instruction. Two opposite flags cannot meet here, as ReadInput has already turned such a
    // pair away.
    if (internal) {
        if (m_ui->NotHeated->isChecked())
            a.insert(26);
        if (m_ui->Heated->isChecked())
            a.insert(27);
        if (m_ui->NotCooled->isChecked())
            a.insert(28);
        if (m_ui->Cooled->isChecked())
            a.insert(29);
        // The mode list has an entry chosen from the start and cannot say "unchanged", so a
        // separate tick box decides whether it is written. The index of the entry is the stored
        // mode.
        if (m_ui->ChangeTempMode->isChecked()) {
            r.OverSideTemp.SetMode(qint16(m_ui->TempMode->currentIndex()));
            a.insert(30);
        }
    }
    number("BuWinter", 33, internal, 2, r.OverSideTemp.BuWinter);
    number("BuSummer", 34, internal, 2, r.OverSideTemp.BuSummer);
    number("WinterTemp", 31, internal, 0, r.OverSideTemp.OverTempWinter);
    number("SummerTemp", 32, internal, 0, r.OverSideTemp.OverTempSummer);
    number("x", 36, true, 2, r.x);
    number("y", 37, true, 2, r.y);
    if (!m_ui->Compass->currentText().trimmed().isEmpty()) {
        r.Compass = ReadCompassCombo(m_ui->Compass);
        a.insert(38);
    }
    // Replacement.Gradient also serves the shading sketches and holds 90 or 0 from the radio
    // buttons. Only flag 39 marks it as a gradient to write.
    if (!m_ui->Gradient->currentText().trimmed().isEmpty()) {
        r.Gradient = qint16(ReadGradientCombo(m_ui->Gradient));
        a.insert(39);
    }
}

// Redraws the far shading while a direction is being typed, so half-typed texts come through here
// as well and must not raise. A text without "°" is taken whole, and 135.7° gives 135.
void TChangeBoundarisForm::Compass2Change()
{
    // The direction is the whole degrees before the first "°"; a text that
    // is no number leaves the direction as it was.
    const QString text = m_ui->Compass2->currentText();
    bool ok = false;
    const double degrees = text.left(text.indexOf(QChar(0xB0))).trimmed().toDouble(&ok);
    if (ok)
        FarShading.Compass = qint16(degrees);
    FarCovering->ShowValues();
}

// Collects the shading and the calculated window into SetB. Flag 0 stands for the window
// calculation, 1 to 17 for its texts, 18 to 25 for the near shading and 26 for the far shading. It
// runs after the type is set, since the type gates both halves.
void TChangeBoundarisForm::ReadSetB()
{
    Boundary &r = Replacement;
    std::set<int> &b = Change.SetB;
    const PanelType &t = r.Type;
    if (GlazedExterior(t)) {
        // Upper, lower, left and right shading: the sides 2, 3, 0 and 1.
        TCoveringFrame &f = *CoveringSides;
        const std::array<std::array<QLineEdit *, 2>, 4> edits = {
            {{f.Upd, f.Ups}, {f.Downd, f.Downs}, {f.Leftd, f.Lefts}, {f.Rightd, f.Rights}}};
        constexpr size_t sides[4] = {2, 3, 0, 1};
        // Each side takes two flags, the even one for d and the odd one for s: upper 18 and 19,
        // lower 20 and 21, left 22 and 23, right 24 and 25. The flags follow the order of the
        // edits, while the values go to the index in sides.
        for (int pair = 0; pair < 4; ++pair) {
            QLineEdit *d = edits[size_t(pair)][0];
            QLineEdit *s = edits[size_t(pair)][1];
            if (!d->text().trimmed().isEmpty()) {
                r.Sides[sides[pair]].d = ReadEditValue(d, 2);
                b.insert(18 + 2 * pair);
            }
            if (!s->text().trimmed().isEmpty()) {
                r.Sides[sides[pair]].s = ReadEditValue(s, 0);
                b.insert(19 + 2 * pair);
            }
        }
        // The far shading only for the windows of the chosen direction.
        if (!m_ui->Compass2->currentText().trimmed().isEmpty()) {
            FarShading.Compass = ReadCompassCombo(m_ui->Compass2);
            Change.FarCovering = FarShading;
            b.insert(26);
        }
    }
    if (t.IsGlazed() && m_ui->CalculatedWindowSet->isChecked()) {
        // The frame reports a failure by returning false with its reason in the status bar.
        // Raising that text again lets OKClick handle it like any other reading error, before
        // anything is written.
        if (!WindowCalcFrame->ReadAndCalculate())
            throw Exception(StatusBar->text());
        b.insert(0);
        // The position gives the flag, one higher than the index: GlassName is 1, FrameName[1] at
        // index 6 is 7, DeviderPszi at index 16 is 17. Reordering the array changes what the flags
        // mean.
        const std::array<QLineEdit *, 17> texts = {
            WindowCalcFrame->GlassName,     WindowCalcFrame->Ug,          WindowCalcFrame->g2,
            WindowCalcFrame->FrameName[0],  WindowCalcFrame->Uf[0],       WindowCalcFrame->FrameWidth[0],
            WindowCalcFrame->FrameName[1],  WindowCalcFrame->Uf[1],       WindowCalcFrame->FrameWidth[1],
            WindowCalcFrame->FrameName[2],  WindowCalcFrame->Uf[2],       WindowCalcFrame->FrameWidth[2],
            WindowCalcFrame->FrameName[3],  WindowCalcFrame->Uf[3],       WindowCalcFrame->FrameWidth[3],
            WindowCalcFrame->DeviderName,   WindowCalcFrame->DeviderPszi};
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] && !texts[i]->text().trimmed().isEmpty())
                b.insert(int(i) + 1);
    }
}

bool TChangeBoundarisForm::ReadInput()
{
    // Starts from empty flag sets; otherwise an edit cleared since the last OK would still be
    // written.
    Change = BoundaryBulkChange();
    SearchFlags = ReadBoundarySearch(SearchType, SearchName, Searchk, Search);
    if (OnlySearchCheckBox->isChecked()) {
        // With equal types OKClick does not ask about a type change, which would make no sense for
        // a mere search.
        Replacement.Type = Search.Type;
        return true;
    }
    // Read from the list again because an earlier search-only OK has put the search type into
    // Replacement without moving the list.
    Replacement.Type.Set(SelectedPanelType(ReplaceType));
    if (m_ui->Heated->isChecked() && m_ui->NotHeated->isChecked()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_HEATINGCONFLICT")), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (m_ui->Cooled->isChecked() && m_ui->NotCooled->isChecked()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_COOLINGCONFLICT")), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ReadSetA();
    ReadSetB();
    // Copied last, when both readers have filled Replacement. When one of them raises, Change
    // stays half filled, and OKClick returns without using it.
    Change.Source = Replacement;
    return true;
}

void TChangeBoundarisForm::OKClick()
{
    ClearStatus();
    try {
        // A false return has already shown its message, while a raised error still has to be put
        // into the status bar.
        if (!ReadInput())
            return;
    } catch (const Exception &e) {
        ShowStatus(e.Message());
        return;
    }
    // The type questions come before the search, so a refused change costs no pass over the rooms
    // and changes nothing.
    if (!Search.Type.IsCompatibleWith(Replacement.Type)) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_INCOMPATYBLETYPES")), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (Search.Type.GetType() != Replacement.Type.GetType()
        && ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_CHANGEPANELTYPE")),
                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    QList<ReferenceAndIndex> matches = FindBoundaryMatches(CurrentProjectContext(), IncludedRooms(), Search, SearchFlags);
    if (matches.isEmpty()) {
        ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_BOUNDARYNOTFOUND")), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    RoomBulkResult result;
    // The confirmation list opens for a search-only run too, as it is the way the matches are
    // shown. Cancel and search-only both leave the result empty, and FinishApply still closes the
    // run.
    if (ConfirmBoundaryMatches(this, matches) && !OnlySearchCheckBox->isChecked()) {
        const BoundaryBulkChange change = Change;
        result = ChangeMatchedRooms(CurrentProjectContext(), matches, SessionName(),
                                    [&change](Room &room, const QList<int> &indices) {
                                        bool changed = false;
                                        // The positions come from an earlier search, so each is
                                        // checked against the room as it is now. The |= applies
                                        // the change to each valid boundary; a short-circuiting ||
                                        // would stop after the first success.
                                        for (int index : indices)
                                            if (index >= 0 && size_t(index) < room.Boundaries.size())
                                                changed |= room.Boundaries[size_t(index)].ApplyBulkChange(change);
                                        return changed;
                                    });
    }
    FinishApply(result, true, false);
}
