/*
 * Moves data in a loop between the dialog's controls and one heating field. The constructor fills
 * the controls from the field, and LoadType refills those that depend on the chosen system,
 * replacing field values the system does not offer. User changes reach ReadControls, which copies
 * the controls into the field, and then Recalculate, which runs the field's CheckType and displays
 * the results. m_initialised keeps reading switched off until the first fill is complete, and
 * m_panelMode decides whether the area is typed or derived from panels. ModifyFloorHeatingField
 * runs the dialog on a copy, so a cancelled edit leaves the caller's field untouched.
 */
#include "FloorHeatingModifyForm.h"

#include "ui_FloorHeatingModifyForm.h"

#include "EmitterFormHelpers.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/ListCollation.h"
#include "widgets/ReadControlValue.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "model/rooms/FloorHeatingField.h"
#include "storage/ProgramOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

using namespace emitterforms;

namespace {

// Heating comes first and cooling second in every pair of the form, so heating 20 and cooling 26
// read as "20/26".
QString Pair(float heating, float cooling, int digits)
{
    return General(heating, digits) + QLatin1Char('/') + General(cooling, digits);
}

// Without program options the limit counts as switched off.
bool TemperatureLimitOption()
{
    const TProgramOptions *options = Program().ProgramOptions;
    return options && options->tfLimitEnabled;
}

// A text that must be a whole number; raises the parser's error otherwise.
qint32 ReadInteger(QLineEdit *edit)
{
    // The upper bound 32767 is the largest qint16, the type ReadControls narrows the result to, so
    // that cast cannot overflow.
    try {
        return StrToInt(edit->text().trimmed(), 0, 32767);
    } catch (...) {
        // The focus is set before the error goes on, because the catch in ReadControls no longer
        // knows which edit failed.
        edit->setFocus();
        throw;
    }
}

} // namespace

