/*
 * Checks the translation of stored list texts between the base language and the one in use, and
 * the colour tags that can precede a text. The fixture installs three small languages with
 * deliberate gaps, and Use() selects the current language and the one for documents. Texts are
 * found by comparing them with numbered entries under a common stem, in either direction. While a
 * DocumentOutputScope lives, the document language decides instead of the current one.
 */
#include "core/ColorTags.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Entries are numbered from 0 after this stem, as in IDS_ROOMFUNCTION+3 for the bathroom.
const QString kStem = QStringLiteral("IDS_ROOMFUNCTION+");

class KeyedTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        langs.Add("Magyar", true, true,
                  {{"IDS_ROOMFUNCTION+0", "Lakószoba"},
                   {"IDS_ROOMFUNCTION+1", "Konyha"},
                   {"IDS_ROOMFUNCTION+2", "Kamra"},
                   {"IDS_ROOMFUNCTION+3", "Fürdő"},
                   {"IDS_ROOMFUNCTION+4", "Előszoba"},
                   {"IDS_PURPOSE", "Eladás"}});
        // English lacks entry 2; German has an entry the base language lacks.
        langs.Add("English", true, false,
                  {{"IDS_ROOMFUNCTION+0", "Living room"},
                   {"IDS_ROOMFUNCTION+1", "Kitchen"},
                   {"IDS_ROOMFUNCTION+3", "Bathroom"},
                   {"IDS_ROOMFUNCTION+4", "Hall"},
                   {"IDS_PURPOSE", "Sale"}});
        langs.Add("Deutsch", true, false,
                  {{"IDS_ROOMFUNCTION+0", "Wohnzimmer"},
                   {"IDS_ROOMFUNCTION+1", "Küche"},
                   {"IDS_ROOMFUNCTION+2", "Kammer"},
                   {"IDS_ROOMFUNCTION+3", "Bad"},
                   {"IDS_ROOMFUNCTION+4", "Diele"},
                   {"IDS_ROOMFUNCTION+5", "Keller"}});
        // Installed once all three are added, so that Use() can select any of them.
        langs.Install();
    }

    // The assertions make sure that both selections took effect. A failed one leaves only this
    // helper, and the calling test runs on.
    void Use(const char *current, const char *second)
    {
        Languages().SelectLanguage(current);
        Languages().SelectSecondLanguage(second);
        ASSERT_EQ(Languages().GetLanguageName(), current);
        ASSERT_EQ(Languages().GetSecondLanguageName(), second);
    }

    TestLanguages langs;
};

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST_F(KeyedTextsTest, BaseLanguageTranslatesNothing)
{
    Use("Magyar", "English");
    EXPECT_FALSE(ListTranslationNeeded());
    // A base text, a text of another language and an unknown one all come back unchanged, in both
    // directions.
    for (const QString &text : {U("Fürdő"), U("Bathroom"), U("nincs ilyen")}) {
        EXPECT_EQ(TranslateListText(text, kStem), text);
        EXPECT_EQ(UntranslateListText(text, kStem), text);
        EXPECT_EQ(TranslateByKey(text, kStem, 0), text);
        EXPECT_EQ(TranslateByKey(text, "IDS_PURPOSE", -1), text);
    }
}

TEST_F(KeyedTextsTest, OtherLanguageTranslatesBothWays)
{
    Use("English", "English");
    EXPECT_EQ(TranslateListText(U("Fürdő"), kStem), "Bathroom");
    // This lookup compares with the Hungarian entries, which have no gap, so it reaches entry 4.
    // The way back below compares with the English ones and stops at 2.
    EXPECT_EQ(TranslateListText(U("Előszoba"), kStem), "Hall");
    EXPECT_EQ(TranslateListText(U("Pince"), kStem), U("Pince")); // no such entry
    EXPECT_EQ(TranslateListText(U("fürdő"), kStem), U("fürdő"));  // case counts
    EXPECT_EQ(UntranslateListText("Kitchen", kStem), "Konyha");
    EXPECT_EQ(UntranslateListText("Hall", kStem), "Hall"); // the list ends at the missing entry 2
    EXPECT_EQ(UntranslateListText("Garage", kStem), "Garage");

    // A language that lacks an entry shows the stored text, not an empty one.
    EXPECT_EQ(TranslateListText("Kamra", kStem), "Kamra");

    Use("Deutsch", "Deutsch");
    // German has entries 0 to 4 without a gap, so the same entry 4 that English could not reach is
    // found here.
    EXPECT_EQ(UntranslateListText("Diele", kStem), U("Előszoba"));
    // An entry the base language lacks is never stored as an empty text.
    EXPECT_EQ(UntranslateListText("Keller", kStem), "Keller");
}

