// The room operations of the bulk-change dialogs and the room's exchange
// formats that need no calculation.

#include "RoomTestSupport.h"

#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "import/gbxml/gbXMLElements.h"
#include "platform/CodePage.h"
#include "support/TestSupport.h"
#include "model/rooms/RoomBulkChangeRecords.h"

#include <QLocale>

namespace {

// Exercises a room's list edits, bulk changes, searches and rotation, and its traffic with
// Europlan text, CAD XML, gbXML spaces and Saldrin records. The tests build a room in memory, run
// the operation and compare fields, names or whole stored bytes; powers and hourly sums are filled
// in by hand where an output needs them. The fixture installs the texts that the delete prompt and
// the read error are compared with. The Saldrin helpers write binary records field by field, so
// their call order is the record layout. Two tests also touch settings outside the room: the
// default locale and the template applier.
class RoomBulkTest : public ::testing::Test {
protected:
    RoomBulkTest()
    {
        // The %s takes the boundary's name, so deleting B asks "Törli a(z) B határoló
        // szerkezetet?". The tests compare the finished text, so a change of wording here must be
        // repeated there.
        langs.Add("Magyar", true, true,
                  {{"IDS_WANTBOUNDARYDELETE", "Törli a(z) %s határoló szerkezetet?"},
                   {"IDS_DATAREADERROR", "Adatolvasási hiba"}});
        langs.Install();
    }

    // Members are built in the order they are declared and destroyed in reverse, so the program
    // state is there before the language table and outlives it.
    ScopedProgramState m_programState;
    TestLanguages langs;
};

// The type goes in through Type.Set, and what has no parameter keeps the default of a new
// Boundary; the search test sets U itself afterwards.
Boundary Named(qint16 type, const QString &name, float x = 1, float a = 1, qint16 compass = 0)
{
    Boundary b;
    b.Type.Set(type);
    b.Name = name;
    b.x = x;
    b.A = a;
    b.Compass = compass;
    return b;
}

// Keeps list order and duplicates, so one comparison covers what was removed as well as where the
// rest ended up.
QStringList Names(const Room &room)
{
    QStringList names;
    for (const Boundary &b : room.Boundaries)
        names << b.Name;
    return names;
}

// The bytes of a Saldrin room record as its layout gives them.
class SaldrinBytes {
public:
    // A field takes width + 1 bytes: the text is cut to width and filled up with zeros, at least
    // one of them. "Iroda" in width 8 becomes five letters and four zeros. The cut also keeps the
    // fill length from going negative.
    SaldrinBytes &Text(const QByteArray &text, int width)
    {
        QByteArray field = text.left(width);
        field.append(QByteArray(width + 1 - field.size(), '\0'));
        m_s.WriteBuffer(field.constData(), field.size());
        return *this;
    }
    // Like the other writers it returns the object itself, so a chained call reads in the order of
    // the bytes.
    SaldrinBytes &F(float v)
    {
        StreamWriteFloat(m_s, v);
        return *this;
    }
    SaldrinBytes &S(qint16 v)
    {
        StreamWriteShort(m_s, v);
        return *this;
    }
    SaldrinBytes &B(quint8 v)
    {
        m_s.WriteBuffer(&v, 1);
        return *this;
    }
    QByteArray Data() const { return m_s.Data(); }

private:
    MyMemoryStream m_s;
};

// A room record: name, function, three ignored floats, temperature, area,
// height, transmission factor, flags, the mode's pair, air temperature,
// internal source, four ignored floats, water temperature, boundaries.
SaldrinBytes SaldrinRoom(const QByteArray &name, quint8 flags, qint16 count, float value, float airTemp,
                         float water, qint16 boundaries)
{
    // The boundaries argument is written as a count and nothing more; the caller must append that
    // many walls with SaldrinWall, or the record ends too early for its reader.
    SaldrinBytes b;
    // The ignored floats get values of their own (1, 2, 3 here, 9 on the next line), so a reader
    // that skips too few or too many puts a wrong number into a checked field.
    b.Text(name, 4).Text("Iroda", 8).F(1).F(2).F(3).F(22).F(16.5f).F(2.8f).F(0.9f).B(flags).S(count).F(value);
    b.F(airTemp).F(150).F(9).F(9).F(9).F(9).F(water).S(boundaries);
    return b;
}

// Appends one boundary behind the room's head. The direction letter "D" comes back from the reader
// as a compass of 180.
void SaldrinWall(SaldrinBytes &b, const QByteArray &name)
{
    // name, type letter, direction, count, x, y, deducted area, U, other
    // side, two skipped floats.
    b.Text(name, 8).B('K').Text("D", 3).S(1).F(4).F(2.8f).F(0).F(0.45f).F(0).F(0).F(0);
}

} // namespace

