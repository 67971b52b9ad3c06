/*
 * Works out the monthly heating or cooling need of a zone from a heat balance over its rooms.
 * TCalcZone::Calculate sums room data into three parallel results, builds up their ventilation in
 * HFilt and then runs CalculateMonths on them, which relies on those sums being complete. The
 * column and list methods read the finished results. Calculate takes the usage fractions from the
 * zone's first room, which suits zones whose rooms share a use time; SplitByDifferentUsingTime
 * divides a zone along that line.
 */
#include "CalcZone.h"

#include "ZoneArea.h"
#include "ZoneInfo.h"
#include "ZoneRecords.h"

#include "core/DebugFlags.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "climate/ENISO52010.h"
#include "climate/EPBD2023Zone.h"
#include "model/buildings/Building.h"
#include "reports/columns/CellFormat.h"
#include "core/ListHeaderFormat.h"

#include <algorithm>
#include <cmath>

namespace {

const QString ZoneLogCategory = QStringLiteral("Zone");
const QString SetCalcLogCategory = QStringLiteral("ETZoneSetCalc");

constexpr double AirHeatCapacity = 0.35;     // Wh/(m3K)
constexpr double NightShare = 7.0 / 24.0;    // night-ventilation hours
constexpr double NightRatioDefault = 1.5;
constexpr double HeatingRatioLimit = 2.0;
constexpr double CoolingRatioLimit = 0.5;

// Stands in for the monthly supply factors of an airing system in Results[1] and Results[2];
// Results[0] uses the system's own factors.
double FixedVentilationFactor(qint16 kind)
{
    return kind == TCalcZone::Cooled ? 1.0 : 0.5;
}

// An air change in 1/h: Calculate multiplies it by volume and AirHeatCapacity to get W/K. Kinds
// other than 0 and 1 add no infiltration.
double ReferenceInfiltration(qint16 nFiltType)
{
    switch (nFiltType) {
    case 0:
        return 0.06;
    case 1:
        return 0.03;
    default:
        return 0;
    }
}

// The parameter a of the utilisation factor from the time constant (h).
double UtilisationParameter(double tau)
{
    // A time constant of 30 h gives 3. With tau at 0 the result is 1, so the a + 1 in the
    // utilisation formulas stays above zero.
    return 1.0 + tau / 15.0;
}

QString KindText(qint16 kind)
{
    static const char *const keys[] = {"IDS_HEATING", "IDS_COOLING", "IDS_OTHERZONE"};
    if (kind < 0 || kind > 2)
        return {};
    return Languages().TextOrKey(QString::fromLatin1(keys[kind]));
}

QString G5(double v)
{
    return FloatToStrF(v, ffGeneral, 5, 0);
}
QString G3(double v)
{
    return FloatToStrF(v, ffGeneral, 3, 0);
}

QString ColumnNumber(const TListHeaderFormatCol &column, double value)
{
    return ZoneColumnNumber(column, value);
}

// The visible columns of format into item: the first as its caption.
template <class CellText>
void FillZoneListItem(TListItem &item, const TListHeaderFormat &format, const CellText &cellText)
{
    // The caption goes to the first visible column, which need not be column 0 of the format.
    // Further texts are appended to SubItems, so the item should come in with that list empty.
    bool first = true;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        if (first)
            item.Caption = cellText(*column);
        else
            item.SubItems.append(cellText(*column));
        first = false;
    }
}

} // namespace

// Share of the gains that offsets losses, with gamma as gains / loss. For gamma 0.5 and a = 1 it
// is 0.5 / 0.75 = 0.667. At gamma 1 the formula would be 0 / 0, so its limit a / (a + 1) is used.
// Above the limit of 2 the factor is 1; with a positive loss, the caller's loss - gains is then
// negative and ends as no need. For a negative loss with positive gains, 1 / gamma makes eta *
// gains equal the loss.
double HeatingUtilisation(double gamma, double a, bool gainsPositive)
{
    if (gamma > 0 && gamma <= HeatingRatioLimit)
        return gamma == 1.0 ? a / (a + 1) : (1 - std::pow(gamma, a)) / (1 - std::pow(gamma, a + 1));
    if (gamma < 0 && gainsPositive)
        return 1 / gamma;
    return 1;
}

// Share of the heat losses that offsets gains, with gamma as gains / lead. Gains of 20 and a lead
// of 10 with a = 1 give 0.5 / 0.75 = 0.667, so 13.3 remain to be cooled. Below a ratio of 0.5 the
// factor is 1 and the caller's difference turns negative. The negated comparison sends NaN the
// same way.
double CoolingUtilisation(double gamma, double a)
{
    if (!(gamma >= CoolingRatioLimit))
        return 1;
    return gamma == 1.0 ? a / (a + 1) : (1 - std::pow(gamma, -a)) / (1 - std::pow(gamma, -a - 1));
}

