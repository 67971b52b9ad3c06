// The circuit's calculation: outputs of its fields, mass flow or return
// temperature, the temperatures inside the fields, the register losses as a
// kv value and the hydraulic losses.

#include "FloorHeatingRound.h"

#include "FloorHeatingRooms.h"

#include "hydraulics/network/HydraulicSizing.h"
#include "hydraulics/network/NetworkMedium.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/CheckerItems.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "devicedb/items/ItemCaches.h"
#include "model/rooms/FloorHeatingField.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

QString FhcText(const char *key)
{
    return Languages().TextOrKey(QLatin1String(key));
}

void FhcWarn(const QString &text)
{
    ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
}

void FhcDebug(const QString &line)
{
    WriteDebugLog(line, QStringLiteral("FH"));
}

QString FhcWhole(double v)
{
    return QString::number(v, 'f', 0);
}

// Heating differences count forward minus return, cooling the other way.
double FhcSign(int mode)
{
    // The sign makes a usable temperature difference positive in both modes: heating from 40 to 35
    // gives 5, and cooling from 16 to 19 gives -3 times -1, which is 3. Callers test the product
    // for > 0 to leave out a difference that runs the wrong way.
    return mode == 0 ? 1.0 : -1.0;
}

// The medium's properties at the mean of the two temperatures; false when
// the medium cannot be calculated with (no specific heat or density).
bool FhcUpdateMedium(TMedium &medium, float tf, float tb)
{
    // Both temperatures are written before the check, so the medium is changed even when the
    // result is false.
    medium.ForwardTemperature = tf;
    medium.BackwardTemperature = tb;
    return CalculatedMediumFault(medium).isEmpty();
}

// The result refers either to the given options or to one shared set of defaults, so it must not
// be kept longer than the options object lives.
const TProjektOptions::PointStruct &FhcPointOptions(const TProjektOptions *options)
{
    static const TProjektOptions::PointStruct defaults;
    return options ? options->Point : defaults;
}

void FhcAppendLine(QString &text, const QString &line)
{
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += line;
}

} // namespace

// ---------------------------------------------------------------------------
// Field operations

void FloorHeatingRoundField::UpdateOutputs()
{
    // The part takes its share of the room field's output by area. With 1200 W plus 300 W on the
    // other side from a room field of 20 m², a part of 8 m² gets 1500 * 8 / 20 = 600 W. Calculate
    // sums these shares into the power of each mode.
    FloorHeatingField room;
    Fault.clear();
    if (!GetRoomField(room)) {
        Status = StatusMissing;
        return;
    }
    // Distance is in mm: 12 m² at 150 mm spacing gives 12 * 1000 / 150 = 80 m. This is set before
    // the fault check, so a field without output still adds its pipe to the length of the circuit.
    PipeLength = room.Distance > 0 ? float(double(Area) * 1000 / room.Distance) : 0;
    // A field its system cannot compute has no output to give: neither to
    // the room nor toward the other side.
    Fault = room.ComputeFault();
    if (!Fault.isEmpty()) {
        // The record keeps its values between calculations; without these zeros the output of an
        // earlier run would still be added to the circuit's power.
        HeatingPower = 0;
        CoolingPower = 0;
        Status = StatusNotComputed;
        return;
    }
    HeatingPower = room.A > 0 ? float((double(room.Heating.Power) + room.Heating.OversidePower) * Area / room.A) : 0;
    CoolingPower = room.A > 0 ? float((double(room.Cooling.Power) + room.Cooling.OversidePower) * Area / room.A) : 0;
    Status = StatusOk;
}

// Gives the output at the temperatures now held in this record, so what SetTemperatures stored
// last decides the result. A missing room source, room field or room temperature counts as 0 W.
// The surface flag is only handed on; CalculateTemperatures clears it before each heating pass.
double FloorHeatingRoundField::HeatingPowerAt(bool &surfaceTooHot)
{
    FloorHeatingRoomSource *rooms = FloorHeatingRooms();
    FloorHeatingField room;
    float ti = 0, tiCooling = 0;
    if (!rooms || !GetRoomField(room) || !rooms->RoomTemperatures(RoomID, ti, tiCooling))
        return 0;
    // A field that cannot be computed gives no heat (Calculate says why).
    try {
        return room.GetHeatingSpecificOutput(ti, ForwardTemperatureInRound[0], BackwardTemperatureInRound[0],
                                             surfaceTooHot) *
               Area;
    } catch (const Exception &) {
        return 0;
    }
}