TEST_F(RoomBulkTest, GroundFloorsOfOneNameMergeIntoTheFirst)
{
    Room room;
    // Type and name together decide what merges. The three P1 of type 26 add up to 3 + 4 + 1 = 8
    // and 10 + 6 + 1 = 17, the two P2 to 1 + 2 = 3 and 2 + 3 = 5.
    room.Boundaries = {Named(26, "P1", 3, 10), Named(0, "Fal"), Named(26, "P2", 1, 2), Named(26, "P1", 4, 6),
                       Named(2, "P1", 5, 5), Named(26, "P1", 1, 1), Named(26, "P2", 2, 3)};
    room.MergeGroundFloorBoundaries();
    // A merged floor stays where its first member stood, so the order of the others does not
    // change. The P1 at the end is the one of type 2, not a leftover.
    EXPECT_EQ(Names(room), (QStringList{"P1", "Fal", "P2", "P1"}));
    EXPECT_FLOAT_EQ(room.Boundaries[0].x, 8);
    EXPECT_FLOAT_EQ(room.Boundaries[0].A, 17);
    EXPECT_FLOAT_EQ(room.Boundaries[2].x, 3);
    EXPECT_FLOAT_EQ(room.Boundaries[2].A, 5);
    // A floor of another type keeps its place and sizes.
    EXPECT_EQ(room.Boundaries[3].Type.GetType(), 2);
    EXPECT_FLOAT_EQ(room.Boundaries[3].x, 5);
}

TEST_F(RoomBulkTest, SwapAndDeleteKeepTheListWhole)
{
    Room room;
    room.Boundaries = {Named(0, "A"), Named(0, "B"), Named(0, "C")};
    room.SwapBoundaries(0, 2);
    EXPECT_EQ(Names(room), (QStringList{"C", "B", "A"}));
    // Equal indexes and indexes outside the list leave it as it is; with three boundaries, 3 is
    // the first index too far.
    room.SwapBoundaries(1, 1);
    room.SwapBoundaries(1, 3); // past the end: nothing
    room.SwapBoundaries(-1, 0);
    EXPECT_EQ(Names(room), (QStringList{"C", "B", "A"}));

    ScriptedPrompts prompts;
    // The answer is queued before the call that asks for it. A refusal returns false and removes
    // nothing, so index 1 is still B when the question comes again.
    prompts.Answer(IDNO);
    EXPECT_FALSE(room.DeleteBoundary(1, true));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Törli a(z) B határoló szerkezetet?"));
    EXPECT_EQ(prompts.Messages[0].Flags, MB_YESNO | MB_ICONQUESTION);
    prompts.Answer(IDYES);
    EXPECT_TRUE(room.DeleteBoundary(1, true));
    EXPECT_EQ(Names(room), (QStringList{"C", "A"}));
    EXPECT_TRUE(room.DeleteBoundary(0, false));
    // The two messages are the refused and the accepted question; the deletion without a prompt
    // added none.
    EXPECT_EQ(prompts.Messages.size(), 2) << "the ceiling dialog deletes without asking";
    // An index outside the list returns false and leaves the last boundary in place.
    EXPECT_FALSE(room.DeleteBoundary(5, false));
    EXPECT_EQ(Names(room), (QStringList{"A"}));
}

