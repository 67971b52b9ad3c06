// The sample house's certificate under the older rules (the 2016 scale):
// the building's document with its class scale, structures and the
// calculation sheets, and the page of a building whose figures cannot be
// computed.

#include "CertificateFixture.h"

#include "support/PrintedNumbers.h"

#include "energy/reports/ETReport.h"

#include <QRegularExpression>

namespace {

class BuildingCertificateTest : public CertificateFixture {
protected:
    BuildingCertificateTest() { options.Energetic.EPBDCalculationNorm = 7; }
    static bool Line(const QString &text, const QString &pattern)
    {
        return text.contains(QRegularExpression(pattern));
    }
};

} // namespace

// The house of 102 m2 and 275.4 m3 (A = 314.7 m2, q = 0.269 W/m3K, a net
// heating need of 6.432 MWh/a, 63.06 kWh/m2a: H = 73503 hK/a and Z = 4332 h
// between the limit table's rows of 12 and 13 C at 20.4 - 8 C, and
// 73.503 x (275.4 x 0.269 + 0.35 x 137.7) x 0.9 - 4.332 x 382.5 kWh/a)
// through every section of the
// document. Its systems are set up for the 2023 rules, so under the older
// ones they are left out of the sum: the document gives no class and no
// E_P made of the 0 and says why among the missing data.
TEST_F(BuildingCertificateTest, TheSampleHousesCertificateHoldsItsSections)
{
    ASSERT_TRUE(OpenHouse());
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(false));
    auto *report = dynamic_cast<TETReport *>(made.get());
    ASSERT_NE(report, nullptr);
    const QString text = PdfText(*report, QStringLiteral("building.pdf"));
    EXPECT_EQ(report->Class(), -1);
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The title block says why there is no class, and the scale's legend of
    // 12 classes stands without a marker.
    EXPECT_TRUE(text.contains(QStringLiteral("9/2023 ÉKM szerinti számításra van beállítva"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("követelményértéke nem pozitív")));
    for (const char *name : {"AA\\+\\+", "BB", "FF", "JJ"})
        EXPECT_TRUE(Line(text, QStringLiteral("\\n") + QString::fromLatin1(name) + QStringLiteral("\\n"))) << name;
    // The structures, the envelope and heat-mass tables.
    EXPECT_TRUE(text.contains(QStringLiteral("Határoló szerkezetek:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rétegek kívülről befelé")));
    EXPECT_TRUE(text.contains(QStringLiteral("Az épület határoló felületei:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Az épület hőtároló tömege:")));
    // The calculation sheets with the house's figures.
    // pdftotext may set a superscript or subscript after a blank: the text
    // before it ends on the last whole point.
    EXPECT_TRUE(Line(text, QStringLiteral("A:\\s+314,7 m²")));
    EXPECT_TRUE(Line(text, QStringLiteral("V:\\s+275,4 m³")));
    EXPECT_TRUE(Line(text, QStringLiteral("q:\\s+0,269 W/m³K")));
    EXPECT_TRUE(text.contains(QStringLiteral("Számítási alapadatok")));
    EXPECT_TRUE(Line(text, QStringLiteral("A ?N:\\s+102,00 m²")));
    EXPECT_TRUE(Line(text, QStringLiteral("H:\\s+73503 hK/a")));
    EXPECT_TRUE(Line(text, QStringLiteral("= 6,432 MWh/a")));
    EXPECT_TRUE(Line(text, QStringLiteral("q ?F:\\s+63,06 kWh/m²a")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nyári")));
    // The system's report and the total's page, which says what the sum
    // lacks; no carriers' table, as the systems left out give it no row.
    EXPECT_TRUE(text.contains(QStringLiteral("Gázkazán")));
    EXPECT_TRUE(text.contains(QStringLiteral("Az épület összesített energetikai jellemzője")));
    EXPECT_FALSE(text.contains(QStringLiteral("Energiahordozók")));
    EXPECT_FALSE(Line(text, QStringLiteral("\\bIDS?_[A-Z]")));
    EXPECT_FALSE(text.contains(QStringLiteral("Hiányzik")));
    // A Hungarian document: every number with the decimal comma.
    EXPECT_EQ(PointDecimalNumbers(text).join(QStringLiteral(" | ")).toStdString(), "");
}

// A building whose systems are gone prints what it can and says what is
// missing on its first page.
TEST_F(BuildingCertificateTest, ABuildingWithoutSystemsSaysWhatIsMissing)
{
    ASSERT_TRUE(OpenHouse());
    house->ClearSystems(0);
    std::unique_ptr<TBReport> made = MakeCertificateReport(Request(false));
    auto *report = dynamic_cast<TETReport *>(made.get());
    ASSERT_NE(report, nullptr);
    const QString text = PdfText(*report, QStringLiteral("nosystem.pdf"));
    EXPECT_TRUE(report->Gaps().contains(Languages().TextOrKey(QStringLiteral("IDS_SYSTEMKINDMISSING+0"))));
    EXPECT_TRUE(report->Gaps().contains(Languages().TextOrKey(QStringLiteral("IDS_SYSTEMKINDMISSING+1"))));
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Hiányzó adatok:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nincs fűtési rendszer")));
    // The envelope's sheets stand all the same.
    EXPECT_TRUE(Line(text, QStringLiteral("q:\\s+0,269 W/m³K")));
}

// The RTF document: the scale picture, the closing remarks, no album.
TEST_F(BuildingCertificateTest, TheRtfDocumentEndsWithTheClosingRemarks)
{
    ASSERT_TRUE(OpenHouse());
    house->Documentation.Suggestions = QStringLiteral("Árnyékolók felszerelése");
    std::unique_ptr<TBReport> report = MakeCertificateReport(Request(false));
    const QString rtf = Rtf(*report);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\pngblip")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\pard\\page\\par")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\u193?rny\\u233?kol\\u243?k felszerel\\u233?se")) ||
                rtf.contains(QStringLiteral("Árnyékolók felszerelése")))
        << rtf.right(3000).toStdString();
}
