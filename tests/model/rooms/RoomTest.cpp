/*
 * Checks the room record: its defaults, the clearing of results, radiator access, and its binary
 * stream and XML forms. The stream tests build bytes by hand or save a sample room, load them with
 * a version number and compare fields, positions or the bytes of the record. From version 52 on a
 * record is a run of chunks, each with a tag, a length and a body, ended by tag 0; versions 50 and
 * 51 have a fixed layout where position alone tells the fields. The XML tests read a room element,
 * write one, or do both in turn.
 */
#include "RoomTestSupport.h"

#include "model/rooms/RoomRegistration.h"

#include "core/ItemKinds.h"
#include "core/XmlNodeHelpers.h"
#include "storage/ProjektOptions.h"

#include <QDate>

#include <memory>

class RoomItemTest : public RoomTest {};

TEST_F(RoomItemTest, DefaultsWithoutAndWithOptions)
{
    const Room plain;
    EXPECT_EQ(plain.Height, 0);
    EXPECT_EQ(plain.CeilingHeight, 0);
    EXPECT_FLOAT_EQ(plain.Heating.Temp, 20);
    EXPECT_FLOAT_EQ(plain.Heating.OutSideTemp, -15);
    EXPECT_FLOAT_EQ(plain.Heating.Filtration.AirTemp, -15);
    EXPECT_FLOAT_EQ(plain.CoolingTemp, 26);
    EXPECT_FLOAT_EQ(plain.Heating.TransFactor, 1);
    EXPECT_EQ(plain.CalcFlags, 3);
    EXPECT_EQ(plain.BuildingRefID, -1);
    EXPECT_FLOAT_EQ(plain.Heating.Earthfg1, 1.45f);

    struct Case {
        qint16 heating, cooling;
        quint16 expected;
    };
    // Heating adds 1 to CalcFlags and cooling adds 2, so Case{0, 1, 2} is cooling alone and 3 is
    // both, which is also the value without options.
    for (const Case &c : {Case{0, 0, 0}, Case{0, 1, 2}, Case{1, 0, 1}, Case{1, 1, 3}}) {
        TProjektOptions options;
        options.Heating.Calculate = c.heating;
        options.Cooling.Calculate = c.cooling;
        options.Building.Height = 3.1f;
        options.Heating.OutSideTemp = -13;
        options.Heating.FiltMode = -1;
        EXPECT_EQ(Room(&options).CalcFlags, c.expected);
        const Room room(&options);
        EXPECT_FLOAT_EQ(room.Height, 3.1f);
        EXPECT_FLOAT_EQ(room.Heating.Filtration.AirTemp, -13);
        EXPECT_EQ(room.Heating.Filtration.Mode, -1);
        EXPECT_EQ(room.Heating.IsOutSideTempVariable, 1);
    }
}

TEST_F(RoomItemTest, ClearResultsLeavesInputs)
{
    Room room = SampleRoom();
    // With false the calculated powers, masses and sums go to zero, while inputs and the FISRG
    // values stay. Only true clears FISRG too, in the room and in its boundaries.
    room.ClearResults(false);
    EXPECT_EQ(room.Heating.Power, 0);
    EXPECT_EQ(room.TotalMass, 0);
    EXPECT_EQ(room.SumValues[23][7], 0);
    EXPECT_EQ(room.Heating.TransferByKind[3], 0);
    EXPECT_FLOAT_EQ(room.PlusMass, 1.5f);
    EXPECT_FLOAT_EQ(room.GivedVolume, 60);
    EXPECT_FLOAT_EQ(room.Heating.FiltBasePower, 300);
    EXPECT_FLOAT_EQ(room.FISRG, 1);
    EXPECT_EQ(room.Boundaries.size(), 2u);
    EXPECT_FLOAT_EQ(room.Boundaries[0].FISRG, 11);
    room.ClearResults(true);
    EXPECT_EQ(room.FISRG, 0);
    EXPECT_EQ(room.Boundaries[0].FISRG, 0);
}