TEST_F(RoomBulkTest, TemperatureChangeSetsOnlyTheChosenFieldsInOrder)
{
    Room room;
    // Value 1 in CalcFlags stands for heated and 2 for cooled. Bit 1 of the change clears heated,
    // so 3 becomes 2.
    room.CalcFlags = 3;
    room.Air.resize(2);
    RoomTemperatureChange change;
    change.ChangeSet = 1u << 1;
    room.ApplyTemperatureChange(change);
    EXPECT_EQ(room.CalcFlags, 2) << "clearing heated keeps cooled";
    // Bit 0 sets heated and bit 1 clears it. With both chosen they are applied in rising order, so
    // the flags end at 2 again.
    change.ChangeSet = (1u << 0) | (1u << 1);
    room.ApplyTemperatureChange(change);
    EXPECT_EQ(room.CalcFlags, 2) << "the later clearing wins";

    // Bit 1 is left out this time, so heated stays set. The flags come in as 2 and leave as 1: the
    // same call adds heated and takes cooled away.
    change.ChangeSet = (1u << 0) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 8);
    change.OutsideVariable = false;
    change.WinterOutside = -11;
    change.WinterInside = 24;
    change.AirVariable = false;
    change.WinterAir = 5;
    change.SummerInside = 25;
    change.SummerAirOutside = false;
    change.SummerAir = 27;
    EXPECT_TRUE(room.ApplyTemperatureChange(change));
    EXPECT_EQ(room.CalcFlags, 1);
    EXPECT_EQ(room.Heating.IsOutSideTempVariable, 0);
    EXPECT_FLOAT_EQ(room.Heating.OutSideTemp, -11);
    EXPECT_FLOAT_EQ(room.Heating.Temp, 24);
    EXPECT_EQ(room.Heating.Filtration.IsAirTempVariable, 0);
    EXPECT_FLOAT_EQ(room.Heating.Filtration.AirTemp, 5);
    EXPECT_FLOAT_EQ(room.CoolingTemp, 25);
    // The summer air temperature goes to both entries of Air. They were created at the top of the
    // test; with an empty list this loop would check nothing.
    for (const AirPower &air : room.Air) {
        EXPECT_EQ(air.InTempIsOutSideTemp, 0);
        EXPECT_FLOAT_EQ(air.InTemp, 27);
    }
    // Nothing chosen: nothing changes.
    const QByteArray before = RoomBytes(room);
    room.ApplyTemperatureChange(RoomTemperatureChange{});
    EXPECT_EQ(RoomBytes(room), before);
}

TEST_F(RoomBulkTest, FiltrationChangeTakesTheValuesOfTheRoomsMode)
{
    // NewMode -1 keeps the room's mode. The fields from AirChange on are expected results, where 0
    // means the offered value was not taken.
    struct Case {
        const char *What;
        qint32 RoomMode;
        qint8 NewMode;
        quint32 Bits;
        float AirChange, Portion, AirVolume, Power;
        qint16 Persons;
    };
    // The change offers every value; only the mode's own ones land.
    const quint32 all = 0x3e;
    const Case cases[] = {
        {"mode 0 takes the air change", 0, -1, all, 0.7f, 0, 0, 0, 0},
        {"mode 1 takes persons and air per person", 1, -1, all, 0, 30, 0, 0, 4},
        {"mode 1 leaves the air change", 1, -1, 1u << 3, 0, 0, 0, 0, 0},
        {"mode 2 takes the air volume", 2, -1, all, 0, 0, 120, 0, 0},
        {"mode 3 takes the load", 3, -1, all, 0, 0, 0, 450, 0},
        {"a new mode is set first", 0, 2, all, 0, 0, 120, 0, 0},
    };
    for (const Case &c : cases) {
        Room room;
        // Refers to the room's own block, so after the call it shows the changed values without
        // being fetched again.
        RoomFiltrationData &f = room.Heating.Filtration;
        f.Mode = c.RoomMode;
        RoomFiltrationChange change;
        change.ChangeSet = c.Bits;
        change.Mode = c.NewMode;
        change.AirChangeFact = 0.7f;
        change.Portion = 30;
        change.NumOfMens = 4;
        change.AirVolume = 120;
        change.Power = 450;
        EXPECT_TRUE(room.ApplyFiltrationChange(change));
        // The last case starts in mode 0 and asks for mode 2. The air volume of 120 lands and the
        // air change does not, so the new mode must be in place before the values are sorted by
        // mode.
        EXPECT_EQ(f.Mode, c.NewMode >= 0 ? c.NewMode : c.RoomMode) << c.What;
        EXPECT_FLOAT_EQ(f.AirChangeFact, c.AirChange) << c.What;
        EXPECT_FLOAT_EQ(f.Portion, c.Portion) << c.What;
        EXPECT_EQ(f.NumOfMens, c.Persons) << c.What;
        EXPECT_FLOAT_EQ(f.AirVolume, c.AirVolume) << c.What;
        EXPECT_FLOAT_EQ(f.Power, c.Power) << c.What;
        EXPECT_TRUE(f.SystemName.isEmpty()) << c.What;
    }

    Room room;
    room.Heating.Filtration.SystemName = QStringLiteral("HRV-1");
    RoomFiltrationChange change;
    change.ChangeSet = (1u << 0) | (1u << 10) | (1u << 12);
    change.AirTempVariable = false;
    change.AirTemp = 12;
    change.PlusAirChangeFact = 0.2f;
    room.ApplyFiltrationChange(change);
    EXPECT_EQ(room.Heating.Filtration.SystemName, QStringLiteral("HRV-1")) << "an empty name keeps the room's";
    EXPECT_EQ(room.Heating.Filtration.IsAirTempVariable, 0);
    EXPECT_FLOAT_EQ(room.Heating.Filtration.AirTemp, 12);
    EXPECT_EQ(room.Heating.PlusInfiltration, 1);
    EXPECT_FLOAT_EQ(room.Heating.PlusAirChangeFact, 0.2f);
    // Bit 11 alone takes PlusInfiltration from 1 back to 0. The system name changes in the same
    // call because it is no longer empty.
    change.ChangeSet = 1u << 11;
    change.SystemName = QStringLiteral("AHU-2");
    room.ApplyFiltrationChange(change);
    EXPECT_EQ(room.Heating.PlusInfiltration, 0);
    EXPECT_EQ(room.Heating.Filtration.SystemName, QStringLiteral("AHU-2"));
}

