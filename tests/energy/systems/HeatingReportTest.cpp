/*
 * Checks the RTF text that a heating system writes into the energy report, under the older rules
 * (norm 3) and the 2023 rules (norm 8). The fixture builds one example item, runs it through
 * CalculateForZone and passes it to WriteReport along with a section counter that is both input
 * and output. The tests then search the text for pieces that must or must not be there, and check
 * how far the counter has moved.
 */
#include "energy/systems/HeatingEnergyItem.h"

#include "core/BuiltinLanguage.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "climate/ClimateReports.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

namespace {

class HeatingReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureBuiltinLanguage(Languages());
        RegisterEnergySystemKinds();
        RegisterClimateReportTemplates();
        Options.Energetic.EPBDCalculationNorm = 3;
        Options.SetEnergySourceEsus(0, 0.1f);
    }

    // The worked example of the older rules, calculated.
    THeatingEnergyItem Example() const
    {
        THeatingEnergyItem h{ProjectContext{}};
        h.Description = QStringLiteral("Első sor\nMásodik sor // nem nyomtatjuk");
        // The flags mark these four values as typed by the user, so the 2, 3, 1 and 1 below stand
        // without any choice from the lists.
        h.UserFlags = THeatingEnergyItem::UserQfh | THeatingEnergyItem::UserQfv | THeatingEnergyItem::UserQft |
                      THeatingEnergyItem::UserEfsz;
        h.qfh = 2;
        h.qfv = 3;
        h.qft = 1;
        h.Efsz = 1;
        h.Eft = 0.5f;
        h.qfhDescription = QStringLiteral("saját szabályozás");
        TStokerItem s;
        s.Type = TStokerItem::Heating;
        s.UserDefined = 1;
        s.CkDescription = QStringLiteral("Olajkazán");
        s.Share = 1;
        s.Ck = 1.1f;
        s.qkv = 0.5f;
        s.EnergySourceType = 3;
        h.Stokers = {s};
        h.CalculateForZone(100, 100, 100, &Options);
        return h;
    }

    // The counter is a reference because WriteReport advances it by one even when it writes
    // nothing: 1 becomes 2 with an empty text. A caller that wants the same section twice has to
    // reset it.
    QString Report(const THeatingEnergyItem &h, qint16 &section, bool renewable = true) const
    {
        TPrintfStringStream stream;
        h.WriteReport(stream, QStringLiteral("1. ütem"), section, TEnergyReportOptions{renewable, &Options});
        return stream.Text();
    }

    // GoogleTest builds a new fixture for each test, so a test may change Options without
    // affecting the next one.
    ScopedProgramState m_programState;
    TProjektOptions Options;
};

} // namespace

TEST_F(HeatingReportTest, OlderRulesFillInTheFormula)
{
    const THeatingEnergyItem h = Example();
    qint16 section = -1;
    const QString text = Report(h, section);
    EXPECT_EQ(section, 0);
    EXPECT_TRUE(text.contains(QLatin1String(" (1. "))) << text.toStdString();
    // Searched only up to the ő, because letters outside ASCII are written as RTF escapes;
    // "Olajkaz" below stops before its á for the same reason.
    EXPECT_TRUE(text.contains(QLatin1String("Els")));
    EXPECT_FALSE(text.contains(QLatin1String("nem nyomtatjuk")));
    // The first bracket is the demand of 100 plus qfh, qfv and qft, times Ck; the second is Efsz,
    // Eft and qkv, times 2.5. That is 106 * 1.1 + 2 * 2.5 = 116.6 + 5 = 121.6, the bold total
    // expected next.
    EXPECT_TRUE(text.contains(QLatin1String("(100 + 2 + 3 + 1) * 1.1 + (1 + 0.5 + 0.5) * 2.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("{\\b 121.60}")));
    EXPECT_TRUE(text.contains(QLatin1String("Olajkaz")));
    EXPECT_FALSE(text.contains(QLatin1String("{\\sub R}"))); // no total area
    EXPECT_FALSE(text.contains(QLatin1String("#ID_")));
    // Renewable documentation off: no E_F sus formula.
    qint16 again = -1;
    EXPECT_FALSE(Report(h, again, false).contains(QLatin1String("F sus")));
    again = -1;
    EXPECT_TRUE(Report(h, again, true).contains(QLatin1String("F sus")));
}

TEST_F(HeatingReportTest, SectionsAndThe2023Rules)
{
    THeatingEnergyItem h = Example();
    qint16 section = 1;
    EXPECT_TRUE(Report(h, section).isEmpty()); // no bivalence marked for printing
    EXPECT_EQ(section, 2);
    h.Mode = 1;
    h.SystemType = 2;
    h.RegPartTypes[0] = 3;
    h.TotalArea = 250;
    // Calculated while the norm is still 3. Report passes the address of Options, so the change to
    // 8 that follows takes effect in the text without another calculation.
    h.CalculateForZone(100, 100, 100, &Options);
    // Reported under the rules it is set up for.
    Options.Energetic.EPBDCalculationNorm = 8;
    section = 2;
    const QString text = Report(h, section);
    EXPECT_EQ(section, 3);
    EXPECT_TRUE(text.contains(RtfUserText(Tr(QStringLiteral("IDS_SYSTEMTYPE+2")))));
    EXPECT_TRUE(text.contains(QLatin1String("250.0")));
    EXPECT_TRUE(text.contains(QLatin1String("1.089")));
    EXPECT_TRUE(text.contains(Tr(QStringLiteral("ID_CONSUMPTIONTABLEITEM1"))));
    EXPECT_TRUE(text.contains(QLatin1String("E{\\sub F,nren,fajl}")));
    qint16 other = 7;
    EXPECT_TRUE(Report(h, other).isEmpty());
    EXPECT_EQ(other, 8);
}

// A loss row neither chosen from its list nor typed has no line on paper
// (the report's note names it): no empty line where its text would stand,
// under either rule set. A chosen row and a typed one keep theirs.
TEST_F(HeatingReportTest, ALossRowNotChosenPrintsNoEmptyLine)
{
    // Renders the line as it would look with nothing filled in, so the search follows the wording
    // of the loaded language. An empty rendering could not hide a fault: contains() is true for an
    // empty string, and the checks below would fail.
    const auto emptyLine = [](int n) {
        TPrintfStringStream line;
        line.WriteResourceText(n, QString());
        return line.Text();
    };
    THeatingEnergyItem h = Example();
    h.UserFlags = THeatingEnergyItem::UserQfh; // the others from their lists, none chosen
    h.qfvType = h.qftType = h.EfszType = -1;
    qint16 section = -1;
    const QString older = Report(h, section);
    EXPECT_TRUE(older.contains(QLatin1String("saj\\u225?t szab\\u225?lyoz\\u225?s"))) << older.toStdString();
    for (int n : {4005, 4007, 4010})
        EXPECT_FALSE(older.contains(emptyLine(n))) << n << older.toStdString();

    h.Mode = 1;
    h.SystemType = 4; // a regulation of the user's, without a text
    h.RegDescription.clear();
    Options.Energetic.EPBDCalculationNorm = 8;
    section = -1;
    const QString newer = Report(h, section);
    for (int n : {4005, 4007, 4010})
        EXPECT_FALSE(newer.contains(emptyLine(n))) << n << newer.toStdString();
}
