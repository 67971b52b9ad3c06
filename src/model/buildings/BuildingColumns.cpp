// A building's list row, the cells of the certificate report's building
// tables and the building's description lines.

#include "Building.h"
#include "BuildingCategory.h"
#include "core/FloatFormat.h"

#include "core/BuildingNameTable.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/StringResources.h"
#include "reports/columns/ColumnRows.h"
#include "reports/columns/CellFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <optional>

namespace {

// Description lines: plain text from 1600, RTF from 1664, line k at base + k.
enum : int { BuildingPlainLines = 1600, BuildingRtfLines = 1664 };

void RegisterBuildingDescriptionLines()
{
    RegisterStringResourcesOnce([] {
        const QString crlf = QStringLiteral("\r\n");
        // In RTF, \tqr makes the next tab stop right-aligned and \tx gives its position in twips.
        // Figures therefore end at 3600 and their unit starts 72 twips further on.
        const QString value = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038\\tqr\\tx3600\\tx3672 ");
        struct Line {
            int K;
            const char *Plain;
            const char *Rtf;
        };
        // clang-format off
        const Line lines[] = {
            {0, "#ID_BUILDING0#: %s\r\n", "\\pard\\plain \\s31\\f4\\fs20\\sb144\\lang1038\\b %s\\par\r\n"},
            {1, "#ID_BUILDING1#: %s, ", "\\pard\\plain \\s31\\f4\\fs20\\sb144\\lang1038{\\b %s}, "},
            {2, "#ID_BUILDING2#\r\n", "#ID_BUILDING2#\\par\r\n"},
            {5, "#ID_BUILDING5#: %s, ",
             "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038\\tx4680\\tqr\\tx8280\\tx8352 #ID_BUILDING5#: %s\\tab "},
            {6, "#ID_BUILDING6#: %0.f kg/m^2\r\n", "#ID_BUILDING6b#:\\tab %0.f\\tab kg/m\\u178?\\par\r\n"},
            {7, "#ID_BUILDING7#: %s\r\n",
             "\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx4680\\tqr\\tx8280\\tx8352 #ID_BUILDING7#:\\tab %s\\tab "},
            {8, "#ID_BUILDING8#: %i\u00b0\r\n", "#ID_BUILDING8#:\\tab %i\u00b0\\par\r\n"},
            {9, "#ID_BUILDING9# ", "\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672 {\\b #ID_BUILDING9#:\\tab "},
            {10, "%.1f kW\r\n", "%.1f\\tab kW}\\par\r\n"},
            {11, "#ID_BUILDING11#: %s\r\n",
             "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038\\tx4680\\tqr\\tx8280\\tx8352 {\\b #ID_BUILDING11a#}\\tab "
             "#ID_BUILDING11#:\\tab %s\\par\r\n"},
            {12, "#ID_BUILDING12#: %.1f m^2\r\n",
             "\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx4680\\tqr\\tx8280\\tx8352 "
             "#ID_BUILDING12#:\\tab %.1f\\tab m\\u178?\\tab "},
            {13, "#ID_BUILDING13#: %.1f m^3\r\n", "#ID_BUILDING13#:\\tab %.1f\\tab m\\u179?\\par\r\n"},
            {14, "#ID_BUILDING14#: %.3f / ",
             "\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx4680\\tqr\\tx8280\\tx8352 "
             "#ID_BUILDING14b#:\\tab %.3f\\tab  W/m\\u179?K\\tab "},
            {15, "%.3f W/m^3K\r\n", "#ID_BUILDING15#:\\tab %.3f\\tab  W/m\\u179?K\\par\r\n"},
            {18, "#ID_BUILDING18#\r\n", "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 {\\b #ID_BUILDING18#}\\par\r\n"},
            {19, "#ID_BUILDING19#\r\n", "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 {\\b #ID_BUILDING19#}\\par\r\n"},
            // The coefficient without a limit, and the notes that stand in
            // for the verdict where there is nothing to judge against: no
            // level named, no heated volume, a limit not calculated.
            {21, "#ID_BUILDING14b#: %.3f W/m^3K\r\n",
             "\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3600\\tx3672\\tx4680\\tqr\\tx8280\\tx8352 "
             "#ID_BUILDING14b#:\\tab %.3f\\tab  W/m\\u179?K\\tab #ID_BUILDING15#:\\tab -\\par\r\n"},
            {22, "#ID_BUILDING22#\r\n", "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 #ID_BUILDING22#\\par\r\n"},
            {23, "#ID_BUILDING23#\r\n", "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 #ID_BUILDING23#\\par\r\n"},
            {24, "#ID_BUILDING24#\r\n", "\\pard\\plain \\s32\\f4\\fs20\\sb144\\lang1038 #ID_BUILDING24#\\par\r\n"},
        };
        // clang-format on
        for (const Line &line : lines) {
            RegisterStringResource(BuildingPlainLines + line.K, QString::fromUtf8(line.Plain));
            RegisterStringResource(BuildingRtfLines + line.K, QString::fromUtf8(line.Rtf));
        }
        // The heating power and the four emitter sums share one form.
        for (const int k : {4, 16, 17, 27, 20}) {
            // The number in the marker is the line's offset, so k = 16 gives #ID_BUILDING16# at
            // 1616 and 1680. The form prints kW, which is why WriteDescription scales these sums
            // by 0.001.
            const QString marker = QStringLiteral("#ID_BUILDING%1#").arg(k);
            RegisterStringResource(BuildingPlainLines + k, marker + QStringLiteral(": %.1f kW") + crlf);
            RegisterStringResource(BuildingRtfLines + k,
                                   value + QStringLiteral("{\\b ") + marker + QStringLiteral(":\\tab %.1f\\tab kW}\\par") +
                                       crlf);
        }
    });
}

QString BuildingListName(TDataModuleForm *project, qint32 id)
{
    // A building without a parent carries NoID, and the context may hold no project; both give an
    // empty cell.
    if (id == NoID || !project)
        return {};
    return project->NameOfID(ItemCode::Building, id);
}

// The limit of a level (1 to 3) among four stored values; none when the
// index names no level or the limit was not calculated (0: a building
// without volume, or not calculated since it was read).
std::optional<float> BuildingLimitAt(const std::array<float, 4> &values, int index)
{
    // Element 0 is the calculated figure and no limit, so index 0 is refused with the other
    // indexes out of range. The negated comparison also turns away a NaN.
    if (index < 1 || index > 3 || !(values[size_t(index)] > 0))
        return std::nullopt;
    return values[size_t(index)];
}

// The limit of the project's norm variant.
std::optional<float> BuildingLimitOf(const std::array<float, 4> &values, const TProjektOptions &options)
{
    // Serves the primary energy as well: the index worked out for the specific loss picks the
    // level in whichever array is passed.
    return BuildingLimitAt(values, GetSpecificLossLimitIndex(options));
}

// Collects the figures the classification takes from the top building. GetCategoryInput also calls
// it for the building itself when there is no top building, and fromTop records which of the two
// it was.
TopBuildingValues BuildingTopValues(const Building &b, bool fromTop)
{
    TopBuildingValues top;
    top.MER = b.MER;
    top.CalculatedSpecificLoss = b.SpecificLoss[0];
    // Takes the limit at index 3 whatever the project's norm variant, unlike BuildingLimitOf.
    top.SpecificLossLimit = b.SpecificLoss[3];
    top.CalculatedPrimerEnergy = b.PrimerEnergy[0];
    top.ExemptionLimit = GetRenewableExemptionLimit(b.BuildingType, b.PrimerEnergy[3]);
    top.Sus = b.Sus;
    top.FromTopBuilding = fromTop;
    return top;
}

} // namespace