// The cooling temperature comes before the heating one here, the reverse of
// ModifyFloorHeatingField. Both are floats, so swapped arguments would compile without a warning.
TFloorHeatingModifyForm::TFloorHeatingModifyForm(QWidget *owner, float coolingRoomTemperature,
                                                 float heatingRoomTemperature, FloorHeatingField &field)
    : TKVDialog(owner, 161), m_ui(std::make_unique<Ui::TFloorHeatingModifyForm>()), m_field(field),
      m_heatingRoomTemperature(heatingRoomTemperature), m_coolingRoomTemperature(coolingRoomTemperature)
{
    // The widgets exist only after setupUi; the public members are plain pointers to them and own
    // nothing.
    m_ui->setupUi(this);
    Type = m_ui->Type;
    SurfaceTypes = m_ui->SurfaceTypes;
    R = m_ui->R;
    RLimits = m_ui->RLimits;
    Distances = m_ui->Distances;
    A = m_ui->A;
    PanelSize = m_ui->PanelSize;
    NumOfTables = m_ui->NumOfTables;
    ZoneTypes = m_ui->ZoneTypes;
    OversideTemperature = m_ui->OversideTemperature;
    Oversidek = m_ui->Oversidek;
    Heating = m_ui->Heating;
    ForwardTemperature = m_ui->ForwardTemperature;
    BackwardTemperature = m_ui->BackwardTemperature;
    Cooling = m_ui->Cooling;
    CoolingForwardTemperature = m_ui->CoolingForwardTemperature;
    CoolingBackwardTemperature = m_ui->CoolingBackwardTemperature;
    CoolingOversideTemperature = m_ui->CoolingOversideTemperature;
    HasTempLimit = m_ui->HasTempLimit;
    tfLimit = m_ui->tfLimit;
    CoolingtfLimit = m_ui->CoolingtfLimit;
    HeatingCorrection = m_ui->HeatingCorrection;
    RoomTemperature = m_ui->RoomTemperature;
    Length = m_ui->Length;
    SurfaceTemperature = m_ui->SurfaceTemperature;
    q = m_ui->q;
    Power = m_ui->Power;
    OversidePower = m_ui->OversidePower;
    PowerSum = m_ui->PowerSum;
    HeatingCorrectionPower = m_ui->HeatingCorrectionPower;
    HTMLButton = m_ui->HTMLButton;
    OK = m_ui->OK;
    Cancel = m_ui->Cancel;
    // The order of these entries is the meaning of the stored ZoneIndex, 0 to 2, so entries must
    // not be reordered or inserted in between.
    ZoneTypes->addItems({QStringLiteral("Tartózkodási"), QStringLiteral("Szegély"), QStringLiteral("Fürdőszobai")});
    FinishForm();

    QStringList systems = CatalogueNames(DeviceDBType::FloorHeat);
    SortListNames(systems);
    Type->addItems(systems);
    // A system that is no longer in the catalogue is replaced by the first one, in the field as
    // well as in the list, because LoadType works from the field. With an empty catalogue the
    // index stays -1 and nothing is selected.
    int index = Type->findText(m_field.Type);
    if (index < 0 && Type->count() > 0) {
        index = 0;
        m_field.Type = Type->itemText(0);
    }
    Type->setCurrentIndex(index);
    LoadType();

    R->setText(General(m_field.R, 4));
    // In panel mode LoadType has already filled A from the panel size and the number of panels.
    if (!m_panelMode)
        A->setText(General(m_field.A, 5));
    // An index outside 0 to 2, such as the -1 ReadControls stores for a system without zones,
    // leaves the list without a selection.
    ZoneTypes->setCurrentIndex(m_field.ZoneIndex >= 0 && m_field.ZoneIndex < 3 ? m_field.ZoneIndex : -1);
    HasTempLimit->setChecked(m_field.HastfLimit != 0);
    ForwardTemperature->setText(General(m_field.Heating.ForwardTemperature, 3));
    BackwardTemperature->setText(General(m_field.Heating.BackwardTemperature, 3));
    // The limit edits stay empty while the limit is off; ReadControls therefore reads them only
    // when the box is checked.
    if (HasTempLimit->isChecked()) {
        tfLimit->setText(General(m_field.Heating.tfLimit, 3));
        CoolingtfLimit->setText(General(m_field.Cooling.tfLimit, 3));
    }
    OversideTemperature->setText(General(m_field.Heating.OversideTemperature, 3));
    Oversidek->setText(General(m_field.Oversidek, 4));
    // Usage is a bit set: 1 is heating, 2 is cooling, and 3 is both.
    Heating->setChecked(m_field.Usage & 1);
    Cooling->setChecked(m_field.Usage & 2);
    CoolingForwardTemperature->setText(General(m_field.Cooling.ForwardTemperature, 3));
    CoolingBackwardTemperature->setText(General(m_field.Cooling.BackwardTemperature, 3));
    CoolingOversideTemperature->setText(General(m_field.Cooling.OversideTemperature, 3));
    RoomTemperature->setText(Pair(m_heatingRoomTemperature, m_coolingRoomTemperature, 3));
    HeatingCorrection->setChecked(m_field.HasHeatingCorrection != 0);
    // Displays the results the field already holds; opening the dialog does not calculate.
    ShowResults();
    // From here on ReadControls really copies the controls. Set any earlier, it would let
    // half-filled controls overwrite the field.
    m_initialised = true;

    // editingFinished comes on Enter or when the edit loses the focus, so a half-typed number is
    // not read at each key.
    for (QLineEdit *edit : {R, A, NumOfTables, OversideTemperature, Oversidek, ForwardTemperature,
                            BackwardTemperature, CoolingForwardTemperature, CoolingBackwardTemperature,
                            CoolingOversideTemperature, tfLimit, CoolingtfLimit})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ValueChange(); });
    // clicked, unlike toggled, is not emitted by setChecked, so only the user's own action starts
    // a calculation.
    for (QCheckBox *box : {Heating, Cooling, HasTempLimit, HeatingCorrection})
        connect(box, &QCheckBox::clicked, this, [this] { ValueChange(); });
    // activated is likewise emitted only for a choice by the user, so LoadType can refill the
    // lists without setting off these handlers.
    connect(ZoneTypes, &QComboBox::activated, this, [this] { ValueChange(); });
    connect(PanelSize, &QComboBox::activated, this, [this] { ValueChange(); });
    connect(Distances, &QComboBox::activated, this, [this] { DistancesChange(); });
    connect(SurfaceTypes, &QComboBox::activated, this, [this] { SurfaceTypesChange(); });
    connect(Type, &QComboBox::activated, this, [this] { TypeChange(); });
    connect(HTMLButton, &QToolButton::clicked, this, [this] { HTMLButtonClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

TFloorHeatingModifyForm::~TFloorHeatingModifyForm() = default;

// Works from the item of the system named in the field, so m_field.Type must be set before the
// call. Without an item the controls and the field stay as they are. Besides filling controls it
// changes the field: the distance, the wall-heating flag and, with panels, the area.
void TFloorHeatingModifyForm::LoadType()
{
    const std::unique_ptr<FloorHeatDBItem> item = m_field.GetDBItem();
    if (!item)
        return;
    {
        const QSignalBlocker block(SurfaceTypes);
        SurfaceTypes->clear();
        QStringList surfaces;
        item->FillSurfaceList(surfaces);
        SurfaceTypes->addItems(surfaces);
        // Adding items to an empty list selects the first one. Writing the field's own text
        // afterwards keeps a covering name the system does not list from being displaced by that
        // first entry.
        SurfaceTypes->setEditText(m_field.SurfaceName);
        const int found = SurfaceTypes->findText(m_field.SurfaceName);
        if (found >= 0)
            SurfaceTypes->setCurrentIndex(found);
        SurfaceTypes->setEditText(m_field.SurfaceName);
    }
    float first = 0, last = 0;
    item->GetHeatResistRange(first, last);
    RLimits->setText(QLatin1Char('(') + General(first, 4) + QStringLiteral(" - ") + General(last, 4) +
                     QStringLiteral(") m²K/W"));
    // When the field's R lies outside the range of the system, the first covering is chosen and
    // SurfaceTypesChange puts its resistance into the edit. R is compared exactly here, without
    // the 1% margin SurfaceTypesChange allows.
    if (!item->Surfaces.empty() && (m_field.R < first || m_field.R > last)) {
        const QSignalBlocker block(SurfaceTypes);
        SurfaceTypes->setCurrentIndex(0);
        // Called directly because selecting an entry in code does not emit activated.
        SurfaceTypesChange();
    }
    {
        const QSignalBlocker block(Distances);
        Distances->clear();
        QStringList distances;
        item->FillDistanceList(distances);
        Distances->addItems(distances);
        // The distance is matched by its text, 150 against "150". If the system does not offer it,
        // the first entry is selected and written to the field, so that list and field agree; an
        // empty list leaves both the selection and the field's distance alone.
        int d = Distances->findText(QString::number(m_field.Distance));
        if (d < 0 && Distances->count() > 0) {
            d = 0;
            m_field.Distance = qint16(Distances->itemText(0).toInt());
        }
        Distances->setCurrentIndex(d);
    }
    m_field.IsWallHeating = item->IsWallHeating() ? 1 : 0;
    const QString web = item->GetWebHomePage();
    HTMLButton->setEnabled(!web.isEmpty());
    // The tooltip also serves as storage: HTMLButtonClick takes the address to open from it.
    HTMLButton->setToolTip(web);

    // An electric system has no use for the medium temperatures. ReadControls skips these edits
    // while they are disabled, so the field keeps its earlier heating temperatures.
    const bool electric = item->IsElectric();
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->LengthLabel, Length, m_ui->LengthUnit})
        w->setHidden(electric);
    for (QWidget *w : std::initializer_list<QWidget *>{ForwardTemperature, BackwardTemperature,
                                                       m_ui->ForwardTemperatureLabel, m_ui->BackwardTemperatureLabel})
        w->setEnabled(!electric);
    // An electric system can have a limit whatever the program option says; other systems need the
    // option switched on.
    const bool limit = electric || TemperatureLimitOption();
    HasTempLimit->setEnabled(limit);
    tfLimit->setEnabled(limit);
    CoolingtfLimit->setEnabled(limit);
    // A disabled Cooling box may stay checked; ReadControls tests isEnabled too and then counts
    // cooling as off.
    const bool cooling = item->HasCooling();
    for (QWidget *w : std::initializer_list<QWidget *>{Cooling, CoolingForwardTemperature, CoolingBackwardTemperature,
                                                       CoolingOversideTemperature})
        w->setEnabled(cooling);
    // Systems on a wall have no floor zones; ReadControls stores -1 for them.
    const bool zones = !(item->IsWallHeating() || item->IsTubeOnWall());
    ZoneTypes->setEnabled(zones);
    m_ui->ZoneTypesLabel->setEnabled(zones);

    const bool panels = item->Flags & FloorHeatDBItem::ShowMatrixFlag;
    // ReadControls takes its branch from this flag, so it must change together with the visibility
    // of the panel controls and of A set below.
    m_panelMode = panels;
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->PanelSizeLabel, PanelSize, m_ui->NumOfTablesLabel,
                                                       NumOfTables})
        w->setHidden(!panels);
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui->ALabel, A, m_ui->AUnit})
        w->setHidden(panels);
    // m_panelSizes runs parallel to the entries of PanelSize: entry i of the list has its exact
    // sizes at position i here, and both must be cleared and filled together.
    m_panelSizes.clear();
    const QSignalBlocker block(PanelSize);
    PanelSize->clear();
    if (panels) {
        int selected = 0;
        for (int i = 0; i < item->GetTableSizeCount(); ++i) {
            const TableSizeType &t = item->TableSizes[size_t(i)];
            m_panelSizes.emplace_back(t.x, t.y);
            // A table size of 0.6 by 1.2 is listed as "600*1200". Rounding matters because a float
            // product just below 600 would otherwise be cut to 599.
            PanelSize->addItem(QString::number(std::lround(t.x * 1000)) + QLatin1Char('*') +
                               QString::number(std::lround(t.y * 1000)));
            // Exact comparison of floats works for a size ReadControls stored, since that was
            // copied from the same catalogue values. Without a match the first size stays
            // selected.
            if (t.x == m_field.TableSizex && t.y == m_field.TableSizey)
                selected = i;
        }
        PanelSize->setCurrentIndex(m_panelSizes.empty() ? -1 : selected);
        NumOfTables->setText(QString::number(m_field.NumOfTables));
        if (!m_panelSizes.empty()) {
            const auto [x, y] = m_panelSizes[size_t(selected)];
            // Ten panels of 0.6 by 1.2 give an area of 7.2.
            m_field.A = x * y * m_field.NumOfTables;
        }
        A->setText(General(m_field.A, 5));
    }
}

