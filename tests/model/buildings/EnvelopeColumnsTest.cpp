// The envelope list of the building dialog: the column texts of a row, the
// merged rows and the surface sums.
#include "model/buildings/EnvelopeColumns.h"

#include "core/ProgramState.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// All three U fields get the same value, so the U assertions hold whichever of them a column
// reads.
EnergeticTableItem EnvelopeRow(qint16 type, const char *name, float u, float area)
{
    EnergeticTableItem r;
    r.Name = QString::fromUtf8(name);
    r.Type = PanelType(type);
    r.U = r.UWithBridge = r.UEnergetic = u;
    r.Area = area;
    r.Direction = 2;
    r.Gradient = 90;
    r.GradientText = QStringLiteral("90");
    return r;
}

TEST(EnvelopeColumnsTest, TheLayoutShowsRowsMergedRowsAndSums)
{
    ScopedProgramState state;
    TListHeaderFormat format;
    LoadFromResource(format, QStringLiteral("BuildingEnergeticTitle"));
    // The columns are then looked up by ID, so the test does not depend on their order in the
    // resource.
    ASSERT_GT(format.ColumnCount(), 10);
    TListHeaderFormatCol area, u, psi;
    for (const TListHeaderFormatCol &c : format.Columns) {
        if (c.ID == 4)
            area = c;
        if (c.ID == 3)
            u = c;
        if (c.ID == 9)
            psi = c;
    }
    // The first two rows share type and name and differ in U and area; the third is of another
    // type, so merging has to leave two rows.
    std::vector<EnergeticTableItem> table{EnvelopeRow(0, "Fal", 0.24f, 10), EnvelopeRow(0, "Fal", 0.3f, 5),
                                          EnvelopeRow(16, "Híd", 0.1f, 0)};
    // The bridge has no area; its size is a length.
    table[2].Length = 12;
    EXPECT_EQ(EnergeticColumnText(table[0], area), FormatValue(area, 10));
    EXPECT_EQ(EnergeticColumnText(table[2], u), QStringLiteral("-")) << "a bridge shows its psi, not a U";
    EXPECT_EQ(EnergeticColumnText(table[2], psi), FormatValue(psi, 0.1f));

    const auto merged = MergeEnergeticRows(table);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].ColumnText(area), FormatValue(area, 15));
    // Areas add up, 10 + 5 = 15, while differing U values show as a range from 0.24 to 0.3.
    EXPECT_EQ(merged[0].ColumnText(u), FormatValue(u, 0.24f) + QStringLiteral(" ... ") + FormatValue(u, 0.3f));

    TListItem item;
    FillEnergeticListItem(table[0], item, format);
    EXPECT_EQ(item.Caption, QStringLiteral("Fal"));
    // The first column goes into the caption, which leaves one sub item fewer than there are
    // columns.
    EXPECT_EQ(item.SubItems.size(), format.ColumnCount() - 1);
}

TEST(EnvelopeColumnsTest, SurfaceSumsFollowConsecutiveGroups)
{
    ScopedProgramState state;
    // Groups A, A, B, A with 1, 2, 3, 4 give A 3, B 3, A 4; a zero group goes.
    std::vector<EnergeticTableItem> table{EnvelopeRow(1, "a", 1, 1), EnvelopeRow(1, "a", 1, 2),
                                          EnvelopeRow(2, "b", 1, 3), EnvelopeRow(1, "a", 1, 4),
                                          EnvelopeRow(2, "b", 1, 0)};
    const auto sums = SumSurfaceGroups(table);
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_DOUBLE_EQ(sums[0].Area, 3);
    EXPECT_DOUBLE_EQ(sums[1].Area, 3);
    EXPECT_DOUBLE_EQ(sums[2].Area, 4);
    // The group of the first sum comes back as the third one, because only neighbouring rows are
    // added together: 1 + 2 = 3, and the later 4 stays separate.
    EXPECT_EQ(sums[0].Group, sums[2].Group);
    EXPECT_NE(sums[0].Group, sums[1].Group);
}

} // namespace
