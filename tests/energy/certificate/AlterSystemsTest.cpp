// The alternative-systems study's own rules: the recommended kinds of
// supply, the economics of one alternative, its classification columns and
// report lines, and what its readers refuse; the building's registry check.

#include "energy/certificate/AlterSystems.h"
#include "energy/certificate/BuildingChecks.h"

#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "model/buildings/Building.h"
#include "platform/Xml.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A consumption record that burns the given kWh of gas.
TEnergyConsumption AlterGas(float kWh)
{
    TEnergyConsumption c;
    c.Values[size_t(2)] = kWh;
    return c;
}

TListHeaderFormatCol AlterNumberColumn(qint16 id)
{
    TListHeaderFormatCol column;
    column.ID = id;
    column.Kind = 2;
    column.FloatFormat = 2;
    column.Precision = 8;
    column.Digits = 0;
    return column;
}

} // namespace

TEST(AlterSystems, AGroupIsRecommendedOnlyWhenAllItsCriteriaHold)
{
    TAlterSystems study;
    study.Flags = 0x7;
    EXPECT_TRUE(study.GroupRecommended(0));
    study.Flags = 0x3;
    EXPECT_FALSE(study.GroupRecommended(0));
    study.Flags = 0x78 | 0x2000;
    EXPECT_FALSE(study.GroupRecommended(0));
    EXPECT_TRUE(study.GroupRecommended(1));
    EXPECT_FALSE(study.GroupRecommended(2));
    EXPECT_TRUE(study.GroupRecommended(4));
    study.Flags = 0x38; // three of the four biomass criteria
    EXPECT_FALSE(study.GroupRecommended(1));
}

TEST(AlterSystems, ThePaybackTimeIsNeverNegativeNorInfinite)
{
    TProjektOptions options;
    options.SetEnergySourcePrice(2, 20); // Ft/kWh of gas
    struct Case {
        float current, changed; // kWh of gas
        float replacedPrice, newPrice;
        float saving, payback;
    };
    const Case cases[] = {
        {1000, 500, 100, 600, 10, 50},   // 10 thousand Ft a year pays 500 back in 50 years
        {1000, 500, 600, 100, 10, 0},    // the new systems cost less: nothing to pay back
        {500, 1000, 100, 600, -10, 0},   // dearer energy: no payback
        {500, 500, 100, 600, 0, 0},      // no saving
    };
    for (const Case &c : cases) {
        TAlterSystemItem item;
        item.CurrentConsumption = AlterGas(c.current);
        item.NewConsumption = AlterGas(c.changed);
        item.ReplacedSystemsPrice = c.replacedPrice;
        item.NewSystemsPrice = c.newPrice;
        item.CalculateEconomics(&options);
        EXPECT_NEAR(item.EnergyPriceSavings, c.saving, 1e-4) << c.current << " " << c.changed;
        EXPECT_NEAR(item.PaybackTime, c.payback, 1e-4) << c.current << " " << c.changed;
    }
    TAlterSystemItem cheaper;
    cheaper.ReplacedSystemsPrice = 600;
    cheaper.NewSystemsPrice = 100;
    QString text;
    ASSERT_TRUE(cheaper.GetColumnText(AlterNumberColumn(1), text));
    EXPECT_EQ(text, QStringLiteral("-500"));
}

// The class is read from Enren / (0.8 x EnrenRef): 0.8 x the reference is
// 100 %; without a reference there is no class, on the list or on paper.
TEST(AlterSystems, TheClassificationRatioUsesFourFifthsOfTheReference)
{
    ScopedProgramState state;
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true);
    languages.Install();
    TAlterSystemItem item;
    item.Title = QStringLiteral("Hőszivattyú");
    item.Enren = 76;
    item.EnrenRef = 95;
    item.ECO2 = 10;
    item.ECO2Ref = 0;
    QString text;
    ASSERT_TRUE(item.GetColumnText(AlterNumberColumn(8), text));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" (100 %)"))) << text.toStdString();
    ASSERT_TRUE(item.GetColumnText(AlterNumberColumn(9), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(item.GetColumnText(AlterNumberColumn(10), text));

    for (const bool prices : {true, false}) {
        TPrintfStringStream rtf;
        rtf.NoteMissingTemplates = true;
        item.WriteReport(rtf, prices);
        const QString written = rtf.Text();
        EXPECT_TRUE(written.contains(QStringLiteral("100 %"))) << written.toStdString();
        // 6612 to 6615 are the prices; 6616 only with a payback time.
        EXPECT_EQ(written.contains(QStringLiteral("eFt/a")), prices) << written.toStdString();
        EXPECT_FALSE(written.contains(QStringLiteral("IDS_TEMPLATEMISSING")));
    }
    // Without the reference of the primary energy its lines go too.
    item.EnrenRef = 0;
    TPrintfStringStream rtf;
    item.WriteReport(rtf, false);
    EXPECT_FALSE(rtf.Text().contains(QStringLiteral("%)")));
}

TEST(AlterSystems, TheReportListsEveryCriterionUnderItsGroup)
{
    ScopedProgramState state;
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_ALTCRITERIAGROUP+0", "Napenergia"}, {"IDS_ALTCRITERIA+0+YES", "Surface yes"},
                   {"IDS_ALTCRITERIA+1+NO", "Fixing no"}, {"IDS_ALTCRITERIA+13+NO", "Source no"}});
    languages.Install();
    TAlterSystems study;
    study.Flags = 0x1;
    TPrintfStringStream rtf;
    study.WriteReport(rtf, true);
    const QString text = rtf.Text();
    EXPECT_LT(text.indexOf(QStringLiteral("Napenergia")), text.indexOf(QStringLiteral("Surface yes")));
    EXPECT_LT(text.indexOf(QStringLiteral("Surface yes")), text.indexOf(QStringLiteral("Fixing no")));
    EXPECT_TRUE(text.contains(QStringLiteral("Source no")));
    // No alternatives and no evaluation: neither heading.
    study.Evaluation = QStringLiteral("Nincs javaslat.");
    TPrintfStringStream withText;
    study.WriteReport(withText, true);
    EXPECT_TRUE(withText.Text().contains(QStringLiteral("Nincs javaslat.")));
}