// The counterpart for cooling uses index 1 of the temperatures and the second room temperature
// that RoomTemperatures fills in; the first one is for heating and is ignored here.
double FloorHeatingRoundField::CoolingPowerAt()
{
    FloorHeatingRoomSource *rooms = FloorHeatingRooms();
    FloorHeatingField room;
    float tiHeating = 0, ti = 0;
    if (!rooms || !GetRoomField(room) || !rooms->RoomTemperatures(RoomID, tiHeating, ti))
        return 0;
    try {
        return room.GetCoolingSpecificOutput(ti, ForwardTemperatureInRound[1], BackwardTemperatureInRound[1]) * Area;
    } catch (const Exception &) {
        return 0;
    }
}

// True for a wall field with more than one register, or whose catalogue item has a register length
// factor. The tests that need no lookup come first. One such field is enough to switch a serial
// circuit to the register calculation.
bool FloorHeatingRoundField::NeedsRegisterCalculation()
{
    if (!IsWall())
        return false;
    if (NumOfRegisters > 1)
        return true;
    FloorHeatingField room;
    if (!GetRoomField(room) || !room.HasTableSize())
        return false;
    const std::unique_ptr<FloorHeatDBItem> item = room.GetDBItem();
    return item && item->RegisterLengthFactor > 0;
}

// This is the one-way length for all registers of the field. An entered length counts per register
// and wins over the derived one; otherwise 2 tables in series, 3 registers and x = 2 give 12 m.
// Calculate doubles it for the way there and back.
double FloorHeatingRoundField::GetTichelmannLength() const
{
    if (!IsWall())
        return 0;
    if (TichelmannLength > 0)
        return double(TichelmannLength) * NumOfRegisters;
    return double(NumOfSerialTables) * NumOfRegisters * x;
}

void FloorHeatingRoundField::CollectTubeSizeLimits(qint16 &min, qint16 &max, bool first)
{
    FloorHeatingField room;
    if (!GetRoomField(room))
        return;
    room.NarrowTubeDiameterRange(min, max, first);
}

// Stores the pair for one mode and reports whether either value moved by more than 0.05 K. The
// comparison has to come before the assignment. Smaller moves are stored too but not reported,
// which is what lets the passes of CalculateTemperatures end.
bool FloorHeatingRoundField::SetTemperatures(int mode, float forward, float backward)
{
    const size_t m = size_t(mode & 1);
    const bool changed = std::fabs(double(ForwardTemperatureInRound[m]) - forward) > 0.05 ||
                         std::fabs(double(BackwardTemperatureInRound[m]) - backward) > 0.05;
    ForwardTemperatureInRound[m] = forward;
    BackwardTemperatureInRound[m] = backward;
    return changed;
}

// Only the RegisterMode bit is touched, so IsWall keeps its answer. RegisterPressureLoss reads the
// bit later to decide whether the register's own zeta counts.
void FloorHeatingRoundField::SetRegisterMode(bool on)
{
    if (on)
        IsWallHeating = qint16(IsWallHeating | RegisterMode);
    else
        IsWallHeating = qint16(IsWallHeating & ~RegisterMode);
}

// Compares the temperatures of both modes with those the room field holds. A missing room field
// answers false, because no further pass of SyncWithRooms could bring it in line.
bool FloorHeatingRoundField::TemperaturesDiffer()
{
    FloorHeatingField room;
    if (!GetRoomField(room)) {
        Status = StatusMissing;
        return false;
    }
    Status = StatusOk;
    return room.TemperaturesDiffer(ForwardTemperatureInRound[0], BackwardTemperatureInRound[0],
                                   ForwardTemperatureInRound[1], BackwardTemperatureInRound[1]);
}

// The room source may answer with another field number than the one asked for, and the record then
// takes it over. On refusal the old number stays and the field is marked as missing.
void FloorHeatingRoundField::SyncFieldID(QString &refusal)
{
    FloorHeatingRoomSource *rooms = FloorHeatingRooms();
    qint16 provided = FieldID;
    if (!rooms || !rooms->ProvideField(RoomID, FieldID, Area, provided, refusal)) {
        Status = StatusMissing;
        return;
    }
    FieldID = provided;
    Status = StatusOk;
}

void FloorHeatingRoundField::PushTemperatures()
{
    if (FloorHeatingRoomSource *rooms = FloorHeatingRooms())
        rooms->PushTemperatures(RoomID, FieldID, ForwardTemperatureInRound[0], BackwardTemperatureInRound[0],
                                ForwardTemperatureInRound[1], BackwardTemperatureInRound[1]);
}