namespace {

// The primary-energy cell of a sum that lacks a part: "- (" and what it
// lacks.
QString SystemSumGapsCellText(const std::vector<SystemSumGap> &gaps)
{
    return QStringLiteral("- (") + SystemSumGapCells(gaps) + QLatin1Char(')');
}

// A class with its ratio: "B (90.3%)".
QString BuildingCategoryText(const QString &category, float ratioPercent)
{
    // The ratio arrives in percent already and is not scaled here.
    return category + QStringLiteral(" (") + DisplayFixed(double(ratioPercent), 1) + QStringLiteral("%)");
}

// The 2023 rules' cell of the primary-energy columns (15 E_P, 16 the
// requirement, 43 the value the class is taken against, 17 the class) over
// the building's units, one after the other; "-" for a unit without the
// value. A unit with a system that lacks a choice has neither E_P nor class:
// its E_P cell names the systems and what they lack, its class cell is "-".
QString BuildingUnitFiguresText(const TListHeaderFormatCol &column, const std::vector<BuildingUnitFigures> &units)
{
    // One cell holds the figures of the units in their order, so three units of which the second
    // has no value read like "120 / - / 95".
    QStringList cells;
    for (const BuildingUnitFigures &unit : units) {
        switch (column.ID) {
        case 15:
            cells << (unit.HasPrimaryEnergy ? FormatValue(column, unit.PrimaryEnergy) : SystemSumGapsCellText(unit.Gaps));
            break;
        case 16: cells << (unit.HasRequirement ? FormatValue(column, unit.Requirement) : QStringLiteral("-")); break;
        case 43: cells << (unit.HasRequirement ? FormatValue(column, unit.ClassReference) : QStringLiteral("-")); break;
        case 17:
            // A class needs both sides of its ratio, the unit's own primary energy and its
            // requirement, besides a class name.
            cells << (unit.HasPrimaryEnergy && unit.HasRequirement && !unit.Class.isEmpty() ? BuildingCategoryText(unit.Class, unit.RatioPercent)
                                                                   : QStringLiteral("-"));
            break;
        default: break;
        }
    }
    // A single unit gives its value without a separator, and an empty list gives an empty cell.
    return cells.join(QStringLiteral(" / "));
}

} // namespace