TEST_F(RoomBulkTest, SearchesListThePlacesUnderTheRoomsReference)
{
    Room room;
    room.SetNameAndID(QStringLiteral("Iroda"), 17);
    room.SetPath(QString(), 4);
    Boundary a = Named(0, "Fal 30");
    a.U = 0.3f;
    Boundary b = Named(0, "Fal 30");
    b.U = 0.5f;
    Boundary c = Named(0, "Fal 38");
    c.U = 0.3f;
    room.Boundaries = {a, Named(10, "Ablak"), b, c};
    Boundary search = Named(0, "Fal 30");
    search.U = 0.3f;
    // Runs one search with a fresh list and checks the room's reference on each hit: ID 17 comes
    // from SetNameAndID, group 4 from SetPath. What it returns is the boundary indexes in list
    // order.
    const auto positions = [&](int flags) {
        QList<ReferenceAndIndex> found;
        room.FindMatchingBoundaries(search, flags, found);
        QList<int> list;
        for (const ReferenceAndIndex &r : found) {
            EXPECT_EQ(r.Ref.TypeCode, 35);
            EXPECT_EQ(r.Ref.ID, 17);
            EXPECT_EQ(r.Ref.GroupID, 4);
            EXPECT_EQ(r.Ref.Name, QStringLiteral("Iroda"));
            list << r.Index;
        }
        return list;
    };
    // The type must match whatever the flags, so the window at index 1 is in none of the results.
    // Flag 1 also compares the name and drops index 3, flag 2 compares U and drops index 2, and 3
    // asks for both.
    EXPECT_EQ(positions(0), (QList<int>{0, 2, 3}));
    EXPECT_EQ(positions(1), (QList<int>{0, 2}));
    EXPECT_EQ(positions(2), (QList<int>{0, 3}));
    EXPECT_EQ(positions(3), (QList<int>{0}));

    room.Radiators.resize(3);
    room.Radiators[1].Type = QStringLiteral("22K");
    QList<ReferenceAndIndex> found;
    // An empty condition accepts all three radiators.
    room.FindMatchingRadiators({}, found);
    EXPECT_EQ(found.size(), 3);
    // The list is emptied so that the size checked below counts this search alone.
    found.clear();
    room.FindMatchingRadiators([](const Radiator &r) { return r.Type == QStringLiteral("22K"); }, found);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].Index, 1);
}

