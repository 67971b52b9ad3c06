#pragma once

#include "model/rooms/InternalPowerMakro.h"

class QTableWidget;

// A room template's gain grid on a dialog's table; the first three columns
// are not edited.
class MakroTableGrid : public MakroGrid {
public:
    explicit MakroTableGrid(QTableWidget *table) : m_table(table) {}
    QString Cell(int column, int row) const override;
    void SetCell(int column, int row, const QString &text) override;

private:
    QTableWidget *m_table;
};