// Values go into the field one after another, so a false result can leave the earlier ones already
// stored. Callers must not calculate or close with OK after false.
bool TFloorHeatingModifyForm::ReadControls(bool tell)
{
    if (!m_initialised)
        return true;
    try {
        m_field.SurfaceName = SurfaceTypes->currentText();
        const float r = ReadEditValue(R, PV_NONNEGATIVE);
        // Text that is not a number gives 0 here rather than an error, and DistanceRefusal then
        // decides about it.
        const qint16 distance = qint16(Distances->currentText().toInt());
        // A covering or spacing the system gives no data for is refused
        // here, with what the system gives data for.
        if (const std::unique_ptr<FloorHeatDBItem> item = m_field.GetDBItem()) {
            // The covering is judged first and the distance only when the covering is accepted, so
            // one reason is reported at a time. The red range belongs to the covering alone and is
            // reset as soon as R is accepted.
            const QString covering = item->CoveringRefusal(r);
            const QString refusal = covering.isEmpty() ? item->DistanceRefusal(distance) : covering;
            RLimits->setStyleSheet(covering.isEmpty() ? QString() : QStringLiteral("color: red;"));
            if (!refusal.isEmpty()) {
                (covering.isEmpty() ? static_cast<QWidget *>(Distances) : R)->setFocus();
                if (tell)
                    ShowMessageBox(this, refusal, MB_ICONEXCLAMATION | MB_OK);
                return false;
            }
        }
        // Stored only after both checks, so a refused R or distance does not reach the field.
        m_field.R = r;
        m_field.Distance = distance;
        if (m_panelMode) {
            const int i = PanelSize->currentIndex();
            // Without a selected panel size the sizes, the number and the area in the field stay
            // unchanged.
            if (i >= 0 && size_t(i) < m_panelSizes.size()) {
                m_field.TableSizex = m_panelSizes[size_t(i)].first;
                m_field.TableSizey = m_panelSizes[size_t(i)].second;
                m_field.NumOfTables = qint16(ReadInteger(NumOfTables));
                m_field.A = m_field.TableSizex * m_field.TableSizey * m_field.NumOfTables;
                A->setText(General(m_field.A, 5));
            }
        } else {
            m_field.A = ReadEditValue(A, PV_POSITIVE);
        }
        m_field.ZoneIndex = ZoneTypes->isEnabled() ? qint16(ZoneTypes->currentIndex()) : qint16(-1);
        m_field.HastfLimit = HasTempLimit->isChecked() ? 1 : 0;
        const bool heating = Heating->isChecked();
        const bool cooling = Cooling->isEnabled() && Cooling->isChecked();
        if (ForwardTemperature->isEnabled()) {
            const float forward = ReadEditValue(ForwardTemperature, PV_NONNEGATIVE);
            const float backward = ReadEditValue(BackwardTemperature, PV_NONNEGATIVE);
            // Temperatures at most 0.05 apart count as equal: 35 and 35.04 are refused, 35 and
            // 35.1 pass. The check applies only while heating is on, and its message appears
            // whatever tell says.
            if (heating && std::fabs(forward - backward) <= 0.05f) {
                BackwardTemperature->setFocus();
                ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_FORWARDEQUALSRETURN")),
                               MB_ICONEXCLAMATION | MB_OK);
                return false;
            }
            m_field.Heating.ForwardTemperature = forward;
            m_field.Heating.BackwardTemperature = backward;
        }
        m_field.Heating.OversideTemperature = ReadEditValue(OversideTemperature, PV_ANY);
        if (m_field.HastfLimit)
            m_field.Heating.tfLimit = ReadEditValue(tfLimit, PV_ANY);
        m_field.Oversidek = ReadEditValue(Oversidek, PV_NONNEGATIVE);
        m_field.HasHeatingCorrection = HeatingCorrection->isEnabled() && HeatingCorrection->isChecked() ? 1 : 0;
        m_field.Usage = qint16((heating ? 1 : 0) + (cooling ? 2 : 0));
        // The cooling temperatures are read even when cooling is off, so their edits must hold
        // valid numbers at all times; only the comparison depends on cooling being on.
        const float coolingForward = ReadEditValue(CoolingForwardTemperature, PV_NONNEGATIVE);
        const float coolingBackward = ReadEditValue(CoolingBackwardTemperature, PV_NONNEGATIVE);
        if (cooling && std::fabs(coolingForward - coolingBackward) <= 0.05f) {
            CoolingBackwardTemperature->setFocus();
            ShowMessageBox(this, Languages().TextOrKey(QStringLiteral("IDS_FORWARDEQUALSRETURN")),
                           MB_ICONEXCLAMATION | MB_OK);
            return false;
        }
        m_field.Cooling.ForwardTemperature = coolingForward;
        m_field.Cooling.BackwardTemperature = coolingBackward;
        if (m_field.HastfLimit)
            m_field.Cooling.tfLimit = ReadEditValue(CoolingtfLimit, PV_ANY);
        m_field.Cooling.OversideTemperature = ReadEditValue(CoolingOversideTemperature, PV_ANY);
    } catch (const std::exception &) {
        // The reader has put the focus on the faulty edit.
        return false;
    }
    return true;
}

