#include "NetworkCalculationService.h"

#include "app/startup/MainForm.h"

#include "app/checker/GlobalMessages.h"
#include "core/CalculationPump.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NetworkMessages.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "app/dialogs/ModalRunner.h"
#include "ui/network/forms/NetworkChoosers.h"
#include "ui/network/forms/NetworkModifyForm.h"
#include "ui/network/forms/NetworkOptimiseForm.h"
#include "ui/network/forms/NetworkRoundTableViewForm.h"
#include "ui/network/forms/NetworkTableViewForm.h"
#include "ui/network/forms/NetworkValvesForm.h"
#include "ui/network/forms/NetworkViewHost.h"
#include "ui/network/graphview/NetworkTreeViewForm.h"

#include <QIcon>

#include <algorithm>

#include <QAction>
#include <QMdiArea>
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
    // A calculation's start takes away the last calculation's entries; what
    // the graph's build listed stands until the next build.
    void RemoveNetworkErrors() override
    {
        std::erase_if(GlobalMessages().Errors, [](const TGlobalErrorItem &e) { return IsNetworkCalculationKind(e.Kind); });
    }
};

// The indices into the secondary networks from root down to target; false
// when target is not one of root's.
bool NetworkPathOf(const TNetwork &root, const TNetwork *target, std::vector<int> &path)
{
    if (&root == target)
        return true;
    for (size_t i = 0; i < root.SubNetworks.size(); ++i) {
        path.push_back(int(i));
        if (NetworkPathOf(root.SubNetworks[i], target, path))
            return true;
        path.pop_back();
    }
    return false;
}

