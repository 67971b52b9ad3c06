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

    QString Describe(const Room &room, bool rtf, int sections)
    {
        TPrintfStringStream stream;
        stream.PlainText = !rtf;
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