void TFloorHeatingModifyForm::ShowResults()
{
    Length->setText(General(m_field.Length, 4));
    SurfaceTemperature->setText(Pair(m_field.Heating.SurfaceTemperature, m_field.Cooling.SurfaceTemperature, 3));
    // Only the heating surface temperature is checked; red colours the whole pair, although the
    // cooling value has no part in it.
    SurfaceTemperature->setStyleSheet(m_field.CheckSurfaceTemperature(m_field.Heating.SurfaceTemperature)
                                          ? QString()
                                          : QStringLiteral("color: red;"));
    q->setText(Pair(m_field.Heating.q, m_field.Cooling.q, 4));
    Power->setText(Pair(m_field.Heating.Power, m_field.Cooling.Power, 6));
    OversidePower->setText(Pair(m_field.Heating.OversidePower, m_field.Cooling.OversidePower, 6));
    PowerSum->setText(Pair(m_field.Heating.Power + m_field.Heating.OversidePower,
                           m_field.Cooling.Power + m_field.Cooling.OversidePower, 6));
    HeatingCorrectionPower->setText(General(m_field.HeatingCorrection, 6));
}

// A failed calculation is reported, and the results are displayed even so, with whatever the field
// holds at that point.
void TFloorHeatingModifyForm::Recalculate()
{
    try {
        m_field.CheckType(m_heatingRoomTemperature, m_coolingRoomTemperature);
    } catch (const std::exception &e) {
        ShowMessageBox(this, ErrorText(e), MB_ICONSTOP | MB_OK);
    }
    ShowResults();
}

