// The cells of the envelope and heat-mass tables by their layouts' column
// IDs, with the layouts the program carries.

#include "model/tables/EnvelopeRows.h"

#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "reports/columns/ColumnFormat.h"
#include "support/TestSupport.h"

#include <map>

#include <gtest/gtest.h>

namespace {

class EnvelopeCellsTest : public ::testing::Test {
protected:
    EnvelopeCellsTest()
    {
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_COMPASSLIST", "É;ÉK;K;DK;D;DNy;Ny;ÉNy"},
                         {"IDS_PANELTYPES+0", "Külső fal"},
                         {"IDS_PANELTYPES+26", "Talajon fekvő padló"}});
        m_languages.Install();
    }
    // The cells of a row by column ID, through the program's layout.
    template <class Row>
    std::map<int, QString> Cells(const QString &layout, const Row &row)
    {
        TListHeaderFormat format;
        LoadFromResource(format, layout);
        EXPECT_GT(format.ColumnCount(), 4) << layout.toStdString();
        std::map<int, QString> cells;
        for (int p = 0; p < format.ColumnCount(); ++p)
            cells[format.GetColumn(p)->ID] = row.GetColumnText(*format.GetColumn(p));
        return cells;
    }
    ScopedProgramState m_state;
    TestLanguages m_languages;
};

} // namespace

// A south wall of 20 m2 with its window share and solar sums.
TEST_F(EnvelopeCellsTest, AnOrientedWallShowsItsDirectionLossFactorAndGains)
{
    EnergeticTableItem wall;
    wall.Name = QStringLiteral("Külső fal 38");
    wall.Type = PanelType(qint16(0));
    wall.UWithBridge = 0.25f;
    wall.UEnergetic = 0.3f;
    wall.Direction = 4;
    wall.Gradient = 90;
    wall.GradientText = QStringLiteral("90°");
    wall.Area = 20;
    wall.FISRG = 2400;
    wall.FISRGSum = 150000;
    wall.Mass = 400;
    wall.HeatMass = 200;
    wall.HeatCapacity = 300;
    const std::map<int, QString> c = Cells(QStringLiteral("BuildingEnergeticTitle"), wall);
    EXPECT_EQ(c.at(0), QStringLiteral("Külső fal 38"));
    EXPECT_EQ(c.at(15), QStringLiteral("Külső fal"));
    EXPECT_EQ(c.at(1), QStringLiteral("D"));
    EXPECT_EQ(c.at(2), QStringLiteral("90°"));
    EXPECT_EQ(c.at(3), QStringLiteral("0.250"));
    EXPECT_EQ(c.at(11), QStringLiteral("0.300"));
    EXPECT_EQ(c.at(4), QStringLiteral("20.0"));
    EXPECT_EQ(c.at(9), QStringLiteral("-"));
    EXPECT_EQ(c.at(10), QStringLiteral("-"));
    // A U* of 0.3 over 20 m2; 400 and 200 kg/m2 and 300 kJ/m2K over 20 m2.
    EXPECT_EQ(c.at(12), QStringLiteral("6"));
    EXPECT_EQ(c.at(13), QStringLiteral("8.0"));
    EXPECT_EQ(c.at(14), QStringLiteral("4.0"));
    EXPECT_EQ(c.at(17), QStringLiteral("6.0"));
    // No glazing: g and shading stay empty.
    EXPECT_TRUE(c.at(18).isEmpty());
}

// A floor on the ground is measured by length, yet shows its U; its loss
// factor is area x U*. A horizontal surface has no direction.
TEST_F(EnvelopeCellsTest, AFloorOnTheGroundShowsItsUAndLength)
{
    EnergeticTableItem floor;
    floor.Name = QStringLiteral("Padló");
    floor.Type = PanelType(qint16(26));
    floor.UWithBridge = 0.5f;
    floor.UEnergetic = 0.4f;
    floor.Area = 50;
    floor.Length = 30;
    const std::map<int, QString> c = Cells(QStringLiteral("BuildingEnergeticTitle"), floor);
    EXPECT_EQ(c.at(3), QStringLiteral("0.500"));
    EXPECT_EQ(c.at(9), QStringLiteral("-"));
    EXPECT_EQ(c.at(10), QStringLiteral("30.0"));
    EXPECT_EQ(c.at(11), QStringLiteral("-"));
    EXPECT_EQ(c.at(12), QStringLiteral("20"));
    EXPECT_TRUE(c.at(1).isEmpty());
    EXPECT_TRUE(c.at(2).isEmpty());
}

TEST_F(EnvelopeCellsTest, TheHeatMassTotalsRowShowsOnlyItsTotals)
{
    HeatMassTableItem row;
    row.Name = QStringLiteral("Födém");
    row.Area = 10;
    row.HeatMass = 250;
    row.HeatCapacity = 200;
    row.Mass = 400;
    const std::map<int, QString> c = Cells(QStringLiteral("HeatMassTitle"), row);
    EXPECT_EQ(c.at(4), QStringLiteral("10.0"));
    EXPECT_EQ(c.at(13), QStringLiteral("400"));
    EXPECT_EQ(c.at(15), QStringLiteral("4.00"));
    EXPECT_EQ(c.at(14), QStringLiteral("250"));
    EXPECT_EQ(c.at(16), QStringLiteral("2.50"));
    EXPECT_EQ(c.at(18), QStringLiteral("2.00"));
    HeatMassTableItem totals;
    totals.Name = QStringLiteral("Összesen");
    totals.Tag = HeatMassTableItem::TotalsFlag;
    totals.HeatMass = 12500;
    totals.HeatCapacity = 9000;
    const std::map<int, QString> t = Cells(QStringLiteral("HeatMassTitle"), totals);
    EXPECT_EQ(t.at(4), QStringLiteral("-"));
    EXPECT_EQ(t.at(14), QStringLiteral("-"));
    EXPECT_EQ(t.at(16), QStringLiteral("12.50"));
    EXPECT_EQ(t.at(18), QStringLiteral("9.00"));
}
