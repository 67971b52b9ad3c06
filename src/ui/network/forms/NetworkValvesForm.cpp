/*
 * Lists the regulating valves of a network's consumers and of its two trees in an eight-column
 * grid, where a double click in column 5 or 7 steps the valve. FillGrid writes the consumers first
 * and then the tree sections, adding one code per row to m_codes, and RowHydraulic decodes it to
 * find the element again. WriteRow keeps the raw cell text beside the displayed one; a step takes
 * the raw texts, passes them to StepValveSize and writes the row anew. The grid must be filled
 * before FitColumns, which measures the cells and reads the row counts.
 */
#include "NetworkValvesForm.h"

#include "ui_NetworkValvesForm.h"

#include "ui/network/NetworkTableRows.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "hydraulics/network/HydraulicValves.h"
#include "hydraulics/network/Network.h"

#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace {

// A title wider than a plain column breaks into two lines at the blank
// nearest its middle.
QString TwoLineTitle(const QString &title)
{
    // Up to 18 characters, or with a break already present, the title stays as it is. "Required
    // valve setting" has 22 characters, so its middle is 11; the blanks at 8 and 14 are equally
    // near and the first wins, giving "Required" above "valve setting". A long title without a
    // blank stays on one line.
    if (title.size() <= 18 || title.contains(QLatin1Char('\n')))
        return title;
    int best = -1;
    for (int i = 0; i < title.size(); ++i)
        if (title[i] == QLatin1Char(' ') && (best < 0 || std::abs(i - title.size() / 2) < std::abs(best - title.size() / 2)))
            best = i;
    return best < 0 ? title : title.left(best) + QLatin1Char('\n') + title.mid(best + 1);
}

// Row codes of section valves: (tree + 1) x 16384 + the valve's index.
constexpr qint32 ValveTreeFactor = 16384;
// The closing blank belongs to the tag, so removing the tag leaves no leading blank in the cell.
const QString RedTag = QStringLiteral("\\red ");

} // namespace

TNetworkValvesForm::TNetworkValvesForm(QWidget *owner, TNetwork &network, HydraulicCalcContext &context)
    : TKVDialog(owner, 178), m_ui(new Ui::TNetworkValvesForm), m_network(network), m_context(context)
{
    m_ui->setupUi(this);
    FinishForm();
    QTableWidget *grid = m_ui->ValvesStringGrid;
    const QFontMetrics metrics(grid->font());
    const int lineHeight = metrics.height() + metrics.leading();
    const int charWidth = metrics.averageCharWidth();
    // Leaves room for the two lines a cell gets when WriteRow splits it.
    grid->verticalHeader()->setDefaultSectionSize(int(2.5 * lineHeight));
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(18 * charWidth);
    grid->setColumnWidth(2, 50 * charWidth);
    QStringList titles;
    for (int n = 0; n < 8; ++n)
        titles << TwoLineTitle(Tr(QStringLiteral("IDS_VALVESTABLETITLE+") + QString::number(n)));
    grid->setHorizontalHeaderLabels(titles);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &TNetworkValvesForm::ValvesStringGridDblClick);
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { done(IDOK); });
    FillGrid();
    FitColumns(18 * charWidth, 50 * charWidth);
}

void TNetworkValvesForm::FitColumns(int defaultWidth, int typeWidth)
{
    QTableWidget *grid = m_ui->ValvesStringGrid;
    QHeaderView *header = grid->horizontalHeader();
    const QFontMetrics titleMetrics(header->font());
    const int margin = 2 * titleMetrics.averageCharWidth();
    int total = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        // Every column at least as wide as its title's longest line and its
        // widest cell, so that nothing is cut at the default size.
        int width = c == 2 ? typeWidth : defaultWidth;
        if (const QTableWidgetItem *title = grid->horizontalHeaderItem(c))
            for (const QString &line : title->text().split(QLatin1Char('\n')))
                width = std::max(width, titleMetrics.horizontalAdvance(line) + margin);
        // Used only to measure the content; the width set below is the largest of default, title
        // and content.
        grid->resizeColumnToContents(c);
        width = std::max(width, grid->columnWidth(c));
        grid->setColumnWidth(c, width);
        total += width;
    }
    // The grid's minimum follows the columns up to 730: a total of 600 asks for 600, a total of
    // 900 only for 730. A larger minimum set before is kept.
    grid->setMinimumWidth(std::max(grid->minimumWidth(), std::min(total, 730)));
    // The dialog opens wide enough for every column where the screen allows.
    const int frame = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    int wanted = total + frame + margins.left() + margins.right();
    if (const QScreen *screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    // The dialog is only ever widened here, never narrowed.
    if (wanted > width())
        resize(wanted, height());
    // A network without regulating valves says so above the empty table.
    if (m_consumerRows + m_valveRows == 0)
        m_ui->Label1->setText(Tr(QStringLiteral("IDS_NOREGULATINGVALVES")) + QLatin1Char('\n') + m_ui->Label1->text());
}

TNetworkValvesForm::~TNetworkValvesForm() = default;