TEST_F(RoomBulkTest, RotationTurnsOrMirrorsTheOrientedBoundaries)
{
    Room room;
    room.Boundaries = {Named(0, "W", 1, 1, 300), Named(10, "A", 1, 1, 30), Named(4, "Födém", 1, 1, 300)};
    RoomRotation turn;
    // Angles wrap at 360: 300 + 90 = 390 becomes 30, while 30 + 90 = 120 needs no wrapping.
    turn.Angle = 90;
    EXPECT_TRUE(room.Rotate(turn));
    EXPECT_EQ(room.Boundaries[0].Compass, 30);
    EXPECT_EQ(room.Boundaries[1].Compass, 120);
    EXPECT_EQ(room.Boundaries[2].Compass, 300) << "a ceiling has no orientation";
    // The turn left this one at 120, so it is set back to 30 first. Mirroring then gives 360 - 30
    // = 330.
    room.Boundaries[1].Compass = 30;
    RoomRotation mirror;
    mirror.Mirror = true;
    room.Rotate(mirror);
    EXPECT_EQ(room.Boundaries[1].Compass, 330);
}

TEST_F(RoomBulkTest, TheEuroplanBlockFollowsItsLayout)
{
    // The numbers in the block follow the default locale; the Hungarian one gives the decimal
    // comma in 20,5 and 1234,5.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    Room room;
    // Quotes and a line break inside the name would end the value early and start a line that
    // looks like a Q_NORM entry. In the expected text the quotes are apostrophes, and CR and LF
    // are one space each.
    room.SetName(QStringLiteral("Iroda \"1\"\r\nQ_NORM=0"));
    room.Heating.Temp = 20.5f;
    room.Area = 16.25f;
    room.Heating.Power = 1234.5f;
    Boundary floor = Named(26, "Padló");
    floor.HeatingPower = 200;
    Boundary slab = Named(5, "Pince feletti födém");
    // Q_BEREIN is the load without the lower floors: 1234.5 - 200 - 34 = 1000.5. The 500 of the
    // wall is not deducted.
    slab.HeatingPower = 34;
    Boundary wall = Named(0, "Fal");
    wall.HeatingPower = 500;
    room.Boundaries = {floor, wall, slab};
    TPrintfStringStream stream;
    stream.PlainText = true;
    room.WriteEuroplanText(stream, QStringLiteral("007"));
    const QString expected = QStringLiteral(
        "[FBEZUG]\r\nCODE=\"007\"\r\nTEMP_HEIZ=20,5\t\r\nTEXT=\"Iroda '1'  Q_NORM=0\"\r\n\r\n"
        "[RAUMTAB]\r\nCODE=\"007\"\r\nA_RAUM=16,25\t\r\n\r\n"
        "[RAUMERG]\r\nCODE=\"007\"\r\nQ_NORM=1234,5\t\r\nQ_HEIZ=1234,5\t\r\nQ_BEREIN=1000,5\t\r\n\r\n");
    EXPECT_EQ(stream.Data(), CodePage::Encode(CodePage::Ansi, expected));

    // Without lower floors the reduced load is the load; six digits at most.
    room.Boundaries = {wall};
    room.Heating.Power = 12345.67f;
    TPrintfStringStream plain;
    plain.PlainText = true;
    room.WriteEuroplanText(plain, QStringLiteral("001"));
    EXPECT_TRUE(plain.Text().contains(QStringLiteral("Q_NORM=12345,7\t\r\n")));
    EXPECT_TRUE(plain.Text().contains(QStringLiteral("Q_BEREIN=12345,7\t\r\n")));
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow. The checks above are EXPECTs, which let the test run on to this line even when one
    // fails.
    QLocale::setDefault(QLocale::c());
}

TEST_F(RoomBulkTest, EuroplanTextKeepsNamesInsideTheirValue)
{
    // Accented letters pass unchanged. Below, a double quote becomes an apostrophe, and tab, line
    // feed, carriage return and U+2028 become one space each, so the text keeps its length.
    EXPECT_EQ(EuroplanText(QStringLiteral("Fürdő 2.")), QStringLiteral("Fürdő 2."));
    EXPECT_EQ(EuroplanText(QStringLiteral("A\"B\"\tC\nD\rE")), QStringLiteral("A'B' C D E"));
    EXPECT_EQ(EuroplanText(QString(QChar(0x2028))), QStringLiteral(" "));
}

