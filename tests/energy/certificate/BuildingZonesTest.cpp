/*
 * Checks how a building keeps its zones and what it works out from them. The zone lists hold
 * handles on stored records, so most tests push a building or hand-made bytes through the stream
 * or XML reader and decode the records again to compare them. Reading is also the step that gives
 * a building its default zones, which one built in memory lacks. The later tests fill a small
 * project with rooms, load the building from it and gather its rooms by CollectRooms or Calculate
 * before they ask for zone assignments, tables or renovation cases. The fixture installs the zone
 * bridge before any of this.
 */
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/ETZone.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneTypes.h"

#include "model/buildings/BuildingProject.h"
#include "model/fabric/FabricTestSupport.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "model/tables/EnvelopeRows.h"
#include "model/rooms/BoundarySun.h"
#include "platform/Xml.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QMap>

#include "model/buildings/BuildingsTable.h"

#include <gtest/gtest.h>

namespace {

// The constructor's body runs after the members are built, so the bridge is installed with the
// program state already in place. The scripted prompts record messages, which lets a test require
// that reading raised none.
class BuildingZonesTest : public ::testing::Test {
protected:
    BuildingZonesTest() { InstallBuildingZoneBridge(); }

    ScopedProgramState m_state;
    ScriptedPrompts m_prompts;
};

QByteArray ZonesBuildingBytes(Building &b)
{
    MyMemoryStream s;
    b.Save(s, false);
    return s.Data();
}

// The version tells the reader how the bytes are laid out and how texts are encoded, so it must be
// the one the bytes were made for: 67 for what Save writes here, 64 for the hand-made record.
Building ZonesLoad(const QByteArray &body, qint16 version)
{
    MyMemoryStream s(body);
    Building b;
    EXPECT_TRUE(b.Load(s, version));
    return b;
}

// The record behind a handle, read from its stored form.
template <class Record>
Record ZoneRecordOf(const BuildingZoneList &list, qsizetype i)
{
    // The present version is right even for a building read from version 64: the handle is
    // expected to hold its record in the present form, not the bytes that were read.
    MyMemoryStream s(list[i].Stored().Data);
    Record record;
    record.ReadStream(s, Building::ClassVersion);
    return record;
}

// The area is given as a width by a height of 1, so x * y agrees with A. HeatMass 100 and
// HeatCapacity 90 per m2 are the factors behind the sums expected from the heat-mass table.
Boundary ZonesWall(const QString &name, float area, float u)
{
    Boundary b;
    b.Type.Set(0);
    b.Name = name;
    b.NumOf = 1;
    b.x = area;
    b.y = 1;
    b.A = area;
    b.U = u;
    b.Mass = 200;
    b.HeatMass = 100;
    b.HeatCapacity = 90;
    return b;
}

} // namespace

TEST_F(BuildingZonesTest, ABuildingWithoutZonesGetsTheDefaultOnesOnce)
{
    // The default usage zone comes from this table, so the test stops at once if the table is not
    // filled.
    ASSERT_EQ(StdZoneTypes().size(), 31);
    Building plain;
    // Without the stream reader's step a building holds no zones.
    EXPECT_TRUE(plain.ThermicZones.isEmpty());
    const QByteArray bytes = ZonesBuildingBytes(plain);

    // Each of the three lists is missing from the bytes, so each gets its defaults: three
    // heat-balance zones of types 0 to 2 in that order, one usage zone and one certification unit.
    Building read = ZonesLoad(bytes, 67);
    ASSERT_EQ(read.ThermicZones.size(), 3);
    for (qint16 type = 0; type <= 2; ++type)
        EXPECT_EQ(ZoneRecordOf<TTermicZone>(read.ThermicZones, type).Type, type);
    EXPECT_FLOAT_EQ(ZoneRecordOf<TTermicZone>(read.ThermicZones, 0).Infiltration, 0.06f);
    ASSERT_EQ(read.ZoneTypes.size(), 1);
    EXPECT_EQ(ZoneRecordOf<TZoneType>(read.ZoneTypes, 0).Type, QStringLiteral("Lakóépület egésze"));
    EXPECT_FLOAT_EQ(read.ZoneTypes[0].HeatingTemp(), 20);
    EXPECT_FLOAT_EQ(read.ZoneTypes[0].CoolingTemp(), 26);
    ASSERT_EQ(read.ETZones.size(), 1);
    EXPECT_EQ(ZoneRecordOf<TETZone>(read.ETZones, 0).Flags, 2);

    // Read again: nothing more, and the record comes back byte for byte.
    const QByteArray stored = ZonesBuildingBytes(read);
    Building again = ZonesLoad(stored, 67);
    EXPECT_EQ(again.ThermicZones.size(), 3);
    EXPECT_EQ(again.ZoneTypes.size(), 1);
    EXPECT_EQ(again.ETZones.size(), 1);
    // Saving, reading and saving again must reach a fixed point. A default added a second time, or
    // a value changed on the way, would show here as different bytes.
    EXPECT_EQ(ZonesBuildingBytes(again), stored);
}

