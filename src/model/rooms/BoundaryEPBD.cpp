/*
 * Adds one boundary's heat transmission and monthly solar gains to the result rows of a room item.
 * The room calculation fills row 0 as built and rows 1 and 2 for the renovation levels, the
 * reference calculation fills row 3, and the optimiser fills row 0 from a modified copy. All of
 * them accumulate, so rows must start cleared and a boundary must be added once per row. The room
 * calculation also feeds the glass table whose factor the reference calculation reads, so a table
 * has to be filled before it is used there. A false result means the irradiation could not be
 * computed.
 */
#include "Boundary.h"
#include "BoundarySun.h"
#include "BoundaryTables.h"

#include "core/DebugFlags.h"
#include "climate/Covering.h"
#include "climate/ENISO52010.h"
#include "climate/EPBD2023Zone.h"
#include "model/tables/EnvelopeTables.h"

#include <cmath>

namespace {

const QString EPBDBoundaryLogFlag = QStringLiteral("ETZoneCalcBoundary");

constexpr qint16 EPBDFloorOnGround = 26;
constexpr qint16 EPBDWallInGround = 25;
constexpr float EPBDGlazedShare = 0.9f;      // on glazed area x g-value
constexpr float EPBDReferenceHeating = 0.55f; // reference glazing, heating
constexpr float EPBDReferenceCooling = 0.3f;  // reference glazing, cooling
constexpr float EPBDReferenceEdge = 0.1f;     // per metre of floor perimeter
// Month arrays count from 0, so January is 0 and July is 6.
constexpr int EPBDJuly = 6;

// The values every row starts from.
struct EPBDWorkingValues {
    float n = 0;  // area, or length for the length-based kinds
    float g = 0;  // g-value
    float s = 1;  // summer shading factor
    float U0 = 0; // U, of a floor on the ground the slab U
};

EPBDWorkingValues EPBDStartValues(Boundary &b)
{
    EPBDWorkingValues w;
    // Two pieces with x = 3 give a length of 6; an area of 12 with MinA = 2 gives 10.
    w.n = b.Type.IsLengthBased() ? b.NumOf * b.x : b.A - b.MinA;
    w.g = b.GetGlassgValue();
    // The shadow factor counts only in modes 1 and 2; in other modes 1 leaves the summer gains
    // unreduced.
    w.s = (b.ShadowMode == 1 || b.ShadowMode == 2) ? b.ShadowFactor : 1.0f;
    w.U0 = b.Type.GetType() == EPBDFloorOnGround ? b.CalcFloorOnGroundU() : b.U;
    return w;
}

QString EPBDNumber(float v)
{
    return QString::number(v, 'g', 5);
}

// Steps shared by the rows as built and under a variant: the transmission
// coefficients by kind and season, and (when sums is set) the envelope area
// and the heat capacity.
void EPBDAddTransmission(const Boundary &b, const EPBDWorkingValues &w, EPBD2023RoomItem &item,
                         EPBD2023RoomItemResult &row, bool sums, bool log)
{
    const qint16 code = b.Type.GetType();
    const float net = b.A - b.MinA;
    float h = 0;
    float cooling = 0;
    // The second index of Transmission is the kind: 0 for outside boundaries, 1 for internal ones
    // and 2 for earth contact. The first index is the season, 0 for heating and 1 for cooling.
    if (!b.Type.IsInternal()) {
        int kind = 0;
        if (b.Type.IsEarthContact()) {
            kind = 2;
            if (code == EPBDFloorOnGround) {
                // The slab counts with its whole area A, not the net one, and the edge term is
                // added on top. With A = 100, U0 = 0.3, w.n = 40 and a WallFloorPszi of 0.5, h is
                // 30 + 20 = 50.
                h = b.A * w.U0;
                if (b.WallFloorPszi > 0)
                    h += b.WallFloorPszi * w.n;
            } else if (code == EPBDWallInGround && b.Floorz < 0) {
                // Floorz is negative here, so the minus sign makes the result positive, and the
                // test above also rules out a division by zero. U0 = 0.6, A = 20 and Floorz = -2
                // give 6.
                h = -w.U0 * b.A / b.Floorz;
            } else {
                h = w.n * w.U0;
            }
        } else {
            float u = w.U0;
            // Weights the plain U by 0.7 and the U with the extra night resistance by 0.3. With U0
            // = 2 and FNightPlusR = 0.5 this is 1.4 + 0.3 / (0.5 + 0.5) = 1.7. The test on U0
            // protects the division 1 / U0.
            if (b.Type.IsGlazed() && b.FNightPlusR > 0 && w.U0 > 0)
                u = 0.7f * w.U0 + 0.3f / (b.FNightPlusR + 1 / w.U0);
            // The supplement dUtb is added after the night weighting, so the night resistance
            // doesn't reduce it.
            h = w.n * (u + b.dUtb);
        }
        row.Transmission[0][size_t(kind)] += h;
        row.Transmission[1][size_t(kind)] += h;
        cooling = h;
        if (sums)
            item.ExternalArea += net;
    } else {
        const bool unheatedWall = b.Type.IsUnheatedSideWall();
        // Unlike outside boundaries, an internal one can have different winter and summer values,
        // each with its own reduction factor. ExternalArea grows only in the winter branch, so a
        // boundary that passes both tests isn't counted twice.
        if (b.OverSideTemp.NeedBuWinter() || unheatedWall) {
            h = (w.U0 + b.dUtb) * w.n * b.OverSideTemp.BuWinter;
            row.Transmission[0][1] += h;
            if (sums)
                item.ExternalArea += net;
        }
        if (b.OverSideTemp.NeedBuSummer() || unheatedWall) {
            cooling = (w.U0 + b.dUtb) * w.n * b.OverSideTemp.BuSummer;
            row.Transmission[1][1] += cooling;
        }
    }
    if (sums && b.Type.IsMassive())
        item.HeatCapacity += net * b.HeatCapacity;
    if (log && (h > 0 || cooling > 0) && IsDebugFlagSet(EPBDBoundaryLogFlag))
        WriteDebugLog(QStringLiteral("Boundary::CalcEPBD2023RoomItem ") + b.Name + QStringLiteral(" Htr=") +
                          EPBDNumber(h) + QLatin1Char('/') + EPBDNumber(cooling),
                      EPBDBoundaryLogFlag);
}

// The boundary's shading description, or null when it holds none.
const ENISO52010Covering *EPBDCovering(const Boundary &b, ENISO52010Covering &covering)
{
    covering = ENISO52010Covering(b.GetCoveringSource());
    // The result points into the caller's covering object, which must therefore outlive every use
    // of the pointer.
    return covering.Flags != 0 ? &covering : nullptr;
}

// The monthly solar gains of a glazed outside boundary with the glazed area
// ag; as comes back reduced by the covering's share in July. False when the
// climate data were missing.
bool EPBDAddSolar(const Boundary &b, float ag, float s, EPBD2023RoomItemResult &row,
                  BoundaryMonthlyIrradiation &irradiation, float *as, bool log)
{
    ENISO52010Covering covering;
    const ENISO52010Covering *shade = EPBDCovering(b, covering);
    std::array<float, 12> s1{}, s2{};
    // This runs before anything is added, so a failure here leaves the row's gains as they were.
    if (!irradiation.Monthly(b.Compass, b.Gradient, shade, s1, s2))
        return false;
    const bool logging = log && IsDebugFlagSet(EPBDBoundaryLogFlag);
    for (size_t m = 0; m < 12; ++m) {
        const float winter = s1[m] * ag * b.FShadowFactorWinter;
        const float summer = s2[m] * ag * s;
        row.Solar.Gains[0][m] += winter;
        row.Solar.Gains[1][m] += summer;
        if (logging)
            WriteDebugLog(QStringLiteral("  ") + QString::number(m + 1) + QStringLiteral(". ") +
                              QString::number(winter * 0.001, 'f', 2) + QStringLiteral(" / ") +
                              QString::number(summer * 0.001, 'f', 2),
                          EPBDBoundaryLogFlag);
    }
    // A second query without the covering gives the unshaded July value. If July is 30 with the
    // covering and 100 without, *as shrinks to 0.3 of itself. Callers that don't need the reduced
    // area pass null and save the query.
    if (shade && as) {
        std::array<float, 12> open1{}, open2{};
        if (!irradiation.Monthly(b.Compass, b.Gradient, nullptr, open1, open2))
            return false;
        if (open2[EPBDJuly] > 0)
            *as *= s2[EPBDJuly] / open2[EPBDJuly];
    }
    return true;
}

} // namespace

