/*
 * Exercises the program options against real storage: ordinary values live under the
 * ProgramOptions key of the settings, secrets in a separate store. Values are seeded with Store()
 * or by a save, an options object reads them on construction, and a new object or a direct
 * registry read then shows what was kept. Loading and saving also touch shared state, namely the
 * selected languages and the scaling of the list headers. Questions to the user are answered by
 * replies queued beforehand or by a dialog hook the test sets.
 */
#include "core/MultiLanguageString.h"
#include "SettingsTestSupport.h"

#include "core/Exception.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "platform/SecretStore.h"
#include "storage/EPBDNorms.h"

#include <QDir>

#include <QSet>

#include <memory>
#include <variant>

namespace {

// Contains a letter outside ASCII, which takes two bytes in UTF-8; the searches in the settings
// file therefore look for the encoded form.
const QString Secret = QStringLiteral("pr0xy-Jelszó");
const QString ApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");

class ProgramOptionsTest : public SettingsTest {
protected:
    ProgramOptionsTest()
    {
        // A key with a plus sign carries an index: N5 belongs to norm 5 and K1 to requirement 1 of
        // the 2023 list. The short texts show in an expected string which entry was picked.
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_OUTOFDATEEPBDCALCNORM", "norm out of date"},
                         {"IDS_OUTOFDATEEPBDCALCNORMLIMIT", "limit out of date"},
                         {"IDS_FORMCLOSEQUESTION", "close?"},
                         {"IDS_OVERWRITEALPHA", "overwrite?"},
                         {"IDS_EPBDCALCNORMS+3", "N3"},
                         {"IDS_EPBDCALCNORMS+5", "N5"},
                         {"IDS_EPBDCALCNORMS+8", "N8"},
                         {"IDS_EPBDCALCLIMITS+0", "L0"},
                         {"IDS_EPBDCALCLIMITS+2", "L2"},
                         {"IDS_EPBDCALCLIMITS2023+1", "K1"},
                         {"ID_DECLARATION1", "Kijelentem: %s"},
                         {"ID_DECLARATION2", "aláírás"},
                         {"ID_ETDOC184", "E184"},
                         {"IDS_SETTINGSWRITEERROR", "settings not written:"},
                         {"IDS_SECRETSTOREERROR", "secret not stored:"}});
        // English and Deutsch get a catalogue code here. Magyar gets none, and the test of the
        // catalogue names expects hun for it.
        m_languages.Add(QStringLiteral("English"), true, false)
            .SetText(QStringLiteral("IDS_DEVICEDBLANGUAGE"), QStringLiteral("eng"));
        m_languages.Add(QStringLiteral("Deutsch"), false, false)
            .SetText(QStringLiteral("IDS_DEVICEDBLANGUAGE"), QStringLiteral("deu"));
        m_languages.Install();
    }

    // Writes values into the options key as an earlier start left them.
    void Store(std::initializer_list<std::pair<const char *, std::variant<qint32, QString>>> values)
    {
        TRegistry reg;
        ASSERT_TRUE(OpenKey(reg, QStringLiteral("ProgramOptions")));
        // The type of the value decides what is stored, an integer or a text. A test can thus
        // store a number as text and check that it is not accepted.
        for (const auto &v : values) {
            if (std::holds_alternative<qint32>(v.second))
                reg.WriteInteger(QString::fromLatin1(v.first), std::get<qint32>(v.second));
            else
                reg.WriteString(QString::fromLatin1(v.first), std::get<QString>(v.second));
        }
        ASSERT_TRUE(reg.CloseKey());
    }
    // Sorted, so a comparison does not depend on the order in which the registry lists the names.
    // The result of OpenKey() is not asserted, as the ASSERT macros need a function returning
    // void.
    static QStringList StoredNames()
    {
        TRegistry reg;
        OpenKey(reg, QStringLiteral("ProgramOptions"));
        QStringList names = reg.GetValueNames();
        names.sort();
        return names;
    }

    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
};

