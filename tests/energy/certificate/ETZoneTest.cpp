/*
 * Checks that a certification unit and its document data survive storage, both as a chunked binary
 * stream and as an XML element, and that the document's address blocks are composed correctly. The
 * stream tests either write an object and read it back into a fresh one, or build chunks by hand
 * to imitate newer and older writers. The XML tests do the same with elements, mostly passing
 * through saved text. Two shared builders supply filled objects, so a changed sample value affects
 * several tests at once.
 */
#include "energy/certificate/ETZone.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "model/fabric/FabricTestSupport.h"
#include "platform/Xml.h"
#include "storage/ProjektData.h"
#include "support/TestSupport.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Gives the exact stored form of a unit, so that two units can be compared by what they write as
// well as by their equality operator.
QByteArray UnitBytes(const TETZone &u)
{
    MyMemoryStream s;
    u.WriteStream(s);
    return s.Data();
}

QByteArray DocBytes(const TETZoneDoc &d)
{
    MyMemoryStream s;
    d.WriteStream(s);
    return s.Data();
}

// Collects the tags in stored order. The loop never reads a chunk body, so it relies on the reader
// stepping over unread content by itself.
QList<qint16> ChunkTags(const QByteArray &bytes)
{
    MyMemoryStream s(bytes);
    QList<qint16> tags;
    ChunkReader r(s);
    while (r.Next())
        tags.append(r.Tag());
    return tags;
}

// Sets values that differ from the defaults, so that a field lost on the way shows up as a
// difference. The unit uses linked zones and leaves its room list empty; a test that needs rooms
// adds them itself.
TETZone SampleUnit()
{
    TETZone u;
    u.Name = QStringLiteral("Lakás 1");
    u.Flags = TETZone::TotalBuilding | TETZone::GoodLevel;
    u.Symbol = 3;
    u.UseZones = TZoneAreaClass::LinkedZones;
    u.Zones = {{4, QStringLiteral("Földszint"), 0}};
    u.SummerGlazingRatio = 0.05f;
    u.SummerGlazingShare = 0.2f;
    u.SpecificLoss = 0.31f;
    u.SpecificLossLimit = 0.4f;
    u.AperV = 0.8f;
    u.PrimerEnergyLimit = 100;
    u.CO2EmissionLimit = 25;
    u.Doc.OrderName = QStringLiteral("Megrendelő Kft.");
    u.Doc.Construction.City = QStringLiteral("Győr");
    u.Doc.Construction.StreetType = 2;
    u.Doc.LotNr = QStringLiteral("123/4");
    u.Doc.AuditorName = QStringLiteral("Tanúsító Éva");
    u.Doc.AuditorEmail = QStringLiteral("eva@example.org");
    u.Doc.NettoArea = 88.5f;
    u.Doc.SiteInspectionDate = {2024, 5, 6};
    u.Doc.ModifyOptions.Text = QStringLiteral("a,b=1");
    u.Doc.Date = {2024, 6, 1};
    u.Doc.Comment = QStringLiteral("Megjegyzés");
    // Giving the optional a value is what makes the unit carry a study. The tests here only ask
    // that these bytes come back unchanged.
    u.AlterSystems = QByteArray::fromHex("0100040007000000");
    return u;
}

} // namespace

// Unchosen list values must start at -1, because 0 is a real choice: the address test below uses
// street type 0 for the first entry of the language list.
TEST(ETZone, ANewUnitIsTheWholeBuildingWithoutSymbol)
{
    const TETZone u;
    EXPECT_TRUE(u.Name.isEmpty());
    EXPECT_EQ(u.Flags, 0x02);
    EXPECT_EQ(u.Symbol, -1);
    EXPECT_EQ(u.UseZones, 0);
    EXPECT_FLOAT_EQ(u.SpecificLoss, 0);
    EXPECT_FALSE(u.AlterSystems.has_value());
    // The unit took its date a moment earlier, so only the year is compared. A run across midnight
    // then matters only at the turn of the year.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(u.Doc.Date[0], today.year());
    EXPECT_EQ(u.Doc.Construction.StreetType, -1);
    EXPECT_EQ(u.Doc.Auditor.StreetType, -1);
    EXPECT_EQ(u.Doc.PurposeOfMaking, -1);
}

