/*
 * Tests the lighting system item: its calculation under the older rules (Mode 0) and the 2023
 * rules (Mode 1), and its storage in streams and XML. Example gives an item whose results can be
 * worked out by hand, and Sample extends it with values that differ from the defaults, so that a
 * field lost in storage shows up in a comparison. The storage tests write an item, read it into a
 * fresh one and compare, after resetting in the expected item what the format for that mode does
 * not carry.
 */
#include "energy/systems/CoolingLightingLists.h"
#include "energy/systems/LightingEnergyItem.h"

#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class LightingEnergyItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureBuiltinLanguage(Languages());
        RegisterEnergySystemKinds();
    }

    // The item refers to the fixture's m_options by pointer, so it must not outlive the test.
    TLightingEnergyItem Item() const { return TLightingEnergyItem{ProjectContext{nullptr, &m_options, nullptr}}; }

    // The worked example: 300 lx, 120 lm/W, 0.5, Ffe 1, Fszab row 0 at
    // Fkihaszn 0, 2250/250 h, Fnappal 1.
    TLightingEnergyItem Example(qint16 options) const
    {
        // Mostly list choices are set here, not numbers: Calculate fills in FH 120 from FHType 6,
        // EtaVil 0.5 from EtaVilType 2 and the hours 2250 and 250 from tType 0. MV is the
        // exception and is entered directly.
        TLightingEnergyItem item = Item();
        item.Mode = 1;
        item.Area = 100;
        item.MV = 300;
        item.FHType = 6;
        item.EtaVilType = 2;
        item.FfeType = 0;
        item.FkihasznType = 0;
        item.FszabType = 0;
        item.tType = 0;
        item.FnappalType = 3;
        item.FOptions = options;
        return item;
    }

    TLightingEnergyItem Sample(qint16 mode) const
    {
        // Nothing is calculated in this helper. The results are plain stored values and need not
        // agree with the inputs, which is enough for comparing an item with its copy.
        TLightingEnergyItem item = Example(TLightingEnergyItem::Standby | TLightingEnergyItem::IlluminanceEntered);
        item.Mode = mode;
        item.Description = QStringLiteral("Irodák");
        item.SystemArea = 90;
        item.LightingFactor = 0.8f;
        item.eVil = 20;
        item.SpecificPrimerEnergy = 37.5f;
        item.Sus = 1.25f;
        item.UsingFlag = 1;
        item.MVType = 3;
        item.Fkihaszn = 0.2f;
        item.Fszab = 0.95f;
        item.tnappal = 2250, item.tejjel = 250;
        item.MVName = QStringLiteral("Recepció");
        item.FHName = QStringLiteral("LED");
        item.tName = QStringLiteral("Iroda");
        item.UseZones = TZoneAreaClass::LinkedRooms;
        // Room 12 is the one that the building test gives an area to; UseZones must be LinkedRooms
        // for the link to decide the served area.
        item.Rooms = {{12, 0}};
        item.EnergyConsumptions.AddConsumption(0, 1250, 2.5f);
        item.BaseEnergyConsumptions.Totals = {10, 1, 3};
        return item;
    }

    ScopedProgramState m_programState;
    TProjektOptions m_options;
};

} // namespace

