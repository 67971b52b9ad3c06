/*
 * Checks the edge cases of the text helpers: cutting tokens, reading fixed-width fields, dates,
 * folding names, line breaks, number texts and file names. Most tests walk a table of cases and
 * print the input of a failing row. The cutting functions return the token and shorten their
 * source in place, so both results are compared.
 */
#include "core/Exception.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TextHelpers, CutToken)
{
    const struct {
        const char *source;
        const char *separator;
        bool trim;
        // With trim set, both the token and the rest lose the white space at their ends, but only
        // when a separator was found.
        const char *token;
        const char *rest;
    } cases[] = {
        {"a ; b", ";", true, "a", "b"},
        {"a ; b", ";", false, "a ", " b"},
        {"a ", ";", true, "a ", ""}, // no separator: whole and untrimmed
        {"", ";", true, "", ""},
        {"x::y::z", "::", false, "x", "y::z"},
        {";b", ";", true, "", "b"},
        {"a;", ";", true, "a", ""},
        {" a\t;\r\n b ; c ", ";", true, "a", "b ; c"},
        {"abc", "", true, "abc", ""}, // an empty separator never occurs
    };
    for (const auto &c : cases) {
        QString source = c.source;
        EXPECT_EQ(CutToken(source, c.separator, c.trim), QString(c.token)) << c.source;
        EXPECT_EQ(source, QString(c.rest)) << c.source;

        // A fresh copy, because the call above has already shortened its source; the byte version
        // must agree with it on each row.
        QByteArray ansi = c.source;
        EXPECT_EQ(CutTokenAnsi(ansi, c.separator, c.trim), QByteArray(c.token)) << c.source;
        EXPECT_EQ(ansi, QByteArray(c.rest)) << c.source;
    }
}

TEST(TextHelpers, CutAtDelimiters)
{
    const struct {
        bool last; // CutAfterLastDelimiter, else CutAtDelimiter
        const char *source;
        // A set of single characters, not one string: in "x|y/z" with "/|" the first cut falls at
        // the bar and the last one at the slash. With no delimiter the whole text is the token,
        // from either side.
        const char *delimiters;
        const char *token;
        const char *rest;
    } cases[] = {
        {true, "x|y|z", "|", "z", "x|y"},
        {false, "x|y/z", "/|", "x", "y/z"},
        {true, "x|y/z", "/|", "z", "x|y"},
        {false, "plain", "|", "plain", ""},
        {true, "plain", "|", "plain", ""},
        {false, "|", "|", "", ""},
        {true, "a|", "|", "", "a"},
    };
    for (const auto &c : cases) {
        QString source = c.source;
        const QString token = c.last ? CutAfterLastDelimiter(source, c.delimiters) : CutAtDelimiter(source, c.delimiters);
        EXPECT_EQ(token, QString(c.token)) << c.source;
        EXPECT_EQ(source, QString(c.rest)) << c.source;
    }
}

TEST(TextHelpers, OemTextFields)
{
    // Two fields of width 6 (7 bytes each) in code page 852, then a short one.
    TMemoryStream stream(QByteArray(" K\x8Bt \0x", 7) + QByteArray("\0\0\0\0\0\0\0", 7) + QByteArray("ab", 2));
    // 8B is "ő" in code page 852. The text stops at the zero, so the x behind it is ignored, and
    // blanks are trimmed. The position still moves by the full 7 bytes, the width and one more.
    EXPECT_EQ(ReadOemText(stream, 6), QString::fromUtf8("Kőt"));
    EXPECT_EQ(stream.Position(), 7);
    EXPECT_EQ(ReadOemText(stream, 6), "");
    EXPECT_EQ(ReadOemText(stream, 6), "ab"); // what is left at the end
    // At the end of the data the result is an empty text, not an error.
    EXPECT_EQ(ReadOemText(stream, 6), "");

    stream.SetPosition(0);
    QStringList list{"old"};
    ReadOemTextList(stream, list, 3, 6);
    // The old entry is gone and the empty second field is left out, so three fields give two
    // lines.
    EXPECT_EQ(list, QStringList({QString::fromUtf8("Kőt"), "ab"}));
}

