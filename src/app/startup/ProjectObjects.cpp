#include "ProjectObjects.h"

#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

namespace {

// The open project's data and options, owned with the program state.
struct ProjectObjects {
    std::unique_ptr<TProjektData> Data;
    std::unique_ptr<TProjektOptions> Options;
};

std::unique_ptr<TProjektData> &Data()
{
    return Program().Slot<ProjectObjects>().Data;
}

std::unique_ptr<TProjektOptions> &Options()
{
    return Program().Slot<ProjectObjects>().Options;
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
    Program().ProjektOptions = options.get();
    Options() = std::move(options);
}

void ReloadCurrentProjektOptions(TDataModuleForm &project)
{
    if (TProjektOptions *options = Options().get()) {
        options->ReloadFromProject(project);
        Program().ProjektOptions = options;
        return;
    }
    auto options = std::make_unique<TProjektOptions>(CurrentProjektOptionsDefaults());
    options->LoadFromProject(project);
    ReplaceCurrentProjektOptions(std::move(options));
}