TEST_F(LightingEnergyItemTest, WorkedExamples)
{
    struct Case {
        const char *Name;
        qint16 Options;
        float Specific; // kWh/m2a before the primary factor
    };
    // 300 lx / (120 lm/W * 0.5) is 5 W/m2, and over 2250 + 250 = 2500 hours this gives 12.5
    // kWh/m2a, all other factors being 1. The two options together add 2.5, which makes 15.
    const Case cases[] = {
        {"no options", 0, 12.5f},
        {"emergency lighting and standby", TLightingEnergyItem::EmergencyLighting | TLightingEnergyItem::Standby, 15.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TLightingEnergyItem item = Example(c.Options);
        item.Calculate();
        // The specific value includes the primary factor 2.5, so 12.5 becomes 31.25, while the
        // consumption does not include it and scales with the area: 100 * 12.5 = 1250.
        EXPECT_FLOAT_EQ(item.SpecificPrimerEnergy, 2.5f * c.Specific);
        EXPECT_FLOAT_EQ(item.EnergyConsumptions.Values[0], 100 * c.Specific);
        EXPECT_EQ(item.Sus, 0);
        ASSERT_EQ(item.EnergyConsumptions.TableItems.size(), 1);
        EXPECT_FLOAT_EQ(item.EnergyConsumptions.TableItems[0].Consumption, 100 * c.Specific);
        EXPECT_FLOAT_EQ(item.FH, 120);
        EXPECT_FLOAT_EQ(item.EtaVil, 0.5f);
        EXPECT_FLOAT_EQ(item.tnappal, 2250);
        EXPECT_FLOAT_EQ(item.tejjel, 250);
    }
}

TEST_F(LightingEnergyItemTest, OlderRulesScaleTheBuildingsValue)
{
    TLightingEnergyItem item = Item();
    item.Mode = 0;
    item.eVil = 20;
    item.LightingFactor = 0.8f;
    item.Area = 100;
    item.Calculate();
    // 20 * 0.8 = 16 per m2, times 100 m2 is 1600; the primary value is 16 * 2.5 = 40. Unlike the
    // 2023 calculation, this one adds no row to the consumption table.
    EXPECT_FLOAT_EQ(item.EnergyConsumptions.Values[0], 1600);
    EXPECT_FLOAT_EQ(item.SpecificPrimerEnergy, 16 * 2.5f);
    EXPECT_TRUE(item.EnergyConsumptions.TableItems.isEmpty());
}

// The column is the occupancy times ten, cut to a whole number: 0.3 reads column 3 and gives 0.9,
// while 1.0 reads column 10 and gives 0.
TEST_F(LightingEnergyItemTest, FszabColumnFollowsTheStoredOccupancyIndex)
{
    struct Case {
        float Fkihaszn;
        float Fszab;
    };
    // 0.7f lies just below 0.7: column 6. 1.2 gives column 12, outside the
    // table: Fszab keeps its value.
    for (const Case c : {Case{0.7f, 0.6f}, Case{0.3f, 0.9f}, Case{1.2f, 0.42f}, Case{1.0f, 0}}) {
        SCOPED_TRACE(c.Fkihaszn);
        TLightingEnergyItem item = Example(0);
        // With -1 no list entry is chosen, so the occupancy set on the next line is used; the type
        // 0 from Example would put it back to 0.
        item.FkihasznType = -1;
        item.Fkihaszn = c.Fkihaszn;
        // A starting value that differs from the three table results expected here, so a skipped
        // lookup can be told from a successful one.
        item.Fszab = 0.42f;
        item.Calculate();
        EXPECT_FLOAT_EQ(item.Fszab, c.Fszab);
    }
}

TEST_F(LightingEnergyItemTest, NoEfficacyGivesNoResult)
{
    for (int which = 0; which < 2; ++which) {
        TLightingEnergyItem item = Example(TLightingEnergyItem::Standby);
        // Clearing the types keeps the typed numbers in force, as the lists would otherwise supply
        // 120 and 0.5 again. Each round sets one factor of the divisor FH * EtaVil to zero; the
        // item must then end with no primary energy and an empty consumption, not with an infinite
        // value.
        item.FHType = -1, item.EtaVilType = -1;
        item.FH = which == 0 ? 0.0f : 100.0f;
        item.EtaVil = which == 0 ? 0.5f : 0.0f;
        item.Calculate();
        EXPECT_EQ(item.SpecificPrimerEnergy, 0);
        EXPECT_EQ(item.EnergyConsumptions, TEnergyConsumption());
    }
}

// The illuminance of a place is a number of the data file; the language
// files only name the places.
TEST_F(LightingEnergyItemTest, PlaceIlluminanceComesFromTheDataFile)
{
    float lx = 0;
    ASSERT_TRUE(LightingPlaceIlluminance(0, lx));
    EXPECT_FLOAT_EQ(lx, 500);
    TestLanguages languages;
    // The language text carries a number after the semicolon that must have no effect: the name
    // ends before it, and MV stays at the entered 300 instead of becoming 9999.
    languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_LIGHTINGPLACES+3", "Recepció;9999"}});
    languages.Install();
    TLightingEnergyItem item = Example(TLightingEnergyItem::IlluminanceEntered);
    item.MVType = 3;
    item.Calculate();
    EXPECT_FLOAT_EQ(item.MV, 300);
    EXPECT_EQ(LightingPlaceName(3), QStringLiteral("Recepció"));
    // Without the entered-illuminance bit the zone's sum decides.
    TLightingEnergyItem zone = Example(0);
    // The first argument is the sum of illuminance times area, and it is divided by the last one:
    // 48000 / 160 = 300 lx. Dividing by 150 would give 320, so the unequal areas show which one is
    // used. The specific result equals the worked example because it depends on MV and not on the
    // area.
    zone.CalculateForZone(48000, 150, 160);
    EXPECT_FLOAT_EQ(zone.MV, 300);
    EXPECT_FLOAT_EQ(zone.SystemArea, 150);
    EXPECT_FLOAT_EQ(zone.Area, 160);
    EXPECT_FLOAT_EQ(zone.SpecificPrimerEnergy, 2.5f * 12.5f);
}

TEST_F(LightingEnergyItemTest, BuildingEntryTakesTheServedArea)
{
    FakeEnergyBuilding building;
    // The first number of the pair is the one taken as the served area, as the 35 expected below
    // shows.
    building.RoomAreas[12] = {35, 100};
    TLightingEnergyItem whole = Item();
    whole.Mode = 0;
    // An item without linked rooms serves the whole 250 m2. The first argument is stored as eVil,
    // and with the default LightingFactor of 1 the consumption is 18 * 250 = 4500.
    EXPECT_FLOAT_EQ(whole.CalculateForBuilding(18, 250, building), 250);
    EXPECT_FLOAT_EQ(whole.eVil, 18);
    EXPECT_FLOAT_EQ(whole.EnergyConsumptions.Values[0], 18 * 250);
    TLightingEnergyItem linked = Sample(0);
    EXPECT_FLOAT_EQ(linked.CalculateForBuilding(18, 250, building), 35);
    // The 90 that Sample had stored is overwritten by the area of the linked room.
    EXPECT_FLOAT_EQ(linked.SystemArea, 35);
}

TEST_F(LightingEnergyItemTest, ReferenceSystem)
{
    TLightingEnergyItem item = Example(0);
    item.Mode = 0;
    item.FHType = -1, item.EtaVilType = -1, item.FfeType = 3, item.FszabType = 2;
    item.FkihasznType = -1;
    item.Fkihaszn = 0.3f;
    FakeEnergyBuilding building;
    // Moves the item to the 2023 rules and replaces the user's lamp choices, so that Calculate
    // arrives at 120, 0.5 and 1 again. The occupancy of 0.3 is kept: Fszab comes out as 0.9, the
    // value row 0 gives for it.
    item.SetReferenceSystem(building);
    EXPECT_EQ(item.Mode, 1);
    item.Calculate();
    EXPECT_FLOAT_EQ(item.FH, 120);
    EXPECT_FLOAT_EQ(item.EtaVil, 0.5f);
    EXPECT_FLOAT_EQ(item.Ffe, 1);
    EXPECT_FLOAT_EQ(item.Fszab, 0.9f);
}

TEST_F(LightingEnergyItemTest, StreamRoundTripsInBothRuleSetsAndSkipsUnknownChunks)
{
    for (qint16 mode : {qint16(0), qint16(1)}) {
        SCOPED_TRACE(mode);
        const TLightingEnergyItem item = Sample(mode);
        MyMemoryStream stream;
        // A chunk with an id the item does not know stands in front of its own data. The reader
        // has to step over it whole, and the check that the position equals the size shows that
        // nothing is left over or misread.
        qint64 chunk = StreamBeginChunk(stream, 11);
        StreamWriteShort(stream, 5);
        StreamEndChunk(stream, chunk);
        ASSERT_TRUE(item.WriteStream(stream));
        stream.SetPosition(0);
        TLightingEnergyItem back = Item();
        ASSERT_TRUE(back.ReadStream(stream, 70, TEnergyItem::ChunkedForm));
        EXPECT_EQ(stream.Position(), stream.Size());
        TLightingEnergyItem expected = item;
        // Under the older rules the 2023 inputs are not written, so the item read back has the
        // defaults of a new one: no type chosen, no options and no names. The expected copy is
        // reset to match; eVil, LightingFactor and Sus are still compared as stored.
        if (mode == 0) {
            const TLightingEnergyItem defaults = Item();
            expected.MV = defaults.MV, expected.FH = defaults.FH, expected.EtaVil = defaults.EtaVil;
            expected.Ffe = defaults.Ffe, expected.Fkihaszn = defaults.Fkihaszn, expected.Fszab = defaults.Fszab;
            expected.tnappal = defaults.tnappal, expected.tejjel = defaults.tejjel, expected.Fnappal = defaults.Fnappal;
            expected.MVType = expected.FHType = expected.EtaVilType = expected.FfeType = -1;
            expected.FkihasznType = expected.FszabType = expected.tType = expected.FnappalType = -1;
            expected.FOptions = 0;
            expected.MVName.clear(), expected.FHName.clear(), expected.tName.clear();
        }
        EXPECT_EQ(back, expected);
    }
}

// These records have neither tags nor lengths, so each field is found only by its place. The
// blocks below must keep the order and widths the reader expects for the version: 54 is just two
// strings, 58 adds areas, flags and consumption, and 62 in form 1 adds the 2023 block.
TEST_F(LightingEnergyItemTest, FlatRecordsOfOlderVersions)
{
    struct Case {
        qint16 Version;
        qint16 Form;
    };
    for (const Case c : {Case{54, 0}, Case{58, 0}, Case{62, 1}}) {
        SCOPED_TRACE(c.Version);
        MyMemoryStream s;
        s.WriteString(QStringLiteral("Régi világítás"));
        s.WriteString(QStringLiteral("leírás"));
        if (c.Version >= 55)
            for (float v : {80.0f, 0.9f, 30.0f})
                StreamWriteFloat(s, v);
        if (c.Version >= 58) {
            StreamWriteShort(s, 1);
            StreamWriteFloat(s, 80);
            StreamWriteFloat(s, 14);
        }
        if (c.Version >= 55) {
            StreamWriteShort(s, 1);
            StreamWriteShort(s, 0);
            StreamWriteFloat(s, 555);
        }
        if (c.Version >= 60)
            StreamWriteShort(s, 0);
        if (c.Form == 1) {
            StreamWriteShort(s, 1);
            TLightingEnergyItem block = Example(TLightingEnergyItem::Standby);
            // The nine numbers run from MV to Fnappal, and the nine shorts after them give the
            // list choices in the same order with the option bits last. The 6 in second place is
            // therefore FHType, and the final Standby becomes FOptions.
            for (float v : {block.MV, 120.0f, 0.5f, 1.0f, 0.0f, 1.0f, 2250.0f, 250.0f, 1.0f})
                StreamWriteFloat(s, v);
            for (qint16 v : {qint16(-1), qint16(6), qint16(2), qint16(0), qint16(0), qint16(0), qint16(0), qint16(3),
                             qint16(TLightingEnergyItem::Standby)})
                StreamWriteShort(s, v);
            for (int i = 0; i < 8; ++i)
                s.WriteString(QString());
        }
        if (c.Version >= 62)
            StreamWriteFloat(s, 0.5f);
        if (c.Form == 1)
            StreamWriteShort(s, 0);
        s.SetPosition(0);
        TLightingEnergyItem back = Item();
        ASSERT_TRUE(back.ReadStream(s, c.Version, c.Form));
        // Ending exactly at the end proves that the reader took as many bytes as were written; one
        // field too many or too few would shift everything after it.
        EXPECT_EQ(s.Position(), s.Size());
        EXPECT_EQ(back.Name, QStringLiteral("Régi világítás"));
        EXPECT_FLOAT_EQ(back.SystemArea, c.Version >= 55 ? 80 : 0);
        EXPECT_FLOAT_EQ(back.LightingFactor, c.Version >= 55 ? 0.9f : 1);
        EXPECT_EQ(back.UsingFlag, c.Version >= 58 ? 1 : 0);
        EXPECT_FLOAT_EQ(back.eVil, c.Version >= 58 ? 14 : 0);
        EXPECT_FLOAT_EQ(back.EnergyConsumptions.Values[0], c.Version >= 55 ? 555 : 0);
        EXPECT_EQ(back.Mode, c.Form == 1 ? 1 : 0);
        if (c.Form == 1) {
            EXPECT_EQ(back.FHType, 6);
            EXPECT_EQ(back.FOptions, TLightingEnergyItem::Standby);
            EXPECT_FLOAT_EQ(back.Sus, 0.5f);
        }
    }
}

TEST_F(LightingEnergyItemTest, XmlRoundTripsThroughBothReaders)
{
    for (qint16 mode : {qint16(0), qint16(1)}) {
        SCOPED_TRACE(mode);
        const TLightingEnergyItem item = Sample(mode);
        XmlDocument doc;
        doc.Create(QStringLiteral("Systems"));
        item.WriteXML(doc.DocumentElement(), QString());
        const XmlNode element = doc.DocumentElement().FirstChildElement();
        // The two forms exclude each other: the 2023 block is present only in Mode 1 and eVil only
        // in Mode 0.
        EXPECT_EQ(element.ChildElement(QStringLiteral("EKMCalculation")).IsNull(), mode == 0);
        EXPECT_EQ(element.ChildElement(QStringLiteral("eVil")).IsNull(), mode == 1);
        TLightingEnergyItem fromNode = Item();
        ASSERT_TRUE(fromNode.ReadXMLNode(element));
        // The same document is read a second time through the pull parser, as the item has
        // separate code for each reader and both must give the same result.
        XmlPullParser parser;
        ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
        while (parser.Scan() && parser.CurName() != QLatin1String("Kalvend32LightingSystemItem")) {
        }
        TLightingEnergyItem pulled = Item();
        ASSERT_TRUE(pulled.ReadXML(parser));
        TLightingEnergyItem expected = item;
        if (mode == 0) {
            // The 2006 form carries no 2023 block.
            const TLightingEnergyItem fresh = Item();
            TLightingEnergyItem base = fresh;
            base.Assign(item);
            expected = base;
            for (TLightingEnergyItem *back : {&fromNode, &pulled}) {
                EXPECT_EQ(back->eVil, item.eVil);
                EXPECT_EQ(back->LightingFactor, item.LightingFactor);
                EXPECT_EQ(back->FHType, -1);
                EXPECT_EQ(back->Rooms, item.Rooms);
            }
            continue;
        }
        // The 2023 form carries no eVil and LightingFactor, nor a Sus, which
        // the 2023 calculation does not give.
        expected.eVil = 0;
        expected.LightingFactor = 1;
        expected.Sus = 0;
        EXPECT_TRUE(element.ChildElement(QStringLiteral("SpecificPrimerEnergy")));
        EXPECT_FALSE(element.ChildElement(QStringLiteral("Sus")));
        EXPECT_EQ(fromNode, expected);
        EXPECT_EQ(pulled, expected);
    }
}

TEST_F(LightingEnergyItemTest, TypesReadFromStreamsAndXmlAreRangeChecked)
{
    // Set up before anything is read, so that the messages raised while reading are collected.
    ScriptedPrompts prompts;
    TLightingEnergyItem item = Sample(1);
    // Four choices outside their lists. Writing stores them unchanged; it is the readers that turn
    // each into -1, "none chosen", and leave a valid one such as EtaVilType 2 alone.
    item.FHType = 7;
    item.tType = -5;
    item.FszabType = 5;
    item.MVType = 99;
    // Once FHType has been refused, the calculation falls back on this stored efficacy; a zero
    // would give no result at all.
    item.FH = 100;
    MyMemoryStream stream;
    item.WriteStream(stream);
    stream.SetPosition(0);
    TLightingEnergyItem back = Item();
    back.ReadStream(stream, 70, TEnergyItem::ChunkedForm);
    EXPECT_EQ(back.FHType, -1);
    EXPECT_EQ(back.tType, -1);
    EXPECT_EQ(back.FszabType, -1);
    EXPECT_EQ(back.MVType, -1);
    EXPECT_EQ(back.EtaVilType, 2);
    // One message for each refused type. The count is taken before the XML is read, which may add
    // messages of its own.
    EXPECT_EQ(prompts.Messages.size(), 4);
    XmlDocument doc;
    doc.Create(QStringLiteral("Systems"));
    item.WriteXML(doc.DocumentElement(), QString());
    TLightingEnergyItem fromXml = Item();
    fromXml.ReadXMLNode(doc.DocumentElement().FirstChildElement());
    EXPECT_EQ(fromXml.FHType, -1);
    EXPECT_EQ(fromXml.FszabType, -1);
    // A checked item calculates with its stored values.
    back.Calculate();
    EXPECT_GT(back.SpecificPrimerEnergy, 0);
}

TEST_F(LightingEnergyItemTest, CopiesListsAndHasData)
{
    const TLightingEnergyItem item = Sample(1);
    const std::unique_ptr<TEnergyItem> copy = CloneEnergyItem(item, ProjectContext{nullptr, &m_options, nullptr});
    // Cloning returns the base type, so the cast confirms that the copy is a lighting item before
    // it is compared.
    const auto *lighting = dynamic_cast<const TLightingEnergyItem *>(copy.get());
    ASSERT_NE(lighting, nullptr);
    EXPECT_EQ(*lighting, item);
    TListHeaderFormat format;
    for (qint16 id : {0, 3, 5})
        format.AddColumn(id).FloatFormat = 1;
    TListItem row;
    item.FillListItem(row, &format, 0, false, &m_options);
    EXPECT_EQ(row.Caption, item.Name);
    // Three columns give two sub-items, because the first column becomes the caption; SubItems[1]
    // therefore belongs to column 5.
    ASSERT_EQ(row.SubItems.size(), 2);
    EXPECT_EQ(row.SubItems[1], Tr(QStringLiteral("IDS_LIGHTINGENERGYSYSTEMTITLE")));
    TLightingEnergyItem whole = Item();
    whole.Mode = 1;
    // A 2023 item counts as having data even before any input, while an empty one under the older
    // rules does not.
    EXPECT_TRUE(whole.HasData());
    whole.Mode = 0;
    EXPECT_FALSE(whole.HasData());
}

TEST_F(LightingEnergyItemTest, PullReaderRefusesAMissingTypeAttribute)
{
    // The block holds all nine numbers but none of the list choices. The pull reader throws in
    // that case instead of assuming -1.
    const QByteArray xml = "<Kalvend32LightingSystemItem><Mode>1</Mode><EKMCalculation MV=\"300\" FH=\"1\" "
                           "EtaVil=\"1\" Ffe=\"1\" Fkihaszn=\"0\" Fszab=\"1\" tnappal=\"1\" tejjel=\"1\" "
                           "Fnappal=\"1\"/></Kalvend32LightingSystemItem>";
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(xml));
    // A single Scan is enough, as there is no XML declaration or enclosing element before the
    // item's start tag.
    ASSERT_TRUE(parser.Scan());
    TLightingEnergyItem item = Item();
    EXPECT_THROW(item.ReadXML(parser), Exception);
}
