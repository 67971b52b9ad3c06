#include "FabricRegistration.h"

#include "Material.h"
#include "Panel.h"
#include "UValue.h"

#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "storage/ProjectContext.h"

#include <cmath>
#include <utility>

namespace {

QString FabricCheckText(const char *key, const QString &item, const QString &field, float value)
{
    return Languages().TextOrKey(QString::fromLatin1(key)) + QLatin1Char(' ') + item + QStringLiteral(", ") + field +
           QStringLiteral(" = ") + FloatToStrF(double(value), ffGeneral, 7, 0);
}

// The values the material dialog reads as 0 or more, each a number.
QString FabricCheckMaterialValues(const QString &item, const Material &m)
{
    const std::pair<const char *, float> values[] = {
        {"Thickness", m.Thickness},         {"Density", m.Density},
        {"ThermalCond", m.ThermalCond},     {"ThermalRes", m.ThermalRes},
        {"HeatCapacity", m.HeatCapacity},   {"SteamDiffCond", m.SteamDiffCond},
        {"SteamDiffRes", m.SteamDiffRes},   {"SteamDiffResNum", m.SteamDiffResNum},
        {"SteamSDValue", m.SteamSDValue},   {"InitialHumidity", m.InitialHumidity},
        {"PermitHumidity", m.PermitHumidity},
    };
    for (const auto &[field, value] : values)
        if (!std::isfinite(value) || value < 0)
            return FabricCheckText("IDS_XMLVALUEOUTOFRANGE", item, QString::fromLatin1(field), value);
    return {};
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
            return FabricCheckText("IDS_XMLVALUENOTNUMBER", source.GetName(), QString::fromLatin1(field), value);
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
    RegisterImportedItemCheck(FactoryType::Material, [](const DBItem &item) {
        const auto *material = dynamic_cast<const Material *>(&item);
        return material ? FabricCheckMaterialValues(material->GetName(), *material) : QString();
    });
    RegisterImportedItemCheck(FactoryType::Panel, [](const DBItem &item) {
        const auto *panel = dynamic_cast<const Panel *>(&item);
        return panel ? FabricCheckPanel(*panel) : QString();
    });
}
