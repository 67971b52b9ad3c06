/*
 * Runs a unit's calculation and turns its outcome into lines of text for the user.
 * RunUnitCalculation fills a TUnitCalculationRun, which UnitCalculationProblemLines then explains;
 * the result functions read the figures the calculation left in the unit or the building. A sum
 * that lacks a part yields a line naming the gap in place of a result. The front-page functions
 * stand apart: they choose between the unit's own texts and the project's, and tell the user which
 * were taken.
 */
#include "CertificateRun.h"

#include "climate/ClimateContext.h"
#include "EnergyClass.h"
#include "UnitSystems.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "storage/ProjektData.h"
#include "energy/systems/EnergyItem.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"
#include "model/buildings/Building.h"
#include "storage/ProjektOptions.h"

namespace {

QString RunText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

// True needs both a complete calculation and at least one calculation zone in the present state.
// On false, run still holds the problems and the two Has flags, from which the reason can be told.
bool RunUnitCalculation(TETZone &unit, Building &building, const ProjectContext &context, TUnitCalculationRun &run)
{
    // Clears what an earlier run left, so its problems do not show up again.
    run = TUnitCalculationRun();
    if (!context.Project)
        return false;
    // Has to be set before Calculate, which receives run.Context.
    if (context.ProjektOptions)
        run.Context.SimpleCalcFlags = context.ProjektOptions->Energetic.EPBDSimpleCalcFlags;
    ClimateContext &climate = ProgramClimate();
    // inputs keeps a plain pointer to this local object, so neither may be used after this
    // function returns.
    const TENISO52010ZoneClimate zoneClimate(climate.Sun(), context.ProjektOptions);
    TUnitCalcInputs inputs;
    inputs.Project = context.Project;
    inputs.Options = context.ProjektOptions;
    inputs.Climate = &zoneClimate;
    inputs.Calculator = &climate.Sun();
    run.Complete = unit.Calculate(building, inputs, run.Context, &run.Problems);
    // Without zone information HasRooms keeps its initial value, since the rooms cannot be
    // collected.
    if (const ZoneInfoClass *info = ZoneInfoOf(building, context.Project)) {
        RoomSet rooms;
        unit.CollectRooms(rooms, *info, building.GetID());
        run.HasRooms = !rooms.isEmpty();
    }
    run.HasCalcZones = !unit.Variants[0].CalcZones.isEmpty();
    return run.Complete && run.HasCalcZones;
}

QStringList UnitReferenceGapLines(const TETZone &unit)
{
    return unit.VariantLines([](const TETZoneVariant &variant) {
        QStringList lines;
        for (const TETZoneVariant::ReferenceGap &gap : variant.ReferenceGaps)
            lines << DisplayFormat(RunText("IDS_REFERENCETABLEMISSING"), {gap.System, gap.Tables});
        return lines;
    });
}

QStringList UnitRequirementGapLines(const TETZone &unit)
{
    return unit.GapLines([](const QString &f, const QList<FormatArg> &a) { return DisplayFormat(f, a); });
}

QStringList UnitCalculationProblemLines(const TETZone &unit, Building &building, const ProjectContext &context,
                                        const TUnitCalculationRun &run)
{
    QStringList lines;
    // Only the first cause is named: a unit without rooms is not reported for its missing
    // calculation zones as well.
    if (!run.HasRooms)
        lines << DisplayFormat(RunText("IDS_ETZONENOROOMS"), {unit.Name});
    else if (!run.HasCalcZones)
        lines << DisplayFormat(RunText("IDS_ETZONENOCALCZONE"), {unit.Name});
    for (const TUnitCalcProblem &p : run.Problems) {
        switch (p.Why) {
        case TUnitCalcProblem::MissingClimate: lines << RunText("IDS_ETZONECLIMATEMISSING"); break;
        case TUnitCalcProblem::NoHeatBalanceZone:
            lines << DisplayFormat(RunText("IDS_CALCZONENOTERMICZONE"), {p.Zone, p.Variant});
            break;
        case TUnitCalcProblem::MissingRoomData:
            lines << DisplayFormat(RunText("IDS_CALCZONEMISSINGDATA"), {p.Zone, p.Variant});
            break;
        }
    }
    lines << UnitRequirementGapLines(unit);
    // Applies to the calculation's own lines, where the same problem can recur. It stands before
    // the lines below are added, so two rooms of the same name each keep theirs.
    lines.removeDuplicates();
    if (const ZoneInfoClass *info = ZoneInfoOf(building, context.Project)) {
        const qint32 id = building.GetID();
        // The rooms against the 2023 zone data, as the set-up checks them.
        RoomSet unitRooms;
        // CollectRooms is not const, hence the cast. The unit passed in must therefore not be an
        // object defined as const.
        const_cast<TETZone &>(unit).CollectRooms(unitRooms, *info, id);
        for (qint32 room : std::as_const(unitRooms))
            if (const EPBD2023RoomItem *item = building.FindEPBD2023RoomItem(room); item && item->ZoneIndex < 0)
                lines << DisplayFormat(RunText("IDS_ROOMNOZONETYPE"), {item->ReferenceName});
        // The glass rates belong to the building as a whole, so they are reported only for a unit
        // that covers all of it.
        if (unit.Flags & TETZone::TotalBuilding)
            for (size_t sector = 0; sector < building.GlassRate.Cells.size(); ++sector)
                for (size_t tilt = 0; tilt < building.GlassRate.Cells[sector].size(); ++tilt) {
                    const EPBD2023GlassRate::Cell &cell = building.GlassRate.Cells[sector][tilt];
                    const float limit = EPBD2023GlassRate::Limit(tilt);
                    // Testing Total first keeps an empty cell from dividing by zero. With 30
                    // glazed of 50 in sector 2, tilt 6, the share is 0.6; if that is above the
                    // tilt's limit, the line gives 90, 90 and 60 percent.
                    if (cell.Total > 0 && cell.Glazed / cell.Total > limit)
                        lines << DisplayFormat(RunText("IDS_GLAZINGOVERLIMIT"),
                                            {int(sector) * 45, int(tilt) * 15, double(cell.Glazed / cell.Total * 100),
                                             double(limit * 100)});
                }
        for (qsizetype i = 0; i < building.ZoneTypes.size(); ++i)
            if (TZoneType *zone = ZoneTypeAt(building, i)) {
                RoomSet rooms;
                if (zone->CollectRooms(rooms, *info, id) == 0)
                    lines << DisplayFormat(RunText("IDS_ZONETYPENOROOMS"), {zone->GetDisplayName()});
            }
        // Starts at 2 because the first two entries mark the heated and the cooled rooms and are
        // not zones proper.
        for (qsizetype i = 2; i < building.ThermicZones.size(); ++i)
            if (TTermicZone *zone = ThermicZoneAt(building, i)) {
                RoomSet rooms;
                if (zone->CollectRooms(rooms, *info, id) == 0)
                    lines << DisplayFormat(RunText("IDS_TERMICZONENOROOMS"), {zone->Name});
            }
    }
    return lines;
}

// The text is empty when the variant has its figures and also when the index is outside the unit's
// variants.
QString UnitVariantGapLine(const TETZone &unit, int variant)
{
    if (unit.HasFigures(variant) || variant < 0 || variant >= int(unit.Variants.size()))
        return {};
    return DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_ETDOCRESULTINCOMPLETE")),
                         {Languages().TextOrKey(QStringLiteral("IDS_ETZONAVARITITLE+%1").arg(variant)),
                          SystemSumGapCells(unit.Variants[size_t(variant)].IncompleteSystems)});
}

