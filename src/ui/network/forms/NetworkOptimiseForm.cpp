/*
 * A two-page wizard that optimises the sizes in a calculated network and then lists the optimised
 * sections. Next stores the entered settings, notes every size it can reach and runs the
 * optimisation inside the button's handler, while a pump keeps the window responding. Because
 * events are handled during the run, m_running guards the handlers against acting in the middle of
 * it. A cancel only sets m_cancelRequested; the pump reports it at its next call, and
 * RunOptimisation then restores the sizes and recalculates.
 */
#include "NetworkOptimiseForm.h"

#include "NetworkViewHost.h"
#include "ui_NetworkOptimiseForm.h"

#include "app/dialogs/ModalRunner.h"
#include "core/CalculationPump.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "widgets/Help.h"
#include "widgets/ReadControlValue.h"
#include "hydraulics/network/HydraulicColumns.h"
#include "hydraulics/network/Network.h"
#include "platform/Registry.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ListFontAttributes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>

#include <array>

namespace {

// Shows a factor as its difference from 1: 1.25 gives 25 and 0.75 gives -25. NextButtonClick
// converts back.
QString PercentText(float factor)
{
    return UserFloatToStrF((double(factor) - 1) * 100, ffGeneral, 3, 0);
}

// The wizard's own pump for the time of one run: the window system keeps
// running, so the window repaints and "Kilép" can be pressed, and that
// press stops the calculation at its next step. The hooks installed before
// still get their turn; they are put back when the run ends.
class OptimiserPump {
public:
    explicit OptimiserPump(const bool &cancelRequested)
    {
        // Setting hooks returns the ones in place, so installing empty hooks first is how the
        // earlier ones are obtained before the own pump refers to them.
        m_previous = SetCalculationPumpHooks({});
        CalculationPumpHooks own;
        // The lambda holds this object's address and a reference to the flag, so the pump must not
        // be copied and the flag must outlive it.
        own.Pump = [this, &cancelRequested] {
            // Events come first, so a press handled here has already set the flag when it is
            // tested below and stops the run in the same step.
            QCoreApplication::processEvents();
            const bool goOn = !m_previous.Pump || m_previous.Pump();
            return goOn && !cancelRequested;
        };
        SetCalculationPumpHooks(std::move(own));
    }
    ~OptimiserPump() { SetCalculationPumpHooks(std::move(m_previous)); }
    OptimiserPump(const OptimiserPump &) = delete;
    OptimiserPump &operator=(const OptimiserPump &) = delete;

private:
    CalculationPumpHooks m_previous;
};

// Qt stacks override cursors, so each one set needs exactly one restore; the destructor provides
// it on every way out of the block.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// The settings live in the program's state and not in the form, so the wizard opens with the
// values entered last.
NetworkOptimiseSettings &CurrentNetworkOptimiseSettings()
{
    return Program().Slot<NetworkOptimiseSettings>();
}

TNetworkOptimiseForm::TNetworkOptimiseForm(QWidget *owner, TNetwork &network, HydraulicCalcContext &context)
    : TKVDialog(owner, HelpContext), m_ui(new Ui::TNetworkOptimiseForm), m_network(network), m_context(context)
{
    m_ui->setupUi(this);
    FinishForm();
    m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet1);

