// The one-pipe round's description block in its report.

#include "EmitterTestSupport.h"

#include "core/ItemDictionary.h"
#include "core/MultiLanguageString.h"
#include "core/PrintfStringStream.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "storage/ProjektOptions.h"

using namespace emittertest;

namespace {

// Checks the description block that a one-pipe round writes as RTF: its name, then its power and
// flow rounded for reading. Writing also replaces the round's own name when the dictionary has a
// translation in the selected language.
class OneTubeRoundReportTest : public EmitterFixture {
protected:
    void TearDown() override
    {
        // The dictionary entry and the language are not members of the fixture, so they are reset
        // here to keep them from reaching a later test.
        ItemDictionary().erase(QStringLiteral("Fűtőkör"));
        SetDeviceDBLanguage(QString());
    }
    TProjektOptions options;
};

TEST_F(OneTubeRoundReportTest, TheNameBecomesItsTranslationAndHeadsTheSummary)
{
    TMultiLanguageStringItem entry = Hun(QStringLiteral("Fűtőkör"));
    entry.SetText(QStringLiteral("eng"), QStringLiteral("Heating loop"));
    ItemDictionary()[QStringLiteral("Fűtőkör")] = entry;
    SetDeviceDBLanguage(QStringLiteral("eng"));

    OneTubeRound round(&options);
    round.SetName(QStringLiteral("Fűtőkör"));
    // Both values carry more digits than the report shows: 1234.4 must appear as 1234 and 56.84 as
    // 56.8.
    round.Hydraulic.Modes[0].Power = 1234.4f;
    round.Hydraulic.Modes[0].Volume = 56.84f;
    TPrintfStringStream stream;
    {
        // The inner block ends the document scope before the stream's text is read.
        DocumentOutputScope document;
        round.WriteRTF(stream);
    }
    EXPECT_EQ(round.GetName(), QStringLiteral("Heating loop"));
    const QString rtf = stream.Text();
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b Heating loop}\\par "))) << rtf.toStdString();
    // The output in whole watts, the flow with one decimal.
    EXPECT_TRUE(rtf.contains(QStringLiteral(":\\tab 1234\\tab W}\\par "))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral(":\\tab 56.8\\tab kg/h\\par "))) << rtf.toStdString();
    // RTF only: no plain-text form of the summary.
    EXPECT_FALSE(rtf.contains(QStringLiteral(": 1234 W")));
}

TEST_F(OneTubeRoundReportTest, ANameWithoutTranslationStaysAsItIs)
{
    OneTubeRound round(&options);
    round.SetName(QStringLiteral("Kor 2"));
    TPrintfStringStream stream;
    round.WriteRTF(stream);
    EXPECT_EQ(round.GetName(), QStringLiteral("Kor 2"));
    EXPECT_TRUE(stream.Text().contains(QStringLiteral("{\\b Kor 2}")));
}

} // namespace
