// A refused imported value's message states the rule it breaks, in the
// language's words and number form.

#include "core/DBItem.h"
#include "core/HungarianLocale.h"
#include "core/Languages.h"
#include "support/TestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// A refused value with the whole message expected for it. Language picks the texts and also
// decides the number form: 0.5 is expected as 0,5 in Hungarian and as 0.5 in English.
struct RuleCase {
    const char *File;
    const char *Language;
    const char *Field;
    // The fractions used are sums of halves and quarters, exact in a float, so the message shows
    // 2.25 without rounding digits.
    float Value;
    ImportedRange Range;
    const char *Message;
};

// Each value breaks its rule; the message is what the range check answers.
const RuleCase RuleCases[] = {
    {"Magyar.xml", "Magyar", "Area", -1, ImportedRange::NonNegative,
     "Egy érték nem fogadható el (legalább 0 legyen); az elem nem kerül be: Szoba, Area = -1"},
    {"Magyar.xml", "Magyar", "Fdt", 0, ImportedRange::Positive,
     "Egy érték nem fogadható el (nagyobb legyen, mint 0); az elem nem kerül be: Szoba, Fdt = 0"},
    {"Magyar.xml", "Magyar", "Floorz", 0.5f, ImportedRange::Negative,
     "Egy érték nem fogadható el (kisebb legyen, mint 0); az elem nem kerül be: Szoba, Floorz = 0,5"},
    {"Magyar.xml", "Magyar", "x", 2.25f, ImportedRange::AtMost(1.5),
     "Egy érték nem fogadható el (legfeljebb 1,5 legyen); az elem nem kerül be: Szoba, x = 2,25"},
    {"Magyar.xml", "Magyar", "ReduceFactor", 1.25f, ImportedRange::Between(0, 1),
     "Egy érték nem fogadható el (0 és 1 között legyen, a határokat is beleértve); az elem nem kerül be: "
     "Szoba, ReduceFactor = 1,25"},
    {"Magyar.xml", "Magyar", "Temp", std::numeric_limits<float>::infinity(), ImportedRange::Any,
     "Egy érték nem fogadható el (szám legyen); az elem nem kerül be: Szoba, Temp = INF"},
    {"English.xml", "English", "Area", -0.5f, ImportedRange::NonNegative,
     "A value is not taken (it must be at least 0); the item is not imported: Szoba, Area = -0.5"},
    {"English.xml", "English", "Fdt", 0, ImportedRange::Positive,
     "A value is not taken (it must be above 0); the item is not imported: Szoba, Fdt = 0"},
    {"English.xml", "English", "Floorz", 0.5f, ImportedRange::Negative,
     "A value is not taken (it must be below 0); the item is not imported: Szoba, Floorz = 0.5"},
    {"English.xml", "English", "y", 1, ImportedRange::AtLeast(2.5),
     "A value is not taken (it must be at least 2.5); the item is not imported: Szoba, y = 1"},
    {"English.xml", "English", "x", 2.25f, ImportedRange::AtMost(1.5),
     "A value is not taken (it must be at most 1.5); the item is not imported: Szoba, x = 2.25"},
    {"English.xml", "English", "ReduceFactor", -0.25f, ImportedRange::Between(0, 1),
     "A value is not taken (it must be between 0 and 1, both included); the item is not imported: "
     "Szoba, ReduceFactor = -0.25"},
};

} // namespace

TEST(ImportedRangeTest, TheRefusalStatesTheRuleItEnforces)
{
    TestLanguages restored;
    // A default-constructed QLocale copies the default in force, so this holds the locale to
    // return to after each case.
    const QLocale before;
    for (const RuleCase &c : RuleCases) {
        SCOPED_TRACE(c.Message);
        // Numbers as the language writes them.
        std::optional<HungarianLocale> hungarian;
        // The Hungarian branch also moves the C library's locale where the machine has it; the
        // English branch changes only Qt's default.
        if (QLatin1String(c.Language) == QLatin1String("Magyar"))
            hungarian.emplace();
        else
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ASSERT_TRUE(SelectShippedLanguage(QLatin1String(c.File), QLatin1String(c.Language)));
        // The first value, 5, keeps its rule and must be passed over, so the message has to name
        // the second one. In the Area cases both values carry the same field name, and only the
        // number tells which was refused.
        EXPECT_EQ(CheckImportedValues(QStringLiteral("Szoba"), {{"Area", 5, ImportedRange::NonNegative},
                                                                {c.Field, c.Value, c.Range}})
                      .toStdString(),
                  c.Message);
        // Ending the guard here puts back both locales it changed. The next line is needed for the
        // English branch, which has no guard object, so that no case starts with the number form
        // of the one before.
        hungarian.reset();
        QLocale::setDefault(before);
    }
}

TEST(ImportedRangeTest, AValueOnItsLimitHoldsWhereTheRuleIncludesIt)
{
    // Pairs a limit with a value just past it: 1.5 holds for AtMost(1.5) and 1.5001 does not,
    // while 0 fails both Positive and Negative. Infinity is refused under NonNegative although it
    // is above 0, and NaN is refused even under Any, so being finite is a condition of its own
    // beside the limits.
    const struct {
        ImportedRange Range;
        double Value;
        bool Holds;
    } cases[] = {
        {ImportedRange::NonNegative, 0, true},  {ImportedRange::NonNegative, -1e-6, false},
        {ImportedRange::Positive, 0, false},    {ImportedRange::Positive, 1e-6, true},
        {ImportedRange::Negative, 0, false},    {ImportedRange::Negative, -1e-6, true},
        {ImportedRange::AtMost(1.5), 1.5, true}, {ImportedRange::AtMost(1.5), 1.5001, false},
        {ImportedRange::Between(0, 1), 0, true}, {ImportedRange::Between(0, 1), 1, true},
        {ImportedRange::Between(0, 1), 1.001, false}, {ImportedRange::Any, -1e30, true},
        {ImportedRange::Any, std::numeric_limits<double>::quiet_NaN(), false},
        {ImportedRange::NonNegative, std::numeric_limits<double>::infinity(), false},
    };
    // The loop sets no trace, so the kind and the value are added to the failure text to tell
    // which row failed. Kind is cast to int to print as a number.
    for (const auto &c : cases)
        EXPECT_EQ(c.Range.Holds(c.Value), c.Holds) << int(c.Range.Kind) << " " << c.Value;
}