// ---- Result -----------------------------------------------------------------

float TZoneCalcResult::GetInternalH(int month, bool heating, qint16 simpleCalcFlags) const
{
    // With bit 2 set the calendar decides: indices 4 to 8, May to September, take the summer value
    // for heating and cooling alike. Without it the kind of balance decides. Months count from 0.
    if (simpleCalcFlags & 2)
        return month >= 4 && month <= 8 ? HSummer[1] : HWinter[1];
    return heating ? HWinter[1] : HSummer[1];
}

// Balances the twelve months from the sums that Calculate has stored in this result. Heat flows in
// W/K and gains in W or Wh become kWh. A zone that is neither heated nor cooled succeeds with a
// season need of 0. A missing temperature returns false, and months before the gap are already
// written by then, so the result must not be used after a failure.
bool TZoneCalcResult::CalculateMonths(int variant, const TZoneClimate &climate, const TTermicZone &heatBalanceZone,
                                      bool residential, const std::array<double, 12> &usage, qint16 extraBits,
                                      qint16 simpleCalcFlags)
{
    const bool log = IsDebugFlagSet(ZoneLogCategory);
    if (log) {
        WriteDebugLog(QStringLiteral("*** Zone report *** ") + KindText(Type), ZoneLogCategory);
        WriteDebugLog(QStringLiteral("  t: ") + G3(Temp) + QStringLiteral(" H: (") + G5(HWinter[0]) +
                          QStringLiteral(" + ") + G5(HWinter[1]) + QStringLiteral("/") + G5(HSummer[1]) +
                          QStringLiteral(" + ") + G5(HWinter[2]) + QStringLiteral(") ASum: ") + G5(ASum) +
                          QStringLiteral(" VSum: ") + G5(VSum) + QStringLiteral(" SurfaceSum: ") + G5(SurfaceSum) +
                          QStringLiteral(" cmEff: ") + G5(cmEff),
                      ZoneLogCategory);
    }
    SeasonQ = 0;
    SeasonAiring = 0;
    if (Type != Heated && Type != Cooled) {
        if (log)
            WriteDebugLog(QStringLiteral("  SeasonSum: ") + G5(SeasonQ), ZoneLogCategory);
        return true;
    }
    const std::optional<float> annual = climate.AnnualMeanTemperature();
    if (!annual)
        return false;
    const double ti = Temp;
    const double ta = *annual;
    double nh = 0;
    if (Type == Heated)
        q = 0;
    for (int m = 0; m < 12; ++m) {
        TZoneMonthResult &r = Month[size_t(m)];
        const std::optional<float> outdoor = climate.MonthlyOutdoorTemperature(m);
        if (!outdoor)
            return false;
        const double te = *outdoor;
        const double hours = ZoneMonthDays[size_t(m)] * 24.0;
        const bool heating = Type == Heated;
        const double hi = GetInternalH(m, heating, simpleCalcFlags);
        const std::array<float, 3> &h3 = heating ? HWinter : HSummer;
        const double h = hi + h3[0] + h3[2] + r.HFilt;
        // Dividing by 3.6 turns kJ into Wh, so the result is in hours. A cmEff of 180 over 100 m2
        // with h = 250 W/K gives 5000 / 250 = 20 h, and a becomes 2.33. Without any heat flow tau
        // is 0 instead of a division by zero.
        const double tau = h > 0 ? cmEff * ASum / 3.6 / h : 0.0;
        const double a = UtilisationParameter(tau);
        // An unused month gets explicit zeros and leaves the loop here, so it adds nothing to
        // SeasonQ, q or the hours in nh.
        if (!(usage[size_t(m)] > 0)) {
            if (heating) {
                r.Qveszt = r.Qnyer = 0;
            } else {
                r.Qlead = r.Qterh = 0;
                r.eta = 1;
            }
            r.Q = 0;
            r.Airing = 0;
            continue;
        }
        // Qb is in W and SolarWinning in Wh. With 400 W over 31 days and 100000 Wh of sun the
        // gains are 297.6 + 100 = 397.6 kWh.
        const double gains = (ZoneMonthDays[size_t(m)] * double(Qb) * 24 + r.SolarWinning) / 1000;
        double eta = 1;
        double need = 0;
        if (heating) {
            // The third transmission part works against the annual mean temperature, the other two
            // against the month's. Ventilation is kept apart in qve because q further down is
            // built from transmission alone.
            const double qtr = ((ti - ta) * HWinter[2] + (ti - te) * (hi + HWinter[0])) * hours / 1000;
            const double qve = (ti - te) * r.HFilt * hours / 1000;
            const double loss = (qtr + qve) * heatBalanceZone.GetHeatingCorrection(variant, residential, float(tau),
                                                                                     extraBits);
            r.Qveszt = float(loss);
            r.Qnyer = float(gains);
            // Ends the month without need when there is no loss and the gains cover the balance.
            // What remains can still have a loss of exactly 0, which the next test keeps away from
            // the division gains / loss.
            if (!(loss > 0) && !(loss - gains > 0)) {
                need = 0;
            } else if (loss != 0) {
                eta = HeatingUtilisation(gains / loss, a, gains > 0);
                need = loss - eta * gains;
            } else {
                need = loss - gains;
            }
            r.eta = float(eta);
            // A surplus month counts as 0, so it cannot lower the season sum.
            if (need > 0)
                SeasonQ += float(need);
            else
                need = 0;
            r.Q = float(need);
            // Collects transmission less used solar gains, per kelvin, for January to March,
            // November and December. Requiring te below ti keeps the divisor positive. The hours
            // go to nh so that the sum can be averaged after the loop.
            if ((m <= 2 || m >= 10) && te < ti) {
                q += float((qtr - eta * r.SolarWinning / 1000) / (ti - te));
                nh += hours;
            }
            if (log)
                WriteDebugLog(QString::number(m + 1) + QStringLiteral(". Hszell: ") + G3(r.HFilt) +
                                  QStringLiteral(" T: ") + G3(tau) + QStringLiteral(" aF: ") + G3(a) +
                                  QStringLiteral(" Qveszt: ") + G5(r.Qveszt) + QStringLiteral(" Qnyer: ") +
                                  G5(r.Qnyer) + QStringLiteral(" eta: ") + G3(r.eta) + QStringLiteral(" QF,net: ") +
                                  G5(r.Q),
                              ZoneLogCategory);
        } else {
            // The lead becomes negative in a month warmer than the zone. Then eta stays 1 and the
            // difference below adds the incoming heat to the gains: gains of 100 and a lead of -20
            // give a need of 120.
            const double lead =
                ((ti - ta) * HSummer[2] + (ti - te) * (hi + HSummer[0] + r.HFilt)) * hours / 1000;
            r.Qlead = float(lead);
            r.Qterh = float(gains);
            if (lead > 0)
                eta = CoolingUtilisation(gains / lead, a);
            r.eta = float(eta);
            need = gains - eta * lead;
            if (need > 0) {
                // For cooling the correction scales the finished need, while for heating it scales
                // the loss before the utilisation is worked out.
                need *= heatBalanceZone.GetCoolingCorrection(variant, extraBits);
                SeasonQ += float(need);
            } else {
                need = 0;
            }
            r.Q = float(need);
            if (log)
                WriteDebugLog(QString::number(m + 1) + QStringLiteral(". Hszell: ") + G3(r.HFilt) +
                                  QStringLiteral(" T: ") + G3(tau) + QStringLiteral(" aF: ") + G3(a) +
                                  QStringLiteral(" Qlead: ") + G5(r.Qlead) + QStringLiteral(" Qterh: ") +
                                  G5(r.Qterh) + QStringLiteral(" eta: ") + G3(r.eta) + QStringLiteral(" QH,net: ") +
                                  G5(r.Q),
                              ZoneLogCategory);
        }
    }
    // Turns the sum in kWh/K into W/(m3K). A sum of 600 for 500 m3 and 3000 h gives 600000 / 500 /
    // 3000 = 0.4. With no volume or no counted month the raw sum stays, and the division by zero
    // is avoided.
    if (Type == Heated && VSum > 0 && nh > 0)
        q = float(q * 1000.0 / VSum / nh);
    if (log)
        WriteDebugLog(QStringLiteral("  SeasonSum: ") + G5(SeasonQ), ZoneLogCategory);
    return true;
}