TEST_F(BuildingZonesTest, WithoutStandardTypesNoUsageZoneIsAdded)
{
    // StdZoneTypes() hands out the shared table itself, so this empties it for the whole program;
    // other tests take entries 1 and 8 from it.
    StdZoneTypes().clear();
    Building plain;
    Building read = ZonesLoad(ZonesBuildingBytes(plain), 67);
    // The heat-balance zones and the unit do not depend on the table of standard types, so their
    // defaults are still added.
    EXPECT_EQ(read.ThermicZones.size(), 3);
    EXPECT_TRUE(read.ZoneTypes.isEmpty());
    EXPECT_EQ(read.ETZones.size(), 1);
}

TEST_F(BuildingZonesTest, ZoneChunksOfAnOlderBuildingAreReadInItsCodePage)
{
    // Version 64: texts in code page 1250.
    RecordBytes r;
    // Chunk 53 is the list of usage zones, 54 that of heat-balance zones and 55 that of
    // certification units. Inside a list each record is a chunk again, and End() closes the level;
    // the readers depend on this nesting.
    r.Chunk(53, [](RecordBytes &c) {
        c.Chunk(1, [](RecordBytes &m) {
            m.Cp1250(QStringLiteral("Előadó")).Short(2).Float(7);
            // Twelve values, one a month. The two zeros are July and August, and DayInMonth[6]
            // below is the first of them, so a reader that is off by one field is noticed.
            for (qint16 d : {22, 22, 22, 22, 22, 22, 0, 0, 22, 22, 22, 22})
                m.Short(d);
            m.Floats({20, 26, 0, 30, 500, 19}).Short(0).Short(1);
        });
        c.Chunk(2, [](RecordBytes &z) { z.Raw(Hex("07 00 00 00")).Cp1250(QStringLiteral("Földszint")).Float(0); });
        c.End();
    });
    r.Chunk(54, [](RecordBytes &c) {
        c.Chunk(1, [](RecordBytes &m) {
            m.Short(0).Cp1250(QStringLiteral("Fűtött rész")).Short(2);
            m.Floats({0.1f, 0.08f, 0.06f, 1}).Short(1).Short(0);
        });
        c.End();
    });
    r.Chunk(55, [](RecordBytes &c) {
        c.Chunk(1, [](RecordBytes &m) { m.Cp1250(QStringLiteral("Lakás fő")).Short(0x12).Short(0).Short(4); });
        // The unit's document data is a chunk with chunks of its own: texts in 1, the date in 4.
        // The empty strings must be written too, since the texts are told apart by their position:
        // the first is the client, the third the city.
        c.Chunk(5, [](RecordBytes &d) {
            d.Chunk(1, [](RecordBytes &t) {
                t.Cp1250(QStringLiteral("Ügyfél")).Cp1250({}).Cp1250(QStringLiteral("Győr")).Cp1250({}).Short(-1);
                for (int i = 0; i < 6; ++i)
                    t.Cp1250({});
            });
            d.Chunk(4, [](RecordBytes &t) { t.Short(2018).Short(1).Short(2); });
            d.End();
        });
        // This chunk is expected back as the same bytes, not as decoded fields.
        c.Chunk(7, [](RecordBytes &a) { a.Raw(Hex("01 00 02 00 05 00 00 00")); });
        c.End();
    });
    r.End();
    Building old = ZonesLoad(r.Data(), 64);
    ASSERT_EQ(old.ZoneTypes.size(), 1);
    const TZoneType zone = ZoneRecordOf<TZoneType>(old.ZoneTypes, 0);
    EXPECT_EQ(zone.Type, QStringLiteral("Előadó"));
    EXPECT_EQ(zone.DayInMonth[6], 0);
    EXPECT_EQ(zone.IntervallBegin, 7);
    ASSERT_EQ(zone.Zones.size(), 1);
    EXPECT_EQ(zone.Zones[0].Name, QStringLiteral("Földszint"));
    ASSERT_EQ(old.ThermicZones.size(), 1); // the list was there: no defaults
    EXPECT_EQ(ZoneRecordOf<TTermicZone>(old.ThermicZones, 0).Name, QStringLiteral("Fűtött rész"));
    ASSERT_EQ(old.ETZones.size(), 1);
    const TETZone unit = ZoneRecordOf<TETZone>(old.ETZones, 0);
    EXPECT_EQ(unit.Name, QStringLiteral("Lakás fő"));
    EXPECT_EQ(unit.Doc.OrderName, QStringLiteral("Ügyfél"));
    EXPECT_EQ(unit.Doc.Construction.City, QStringLiteral("Győr"));
    EXPECT_EQ(unit.Doc.Date, (std::array<qint16, 3>{2018, 1, 2}));
    // The fallback to empty bytes makes a lost chunk an ordinary failed comparison instead of an
    // exception or undefined access.
    EXPECT_EQ(unit.AlterSystems.value_or(QByteArray()), Hex("01 00 02 00 05 00 00 00"));

    // Stored again in the present form, and read back the same.
    const QByteArray present = ZonesBuildingBytes(old);
    Building now = ZonesLoad(present, 67);
    EXPECT_EQ(ZoneRecordOf<TZoneType>(now.ZoneTypes, 0), zone);
    EXPECT_EQ(ZoneRecordOf<TTermicZone>(now.ThermicZones, 0).Name, QStringLiteral("Fűtött rész"));
    EXPECT_EQ(ZoneRecordOf<TETZone>(now.ETZones, 0), unit);
    EXPECT_EQ(ZonesBuildingBytes(now), present);
}

