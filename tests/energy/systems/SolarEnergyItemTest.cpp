/*
 * Exercises the solar energy item from creation through calculation, the chunked and flat stream
 * forms, both XML readers and the edit entry point. Each test builds a SolarFixture whose norm
 * number picks the rule set: 7 gives an item of Mode 0, 8 one of Mode 1. Calculations turn the
 * input fields into a specific primary energy figure, a Sus value and a consumption record indexed
 * by energy source. Gains count as negative amounts in that record and losses as positive ones.
 * Readers are checked both for the values they restore and for the stream position they leave
 * behind.
 */
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/SimpleCollector.h"
#include "energy/systems/SolarEnergyItem.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// State is the first member, so it is constructed before the options and context and destroyed
// after them. Context points at the Options member of the same object; a copied fixture would
// still refer to the options of the original, so the tests keep one in place for as long as their
// items live.
struct SolarFixture {
    ScopedProgramState State;
    TProjektOptions Options;
    ProjectContext Context;
    explicit SolarFixture(qint16 norm = 8)
    {
        Options.Energetic.EPBDCalculationNorm = norm;
        Context.ProjektOptions = &Options;
    }
};

// Serialises an item so that two items can be compared byte by byte, which covers stored fields
// that a test does not compare one at a time.
QByteArray SolarBytes(const TEnergyItem &item)
{
    MyMemoryStream stream;
    item.WriteStream(stream);
    return stream.Data();
}

// Fills an item with values that differ from those of a new one, so a field lost in a round trip
// shows up. Mode is not set here and follows the norm of the context.
TSolarEnergyItem SampleProduction(const ProjectContext &context)
{
    TSolarEnergyItem s(context);
    s.Description = QStringLiteral("Tetőre szerelt napelemek");
    s.Flags = TSolarEnergyItem::Photovoltaic;
    s.OriginalEnergy = 5400;
    s.EnergySourceType = 0;
    s.PrimerEnergyMultiplier = 2.5f;
    s.UserDefined = 1;
    s.ToSumSystemType = 6;
    s.SystemArea = 120;
    s.Area = 120;
    s.PVGIS.PeakPower = 5;
    s.PVGIS.EnergyProduction = 6100;
    s.SimplePV.PeakPower = 5;
    s.SimplePV.Gradient = 35;
    s.Sus = 1;
    return s;
}

// Matches a row only if all its fields are equal. The first field is the energy source group, the
// second the amount and the third the group's factor, as the loss case of the new rules spells
// out.
bool HasRow(const TEnergyConsumption &record, TConsumptionTableItem row)
{
    return record.TableItems.contains(row);
}

} // namespace

TEST(SolarEnergyItem, NewItemFollowsTheNorm)
{
    SolarFixture newer(8);
    TSolarEnergyItem a(newer.Context);
    EXPECT_EQ(a.Kind, EnergyKind::Solar);
    EXPECT_EQ(a.Mode, 1);
    EXPECT_EQ(a.Flags, 0x18);
    EXPECT_FALSE(a.HasData());
    EXPECT_FALSE(a.HasDiagram());
    a.Flags = TSolarEnergyItem::Photovoltaic;
    EXPECT_TRUE(a.HasDiagram());
    // The same constructor under norm 7 gives the older mode and other default flags.
    SolarFixture older(7);
    TSolarEnergyItem b(older.Context);
    EXPECT_EQ(b.Mode, 0);
    EXPECT_EQ(b.Flags, 0x04);
    // Registration comes before the factory call, which has to return the solar class for the
    // solar kind. The temporary owner lives until the end of the full expression, so the cast
    // pointer is still valid when it is compared.
    RegisterEnergySystemKinds();
    EXPECT_NE(dynamic_cast<TSolarEnergyItem *>(CreateEnergyItem(EnergyKind::Solar, newer.Context).get()), nullptr);
}

