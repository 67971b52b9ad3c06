/*
 * Shows a network's consumers and regulating valve sections in a list, with the totals, and opens,
 * edits, resizes, exports or prints them. FillItems keeps m_rows and the list in the same order,
 * so a list position indexes m_rows directly. Print positions leave out the separator, and
 * PrintCaptions and PrintRow have to skip it alike to stay in step. Opening a consumer row creates
 * its circuit window, while opening a valve row edits the section through the host's EditStep.
 */
#include "NetworkTableViewForm.h"

#include "NetworkRoundTableViewForm.h"
#include "NetworkTableReports.h"
#include "NetworkViewHost.h"
#include "ui_NetworkTableViewForm.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/MenuToolTips.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicSizing.h"
#include "hydraulics/network/Network.h"
#include "app/dialogs/ModalRunner.h"
#include "ui/printing/PrintingForm.h"


namespace {

QString GeneralText(double value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

} // namespace

TNetworkTableViewForm::TNetworkTableViewForm(NetworkViewHost &host, TNetwork &network, QWidget *owner)
    : QMainWindow(owner), m_ui(new Ui::TNetworkTableViewForm), m_host(host), m_network(network)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    TranslateForm(Languages(), this);
    ShowMenuToolTips(this);
    setWindowTitle(network.Name + Tr(QStringLiteral("IDS_NETWORKPART+2")));
    SetUpNetworkList(m_ui->ItemsView, m_ui->ItemsView->Header(), QStringLiteral("NetworkConsumerTitle1"));
    m_ui->ItemsView->Header()->OnClick = [this] { ListHeader1Click(); };
    m_ui->ItemsView->installEventFilter(this);
    connect(m_ui->ItemsView, &QTreeWidget::itemDoubleClicked, this, [this] { ItemsViewDblClick(); });
    connect(m_ui->Export, &QAction::triggered, this, [this] { ExportClick(); });
    FillItems();
    ShowTotals();
}

TNetworkTableViewForm::~TNetworkTableViewForm() = default;

void TNetworkTableViewForm::FillItems()
{
    TListViewWithHeader *list = m_ui->ItemsView;
    list->setUpdatesEnabled(false);
    list->clear();
    // Pointers that PrintRow returned earlier end here, since they point into the replaced rows.
    m_rows = ResultTableRows(m_network, m_host.ViewContext().GraphItems);
    const TListHeaderFormat &format = list->Header()->Format;
    for (const NetworkTableRow &r : m_rows) {
        auto *row = new QTreeWidgetItem(list);
        row->setData(0, Qt::UserRole, r.Data);
        SetColoredRowTexts(list, row, NetworkRowTexts(r, format, m_host.ViewContext(), true, true));
    }
    list->setUpdatesEnabled(true);
}

void TNetworkTableViewForm::ShowTotals()
{
    // Shown as a thousandth of the stored value: 12500 appears as 12.5. The pressures below are
    // scaled the same way.
    m_ui->TotalPower->setText(GeneralText(m_network.TotalPower * 0.001, 4));
    m_ui->TotalVolume->setText(GeneralText(m_network.TotalVolume, 4));
    float changerLoss = 0;
    // For a primary network, or when no heat changer is found, the loss stays 0 and the need is
    // the network's own PressureRequest.
    if (!m_network.IsPrimary())
        if (THeatChanger *changer = TNetworkGraf::FindHeatChanger(m_host.ViewContext().GraphItems,
                                                                  m_network.HeatChangerGroup, m_network.HeatChangerName))
            // The secondary network's pump also drives its heat changer.
            changerLoss = GetRequiredPressure(changer->Secunder, m_network.StreamIndex);
    const double need = double(m_network.PressureRequest) + changerLoss;
    m_ui->TotalPressure->setText(GeneralText(need * 0.001, 5));
    const bool available = m_network.AvailablePressure > 0;
    // An available pressure of zero or less counts as not given, and its value, label and unit are
    // hidden together.
    m_ui->TotalAvailablePressure->setVisible(available);
    m_ui->Label6->setVisible(available);
    m_ui->AvailablePressureDim->setVisible(available);
    if (!available)
        return;
    m_ui->TotalAvailablePressure->setText(GeneralText(m_network.AvailablePressure * 0.001, 5));
    // Starting from the palette of Label1, not from the widgets' own, removes the red of an
    // earlier call once the pressure suffices. The comparison uses unscaled values: a request of
    // 28000 plus a changer loss of 3000 needs 31000, so 30000 available turns red.
    QPalette palette = m_ui->Label1->palette();
    if (m_network.AvailablePressure < need)
        palette.setColor(QPalette::WindowText, Qt::red);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->TotalAvailablePressure), static_cast<QWidget *>(m_ui->Label6),
                       static_cast<QWidget *>(m_ui->AvailablePressureDim)})
        w->setPalette(palette);
}

