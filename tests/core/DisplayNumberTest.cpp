// The one form of shown and printed numbers: the language's decimal
// separator (the document language's while a document is made), no
// thousands separator, powers of ten as superscripts; stored forms keep the
// point.

#include "HungarianLocale.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "core/StringResources.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

enum : int { ResFigures = 91101 };

struct DisplayCase {
    double Value;
    int Decimals; // DisplayFixed's decimals, or -1 for DisplayNumber
    const char *Hungarian;
    const char *English;
};

// The digits are QString::number's; only the separator and the exponent
// differ between the languages.
const DisplayCase DisplayCases[] = {
    {0.2384, 3, "0,238", "0.238"},
    {8.0, 1, "8,0", "8.0"},
    {70.0, 1, "70,0", "70.0"},
    {95.0, 2, "95,00", "95.00"},
    {12345.678, 2, "12345,68", "12345.68"},
    {-3.26, 1, "-3,3", "-3.3"},
    {42.0, 0, "42", "42"},
    {0.18, -1, "0,18", "0.18"},
    {1234567.0, -1, "1,23457×10⁶", "1.23457×10⁶"},
    {0.0000015, -1, "1,5×10⁻⁶", "1.5×10⁻⁶"},
    {3e-5, -1, "3×10⁻⁵", "3×10⁻⁵"},
    {250.0, -1, "250", "250"},
};

QString DisplayShown(const DisplayCase &c)
{
    return c.Decimals < 0 ? DisplayNumber(c.Value) : DisplayFixed(c.Value, c.Decimals);
}

class DisplayNumberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_FIG", "U = %.3f W/m2K, A = %.1f m2"}}).Number =
            QStringLiteral("1038");
        languages.Add(QStringLiteral("English"), true, false, {{"IDS_FIG", "U = %.3f W/m2K, A = %.1f m2"}}).Number =
            QStringLiteral("1033");
        languages.Add(QStringLiteral("Klingon"), true, false).Number = QStringLiteral("9999");
        languages.Install();
        RegisterStringResource(ResFigures, QStringLiteral("#IDS_FIG#\\par "));
    }
    TestLanguages languages;
};

// A table's own figure keeps its digits and takes the language's separator;
// other texts stay as they are.
TEST(DisplayNumberTextTest, ATableFigureTakesTheLanguagesSeparator)
{
    const HungarianLocale hungarian;
    const std::pair<const char *, const char *> cases[] = {
        {"0.30", "0,30"}, {"-2.5", "-2,5"}, {"12", "12"},          {"0.2 ; megjegyzés", "0.2 ; megjegyzés"},
        {"1.2.3", "1.2.3"}, {"", ""},       {"Fa spaletta", "Fa spaletta"},
    };
    for (const auto &[dotted, shown] : cases)
        EXPECT_EQ(DisplayNumberText(QString::fromUtf8(dotted)), QString::fromUtf8(shown)) << dotted;
}

} // namespace