TEST(SolarEnergyItem, OlderRules)
{
    SolarFixture f(7);
    // Without bit 0x02 the entered Energy is used directly: 1000 over an area of 100 gives 10,
    // negative as a gain and positive when bit 0x01 marks a loss. An area of 0 gives 0 instead of
    // a division by zero, and the consumption record stays empty.
    struct Case {
        qint16 Flags;
        float Area, Specific, Sus;
    } cases[] = {{0x00, 100, -10, 0}, {0x01, 100, 10, 0}, {0x00, 0, 0, 0}, {0x01, 0, 0, 0}};
    for (const Case &c : cases) {
        TSolarEnergyItem s(f.Context);
        s.Flags = c.Flags;
        s.Energy = 1000;
        ASSERT_TRUE(s.CalculateWithAreas(c.Area, c.Area, &f.Options));
        EXPECT_FLOAT_EQ(s.SpecificPrimerEnergy, c.Specific) << c.Flags << " " << c.Area;
        EXPECT_FLOAT_EQ(s.Sus, c.Sus);
        EXPECT_EQ(s.EnergyConsumptions, TEnergyConsumption());
    }
    // A calculated gain: the whole gain is renewable; the record only with
    // bit 0x04.
    for (qint16 flags : {0x02, 0x06}) {
        TSolarEnergyItem s(f.Context);
        s.Flags = flags;
        s.OriginalEnergy = 2000;
        s.EnergySourceType = EnergySource::Electric;
        ASSERT_TRUE(s.CalculateWithAreas(100, 100, &f.Options));
        // The item starts without a multiplier of its own; the calculation stores the one looked
        // up for the source. A gain of 2000 over 100 then gives a Sus of 2000 / 100 = 20, without
        // any factor.
        const float e = GetPrimaryEnergyFactor(EnergySource::Electric, 7, 0);
        EXPECT_FLOAT_EQ(s.PrimerEnergyMultiplier, e);
        EXPECT_FLOAT_EQ(s.SpecificPrimerEnergy, -2000 * e / 100);
        EXPECT_FLOAT_EQ(s.Sus, 20);
        EXPECT_FLOAT_EQ(s.EnergyConsumptions.Values[0], flags & 0x04 ? -2000 : 0);
    }
    // Bit 0x01 turns the calculated amount into a loss, so the signs are positive. Sus now uses
    // the source's own factor from GetEnergySourceEsus, not the whole amount as for a gain.
    TSolarEnergyItem loss(f.Context);
    loss.Flags = 0x07;
    loss.OriginalEnergy = 500;
    loss.EnergySourceType = EnergySource::Gas;
    loss.CalculateWithAreas(50, 50, &f.Options);
    const float e = GetPrimaryEnergyFactor(EnergySource::Gas, 7, 0);
    EXPECT_FLOAT_EQ(loss.SpecificPrimerEnergy, 500 * e / 50);
    EXPECT_FLOAT_EQ(loss.Sus, 500 * GetEnergySourceEsus(&f.Options, EnergySource::Gas, 7) / 50);
    EXPECT_FLOAT_EQ(loss.EnergyConsumptions.Values[EnergySource::Gas], 500);
}

TEST(SolarEnergyItem, NewRulesConsumptionRows)
{
    SolarFixture f(8);
    FakeEnergyBuilding building;
    TSolarEnergyItem pv(f.Context);
    pv.Flags = TSolarEnergyItem::Photovoltaic;
    pv.OriginalEnergy = 5400;
    // The item has no area or source yet: the calculation takes over the 150 passed in and sets
    // the source to electricity.
    ASSERT_TRUE(pv.CalculateForBuilding(150, building, &f.Options));
    EXPECT_FLOAT_EQ(pv.Area, 150);
    EXPECT_EQ(pv.EnergySourceType, EnergySource::Electric);
    // The gain is negative in Values but positive in the table rows.
    EXPECT_FLOAT_EQ(pv.EnergyConsumptions.Values[0], -5400);
    EXPECT_TRUE(HasRow(pv.EnergyConsumptions, {15, 5400, 1, 2}));
    EXPECT_TRUE(HasRow(pv.EnergyConsumptions, {11, 5400, 1, 0}));
    // The specific figure is the table's: the gain at the produced
    // electricity's factor 2.3 over the area, -5400 x 2.3 / 150.
    EXPECT_NEAR(pv.SpecificPrimerEnergy, -5400 * 2.3 / 150, 1e-3);
    EXPECT_FLOAT_EQ(pv.SpecificPrimerEnergy, pv.EnergyConsumptions.GetTotal(0));

    TSolarEnergyItem wind(f.Context);
    wind.Flags = TSolarEnergyItem::Wind;
    wind.OriginalEnergy = 800;
    // Gas is set on purpose: wind production overwrites it with electricity. Its second row is in
    // group 13, where photovoltaic production uses 11.
    wind.EnergySourceType = EnergySource::Gas;
    wind.CalculateWithAreas(100, 100, &f.Options);
    EXPECT_EQ(wind.EnergySourceType, EnergySource::Electric);
    EXPECT_TRUE(HasRow(wind.EnergyConsumptions, {15, 800, 1, 2}));
    EXPECT_TRUE(HasRow(wind.EnergyConsumptions, {13, 800, 1, 0}));

    // A loss keeps the source it was given and adds a single row, with that source's group and
    // group factor.
    TSolarEnergyItem loss(f.Context);
    loss.Flags = TSolarEnergyItem::Loss | TSolarEnergyItem::Calculated;
    loss.OriginalEnergy = 300;
    loss.EnergySourceType = EnergySource::Gas;
    loss.CalculateWithAreas(100, 100, &f.Options);
    EXPECT_FLOAT_EQ(loss.EnergyConsumptions.Values[EnergySource::Gas], 300);
    ASSERT_EQ(loss.EnergyConsumptions.TableItems.size(), 1);
    EXPECT_EQ(loss.EnergyConsumptions.TableItems[0],
              (TConsumptionTableItem{qint16(GetEnergySourceGroup(EnergySource::Gas)), 300,
                                     GetEnergySourceGroupFactor(EnergySource::Gas), 0}));
}

