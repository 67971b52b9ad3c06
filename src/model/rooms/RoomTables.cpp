/*
 * Gathers a room's share of the reports, energy sums, warnings and cooling chart, mostly by
 * walking Boundaries and letting each boundary add its part to a table, sum or list the caller
 * owns. The room itself adds only what belongs to no boundary, such as its extra heat mass and
 * capacity. Several of the table methods first test the heating bit in CalcFlags and leave their
 * target untouched for an unheated room. Nothing here calculates the hourly cooling loads: the
 * chart copies SumValues as it stands, so that has to be filled beforehand.
 */
#include "Room.h"
#include "BoundarySun.h"
#include "BoundaryTables.h"

#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "climate/EPBD2023Zone.h"
#include "model/tables/EnvelopeTables.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// Compared with EPBDCalculationNorm using >=, so a norm numbered 8 or higher lets unheated rooms
// into the optimiser table.
constexpr qint16 RoomTablesRules2023 = 8;

bool RoomTablesIsHeated(const Room &room)
{
    // CalcFlags is a bit set, so the other bits may be set or clear without changing the answer.
    return (room.CalcFlags & Room::CalcHeating) != 0;
}

QString RoomTablesText(const char *key)
{
    return Languages().TextOrKey(QLatin1String(key));
}

// The room's line of the warnings: its group path and name in bold, then its
// function. The user's texts are escaped for RTF.
void WriteRoomSummaryLine(TPrintfStringStream &stream, const Room &room)
{
    stream.WriteText(QStringLiteral("\\pard\\tx300\\tab {\\b ") + RtfUserText(room.GetPath() + room.GetName()) +
                     QStringLiteral("} ") + RtfUserText(room.Function) + QStringLiteral("\\par "));
}

// A negative value means no direction and prints as a dash; 0 is a real direction and prints as
// 0°.
QString RoomTablesDirectionText(qint16 value)
{
    return value < 0 ? QStringLiteral("-") : QString::number(value) + QChar(0x00B0);
}

} // namespace

void Room::AddEnergeticItems(EnergeticTable &table, bool includeAll, bool simplified, bool orientAll,
                             const TProjektOptions *options)
{
    if (!RoomTablesIsHeated(*this))
        return;
    for (Boundary &b : Boundaries)
        b.AddEnergeticRow(table, includeAll, simplified, orientAll, *this, options);
}

void Room::AddHeatMassItems(HeatMassTable &table) const
{
    if (!RoomTablesIsHeated(*this))
        return;
    for (const Boundary &b : Boundaries)
        b.AddHeatMassRow(table);
    // A room without extra mass or capacity gets no row of its own; one nonzero value is enough
    // for a row, and the other then shows as 0.
    if (PlusHeatMass == 0 && PlusHeatCapacity == 0)
        return;
    HeatMassTableItem row;
    row.Name = GetName();
    if (!Function.isEmpty())
        row.Name += QStringLiteral(" (") + TranslateByKey(Function, QStringLiteral("IDS_ROOMFUNCTION+"), 0) +
                    QLatin1Char(')');
    // The table's unit is a thousandth of the room's: a PlusHeatMass of 2.5 is entered as 2500.
    row.HeatMass = 1000 * PlusHeatMass;
    row.HeatCapacity = 1000 * PlusHeatCapacity;
    row.Tag = HeatMassTableItem::TotalsFlag;
    table.Add(row);
}

void Room::AddBoundaryDataItems(RenovationTable &table)
{
    for (Boundary &b : Boundaries)
        b.AddRenovationRow(table);
}

void Room::AddOptimiserItems(OptimiserTable &table, bool simplified, const TProjektOptions *options) const
{
    // Without options the older rule holds and only heated rooms are entered.
    const bool rules2023 = options && options->Energetic.EPBDCalculationNorm >= RoomTablesRules2023;
    if (!RoomTablesIsHeated(*this) && !rules2023)
        return;
    for (const Boundary &b : Boundaries)
        b.AddOptimiserRow(table, simplified, *this, options);
}