TEST_F(RoomItemTest, RadiatorGetsTheOwnerTexts)
{
    Room room = SampleRoom();
    // The radiator carries the room's name, while its network names stay empty until
    // SetNetworkNames gives them. An index past the end returns null.
    Radiator *r = room.GetRadiator(0);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->NetworkName1.isEmpty());
    EXPECT_EQ(r->RoomName, QStringLiteral("Nappali"));
    room.SetNetworkNames(QStringLiteral("H1"), QStringLiteral("H2"));
    EXPECT_EQ(room.Radiators[0].NetworkName2, QStringLiteral("H2"));
    EXPECT_EQ(room.GetRadiator(1), nullptr);
}

TEST_F(RoomItemTest, FactoryMakesRooms)
{
    RegisterRoomItems();
    std::unique_ptr<DBItem> item(CreateDBItem(FactoryType::Room));
    ASSERT_NE(dynamic_cast<Room *>(item.get()), nullptr);
}

// --- stream ----------------------------------------------------------------------

class RoomStreamTest : public RoomTest {};

TEST_F(RoomStreamTest, CurrentVersionRoundTrip)
{
    Room source = SampleRoom();
    MyMemoryStream out;
    // With true, Save puts the version before the record. Load does not read it: the caller takes
    // that short off the stream and hands it over.
    ASSERT_TRUE(source.Save(out, true));
    MyMemoryStream in(out.Data());
    qint16 version = 0;
    StreamReadShort(in, version);
    EXPECT_EQ(version, 68);
    Room read;
    ASSERT_TRUE(read.Load(in, version));
    // The load has to stop right at the end; a field skipped or read too wide would leave another
    // position.
    EXPECT_EQ(in.Position(), out.Data().size());
    EXPECT_EQ(read.Boundaries.size(), 2u);
    EXPECT_EQ(read.Radiators.size(), 1u);
    EXPECT_EQ(read.Radiators[0].HydraulicBytes, source.Radiators[0].HydraulicBytes);
    EXPECT_EQ(read.Fields.size(), 1u);
    EXPECT_EQ(read.NextFieldID, 7);
    EXPECT_EQ(read.GetPLID(), QStringLiteral("room-zezi"));
    EXPECT_EQ(read.Heating.Filtration.SystemName, source.Heating.Filtration.SystemName);
    EXPECT_EQ(RoomBytes(read), RoomBytes(source));
}

TEST_F(RoomStreamTest, EndTagAloneGivesTheDefaults)
{
    // Two zero bytes are tag 0, the end of the record, so nothing is set. Version 0 is accepted
    // here, unlike 49 and 69 further down.
    MyMemoryStream in(QByteArray(2, '\0'));
    Room read;
    ASSERT_TRUE(read.Load(in, 0));
    Room fresh;
    EXPECT_EQ(RoomBytes(read), RoomBytes(fresh));
}

TEST_F(RoomStreamTest, ZEZIChunkOnlyWhenSetBetween16And17)
{
    // Walks the record by its headers: it notes each tag and jumps over the body. The cast keeps a
    // length above 32767 from moving the position backwards, and only tag 0 ends the loop.
    const auto tags = [](Room &room) {
        const QByteArray bytes = RoomBytes(room);
        MyMemoryStream s(bytes);
        QList<qint16> list;
        for (;;) {
            qint16 tag = 0, length = 0;
            StreamReadShort(s, tag);
            if (tag == 0)
                return list;
            StreamReadShort(s, length);
            list << tag;
            s.SetPosition(s.Position() + quint16(length));
        }
    };
    Room plain;
    EXPECT_FALSE(tags(plain).contains(19));
    Room withZezi;
    withZezi.SetPLID(QStringLiteral("z"));
    const QList<qint16> list = tags(withZezi);
    ASSERT_TRUE(list.contains(19));
    // The chunk's place does not follow its number: the order is 16, 19, 17.
    EXPECT_EQ(list.indexOf(19), list.indexOf(16) + 1);
    EXPECT_EQ(list.indexOf(17), list.indexOf(19) + 1);
}