TEST_F(BuildingZonesTest, TheXmlFormWritesTheUsageZonesAsElements)
{
    Building fresh;
    // A building fresh from its constructor has no zones to write. The round trip through the
    // stream gives it the default ones first.
    Building b = ZonesLoad(ZonesBuildingBytes(fresh), 67);
    b.SetName(QStringLiteral("Iskola"));
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    b.WriteXML(doc.DocumentElement(), QString());
    const XmlNode e = doc.DocumentElement().FirstChildElement();
    int usage = 0, thermic = 0, units = 0;
    for (const XmlNode &child : e.ChildElements()) {
        usage += child.Name() == QLatin1String("ZoneUsingType") ? 1 : 0;
        thermic += child.Name() == QLatin1String("ThermicZone") ? 1 : 0;
        units += child.Name() == QLatin1String("ETZone") ? 1 : 0;
    }
    EXPECT_EQ(usage, 1);
    // The heat-balance zones and the certification units (with their
    // document data) are elements of their own, no stored chunks.
    EXPECT_EQ(thermic, 3);
    EXPECT_EQ(units, 1);
    EXPECT_FALSE(e.ChildElement(QStringLiteral("ETZone")).ChildElement(QStringLiteral("ETZoneDoc")).IsNull());
    // Counts the stored chunks by the list they name. value() gives 0 for a list without chunks,
    // so the checks below hold when nothing was stored for it.
    QMap<QString, int> stored;
    for (const XmlNode &chunk : e.ChildElement(QStringLiteral("StoredLists")).ChildElements())
        ++stored[chunk.Attribute(QStringLiteral("List"))];
    EXPECT_EQ(stored.value(QStringLiteral("ThermicZones")), 0);
    EXPECT_EQ(stored.value(QStringLiteral("ETZones")), 0);
    EXPECT_EQ(stored.value(QStringLiteral("ZoneTypes")), 0);

    Building read;
    QString path;
    ASSERT_TRUE(read.ReadXML(e, path));
    // The lists are compared by their stored records, so the XML elements must carry enough to
    // rebuild each one exactly.
    EXPECT_EQ(read.ThermicZones, b.ThermicZones);
    EXPECT_EQ(read.ZoneTypes, b.ZoneTypes);
    EXPECT_EQ(read.ETZones, b.ETZones);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(BuildingZonesTest, AnotherWritersZoneElementsAreRead)
{
    XmlDocument doc;
    // The first building brings two of the three lists, with few attributes, and the second brings
    // none. Defaults are decided list by list: the single heat-balance zone given here must not be
    // filled up to three.
    ASSERT_TRUE(doc.Parse("<p><Kalvend32Building><ThermicZone Type=\"1\" Name=\"Hűtött\"/>"
                          "<ETZone Name=\"E\"><ETZoneDoc Comment=\"x\"/></ETZone></Kalvend32Building>"
                          "<Kalvend32Building/></p>"));
    const XmlNode first = doc.DocumentElement().FirstChildElement();
    Building b;
    QString path;
    ASSERT_TRUE(b.ReadXML(first, path));
    ASSERT_EQ(b.ThermicZones.size(), 1);
    EXPECT_EQ(ZoneRecordOf<TTermicZone>(b.ThermicZones, 0).Name, QStringLiteral("Hűtött"));
    ASSERT_EQ(b.ETZones.size(), 1);
    EXPECT_EQ(ZoneRecordOf<TETZone>(b.ETZones, 0).Doc.Comment, QStringLiteral("x"));
    EXPECT_EQ(b.ZoneTypes.size(), 1); // the default
    EXPECT_TRUE(m_prompts.Messages.isEmpty());

    // An empty building element gets the same defaults as a stream without zone lists.
    Building empty;
    ASSERT_TRUE(empty.ReadXML(first.NextSiblingElement(), path));
    EXPECT_EQ(empty.ThermicZones.size(), 3);
    EXPECT_EQ(empty.ZoneTypes.size(), 1);
    EXPECT_EQ(empty.ETZones.size(), 1);
}

TEST_F(BuildingZonesTest, RoomItemsFindTheirUsageZone)
{
    BuildingProject p;
    const qint32 id = p.AddBuilding(QStringLiteral("Iroda"), -1);
    const qint32 part = p.AddBuilding(QStringLiteral("Szárny"), id);
    const qint32 office = p.AddRoom(QStringLiteral("Iroda 1"), id, QStringLiteral("Iroda"));
    const qint32 hall = p.AddRoom(QStringLiteral("Folyosó"), id, QStringLiteral("Közös"));
    const qint32 wing = p.AddRoom(QStringLiteral("Szárny 1"), part, QStringLiteral("Iroda"));
    // This room belongs to no building, so it must stay out: the project has four rooms and the
    // building gets three room items.
    p.AddRoom(QStringLiteral("Idegen"), -1);

    Building b = p.Load(QStringLiteral("Iroda"));
    // The first usage zone covers the zone "Iroda" of the building, the
    // second the whole building.
    TZoneType linked(StdZoneTypes()[1]);
    // A linked zone is named by building and zone name together. The part has a zone "Iroda" as
    // well, and only the building's id keeps the two apart.
    linked.UseZones = TZoneAreaClass::LinkedZones;
    linked.Zones = {{id, QStringLiteral("Iroda"), 0}};
    TZoneType whole(StdZoneTypes()[8]);
    // A heating temperature set by the test shows later that a room took its values from this
    // zone.
    whole.HeatingTemp = 18;
    b.ZoneTypes.clear();
    for (const TZoneType &z : {linked, whole}) {
        // The building's list takes handles, not zone objects, so each zone is written as a record
        // and read back as chunk 53. The order of appending gives the indices 0 and 1 used below.
        MyMemoryStream s;
        z.WriteStream(s);
        b.ZoneTypes.append(ReadBuildingZone({53, s.Data()}, 67, false));
    }
    const ProjectContext context{&p.project, nullptr, nullptr};
    ASSERT_TRUE(b.Calculate(context, true, true));
    ASSERT_EQ(b.EPBD2023RoomItems.size(), 3);
    ASSERT_NE(b.FindEPBD2023RoomItem(wing), nullptr);
    EXPECT_EQ(b.FindEPBD2023RoomItem(wing)->BuildingRef, part);
    EXPECT_EQ(b.FindEPBD2023RoomItem(office)->ReferenceName, QStringLiteral("Iroda 1"));
    // Linked zones know their zone on the first calculation already.
    EXPECT_EQ(b.GetRoomItemZone(office), 0);
    // The hall and the wing match no linked zone and fall to the zone for the whole building. The
    // office matches both and was given index 0, the earlier one in the list.
    EXPECT_EQ(b.GetRoomItemZone(hall), 1);
    EXPECT_EQ(b.GetRoomItemZone(wing), 1); // the part's "Iroda" is another zone
    // An id that is not among the building's rooms gives -1 here and a null pointer from
    // FindEPBD2023RoomItem.
    EXPECT_EQ(b.GetRoomItemZone(12345), -1);
    ASSERT_NE(b.FindEPBD2023RoomItem(hall), nullptr);
    EXPECT_FLOAT_EQ(b.FindEPBD2023RoomItem(hall)->HeatingTemp, 18);
    EXPECT_EQ(b.FindEPBD2023RoomItem(12345), nullptr);

    // The zone information: the building's and the part's rooms.
    const ZoneInfoClass *info = ZoneInfoOf(b, &p.project);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Rooms.size(), 3);
    // Three zones from two names: "Iroda" and "Közös" of the building, and the part's own "Iroda".
    EXPECT_EQ(info->Zones.size(), 3);
    EXPECT_EQ(*info->FindMembers(id), (QList<qint32>{id, part}));
    // A copy drops it; the next use builds it again.
    Building copy(b);
    // The room items are copied, but the zone information is not shared with the original. A
    // caller that holds a copy has to go through EnsureZoneInfo before using it.
    EXPECT_EQ(copy.ZoneInfo, nullptr);
    EXPECT_EQ(copy.EPBD2023RoomItems.size(), 3);
    EXPECT_NE(copy.EnsureZoneInfo(&p.project), nullptr);
}

