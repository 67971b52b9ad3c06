/*
 * Checks the number readers against tables of texts: ParseValue with its modes,
 * TArithmeticExpression, the stricter ParseImportedValue, and the integer conversions. The fixture
 * installs a language with known error texts, and RunCases walks one shared table under the
 * default locale and again under a Hungarian one, because the decimal sign of the locale must not
 * change a result. Failures in that table are judged by their exact message, which shows which
 * check refused the text. The tests of long expressions bound the elapsed time as well.
 */
#include "core/HungarianLocale.h"
#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "core/ParseValue.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <clocale>
#include <cmath>

namespace {

// The trailing blank belongs to this text, while kWrongValue has none and RunCases adds it when it
// builds the expected message.
const char *const kExpressionError = "Hibás kifejezés: ";
const char *const kWrongValue = "Hibás érték:";

// ExpressionError means the text could not be evaluated. WrongValue means the value failed the
// check of its mode or, in mode 5, that no number in range could be read at the start.
enum Outcome { Ok, ExpressionError, WrongValue };

struct Case {
    const char *text;
    // By the table, 1 asks for a value above zero, 2 for zero or more, 3 for below zero and 4 for
    // zero or less. Mode 5 reads a leading number without evaluating; 0, 6 and -1 evaluate and
    // check no sign.
    int mode;
    // Lets an empty text pass modes 1 and 3 as 0. Blanks are not empty: two of them still fail
    // mode 1.
    bool emptyAllowed;
    Outcome outcome;
    // Compared only when the outcome is Ok; the failing rows just carry 0.
    float value;
};

// Arithmetic is in single precision throughout: 1e30*1e30 would fit a double but exceeds the float
// maximum of about 3.4e38, so it fails, as 1e39 does in mode 5. An underflow such as 1e-400 is no
// error and gives 0.
const Case kCases[] = {
    // decimal comma and point
    {"2,5", 0, false, Ok, 2.5f},
    {"2.5", 0, false, Ok, 2.5f},
    {"0,1", 0, false, Ok, 0.1f},
    {"3,5abc", 5, false, Ok, 3.5f},
    {"3,5abc", 0, false, ExpressionError, 0},
    // precedence, left to right, parentheses
    {"2+3*4", 0, false, Ok, 14},
    {"12/4/3", 0, false, Ok, 1},
    {"10-4-3", 0, false, Ok, 3},
    {"2*(3+4)", 0, false, Ok, 14},
    {"(1+2)*(3+4)", 0, false, Ok, 21},
    {"((2))", 0, false, Ok, 2},
    {" 2 + 3 ", 0, false, Ok, 5},
    {"2,4*3,6", 0, false, Ok, 2.4f * 3.6f},
    // a leading sign stands for 0 + x or 0 - x
    {"-5+2", 0, false, Ok, -3},
    {"-2*3", 0, false, Ok, -6},
    {"+2", 0, false, Ok, 2},
    {"2*(-3)", 0, false, Ok, -6},
    {"2*-3", 0, false, ExpressionError, 0},
    {"*2", 0, false, ExpressionError, 0},
    {"2+", 0, false, ExpressionError, 0},
    {"2 3", 0, false, ExpressionError, 0},
    {"2(3)", 0, false, ExpressionError, 0},
    {"(2)3", 0, false, ExpressionError, 0},
    {"(1+2", 0, false, ExpressionError, 0},
    {"1+2)", 0, false, ExpressionError, 0},
    {"2a", 0, false, ExpressionError, 0},
    {"2\t3", 0, false, ExpressionError, 0},
    // exponents
    {"1e3", 0, false, Ok, 1000},
    {"1E+3", 0, false, Ok, 1000},
    {"1e-3", 0, false, Ok, 0.001f},
    {"2e2*2", 0, false, Ok, 400},
    {"1e3e4", 0, false, ExpressionError, 0},
    {"1,2,3", 0, false, ExpressionError, 0},
    {"e5", 0, false, ExpressionError, 0},
    // the multiplication and division signs
    {"2×3", 0, false, Ok, 6},
    {"8÷2", 0, false, Ok, 4},
    // a division by zero and an overflow fail
    {"1/0", 0, false, ExpressionError, 0},
    {"1e30*1e30", 0, false, ExpressionError, 0},
    // single precision: 2^24 + 1 comes back as 2^24
    {"16777217", 0, false, Ok, 16777216},
    {"16777216+1", 0, false, Ok, 16777216},
    {"16777217", 5, false, Ok, 16777216},
    // the empty text gives 0 but fails modes 1 and 3 unless allowed
    {"", 0, false, Ok, 0},
    {"", 1, false, WrongValue, 0},
    {"", 2, false, Ok, 0},
    {"", 3, false, WrongValue, 0},
    {"", 4, false, Ok, 0},
    {"", 5, false, Ok, 0},
    {"", 1, true, Ok, 0},
    {"", 3, true, Ok, 0},
    {"  ", 0, false, Ok, 0},
    {"  ", 1, true, WrongValue, 0},
    // sign checks
    {"1", 1, false, Ok, 1},
    {"0", 1, false, WrongValue, 0},
    {"-1", 1, false, WrongValue, 0},
    {"0", 2, false, Ok, 0},
    {"-0,5", 2, false, WrongValue, 0},
    {"-1", 3, false, Ok, -1},
    {"0", 3, false, WrongValue, 0},
    {"1", 3, false, WrongValue, 0},
    {"0", 4, false, Ok, 0},
    {"-2", 4, false, Ok, -2},
    {"0,5", 4, false, WrongValue, 0},
    {"-3", 6, false, Ok, -3},
    {"-3", -1, false, Ok, -3},
    // plain numbers: no expression, a leading number, the rest ignored
    {"2+3", 5, false, Ok, 2},
    {".5", 5, false, Ok, 0.5f},
    {"-,5", 5, false, Ok, -0.5f},
    {"+", 5, false, Ok, 0},
    {"1e3x", 5, false, Ok, 1000},
    {"1e", 5, false, Ok, 1},
    {"1e+", 5, false, Ok, 1},
    {"2,5,5", 5, false, Ok, 2.5f},
    {"-7", 5, false, Ok, -7},
    {"abc", 5, false, WrongValue, 0},
    {" 5", 5, false, WrongValue, 0},
    {"1e400", 5, false, WrongValue, 0},
    {"1e-400", 5, false, Ok, 0},
    {"1e39", 5, false, WrongValue, 0},
};

// Supplies the error texts and the table walk. gtest builds a new fixture for each test, so the
// language is installed afresh every time.
class ParseValueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The %s takes the length limit, as in "Hosszabb 1000 karakternél".
        langs.Add("Magyar", true, true,
                  {{"IDS_EXPRESSIONERROR", kExpressionError},
                   {"IDS_WRONGVALUE", kWrongValue},
                   {"IDS_EXPRESSIONTOOLONG", "Hosszabb %s karakternél"}});
        langs.Install();
    }

    static void RunCases()
    {
        for (const Case &c : kCases) {
            const QString text = QString::fromUtf8(c.text);
            // The loop goes on after a failed EXPECT, so each message must name its own case.
            const std::string where = std::string("\"") + c.text + "\" mode " + std::to_string(c.mode)
                                    + (c.emptyAllowed ? " empty allowed" : "");
            try {
                const float v = ParseValue(text, c.mode, c.emptyAllowed);
                // Getting here means nothing was thrown, so any outcome but Ok is a failure; the
                // value is then compared only for rows that have one.
                EXPECT_EQ(c.outcome, Ok) << where << " gave " << v;
                if (c.outcome == Ok) {
                    EXPECT_EQ(v, c.value) << where; // exact: the result is single precision
                }
            } catch (const Exception &e) {
                // Both messages end in the text exactly as given: "2a" gives "Hibás kifejezés:
                // 2a", and "-1" in mode 1 gives "Hibás érték: -1".
                const QString expected = c.outcome == ExpressionError
                                           ? QString::fromUtf8(kExpressionError) + text
                                           : QString::fromUtf8(kWrongValue) + QLatin1Char(' ') + text;
                EXPECT_NE(c.outcome, Ok) << where << " raised " << e.what();
                EXPECT_EQ(e.Message(), expected) << where;
            }
        }
    }

    TestLanguages langs;
};

} // namespace