TEST_F(RoomStreamTest, SolarSumChunkOfThreeOrFiveValues)
{
    for (const bool five : {false, true}) {
        RecordBytes r;
        r.Chunk(13, [five](RecordBytes &c) {
             c.Floats({1, 2, 3});
             if (five)
                 c.Floats({4, 5});
         })
            .End();
        MyMemoryStream in(r.Data());
        Room room;
        // Values set before loading show whether the chunk touches them. Three floats leave -1 and
        // -2 as they are; five replace them by 4 and 5.
        room.FISRGMin = -1;
        room.FISRGSumMin = -2;
        ASSERT_TRUE(room.Load(in, 68));
        EXPECT_FLOAT_EQ(room.FISRGSummer, 3);
        EXPECT_FLOAT_EQ(room.FISRGMin, five ? 4 : -1);
        EXPECT_FLOAT_EQ(room.FISRGSumMin, five ? 5 : -2);
    }
}

TEST_F(RoomStreamTest, UnknownTagsAreSkippedAndDamagedLengthsRefused)
{
    RecordBytes r;
    // Tags 11 and 30 are passed over by their lengths. Reading chunk 22 after them proves that the
    // reader came out at the right place.
    r.Chunk(11, [](RecordBytes &c) { c.Floats({9, 9}); })
        .Chunk(30, [](RecordBytes &c) { c.Short(1); })
        .Chunk(22, [](RecordBytes &c) { c.Utf8(QStringLiteral("Zóna")); })
        .End();
    MyMemoryStream in(r.Data());
    Room room;
    ASSERT_TRUE(room.Load(in, 68));
    EXPECT_EQ(room.Zone, QStringLiteral("Zóna"));

    // A length past the record, and one that a signed reader took as negative.
    for (const QByteArray &bytes : {Hex("16 00 40 00 01 00"), Hex("16 00 00 80 01 00")}) {
        // 16 00 is tag 22. The lengths are 64 and 32768, but only two bytes follow, so both loads
        // must end in a read error and not in a shortened text.
        MyMemoryStream damaged(bytes);
        Room r2;
        ExpectReadError([&] { r2.Load(damaged, 68); });
    }
}

TEST_F(RoomStreamTest, ChunkLengthsAreUnsignedAndWritersRefuseOversize)
{
    // A chunk of 40000 bytes: a signed reader would take its length as
    // negative.
    RecordBytes r;
    // As a signed short 40000 is -25536, with the same two bytes. The reader has to move forward
    // by the unsigned value to reach chunk 22.
    r.Short(30).Short(qint16(quint16(40000))).Zeros(40000);
    r.Chunk(22, [](RecordBytes &c) { c.Utf8(QStringLiteral("x")); }).End();
    MyMemoryStream in(r.Data());
    Room read;
    ASSERT_TRUE(read.Load(in, 68));
    EXPECT_EQ(read.Zone, QStringLiteral("x"));

    // The writer refuses a chunk its length cannot hold.
    Room room;
    // Each z is one byte in UTF-8, so the text alone has the size that the reader has just
    // skipped; saving it throws.
    room.Zone = QString(40000, QLatin1Char('z'));
    MyMemoryStream out;
    EXPECT_THROW(room.Save(out, true), Exception);
}

TEST_F(RoomStreamTest, HeatCapacitiesWithoutChunk23AreDerived)
{
    Room source = SampleRoom();
    MyMemoryStream out;
    // Saved without the version, so the copying loop starts straight at the first tag.
    source.Save(out, false);
    // Rebuild the body without chunk 23.
    MyMemoryStream in(out.Data());
    RecordBytes without;
    for (;;) {
        qint16 tag = 0, length = 0;
        StreamReadShort(in, tag);
        if (tag == 0)
            break;
        StreamReadShort(in, length);
        QByteArray body(quint16(length), '\0');
        in.ReadBuffer(body.data(), body.size());
        // The other chunks are copied unchanged. The loop stops before copying tag 0, so End has
        // to write it again.
        if (tag != 23)
            without.Short(tag).Short(length).Raw(body);
    }
    without.End();
    MyMemoryStream again(without.Data());
    Room read;
    ASSERT_TRUE(read.Load(again, 68));
    // Without the chunk the capacities are derived with the factor 0.88: 800 gives 704, 0.5 gives
    // 0.44 and 1300 gives 1144.
    EXPECT_FLOAT_EQ(read.CalculatedHeatCapacity, 800 * 0.88f);
    EXPECT_FLOAT_EQ(read.PlusHeatCapacity, 0.5f * 0.88f);
    EXPECT_FLOAT_EQ(read.TotalHeatCapacity, 1300 * 0.88f);
}