// The zone check names each room without a usage zone with its building,
// and, with a glazing table, the orientations glazed over their limit.
TEST_F(BuildingZonesTest, TheZoneCheckListsRoomsWithoutUsageZoneAndOverGlazing)
{
    BuildingProject p;
    const qint32 id = p.AddBuilding(QStringLiteral("Iroda"), -1);
    const qint32 part = p.AddBuilding(QStringLiteral("Szárny"), id);
    p.AddRoom(QStringLiteral("Iroda 1"), id, QStringLiteral("Iroda"));
    p.AddRoom(QStringLiteral("Szárny 1"), part, QStringLiteral("Raktár"));
    Building b = p.Load(QStringLiteral("Iroda"));
    TZoneType linked(StdZoneTypes()[1]);
    linked.UseZones = TZoneAreaClass::LinkedZones;
    // This is the building's only usage zone and it is linked to "Iroda", so the part's room in
    // "Raktár" is left without one and must be reported.
    linked.Zones = {{id, QStringLiteral("Iroda"), 0}};
    b.ZoneTypes.clear();
    MyMemoryStream s;
    linked.WriteStream(s);
    b.ZoneTypes.append(ReadBuildingZone({53, s.Data()}, 67, false));
    const ProjectContext context{&p.project, nullptr, nullptr};
    ASSERT_TRUE(b.Calculate(context, true, true));
    const BuildingsTable table(context);

    // Without a glazing table the orientations are not checked. The buildings table supplies the
    // name in front of the room's.
    EXPECT_EQ(b.CheckZones(table, nullptr), QStringList{QStringLiteral("Szárny / Szárny 1: no usage-condition zone")});
    EPBD2023GlassRate glazing;
    glazing.Add(90, 90, 6, 0, false, 0); // east, vertical: 4 of 10 m2 glazed passes
    glazing.Add(90, 90, 4, 0, true, 1);
    glazing.Add(180, 90, 4, 0, false, 0); // south: 6 of 10 m2 is over 0.5
    glazing.Add(180, 90, 6, 0, true, 1);
    const QStringList problems = b.CheckZones(table, &glazing);
    // The room's message stays first and the glazing follows. East has 4 / 10 = 0.4 and adds
    // nothing; south has 6 / 10 = 0.6 and gives the second line.
    ASSERT_EQ(problems.size(), 2) << qPrintable(problems.join(QLatin1Char('\n')));
    EXPECT_EQ(problems[1], QStringLiteral("sector 4, tilt 90: glazing 6.00 of 10.00 m² over 0.5"));
}