TEST(AlterSystems, TheXmlFormNeedsANumericFlagsValue)
{
    ScopedProgramState state;
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<AlterSystems Flags=\"x\" Evaluations=\"e\"/>"));
    TAlterSystems study;
    EXPECT_THROW(study.ReadXML(doc.DocumentElement(), {}), std::exception);
    // Without the attribute the flags stay, as elements without attributes
    // keep their defaults.
    ASSERT_TRUE(doc.Parse("<AlterSystems/>"));
    study.Flags = 5;
    study.ReadXML(doc.DocumentElement(), {});
    EXPECT_EQ(study.Flags, 5);

    ASSERT_TRUE(doc.Parse("<AlterSystems Flags=\"8199\" Evaluations=\"jó\"><Other/>"
                          "<AlterSystemItem Title=\"A\" NewSystemsPrice=\"12.5\">"
                          "<ReplacedSystem Type=\"6\" Index=\"2\" BuildingID=\"44\"/></AlterSystemItem></AlterSystems>"));
    study.ReadXML(doc.DocumentElement(), {});
    EXPECT_EQ(study.Flags, 8199);
    EXPECT_EQ(study.Evaluation, QStringLiteral("jó"));
    ASSERT_EQ(study.Items.size(), 1u);
    EXPECT_FLOAT_EQ(study.Items[0].NewSystemsPrice, 12.5f);
    ASSERT_EQ(study.Items[0].ReplacedSystems.size(), 1u);
    EXPECT_EQ(study.Items[0].ReplacedSystems[0], (TReplacedSystemItem{6, 2, 44}));
    // An index alone decides what is left out.
    EXPECT_TRUE(study.Items[0].ReplacesIndex(2));
    EXPECT_FALSE(study.Items[0].ReplacesIndex(6));

    // A record cut short is a read error, not a half study.
    MyMemoryStream stream;
    study.WriteToStream(stream);
    QByteArray cut = stream.Data();
    cut.chop(12);
    MyMemoryStream shortStream(cut);
    TAlterSystems back;
    EXPECT_THROW(back.ReadFromStream(shortStream, 67, {}), std::exception);
}

// The registry check's list, one key after the other as plain text: the
// wall-mass line lies at 400 kg/m2 on the light side there.
TEST(BuildingChecks, TheRegistryCheckListsWhatIsMissingInItsOrder)
{
    ScopedProgramState state;
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_WALLMASSWARNING", "\\pard {\\b T\\u246?meg} %.0f: %s\\par "},
                   {"IDS_PURPOSEOFMAKINGEMPTYWARNING", "\\pard Cel\\par "},
                   {"IDS_NOPICTUREWARNING", "\\pard Kep\\par "},
                   {"IDS_NOOTHERPICTUREWARNING", "\\pard Album\\par "},
                   {"IDS_VATISUGGESTIONSWARNING", "\\pard Javaslat\\par "},
                   {"IDS_YEAROFBUILDINGWARNING", "\\pard Ev\\par "}});
    languages.Install();
    const TProjektOptions options;
    const ProjectContext context{nullptr, &options, nullptr};
    Building b(&options);
    b.SpecificHeatingMass = 400;
    b.WallMassMode = 1;
    EXPECT_EQ(CheckBeforeRegistryExport(b, context), QStringLiteral("Tömeg 400: >400\nCel\nKep\nAlbum\nJavaslat\nEv"));
    b.WallMassMode = 0;
    b.EQAdmin.PurposeOfMaking = QStringLiteral("eladás");
    b.PictureFileName = QStringLiteral("a.jpg");
    b.PhotoAlbum.append(TPhotoAlbumItem());
    b.Documentation.ShortSuggestions = QStringLiteral("x");
    b.EQAdmin.YearOfBuilding = QStringLiteral("1975");
    EXPECT_EQ(CheckBeforeRegistryExport(b, context), QString());
    b.SpecificHeatingMass = 450;
    EXPECT_EQ(CheckBeforeRegistryExport(b, context), QStringLiteral("Tömeg 450: <=400"));
}