TEST(SolarEnergyItem, SimplifiedYieldIsRefreshedButTheStoredYieldCounts)
{
    SolarFixture f(8);
    TSolarEnergyItem pv(f.Context);
    // The default flags of a new item are kept, because the simplified yield is refreshed under
    // them.
    ASSERT_EQ(pv.Flags, 0x18);
    pv.SimplePV.PeakPower = 5;
    pv.SimplePV.Compass = 180;
    pv.SimplePV.Gradient = 35;
    pv.OriginalEnergy = 1234;
    pv.CalculateWithAreas(100, 100, &f.Options);
    // Peak power 5 times the table yield 1080 for compass 180 and gradient 35 gives 5400. The
    // consumption record still uses the stored OriginalEnergy, 1234, so the refreshed figure does
    // not replace it.
    EXPECT_FLOAT_EQ(pv.SimplePV.EnergyProduction, 5 * 1080);
    EXPECT_FLOAT_EQ(pv.EnergyConsumptions.Values[0], -1234);
    // With no tables, Calculate reports failure and also clears the earlier 5400, so no stale
    // yield remains.
    SetSimpleCollectorTables(nullptr);
    EXPECT_FALSE(pv.SimplePV.Calculate());
    EXPECT_FLOAT_EQ(pv.SimplePV.EnergyProduction, 0);
}