// The services sit in a slot of the program state, and their members may be unset. Callers test
// the member they need before calling it; a column whose service is missing stays empty.
BuildingColumnServices &BuildingColumnHooks()
{
    return Program().Slot<BuildingColumnServices>();
}

int Building::GetEnergyCategory(const TProjektOptions &options, TDataModuleForm *project, float &ratio,
                                QString *comment) const
{
    // The leading :: selects the free function; without it the name would resolve to this member.
    // A negative result means that there is no class, which column 17 shows as "-".
    return ::GetEnergyCategory(GetCategoryInput(options, project), ratio, comment);
}

// Gathers what the free GetEnergyCategory needs: the norm settings, the building's stored primary
// energies, the gaps in its system sums and the top building's figures. It reads stored results
// and does not recalculate them.
EnergyCategoryInput Building::GetCategoryInput(const TProjektOptions &options, TDataModuleForm *project) const
{
    EnergyCategoryInput in;
    in.Norm = options.Energetic.EPBDCalculationNorm;
    in.CalculationLimit = options.Energetic.EPBDCalculationLimit;
    in.BuildingType = BuildingType;
    // In PrimerEnergy, index 0 is the calculated value, 1 the limit and 3 the near-zero limit.
    in.CalculatedPrimerEnergy = PrimerEnergy[0];
    in.PrimerEnergyLimit = PrimerEnergy[1];
    in.NeerNullPrimerEnergyLimit = PrimerEnergy[3];
    in.MERMode = MERMode;
    in.AAConditionsIsMet = AAConditionsIsMet;
    in.SumGaps = SystemSumGapLines(GetSystemSumGaps(&options, project));
    // The loaded top building is owned here and released on return, so its figures have to be
    // taken over before that.
    const std::unique_ptr<Building> top = project ? LoadTopBuildingOf(ParentBuildingID, *project) : nullptr;
    // With no project or no top building the building's own figures fill the same fields, so the
    // classification finds them set either way.
    in.Top = top ? BuildingTopValues(*top, true) : BuildingTopValues(*this, false);
    return in;
}