namespace {

// Chunk 1 of a room version below 58: the building reference as a date text.
void MainChunk57(RecordBytes &c, const QString &dateText)
{
    // The reader takes these values by position, so their order, types and count must stay. The
    // tenth float, 500, comes back as a heat capacity of 500 * 0.88 = 440, since the record has no
    // chunk 23.
    c.Cp1250(QStringLiteral("Iroda"));
    c.Floats({20, 3, 0, 60, 0, 0, 0, 0, 0, 500, 10, 0});
    c.Cp1250(dateText);
    c.Float(22).Short(1).Float(-15).Float(1).Short(0).Float(0);
    c.Short(0).Short(0).Float(0).Float(0.5f).Short(1).Float(-15).Float(0).Float(0);
    c.Floats({100, 0, 50, 150, 26});
    // Eight values for each hour, so value n lands in SumValues[n / 8][n % 8]: 8 is the first
    // value of hour 1.
    for (int i = 0; i < 24 * 8; ++i)
        c.Float(float(i));
    c.Short(3).Float(7).Short(1).Short(-1).Short(90);
}

} // namespace

TEST_F(RoomStreamTest, Version57BuildingReferenceFromItsDate)
{
    for (const char *text : {"2005.03.01", "01.03.2005"}) {
        RecordBytes r;
        r.Chunk(1, [text](RecordBytes &c) { MainChunk57(c, QLatin1String(text)); }).End();
        MyMemoryStream in(r.Data());
        Room room;
        ASSERT_TRUE(room.Load(in, 57));
        // Year first or day first, the text must give the same reference, the days since 1 January
        // 1901: 38045 for 1 March 2005.
        EXPECT_EQ(room.BuildingRefID, QDate(1901, 1, 1).daysTo(QDate(2005, 3, 1))) << text;
        EXPECT_EQ(room.Function, QStringLiteral("Iroda"));
        EXPECT_EQ(room.WallMassMode, -1);
        EXPECT_FLOAT_EQ(room.TotalHeatCapacity, 500 * 0.88f);
        EXPECT_FLOAT_EQ(room.SumValues[1][0], 8);
    }
}