void Room::AddOptimiserVariation(OptimiserPanelItem &row, bool simplified, int index,
                                 const BoundaryCalcContext &context) const
{
    if (!RoomTablesIsHeated(*this))
        return;
    for (const Boundary &b : Boundaries)
        b.AddVariationSums(row, simplified, index, *this, context);
}

bool Room::ApplyOptimiserItem(const OptimiserPanelItem &row, const Panel &variant, bool simplified,
                              const TProjektOptions *options)
{
    bool changed = false;
    // The call stands left of || on purpose: with changed first, short-circuiting would skip every
    // boundary after the first one changed.
    for (Boundary &b : Boundaries)
        changed = b.ApplyOptimiserPanel(row, variant, simplified, *this, options) || changed;
    return changed;
}

bool Room::CalcEPBD2023Items(EPBD2023RoomItem &item, EPBD2023GlassRate *glassRate, const RenovationList *renovation,
                             int level, BoundaryMonthlyIrradiation *irradiation)
{
    // With a renovation list the item keeps the capacity and outside area it already has, so the
    // extra capacity is not added a second time when the same item is passed again.
    if (!renovation) {
        item.HeatCapacity += 1000 * PlusHeatCapacity;
        item.ExternalArea = 0;
    }
    bool computed = true;
    // The call comes before && so that a failing boundary does not stop the later ones from adding
    // their values; the result is true only if all succeeded, and also for a room without
    // boundaries.
    for (Boundary &b : Boundaries)
        computed = b.CalcEPBD2023RoomItem(item, glassRate, renovation, level, irradiation) && computed;
    return computed;
}

bool Room::CalcZoneItems(EPBD2023RoomItem &item, const std::vector<OptimiserPanelItem> &optimiser,
                         const std::vector<std::pair<int, int>> &choices, BoundaryMonthlyIrradiation *irradiation)
{
    // The capacity is added to what the item already holds, while the outside area restarts at 0,
    // so an item used again needs its HeatCapacity reset by the caller.
    item.HeatCapacity += 1000 * PlusHeatCapacity;
    item.ExternalArea = 0;
    bool computed = true;
    for (const Boundary &b : Boundaries)
        computed = b.CalcEPBD2023OptimiserItem(item, optimiser, choices, irradiation) && computed;
    return computed;
}

bool Room::CalcEPBD2023ReferenceItems(EPBD2023RoomItem &item, const EPBD2023GlassRate *glassRate, int wallType,
                                      int ceilType, BoundaryMonthlyIrradiation *irradiation)
{
    // Unlike the two methods above, this neither adds the room's extra capacity nor resets
    // ExternalArea; the item must arrive prepared.
    bool computed = true;
    for (Boundary &b : Boundaries)
        computed = b.CalcEPBD2023ReferenceItem(item, glassRate, wallType, ceilType, irradiation) && computed;
    return computed;
}

