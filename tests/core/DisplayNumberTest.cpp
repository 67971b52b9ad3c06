#include "HungarianLocale.h"
#include "core/DisplayNumber.h"

#include <QLocale>

#include <optional>

#include <gtest/gtest.h>

namespace {

struct ScreenCase {
    double Value;
    int Digits;
    bool Fixed;
    const char *Hungarian;
    const char *English;
};

// A number as a window shows it: the language's separator, the decimals or
// significant digits asked for.
TEST(DisplayNumberTest, ScreenNumbersTakeTheLanguagesSeparator)
{
    const ScreenCase cases[] = {
        {53.98, 2, true, "53,98", "53.98"},
        {36.454, 1, true, "36,5", "36.5"},
        {12, 2, true, "12,00", "12.00"},
        {-0.25, 3, true, "-0,250", "-0.250"},
        {1409.4, 0, true, "1409", "1409"},
        {0.0910551, 3, false, "0,0911", "0.0911"},
        {102.0, 5, false, "102", "102"},
        {3.65e-7, 3, false, "3,65E-7", "3.65E-7"},
    };
    for (const bool hungarian : {true, false}) {
        const QLocale previous;
        std::optional<HungarianLocale> locale;
        if (hungarian)
            locale.emplace();
        else
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        for (const ScreenCase &c : cases) {
            const QString text = c.Fixed ? ScreenFixed(c.Value, c.Digits) : ScreenGeneral(c.Value, c.Digits);
            EXPECT_EQ(text, QString::fromLatin1(hungarian ? c.Hungarian : c.English)) << c.Value << " " << hungarian;
        }
        if (!hungarian)
            QLocale::setDefault(previous);
    }
}

// A table's own figure keeps its digits and takes the language's separator;
// other texts stay as they are.
TEST(DisplayNumberTest, ATableFigureTakesTheLanguagesSeparator)
{
    const HungarianLocale hungarian;
    const std::pair<const char *, const char *> cases[] = {
        {"0.30", "0,30"}, {"-2.5", "-2,5"}, {"12", "12"},          {"0.2 ; megjegyzés", "0.2 ; megjegyzés"},
        {"1.2.3", "1.2.3"}, {"", ""},       {"Fa spaletta", "Fa spaletta"},
    };
    for (const auto &[dotted, shown] : cases)
        EXPECT_EQ(ScreenNumberText(QString::fromUtf8(dotted)), QString::fromUtf8(shown)) << dotted;
}

} // namespace