bool ENISO52010Irradiation::Monthly(qint16 compass, qint16 gradient, const ENISO52010Covering *covering,
                                    std::array<float, 12> &series1, std::array<float, 12> &series2)
{
    const qint16 plane = m_calculator.GetPlaneIndex(float(compass), float(gradient));
    // An index of -1 stands for a plane without a covering.
    const qint16 coveringIndex = covering ? m_calculator.GetCoveringIndex(*covering) : qint16(-1);
    const ENISO52010YearResult result = m_calculator.GetPlaneIrradiation(plane, coveringIndex, m_options);
    // The output arrays are written only after this test, so on failure they keep what the caller
    // put in them.
    if (!result.Computable)
        return false;
    series1 = result.Series1;
    series2 = result.Series2;
    return true;
}

bool Boundary::CalcEPBD2023RoomItem(EPBD2023RoomItem &item, EPBD2023GlassRate *glassTable,
                                    const RenovationList *renovation, int level,
                                    BoundaryMonthlyIrradiation *irradiation)
{
    // Other levels are skipped as a success. The test also keeps the index below within rows 1 and
    // 2, away from the reference row 3.
    if (renovation && level != 0 && level != 1)
        return true;
    EPBD2023RoomItemResult &row = item.Results[renovation ? size_t(level + 1) : 0];
    EPBDWorkingValues w = EPBDStartValues(*this);
    if (renovation)
        w.U0 = renovation->FindRenovationTarget(level, *this, w.U0, w.g, w.s);
    // ExternalArea and HeatCapacity belong to the item and not to a row, so only the as-built pass
    // adds them; otherwise each renovation level would add them again.
    EPBDAddTransmission(*this, w, item, row, renovation == nullptr, true);

    bool computed = true;
    if (!Type.IsInternal() && Type.IsGlazed()) {
        // The covering sides are brought up to date before EPBDAddSolar reads the covering source.
        UpdateCoveringSides();
        // A net area of 10 with GlassRatio 80 and a g-value of 0.5 gives 10 * 0.8 * 0.5 * 0.9 =
        // 3.6.
        const float ag = (A - MinA) * GlassRatio / 100 * w.g * EPBDGlazedShare;
        float as = ag * w.s;
        if (irradiation)
            computed = EPBDAddSolar(*this, ag, w.s, row, *irradiation, &as, true);
        if (Type.IsOriented() && glassTable)
            glassTable->Add(Compass, Gradient, A - MinA, as, true, GlassRatio / 100);
    } else if (Type.IsOriented() && glassTable) {
        // Other oriented boundaries enter the table with their area but no glass, so they count
        // towards the area and not towards the glazing.
        glassTable->Add(Compass, Gradient, A - MinA, 0, false, 0);
    }
    return computed;
}

