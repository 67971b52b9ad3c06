// The records of the cost-optimal search: system rows, stored price rules,
// the corrections and the building variants with their calculation.

#include "OptimiserItems.h"

#include "energy/certificate/BuildingZoneBridge.h"
#include "core/FloatFormat.h"
#include "energy/certificate/CategoryScale.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergySourceTypes.h"

#include "core/Languages.h"
#include "core/ClipboardStream.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "reports/columns/CellFormat.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Calculation norms from this value on are figured through the building's first unit; lower ones
// use the building as a whole. Norm() gives 0 when there are no project options, so that case
// takes the building path.
constexpr qint16 OptimiserZoneRules = 8;

// The unit's sum table: block 0, column 20, the rows of heating, hot water,
// ventilation, cooling, lighting and production in the kinds' order.
constexpr int UnitSumColumn = 20;
// Entry i is the sum table row of system kind 5 + i, so Indicators has the same order under both
// rule sets. Indicators[3], for example, is cooling and comes from row 1, while Indicators[1], hot
// water, comes from row 2.
constexpr std::array<int, 6> UnitKindRows{0, 2, 3, 1, 4, 5};

// Only the unit at position 0 stands for the building in the whole search; further units are not
// looked at here. Null when the building has no unit, so callers test the result before using it.
TETZone *FirstUnit(Building &building)
{
    return building.ETZones.isEmpty() ? nullptr : ETZoneRecord(building, 0);
}

const TETZone *FirstUnit(const Building &building)
{
    // Borrows the overload above for the lookup; the result goes back as pointer to const, so
    // callers with a const building still cannot change the unit.
    return FirstUnit(const_cast<Building &>(building));
}

// What a variant shows for its payback when it pays back not within the
// horizon.
QString NoPaybackText()
{
    return Languages().GetLanguageText(QStringLiteral("IDS_OPTIMISERNOPAYBACK")).arg(int(PaybackHorizon));
}

} // namespace

// Sums up the corrections of several rows into one record. The first four values simply add, while
// the air change does not: the smallest positive value given so far wins, and 0 stands for none
// given.
void AddVariationCorrection(TBuildingVariationCorrection &correction, float power, float gain1, float gain2,
                            float gain3, float airChange)
{
    auto &v = correction.Values;
    v[0] += power;
    v[1] += gain1;
    v[2] += gain2;
    v[3] += gain3;
    // An air change of 0 or less never replaces a stored one. Starting from 0, the calls 0.8, 0.5
    // and 0 leave 0.8, 0.5 and 0.5.
    if (v[4] == 0 || (airChange > 0 && airChange < v[4]))
        v[4] = airChange > 0 ? airChange : v[4];
}

// Adds what changes when the row takes its variant n: the variant's figures less the row's own, so
// a variant equal to the row adds 0. Without such a variant the correction stays as it is.
void AddRowCorrection(const OptimiserPanelItem &row, int n, TBuildingVariationCorrection &correction)
{
    const PanelVariation *v = row.GetVariation(n);
    if (!v)
        return;
    // The air change goes in as an absolute value, not as a difference, and 0 is passed for a
    // variant that leaves it alone, which AddVariationCorrection takes as nothing given.
    AddVariationCorrection(correction, v->Htr - row.Htr, v->FISRG - row.FISRG, v->FISRGSum - row.FISRGSum,
                           v->FISRGSummer - row.FISRGSummer, v->ChangesAirChange ? v->AirChangeFactors[0] : 0.0f);
}

// ---- system rows ----------------------------------------------------------------

OptimiserSystemItem::OptimiserSystemItem(const OptimiserSystemItem &other)
{
    *this = other;
}

// Makes deep copies: the system and each variant are cloned, so the two rows share no items and
// either may be changed or destroyed alone.
OptimiserSystemItem &OptimiserSystemItem::operator=(const OptimiserSystemItem &other)
{
    // Needed because Variations is cleared before it is refilled; assigning a row to itself would
    // otherwise lose its variants.
    if (this == &other)
        return *this;
    SetSystem(other.System.get());
    OwnerRef = other.OwnerRef;
    OwnerIndex = other.OwnerIndex;
    Variations.clear();
    // An empty slot is copied as an empty slot, so that variant i still belongs to entry i of
    // Prices, GroupMarks and RegulationModes.
    for (const auto &v : other.Variations)
        Variations.push_back(v ? CloneEnergyItem(*v, ProjectContext{}) : nullptr);
    Prices = other.Prices;
    GroupMarks = other.GroupMarks;
    RegulationModes = other.RegulationModes;
    return *this;
}

// Stores a clone, so the caller keeps its own item. Null removes the row's system; the column
// texts and descriptions then show an empty text for it.
void OptimiserSystemItem::SetSystem(const TEnergyItem *item)
{
    System = item ? CloneEnergyItem(*item, ProjectContext{}) : nullptr;
}

// Call it after SetSystem: the area is filled in on the stored system, so with no system set yet
// partArea is dropped. An area the system already has is kept; only 0 is replaced.
void OptimiserSystemItem::SetOwner(const Reference &ref, qint16 index, float partArea)
{
    OwnerRef = ref;
    OwnerIndex = index;
    if (System && System->SystemArea == 0)
        System->SystemArea = partArea;
}