TEST_F(DisplayNumberTest, TheUserInterfaceLocaleGivesTheSeparatorOutsideADocument)
{
    {
        HungarianLocale hungarian;
        EXPECT_EQ(UserDecimalSeparator(), QLatin1Char(','));
        for (const DisplayCase &c : DisplayCases)
            EXPECT_EQ(DisplayShown(c), QString::fromUtf8(c.Hungarian)) << c.Value;
        EXPECT_EQ(UserFloatToStrF(0.2384, ffFixed, 15, 3), QStringLiteral("0,238"));
        EXPECT_EQ(DisplayFormat(QStringLiteral("%.2f kWh/m2a, %g"), {53.984, 1.5}), QStringLiteral("53,98 kWh/m2a, 1,5"));
        // Stored and exchange forms keep the point.
        EXPECT_EQ(FloatToStrF(0.2384, ffFixed, 15, 3), QStringLiteral("0.238"));
        EXPECT_EQ(SafeFormat(QStringLiteral("%.2f"), {53.984}), QStringLiteral("53.98"));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    for (const DisplayCase &c : DisplayCases)
        EXPECT_EQ(DisplayShown(c), QString::fromUtf8(c.English)) << c.Value;
    QLocale::setDefault(QLocale::c());
}

// The print dialog may print in English while the screen speaks Hungarian,
// and the other way round: a document's numbers follow the document
// language.
TEST_F(DisplayNumberTest, ADocumentsNumbersFollowTheDocumentLanguage)
{
    HungarianLocale hungarian;
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    Languages().SelectSecondLanguage(QStringLiteral("English"));
    {
        DocumentOutputScope document;
        for (const DisplayCase &c : DisplayCases)
            EXPECT_EQ(DisplayShown(c), QString::fromUtf8(c.English)) << c.Value;
    }
    EXPECT_EQ(DisplayFixed(0.2384, 3), QStringLiteral("0,238"));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Languages().SelectLanguage(QStringLiteral("English"));
    Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
    {
        DocumentOutputScope document;
        for (const DisplayCase &c : DisplayCases)
            EXPECT_EQ(DisplayShown(c), QString::fromUtf8(c.Hungarian)) << c.Value;
    }
    EXPECT_EQ(DisplayFixed(0.2384, 3), QStringLiteral("0.238"));

    // A language without a locale leaves the user interface's.
    Languages().SelectSecondLanguage(QStringLiteral("Klingon"));
    DocumentOutputScope document;
    EXPECT_EQ(DisplayFixed(0.2384, 3), QStringLiteral("0.238"));
}

// A printed page's font has no superscript digits: in RTF the exponent is a
// superscript group, with a true minus sign.
TEST_F(DisplayNumberTest, PrintedExponentsAreRtfSuperscripts)
{
    HungarianLocale hungarian;
    EXPECT_EQ(DisplayNumberRtf(0.0000015), QStringLiteral("1,5\\u215?10{\\super \\u8722?6}"));
    EXPECT_EQ(DisplayNumberRtf(2.5e7), QStringLiteral("2,5\\u215?10{\\super 7}"));
    EXPECT_EQ(DisplayNumberRtf(0.25), QStringLiteral("0,25"));
}

// A report's template lines take the document language's separator; a
// stream that writes a file for another program keeps the point.
TEST_F(DisplayNumberTest, ReportTemplatesWriteTheDocumentsSeparator)
{
    Languages().SelectLanguage(QStringLiteral("English"));
    Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
    DocumentOutputScope document;
    TPrintfStringStream report;
    report.WriteResourceFloat2(ResFigures, true, 0.2384f, 8.0f);
    EXPECT_EQ(report.Text(), QStringLiteral("U = 0,238 W/m2K, A = 8,0 m2\\par "));
    // A power of ten: raised in RTF, with a caret in plain text, as printf
    // writes it in an exchange stream.
    RegisterStringResource(ResFigures + 1, QStringLiteral("D = %g m2/s\\par "));
    TPrintfStringStream rtf;
    rtf.WriteResourceFloat(ResFigures + 1, true, 1.5e-6f);
    EXPECT_EQ(rtf.Text(), QStringLiteral("D = 1,5\\u215?10{\\super \\u8722?6} m2/s\\par "));
    TPrintfStringStream plain;
    plain.PlainText = true;
    plain.WriteResourceFloat(ResFigures + 1, true, 1.5e-6f);
    EXPECT_EQ(plain.Text(), QStringLiteral("D = 1,5×10^-6 m2/s\\par "));
    EXPECT_EQ(DisplayFormat(QStringLiteral("%.2e"), {0.000123}), QStringLiteral("1,23×10⁻⁴"));
    TPrintfStringStream exchange;
    exchange.ExchangeNumbers = true;
    exchange.WriteResourceFloat2(ResFigures, true, 0.2384f, 8.0f);
    exchange.WriteResourceFloat(ResFigures + 1, true, 1.5e-6f);
    EXPECT_EQ(exchange.Text(), QStringLiteral("U = 0.238 W/m2K, A = 8.0 m2\\par D = 1.5e-06 m2/s\\par "));
}
