// The alternative-systems document of the sample unit: the study's head,
// its text from the study's writer with the prices switch, and the page
// that says the text is missing while no writer is installed.

#include "CertificateFixture.h"

#include "energy/reports/AlterZoneReport.h"
#include "energy/certificate/AlterSystems.h"

#include "core/PrintfStringStream.h"

namespace {

class AlterZoneReportTest : public CertificateFixture {};

} // namespace

TEST_F(AlterZoneReportTest, TheDocumentHoldsTheStudysHeadAndText)
{
    ASSERT_TRUE(OpenHouse());
    TETZone *unit = ETZoneRecord(*house, 0);
    ASSERT_NE(unit, nullptr);
    {
        // The study as the unit keeps it: the criteria by group and the
        // alternative examined.
        TAlterSystems study;
        study.Flags = 0x2000;
        TAlterSystemItem item;
        item.Title = QStringLiteral("Napkollektoros változat");
        study.Items.push_back(item);
        study.StoreTo(*unit);
        TAlterZoneReport report(*unit, *house, {20, 20, 15, 20}, &projektData);
        const QString text = PdfText(report, QStringLiteral("alter.pdf"));
        if (text.isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
        EXPECT_TRUE(text.contains(QStringLiteral("Alternatív energiaellátási rendszerek vizsgálata"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Családi ház")));
        EXPECT_TRUE(text.contains(QStringLiteral("Hőszivattyús energiaellátás")));
        EXPECT_TRUE(text.contains(QStringLiteral("Teljesül: A működéshez szükséges forrásoldal biztosított.")));
        EXPECT_TRUE(text.contains(QStringLiteral("Napkollektoros változat")));
        EXPECT_FALSE(text.contains(QStringLiteral("nem készíthető el")));
    }
    bool prices = false;
    SetAlterSystemsReportWriter([&](const TETZone &, const Building &, bool withPrices, TPrintfStringStream &stream) {
        prices = withPrices;
        stream.WriteText(QStringLiteral("\\pard\\plain \\f4\\fs20 Hőszivattyús változat\\par "));
    });
    PrintingOptions().AlterSystemsPrices = true;
    TAlterZoneReport report(*unit, *house, {20, 20, 15, 20}, &projektData);
    const QString text = PdfText(report, QStringLiteral("alter2.pdf"));
    EXPECT_TRUE(prices);
    EXPECT_TRUE(text.contains(QStringLiteral("Hőszivattyús változat")));
    EXPECT_FALSE(text.contains(QStringLiteral("nem készíthető el")));
    TAlterZoneReport rtf(*unit, *house, {20, 20, 15, 20}, &projektData);
    PrintingOptions().AlterSystemsPrices = false;
    EXPECT_TRUE(Rtf(rtf).contains(QStringLiteral("Hőszivattyús változat")));
    EXPECT_FALSE(prices);
}