// Bit m stands for month index m, so a need in January and December alone gives 0x801. Zones of
// kind Other have no balance of their own and report all twelve months.
int TZoneCalcResult::GetNeedMonths() const
{
    if (Type == Other)
        return 0xFFF;
    int mask = 0;
    for (int m = 0; m < 12; ++m)
        if (Month[size_t(m)].Q > 0)
            mask |= 1 << m;
    return mask;
}

// Result in Wh. In a month with a need, eta gives the used share of the sun. In a month without
// one the gains exceed what is wanted, so solar is credited with its share of the losses: losses
// of 300 and gains of 400 kWh with 200000 Wh of sun give 150000 Wh.
double TZoneCalcResult::GetUsableSolarGains() const
{
    if (Type != Heated)
        return 0;
    double sum = 0;
    for (const TZoneMonthResult &r : Month) {
        if (r.Q > 0)
            sum += double(r.eta) * r.SolarWinning;
        else if (r.Qveszt > 0 && r.Qnyer > 0)
            sum += double(r.Qveszt) * r.SolarWinning / r.Qnyer;
    }
    return sum;
}

// The type has to be tested because Q holds the cooling need in a cooled zone.
double TZoneCalcResult::GetSeasonHeatingNeed() const
{
    if (Type != Heated)
        return 0;
    double sum = 0;
    for (const TZoneMonthResult &r : Month)
        sum += r.Q;
    return sum;
}