TEST_F(BuildingZonesTest, TheOptimisersRowsMergeByNameUnderTheOption)
{
    // Two walls of one structure name and kind with different U: two rows,
    // or with the program option one that keeps the first wall's U.
    BuildingProject p;
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), -1);
    Room a;
    a.BuildingRefID = id;
    a.CalcFlags = Room::CalcHeating;
    a.Boundaries.push_back(ZonesWall(QStringLiteral("Fal"), 10, 0.3f));
    a.Boundaries.push_back(ZonesWall(QStringLiteral("Fal"), 6, 0.5f));
    a.Boundaries.push_back(ZonesWall(QStringLiteral("Másik fal"), 4, 0.5f));
    p.AddRoom(QStringLiteral("A"), a);
    Building b = p.Load(QStringLiteral("Ház"));
    // The panels are collected from the rooms gathered here, so this has to come first.
    b.CollectRooms(p.project);
    TProjektOptions older;
    older.Energetic.EPBDCalculationNorm = 7;

    std::vector<OptimiserPanelItem> apart;
    b.CollectOptimiserPanels(p.project, apart, &older);
    ASSERT_EQ(apart.size(), 3u);
    EXPECT_EQ(apart[0].Name, QStringLiteral("Fal"));
    EXPECT_FLOAT_EQ(apart[0].UArea, 0.3f);
    EXPECT_FLOAT_EQ(apart[0].Area, 10);
    EXPECT_EQ(apart[1].Name, QStringLiteral("Fal"));
    EXPECT_FLOAT_EQ(apart[1].UArea, 0.5f);
    EXPECT_FLOAT_EQ(apart[1].Area, 6);
    EXPECT_FALSE(apart[0].MergedByName);

    std::vector<OptimiserPanelItem> merged;
    b.CollectOptimiserPanels(p.project, merged, &older, true);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].Name, QStringLiteral("Fal"));
    EXPECT_FLOAT_EQ(merged[0].UArea, 0.3f);
    EXPECT_FLOAT_EQ(merged[0].Area, 16);
    // The areas add up to 16 and so do the heat losses of the separate rows. The loss is not
    // worked out anew from the kept U of 0.3, which would lose the part of the second wall with
    // 0.5.
    EXPECT_FLOAT_EQ(merged[0].Htr, apart[0].Htr + apart[1].Htr);
    EXPECT_EQ(merged[1].Name, QStringLiteral("Másik fal"));
    EXPECT_FLOAT_EQ(merged[1].Area, 4);
    // A row collected without the option matches the merged one.
    EXPECT_TRUE(apart[1].Matches(merged[0]));
    // Between two rows that were not merged the U still counts, so the same name alone is not
    // enough. The merged row above matched in spite of its other U.
    EXPECT_FALSE(apart[1].Matches(apart[0]));

}

