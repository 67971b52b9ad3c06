// The report blocks of the cooling and lighting systems: their RTF rows, and
// the systems' report through the report frame into RTF and PDF.

#include "support/ReportTestSupport.h"

#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
#include "energy/systems/reports/EnergySystemsReport.h"
#include "reports/RtfPrint.h"

#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "storage/ProjektOptions.h"

#include <QFile>

namespace {

// Builds cooling and lighting systems with fixed figures and renders them. The two option sets are
// given different norms, 7 and 8, and an item's context points at one of them, so items must not
// outlive the fixture.
class EnergySystemsReportTest : public ReportTest {
protected:
    EnergySystemsReportTest()
    {
        // The tests search for these words, plain or as RTF escapes, so a change here needs the
        // same change in the expected strings. The number after + matches a type index set below,
        // such as MVType 3 for Recepció.
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_COOLINGENERGYSYSTEMTITLE", "Hűtési rendszer"},
                   {"IDS_LIGHTINGENERGYSYSTEMTITLE", "Világítási rendszer"},
                   {"IDS_COOLINGENERGYSYSTEMINDEX", "hű"},
                   {"IDS_LIGHTINGENERGYSYSTEMINDEX", "vil"},
                   {"IDS_COOLINGESZAB+0", "Központi szabályozás"},
                   {"IDS_LIGHTINGPLACES+3", "Recepció"},
                   {"IDS_LIGHTINGFHTYPE+6", "LED fényforrás"},
                   {"ID_COOLINGENERGY0", "Hűtött alapterület"},
                   {"ID_CONSUMPTIONTABLEITEM1", "Energiafelhasználás"}});
        langs.Install();
        RegisterEnergySystemKinds();
        options.Energetic.EPBDCalculationNorm = 8;
        olderOptions.Energetic.EPBDCalculationNorm = 7;
    }

    // Each system under the rules it is set up for (mode 0 the 2006 rules,
    // 1 the 2023 rules): under the others it has no results to print.
    ProjectContext Context(qint16 mode) const
    {
        return ProjectContext{nullptr, mode == 0 ? &olderOptions : &options, nullptr};
    }

    // One set of inputs serves both rules, and each block prints its own share of them. Under mode
    // 1 the cooler must deliver 10000 * 1.1 * 1.2 * 1.05 = 13860 kWh, which at its Ck of 0.3 takes
    // 4158 kWh. Under mode 0 the fan figures and fsz count instead, and a duct gets its own row.
    TCoolingEnergyItem Cooling(qint16 mode, bool ducts) const
    {
        TCoolingEnergyItem item{Context(mode)};
        item.Mode = mode;
        item.Area = 100;
        item.NettoEnergy = 10000;
        item.WorkingHours = 1000;
        item.UserFlags = TCoolingEnergyItem::UserFsz | TCoolingEnergyItem::UserEszab | TCoolingEnergyItem::UserCH;
        item.fsz = 10;
        item.fszDescription = QStringLiteral("Kézi illesztés");
        item.eszab = 1.1f, item.cH = 1.2f, item.eszall = 1.05f;
        item.dpVent = 500, item.SpecificLTVolume = 2000, item.VentEfficiency = 50;
        TStokerItem cooler;
        cooler.Type = TStokerItem::Cooler;
        cooler.UserDefined = 1;
        cooler.CkDescription = QStringLiteral("Kompresszoros hűtő");
        cooler.Ck = 0.3f;
        cooler.EnergySourceType = 0;
        item.Stokers = {cooler};
        if (ducts) {
            TAirCanal duct;
            duct.d = 200, duct.Thickness = 10, duct.Length = 12, duct.Speed = 4;
            duct.AirTempSummer = 16, duct.OutsideTempSummer = 28, duct.Heated = TAirCanal::CoolingGain;
            item.AirCanals = {duct};
        }
        // An EXPECT, because a failing ASSERT returns no value and does not compile in a function
        // that returns an item.
        EXPECT_TRUE(item.Calculate());
        return item;
    }

    // eVil and LightingFactor feed the older formula, 20 * 0.8 * 2.5 = 40 kWh/m2a. The type
    // indexes choose list values for the 2023 rules, where MVType 3 gives 300 lx and Standby adds
    // 1.5 kWh/m2a.
    TLightingEnergyItem Lighting(qint16 mode) const
    {
        TLightingEnergyItem item{Context(mode)};
        item.Mode = mode;
        item.Area = 100;
        item.eVil = 20, item.LightingFactor = 0.8f;
        item.MVType = 3;
        item.FOptions = TLightingEnergyItem::IlluminanceEntered | TLightingEnergyItem::Standby;
        item.FHType = 6, item.EtaVilType = 2, item.FfeType = 0, item.FkihasznType = 0, item.FszabType = 0;
        item.tType = 0, item.FnappalType = 3;
        item.Calculate();
        return item;
    }

    // Renders one item's block without the report frame, so the tests compare raw RTF, in which
    // many accented letters are escapes.
    static QString Block(const TEnergyItem &item)
    {
        TPrintfStringStream stream;
        TEnergySystemsReport::WriteItemBlock(item, stream);
        return stream.Text();
    }

    TestLanguages langs;
    TProjektOptions options;
    TProjektOptions olderOptions;
    // Deleted with its contents when the test ends, so the exported PDF does not stay behind.
    QTemporaryDir dir;
};

} // namespace