// Variations, Prices, GroupMarks and RegulationModes are parallel lists joined by index. Whatever
// adds or removes a variant has to do so in all four, as here and in RemoveVariation.
void OptimiserSystemItem::AddVariation(const TEnergyItem &librarySystem, float price, const QString &groupMark,
                                       qint16 regulationMode)
{
    Variations.push_back(CloneEnergyItem(librarySystem, ProjectContext{}));
    Prices.push_back(price);
    GroupMarks.push_back(groupMark);
    RegulationModes.push_back(regulationMode);
}

// An index out of range is ignored. Later variants move down by one, so a variation code written
// before the removal may then point to another variant.
void OptimiserSystemItem::RemoveVariation(int i)
{
    if (i < 0 || i >= GetVariationCount())
        return;
    Variations.erase(Variations.begin() + i);
    Prices.erase(Prices.begin() + i);
    GroupMarks.erase(GroupMarks.begin() + i);
    RegulationModes.erase(RegulationModes.begin() + i);
}

// Null for an index out of range, and also for a slot that holds no item. The row keeps ownership
// of the item returned.
TEnergyItem *OptimiserSystemItem::GetVariation(int i) const
{
    return i >= 0 && i < GetVariationCount() ? Variations[size_t(i)].get() : nullptr;
}

QString OptimiserSystemItem::GetColumnText(const TListHeaderFormatCol &column, float heatedArea) const
{
    // Column 4 is the row's own figure, the number of its variants; the other columns are the
    // system's and stay empty without one.
    if (column.ID == 4)
        return FormatInteger(column, qint16(Variations.size()));
    return System ? System->GetColumnText(column, heatedArea, false, nullptr) : QString();
}

QString OptimiserSystemItem::GetVariationColumnText(const TListHeaderFormatCol &column, int i, float heatedArea) const
{
    const TEnergyItem *v = GetVariation(i);
    if (!v)
        return {};
    // Price and group mark are kept beside the variant, not in it, so these two columns are
    // answered here. The price is shown in thousands: 250000 appears as 250.
    if (column.ID == 6)
        return FormatValue(column, Prices[size_t(i)] * 0.001f);
    if (column.ID == 8)
        return GroupMarks[size_t(i)];
    return v->GetColumnText(column, heatedArea, false, nullptr);
}

// ---- stored price rules ------------------------------------------------------------

void OptimiserSaveItem::Write(MyMemoryStream &stream) const
{
    // Kind is not written as a field but as the tag of the chunk, which is why Read gets it as a
    // parameter. The order and width of the fields have to match Read exactly.
    const qint64 chunk = StreamBeginChunk(stream, Kind);
    StreamWriteShort(stream, TypeCode);
    // These two zeros hold the places of a 16-bit and a 32-bit field that Read takes in and drops;
    // without them every later field would shift.
    StreamWriteShort(stream, 0);
    StreamWriteInt(stream, 0);
    stream.WriteString(RowName);
    stream.WriteString(VariantName);
    StreamWriteInt(stream, VariantGroup);
    StreamWriteFloat(stream, Price);
    StreamWriteShort(stream, PriceType);
    stream.WriteString(GroupMark);
    StreamWriteShort(stream, Mode);
    for (float f : AirChangeFactors)
        StreamWriteFloat(stream, f);
    StreamEndChunk(stream, chunk);
}

// Expects the stream right behind the chunk's tag, which the caller has already taken. Fields are
// read in the order of Write, and the two reserved ones are thrown away.
void OptimiserSaveItem::Read(qint16 tag, MyMemoryStream &stream)
{
    Kind = tag;
    qint16 reserved16 = 0;
    qint32 reserved32 = 0;
    StreamReadShort(stream, TypeCode);
    StreamReadShort(stream, reserved16);
    StreamReadInt(stream, reserved32);
    stream.ReadString(RowName);
    stream.ReadString(VariantName);
    StreamReadInt(stream, VariantGroup);
    StreamReadFloat(stream, Price);
    StreamReadShort(stream, PriceType);
    stream.ReadString(GroupMark);
    StreamReadShort(stream, Mode);
    for (float &f : AirChangeFactors)
        StreamReadFloat(stream, f);
}

// The five keys together tell which row and variant a stored rule belongs to. Texts are compared
// exactly, including case; price, price type, mark, mode and air change factors do not count.
bool OptimiserSaveItem::SameKeys(qint16 kind, qint16 typeCode, const QString &rowName, qint32 variantGroup,
                                 const QString &variantName) const
{
    return Kind == kind && TypeCode == typeCode && RowName == rowName && VariantGroup == variantGroup &&
           VariantName == variantName;
}

// ---- variant codes -----------------------------------------------------------------

