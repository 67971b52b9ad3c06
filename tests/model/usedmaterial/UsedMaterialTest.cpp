// The bill of materials on its own: merging and order, the output cursor,
// the cost-estimate file and the clipboard table.

#include "model/usedmaterial/UsedMaterial.h"

#include "core/ClipboardStream.h"
#include "core/ListHeaderFormat.h"
#include "devicedb/items/ItemListDBItem.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "platform/CodePage.h"
#include "reports/columns/ColumnFormat.h"
#include "support/TestSupport.h"

#include <QFile>

#include <algorithm>
#include <tuple>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The expected texts below are literal English, such as "pcs" and "no cost-estimate code", so the
// constructor selects the languages before each test body runs.
class UsedMaterialBillTest : public ::testing::Test {
protected:
    UsedMaterialBillTest()
    {
        EXPECT_TRUE(SelectEnglishUserInterface(true));
        // The clipboard's texts come in the document language.
        Languages().SelectSecondLanguage(QStringLiteral("English"));
    }

    // As a member it is constructed before the constructor's body selects the languages, and it
    // lives until the test object is destroyed.
    ScopedProgramState m_state;
};

// Builds one bill line from UTF-8 literals, with the same catalogue name on each. The estimate
// code is not a constructor argument and is assigned afterwards, so a line made without one keeps
// an empty code.
TUsedMaterialItem BillLine(qint32 type, const char *name, float quantity, const char *unit = "m",
                           const char *code = "")
{
    TUsedMaterialItem line(type, QString::fromUtf8(name), QStringLiteral("Katalógus"), quantity,
                           QString::fromUtf8(unit));
    line.EstimateCode = QString::fromUtf8(code);
    return line;
}

TEST_F(UsedMaterialBillTest, EqualLinesMergeAndTheBillSortsByTypeThenCodeUnits)
{
    TUsedMaterial bill;
    // The protocol: the code is set only when a new line was appended.
    const auto add = [&](const TUsedMaterialItem &line, const char *code) {
        // AddItem returns false when it merged the line into an earlier one. Setting the code
        // anyway would write "ignored" over "R-22", which belongs to the last line at that moment.
        if (bill.AddItem(line))
            bill.SetLastItemEstimateCode(QString::fromUtf8(code));
    };
    add(BillLine(1, "22/600", 1, "db"), "R-22");
    add(BillLine(1, "22/600", 1, "db"), "ignored");
    add(BillLine(3, "22/600", 2.5f), "C-1");       // same name, other type: apart
    // The unit takes no part in the comparison of lines: 4 "db" and 1.5 "m" become 5.5, and the
    // first line's unit and code are kept.
    add(BillLine(3, "Cső", 4, "db"), "C-2");       // merged below with another unit
    add(BillLine(3, "Cső", 1.5f, "m"), "ignored");
    add(BillLine(3, "cső", 1, "m"), "C-3");        // letter case counts
    add(BillLine(3, "Bcső", 1, "m"), "C-4");
    // A null line adds nothing and returns false, so it does not disturb the count checked below.
    EXPECT_FALSE(bill.AddItem(nullptr));
    bill.Finish(nullptr);

    struct Expected {
        qint32 type;
        const char *name;
        float quantity;
        const char *unit;
        const char *code;
    };
    // Seven added lines leave five. Type decides first, so the "22/600" of type 1 leads; within
    // type 3 the digit comes before "B", "B" before "C", and capital "C" before small "c", as
    // their code units do.
    const Expected expected[] = {
        {1, "22/600", 2, "db", "R-22"}, {3, "22/600", 2.5f, "m", "C-1"}, {3, "Bcső", 1, "m", "C-4"},
        {3, "Cső", 5.5f, "db", "C-2"},  {3, "cső", 1, "m", "C-3"},
    };
    ASSERT_EQ(bill.Count(), qint32(std::size(expected)));
    for (int i = 0; i < bill.Count(); ++i) {
        const TUsedMaterialItem &line = bill.GetItem(i);
        EXPECT_EQ(line.Type, expected[i].type) << i;
        EXPECT_EQ(line.Name, QString::fromUtf8(expected[i].name)) << i;
        EXPECT_FLOAT_EQ(line.Quantity, expected[i].quantity) << i;
        EXPECT_EQ(line.Unit, QString::fromUtf8(expected[i].unit)) << i;
        EXPECT_EQ(line.EstimateCode, QString::fromUtf8(expected[i].code)) << i;
    }
}

