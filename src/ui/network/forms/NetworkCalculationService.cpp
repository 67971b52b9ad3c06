#include "NetworkCalculationService.h"

#include "app/startup/MainForm.h"

#include "app/checker/GlobalMessages.h"
#include "core/CalculationPump.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "app/dialogs/ModalRunner.h"
#include "ui/network/forms/NetworkChoosers.h"
#include "ui/network/forms/NetworkModifyForm.h"
#include "ui/network/forms/NetworkOptimiseForm.h"
#include "ui/network/forms/NetworkTableViewForm.h"
#include "ui/network/forms/NetworkValvesForm.h"
#include "ui/network/forms/NetworkViewHost.h"
#include "ui/network/graphview/NetworkTreeViewForm.h"

#include <QIcon>

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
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

class ProjectNetworkCalculation : public NetworkCalculation, public NetworkViewHost {
public:
    static constexpr int GraphIcon = 26;
    static constexpr int TableIcon = 27;

    ProjectNetworkCalculation(TDataModuleForm &project, TNetwork network) : m_network(std::move(network))
    {
        m_context.Project = &project;
        m_context.Options = CurrentProjectContext().ProjektOptions;
        m_context.ConvertPointNames = Program().ProgramOptions && Program().ProgramOptions->ConvertPointNames;
        m_context.Messages = &m_messages;
    }
    ~ProjectNetworkCalculation() override
    {
        // The views read this network and its graph: none outlives them.
        for (const QPointer<QWidget> &window : m_views) {
            if (!window)
                continue;
            QWidget *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
            delete (frame ? frame : window.data());
        }
        ClearGraph();
    }

    bool Prepare() override
    {
        CalculationPumpScope pump(Tr(QStringLiteral("IDS_SSNETWORKCALCULATION")));
        const bool prepared = m_network.Prepare(m_context, nullptr);
        // The element dialogs, list rows and copies the shell opens meanwhile
        // show the calculated elements in the calculation's mode.
        HydraulicCalcContext &program = ProgramHydraulicContext();
        program.NetworkOpen = m_context.NetworkOpen;
        program.StreamIndex = m_context.StreamIndex;
        return prepared;
    }
    bool Calculate() override
    {
        CalculationPumpScope pump(Tr(QStringLiteral("IDS_SSNETWORKCALCULATION")));
        return m_network.Calculate(m_context);
    }
    bool StoreResults() override { return m_network.StoreResults(m_context); }
    // The flow-side and return-side graphs and the result table; each
    // window is one of the calculation's views, so none outlives it.
    void OpenViews(TMainForm &mainForm) override
    {
        m_mainForm = &mainForm;
        const bool doubleWidth = Program().ProgramOptions && Program().ProgramOptions->DoubleWidthTree;
        OpenNetworkGraphWindows(
            [this](QWidget *window) { AddViewWindow(window); },
            &mainForm, m_network, m_context, doubleWidth, [this] { NetworkChanged(); },
            [] { return int(GlobalMessages().Errors.size()); });
        OpenTable(mainForm, m_network);
    }
    void OpenTable(TMainForm &mainForm, TNetwork &network)
    {
        m_mainForm = &mainForm;
        AddViewWindow(new TNetworkTableViewForm(*this, network));
    }
    // One graph window of a tree (0 flow side, 1 return side) of the network
    // or of one of its secondary networks.
    void OpenGraph(TMainForm &mainForm, TNetwork &network, qint16 tree)
    {
        m_mainForm = &mainForm;
        const bool doubleWidth = Program().ProgramOptions && Program().ProgramOptions->DoubleWidthTree;
        auto *window =
            new TNetworkTreeViewForm(&mainForm, std::make_unique<TNetworkViewInfo>(&network, &m_context, tree), doubleWidth);
        window->ElementChanged = [this] { NetworkChanged(); };
        window->CheckerMessageCount = [] { return int(GlobalMessages().Errors.size()); };
        AddViewWindow(window);
    }
    TNetwork &Network() { return m_network; }
    void SetMainForm(TMainForm &mainForm) { m_mainForm = &mainForm; }

