// The combination model of the cost-optimal search: rows with group marks
// split into clusters, each counted by its admissible masks and enumerated
// by a mixed-radix counter.

#include "energy/optimiser/OptimiserSearch.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

VarItemStruct Row(int index, const QStringList &marks)
{
    VarItemStruct row;
    row.RowIndex = index;
    row.VariationCount = int(marks.size());
    for (const QString &m : marks)
        row.Marks.push_back(m);
    row.CountFree();
    return row;
}

// Every code of a whole pass over the clusters, in counting order.
QStringList AllCodes(ClusterList &clusters)
{
    QStringList codes;
    const int count = int(clusters.size());
    int position = 0;
    while (position < count) {
        codes << ClustersCodeText(QStringLiteral("P"), clusters);
        NextCombination(clusters, count, position);
    }
    return codes;
}

} // namespace

TEST(OptimiserClusters, MarksJoinRowsIntoOneClusterCountedByItsAdmissibleMasks)
{
    // Row 1 has x and y, row 2 x, row 3 y, nothing free.
    std::vector<VarItemStruct> rows{Row(0, {"x", "y"}), Row(1, {"x"}), Row(2, {"y"})};
    ClusterList clusters;
    ASSERT_TRUE(BuildClusters(clusters, rows));
    EXPECT_TRUE(rows.empty());
    ASSERT_EQ(clusters.size(), 1u);
    const ComplexVarItemStruct &c = clusters[0];
    ASSERT_EQ(c.Items.size(), 3u);
    EXPECT_EQ(c.Items[0].RowIndex, 2);
    EXPECT_EQ(c.Items[1].RowIndex, 0);
    EXPECT_EQ(c.Items[2].RowIndex, 1);
    EXPECT_EQ(c.ClusterMarks, (std::vector<QString>{"y", "x"}));
    // {y, x} would need two groups of row 1 and is left out.
    ASSERT_EQ(c.Filters.size(), 3u);
    EXPECT_EQ(c.Filters[0].Mask, 0u);
    EXPECT_EQ(c.Filters[1].Mask, 1u);
    EXPECT_EQ(c.Filters[2].Mask, 2u);
    for (const FilterSet &f : c.Filters)
        EXPECT_EQ(f.Count, 1);
    EXPECT_EQ(c.Count, 3);
    EXPECT_EQ(AllCodes(clusters), (QStringList{"", "P(3,1);P(1,2)", "P(1,1);P(2,1)"}));
}

TEST(OptimiserClusters, FreeAndLoneRowsAreClustersOfTheirOwnWithEveryAlternativeFree)
{
    struct Case {
        const char *what;
        std::vector<VarItemStruct> rows;
        std::vector<int> counts; // of the clusters in list order
        QStringList codes;
    };
    const std::vector<Case> cases{
        {"two free rows of two: 3 x 3, the last row first and fastest",
         {Row(0, {"", ""}), Row(1, {"", ""})},
         {3, 3},
         {"", "P(2,1)", "P(2,2)", "P(1,1)", "P(2,1);P(1,1)", "P(2,2);P(1,1)", "P(1,2)", "P(2,1);P(1,2)",
          "P(2,2);P(1,2)"}},
        {"a free and a marked alternative: the mark is combined freely",
         {Row(0, {"", "m"}), Row(1, {"m"})},
         {3, 2},
         {"", "P(1,1)", "P(1,2)", "P(2,1)", "P(1,1);P(2,1)", "P(1,2);P(2,1)"}},
        {"one row whose marks no other row has",
         {Row(4, {"a", "b"})},
         {3},
         {"", "P(5,1)", "P(5,2)"}},
        {"two rows of one mark go only together",
         {Row(0, {"g"}), Row(1, {"g"})},
         {2},
         {"", "P(2,1);P(1,1)"}},
        {"one mark with two alternatives in a row: either of them with the other row",
         {Row(0, {"g", "g"}), Row(1, {"g"})},
         {3},
         {"", "P(2,1);P(1,1)", "P(2,1);P(1,2)"}},
    };
    for (const Case &c : cases) {
        std::vector<VarItemStruct> rows = c.rows;
        ClusterList clusters;
        ASSERT_TRUE(BuildClusters(clusters, rows)) << c.what;
        std::vector<int> counts;
        for (const ComplexVarItemStruct &cl : clusters)
            counts.push_back(cl.Count);
        EXPECT_EQ(counts, c.counts) << c.what;
        const QStringList codes = AllCodes(clusters);
        EXPECT_EQ(codes, c.codes) << c.what << ": " << codes.join(QLatin1Char('|')).toStdString();
        // After a whole pass every counter is back at 0 for the next one.
        for (const ComplexVarItemStruct &cl : clusters)
            EXPECT_EQ(cl.Index, 0) << c.what;
    }
}

TEST(OptimiserClusters, TwoGroupsOfManyRowsGiveEveryAdmissibleCodeOnce)
{
    // Rows 1 and 2 offer a and b; rows 3 and 4 offer b only; no row free.
    std::vector<VarItemStruct> rows{Row(0, {"a", "b"}), Row(1, {"a", "b"}), Row(2, {"b"}), Row(3, {"b"})};
    ClusterList clusters;
    ASSERT_TRUE(BuildClusters(clusters, rows));
    ASSERT_EQ(clusters.size(), 1u);
    const QStringList codes = AllCodes(clusters);
    // Unchanged; group a alone (rows 1 and 2); group b alone (all four);
    // both groups need rows 1 and 2 in two groups: left out.
    EXPECT_EQ(clusters[0].Count, 3);
    QSet<QString> sets;
    for (const QString &code : codes) {
        QStringList tokens = code.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        tokens.sort();
        sets.insert(tokens.join(QLatin1Char(';')));
    }
    EXPECT_EQ(sets, (QSet<QString>{"", "P(1,1);P(2,1)", "P(1,2);P(2,2);P(3,1);P(4,1)"}));
}

TEST(OptimiserClusters, MoreMarksThanTheMaskHoldsAreRefused)
{
    std::vector<VarItemStruct> rows;
    QStringList marks;
    for (int i = 0; i < ComplexVarItemStruct::MaxMarks + 1; ++i)
        marks << QStringLiteral("m%1").arg(i);
    rows.push_back(Row(0, marks));
    rows.push_back(Row(1, marks));
    ClusterList clusters;
    EXPECT_FALSE(BuildClusters(clusters, rows));
}
