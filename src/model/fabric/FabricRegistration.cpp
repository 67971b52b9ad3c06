#include "FabricRegistration.h"

#include "Material.h"
#include "Panel.h"

#include "core/ItemKinds.h"
#include "storage/ProjectContext.h"

void RegisterFabricItems()
{
    RegisterDBItemKind(FactoryType::Material, [] { return new Material; });
    RegisterDBItemKind(FactoryType::Panel, [] { return new Panel(CurrentProjectContext().ProjektOptions); });
}