TEST_F(ProgramOptionsTest, FirstStartYieldsTheDefaults)
{
    TProgramOptions o;
    EXPECT_TRUE(o.Planer.isEmpty());
    EXPECT_EQ(o.AuditorStreetType, -1);
    EXPECT_TRUE(o.InitDate && o.ViewProjektData && !o.AllwaysViewSimpleTabs);
    EXPECT_EQ(o.Margins, (TMarginRect{20, 20, 15, 20}));
    // The footer names the project file without its folder unless asked.
    EXPECT_TRUE(!o.ForceNewPage && o.ColorPrinting && o.ProgramSign && o.ProjektWithoutPath);
    EXPECT_EQ(o.FirmaHeaderPageMode, 0);
    EXPECT_EQ(o.FirmaHeaderFontSize, 12);
    EXPECT_EQ(o.FirmaHeaderLogoResolution, 300);
    EXPECT_EQ(o.SignoResolution, 300);
    EXPECT_TRUE(o.ChangeAlphas && o.AskBeforeChange && o.GetConnectionLength && o.MaterialAutoSave);
    EXPECT_TRUE(o.WarningTempDiffWinter && o.WarningTempDiffSummer);
    EXPECT_TRUE(o.EnergeticUsingFlag && o.EnergeticCalcModeET && o.ShadowSuggestion);
    EXPECT_TRUE(!o.CancelQuestion && !o.SizeableDialogs && !o.NeedProxy && !o.NeedAuthentication);
    EXPECT_TRUE(o.CheckUpdate);
    // True as long as the settings hold no value for CheckUpdate, whatever default the option
    // itself then takes.
    EXPECT_TRUE(o.CheckUpdateUnset);
    EXPECT_TRUE(o.ReadNews);
    EXPECT_EQ(o.EstimateProgram, TProgramOptions::DefaultEstimateProgram());
    EXPECT_EQ(o.EstimateProgramParameters, TProgramOptions::DefaultEstimateProgramParameters());
    EXPECT_TRUE(o.EstimateProgramParameters.startsWith(QStringLiteral("$FÁJLNÉV \"")));
    EXPECT_TRUE(o.EstimateProgramParameters.endsWith(QStringLiteral("\" /e")));
    EXPECT_TRUE(o.EstimateProgramStartQuestion);
    EXPECT_EQ(o.DialogsScaling, 100);
    EXPECT_EQ(o.ProxyPortNumber, 8080);
    // Compared with the functions and not with numbers, so the expectation moves along when the
    // current norm changes.
    EXPECT_EQ(o.EPBDCalculationNorm, CurrentEPBDNormIndex());
    EXPECT_EQ(o.EPBDCalculationLimit, CurrentEPBDRequirementIndex());
    EXPECT_EQ(o.EPBDCalculationLimit2023, 0);
    EXPECT_TRUE(o.GeocodingEndpoint.isEmpty() && o.GeocodingApiKey.isEmpty() && o.ProxyPassword.isEmpty());
    EXPECT_EQ(Languages().GetLanguageName(), QStringLiteral("Magyar"));
    EXPECT_EQ(Languages().GetSecondLanguageName(), QStringLiteral("Magyar"));
    EXPECT_EQ(ListHeaderDisplay::FScaling, 1.0f);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(ProgramOptionsTest, OptionsPersistAcrossTwoProgramStarts)
{
    // Outlives the first object, whose destruction at the end of the block plays the end of the
    // program.
    TProgramOptions changed(TProgramOptions::NoLoad{});
    {
        auto first = std::make_unique<TProgramOptions>();
        // The empty middle line has to survive; it is stored as a bare CR LF between the two
        // others.
        first->Planer = QStringList{QStringLiteral("Kiss Péter"), QString(), QStringLiteral("okl. gépészmérnök")};
        first->FirmaHeaderText = QStringList{QStringLiteral("Tervoka Kft., 1111 Budapest")};
        first->AuditorName = QStringLiteral("Kiss Péter");
        first->AuditorStreetType = 3;
        first->DefaultOptionsFile = QStringLiteral("/home/u/alap.kxs");
        first->Margins = TMarginRect{25, 10, 5, 30};
        first->FirmaHeaderPageMode = 2;
        first->UseSignoFirstPage = 1;
        first->SignoOffsety2 = -7;
        first->ColorPrinting = false;
        first->CancelQuestion = true;
        first->WarningTempDiffSummer = false;
        first->CheckUpdate = false;
        first->ReadNews = true;
        first->EPBDCalculationNorm = 5;
        first->EPBDCalculationLimit = 1;
        first->EPBDCalculationLimit2023 = 1;
        first->EstimateProgram = QStringLiteral("/usr/local/bin/becsles");
        first->DialogsScaling = 125;
        first->SizeableDialogs = true;
        first->NeedProxy = true;
        first->NeedAuthentication = true;
        first->ProxyServerName = QStringLiteral("proxy.example");
        // Above 32767, so a detour through a signed 16-bit number would show up as -15536.
        first->ProxyPortNumber = 50000;
        first->ProxyUserName = QStringLiteral("kiss");
        first->ProxyPassword = Secret;
        first->GeocodingEndpoint = QStringLiteral("https://geo.example/v1/geocode/search");
        first->GeocodingApiKey = ApiKey;
        first->WebMapAddress = QStringLiteral("https://map.example/place/");
        first->ServerAddress = QStringLiteral("192.168.1.20");
        first->ServerSecret = QStringLiteral("kozos-titok");
        Languages().SelectLanguage(QStringLiteral("English"));
        Languages().SelectSecondLanguage(QStringLiteral("Deutsch"));
        // Saving also stores the selected languages and applies the scaling to the list headers:
        // 125 / 100 = 1.25.
        first->SaveToRegistry();
        EXPECT_EQ(ListHeaderDisplay::FScaling, 1.25f);
        EXPECT_TRUE(ListHeaderDisplay::FSizeableDialogs);
        changed = *first;
    }
    // Puts the shared state back, so the later checks succeed only if the second object restores
    // it from the settings.
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
    ListHeaderDisplay::FScaling = 1.0f;

    TProgramOptions second;
    changed.CheckUpdateUnset = false; // a value was stored this time
    EXPECT_TRUE(second == changed);
    EXPECT_EQ(second.Planer, changed.Planer);
    EXPECT_EQ(second.ProxyPortNumber, 50000);
    EXPECT_EQ(second.ProxyPassword, Secret);
    EXPECT_EQ(second.GeocodingApiKey, ApiKey);
    EXPECT_EQ(second.ServerSecret, QStringLiteral("kozos-titok"));
    // Where the automation server reads it.
    EXPECT_EQ(SecretStore::Read(ProgramOptionsKeyPath(), QStringLiteral("ServerSecret")), QStringLiteral("kozos-titok"));
    EXPECT_EQ(Languages().GetLanguageName(), QStringLiteral("English"));
    EXPECT_EQ(Languages().GetSecondLanguageName(), QStringLiteral("Deutsch"));
    EXPECT_EQ(ListHeaderDisplay::FScaling, 1.25f);
    EXPECT_EQ(GetFontScale(), 1.0f); // no global instance
    // GetFontScale() asks the globally registered options; constructing an object does not change
    // its result.
    Program().ProgramOptions = &second;
    EXPECT_EQ(GetFontScale(), 1.25f);

    // On disk: the list with CR LF after each line, the secrets nowhere in
    // the settings file.
    TRegistry reg;
    ASSERT_TRUE(OpenKey(reg, QStringLiteral("ProgramOptions")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Planer")),
              QStringLiteral("Kiss Péter\r\n\r\nokl. gépészmérnök\r\n"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("ProxyPortNumber")), 50000);
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("ProxyPassword")));
    // No theme was chosen in this test, and the save leaves no value for it. WriteThemeName()
    // stores one by itself.
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("ThemeName")));
    const QByteArray settings = SettingsBytes();
    // An empty file would let the searches below succeed without proving anything.
    ASSERT_FALSE(settings.isEmpty());
    EXPECT_FALSE(settings.contains(Secret.toUtf8()));
    EXPECT_FALSE(settings.contains(ApiKey.toUtf8()));
    EXPECT_FALSE(settings.contains("kozos-titok"));
    EXPECT_FALSE(SecretBytes().isEmpty());
}