// Passes false for tell, so a refused covering or distance gives no message while the user is
// still editing.
void TFloorHeatingModifyForm::ValueChange()
{
    if (m_initialised && ReadControls(false))
        Recalculate();
}

void TFloorHeatingModifyForm::DistancesChange()
{
    // Choosing the same distance again needs no new calculation.
    if (Distances->currentText().toInt() != m_field.Distance)
        ValueChange();
}

// Puts the resistance of the chosen covering into R. This happens when the name differs from the
// one in the field, or when R does not fit the system's range even though the name is the same.
void TFloorHeatingModifyForm::SurfaceTypesChange()
{
    const std::unique_ptr<FloorHeatDBItem> item = m_field.GetDBItem();
    if (!item)
        return;
    const QString text = SurfaceTypes->currentText();
    bool changed = text != m_field.SurfaceName;
    if (!changed && !item->Surfaces.empty()) {
        float first = 0, last = 0;
        item->GetHeatResistRange(first, last);
        try {
            const float r = ParseValue(R->text(), PV_ANY);
            // A margin of 1% absorbs the rounding of the displayed number: with an upper end of
            // 0.15, an R of 0.151 is kept and 0.152 is replaced.
            changed = r < 0.99f * first || r > 1.01f * last;
        } catch (const std::exception &) {
            return;
        }
    }
    // The position in the list is used as the position in item->Surfaces, so FillSurfaceList has
    // to keep that order. A name typed freely is not found and leaves R as the user entered it.
    const int index = SurfaceTypes->findText(text);
    if (changed && index >= 0 && size_t(index) < item->Surfaces.size()) {
        R->setText(General(item->Surfaces[size_t(index)].HeatResist, 4));
        if (m_initialised && ReadControls(false))
            Recalculate();
    }
}

void TFloorHeatingModifyForm::TypeChange()
{
    if (Type->currentText() == m_field.Type)
        return;
    // The field needs the new name before LoadType, which asks the field for its catalogue item.
    m_field.Type = Type->currentText();
    LoadType();
    ValueChange();
}

// Reads with messages switched on, so a refusal is explained here, and the dialog stays open until
// the controls are accepted.
void TFloorHeatingModifyForm::OKClick()
{
    if (ReadControls())
        done(IDOK);
}

bool TFloorHeatingModifyForm::HTMLButtonClick()
{
    return OpenHomePage(HTMLButton->toolTip());
}

bool ModifyFloorHeatingField(FloorHeatingField &field, float heatingRoomTemperature, float coolingRoomTemperature,
                             QWidget *owner)
{
    FloorHeatingField copy(field);
    // The two temperatures change places here, because the constructor expects cooling first.
    TFloorHeatingModifyForm form(owner, coolingRoomTemperature, heatingRoomTemperature, copy);
    if (form.RunPlaced() != IDOK)
        return false;
    field = copy;
    return true;
}