TNetwork *NetworkAtPath(TNetwork &root, const std::vector<int> &path)
{
    TNetwork *network = &root;
    for (const int i : path) {
        if (i < 0 || i >= network->GetSubNetworkCount())
            return nullptr;
        network = &network->GetSubNetwork(i);
    }
    return network;
}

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
        CloseViews();
        ClearGraph();
    }
    // The views read this network and its graph: none outlives them.
    void CloseViews()
    {
        const QList<QPointer<QWidget>> views = std::exchange(m_views, {});
        for (const QPointer<QWidget> &window : views) {
            if (!window)
                continue;
            QWidget *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
            delete (frame ? frame : window.data());
        }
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
    bool StoreResults() override
    {
        if (!m_network.StoreResults(m_context))
            return false;
        // The rooms' radiators hold what the network gave them now: the
        // error list sums them again.
        GlobalMessages().InvalidateType(FactoryType::Room);
        return true;
    }

    bool Rebuild() override
    {
        // Where each open view stands, to stand there again on the new graph.
        struct Place {
            int Kind = 0; // 0 a graph, 1 the result table, 2 a consumer's circuit
            std::vector<int> Path;
            qint16 Tree = 0;
            qint32 Consumer = -1;
            int DataMode = -1; // a graph's
            QRect Geometry;    // the frame's normal geometry
            bool Maximized = false;
            bool Active = false;
            int Stacking = 0;
        };
        std::vector<Place> places;
        QMdiSubWindow *active = m_mainForm ? m_mainForm->MDIClient->activeSubWindow() : nullptr;
        const QList<QMdiSubWindow *> stacking =
            m_mainForm ? m_mainForm->MDIClient->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow *>();
        for (const QPointer<QWidget> &window : std::as_const(m_views)) {
            if (!window)
                continue;
            Place place;
            const TNetwork *shown = nullptr;
            if (auto *graph = qobject_cast<TNetworkTreeViewForm *>(window.data())) {
                shown = graph->Layout().Network();
                place.Tree = graph->Layout().Tree();
                place.DataMode = graph->Layout().DataMode();
            } else if (auto *table = qobject_cast<TNetworkTableViewForm *>(window.data())) {
                place.Kind = 1;
                shown = &table->Network();
            } else if (auto *rounds = qobject_cast<TNetworkRoundTableViewForm *>(window.data())) {
                place.Kind = 2;
                shown = &rounds->Network();
                place.Consumer = rounds->ConsumerIndex();
            }
            if (!shown || !NetworkPathOf(m_network, shown, place.Path))
                continue;
            auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
            // A maximised frame fills the work area: it is put back at the
            // place it has when restored, and maximised again.
            place.Maximized = frame && frame->isMaximized();
            place.Geometry = frame ? (place.Maximized && frame->normalGeometry().isValid() ? frame->normalGeometry()
                                                                                             : frame->geometry())
                                   : window->geometry();
            place.Active = frame && frame == active;
            place.Stacking = frame ? int(stacking.indexOf(frame)) : -1;
            places.push_back(std::move(place));
        }
        // Opened again from the bottom up, the views keep their stacking.
        std::stable_sort(places.begin(), places.end(),
                         [](const Place &a, const Place &b) { return a.Stacking < b.Stacking; });
        CloseViews();
        // The network's own settings as the project holds them now.
        if (m_network.ListIndex >= 0 && m_context.Project) {
            std::vector<TNetwork> list;
            if (TNetwork::LoadList(*m_context.Project, list))
                for (const TNetwork &stored : list)
                    if (stored.ListIndex == m_network.ListIndex) {
                        TNetwork fresh;
                        fresh.Assign(stored);
                        fresh.ListIndex = stored.ListIndex;
                        m_network = std::move(fresh);
                        break;
                    }
        }
        ClearGraph();
        // The undo or redo read the project's options anew.
        m_context.Options = CurrentProjectContext().ProjektOptions;
        const bool calculated = Prepare() && Calculate();
        if (!calculated || !m_mainForm)
            return calculated;
        QMdiSubWindow *activate = nullptr;
        QList<QMdiSubWindow *> maximized;
        for (const Place &place : places) {
            TNetwork *network = NetworkAtPath(m_network, place.Path);
            if (!network)
                continue;
            const qsizetype before = m_views.size();
            if (place.Kind == 0)
                OpenGraph(*m_mainForm, *network, place.Tree);
            else if (place.Kind == 1)
                OpenTable(*m_mainForm, *network);
            else if (place.Consumer >= 0 && place.Consumer < network->Graf.GetConsumerCount())
                AddViewWindow(new TNetworkRoundTableViewForm(*this, place.Consumer, *network));
            if (m_views.size() == before || !m_views.back())
                continue;
            if (auto *graph = qobject_cast<TNetworkTreeViewForm *>(m_views.back().data());
                graph && place.DataMode >= 0) {
                graph->Layout().SetDataMode(place.DataMode);
                graph->DataMode->setCurrentIndex(graph->Layout().DataMode());
            }
            if (auto *frame = qobject_cast<QMdiSubWindow *>(m_views.back()->parentWidget())) {
                // A view opened while another stands maximised may come
                // maximised: it is restored before it is placed.
                if (frame->isMaximized())
                    frame->showNormal();
                frame->setGeometry(place.Geometry);
                if (place.Maximized)
                    maximized << frame;
                if (place.Active)
                    activate = frame;
            }
        }
        for (QMdiSubWindow *frame : std::as_const(maximized))
            frame->showMaximized();
        if (activate)
            m_mainForm->MDIClient->setActiveSubWindow(activate);
        return true;
    }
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
        // Each edit in a graph is one undo step.
        if (auto *graph = qobject_cast<TNetworkTreeViewForm *>(window))
            graph->EditStep = [this](const QString &caption, const std::function<bool()> &edit) {
                return EditStep(NetworkEditStepName(caption), edit);
            };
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
    bool EditStep(const QString &name, const std::function<bool()> &edit) override
    {
        TDataModuleForm *project = m_context.Project;
        // Inside a step a caller holds open, the edit is part of that one.
        if (!project || project->SessionOpen())
            return NetworkViewHost::EditStep(name, edit);
        project->BeginSession(name);
        bool changed = false;
        try {
            changed = edit();
            if (changed)
                NetworkChanged();
        } catch (...) {
            project->AbortSession();
            throw;
        }
        // A dialog left without a change leaves no step and keeps the redo.
        if (changed)
            project->EndSession();
        else
            project->AbortSession();
        if (m_mainForm)
            m_mainForm->UpdateActions();
        return changed;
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
    form.RememberCurrentAsCalculated();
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
