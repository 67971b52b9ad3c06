/*
 * Checks the texts that a TGridModel and its parts give for list rows, U-value formulas and
 * reports. The row and formula tests work on an L-junction that has been through Calculate, and
 * tables of cases compare whole rows or lines. The expected words are English, so the fixture
 * selects that interface language before each test; it also resets the default locale afterwards,
 * because the report test changes it. The last test loads the two language files directly and
 * looks up numbered keys in them.
 */
#include "LJunction.h"

#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstdlib>
#include <functional>

namespace {

class GridModelTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SelectEnglishUserInterface(true)); }
    // Runs after a failed assertion too, so a Hungarian default locale cannot leak into later
    // tests of the same process.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    ScopedProgramState m_programState;
};

// A layout of the columns by ID in display order; a negative ID stands for
// a hidden column of that ID.
TListHeaderFormat Layout(std::initializer_list<int> ids)
{
    TListHeaderFormat format;
    // ID 0 cannot be hidden this way, as -0 is 0.
    for (int id : ids)
        format.AddColumn(qint16(std::abs(id))).Visible = id >= 0;
    for (TListHeaderFormatCol &c : format.Columns) {
        c.Kind = 2;
        c.Precision = 4;
        // With ShowZero off a zero value appears as "-".
        c.ShowZero = false;
    }
    return format;
}

TGridModel CalculatedJunction()
{
    TGridModel m = LJunctionModel();
    // The U value shown in the section's row comes from this calculation; the L-junction itself
    // sets none.
    EXPECT_TRUE(m.Calculate());
    return m;
}

} // namespace

TEST_F(GridModelTextsTest, ListRowsFollowTheShownColumns)
{
    const TGridModel m = CalculatedJunction();
    // Gives the "-" in the third case. Layout({0, -1, 3, 1}) has column 1 twice: hidden, where it
    // leaves no sub-item, and shown, where it gives "Outside". The "-" between is column 3, the
    // alpha of 0.
    TGMBorderCondition zero = m.BorderConditions[0];
    zero.alpha = 0;
    struct Case {
        const char *what;
        std::function<void(TListItem &, const TListHeaderFormat &)> fill;
        TListHeaderFormat format;
        QString caption;
        QStringList subItems;
    };
    // The first shown column goes to Caption and the rest to SubItems in display order. An unknown
    // ID still takes its place with an empty text, so later columns stay under their headings. The
    // lambdas hold m and zero by reference, so both must outlive this list.
    const std::vector<Case> cases = {
        {"condition, name and alpha only",
         [&](TListItem &i, const TListHeaderFormat &f) { m.BorderConditions[0].FillListItem(i, f); }, Layout({0, 3}),
         QStringLiteral("külső"), {QStringLiteral("25")}},
        {"condition, every column, alpha first",
         [&](TListItem &i, const TListHeaderFormat &f) { m.BorderConditions[1].FillListItem(i, f); },
         Layout({3, 0, 1, 2}), QStringLiteral("8"), {QStringLiteral("belső"), QStringLiteral("Inside"), QStringLiteral("20")}},
        {"condition, a hidden column and a zero",
         [&](TListItem &i, const TListHeaderFormat &f) { zero.FillListItem(i, f); }, Layout({0, -1, 3, 1}),
         QStringLiteral("külső"), {QStringLiteral("-"), QStringLiteral("Outside")}},
        {"condition, an unknown ID",
         [&](TListItem &i, const TListHeaderFormat &f) { m.BorderConditions[2].FillListItem(i, f); }, Layout({0, 7, 1}),
         QStringLiteral("Neumann"), {QString(), QStringLiteral("Adiabatic")}},
        {"area, every column",
         [&](TListItem &i, const TListHeaderFormat &f) { m.Areas[1].FillListItem(i, f); }, Layout({0, 1, 2}),
         QStringLiteral("Beton"), {QStringLiteral("1.55"), QStringLiteral("Hatch")}},
        {"area, hatch column first",
         [&](TListItem &i, const TListHeaderFormat &f) { m.Areas[0].FillListItem(i, f); }, Layout({2, 0, 3}),
         QStringLiteral("Hatch"), {QStringLiteral("Falazat"), QString()}},
    };
    for (const Case &c : cases) {
        TListItem item;
        c.fill(item, c.format);
        EXPECT_EQ(item.Caption, c.caption) << c.what;
        EXPECT_EQ(item.SubItems, c.subItems) << c.what;
    }
}