namespace {

// The building's units' figures, calculated on the first call and kept in
// kept for the later ones.
Building::UnitFiguresSource UnitFiguresOnce(const Building &building, const ProjectContext &context,
                                            std::optional<std::vector<BuildingUnitFigures>> &kept)
{
    // The returned function holds references to the building, the context and kept, so it must not
    // outlive them. Its callers keep all three alive while the cells are filled.
    return [&building, &context, &kept]() -> const std::vector<BuildingUnitFigures> & {
        // The optional marks whether the calculation was done. A test for an empty list would
        // repeat it for a building that has no units.
        if (!kept) {
            const BuildingColumnServices &hooks = BuildingColumnHooks();
            // Without the service an empty list is stored, so the dereference below is valid in
            // either case.
            kept = hooks.UnitFigures ? hooks.UnitFigures(building, context) : std::vector<BuildingUnitFigures>{};
        }
        return *kept;
    };
}

} // namespace

// Fills a list row from one reading of the project context, so its cells agree on the options they
// were made with.
void Building::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    const ProjectContext context = CurrentProjectContext();
    // The units' figures are calculated once for the row's columns.
    std::optional<std::vector<BuildingUnitFigures>> units;
    // Nothing is calculated yet: the units' figures are worked out when the first column asks for
    // them, and a row without such a column never pays for them.
    const UnitFiguresSource once = UnitFiguresOnce(*this, context, units);
    FillColumnRow(row, format,
                  [&](const TListHeaderFormatCol &column) { return GetColumnText(column, context, once); });
}

QString Building::GetColumnText(const TListHeaderFormatCol &column) const
{
    // The temporary context lives until the call has returned, which covers the references taken
    // to it inside.
    return GetColumnText(column, CurrentProjectContext());
}

// For a single cell. The units' figures last for this call alone, so filling a row through it
// would calculate them again for every primary-energy column; FillListItem passes a shared source
// instead.
QString Building::GetColumnText(const TListHeaderFormatCol &column, const ProjectContext &context) const
{
    std::optional<std::vector<BuildingUnitFigures>> units;
    return GetColumnText(column, context, UnitFiguresOnce(*this, context, units));
}

