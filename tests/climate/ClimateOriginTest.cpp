// The climate year named wherever its figures are shown, unless it is a
// Hungarian one.

#include "ClimateTestSupport.h"

#include "climate/ClimateContext.h"
#include "climate/ClimateOrigin.h"
#include "climate/ENISO52010.h"
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

TEST(ClimateOrigin, TheBuiltInYearIsNamedAndAHungarianOneIsNot)
{
    ScopedProgramState state;
    ScriptedPrompts prompts;
    // The expected texts are Hungarian, so the built-in language must be in place before a note is
    // built.
    EnsureBuiltinLanguage(Languages());
    EXPECT_TRUE(BuiltinClimateOriginNote().isEmpty()) << "no year installed, nothing to tell";

    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).path());
    const QString note = BuiltinClimateOriginNote();
    EXPECT_TRUE(note.startsWith(QStringLiteral("Klímaév: Berlin ("))) << note.toStdString();
    EXPECT_TRUE(note.contains(QLocale().toString(52.50, 'f', 2))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("Nem magyarországi adat"))) << note.toStdString();
    {
        // In a document, the document language's separator.
        const DocumentOutputScope document;
        // The scope must be alive while the note is built: 52.50 then reads 52,50 whatever the
        // default locale is.
        const QString printed = BuiltinClimateOriginNote();
        EXPECT_TRUE(printed.contains(QStringLiteral("(52,50° É, 13,41° K)"))) << printed.toStdString();
    }

    struct Case {
        float latitude, longitude;
        bool hungarian;
    };
    // This is a copy, so the site can be moved below without touching the program's own
    // calculator.
    ENISO52010 year = ProgramClimate().Sun();
    // Budapest, Szeged, Debrecen, Győr; Vienna, Bratislava, Zagreb, Novi Sad.
    for (const Case c : {Case{47.43f, 19.18f, true}, Case{46.25f, 20.15f, true}, Case{47.53f, 21.63f, true},
                         Case{47.68f, 17.63f, true}, Case{48.21f, 16.37f, false}, Case{48.15f, 17.11f, false},
                         Case{45.81f, 15.98f, false}, Case{45.27f, 19.83f, false}}) {
        // Only the coordinates change and the loaded days stay, so an empty note can come from the
        // site alone, not from missing data.
        year.Site.Latitude = c.latitude;
        year.Site.Longitude = c.longitude;
        // The foreign cities lie close to the Hungarian ones: Vienna at 48.21 and Bratislava at
        // 48.15 are about half a degree north of Győr at 47.68, so a loosely drawn border would
        // fail here.
        EXPECT_EQ(IsHungarianSite(year.Site), c.hungarian) << c.latitude << " " << c.longitude;
        const QString text = ClimateOriginNote(year);
        EXPECT_EQ(text.isEmpty(), c.hungarian) << c.latitude << " " << c.longitude;
        if (!c.hungarian) {
            EXPECT_TRUE(text.contains(QStringLiteral("nem magyarországi hely"))) << "another year is not called Berlin";
        }
    }
    // A default-constructed calculator holds no climate, so it gets no note although its site was
    // never set to a Hungarian one.
    EXPECT_TRUE(ClimateOriginNote(ENISO52010()).isEmpty()) << "no data, no note";
    EXPECT_TRUE(prompts.Messages.isEmpty());
}
