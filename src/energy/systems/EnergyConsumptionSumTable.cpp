/*
 * Gathers the category rows of many consumption records into one table of variant, row and column,
 * for comparing variants by energy carrier. Add chooses the row from the kind of system and
 * spreads each category row over the amount and primary energy columns; repeated calls accumulate.
 * DivideVariant then scales a variant in place, so it belongs after the last Add. The list methods
 * show the table turned round: a list row is one carrier column, and the list's columns choose
 * variant and system.
 */
#include "EnergyConsumptionSumTable.h"

#include "EnergyConsumption.h"

#include "core/Languages.h"
#include "reports/columns/CellFormat.h"

namespace {

bool SumTableCellValid(int variant, int row, int column)
{
    return variant >= 0 && variant < TEnergyConsumptionSumTable::Variants && row >= 0 &&
           row < TEnergyConsumptionSumTable::Rows && column >= 0 && column < TEnergyConsumptionSumTable::Columns;
}

// Columns lie side by side, then rows, then variants. There is no range check here, so callers
// test with SumTableCellValid or loop within the limits.
size_t SumTableIndex(int variant, int row, int column)
{
    return size_t((variant * TEnergyConsumptionSumTable::Rows + row) * TEnergyConsumptionSumTable::Columns + column);
}

} // namespace

void TEnergyConsumptionSumTable::Clear()
{
    m_cells.fill(0);
}

// A cell outside the table is ignored without a sign to the caller; Cell likewise reads it as 0.
void TEnergyConsumptionSumTable::AddCell(int variant, int row, int column, float value)
{
    if (SumTableCellValid(variant, row, column))
        m_cells[SumTableIndex(variant, row, column)] += value;
}

float TEnergyConsumptionSumTable::Cell(int variant, int row, int column) const
{
    return SumTableCellValid(variant, row, column) ? m_cells[SumTableIndex(variant, row, column)] : 0.0f;
}

// The order of the rows is not that of the kinds: kind 8 comes second, before 6 and 7. GetCellText
// relies on it, as its selectors 1 to 6 show rows 0 to 5.
int TEnergyConsumptionSumTable::RowOfKind(int kind)
{
    switch (kind) {
    case 5:
        return 0;
    case 8:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    case 9:
        return 4;
    case 10:
        return 5;
    default:
        return -1;
    }
}

bool TEnergyConsumptionSumTable::Add(int variant, int kind, const TEnergyConsumption &record, float area,
                                     const TProjektOptions *options)
{
    const int row = RowOfKind(kind);
    if (row < 0 || variant < 0 || variant >= Variants)
        return false;
    for (const TConsumptionTableItem &item : record.TableItems) {
        const float e = item.Consumption;
        float n = 0, r = 0;
        item.GetPrimaryEnergyParts(options, n, r);
        // Category 15 is subtracted. With e = 100, n = 180 and r = 20, columns 20 and 15 fall by
        // 180 and 20; if credited to the network, column 7 also falls by 100 and 18 by 20,
        // otherwise only 16 falls by 20.
        if (item.ID == 15) {
            AddCell(variant, row, 20, -n);
            AddCell(variant, row, 15, -r);
            if (item.Flags & TConsumptionTableItem::CreditedToNetwork) {
                AddCell(variant, row, 7, -e);
                AddCell(variant, row, 18, -r);
            } else {
                AddCell(variant, row, 16, -r);
            }
            continue;
        }
        // Column 20 sums the non-renewable and 15 the renewable part of each category, even of
        // those the switch below does not list. Columns 16 to 18 split the renewable part by
        // group.
        AddCell(variant, row, 20, n);
        AddCell(variant, row, 15, r);
        switch (item.ID) {
        case 0:
        case 1:
        case 2:
        case 10:
            AddCell(variant, row, item.ID, e);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 11:
        case 12:
        case 13:
        case 14:
            AddCell(variant, row, item.ID, e);
            AddCell(variant, row, 16, r);
            break;
        case 7:
            AddCell(variant, row, 7, e);
            AddCell(variant, row, 18, r);
            break;
        case 8:
        case 9:
            AddCell(variant, row, item.ID, e);
            AddCell(variant, row, 17, r);
            break;
        case 17:
            // Category 17 cannot use its own number as column, since 17 already holds the
            // renewable part of categories 8 and 9.
            AddCell(variant, row, 19, e);
            break;
        default:
            break;
        }
    }
    // Totals are per m² after SumTable with an area, so the same area is needed here: 12 at 150 m²
    // adds 1800.
    AddCell(variant, row, 21, record.GetTotal(2) * area);
    return true;
}

void TEnergyConsumptionSumTable::DivideVariant(int variant, float x)
{
    // A divisor of 0 or less leaves the variant as it is. Each further call divides again.
    if (x <= 0 || variant < 0 || variant >= Variants)
        return;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            m_cells[SumTableIndex(variant, row, column)] /= x;
}

float TEnergyConsumptionSumTable::SumColumn(int variant, int column) const
{
    float sum = 0;
    for (int row = 0; row < Rows; ++row)
        sum += Cell(variant, row, column);
    return sum;
}

float TEnergyConsumptionSumTable::GetFinalEnergy(int variant) const
{
    float sum = 0;
    // Only columns 0 to 9 count as final energy; category 15 enters solely through the credit in
    // column 7.
    for (int column = 0; column <= 9; ++column)
        sum += SumColumn(variant, column);
    return sum;
}

void TEnergyConsumptionSumTable::FillListRow(TListItem &row, const TListHeaderFormat &format, int carrierColumn,
                                             const std::function<bool(const TListHeaderFormatCol &)> &shown) const
{
    bool first = true;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        // A column refused by shown keeps its place with a dash, whereas an invisible one is left
        // out. An empty function shows all.
        const QString text = !shown || shown(*column) ? GetCellText(*column, carrierColumn) : QStringLiteral("-");
        if (first)
            row.Caption = text;
        else
            row.SubItems.append(text);
        first = false;
    }
}

QString TEnergyConsumptionSumTable::GetCellText(const TListHeaderFormatCol &column, int carrierColumn) const
{
    // The tens of the column ID give the variant and the units the selector: 23 is variant 2, row
    // 2, and 18 is the sum of variant 1 less that of variant 0.
    const int variant = column.ID / 10;
    const int selector = column.ID % 10;
    switch (selector) {
    case 0:
        return Tr(QStringLiteral("IDS_ENERGYCARRIER+%1").arg(carrierColumn));
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return FormatValue(column, Cell(variant, selector - 1, carrierColumn));
    case 7:
        return FormatValue(column, SumColumn(variant, carrierColumn));
    case 8:
        return FormatValue(column, SumColumn(variant, carrierColumn) - SumColumn(0, carrierColumn));
    default:
        return QString();
    }
}