bool Boundary::CalcEPBD2023ReferenceItem(EPBD2023RoomItem &item, const EPBD2023GlassRate *glassTable,
                                         int firstTarget, int secondTarget,
                                         BoundaryMonthlyIrradiation *irradiation)
{
    if (Type.IsLinearBridge())
        return true;
    EPBD2023RoomItemResult &row = item.Results[3];
    const float n = A - MinA;
    const float ur = Type.GetTargetU(Type.GetType() == 0 ? firstTarget : secondTarget);
    // Without a table the factor is 1, which keeps the whole glazed area.
    const float f = glassTable ? glassTable->GetFactor(Compass, Gradient) : 1.0f;
    if (!Type.IsInternal()) {
        float h = n * ur;
        int kind = 0;
        if (Type.IsEarthContact()) {
            kind = 2;
            if (Type.IsFloor())
                h += NumOf * x * EPBDReferenceEdge;
        } else if (Type.IsGlazed() && f < 1) {
            // When f is below 1, only that share of the window keeps the glazing target; the rest
            // is treated as the opaque kind around it, type 3 for roof windows and type 0
            // otherwise. With n = 10, ur = 1.1, f = 0.6 and ur2 = 0.24, h is 6.6 + 0.96 = 7.56.
            const float ur2 = Type.IsRoofWindow() ? PanelType(qint16(3)).GetTargetU(secondTarget)
                                                  : PanelType(qint16(0)).GetTargetU(firstTarget);
            h = f * h + (1 - f) * n * ur2;
        }
        row.Transmission[0][size_t(kind)] += h;
        row.Transmission[1][size_t(kind)] += h;
    } else {
        const bool unheatedWall = Type.IsUnheatedSideWall();
        if (OverSideTemp.NeedBuWinter() || unheatedWall)
            row.Transmission[0][1] += n * ur * OverSideTemp.BuWinter;
        if (OverSideTemp.NeedBuSummer() || unheatedWall)
            row.Transmission[1][1] += n * ur * OverSideTemp.BuSummer;
    }
    if (Type.IsInternal() || !Type.IsGlazed() || !irradiation)
        return true;
    UpdateCoveringSides();
    ENISO52010Covering covering;
    const ENISO52010Covering *shade = EPBDCovering(*this, covering);
    std::array<float, 12> s1{}, s2{};
    if (!irradiation->Monthly(Compass, Gradient, shade, s1, s2))
        return false;
    // Only the share f brings solar gains. The g-value is left out because the fixed heating and
    // cooling factors below take its place.
    const float glazed = n * f * GlassRatio / 100 * EPBDGlazedShare;
    for (size_t m = 0; m < 12; ++m) {
        row.Solar.Gains[0][m] += s1[m] * glazed * EPBDReferenceHeating * FShadowFactorWinter;
        row.Solar.Gains[1][m] += s2[m] * glazed * EPBDReferenceCooling;
    }
    return true;
}