// The loss of one register at the flow m that runs through it. CalculateRegisterKv passes either
// one register's part of the flow or the whole of it. Each computed loss adds one line to the
// text; the early exits return 0 and add none.
double FloorHeatingRoundField::RegisterPressureLoss(double m, const TMedium &medium, QString &text,
                                                    const TProjektOptions *options)
{
    if (!IsWall() || NumOfRegisters <= 0)
        return 0;
    FloorHeatingField room;
    if (!GetRoomField(room))
        return 0;
    float d = 0, k = 0, zetaR = 0, zetaT = 0;
    room.GetRegisterData(d, k, zetaR, zetaT);
    const std::unique_ptr<FloorHeatDBItem> item = room.GetDBItem();
    const double rho = medium.Ro;
    const double nu = medium.Nu;
    // A register without a diameter or a medium without a density carries
    // no loss to compute.
    if (d <= 0 || rho <= 0)
        return 0;
    // The mass flow in kg/h becomes m³/s, and the mm² of the bore become m² through the 4000000.
    // For 100 kg/h at 1000 kg/m³ in a 10 mm pipe, Q is about 0.0000278 and v about 0.35 m/s.
    const double Q = m / rho / 3600;
    double v = Q / (double(d) * d * std::numbers::pi / 4000000);
    const double L = RegisterLength();
    const auto lambda = [&](double speed, double diameter) { return PipeFrictionFactor(speed, nu, diameter, k); };
    const TProjektOptions::PointStruct &points = FhcPointOptions(options);

    // The connecting pipe of the register, when it is set and in the catalogue.
    TubeDBItem *tube = nullptr;
    // The pointer stays null unless type, size and length are all set, and the lookup may leave it
    // null as well, so each use below tests it.
    if (!SerialTubeType.isEmpty() && !SerialTubeSize.isEmpty() && SerialTubeLength > 0)
        tube = TubeCache().Get(SerialTubeType);

    QString line;
    double result = 0;
    const float F = item ? item->RegisterLengthFactor : 0;
    if (room.HasTableSize() && F > 0 && room.Distance > 0) {
        // The number of parallel branches is cut down to a whole number. The factor 1000.1 instead
        // of 1000 keeps a quotient that should be whole from falling just below it: x = 3, 100 mm
        // spacing and a factor of 2 give 15.0015, so 15.
        qint32 N = qint32(double(x) * 1000.1 / room.Distance / F);
        if (NumOfSerialTables > 1 && ConnectionMode == 1)
            N *= NumOfSerialTables;
        // A table narrower than one pipe run still has one branch.
        if (N < 1)
            N = 1;
        // The flow divides evenly over the branches, so from here on v is the speed in one branch,
        // no longer that of the whole flow in one pipe.
        v /= N;
        const double dpR = (lambda(v, d) * L / d * 1000 + zetaR) * rho / 2 * v * v;
        double dpT = 0;
        double speed = 0;
        // The item can be used without a test here, because F is above 0 only when the catalogue
        // item exists.
        const double D = item->TrunkTubed;
        const double S = NumOfSerialTables;
        double z = 0;
        double vT = 0;
        if (D > 0) {
            vT = Q / (D * D * std::numbers::pi / 4000000);
            // The flow in the trunk falls evenly from branch to branch, so the squared speeds at
            // the junctions add up to this part of the full one. For N = 4 it is 3 * 7 / 24 =
            // 0.875, the same as (1 + 4 + 9) / 16. A single branch gives 0.
            z = double(N - 1) * (2.0 * N - 1) / 6 / N;
            if (ConnectionMode == 1)
                dpT = (lambda(vT, D) * (S * x * item->TrunkdpFactor) / D * 1000 + zetaT * z) * rho / 2 * vT * vT;
            else
                dpT = (lambda(vT, D) * (double(x) * item->TrunkdpFactor) / D * 1000 + zetaT * z) * S * rho / 2 * vT *
                      vT;
            speed = vT;
        } else {
            FhcWarn(FhcText("IDS_INVALIDTRUNKDIAMETER") + item->Name());
        }
        double dpS = 0;
        // A negative speed marks that no speed of the connecting pipe is known; the debug output
        // tests for it.
        double tubeSpeed = -1;
        if (tube) {
            dpS = tube->GetPressureGradient(SerialTubeSize, Q, rho, nu) * SerialTubeLength;
            if (tube->FindSubType(SerialTubeSize) >= 0) {
                tubeSpeed = tube->GetVelocity(SerialTubeSize, Q);
                speed = tubeSpeed;
            }
            // The point losses use the speed in the connecting pipe when its size is found in the
            // catalogue, otherwise the trunk speed set above. With neither known the speed is 0
            // and only the friction counts.
            if (speed > 0)
                dpS += rho / 2 * speed * speed * (points.PointZeta[2] + points.PointZeta[4]);
        }
        result = dpR + dpT + dpS;
        line = FhcWhole(dpR) + QStringLiteral(" + ") + FhcWhole(dpT) + QStringLiteral(" + ") + FhcWhole(dpS) +
               QStringLiteral(" = ") + FhcWhole(result) + QStringLiteral(" Pa");
        FhcDebug(QStringLiteral("Regiszter dp számítás."));
        FhcDebug(QStringLiteral("Ágak száma: ") + QString::number(N));
        FhcDebug(QStringLiteral("RegisterLength: ") + QString::number(L));
        FhcDebug(QStringLiteral("RegisterVolume: ") + QString::number(m));
        FhcDebug(QStringLiteral("v: ") + QString::number(v));
        if (D > 0) {
            FhcDebug(QStringLiteral("v gerinc: ") + QString::number(vT));
            FhcDebug(QStringLiteral("zeta szorzó: ") + QString::number(z));
        }
        if (tubeSpeed >= 0)
            FhcDebug(QStringLiteral("v cső: ") + QString::number(tubeSpeed));
    } else {
        // Without branches the whole flow runs through the full register length, and the
        // register's zeta counts only when Calculate has set the register mode on this field.
        const double zeta = (IsWallHeating & RegisterMode) ? zetaR : 0;
        result = (lambda(v, d) * L / d * 1000 + zeta) * rho / 2 * v * v;
        if (ConnectionMode == 0 && tube)
            result += tube->GetPressureGradient(SerialTubeSize, Q, rho, nu) * SerialTubeLength;
        line = FhcWhole(result) + QStringLiteral(" Pa");
        FhcDebug(QStringLiteral("Regiszter dp számítás."));
        FhcDebug(QStringLiteral("v: ") + QString::number(v));
    }
    FhcDebug(QStringLiteral("Ellenállás: ") + line);
    FhcDebug(QStringLiteral("------"));
    FhcAppendLine(text, line);
    return result;
}