TEST_F(ProgramOptionsTest, OlderWarningSwitchStandsForBothUntilSavedApart)
{
    // The one older switch counts for both seasons while neither has a value of its own. After the
    // save each season has one, and the older value still reads 0.
    Store({{"WarningTempDiff", 0}});
    TProgramOptions o;
    EXPECT_FALSE(o.WarningTempDiffWinter);
    EXPECT_FALSE(o.WarningTempDiffSummer);
    o.SaveToRegistry();
    TRegistry reg;
    ASSERT_TRUE(OpenKey(reg, QStringLiteral("ProgramOptions")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("WarningTempDiffWinter")), 0);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("WarningTempDiffSummer")), 0);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("WarningTempDiff")), 0);
}

TEST_F(ProgramOptionsTest, DerivedDefaultsFollowWhatWasStored)
{
    // Each stored value meets a different rule. The 0 for CheckUpdate clears the Unset flag and
    // ReadNews follows it, the empty program path gives way to the default, and the text 150
    // counts as no number, which leaves the scaling at 100.
    Store({{"CheckUpdate", 0},
           {"EstimateProgram", QString()},
           {"WarningTempDiff", 0},
           {"WarningTempDiffSummer", 1},
           {"DialogsScaling", QStringLiteral("150")}, // stored as the wrong kind
           {"LanguageID", QStringLiteral("English")}});
    TProgramOptions o;
    EXPECT_FALSE(o.CheckUpdate);
    EXPECT_FALSE(o.CheckUpdateUnset);
    EXPECT_FALSE(o.ReadNews);
    EXPECT_EQ(o.EstimateProgram, TProgramOptions::DefaultEstimateProgram());
    // Winter has no value of its own and takes the older 0, while the 1 stored for Summer wins
    // over it.
    EXPECT_FALSE(o.WarningTempDiffWinter);
    EXPECT_TRUE(o.WarningTempDiffSummer);
    EXPECT_EQ(o.DialogsScaling, 100);
    EXPECT_EQ(Languages().GetLanguageName(), QStringLiteral("English"));
    // No second language was stored, so it follows the first.
    EXPECT_EQ(Languages().GetSecondLanguageName(), QStringLiteral("English"));
}