std::vector<VariationCodeToken> ParseVariationCode(const QString &code, const std::vector<OptimiserPanelItem> *rows,
                                                   const std::vector<OptimiserSystemItem> *systems)
{
    // A code lists its choices separated by semicolons, P for a structure row and G for a system
    // row. "P(2,1);G(1,3)" gives structure row 1 with variant 0, then system row 0 with variant 2.
    std::vector<VariationCodeToken> tokens;
    QString rest = code;
    while (!rest.isEmpty()) {
        const QString token = CutToken(rest, QStringLiteral(";"), true);
        // Empty pieces, as left by a doubled or trailing semicolon, give no token. A piece of
        // unknown form does give one, so callers look at Valid before using Row and Variant.
        if (token.isEmpty())
            continue;
        VariationCodeToken t;
        const bool structure = token.startsWith(QLatin1String("P("));
        const bool system = token.startsWith(QLatin1String("G("));
        if (structure || system) {
            t.Structure = structure;
            // Drops the two leading characters and the last one: "P(2,1)" has six characters, so
            // three are taken from position 2, "2,1".
            QString inner = token.mid(2, token.size() - 3);
            const QString first = CutToken(inner, QStringLiteral(","), true);
            const QString second = inner.trimmed();
            bool ok1 = false, ok2 = false;
            const int row = first.toInt(&ok1);
            const int variant = second.toInt(&ok2);
            // The code counts rows and variants from 1, the lists from 0. Demanding at least 1
            // here keeps the indexes below from going negative, which the casts to size_t rely on.
            if (!first.isEmpty() && !second.isEmpty() && ok1 && ok2 && row >= 1 && variant >= 1) {
                t.Row = row - 1;
                t.Variant = variant - 1;
                t.Valid = true;
                // The range is checked only against a list that was passed in; with null lists
                // Valid speaks for the form of the token alone. Readers that index the lists
                // therefore pass both.
                if (structure && rows)
                    t.Valid = size_t(t.Row) < rows->size() && size_t(t.Variant) < (*rows)[size_t(t.Row)].Variations.size();
                if (system && systems)
                    t.Valid = size_t(t.Row) < systems->size() &&
                              t.Variant < (*systems)[size_t(t.Row)].GetVariationCount();
            }
        }
        tokens.push_back(t);
    }
    return tokens;
}

// ---- the calculation ---------------------------------------------------------------

float PaybackTime(float investment, float saving, const float *rates, int rateCount, bool *beyondHorizon)
{
    if (beyondHorizon)
        *beyondHorizon = false;
    // The negated comparisons also catch NaN. With nothing to pay back or no saving the result is
    // 0 and the horizon flag stays false, so 0 means no payback time, not an immediate one.
    if (!(investment > 0) || !(saving > 0))
        return 0;
    // Without rates the saving counts the same every year: 250 at 100 a year gives 2.5. A time
    // past the horizon is still returned, with the flag set.
    if (!rates || rateCount <= 0) {
        const float payback = investment / saving;
        if (beyondHorizon)
            *beyondHorizon = !(payback <= PaybackHorizon);
        return payback;
    }
    // Counts whole years, taking each year's discounted saving off what remains. An investment of
    // 150, a saving of 100 and a single rate of 10 leave 60 after the first year's 90; the second
    // year brings 81, so the result is 1 + 60 / 81, about 1.74.
    float payback = 0;
    float remaining = investment;
    float s = saving;
    int k = 0;
    do {
        // The first year's saving is already discounted; the last rate
        // holds for every later year.
        s = s * (1 - rates[k] / 100);
        if (k < rateCount - 1)
            ++k;
        // The last year counts only in part, by the share of its saving still needed. When the
        // saving equals the remainder the full year is added below and the loop ends with 0
        // remaining.
        if (remaining < s) {
            payback += remaining / s;
            return payback;
        }
        payback += 1;
        // The test on s ends the loop when a rate of 100 or more has used up the saving; the
        // horizon ends it when the savings shrink too slowly to cover the investment.
        remaining -= s;
    } while (remaining > 0 && s > 0 && payback < PaybackHorizon);
    // Money still open after the loop means it was not paid back in time; the returned number is
    // then only the count of years gone through.
    if (beyondHorizon)
        *beyondHorizon = remaining > 0;
    return payback;
}

qint16 OptimiserCalcEnvironment::Norm() const
{
    return Context.ProjektOptions ? Context.ProjektOptions->Energetic.EPBDCalculationNorm : qint16(0);
}

// Zone mode needs both the newer rules and a unit to read from. Display and sorting fall back to
// the building's own figures when either is missing.
bool OptimiserCalcEnvironment::ZoneMode(const Building &building) const
{
    return Norm() >= OptimiserZoneRules && FirstUnit(building) != nullptr;
}

