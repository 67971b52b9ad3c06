/*
 * Fills in, at start-up, the hooks through which lower layers reach the program: the web page
 * opener, the fabric and room item kinds, the catalogue services, the module mask and the column
 * command.
 */
#include "ProgramHooks.h"

#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/ChildWinForm.h"
#include "core/ItemKinds.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "reports/columns/ColumnFormat.h"
#include "storage/GPSPos.h"

#include <QDesktopServices>
#include <QUrl>

void InstallProgramHooks()
{
    SetWebPageOpener([](const QString &address) { QDesktopServices::openUrl(QUrl(address)); });
    RegisterFabricItems();
    RegisterRoomItems();

    // Starts from the services already installed and replaces two entries, so that the others
    // survive the call below.
    CatalogueServices services = CurrentCatalogueServices();
    services.ClearCopyMarks = [](DBItem &copy, int kind) {
        // Both the object's class and the kind passed in must say material; other copies keep
        // their flags.
        if (auto *material = dynamic_cast<Material *>(&copy); material && kind == FactoryType::Material)
            material->Flags = 0;
    };
    services.MakeKnownStructure = [](DBItem &copy) {
        if (auto *panel = dynamic_cast<Panel *>(&copy))
            panel->simple = 1;
    };
    SetCatalogueServices(std::move(services));

    // The modules the program carries, and the list windows' column layout
    // through the list header's column settings dialog.
    SetModuleMask(ProgramModuleMask);
    RegisterCatalogueCommand(QStringLiteral("ChangeColumn"), [](TChildWinForm &window) { window.ChangeColumns(); });
}