TEST_F(BuildingZonesTest, TheTablesComeFromTheBuildingsRooms)
{
    BuildingProject p;
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), -1);
    Room a;
    a.BuildingRefID = id;
    a.CalcFlags = Room::CalcHeating;
    a.Boundaries.push_back(ZonesWall(QStringLiteral("Fal"), 10, 0.3f));
    // Same name and same U as the wall above, so the two are expected as one row of 10 + 6 = 16 m2
    // without the merging option.
    a.Boundaries.push_back(ZonesWall(QStringLiteral("Fal"), 6, 0.3f));
    a.PlusHeatMass = 0.5f;
    const qint32 roomA = p.AddRoom(QStringLiteral("A"), a);
    // A copy with the same walls but no heating. Where it counts, the area doubles to 32, so the
    // expected areas tell which rooms a table took in.
    Room cold = a;
    cold.CalcFlags = 0;
    cold.PlusHeatMass = 0;
    p.AddRoom(QStringLiteral("Hideg"), cold);

    Building b = p.Load(QStringLiteral("Ház"));
    b.CollectRooms(p.project);
    ASSERT_EQ(b.GetRoomCount(), 2);

    std::vector<HeatMassTableItem> mass;
    b.FillHeatMassTable(p.project, mass);
    ASSERT_EQ(mass.size(), 3); // the wall, the room's own row, the totals
    const HeatMassTableItem &sum = mass.back();
    EXPECT_EQ(sum.Tag, HeatMassTableItem::TotalsFlag);
    // The walls give 16 * 100, and the room's own 0.5 counts as 500 in the unit of the table. The
    // unheated room adds nothing.
    EXPECT_FLOAT_EQ(sum.HeatMass, 16 * 100 + 500);
    EXPECT_FLOAT_EQ(sum.HeatCapacity, 16 * 90);

    std::vector<EnergeticTableItem> energetic;
    b.FillEnergeticTable(p.project, energetic, false, true, nullptr);
    ASSERT_EQ(energetic.size(), 1);
    EXPECT_FLOAT_EQ(energetic[0].Area, 16);

    // The rows passed in stand for an earlier list, one of them for a wall that no room has. After
    // filling, no row without target values may be left.
    std::vector<PanelRenovationItem> renovation(2);
    renovation[0].Name = QStringLiteral("nincs ilyen");
    renovation[0].Area = 99;
    b.FillRenovationItems(p.project, renovation);
    ASSERT_FALSE(renovation.empty());
    for (const PanelRenovationItem &row : renovation)
        EXPECT_FALSE(row.HasNoTargetValue()) << row.Name.toStdString();

    // Before the 2023 rules every heated room gives its rows; under them
    // the first unit's rooms, and without a unit none.
    TProjektOptions older;
    older.Energetic.EPBDCalculationNorm = 7;
    std::vector<OptimiserPanelItem> panels;
    b.CollectOptimiserPanels(p.project, panels, &older);
    ASSERT_EQ(panels.size(), 1);
    EXPECT_FLOAT_EQ(panels[0].Area, 16);

    TProjektOptions rules2023;
    rules2023.Energetic.EPBDCalculationNorm = 8;
    std::vector<OptimiserPanelItem> unitPanels;
    b.CollectOptimiserPanels(p.project, unitPanels, &rules2023);
    ASSERT_EQ(unitPanels.size(), 1);
    EXPECT_FLOAT_EQ(unitPanels[0].Area, 32); // both rooms count under the 2023 rules

    // A unit linked to the heated room alone replaces the default one, which covered both. The
    // area then falls from 32 to 16.
    TETZone onlyA;
    onlyA.UseZones = TZoneAreaClass::LinkedRooms;
    onlyA.Rooms = {{roomA, 0}};
    MyMemoryStream s;
    onlyA.WriteStream(s);
    b.ETZones.clear();
    b.ETZones.append(ReadBuildingZone({55, s.Data()}, 67, false));
    // Emptied before each collection, so the checks see the rows of this call alone.
    unitPanels.clear();
    b.CollectOptimiserPanels(p.project, unitPanels, &rules2023);
    ASSERT_EQ(unitPanels.size(), 1);
    EXPECT_FLOAT_EQ(unitPanels[0].Area, 16);

    b.ETZones.clear();
    unitPanels.clear();
    b.CollectOptimiserPanels(p.project, unitPanels, &rules2023);
    EXPECT_TRUE(unitPanels.empty());

    OptimiserPanelItem row = panels[0];
    row.Variations.resize(2);
    // 77 is a marker: the calculation of variation 1 must overwrite it.
    row.Variations[1].Htr = 77;
    b.CalcOptimiserPanelVariation(p.project, row, 1, BoundaryCalcContext{&older, nullptr, nullptr});
    EXPECT_NE(row.Variations[1].Htr, 77);
}

