#include "FabricRegistration.h"

#include "Material.h"
#include "Panel.h"

#include "core/ItemKinds.h"

void RegisterFabricItems()
{
    RegisterDBItemKind(FactoryType::Material, [] { return new Material; });
    RegisterDBItemKind(FactoryType::Panel, [] { return new Panel; });
}
