// Wildcard patterns of name search and replace: splitting, whole-name
// matching with "?" and "*", replacement from what the wildcards took, the
// folded comparison without case sensitivity, and the kept separator of
// two-part names.

#include "core/SearchPattern.h"

#include "core/Languages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes each part as text:length:kind for easy comparison. Kind 0 is literal text, 1 is "*" and 2
// is "?"; a star has length 0, as it has no fixed length of its own.
QString Pieces(const TSearchParts &parts)
{
    QStringList texts;
    for (const TSearchPart &p : parts)
        texts << QStringLiteral("%1:%2:%3").arg(p.Text).arg(p.Length).arg(int(p.Kind));
    return texts.join(QLatin1Char('|'));
}

TEST(SearchPatternTest, APatternSplitsIntoLiteralRunsAndSingleWildcards)
{
    EXPECT_EQ(Pieces(SplitSearchPattern(QStringLiteral("ab*c?d"))), QStringLiteral("ab:2:0|*:0:1|c:1:0|?:1:2|d:1:0"));
    // Neighbouring wildcards are not merged, so each keeps its own place for the replacement to
    // refer to.
    EXPECT_EQ(Pieces(SplitSearchPattern(QStringLiteral("*?*"))), QStringLiteral("*:0:1|?:1:2|*:0:1"));
    EXPECT_EQ(Pieces(SplitSearchPattern(QStringLiteral("Fal 30 cm"))), QStringLiteral("Fal 30 cm:9:0"));
    EXPECT_TRUE(SplitSearchPattern(QString()).isEmpty());
}

// One name tried against one pattern. A replacement's wildcards are filled from those of the
// search in order: "a*b*c" on "aXbYbc" takes "X" and "Yb", and "*-*" makes "X-Yb" of them. If the
// replacement has a wildcard the search cannot supply, as in "a*" to "*-*", the error is shown and
// the case counts as no match.
struct MatchCase {
    const char *Search;
    // Null and "" differ: with "" a replacement is asked for, but the name stays as it is and the
    // match still counts.
    const char *Replace; // null: only searched
    const char *Name;
    // When false, folded texts are compared: "tégla*" takes "TEGLA 38" and "a b" takes "ab ", so
    // case, accents and blanks make no difference.
    bool CaseSensitive;
    bool Matches;
    const char *Replaced; // the new name (the name itself without a match)
    bool Error;           // IDS_SEARCHANDREPLACEERROR shown
};

// clang-format off
const MatchCase MatchCases[] = {
    {"a?c", nullptr, "abc", true, true, "abc", false},
    {"a?c", nullptr, "abbc", true, false, "abbc", false},
    {"a?c", nullptr, "ac", true, false, "ac", false},
    {"*", nullptr, "anything at all", true, true, "anything at all", false},
    {"*", nullptr, "", true, true, "", false},
    {"abc", nullptr, "abcd", true, false, "abcd", false},
    {"a*b*c", "*-*", "aXbYbc", true, true, "X-Yb", false},
    {"*30*", "*40*", "Fal 30 cm", true, true, "Fal 40 cm", false},
    {"* cm", "*", "Fal 30 cm", true, true, "Fal 30", false},
    {"*?*", "*=?=*", "ab", true, true, "=a=b", false},
    {"a*b*", "*+*", "aXXb", true, true, "XX+", false},
    {"wall*", nullptr, "Wall 30", false, true, "Wall 30", false},
    {"wall*", nullptr, "Wall 30", true, false, "Wall 30", false},
    {"a b", nullptr, "ab ", false, true, "ab ", false},
    {"a b", nullptr, "ab ", true, false, "ab ", false},
    {"tégla*", nullptr, "TEGLA 38", false, true, "TEGLA 38", false},
    {"Beton", "Vasbeton", "Beton", true, true, "Vasbeton", false},
    {"a*", "*-*", "abc", true, false, "abc", true},
    {"*", "?", "abc", true, false, "abc", true},
    {"*", "*", "", true, false, "", false},
    {"Fal*", "", "Fal 30", true, true, "Fal 30", false},
};
// clang-format on