QString TZoneCalcResult::GetMonthColumnText(const TListHeaderFormatCol &column, bool heating, int month,
                                            qint16 simpleCalcFlags) const
{
    if (month < 0 || month >= 12)
        return {};
    const TZoneMonthResult &r = Month[size_t(month)];
    const std::array<float, 3> &h = heating ? HWinter : HSummer;
    const double hi = GetInternalH(month, heating, simpleCalcFlags);
    switch (column.ID) {
    case 0:
        return QString::number(month + 1);
    case 1:
        return ColumnNumber(column, h[0] + hi + h[2]);
    case 2:
        return ColumnNumber(column, h[0]);
    case 3:
        return ColumnNumber(column, hi);
    case 4:
        return ColumnNumber(column, h[2]);
    case 5:
        return ColumnNumber(column, r.HFilt);
    case 6:
        return ColumnNumber(column, r.SolarWinning * 0.001);
    case 7:
        // The factor 0.024 is 24 hours divided by 1000, from W to kWh: 400 W over 31 days shows as
        // 297.6.
        return ColumnNumber(column, ZoneMonthDays[size_t(month)] * double(Qb) * 0.024);
    case 8:
        // Columns 8 to 10 belong to heating and 11 to 13 to cooling; the other kind leaves them
        // blank. Columns 10 and 13 both read Q, whose meaning depends on the kind of zone.
        return heating ? ColumnNumber(column, r.Qveszt) : QString();
    case 9:
        return heating ? ColumnNumber(column, r.Qnyer) : QString();
    case 10:
        return heating ? ColumnNumber(column, r.Q) : QString();
    case 11:
        return heating ? QString() : ColumnNumber(column, r.Qlead);
    case 12:
        return heating ? QString() : ColumnNumber(column, r.Qterh);
    case 13:
        return heating ? QString() : ColumnNumber(column, r.Q);
    case 14:
        return ColumnNumber(column, r.eta * 100.0);
    default:
        return {};
    }
}

void TZoneCalcResult::FillMonthListItem(TListItem &item, const TListHeaderFormat &format, bool heating, int month,
                                        qint16 simpleCalcFlags) const
{
    FillZoneListItem(item, format, [&](const TListHeaderFormatCol &column) {
        return GetMonthColumnText(column, heating, month, simpleCalcFlags);
    });
}

// ---- Context ----------------------------------------------------------------

void TZoneCalcContext::AddToPanelSummary(qint16 type, qint16 grade, float area, float area2, float sum)
{
    // One row per pair of type and class: a repeated pair adds to its row, a new pair goes to the
    // end, so rows keep the order of first appearance.
    for (TLecherPanelSumTableItem &row : PanelSummary)
        if (row.Type == type && row.Class == grade) {
            row.Area += area;
            row.Area2 += area2;
            row.Sum += sum;
            return;
        }
    PanelSummary.append({type, grade, area, area2, sum});
}

// ---- Zone -------------------------------------------------------------------

void TCalcZone::AddRooms(const RoomSet &ids)
{
    // The binary search needs Rooms in ascending order, and inserting at its result keeps them so.
    // An id that is already there is inserted again, so callers should pass rooms the zone does
    // not have yet.
    for (qint32 id : ids) {
        const auto at = std::upper_bound(Rooms.begin(), Rooms.end(), id);
        Rooms.insert(at, id);
    }
}

void TCalcZone::RemoveRooms(const RoomSet &ids)
{
    for (qint32 id : ids)
        Rooms.removeOne(id);
}

// The pointer refers to an element inside Systems and should not be kept across changes to that
// list. An unknown index gives null.
TZoneSystemInfo *TCalcZone::FindSystem(qint16 systemIndex)
{
    for (TZoneSystemInfo &s : Systems)
        if (s.SystemIndex == systemIndex)
            return &s;
    return nullptr;
}

