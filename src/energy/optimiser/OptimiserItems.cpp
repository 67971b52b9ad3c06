// The records of the cost-optimal search: system rows, stored price rules,
// the corrections and the building variants with their calculation.

#include "OptimiserItems.h"

#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/CategoryScale.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergySourceTypes.h"

#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "reports/columns/CellFormat.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

constexpr qint16 OptimiserZoneRules = 8;

// The unit's sum table: block 0, column 20, the rows of heating, hot water,
// ventilation, cooling, lighting and production in the kinds' order.
constexpr int UnitSumColumn = 20;
constexpr std::array<int, 6> UnitKindRows{0, 2, 3, 1, 4, 5};

TETZone *FirstUnit(Building &building)
{
    return building.ETZones.isEmpty() ? nullptr : ETZoneRecord(building, 0);
}

const TETZone *FirstUnit(const Building &building)
{
    return FirstUnit(const_cast<Building &>(building));
}

} // namespace

void AddVariationCorrection(TBuildingVariationCorrection &correction, float power, float gain1, float gain2,
                            float gain3, float airChange)
{
    auto &v = correction.Values;
    v[0] += power;
    v[1] += gain1;
    v[2] += gain2;
    v[3] += gain3;
    if (v[4] == 0 || (airChange > 0 && airChange < v[4]))
        v[4] = airChange > 0 ? airChange : v[4];
}

void AddRowCorrection(const OptimiserPanelItem &row, int n, TBuildingVariationCorrection &correction)
{
    const PanelVariation *v = row.GetVariation(n);
    if (!v)
        return;
    AddVariationCorrection(correction, v->Htr - row.Htr, v->FISRG - row.FISRG, v->FISRGSum - row.FISRGSum,
                           v->FISRGSummer - row.FISRGSummer, v->ChangesAirChange ? v->AirChangeFactors[0] : 0.0f);
}

// ---- system rows ----------------------------------------------------------------

OptimiserSystemItem::OptimiserSystemItem(const OptimiserSystemItem &other)
{
    *this = other;
}

OptimiserSystemItem &OptimiserSystemItem::operator=(const OptimiserSystemItem &other)
{
    if (this == &other)
        return *this;
    SetSystem(other.System.get());
    OwnerRef = other.OwnerRef;
    OwnerIndex = other.OwnerIndex;
    Variations.clear();
    for (const auto &v : other.Variations)
        Variations.push_back(v ? CloneEnergyItem(*v, ProjectContext{}) : nullptr);
    Prices = other.Prices;
    GroupMarks = other.GroupMarks;
    RegulationModes = other.RegulationModes;
    return *this;
}

void OptimiserSystemItem::SetSystem(const TEnergyItem *item)
{
    System = item ? CloneEnergyItem(*item, ProjectContext{}) : nullptr;
}

void OptimiserSystemItem::SetOwner(const Reference &ref, qint16 index, float partArea)
{
    OwnerRef = ref;
    OwnerIndex = index;
    if (System && System->SystemArea == 0)
        System->SystemArea = partArea;
}

void OptimiserSystemItem::AddVariation(const TEnergyItem &librarySystem, float price, const QString &groupMark,
                                       qint16 regulationMode)
{
    Variations.push_back(CloneEnergyItem(librarySystem, ProjectContext{}));
    Prices.push_back(price);
    GroupMarks.push_back(groupMark);
    RegulationModes.push_back(regulationMode);
}

void OptimiserSystemItem::RemoveVariation(int i)
{
    if (i < 0 || i >= GetVariationCount())
        return;
    Variations.erase(Variations.begin() + i);
    Prices.erase(Prices.begin() + i);
    GroupMarks.erase(GroupMarks.begin() + i);
    RegulationModes.erase(RegulationModes.begin() + i);
}

TEnergyItem *OptimiserSystemItem::GetVariation(int i) const
{
    return i >= 0 && i < GetVariationCount() ? Variations[size_t(i)].get() : nullptr;
}

QString OptimiserSystemItem::GetColumnText(const TListHeaderFormatCol &column, float heatedArea) const
{
    if (column.ID == 4)
        return FormatInteger(column, qint16(Variations.size()));
    return System ? System->GetColumnText(column, heatedArea, false, nullptr) : QString();
}