// Recalculates the variant's own WorkBuilding, fills the six indicators and then compares with the
// base. The base is only read, so its results must already be there when this is called.
bool TBuildingVariation::Calculate(const OptimiserCalcEnvironment &env, const std::vector<Building> *parts,
                                   PartSystemList *partSystems, const Building &base, const float *rates,
                                   int rateCount)
{
    bool complete = true;
    // The older rules work on the whole building, with the part buildings and their systems passed
    // through. Kinds 5 to 10 land in indicators 0 to 5.
    if (env.Norm() < OptimiserZoneRules) {
        WorkBuilding.Calculate(env.Context, false, false, parts, partSystems);
        for (int i = 0; i < 6; ++i)
            Indicators[size_t(i)] =
                WorkBuilding.GetPrimaryEnergyByKind(qint16(5 + i), env.Context, nullptr, nullptr, nullptr,
                                                    QStringLiteral("\n"), partSystems);
    } else if (TETZone *unit = FirstUnit(WorkBuilding)) {
        WorkBuilding.EnsureZoneInfo(env.Context.Project, env.Buildings);
        // The sum table and the reference values still hold the figures of an earlier calculation
        // and are emptied before the unit is calculated again.
        unit->SumTable.Clear();
        unit->ClearRefValues();
        // The variant's air change and regulation bits reach the calculation through this record.
        // Inputs holds only a pointer to it, so it has to live until SetUpCalcZones returns.
        TZoneVariationSettings settings;
        settings.Infiltration = ZoneValues.AirChange;
        settings.RegulationBits = ZoneValues.Regulated;
        TUnitCalcInputs inputs;
        inputs.Project = env.Context.Project;
        inputs.Options = env.Context.ProjektOptions;
        inputs.Climate = env.Climate;
        inputs.Calculator = env.Calculator;
        inputs.Variation = &settings;
        TZoneCalcContext context;
        if (env.Context.ProjektOptions)
            context.SimpleCalcFlags = env.Context.ProjektOptions->Energetic.EPBDSimpleCalcFlags;
        // Has to run before the indicators are read, since they come from the sum table of this
        // unit. Its result is the only thing that can make Calculate return false.
        complete = unit->SetUpCalcZones(WorkBuilding, 0, inputs, context);
        for (size_t i = 0; i < 6; ++i)
            Indicators[i] = unit->SumTable.Cell(0, UnitKindRows[i], UnitSumColumn);
    }
    // Comes last under both rule sets, because the savings are taken from the consumption just
    // calculated.
    CalculateSavings(env, base, rates, rateCount);
    return complete;
}

// Compares consumption of the same origin on both sides: the buildings' records under the older
// rules, variant 0 of the two first units under the newer ones.
void TBuildingVariation::CalculateSavings(const OptimiserCalcEnvironment &env, const Building &base,
                                          const float *rates, int rateCount)
{
    const TProjektOptions *options = env.Context.ProjektOptions;
    if (env.Norm() < OptimiserZoneRules) {
        EnergySaving.Difference(BuildingConsumptionOf(base.EnergyConsumptions),
                                BuildingConsumptionOf(WorkBuilding.EnergyConsumptions));
    } else {
        const TETZone *own = FirstUnit(WorkBuilding);
        const TETZone *baseUnit = FirstUnit(base);
        if (own && baseUnit)
            EnergySaving.Difference(baseUnit->Variants[0].Consumption, own->Variants[0].Consumption);
    }
    // The order matters: the payback time needs the annual saving of this line, and both need the
    // difference formed above. PaybackTime sets NoPayback through its last argument.
    AnnualSaving = EnergySaving.GetCost(options);
    Payback = PaybackTime(Investment, AnnualSaving, rates, rateCount, &NoPayback);
    CO2Reduction = EnergySaving.GetCO2Emission(options);
}

// Keeps each mark once, in the order of first use; the empty mark stands for no group and is not
// recorded.
void TBuildingVariation::AddMark(const QString &mark)
{
    if (mark.isEmpty())
        return;
    for (const QString &m : AppliedMarks)
        if (m == mark)
            return;
    AppliedMarks.push_back(mark);
}

// Gives the primary energy as a percentage of its requirement. False, with percent left untouched,
// when there is no positive requirement to divide by; GetColumnText then shows a dash.
bool TBuildingVariation::IndicatorPercent(const OptimiserCalcEnvironment &env, float &percent) const
{
    if (const TETZone *unit = env.ZoneMode(WorkBuilding) ? FirstUnit(WorkBuilding) : nullptr) {
        if (!(unit->PrimerEnergyLimit > 0))
            return false;
        percent = unit->GetRequirementRatio(0, true) * 100;
        return true;
    }
    const int ruleSet = env.Context.ProjektOptions ? env.Context.ProjektOptions->GetCertificateRuleSet()
                                                   : (env.Norm() < 5 ? 1 : 3);
    // Entry 0 is the building's own figure and entries 1 to 3 are requirements, picked by rule
    // set; any other rule set uses entry 1. A figure of 120 against a requirement of 150 gives 80
    // percent.
    const float requirement = WorkBuilding.PrimerEnergy[size_t(ruleSet >= 1 && ruleSet <= 3 ? ruleSet : 1)];
    if (!(requirement > 0))
        return false;
    percent = WorkBuilding.PrimerEnergy[0] / requirement * 100;
    return true;
}

// Turns each sort key into one number, so that Less needs a single comparison. An unknown key
// gives 0.
float TBuildingVariation::SortValue(const OptimiserCalcEnvironment &env, int key) const
{
    switch (key) {
    case ByIndicator:
        // With a unit the ratio to its requirement is sorted, otherwise the primary energy itself.
        // The two are on different scales, so an order is only meaningful among variants of the
        // same mode.
        if (const TETZone *unit = env.ZoneMode(WorkBuilding) ? FirstUnit(WorkBuilding) : nullptr)
            return unit->GetRequirementRatio(0, true);
        return WorkBuilding.PrimerEnergy[0];
    case BySpecificLoss: return WorkBuilding.SpecificLoss[0];
    case ByInvestment: return Investment;
    case BySaving: return AnnualSaving;
    // A variant that does not pay back comes after every payback time.
    case ByPayback: return NoPayback ? std::numeric_limits<float>::infinity() : Payback;
    case ByCO2: return CO2Reduction;
    default: return 0;
    }
}

