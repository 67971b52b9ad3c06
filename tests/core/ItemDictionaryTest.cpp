/*
 * Checks the dictionary that translates item texts while a document is produced in another
 * language. A text passes through two helpers: one cuts trailing separators, the other swaps
 * numbers for "#" so that one entry serves many sizes. AddToDictionary fills the shared map,
 * saving generalizes its keys and writes them to XML, and TranslateText looks a text up and puts
 * tail and numbers back. Since the map, the device language and the debug hooks are shared state,
 * the tests clear or restore them.
 */
#include "MultiLanguageItems.h"

#include "core/DebugFlags.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A document in English is being produced.
class EnglishDocument {
public:
    EnglishDocument() { SetDeviceDBLanguage(QStringLiteral("eng")); }
    ~EnglishDocument() { SetDeviceDBLanguage(QString()); }

private:
    // A member is built before the constructor body and destroyed after the destructor body, so
    // document output begins before the language is set and ends after it is cleared.
    DocumentOutputScope m_document;
};

// ItemDictionary() hands out one map shared by the tests, so it is emptied on both sides of each
// test to keep entries from leaking into the next.
class ItemDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override { ItemDictionary().clear(); }
    void TearDown() override { ItemDictionary().clear(); }
};

QByteArray ReadAll(const QString &fileName)
{
    // A file that cannot be opened gives an empty array, which fails a comparison with a non-empty
    // expected text.
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Spaces, commas and "%s" are cut from the end, but a non-empty text never becomes empty: ", "
// keeps its comma and a lone "%s" stays whole. In each case rest and tail joined give the text
// back.
TEST(ItemDictionaryHelpers, SplitTrailingSeparators)
{
    struct Case {
        const char *text, *rest, *tail;
    };
    for (const Case &c : std::initializer_list<Case>{
             {"Szelep, ", "Szelep", ", "},
             {"Cső %s", "Cső", " %s"},
             {"a ,, ", "a", " ,, "},
             {",", ",", ""},
             {", ", ",", " "},
             {"%s", "%s", ""},
             {"", "", ""},
             {"ab", "ab", ""},
         }) {
        // Starts with other content to show that the tail is overwritten even when nothing is cut.
        QString tail = QStringLiteral("old");
        EXPECT_EQ(SplitTrailingSeparators(QString::fromUtf8(c.text), tail), QString::fromUtf8(c.rest)) << c.text;
        EXPECT_EQ(tail, QString::fromUtf8(c.tail)) << c.text;
    }
}

TEST(ItemDictionaryHelpers, NumberPatterns)
{
    struct Case {
        const char *text;
        bool found;
        const char *pattern, *numbers;
    };
    // A decimal with comma or point, or a fraction with its inch mark, counts as one number. A
    // point or slash with no digit after it stays in the text: "v1.5." gives "v#." and "3/" gives
    // "#/". A text that already holds "#" is refused unchanged, because its own "#" could not be
    // told from a place for a number.
    for (const Case &c : std::initializer_list<Case>{
             {"Acélcső DN20 2,5 mm", true, "Acélcső DN# # mm", "20;2,5"},
             {"Menet 1/2\" hosszú", true, "Menet # hosszú", "1/2\""},
             {"22K 600x1200", true, "#K #x#", "22;600;1200"},
             {"v1.5. kiadás", true, "v#. kiadás", "1.5"},
             {"3/ db", true, "#/ db", "3"},
             {"nincs szám", false, "nincs szám", ""},
             {"#1 tétel", false, "#1 tétel", ""},
         }) {
        // ExtractNumbers changes the text in place, so it works on a copy and c.text remains for
        // the comparison.
        QString text = QString::fromUtf8(c.text);
        QString numbers = QStringLiteral("stale");
        EXPECT_EQ(ExtractNumbers(text, numbers), c.found) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.pattern)) << c.text;
        // The numbers are compared only on a hit. Inserting them into the pattern must then give
        // the original text back exactly.
        if (c.found) {
            EXPECT_EQ(numbers, QString::fromUtf8(c.numbers)) << c.text;
            EXPECT_EQ(InsertNumbers(text, numbers), QString::fromUtf8(c.text)) << c.text;
        }
    }
    // Missing numbers leave their places empty; extra ones are dropped.
    EXPECT_EQ(InsertNumbers(QStringLiteral("# x # x #"), QStringLiteral("1;2")), QStringLiteral("1 x 2 x "));
    EXPECT_EQ(InsertNumbers(QStringLiteral("DN#"), QStringLiteral("15;20")), QStringLiteral("DN15"));
}

