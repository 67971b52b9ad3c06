// The room's description lines, plain and RTF.

#include "model/rooms/Room.h"

#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class RoomDescriptionTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    RoomDescriptionTest()
    {
        languages.Add(QStringLiteral("Magyar"), true, true,
                      {{"ID_ROOM0", "Helyiség"}, {"ID_ROOM44", "Álmennyezet"}, {"ID_ROOM21", "Hőveszteség"},
                       {"ID_ROOM22", "Nyári hőmérséklet"}});
        languages.Install();
        options.Heating.ByEN12831 = 1;
    }

    // noteMissing: a line without a template says so in the text.
    QString Describe(const Room &room, bool rtf, int sections, bool noteMissing = false)
    {
        TPrintfStringStream stream;
        stream.PlainText = !rtf;
        stream.NoteMissingTemplates = noteMissing;
        room.WriteDescription(stream, rtf, sections, QStringLiteral("Ház"), &options);
        return stream.Text();
    }

    TestLanguages languages;
    TProjektOptions options;
};

Room DescribedRoom()
{
    Room room;
    room.SetName(QStringLiteral("Iroda {1}"));
    room.Area = 20;
    room.Height = 3;
    room.Heating.Temp = 20;
    room.Heating.Power = 900;
    // By category: outside 10, toward heated 1, ground 2, toward unheated 3.
    room.Heating.TransferByKind = {10, 1, 2, 3};
    return room;
}

} // namespace

TEST_F(RoomDescriptionTest, TheCoefficientsLineNamesEachValueByItsSpaces)
{
    const QString rtf = Describe(DescribedRoom(), true, 6);
    // e, ue (unheated), g, j (heated).
    EXPECT_TRUE(rtf.contains(QStringLiteral("H{\\sub T,j} = 10+3+2+1 = 16 W/K"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b Iroda \\{1\\}")));
    EXPECT_EQ(DescribedRoom().GetTransCoefficientsByHeading(), (std::array<float, 4>{10, 3, 2, 1}));
}

TEST_F(RoomDescriptionTest, PlainTextHasNoRtfOnlyLinesAndSectionsFollowTheFlags)
{
    Room room = DescribedRoom();
    const QString plain = Describe(room, false, 6);
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Helyiség: Iroda {1}\r\n"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("W/K")));
    EXPECT_FALSE(plain.contains(QStringLiteral("Álmennyezet"))); // no ceiling height
    EXPECT_TRUE(plain.contains(QStringLiteral("Hőveszteség: 900 W\r\n")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Nyári hőmérséklet: 26.0 °C\r\n")));

    room.CeilingHeight = 2.6f;
    EXPECT_TRUE(Describe(room, false, 6).contains(QStringLiteral("Álmennyezet: 2.6 m\r\n")));
    // Heating only.
    EXPECT_FALSE(Describe(room, false, 2).contains(QStringLiteral("Nyári")));
    // Neither heated nor cooled: the description stops after the masses.
    room.CalcFlags = 0;
    const QString off = Describe(room, true, 6);
    EXPECT_FALSE(off.contains(QStringLiteral("ID_ROOM8")));
    EXPECT_FALSE(off.contains(QStringLiteral("Hőveszteség")));
    EXPECT_TRUE(off.endsWith(QStringLiteral("kJ/K\\par \r\n"))) << off.right(60).toStdString();
}

// Lines 40 to 43 and 47 have an RTF template and no plain one: the RTF form
// writes each where it applies, the plain form none of them, and the plain
// lines beside them (44 to 46) stay.
TEST_F(RoomDescriptionTest, TheRtfOnlyLinesStandInTheRtfFormAndNowhereInThePlainOne)
{
    Room room = DescribedRoom();
    room.CeilingHeight = 2.6f;
    room.GivedCeilingVolume = 52;
    room.TotalHeatCapacity = 950;
    room.Heating.IsAirTempCorr = 1;
    room.Heating.AirTempCorr = 0.875f;
    room.Heating.Isn50 = 1;
    room.Heating.n50 = 3;
    room.Heating.PlusInfiltration = 1;
    room.Heating.PlusAirChangeFact = 0.5f;
    struct Line {
        int K;
        const char *Rtf;
    };
    const Line rtfOnly[] = {{40, "H{\\sub T,e}"}, {41, "f{\\sub g1}"}, {42, "V{\\sub inf}"},
                            {43, "\\tab 0.875\\par "},   {47, "950\\tab kJ/K"}};
    const QString rtf = Describe(room, true, 6);
    for (const Line &line : rtfOnly)
        EXPECT_TRUE(rtf.contains(QLatin1String(line.Rtf))) << line.K << ": " << rtf.toStdString();

    // No line asks for a template the plain form lacks: noting the missing
    // ones changes nothing.
    const QString plain = Describe(room, false, 6, true);
    EXPECT_EQ(plain.toStdString(), Describe(room, false, 6).toStdString());
    for (const char *rtfMark : {"W/K", "kJ/K", "0.875", "sub"})
        EXPECT_FALSE(plain.contains(QLatin1String(rtfMark))) << rtfMark << ": " << plain.toStdString();
    for (const char *line : {"Álmennyezet: 2.6 m\r\n", ": 52.0 m^3\r\n", ": 0.50 1/h\r\n"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(line))) << line << ": " << plain.toStdString();
}

TEST_F(RoomDescriptionTest, TheHeadingSaysTheFunctionOnlyWhenItIsNotTheRoomsOwnName)
{
    struct Case {
        const char *Name, *Function, *Heading;
    };
    const Case cases[] = {
        {"Haz\\Fsz - Eloszoba", "Eloszoba", "{\\b Haz\\\\Fsz - Eloszoba }"},
        {"Eloszoba", "Eloszoba", "{\\b Eloszoba }"},
        {"Fsz - Iroda 2", "Iroda", "{\\b Fsz - Iroda 2 Iroda}"},
    };
    for (const Case &c : cases) {
        Room room = DescribedRoom();
        room.SetName(QString::fromUtf8(c.Name));
        room.Function = QString::fromUtf8(c.Function);
        const QString rtf = Describe(room, true, 6);
        EXPECT_TRUE(rtf.contains(QString::fromUtf8(c.Heading))) << c.Name << ": " << rtf.left(200).toStdString();
        // The plain lines keep the function under its own label.
        EXPECT_TRUE(Describe(room, false, 6).contains(QStringLiteral(": ") + QString::fromUtf8(c.Function) +
                                                      QStringLiteral("\r\n")));
    }
}