// Variants without calculation zones are left out altogether. Each other one gives a result line
// or a gap line, and a renovation variant with figures gets a second line naming its systems.
QStringList UnitResultLines(const TETZone &unit, const Building &building)
{
    QStringList lines;
    const auto number = [](double value) { return UserFloatToStrF(value, ffFixed, 15, 2); };
    for (int v = 0; v < int(unit.Variants.size()); ++v) {
        const TETZoneVariant &variant = unit.Variants[size_t(v)];
        if (variant.CalcZones.isEmpty())
            continue;
        const QString name = Languages().TextOrKey(QStringLiteral("IDS_ETZONAVARITITLE+%1").arg(v));
        // A variant whose sum lacks a part has no E_P: the line says what it
        // lacks instead.
        if (!unit.HasFigures(v)) {
            lines << UnitVariantGapLine(unit, v);
            continue;
        }
        const QString ep = number(variant.Consumption.GetTotal(0));
        // Without a class or a positive limit there is nothing to compare with, so just the name
        // and the consumption are shown.
        if (!unit.HasClass(v) || unit.PrimerEnergyLimit <= 0) {
            lines << DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_ETDOCRESULTNOREQUIREMENT")), {name, ep});
        } else {
            // The ratio is a fraction here and is shown as a percentage: 0.85 becomes 85.0.
            const float ratio = unit.GetRequirementRatio(v, true);
            lines << DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_ETDOCRESULTLINE")),
                                   {name, GetEnergyClassText(ratio), ep,
                                    number(RequirementLevelFactor * unit.PrimerEnergyLimit),
                                    UserFloatToStrF(ratio * 100.0, ffFixed, 15, 1)});
        }
        // A renovation variant counts with the systems of its own list, not
        // with the present state's: its figures say which.
        if (v > 0) {
            QStringList systems;
            for (qint32 index : variant.SystemIndices)
                if (const TEnergyItem *system = UnitSystemAt(building, index, v))
                    systems << system->Name;
            // Systems that share a name are listed once; indices that lead to no system were
            // dropped in the loop.
            systems.removeDuplicates();
            lines << DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_ETDOCVARIANTSYSTEMS")),
                                   {name, systems.join(QStringLiteral(", ")),
                                    Languages().TextOrKey(QStringLiteral("IDS_SYSTEMSVARIANT+%1").arg(v))});
        }
    }
    return lines;
}