TEST_F(ItemDictionaryTest, AddMergesAndSkipsUntranslatedTexts)
{
    // Three items that offer no translation: one without texts, one with only a neutral text, and
    // one whose languages all say the same. None is stored.
    AddToDictionary(TMultiLanguageStringItem());
    AddToDictionary(MultiLanguageItem({{"", "Semleges"}}));
    AddToDictionary(MultiLanguageItem({{"hun", "Same"}, {"eng", "Same"}}));
    EXPECT_TRUE(ItemDictionary().empty());

    // The separators are cut before the key is formed, so "Szelep, " and "Szelep" share one entry.
    // The second item adds its German text to the first, which makes three languages.
    AddToDictionary(MultiLanguageItem({{"hun", "Szelep, "}, {"eng", "Valve, "}}));
    AddToDictionary(MultiLanguageItem({{"hun", "Szelep"}, {"deu", "Ventil %s"}}));
    ASSERT_EQ(ItemDictionary().size(), 1u);
    const TMultiLanguageStringItem &item = ItemDictionary().at(QStringLiteral("Szelep"));
    ASSERT_EQ(item.Count(), 3);
    EXPECT_EQ(item.GetTextFor(QStringLiteral("eng")), QStringLiteral("Valve"));
    EXPECT_EQ(item.GetTextFor(QStringLiteral("deu")), QStringLiteral("Ventil"));

    // Without a Hungarian or neutral entry the key is empty.
    AddToDictionary(MultiLanguageItem({{"eng", "Orphan"}}));
    EXPECT_EQ(ItemDictionary().count(QString()), 1u);
}

TEST_F(ItemDictionaryTest, TranslateKeepsTailAndOnlyTranslatesForAnotherLanguage)
{
    AddToDictionary(MultiLanguageItem({{"hun", "Szelep"}, {"eng", "Valve"}}));
    // No document is being produced yet, so the text comes back as it is although an entry exists.
    EXPECT_EQ(TranslateText(QStringLiteral("Szelep, ")), QStringLiteral("Szelep, "));

    QStringList log;
    // The hook writes to the local log by reference, so the previous hooks must be put back before
    // the log goes out of scope.
    const DebugHooks previous = SetDebugHooks(
        {{}, [&](const QString &line, const QString &category) { log << category + QLatin1Char('|') + line; }});
    {
        EnglishDocument english;
        // The lookup uses "Szelep" alone; the tail ", " is added to the translation afterwards.
        EXPECT_EQ(TranslateText(QStringLiteral("Szelep, ")), QStringLiteral("Valve, "));
        EXPECT_EQ(TranslateText(QStringLiteral("Ismeretlen")), QStringLiteral("Ismeretlen"));
        // The language codes compare exactly here.
        SetDeviceDBLanguage(QStringLiteral("ENG"));
        EXPECT_EQ(TranslateText(QStringLiteral("Szelep")), QStringLiteral("Szelep"));
    }
    SetDebugHooks(previous);
    // Only the lookup that found a translation is logged, and without the tail. The unknown text
    // and the one under "ENG" leave no line.
    EXPECT_EQ(log, QStringList{QStringLiteral("Translate|Szelep -> Valve")});
}

