/*
 * Checks lookup, selection and marker expansion on languages built in memory. The fixture installs
 * three of them before each test: Magyar as the default user-interface language, English as
 * another one, and Deutsch for documents only. Tests then change the selection on the shared
 * Languages() object and read texts back through it; some install a set of their own on top.
 * DocumentOutputScope switches lookups to the second language for as long as it lives.
 */
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class LanguagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two flags are user interface and default, in that order. The empty key is there for
        // the marker "##", which looks up an empty name.
        langs.Add("Magyar", true, true,
                  {{"IDS_OK", "Rendben"},
                   {"IDS_LIST+0", "első"},
                   {"IDS_LIST+1", "második"},
                   {"ID_MATERIAL1", "Anyag"},
                   {"", "ÜRES"}});
        langs.Add("English", true, false, {{"IDS_DOC", "Document"}});
        langs.Add("Deutsch", false, false, {{"IDS_OK", "Gut"}}).Number = "1031";
        langs.Install();
    }
    TestLanguages langs;
};

} // namespace

TEST_F(LanguagesTest, LookupIsExact)
{
    EXPECT_EQ(Tr("IDS_OK"), "Rendben");
    EXPECT_EQ(Tr("ids_ok"), "");
    EXPECT_EQ(Tr("IDS_OK "), "");
    EXPECT_EQ(Tr("IDS_LIST+1"), QString::fromUtf8("második"));
    EXPECT_EQ(Tr("IDS_LIST+2"), "");
    // The "+1" is part of the key and not an offset: neither the bare IDS_LIST nor an entry past
    // the stored ones finds a text.
    EXPECT_EQ(Tr("IDS_LIST"), "");
}

TEST_F(LanguagesTest, DocumentOutputUsesSecondLanguageOnly)
{
    Languages().SelectSecondLanguage("English");
    EXPECT_EQ(Languages().GetSecondLanguageName(), "English");
    {
        DocumentOutputScope doc;
        EXPECT_TRUE(Languages().DocumentOutput());
        EXPECT_EQ(Tr("IDS_DOC"), "Document");
        EXPECT_EQ(Tr("IDS_OK"), ""); // no fallback to the current language
        {
            // A second producer ends while the first still writes.
            DocumentOutputScope inner;
        }
        // The end of the inner scope must leave output mode on, so a scope cannot simply clear the
        // flag when it closes.
        EXPECT_TRUE(Languages().DocumentOutput());
        EXPECT_EQ(Tr("IDS_DOC"), "Document");
        // The flag does not affect the lookup by language name.
        EXPECT_EQ(Languages().GetLanguageTextOf("Magyar", "IDS_OK"), "Rendben");
    }
    EXPECT_FALSE(Languages().DocumentOutput());
    EXPECT_EQ(Tr("IDS_OK"), "Rendben");
}

TEST_F(LanguagesTest, SelectLanguageFallbacks)
{
    // Moves away from the default first, so the next result shows that a failed choice goes to the
    // default and does not keep the previous language.
    Languages().SelectLanguage("English");
    EXPECT_EQ(Languages().GetLanguageName(), "English");
    // Not a user-interface language: falls to the default user-interface one.
    Languages().SelectLanguage("Deutsch");
    EXPECT_EQ(Languages().GetLanguageName(), "Magyar");
    Languages().SelectLanguage("1031");
    EXPECT_EQ(Languages().GetLanguageName(), "Magyar");
    Languages().SelectLanguage("nincs ilyen");
    EXPECT_EQ(Languages().GetLanguageName(), "Magyar");
}

