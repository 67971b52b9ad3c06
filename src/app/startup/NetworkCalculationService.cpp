/*
 * Connects the hydraulic network calculation to the main window. SetupFirstProjectNetwork loads
 * the project's networks, copies the first one into a calculation object and hands that to the
 * caller, or shows a message and returns null. The object keeps one context with the project, the
 * options and the message sink, and passes it to preparing, calculating, storing and viewing
 * alike. The graph windows call back into the object, so it must outlive them.
 */
#include "NetworkCalculationService.h"

#include "MainForm.h"

#include "app/checker/GlobalMessages.h"
#include "core/CalculationPump.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "hydraulics/network/Network.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "ui/network/graphview/NetworkTreeViewForm.h"

#include <QAction>
#include <QIcon>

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
        // Reads as false while no program options are installed, so the object can be built
        // without them.
        m_context.ConvertPointNames = Program().ProgramOptions && Program().ProgramOptions->ConvertPointNames;
        m_context.Messages = &m_messages;
    }
    ~ProjectNetworkCalculation() override { ClearGraph(); }

    // Building the graph comes before Calculate, which works on the same m_network and m_context.
    bool Prepare() override
    {
        // The scope is a named local so that it lasts until the return expression has been
        // evaluated; an unnamed temporary would end before the work starts.
        CalculationPumpScope pump(Tr(QStringLiteral("IDS_SSNETWORKCALCULATION")));
        return m_network.Prepare(m_context, nullptr);
    }
    bool Calculate() override
    {
        CalculationPumpScope pump(Tr(QStringLiteral("IDS_SSNETWORKCALCULATION")));
        return m_network.Calculate(m_context);
    }
    bool StoreResults() override { return m_network.StoreResults(m_context); }
    // The flow-side and return-side graphs; the result table comes with the
    // other network views.
    void OpenViews(TMainForm &mainForm) override
    {
        const bool doubleWidth = Program().ProgramOptions && Program().ProgramOptions->DoubleWidthTree;
        const QIcon icon = mainForm.ImageListIcon(24);
        OpenNetworkGraphWindows(
            [&mainForm, icon](QWidget *window) {
                window->setWindowIcon(icon);
                mainForm.AddChildWindow(window);
            },
            &mainForm, m_network, m_context, doubleWidth, [this, &mainForm] {
                // Recalculate unless the user switched automatic
                // recalculation off; the results are stored either way.
                const QAction *recalc = mainForm.Action(QStringLiteral("RecalcEnabled"));
                // The action's checked state means that automatic recalculation is off. A missing
                // action counts as unchecked, so the network is then calculated.
                if (!recalc || !recalc->isChecked())
                    Calculate();
                StoreResults();
                mainForm.RefreshChildWindows();
            },
            [] { return int(GlobalMessages().Errors.size()); });
    }
    // Also runs from the destructor, whose body executes while m_network and m_context still
    // exist, so the graph is emptied before the network it was built from is freed.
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
    // An unreadable list and an empty one are told apart: the first gives a warning, the second
    // only information. Both return null.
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
    // Set explicitly, so that the copy carries the index of its list entry whatever Assign does
    // with it.
    network.ListIndex = list.front().ListIndex;
    return std::make_unique<ProjectNetworkCalculation>(project, std::move(network));
}