// Sorts ascending for every key, so the smallest saving or CO2 reduction comes first too. A key
// out of range makes all variants equal, which still is a valid ordering for a sort.
bool TBuildingVariation::Less(const TBuildingVariation &a, const TBuildingVariation &b,
                              const OptimiserCalcEnvironment &env, int key)
{
    if (key < ByIndicator || key > ByCO2)
        return false;
    return a.SortValue(env, key) < b.SortValue(env, key);
}

QString TBuildingVariation::GetColumnText(const TListHeaderFormatCol &column, const OptimiserCalcEnvironment &env) const
{
    const TETZone *unit = env.ZoneMode(WorkBuilding) ? FirstUnit(WorkBuilding) : nullptr;
    switch (column.ID) {
    case 0: return Name.isEmpty() ? Code : Name;
    case 1: return FormatValue(column, Investment * 0.001f);
    case 2: return FormatValue(column, AnnualSaving * 0.001f);
    // Three cases: a text when the horizon is passed, nothing when the time is 0 because there was
    // no investment or no saving, and otherwise the years.
    case 3:
        if (NoPayback)
            return NoPaybackText();
        return Payback == 0 ? QString() : FormatValue(column, Payback);
    // Scaled down by a million, unlike the amounts in thousands above: 2500000 shows as 2.5.
    case 4: return FormatValue(column, CO2Reduction * 0.000001f);
    case 5: return ClassText(env, true);
    case 17: return unit ? ClassText(env, false) : QString();
    case 8:
    case 9: {
        // GetHeatedSeasonSums returns the heating and writes the airing through its argument, so
        // one call replaces both building figures.
        float heating = WorkBuilding.HeatingEnergy, airing = WorkBuilding.AiringNettoEnergy;
        if (unit)
            heating = unit->GetHeatedSeasonSums(airing);
        return FormatValue(column, (column.ID == 8 ? heating : airing) * 0.001f);
    }
    case 6: {
        float percent = 0;
        return IndicatorPercent(env, percent) ? FormatValue(column, percent) : QStringLiteral("-");
    }
    case 7: return FormatValue(column, unit ? unit->SpecificLoss : WorkBuilding.SpecificLoss[0]);
    // The column numbers do not follow the order of the indicators: lighting, index 4, comes
    // before ventilation, index 2, and cooling, index 3.
    case 10: return FormatValue(column, Indicators[0]);
    case 11: return FormatValue(column, Indicators[1]);
    case 12: return FormatValue(column, Indicators[4]);
    case 13: return FormatValue(column, Indicators[2]);
    case 14: return FormatValue(column, Indicators[3]);
    case 15: return FormatValue(column, Indicators[5]);
    // The total is added up from the six rows of the unit's table; their order does not matter
    // here, so UnitKindRows is not needed.
    case 16: {
        if (!unit)
            return FormatValue(column, WorkBuilding.PrimerEnergy[0]);
        float sum = 0;
        for (int row = 0; row < 6; ++row)
            sum += unit->SumTable.Cell(0, row, UnitSumColumn);
        return FormatValue(column, sum);
    }
    default: return {};
    }
}

QString TBuildingVariation::DescriptionText(const std::vector<OptimiserPanelItem> &rows,
                                            const std::vector<OptimiserSystemItem> &systems) const
{
    QString text = Name.isEmpty() ? Code + QLatin1Char('\n') : Name + QStringLiteral(" (") + Code + QStringLiteral(")\n");
    // Both lists are passed, so a valid token can index them directly. Choices that no longer fit
    // the lists are left out of the text.
    for (const VariationCodeToken &t : ParseVariationCode(Code, &rows, &systems)) {
        if (!t.Valid)
            continue;
        if (t.Structure) {
            const OptimiserPanelItem &row = rows[size_t(t.Row)];
            text += QLatin1Char('\n') + row.Name + QStringLiteral(" -> ") +
                    row.Variations[size_t(t.Variant)].Structure.GetName();
        } else {
            const OptimiserSystemItem &row = systems[size_t(t.Row)];
            const TEnergyItem *v = row.GetVariation(t.Variant);
            text += QLatin1Char('\n') + (row.System ? row.System->Name : QString()) + QStringLiteral(" -> ") +
                    (v ? v->Name : QString());
        }
    }
    return text;
}

// Empty without project options or without a class. The flag chooses which of the unit's two
// ratios is classed; without a unit only the energy class exists, so the other request gives an
// empty text.
QString TBuildingVariation::ClassText(const OptimiserCalcEnvironment &env, bool energy) const
{
    const TProjektOptions *options = env.Context.ProjektOptions;
    if (!options)
        return {};
    const TETZone *unit = env.ZoneMode(WorkBuilding) ? FirstUnit(WorkBuilding) : nullptr;
    int index = -1;
    if (unit) {
        // A unit without a requirement, or with a system that lacks a
        // choice, has no class.
        if (unit->HasClass(0))
            index = GetEnergyClassIndex(unit->GetRequirementRatio(0, energy));
    } else if (energy) {
        // GetEnergyCategory hands the ratio back as well; only the index is used here.
        float ratio = 0;
        index = WorkBuilding.GetEnergyCategory(*options, env.Context.Project, ratio);
    }
    return index < 0 ? QString()
                     : Languages().GetLanguageText(GetETCategoryIDPrefix(*options) + QString::number(index));
}

