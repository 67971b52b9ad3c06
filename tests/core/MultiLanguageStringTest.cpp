/*
 * Tests how TMultiLanguageStringItem looks up, edits, parses and streams its list of language and
 * text entries. Items come from MultiLanguageItem, which calls SetText for the pairs in order, so
 * the order in the literals matters to the expected results. Some tests change state that outlives
 * them: the global macro hook, the debug hooks and the device-database language. They put the
 * previous hook back, or set an empty language, so that the tests after them start from the
 * defaults.
 */
#include "MultiLanguageItems.h"

#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "core/MultiLanguageString.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"

#include <gtest/gtest.h>

TEST(MultiLanguageStringTest, BaseTextFallsBackFromHunToNeutral)
{
    // The neutral entry stands second, so "Szelep*" can't come from a mere fallback to the first
    // entry.
    TMultiLanguageStringItem item = MultiLanguageItem({{"eng", "Valve"}, {"any", "Szelep*"}});
    EXPECT_EQ(item.GetText(), QStringLiteral("Szelep*"));
    // Codes match without regard to case: GetText finds this HUN entry as the base text, and ENG
    // below finds "eng".
    item.SetText(QStringLiteral("HUN"), QStringLiteral("Szelep"));
    EXPECT_EQ(item.GetText(), QStringLiteral("Szelep"));
    EXPECT_EQ(item.GetTextFor(QStringLiteral("ENG")), QStringLiteral("Valve"));
    // A language without an entry gets the neutral text.
    EXPECT_EQ(item.GetTextFor(QStringLiteral("deu")), QStringLiteral("Szelep*"));
    // The empty code gives the first entry.
    EXPECT_EQ(item.GetTextFor(QString()), QStringLiteral("Valve"));

    // An empty code is neutral too, and the first neutral entry wins.
    EXPECT_EQ(MultiLanguageItem({{"eng", "a"}, {"", "b"}, {"any", "c"}}).GetText(), QStringLiteral("b"));
}

TEST(MultiLanguageStringTest, OnlyAForeignEntryGivesNoBaseText)
{
    // One entry is present, yet IsEmpty holds: emptiness follows the base text and not the number
    // of entries.
    const TMultiLanguageStringItem foreign = MultiLanguageItem({{"eng", "Pipe"}});
    EXPECT_TRUE(foreign.GetText().isEmpty());
    EXPECT_TRUE(foreign.IsEmpty());
    EXPECT_TRUE(foreign.IsLanguageSpecific());
    // A null QString equals an empty one, so this accepts either form.
    EXPECT_EQ(QString(foreign.c_str()), QString());

    const TMultiLanguageStringItem neutral = MultiLanguageItem({{"", "Cső"}});
    EXPECT_EQ(neutral.GetText(), QStringLiteral("Cső"));
    EXPECT_FALSE(neutral.IsLanguageSpecific());
    EXPECT_EQ(QString(neutral.c_str()), QStringLiteral("Cső"));

    EXPECT_FALSE(TMultiLanguageStringItem().IsLanguageSpecific());
    EXPECT_TRUE(TMultiLanguageStringItem().GetTextFor(QString()).isEmpty());
}

TEST(MultiLanguageStringTest, SetTextKeepsTheEntrysOwnCode)
{
    TMultiLanguageStringItem item = MultiLanguageItem({{"Hun", "régi"}, {"eng", "old"}});
    // The code matches "Hun" despite its case, so the text is replaced in place: the count stays 2
    // and the stored spelling stays "Hun".
    item.SetText(QStringLiteral("hUN"), QStringLiteral("új"));
    ASSERT_EQ(item.Count(), 2);
    EXPECT_EQ(item.Entries()[0].Language, QStringLiteral("Hun"));
    EXPECT_EQ(item.Entries()[0].Text, QStringLiteral("új"));

    // Copies are deep.
    TMultiLanguageStringItem copy(item);
    copy.SetText(QStringLiteral("eng"), QStringLiteral("new"));
    EXPECT_EQ(item.GetTextFor(QStringLiteral("eng")), QStringLiteral("old"));
}

TEST(MultiLanguageStringTest, UnquoteAndReplaceMarker)
{
    // Quotes go only as a pair around the text: two quotes alone leave an empty text, while a
    // single quote or an unclosed one stays as it is.
    TMultiLanguageStringItem item = MultiLanguageItem({{"hun", "\""}, {"eng", "\"\""}, {"deu", "\"Ventil\""}, {"fra", "\"x"}});
    item.Unquote();
    EXPECT_EQ(item.GetTextFor(QStringLiteral("hun")), QStringLiteral("\""));
    EXPECT_EQ(item.GetTextFor(QStringLiteral("eng")), QString());
    EXPECT_EQ(item.GetTextFor(QStringLiteral("deu")), QStringLiteral("Ventil"));
    EXPECT_EQ(item.GetTextFor(QStringLiteral("fra")), QStringLiteral("\"x"));

    TMultiLanguageStringItem radiator = MultiLanguageItem({{"hun", "Radiátor {S} {S}"}, {"eng", "Radiator"}});
    // Only the first marker of a text is replaced, and "Radiator", which has none, is left alone.
    radiator.ReplaceMarker(QStringLiteral("{S}"), MultiLanguageItem({{"hun", "22K"}, {"eng", "ignored"}}));
    EXPECT_EQ(radiator.GetText(), QStringLiteral("Radiátor 22K {S}"));
    EXPECT_EQ(radiator.GetTextFor(QStringLiteral("eng")), QStringLiteral("Radiator"));
}