TEST_F(RoomStreamTest, FixedLayoutOfVersions50And51)
{
    for (const qint16 version : {qint16(50), qint16(51)}) {
        RecordBytes r;
        // Texts take 32 bytes in the ANSI code page, filled up with zeros; another length would
        // shift the fields that follow.
        QByteArray function = CodePage::Encode(CodePage::Ansi, QStringLiteral("Fürdő"));
        function.resize(32, '\0');
        r.Raw(function);
        r.Floats({8, 2.6f, 0, 20.8f, 0, 0, 0, 0, 0, 0, 5, 0});
        r.Zeros(32); // no building
        r.Floats({24, -15, 1}).Short(0).Float(0).Short(0).Short(0).Floats({0, 0.5f, -15, 0, 0});
        r.Floats({300, 0, 100, 400, 26});
        // This layout has seven values for an hour and SumValues has eight. Column 4 has no source
        // and stays 0, so the fifth value, 6, goes to column 5.
        for (int h = 0; h < 24; ++h)
            r.Floats({1, 2, 3, 4, 6, 7, 8});
        r.Short(1).Short(1).Short(0).Short(0).Short(1); // counts
        // Only version 51 stores the flags and the energetic value, six bytes; version 50 gets 3
        // and 0. The boundary below also has 14 more bytes in version 51.
        if (version == 51)
            r.Short(1).Float(12);
        // The boundary, flat.
        QByteArray name = CodePage::Encode(CodePage::Ansi, QStringLiteral("Külső fal"));
        name.resize(32, '\0');
        r.Raw(name).Byte(0).Short(1);
        // The sixth float, 200, becomes the boundary's heat capacity as 200 * 0.88 = 176.
        r.Floats({3, 2.6f, 0, 0.3f, 300, 200}).Short(0).Short(90);
        r.Floats({0, 0, 8, 0.7f, 0.9f}).Short(0).Short(100);
        r.Short(0).Float(1).Short(0).Float(1).Float(0).Zeros(12).Floats({0, 0});
        if (version == 51)
            r.Floats({0, 0}).Short(0).Float(7.8f);
        // One occupant of the old layout, one other gain.
        r.Short(2).Byte(0xff).Short(qint16(0xff00)).Short(0);
        QByteArray otherName = CodePage::Encode(CodePage::Ansi, QStringLiteral("Kávéfőző"));
        otherName.resize(32, '\0');
        r.Raw(otherName).Float(800).Short(0x100).Short(0);
        MyMemoryStream in(r.Data());
        Room room;
        ASSERT_TRUE(room.Load(in, version));
        // The layout has no tags or lengths to lean on, so the end position checks that the fields
        // were read at their full widths.
        EXPECT_EQ(in.Position(), r.Data().size()) << version;
        EXPECT_EQ(room.Function, QStringLiteral("Fürdő"));
        EXPECT_EQ(room.BuildingRefID, -1);
        EXPECT_EQ(room.CalcFlags, version == 50 ? 3 : 1);
        EXPECT_FLOAT_EQ(room.EnergeticValue, version == 50 ? 0 : 12);
        EXPECT_EQ(room.Heating.IsOutSideTempVariable, 0);
        EXPECT_EQ(room.Heating.Filtration.IsAirTempVariable, 0);
        for (const auto &row : room.SumValues) {
            EXPECT_EQ(row[4], 0);
            EXPECT_EQ(row[5], 6);
        }
        ASSERT_EQ(room.Boundaries.size(), 1u);
        EXPECT_EQ(room.Boundaries[0].Name, QStringLiteral("Külső fal"));
        EXPECT_FLOAT_EQ(room.Boundaries[0].HeatCapacity, 200 * 0.88f);
        ASSERT_EQ(room.Occupants.size(), 1u);
        EXPECT_EQ(room.Occupants[0].NumOfMans, 2);
        EXPECT_EQ(room.Occupants[0].Type, -1);
        EXPECT_EQ(room.Occupants[0].Power, 0);
        ASSERT_EQ(room.Other.size(), 1u);
        EXPECT_EQ(room.Other[0].Name, QStringLiteral("Kávéfőző"));
    }
}

TEST_F(RoomStreamTest, VersionsOutsideTheRangeAreRefused)
{
    for (const qint16 version : {qint16(49), qint16(69)}) {
        prompts.Messages.clear();
        // The record is a plain end tag, which loads under version 0, so the refusal rests on the
        // version alone. Load reports it in a prompt and returns false instead of throwing.
        MyMemoryStream in(QByteArray(2, '\0'));
        Room room;
        EXPECT_FALSE(room.Load(in, version));
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Nem támogatott adatverzió: %1 [Room]").arg(version));
    }
}