TEST_F(BuildingZonesTest, ABuildingWithoutRoomsGivesEmptyTables)
{
    BuildingProject p;
    p.AddBuilding(QStringLiteral("Üres"), -1);
    Building b = p.Load(QStringLiteral("Üres"));
    b.CollectRooms(p.project);
    std::vector<HeatMassTableItem> mass;
    b.FillHeatMassTable(p.project, mass);
    // Without rooms not even the totals row is written, so a caller must not take the last row
    // without checking that there is one.
    EXPECT_TRUE(mass.empty());
    std::vector<PanelRenovationItem> renovation(1);
    b.FillRenovationItems(p.project, renovation);
    // The row passed in is dropped as well, so an old list does not outlive the rooms it came
    // from.
    EXPECT_TRUE(renovation.empty());
}

TEST_F(BuildingZonesTest, TheRenovationCasesStartFromTheRoomsBoundaries)
{
    BuildingProject p;
    const qint32 id = p.AddBuilding(QStringLiteral("Ház"), -1);
    Room a;
    a.BuildingRefID = id;
    a.Boundaries.push_back(ZonesWall(QStringLiteral("Fal"), 10, 0.3f));
    const qint32 roomA = p.AddRoom(QStringLiteral("A"), a);
    Building b = p.Load(QStringLiteral("Ház"));
    b.CollectRooms(p.project);
    // A proposal for the wall of 0.3 (between the limits 0.45 and 0.24):
    // its targets are worked out for the calculation.
    PanelRenovationItem row;
    // The proposal finds its wall by kind and name, so both repeat what ZonesWall gave the room's
    // wall, and k repeats its U.
    row.Type.Set(0);
    row.Name = QStringLiteral("Fal");
    row.k = 0.3f;
    MyMemoryStream s;
    row.WriteToStream(s);
    b.RenovationItems = {{59, s.Data()}};

    // The pointer is used again after each calculation below, so the passes have to update the
    // room items in place and not rebuild the list.
    EPBD2023RoomItem *item = b.FindEPBD2023RoomItem(roomA);
    ASSERT_NE(item, nullptr);
    const auto present = item->Results[0].Transmission;
    EXPECT_GT(present[0][0], 0);
    // A marker that the calculation must replace. Result 0 is the present state, 1 the good level
    // and 2 the excellent one.
    item->Results[1].Transmission[0][0] = 1234;
    ASSERT_TRUE(b.CalcEPBD2023RoomItems(p.project, nullptr));
    EXPECT_EQ(item->Results[0].Transmission, present);
    // No stored structure of the name: the outer wall's target U of the
    // default wall type (0.312) for the good level, 0.312 x 0.16 / 0.24 for
    // the excellent one, over the wall's 10 m2.
    EXPECT_NEAR(item->Results[1].Transmission[0][0], 3.12, 1e-4);
    // 0.312 * 0.16 / 0.24 = 0.208, over 10 m2 gives 2.08; the good level keeps the 0.312 itself
    // and gives 3.12.
    EXPECT_NEAR(item->Results[2].Transmission[0][0], 2.08, 1e-4);
    // A level the user switched off keeps the present U.
    row.Flags = PanelRenovationItem::GoodLevelFlag;
    MyMemoryStream s2;
    row.WriteToStream(s2);
    b.RenovationItems = {{59, s2.Data()}};
    ASSERT_TRUE(b.CalcEPBD2023RoomItems(p.project, nullptr));
    EXPECT_NEAR(item->Results[1].Transmission[0][0], 3.12, 1e-4);
    EXPECT_EQ(item->Results[2].Transmission, present);

    // The optimiser's pass recomputes the present state.
    item->Results[0].Transmission[0][0] = 99;
    // The 99 put into the present state must be gone after this pass. The pass before left result
    // 0 alone, so the two calculations cannot stand in for each other.
    ASSERT_TRUE(b.CalcEPBD2023RoomItemsForOptimiser(p.project, {}, {}, nullptr));
    EXPECT_FLOAT_EQ(item->Results[0].Transmission[0][0], present[0][0]);
}

