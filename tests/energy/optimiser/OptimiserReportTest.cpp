// A variant's description and export under the earlier rules: the sample
// house with a better wall against the house as it is.

#include "OptimiserSample.h"

#include "energy/optimiser/OptimiserSearch.h"
#include "energy/optimiser/OptimiserSetup.h"

#include "core/BuiltinLanguage.h"
#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"

#include <gtest/gtest.h>

namespace {

// Must run before any expected text is looked up, because the tests compare against the language
// tables and not against fixed strings.
void UseBaseLanguage()
{
    Languages().AddLanguage(BuiltinLanguage());
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    // The clipboard writer takes its texts from the document language.
    Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
}

QString Lang(const char *key)
{
    return Languages().GetLanguageText(QString::fromLatin1(key));
}

QString Fixed(double value, int decimals)
{
    return QString::asprintf("%.*f", decimals, value);
}

// Null means that no cell was written at that place, which the tests tell apart from a cell with
// an empty text. If a place was written twice, the first cell wins. The pointer leads into
// writer.Cells, so use it before anything more is written.
const TClipboardExcelCell *CellAt(const TClipboardStream &writer, int row, int column)
{
    for (const TClipboardExcelCell &cell : writer.Cells)
        if (cell.Row == row && cell.Column == column)
            return &cell;
    return nullptr;
}

QString CellText(const TClipboardStream &writer, int row, int column)
{
    const TClipboardExcelCell *cell = CellAt(writer, row, column);
    return cell ? cell->Text : QStringLiteral("<none>");
}

// Prepares one reference and one variant for the tests. Only the fifth structure row gets an
// alternative, so the search has exactly two results: the house as it is with an empty code, and
// the house with the new wall.
class OptimiserReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so the tests can rely on
        // both variants being filled.
        ASSERT_TRUE(m_sample.Ok());
        UseBaseLanguage();
        float total = 0;
        m_rows = CollectStructureRows(m_sample.House, m_sample.Project(), &m_sample.Options, total);
        ASSERT_EQ(m_rows.size(), 5u);
        OptimiserPanelItem &wall = m_rows[4];
        // The alternative starts from the wall's own panel, so that only the name, the ID and k
        // are set differently.
        Panel panel = m_sample.LoadPanel(wall.Name);
        panel.SetNameAndID(QStringLiteral("Fal U0.18"), NoID);
        panel.k = 0.18f;
        wall.AddVariation(panel);
        ApplyStructureVariation(m_sample.House, m_sample.Project(), wall, 0, &m_sample.Options);
        // A lump sum of 100000, which the description later shows as 100 in thousands and the
        // export as the number 100.
        wall.Variations[0].SetPrice(wall.Htr, total, 100000, PanelVariation::LumpSum, false, {}, wall.Area,
                                    wall.Length, {});
        // m_systems is empty, so the wall is the only choice: unchanged or alternative 1.
        OptimiserSearch search(m_sample.House, m_sample.Environment(), m_rows, m_systems);
        search.KeepOriginal = true;
        ASSERT_TRUE(search.Run());
        ASSERT_EQ(search.Results.size(), 2u);
        // The search object ends with SetUp, so its results are copied into members.
        m_base = search.Results[0];
        m_variant = search.Results[1];
        ASSERT_TRUE(m_base.Code.isEmpty());
        // Both numbers in a code count from 1: P(5,1) is m_rows[4] with Variations[0].
        ASSERT_EQ(m_variant.Code, QStringLiteral("P(5,1)"));
        // The tests divide by this figure when they work out the change in percent.
        ASSERT_GT(m_base.WorkBuilding.SpecificLoss[0], 0);
    }

    // Declared first, so it is built before the rows and variants and destroyed after them.
    OptimiserSampleProject m_sample{7};
    std::vector<OptimiserPanelItem> m_rows;
    std::vector<OptimiserSystemItem> m_systems;
    TBuildingVariation m_base;
    TBuildingVariation m_variant;
};

} // namespace

