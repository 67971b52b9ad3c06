/*
 * Lets gain code read and write a table widget by column and row, the reverse of the widget's own
 * argument order; a missing cell reads as empty text.
 */
#include "MakroTableGrid.h"

#include <QTableWidget>

QString MakroTableGrid::Cell(int column, int row) const
{
    const QTableWidgetItem *cell = m_table->item(row, column);
    return cell ? cell->text() : QString();
}

void MakroTableGrid::SetCell(int column, int row, const QString &text)
{
    if (row >= m_table->rowCount())
        m_table->setRowCount(row + 1);
    auto *cell = new QTableWidgetItem(text);
    if (column < 3)
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    m_table->setItem(row, column, cell);
}