TEST_F(EnergySystemsReportTest, CoolingBlockOfTheOlderRules)
{
    // The result adds up from 11000 / 100 * 0.75 = 82.5 and 555.56 / 100 * 2.5 = 13.89, together
    // 96.39. The 0.75 is the cooler's Ck 0.3 times the factor 2.5.
    const QString rtf = Block(Cooling(0, false));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b H\\u369?t\\u233?si rendszer}"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("(Hűtött alapterület)")));
    // The fan trail and its result.
    EXPECT_TRUE(rtf.contains(QStringLiteral("E{\\sub vent} = 2000 * 500 / 3600 / 0.5 * 1000 / 1000  = 555.56 kWh/a")))
        << rtf.toStdString();
    // The energy trail: no ducts, so Q hű,v is 0 and neither duct row is written.
    EXPECT_TRUE(rtf.contains(QStringLiteral("= (10000 * (1 + 0.1) + 0) / 100 * 0.75 + (555.56 + 0 + 0 * 1000) / 100 "
                                            "* 2.5 = {\\b 96.39 kWh/m\\u178?a}")))
        << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("Q{\\sub hű,v}:\\tab")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("#ID_COOLINGENERGY11#")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("K\\u233?zi illeszt\\u233?s")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("K\\u246?mpresszoros h\\u369?t\\u337?")) ||
                rtf.contains(QStringLiteral("Kompresszoros h\\u369?t\\u337?")));
    // The renewable trail is on by default; OtherEnergy 0 leaves out its row.
    EXPECT_TRUE(rtf.contains(QStringLiteral("E{\\sub hű sus} = ")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("E{\\sub hű,s}:\\tab")));

    const QString withDucts = Block(Cooling(0, true));
    EXPECT_TRUE(withDucts.contains(QStringLiteral("Q{\\sub hű,v}:\\tab")));
    // Switched off only now, since the blocks above are rendered with the default. The renewable
    // rows go, while the main result stays 96.39.
    PrintingOptions().BuildingRenewable = false;
    const QString noRenewable = Block(Cooling(0, false));
    EXPECT_FALSE(noRenewable.contains(QStringLiteral("sus}")));
    EXPECT_TRUE(noRenewable.contains(QStringLiteral("96.39 kWh")));
}

TEST_F(EnergySystemsReportTest, CoolingBlockOfThe2023RulesPrintsTheTableInsteadOfTrails)
{
    // This system has a duct, fan figures and fsz, so the rows missing below are left out by the
    // 2023 rules and not for want of input.
    const QString rtf = Block(Cooling(1, true));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Q{\\sub H,net}:\\tab 10000")));
    EXPECT_TRUE(rtf.contains(QStringLiteral(":\\tab 1.100\\tab")));
    EXPECT_TRUE(rtf.contains(QStringLiteral(":\\tab 1.200\\tab")));
    EXPECT_TRUE(rtf.contains(QStringLiteral(":\\tab 1.050\\tab")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("E{\\sub vent}")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("f{\\sub hű,sz}:\\tab")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("Q{\\sub hű,v}:\\tab")));
    // The consumption table: the cooler's 13860 kWh x 0.3 under its category.
    EXPECT_TRUE(rtf.contains(QStringLiteral("Energiafelhasználás")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("E{\\sub h\\u369?,vég} =\\tab 4158\\tab kWh/a"))) << rtf.toStdString();
    // The cooler's own lines of the 2023 rules: its delivered energy.
    EXPECT_TRUE(rtf.contains(QStringLiteral("Kompresszoros h\\u369?t\\u337?")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Q{\\sub h\\u369?,vég}\\tab 4158\\tab kWh/a")));
}

// The coolers' renewable-share trail has a text template of its own; a
// template that does not take one text is refused rather than filled.
TEST_F(EnergySystemsReportTest, CoolerRenewableTrailUsesItsOwnTextTemplate)
{
    TCoolingEnergyItem item = Cooling(0, false);
    // Set after Calculate with no second run: the trail reads the factor when it prints. 0.3 * 0.2
    // = 0.06 and 1 - 0.3 = 0.7 give 0.76.
    item.Stokers[0].SusFactor = 0.2f;
    const QString rtf = Block(item);
    EXPECT_TRUE(rtf.contains(QStringLiteral("e{\\sub sus} + 1 - C{\\sub k}) = 1 * (0.3 * 0.2 + (1 - 0.3)) = 0.76"))) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("{\\f1 e}{\\sub H,szab}")));
    // Kept so that the template can be put back right after rendering; otherwise later blocks in
    // the same run could be written with the changed one.
    const QString own = StringResource(4243);
    // Expects a number where the trail passes a text. Filling it would give the format an argument
    // of the wrong type, so neither the trail nor a number may show.
    RegisterStringResource(4243, QStringLiteral("\\pard %.3f\\par "));
    const QString refused = Block(item);
    RegisterStringResource(4243, own);
    EXPECT_FALSE(refused.contains(QStringLiteral("0.3 * 0.2")));
    EXPECT_FALSE(refused.contains(QStringLiteral("\\pard 0.")));
}