// ---------------------------------------------------------------------------
// The circuit

namespace {

// Series groups: one field, or a run of wall fields.
template <class F>
void FhcForEachGroup(std::vector<FloorHeatingRoundField> &fields, bool wallRuns, F f)
{
    // Calls f with half-open index ranges that cover the fields once and in order. With wall runs
    // on, floor, wall, wall, floor gives the ranges 0 to 1, 1 to 3 and 3 to 4; with them off, each
    // field is its own group.
    size_t i = 0;
    while (i < fields.size()) {
        size_t end = i + 1;
        if (wallRuns && fields[i].IsWall())
            while (end < fields.size() && fields[end].IsWall())
                ++end;
        f(i, end);
        i = end;
    }
}

} // namespace

QString FloorHeatingRound::FieldFaults() const
{
    // Relies on the Status and Fault that UpdateOutputs left in the fields. The field number is
    // stored from 0 and shown from 1.
    QStringList lines;
    for (const FloorHeatingRoundField &f : Fields)
        if (f.Status == FloorHeatingRoundField::StatusNotComputed && !f.Fault.isEmpty())
            lines << SafeFormat(FhcText("IDS_ROUNDFIELDNOHEAT"), {f.RoomName, int(f.FieldID) + 1, f.Fault});
    return lines.join(QStringLiteral("; "));
}