TEST_F(ProgramOptionsTest, CatalogueNamesInDocumentsFollowTheDocumentLanguageRead)
{
    // The language the catalogue's names are printed in, for each document
    // language an earlier start stored (none: the user interface's).
    const struct {
        const char *printing;
        const char *code;
    } cases[] = {{"Deutsch", "deu"}, {"English", "eng"}, {"Magyar", "hun"}, {nullptr, "eng"}};
    // The settings last from one round to the next, so the printing language of the previous case
    // has to be deleted. Otherwise the last case would still find Magyar and give hun where eng is
    // expected.
    for (const auto &c : cases) {
        Store({{"LanguageID", QStringLiteral("English")}});
        TRegistry reg;
        ASSERT_TRUE(OpenKey(reg, QStringLiteral("ProgramOptions")));
        reg.DeleteValue(QStringLiteral("PrintingLanguageID"));
        if (c.printing)
            reg.WriteString(QStringLiteral("PrintingLanguageID"), QString::fromLatin1(c.printing));
        ASSERT_TRUE(reg.CloseKey());
        TProgramOptions o;
        // Until the end of the round the catalogue follows the document language instead of that
        // of the user interface. The scope object needs a name, since an unnamed one would be
        // destroyed at the end of its statement.
        DocumentOutputScope document;
        EXPECT_EQ(GetDeviceDBLanguage(), QString::fromLatin1(c.code)) << (c.printing ? c.printing : "none");
    }
}

TEST_F(ProgramOptionsTest, PlainPasswordOfEarlierVersionsMovesIntoTheSecretStore)
{
    // Loading accepts the password from the settings. The save then moves it: gone from the
    // settings file, present in the secret store, where the last object finds it.
    Store({{"ProxyPassword", Secret}});
    TProgramOptions o;
    EXPECT_EQ(o.ProxyPassword, Secret);
    o.SaveToRegistry();
    EXPECT_FALSE(SettingsBytes().contains(Secret.toUtf8()));
    EXPECT_EQ(SecretStore::Read(ProgramOptionsKeyPath(), QStringLiteral("ProxyPassword")), Secret);
    EXPECT_EQ(TProgramOptions().ProxyPassword, Secret);
}

TEST_F(ProgramOptionsTest, FailedSavesAreReportedWithoutTheSecrets)
{
    TProgramOptions o;
    o.ProxyPassword = Secret;

    // The secret store's folder cannot be made.
    QFile blocker(m_settingsDir.path() + QStringLiteral("/blocker"));
    // A plain file cannot hold a folder, so creating one below its path fails without any change
    // to access rights.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SecretStore::SetFolder(blocker.fileName() + QStringLiteral("/private"));
    // The start of the message tells which of the two stores failed. An exception of another type
    // would not be caught here and would fail the test through GoogleTest.
    try {
        o.SaveToRegistry();
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("secret not stored:")));
        EXPECT_FALSE(e.Message().contains(Secret));
    }
    // When the secret store fails, the password must not end up in the settings instead.
    EXPECT_FALSE(SettingsBytes().contains(Secret.toUtf8()));

    // The settings file cannot be written.
    SecretStore::SetFolder(QString());
    // The same plain file now stands where the settings folder should be. The secret store was
    // given another folder first, or its failure could still be the one reported.
    TRegistry::SetBaseFolder(blocker.fileName());
    try {
        o.SaveToRegistry();
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("settings not written:")));
        EXPECT_FALSE(e.Message().contains(Secret));
    }
}