TEST_F(ItemDictionaryTest, SavedNumberPatternsTranslateOtherNumbers)
{
    // Three entries with different fates on saving: the numbers agree in both languages, they
    // differ (15 and 18), or the text already holds "#". Only the first becomes a pattern.
    AddToDictionary(MultiLanguageItem({{"hun", "Acélcső DN20 2 mm"}, {"eng", "Steel pipe DN20 2 mm"}}));
    AddToDictionary(MultiLanguageItem({{"hun", "Rézcső 15"}, {"eng", "Copper pipe 18"}}));
    AddToDictionary(MultiLanguageItem({{"hun", "Jelölés #1"}, {"eng", "Mark #1"}}));
    QTemporaryDir dir;
    ASSERT_TRUE(SaveDictionary(dir.filePath(QStringLiteral("DBDict.xml")), ItemDictionary()));

    // Saving rewrites the keys of the map passed to it, not just those in the file, so the exact
    // key is gone from memory too.
    EXPECT_EQ(ItemDictionary().count(QStringLiteral("Acélcső DN# # mm")), 1u);
    EXPECT_EQ(ItemDictionary().count(QStringLiteral("Acélcső DN20 2 mm")), 0u);
    // Different numbers in the translation: not a pattern.
    EXPECT_EQ(ItemDictionary().count(QStringLiteral("Rézcső 15")), 1u);
    EXPECT_EQ(ItemDictionary().count(QStringLiteral("Jelölés #1")), 1u);

    EnglishDocument english;
    // The tail is cut, "Acélcső DN32 3,2 mm" becomes "Acélcső DN# # mm" with the numbers 32 and
    // 3,2, and these fill the places in the English pattern before the tail returns.
    EXPECT_EQ(TranslateText(QStringLiteral("Acélcső DN32 3,2 mm, ")), QStringLiteral("Steel pipe DN32 3,2 mm, "));
    EXPECT_EQ(TranslateText(QStringLiteral("Rézcső 22")), QStringLiteral("Rézcső 22"));
    // A text holding "#" is looked up only as it stands.
    EXPECT_EQ(TranslateText(QStringLiteral("Jelölés #2")), QStringLiteral("Jelölés #2"));
    EXPECT_EQ(TranslateText(QStringLiteral("Jelölés #1")), QStringLiteral("Mark #1"));
}

TEST_F(ItemDictionaryTest, GeneralizingKeepsTheFirstEntryOfAKey)
{
    // Written straight into the map, because both keys must be there before they are generalized.
    // They collapse to "Cső #", and the entry of "Cső 10" wins.
    ItemDictionary()[QStringLiteral("Cső 10")] = MultiLanguageItem({{"hun", "Cső 10"}, {"eng", "Pipe 10"}});
    ItemDictionary()[QStringLiteral("Cső 20")] = MultiLanguageItem({{"hun", "Cső 20"}, {"eng", "Tube 20"}});
    GeneralizeNumberKeys(ItemDictionary());
    ASSERT_EQ(ItemDictionary().size(), 1u);
    EXPECT_EQ(ItemDictionary().at(QStringLiteral("Cső #")).GetTextFor(QStringLiteral("eng")), QStringLiteral("Pipe #"));
}

TEST_F(ItemDictionaryTest, FileLayoutAndReload)
{
    // The empty German text must survive as an empty element, and "&" and "<" must be escaped in
    // the file and restored on loading.
    AddToDictionary(MultiLanguageItem({{"hun", "Szelep"}, {"eng", "Valve & <tap>"}, {"deu", ""}}));
    AddToDictionary(MultiLanguageItem({{"hun", "Cső"}, {"eng", "Pipe"}}));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DBDict.xml"));
    ASSERT_TRUE(SaveDictionary(file, ItemDictionary()));
    // The layout is fixed to the byte: the opening Dictionary line ends in a bare line feed and
    // the others in CR LF. Entries follow the order of their keys, so "Cső" comes first although
    // it was added last.
    const QByteArray expected = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Dictionary>\n"
        "\t<DictionaryItem>\r\n"
        "\t\t<LanguageItem Language=\"hun\">Cs\xc5\x91</LanguageItem>\r\n"
        "\t\t<LanguageItem Language=\"eng\">Pipe</LanguageItem>\r\n"
        "\t</DictionaryItem>\r\n"
        "\t<DictionaryItem>\r\n"
        "\t\t<LanguageItem Language=\"hun\">Szelep</LanguageItem>\r\n"
        "\t\t<LanguageItem Language=\"eng\">Valve &amp; &lt;tap&gt;</LanguageItem>\r\n"
        "\t\t<LanguageItem Language=\"deu\"></LanguageItem>\r\n"
        "\t</DictionaryItem>\r\n"
        "</Dictionary>\r\n");
    EXPECT_EQ(ReadAll(file), expected);

    TItemDictionary loaded;
    ASSERT_TRUE(LoadDictionary(file, loaded));
    // Loading the same file again must add neither entries nor languages: the size stays 2 and
    // "Szelep" keeps its three texts.
    ASSERT_TRUE(LoadDictionary(file, loaded));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at(QStringLiteral("Szelep")).GetTextFor(QStringLiteral("eng")), QStringLiteral("Valve & <tap>"));
    EXPECT_EQ(loaded.at(QStringLiteral("Szelep")).Count(), 3);
}

