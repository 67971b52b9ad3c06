#include "FabricRegistration.h"

#include "Material.h"
#include "Panel.h"
#include "UValue.h"

#include "core/DBItem.h"
#include "core/FieldRanges.h"
#include "core/ItemKinds.h"
#include "storage/ProjectContext.h"
#include "storage/RecordCheck.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The values the material dialog reads as 0 or more, each a number.
QString FabricCheckMaterialValues(const QString &item, const Material &m)
{
    using R = ImportedRange;
    return CheckImportedValues(item, {
                                         {"Thickness", m.Thickness, R::NonNegative},
                                         {"Density", m.Density, R::NonNegative},
                                         {"ThermalCond", m.ThermalCond, R::NonNegative},
                                         {"ThermalRes", m.ThermalRes, R::NonNegative},
                                         {"HeatCapacity", m.HeatCapacity, R::NonNegative},
                                         {"SteamDiffCond", m.SteamDiffCond, R::NonNegative},
                                         {"SteamDiffRes", m.SteamDiffRes, R::NonNegative},
                                         {"SteamDiffResNum", m.SteamDiffResNum, R::NonNegative},
                                         {"SteamSDValue", m.SteamSDValue, R::NonNegative},
                                         {"InitialHumidity", m.InitialHumidity, R::NonNegative},
                                         {"PermitHumidity", m.PermitHumidity, R::NonNegative},
                                     });
}

QString FabricCheckPanel(const Panel &source)
{
    for (size_t i = 0; i < source.Layers.size(); ++i) {
        const Layer &layer = source.Layers[i];
        const QString item = source.GetName() + QStringLiteral(" / ") + layer.GetName();
        if (QString problem = FabricCheckMaterialValues(item, layer); !problem.isEmpty())
            return problem;
    }
    // Values each in range may still give no number together (a density of
    // 10^20 kg/m3): what the calculation would store is checked as well.
    Panel calculated(source);
    CalculateU(calculated, CurrentProjectContext());
    const std::pair<const char *, float> results[] = {
        {"k", calculated.k},           {"Mass", calculated.Mass},   {"DampFactor", calculated.DampFactor},
        {"Delay", calculated.Delay},   {"HeatMass", calculated.HeatMass},
    };
    for (const auto &[field, value] : results)
        if (!std::isfinite(value))
            return ImportedValueProblem("IDS_XMLVALUENOTNUMBER", source.GetName(), QString::fromLatin1(field), value);
    return {};
}

// A layered structure stores what its last calculation gave from its
// layers: its U value, its masses, its damping and delay (the heat storage
// and damping follow the layers' order). A layer lost or repeated in the
// record leaves them disagreeing with the layers that are read. None of them
// depends on the options or on other items; the correction for thermal
// bridges does (the modifiers' design value), so the corrected U is compared
// only where the structure has no such modifiers. A structure without a
// stored U (never calculated) holds nothing to compare.
QString FabricCheckStoredResults(DBItem &item)
{
    auto *panel = dynamic_cast<Panel *>(&item);
    if (!panel || !panel->IsLayered() || panel->Layers.empty() || panel->kFromLayersOriginal == 0)
        return {};
    Panel calculated(*panel);
    CalculateU(calculated, CurrentProjectContext());
    const struct {
        const char *Field;
        float Stored;
        float Calculated;
    } results[] = {
        {"kFromLayersOriginal", panel->kFromLayersOriginal, calculated.kFromLayersOriginal},
        {"kFromLayers", panel->kFromLayers,
         panel->ThermalBridgeModifiers.empty() ? calculated.kFromLayers : panel->kFromLayers},
        {"Mass", panel->Mass, calculated.Mass},
        {"HeatMass", panel->HeatMass, calculated.HeatMass},
        {"HeatMass2", panel->HeatMass2, calculated.HeatMass2},
        {"DampFactor", panel->DampFactor, calculated.DampFactor},
        {"Delay", panel->Delay, calculated.Delay},
    };
    for (const auto &r : results) {
        const double a = r.Stored, b = r.Calculated;
        // Stored as floats of the same calculation: equal but for rounding.
        if (std::fabs(a - b) > 1e-4 * std::max(std::fabs(a), std::fabs(b)) + 1e-6)
            return QStringLiteral("%1.%2 = %3 (%4)")
                .arg(panel->GetName(), QLatin1String(r.Field))
                .arg(a, 0, 'g', 6)
                .arg(b, 0, 'g', 6);
    }
    return {};
}

} // namespace

void RegisterFabricItems()
{
    RegisterDBItemKind(FactoryType::Material, [] { return new Material; });
    RegisterDBItemKind(FactoryType::Panel, [] { return new Panel(CurrentProjectContext().ProjektOptions); });
    // A structure read from an exchange file carries no computed U value.
    RegisterImportedItemCompletion(FactoryType::Panel, [](DBItem &item) {
        if (auto *panel = dynamic_cast<Panel *>(&item))
            CalculateU(*panel, CurrentProjectContext());
    });
    RegisterImportedItemCheckOf<Material>(FactoryType::Material, [](const Material &material) {
        return FabricCheckMaterialValues(material.GetName(), material);
    });
    RegisterImportedItemCheckOf<Panel>(FactoryType::Panel, FabricCheckPanel);
    RegisterStoredResultsCheck(FactoryType::Panel, FabricCheckStoredResults);
    // Every stored float of a structure against its range, also those the
    // XML form leaves out for the structure's type.
    RegisterStoredValuesCheck(FactoryType::Panel, [](const DBItem &item) {
        const auto *panel = dynamic_cast<const Panel *>(&item);
        if (!panel)
            return QString();
        for (const Panel::StoredFloat &f : Panel::StoredFloats())
            if (QString problem = CheckStoredFieldValue(u"Kalvend32Panel", QString::fromLatin1(f.Name), double(panel->*f.Member));
                !problem.isEmpty())
                return problem;
        for (const auto &[name, mode] : {std::pair{u"kModifierMode", panel->kModifierMode},
                                         std::pair{u"LayeredkModifierMode", panel->LayeredkModifierMode}})
            if (QString problem = CheckStoredFieldValue(u"Kalvend32Panel", name, double(mode)); !problem.isEmpty())
                return problem;
        return QString();
    });
}