// A piece list named by its "@" code, with its entries (type, name,
// quantity, unit, code).
std::unique_ptr<ItemListDBItem> BillPieceList(const char *name,
                                              std::initializer_list<std::tuple<qint16, const char *, float, const char *, const char *>> entries)
{
    auto list = std::make_unique<ItemListDBItem>(QString::fromUtf8(name), QStringLiteral("Tétellisták"));
    for (const auto &[type, entryName, quantity, unit, code] : entries) {
        ItemListSubItem e;
        e.Type = type;
        // Name and unit are stored under "hun" only, although the fixture selects English. The
        // expansion test therefore also relies on the Hungarian text being found when there is no
        // English one.
        e.Name.SetText(QStringLiteral("hun"), QString::fromUtf8(entryName));
        e.Quantity = quantity;
        e.DimensionString.SetText(QStringLiteral("hun"), QString::fromUtf8(unit));
        e.EstimateCode = QString::fromUtf8(code);
        list->Entries.push_back(e);
    }
    return list;
}

TEST_F(UsedMaterialBillTest, PieceListsGiveTheirEntriesTimesTheLinesQuantity)
{
    // Stands in for the catalogue: each call builds a fresh list that the caller owns, and null
    // means that no list has this name.
    const auto find = [](const QString &name) -> std::unique_ptr<ItemListDBItem> {
        // The second entry has no name and carries another list's code, so it is itself expanded
        // and never shows up in the finished bill.
        if (name == QStringLiteral("@Szett"))
            return BillPieceList("@Szett", {{4, "Szelep", 2, "", "SZ"}, {7, "", 1, "", "@Belső"}});
        if (name == QStringLiteral("@Belső"))
            return BillPieceList("@Belső", {{8, "Könyök", 4, "", "K"}});
        if (name == QStringLiteral("@Kör"))
            return BillPieceList("@Kör", {{4, "Kör", 1, "", "@Kör"}});
        return nullptr;
    };
    TUsedMaterial bill;
    // The quantity multiplies through both levels: 3 x 2 gives 6 "Szelep", and 3 x 1 x 4 gives 12
    // "Könyök".
    bill.AddItem(BillLine(1, "22/600", 3, "db", "@Szett"));
    bill.AddItem(BillLine(3, "Cső", 2, "m", "@Nincs"));
    bill.ExpandPieceLists(find);
    struct Expected {
        qint32 type;
        const char *name;
        float quantity;
        const char *code;
    };
    // The "@Szett" line gives way to its entries, the second list's in a
    // further pass; a code that names no list stays; an entry without a
    // name takes the line's.
    const Expected expected[] = {{3, "Cső", 2, "@Nincs"}, {4, "Szelep", 6, "SZ"}, {8, "Könyök", 12, "K"}};
    // Finish is not called in this test, so the lines are sorted by hand to make the comparison by
    // index independent of where the expansion puts new entries.
    std::sort(bill.Items.begin(), bill.Items.end());
    ASSERT_EQ(bill.Count(), qint32(std::size(expected)));
    for (int i = 0; i < bill.Count(); ++i) {
        EXPECT_EQ(bill.GetItem(i).Type, expected[i].type) << i;
        EXPECT_EQ(bill.GetItem(i).Name, QString::fromUtf8(expected[i].name)) << i;
        EXPECT_FLOAT_EQ(bill.GetItem(i).Quantity, expected[i].quantity) << i;
        EXPECT_EQ(bill.GetItem(i).EstimateCode, QString::fromUtf8(expected[i].code)) << i;
        // The entries bring no catalogue name in this helper; the new lines have that of the line
        // they replaced.
        EXPECT_EQ(bill.GetItem(i).CatalogueName, QStringLiteral("Katalógus")) << i;
    }
    EXPECT_EQ(bill.GetItem(1).Unit, QStringLiteral("pcs")) << "an entry without a unit counts pieces";
    EXPECT_TRUE(bill.PieceListCycles.isEmpty());

    // A list that names itself ends, with the line left and the chain said.
    TUsedMaterial cycle;
    cycle.AddItem(BillLine(1, "R", 1, "db", "@Kör"));
    cycle.ExpandPieceLists(find);
    // The self-naming list must neither loop nor lose material, so exactly the one line with its
    // code is left.
    ASSERT_EQ(cycle.Count(), 1);
    EXPECT_EQ(cycle.GetItem(0).EstimateCode, QStringLiteral("@Kör"));
    ASSERT_EQ(cycle.PieceListCycles.size(), 1);
    EXPECT_TRUE(cycle.PieceListCycles[0].contains(QStringLiteral("@Kör > @Kör"))) << cycle.PieceListCycles[0].toStdString();
}