TEST(ETZone, AUnitRoundTripsInItsChunkOrder)
{
    const TETZone u = SampleUnit();
    const QByteArray bytes = UnitBytes(u);
    // The stored order is not ascending: tag 6 comes before tag 5. Sorting the writer's chunks
    // would change the stored bytes and fail here.
    EXPECT_EQ(ChunkTags(bytes), (QList<qint16>{1, 2, 4, 6, 5, 7}));
    MyMemoryStream s(bytes);
    TETZone read;
    read.ReadStream(s, 67);
    EXPECT_EQ(read, u);
    EXPECT_EQ(UnitBytes(read), bytes);
}

// Tags 8 and 12 stand for chunks this reader does not know. One lies between known chunks and one
// comes last, so skipping has to work both in mid-stream and just before the end mark.
TEST(ETZone, UnknownChunksOfANewerUnitAreSkipped)
{
    RecordBytes r;
    // After the name the body holds the flags, then the zone mode (2), then the symbol (5). The
    // two last values differ, so swapping them would be noticed.
    r.Chunk(1, [](RecordBytes &c) { c.Utf8(QStringLiteral("U")).Short(0x12).Short(2).Short(5); });
    r.Chunk(3, [](RecordBytes &c) { c.Raw(Hex("09 00 00 00")).Float(0); });
    r.Chunk(8, [](RecordBytes &c) { c.Floats({1, 2, 3}); });
    r.Chunk(6, [](RecordBytes &c) { c.Float(0.75f); });
    r.Chunk(12, [](RecordBytes &c) { c.Short(7); });
    r.End();
    MyMemoryStream s = r.Stream();
    TETZone u;
    // The stream brings no zones, so this stale entry shows whether reading starts from an empty
    // list.
    u.Zones = {{1, QStringLiteral("old"), 0}};
    u.ReadStream(s, 67);
    // Ending exactly at the stream's size shows that the skipped bodies and the end mark were
    // consumed in full, which data stored after the unit would depend on.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(u.Name, QStringLiteral("U"));
    EXPECT_EQ(u.Flags, 0x12);
    EXPECT_EQ(u.UseZones, 2);
    EXPECT_EQ(u.Symbol, 5);
    EXPECT_TRUE(u.Zones.isEmpty()); // cleared before reading
    EXPECT_EQ(u.Rooms, (QList<TRoomAreaItem>{{9, 0}}));
    EXPECT_FLOAT_EQ(u.AperV, 0.75f);
    EXPECT_FALSE(u.AlterSystems.has_value());
}

// Reading leaves the comment alone when its chunk is absent, so "kept" survives. Whoever reads
// into a document already in use keeps the old comment; a faithful copy needs a fresh object.
TEST(ETZone, AnEmptyCommentWritesNoCommentChunk)
{
    TETZoneDoc d;
    // A fixed past date differs from today's date in the fresh object, so the comparison below
    // proves that the date was really read.
    d.Date = {2020, 1, 2};
    const QByteArray bytes = DocBytes(d);
    EXPECT_EQ(ChunkTags(bytes), (QList<qint16>{1, 2, 3, 4}));
    TETZoneDoc read;
    read.Comment = QStringLiteral("kept");
    MyMemoryStream s(bytes);
    read.ReadStream(s);
    EXPECT_EQ(read.Comment, QStringLiteral("kept"));
    EXPECT_EQ(read.Date, d.Date);
    EXPECT_EQ(read.OldHETNumber, QStringLiteral("0"));
    EXPECT_EQ(read.NumOfHeatedFloors, 1);
}