bool FloorHeatingRound::Calculate(HydraulicCalcContext &context)
{
    // The error list names the fields that give the circuit no heat, after
    // every calculation of a stored circuit.
    struct NoteFaults {
        // The note is made in a destructor so that it happens on every way out of Calculate, also
        // on the early returns. A circuit without an ID is not stored and leaves no note.
        FloorHeatingRound &Round;
        ~NoteFaults()
        {
            if (Round.GetID() != NoID)
                CalcFailures().Note({ItemCode::FloorHeatingRound, Round.GetID(), Round.GetGroup(), Round.GetName(),
                                     Round.GetPath(), Round.FieldFaults()});
        }
    } note{*this};
    // Old fault marks are taken back first, because a return before UpdateOutputs would otherwise
    // report the faults of an earlier calculation.
    for (FloorHeatingRoundField &f : Fields)
        if (f.Status == FloorHeatingRoundField::StatusNotComputed)
            f.Status = FloorHeatingRoundField::StatusOk;
    TubeData &tube = Hydraulic.Tube;
    Area = 0;
    for (ModeData &d : Hydraulic.Modes) {
        d.Power = 0;
        // A defined flow is input and must survive the reset; otherwise the flow is a result and
        // starts at 0, so it stays 0 when no usable temperature difference is found below.
        if (!(RoundModeFlags & DefinedVolume))
            d.Volume = 0;
    }
    tube.LengthOrigin = 0;
    tube.NumOfRegisters = 0;
    tube.TichelmannLength = 0;
    tube.TichelmannThroughZeta = 0;
    CalculationText().clear();
    // Both modes' media at their mean temperatures first, a mode without
    // load too: the round shows from the start the values its flows are
    // calculated with. A mode in use checks its medium again below.
    CalculatedModeMediumFaults(Hydraulic.Modes);
    if (Fields.empty())
        return true;

    int walls = 0;
    int floorsAfter = 0;
    bool registers = false;
    // The -1 means that no register length has been seen yet. Lengths of 0 are skipped and do not
    // take part in the comparison.
    double minLength = -1;
    double maxLength = 0;
    for (size_t i = 0; i < Fields.size(); ++i) {
        FloorHeatingRoundField &f = Fields[i];
        if (i > 0 && f.Usage != Fields[i - 1].Usage) {
            FhcWarn(FhcText("IDS_DIFFERENTUSAGE"));
            return false;
        }
        if (f.IsWall()) {
            // Once register walls have been followed by a floor field, no further wall may come:
            // floor, wall, wall is accepted, wall, floor, wall is refused. The walls thus form one
            // unbroken run that can be fed as a group.
            if (floorsAfter > 0) {
                FhcWarn(FhcText("IDS_WALLNEEDCONTINUOUS"));
                return false;
            }
            // The flag stays set once a wall field has raised it. Without serial mode the first
            // wall raises it, so all walls of such a circuit are counted below.
            if (!(RoundModeFlags & SerialMode) || f.NeedsRegisterCalculation())
                registers = true;
            const double L = f.RegisterLength();
            if (L > 0) {
                if (minLength < 0) {
                    minLength = maxLength = L;
                } else {
                    minLength = std::min(minLength, L);
                    maxLength = std::max(maxLength, L);
                }
            }
            if (registers)
                ++walls;
        } else if (walls > 0) {
            ++floorsAfter;
        }
    }
    // Lengths of 9 m and 11 m differ by 2 / 11, about 18 %, and bring the message. It is only a
    // warning, and the calculation goes on.
    if (registers && maxLength > 0 && (maxLength - minLength) / maxLength > 0.1)
        FhcWarn(FhcText("IDS_DIFFERENTREGISTERLENGTH"));

    const TProjektOptions::PointStruct &points = FhcPointOptions(context.Options);
    qint16 sizeMin = 0, sizeMax = 0;
    for (size_t i = 0; i < Fields.size(); ++i) {
        FloorHeatingRoundField &f = Fields[i];
        // The mode is set on all fields before any loss is computed, since RegisterPressureLoss
        // reads it from the field.
        f.SetRegisterMode(registers);
        f.UpdateOutputs();
        Hydraulic.Modes[0].Power += f.HeatingPower;
        Hydraulic.Modes[1].Power += f.CoolingPower;
        // Wall fields enter the hydraulics through their number of registers and a kv value, floor
        // fields through their pipe length; counting a wall's pipe here too would count its loss
        // twice.
        if (f.IsWall())
            tube.NumOfRegisters = qint16(tube.NumOfRegisters + f.NumOfRegisters);
        else
            tube.LengthOrigin += f.PipeLength;
        if (registers)
            tube.TichelmannLength += float(2 * f.GetTichelmannLength());
        Area += f.Area;
        f.CollectTubeSizeLimits(sizeMin, sizeMax, i == 0);
        if (registers && f.IsWall())
            tube.TichelmannThroughZeta = points.PointZeta[3] + points.PointZeta[5];
    }
    const int n = tube.NumOfRegisters;
    // The connecting length is reduced by one register's part. With 3 registers, 24 m become 2 / 3
    // * 24 = 16 m; a single register keeps its full length.
    if (n > 1)
        tube.TichelmannLength = float(double(n - 1) / n * tube.TichelmannLength);

    // Written as a negated > 0 so that a power that is not a number also ends the calculation
    // here, before the flows are derived from it.
    if (!(Hydraulic.Modes[0].Power > 0) && !(Hydraulic.Modes[1].Power > 0))
        return false;
    for (ModeData &d : Hydraulic.Modes)
        d.Active = d.Power > 0 ? 1 : 0;

    for (int mode = 0; mode < 2; ++mode) {
        ModeData &d = Hydraulic.Modes[size_t(mode)];
        if (!d.Active)
            continue;
        const double s = FhcSign(mode);
        const float tf = d.Medium.ForwardTemperature;
        if (RoundModeFlags & DefinedVolume) {
            if (RoundModeFlags & DefinedRegisterVolume)
                d.Volume = float(n * double(OneRegisterVolume));
            if (d.Volume > 0) {
                float tb = tf;
                // The specific heat depends on the mean temperature, which is not known until the
                // return temperature is. The first pass takes the forward temperature for both,
                // the second repeats the step with the return found. For example, 1000 W at 100
                // kg/h and 4186 J/(kg K) give 8.6 K, so heating returns at 31.4 from 40.
                for (int pass = 0; pass < 2; ++pass) {
                    if (!FhcUpdateMedium(d.Medium, tf, tb))
                        break;
                    const double dT = double(d.Power) / d.Volume * 3600 / d.Medium.SpecificHeat;
                    tb = float(tf - s * dT);
                }
                d.Medium.BackwardTemperature = tb;
            }
        } else {
            const float tb = d.Medium.BackwardTemperature;
            // The flow follows from the power and the given difference: 1000 W over 5 K at 4186
            // J/(kg K) gives about 172 kg/h. With no difference in the mode's direction the flow
            // stays as the reset left it.
            if (s * (double(tf) - tb) > 0 && FhcUpdateMedium(d.Medium, tf, tb))
                d.Volume = float(double(d.Power) / (s * (double(tf) - tb)) / d.Medium.SpecificHeat * 3600);
        }
    }

    // A mix of walls and floors is in series even without the serial flag. Only walls or only
    // floors without the flag run in parallel, and each field then gets the temperatures of the
    // whole circuit.
    const bool series = (RoundModeFlags & SerialMode) || (walls > 0 && walls != int(Fields.size()));
    for (int mode = 0; mode < 2; ++mode) {
        ModeData &d = Hydraulic.Modes[size_t(mode)];
        if (!d.Active)
            continue;
        const float tf = d.Medium.ForwardTemperature;
        if (!series) {
            for (FloorHeatingRoundField &f : Fields)
                f.SetTemperatures(mode, tf, d.Medium.BackwardTemperature);
            continue;
        }
        const double s = FhcSign(mode);
        // T follows the water through the groups, and each group starts where the previous one
        // ended. At 40 degrees and 100 kg/h, outputs of 600 W and 400 W give 40 to 34.8 and then
        // 34.8 to 31.4. Fields in one group are fed side by side and share both temperatures.
        double T = tf;
        FhcForEachGroup(Fields, registers, [&](size_t from, size_t to) {
            double output = 0;
            for (size_t i = from; i < to; ++i)
                output += mode == 0 ? Fields[i].HeatingPower : Fields[i].CoolingPower;
            const double c = d.Medium.SpecificHeat;
            const double dT = d.Volume > 0 && c > 0 ? output / d.Volume * 3600 / c : 0;
            for (size_t i = from; i < to; ++i)
                Fields[i].SetTemperatures(mode, float(T), float(T - s * dT));
            T -= s * dT;
        });
    }

    // The limits gathered from the fields and the kv values have to be in place before
    // CalculatePressureLoss, which sizes the pipe and adds up the losses.
    tube.SizeLimitMin = sizeMin;
    tube.SizeLimitMax = sizeMax;
    CalculateRegisterKv(0, registers, context);
    CalculateRegisterKv(1, registers, context);
    CalculatePressureLoss(Hydraulic, StepAll, context);
    return true;
}