TEST_F(RoomBulkTest, TheCadElementGivesTheSevenCharacteristics)
{
    struct Case {
        const char *What;
        qint32 Mode;
        float Area;
        QStringList Values;
    };
    // Power 1500 W, peak cooling 900 W, 60 m3 of air.
    const Case cases[] = {
        {"mode 1: 4 persons of 30 m3/h in 60 m3", 1, 20, {"21", "25.5", "2", "75", "25", "45", "15"}},
        {"mode 0: the air change rate", 0, 20, {"21", "25.5", "0.35", "75", "25", "45", "15"}},
        {"mode 2: the air flow", 2, 20, {"21", "25.5", "1.5", "75", "25", "45", "15"}},
        {"mode 3: none", 3, 20, {"21", "25.5", "0", "75", "25", "45", "15"}},
        {"a room of 0 m2", 1, 0, {"21", "25.5", "2", "0", "25", "0", "15"}},
    };
    for (const Case &c : cases) {
        Room room;
        room.ArchLineID = QStringLiteral("R-12");
        room.Heating.Temp = 21;
        room.CoolingTemp = 25.5f;
        room.Area = c.Area;
        room.GivedVolume = 60;
        room.Heating.Power = 1500;
        // Two hours carry a load so that the peak has to be found: the cooling values come from
        // the 900 of hour 14, not from the 300 of hour 10.
        room.SumValues[14][Room::TotalColumn] = 900;
        room.SumValues[10][Room::TotalColumn] = 300;
        RoomFiltrationData &f = room.Heating.Filtration;
        // Persons, rate and flow are all filled in below, whatever the mode, so a result built
        // from the wrong one would show.
        f.Mode = c.Mode;
        f.NumOfMens = 4;
        f.Portion = 30;
        f.AirChangeFact = 0.35f;
        f.AirVolume = 90;
        XmlDocument doc;
        doc.Create(QStringLiteral("Project"));
        room.WriteArchLineXML(doc.DocumentElement());
        const XmlNode element = doc.DocumentElement().FirstChildElement();
        ASSERT_TRUE(element) << c.What;
        EXPECT_EQ(element.Name(), QStringLiteral("Room"));
        EXPECT_EQ(element.Attribute(QStringLiteral("ID")), QStringLiteral("R-12"));
        QStringList types, values;
        for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
            EXPECT_EQ(child.Name(), QStringLiteral("Characteristic"));
            types << child.Attribute(QStringLiteral("Type"));
            values << child.Attribute(QStringLiteral("Value"));
        }
        EXPECT_EQ(types, (QStringList{"HeatingTemperature", "CoolingTemperature", "AirChangeFactor", "HeatingLossProm2",
                                      "HeatingLossProm3", "CoolingRequestProm2", "CoolingRequestProm3"}))
            << c.What;
        EXPECT_EQ(values, c.Values) << c.What;
    }
    // Without volume the per-volume values are 0 as well; five digits.
    Room room;
    room.Area = 3;
    room.Heating.Power = 1000;
    XmlDocument doc;
    doc.Create(QStringLiteral("Project"));
    room.WriteArchLineXML(doc.DocumentElement());
    XmlNode child = doc.DocumentElement().FirstChildElement().FirstChildElement();
    // Three steps from the first child lead to the fourth, HeatingLossProm2: 1000 / 3, written as
    // 333.33. Its next sibling is the per-volume value.
    for (int i = 0; i < 3; ++i)
        child = child.NextSiblingElement();
    EXPECT_EQ(child.Attribute(QStringLiteral("Value")), QStringLiteral("333.33"));
    EXPECT_EQ(child.NextSiblingElement().Attribute(QStringLiteral("Value")), QStringLiteral("0"));
}