TEST_F(ItemDictionaryTest, LoadingAddsToTheMapAndRefusesOtherFiles)
{
    TItemDictionary map;
    // This entry stands for one already in memory. The shipped file loaded at the end also has
    // "Szelep", and its English text must not replace "Kept".
    map[QStringLiteral("Szelep")] = MultiLanguageItem({{"hun", "Szelep"}, {"eng", "Kept"}});
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.xml"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Well-formed XML whose root is not Dictionary: it is refused and its item does not reach the
    // map.
    f.write("<?xml version=\"1.0\"?><Dict><DictionaryItem><LanguageItem Language=\"hun\">X</LanguageItem>"
            "</DictionaryItem></Dict>");
    f.close();
    EXPECT_FALSE(LoadDictionary(other, map));
    // A missing file counts as success and adds nothing, unlike one with the wrong root or
    // unclosed elements.
    EXPECT_TRUE(LoadDictionary(dir.filePath(QStringLiteral("missing.xml")), map));
    EXPECT_EQ(map.size(), 1u);

    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("<Dictionary><DictionaryItem>");
    b.close();
    EXPECT_FALSE(LoadDictionary(broken, map));

    // The shipped dictionary: known entries, and the stored pattern keys.
    ASSERT_TRUE(LoadDictionary(QStringLiteral(KV_RESOURCES "/dictionary/DBDict.xml"), map));
    EXPECT_EQ(map.at(QStringLiteral("Szelep")).GetTextFor(QStringLiteral("eng")), QStringLiteral("Kept"));
    EXPECT_EQ(map.at(QStringLiteral("Tágulási tartály # l")).GetTextFor(QStringLiteral("eng")),
              QStringLiteral("Expansion tank # l"));
}

TEST_F(ItemDictionaryTest, ShippedDictionaryIsInTheSavedLayout)
{
    const QString shipped = QStringLiteral(KV_RESOURCES "/dictionary/DBDict.xml");
    ASSERT_TRUE(LoadDictionary(shipped, ItemDictionary()));
    // A missing file would also load with success, so the size shows that entries were really
    // read.
    EXPECT_GT(ItemDictionary().size(), 10u);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("DBDict.xml"));
    ASSERT_TRUE(SaveDictionary(saved, ItemDictionary()));
    // Equal bytes mean that the shipped file already has the generalized keys, order and line ends
    // that saving produces. An entry added to it by hand must keep to them.
    EXPECT_EQ(ReadAll(saved), ReadAll(shipped));

    SetDeviceDBLanguage(QStringLiteral("deu"));
    {
        DocumentOutputScope document;
        EXPECT_EQ(TranslateText(QStringLiteral("Tágulási tartály 80 l")), QStringLiteral("Ausdehnungsgefäß 80 l"));
        // The fraction and its inch mark travel as one number, so a single "#" in the stored
        // pattern covers 3/4".
        EXPECT_EQ(TranslateText(QStringLiteral("Menetes csatlakozás 3/4\"")),
                  QStringLiteral("Gewindeanschluss 3/4\""));
    }
    SetDeviceDBLanguage(QString());
}

TEST_F(ItemDictionaryTest, SaveReportsAFileThatCannotBeWritten)
{
    AddToDictionary(MultiLanguageItem({{"hun", "Cső"}, {"eng", "Pipe"}}));
    QStringList log;
    const DebugHooks previous =
        SetDebugHooks({{}, [&](const QString &line, const QString &category) { log << category; }});
    // The folder does not exist, so the file cannot be created. The failure must show both in the
    // result and as a single log line under the category DBDict.
    EXPECT_FALSE(SaveDictionary(QStringLiteral("/nonexistent-folder/DBDict.xml"), ItemDictionary()));
    SetDebugHooks(previous);
    EXPECT_EQ(log, QStringList{QStringLiteral("DBDict")});
}