// Names the zone, sums its rooms, adds ventilation, balances the months and books the airing
// systems, in that order. On false the results may be half filled, although the name is set and
// the counter has moved on.
bool TCalcZone::Calculate(bool residential, int variant, std::array<qint16, 3> &counters,
                          const TZoneCalcInputs &inputs, TZoneCalcContext &context)
{
    static const char letters[] = {'F', 'H', 'E'};
    const size_t kind = Kind >= 0 && Kind <= 2 ? size_t(Kind) : 2;
    // The number is taken before the counter advances: kind 0 with a counter of 1 becomes F1 and
    // leaves 2 for the next zone of that kind. A kind outside 0 to 2 is named like kind 2.
    Name = QChar::fromLatin1(letters[kind]) + QString::number(counters[kind]);
    ++counters[kind];
    // The room loop adds onto the results, so sums of an earlier run have to be gone first.
    for (TZoneCalcResult &r : Results)
        r.Reset();
    Results[0].Type = Kind;
    Residential = residential;

    // A zone of kind 2 has no balance of its own and lies in no heat-balance
    // zone; it still sums its rooms for the systems that serve it.
    if ((!ThermicZone && Kind != Other) || !inputs.Owner || !inputs.Info || !inputs.Climate)
        return false;
    // Lets the code below use a thermic zone without null tests when a zone of kind 2 has none.
    const TTermicZone outsideEveryZone;
    const TTermicZone &thermic = ThermicZone ? *ThermicZone : outsideEveryZone;
    const Building &building = *inputs.Owner;
    const ZoneInfoClass &info = *inputs.Info;
    const TZoneClimate &climate = *inputs.Climate;
    const bool cooled = Kind == Cooled;
    const int block = std::clamp(variant, 0, 2);
    // Picks the room results behind Results[1]: a residential zone uses the block of the variant,
    // others use block 3.
    const int refBlock = residential ? block : 3;
    const int gains = Kind == Heated ? 0 : 1;

    std::array<double, 12> usage{};
    std::array<double, 12> coolingWeight{};
    double aSum = 0, vSum = 0, surfaceSum = 0, cs = 0, qb = 0, tempSum = 0, p = 0;
    bool first = true;
    for (qint32 id : Rooms) {
        const ZoneInfoItem *row = info.FindRoom(id);
        const EPBD2023RoomItem *item = building.FindEPBD2023RoomItem(id);
        // One room without an area row, an EPBD item or a zone type fails the whole zone, as
        // leaving it out would make the sums too small.
        if (!row || !item || item->ZoneIndex < 0)
            return false;
        const TZoneType *use = ZoneTypeAt(building, item->ZoneIndex);
        if (!use)
            return false;
        // The first room's usage fractions apply to the whole zone.
        if (first) {
            for (int m = 0; m < 12; ++m)
                usage[size_t(m)] = use->GetUsageFraction(m);
            first = false;
        }
        const double a = row->Area, v = row->Volume;
        aSum += a;
        vSum += v;
        surfaceSum += item->ExternalArea;
        cs += item->HeatCapacity;
        qb += a * use->InternalHeatGain;
        // Weighted by volume and divided by vSum after the loop: 100 m3 at 20 degrees and 300 m3
        // at 24 give 23.
        tempSum += v * (Kind == Heated ? use->HeatingTemp : use->CoolingTemp);
        // Air demand of the room in m3/h, from its volume or its floor area depending on the flag.
        // The sum p is later set against what the airing systems deliver.
        const double w = (use->Flags & TStdZoneType::AirChangeGiven) ? v * use->AirChangeFactor : a * use->AirRequest;
        p += w;
        if (cooled) {
            std::array<float, 12> f{};
            // The interval factors are used when the zone type asks for them, the use time is
            // under 24 hours and the climate can supply them. Otherwise the plain air demand
            // enters, which amounts to a factor of 1.
            const bool weighted = (use->Options & TZoneType::CoolingIntervalCorrection) && use->DailyUseTime < 24 &&
                                  climate.UseIntervalFactors(use->CoolingTemp, use->IntervallBegin,
                                                             int(use->DailyUseTime), f);
            for (int m = 0; m < 12; ++m)
                coolingWeight[size_t(m)] += weighted ? w * f[size_t(m)] : w;
        }
        const EPBD2023RoomItemResult &b0 = item->Results[size_t(block)];
        const EPBD2023RoomItemResult &b1 = item->Results[size_t(refBlock)];
        for (size_t k = 0; k < 3; ++k) {
            Results[0].HWinter[k] += b0.Transmission[0][k];
            Results[0].HSummer[k] += b0.Transmission[1][k];
            Results[1].HWinter[k] += b1.Transmission[0][k];
            Results[1].HSummer[k] += b1.Transmission[1][k];
        }
        for (size_t m = 0; m < 12; ++m) {
            Results[0].Month[m].SolarWinning += b0.Solar.Gains[size_t(gains)][m];
            Results[1].Month[m].SolarWinning += b1.Solar.Gains[size_t(gains)][m];
        }
    }
    const double temp = vSum > 0 ? tempSum / vSum : 0.0;
    const double computedCapacity = aSum > 0 ? cs / aSum : 0.0;
    // Makes the weights a mean by air demand: 100 m3/h with a factor of 0.8 and 300 m3/h without
    // one give 380 / 400 = 0.95.
    if (cooled && p > 0)
        for (double &c : coolingWeight)
            c /= p;

    TZoneCalcResult &actual = Results[0];
    actual.Temp = float(temp);
    actual.ASum = float(aSum);
    actual.VSum = float(vSum);
    actual.SurfaceSum = float(surfaceSum);
    actual.Qb = float(qb);
    // A positive value from the thermic zone's mass class takes precedence over the capacity
    // computed from the rooms.
    const float classValue = thermic.GetHeatMassClassValue();
    actual.cmEff = classValue > 0 ? classValue : float(computedCapacity);
    TZoneCalcResult &reference = Results[1];
    reference.Type = actual.Type;
    reference.Temp = actual.Temp;
    reference.Qb = actual.Qb;
    reference.ASum = actual.ASum;
    reference.VSum = actual.VSum;
    reference.cmEff = actual.cmEff;
    // Copied after the common fields are set, so Results[2] shares transmission, solar gains and
    // areas with the actual result. From here on the two differ in HFilt.
    Results[2] = actual;
    for (TZoneCalcResult &r : Results)
        for (TZoneMonthResult &month : r.Month)
            month.HFilt = 0;

    // Mechanical ventilation of the systems that serve this kind of zone.
    const double fixedFactor = FixedVentilationFactor(Kind);
    // Air flow in m3/h that the systems cover, to be subtracted from the demand p below.
    double qm = 0;
    if (inputs.Systems && Kind != Other) {
        for (const TZoneSystemInfo &entry : Systems) {
            TZoneAiringSystem *system = inputs.Systems->FindAiring(entry.SystemIndex, variant, inputs.Alternative);
            if (!system || !(Kind == Heated ? system->ServesHeating() : system->ServesCooling()))
                continue;
            std::array<float, 12> supply{};
            float ns = 0;
            system->GetZoneSupplyFactors(actual.Temp, Kind == Heated, supply, ns);
            RoomSet served, common;
            system->Area().CollectRooms(served, info, info.BuildingID);
            // A system counts with the rooms it shares with this zone; its area and volume below
            // are taken from that common set.
            if (IntersectRoomSets(served, Rooms, common, context.RoomSetRest) == 0)
                continue;
            float as = 0, vs = 0;
            system->Area().GetAreasInRoomSet(common, info, as, vs);
            qm += double(ns) * vs;
            for (size_t m = 0; m < 12; ++m) {
                // With ns = 0.5, 200 m3 and a usage of 0.5, h is 0.5 * 0.35 * 200 * 0.5 = 17.5
                // W/K. In a heated zone a supply factor of 0.6 makes that 10.5 for the actual
                // result, and the fixed factor 0.5 makes it 8.75 for the others.
                const double h = ns * AirHeatCapacity * vs * usage[m] * (cooled ? coolingWeight[m] : 1.0);
                Results[0].Month[m].HFilt += float(h * supply[m]);
                Results[1].Month[m].HFilt += float(h * fixedFactor);
                Results[2].Month[m].HFilt += float(h * fixedFactor);
            }
        }
    }
    // Demand that the systems leave open is met without a supply factor: 400 m3/h needed and 250
    // supplied leave 150 * 0.35 = 52.5 W/K at full usage. If the systems deliver more than the
    // demand, nothing is added or taken away.
    if (p > qm)
        for (TZoneCalcResult &r : Results)
            for (size_t m = 0; m < 12; ++m)
                r.Month[m].HFilt += float((p - qm) * AirHeatCapacity * usage[m]);
    // This assigns instead of adding: in a residential zone Results[2] drops the system share and
    // carries the full demand. It must stay ahead of the night ventilation and infiltration, which
    // would otherwise be overwritten.
    if (residential)
        for (size_t m = 0; m < 12; ++m)
            Results[2].Month[m].HFilt = float(p * AirHeatCapacity * usage[m]);

    if (cooled && thermic.SummerFiltration > 0) {
        for (int m = 0; m < 12; ++m) {
            const std::optional<float> te = climate.MonthlyOutdoorTemperature(m);
            const std::optional<float> tn = climate.MonthlyNightTemperature(m);
            if (!te || !tn)
                return false;
            // CalculateMonths multiplies HFilt by the difference to the monthly mean, so night air
            // is scaled by the ratio of the two differences. A zone at 26 degrees with a mean of
            // 20 and nights at 16 gives 10 / 6 = 1.67. Equal temperatures would divide by zero and
            // keep the default.
            double r = NightRatioDefault;
            if (temp != *te)
                r = (temp - *tn) / (temp - *te);
            const double h = r * AirHeatCapacity * thermic.SummerFiltration * vSum * NightShare;
            Results[0].Month[size_t(m)].HFilt += float(h);
            Results[2].Month[size_t(m)].HFilt += float(h);
        }
    }

    double n = ThermicZone ? thermic.GetInfiltration(variant) : 0.0;
    // A negative value in the variation means that the thermic zone's infiltration stays in force.
    // The reference rate nRef is not affected by the variation.
    if (inputs.Variation && inputs.Variation->Infiltration >= 0)
        n = inputs.Variation->Infiltration;
    const double nRef = ReferenceInfiltration(building.RefBuilding2023.nFiltType);
    for (size_t m = 0; m < 12; ++m) {
        Results[0].Month[m].HFilt += float(vSum * AirHeatCapacity * n);
        Results[2].Month[m].HFilt += float(vSum * AirHeatCapacity * n);
        Results[1].Month[m].HFilt += float(vSum * AirHeatCapacity * nRef);
    }

    // The regulation bits of a variation reach the actual result alone; the two comparison results
    // are run with 0.
    const qint16 extraBits = inputs.Variation ? inputs.Variation->RegulationBits : 0;
    if (!Results[0].CalculateMonths(variant, climate, thermic, residential, usage, extraBits,
                                    context.SimpleCalcFlags) ||
        !Results[1].CalculateMonths(variant, climate, thermic, residential, usage, 0, context.SimpleCalcFlags) ||
        !Results[2].CalculateMonths(variant, climate, thermic, residential, usage, 0, context.SimpleCalcFlags))
        return false;

    // Comes last because the systems receive this zone with its months already balanced. Unlike
    // the summing loop it does not ask for the kind, so zones of kind 2 are booked as well.
    if (inputs.Systems)
        for (TZoneSystemInfo &entry : Systems)
            if (TZoneAiringSystem *system =
                    inputs.Systems->FindAiring(entry.SystemIndex, variant, inputs.Alternative))
                system->BookZoneAiring(building, usage, *this, entry);
    return true;
}