TEST_F(UsedMaterialBillTest, TheCursorVisitsTheChosenLinesAndStaysAtTheEnd)
{
    TUsedMaterial empty;
    empty.Finish(nullptr);
    // With no lines at all, both calls answer null.
    EXPECT_EQ(empty.NextSelected(), nullptr);
    EXPECT_EQ(empty.CurrentItem(), nullptr);

    TUsedMaterial bill;
    for (const char *name : {"a", "b", "c"})
        bill.AddItem(BillLine(3, name, 1));
    bill.Finish(nullptr);
    EXPECT_EQ(bill.SelectedCount(), 0);
    // Lines are chosen after Finish, because the indexes refer to the finished order. Leaving out
    // the middle one shows that the cursor skips it.
    bill.Items[0].Selected = true;
    bill.Items[2].Selected = true;
    EXPECT_EQ(bill.SelectedCount(), 2);
    const TUsedMaterialItem *first = bill.NextSelected();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, QStringLiteral("a"));
    // This compares addresses: the cursor hands out the bill's own line, not a copy. The pointer
    // is used again after Rewind, so Items must not change in between.
    EXPECT_EQ(bill.CurrentItem(), first);
    const TUsedMaterialItem *second = bill.NextSelected();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name, QStringLiteral("c"));
    EXPECT_EQ(bill.NextSelected(), nullptr);
    // The repeated call shows that the cursor does not wrap round; only Rewind makes it start
    // again at "a".
    EXPECT_EQ(bill.NextSelected(), nullptr);
    EXPECT_EQ(bill.CurrentItem(), nullptr);
    bill.Rewind();
    EXPECT_EQ(bill.NextSelected(), first);
}