TEST(SolarEnergyItem, StreamForms)
{
    SolarFixture f(8);
    const TSolarEnergyItem s = SampleProduction(f.Context);
    const QByteArray bytes = SolarBytes(s);
    MyMemoryStream stream;
    stream.Write(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    TSolarEnergyItem read(f.Context);
    read.ReadStream(stream, 70, TEnergyItem::ChunkedForm);
    // Ending exactly at the stream's size shows that the reader consumed the whole record,
    // including its end mark.
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(SolarBytes(read), bytes);
    EXPECT_EQ(read.PVGIS, s.PVGIS);
    EXPECT_EQ(read.SimplePV, s.SimplePV);
    EXPECT_EQ(read.ToSumSystemType, 6);

    // Tags 6 and 12 are passed over by their lengths.
    MyMemoryStream tagged;
    for (qint16 tag : {6, 12}) {
        const qint64 chunk = StreamBeginChunk(tagged, tag);
        StreamWriteFloat(tagged, 1);
        StreamEndChunk(tagged, chunk);
    }
    // Chunk 9 holds the simplified photovoltaic data in the order peak power, compass, gradient,
    // production. The value returned by StreamBeginChunk has to go back to StreamEndChunk to close
    // the same chunk.
    const qint64 chunk = StreamBeginChunk(tagged, 9);
    StreamWriteFloat(tagged, 3);
    StreamWriteShort(tagged, 135);
    StreamWriteShort(tagged, 20);
    StreamWriteFloat(tagged, 3000);
    StreamEndChunk(tagged, chunk);
    StreamEndRecord(tagged);
    tagged.SetPosition(0);
    TSolarEnergyItem t(f.Context);
    t.ReadStream(tagged, 70, TEnergyItem::ChunkedForm);
    EXPECT_EQ(tagged.Position(), tagged.Size());
    EXPECT_EQ(t.SimplePV, (TSimplePV{3, 135, 20, 3000}));
    // The record has no chunk that sets the mode, so the item becomes one of the older rules even
    // though a new item under norm 8 starts with Mode 1.
    EXPECT_EQ(t.Mode, 0);

    // The flat form has neither tags nor lengths, so the version alone tells the reader which
    // fields follow. Version 57 is the shortest record here and 63 contains all the optional
    // fields; one field too many or too few would shift those after it.
    for (qint16 version : {57, 63}) {
        MyMemoryStream flat;
        flat.WriteString(QStringLiteral("PV"));
        flat.WriteString(QString());
        StreamWriteShort(flat, 1);
        StreamWriteFloat(flat, 700);
        StreamWriteFloat(flat, 80);
        if (version >= 58) {
            StreamWriteShort(flat, 1);
            StreamWriteFloat(flat, 80);
        }
        if (version >= 61) {
            StreamWriteFloat(flat, 650);
            StreamWriteShort(flat, 2);
            StreamWriteFloat(flat, 1);
            StreamWriteShort(flat, 0);
        }
        // The field added in version 63 comes before the one added in version 62, so the order in
        // the stream is not the order of the versions.
        if (version >= 63)
            StreamWriteShort(flat, 7);
        if (version >= 62)
            StreamWriteFloat(flat, 4);
        const qint64 end = flat.Position();
        flat.SetPosition(0);
        TSolarEnergyItem o(f.Context);
        o.ReadStream(flat, version, TEnergyItem::FlatForm);
        EXPECT_EQ(flat.Position(), end) << version;
        EXPECT_EQ(o.UsingFlag, version >= 58 ? 1 : 0);
        // The 80 in a version 57 record does not end up in Area; the area has a field of its own
        // only from version 58 on.
        EXPECT_FLOAT_EQ(o.Area, version >= 58 ? 80 : 0);
        EXPECT_EQ(o.ToSumSystemType, version >= 63 ? 7 : 0);
        EXPECT_FLOAT_EQ(o.Energy, 700);
        EXPECT_EQ(o.PVGIS, TPVGIS());
    }
}

TEST(SolarEnergyItem, ForeignIndicesAreRefused)
{
    SolarFixture f(8);
    ScriptedPrompts prompts;
    TSolarEnergyItem s = SampleProduction(f.Context);
    // Both values are out of range. Writing stores them unchanged, and it is the reader that
    // replaces them: the system type with 0, the energy source with -1, and one message for each.
    s.ToSumSystemType = 12;
    s.EnergySourceType = 99;
    MyMemoryStream stream;
    s.WriteStream(stream);
    stream.SetPosition(0);
    TSolarEnergyItem read(f.Context);
    read.ReadStream(stream, 70, TEnergyItem::ChunkedForm);
    EXPECT_EQ(read.ToSumSystemType, 0);
    EXPECT_EQ(read.EnergySourceType, -1);
    EXPECT_EQ(prompts.Messages.size(), 2);
}

TEST(SolarEnergyItem, ServedKind)
{
    SolarFixture f(7);
    TSolarEnergyItem s(f.Context);
    // The system type counts only for a loss. With type 6 a gain still serves Solar, while the
    // same item as a loss serves water heating; types 0 and 11 fall back to Solar even for a loss.
    s.ToSumSystemType = 6;
    s.Flags = 0;
    EXPECT_EQ(s.GetServedKind(), EnergyKind::Solar);
    s.Flags = TSolarEnergyItem::Loss;
    EXPECT_EQ(s.GetServedKind(), EnergyKind::WaterHeating);
    s.ToSumSystemType = 0;
    EXPECT_EQ(s.GetServedKind(), EnergyKind::Solar);
    s.ToSumSystemType = 11;
    EXPECT_EQ(s.GetServedKind(), EnergyKind::Solar);
}

TEST(SolarEnergyItem, XmlForms)
{
    SolarFixture f(8);
    TSolarEnergyItem s = SampleProduction(f.Context);
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    s.WriteXML(doc.DocumentElement(), QString());
    const XmlNode e = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32SolarSystemItem"));
    ASSERT_FALSE(e.IsNull());
    EXPECT_FALSE(e.ChildElement(QStringLiteral("EnergySourceTypeDescription")).IsNull());
    TSolarEnergyItem node(f.Context);
    // The node reader and the pull parser below read the same document and have to agree on its
    // content.
    node.ReadXMLNode(e);
    EXPECT_EQ(node.Mode, 1);
    EXPECT_EQ(node.Flags, s.Flags);
    EXPECT_FLOAT_EQ(node.OriginalEnergy, 5400);
    EXPECT_EQ(node.UserDefined, 1);
    EXPECT_EQ(node.PVGIS, s.PVGIS);
    EXPECT_EQ(node.SimplePV, s.SimplePV);
    EXPECT_EQ(node.ToSumSystemType, 0); // no XML form

    XmlPullParser parser;
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    TSolarEnergyItem pulled(f.Context);
    bool ended = false;
    // ReadXML is entered with the parser on the item's start tag and returns whether the item was
    // read to its end.
    while (parser.Scan())
        if (parser.CurPartType() == XmlPullParser::ptStartTag &&
            parser.CurName() == QLatin1String("Kalvend32SolarSystemItem"))
            ended = pulled.ReadXML(parser);
    EXPECT_TRUE(ended);
    EXPECT_EQ(pulled.Flags, s.Flags);
    EXPECT_FLOAT_EQ(pulled.PrimerEnergyMultiplier, 2.5f);
    EXPECT_EQ(pulled.PVGIS, s.PVGIS);
    EXPECT_EQ(pulled.SimplePV, s.SimplePV);

    // Without Mode the item is one of the older rules.
    XmlDocument old;
    // The number uses a decimal comma, which the reader accepts: 12,5 becomes 12.5.
    ASSERT_TRUE(old.Parse("<Kalvend32SolarSystemItem><Flags>1</Flags><Energy>12,5</Energy>"
                          "<EnergySourceTypeDescription>x</EnergySourceTypeDescription></Kalvend32SolarSystemItem>"));
    TSolarEnergyItem o(f.Context);
    o.ReadXMLNode(old.DocumentElement());
    EXPECT_EQ(o.Mode, 0);
    EXPECT_EQ(o.Flags, 1);
    EXPECT_FLOAT_EQ(o.Energy, 12.5f);
}

TEST(SolarEnergyItem, FlatRecordWithLinks)
{
    SolarFixture f(8);
    // The fields have to be written in exactly this order, as nothing in the record names them.
    // The PVGIS block sits between the system type and Sus, and the zone links come last.
    MyMemoryStream flat;
    flat.WriteString(QStringLiteral("PV"));
    flat.WriteString(QString());
    StreamWriteShort(flat, 0x02);
    StreamWriteFloat(flat, 0);
    StreamWriteFloat(flat, 80);
    StreamWriteShort(flat, 1);
    StreamWriteFloat(flat, 80);
    StreamWriteFloat(flat, 3000);
    StreamWriteShort(flat, 0);
    StreamWriteFloat(flat, 2.5f);
    StreamWriteShort(flat, 0);
    StreamWriteShort(flat, 0);
    TPVGIS pvgis;
    pvgis.PeakPower = 3;
    pvgis.WriteStream(flat);
    StreamWriteFloat(flat, 30); // Sus
    StreamWriteShort(flat, 1);  // linked zones
    // The number of zones, followed by that many zone records.
    StreamWriteShort(flat, 1);
    TZoneItem zone;
    zone.BuildingID = 3;
    zone.Name = QStringLiteral("Iroda");
    zone.WriteStream(flat);
    const qint64 end = flat.Position();
    flat.SetPosition(0);
    TSolarEnergyItem s(f.Context);
    s.ReadStream(flat, 67, TEnergyItem::FlatFormWithLinks);
    EXPECT_EQ(flat.Position(), end);
    // A flat record gives an item of the older rules, although the context has norm 8.
    EXPECT_EQ(s.Mode, 0);
    EXPECT_FLOAT_EQ(s.OriginalEnergy, 3000);
    EXPECT_FLOAT_EQ(s.PVGIS.PeakPower, 3);
    EXPECT_FLOAT_EQ(s.Sus, 30);
    ASSERT_EQ(s.Zones.size(), 1);
    EXPECT_EQ(s.Zones[0].Name, QStringLiteral("Iroda"));
}

TEST(SolarEnergyItem, EditingHotWaterAndProductionIsNotAvailableYet)
{
    SolarFixture f(8);
    ScriptedPrompts prompts;
    RegisterEnergySystemKinds();
    FakeEnergyBuilding building;
    std::unique_ptr<TEnergyItem> water = CreateEnergyItem(EnergyKind::WaterHeating, f.Context);
    std::unique_ptr<TEnergyItem> production = CreateEnergyItem(EnergyKind::Solar, f.Context);
    ASSERT_TRUE(water && production);
    // The fake building has no heated area yet, so the edit stops at the area warning. Only once
    // HeatedArea is 100 does the call get as far as the message that editing is not available.
    EXPECT_FALSE(EditEnergyItem(*water, nullptr, building, 0, f.Context));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("IDS_NOBUILDINGAREAWARNING")));
    building.HeatedArea = 100;
    for (TEnergyItem *item : {water.get(), production.get()}) {
        // Cleared for each item so that the count of one belongs to that item alone.
        prompts.Messages.clear();
        EXPECT_FALSE(EditEnergyItem(*item, nullptr, building, 0, f.Context));
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("IDS_NOTAVAILABLE")));
    }
}