QString TCalcZone::GetColumnText(const TListHeaderFormatCol &column, const ZoneInfoClass *info,
                                 bool reference) const
{
    // Columns can show the actual result or Results[1]; Results[2] has no column here.
    const TZoneCalcResult &r = Results[reference ? 1 : 0];
    switch (column.ID) {
    case 0:
        return Name;
    case 1:
        return KindText(Kind);
    case 2:
        if (!ThermicZone)
            return {};
        // An unnamed thermic zone is described by its area text if info is at hand; without info
        // the cell stays empty.
        if (!ThermicZone->Name.isEmpty() || !info)
            return ThermicZone->Name;
        return ThermicZone->GetAreaText(*info);
    case 3:
        return ColumnNumber(column, r.Temp);
    case 4:
        return ColumnNumber(column, r.ASum);
    case 5:
        return ColumnNumber(column, r.VSum);
    case 6:
        return ColumnNumber(column, r.cmEff);
    // SeasonQ is in kWh, shown here in MWh and in the next column per m2: 9000 kWh on 150 m2
    // appear as 9 and 60. The guard on ASum leaves the cell blank for a zone without area.
    case 7:
        return Kind == Heated ? ColumnNumber(column, r.SeasonQ * 0.001) : QString();
    case 8:
        return Kind == Heated && r.ASum > 0 ? ColumnNumber(column, r.SeasonQ / r.ASum) : QString();
    case 9:
        return Kind == Cooled ? ColumnNumber(column, r.SeasonQ * 0.001) : QString();
    case 10:
        return Kind == Cooled && r.ASum > 0 ? ColumnNumber(column, r.SeasonQ / r.ASum) : QString();
    default:
        return {};
    }
}

