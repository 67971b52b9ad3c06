/*
 * Builds one water heating system with known figures, writes its report into a string and searches
 * that string for rows and formulas. The section number passed to WriteReport asks for the whole
 * block with -1 or for one of three parts with 0 to 2. Mode, the norm in the project options and
 * the renewable switch decide which rows appear, and the tests vary these on an item that reads
 * its options through a pointer.
 */
#include "energy/systems/WaterHeatingEnergyItem.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

namespace {

// Context points at this object's own Options, so the fixture has to outlive the items built from
// it. A test can change the norm later and the item sees it.
struct WaterReportFixture {
    ScopedProgramState State;
    TProjektOptions Options;
    ProjectContext Context;
    WaterReportFixture()
    {
        Options.Energetic.EPBDCalculationNorm = 7;
        Context.ProjektOptions = &Options;
        RegisterEnergySystemKinds();
    }
};

TWaterHeatingEnergyItem ReportItem(const ProjectContext &context)
{
    TWaterHeatingEnergyItem w(context);
    w.Area = 100;
    w.qHMV = 30.004f;
    w.UserFlags = TWaterHeatingEnergyItem::UserQfv | TWaterHeatingEnergyItem::UserQft |
                  TWaterHeatingEnergyItem::UseCollector | TWaterHeatingEnergyItem::SimpleCollector;
    w.qfvDescription = QStringLiteral("Saját elosztási veszteség");
    w.qfv = 10;
    w.qft = 5;
    w.Ec = 0.5f;
    TStokerItem s;
    s.Type = TStokerItem::WaterHeating;
    s.UserDefined = 1;
    s.CkDescription = QStringLiteral("Kazán");
    s.EnergySourceType = 2;
    s.PrimerEnergyMultiplier = 1;
    s.Ck = 1.25f;
    s.qkv = 0.2f;
    w.Generators = {s};
    w.SimpleHMVCollector.Type = QStringLiteral("síkkolektor");
    w.SimpleHMVCollector.CoverRatio = 0.5f;
    w.SimpleHMVCollector.ElectricRequest = 60;
    return w;
}

QString Report(const TWaterHeatingEnergyItem &w, qint16 section, bool renewable = true)
{
    TPrintfStringStream stream;
    TEnergyReportOptions options;
    options.Renewable = renewable;
    options.ProjektOptions = w.Options();
    // WriteReport changes the section it is given; here that is this function's own copy, so the
    // caller's number stays as it was.
    w.WriteReport(stream, QString(), section, options);
    return stream.Text();
}

} // namespace

TEST(WaterHeatingReport, PartsMakeTheWholeBlock)
{
    WaterReportFixture f;
    const TWaterHeatingEnergyItem w = ReportItem(f.Context);
    qint16 whole = -1;
    TPrintfStringStream all;
    w.WriteReport(all, QString(), whole, TEnergyReportOptions{true, &f.Options});
    EXPECT_EQ(whole, 0);
    QString parts;
    for (qint16 n = 0; n < 3; ++n) {
        // WriteReport adds one to its section. Passing n itself would advance the loop twice and
        // skip a part.
        qint16 section = n;
        TPrintfStringStream stream;
        w.WriteReport(stream, QString(), section, TEnergyReportOptions{true, &f.Options});
        EXPECT_EQ(section, n + 1);
        parts += stream.Text();
    }
    EXPECT_EQ(parts, all.Text());
    const QString text = all.Text();
    // The simple collector's rows, and its electricity once in SE:
    // 0.2 + 60 / 100.
    EXPECT_TRUE(text.contains(QStringLiteral("ID_COLLECTOR0")));
    // 30.004 prints as 30, the losses of 10 and 5 percent as 0.1 and 0.05. Ck 1.25 with half the
    // need covered by the collector gives 0.625, and Ec 0.5 stands beside the 0.8 of electricity.
    EXPECT_TRUE(text.contains(QStringLiteral("30 * (1 + 0.1 + 0.05) * 0.625 + (0.5 + 0.8) * "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Saj\\u225?t eloszt\\u225?si vesztes\\u233?g"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("E{\\sub C}\\tab 0.50")));
    EXPECT_FALSE(text.contains(QStringLiteral("ID_WATERHEATINGENERGY6")));
    EXPECT_TRUE(text.contains(QStringLiteral("HMV sus")));
}

TEST(WaterHeatingReport, RulesAndOptionsChooseTheRows)
{
    WaterReportFixture f;
    TWaterHeatingEnergyItem w = ReportItem(f.Context);
    w.qHMV = 25.126f;
    w.TotalArea = 120;
    EXPECT_TRUE(Report(w, -1).contains(QStringLiteral("25.13 * (1 + ")));
    EXPECT_TRUE(Report(w, -1).contains(QStringLiteral("ID_WATERHEATINGENERGY6")));
    EXPECT_FALSE(Report(w, -1, false).contains(QStringLiteral("HMV sus")));
    // Under the rules it is set up for.
    w.Mode = 1;
    f.Options.Energetic.EPBDCalculationNorm = 8;
    const QString newer = Report(w, -1);
    EXPECT_FALSE(newer.contains(QStringLiteral(" * (1 + ")));
    EXPECT_FALSE(newer.contains(QStringLiteral("E{\\sub C}\\tab")));
    EXPECT_TRUE(newer.contains(QStringLiteral("w{\\sub HMV,sz"))) << newer.toStdString();
    // Under these rules the last part is the consumption table and nothing else, so it must equal
    // the table rendered alone.
    EXPECT_EQ(Report(w, 2), [&] {
        TPrintfStringStream table;
        w.EnergyConsumptions.WriteTableReport(table, Tr(QStringLiteral("IDS_WATERHEATINGENERGYSYSTEMINDEX")));
        return table.Text();
    }());
}

// A loss row neither chosen from its list nor typed has no line on paper:
// no empty line where its text would stand. The typed one keeps its text.
TEST(WaterHeatingReport, ALossRowNotChosenPrintsNoEmptyLine)
{
    WaterReportFixture f;
    TWaterHeatingEnergyItem w = ReportItem(f.Context);
    // Without this flag the row's text depends on qftType, where -1 means no entry is chosen.
    // UserQfv stays set, so that row still prints its typed text.
    w.UserFlags &= ~TWaterHeatingEnergyItem::UserQft;
    w.qftType = -1;
    w.EcType = -1;
    // Renders the same resource with an empty text, which gives the exact string a blank row would
    // leave in the report.
    const auto emptyLine = [](int n) {
        TPrintfStringStream line;
        line.WriteResourceText(n, QString());
        return line.Text();
    };
    const QString older = Report(w, -1);
    EXPECT_TRUE(older.contains(QStringLiteral("Saj\\u225?t eloszt\\u225?si vesztes\\u233?g")));
    EXPECT_FALSE(older.contains(emptyLine(4057))) << older.toStdString();
    w.Mode = 1;
    f.Options.Energetic.EPBDCalculationNorm = 8;
    const QString newer = Report(w, -1);
    for (int n : {4057, 4065})
        EXPECT_FALSE(newer.contains(emptyLine(n))) << n << newer.toStdString();
}