TEST_F(EnergySystemsReportTest, LightingBlocks)
{
    const QString older = Block(Lighting(0));
    EXPECT_TRUE(older.contains(QStringLiteral("{\\b Vil\\u225?g\\u237?t\\u225?si rendszer}")));
    EXPECT_TRUE(older.contains(QStringLiteral("E{\\sub vil} = 20 * 0.8 * 2.5 = {\\b 40.00 kWh/m\\u178?a}")))
        << older.toStdString();
    const QString newer = Block(Lighting(1));
    EXPECT_TRUE(newer.contains(QStringLiteral("MV:\\tab 300\\tab lx")));
    EXPECT_TRUE(newer.contains(QStringLiteral("Recepci\\u243?")));
    EXPECT_TRUE(newer.contains(QStringLiteral("LED f\\u233?nyforr\\u225?s")));
    EXPECT_TRUE(newer.contains(QStringLiteral("W{\\sub standby}:\\tab 1.5")));
    EXPECT_FALSE(newer.contains(QStringLiteral("W{\\sub vész}")));
    // 300 / (120 x 0.5) x 2500 / 1000 + 1.5 = 14 kWh/m2a, 1400 kWh/a.
    EXPECT_TRUE(newer.contains(QStringLiteral("E{\\sub vil,vég} =\\tab 1400\\tab kWh/a"))) << newer.toStdString();
    // The inputs of the older formula are filled here too, so its absence comes from the rules.
    EXPECT_FALSE(newer.contains(QStringLiteral("E{\\sub vil} =")));
}

TEST_F(EnergySystemsReportTest, ReportThroughTheFrameGivesRtfAndACheckedPdf)
{
    const TCoolingEnergyItem older = Cooling(0, true);
    const TCoolingEnergyItem newer = Cooling(1, false);
    const TLightingEnergyItem lightingOlder = Lighting(0);
    const TLightingEnergyItem lightingNewer = Lighting(1);
    // Holds plain pointers, so the four systems must stay alive until both reports are rendered.
    const std::vector<const TEnergyItem *> items{&older, &newer, &lightingOlder, &lightingNewer};
    CurrentPrintSettings().ReportTitle = QStringLiteral("Épületgépészeti rendszerek");

    TEnergySystemsReport rtfReport(items, {20, 20, 15, 20});
    const QString text = RTFToPlainText(rtfReport.RtfDocument(nullptr));
    // One title for each of the two cooling systems, whichever rules they follow; a dropped or
    // repeated block changes the count.
    EXPECT_EQ(text.count(QStringLiteral("Hűtési rendszer")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Világítási rendszer")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("555.56 kWh/a")));

    const QString file = dir.filePath(QStringLiteral("systems.pdf"));
    TEnergySystemsReport pdfReport(items, {20, 20, 15, 20});
    ASSERT_TRUE(pdfReport.ExportPDFToFile(nullptr, file)) << pdfReport.PdfError().toStdString();
    EXPECT_GE(pdfReport.PagesRendered(), 1);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    QByteArray out;
    // Starts at a value other than 0, so the check below cannot pass on a code that was never
    // filled in.
    int code = -1;
    // GTEST_SKIP leaves the test at once, so without qpdf the text check further down does not run
    // either.
    if (!Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &out, &code))
        GTEST_SKIP() << "qpdf is not installed";
    EXPECT_EQ(code, 0) << out.constData();
    // The last argument makes pdftotext write to standard output, which Tool collects in out.
    if (!Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}, &out))
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString pdfText = QString::fromUtf8(out);
    // Finding the titles as words shows that the PDF maps its glyphs back to letters such as ű,
    // which a page that only looks right need not do.
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Hűtési rendszer"))) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Világítási rendszer")));
    EXPECT_TRUE(pdfText.contains(QStringLiteral("555.56")));
}
