/*
 * Checks SafeFormat, which fills printf directives from a list of typed arguments and returns the
 * text. Since the values carry their own type, a directive that does not fit its argument converts
 * it, and one without an argument stays in the text.
 */
#include "HungarianLocale.h"
#include "core/SafeFormat.h"

#include <gtest/gtest.h>


TEST(SafeFormatTest, DirectivesOfTheStringTable)
{
    struct Case {
        const char *format;
        QList<FormatArg> args;
        const char *expected;
    };
    // Covers width, precision, flags and the l modifier; "%5.1f" gives "  3.1", for instance. A
    // single % at the end stays, while %% becomes one %.
    const QList<Case> cases = {
        {"%s m", {QStringLiteral("Fal")}, "Fal m"},
        {"%d db", {42}, "42 db"},
        {"%i", {-7}, "-7"},
        {"%.2f cm", {12.345}, "12.35 cm"},
        {"%.0f %%", {99.6}, "100 %"},
        {"%f", {1.5}, "1.500000"},
        {"%g", {0.0001}, "0.0001"},
        {"%g", {1234567.0}, "1.23457e+06"},
        {"%.3g", {2.0}, "2"},
        {"%5.1f|%-5d|%05d", {3.14159, 12, -42}, "  3.1|12   |-0042"},
        {"%.2f / %.2f", {1.0, 2.5}, "1.00 / 2.50"},
        {"%ld %lf", {5, 0.25}, "5 0.250000"},
        {"100%", {}, "100%"},
        {"%e", {12345.678}, "1.234568e+04"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SafeFormat(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}

TEST(SafeFormatTest, NeverReadsPastItsArguments)
{
    // A translated text with more directives than the caller gives: the extra
    // ones stay as text.
    EXPECT_EQ(SafeFormat(QStringLiteral("%s: %s %d"), {QStringLiteral("a")}), QStringLiteral("a: %s %d"));
    // %n, %*d and %q are left as text and take no argument, so the 2 remains unused.
    EXPECT_EQ(SafeFormat(QStringLiteral("%.2f %n %*d %q"), {1.0, 2}), QStringLiteral("1.00 %n %*d %q"));
    EXPECT_EQ(SafeFormat(QStringLiteral("end %"), {1}), QStringLiteral("end %"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%.2"), {1.0}), QStringLiteral("%.2"));
    // Extra arguments are ignored.
    EXPECT_EQ(SafeFormat(QStringLiteral("%d"), {1, 2, 3}), QStringLiteral("1"));
}

TEST(SafeFormatTest, MismatchedArgumentsAreConvertedNotReinterpreted)
{
    // A fraction is cut, not rounded (2.9 gives 2), and text that is no number counts as 0.
    EXPECT_EQ(SafeFormat(QStringLiteral("%d"), {2.9}), QStringLiteral("2"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%.1f"), {3}), QStringLiteral("3.0"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%s"), {7}), QStringLiteral("7"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%d"), {QStringLiteral("x")}), QStringLiteral("0"));
}

TEST(SafeFormatTest, PointWhateverTheLocale)
{
    // Hungarian writes a decimal comma, so a formatter that followed the locale would give "1,50"
    // here.
    HungarianLocale hungarian;
    EXPECT_EQ(SafeFormat(QStringLiteral("%.2f %g %s"), {1.5, 0.25, 2.5}), QStringLiteral("1.50 0.25 2.5"));
}