TEST_F(RoomStreamTest, RadiatorsOfEveryStreamVersion)
{
    // Version 52: the unchunked radiator.
    {
        RecordBytes r;
        // The fields stand in a row without inner tags: the second float, 800, is the power and
        // the last short, 60, the width.
        r.Chunk(8, [](RecordBytes &c) {
             c.Cp1250(QStringLiteral("R1")).Cp1250(QStringLiteral("Tag")).Cp1250(QStringLiteral("11"));
             c.Floats({1, 800, 70, 55, 4}).Short(800).Short(500).Short(60);
         })
            .End();
        MyMemoryStream in(r.Data());
        Room room;
        ASSERT_TRUE(room.Load(in, 52));
        ASSERT_EQ(room.Radiators.size(), 1u);
        EXPECT_FLOAT_EQ(room.Radiators[0].Power, 800);
        EXPECT_EQ(room.Radiators[0].Width, 60);
        // Without a hydraulic block it is written in the current form.
        MyMemoryStream out;
        EXPECT_NO_THROW(room.Save(out, true));
    }
    // Versions 53 to 68: the chunked radiator with its hydraulic block.
    for (qint16 roomVersion = 53; roomVersion <= 68; ++roomVersion) {
        // The radiator is a chunk list of its own inside chunk 8. It ends with tag 200 and length
        // 0, not with tag 0 as the room does, and tag 250 is passed over.
        RecordBytes r;
        r.Chunk(8, [](RecordBytes &c) {
             c.Chunk(201, [](RecordBytes &m) {
                 m.Cp1250(QStringLiteral("R2")).Cp1250(QStringLiteral("F")).Cp1250(QStringLiteral("22"));
                 m.Float(0.9f).Short(1200).Short(600).Short(100);
             });
             c.Chunk(202, [](RecordBytes &h) { h.Raw(Hex("0a 0b 0c")); });
             c.Chunk(203, [](RecordBytes &z) { z.Cp1250(QStringLiteral("zz")); });
             c.Chunk(250, [](RecordBytes &u) { u.Short(1); });
             c.Short(200).Short(0);
         })
            .End();
        MyMemoryStream in(r.Data());
        Room room;
        ASSERT_TRUE(room.Load(in, roomVersion)) << roomVersion;
        ASSERT_EQ(room.Radiators.size(), 1u);
        const Radiator &radiator = room.Radiators[0];
        EXPECT_EQ(radiator.Name, QStringLiteral("R2"));
        EXPECT_EQ(radiator.ZEZI, QStringLiteral("zz"));
        EXPECT_EQ(radiator.HydraulicBytes, Hex("0a 0b 0c"));
        // Hydraulic versions count up from 256 as radiator versions do from 102: room 53 gives 102
        // and 256, room 55 gives 104 and 258, room 68 gives 106 and 260.
        EXPECT_EQ(radiator.HydraulicVersion, 256 + RadiatorVersionOfRoom(roomVersion) - 102);
        MyMemoryStream out;
        // Rooms 67 and 68 both lead to hydraulic version 260, so their block can be written again.
        // The bytes are kept just as read, so a block from room 66, version 259, makes Save throw.
        if (roomVersion >= 67) {
            EXPECT_NO_THROW(room.Save(out, true));
        } else {
            // An older hydraulic block is never written as a current one.
            EXPECT_THROW(room.Save(out, true), Exception) << roomVersion;
        }
    }
    // The loop above takes its expectation from RadiatorVersionOfRoom itself, so this table is
    // what pins the mapping. Of the rooms that share 104, the two ends 55 and 65 are checked.
    const std::pair<qint16, qint16> table[] = {{52, 52},  {53, 102}, {54, 103}, {55, 104},
                                               {65, 104}, {66, 105}, {67, 106}, {68, 106}};
    for (const auto &[room, radiator] : table)
        EXPECT_EQ(RadiatorVersionOfRoom(room), radiator);
}

TEST_F(RoomStreamTest, FloorHeatingFieldGroupsByRoomVersion)
{
    // One full record serves all the cases. Told an older version, the reader takes only the
    // beginning of it, so the position afterwards shows which groups it read.
    const FloorHeatingField full = SampleRoom().Fields[0];
    MyMemoryStream whole;
    full.WriteToStream(whole);
    struct Case {
        qint16 version;
        int bytesRead;
    };
    // Group 1 is 2 texts + 11 floats + 3 shorts; then 3 shorts + 8 floats,
    // 2 floats, 1 short + 2 floats, 1 short.
    const int texts = (2 + int(full.Type.toUtf8().size()) + 1) + (2 + int(full.SurfaceName.toUtf8().size()) + 1);
    const int group1 = texts + 11 * 4 + 3 * 2;
    // The later groups add 6 + 32 = 38, then 8, 10 and 2 bytes, which gives the running sums 38,
    // 46, 56 and 58.
    for (const Case &c : {Case{53, group1}, Case{54, group1 + 38}, Case{57, group1 + 46}, Case{60, group1 + 56},
                          Case{68, group1 + 58}}) {
        MyMemoryStream in(whole.Data());
        FloorHeatingField f;
        ASSERT_TRUE(f.ReadFromStream(in, c.version));
        EXPECT_EQ(in.Position(), c.bytesRead) << c.version;
        EXPECT_EQ(f.FieldID, 6);
        // Below version 60 the limit group is not read, so no limit is set and the temperatures
        // keep their defaults.
        if (c.version < 60) {
            EXPECT_EQ(f.HastfLimit, 0);
            EXPECT_FLOAT_EQ(f.Heating.tfLimit, 29);
            EXPECT_FLOAT_EQ(f.Cooling.tfLimit, 18);
        }
        // The table count comes with the last group; without it the field has one table.
        if (c.version < 62) {
            EXPECT_EQ(f.NumOfTables, 1);
        }
    }
}