TEST(ETZone, DocumentChunksOfAnOlderWriterReadInTheirCodePage)
{
    // Chunk 9 between 3 and 4 is skipped; texts of an old-format stream are
    // code page 1250.
    RecordBytes r;
    r.Chunk(1, [](RecordBytes &c) {
        // Fields are found by position alone: the empty texts must be present for "Pécs" to land
        // in the city and 4 in the street type.
        c.Cp1250(QStringLiteral("Ügyfél")).Cp1250({}).Cp1250(QStringLiteral("Pécs")).Cp1250({}).Short(4);
        for (int i = 0; i < 6; ++i)
            c.Cp1250({});
    });
    r.Chunk(3, [](RecordBytes &c) {
        c.Floats({50, 150, 0.9f});
        // The first of these nine numbers is the count of heated floors, and the last three are
        // the site inspection date, 2019-3-4.
        for (qint16 v : {2, 1, 0, 3, -1, 1, 2019, 3, 4})
            c.Short(v);
        c.Cp1250(QStringLiteral("HET-1")).Cp1250(QStringLiteral("x=1")).Cp1250({}).Cp1250(QStringLiteral("1975"));
        c.Cp1250({}).Short(9).Cp1250(QStringLiteral("napelem"));
    });
    r.Chunk(9, [](RecordBytes &c) { c.Short(1).Short(2); });
    r.Chunk(4, [](RecordBytes &c) { c.Short(2019).Short(4).Short(30); });
    r.End();
    MyMemoryStream s = r.Stream();
    // Must be set before reading, since the stream's texts are decoded according to it; the
    // accented letters would not survive the wrong encoding.
    s.SetOldFormat(true);
    TETZoneDoc d;
    d.ReadStream(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(d.OrderName, QStringLiteral("Ügyfél"));
    EXPECT_EQ(d.Construction.City, QStringLiteral("Pécs"));
    EXPECT_EQ(d.Construction.StreetType, 4);
    EXPECT_FLOAT_EQ(d.Volume, 150);
    EXPECT_EQ(d.NumOfHeatedFloors, 2);
    EXPECT_EQ(d.SiteInspectionDate, (std::array<qint16, 3>{2019, 3, 4}));
    EXPECT_EQ(d.YearOfBuilding, QStringLiteral("1975"));
    EXPECT_EQ(d.TypeOfAlternativeEnergy, 9);
    EXPECT_EQ(d.Date, (std::array<qint16, 3>{2019, 4, 30}));
}

TEST(ETZone, AnElementWithoutAttributesGivesTheDefaults)
{
    XmlDocument doc;
    // The numbers use a decimal comma here, while the writer produces a point ("238.95" further
    // down), so the reader has to take both. The lot number, the auditor's name and the phone are
    // attributes of the child elements but belong to the document itself.
    ASSERT_TRUE(doc.Parse("<b><ETZone/><ETZone Name=\"E\" Flags=\"48\" Symbol=\"2\" UseZones=\"2\">"
                          "<RoomAreaItem ID=\"5\" Area=\"1,5\"/>"
                          "<ETZoneDoc NettoArea=\"12,5\" Comment=\"c\"><Construction City=\"Eger\" LotNr=\"7\"/>"
                          "<Auditor Name=\"A\" Phone=\"1\"/><Date Year=\"2023\" Month=\"2\" Day=\"3\"/>"
                          "</ETZoneDoc><AlterSystems/></ETZone></b>"));
    const XmlNode first = doc.DocumentElement().FirstChildElement();
    TETZone u;
    u.ReadXML(first);
    EXPECT_TRUE(u.Name.isEmpty());
    EXPECT_EQ(u.Flags, 2);
    EXPECT_EQ(u.Symbol, -1);

    TETZone e;
    e.ReadXML(first.NextSiblingElement());
    EXPECT_EQ(e.Name, QStringLiteral("E"));
    EXPECT_EQ(e.Flags, 48);
    EXPECT_EQ(e.Rooms, (QList<TRoomAreaItem>{{5, 1.5f}}));
    EXPECT_FLOAT_EQ(e.Doc.NettoArea, 12.5f);
    EXPECT_EQ(e.Doc.Construction.City, QStringLiteral("Eger"));
    EXPECT_EQ(e.Doc.LotNr, QStringLiteral("7"));
    EXPECT_EQ(e.Doc.AuditorName, QStringLiteral("A"));
    EXPECT_EQ(e.Doc.AuditorPhone, QStringLiteral("1"));
    EXPECT_EQ(e.Doc.Date, (std::array<qint16, 3>{2023, 2, 3}));
    EXPECT_EQ(e.Doc.Comment, QStringLiteral("c"));
}

// Missing attributes leave a filled document's values standing, with the modify options as the one
// exception.
TEST(ETZone, ADocumentElementWithoutAttributesEmptiesOnlyTheModifyOptions)
{
    TETZoneDoc d = SampleUnit().Doc;
    const TETZoneDoc before = d;
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<ETZoneDoc/>"));
    d.ReadXML(doc.DocumentElement());
    EXPECT_TRUE(d.ModifyOptions.Text.isEmpty());
    // Putting the one emptied field back lets a single comparison cover all the others.
    d.ModifyOptions = before.ModifyOptions;
    EXPECT_EQ(d, before);
}

TEST(ETZone, TheDocumentDataRoundTripThroughTheirElement)
{
    TETZoneDoc d = SampleUnit().Doc;
    d.Construction = {QStringLiteral("9021"), QStringLiteral("Győr"), QStringLiteral("Baross"), 3,
                      QStringLiteral("12/a"), QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("3"),
                      QStringLiteral("14")};
    d.Auditor = {QStringLiteral("1111"), QStringLiteral("Budapest"), QStringLiteral("Fő"), 0, QStringLiteral("1"),
                 {}, {}, {}, {}};
    d.AuditorPhone = QStringLiteral("+36 1 234");
    d.AuditorRegNr = QStringLiteral("TÉ-01");
    d.Volume = 238.95f; // needs more than five digits to read back the same
    d.AperV = 0.1f;
    d.NumOfHeatedFloors = 2;
    d.PurposeOfMaking = 3;
    d.SubjectOfCalculation = 1;
    d.UsingMode = 4;
    d.HeritageProtection = 0;
    d.Flags = 3;
    d.OldHETNumber = QStringLiteral("HET-2019-1");
    d.ModifyComment = QStringLiteral("javítás");
    d.YearOfBuilding = QStringLiteral("1978");
    d.YearOfModernization = QStringLiteral("2010");
    d.TypeOfAlternativeEnergy = 9;
    // The angle bracket, ampersand and quotes must be escaped on saving, or the saved text would
    // not parse back to the same comment.
    d.AlternativeEnergyComment = QStringLiteral("napelem <5 kW> & \"hőszivattyú\"");
    XmlDocument doc;
    doc.Create(QStringLiteral("p"));
    d.WriteXML(doc.DocumentElement());
    const XmlNode e = doc.DocumentElement().FirstChildElement();
    EXPECT_EQ(e.Name(), QStringLiteral("ETZoneDoc"));
    EXPECT_EQ(e.Attribute(QStringLiteral("Volume")), QStringLiteral("238.95"));
    XmlDocument reread;
    // Going through the saved text, not the tree in memory, brings escaping and number formatting
    // into the test.
    ASSERT_TRUE(reread.Parse(doc.Save()));
    TETZoneDoc read;
    read.ReadXML(reread.DocumentElement().FirstChildElement());
    EXPECT_EQ(read, d);
}

TEST(ETZone, AUnitRoundTripsThroughItsElement)
{
    TETZone u = SampleUnit();
    // Seven significant digits: a writer that rounds to fewer would give back a different float.
    u.SpecificLoss = 0.3123456f;
    u.Rooms = {{7, 12.5f}}; // the inactive list is kept in the element as in memory
    XmlDocument doc;
    doc.Create(QStringLiteral("p"));
    u.WriteXML(doc.DocumentElement());
    XmlDocument reread;
    ASSERT_TRUE(reread.Parse(doc.Save()));
    TETZone read;
    read.ReadXML(reread.DocumentElement().FirstChildElement());
    EXPECT_EQ(read, u);
    EXPECT_EQ(UnitBytes(read), UnitBytes(u));

    // Without a stored alternative-systems study none is written or read.
    TETZone plain;
    plain.Doc.Date = {2024, 1, 1};
    XmlDocument doc2;
    doc2.Create(QStringLiteral("p"));
    plain.WriteXML(doc2.DocumentElement());
    TETZone read2;
    read2.ReadXML(doc2.DocumentElement().FirstChildElement());
    EXPECT_FALSE(read2.AlterSystems.has_value());
    EXPECT_EQ(read2, plain);
}

namespace {

// Building and staircase stay empty, the auditor has no phone, and the auditor's house number
// already ends with a dot. These are the special cases of the address lines.
TETZoneDoc AddressDoc()
{
    TETZoneDoc d;
    d.Construction.ZipCode = QStringLiteral("9021");
    d.Construction.City = QStringLiteral("Győr");
    d.Construction.Street = QStringLiteral("Baross");
    d.Construction.StreetType = 0;
    d.Construction.HousNr = QStringLiteral("12");
    d.Construction.Floor = QStringLiteral("2");
    d.Construction.Door = QStringLiteral("5");
    d.LotNr = QStringLiteral("123/4");
    d.AuditorName = QStringLiteral("Tanúsító Éva");
    d.Auditor.ZipCode = QStringLiteral("1111");
    d.Auditor.City = QStringLiteral("Budapest");
    d.Auditor.Street = QStringLiteral("Fő");
    d.Auditor.StreetType = 1;
    d.Auditor.HousNr = QStringLiteral("7.");
    d.AuditorEmail = QStringLiteral("eva@example.org");
    d.AuditorRegNr = QStringLiteral("TÉ-01");
    return d;
}

} // namespace

TEST(ETZone, TheAddressBlocksAreWrittenAsLines)
{
    TestLanguages languages;
    // The suffixes bring their own leading space, so floor "2" becomes "2 em." and door "5"
    // becomes "5 ajtó". The building and staircase suffixes must not appear, as those fields are
    // empty.
    languages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_VATISTREETTYPES+0", "utca"},
                   {"IDS_VATISTREETTYPES+1", "egyéb"},
                   {"IDS_PROJECTDATABUILDING", " ép."},
                   {"IDS_PROJECTDATASTAIRCASE", " lph."},
                   {"IDS_PROJECTDATAFLOOR", " em."},
                   {"IDS_PROJECTDATADOOR", " ajtó"},
                   {"IDS_PROJECTDATALOTNR", "Hrsz.: "}});
    languages.Install();
    TETZoneDoc d = AddressDoc();
    TProjektData project;
    project.ConstructionName = QStringLiteral("Családi ház");

    EXPECT_EQ(d.GetConstructionText(false, &project),
              QStringLiteral("9021 Győr\r\nBaross utca 12. 2 em. 5 ajtó\r\nHrsz.: 123/4\r\n"));
    EXPECT_EQ(d.GetConstructionText(true, &project),
              QStringLiteral("Családi ház\r\n9021 Győr\r\nBaross utca 12. 2 em. 5 ajtó\r\nHrsz.: 123/4\r\n"));
    // Asking for the construction name without a project simply drops that line, so the text
    // begins with the zip code and city, nine characters.
    EXPECT_EQ(d.GetConstructionText(true, nullptr).left(9), QStringLiteral("9021 Győr"));
    // "egyéb" gives no street type; a number that ends with a dot gets none
    // more; the missing phone leaves no empty line.
    EXPECT_EQ(d.GetAuditorText(),
              QStringLiteral("Tanúsító Éva\r\n1111 Budapest\r\nFő 7.\r\neva@example.org\r\nTÉ-01\r\n"));

    // The lot number is stored outside the address, so it has to be cleared separately before the
    // block can be empty, without even a line break.
    d.LotNr.clear();
    d.Construction = {};
    EXPECT_TRUE(d.GetConstructionText(false, nullptr).isEmpty());
}
