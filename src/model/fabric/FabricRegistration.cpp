#include "FabricRegistration.h"

#include "Material.h"
#include "Panel.h"
#include "UValue.h"

#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "storage/ProjectContext.h"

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
}