// --- XML -------------------------------------------------------------------------

class RoomXmlTest : public RoomTest {
protected:
    // Reads a room from an element around the given body. Heating is off in the options, so
    // CalcFlags starts at 2 and shows whether the XML changed it. The checks are EXPECT, since
    // ASSERT cannot stand in a function that returns a value.
    Room Read(const QByteArray &body)
    {
        XmlDocument doc;
        EXPECT_TRUE(doc.Parse("<Kalvend32Room>" + body + "</Kalvend32Room>"));
        TProjektOptions options;
        options.Heating.Calculate = 0;
        Room room(&options);
        QString path;
        EXPECT_TRUE(room.ReadXML(doc.DocumentElement(), path));
        return room;
    }
};

TEST_F(RoomXmlTest, RoundTrip)
{
    Room source = SampleRoom();
    // Written with five significant digits, this becomes 1.2346E5 and reads back as 123460, hence
    // the tolerance below.
    source.Heating.Power = 123456.7f;
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    source.WriteXML(doc.DocumentElement(), QStringLiteral("Ház\\Földszint"));
    const XmlNode element = doc.DocumentElement().FirstChildElement();
    EXPECT_EQ(element.ChildElement(QStringLiteral("Heating")).ChildElement(QStringLiteral("Power")).Text(),
              QStringLiteral("1.2346E5"));

    Room read;
    QString path;
    ASSERT_TRUE(read.ReadXML(element, path));
    EXPECT_EQ(read.GetName(), source.GetName());
    EXPECT_EQ(read.Function, source.Function);
    EXPECT_FLOAT_EQ(read.Area, 24.5f);
    EXPECT_NEAR(read.Heating.Power, 123460, 0.5);
    EXPECT_EQ(read.CalcFlags, 1);
    EXPECT_EQ(read.Heating.Filtration.SystemName, source.Heating.Filtration.SystemName);
    EXPECT_FLOAT_EQ(read.Heating.Isn50, 1);
    EXPECT_EQ(read.SumValues, source.SumValues);
    EXPECT_EQ(read.Compass, 15);
    EXPECT_EQ(read.ArchLineID, source.ArchLineID);
    ASSERT_EQ(read.Boundaries.size(), 2u);
    EXPECT_EQ(read.Boundaries[1].Type.GetType(), 26);
    ASSERT_EQ(read.Occupants.size(), 1u);
    EXPECT_EQ(read.Occupants[0].Working, 0x00ffff00u);
    EXPECT_EQ(read.Goods[0].Name, QStringLiteral("Áru"));
    EXPECT_EQ(read.Air[0].InTempIsOutSideTemp, 0);
    ASSERT_EQ(read.Radiators.size(), 1u);
    EXPECT_EQ(read.Radiators[0].Type, QStringLiteral("22K"));
    ASSERT_EQ(read.Fields.size(), 1u);
    EXPECT_FLOAT_EQ(read.Fields[0].Cooling.Power, 360);
    EXPECT_FLOAT_EQ(read.Fields[0].Heating.tfLimit, 29);
}

TEST_F(RoomXmlTest, OnlyAreaGivesTheConstructorValues)
{
    const Room room = Read("<Area>12.5</Area>");
    EXPECT_FLOAT_EQ(room.Area, 12.5f);
    EXPECT_EQ(room.CalcFlags, 2); // from the options: heating off
    EXPECT_FLOAT_EQ(room.CoolingTemp, 26);
    EXPECT_TRUE(room.Boundaries.empty());
}