bool Boundary::CalcEPBD2023OptimiserItem(EPBD2023RoomItem &item, const std::vector<OptimiserPanelItem> &optimiser,
                                         const std::vector<std::pair<int, int>> &choices,
                                         BoundaryMonthlyIrradiation *irradiation) const
{
    // The variant is tried on a copy: the stored boundary keeps its structure.
    Boundary trial(*this);
    OptimiserPanelItem own;
    own.Name = Name;
    own.Type = Type;
    if (Type.GetType() == EPBDFloorOnGround)
        trial.CalcFloorOnGroundU();
    // Read from the copy before any panel is replaced, since these values identify the boundary
    // among the candidates.
    trial.GetOptimiserAreaU(own.UArea, own.Psi);
    // The first choice that matches wins. Indices out of range are skipped, and if nothing matches
    // the copy is calculated with its own structure.
    for (const auto &[rowIndex, variantIndex] : choices) {
        if (rowIndex < 0 || size_t(rowIndex) >= optimiser.size())
            continue;
        const OptimiserPanelItem &candidate = optimiser[size_t(rowIndex)];
        if (variantIndex < 0 || size_t(variantIndex) >= candidate.Variations.size())
            continue;
        // Name and type are enough for a floor on the ground. Other kinds must also agree in UArea
        // and Psi to within 0.001, so 0.450 matches 0.4505 but not 0.452.
        if (candidate.Name == Name && candidate.Type.GetType() == Type.GetType() &&
            (Type.GetType() == EPBDFloorOnGround ||
             (std::fabs(candidate.UArea - own.UArea) < 0.001f && std::fabs(candidate.Psi - own.Psi) < 0.001f))) {
            trial.SetPanel(candidate.Variations[size_t(variantIndex)].Structure);
            break;
        }
    }
    // Taken after SetPanel, so that the U and g-value are those of the chosen variant.
    const EPBDWorkingValues w = EPBDStartValues(trial);
    // The as-built calculation adds to the same row, so one item can hold only one of the two
    // results.
    EPBD2023RoomItemResult &row = item.Results[0];
    EPBDAddTransmission(trial, w, item, row, true, false);
    if (trial.Type.IsInternal() || !trial.Type.IsGlazed() || !irradiation)
        return true;
    trial.UpdateCoveringSides();
    const float ag = (trial.A - trial.MinA) * trial.GlassRatio / 100 * w.g * EPBDGlazedShare;
    return EPBDAddSolar(trial, ag, w.s, row, *irradiation, nullptr, false);
}
