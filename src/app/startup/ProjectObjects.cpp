#include "ProjectObjects.h"

#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

namespace {

std::unique_ptr<TProjektData> &Data()
{
    static std::unique_ptr<TProjektData> data;
    return data;
}

std::unique_ptr<TProjektOptions> &Options()
{
    static std::unique_ptr<TProjektOptions> options;
    return options;
}

} // namespace

TProjektData *CurrentProjektData()
{
    return Data().get();
}

void ReplaceCurrentProjektData(std::unique_ptr<TProjektData> data)
{
    Data() = std::move(data);
}

void ReplaceCurrentProjektOptions(std::unique_ptr<TProjektOptions> options)
{
    // The storage layer's pointer goes first, so that nobody sees a freed
    // object in between.
    SetCurrentProjektOptions(options.get());
    Options() = std::move(options);
}