TEST_F(RoomBulkTest, ACadRoomRecordGivesTheRoomsDataAndIdentifier)
{
    TArchLineRoom record;
    record.ID = QStringLiteral("{A-1}");
    record.RoomFunction = QStringLiteral("Tárgyaló");
    record.RoomArea = 20;
    record.RoomHeight = 3;
    // 20 x 3 = 60 differs from this by 0.005, so no volume of its own is stored and GivedVolume
    // stays 0. The 55 used later is far enough off to be kept.
    record.RoomVolume = 60.005f;
    record.WinterTemperature = 22;
    record.SummerTemperature = 25;
    record.Heated = 1;
    record.Climatized = 1;
    Room room;
    room.InitFromArchLineRoom(record, 9);
    EXPECT_EQ(room.BuildingRefID, 9);
    EXPECT_EQ(room.Function, QStringLiteral("Tárgyaló"));
    EXPECT_FLOAT_EQ(room.Area, 20);
    EXPECT_FLOAT_EQ(room.Height, 3);
    EXPECT_EQ(room.GivedVolume, 0) << "within 0.01 of area x height the volume is calculated";
    EXPECT_FLOAT_EQ(room.Heating.Temp, 22);
    EXPECT_FLOAT_EQ(room.CoolingTemp, 25);
    EXPECT_EQ(room.CalcFlags, 3);
    EXPECT_EQ(room.ArchLineID, QStringLiteral("{A-1}"));

    record.RoomVolume = 55;
    // Without heating, the flags drop from 1 + 2 = 3 to the 2 of cooling.
    record.Heated = 0;
    Room other;
    other.InitFromArchLineRoom(record, 9);
    EXPECT_FLOAT_EQ(other.GivedVolume, 55);
    EXPECT_EQ(other.CalcFlags, 2);
}

TEST_F(RoomBulkTest, AGbXMLSpaceTakesItsTypesRowAndTemplate)
{
    gbXMLSpace space;
    space.id = QStringLiteral("sp-3");
    space.Name = QStringLiteral("Office 3");
    space.TypeCode = QStringLiteral("Office");
    space.Area = 12;
    space.Height = 2.5f;
    space.Volume = 35;
    space.WinterTemp = 19;
    space.SummerTemp = 27;
    space.Heated = true;
    space.Cooled = false;

    // Without the template: the space's own values.
    Room plain;
    plain.InitFromGbXMLSpace(space, 4, false, {});
    EXPECT_EQ(plain.BuildingRefID, 4);
    EXPECT_EQ(plain.Function, QStringLiteral("Office 3"));
    EXPECT_FLOAT_EQ(plain.GivedVolume, 35);
    EXPECT_FLOAT_EQ(plain.Heating.Temp, 19);
    EXPECT_FLOAT_EQ(plain.CoolingTemp, 27);
    EXPECT_EQ(plain.CalcFlags, 1);
    EXPECT_EQ(plain.ArchLineID, QStringLiteral("sp-3"));

    // An empty table: as without the template.
    Room none;
    none.InitFromGbXMLSpace(space, 4, true, {});
    EXPECT_FLOAT_EQ(none.Heating.Temp, 19);

    std::vector<gbXMLSpaceType> table(2);
    table[0].Name = QStringLiteral("Corridor");
    table[0].Heated = false;
    table[0].Cooled = true;
    table[1].Name = QStringLiteral("Office");
    table[1].Heated = true;
    table[1].Cooled = true;
    table[1].RoomTemplate = QStringLiteral("Iroda sablon");
    int applied = 0;
    // Takes the place of the template lookup and counts its calls through the captured counter,
    // which shows when a row's template was used and when it was not.
    SetRoomTemplateApplier([&](Room &room, const QString &name) {
        EXPECT_EQ(name, QStringLiteral("Iroda sablon"));
        room.Heating.Temp = 21;
        room.CoolingTemp = 24;
        ++applied;
        return true;
    });
    // A copy, because the call writes the room's temperatures into the space it is given; the
    // original keeps its 19 and 27 for the next room.
    gbXMLSpace office = space;
    Room templated;
    templated.InitFromGbXMLSpace(office, 4, true, table);
    EXPECT_EQ(applied, 1);
    // Heated and cooled come from the matching table row. The space itself asks for heating alone,
    // which would give 1.
    EXPECT_EQ(templated.CalcFlags, 3);
    EXPECT_FLOAT_EQ(templated.Heating.Temp, 21);
    // The space carries the room's temperatures on to its neighbours.
    EXPECT_FLOAT_EQ(office.WinterTemp, 21);
    EXPECT_FLOAT_EQ(office.SummerTemp, 24);

    // An unknown type takes the first row, which has no template.
    gbXMLSpace hall = space;
    hall.TypeCode = QStringLiteral("Lobby");
    Room first;
    first.InitFromGbXMLSpace(hall, 4, true, table);
    // Still 1: the Corridor row names no template, so the applier was not called again. The row
    // also gives the flags, cooled without heated, that is 2.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(first.CalcFlags, 2);
    EXPECT_FLOAT_EQ(hall.WinterTemp, 20) << "the room's own temperature goes back";
}