QString OptimiserSystemItem::GetVariationColumnText(const TListHeaderFormatCol &column, int i, float heatedArea) const
{
    const TEnergyItem *v = GetVariation(i);
    if (!v)
        return {};
    if (column.ID == 6)
        return FormatValue(column, Prices[size_t(i)] * 0.001f);
    if (column.ID == 8)
        return GroupMarks[size_t(i)];
    return v->GetColumnText(column, heatedArea, false, nullptr);
}

// ---- stored price rules ------------------------------------------------------------

void OptimiserSaveItem::Write(MyMemoryStream &stream) const
{
    const qint64 chunk = StreamBeginChunk(stream, Kind);
    StreamWriteShort(stream, TypeCode);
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
    std::vector<VariationCodeToken> tokens;
    QString rest = code;
    while (!rest.isEmpty()) {
        const QString token = CutToken(rest, QStringLiteral(";"), true);
        if (token.isEmpty())
            continue;
        VariationCodeToken t;
        const bool structure = token.startsWith(QLatin1String("P("));
        const bool system = token.startsWith(QLatin1String("G("));
        if (structure || system) {
            t.Structure = structure;
            QString inner = token.mid(2, token.size() - 3);
            const QString first = CutToken(inner, QStringLiteral(","), true);
            const QString second = inner.trimmed();
            bool ok1 = false, ok2 = false;
            const int row = first.toInt(&ok1);
            const int variant = second.toInt(&ok2);
            if (!first.isEmpty() && !second.isEmpty() && ok1 && ok2 && row >= 1 && variant >= 1) {
                t.Row = row - 1;
                t.Variant = variant - 1;
                t.Valid = true;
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

float PaybackTime(float investment, float saving, const float *rates, int rateCount)
{
    if (!(investment > 0) || !(saving > 0))
        return 0;
    if (!rates || rateCount <= 0)
        return investment / saving;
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
        if (remaining < s) {
            payback += remaining / s;
            break;
        }
        payback += 1;
        remaining -= s;
    } while (remaining > 0 && s > 0 && payback < 500);
    return payback;
}

qint16 OptimiserCalcEnvironment::Norm() const
{
    return Context.ProjektOptions ? Context.ProjektOptions->Energetic.EPBDCalculationNorm : qint16(0);
}

bool OptimiserCalcEnvironment::ZoneMode(const Building &building) const
{
    return Norm() >= OptimiserZoneRules && FirstUnit(building) != nullptr;
}

bool TBuildingVariation::Calculate(const OptimiserCalcEnvironment &env, const std::vector<Building> *parts,
                                   PartSystemList *partSystems, const Building &base, const float *rates,
                                   int rateCount)
{
    bool complete = true;
    if (env.Norm() < OptimiserZoneRules) {
        WorkBuilding.Calculate(env.Context, false, false, parts, partSystems);
        for (int i = 0; i < 6; ++i)
            Indicators[size_t(i)] =
                WorkBuilding.GetPrimaryEnergyByKind(qint16(5 + i), env.Context, nullptr, nullptr, nullptr,
                                                    QStringLiteral("\n"), partSystems);
    } else if (TETZone *unit = FirstUnit(WorkBuilding)) {
        WorkBuilding.EnsureZoneInfo(env.Context.Project, env.Buildings);
        unit->SumTable.Clear();
        unit->ClearRefValues();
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
        complete = unit->SetUpCalcZones(WorkBuilding, 0, inputs, context);
        for (size_t i = 0; i < 6; ++i)
            Indicators[i] = unit->SumTable.Cell(0, UnitKindRows[i], UnitSumColumn);
    }
    CalculateSavings(env, base, rates, rateCount);
    return complete;
}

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
    AnnualSaving = EnergySaving.GetCost(options);
    Payback = PaybackTime(Investment, AnnualSaving, rates, rateCount);
    CO2Reduction = EnergySaving.GetCO2Emission(options);
}

void TBuildingVariation::AddMark(const QString &mark)
{
    if (mark.isEmpty())
        return;
    for (const QString &m : AppliedMarks)
        if (m == mark)
            return;
    AppliedMarks.push_back(mark);
}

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
    const float requirement = WorkBuilding.PrimerEnergy[size_t(ruleSet >= 1 && ruleSet <= 3 ? ruleSet : 1)];
    if (!(requirement > 0))
        return false;
    percent = WorkBuilding.PrimerEnergy[0] / requirement * 100;
    return true;
}

float TBuildingVariation::SortValue(const OptimiserCalcEnvironment &env, int key) const
{
    switch (key) {
    case ByIndicator:
        if (const TETZone *unit = env.ZoneMode(WorkBuilding) ? FirstUnit(WorkBuilding) : nullptr)
            return unit->GetRequirementRatio(0, true);
        return WorkBuilding.PrimerEnergy[0];
    case BySpecificLoss: return WorkBuilding.SpecificLoss[0];
    case ByInvestment: return Investment;
    case BySaving: return AnnualSaving;
    case ByPayback: return Payback;
    case ByCO2: return CO2Reduction;
    default: return 0;
    }
}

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
    case 3: return Payback == 0 ? QString() : FormatValue(column, Payback);
    case 4: return FormatValue(column, CO2Reduction * 0.000001f);
    case 5:
    case 17: {
        const TProjektOptions *options = env.Context.ProjektOptions;
        if (!options)
            return {};
        int index = -1;
        if (unit)
            index = GetEnergyClassIndex(unit->GetRequirementRatio(0, column.ID == 5));
        else if (column.ID == 5) {
            float ratio = 0;
            index = WorkBuilding.GetEnergyCategory(*options, env.Context.Project, ratio);
        }
        return index < 0 ? QString()
                         : Languages().GetLanguageText(GetETCategoryIDPrefix(*options) + QString::number(index));
    }
    case 8:
    case 9: {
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
    case 10: return FormatValue(column, Indicators[0]);
    case 11: return FormatValue(column, Indicators[1]);
    case 12: return FormatValue(column, Indicators[4]);
    case 13: return FormatValue(column, Indicators[2]);
    case 14: return FormatValue(column, Indicators[3]);
    case 15: return FormatValue(column, Indicators[5]);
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

QString TBuildingVariation::DetailsRtf(const std::vector<OptimiserPanelItem> &rows,
                                       const std::vector<OptimiserSystemItem> &systems,
                                       const TBuildingVariation &base, const OptimiserCalcEnvironment &env) const
{
    const auto text = [](const char *key) { return EscapeRTF(Languages().TextOrKey(QString::fromLatin1(key))); };
    const auto number = [](double v) { return QString::number(v, 'g', 5); };
    const auto change = [&](float value, float baseValue) {
        return baseValue > 0 ? QStringLiteral(" (%1 %)").arg(number((value - baseValue) / baseValue * 100)) : QString();
    };
    QString rtf;
    rtf += QStringLiteral("\\pard {\\b ") + EscapeRTF(Name.isEmpty() ? Code : Name) + QStringLiteral("}\\par ");
    for (const QString &line : DescriptionText(rows, systems).split(QLatin1Char('\n')).mid(1))
        if (!line.isEmpty())
            rtf += EscapeRTF(line) + QStringLiteral("\\par ");
    rtf += QStringLiteral("\\par ");
    rtf += text("IDS_OPTIMISERINVESTMENT") + QStringLiteral(": ") + number(Investment * 0.001) + QStringLiteral(" eFt\\par ");
    rtf += text("IDS_OPTIMISERSAVING") + QStringLiteral(": ") + number(AnnualSaving * 0.001) + QStringLiteral(" eFt/a\\par ");
    rtf += text("IDS_OPTIMISERPAYBACK") + QStringLiteral(": ") + (Payback > 0 ? number(Payback) : QStringLiteral("-")) +
           QStringLiteral(" a\\par ");
    rtf += text("IDS_OPTIMISERCO2") + QStringLiteral(": ") + number(CO2Reduction * 0.000001) + QStringLiteral(" t/a\\par ");
    float percent = 0, basePercent = 0;
    if (IndicatorPercent(env, percent)) {
        rtf += text("IDS_OPTIMISERINDICATOR") + QStringLiteral(": ") + number(percent) + QStringLiteral(" %");
        if (base.IndicatorPercent(env, basePercent))
            rtf += change(percent, basePercent);
        rtf += QStringLiteral("\\par ");
    }
    static const char *const kinds[6] = {"IDS_OPTIMISERKIND+0", "IDS_OPTIMISERKIND+1", "IDS_OPTIMISERKIND+2",
                                         "IDS_OPTIMISERKIND+3", "IDS_OPTIMISERKIND+4", "IDS_OPTIMISERKIND+5"};
    for (size_t i = 0; i < 6; ++i)
        rtf += text(kinds[i]) + QStringLiteral(": ") + number(Indicators[i]) + QStringLiteral(" kWh/m\\super 2\\nosupersub a") +
               change(Indicators[i], base.Indicators[i]) + QStringLiteral("\\par ");
    return rtf;
}