// Gives the text of one cell by the column's ID. An empty text means that the column does not
// apply under the project's rules, has no service or is unknown, while "-" means that the figure
// applies but could not be given.
QString Building::GetColumnText(const TListHeaderFormatCol &column, const ProjectContext &context,
                                const UnitFiguresSource &units) const
{
    // Declared before the reference below, which binds to it when the context has no options and
    // needs it for the rest of the call.
    const TProjektOptions defaults;
    const TProjektOptions &options = context.ProjektOptions ? *context.ProjektOptions : defaults;
    const bool oldNorm = !options.IsNewEPBDNorm();
    const auto value = [&](float v) { return FormatValue(column, v); };
    // For figures that belong to the earlier rules: the cell stays blank under the 2023 ones.
    const auto oldValue = [&](float v) { return oldNorm ? FormatValue(column, v) : QString(); };
    // A figure not calculated (a limit, or the q of a building without
    // volume) shows none.
    const auto oldOptional = [&](const std::optional<float> &v) {
        return !oldNorm ? QString() : v ? FormatValue(column, *v) : QStringLiteral("-");
    };
    // Finds the largest hourly cooling load, either of the air part or of the rest. The
    // subtraction is made hour by hour because the peaks may fall in different hours: with totals
    // 10 and 9 and air parts 6 and 1 the rest peaks at 8, not at 10 - 6 = 4. The search starts
    // from 0, so it never returns a negative load.
    const auto hourlyMax = [this](bool withoutAir) {
        float best = 0;
        for (const auto &hour : Cooling) {
            const float v = withoutAir ? hour[CoolingTotal] - hour[CoolingAir] : hour[CoolingAir];
            if (v > best)
                best = v;
        }
        return best;
    };
    // A service may have no value to give; the cell is then empty, not "-".
    const auto service = [&](const std::optional<float> &v) { return v ? value(*v) : QString(); };
    const BuildingColumnServices &hooks = BuildingColumnHooks();
    // Under the 2023 rules the primary energy, its limits and the class are
    // those of the building's certification units.
    const bool unitColumn = column.ID == 15 || column.ID == 16 || column.ID == 43 || column.ID == 17;
    // Returning here means that the cases 15, 16, 43 and 17 below are reached under the earlier
    // rules alone and can use the building's own stored figures.
    if (unitColumn && !oldNorm)
        return hooks.UnitFigures ? BuildingUnitFiguresText(column, units()) : QString();
    switch (column.ID) {
    case 0: return TranslateFreeText(GetName());
    case 1: return value(HeatingPower);
    // Column 1 is the sum of this one and column 37, so the three must stay in step.
    case 36: return value(HeatingPower - HeatingFiltrationPower);
    case 37: return value(HeatingFiltrationPower);
    case 2: return value(GetPeakCoolingLoad());
    case 3: return FormatInteger(column, qint16(GetPeakCoolingHour()));
    case 38: return value(hourlyMax(true));
    case 39: return value(hourlyMax(false));
    case 33: return value(ISRG / 24);
    case 34: return value(ISRGSum / 1000);
    case 35: return value(ISRGSummer / 24);
    case 4: return TranslateFreeText(BuildingListName(context.Project, ParentBuildingID));
    case 5:
        return oldNorm ? Tr(QStringLiteral("IDS_BUILDINGEPBDCATEGORY+") + QString::number(BuildingType)) : QString();
    case 6: return value(GetHeatedArea());
    case 7: return value(TotalVolume());
    case 8: return oldOptional(GetSpecificLossAgainstLimit(options).Loss);
    // Also "-" when the building has no loss figure, since the limit is then not looked up.
    case 9: return oldOptional(GetSpecificLossAgainstLimit(options).Limit);
    case 10: return oldValue(tAverage);
    case 40: return oldValue(dTWinter);
    case 41: return oldValue(dTSummer);
    case 44: return value(SpecificHeatingMass);
    case 11: return oldValue(TempGrad);
    case 12: return oldValue(HeatingHours);
    case 13: return oldValue(HeatingEnergy * 0.001f);
    // A building without heated area shows 0 here, which avoids the division by zero.
    case 45: return oldValue(GetHeatedArea() > 0 ? HeatingEnergy / GetHeatedArea() : 0.0f);
    case 14: return oldValue(AiringNettoEnergy * 0.001f);
    case 15: {
        if (!oldNorm)
            return {};
        // A sum that lacks a system's part is no primary energy: the cell
        // names what it lacks instead.
        const std::vector<SystemSumGap> gaps = GetSystemSumGaps(&options, context.Project);
        // PrimerEnergy[0] is shown only when no system lacks its part; an incomplete sum would
        // look like a finished result.
        return gaps.empty() ? value(PrimerEnergy[0]) : SystemSumGapsCellText(gaps);
    }
    case 16: return oldOptional(BuildingLimitOf(PrimerEnergy, options));
    // The level comes from the certificate's rule set, while column 16 takes it from the norm
    // variant, so the two cells can show different limits.
    case 43: return oldOptional(BuildingLimitAt(PrimerEnergy, options.GetCertificateRuleSet()));
    case 17: {
        float ratio = 0;
        // The ratio is filled by this call and used in the text below, so the call has to come
        // first.
        const int category = GetEnergyCategory(options, context.Project, ratio);
        if (category < 0)
            return QStringLiteral("-");
        // The norm decides the prefix of the class names, so the same category number can have
        // another name under another norm.
        return BuildingCategoryText(Tr(GetETCategoryIDPrefix(options.Energetic.EPBDCalculationNorm) + QString::number(category)),
                            ratio);
    }
    case 42:
        if (!oldNorm || !hooks.CO2EmissionTonnes)
            return {};
        // Any gap, whichever kind it belongs to, withholds the CO2 figure.
        return GetSystemSumGaps(&options, context.Project).empty() ? service(hooks.CO2EmissionTonnes(*this, &options))
                                                                  : QStringLiteral("-");
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51: {
        // Kinds 5 heating, 6 hot water, 7 ventilation, 8 cooling, 9 lighting,
        // 10 production.
        if (!oldNorm)
            return {};
        // A kind that lacks a system's part has no sum: "-" as the CO2's
        // cell, the E_P cell says what it lacks.
        const qint16 kind = qint16(column.ID - 41);
        // Here the gaps are judged for one kind, unlike in column 42. The kind follows from the
        // column number: column 48 gives 48 - 41 = 7, ventilation. New columns in this range must
        // keep that offset.
        if (!SumKindWhole(GetSystemSumGaps(&options, context.Project), kind))
            return QStringLiteral("-");
        return hooks.PrimaryEnergyByKind ? service(hooks.PrimaryEnergyByKind(*this, kind, context)) : QString();
    }
    default:
        return {};
    }
}

