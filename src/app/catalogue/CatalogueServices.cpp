#include "CatalogueServices.h"

#include <QHash>

namespace {

CatalogueFrame *g_frame = nullptr;

CatalogueServices &Services()
{
    static CatalogueServices services;
    return services;
}

QHash<QString, CatalogueCommand> &Commands()
{
    static QHash<QString, CatalogueCommand> commands;
    return commands;
}

} // namespace

void SetCatalogueFrame(CatalogueFrame *frame)
{
    g_frame = frame;
}

CatalogueFrame *CurrentCatalogueFrame()
{
    return g_frame;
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
    return it == Commands().cend() ? nullptr : &*it;
}