// Turns the register losses into one kv value for the mode. It needs the flow, the active flag and
// the register count, so it runs after those are set. Without registers the value is 0.
void FloorHeatingRound::CalculateRegisterKv(int mode, bool registerMode, HydraulicCalcContext &context)
{
    ModeData &d = Hydraulic.Modes[size_t(mode & 1)];
    d.Radiatorkv = 0;
    const qint16 n = Hydraulic.Tube.NumOfRegisters;
    if (n == 0 || !d.Active)
        return;
    QString &text = CalculationText();
    double dp = 0;
    for (FloorHeatingRoundField &f : Fields) {
        // Registers side by side each carry an equal part of the flow, and the largest loss
        // counts; in series each carries the whole flow and the losses add up. Losses of 800 Pa
        // and 1000 Pa thus count as 1000 Pa or as 1800 Pa.
        if (registerMode)
            dp = std::max(dp, f.RegisterPressureLoss(double(d.Volume) / n, d.Medium, text, context.Options));
        else
            dp += f.RegisterPressureLoss(d.Volume, d.Medium, text, context.Options);
    }
    // The flow is in kg/h and the loss in Pa, so the density appears under the root. 100 kg/h at
    // 1000 Pa and 1000 kg/m³ give 100 * 0.01 = 1.
    if (dp > 0 && d.Medium.Ro > 0)
        d.Radiatorkv = float(d.Volume * std::sqrt(100 / dp / d.Medium.Ro));
}

