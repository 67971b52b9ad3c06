/*
 * Lists the rows that CircuitTableRows builds for one consumer and leads double clicks, keys,
 * export and print requests back to them. FillItems creates the list items in the order of m_rows,
 * so a selected list position serves directly as an index into m_rows, and the editing, exporting
 * and printing methods rely on that match. Edits of an element run through the host's EditStep
 * under a name made from the row's caption. RefreshView rebuilds everything and keeps the
 * selection by position only.
 */
#include "NetworkRoundTableViewForm.h"

#include "NetworkTableReports.h"
#include "NetworkViewHost.h"
#include "ui_NetworkRoundTableViewForm.h"

#include "core/Languages.h"
#include "widgets/FormTranslation.h"
#include "widgets/MenuToolTips.h"
#include "hydraulics/network/Network.h"
#include "app/dialogs/ModalRunner.h"
#include "ui/printing/PrintingForm.h"


TNetworkRoundTableViewForm::TNetworkRoundTableViewForm(NetworkViewHost &host, qint32 consumer, TNetwork &network,
                                                       QWidget *owner)
    : QMainWindow(owner), m_ui(new Ui::TNetworkRoundTableViewForm), m_host(host), m_network(network),
      m_consumer(consumer)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    TranslateForm(Languages(), this);
    ShowMenuToolTips(this);
    QString consumerCaption;
    // An index outside the consumers leaves the caption empty, so the title is still formed.
    if (consumer >= 0 && consumer < network.Graf.GetConsumerCount())
        consumerCaption = network.Graf.GetConsumer(consumer).GetCaption();
    setWindowTitle(network.Name + Tr(QStringLiteral("IDS_NETWORKPART+3")).replace(QStringLiteral("%s"), consumerCaption));
    SetUpNetworkList(m_ui->ItemsView, m_ui->ItemsView->Header(), QStringLiteral("NetworkConsumerTitle2"));
    m_ui->ItemsView->Header()->OnClick = [this] { ListHeader1Click(); };
    // The filter sees the list's events before the list does, which lets eventFilter claim the
    // keys it handles.
    m_ui->ItemsView->installEventFilter(this);
    connect(m_ui->ItemsView, &QTreeWidget::itemDoubleClicked, this, [this] { ItemsViewDblClick(); });
    connect(m_ui->Export, &QAction::triggered, this, [this] { ExportClick(); });
    FillItems();
}

TNetworkRoundTableViewForm::~TNetworkRoundTableViewForm() = default;

void TNetworkRoundTableViewForm::FillItems()
{
    TListViewWithHeader *list = m_ui->ItemsView;
    list->setUpdatesEnabled(false);
    list->clear();
    // Replacing m_rows invalidates pointers into the old rows, including the row a report is
    // currently printing.
    m_rows = CircuitTableRows(m_network, m_host.ViewContext().GraphItems, m_consumer);
    // Reset before the loop, so a circuit without a consumer row leaves -1 and not a position from
    // the previous fill.
    m_consumerRow = -1;
    const TListHeaderFormat &format = list->Header()->Format;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].RowKind == NetworkTableRow::Consumer)
            m_consumerRow = int(i);
        // Creating the item with the list as parent appends it and passes on ownership; the
        // clear() of the next fill deletes it.
        auto *row = new QTreeWidgetItem(list);
        row->setData(0, Qt::UserRole, m_rows[i].Data);
        SetColoredRowTexts(list, row, NetworkRowTexts(m_rows[i], format, m_host.ViewContext(), false, true));
    }
    list->setUpdatesEnabled(true);
}

THydraulic *TNetworkRoundTableViewForm::GetRowHydraulic(int position) const
{
    if (position < 0 || position >= int(m_rows.size()))
        return nullptr;
    return m_rows[size_t(position)].Hydraulic;
}

QStringList TNetworkRoundTableViewForm::PrintCaptions() const
{
    QStringList captions;
    for (const NetworkTableRow &row : m_rows)
        captions << row.Caption;
    return captions;
}

void TNetworkRoundTableViewForm::RefreshView()
{
    // Read before FillItems, because clear() drops the selection. If rows were added or removed
    // above it, the same position then names another element.
    const int position = SelectedRowPosition(m_ui->ItemsView);
    FillItems();
    SelectRowPosition(m_ui->ItemsView, position);
}

void TNetworkRoundTableViewForm::ItemsViewDblClick()
{
    const int position = SelectedRowPosition(m_ui->ItemsView);
    if (position < 0 || position >= int(m_rows.size()))
        return;
    const NetworkTableRow &row = m_rows[size_t(position)];
    const GraphItemList &items = m_host.ViewContext().GraphItems;
    // The lambda captures locals by reference, so it may only run while this call is in progress.
    m_host.EditStep(NetworkEditStepName(row.Caption), [&] {
        if (row.RowKind == NetworkTableRow::Consumer)
            return row.ConsumerRecord && row.ConsumerRecord->ModifyItem(items, m_host.MainWindow());
        const TNetworkTree &tree = m_network.Graf.Trees[size_t(row.Tree)];
        // Data is a node index for these rows. Node 0 is refused as well as an index past the end:
        // with 5 nodes only 1 to 4 open an editor, and the rest yield false.
        return row.Data > 0 && row.Data < tree.GetNodeCount() &&
               tree.GetNode(row.Data).Edge.ModifyItem(items, m_host.MainWindow());
    });
}

void TNetworkRoundTableViewForm::ItemsViewKeyPress(QChar key)
{
    const int position = SelectedRowPosition(m_ui->ItemsView);
    if (position < 0)
        return;
    if (key == QLatin1Char('\r') || key == QLatin1Char(' '))
        ItemsViewDblClick();
    else if (key == QLatin1Char('+') || key == QLatin1Char('-'))
        StepNetworkRowSize(m_host, GetRowHydraulic(position), key == QLatin1Char('+'),
                           position < int(m_rows.size()) ? m_rows[size_t(position)].Caption : QString());
}

void TNetworkRoundTableViewForm::ListHeader1Click()
{
    // Cell texts are built from the header format, so a changed column layout needs the list
    // refilled.
    if (m_ui->ItemsView->Header()->ChangeColumnsPropertis())
        FillItems();
}

void TNetworkRoundTableViewForm::ExportClick()
{
    // The circuit's elements in the section layout.
    ExportNetworkTableRows(m_rows, false, m_network.StreamIndex, &m_ui->ItemsView->Header()->Format);
}

TNetworkPrintRequest TNetworkRoundTableViewForm::PrintRequest()
{
    TNetworkPrintRequest request;
    request.Network = &m_network;
    // No row is left out, so a caption's position equals its index in m_rows, which is how the
    // report looks rows up.
    request.Lines = PrintCaptions();
    request.Caption = windowTitle();
    request.Kind = 1;
    // The factory and the report it makes both hold this window, so the window must outlive them.
    request.CreateReport = [this](const std::vector<Reference> *rows, const TMarginsMM &margins) {
        return std::unique_ptr<TBReport>(new TNetworkRoundTableReport(rows, this, margins));
    };
    request.ColumnTitle = QStringLiteral("NetworkConsumerTitle");
    request.ColumnLayout = QStringLiteral("NetworkRoundTableReport");
    return request;
}

void TNetworkRoundTableViewForm::PrintTable()
{
    RunModalPlaced(*TPrintingForm::CreateForReport(this, PrintRequest()));
}

bool TNetworkRoundTableViewForm::eventFilter(QObject *watched, QEvent *event)
{
    QChar key;
    if (watched == m_ui->ItemsView && NetworkListKey(event, key)) {
        ItemsViewKeyPress(key);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