TEST_F(UsedMaterialBillTest, QuantitiesAreWrittenWithSixSignificantDigits)
{
    // 1234567 has seven digits and is rounded to 1,23457E6, with neither a plus sign nor a padded
    // exponent. 0.00005 stays in plain notation, where printf's %g would already switch to an
    // exponent, while 0.000001 does switch.
    const std::pair<float, const char *> cases[] = {
        {12.5f, "12,5"}, {2, "2"}, {0.1f, "0,1"}, {0, "0"}, {1234567, "1,23457E6"}, {0.000001f, "1E-6"},
        {0.00005f, "0,00005"}, {86, "86"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(EstimateQuantityText(value, QLatin1Char(',')), QString::fromUtf8(text)) << value;
}

TEST_F(UsedMaterialBillTest, TheEstimateFileHoldsTheHeadingAndTheChosenLinesInAnsi)
{
    TUsedMaterial bill;
    bill.AddItem(BillLine(3, "Acélcső DN20", 12.5f, "m", "C-20"));
    bill.AddItem(BillLine(4, "Szelep \"Ő\"", 2, "db", ""));
    bill.AddItem(BillLine(7, "Könyök", 3, "db", "K;1"));
    bill.Finish(nullptr);
    bill.SelectAll();
    // Types 3, 4 and 7 keep their order in Finish, so index 2 is "Könyök". Its code, which
    // contains the separator, therefore stays out of the file.
    bill.Items[2].Selected = false;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.csvep"));
    QString error;
    ASSERT_TRUE(bill.WriteEstimateFile(file, QLatin1Char(','), &error)) << error.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The name keeps its quote and its Hungarian letter in windows-1250;
    // the line without a code starts with its separator.
    const QByteArray expected = CodePage::Encode(CodePage::Id::Windows1250,
                                                 QStringLiteral("Költségvetés azonosító;Mennyiség;Mértékegység;Megnevezés\r\n"
                                                                "C-20;12,5;m;\"Acélcső DN20\"\r\n"
                                                                ";2;db;\"Szelep \"Ő\"\"\r\n"));
    // Comparing raw bytes also fixes the line ends as CR LF, the comma in 12,5 and the single-byte
    // encoding.
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.indexOf("\xEF\xBB\xBF"), -1);

    // A file that cannot be made says why, and leaves nothing.
    bill.Rewind();
    // The parent folders do not exist, and writing does not create them.
    EXPECT_FALSE(bill.WriteEstimateFile(dir.filePath(QStringLiteral("no/such/folder/x.csvep")), QLatin1Char(','), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(UsedMaterialBillTest, ALineWithoutCodeIsMarkedInTheReportAndTheRtfButEmptyInTheSpreadsheet)
{
    TUsedMaterial bill;
    bill.AddItem(BillLine(3, "Cső DN15", 4, "m", "C-15"));
    bill.AddItem(BillLine(3, "Cső DN20", 12.5f, "m", ""));
    bill.AddItem(BillLine(4, "Szelep", 2, "db", "SZ"));
    bill.Finish(nullptr);
    bill.SelectAll();

    TListHeaderFormat format;
    ASSERT_TRUE(LoadFromResource(format, QStringLiteral("UsedMaterialsTableTitle")));
    ASSERT_EQ(format.ColumnCount(), 4);
    QStringList cells;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        // The starting text would remain in a cell whose column GetColumnText does not fill, and
        // so make the comparison fail.
        QString text = QStringLiteral("unchanged");
        bill.GetItem(1).GetColumnText(*format.GetColumn(p), text);
        cells << text;
    }
    // The report joins quantity and unit in one column, "12.5 m", whereas the RTF table below
    // keeps them in two cells.
    EXPECT_EQ(cells, (QStringList{QStringLiteral("Cső DN20"), QStringLiteral("Katalógus"),
                                  QStringLiteral("no cost-estimate code"), QStringLiteral("12.5 m")}));

    TClipboardStream stream(false, false);
    bill.WriteToClipboard(stream);
    const ClipboardData data = stream.Render(0);
    QByteArray rtf;
    QByteArray sheet;
    // The parts are told apart by their content, so the test does not depend on the names of the
    // clipboard formats.
    for (const auto &[format, bytes] : data.Parts) {
        if (bytes.startsWith("{\\rtf"))
            rtf = bytes;
        if (bytes.contains("Workbook"))
            sheet = bytes;
    }
    ASSERT_FALSE(rtf.isEmpty()) << data.Formats().join(QLatin1Char(',')).toStdString();
    ASSERT_FALSE(sheet.isEmpty()) << data.Formats().join(QLatin1Char(',')).toStdString();
    // RTF gives each cell's right edge in twips, 1440 to the inch: edges at 2, 4, 5 and 6 inches
    // make columns 2, 2, 1 and 1 inch wide.
    EXPECT_TRUE(rtf.contains("\\cellx2880\\cellx5760\\cellx7200\\cellx8640"));
    EXPECT_TRUE(rtf.contains("Cost-estimate code\\cell "));
    EXPECT_EQ(rtf.count("\\row"), 4); // the title row and three lines
    EXPECT_TRUE(rtf.contains("no cost-estimate code\\cell 12.5\\cell m\\cell \\row"));
    EXPECT_FALSE(rtf.contains('#')) << "every mark of the template is replaced";
    // As in the RTF, these are the title row and three lines, so the line without a code is not
    // dropped here either.
    EXPECT_EQ(sheet.count("<Row"), 4);
    EXPECT_TRUE(sheet.contains("Cost-estimate code"));
    EXPECT_FALSE(sheet.contains("no cost-estimate code"));
}

} // namespace