TEST_F(ProgramOptionsTest, OutOfDateNormIsAskedAtEveryStartUntilAccepted)
{
    // On the day used below, norm 8 and requirement 0 are current. The stored 7 and -1 each raise
    // a question, the norm first and the limit second.
    Store({{"EPBDCalculationNorm", 7}, {"EPBDCalculationLimit2023", -1}});
    const QDate after2023 = QDate(2023, 11, 2);
    {
        TProgramOptions o;
        // Replies are queued before the call and used up in order, one for each question.
        m_prompts.Answer(IDNO);
        m_prompts.Answer(IDNO);
        o.CheckEPBDNorm(after2023);
        // Asserted, because the lines below index into the list.
        ASSERT_EQ(m_prompts.Messages.size(), 2);
        EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("norm out of date"));
        EXPECT_EQ(m_prompts.Messages[0].Flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(m_prompts.Messages[1].Text, QStringLiteral("limit out of date"));
        // A refusal changes nothing in the object and stores nothing, so the next object asks
        // again.
        EXPECT_EQ(o.EPBDCalculationNorm, 7);
    }
    m_prompts.Messages.clear();
    {
        TProgramOptions o;
        EXPECT_EQ(o.EPBDCalculationNorm, 7);
        m_prompts.Answer(IDYES);
        m_prompts.Answer(IDYES);
        o.CheckEPBDNorm(after2023);
        EXPECT_EQ(m_prompts.Messages.size(), 2);
        // Accepting changes the object and writes the value at once, without a full save.
        EXPECT_EQ(o.EPBDCalculationNorm, 8);
        EXPECT_EQ(o.EPBDCalculationLimit2023, 0);
    }
    // Only the two accepted values were written.
    EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("EPBDCalculationLimit2023"),
                                          QStringLiteral("EPBDCalculationNorm")}));
    // With both accepted values stored, the third object finds nothing out of date.
    m_prompts.Messages.clear();
    TProgramOptions o;
    o.CheckEPBDNorm(after2023);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(ProgramOptionsTest, BeforeTheNewRulesTheRequirementLevelIsChecked)
{
    // Before the 2023 rules the requirement is checked in the other field. Norm 7 fits the day, so
    // the level is the single question and goes from 1 to 2. The -1 in the 2023 field is not
    // looked at and stays.
    Store({{"EPBDCalculationNorm", 7}, {"EPBDCalculationLimit", 1}, {"EPBDCalculationLimit2023", -1}});
    TProgramOptions o;
    m_prompts.Answer(IDYES);
    o.CheckEPBDNorm(QDate(2021, 1, 2)); // norm 7, requirement level 2
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("limit out of date"));
    EXPECT_EQ(o.EPBDCalculationLimit, 2);
    EXPECT_EQ(o.EPBDCalculationLimit2023, -1);
    EXPECT_EQ(TProgramOptions().EPBDCalculationLimit, 2);
}