TEST_F(OptimiserReportTest, TheDescriptionIsTheTemplatesFilledWithTheVariantsFigures)
{
    // An empty template would let the contains checks below pass on less text than they mean to
    // test.
    for (int n = 1; n <= 23; ++n)
        ASSERT_FALSE(Languages().GetLanguageText(QStringLiteral("ID_VARIATION%1").arg(n)).isEmpty()) << n;
    TPrintfStringStream rtf;
    m_variant.WriteRTF(rtf, m_rows, m_systems, m_base, m_sample.Environment(), true);
    const QString text = rtf.Text();
    EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
    // The title, then the changed structure and the one it became.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\\pard\\plain \\sb70\\sa70\\s32\\f4\\fs20 ") + Lang("ID_VARIATION23") +
                                QStringLiteral(": {\\b P(5,1)}\\par \r\n")))
        << text.toStdString();
    // The expected name is put through RtfUserText, since the document holds names in their RTF
    // form and not as plain text.
    EXPECT_TRUE(text.contains(Lang("ID_VARIATION1") + QStringLiteral(": {\\b ") + RtfUserText(m_rows[4].Name) +
                              QStringLiteral("}\\par ")));
    EXPECT_TRUE(text.contains(Lang("ID_VARIATION2") + QStringLiteral(": {\\b Fal U0.18}\\par ")));
    // q and its change against the house as it is.
    const float q = m_variant.WorkBuilding.SpecificLoss[0], baseQ = m_base.WorkBuilding.SpecificLoss[0];
    EXPECT_TRUE(text.contains(Lang("ID_VARIATION3") + QStringLiteral(": ") + Fixed(q, 3) +
                              QStringLiteral(" W/m\\u179?K (") + Fixed((q - baseQ) / baseQ * 100, 1) +
                              QStringLiteral(" %)\\par ")))
        << text.toStdString();
    // The total; with no base figure to compare the line ends bare.
    const float ep = m_variant.WorkBuilding.PrimerEnergy[0], baseEp = m_base.WorkBuilding.PrimerEnergy[0];
    // The bold group closes after the unit, so the change stands outside it. A reference of 0 has
    // no relative change, and the division is skipped.
    EXPECT_TRUE(text.contains(Lang("ID_VARIATION12") + QStringLiteral(": {\\b ") + Fixed(ep, 2) +
                              QStringLiteral(" kWh/m\\u178?a} ") +
                              (baseEp > 0 ? QStringLiteral("(") + Fixed((ep - baseEp) / baseEp * 100, 1) +
                                                QStringLiteral(" %)\\par ")
                                          : QStringLiteral("\\par "))))
        << text.toStdString();
    // 100 000 Ft shown in thousands; the energy carriers' heading.
    EXPECT_TRUE(text.contains(Lang("ID_VARIATION14") + QStringLiteral(": 100 ") + Lang("ID_VARIATION15")));
    EXPECT_TRUE(text.contains(Lang("ID_VARIATION20") + QStringLiteral("\\par ")));

    // The house against itself: no change lines and no title without the
    // flag; every change reads 0.0 %.
    TPrintfStringStream same;
    m_base.WriteRTF(same, m_rows, m_systems, m_base, m_sample.Environment(), false);
    const QString baseText = same.Text();
    EXPECT_FALSE(baseText.contains(Lang("ID_VARIATION23")));
    EXPECT_FALSE(baseText.contains(Lang("ID_VARIATION1") + QStringLiteral(":")));
    // Without the title the first paragraph has no spacing codes \sb70\sa70 and begins directly
    // with the line of q.
    EXPECT_TRUE(baseText.startsWith(QStringLiteral("\\pard\\plain \\s32\\f4\\fs20 ") + Lang("ID_VARIATION3")));
    EXPECT_TRUE(baseText.contains(QStringLiteral("(0.0 %)\\par ")));
    // This also catches a zero change that is printed as -0.0.
    EXPECT_FALSE(baseText.contains(QStringLiteral("(-"))) << baseText.toStdString();
}

