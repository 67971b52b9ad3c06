/*
 * Checks the usage zones and heat-balance zones of the energy calculation: the table of standard
 * types, the stream and XML forms of a zone, and the grouping of rooms that zone links are looked
 * up in. The usual path is to load the table, build a zone from one of its rows, write it, read it
 * back and compare values and bytes. The link tests build a ZoneInfoClass first, and linked zones
 * must take their indexes from it before they can say which rooms they serve. Rows are addressed
 * by position throughout, so a change in the table's order breaks several tests at once.
 */
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneTypes.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "model/fabric/FabricTestSupport.h"
#include "platform/Xml.h"

#include <gtest/gtest.h>

namespace {

// A new fixture object is made for each test, so the program state held here is built before the
// body runs and released after it. The first test relies on this when it expects an empty table
// before loading.
class ZoneRecordsTest : public ::testing::Test {
protected:
    ScopedProgramState m_state;
};

// Gives the stored form of a zone, so a round trip can be checked on bytes. This also catches a
// field that the single expectations leave out.
QByteArray ZoneTypeBytes(const TZoneType &z)
{
    MyMemoryStream s;
    z.WriteStream(s);
    return s.Data();
}

QByteArray TermicZoneBytes(const TTermicZone &z)
{
    MyMemoryStream s;
    z.WriteStream(s);
    return s.Data();
}

// Ten months of 22 days and two of 0, at indexes 6 and 7. The element type is that of DayInMonth,
// so the arrays compare directly.
const std::array<qint16, 12> SchoolDays{22, 22, 22, 22, 22, 22, 0, 0, 22, 22, 22, 22};

} // namespace

TEST_F(ZoneRecordsTest, TheBuiltInTableHoldsThe31StandardTypes)
{
    EXPECT_TRUE(StdZoneTypes().isEmpty());
    EXPECT_TRUE(LoadStdZoneTypes());
    const QList<TStdZoneType> &rows = StdZoneTypes();
    // An assertion rather than an expectation, since the rows up to index 30 are read below and a
    // shorter list would be indexed past its end.
    ASSERT_EQ(rows.size(), 31);

    // The whole dwelling: the only fixed row and the only air-change rate.
    EXPECT_EQ(rows[0].Type, QStringLiteral("Lakóépület egésze"));
    // The 5 is two bits, 1 and 4: the row is fixed and gives an air-change rate. Bits 2 (days per
    // month) and 8 (no own use time) are clear.
    EXPECT_EQ(rows[0].Flags, 5);
    EXPECT_FLOAT_EQ(rows[0].AirChangeFactor, 0.5f);
    EXPECT_FLOAT_EQ(rows[0].DailyUseTime, 24);
    EXPECT_EQ(rows[0].DayInYear, 365);
    EXPECT_FLOAT_EQ(rows[0].InternalHeatGain, 5);
    // The ">" of row 2 and the two-byte letters of the code page.
    EXPECT_EQ(rows[2].Type, QStringLiteral("Nagy iroda (>5 fő)"));
    EXPECT_EQ(rows[10].Type, QStringLiteral("Kereskedelmi egység hűtőpultokkal"));
    EXPECT_FLOAT_EQ(rows[10].InternalHeatGain, -2);
    // Use days per month.
    EXPECT_EQ(rows[4].Flags, TStdZoneType::DaysPerMonth);
    EXPECT_EQ(rows[4].DayInMonth, SchoolDays);
    // The two day forms exclude each other: a row with days per month leaves the yearly number at
    // 0.
    EXPECT_EQ(rows[4].DayInYear, 0);
    EXPECT_FLOAT_EQ(rows[5].DailyUseTime, 7);
    // No use time of its own.
    for (int i : {6, 7, 8}) {
        EXPECT_EQ(rows[i].Flags, TStdZoneType::NoOwnUseTime) << i;
        EXPECT_FLOAT_EQ(rows[i].DailyUseTime, 0) << i;
        EXPECT_EQ(rows[i].DayInYear, 0) << i;
    }
    EXPECT_FLOAT_EQ(rows[7].Illumination, 100);
    // The commas of the table.
    EXPECT_FLOAT_EQ(rows[17].AirRequest, 1.3f);
    EXPECT_FLOAT_EQ(rows[20].AirRequest, 0.3f);
    EXPECT_FLOAT_EQ(rows[16].HeatingTemp, 12);
    EXPECT_FLOAT_EQ(rows[16].CoolingTemp, 28);
    EXPECT_FLOAT_EQ(rows[26].HeatingTemp, 18);
    EXPECT_FLOAT_EQ(rows[20].Illumination, 1000);
    EXPECT_EQ(rows[30].Type, QStringLiteral("Orvosi helyiség, terápia helyiség"));
    int fixed = 0, airChange = 0;
    for (const TStdZoneType &row : rows) {
        // Counts rows, not bits: adding the masked value itself would add 4 for a flag whose bit
        // is 4.
        fixed += (row.Flags & TStdZoneType::FixedType) ? 1 : 0;
        airChange += (row.Flags & TStdZoneType::AirChangeGiven) ? 1 : 0;
    }
    EXPECT_EQ(fixed, 1);
    EXPECT_EQ(airChange, 1);

    // Loaded once.
    StdZoneTypes().removeLast();
    LoadStdZoneTypes();
    EXPECT_EQ(StdZoneTypes().size(), 30);
}