TEST_F(ProgramOptionsTest, DeclarationEntries)
{
    TProgramOptions o(TProgramOptions::NoLoad{});
    o.UniqueDeclaration = true;
    // A placeholder is replaced wherever it occurs, so the norm appears twice in the result.
    o.DeclarationText = QStringLiteral("#Norm# / #Norm#: #Annex#");
    EXPECT_EQ(o.DeclarationLines(5, 3),
              (QList<TResourceLine>{{6000, QStringLiteral("N5 / N5: L0"), true}, {6002, QString(), false}}));
    // The annex text comes from one of two lists. Norm 8 with requirement 1 uses the 2023 list and
    // gives K1, norm 5 with requirement 2 the older list and gives L2. Requirement 3 under norm 5
    // gave L0 above.
    EXPECT_EQ(o.DeclarationLines(8, 1).first().Text, QStringLiteral("N8 / N8: K1"));
    EXPECT_EQ(o.DeclarationLines(5, 2).first().Text, QStringLiteral("N5 / N5: L2"));

    o.UniqueDeclaration = false;
    struct Case {
        qint16 Norm, Requirement;
        QList<int> Entries;
    };
    // 6001 opens and 6002 closes the declaration, with at most one entry between them. Norm 8
    // gives 4710 or 4711 for requirements 0 and 1 and nothing for 2. Norm 5 with 1 gives 4573 and
    // norm 7 with 2 gives 4574, while norms 3 and 4 have no middle entry in the pairs tested.
    const Case cases[] = {
        {8, 1, {6001, 4711, 6002}}, {8, 0, {6001, 4710, 6002}}, {8, 2, {6001, 6002}},
        {5, 1, {6001, 4573, 6002}}, {7, 2, {6001, 4574, 6002}}, {4, 0, {6001, 6002}},
        {3, 2, {6001, 6002}},
    };
    for (const Case &c : cases) {
        const QList<TResourceLine> lines = o.DeclarationLines(c.Norm, c.Requirement);
        // Collected into one list, so a difference is printed as a whole together with its norm
        // and requirement.
        QList<int> entries;
        for (const TResourceLine &l : lines)
            entries.append(l.Resource);
        EXPECT_EQ(entries, c.Entries) << c.Norm << "/" << c.Requirement;
        EXPECT_EQ(lines.first(), (TResourceLine{6001, TProgramOptions::DeclarationNormText(c.Norm), true}));
    }
}

TEST_F(ProgramOptionsTest, DeclarationIsWrittenAsRtf)
{
    TProgramOptions o(TProgramOptions::NoLoad{});
    // \pard and \plain reset paragraph and character formatting, so the full set has to be
    // repeated before each entry.
    const QString para = QStringLiteral("\\pard\\plain \\s32\\sb144\\f4\\fs24\\lang1038 ");
    const QString closing = para
                            + QStringLiteral("\\pard\\plain \\s32\\sb720\\f4\\fs20\\lang1038\\tx5500 \\tab "
                                             "........................\\par \\pard\\plain \\s32\\f4\\fs20"
                                             "\\lang1038\\tx5800\\tab aláírás\\par \r\n");
    TPrintfStringStream standard;
    // Norm 8 with requirement 1 has the middle entry 4711, which prints as E184. The opening text
    // receives N8 for its %s.
    o.WriteDeclaration(standard, 8, 1);
    EXPECT_EQ(standard.Text().toStdString(),
              (para + QStringLiteral("{\\b Kijelentem: N8}\\par ") + para + QStringLiteral("{\\b E184}\\par ")
               + closing)
                  .toStdString());

    // The user's own text is RTF-escaped and encoded.
    o.UniqueDeclaration = true;
    // After the replacement, braces and backslash are escaped for RTF. The letter with code 225
    // becomes a Unicode escape followed by a question mark, the substitute for readers without
    // Unicode.
    o.DeclarationText = QStringLiteral("Saját {#Norm#} nyilatkozat\\");
    TPrintfStringStream unique;
    o.WriteDeclaration(unique, 3, 0);
    EXPECT_EQ(unique.Text().toStdString(),
              (para + QStringLiteral("{\\b Saj\\u225?t \\{N3\\} nyilatkozat\\\\}\\par ") + closing).toStdString());
}

TEST_F(ProgramOptionsTest, CancelQuestionKeepsTheDialogOpenAndItsTurnOffBoxSaves)
{
    TProgramOptions o;
    o.CancelQuestion = true;
    QStringList asked;
    // The hook holds this by reference, so assigning a new answer further down changes the reply
    // to the next question. It must not be called once the locals of the test are gone.
    TComplexMessageAnswer answer{IDNO, true};
    SetComplexMessageDialog([&](QObject *, const QString &text, int kind) {
        asked << text + QLatin1Char('/') + QString::number(kind);
        return answer;
    });

    TCloseAction action = caFree;
    o.ConfirmFormClose(1, action); // OK asks nothing
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(action, caFree);

    // No turns the action into caNone, which keeps the dialog open. The ticked box switches the
    // question off and stores that at once, as the newly loaded object shows.
    o.ConfirmFormClose(mrCancel, action);
    EXPECT_EQ(asked, QStringList{QStringLiteral("close?/1")});
    EXPECT_EQ(action, caNone);
    EXPECT_FALSE(o.CancelQuestion);
    EXPECT_FALSE(TProgramOptions().CancelQuestion);

    o.CancelQuestion = true;
    answer = {IDYES, false};
    action = caFree;
    // Yes leaves the caller's action as it was, and with the box not ticked the question stays on.
    o.ConfirmFormClose(mrCancel, action);
    EXPECT_EQ(action, caFree);
    EXPECT_TRUE(o.CancelQuestion);
}