void TNetworkValvesForm::WriteRow(int row, const std::array<QString, 8> &cells)
{
    QTableWidget *grid = m_ui->ValvesStringGrid;
    for (int c = 0; c < 8; ++c) {
        QString text = cells[size_t(c)];
        auto *item = new QTableWidgetItem;
        // The cell as written, for whoever reads the grid.
        item->setData(Qt::UserRole, text);
        // The red tag itself begins with a backslash, so it has to be removed before the search
        // for the parting one; otherwise the cell would be split at the tag. "\red A\2" thus
        // becomes "A" above "2", in red.
        const bool red = text.startsWith(RedTag);
        if (red)
            text = text.mid(RedTag.size());
        // A backslash parts the size name from the setting.
        const qsizetype cut = text.indexOf(QLatin1Char('\\'));
        if (cut >= 0)
            text = text.left(cut) + QLatin1Char('\n') + text.mid(cut + 1);
        item->setText(text);
        if (red)
            item->setForeground(Qt::red);
        if (c == 6) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
        if (c < 5)
            item->setBackground(palette().button());
        item->setTextAlignment(c >= 5 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // The grid takes ownership and deletes the item that was in the cell, so a row can be
        // written repeatedly.
        grid->setItem(row, c, item);
    }
}

void TNetworkValvesForm::FillGrid()
{
    const TNetworkGraf &graph = m_network.Graf;
    m_consumerRows = 0;
    m_valveRows = 0;
    m_codes.clear();
    QTableWidget *grid = m_ui->ValvesStringGrid;
    // An upper limit, since rows must exist before WriteRow can place items in them. Skipped
    // consumers and valves leave spare rows at the end, which the last line of this method cuts
    // off.
    grid->setRowCount(graph.GetConsumerCount() + NetworkValveTotal(graph));
    for (qint32 i = 0; i < graph.GetConsumerCount(); ++i) {
        const TGrafConsumer &c = graph.GetConsumer(i);
        // Pressure limiters are treated like consumers without an element and get no row.
        THydraulic *h = c.IsPressureLimiter() ? nullptr : c.GetHydraulic(m_context.GraphItems);
        if (!h || !HasRegulatingValve(*h))
            continue;
        ValveGridRow row;
        FillValveGridRow(*h, row, c.GetCaption(), m_network.StreamIndex);
        WriteRow(m_consumerRows, row);
        // Added together with its row, so m_codes[r] always describes grid row r. For a consumer
        // the code is its plain index.
        m_codes.push_back(i);
        ++m_consumerRows;
    }
    for (int t = 0; t < 2; ++t) {
        const TNetworkTree &tree = graph.Trees[size_t(t)];
        for (qint32 k = 0; k < NetworkValveCount(tree); ++k) {
            const qint32 node = tree.KeptRegulationValves[size_t(k)].Node;
            THydraulic *h = NetworkEntryHydraulic(tree, node, m_context.GraphItems);
            if (!h)
                continue;
            ValveGridRow row;
            FillValveGridRow(*h, row, NetworkEntryCaption(tree, node, t == 1, m_context.GraphItems),
                             m_network.StreamIndex);
            WriteRow(m_consumerRows + m_valveRows, row);
            // Valve 3 gets code 16387 in the first tree and 32771 in the second. The index has to
            // stay below 16384, or the code would decode to a different tree.
            m_codes.push_back((t + 1) * ValveTreeFactor + k);
            ++m_valveRows;
        }
    }
    grid->setRowCount(m_consumerRows + m_valveRows);
}

THydraulic *TNetworkValvesForm::RowHydraulic(int r) const
{
    if (r < 0 || r >= int(m_codes.size()))
        return nullptr;
    const qint32 code = m_codes[size_t(r)];
    const TNetworkGraf &graph = m_network.Graf;
    // The row's position tells consumers from sections, not the size of the code, so
    // m_consumerRows must match the last fill.
    if (r < m_consumerRows)
        return graph.GetConsumer(code).GetHydraulic(m_context.GraphItems);
    // Reverses the coding of FillGrid: 32771 / 16384 - 1 gives tree 1, and the remainder gives
    // valve 3.
    const int t = code / ValveTreeFactor - 1;
    const qint32 k = code % ValveTreeFactor;
    const TNetworkTree &tree = graph.Trees[size_t(t & 1)];
    // The valves are looked up anew on each call, so an index beyond the tree's present count ends
    // in null.
    if (k >= NetworkValveCount(tree))
        return nullptr;
    return NetworkEntryHydraulic(tree, tree.KeptRegulationValves[size_t(k)].Node, m_context.GraphItems);
}

void TNetworkValvesForm::ValvesStringGridDblClick(int row, int column)
{
    if (column != 5 && column != 7)
        return;
    const QTableWidgetItem *item = m_ui->ValvesStringGrid->item(row, column);
    // The stored raw text decides, so a cell without a value does not react.
    if (!item || item->data(Qt::UserRole).toString().isEmpty())
        return;
    THydraulic *h = RowHydraulic(row);
    if (!h)
        return;
    ValveGridRow cells;
    // Raw texts are collected, because the displayed ones have lost the red tag and the backslash.
    for (int c = 0; c < 8; ++c)
        if (const QTableWidgetItem *cell = m_ui->ValvesStringGrid->item(row, c))
            cells[size_t(c)] = cell->data(Qt::UserRole).toString();
    StepValveSize(*h, cells, column == 5, m_network.StreamIndex, m_context);
    // Only this row is rewritten, and m_codes still fits it. The item pointer taken above is no
    // longer valid afterwards.
    WriteRow(row, cells);
}
