// The room operations that end with the room's calculation.

#include "model/rooms/Room.h"
#include "model/rooms/WallRoom.h"

#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so the scoped program state lives exactly as long
// as one test and no test inherits another's.
class RoomChangeCalculateTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

Room TestRoom()
{
    return WallRoom(21, 18.5f, 15, 0.4f, 150); // 354 W
}

// The text defaults to empty because most codes carry a number; code 29, the zone, is the one here
// that passes its text, with 0 as an idle value.
GeneralChangeItem Change(qint16 code, float value, const QString &text = QString())
{
    GeneralChangeItem item;
    item.Code = code;
    item.Value = value;
    item.Text = text;
    return item;
}

} // namespace

TEST_F(RoomChangeCalculateTest, GeneralChangeAppliesItsCodesAndRecalculates)
{
    Room room = TestRoom();
    room.Heating.Power = 999; // a stale result the calculation replaces
    // Code 99 matches nothing the test looks for, and the call still answers true. Code 30 is
    // given 5 to show that a nonzero value is stored as the flag 1, not as the number itself.
    EXPECT_TRUE(room.GeneralChange({Change(14, 2.9f), Change(15, 2.6f), Change(29, 0, QStringLiteral("Z2")),
                                    Change(30, 5), Change(99, 7)}));
    EXPECT_FLOAT_EQ(room.Height, 2.9f);
    EXPECT_FLOAT_EQ(room.CeilingHeight, 2.6f);
    EXPECT_EQ(room.Zone, QStringLiteral("Z2"));
    EXPECT_EQ(room.Heating.SunShineFlag, 1);
    EXPECT_EQ(room.Heating.Power, 354);
    EXPECT_TRUE(room.GeneralChange({Change(30, 0)}));
    EXPECT_EQ(room.Heating.SunShineFlag, 0);
}

TEST_F(RoomChangeCalculateTest, FloorHeatingCodesChangeEveryFieldAndNeedFields)
{
    Room room = TestRoom();
    room.Heating.Power = 999;
    const QList<GeneralChangeItem> codes = {Change(1, 45), Change(2, 35), Change(5, 16), Change(6, 19),
                                            Change(9, 18), Change(10, 24), Change(11, 0.8f)};
    // Without fields nothing changes, and nothing is calculated.
    EXPECT_FALSE(room.GeneralChange(codes));
    // The planted 999 would have become another number had the room been calculated.
    EXPECT_EQ(room.Heating.Power, 999);

    // Two fields, so that a change reaching only the first one would fail the loop below.
    room.Fields.resize(2);
    room.Fields[0].Type = room.Fields[1].Type = QString(); // no catalogue type: nothing to look up
    room.GeneralChange(codes);
    for (const FloorHeatingField &f : room.Fields) {
        EXPECT_FLOAT_EQ(f.Heating.ForwardTemperature, 45);
        EXPECT_FLOAT_EQ(f.Heating.BackwardTemperature, 35);
        EXPECT_FLOAT_EQ(f.Cooling.ForwardTemperature, 16);
        EXPECT_FLOAT_EQ(f.Cooling.BackwardTemperature, 19);
        EXPECT_FLOAT_EQ(f.Heating.OversideTemperature, 18);
        EXPECT_FLOAT_EQ(f.Cooling.OversideTemperature, 24);
        EXPECT_FLOAT_EQ(f.Oversidek, 0.8f);
    }
}

TEST_F(RoomChangeCalculateTest, AChangedRoomThatCannotBeCalculatedAnswersFalse)
{
    Room room = TestRoom();
    // The change itself is valid; the pollution makes the calculation after it fail, which turns
    // the answer to false and leaves a reason in CalcFailure.
    room.Pollution = 7; // outside the factor table
    EXPECT_FALSE(room.GeneralChange({Change(14, 3.2f)}));
    EXPECT_FALSE(room.CalcFailure.isEmpty());
}

TEST_F(RoomChangeCalculateTest, TheEuroplanBlockComesFromTheNewResults)
{
    Room room = TestRoom();
    room.SetName(QStringLiteral("Előtér"));
    TPrintfStringStream stream;
    stream.PlainText = true;
    EXPECT_TRUE(room.WriteEuroplanBlock(stream, QStringLiteral("001"), nullptr));
    EXPECT_TRUE(stream.Text().contains(QStringLiteral("Q_NORM=354\t\r\nQ_HEIZ=354\t\r\nQ_BEREIN=354\t\r\n")))
        << stream.Text().toStdString();

    // A room that fails writes the results it had and says so.
    room.Pollution = 7;
    // 100 differs from the 354 of the successful block above, so finding it in the text proves
    // that the failed calculation left the stored power alone.
    room.Heating.Power = 100;
    TPrintfStringStream failed;
    failed.PlainText = true;
    EXPECT_FALSE(room.WriteEuroplanBlock(failed, QStringLiteral("002"), nullptr));
    EXPECT_TRUE(failed.Text().contains(QStringLiteral("Q_NORM=100\t\r\n")));
}