TEST_F(OptimiserReportTest, AVariantThatDoesNotPayBackSaysSoInTheListTheDescriptionAndTheExport)
{
    const OptimiserCalcEnvironment env = m_sample.Environment();
    // Both fields are set by hand, so the outcome does not depend on the prices and savings of the
    // sample.
    m_variant.Payback = 500;
    m_variant.NoPayback = true;
    const QString none = QStringLiteral("nem térül meg 500 éven belül");
    // Pins the wording itself and the place of the number in it; the checks below then compare
    // with this one string.
    ASSERT_EQ(Lang("IDS_OPTIMISERNOPAYBACK").arg(500), none);

    TListHeaderFormatCol column;
    column.ID = 3;
    column.Kind = 2;
    column.Precision = 5;
    column.Digits = 1;
    EXPECT_EQ(m_variant.GetColumnText(column, env), none);

    TPrintfStringStream rtf;
    m_variant.WriteRTF(rtf, m_rows, m_systems, m_base, env, true);
    const QString text = rtf.Text();
    EXPECT_TRUE(text.contains(Lang("ID_VARIATION17") + QStringLiteral(": ") + RtfUserText(none) + QStringLiteral("\\par ")))
        << text.toStdString();
    // Payback years are written with one decimal, so 500.0 would mean that the figure was printed
    // beside the sentence or in place of it. No clipboard writer is open yet, so the decimal sign
    // is still a point.
    EXPECT_FALSE(text.contains(QStringLiteral("500.0"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();

    TClipboardStream writer;
    // The set of used carriers belongs to the class and not to a variant. Clearing it keeps
    // carriers marked earlier from adding rows to this export.
    TBuildingVariation::ClearUsedEnergySources();
    EXPECT_TRUE(m_variant.WriteReport(writer, m_rows, m_systems, m_base, env, 0));
    // Row 17 holds the payback, and a variant written at position 0 has its figures in column 1.
    const TClipboardExcelCell *cell = CellAt(writer, 17, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Text, none);

    // A variant that pays back shows its years.
    m_variant.Payback = 356;
    m_variant.NoPayback = false;
    EXPECT_NE(m_variant.GetColumnText(column, env), none);
    TPrintfStringStream paid;
    m_variant.WriteRTF(paid, m_rows, m_systems, m_base, env, false);
    // The clipboard writer is still open: the description is written in the
    // document language's form, as every text made while a writer exists.
    ASSERT_TRUE(Languages().DocumentOutput());
    // With the writer open the decimal sign is a comma, so 356 years read 356,0.
    EXPECT_TRUE(paid.Text().contains(Lang("ID_VARIATION17") + QStringLiteral(": 356") + UserDecimalSeparator() +
                                     QStringLiteral("0 ") + Lang("ID_VARIATION18") + QStringLiteral("\\par ")))
        << paid.Text().toStdString();
    EXPECT_EQ(UserDecimalSeparator(), QLatin1Char(','));
    EXPECT_FALSE(paid.Text().contains(RtfUserText(none)));
}

TEST_F(OptimiserReportTest, TheGroupExportWritesTheTitleColumnAndOneBlockPerVariant)
{
    const OptimiserCalcEnvironment env = m_sample.Environment();
    TClipboardStream writer;
    TBuildingVariation::ClearUsedEnergySources();
    // Both variants mark their carriers before the first one is written, so that the title column
    // has a row for every carrier of the group.
    m_base.AddUsedEnergySources();
    m_variant.AddUsedEnergySources();
    int used = 0;
    for (int n = 0; n < TEnergyConsumption::SourceCount; ++n)
        used += TBuildingVariation::IsUsedEnergySource(n) ? 1 : 0;
    ASSERT_GT(used, 0);
    // The last argument is the position of the block: position 0 starts at column 1 and position 1
    // at column 5.
    EXPECT_TRUE(m_base.WriteReport(writer, m_rows, m_systems, m_base, env, 0));
    EXPECT_TRUE(m_variant.WriteReport(writer, m_rows, m_systems, m_base, env, 1));

    // One document head, then a page for the second variant.
    const QString rtf = writer.RtfPart.Text();
    EXPECT_EQ(rtf.count(QStringLiteral("\\page ")), 1);
    EXPECT_TRUE(rtf.contains(Lang("ID_VARIATION23") + QStringLiteral(": {\\b P(5,1)}")));

    // The title column: 21 fixed rows, the used carriers, the unique items,
    // an empty row and the heading of the changes.
    ASSERT_FALSE(Lang("IDS_VARIATIONBIFFTITLE+30").isEmpty());
    for (int n = 0; n <= 20; ++n)
        EXPECT_EQ(CellText(writer, n, 0), Lang(QStringLiteral("IDS_VARIATIONBIFFTITLE+%1").arg(n).toLatin1().constData()));
    // With two used carriers and no unique items this gives 23: row 23 stays empty and the changes
    // begin in row 24.
    int titleRows = 21 + used + int(BuildingConsumptionOf(m_base.WorkBuilding.EnergyConsumptions).UniqueItems.size());
    EXPECT_EQ(CellAt(writer, titleRows, 0), nullptr);
    const int changesRow = titleRows + 1;
    EXPECT_EQ(CellText(writer, changesRow, 0), Lang("IDS_VARIATIONBIFFTITLE+21"));

    // The reference in columns 1 and 2, the variant in 5 and 6.
    EXPECT_EQ(CellText(writer, 0, 1), QString());
    EXPECT_EQ(CellText(writer, 0, 5), QStringLiteral("P(5,1)"));
    EXPECT_EQ(CellAt(writer, 0, 6), nullptr);
    EXPECT_EQ(CellText(writer, 1, 6), Lang("IDS_VARIATIONBIFFTITLE+30"));
    const float q = m_variant.WorkBuilding.SpecificLoss[0], baseQ = m_base.WorkBuilding.SpecificLoss[0];
    // The first column of a block has the figure, the second its change in percent, which is 0 for
    // the reference against itself.
    EXPECT_EQ(CellText(writer, 2, 1), ExcelNumberText(baseQ));
    EXPECT_EQ(CellText(writer, 2, 2), ExcelNumberText(0));
    EXPECT_EQ(CellText(writer, 2, 5), ExcelNumberText(q));
    EXPECT_EQ(CellText(writer, 2, 6), ExcelNumberText((q - baseQ) / baseQ * 100));
    EXPECT_EQ(CellAt(writer, 5, 5), nullptr);
    EXPECT_EQ(CellText(writer, 12, 5), ExcelNumberText(m_variant.WorkBuilding.PrimerEnergy[0]));
    // The price of 100000 is exported in thousands.
    EXPECT_EQ(CellText(writer, 15, 5), ExcelNumberText(100));
    // The saving is scaled to thousands and the CO2 figure by a millionth. The same float factors
    // are used here so that the texts agree to the last digit.
    EXPECT_EQ(CellText(writer, 16, 5), ExcelNumberText(m_variant.AnnualSaving * 0.001f));
    EXPECT_EQ(CellAt(writer, 17, 1), nullptr); // the reference has no payback
    EXPECT_EQ(CellText(writer, 18, 5), ExcelNumberText(m_variant.CO2Reduction * 0.000001f));
    // Row 21 is the first one after the fixed rows 0 to 20. It belongs to a carrier, since at
    // least one is known to be used.
    EXPECT_EQ(CellAt(writer, 21, 5)->IsNumber, 1);

    // The change table: its heads, one row for the wall, nothing for the
    // reference's empty code; the cursor stands below the table.
    for (int c = 0; c < 3; ++c) {
        // The three heads are title texts 25 to 27, repeated in the block of each variant.
        EXPECT_EQ(CellText(writer, changesRow, 1 + c),
                  Lang(QStringLiteral("IDS_VARIATIONBIFFTITLE+%1").arg(25 + c).toLatin1().constData()));
        EXPECT_EQ(CellText(writer, changesRow, 5 + c), CellText(writer, changesRow, 1 + c));
    }
    EXPECT_EQ(CellAt(writer, changesRow + 1, 1), nullptr);
    EXPECT_EQ(CellText(writer, changesRow + 1, 5), m_rows[4].Name);
    EXPECT_EQ(CellText(writer, changesRow + 1, 6), QStringLiteral("Fal U0.18"));
    EXPECT_EQ(CellText(writer, changesRow + 1, 7), QStringLiteral("100"));
    // The heads stand in changesRow and the wall one row below, so the next free row is changesRow
    // + 2.
    EXPECT_EQ(writer.Row, changesRow + 2);
    EXPECT_EQ(writer.Column, 0);
}

// Neither token can be resolved: X has no row and alternative, and P(9,9) points into an empty row
// list. Each still moves the table down one row, so the cursor ends at changesRow + 3: one row for
// the heads and two left empty.
TEST(OptimiserReportCodes, AnIgnoredTokenSpendsAnEmptyRowOfTheChangeTable)
{
    OptimiserSampleProject sample(7);
    ASSERT_TRUE(sample.Ok());
    UseBaseLanguage();
    ASSERT_FALSE(Lang("IDS_VARIATIONBIFFTITLE+21").isEmpty());
    TBuildingVariation v;
    v.WorkBuilding.Assign(sample.House);
    v.Code = QStringLiteral("X;P(9,9)");
    const std::vector<OptimiserPanelItem> rows;
    const std::vector<OptimiserSystemItem> systems;
    TClipboardStream writer;
    TBuildingVariation::ClearUsedEnergySources();
    EXPECT_TRUE(v.WriteReport(writer, rows, systems, v, sample.Environment(), 0));
    // No carrier was marked after the clearing, so the title column has only its 21 fixed rows and
    // the unique items.
    const int changesRow = 21 + int(BuildingConsumptionOf(v.WorkBuilding.EnergyConsumptions).UniqueItems.size()) + 1;
    EXPECT_EQ(CellText(writer, changesRow, 0), Lang("IDS_VARIATIONBIFFTITLE+21"));
    EXPECT_EQ(CellAt(writer, changesRow + 1, 1), nullptr);
    EXPECT_EQ(CellAt(writer, changesRow + 2, 1), nullptr);
    EXPECT_EQ(writer.Row, changesRow + 3);
}