void TCalcZone::FillListItem(TListItem &item, const TListHeaderFormat &format, const ZoneInfoClass *info,
                             bool reference) const
{
    FillZoneListItem(item, format,
                     [&](const TListHeaderFormatCol &column) { return GetColumnText(column, info, reference); });
}

void TCalcZone::WriteLog(const ZoneInfoClass &info) const
{
    if (!IsDebugFlagSet(SetCalcLogCategory))
        return;
    static const char *const kinds[] = {"heated", "cooled", "other"};
    QString line = QStringLiteral("ETZoneCalc ") + QLatin1String(kinds[Kind >= 0 && Kind <= 2 ? Kind : 2]);
    line += QStringLiteral(" SystemInfos:");
    for (const TZoneSystemInfo &s : Systems)
        line += QLatin1Char(' ') + QString::number(s.SystemIndex);
    for (const TZoneSystemInfo &s : Systems)
        line += QStringLiteral(" System[") + QString::number(s.SystemIndex) + QStringLiteral("] ") +
                FloatToStrF(s.SystemArea, ffGeneral, 7, 0) + QLatin1Char('/') + FloatToStrF(s.PartArea, ffGeneral, 7, 0);
    line += QStringLiteral(" Rooms:");
    // Rooms without a row are missing from the names but still appear in the id list below, so
    // comparing the two lists shows them.
    for (qint32 id : Rooms)
        if (const ZoneInfoItem *row = info.FindRoom(id))
            line += QLatin1Char(' ') + row->Name;
    line += QStringLiteral(" RoomIDs:");
    for (qint32 id : Rooms)
        line += QLatin1Char(' ') + QString::number(id);
    WriteDebugLog(line, SetCalcLogCategory);
}

