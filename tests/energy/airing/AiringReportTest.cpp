// The ventilation system's report block: its lines and trails under both
// rule sets, and the block through the report frame into a PDF.
#include "support/ReportTestSupport.h"

#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"

#include "core/BuiltinLanguage.h"
#include "core/FloatFormat.h"
#include "core/HungarianLocale.h"
#include "core/PrintfStringStream.h"
#include "reports/RtfPrint.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"

namespace {

// One block of RTF at the start of the report.
class AiringBlockReport : public TBReport {
public:
    explicit AiringBlockReport(const QString &block) : TBReport(nullptr, nullptr, {20, 20, 15, 20}), m_block(block) {}
    bool NextItem() override
    {
        // State 1 marks the block as still to be loaded; PrintSection moves it on to 2 once the
        // RTF is filled.
        ++ItemIndex;
        ItemState = 1;
        return false;
    }
    int PrintSection(int kind, TRect &rect) override
    {
        // The block is the content of the report's start section. Requests for other sections keep
        // the base class's behaviour.
        if (kind != ReportStart)
            return TBReport::PrintSection(kind, rect);
        if (ItemState == 1) {
            // The text is loaded once and the position put back to the front, where printing has
            // to begin. On a further call for the same section the state is 2, so the text is not
            // loaded again and printing is not sent back to its beginning.
            RTF.SetSize(0);
            RTF.WriteText(m_block);
            RTF.SetPosition(0);
            ItemState = 2;
        }
        return PrintRTF(rect, RTF, false);
    }

private:
    QString m_block;
};

// Share 1 lets this heater carry the whole heat, so the sums over the heaters equal its own
// figures. PrimerEnergyMultiplier is not set here: one test reads it from the calculated item,
// another sets it by hand.
TStokerItem ReportHeater()
{
    TStokerItem s;
    s.Type = TStokerItem::AiringHeater;
    s.UserDefined = 1;
    s.CkDescription = QStringLiteral("Gázkazán");
    s.Share = 1;
    s.Ck = 1.1f;
    s.qkv = 0.5f;
    s.EnergySourceType = 2;
    return s;
}

class AiringReportTest : public ReportTest {
protected:
    void SetUp() override
    {
        // The language has to be there before a test compares texts from Tr(). Settings keeps a
        // pointer to the fixture's Options, so a norm changed later in a test reaches the next
        // Report() without touching Settings. Norm 3 stands for the older rules, 8 for those of
        // 2023.
        EnsureBuiltinLanguage(Languages());
        Options.Energetic.EPBDCalculationNorm = 3;
        Settings.Options = &Options;
        Settings.BuildingRenewable = false;
    }

    // The worked system of the older rules, calculated on a fake building.
    TAiringEnergyItem Calculated(bool heating) const
    {
        TAiringEnergyItem a{ProjectContext{}};
        a.Mode = 0;
        // The argument decides the AirHeating flag alone. The heater and its using rate stay in
        // the item either way, so the test without air heating shows that the flag by itself takes
        // them out of the report.
        a.RecuperationFlags = TAiringEnergyItem::HeatRecovery | (heating ? TAiringEnergyItem::AirHeating : 0);
        // The two using rates together give the fan's hours: 4400 * (0.3 + 0.5) = 3520, the figure
        // expected in the fan energy trail.
        a.RecuperUsingRate = 0.3f;
        a.AirHeatingUsingRate = 0.5f;
        a.RecuperEfficiency = 70;
        a.HeatedAirTemp = 20;
        a.dpVent = 200;
        a.VentEfficiency = 50;
        a.OtherEnergy = 10;
        // With UserFsz the given 5 is taken as a percentage and appears in the trails as (1 +
        // 0.05).
        a.UserFlags = TAiringEnergyItem::UserFsz;
        a.fsz = 5;
        a.fszDescription = QStringLiteral("saját szabályozás");
        a.Heaters = {ReportHeater()};
        // The first line must reach the report and the text behind the two slashes must not, which
        // the first test checks with a word from each.
        a.Description = QStringLiteral("Első sor\nMásodik sor // belső megjegyzés");
        // The fake building serves the two preparing calls only. WriteAiringReport is given no
        // building, so the reports are written from what the item holds by then.
        FakeEnergyBuilding building;
        a.PrepareAirVolume(100, 300, 20, building);
        // An EXPECT, since the fatal ASSERT macros cannot be used in a function that returns a
        // value. After a failure the item is still returned and the checks on its text go on.
        EXPECT_TRUE(a.PrepareOperation(4400, 100, building, &Options));
        return a;
    }