namespace {

// The figures a variant's description and export compare, of one side:
// under the unit those of its first unit (all 0 when that side has none),
// else the building's own.
struct VariationFigures {
    // Stays false for building figures too, so it says something only in zone mode; the callers
    // test the mode first.
    bool HasUnit = false;
    float SpecificLoss = 0;
    float Heating = 0;
    float Airing = 0;
    float Total = 0;
    TEnergyConsumption Consumption;
};

// The mode is a parameter and not worked out here, so that a variant and its base are read in the
// same way even if only one of them has a unit.
VariationFigures FiguresOf(const Building &building, bool zoneMode)
{
    VariationFigures f;
    if (!zoneMode) {
        f.SpecificLoss = building.SpecificLoss[0];
        f.Heating = building.HeatingEnergy;
        f.Airing = building.AiringNettoEnergy;
        f.Total = building.PrimerEnergy[0];
        f.Consumption = BuildingConsumptionOf(building.EnergyConsumptions);
        return f;
    }
    const TETZone *unit = FirstUnit(building);
    if (!unit)
        return f;
    f.HasUnit = true;
    f.SpecificLoss = unit->SpecificLoss;
    f.Heating = unit->GetHeatedSeasonSums(f.Airing);
    for (int row = 0; row < 6; ++row)
        f.Total += unit->SumTable.Cell(0, row, UnitSumColumn);
    f.Consumption = unit->Variants[0].Consumption;
    return f;
}

// The base value must not be 0, which callers check beforehand. 80 against a base of 100 gives
// -20, so a reduction is negative.
float ChangePercent(float value, float baseValue)
{
    return (value - baseValue) / baseValue * 100;
}

QString SourceText(int type)
{
    return Languages().GetLanguageText(QStringLiteral("IDS_ENERGYSOURCETYPES+") + QString::number(type));
}

// The factor is part of the label because items of one source type with different factors are
// separate entries; they are also matched by both.
QString UniqueItemText(const TUniqueConsumptionItem &item)
{
    return SourceText(item.ID) + QStringLiteral(" e=") + DisplayNumber(double(item.EnergySourceFactor), 4);
}

QString BiffTitle(int n)
{
    return Languages().GetLanguageText(QStringLiteral("IDS_VARIATIONBIFFTITLE+") + QString::number(n));
}

// A yearly amount in MWh/a with as many decimals as its size deserves.
void WriteAmount(TPrintfStringStream &s, float kWh)
{
    // The size is tested after the conversion: 250000 kWh becomes 250 and takes resource 5021,
    // 12000 kWh becomes 12 and takes 5020.
    const float w = kWh * 0.001f;
    s.WriteResourceFloat(w >= 1000 ? 5022 : w >= 100 ? 5021 : 5020, true, w);
}

// One list for the whole program, shared by all variants. Call ClearUsedEnergySources and then
// AddUsedEnergySources for each variant of a report before the first WriteReport, as its row
// layout depends on the list.
std::vector<int> &UsedEnergySources()
{
    static std::vector<int> sources;
    return sources;
}

} // namespace

void TBuildingVariation::WriteRTF(TPrintfStringStream &s, const std::vector<OptimiserPanelItem> &rows,
                                  const std::vector<OptimiserSystemItem> &systems, const TBuildingVariation &base,
                                  const OptimiserCalcEnvironment &env, bool withTitle) const
{
    // The change against the base, or the bare end of the line when the base
    // gives nothing to compare with.
    const auto change = [&s](bool comparable, float value, float baseValue) {
        // Each figure written below leaves its line open and a call of this closes it, either with
        // the percentage or with a plain paragraph end. Leaving the call out would run two lines
        // together.
        if (comparable)
            s.WriteResourceFloat(5003, true, ChangePercent(value, baseValue));
        else
            s.WriteText(QStringLiteral("\\par "));
    };
    if (withTitle)
        s.WriteResourceText(5025, Name.isEmpty() ? Code : Name + QStringLiteral(" (") + Code + QStringLiteral(")"));
    for (const VariationCodeToken &t : ParseVariationCode(Code, &rows, &systems)) {
        if (!t.Valid)
            continue;
        if (t.Structure) {
            const OptimiserPanelItem &row = rows[size_t(t.Row)];
            s.WriteResourceText(5000, row.Name);
            s.WriteResourceText(5001, row.Variations[size_t(t.Variant)].Structure.GetName());
        } else {
            const OptimiserSystemItem &row = systems[size_t(t.Row)];
            const TEnergyItem *v = row.GetVariation(t.Variant);
            s.WriteResourceText(5023, row.System ? row.System->Name : QString());
            s.WriteResourceText(5024, v ? v->Name : QString());
        }
    }
    const bool zoneMode = UsesZoneMode(env);
    // Both sides use the variant's own mode, so the percentages compare figures of the same kind.
    const VariationFigures own = FiguresOf(WorkBuilding, zoneMode);
    const VariationFigures other = FiguresOf(base.WorkBuilding, zoneMode);
    // The line is left out when there is no base loss to divide by. In zone mode the variant's own
    // loss must be given as well.
    if (zoneMode ? (own.SpecificLoss != 0 && other.HasUnit && other.SpecificLoss != 0) : other.SpecificLoss != 0) {
        s.WriteResourceFloat(5002, true, own.SpecificLoss);
        change(true, own.SpecificLoss, other.SpecificLoss);
    }
    s.WriteResourceFloat(5004, true, own.Heating * 0.001f);
    change(other.Heating > 0, own.Heating, other.Heating);
    if (own.Airing > 0) {
        s.WriteResourceFloat(5005, true, own.Airing * 0.001f);
        change(other.Airing > 0, own.Airing, other.Airing);
    }
    // Resources 5006 to 5011 belong to the six indicators in their order. Systems without a
    // positive figure get no line.
    for (size_t k = 0; k < 6; ++k)
        if (Indicators[k] > 0) {
            s.WriteResourceFloat(5006 + int(k), true, Indicators[k]);
            change(base.Indicators[k] > 0, Indicators[k], base.Indicators[k]);
        }
    s.WriteResourceFloat(5012, true, own.Total);
    change(other.Total > 0, own.Total, other.Total);
    s.WriteResourceText(5013, ClassText(env, true));
    s.WriteResourceFloat(5014, true, Investment * 0.001f);
    s.WriteResourceFloat(5015, true, AnnualSaving * 0.001f);
    if (NoPayback)
        s.WriteResourceText(5026, NoPaybackText());
    else
        s.WriteResourceFloat(5016, Payback > 0, Payback);
    s.WriteResourceFloat(5017, true, CO2Reduction * 0.000001f);
    s.WriteResource(5018);
    for (int n = 0; n < TEnergyConsumption::SourceCount; ++n) {
        const float value = own.Consumption.Values[size_t(n)];
        if (!(value > 0))
            continue;
        const float baseValue = other.Consumption.Values[size_t(n)];
        s.WriteResourceText(5019, SourceText(n));
        WriteAmount(s, value);
        change(baseValue > 0, value, baseValue);
    }
    // These items have no fixed index, so the partner in the base is searched by type and factor.
    // Without one of positive consumption the line is closed with no percentage.
    for (const TUniqueConsumptionItem &item : own.Consumption.UniqueItems) {
        s.WriteResourceText(5019, UniqueItemText(item));
        WriteAmount(s, item.Consumption);
        bool compared = false;
        for (const TUniqueConsumptionItem &b : other.Consumption.UniqueItems)
            if (b.ID == item.ID && b.EnergySourceFactor == item.EnergySourceFactor && b.Consumption > 0) {
                change(true, item.Consumption, b.Consumption);
                compared = true;
            }
        if (!compared)
            change(false, 0, 0);
    }
}