TEST_F(GridModelTextsTest, USectionRowAndFormula)
{
    const TGridModel m = CalculatedJunction();
    TListItem item;
    // An old sub-item shows whether FillListItem replaces the list or adds to it.
    item.SubItems << QStringLiteral("old");
    m.UValues[0].FillListItem(item);
    // 1 / (1/8 + 1/25 + 0.3/0.5) = 1.307...; the wall is 0.3 m thick and
    // cut along 0.2 m of its inside face.
    EXPECT_EQ(item.Caption, QStringLiteral("1.307"));
    EXPECT_EQ(item.SubItems, QStringList{QStringLiteral("0.2")});

    const auto section = [&](qint16 first, qint16 second, std::vector<TGMULayer> layers) {
        TGMU u = m.UValues[0];
        u.BorderConditions[0] = first;
        u.BorderConditions[1] = second;
        u.Layers = std::move(layers);
        return u;
    };
    struct Case {
        TGMU u;
        const char *line;
    };
    // A condition that cannot be looked up (-1 or 9) drops out of the sum, but a layer's " + " is
    // written whatever stands before it, hence "( + 0.3 / 0.5)". A layer with an unknown area (5)
    // or edge (99) gives an empty text and keeps its plus. TGMULayer(6, 1) is edge 5-6, 300 mm
    // long, in concrete: 0.3 / 1.55.
    const std::vector<Case> cases = {
        {section(1, 0, {TGMULayer(1, 0)}), "U = 1 / (1 / 8 + 1 / 25 + 0.3 / 0.5)"},
        {section(-1, 9, {TGMULayer(1, 0)}), "U = 1 / ( + 0.3 / 0.5)"},
        {section(2, 0, {TGMULayer(1, 0)}), "U = 1 / ( + 1 / 25 + 0.3 / 0.5)"},        // adiabatic: alpha 0
        {section(1, -1, {TGMULayer(1, 0), TGMULayer(6, 1)}), "U = 1 / (1 / 8 + 0.3 / 0.5 + 0.3 / 1.55)"},
        {section(1, 0, {TGMULayer(1, 5), TGMULayer(99, 0)}), "U = 1 / (1 / 8 + 1 / 25 +  + )"},
        {section(1, 0, {}), "U = 1 / (1 / 8 + 1 / 25)"},
    };
    for (const Case &c : cases) {
        // The line already present shows that FormulaText appends.
        QStringList lines{QStringLiteral("before")};
        c.u.FormulaText(lines, m.Edges, m.BorderConditions, m.Areas);
        EXPECT_EQ(lines, (QStringList{QStringLiteral("before"), QString::fromLatin1(c.line)})) << c.line;
    }
    TGMArea noConductivity = m.Areas[0];
    noConductivity.HeatConditionFactor = 0;
    // Conductivity 0 gives an empty text in place of a division by zero.
    EXPECT_EQ(TGMULayer(1, 0).ResistanceText(m.Edges, {noConductivity}), QString());
}

TEST_F(GridModelTextsTest, ReportLinesInTheUsersDecimalSeparator)
{
    TGridModel m;
    m.xDistances = {30, 12.5f, 30};
    m.yDistances = {20};
    const QString pard = QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\ri4600\\lang1038 ");
    struct Case {
        QLocale locale;
        QString columns;
    };
    // The same widths under two default locales: 12.5 becomes 12,5, while the list separator stays
    // "; ".
    for (const Case &c : {Case{QLocale::c(), QStringLiteral("30; 12.5; 30")},
                          Case{QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("30; 12,5; 30")}}) {
        QLocale::setDefault(c.locale);
        TPrintfStringStream rtf;
        rtf.NoteMissingTemplates = true;
        m.WriteReport(rtf, true);
        EXPECT_EQ(rtf.Text(), pard + QStringLiteral("Grid column widths: ") + c.columns + QStringLiteral(" cm\\par \r\n") +
                                  pard + QStringLiteral("Grid row heights: 20 cm\\par \r\n"));
        TPrintfStringStream plain;
        plain.PlainText = true;
        plain.NoteMissingTemplates = true;
        m.WriteReport(plain, false);
        EXPECT_EQ(plain.Text(), QString()) << "the plain report has no lines of the model";
    }
    TGridModel rowsOnly;
    rowsOnly.yDistances = {7};
    TPrintfStringStream rtf;
    // Without column widths their line is left out. The default locale is still the Hungarian one
    // from the loop, which makes no difference to the whole number 7.
    rowsOnly.WriteReport(rtf, true);
    EXPECT_EQ(rtf.Text(), pard + QStringLiteral("Grid row heights: 7 cm\\par \r\n"));
}

TEST_F(GridModelTextsTest, TextsInBothLanguages)
{
    for (const char *file : {"English.xml", "Magyar.xml"}) {
        XmlDocument doc;
        // KV_RESOURCES must be a string literal, as it is joined to the literal beside it at
        // compile time.
        ASSERT_TRUE(doc.LoadFile(QStringLiteral(KV_RESOURCES "/languages/") + QLatin1String(file))) << file;
        // A new object for each file, so a text missing in one language cannot be covered by the
        // other.
        TLanguage language;
        ASSERT_TRUE(language.ReadXML(doc.DocumentElement())) << file;
        for (int n = 0; n <= 3; ++n)
            EXPECT_FALSE(language.GetText(QStringLiteral("IDS_AGROSBORDERCONDITIONTYPE+%1").arg(n)).isEmpty())
                << file << n;
        for (int n = 4; n <= 5; ++n)
            EXPECT_FALSE(language.GetText(QStringLiteral("ID_AGROS%1").arg(n)).isEmpty()) << file << n;
    }
}