bool Room::WriteSummaryRTF(TPrintfStringStream &stream, int mode, bool headingWritten,
                           const TProgramOptions *programOptions) const
{
    bool wrote = false;
    if (mode == 0) {
        for (const Boundary &b : Boundaries) {
            const QString text = b.Check(*this);
            if (text.isEmpty())
                continue;
            // The heading and the room's line wait for the first warning, so a room without
            // warnings writes nothing.
            if (!wrote) {
                if (!headingWritten)
                    stream.WriteText(QStringLiteral("\\pard {\\b ") + RoomTablesText("IDS_ROOMBOUNDARYETWARNING") +
                                     QStringLiteral("}\\par "));
                WriteRoomSummaryLine(stream, *this);
                wrote = true;
            }
            stream.WriteText(QStringLiteral("\\pard\\tx600\\tab ") + RtfUserText(text) + QStringLiteral("\\par "));
        }
    } else if (mode == 1) {
        std::vector<ASumStructType> sums;
        // Without program options the openings setting counts as off.
        const bool allOpenings = programOptions && programOptions->AllWindDoorNeedSubstract;
        for (const Boundary &b : Boundaries)
            b.AddAreaByDirection(Height, allOpenings, sums);
        for (const ASumStructType &sum : sums) {
            // Written as a negated comparison so that a NaN sum is skipped too. A sum of 0.1 or
            // less in either direction counts as rounding, so -0.05 is passed over and -0.3 is
            // reported.
            if (!(std::fabs(sum.Sum) > 0.1f) || sum.WallArea == 0)
                continue;
            if (!wrote) {
                if (!headingWritten)
                    stream.WriteText(RoomTablesText("IDS_ROOMSUMAWARNING"));
                WriteRoomSummaryLine(stream, *this);
                wrote = true;
            }
            stream.WriteText(QStringLiteral("\\pard\\tx600\\tab ") +
                             DisplayFormat(RoomTablesText("IDS_ROOMSUMAWARNINGBYDIRECTION"),
                                        {RoomTablesDirectionText(sum.Compass), RoomTablesDirectionText(sum.Gradient),
                                         double(sum.Sum)}) +
                             QStringLiteral("\\par "));
        }
    }
    // Passing this result on as headingWritten for the next room gives the whole list a single
    // heading.
    return headingWritten || wrote;
}

QStringList Room::MissingBoundaryInputs() const
{
    QStringList found;
    for (const Boundary &b : Boundaries)
        if (QString text = b.MissingInput(*this); !text.isEmpty())
            found << text;
    return found;
}

std::vector<EnvelopeGap> Room::EnvelopeGaps(const TProjektOptions *options) const
{
    std::vector<EnvelopeGap> gaps;
    for (const Boundary &b : Boundaries)
        if (EnvelopeGap gap; b.LeftOutOfEnvelope(*this, options, &gap))
            gaps.push_back(gap);
    return gaps;
}

QStringList EnvelopeGapLines(const std::vector<EnvelopeGap> &gaps)
{
    // No gaps give an empty list rather than a lone heading.
    if (gaps.empty())
        return {};
    QStringList lines{RoomTablesText("IDS_ENVELOPEGAPS")};
    for (const EnvelopeGap &gap : gaps)
        lines << DisplayFormat(RoomTablesText("IDS_ENVELOPEGAPROW"),
                               {gap.Room, gap.Boundary, DisplayFixed(gap.Size, 1) +
                                                            (gap.Linear ? QStringLiteral(" m") : QStringLiteral(" m²")),
                                double(gap.OtherSideTemp)});
    return lines;
}

QStringList Room::MissingSizeInputs() const
{
    QStringList found;
    // Negated comparisons make NaN count as missing. At most one text is returned: the volume is
    // looked at only once the area is there, and either a given volume or a height satisfies it.
    if (!(Area > 0))
        found << RoomTablesText("IDS_ROOMAREAMISSING");
    else if (!(GivedVolume > 0) && !(Height > 0))
        found << RoomTablesText("IDS_ROOMVOLUMEMISSING");
    return found;
}

void Room::FillCoolingChart(std::array<QList<QPointF>, 7> &bars, QList<QPointF> &line) const
{
    for (auto &series : bars)
        series.clear();
    line.clear();
    // Each hour gives one point per bar series, from the first seven columns of SumValues, and one
    // point of the total for the line.
    for (int h = 0; h < Hours; ++h) {
        for (size_t k = 0; k < bars.size(); ++k)
            bars[k].append(QPointF(h, SumValues[size_t(h)][k]));
        line.append(QPointF(h, SumValues[size_t(h)][TotalColumn]));
    }
    // Repeats the last hour's total one step further, at x = Hours, so the line reaches the end of
    // the last hour's interval.
    line.append(QPointF(Hours, SumValues[Hours - 1][TotalColumn]));
}