TEST_F(LanguagesTest, SelectSecondLanguageIgnoresUserInterfaceFlag)
{
    Languages().SelectLanguage("English");
    Languages().SelectSecondLanguage("Deutsch");
    EXPECT_EQ(Languages().GetSecondLanguageName(), "Deutsch");
    Languages().SelectSecondLanguage("1031");
    EXPECT_EQ(Languages().GetSecondLanguageName(), "Deutsch");
    Languages().SelectSecondLanguage("nincs ilyen");
    // An unknown name falls to the current language, English here, and neither to the default
    // Magyar nor to the Deutsch chosen before.
    EXPECT_EQ(Languages().GetSecondLanguageName(), "English");
}

TEST_F(LanguagesTest, NoDefaultUserInterfaceLanguageLeavesNone)
{
    TestLanguages only;
    // Default but without the user-interface flag, so no language becomes current. Markers then
    // stay in the text as written, whereas with a language a missing key turns into nothing.
    only.Add("Deutsch", false, true, {{"IDS_OK", "Gut"}});
    only.Install();
    EXPECT_EQ(Languages().GetLanguageName(), "");
    EXPECT_EQ(Tr("IDS_OK"), "");
    EXPECT_EQ(Languages().TranslateMarkers("#IDS_OK#!"), "#IDS_OK#!");
    EXPECT_EQ(Languages().TextOrKey("IDS_OK"), "IDS_OK");
}

TEST_F(LanguagesTest, FirstOfTwoSameNamedLanguagesWins)
{
    TestLanguages twins;
    twins.Add("Magyar", true, false, {{"IDS_A", "egy"}});
    // The second twin carries the default flag, and still the first one answers.
    twins.Add("Magyar", true, true, {{"IDS_A", "kettő"}});
    twins.Install();
    EXPECT_EQ(Tr("IDS_A"), "egy");
    EXPECT_EQ(Languages().GetLanguageTextOf("Magyar", "IDS_A"), "egy");
}

TEST_F(LanguagesTest, Markers)
{
    // A backslash keeps the mark after it as a plain character: in the third case the first #
    // stays, and the last one, left without a partner, is dropped. A backslash before anything
    // else is kept.
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"#ID_MATERIAL1#: %.2f cm", "Anyag: %.2f cm"},
        {"a #ID_MISSING# b", "a  b"},
        {"\\#ID_MATERIAL1#", "#ID_MATERIAL1"},
        {"ab#cd", "abcd"},
        {"x##y", "xÜRESy"},
        {"#ID_MATERIAL1##ID_MATERIAL1#", "AnyagAnyag"},
        {"no markers", "no markers"},
        {"back\\slash", "back\\slash"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Languages().TranslateMarkers(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(LanguagesTest, ResourceTextsExpandMarkers)
{
    EXPECT_EQ(Languages().GetResourceText(480), "Rich Text Format");
    EXPECT_EQ(Languages().GetResourceText(482), "Material 3.0");
    EXPECT_EQ(Languages().GetResourceText(1), "");
}

TEST_F(LanguagesTest, LanguageNames)
{
    // The old entry shows that the list is replaced and not appended to.
    QStringList names{"régi"};
    Languages().GetLanguageNames(names, true);
    EXPECT_EQ(names, QStringList({"Magyar", "English"}));
    Languages().GetLanguageNames(names, false);
    EXPECT_EQ(names, QStringList({"Magyar", "English", "Deutsch"}));
}

TEST(BuiltinLanguage, StandsInWhenNothingWasLoaded)
{
    TestLanguages none;
    EnsureBuiltinLanguage(Languages());
    EXPECT_EQ(Languages().GetLanguageName(), "Magyar");
    EXPECT_FALSE(Tr("IDS_DATAREADERROR").isEmpty());
    // The message must keep its %i, the place where a number is formatted in.
    EXPECT_TRUE(Tr("IDS_VERSIONERR").contains("%i"));
    // Loaded languages are never replaced.
    Languages().ClearLanguages();
    TLanguage other;
    other.Name = "English";
    other.UserInterface = true;
    Languages().AddLanguage(other);
    EnsureBuiltinLanguage(Languages());
    EXPECT_EQ(Languages().LanguageList().size(), 1u);
}