QStringList BuildingResultLines(const Building &building, const TProjektOptions &options, TDataModuleForm *project)
{
    const auto number = [](double value) { return UserFloatToStrF(value, ffFixed, 15, 2); };
    const QString name = building.GetName();
    // An incomplete sum replaces the result entirely, so no class is shown for a figure that lacks
    // a part.
    if (const QString line = building.IncompleteSumLine(&options, project); !line.isEmpty())
        return {line};
    const QString ep = number(building.PrimerEnergy[0]);
    float ratio = 0;
    // Also fills ratio, which is printed below as it comes, unlike the unit's ratio, which is
    // multiplied by 100 first.
    const int category = building.GetEnergyCategory(options, project, ratio);
    const int ruleSet = options.GetCertificateRuleSet();
    // Entry 0 is the building's own figure and entries 1 to 3 the limits by rule set, so rule set
    // 2 compares PrimerEnergy[0] with PrimerEnergy[2]. Any other rule set gives 0, which leads to
    // the line without a requirement.
    const float limit = ruleSet >= 1 && ruleSet <= 3 ? building.PrimerEnergy[size_t(ruleSet)] : 0.0f;
    if (category < 0 || !(limit > 0))
        return {DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_ETDOCRESULTNOREQUIREMENT")), {name, ep})};
    return {DisplayFormat(
        Languages().TextOrKey(QStringLiteral("IDS_ETDOCBUILDINGRESULTLINE")),
        {name,
         Languages().TextOrKey(GetETCategoryIDPrefix(options.Energetic.EPBDCalculationNorm) + QString::number(category)),
         ep, number(limit), UserFloatToStrF(ratio, ffFixed, 15, 1)})};
}

TFrontPageData UnitFrontPageData(const TETZoneDoc &doc, const TProjektData *project)
{
    TFrontPageData data;
    data.Building = doc.GetConstructionText(false, project);
    data.Client = doc.OrderName;
    data.Certifier = doc.GetAuditorText();
    const auto fill = [&](QString &text, int block, const char *caption) {
        // The unit's own text has precedence; the project is consulted only for a block that is
        // blank.
        if (!text.trimmed().isEmpty() || !project)
            return;
        const QString lines = project->ReportLines(block).join(QStringLiteral("\r\n"));
        // A blank project block is not taken over and its caption not recorded, so FromProject
        // names just the blocks that were really filled from there.
        if (lines.trimmed().isEmpty())
            return;
        text = lines;
        data.FromProject << Languages().TextOrKey(QString::fromLatin1(caption));
    };
    fill(data.Building, 0, "ID_ETDOC1");
    fill(data.Client, 1, "ID_ETDOC3");
    fill(data.Certifier, 2, "ID_ETDOC4");
    return data;
}

// One block taken from the project is enough for the project wording, which lists the captions
// concerned. The unit is named as the source only if no block came from the project and at least
// one has text; a blank page gives an empty string.
QString FrontPageSourceText(const TFrontPageData &data)
{
    if (!data.FromProject.isEmpty())
        return DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_ETDOCFROMPROJECT")),
                          {data.FromProject.join(QStringLiteral(", "))});
    if (data.Building.trimmed().isEmpty() && data.Client.trimmed().isEmpty() && data.Certifier.trimmed().isEmpty())
        return QString();
    return Languages().TextOrKey(QStringLiteral("IDS_ETDOCFROMUNIT"));
}