TEST_F(RoomXmlTest, CalculatedAttributes)
{
    // Only the lower-case yes sets a flag: Yes leaves heating off and no takes cooling away, so 2
    // becomes 0. With yes heating joins cooling, 2 + 1 = 3, and an element without the attribute
    // changes nothing.
    EXPECT_EQ(Read("<Heating Calculated=\"Yes\"/><Cooling Calculated=\"no\"/>").CalcFlags, 0);
    EXPECT_EQ(Read("<Heating Calculated=\"yes\"/>").CalcFlags, 3);
    EXPECT_EQ(Read("<Heating/>").CalcFlags, 2);
}

TEST_F(RoomXmlTest, ValuesAndIndices)
{
    // Only hour 5 of TypeIndex 2 counts. Hours 24 and -1, a missing hour, TypeIndex 8 and a
    // missing TypeIndex name no cell of the 24 by 8 grid and are dropped without an error.
    const Room room = Read("<Function/><Cooling><Compass>45.9</Compass>"
                           "<SumValues TypeIndex=\"2\"><Value Hour=\"5\">7</Value><Value Hour=\"24\">9</Value>"
                           "<Value Hour=\"-1\">9</Value><Value>9</Value></SumValues>"
                           "<SumValues TypeIndex=\"8\"><Value Hour=\"1\">9</Value></SumValues>"
                           "<SumValues><Value Hour=\"1\">9</Value></SumValues>"
                           "<SumValues TypeIndex=\"2\"><Value Hour=\"5\">8</Value></SumValues></Cooling>");
    // The fraction is cut off, not rounded.
    EXPECT_EQ(room.Compass, 45);
    EXPECT_TRUE(room.Function.isEmpty());
    float sum = 0;
    for (const auto &row : room.SumValues)
        for (float v : row)
            sum += v;
    EXPECT_FLOAT_EQ(room.SumValues[5][2], 8);
    // The second element replaces 7 by 8 and does not add to it, and a sum of 8 over the whole
    // grid proves that no other cell was written.
    EXPECT_FLOAT_EQ(sum, 8);
    EXPECT_THROW(Read("<Area>abc</Area>"), Exception);
}

TEST_F(RoomXmlTest, ArchLineIDOnlyWhenSet)
{
    // A default room has no line id, so its element is left out and not written empty.
    Room room;
    XmlDocument doc;
    doc.Create(QStringLiteral("P"));
    room.WriteXML(doc.DocumentElement(), QString());
    EXPECT_TRUE(doc.DocumentElement().FirstChildElement().ChildElement(QStringLiteral("ArchLineID")).IsNull());
}

TEST_F(RoomXmlTest, RadiatorHydraulicElementIsKept)
{
    const Room room = Read("<Radiator><Name>R1</Name><Hydraulic Kind=\"1\"><Power>800</Power><Label>Ág 1</Label>"
                           "</Hydraulic></Radiator>");
    ASSERT_EQ(room.Radiators.size(), 1u);
    // Writing from a copy shows that the hydraulic element outlives copying the room as well as
    // reading and writing it.
    Room copy = room;
    XmlDocument doc;
    doc.Create(QStringLiteral("P"));
    copy.WriteXML(doc.DocumentElement(), QString());
    const XmlNode hydraulic = doc.DocumentElement()
                                  .FirstChildElement()
                                  .ChildElement(QStringLiteral("Radiator"))
                                  .ChildElement(QStringLiteral("Hydraulic"));
    ASSERT_FALSE(hydraulic.IsNull());
    EXPECT_EQ(hydraulic.Attribute(QStringLiteral("Kind")), QStringLiteral("1"));
    EXPECT_EQ(hydraulic.ChildElement(QStringLiteral("Power")).Text(), QStringLiteral("800"));
    EXPECT_EQ(hydraulic.ChildElement(QStringLiteral("Label")).Text(), QStringLiteral("Ág 1"));
}