bool TBuildingVariation::WriteReport(TClipboardStream &stream, const std::vector<OptimiserPanelItem> &rows,
                                     const std::vector<OptimiserSystemItem> &systems, const TBuildingVariation &base,
                                     const OptimiserCalcEnvironment &env, int index) const
{
    // The first variant written to the stream brings the document header; every later one starts
    // on a new page instead.
    if (stream.RtfHeaderPending)
        stream.WriteRtfTemplate(QStringLiteral("GeneralRTFHeader"), QString());
    else
        stream.RtfPart.WriteText(QStringLiteral("\\page "));
    WriteRTF(stream.RtfPart, rows, systems, base, env, true);

    const bool zoneMode = UsesZoneMode(env);
    const VariationFigures own = FiguresOf(WorkBuilding, zoneMode);
    const VariationFigures other = FiguresOf(base.WorkBuilding, zoneMode);
    const auto at = [&stream](int row, int column) {
        stream.SetExcelRow(qint16(row));
        stream.SetExcelColumn(qint16(column));
    };
    // Each variant takes four columns to the right of the title column 0: index 0 starts at column
    // 1, index 1 at column 5. Values go to V and changes to V + 1.
    const int V = 4 * index + 1;
    const auto number = [&](int row, float value) {
        at(row, V);
        stream.AddExcelNumber(value);
    };
    // Unlike in the RTF text no line has to be closed, so a change that cannot be formed simply
    // leaves its cell empty.
    const auto change = [&](int row, bool comparable, float value, float baseValue) {
        if (!comparable)
            return;
        at(row, V + 1);
        stream.AddExcelNumber(ChangePercent(value, baseValue));
    };

    int row = 0;
    // The titles in column 0 are written once, with variant 0, which also empties the cells.
    // Variant 0 therefore has to be written first, or it would wipe out the others.
    if (index == 0) {
        stream.ClearExcelCells();
        // These 21 titles fill rows 0 to 20; the fixed row numbers used for the values below and
        // the start of the sources at row 21 depend on that.
        for (int n = 0; n <= 20; ++n) {
            at(row++, 0);
            stream.AddExcelText(BiffTitle(n));
        }
        // Goes through the sources in the same order and with the same filter as the loop that
        // writes the amounts, which keeps titles and amounts on the same rows.
        for (int n = 0; n < TEnergyConsumption::SourceCount; ++n)
            if (IsUsedEnergySource(n)) {
                at(row++, 0);
                stream.AddExcelText(SourceText(n));
            }
        for (const TUniqueConsumptionItem &item : BuildingConsumptionOf(WorkBuilding.EnergyConsumptions).UniqueItems) {
            at(row++, 0);
            stream.AddExcelText(UniqueItemText(item));
        }
        ++row;
        at(row, 0);
        stream.AddExcelText(BiffTitle(21));
    }

    at(0, V);
    if (Name.isEmpty())
        stream.AddExcelText(Code);
    else {
        stream.AddExcelText(Name);
        stream.AddExcelText(Code);
    }
    at(1, V + 1);
    stream.AddExcelText(BiffTitle(30));
    number(2, own.SpecificLoss);
    change(2, zoneMode ? (other.HasUnit && other.SpecificLoss != 0 && own.SpecificLoss != 0) : other.SpecificLoss != 0,
           own.SpecificLoss, other.SpecificLoss);
    number(3, own.Heating * 0.001f);
    change(3, other.Heating > 0, own.Heating, other.Heating);
    number(4, own.Airing * 0.001f);
    change(4, other.Airing > 0, own.Airing, other.Airing);
    // Rows 6 to 11, one for each indicator. Zeros are written as well, since the rows are shared
    // by all variants of the table.
    for (size_t k = 0; k < 6; ++k) {
        number(6 + int(k), Indicators[k]);
        change(6 + int(k), base.Indicators[k] > 0, Indicators[k], base.Indicators[k]);
    }
    number(12, own.Total);
    change(12, other.Total > 0, own.Total, other.Total);
    at(14, V);
    stream.AddExcelText(ClassText(env, true));
    number(15, Investment * 0.001f);
    number(16, AnnualSaving * 0.001f);
    if (NoPayback) {
        at(17, V);
        stream.AddExcelText(NoPaybackText());
    } else if (Payback > 0)
        number(17, Payback);
    number(18, CO2Reduction * 0.000001f);

    // Continues right below the fixed titles. A used source takes a row even when this variant has
    // none of it, so the columns of all variants stay aligned.
    row = 21;
    for (int n = 0; n < TEnergyConsumption::SourceCount; ++n) {
        if (!IsUsedEnergySource(n))
            continue;
        const float value = own.Consumption.Values[size_t(n)];
        const float baseValue = other.Consumption.Values[size_t(n)];
        number(row, value * 0.001f);
        change(row, value > 0 && baseValue > 0, value, baseValue);
        ++row;
    }
    for (const TUniqueConsumptionItem &item : own.Consumption.UniqueItems) {
        number(row, item.Consumption * 0.001f);
        at(row, V + 1);
        for (const TUniqueConsumptionItem &b : other.Consumption.UniqueItems)
            if (b.ID == item.ID && b.EnergySourceFactor == item.EnergySourceFactor && b.Consumption > 0)
                stream.AddExcelNumber(ChangePercent(item.Consumption, b.Consumption));
        ++row;
    }
    // Leaves one row free, then writes the headings of the list of measures: one row for each
    // token of the code, with the row, the chosen variant and its price in thousands.
    ++row;
    at(row++, V);
    for (int n = 25; n <= 27; ++n)
        stream.AddExcelText(BiffTitle(n));

    TEnergyReportOptions reportOptions;
    reportOptions.ProjektOptions = env.Context.ProjektOptions;
    reportOptions.InsideTemperature = WorkBuilding.tAverage;
    for (const VariationCodeToken &t : ParseVariationCode(Code, &rows, &systems)) {
        if (t.Valid) {
            at(row, V);
            if (t.Structure) {
                const OptimiserPanelItem &item = rows[size_t(t.Row)];
                const PanelVariation &variant = item.Variations[size_t(t.Variant)];
                stream.AddExcelText(item.Name);
                stream.AddExcelText(variant.Structure.GetName());
                stream.AddExcelText(QString::number(double(variant.Investment * 0.001f), 'g', 7));
                // The rows are const here, so the report is written from a copy of the structure.
                Panel structure = variant.Structure;
                structure.WriteRTFWithLayers(stream, env.Context);
            } else {
                const OptimiserSystemItem &item = systems[size_t(t.Row)];
                const TEnergyItem *variant = item.GetVariation(t.Variant);
                const float price = size_t(t.Variant) < item.Prices.size() ? item.Prices[size_t(t.Variant)] : 0.0f;
                stream.AddExcelText(item.System ? item.System->Name : QString());
                stream.AddExcelText(variant ? variant->Name : QString());
                stream.AddExcelText(QString::number(double(price * 0.001f), 'g', 7));
                if (variant) {
                    qint16 section = -1;
                    variant->WriteReport(stream.RtfPart, QString(), section, reportOptions);
                }
            }
        }
        // Moves on for a token that is not valid too, which leaves an empty row in its place.
        ++row;
    }
    // Leaves the cell position at the start of the row below the measures, so that whatever is
    // written next does not overwrite this variant.
    stream.SetExcelRow(qint16(row));
    stream.SetExcelColumn(0);
    return true;
}

void TBuildingVariation::ClearUsedEnergySources()
{
    UsedEnergySources().clear();
}

// Adds to the list without clearing it, so calls for several variants collect the sources that at
// least one of them uses. The absolute value lets negative amounts count too, and the small
// threshold drops rounding remainders.
void TBuildingVariation::AddUsedEnergySources() const
{
    const TEnergyConsumption record = BuildingConsumptionOf(WorkBuilding.EnergyConsumptions);
    for (int n = 0; n < TEnergyConsumption::SourceCount; ++n)
        if (std::fabs(record.Values[size_t(n)]) > 0.000001f && !IsUsedEnergySource(n))
            UsedEnergySources().push_back(n);
}

bool TBuildingVariation::IsUsedEnergySource(int type)
{
    const std::vector<int> &sources = UsedEnergySources();
    return std::find(sources.begin(), sources.end(), type) != sources.end();
}