TEST_F(BuildingZonesTest, UnitsSurviveTheBuildingsExportAndOlderStoredUnitsStillRead)
{
    TETZone unit;
    unit.Name = QStringLiteral("Lakás 2");
    unit.Flags = TETZone::TotalBuilding | TETZone::ExcellentLevel;
    unit.Symbol = 4;
    unit.UseZones = TZoneAreaClass::LinkedRooms;
    // Values that a careless text form would change: a fraction in a room's entry, floats without
    // an exact decimal form such as 123.456, a leap day and a comment of two lines.
    unit.Rooms = {{11, 0}, {12, 7.25f}};
    unit.PrimerEnergyLimit = 123.456f;
    unit.Doc.OrderName = QStringLiteral("Megrendelő");
    unit.Doc.NettoArea = 64.37f;
    unit.Doc.Date = {2024, 2, 29};
    // An XML parser turns a bare line break in an attribute into a space, so the writer has to
    // escape it for the comment to come back whole.
    unit.Doc.Comment = QStringLiteral("sor1\nsor2");
    MyMemoryStream unitStream;
    unit.WriteStream(unitStream);
    const BuildingStoredChunk unitChunk{55, unitStream.Data()};

    Building b;
    b.SetName(QStringLiteral("Társasház"));
    b.ETZones.append(ReadBuildingZone(unitChunk, Building::ClassVersion, false));
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    b.WriteXML(doc.DocumentElement(), QString());
    XmlDocument reread;
    // The document is written out as text and parsed again, so that escaping and number formats
    // are part of the test.
    ASSERT_TRUE(reread.Parse(doc.Save()));
    Building read;
    QString path;
    ASSERT_TRUE(read.ReadXML(reread.DocumentElement().FirstChildElement(), path));
    ASSERT_EQ(read.ETZones.size(), 1);
    // The stored bytes are compared as well as the fields, so a unit that went through XML is the
    // same record in the stream too.
    EXPECT_EQ(read.ETZones[0].Stored(), unitChunk);
    EXPECT_EQ(ZoneRecordOf<TETZone>(read.ETZones, 0), unit);

    // A file of the earlier export holds the unit as a stored chunk.
    XmlDocument older;
    // The same record in base64 under its list's name and tag. The reader must accept this form
    // beside the elements and give an equal unit.
    const QByteArray text = "<p><Kalvend32Building><StoredLists><Chunk List=\"ETZones\" Tag=\"55\">" +
                            unitChunk.Data.toBase64() + "</Chunk></StoredLists></Kalvend32Building></p>";
    ASSERT_TRUE(older.Parse(text));
    Building fromOlder;
    ASSERT_TRUE(fromOlder.ReadXML(older.DocumentElement().FirstChildElement(), path));
    ASSERT_EQ(fromOlder.ETZones.size(), 1);
    EXPECT_EQ(ZoneRecordOf<TETZone>(fromOlder.ETZones, 0), unit);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}