TEST_F(ZoneRecordsTest, StandardTypesAreFoundByTheirExactName)
{
    LoadStdZoneTypes();
    ASSERT_NE(FindStdZoneType(QStringLiteral("Tárgyaló")), nullptr);
    EXPECT_FLOAT_EQ(FindStdZoneType(QStringLiteral("Tárgyaló"))->AirRequest, 15);
    // A trailing space or a different case of the first letter is enough to miss the row.
    EXPECT_EQ(FindStdZoneType(QStringLiteral("Tárgyaló ")), nullptr);
    EXPECT_EQ(FindStdZoneType(QStringLiteral("tárgyaló")), nullptr);
    // A name without a standard row is shown as it is, so a user's own type needs no entry in the
    // language file.
    EXPECT_EQ(GetZoneTypeDisplayName(QStringLiteral("tárgyaló")), QStringLiteral("tárgyaló"));
    EXPECT_EQ(GetZoneTypeDisplayName(QStringLiteral("Saját típus")), QStringLiteral("Saját típus"));

    TestLanguages languages;
    // The text key is a base name plus the row's index. The row used here is at index 3, so both
    // the lookup by name and the one by index must reach this text.
    languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_ZONEUSEINGTYPE+3", "Tárgyaló (nyelvi)"}});
    languages.Install();
    EXPECT_EQ(GetZoneTypeDisplayName(QStringLiteral("Tárgyaló")), QStringLiteral("Tárgyaló (nyelvi)"));
    EXPECT_EQ(GetStdZoneTypeText(3), QStringLiteral("Tárgyaló (nyelvi)"));
    // Valid indexes run from 0 to 30, so -1 and 31 are the nearest ones outside. Both give an
    // empty text.
    EXPECT_TRUE(GetStdZoneTypeText(-1).isEmpty());
    EXPECT_TRUE(GetStdZoneTypeText(31).isEmpty());
}

TEST_F(ZoneRecordsTest, AMissingTableLeavesTheListEmpty)
{
    EXPECT_TRUE(ReadStdZoneTypes("not xml").isEmpty());
    // Well-formed XML whose elements have another name must add no row, just as unreadable text
    // does not.
    EXPECT_TRUE(ReadStdZoneTypes("<KalvendZoneTypes><Other Type=\"x\"/></KalvendZoneTypes>").isEmpty());
}

