// The command line's own questions: "--help" describes every switch in the
// user-interface language, "--version" names the one version of the build.

#include "app/dialogs/AboutForm.h"
#include "app/startup/CommandLineHelp.h"
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "core/ProgramVersionNumber.h"

#include <gtest/gtest.h>

namespace {

// Checks the texts the program answers on the command line and which arguments ask for them.
// FindInformationRequest picks the question from the arguments, CommandLineHelpText builds the
// help from a language table, and the version texts are all held against GetProgramVersionShort().
TEST(CommandLineHelpTest, OnlyTheTwoLongQuestionsAreAnswered)
{
    struct Case {
        QStringList Arguments;
        InformationRequest Expected;
    };
    // The match is exact, so "-help" and "--helpme" give None. A question is found behind other
    // switches too, and of two the first counts: "--version" before "--help" gives Version.
    const Case cases[] = {
        {{}, InformationRequest::None},
        {{QStringLiteral("/N"), QStringLiteral("Minta.kxp")}, InformationRequest::None},
        // The program's own switches and their look-alikes stay switches.
        {{QStringLiteral("-h"), QStringLiteral("/H"), QStringLiteral("-help"), QStringLiteral("--helpme")},
         InformationRequest::None},
        {{QStringLiteral("--help")}, InformationRequest::Help},
        {{QStringLiteral("/N"), QStringLiteral("--version")}, InformationRequest::Version},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, InformationRequest::Version},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindInformationRequest(c.Arguments), c.Expected) << c.Arguments.join(QLatin1Char(' ')).toStdString();
}

TEST(CommandLineHelpTest, TheHelpNamesEverySwitchInTheProgramsLanguage)
{
    TKVLanguages languages;
    // The table needs its built-in language before the help is built from it.
    EnsureBuiltinLanguage(languages);
    const QString text = CommandLineHelpText(languages);
    // A text identifier left in the output would mean a text the language lacks.
    EXPECT_FALSE(text.contains(QStringLiteral("IDS_"))) << text.toStdString();
    // The numbers are the default port and the two ends of the port range. The strings hold
    // accented letters in UTF-8, hence fromUtf8 both here and in the search.
    for (const char *expected : {"Használat: Kalvend32", "/A<fájl>", "/D<jelzők>", "/N ", "/S[port]", "23232", "101",
                                 "65534", "projekt.kxp", "--help", "--version"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST(CommandLineHelpTest, TheVersionIsTheAboutBoxsVersion)
{
    EXPECT_EQ(ProgramVersionNumber(), GetProgramVersionShort());
    EXPECT_EQ(VersionAnswerText(), QStringLiteral("Kalvend rúvel ") + GetProgramVersionShort());
    EXPECT_EQ(ProgramSoftwareName(), QStringLiteral("Kalvend ") + GetProgramVersionShort());
}

} // namespace
