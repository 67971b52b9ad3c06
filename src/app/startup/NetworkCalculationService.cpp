#include "NetworkCalculationService.h"

#include "app/checker/GlobalMessages.h"
#include "core/CalculationPump.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "hydraulics/network/Network.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"

#include <QWidget>

namespace {

// The calculation's checker entries go to the program's consistency checker,
// so that the error window lists them.
class CheckerNetworkMessages : public NetworkMessages {
public:
    void AddError(const NetworkMessage &m) override
    {
        GlobalMessages().AddError(m.Kind, m.ItemType, m.GroupID, m.Name, m.Path, m.Text, m.Record.Kind);
    }
    void ClearAll() override { GlobalMessages().ClearErrors(); }
    void RemoveNetworkErrors() override { GlobalMessages().RemoveNetworkErrors(); }
};

class ProjectNetworkCalculation : public NetworkCalculation {
public:
    ProjectNetworkCalculation(TDataModuleForm &project, TNetwork network) : m_network(std::move(network))
    {
        m_context.Project = &project;
        m_context.Options = CurrentProjectContext().ProjektOptions;
        m_context.ConvertPointNames = Program().ProgramOptions && Program().ProgramOptions->ConvertPointNames;
        m_context.Messages = &m_messages;
    }
    ~ProjectNetworkCalculation() override { ClearGraph(); }

    bool Prepare() override
    {
        CalculationPumpScope pump(Tr(QStringLiteral("IDS_SSNETWORKCALCULATION")));
        return m_network.Prepare(m_context, nullptr);
    }
    bool Calculate() override
    {
        CalculationPumpScope pump(Tr(QStringLiteral("IDS_SSNETWORKCALCULATION")));
        return m_network.Calculate(m_context);
    }
    bool StoreResults() override { return m_network.StoreResults(m_context); }
    // The graph and result views come with the network views; the section
    // list shows the stored results meanwhile.
    void OpenViews(TMainForm &) override {}
    void ClearGraph() override
    {
        TNetworkGraf::Clear(m_context);
        m_context.NetworkOpen = false;
    }

private:
    TNetwork m_network;
    HydraulicCalcContext m_context;
    CheckerNetworkMessages m_messages;
};

} // namespace

std::unique_ptr<NetworkCalculation> SetupFirstProjectNetwork(QWidget *owner, TDataModuleForm &project)
{
    std::vector<TNetwork> list;
    if (!TNetwork::LoadList(project, list)) {
        ShowMessageBox(owner, Tr(QStringLiteral("IDS_NETWORKLISTUNREADABLE")), MB_ICONEXCLAMATION | MB_OK);
        return nullptr;
    }
    if (list.empty()) {
        ShowMessageBox(owner, Tr(QStringLiteral("IDS_NONETWORK")), MB_ICONINFORMATION | MB_OK);
        return nullptr;
    }
    TNetwork network;
    network.Assign(list.front());
    network.ListIndex = list.front().ListIndex;
    return std::make_unique<ProjectNetworkCalculation>(project, std::move(network));
}