    TListViewWithHeader *list = m_ui->SetctionsList;
    TListHeader *header = list->Header();
    const ListFontAttributes listFont(ListFontAttributes::ListFont, true);
    for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(header)}) {
        QFont font = w->font();
        listFont.AssignToFont(font, false);
        w->setFont(font);
    }
    header->setObjectName(QStringLiteral("ListHeader1"));
    header->SetFormatName(QStringLiteral("NetworkOptimise"));
    header->RegistryName = QStringLiteral("NetworkOptimiseTitle");
    header->StyleChanged();
    header->LoadFromRegistry(ProductKeyName());
    header->OnClick = [this] { ListHeader1Click(); };
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setRootIsDecorated(false);

    const NetworkOptimiseSettings &settings = CurrentNetworkOptimiseSettings();
    m_ui->Speed->setText(PercentText(settings.SpeedFactor));
    m_ui->PressureProMeter->setText(PercentText(settings.PressureFactor));
    const std::array<QRadioButton *, 4> directions{m_ui->Direction0, m_ui->Direction1, m_ui->Direction2,
                                                   m_ui->Direction3};
    // A value outside 0 to 3 would index past the array; it leaves the buttons as the form sets
    // them up.
    if (settings.Direction >= 0 && settings.Direction < 4)
        directions[size_t(settings.Direction)]->setChecked(true);
    m_ui->EnabledReduced->setChecked(settings.StepBacksAllowed);

    connect(m_ui->NextButton, &QPushButton::clicked, this, &TNetworkOptimiseForm::NextButtonClick);
    connect(m_ui->Button2, &QPushButton::clicked, this, &TNetworkOptimiseForm::reject);
    connect(m_ui->HelpButton, &QPushButton::clicked, this, &TNetworkOptimiseForm::HelpButtonClick);
    OptimisationDone = false;
}

TNetworkOptimiseForm::~TNetworkOptimiseForm() = default;

// The position is the number stored in settings.Direction. NextButtonClick turns the -1 of no
// checked button into 0.
int TNetworkOptimiseForm::DirectionIndex() const
{
    const std::array<const QRadioButton *, 4> directions{m_ui->Direction0, m_ui->Direction1, m_ui->Direction2,
                                                         m_ui->Direction3};
    for (int i = 0; i < 4; ++i)
        if (directions[size_t(i)]->isChecked())
            return i;
    return -1;
}

void TNetworkOptimiseForm::HelpButtonClick()
{
    if (!m_running)
        ShowHelp(HelpContext);
}

void TNetworkOptimiseForm::NextButtonClick()
{
    // One run per opening, and none inside a running one.
    if (m_running || OptimisationDone || m_cancelled)
        return;
    NetworkOptimiseSettings &settings = CurrentNetworkOptimiseSettings();
    try {
        // The fields hold percentages of change: 25 becomes the factor 1.25, and 0 becomes 1.
        settings.SpeedFactor = ReadEditValue(m_ui->Speed, 2) / 100 + 1;
        settings.PressureFactor = ReadEditValue(m_ui->PressureProMeter, 2) / 100 + 1;
    } catch (const Exception &) {
        // The refused field has the focus; nothing runs.
        return;
    }
    const int direction = DirectionIndex();
    settings.Direction = direction < 0 ? 0 : direction;
    settings.StepBacksAllowed = m_ui->EnabledReduced->isChecked();

    if (!RunOptimisation(settings)) {
        // Stopped by "Kilép": the sizes are back, and the wizard closes.
        done(IDCANCEL);
        return;
    }
    OptimisationDone = true;
    FillSections();
    m_ui->PageControl1->setCurrentWidget(m_ui->TabSheet2);
    m_ui->NextButton->hide();
}

bool TNetworkOptimiseForm::RunOptimisation(const NetworkOptimiseSettings &settings)
{
    // Taken before the run, because the optimisation changes the sizes in the hydraulics
    // themselves.
    const std::vector<std::pair<THydraulic *, QString>> sizes = TakeSizes();
    m_running = true;
    m_cancelRequested = false;
    SetPageEnabled(false);
    {
        // This block has to end before the recalculation below. With the own pump still installed,
        // a set m_cancelRequested would tell that calculation to stop as well.
        WaitCursor cursor;
        OptimiserPump pump(m_cancelRequested);
        CalculationPumpScope scope(windowTitle());
        m_network.Optimise(m_context, settings.Direction, settings.StepBacksAllowed, settings.Factors());
    }
    // Either sign counts: a press in this wizard, or a run that ended as Cancelled for another
    // reason, such as an earlier hook refusing to go on. A press that arrives in the last step
    // still undoes the whole run.
    const bool cancelled = m_cancelRequested || m_network.LastCalculation == TNetwork::CalculationState::Cancelled;
    if (cancelled) {
        // Every size as before the run, and the results that go with them.
        for (const auto &[hydraulic, size] : sizes)
            hydraulic->Tube.Size = size;
        m_network.OptimisedSections.clear();
        WaitCursor cursor;
        m_network.Calculate(m_context);
    }
    m_running = false;
    // Keeps NextButtonClick from starting another run in a wizard that is about to close.
    m_cancelled = cancelled;
    SetPageEnabled(true);
    return !cancelled;
}