// Uses its own column numbers, not those of GetColumnText: 8 is the air change here and the
// specific loss there. Area and volume come from the area item passed in, the other figures from
// the building.
QString Building::FillCategoryColumn(const TListHeaderFormatCol &column, const AreaVectorItem &area) const
{
    const auto value = [&](float v) { return FormatValue(column, v); };
    switch (column.ID) {
    case 0: return TranslateFreeText(GetName());
    case 1: return Tr(QStringLiteral("IDS_BUILDINGEPBDCATEGORY+") + QString::number(BuildingType));
    case 2: return value(area.Area);
    case 3: return value(InsidePower);
    case 4: return value(WaterHeatingPower);
    case 5: return value(LightingPower);
    case 7: return value(area.Volume);
    case 8: return value(AirChangeFact);
    case 11: return value(AirChangeFactSummer);
    case 20: return value(EnergeticPower);
    case 21: return value(GetRadiationUtilizationFactor());
    // ISRGSum is brought to the unit of QSIDSum by the division before the two are added.
    case 22: return value(ISRGSum / 1000 + QSIDSum);
    case 23: {
        // The q of a building without volume was not calculated.
        const std::optional<float> q = GetSpecificLoss();
        return q ? value(*q) : QStringLiteral("-");
    }
    case 24: return value(dTWinter);
    case 25: return value(tAverage);
    case 26: return value(TempGrad);
    case 27: return value(HeatingHours);
    case 28: return value(HeatingEnergy * 0.001f);
    // Divides by the whole building's heated area, not by the area item's, and gives 0 when there
    // is none.
    case 29: return value(GetHeatedArea() > 0 ? HeatingEnergy / GetHeatedArea() : 0.0f);
    default:
        return {};
    }
}

// Returns the stored coefficient, without calculating it, as long as there is a volume to relate
// it to. Callers must handle the missing value instead of reading SpecificLoss[0] directly.
std::optional<float> Building::GetSpecificLoss() const
{
    if (!(TotalVolume() > 0))
        return std::nullopt;
    return SpecificLoss[0];
}

// Sets the loss beside its limit for the columns, the clipboard and the description, so all of
// them agree on when a figure is missing.
Building::SpecificLossAgainstLimit Building::GetSpecificLossAgainstLimit(const TProjektOptions &options) const
{
    SpecificLossAgainstLimit q;
    const int index = GetSpecificLossLimitIndex(options);
    // Set before the early return, so it is valid even without a loss. A named level with a loss
    // but no limit means that the limit was not calculated.
    q.LevelNamed = index >= 1 && index <= 3;
    q.Loss = GetSpecificLoss();
    if (!q.Loss)
        return q;
    q.Limit = BuildingLimitAt(SpecificLoss, index);
    return q;
}