TEST_F(ParseValueTest, CasesUnderTheCLocale)
{
    RunCases();
}

TEST_F(ParseValueTest, CasesUnderAHungarianLocale)
{
    // Must stay alive until RunCases has returned, since the cases have to run under this locale.
    HungarianLocale hu;
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    // The C library's decimal sign is checked only if its locale took effect; the cases run either
    // way.
    if (hu.CLocaleActive()) {
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
    RunCases();
}

TEST_F(ParseValueTest, ExpressionErrorNamesTheWholeExpression)
{
    // A failure inside parentheses reports the text the user typed.
    TArithmeticExpression e("2*(1+)");
    // The constructor reports a failure in Error without throwing; ParseValue raises the same text
    // as an exception.
    EXPECT_EQ(e.Error, QString::fromUtf8(kExpressionError) + "2*(1+)");
    try {
        ParseValue("2*(1+)");
        FAIL() << "no exception";
    } catch (const Exception &ex) {
        EXPECT_EQ(ex.Message(), QString::fromUtf8(kExpressionError) + "2*(1+)");
    }
}

TEST_F(ParseValueTest, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    // Deeper than the evaluator nests, within the longest expression it reads.
    const QString deep = QString(300, '(') + "1" + QString(300, ')');
    // 601 characters are below the limit of 1000, so it is the nesting that refuses the text, with
    // the ordinary expression error.
    ASSERT_LE(deep.size(), MaxExpressionLength);
    EXPECT_EQ(TArithmeticExpression(deep).Error, QString::fromUtf8(kExpressionError) + deep);
    // Fifty levels must still work, so the permitted depth lies somewhere from 50 up to 299.
    const QString fine = QString(50, '(') + "1" + QString(50, ')');
    EXPECT_EQ(ParseValue(fine), 1.0f);
}

TEST_F(ParseValueTest, ExpressionHoldsItsValue)
{
    TArithmeticExpression ok("0,1*3");
    EXPECT_TRUE(ok.Error.isEmpty());
    // Multiplying in double would give a slightly different number, so this exact comparison fails
    // if the operands are widened early.
    EXPECT_EQ(ok.Value, double(0.1f * 3.0f)); // widened only at the end
    TArithmeticExpression empty("");
    EXPECT_TRUE(empty.Error.isEmpty());
    EXPECT_EQ(empty.Value, 0.0);
}

// An expression beyond the cap is refused without being read, with the cap
// and without its text; one at the cap is read, and the time an expression
// takes grows with its length only (a 1 MB one once took 11.6 s, four times
// longer per doubling).
TEST_F(ParseValueTest, AnExpressionBeyondTheCapIsRefusedAtOnce)
{
    QString atCap = QStringLiteral("1");
    // The length grows from 1 in steps of 2 and so stays odd: with a limit of 1000 it stops at
    // 999, and one more "+0" makes 1001, just over.
    while (atCap.size() + 2 <= MaxExpressionLength)
        atCap += QStringLiteral("+0");
    EXPECT_EQ(ParseValue(atCap), 1.0f);
    EXPECT_EQ(ParseImportedValue(atCap), 1.0f);
    QString megabyte = QStringLiteral("1");
    megabyte.reserve(1 << 20);
    while (megabyte.size() < (1 << 20))
        megabyte += QStringLiteral("+0");
    // The first text is barely too long and the second about a thousand times longer; both must be
    // refused equally fast.
    for (const QString &text : {atCap + QStringLiteral("+0"), megabyte}) {
        // Covers both readers, ParseValue and ParseImportedValue, for one text.
        QElapsedTimer timer;
        timer.start();
        try {
            ParseValue(text);
            FAIL() << "no exception for " << text.size() << " characters";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Hosszabb 1000 karakternél"));
        }
        EXPECT_THROW(ParseImportedValue(text), Exception);
        EXPECT_LT(timer.elapsed(), 1000) << text.size();
    }
    // Within the cap the walk is linear: a thousand sums of the longest
    // expression, which the old removal of each operand took quadratically.
    QElapsedTimer timer;
    timer.start();
    // Each round evaluates 499 additions, about half a million in all within the second.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(ParseValue(atCap), 1.0f);
    EXPECT_LT(timer.elapsed(), 1000);
}

// The strict reading of imported values: what ParseValue takes leniently
// (an empty text as 0, a number cut short as its digits) does not read; the
// rest reads to the same value.
TEST_F(ParseValueTest, ImportedValuesReadStrictly)
{
    // A digit on one side of the decimal sign is enough, so ".5" and "5." read and "." does not.
    // The rule holds for each operand: "1e*2" and "(1e)" fail on the cut exponent inside the
    // expression.
    const struct {
        const char *Text;
        bool Reads;
        float Value;
    } cases[] = {
        {"", false, 0},       {"  ", false, 0},    {"1e", false, 0},      {"1e+", false, 0},   {"5abc", false, 0},
        {".", false, 0},      {",", false, 0},     {"2*()", false, 0},    {"1e*2", false, 0},  {"(1e)", false, 0},
        {"1.5", true, 1.5f},  {"1,5", true, 1.5f}, {"2e3", true, 2000},   {".5", true, 0.5f},  {"5.", true, 5},
        {"-2*3", true, -6},   {"(1+2)*3", true, 9}, {" 4 ", true, 4},     {"1E-3", true, 0.001f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        if (c.Reads) {
            EXPECT_EQ(ParseImportedValue(QString::fromUtf8(c.Text)), c.Value);
            // Ties the two readers together, so that neither can drift from the other on texts
            // both accept.
            EXPECT_EQ(ParseImportedValue(QString::fromUtf8(c.Text)), ParseValue(QString::fromUtf8(c.Text)));
        } else {
            EXPECT_THROW(ParseImportedValue(QString::fromUtf8(c.Text)), Exception);
        }
    }
}

TEST(ParseValueKeys, ErrorsNameTheKeyWithoutALanguage)
{
    // No language is added, so the message falls back to the bare key, followed by a blank and the
    // text.
    TestLanguages none;
    try {
        ParseValue("0", PV_POSITIVE);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "IDS_WRONGVALUE 0");
    }
}

TEST(StrToInt, Cases)
{
    // Leading blanks, a plus sign and leading zeros are accepted, a trailing blank is not;
    // 2147483648 is one above the 32-bit maximum.
    struct IntCase {
        const char *text;
        bool ok;
        qint32 value;
    } cases[] = {
        {"12", true, 12},        {"-12", true, -12},     {"+7", true, 7},           {"  5", true, 5},
        {"007", true, 7},        {"2147483647", true, INT32_MAX},                  {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"", false, 0},        {"-", false, 0},           {"5 ", false, 0},
        {"1.5", false, 0},       {"1,5", false, 0},      {"0x10", false, 0},        {"abc", false, 0},
    };
    for (const IntCase &c : cases) {
        // No case expects -99, so finding it afterwards proves that a failed conversion leaves the
        // output untouched.
        qint32 v = -99;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
    EXPECT_EQ(StrToInt("-3", -5, 5), -3);
    // 40000 fits 32 bits but not the given bounds, whose upper end is 32767.
    EXPECT_THROW(StrToInt("40000", INT16_MIN, INT16_MAX), Exception);
    EXPECT_THROW(StrToInt("x"), Exception);
}

TEST(ParseValueKeys, TheBaseLanguageHoldsTheTexts)
{
    const TLanguage base = BuiltinLanguage();
    for (const char *key : {"IDS_EXPRESSIONERROR", "IDS_WRONGVALUE", "IDS_NOTINTEGER", "IDS_WRONGDATE",
                            "IDS_FILENAMEEXTERROR"})
        EXPECT_FALSE(base.GetText(key).isEmpty()) << key;
    // Keeps the constants used by the fixture equal to the texts of the built-in language.
    EXPECT_EQ(base.GetText("IDS_EXPRESSIONERROR"), QString::fromUtf8(kExpressionError));
    EXPECT_EQ(base.GetText("IDS_WRONGVALUE"), QString::fromUtf8(kWrongValue));
}