bool FloorHeatingRound::CalculateTemperatures(int mode, float returnTemperature, bool &surfaceTooHot,
                                              HydraulicCalcContext &context)
{
    mode &= 1;
    ModeData &d = Hydraulic.Modes[size_t(mode)];
    d.Medium.BackwardTemperature = returnTemperature;
    // The other mode is switched off so that only this one is worked on. Calculate sets both flags
    // again from the powers, so a full calculation has to follow before the circuit is used for
    // both modes.
    Hydraulic.Modes[size_t(1 - mode)].Active = 0;
    const double s = FhcSign(mode);
    const float tf = d.Medium.ForwardTemperature;
    const float tb = returnTemperature;

    int walls = 0;
    for (const FloorHeatingRoundField &f : Fields)
        walls += f.IsWall() ? 1 : 0;
    const bool series = (RoundModeFlags & SerialMode) || (walls > 0 && walls != int(Fields.size()));

    bool changed = true;
    int pass = 0;
    std::vector<double> outputs(Fields.size());
    // Outputs depend on the temperatures in the fields, and these in turn on the outputs, so both
    // are repeated until no temperature moves. The closing pass changes nothing noticeable, which
    // makes its power and flow fit the stored temperatures.
    for (; pass < TemperaturePasses && changed; ++pass) {
        changed = false;
        if (mode == 0)
            surfaceTooHot = false;
        double power = 0;
        for (size_t i = 0; i < Fields.size(); ++i) {
            outputs[i] = mode == 0 ? Fields[i].HeatingPowerAt(surfaceTooHot) : Fields[i].CoolingPowerAt();
            power += outputs[i];
        }
        d.Power = float(power);
        if (s * (double(tf) - tb) > 0 && FhcUpdateMedium(d.Medium, tf, tb))
            d.Volume = float(power / (s * (double(tf) - tb)) / d.Medium.SpecificHeat * 3600);
        if (!series) {
            // The call stands on the left of the || on purpose: the other way round, the first
            // changed field would keep the temperatures from being set in all later ones.
            for (FloorHeatingRoundField &f : Fields)
                changed = f.SetTemperatures(mode, tf, tb) || changed;
            continue;
        }
        double T = tf;
        FhcForEachGroup(Fields, true, [&](size_t from, size_t to) {
            double output = 0;
            for (size_t i = from; i < to; ++i)
                output += outputs[i];
            const double c = d.Medium.SpecificHeat;
            const double dT = d.Volume > 0 && c > 0 ? output / d.Volume * 3600 / c : 0;
            for (size_t i = from; i < to; ++i)
                changed = Fields[i].SetTemperatures(mode, float(T), float(T - s * dT)) || changed;
            T -= s * dT;
        });
    }
    // The last pass still moved a temperature: the loop ran out, not settled.
    LastIterationConverged = !changed;
    if (!LastIterationConverged) {
        const QString line = FhcText("IDS_FHITERATIONLIMIT") + QLatin1Char(' ') + GetName() + QStringLiteral(" (") +
                             QString::number(TemperaturePasses) + QLatin1Char(')');
        FhcAppendLine(CalculationText(), line);
        FhcDebug(line);
    }

    bool registerMode = !(RoundModeFlags & SerialMode);
    for (FloorHeatingRoundField &f : Fields)
        registerMode = registerMode || f.NeedsRegisterCalculation();
    CalculateRegisterKv(mode, registerMode, context);
    // Only the losses are computed here, without sizing, so that the steps of one search all
    // compare the same pipe and valves.
    CalculatePressureLoss(Hydraulic, StepLosses, context);
    return true;
}