TEST_F(ZoneRecordsTest, DayTextsFillTheMonthsTheyGive)
{
    std::array<qint16, 12> days{};
    // The 9 marks months the text does not reach, so "1;2;3" must leave nine of them.
    days.fill(9);
    ReadDayInMonthText(QStringLiteral("1;2;3"), days);
    EXPECT_EQ(days, (std::array<qint16, 12>{1, 2, 3, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
    // Two values more than there are months: 12 lands in the last place, and 13 and 14 are dropped
    // instead of being written past the array.
    ReadDayInMonthText(QStringLiteral("1;2;3;4;5;6;7;8;9;10;11;12;13;14"), days);
    EXPECT_EQ(days[11], 12);
    days = {};
    // The XML writer ends its list with a separator too, so a closing one must not disturb the
    // values before it.
    ReadDayInMonthText(QStringLiteral("5;6;"), days);
    EXPECT_EQ(days, (std::array<qint16, 12>{5, 6}));

    // The row's reader: fewer values fill the first months.
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<r><ZoneType Type=\"x\" DayInMonth=\"20;21\" DailyUseTime=\"8\"/></r>"));
    TStdZoneType row;
    row.ReadXML(doc.DocumentElement().FirstChildElement());
    // The row has no Flags attribute: the flag follows from DayInMonth being there.
    EXPECT_EQ(row.Flags, TStdZoneType::DaysPerMonth);
    EXPECT_EQ(row.DayInMonth, (std::array<qint16, 12>{20, 21}));
}

TEST_F(ZoneRecordsTest, AUsageZoneFromARowTakesTheRowAndKeepsItsOwnStart)
{
    LoadStdZoneTypes();
    const TZoneType fresh;
    EXPECT_EQ(fresh.IntervallBegin, 7);
    EXPECT_EQ(fresh.Options, 0);
    EXPECT_TRUE(fresh.Type.isEmpty());

    TZoneType office(StdZoneTypes()[1]);
    EXPECT_EQ(office.Type, QStringLiteral("Kis iroda (1-5 fő)"));
    // A table row brings no start, so the zone keeps the 7 of its default constructor.
    EXPECT_EQ(office.IntervallBegin, 7);
    EXPECT_FALSE(office.IsFixed());
    EXPECT_TRUE(TZoneType(StdZoneTypes()[0]).IsFixed());

    // A corridor has no use time of its own: the office's stays.
    office.IntervallBegin = 6;
    office.Options = TZoneType::UserDefined;
    // Row 8 holds 0 for both hours and days. Copying them would wipe the 11 and 250 taken from the
    // office row, so the two are left out while the name, flags and illumination are taken.
    office.ApplyStdZoneType(StdZoneTypes()[8]);
    EXPECT_EQ(office.Type, QStringLiteral("Közlekedő"));
    EXPECT_EQ(office.Flags, 8);
    EXPECT_FLOAT_EQ(office.DailyUseTime, 11);
    EXPECT_EQ(office.DayInYear, 250);
    EXPECT_FLOAT_EQ(office.Illumination, 100);
    EXPECT_EQ(office.IntervallBegin, 6);
    EXPECT_EQ(office.Options, TZoneType::UserDefined);

    // Same use time: two office rows; not the classroom.
    EXPECT_TRUE(TZoneType(StdZoneTypes()[1]).SameUseTime(TZoneType(StdZoneTypes()[2])));
    EXPECT_FALSE(TZoneType(StdZoneTypes()[1]).SameUseTime(TZoneType(StdZoneTypes()[4])));
}

TEST_F(ZoneRecordsTest, UsageZoneStreamRoundTripsByteForByte)
{
    LoadStdZoneTypes();
    TZoneType school(StdZoneTypes()[4]);
    school.IntervallBegin = 8;
    school.Options = 3;
    school.UseZones = TZoneAreaClass::LinkedZones;
    // Both lists are filled, but UseZones selects the zones, so the record must hold these two
    // links only.
    school.Zones = {{12, QStringLiteral("Tanterem"), 0}, {13, QStringLiteral("Előtér"), 4.5f}};
    school.Rooms = {{77, 0}}; // the inactive list is not stored
    const QByteArray bytes = ZoneTypeBytes(school);

    MyMemoryStream s(bytes);
    TZoneType read;
    // A stale entry in the target: the reader has to replace the list, as appending would leave
    // three links instead of two.
    read.Zones = {{1, QStringLiteral("régi"), 0}};
    read.ReadStream(s, 67);
    EXPECT_EQ(read.DayInMonth, SchoolDays);
    EXPECT_EQ(read.IntervallBegin, 8);
    EXPECT_EQ(read.Zones, school.Zones);
    EXPECT_TRUE(read.Rooms.isEmpty());
    // The index is a lookup result, not part of the link's identity. A link that was just read has
    // -1 until it is matched against zone information.
    EXPECT_EQ(read.Zones[0].ZoneIndex, -1);
    EXPECT_EQ(ZoneTypeBytes(read), bytes);

    // The day-per-year form holds one value.
    TZoneType office(StdZoneTypes()[1]);
    MyMemoryStream os(ZoneTypeBytes(office));
    TZoneType officeRead;
    officeRead.ReadStream(os, 67);
    EXPECT_EQ(officeRead, office);
}

TEST_F(ZoneRecordsTest, AnOlderUsageZoneWithoutItsStartChunkStartsAtSeven)
{
    RecordBytes r;
    // The order of the fields is the format. Of the six floats the fourth, 30, comes out as
    // AirRequest, and the two closing shorts become Options 1 and UseZones 2, which makes chunk 3
    // a list of rooms.
    r.Chunk(1, [](RecordBytes &c) {
        c.Cp1250(QStringLiteral("Előadó")).Short(0).Float(7).Short(250);
        c.Floats({20, 26, 0, 30, 500, 19}).Short(1).Short(2);
    });
    // The four raw bytes are a little-endian 5, the room's ID, followed by its area.
    r.Chunk(3, [](RecordBytes &c) { c.Raw(Hex("05 00 00 00")).Float(12.5f); });
    // Nothing below takes a value from this chunk. It is there to be passed over, and the position
    // check at the end shows that the reader still finds the end of the record.
    r.Chunk(9, [](RecordBytes &c) { c.Short(1234); });
    r.End();
    MyMemoryStream s = r.Stream();
    s.SetOldFormat(true);
    TZoneType z;
    // Neither 0 nor the default 7, so a reader that set the start on its own would be noticed.
    z.IntervallBegin = 3;
    z.ReadStream(s, 64);
    EXPECT_EQ(z.Type, QStringLiteral("Előadó"));
    EXPECT_EQ(z.IntervallBegin, 3); // a missing chunk leaves the value
    EXPECT_EQ(z.DayInYear, 250);
    EXPECT_FLOAT_EQ(z.AirRequest, 30);
    EXPECT_EQ(z.Options, 1);
    EXPECT_EQ(z.UseZones, 2);
    ASSERT_EQ(z.Rooms.size(), 1);
    EXPECT_EQ(z.Rooms[0], (TRoomAreaItem{5, 12.5f}));
    EXPECT_EQ(s.Position(), s.Size());

    // The first stream is at its end, so the same bytes are read from a new one. The 7 expected
    // here comes from the constructor, not from the reader.
    MyMemoryStream again = r.Stream();
    again.SetOldFormat(true);
    TZoneType fresh;
    fresh.ReadStream(again, 64);
    EXPECT_EQ(fresh.IntervallBegin, 7);
}

TEST_F(ZoneRecordsTest, UsageZoneXmlWritesTheDaysWithTheirSeparators)
{
    LoadStdZoneTypes();
    TZoneType school(StdZoneTypes()[4]);
    school.UseZones = TZoneAreaClass::LinkedRooms;
    school.Rooms = {{31, 0}, {32, 7.25f}};
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Building"));
    school.WriteXML(doc.DocumentElement());
    const XmlNode e = doc.DocumentElement().FirstChildElement();
    EXPECT_EQ(e.Name(), QStringLiteral("ZoneUsingType"));
    // Each value is followed by a separator, the last one included. The reader below has to take
    // this form back.
    EXPECT_EQ(e.Attribute(QStringLiteral("DayInMonth")), QStringLiteral("22;22;22;22;22;22;0;0;22;22;22;22;"));
    EXPECT_FALSE(e.HasAttribute(QStringLiteral("DayInYear")));
    EXPECT_EQ(e.Attribute(QStringLiteral("IntervallBegin")), QStringLiteral("7"));
    EXPECT_EQ(e.Attribute(QStringLiteral("UseZones")), QStringLiteral("2"));
    EXPECT_EQ(e.ChildElements().size(), 2);

    TZoneType read;
    read.ReadXML(e);
    EXPECT_EQ(read, school);

    // Mode 0 writes no links; days per year are one number.
    TZoneType office(StdZoneTypes()[1]);
    // The link is set although UseZones is still 0, so the writer must go by the mode and not by
    // whether the list is empty.
    office.Zones = {{1, QStringLiteral("x"), 0}};
    office.WriteXML(doc.DocumentElement());
    // The office was appended after the school under the same root, so it is the next sibling of
    // that element.
    const XmlNode o = e.NextSiblingElement();
    EXPECT_EQ(o.Attribute(QStringLiteral("DayInYear")), QStringLiteral("250"));
    EXPECT_TRUE(o.ChildElements().isEmpty());

    // Days per month without the attribute leave the months.
    ASSERT_TRUE(doc.Parse("<b><ZoneUsingType Flags=\"2\" DailyUseTime=\"4,5\"/></b>"));
    TZoneType kept;
    // Preset because the element sets the days-per-month flag without giving the months. Clearing
    // them would lose values that the document never mentioned.
    kept.DayInMonth = SchoolDays;
    kept.ReadXML(doc.DocumentElement().FirstChildElement());
    EXPECT_EQ(kept.DayInMonth, SchoolDays);
    EXPECT_FLOAT_EQ(kept.DailyUseTime, 4.5f);
}

TEST_F(ZoneRecordsTest, HeatBalanceZonesKeepTheirDefaultsAndRoundTrip)
{
    const TTermicZone fresh;
    EXPECT_EQ(fresh.Type, 2);
    EXPECT_EQ(fresh.HeatMassType, 0);
    EXPECT_FLOAT_EQ(fresh.Infiltration, 0.06f);
    EXPECT_FLOAT_EQ(fresh.InfiltrationReno1, 0.06f);
    EXPECT_FLOAT_EQ(fresh.InfiltrationReno2, 0.06f);
    EXPECT_FLOAT_EQ(fresh.SummerFiltration, 0);
    EXPECT_EQ(fresh.Options, 0);
    EXPECT_EQ(fresh.UseZones, 0);

    // The argument is the zone's type. It differs from the default 2, so the 1 read back below
    // must come from the record.
    TTermicZone z(1);
    z.Name = QStringLiteral("Hűtött rész");
    z.HeatMassType = 3;
    z.Infiltration = 0.1f;
    z.SummerFiltration = 1.5f;
    z.Options = 5;
    z.UseZones = TZoneAreaClass::LinkedRooms;
    z.Rooms = {{4, 0}, {5, 2}};
    z.Zones = {{1, QStringLiteral("nem tárolt"), 0}};
    const QByteArray bytes = TermicZoneBytes(z);
    MyMemoryStream s(bytes);
    TTermicZone read;
    read.ReadStream(s, 67);
    EXPECT_EQ(read.Name, z.Name);
    EXPECT_EQ(read.Type, 1);
    EXPECT_EQ(read.Rooms, z.Rooms);
    // A record of mode 2 holds no zone links.
    EXPECT_TRUE(read.Zones.isEmpty());
    EXPECT_EQ(TermicZoneBytes(read), bytes);

    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<b><ThermicZone Type=\"0\" Name=\"Fűtött\" Infiltration=\"0,2\" UseZones=\"1\">"
                          "<ZoneItem Name=\"A\" BuildingID=\"3\" Area=\"0\"/><Other/></ThermicZone></b>"));
    TTermicZone x;
    // Takes the zone link and skips the unrelated child element, so one link results.
    x.ReadXML(doc.DocumentElement().FirstChildElement());
    EXPECT_EQ(x.Type, 0);
    EXPECT_EQ(x.Name, QStringLiteral("Fűtött"));
    EXPECT_FLOAT_EQ(x.Infiltration, 0.2f);
    // An attribute that is absent keeps its default: the 0.2 given for Infiltration does not
    // spread to the renovation values.
    EXPECT_FLOAT_EQ(x.InfiltrationReno1, 0.06f);
    ASSERT_EQ(x.Zones.size(), 1);
    EXPECT_EQ(x.Zones[0].BuildingID, 3);
}