    // NetworkViewHost.
    HydraulicCalcContext &ViewContext() override { return m_context; }
    QWidget *MainWindow() override { return m_mainForm; }
    void AddViewWindow(QWidget *window) override
    {
        // The icons of the network commands: the graph's for graph
        // windows, the table's for the result and circuit tables.
        if (m_mainForm)
            window->setWindowIcon(
                m_mainForm->ImageListIcon(qobject_cast<TNetworkTreeViewForm *>(window) ? GraphIcon : TableIcon));
        m_views.append(window);
        if (m_mainForm)
            m_mainForm->AddChildWindow(window);
        else
            window->show();
    }
    void NetworkChanged() override
    {
        // The pressed tool button suspends automatic recalculation.
        const QAction *suspend = m_mainForm ? m_mainForm->Action(QStringLiteral("RecalcEnabled")) : nullptr;
        if (!suspend || !suspend->isChecked())
            Calculate();
        StoreResults();
        if (m_mainForm)
            m_mainForm->RefreshChildWindows();
    }
    void ClearGraph() override
    {
        TNetworkGraf::Clear(m_context);
        m_context.NetworkOpen = false;
        ProgramHydraulicContext().NetworkOpen = false;
        ProgramHydraulicContext().StreamIndex = 0;
    }

private:
    TNetwork m_network;
    HydraulicCalcContext m_context;
    TMainForm *m_mainForm = nullptr;
    QList<QPointer<QWidget>> m_views;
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

std::unique_ptr<NetworkCalculation> SetupProjectNetwork(QWidget *owner, TDataModuleForm &project)
{
    TNetworkModifyForm form(owner, project);
    if (RunModalPlaced(form) != IDOK)
        return nullptr;
    const TNetwork *shown = form.GetCurrentNetwork();
    if (!shown)
        return nullptr;
    TNetwork network;
    network.Assign(*shown);
    network.ListIndex = shown->ListIndex;
    return std::make_unique<ProjectNetworkCalculation>(project, std::move(network));
}

void OpenNetworkTableCommand(TMainForm &mainForm)
{
    auto *calculation = dynamic_cast<ProjectNetworkCalculation *>(mainForm.Network.get());
    if (!calculation)
        return;
    TNewNetworkTableForm chooser(&mainForm, &calculation->Network());
    if (RunModalPlaced(chooser) != IDOK)
        return;
    if (TNetwork *network = ChosenNetwork(calculation->Network(), chooser.NetworkIndex))
        calculation->OpenTable(mainForm, *network);
}

void OpenNetworkGraphCommand(TMainForm &mainForm)
{
    auto *calculation = dynamic_cast<ProjectNetworkCalculation *>(mainForm.Network.get());
    if (!calculation)
        return;
    TNewNetworkGrafForm chooser(&mainForm, &calculation->Network());
    if (RunModalPlaced(chooser) != IDOK)
        return;
    if (TNetwork *network = ChosenNetwork(calculation->Network(), chooser.NetworkIndex))
        calculation->OpenGraph(mainForm, *network, chooser.Forward ? 0 : 1);
}

void OpenNetworkValvesCommand(TMainForm &mainForm)
{
    auto *calculation = dynamic_cast<ProjectNetworkCalculation *>(mainForm.Network.get());
    if (!calculation)
        return;
    TNetworkValvesForm form(&mainForm, calculation->Network(), calculation->ViewContext());
    RunModalPlaced(form);
    // The sizes chosen in the table take effect with the recalculation.
    calculation->SetMainForm(mainForm);
    calculation->NetworkChanged();
}

void OpenNetworkOptimiseCommand(TMainForm &mainForm)
{
    auto *calculation = dynamic_cast<ProjectNetworkCalculation *>(mainForm.Network.get());
    if (!calculation)
        return;
    calculation->SetMainForm(mainForm);
    if (RunNetworkOptimiseForm(&mainForm, calculation->Network(), calculation->ViewContext()))
        calculation->StoreResults();
    mainForm.UpdateActions();
    mainForm.RefreshChildWindows();
}

CalculatedNetworkAccess CalculatedNetworkOf(TMainForm &mainForm)
{
    auto *calculation = dynamic_cast<ProjectNetworkCalculation *>(mainForm.Network.get());
    if (!calculation)
        return {};
    calculation->SetMainForm(mainForm);
    return {&calculation->Network(), &calculation->ViewContext(), calculation};
}