TEST_F(RoomBulkTest, ASaldrinRecordFillsTheRoomAndItsBoundaries)
{
    // Flags 0x05 are mode 1 plus 0x04 for the sunshine flag, and with mode 1 the pair 4 and 30 is
    // persons and portion. The 0x03 further down is mode 3 without sunshine.
    SaldrinBytes bytes = SaldrinRoom("SZ01", 0x05, 4, 30, 12, 70, 2);
    SaldrinWall(bytes, "Fal D");
    SaldrinWall(bytes, "Fal D2");
    MyMemoryStream stream(bytes.Data());
    Room room;
    // The water temperature is handed back as the return value; the rest of the record goes into
    // the room.
    const float water = room.ReadSaldrinRecord(stream, nullptr);
    EXPECT_FLOAT_EQ(water, 70);
    // The reader must end exactly behind the last boundary, skipped floats included, or a
    // following record would be read from the wrong place.
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(room.GetName(), QStringLiteral("SZ01"));
    EXPECT_EQ(room.Function, QStringLiteral("Iroda"));
    EXPECT_FLOAT_EQ(room.Heating.Temp, 22);
    EXPECT_FLOAT_EQ(room.Area, 16.5f);
    EXPECT_FLOAT_EQ(room.Height, 2.8f);
    EXPECT_FLOAT_EQ(room.Heating.TransFactor, 0.9f);
    EXPECT_EQ(room.Heating.SunShineFlag, 1);
    EXPECT_EQ(room.Heating.Filtration.Mode, 1);
    EXPECT_EQ(room.Heating.Filtration.NumOfMens, 4);
    EXPECT_FLOAT_EQ(room.Heating.Filtration.Portion, 30);
    EXPECT_FLOAT_EQ(room.Heating.Filtration.AirTemp, 12);
    EXPECT_FLOAT_EQ(room.Heating.InternalSource, 150);
    ASSERT_EQ(room.Boundaries.size(), 2u);
    EXPECT_EQ(room.Boundaries[1].Name, QStringLiteral("Fal D2"));
    EXPECT_EQ(room.Boundaries[1].Compass, 180);
    EXPECT_FLOAT_EQ(room.Boundaries[1].U, 0.45f);

    // Mode 3: the load, and the air temperature stays the default.
    MyMemoryStream load(SaldrinRoom("SZ02", 0x03, 0, 800, 12, 70, 0).Data());
    Room given;
    given.ReadSaldrinRecord(load, nullptr);
    EXPECT_EQ(given.Heating.Filtration.Mode, 3);
    EXPECT_FLOAT_EQ(given.Heating.Filtration.Power, 800);
    EXPECT_FLOAT_EQ(given.Heating.Filtration.AirTemp, -15);
    EXPECT_EQ(given.Heating.SunShineFlag, 0);
}

TEST_F(RoomBulkTest, ACutShortSaldrinRecordRaisesWithItsPlace)
{
    SaldrinBytes bytes = SaldrinRoom("SZ01", 0x00, 0, 0.5f, 12, 70, 1);
    SaldrinWall(bytes, "Fal");
    const QByteArray whole = bytes.Data();
    // Cut inside the name, inside the floats and inside the boundary.
    for (const qsizetype cut : {qsizetype(3), qsizetype(30), whole.size() - 5}) {
        MyMemoryStream stream(whole.left(cut));
        Room room;
        try {
            room.ReadSaldrinRecord(stream, nullptr);
            // Reached when the read returns normally, so a missing exception counts as a failure
            // too.
            ADD_FAILURE() << "read " << cut << " bytes as a whole record";
        } catch (const Exception &e) {
            // The message is the installed text for IDS_DATAREADERROR, and an offset of 0 or more
            // shows that the exception carries a position.
            EXPECT_EQ(e.Message(), QStringLiteral("Adatolvasási hiba")) << cut;
            EXPECT_GE(e.Offset(), 0) << cut;
        }
    }
}