TEST_F(ZoneRecordsTest, ZoneInformationGroupsRoomsByNameAndBuilding)
{
    // B (2) is a part of A (1); C (3) stands alone.
    const BuildingTree tree{{1, QStringLiteral("A"), 0, -1}, {2, QStringLiteral("B"), 0, 1},
                            {3, QStringLiteral("C"), 0, -1}};
    ZoneInfoClass info(1, tree);
    const struct {
        const char *Zone;
        qint32 Building, Room;
        float Area, Volume;
    } rooms[] = {{"A", 1, 10, 20, 54}, {"A", 1, 11, 30, 81}, {"", 1, 12, 5, 13.5f}, {"A", 2, 20, 40, 108}};
    for (const auto &r : rooms) {
        // Grouping and the room list are filled separately, and the queries below need both.
        info.AddRoomToZone(QString::fromUtf8(r.Zone), r.Building, r.Room, r.Area, r.Volume);
        info.Rooms.append(ZoneInfoItem(QString::number(r.Room), {}, r.Building, r.Room, r.Area, r.Volume));
    }
    // Name and building together make the key: "A" in 1, the empty name in 1, and "A" in 2. An
    // empty name is a group like the others.
    ASSERT_EQ(info.Zones.size(), 3);
    EXPECT_EQ(info.Zones[0].RoomIDs, (QList<qint32>{10, 11}));
    // The first group adds up its two rooms: 20 + 30 for the area and 54 + 81 for the volume. Its
    // ID is that of the room added first.
    EXPECT_FLOAT_EQ(info.Zones[0].Area, 50);
    EXPECT_FLOAT_EQ(info.Zones[0].Volume, 135);
    EXPECT_EQ(info.Zones[0].ID, 10);
    EXPECT_TRUE(info.Zones[1].Name.isEmpty());
    EXPECT_EQ(info.Zones[2].BuildingID, 2);
    EXPECT_EQ(info.FindZone(2, QStringLiteral("A")), 2);
    EXPECT_EQ(info.FindZone(1, QStringLiteral("a")), -1);
    ASSERT_NE(info.FindRoom(12), nullptr);
    EXPECT_EQ(info.FindRoom(99), nullptr);
    // A zone entry lists a negative first ID nowhere, a later one as given.
    EXPECT_TRUE(ZoneInfoItem(QStringLiteral("x"), {}, 1, -1, 0, 0).RoomIDs.isEmpty());

    ASSERT_NE(info.FindMembers(1), nullptr);
    EXPECT_EQ(*info.FindMembers(1), (QList<qint32>{1, 2}));
    EXPECT_EQ(*info.FindMembers(2), (QList<qint32>{2}));
    EXPECT_EQ(info.FindMembers(9), nullptr);

    // Whole building: the rooms of the building and its part.
    TZoneAreaClass whole;
    QList<qint32> ids;
    // -1 sets no limit on the building; a building's ID, as below, keeps the rooms of that one
    // alone.
    EXPECT_EQ(whole.CollectRooms(ids, info, -1), 4);
    EXPECT_EQ(ids, (QList<qint32>{10, 11, 12, 20}));
    EXPECT_EQ(whole.CollectRooms(ids, info, 2), 1);
    // Without links the answer is yes for a room that the information does not know.
    EXPECT_TRUE(whole.ServesRoom(99, info));

    // Linked zones take their index from the information first.
    TZoneAreaClass zones;
    zones.UseZones = TZoneAreaClass::LinkedZones;
    zones.Zones = {{2, QStringLiteral("A"), 0}, {1, QStringLiteral(""), 0}, {1, QStringLiteral("gone"), 0}};
    EXPECT_FALSE(zones.ServesRoom(20, info)); // no index yet
    zones.UpdateZoneItems(info);
    EXPECT_EQ(zones.Zones[0].ZoneIndex, 2);
    // No group has this name, so the index stays -1 and the link adds no room.
    EXPECT_EQ(zones.Zones[2].ZoneIndex, -1);
    EXPECT_TRUE(zones.ServesRoom(20, info));
    EXPECT_TRUE(zones.ServesRoom(12, info));
    // Room 10 is in "A" of building 1, while the link names "A" of building 2.
    EXPECT_FALSE(zones.ServesRoom(10, info));
    EXPECT_EQ(zones.CollectRooms(ids, info, -1), 2);
    // The list is replaced on each call and sorted: the links give 20 before 12, and nothing of
    // the earlier results remains.
    EXPECT_EQ(ids, (QList<qint32>{12, 20}));

    TZoneAreaClass linked;
    linked.UseZones = TZoneAreaClass::LinkedRooms;
    linked.Rooms = {{11, 0}, {99, 0}, {10, 3}};
    // Linked rooms are taken by ID without a lookup, so 99 counts although the information has no
    // such room.
    EXPECT_EQ(linked.CollectRooms(ids, info, -1), 3);
    EXPECT_EQ(ids, (QList<qint32>{10, 11, 99}));
    EXPECT_TRUE(linked.ServesRoom(99, info));
    EXPECT_FALSE(linked.ServesRoom(12, info));
}