TEST(SearchPatternTest, MatchesAndReplacementsFollowTheWildcards)
{
    for (const MatchCase &c : MatchCases) {
        SCOPED_TRACE(std::string(c.Search) + " / " + (c.Replace ? c.Replace : "(none)") + " / " + c.Name);
        // Created for each case, so that Messages holds only what this case has shown.
        ScriptedPrompts prompts;
        // Not const, because matching stores in the parts what each wildcard took.
        TSearchParts search = SplitSearchPattern(QString::fromUtf8(c.Search));
        const TSearchParts replacement = SplitSearchPattern(QString::fromUtf8(c.Replace ? c.Replace : ""));
        // A marker that shows whether the result was written: a plain search must leave it alone,
        // while a replacement that fails must put the old name there.
        QString replaced = QStringLiteral("untouched");
        const bool matches = MatchSearchParts(QString::fromUtf8(c.Name), search, replacement,
                                              c.Replace ? &replaced : nullptr, c.CaseSensitive);
        EXPECT_EQ(matches, c.Matches);
        if (c.Replace)
            EXPECT_EQ(replaced, QString::fromUtf8(c.Replaced));
        else
            EXPECT_EQ(replaced, QStringLiteral("untouched"));
        ASSERT_EQ(prompts.Messages.size(), c.Error ? 1 : 0);
        if (c.Error) {
            EXPECT_EQ(prompts.Messages[0].Text, Languages().TextOrKey(QStringLiteral("IDS_SEARCHANDREPLACEERROR")));
        }
    }
}

TEST(SearchPatternTest, TheStarsTakeTheFirstSharingThatFits)
{
    // The first star takes as little as it can.
    TSearchParts search = SplitSearchPattern(QStringLiteral("*a*"));
    // The first star takes "b" and stops at the first "a"; the rest, "nanas", falls to the second.
    // Index 1 is the literal between them.
    ASSERT_TRUE(MatchSearchParts(QStringLiteral("bananas"), search, {}, nullptr, true));
    EXPECT_EQ(search[0].Text, QStringLiteral("b"));
    EXPECT_EQ(search[2].Text, QStringLiteral("nanas"));
    // Three stars run through every way of sharing before giving up.
    search = SplitSearchPattern(QStringLiteral("*x*y*z"));
    EXPECT_TRUE(MatchSearchParts(QStringLiteral("1x2y3z"), search, {}, nullptr, true));
    EXPECT_EQ(search[0].Text + search[2].Text + search[4].Text, QStringLiteral("123"));
    // The x comes after the only y here, so no sharing fits. The parts still hold the texts of the
    // match before, which must not influence this one.
    EXPECT_FALSE(MatchSearchParts(QStringLiteral("1y2x3z"), search, {}, nullptr, true));
}

// The name is split at the first "." and the pattern is tried on each half: "*" to "X*" turns
// "A.B" into "XA.XB", and a half that does not match stays. "A.B.C" has the halves "A" and "B.C",
// so "B.C" matches but "C" does not. A name without the separator does not match.
struct KeptCase {
    const char *Search;
    const char *Replace;
    const char *Name;
    bool Matches;
    const char *Replaced;
};

// clang-format off
const KeptCase KeptCases[] = {
    {"A", "Z", "A.B", true, "Z.B"},
    {"B", "Z", "A.B", true, "A.Z"},
    {"*", "X*", "A.B", true, "XA.XB"},
    {"A.B", "Z", "A.B", false, "A.B"},
    {"A", "Z", "AB", false, "AB"},
    {"C", "Z", "A.B.C", false, "A.B.C"},
    {"B.C", "Z", "A.B.C", true, "A.Z"},
};
// clang-format on

TEST(SearchPatternTest, AKeptTextSplitsTheNameIntoTwoHalves)
{
    for (const KeptCase &c : KeptCases) {
        SCOPED_TRACE(std::string(c.Search) + " / " + c.Replace + " / " + c.Name);
        TSearchParts search = SplitSearchPattern(QString::fromUtf8(c.Search));
        QString replaced;
        EXPECT_EQ(MatchNameKeeping(QString::fromUtf8(c.Name), QStringLiteral("."), search,
                                   SplitSearchPattern(QString::fromUtf8(c.Replace)), &replaced, true),
                  c.Matches);
        // Without a match the result is the unchanged name, not an empty text.
        EXPECT_EQ(replaced, QString::fromUtf8(c.Replaced));
    }
    // Without a kept text the whole name counts.
    TSearchParts search = SplitSearchPattern(QStringLiteral("A.B"));
    // The same pattern and name fail in the table above, where "." is kept and neither half
    // contains it.
    EXPECT_TRUE(MatchNameKeeping(QStringLiteral("A.B"), QString(), search, {}, nullptr, true));
}

} // namespace