// Writes the description in plain text or RTF. The bits of sections choose the parts: 1 the
// heating powers, 2 the mass, orientation and cooling peak, 4 the surface, volume and specific
// loss; 7 writes them all. The order of the calls is fixed by the lines that share a paragraph.
void Building::WriteDescription(TPrintfStringStream &stream, bool rtf, int sections, const QString &parentName,
                                const TProjektOptions *options) const
{
    // Has to come before the first write, which looks the lines up by number.
    RegisterBuildingDescriptionLines();
    const TProjektOptions defaults;
    const TProjektOptions &o = options ? *options : defaults;
    const int b = rtf ? BuildingRtfLines : BuildingPlainLines;
    if (parentName.isEmpty()) {
        stream.WriteResourceText(b + 0, TranslateFreeText(GetName()));
    } else {
        stream.WriteResourceText(b + 1, TranslateFreeText(GetName()));
        stream.WriteResourceText(b + 2, TranslateFreeText(parentName));
    }
    if ((sections & 1) != 0) {
        // Stored powers are a thousand times the printed unit: 12500 is written as 12.5 kW.
        stream.WriteResourceFloat(b + 4, true, HeatingPower * 0.001f);
        stream.WriteResourceFloat(b + 16, RadiatorsPowerSum > 0, RadiatorsPowerSum * 0.001f);
        stream.WriteResourceFloat(b + 17, FloorHeatingsPowerSum > 0, FloorHeatingsPowerSum * 0.001f);
        stream.WriteResourceFloat(b + 27, FloorHeatingsOversidePowerSum > 0, FloorHeatingsOversidePowerSum * 0.001f);
        stream.WriteResourceFloat(b + 20, OneTubeRadiatorsPowerSum > 0, OneTubeRadiatorsPowerSum * 0.001f);
    }
    if ((sections & 2) != 0) {
        stream.WriteResourceText(b + 5, Tr(QStringLiteral("IDS_WALLMASSTYPES+") + QString::number(WallMassMode)));
        stream.WriteResourceFloat(b + 6, true, SpecificHeatingMass);
        stream.WriteResourceText(b + 7, Tr(QStringLiteral("IDS_POLLUTIONTYPES+") + QString::number(Pollution)));
        stream.WriteResourceShort(b + 8, true, Compass);
        // The hour and the load of the peak form one line, and in RTF one bold group, so both are
        // written without a condition.
        stream.WriteResourceShort(b + 9, true, qint16(GetPeakCoolingHour()));
        stream.WriteResourceFloat(b + 10, true, GetPeakCoolingLoad() * 0.001f);
    }
    // Under the 2023 rules this part is left out entirely, even when its bit is set.
    if ((sections & 4) != 0 && !o.IsNewEPBDNorm()) {
        stream.WriteResourceText(b + 11, Tr(QStringLiteral("IDS_BUILDINGUSINGTYPES+") + QString::number(UsingMode)));
        stream.WriteResourceFloat(b + 12, true, TotalOutsideSurface());
        stream.WriteResourceFloat(b + 13, true, TotalVolume());
        // Without a limit there is no verdict: a note says what is missing.
        const SpecificLossAgainstLimit q = GetSpecificLossAgainstLimit(o);
        // The missing loss is tested first because without it the limit is unset too, and the
        // cause to report is the missing volume.
        if (!q.Loss) {
            stream.WriteResource(b + 23);
        } else if (!q.Limit) {
            stream.WriteResourceFloat(b + 21, true, *q.Loss);
            // A named level leads to the note on a limit not calculated, otherwise to the one on
            // no level being named.
            stream.WriteResource(q.LevelNamed ? b + 24 : b + 22);
        } else {
            stream.WriteResourceFloat(b + 14, true, *q.Loss);
            stream.WriteResourceFloat(b + 15, true, *q.Limit);
            stream.WriteResource(*q.Loss <= *q.Limit ? b + 18 : b + 19);
        }
    }
}

// The RTF description for reports, with the parent's name taken from a table the caller supplies.
// Without a table, or without a parent, the building is described as standing on its own.
void Building::WriteReportDescription(TPrintfStringStream &stream, const BuildingNameTable *buildings, int sections,
                                      const TProjektOptions *options) const
{
    // The RTF stream escapes the names it fills in: escaping them here as
    // well would show the backslashes.
    const QString parentName = ParentBuildingID != NoID && buildings ? buildings->NameOf(ParentBuildingID) : QString();
    WriteDescription(stream, true, sections, parentName, options);
}