// Pairs each hydraulic with its present size, for the consumers and for the tree edges. The
// pointers are used again after the run, so the graph items must stay in place until then. One
// reached twice is listed twice with the same size, so restoring it twice gives the same result.
std::vector<std::pair<THydraulic *, QString>> TNetworkOptimiseForm::TakeSizes() const
{
    std::vector<std::pair<THydraulic *, QString>> sizes;
    const TNetworkGraf &graph = m_network.Graf;
    for (qint32 i = 0; i < graph.GetConsumerCount(); ++i)
        if (THydraulic *h = graph.GetConsumer(i).GetHydraulic(m_context.GraphItems))
            sizes.emplace_back(h, h->Tube.Size);
    for (const TNetworkTree &tree : graph.Trees)
        for (qint32 n = 1; n < tree.GetNodeCount(); ++n)
            if (THydraulic *h = tree.GetNode(n).Edge.GetHydraulic(m_context.GraphItems))
                sizes.emplace_back(h, h->Tube.Size);
    return sizes;
}

// Button2 is deliberately not touched here: it is the control that stops a run.
void TNetworkOptimiseForm::SetPageEnabled(bool enabled)
{
    m_ui->TabSheet1->setEnabled(enabled);
    m_ui->NextButton->setEnabled(enabled);
    m_ui->HelpButton->setEnabled(enabled);
}

void TNetworkOptimiseForm::FillSections()
{
    TListViewWithHeader *list = m_ui->SetctionsList;
    list->setUpdatesEnabled(false);
    list->clear();
    const TListHeaderFormat &format = list->Header()->Format;
    for (const TSectionOpt &record : m_network.OptimisedSections) {
        // A record without a hydraulic gives no row, so row numbers need not match positions in
        // OptimisedSections.
        THydraulic *h = m_network.Graf.GetSectionOptHydraulic(m_context.GraphItems, record);
        if (!h)
            continue;
        QStringList texts;
        for (int p = 0; p < format.ColumnCount(); ++p) {
            const TListHeaderFormatCol *column = format.GetColumn(p);
            // Hidden columns add no text at all: with the second of three columns hidden, a row
            // gets two texts.
            if (!column || !column->Visible)
                continue;
            QString text;
            GetColumnText(*h, *column, text, m_context);
            texts << text;
        }
        auto *row = new QTreeWidgetItem(list);
        SetColoredRowTexts(list, row, texts);
    }
    list->setUpdatesEnabled(true);
}

void TNetworkOptimiseForm::ListHeader1Click()
{
    if (m_ui->SetctionsList->Header()->ChangeColumnsPropertis())
        FillSections();
}

void TNetworkOptimiseForm::reject()
{
    if (m_running) {
        // "Kilép" during the run stops it; the wizard closes once the sizes
        // are back.
        m_cancelRequested = true;
        return;
    }
    done(IDCANCEL);
}

void TNetworkOptimiseForm::closeEvent(QCloseEvent *event)
{
    // RunOptimisation is still on the call stack and uses this form, so it must not close now.
    // Unlike reject, closing the window this way does not ask the run to stop.
    if (m_running) {
        event->ignore();
        return;
    }
    TKVDialog::closeEvent(event);
}

bool RunNetworkOptimiseForm(QWidget *owner, TNetwork &network, HydraulicCalcContext &context)
{
    TNetworkOptimiseForm form(owner, network, context);
    RunModalPlaced(form);
    // True even when the user leaves the result page with the cancel button, since the network
    // already holds the optimised sizes by then.
    return form.OptimisationDone;
}