TEST_F(ZoneRecordsTest, ZoneInformationOfABuildingComesFromItsRoomItems)
{
    Building b;
    b.SetNameAndID(QStringLiteral("A"), 1);
    b.PartRefs.append({37, QStringLiteral("B"), 0, 2, -1});
    b.EPBD2023RoomItems.emplace_back(10, 1, QStringLiteral("Nappali"), 0, QStringLiteral("Lakás"), 20, 54, 20, 26,
                                     QStringLiteral("2"));
    b.EPBD2023RoomItems.emplace_back(20, 2, QStringLiteral("Iroda"), 0, QStringLiteral("Lakás"), 15, 40, 20, 26,
                                     QString());
    // Building 7 is neither this building nor its part, so this room is left out of both lists.
    b.EPBD2023RoomItems.emplace_back(30, 7, QStringLiteral("Idegen"), 0, QStringLiteral("Lakás"), 15, 40, 20, 26,
                                     QString());
    const ZoneInfoClass info(b, nullptr);
    ASSERT_EQ(info.Rooms.size(), 2);
    EXPECT_EQ(info.Rooms[0].Name, QStringLiteral("Nappali"));
    EXPECT_EQ(info.Rooms[0].Function, QStringLiteral("2"));
    // Both rooms carry the same zone name but lie in different buildings, which makes two zones.
    ASSERT_EQ(info.Zones.size(), 2);
    EXPECT_EQ(info.Zones[1].BuildingID, 2);
    ASSERT_NE(info.FindMembers(1), nullptr);
    EXPECT_EQ(*info.FindMembers(1), (QList<qint32>{1, 2}));
}