// ---- Use-time split ---------------------------------------------------------

namespace {

// Rooms that share one zone type. SameAsFirst is worked out again in each round, against whichever
// group is first at that time.
struct TTypeGroup {
    qint16 ZoneIndex = -1;
    RoomSet Rooms;
    bool SameAsFirst = false;
};

} // namespace

// Moves the first group, with those of equal use time, into a new zone until the groups left in
// zone agree. With types A and C at 8 hours and B at 24, one round moves A and C out and B stays.
// The zone passed in must not be an element of zones, as append may relocate the elements.
void SplitByDifferentUsingTime(TCalcZone &zone, QList<TCalcZone> &zones, const Building &building)
{
    const bool log = IsDebugFlagSet(SetCalcLogCategory);
    if (log)
        WriteDebugLog(QStringLiteral("SplitByDifferentUsingTime Before ") + RoomSetText(zone.Rooms),
                      SetCalcLogCategory);
    QList<TTypeGroup> groups;
    for (qint32 id : zone.Rooms) {
        const qint16 index = building.GetRoomItemZone(id);
        // A room without a zone type joins no group and therefore stays in the original zone.
        if (index < 0)
            continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const TTypeGroup &g) { return g.ZoneIndex == index; });
        if (it == groups.end())
            groups.append({index, {id}, false});
        else
            it->Rooms.append(id);
    }
    if (log)
        for (const TTypeGroup &g : groups)
            WriteDebugLog(QStringLiteral(" ZoneType ") + RoomSetText(g.Rooms), SetCalcLogCategory);
    while (groups.size() >= 2) {
        const TZoneType *firstType = ZoneTypeAt(building, groups[0].ZoneIndex);
        int matching = 1;
        for (qsizetype i = 1; i < groups.size(); ++i) {
            const TZoneType *other = ZoneTypeAt(building, groups[i].ZoneIndex);
            // A type that cannot be found matches nothing, so its group is split off or left by
            // itself.
            groups[i].SameAsFirst = firstType && other && firstType->SameUseTime(*other);
            if (groups[i].SameAsFirst)
                ++matching;
        }
        if (matching == groups.size())
            break;
        // The copy takes over everything else from the zone, such as its kind and systems; its
        // rooms are replaced at once.
        TCalcZone copy = zone;
        copy.SetRooms(groups[0].Rooms);
        groups.removeFirst();
        // Runs backwards so that removeAt does not shift groups still to be visited.
        for (qsizetype i = groups.size() - 1; i >= 0; --i)
            if (groups[i].SameAsFirst) {
                copy.AddRooms(groups[i].Rooms);
                groups.removeAt(i);
            }
        // Has to wait until the copy holds the matching groups too, or their rooms would remain in
        // both zones.
        zone.RemoveRooms(copy.Rooms);
        if (log) {
            WriteDebugLog(QStringLiteral(" New ") + RoomSetText(copy.Rooms), SetCalcLogCategory);
            WriteDebugLog(QStringLiteral(" After ") + RoomSetText(zone.Rooms), SetCalcLogCategory);
        }
        zones.append(copy);
    }
}

// ---- Climate ----------------------------------------------------------------

std::optional<float> TENISO52010ZoneClimate::MonthlyOutdoorTemperature(int month) const
{
    return m_calculator.GetMonthlyOutdoorTemperature(month, m_options);
}

std::optional<float> TENISO52010ZoneClimate::AnnualMeanTemperature() const
{
    return m_calculator.GetAnnualMeanTemperature(m_options);
}

std::optional<float> TENISO52010ZoneClimate::MonthlyNightTemperature(int month) const
{
    return m_calculator.GetMonthlyNightTemperature(month);
}

bool TENISO52010ZoneClimate::UseIntervalFactors(float coolingTemp, int startHour, int hours,
                                                std::array<float, 12> &factors) const
{
    // The calculator writes the twelve factors straight into the caller's array. The returned flag
    // decides in Calculate whether they are used.
    return m_calculator.GetOperatingHoursTemperatureRatios(coolingTemp, startHour, hours, factors.data());
}
