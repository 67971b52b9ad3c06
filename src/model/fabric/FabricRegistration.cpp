#include "FabricRegistration.h"

#include "Material.h"
#include "Panel.h"
#include "UValue.h"

#include "core/ItemKinds.h"
#include "storage/ProjectContext.h"

void RegisterFabricItems()
{
    RegisterDBItemKind(FactoryType::Material, [] { return new Material; });
    RegisterDBItemKind(FactoryType::Panel, [] { return new Panel(CurrentProjectContext().ProjektOptions); });
    // A structure read from an exchange file carries no computed U value.
    RegisterImportedItemCompletion(FactoryType::Panel, [](DBItem &item) {
        if (auto *panel = dynamic_cast<Panel *>(&item))
            CalculateU(*panel, CurrentProjectContext());
    });
}