QStringList TNetworkTableViewForm::PrintCaptions() const
{
    QStringList captions;
    for (const NetworkTableRow &row : m_rows)
        if (row.RowKind != NetworkTableRow::Separator)
            captions << row.Caption;
    return captions;
}

const NetworkTableRow *TNetworkTableViewForm::PrintRow(int i) const
{
    // The kind is tested first, so i counts down only on rows that print. With rows C1, C2,
    // separator, V1, position 2 passes C1 and C2, skips the separator and returns V1. A negative
    // or too large position returns null.
    for (const NetworkTableRow &row : m_rows)
        if (row.RowKind != NetworkTableRow::Separator && i-- == 0)
            return &row;
    return nullptr;
}

void TNetworkTableViewForm::RefreshView()
{
    // Saved before the refill clears the selection. The totals are renewed too, as an edit can
    // change them along with the rows.
    const int position = SelectedRowPosition(m_ui->ItemsView);
    FillItems();
    SelectRowPosition(m_ui->ItemsView, position);
    ShowTotals();
}

void TNetworkTableViewForm::ItemsViewDblClick()
{
    const int position = SelectedRowPosition(m_ui->ItemsView);
    if (position < 0 || position >= int(m_rows.size()))
        return;
    const NetworkTableRow &row = m_rows[size_t(position)];
    if (row.RowKind == NetworkTableRow::Consumer) {
        // Data is the consumer's index here. No owner is passed, and the window deletes itself on
        // closing, so no pointer to it is kept in this class.
        auto *window = new TNetworkRoundTableViewForm(m_host, row.Data, m_network);
        m_host.AddViewWindow(window);
        return;
    }
    // The separator has nothing to open.
    if (row.RowKind != NetworkTableRow::Valve)
        return;
    // Valve rows continue the numbering after the ordinary consumers: with 12 of those, Data 14 is
    // valve 2, counted from 0. NetworkValve turns that number into a tree and a node.
    const NetworkValveRef valve = NetworkValve(m_network.Graf, row.Data - OrdinaryConsumerCount(m_network.Graf));
    if (valve.Tree < 0)
        return;
    const TNetworkTree &tree = m_network.Graf.Trees[size_t(valve.Tree)];
    // Node 0 is refused along with indices outside the tree, so GetNode below gets only a valid
    // node.
    if (valve.Node <= 0 || valve.Node >= tree.GetNodeCount())
        return;
    // Captures by reference, so the step must run before this method returns.
    m_host.EditStep(NetworkEditStepName(row.Caption), [&] {
        return tree.GetNode(valve.Node).Edge.ModifyItem(m_host.ViewContext().GraphItems, m_host.MainWindow());
    });
}

void TNetworkTableViewForm::ItemsViewKeyPress(QChar key)
{
    const int position = SelectedRowPosition(m_ui->ItemsView);
    if (position < 0 || position >= int(m_rows.size()))
        return;
    if (key == QLatin1Char('\r') || key == QLatin1Char(' '))
        ItemsViewDblClick();
    else if (key == QLatin1Char('+') || key == QLatin1Char('-'))
        StepNetworkRowSize(m_host, m_rows[size_t(position)].Hydraulic, key == QLatin1Char('+'),
                           m_rows[size_t(position)].Caption);
}

void TNetworkTableViewForm::ListHeader1Click()
{
    // The totals do not depend on the columns, so only the list is refilled.
    if (m_ui->ItemsView->Header()->ChangeColumnsPropertis())
        FillItems();
}

void TNetworkTableViewForm::ExportClick()
{
    // Consumers and valve sections with their captions, without the
    // separator or the critical mark.
    ExportNetworkTableRows(m_rows, true, m_network.StreamIndex, &m_ui->ItemsView->Header()->Format);
}

TNetworkPrintRequest TNetworkTableViewForm::PrintRequest()
{
    TNetworkPrintRequest request;
    request.Network = &m_network;
    // Line n must belong to PrintRow(n), because the report finds its rows through that method.
    request.Lines = PrintCaptions();
    request.Caption = windowTitle();
    request.Kind = 0;
    // Both the factory and the report keep a pointer to this window, which therefore has to
    // outlive them.
    request.CreateReport = [this](const std::vector<Reference> *rows, const TMarginsMM &margins) {
        return std::unique_ptr<TBReport>(new TNetworkTableReport(rows, this, margins));
    };
    request.ColumnTitle = QStringLiteral("NetworkConsumerTitle");
    request.ColumnLayout = QStringLiteral("NetworkConsumerTableReport");
    return request;
}

void TNetworkTableViewForm::PrintTable()
{
    RunModalPlaced(*TPrintingForm::CreateForReport(this, PrintRequest()));
}

bool TNetworkTableViewForm::eventFilter(QObject *watched, QEvent *event)
{
    QChar key;
    // Returning true ends the event here, so the list does not also act on a key that was handled.
    if (watched == m_ui->ItemsView && NetworkListKey(event, key)) {
        ItemsViewKeyPress(key);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