// Searches by halving for the difference between 1 K and 15 K whose loss fits the pressure. A
// target out of reach ends close to one of these limits and still returns 1. For an inactive mode
// the return temperature is left untouched.
int FloorHeatingRound::FindReturnTemperature(int mode, float pressure, float &returnTemperature,
                                             HydraulicCalcContext &context)
{
    mode &= 1;
    ModeData &d = Hydraulic.Modes[size_t(mode)];
    if (!d.Active)
        return 0;
    const double s = FhcSign(mode);
    const float tf = d.Medium.ForwardTemperature;
    // The sizes in use of the pipe and the valves.
    const auto sizes = [this] {
        return std::array<QString, 3>{Hydraulic.Tube.SizeInUse(), Hydraulic.Valve[0].SizeInUse(),
                                      Hydraulic.Valve[1].SizeInUse()};
    };
    bool converged = true;
    // The search runs with the sizes the circuit has. The circuit is sized
    // again when it is recalculated after it: an automatic size that the
    // found flow changes gives another loss, and the search runs again with
    // that size. A flow that sizes the pipe smaller finds a smaller flow
    // again with it (a larger one a larger), so the sizes move one way and
    // the passes end.
    for (int pass = 0; pass < SizingPasses; ++pass) {
        double low = 1, high = 15;
        // Halving 14 K down to 0.01 K takes 11 steps. The first one tries 8 K, so a heating
        // circuit at 40 is tested with a return of 32.
        while (high - low > 0.01) {
            const double mid = (low + high) / 2;
            returnTemperature = float(tf - s * mid);
            bool tooHot = false;
            CalculateTemperatures(mode, returnTemperature, tooHot, context);
            converged = converged && LastIterationConverged;
            // What the circuit needs of the network with its calculated
            // valves fully open: the throttling their presetting adds
            // afterwards is not the circuit's loss, and a fixed valve's loss
            // is in the total once.
            if (GetRequiredPressure(Hydraulic, mode) > pressure)
                low = mid;
            else
                high = mid;
        }
        // The sizes are noted before the sizing step below can change them; equal sizes afterwards
        // mean that the found temperature belongs to the sizes now in use.
        const std::array<QString, 3> searched = sizes();
        CalculatePressureLoss(Hydraulic, StepSizing | StepLosses, context);
        if (sizes() == searched)
            break;
    }
    // CalculateTemperatures sets this flag for its own run only. It is overwritten with the result
    // over all steps, so one step that did not settle is not hidden by a later one that did.
    LastIterationConverged = converged;
    return 1;
}

// Stops at the first field that differs; the fields after it are not looked at and keep their
// status.
bool FloorHeatingRound::TemperaturesDiffer()
{
    for (FloorHeatingRoundField &f : Fields)
        if (f.TemperaturesDiffer())
            return true;
    return false;
}

bool FloorHeatingRound::SyncWithRooms(HydraulicCalcContext &context)
{
    for (FloorHeatingRoundField &f : Fields) {
        QString refusal;
        f.SyncFieldID(refusal);
        if (!refusal.isEmpty())
            FhcAppendLine(CalculationText(), refusal);
    }
    // Each pass hands the circuit's temperatures to the rooms, recalculates the circuit with the
    // outputs that follow, and compares again. The field numbers are settled before this, because
    // PushTemperatures addresses the room fields by them.
    for (int pass = 0; pass < SyncPasses; ++pass) {
        for (FloorHeatingRoundField &f : Fields)
            f.PushTemperatures();
        if (!Calculate(context))
            return false;
        if (!TemperaturesDiffer()) {
            LastIterationConverged = true;
            return true;
        }
    }
    // Running out of passes still returns true, since the circuit has been calculated; callers
    // have to read this flag to learn whether the values settled.
    LastIterationConverged = false;
    const QString line = FhcText("IDS_FHITERATIONLIMIT") + QLatin1Char(' ') + GetName() + QStringLiteral(" (") +
                         QString::number(SyncPasses) + QLatin1Char(')');
    FhcAppendLine(CalculationText(), line);
    FhcDebug(line);
    return true;
}

bool BalanceFloorHeatingRound(FloorHeatingRound &round, int mode, float targetPressure, TDataModuleForm *project,
                              HydraulicCalcContext &context)
{
    float returnTemperature = 0;
    // A circuit that does not run in the mode has nothing to balance and is
    // left as it is stored.
    if (round.FindReturnTemperature(mode, targetPressure, returnTemperature, context) == 0)
        return false;
    // This is also what brings back the full state of the circuit: the search left the other mode
    // inactive, and the Calculate inside the sync sets both again.
    round.SyncWithRooms(context);
    if (!round.LastIterationConverged)
        FhcWarn(FhcText("IDS_FHITERATIONLIMIT") + QLatin1Char(' ') + round.GetName());
    // A circuit that the project does not hold under this group and name is not added to it; the
    // balanced values then remain only in the object passed in.
    if (!project || !project->FindItem(ItemCode::FloorHeatingRound, round.GetGroup(), round.GetName()))
        return false;
    return round.SaveToDB(*project);
}
