/*
 * Keeps the current frame, the installed services and the table of commands by action name in
 * slots of Program(), so that setters and readers meet the same state. SetCatalogueServices
 * replaces the whole set and hands back the previous one, which lets a caller restore it.
 * Registering an empty command removes the action's entry.
 */
#include "CatalogueServices.h"

#include "core/ProgramState.h"

#include <QHash>

namespace {

struct CatalogueFrameSlot {
    CatalogueFrame *Value = nullptr;
};

CatalogueServices &Services()
{
    return Program().Slot<CatalogueServices>();
}

struct CatalogueCommandTable {
    QHash<QString, CatalogueCommand> Commands;
};

QHash<QString, CatalogueCommand> &Commands()
{
    return Program().Slot<CatalogueCommandTable>().Commands;
}

} // namespace

void SetCatalogueFrame(CatalogueFrame *frame)
{
    Program().Slot<CatalogueFrameSlot>().Value = frame;
}

CatalogueFrame *CurrentCatalogueFrame()
{
    return Program().Slot<CatalogueFrameSlot>().Value;
}

CatalogueServices SetCatalogueServices(CatalogueServices services)
{
    CatalogueServices previous = std::move(Services());
    Services() = std::move(services);
    return previous;
}

const CatalogueServices &CurrentCatalogueServices()
{
    return Services();
}

void RegisterCatalogueCommand(const QString &actionName, CatalogueCommand command)
{
    if (command)
        Commands().insert(actionName, std::move(command));
    else
        Commands().remove(actionName);
}

const CatalogueCommand *FindCatalogueCommand(const QString &actionName)
{
    const auto it = Commands().constFind(actionName);
    // The pointer leads into the hash itself, so it must not be kept across a later
    // RegisterCatalogueCommand.
    return it == Commands().cend() ? nullptr : &*it;
}