TEST(MultiLanguageStringTest, ReadFromParserTakesOneLanguageElement)
{
    XmlPullParser parser;
    // Byte F5 is ő in ISO-8859-2, so the expected "Szelep ő" also proves that the declared
    // encoding is used.
    ASSERT_TRUE(parser.LoadFromBuffer(QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>"
        "<Name><Text Language=\"hun\">Szelep \xf5</Text><Text Language=\"eng\">Valve</Text>"
        "<Text>Neutral</Text><Text Language=\"deu\"></Text></Name>")));
    TMultiLanguageStringItem item;
    int macroCalls = 0;
    const GlobalMacroHook previous = SetGlobalMacroHook([&](TMultiLanguageStringItem &) { ++macroCalls; });
    // ReadFromParser is called on each Text start tag and adds that element to the same item,
    // giving four entries; the empty German element counts too.
    while (parser.Scan())
        if (parser.CurPartType() == XmlPullParser::ptStartTag && parser.CurName() == QLatin1String("Text"))
            item.ReadFromParser(parser);
    // The hook refers to the local macroCalls, so it must be gone before the test can return, even
    // through a failed ASSERT.
    SetGlobalMacroHook(previous);
    EXPECT_FALSE(parser.HasError());
    ASSERT_EQ(item.Count(), 4);
    EXPECT_EQ(item.GetText(), QStringLiteral("Szelep ő"));
    EXPECT_EQ(item.GetTextFor(QStringLiteral("eng")), QStringLiteral("Valve"));
    EXPECT_EQ(item.Entries()[2].Language, QString());
    EXPECT_EQ(item.Entries()[2].Text, QStringLiteral("Neutral"));
    EXPECT_EQ(item.Entries()[3].Text, QString());
    // The global macros apply to the neutral element only.
    EXPECT_EQ(macroCalls, 1);
}

TEST(MultiLanguageStringTest, DeviceDBLanguageOnlyWhileADocumentIsProduced)
{
    SetDeviceDBLanguage(QStringLiteral("eng"));
    EXPECT_EQ(GetDeviceDBLanguage(), QStringLiteral("hun"));
    {
        // The chosen language counts only while such a scope is alive; the inner braces end it
        // before the next check.
        DocumentOutputScope document;
        EXPECT_EQ(GetDeviceDBLanguage(), QStringLiteral("eng"));
    }
    EXPECT_EQ(GetDeviceDBLanguage(), QStringLiteral("hun"));
    SetDeviceDBLanguage(QString());
    // Inside a scope an empty setting still gives "hun".
    DocumentOutputScope document;
    EXPECT_EQ(GetDeviceDBLanguage(), QStringLiteral("hun"));
}

TEST(MultiLanguageStringTest, StreamKeepsTheBaseTextOnly)
{
    struct Case {
        TMultiLanguageStringItem item;
        const char *stored;
    };
    const QList<Case> cases = {
        {MultiLanguageItem({{"eng", "Pipe"}, {"hun", "Cső"}}), "Cső"},
        {MultiLanguageItem({{"eng", "Pipe"}, {"", "Cső*"}}), "Cső*"},
        {MultiLanguageItem({{"eng", "Pipe"}}), ""},
    };
    // ReadString takes back what WriteMultiLanguageText wrote, so the stored form is one plain
    // string without language codes.
    for (const Case &c : cases) {
        MyMemoryStream stream;
        stream.WriteMultiLanguageText(c.item);
        stream.SetPosition(0);
        QString text;
        stream.ReadString(text);
        EXPECT_EQ(text, QString::fromUtf8(c.stored));
    }

    MyMemoryStream old;
    old.SetOldFormat(true);
    old.WriteMultiLanguageText(cases[0].item);
    // In the old format the call writes nothing at all, not even an empty string.
    EXPECT_EQ(old.Size(), 0);

    // Reading stores under the device-database language.
    MyMemoryStream stream;
    stream.WriteString(QStringLiteral("Valve"));
    stream.SetPosition(0);
    SetDeviceDBLanguage(QStringLiteral("eng"));
    // The Hungarian text is there beforehand to show that reading adds an "eng" entry and keeps
    // the others.
    TMultiLanguageStringItem read = MultiLanguageItem({{"hun", "Szelep"}});
    {
        DocumentOutputScope document;
        stream.ReadMultiLanguageText(read);
    }
    SetDeviceDBLanguage(QString());
    EXPECT_EQ(read.GetText(), QStringLiteral("Szelep"));
    EXPECT_EQ(read.GetTextFor(QStringLiteral("eng")), QStringLiteral("Valve"));
}

TEST(MultiLanguageStringTest, UnresolvedMacroIsLoggedWhenAsked)
{
    QStringList lines;
    // The first hook says whether a flag is on, the second receives the line and its category;
    // both must be replaced before lines goes out of scope.
    const DebugHooks previous = SetDebugHooks(
        {[](const QString &flag) { return flag == QLatin1String("MacroTest"); },
         [&](const QString &line, const QString &category) { lines << category + QLatin1Char('|') + line; }});
    MyMemoryStream stream;
    stream.WriteMultiLanguageText(MultiLanguageItem({{"hun", "Cső $DN"}}));
    stream.WriteMultiLanguageText(MultiLanguageItem({{"hun", "Cső"}}));
    SetDebugHooks(previous);
    EXPECT_EQ(lines, QStringList{QStringLiteral("MacroTest|Esetleg feloldatlan makro: Cső $DN")});
}