    // Each call writes into a stream of its own, so a text holds one report. Options and Settings
    // are read at the time of the call, which lets a test report the same item again under changed
    // settings.
    QString Report(const TAiringEnergyItem &a, const QString &subtitle = QString()) const
    {
        TPrintfStringStream rtf;
        a.WriteAiringReport(rtf, subtitle, 20, Settings);
        return rtf.Text();
    }

    TProjektOptions Options;
    TAiringReportSettings Settings;
};

} // namespace

TEST_F(AiringReportTest, OlderRulesWithAirHeating)
{
    const TAiringEnergyItem a = Calculated(true);
    const QString text = Report(a);
    // The title is the bare translated name without a subtitle.
    EXPECT_TRUE(text.contains(QStringLiteral("\\b ") + RtfUserText(Tr(QStringLiteral("IDS_AIRINGENERGYSYSTEMTITLE"))) +
                              QStringLiteral("\\par")))
        << text.toStdString();
    // Letters outside ASCII are expected as RTF escapes with the decimal code and a question mark
    // as the fallback: ő is 337, á is 225.
    EXPECT_TRUE(text.contains(QStringLiteral("Els\\u337?")));
    EXPECT_FALSE(text.contains(QStringLiteral("megjegyz")));
    // Heating load and the heater's lines.
    EXPECT_TRUE(text.contains(QStringLiteral("Q{\\sub LT,h} = 0.35 * 150 * (1 - 0.7) * (20 - 4) * 0.5 * 4.4")))
        << text.toStdString();
    // The supplied air is no warmer than the room, 20 - 20, so the power is 0 although there is a
    // heating load. The line is still printed.
    EXPECT_TRUE(text.contains(QStringLiteral("P{\\sub LT} = 0.35 * 150 * (20 - 20) * 0.5 = 0 W")));
    // The load worked out: 0.35 * 150 * 0.3 * 16 * 0.5 * 4.4 = 554.4 kWh, or 0.5544 MWh. Over 100
    // m2 that is the 5.54 at the head of the primary-energy trail.
    EXPECT_TRUE(text.contains(QStringLiteral(" = 0.5544 MWh/a")));
    EXPECT_TRUE(text.contains(QStringLiteral("G\\u225?zkaz\\u225?n")));
    EXPECT_TRUE(text.contains(QStringLiteral("1.100")));
    // The fan energy trail and its result.
    EXPECT_TRUE(text.contains(QStringLiteral("E{\\sub vent} = 150 * 200 / 3600 / 0.5 * 3520 / 1000  = 58.667 kWh/a")))
        << text.toStdString();
    // The primary-energy trail and result.
    const double eGas = a.Heaters[0].PrimerEnergyMultiplier;
    // The multiplier is taken from the calculated item, so the test does not depend on the gas
    // factor in force. Four significant digits, as the trail writes its sums.
    const QString sumCe = FloatToStrF(1.1 * eGas, ffGeneral, 4, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("E{\\sub LT} = (5.54 * (1 + 0.05) + 0 / 100) * ") + sumCe +
                              QStringLiteral(" + ((58.667 + 10) / 100 + 0.5 * 0.5) * ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("{\\b ") + QString::number(a.SpecificPrimerEnergy, 'f', 2) + QLatin1Char('}')));
    // The keys are translated; no renewable line without the option.
    EXPECT_FALSE(text.contains(QStringLiteral("#ID_")));
    EXPECT_FALSE(text.contains(QStringLiteral("sus}")));
    EXPECT_TRUE(text.contains(QStringLiteral("saj\\u225?t szab\\u225?lyoz\\u225?s")));

    // The same calculated item is reported again: the renewable line depends on the setting at the
    // time of writing and needs no new calculation.
    Settings.BuildingRenewable = true;
    const QString renewable = Report(a, QStringLiteral("Épület A"));
    EXPECT_TRUE(renewable.contains(QStringLiteral("E{\\sub LT sus} = (")));
    EXPECT_TRUE(renewable.contains(QStringLiteral(" (\\u201?p\\u252?let A)\\par")));
}

// The trails, their constants and the templates' figures alike.
TEST_F(AiringReportTest, TrailsAndTemplateFiguresTakeTheUsersSeparator)
{
    // The item is calculated before the locale object exists, so what changes below is the writing
    // of the figures alone.
    const TAiringEnergyItem a = Calculated(true);
    const HungarianLocale hungarian;
    const QString text = Report(a);
    // The first three are trails, with their constants 0,35 and 0,05; the last is the heater's Ck,
    // filled in by a template. Both ways of writing numbers have to follow the locale.
    for (const char *expected : {"Q{\\sub LT,h} = 0,35 * 150 * (1 - 0,7) * (20 - 4) * 0,5 * 4,4",
                                 "P{\\sub LT} = 0,35 * 150 * (20 - 20) * 0,5 = 0 W", "E{\\sub LT} = (5,54 * (1 + 0,05)",
                                 "1,100"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

// The heaters' and coolers' lines are the generator entry's own, from the
// ventilation family of templates; the sums of the trail still come from
// the heaters' stored values.
TEST_F(AiringReportTest, HeaterAndCoolerLinesAreTheGeneratorEntrysLines)
{
    // No calculation is run on this item. Load, hours and area are set by hand, so the report
    // works from stored values that the test knows exactly.
    TAiringEnergyItem a{ProjectContext{}};
    a.Mode = 0;
    a.RecuperationFlags = TAiringEnergyItem::AirHeating;
    a.AirHeatingUsingRate = 0.5f;
    a.AirHeatingLoad = 1000;
    a.Z = 4400;
    a.Area = 100;
    TStokerItem pump = ReportHeater();
    pump.CkDescription = QStringLiteral("Hőszivattyú");
    pump.Share = 0.6f;
    pump.Ck = 0.3f;
    pump.qkv = 0.5f;
    pump.SusFactor = 0.5f;
    // Set by hand because nothing here calculates it. The energy source type stays 2 from
    // ReportHeater, which is why the line for e names that source beside 2.50.
    pump.PrimerEnergyMultiplier = 2.5f;
    a.Heaters = {pump};
    Settings.BuildingRenewable = true;
    const QString text = Report(a);
    EXPECT_TRUE(text.contains(QStringLiteral("{\\b ") + Tr(QStringLiteral("ID_AIRINGENERGY18")) +
                              QStringLiteral(": H\\u337?szivatty\\u250?}")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("{\\f1 a}:\\tab 0.60\\tab")));
    EXPECT_TRUE(text.contains(QStringLiteral("e:\\tab 2.50\\tab \\tab (") +
                              Tr(QStringLiteral("ID_AIRINGENERGY20")) + QStringLiteral(", ") +
                              RtfUserText(EnergySourceTypeName(2)) + QStringLiteral(")\\par")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("C{\\sub k}:\\tab 0.300\\tab")));
    EXPECT_TRUE(text.contains(QStringLiteral("q{\\sub k,v}:\\tab 0.50\\tab kWh/m\\u178?a")));
    EXPECT_TRUE(text.contains(QStringLiteral("e{\\sub sus}:\\tab 0.50\\tab")));
    // The line multiplies by the share: 0.3 * 0.5 + 0.7 = 0.85, and 0.6 of it is 0.51. The whole
    // heater further down gives the 0.85 itself.
    EXPECT_TRUE(text.contains(QStringLiteral("(1-C{\\sub k})) = 0.6 * (0.3 * 0.5 + (1 - 0.3)) = 0.51\\par")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("#ID_")));
    // The heaters cover 0.6 of the heat and the regulation loss is not
    // chosen: the system is not calculated, its note says so, and no trail
    // of its energy is printed.
    EXPECT_TRUE(text.contains(RtfUserText(a.NotCalculatedNote(&Options)))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("E{\\sub LT} =")));
    // Whole, the trail's sums come from the heaters' stored values:
    // ΣαCe = 1 · 2.5 · 0.3, Σαq = 1 · 0.5, Σw = 1 · (0.3 · 0.5 + 0.7).
    TAiringEnergyItem whole = a;
    // Both reasons against calculating are taken away in the copy: the share becomes whole and the
    // regulation loss counts as the user's. The original keeps its 0.6 for the part under the 2023
    // rules.
    whole.Heaters[0].Share = 1;
    whole.UserFlags = TAiringEnergyItem::UserFsz;
    const QString trail = Report(whole);
    EXPECT_TRUE(trail.contains(QStringLiteral("E{\\sub LT} =")));
    EXPECT_TRUE(trail.contains(QStringLiteral(") * 0.75 + ((")));
    EXPECT_TRUE(trail.contains(QStringLiteral(" + 0.5 * ")));
    EXPECT_TRUE(trail.contains(QStringLiteral(") * 0.85 + ((")));

    // Under the 2023 rules the entries write the lines of those rules with
    // the ventilation index for heaters and the cooling index for coolers.
    a.Mode = 1;
    // The cooling flag is needed along with the Coolers list below, so that both kinds of
    // generator are reported in one block and each can be told by its own index.
    a.RecuperationFlags = TAiringEnergyItem::AirHeating | TAiringEnergyItem::AirCooling;
    TStokerItem cooler = ReportHeater();
    cooler.Type = TStokerItem::Cooler;
    cooler.CkDescription = QStringLiteral("Folyadékhűtő");
    cooler.Ck = 0.25f;
    a.Coolers = {cooler};
    // Reported under those rules.
    Options.Energetic.EPBDCalculationNorm = 8;
    const QString recent = Report(a);
    EXPECT_TRUE(recent.contains(QStringLiteral("{\\f1 e}{\\sub ") + RtfUserText(Tr(QStringLiteral("IDS_AIRINGENERGYSYSTEMINDEX"))) +
                                QLatin1Char('}')))
        << recent.toStdString();
    EXPECT_TRUE(recent.contains(QStringLiteral("{\\f1 e}{\\sub ") + RtfUserText(Tr(QStringLiteral("IDS_COOLINGENERGYSYSTEMINDEX"))) +
                                QLatin1Char('}')))
        << recent.toStdString();
    EXPECT_TRUE(recent.contains(QStringLiteral("Folyad\\u233?kh\\u369?t\\u337?")));
    // BuildingRenewable is still on from above, so it is the rules that leave this line out, not
    // the setting.
    EXPECT_FALSE(recent.contains(QStringLiteral("e{\\sub sus}:")));
    EXPECT_FALSE(recent.contains(QStringLiteral("#ID_")));
}

TEST_F(AiringReportTest, OlderRulesWithoutAirHeating)
{
    // Heat recovery stays on and the heater is still in the list. The heater's name and the
    // heating load must be gone all the same.
    const TAiringEnergyItem a = Calculated(false);
    const QString text = Report(a);
    EXPECT_FALSE(text.contains(QStringLiteral("P{\\sub LT}")));
    EXPECT_FALSE(text.contains(QStringLiteral("Q{\\sub LT,h}")));
    EXPECT_FALSE(text.contains(QStringLiteral("q{\\sub LT,h}")));
    EXPECT_FALSE(text.contains(QStringLiteral("G\\u225?zkaz\\u225?n")));
    // The sums over the heaters are 0.
    EXPECT_TRUE(text.contains(QStringLiteral("(0 * (1 + 0.05) + 0 / 100) * 0 + ((")));
    // With no heater counted, both factors of the auxiliary term are 0, where the heated system
    // has 0.5 * 0.5.
    EXPECT_TRUE(text.contains(QStringLiteral("/ 100 + 0 * 0) * ")));
}

TEST_F(AiringReportTest, RulesOf2023WithFrostProtectionAndTable)
{
    TAiringEnergyItem a{ProjectContext{}};
    a.Mode = 1;
    a.RecuperationFlags = TAiringEnergyItem::HeatRecovery | TAiringEnergyItem::AirHeating |
                          TAiringEnergyItem::SoilCollectorPreheating;
    a.Heaters = {ReportHeater()};
    a.UserFlags = TAiringEnergyItem::UserFsz;
    a.fsz = 10;
    a.dpVent = 200;
    a.AirVolumeLTBase = 150;
    ASSERT_TRUE(a.CalculateForZone(2000, 0, 0x0fff, 4000, 1000, 2000, 100, 100, 0, &Options));
    // Set after the calculation, so the zone's total is already fixed and the report has to split
    // it: 2000 * 1.1 = 2200 with the regulation loss of 10 percent, then 120.5 and the remaining
    // 2079.5.
    a.FrostProtectionEnergy = 120.5f;
    // Reported under the rules it is set up for.
    Options.Energetic.EPBDCalculationNorm = 8;
    const QString text = Report(a);
    EXPECT_TRUE(text.contains(QStringLiteral("Q{\\sub F,EF}:\\tab 120.5\\tab")));
    EXPECT_TRUE(text.contains(QStringLiteral("Q{\\sub F,UF}:\\tab 2079.5\\tab")));
    EXPECT_FALSE(text.contains(QStringLiteral("Q{\\sub F,LT}:")));
    EXPECT_TRUE(text.contains(QStringLiteral("W{\\sub vent} = 150 * 200 / 3600 / 0.5 * 4000 / 1000 ")));
    EXPECT_FALSE(text.contains(QStringLiteral("#ID_")));
    EXPECT_TRUE(text.contains(QStringLiteral("z{\\sub koll}")));
    // The consumption table with the system's index.
    EXPECT_TRUE(text.contains(QStringLiteral("W{\\sub LT,vég}"))) << text.right(1500).toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("sus}")));
    // Without frost protection the same total is written undivided, again with no new calculation.
    a.FrostProtectionEnergy = 0;
    const QString plain = Report(a);
    EXPECT_TRUE(plain.contains(QStringLiteral("Q{\\sub F,LT}:\\tab 2200\\tab")));
}

TEST_F(AiringReportTest, BlockThroughTheReportFrameIntoPdf)
{
    const TAiringEnergyItem a = Calculated(true);
    QString block = Report(a);
    Settings.Options = &Options;
    TAiringEnergyItem b{ProjectContext{}};
    b.Mode = 1;
    b.RecuperationFlags = TAiringEnergyItem::AirHeating;
    b.Heaters = {ReportHeater()};
    b.AirVolumeLTBase = 150;
    b.dpVent = 100;
    // The norm is still 3 here, so a system in Mode 1 is reported beside one of Mode 0 under the
    // same options, and one PDF carries both kinds of block.
    ASSERT_TRUE(b.CalculateForZone(1500, 0, 0x0fff, 4000, 0, 0, 80, 80, 0, &Options));
    block += Report(b, QStringLiteral("B"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("airing.pdf"));
    AiringBlockReport report(block);
    ASSERT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
    EXPECT_GE(report.PagesRendered(), 1);
    QByteArray out;
    int code = -1;
    // The checks above need no outside tool and have run by now. Where the tool cannot be started
    // the test counts as skipped, not as failed.
    if (!Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &out, &code))
        GTEST_SKIP() << "qpdf is not installed";
    EXPECT_EQ(code, 0) << out.constData();
    if (!Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}, &out))
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString text = QString::fromUtf8(out);
    // The figure and the boiler's name come from the first block, the title with (B) from the
    // second, so both blocks were printed. The accents show that the RTF escapes became real
    // letters in the PDF.
    EXPECT_TRUE(text.contains(QStringLiteral("58.667"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gázkazán"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Tr(QStringLiteral("IDS_AIRINGENERGYSYSTEMTITLE")) + QStringLiteral(" (B)")))
        << text.toStdString();
}