TEST(TextHelpers, DateTextToDays)
{
    const struct {
        // Days are counted from 1901.01.01 as 0, with the year first or last. 1904.03.01 gives
        // 1155: three years of 365, then 31 and the 29 days of a leap February. An empty text
        // gives -1, the same as the day before the start.
        const char *text;
        int days;
    } cases[] = {
        {"1901.01.02", 1}, {"02.01.1901", 1}, {"1901.01.01", 0}, {"", -1},
        {"1902.01.01", 365}, {"01.03.1904", 365 * 3 + 31 + 29}, {"1900.12.31", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateTextToDays(c.text), c.days) << c.text;
    // A date of the right shape whose day does not exist is an error, unlike the empty text.
    EXPECT_THROW(DateTextToDays("1901.02.30"), Exception);
    EXPECT_THROW(DateTextToDays("19x1.01.01"), Exception);
    EXPECT_THROW(DateTextToDays("ab"), Exception);
}

TEST(TextHelpers, NamesAndFolding)
{
    EXPECT_EQ(FoldAccentsAndSpaces(QString::fromUtf8("Kő út 1")), "KOUT1");
    EXPECT_EQ(FoldAccentsAndSpaces(QString::fromUtf8("áéíóöőúüű ÁÉÍÓÖŐÚÜŰ")), "AEIOOOUUUAEIOOOUUU");
    // Folding can lengthen a text, as "ß" becomes two letters; the hyphen is kept.
    EXPECT_EQ(FoldAccentsAndSpaces(QString::fromUtf8("ß-x")), QString::fromUtf8("SS-X"));
    // Without folding only the ends are trimmed; accents, case and inner blanks stay.
    EXPECT_EQ(NormalizeName(QString::fromUtf8("  Kő út 1\t"), false), QString::fromUtf8("Kő út 1"));
    EXPECT_EQ(NormalizeName(QString::fromUtf8("  Kő út 1\t"), true), "KOUT1");
}

TEST(TextHelpers, EscapesAndLineBreaks)
{
    // The backslash is escaped as well, so a typed backslash followed by n stays different from a
    // real line break.
    EXPECT_EQ(EscapeText("a\nb\rc\td\\e"), "a\\nb\\rc\\td\\\\e");

    const struct {
        const char *text;
        // CR LF counts as one break and is written as 13 alone; a lone LF keeps its own code, 10.
        const char *encoded;
    } breaks[] = {
        {"first\r\nsecond", "first&#13;second"},
        {"first\nsecond", "first&#10;second"},
        {"a \r b\r", "a&#13;b"}, // spaces around breaks go, a break at the end is dropped
        {"a\rb\nc", "a&#13;b&#10;c"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto &c : breaks)
        EXPECT_EQ(EncodeLineBreaks(c.text), QString(c.encoded)) << c.text;

    // The empty part after the last break is dropped, so no separator is left at the end.
    EXPECT_EQ(JoinTrimmedParts("a \n b\n", "\n", "\r\n"), "a\r\nb");
    EXPECT_EQ(JoinTrimmedParts("a", "\n", "\r\n"), "a");

    EXPECT_EQ(ReplaceAllText2("a\\r\\nb\\r\\n", "\\r\\n", "\r\n"), "a\r\nb\r\n");
    // "aab" becomes "ab", which contains the search text again, and so ends as "b".
    EXPECT_EQ(ReplaceAllText2("aab", "ab", "b"), "b"); // searched again from the start
    EXPECT_EQ(ReplaceAllText2("xax", "a", "aa"), "xaax"); // would never end otherwise
    EXPECT_EQ(ReplaceAllText2("abc", "", "z"), "abc");
}

TEST(TextHelpers, WrapCommentsAndNumbers)
{
    // Each piece gets a line end, the short last one too, while a text that divides evenly gets no
    // empty line after it.
    EXPECT_EQ(WrapText("abcde", 2), "ab\r\ncd\r\ne\r\n");
    EXPECT_EQ(WrapText("abcd", 2), "ab\r\ncd\r\n");
    EXPECT_EQ(WrapText("", 2), "");
    EXPECT_EQ(WrapText("a", 5), "a\r\n");

    EXPECT_EQ(StripLineComment("x = 1 // one"), "x = 1 ");
    EXPECT_EQ(StripLineComment("no comment"), "no comment");
    EXPECT_EQ(StripLineComment("a/b//c//d"), "a/b");

    // Keeps the longest beginning that reads as a number. A second decimal mark, a mark after the
    // exponent or a second "e" ends it, and so does a sign after the "e": "1e-5" is cut to "1e". A
    // leading blank leaves nothing.
    const struct {
        const char *text;
        const char *number;
    } numbers[] = {
        {"-12,5e3x", "-12,5e3"}, {"1e-5", "1e"},   {"1.2.3", "1.2"}, {" 5", ""},   {"+", "+"},
        {"", ""},                {"1e5.3", "1e5"}, {"1,5e2e3", "1,5e2"}, {"abc", ""}, {"42", "42"},
    };
    for (const auto &c : numbers)
        EXPECT_EQ(NormalizeNumberText(c.text), QString(c.number)) << c.text;
}

TEST(TextHelpers, ProjectFileNames)
{
    TestLanguages langs;
    langs.Add("Magyar", true, true, {{"IDS_FILENAMEEXTERROR", "A projektfájl nem írható felül."}});
    langs.Install();
    ScriptedPrompts prompts;
    // The extension is compared without regard to case.
    EXPECT_FALSE(CheckNotProjectFileName("export.KXP"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QString::fromUtf8("A projektfájl nem írható felül."));
    EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONEXCLAMATION);
    EXPECT_TRUE(prompts.Messages[0].Caption.isEmpty());
    EXPECT_FALSE(CheckNotProjectFileName("/home/x/a.kxp"));
    EXPECT_TRUE(CheckNotProjectFileName("export.kxp.txt"));
    EXPECT_TRUE(CheckNotProjectFileName("a.kx"));
    EXPECT_TRUE(CheckNotProjectFileName(".kxp")); // under five characters
    // Two refusals, two messages: the accepted names add none.
    EXPECT_EQ(prompts.Messages.size(), 2);
}

TEST(TextHelpers, SameFileByIdentity)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a.xml"));
    const QString other = dir.filePath(QStringLiteral("b.xml"));
    for (const QString &name : {file, other}) {
        QFile f(name);
        // Both files are left empty, so equal contents must not be enough to make them the same.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString link = dir.filePath(QStringLiteral("link.xml"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_TRUE(IsSameFile(file, link));
    // The folder "sub" is not created; the path still has to lead to the same file.
    EXPECT_TRUE(IsSameFile(file, dir.filePath(QStringLiteral("sub/../a.xml"))));
    EXPECT_FALSE(IsSameFile(file, other));
    // Names of files not there yet compare by their cleaned absolute paths.
    EXPECT_TRUE(IsSameFile(dir.filePath(QStringLiteral("new.xml")), dir.filePath(QStringLiteral("./new.xml"))));
    EXPECT_FALSE(IsSameFile(dir.filePath(QStringLiteral("new.xml")), other));
    // An empty name matches nothing, not even another empty name.
    EXPECT_FALSE(IsSameFile(QString(), file));
    EXPECT_FALSE(IsSameFile(QString(), QString()));
}

TEST(TextHelpers, SmallHelpers)
{
    // 3 * 4 / sqrt(9 + 16) = 12 / 5. The next two rows, where one value is zero or negative, give
    // the plain sum instead.
    EXPECT_DOUBLE_EQ(CombineRoots(3, 4), 2.4);
    EXPECT_EQ(CombineRoots(0, 4), 4);
    EXPECT_EQ(CombineRoots(-1, 4), 3);
    EXPECT_TRUE(IsNoIndex(-1));
    EXPECT_FALSE(IsNoIndex(0));
    EXPECT_EQ(Decrement(5), 4);
    EXPECT_EQ(PassValue(7), 7);
    int x = 0;
    EXPECT_EQ(ObjectOf(&x), &x);
    // Control characters at the ends go along with the blanks; the inner blank stays.
    EXPECT_EQ(TrimText(QString("\x01 a b\x1F")), "a b");
}