TEST_F(ProgramOptionsTest, AlphaOverwriteQuestion)
{
    TProgramOptions o;
    int asked = 0;
    TComplexMessageAnswer answer{IDYES, false};
    SetComplexMessageDialog([&](QObject *, const QString &, int) {
        ++asked;
        return answer;
    });
    EXPECT_TRUE(o.ConfirmAlphaOverwrite());
    EXPECT_EQ(asked, 1);
    answer = {IDNO, true};
    // The No holds for this call; the ticked box is what silences the later ones.
    EXPECT_FALSE(o.ConfirmAlphaOverwrite());
    EXPECT_FALSE(o.AskBeforeChange);
    EXPECT_FALSE(TProgramOptions().AskBeforeChange);
    // With the question switched off the overwrite counts as agreed, despite the earlier No.
    // ChangeAlphas comes before that and refuses without asking, so the count stays at 2.
    EXPECT_TRUE(o.ConfirmAlphaOverwrite()); // no longer asked
    o.ChangeAlphas = false;
    EXPECT_FALSE(o.ConfirmAlphaOverwrite());
    EXPECT_EQ(asked, 2);
}

TEST_F(ProgramOptionsTest, WithoutAMessageDialogTheQuestionGoesThroughTheMessageBox)
{
    TProgramOptions o;
    // This test sets no dialog hook, so the question arrives as a plain message box. That has no
    // box to tick, and AskBeforeChange stays on after a No.
    m_prompts.Answer(IDNO);
    EXPECT_FALSE(o.ConfirmAlphaOverwrite());
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("overwrite?"));
    EXPECT_TRUE(o.AskBeforeChange);
}

TEST_F(ProgramOptionsTest, UseFullPathAndThemeAreWrittenOnTheirOwn)
{
    TProgramOptions o;
    EXPECT_FALSE(o.ReadUseFullPath());
    // Each of these writers stores its own value alone. The key therefore ends up with two names
    // and not with a full set of options.
    o.WriteUseFullPath(true);
    EXPECT_TRUE(o.ReadUseFullPath());
    o.WriteThemeName(QStringLiteral("/home/u/Dark.qss"));
    EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("ThemeName"), QStringLiteral("UseFullPath")}));
    EXPECT_EQ(TProgramOptions().ThemeName, QStringLiteral("/home/u/Dark.qss"));
}

TEST_F(ProgramOptionsTest, BehaviourListCodesNameDistinctSwitches)
{
    TProgramOptions o(TProgramOptions::NoLoad{});
    const QList<int> &codes = TProgramOptions::FlagListCodes();
    EXPECT_EQ(codes.size(), 40);
    // Addresses of the switches met so far. Two codes leading to one field would make two rows of
    // the list change the same switch.
    QSet<bool *> seen;
    int headings = 0;
    for (int code : codes) {
        // Negative codes are headings and have no switch. With 7 headings among the 40 entries, 33
        // distinct switches remain.
        if (code < 0) {
            ++headings;
            EXPECT_EQ(o.FlagByCode(code), nullptr);
            continue;
        }
        bool *flag = o.FlagByCode(code);
        ASSERT_NE(flag, nullptr) << code;
        EXPECT_FALSE(seen.contains(flag)) << code;
        seen.insert(flag);
    }
    EXPECT_EQ(headings, 7);
    // Codes may have gaps, here 21 and 24, and related switches need not be neighbours: Winter has
    // 4 and Summer 25.
    EXPECT_EQ(o.FlagByCode(21), nullptr);
    EXPECT_EQ(o.FlagByCode(24), nullptr);
    EXPECT_EQ(o.FlagByCode(4), &o.WarningTempDiffWinter);
    EXPECT_EQ(o.FlagByCode(25), &o.WarningTempDiffSummer);
    EXPECT_EQ(o.FlagByCode(34), &o.EnabledCogenerative);
}

} // namespace
