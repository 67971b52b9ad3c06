/*
 * Checks the table that sums consumption records by variant, system row and energy carrier column.
 * Add spreads the rows of one record over the cells, using the system kind to choose the row;
 * AddCell writes a cell directly, and the totals and texts are derived from the cells.
 */
#include "energy/systems/EnergyConsumption.h"
#include "energy/systems/EnergyConsumptionSumTable.h"

#include "core/BuiltinLanguage.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

TEST(EnergyConsumptionSumTable, HeatingRowOfFossilGas)
{
    TEnergyConsumption record;
    record.AddTableItem(2, 1000, 1, 0);
    // The totals are filled by SumTable, so it has to run before GetTotal is read. It divides by
    // the area of 100, and the check below multiplies by 100 again to get back to 297.
    record.SumTable(nullptr, 100);
    TEnergyConsumptionSumTable table;
    ASSERT_TRUE(table.Add(0, 5, record, 100, nullptr));
    EXPECT_FLOAT_EQ(table.Cell(0, 0, 2), 1000);
    EXPECT_FLOAT_EQ(table.Cell(0, 0, 20), 1100);
    EXPECT_FLOAT_EQ(table.Cell(0, 0, 15), 0);
    EXPECT_FLOAT_EQ(table.Cell(0, 0, 21), record.GetTotal(2) * 100);
    EXPECT_FLOAT_EQ(table.Cell(0, 0, 21), 297);
    EXPECT_FLOAT_EQ(table.GetFinalEnergy(0), 1000);
    // Kind 4 has no row in this table and variant 3 does not exist, so Add reports failure for
    // both.
    EXPECT_FALSE(table.Add(0, 4, record, 100, nullptr));
    EXPECT_FALSE(table.Add(3, 5, record, 100, nullptr));
}

TEST(EnergyConsumptionSumTable, CarriersByCategory)
{
    struct Case {
        qint16 Category, Flags;
        int Kind, Row;
        std::vector<std::pair<int, float>> Cells; // column, value for 500 kWh
    };
    // Category 15 is generated electricity and counts negative: 500 * 2.3 = 1150 and 500 * 0.3 =
    // 150. Flag 16 moves the renewable part from column 16 to 18 and books the 500 in column 7.
    // Category 9 gives 500 * 1.38 = 690.
    const Case cases[] = {
        {15, 0, 10, 5, {{20, -1150}, {15, -150}, {16, -150}, {7, 0}, {18, 0}}},
        {15, 16, 10, 5, {{20, -1150}, {15, -150}, {16, 0}, {7, -500}, {18, -150}}},
        {9, 0, 8, 1, {{9, 500}, {17, 0}, {20, 690}}},
        {7, 1, 7, 3, {{7, 500}, {18, 150}, {15, 150}}},
        {12, 0, 6, 2, {{12, 500}, {16, 500}, {15, 500}}},
        {17, 0, 9, 4, {{19, 500}, {20, 0}}},
        {20, 0, 9, 4, {{20, 0}, {15, 0}}},
    };
    for (const Case &c : cases) {
        TEnergyConsumption record;
        record.AddTableItem(c.Category, 500, 1, c.Flags);
        TEnergyConsumptionSumTable table;
        table.Add(1, c.Kind, record, 1, nullptr);
        for (const auto &[column, value] : c.Cells)
            EXPECT_FLOAT_EQ(table.Cell(1, c.Row, column), value) << "category " << c.Category << " column " << column;
    }
}

TEST(EnergyConsumptionSumTable, DivideSumsAndCells)
{
    ScopedProgramState state;
    EnsureBuiltinLanguage(Languages());
    TEnergyConsumptionSumTable table;
    table.AddCell(0, 0, 3, 10);
    table.AddCell(2, 1, 3, 4);
    table.AddCell(2, 5, 3, 6);
    table.AddCell(1, 2, 3, 30);
    table.AddCell(1, 2, 12, 7);
    table.AddCell(3, 0, 0, 99); // no such variant
    // Columns run from 0 to 22, so this value is dropped like the one before it.
    table.AddCell(0, 0, 23, 99);
    EXPECT_FLOAT_EQ(table.GetFinalEnergy(1), 30);

    TListHeaderFormatCol column;
    column.FloatFormat = 2;
    column.Precision = 6;
    column.Digits = 1;
    column.ID = 27;
    EXPECT_EQ(table.GetCellText(column, 3), QStringLiteral("10.0"));
    column.ID = 18;
    EXPECT_EQ(table.GetCellText(column, 3), QStringLiteral("20.0"));
    column.ID = 13;
    EXPECT_EQ(table.GetCellText(column, 3), QStringLiteral("30.0"));
    column.ID = 0;
    EXPECT_EQ(table.GetCellText(column, 22), Tr(QStringLiteral("IDS_ENERGYCARRIER+22")));
    column.ID = 9;
    EXPECT_TRUE(table.GetCellText(column, 3).isEmpty());

    // The two cells of variant 2 hold 4 and 6, so halving them gives a sum of 5. A divisor of 0
    // leaves the cells as they are.
    table.DivideVariant(2, 2);
    EXPECT_FLOAT_EQ(table.SumColumn(2, 3), 5);
    table.DivideVariant(2, 0);
    EXPECT_FLOAT_EQ(table.SumColumn(2, 3), 5);
    table.Clear();
    for (int v = 0; v < 3; ++v)
        for (int c = 0; c < 23; ++c)
            EXPECT_FLOAT_EQ(table.SumColumn(v, c), 0);
}