TEST_F(KeyedTextsTest, TranslateByKey)
{
    Use("English", "English");
    EXPECT_EQ(TranslateByKey(U("Fürdő"), kStem, 0), "Bathroom");
    // The last argument is the number the search starts from, and that entry is included: starting
    // at 3 still finds entry 3.
    EXPECT_EQ(TranslateByKey(U("Fürdő"), kStem, 3), "Bathroom");
    EXPECT_EQ(TranslateByKey("Konyha", kStem, 2), "Konyha"); // search starts past it
    EXPECT_EQ(TranslateByKey("Kamra", kStem, 0), "Kamra");   // no translated text
    // With -1 the key is taken whole, without a number, and its entry is translated only if the
    // text equals the base text. "Bérlet" does not, so it stays.
    EXPECT_EQ(TranslateByKey(U("Eladás"), "IDS_PURPOSE", -1), "Sale");
    EXPECT_EQ(TranslateByKey("Bérlet", "IDS_PURPOSE", -1), U("Bérlet"));
    EXPECT_EQ(TranslateByKey("Kamra", "IDS_ROOMFUNCTION+2", -1), "Kamra");
    EXPECT_EQ(TranslateFreeText(U("Épület")), U("Épület"));
}

TEST_F(KeyedTextsTest, DocumentOutputDecidesByDocumentLanguage)
{
    // Current English, documents in Hungarian: nothing is translated while a
    // document is produced.
    Use("English", "Magyar");
    EXPECT_EQ(TranslateListText(U("Fürdő"), kStem), "Bathroom");
    {
        // The scope switches the decision to the second language, here the base one, so the same
        // call that gave "Bathroom" above now returns its input.
        DocumentOutputScope doc;
        EXPECT_FALSE(ListTranslationNeeded());
        EXPECT_EQ(TranslateListText(U("Fürdő"), kStem), U("Fürdő"));
        EXPECT_EQ(UntranslateListText("Bathroom", kStem), "Bathroom");
        EXPECT_EQ(TranslateByKey(U("Eladás"), "IDS_PURPOSE", -1), U("Eladás"));
    }

    // Current Hungarian, documents in German: translated only in documents.
    Use("Magyar", "Deutsch");
    EXPECT_EQ(TranslateListText(U("Fürdő"), kStem), U("Fürdő"));
    {
        DocumentOutputScope doc;
        EXPECT_EQ(TranslateListText(U("Fürdő"), kStem), "Bad");
        EXPECT_EQ(UntranslateListText("Bad", kStem), U("Fürdő"));
        EXPECT_EQ(TranslateByKey("Konyha", kStem, 0), U("Küche"));
    }
    // Once the scope has ended the current language decides again.
    EXPECT_EQ(TranslateListText(U("Fürdő"), kStem), U("Fürdő"));
}

TEST(ColorTagsTest, StripColorPrefix)
{
    // A tag counts only at the very start, in lower case and complete. It needs no blank after it,
    // so "\redx" gives "x".
    const struct {
        const char *text;
        const char *stripped;
        ColorTag tag;
    } cases[] = {
        {"\\red12,5", "12,5", ColorTag::Red},
        {"\\redx", "x", ColorTag::Red},
        {"\\green7", "7", ColorTag::Green},
        {"\\red 1,39", "1,39", ColorTag::Red},     // the blank ends the tag
        {"\\green  1,4", " 1,4", ColorTag::Green}, // one blank only
        {"\\blue", "", ColorTag::Blue},
        {"\\green\\red1", "\\red1", ColorTag::Green}, // one tag only
        {"\\Red1", "\\Red1", ColorTag::None},
        {"a\\red", "a\\red", ColorTag::None},
        {"\\re", "\\re", ColorTag::None},
        {"", "", ColorTag::None},
    };
    for (const auto &c : cases) {
        // Both functions run on the same rows, so the text left over and the tag reported must
        // agree on whether there was a tag.
        EXPECT_EQ(StripColorPrefix(c.text), c.stripped) << c.text;
        EXPECT_EQ(ColorTagOf(QString(c.text)), c.tag) << c.text;
    }
    EXPECT_EQ(ColorTagRgb(ColorTag::Red), 0xFF0000);
    EXPECT_EQ(ColorTagRgb(ColorTag::Green), 0x008000);
    EXPECT_EQ(ColorTagRgb(ColorTag::Blue), 0x0000FF);
    // -1 lies outside the colour range, so no tag cannot be mistaken for black, which is 0.
    EXPECT_EQ(ColorTagRgb(ColorTag::None), -1);
}
