/*
 * Checks what energy system items share through TEnergyItem, mainly with TTestSystemItem, a small
 * lighting kind that adds the one field Power. Its overrides wrap the base's stream, XML and copy
 * helpers, so each round trip runs through both the kind's own part and the shared part. The
 * fixture registers this type as the maker of the lighting kind, so the factory, clone and stream
 * functions hand it back to the tests. Sample supplies one filled item for the list, copy, stream,
 * XML and dialog tests, while one test builds the real heating, hot water, airing and lighting
 * items instead.
 */
#include "energy/systems/EnergyItem.h"

#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"

#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A kind of the frame's shape for the base's tests: chunk 1 is Name,
// Description, the areas and results, Power, UsingFlag, Sus, UseZones, Mode; the flat form is Name,
// Description, Power and the base tail.
class TTestSystemItem : public TEnergyItem {
public:
    explicit TTestSystemItem(const ProjectContext &context) : TEnergyItem(EnergyKind::Lighting, context) {}

    float Power = 0;

    // Fills chunk 1 with the kind's own data, then lets WriteBaseChunks add what chunk 1 leaves
    // out, such as the links and the consumption records. The order of fields in chunk 1 is the
    // format: ReadStream takes them back one by one without names, so both lists must change
    // together.
    bool WriteStream(MyMemoryStream &stream) const override
    {
        // StreamBeginChunk hands back a value that StreamEndChunk needs to close the same chunk,
        // so the two calls must stay paired around the fields.
        const qint64 chunk = StreamBeginChunk(stream, 1);
        stream.WriteString(Name);
        stream.WriteString(Description);
        for (float v : {Area, SystemArea, TotalArea, SpecificPrimerEnergy, WFinal, Power})
            StreamWriteFloat(stream, v);
        StreamWriteShort(stream, UsingFlag);
        StreamWriteFloat(stream, Sus);
        StreamWriteShort(stream, UseZones);
        StreamWriteShort(stream, Mode);
        StreamEndChunk(stream, chunk);
        WriteBaseChunks(stream);
        StreamEndRecord(stream);
        return true;
    }
    bool ReadStream(MyMemoryStream &stream, qint16 version, qint16 form) override
    {
        // The flat layout carries no Mode, so an item made under norm 8 would keep the
        // constructor's 1 after reading old data. Starting from 0 makes the result depend on the
        // stream and not on the options.
        Mode = 0;
        if (form != ChunkedForm) {
            stream.ReadString(Name);
            stream.ReadString(Description);
            // In the flat form Power stands between Description and the base tail. What the tail
            // holds depends on version and form, which is why both are passed on.
            StreamReadFloat(stream, Power);
            ReadBaseStream(stream, version, form);
            return true;
        }
        ChunkReader chunks(stream);
        // Chunks are taken by tag, in whatever order they come. Tags other than 1 go to
        // ReadBaseChunk, and one that it doesn't know, such as 33 in the round trip test, must not
        // disturb the chunks after it.
        while (chunks.Next()) {
            if (chunks.Tag() == 1) {
                stream.ReadString(Name);
                stream.ReadString(Description);
                for (float *v : {&Area, &SystemArea, &TotalArea, &SpecificPrimerEnergy, &WFinal, &Power})
                    StreamReadFloat(stream, *v);
                StreamReadShort(stream, UsingFlag);
                StreamReadFloat(stream, Sus);
                StreamReadShort(stream, UseZones);
                StreamReadShort(stream, Mode);
            } else {
                ReadBaseChunk(chunks.Tag(), stream, version);
            }
        }
        return true;
    }
    void WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options = nullptr) const override
    {
        // The element name comes from Kind, and ReadXML looks for the same name in the end tag.
        // Power goes after the base's elements.
        XmlNode element = parent.AddChild(EnergyKindXmlElement(Kind) + suffix);
        WriteBaseXML(element, suffix, options);
        // QString::number keeps six significant digits by default, enough for the sample's 7.5 to
        // come back equal.
        element.AddChild(QStringLiteral("Power")).SetText(QString::number(Power));
    }
    // Expects the parser to stand on the item's start tag already. It scans until the matching end
    // tag and returns true there; running out of input first gives false.
    bool ReadXML(XmlPullParser &parser) override
    {
        Mode = 0;
        while (parser.Scan()) {
            // The base looks at each part first, and a part it accepts is finished with. Only the
            // rest is tested for Power and for the end tag.
            if (ReadBaseXML(parser))
                continue;
            if (parser.CurPartType() == XmlPullParser::ptContent && parser.CurName() == QLatin1String("Power"))
                Power = parser.CurContent().toFloat();
            if (parser.CurPartType() == XmlPullParser::ptEndTag && parser.CurName() == EnergyKindXmlElement(Kind))
                return true;
        }
        return false;
    }
    bool ReadXMLNode(const XmlNode &node) override
    {
        Mode = 0;
        // The short-circuit matters: ReadBaseXMLNode is called for every child and reads it as a
        // side effect, and the name is compared with Power only when the base declined it.
        for (const XmlNode &child : node.ChildElements())
            if (!ReadBaseXMLNode(child) && child.Name() == QLatin1String("Power"))
                Power = child.Text().toFloat();
        return true;
    }
    void Assign(const TEnergyItem &source) override
    {
        // AssignBase copies the shared fields from a source of any kind. Power is copied only when
        // the source really is a TTestSystemItem; otherwise the target keeps its own.
        AssignBase(source);
        if (const auto *test = dynamic_cast<const TTestSystemItem *>(&source))
            Power = test->Power;
    }
    // Compares floats exactly, so a round trip must return the very same values and not just close
    // ones.
    bool operator==(const TTestSystemItem &o) const
    {
        // The cast picks the comparison of TZoneAreaClass for the links. Without it this operator
        // would call itself without end.
        return static_cast<const TZoneAreaClass &>(*this) == o && Kind == o.Kind && Name == o.Name &&
               Description == o.Description && Area == o.Area && SystemArea == o.SystemArea &&
               TotalArea == o.TotalArea && UsingFlag == o.UsingFlag && SpecificPrimerEnergy == o.SpecificPrimerEnergy &&
               Sus == o.Sus && EnergyConsumptions == o.EnergyConsumptions &&
               RefEnergyConsumptions == o.RefEnergyConsumptions && BaseEnergyConsumptions == o.BaseEnergyConsumptions &&
               WFinal == o.WFinal && Mode == o.Mode && Power == o.Power;
    }
};

// Each test gets a fresh fixture object, so registrations and sample items are set up anew every
// time.
class EnergyItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Default names of items come from Tr, so the language has to be there before an item is
        // built.
        EnsureBuiltinLanguage(Languages());
        // The tests cast items from the factory to TTestSystemItem with static_cast, which is
        // valid only because this maker returns that type.
        RegisterEnergyItemKind(EnergyKind::Lighting,
                               [](const ProjectContext &c) { return std::make_unique<TTestSystemItem>(c); });
    }

    // Gives the fields values that differ from those of a fresh item, so a field lost on the way
    // shows up as an inequality. UsingFlag is 0, for example, because an item without options
    // starts with 1.
    TTestSystemItem Sample() const
    {
        TTestSystemItem item{ProjectContext{}};
        // The text after the two slashes is there for the list test, which expects the row to show
        // only the part before them.
        item.Description = QStringLiteral("Irodák // belső megjegyzés");
        item.Area = 120;
        item.SystemArea = 110;
        item.TotalArea = 300;
        item.UsingFlag = 0;
        item.SpecificPrimerEnergy = 85.5f;
        item.Sus = 4.25f;
        item.WFinal = 320;
        item.Mode = 1;
        item.Power = 7.5f;
        item.UseZones = TZoneAreaClass::LinkedZones;
        item.Zones = {{2, QStringLiteral("Földszint"), 60}, {3, QStringLiteral("Emelet"), 0}};
        item.EnergyConsumptions.AddConsumption(0, 1000, 2.5f);
        item.EnergyConsumptions.AddConsumption(29, 50, 1.1f);
        item.EnergyConsumptions.AddTableItem(7, 1000, 1, 1);
        item.RefEnergyConsumptions.AddConsumption(2, 2000, 1);
        // Only the base record gets totals. Those of EnergyConsumptions stay 0, which the list
        // test uses for its 0 percent case.
        item.BaseEnergyConsumptions.Totals = {200, 0, 30};
        return item;
    }

    // Being a member, it is constructed before SetUp runs and destroyed after the test body, so it
    // spans the registrations as well.
    ScopedProgramState m_programState;
};

} // namespace

// The options' norm picks Mode: 8 gives 1 and 7 gives 0, as do missing options. UsingFlag follows
// the program options and is 1 when there are none.
TEST_F(EnergyItemTest, NewItemsTakeTheRuleSetAndUsingFlagOfTheOptions)
{
    TProjektOptions options;
    TProgramOptions program;
    program.EnergeticUsingFlag = false;
    options.Energetic.EPBDCalculationNorm = 8;
    const TTestSystemItem newer{ProjectContext{nullptr, &options, &program}};
    EXPECT_EQ(newer.Mode, 1);
    EXPECT_EQ(newer.UsingFlag, 0);
    EXPECT_EQ(newer.Name, Tr(QStringLiteral("IDS_LIGHTINGENERGYSYSTEMTITLE")));
    EXPECT_FALSE(newer.Name.isEmpty());
    EXPECT_TRUE(newer.Description.isEmpty());
    EXPECT_EQ(newer.UseZones, 0);
    options.Energetic.EPBDCalculationNorm = 7;
    EXPECT_EQ(TTestSystemItem(ProjectContext{nullptr, &options, nullptr}).Mode, 0);
    const TTestSystemItem none{ProjectContext{}};
    EXPECT_EQ(none.Mode, 0);
    EXPECT_EQ(none.UsingFlag, 1);
}

// A system area of zero or less counts as not given. SetDefaultArea fills it only then, so 80
// survives a default of 120, and GetSystemArea answers with the caller's area instead.
TEST_F(EnergyItemTest, AreasAndFormula)
{
    TTestSystemItem item{ProjectContext{}};
    item.SetDefaultArea(120);
    EXPECT_FLOAT_EQ(item.SystemArea, 120);
    item.SystemArea = 80;
    item.SetDefaultArea(120);
    EXPECT_FLOAT_EQ(item.SystemArea, 80);
    item.SystemArea = 0;
    EXPECT_FLOAT_EQ(item.GetSystemArea(150), 150);
    item.SystemArea = -3;
    EXPECT_FLOAT_EQ(item.GetSystemArea(150), 150);
    item.SystemArea = 0;
    item.SpecificPrimerEnergy = 85.5f;
    // With neither a system area nor a fallback the result is 0, whatever the specific energy is.
    EXPECT_FLOAT_EQ(item.GetAreaScaledValue(0), 0);
    item.SystemArea = 120;
    EXPECT_EQ(item.GetAreaFormulaText(0, true), QStringLiteral("120.0 m² * 85.50 kWh/m²a"));
    // Without units the text still ends in a space.
    EXPECT_EQ(item.GetAreaFormulaText(0, false), QStringLiteral("120.0 * 85.50 "));
}

TEST_F(EnergyItemTest, ListRowColumns)
{
    TTestSystemItem item = Sample();
    TListHeaderFormat format;
    // The first column goes to Caption and the others to SubItems, so ids 1, 2, 5, 14, 10 and 12
    // land at indexes 0 to 5. A FloatFormat of 2 prints three decimals, as the 0.000 below shows.
    for (qint16 id : {0, 1, 2, 5, 14, 10, 12})
        format.AddColumn(id).FloatFormat = 2;
    TListItem row;
    item.FillListItem(row, &format, 0, false, nullptr);
    EXPECT_EQ(row.Caption, item.Name);
    ASSERT_EQ(row.SubItems.size(), 6);
    EXPECT_EQ(row.SubItems[0], QStringLiteral("Irodák "));
    EXPECT_DOUBLE_EQ(row.SubItems[1].toDouble(), 9.405); // 110 x 85.5 / 1000
    EXPECT_EQ(row.SubItems[2], Tr(QStringLiteral("IDS_LIGHTINGENERGYSYSTEMTITLE")));
    EXPECT_EQ(row.SubItems[3], QStringLiteral("0.000")); // actual total 0 is 0 against a base of 200
    item.EnergyConsumptions.Totals = {50, 10, 0};
    TListItem second;
    item.FillListItem(second, &format, 0, false, nullptr);
    // Column 14 compares the first totals only: 50 of 200 is 25 percent, while the sums 60 and 230
    // would give about 26. Column 12 is the sum, 50 + 10 + 0 = 60.
    EXPECT_DOUBLE_EQ(second.SubItems[3].toDouble(), 25);
    EXPECT_DOUBLE_EQ(second.SubItems[5].toDouble(), 60);
    TListItem reference;
    item.FillListItem(reference, &format, 0, true, nullptr);
    // A row for the reference system leaves out the description and the comparison with the base.
    EXPECT_TRUE(reference.SubItems[0].isEmpty());
    EXPECT_TRUE(reference.SubItems[3].isEmpty());
    // With a base of 0 there is nothing to divide by, and the cell stays empty instead of showing
    // 0.
    item.BaseEnergyConsumptions.Totals = {};
    TListItem noBase;
    item.FillListItem(noBase, &format, 0, false, nullptr);
    EXPECT_TRUE(noBase.SubItems[3].isEmpty());
    TListItem untouched;
    // Without a header format the row is left as it was, caption included.
    item.FillListItem(untouched, nullptr, 0, false, nullptr);
    EXPECT_TRUE(untouched.Caption.isEmpty());
}

// The 2023 calculation of heating, hot water and ventilation gives their
// primary energy in the consumption record only: the list shows no total or
// specific primary energy of theirs (the fields stay 0), while lighting's
// stands, and the earlier rules' figures of all.
TEST_F(EnergyItemTest, TheListShowsNoPrimaryEnergyTheSystemsRulesDoNotCalculate)
{
    ScopedProgramState state;
    TProjektOptions options;
    const ProjectContext context{nullptr, &options, nullptr};
    TStokerItem generator;
    generator.Share = 1;
    THeatingEnergyItem heating(context);
    // The generator, the system type and the user flags together leave MissingChoicesText empty,
    // which the loop asserts before it looks at any figure.
    heating.Stokers = {generator};
    heating.SystemType = 4; // no regulation rows to choose
    heating.UserFlags = THeatingEnergyItem::UserQfh | THeatingEnergyItem::UserQfv | THeatingEnergyItem::UserQft |
                        THeatingEnergyItem::UserEfsz;
    TWaterHeatingEnergyItem water(context);
    water.Generators = {generator};
    // The flags are added with |= here, keeping those the constructor may have set, whereas
    // heating's are replaced outright.
    water.UserFlags |= TWaterHeatingEnergyItem::UserQfv | TWaterHeatingEnergyItem::UserQft;
    TAiringEnergyItem airing(context);
    TLightingEnergyItem lighting(context);
    struct Case {
        TEnergyItem *Item;
        bool Given2023;
    };
    TListHeaderFormat format;
    for (qint16 id : {0, 2, 3})
        format.AddColumn(id).FloatFormat = 2;
    for (const Case &c : {Case{&heating, false}, Case{&water, false}, Case{&airing, false}, Case{&lighting, true}}) {
        TEnergyItem &item = *c.Item;
        SCOPED_TRACE(testing::Message() << "kind " << int(item.Kind));
        item.Area = 100;
        item.SystemArea = 100;
        for (qint16 mode : {qint16(1), qint16(0)}) {
            // Set after construction, so it overrides the rule set taken from the options and one
            // item can serve both passes.
            item.Mode = mode;
            ASSERT_TRUE(item.MissingChoicesText().isEmpty()) << mode << " " << item.MissingChoicesText().toStdString();
            item.SpecificPrimerEnergy = mode == 0 || c.Given2023 ? 85.5f : 0;
            const bool given = mode == 0 || c.Given2023;
            for (bool reference : {false, true}) {
                TListItem row;
                item.FillListItem(row, &format, 0, reference, &options);
                ASSERT_EQ(row.SubItems.size(), 2);
                // Where the figure is given, 100 x 85.5 / 1000 is 8.55, printed as 8.550. In the
                // other cases the field holds 0 and a dash is expected, in the reference row as
                // well as in the actual one.
                EXPECT_EQ(row.SubItems[0], given ? QStringLiteral("8.550") : QStringLiteral("-")) << mode;
                EXPECT_EQ(row.SubItems[1], given ? QStringLiteral("85.500") : QStringLiteral("-")) << mode;
            }
        }
    }
}

TEST_F(EnergyItemTest, CopyingAndSystemData)
{
    const TTestSystemItem source = Sample();
    std::unique_ptr<TEnergyItem> clone = CloneEnergyItem(source, ProjectContext{});
    ASSERT_TRUE(clone);
    EXPECT_TRUE(static_cast<TTestSystemItem &>(*clone) == source);

    // AssignSystemData leaves the target's own place in the building alone: the area 42 and the
    // linked room stay and the source's two zones are not taken over. The technical data, Power
    // included, is copied.
    TTestSystemItem target{ProjectContext{}};
    target.SystemArea = 42;
    target.UseZones = TZoneAreaClass::LinkedRooms;
    target.Rooms = {{9, 0}};
    target.AssignSystemData(source);
    EXPECT_FLOAT_EQ(target.SystemArea, 42);
    EXPECT_EQ(target.UseZones, TZoneAreaClass::LinkedRooms);
    EXPECT_EQ(target.Rooms.size(), 1);
    EXPECT_TRUE(target.Zones.isEmpty());
    EXPECT_EQ(target.EnergyConsumptions, source.EnergyConsumptions);
    EXPECT_FLOAT_EQ(target.Power, 7.5f);
    EXPECT_EQ(target.Description, source.Description);
    EXPECT_TRUE(TEnergyItem::IsSameKind(target, source));

    TTestSystemItem unknown{ProjectContext{}};
    // Cloning goes by Kind and not by the C++ type. No maker stands behind 11, so the clone is
    // null although the object itself is an ordinary TTestSystemItem.
    unknown.Kind = 11;
    EXPECT_FALSE(CloneEnergyItem(unknown, ProjectContext{}));
    EXPECT_FALSE(CreateEnergyItem(EnergyKind::Heating + 100, ProjectContext{}));
}

TEST_F(EnergyItemTest, ChunkedStreamRoundTripWithUnknownChunk)
{
    const TTestSystemItem source = Sample();
    MyMemoryStream stream;
    // An unknown chunk first: a newer writer's.
    const qint64 unknown = StreamBeginChunk(stream, 33);
    StreamWriteInt(stream, 12345);
    StreamEndChunk(stream, unknown);
    source.WriteStream(stream);
    stream.SetPosition(0);
    std::unique_ptr<TEnergyItem> read =
        CreateEnergyItemFromStream(EnergyKind::Lighting, stream, 70, TEnergyItem::ChunkedForm, ProjectContext{});
    ASSERT_TRUE(read);
    const auto &r = static_cast<TTestSystemItem &>(*read);
    // The single fields are compared before the whole item so that a failure names the part that
    // differs.
    EXPECT_EQ(r.Name, source.Name);
    EXPECT_EQ(r.Zones, source.Zones);
    EXPECT_EQ(r.EnergyConsumptions, source.EnergyConsumptions);
    EXPECT_EQ(r.RefEnergyConsumptions, source.RefEnergyConsumptions);
    EXPECT_EQ(r.BaseEnergyConsumptions, source.BaseEnergyConsumptions);
    EXPECT_EQ(r.Mode, source.Mode);
    EXPECT_EQ(r.Area, source.Area);
    EXPECT_TRUE(r == source);
    // Reading must stop exactly behind the end of the record, because further data could follow in
    // the same stream.
    EXPECT_EQ(stream.Position(), stream.Size());

    TTestSystemItem rooms = Sample();
    rooms.UseZones = TZoneAreaClass::LinkedRooms;
    // The zones are removed so that the item holds only the sort of link its UseZones names, and
    // the full comparison can succeed.
    rooms.Zones.clear();
    rooms.Rooms = {{5, 2.5f}, {6, 0}};
    MyMemoryStream roomStream;
    rooms.WriteStream(roomStream);
    roomStream.SetPosition(0);
    TTestSystemItem back{ProjectContext{}};
    back.ReadStream(roomStream, 70, TEnergyItem::ChunkedForm);
    EXPECT_TRUE(back == rooms);
}

// Sus is present from version 62 on and links only in form 1. Version 61 with form 1 therefore
// holds the names, Power and one zone but no Sus, which then stays 0.
TEST_F(EnergyItemTest, FlatFormsByVersion)
{
    struct Case {
        qint16 Version, Form;
        bool HasSus;
        int Links;
    } cases[] = {{61, 1, false, 1}, {62, 1, true, 1}, {62, 0, true, 0}, {61, 0, false, 0}};
    for (const Case &c : cases) {
        MyMemoryStream stream;
        stream.WriteString(QStringLiteral("Régi"));
        stream.WriteString(QString());
        StreamWriteFloat(stream, 3);
        if (c.HasSus)
            StreamWriteFloat(stream, 1.5f);
        if (c.Form == 1) {
            StreamWriteShort(stream, 1);
            StreamWriteShort(stream, 1);
            TZoneItem{4, QStringLiteral("Z"), 0}.WriteStream(stream);
        }
        stream.SetPosition(0);
        TTestSystemItem item{ProjectContext{}};
        item.ReadStream(stream, c.Version, c.Form);
        EXPECT_FLOAT_EQ(item.Sus, c.HasSus ? 1.5f : 0.0f) << c.Version;
        EXPECT_EQ(item.Zones.size(), c.Links) << c.Version;
        // Catches a reader that takes too little as well as one that takes the wrong layout.
        EXPECT_EQ(stream.Position(), stream.Size()) << c.Version;
    }
    MyMemoryStream shortStream;
    shortStream.WriteString(QStringLiteral("x"));
    shortStream.SetPosition(0);
    TTestSystemItem cut{ProjectContext{}};
    // The stream ends after the name, so reading the next field must throw instead of leaving a
    // half-filled item.
    EXPECT_THROW(cut.ReadStream(shortStream, 62, 0), Exception);
}

TEST_F(EnergyItemTest, XmlRoundTripBothReaders)
{
    const TTestSystemItem source = Sample();
    XmlDocument doc;
    doc.Create(QStringLiteral("Systems"));
    source.WriteXML(doc.DocumentElement(), QString());
    const XmlNode element = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32LightingSystemItem"));
    ASSERT_FALSE(element.IsNull());
    QStringList names;
    for (const XmlNode &child : element.ChildElements())
        names << child.Name();
    // The order of elements is part of the format. CO2Emission follows each of the three
    // consumption records as a sibling, not a child. The two slices cover 18 names; the second
    // ZoneItem and Power come after them.
    EXPECT_EQ(names.mid(0, 9), (QStringList{"Name", "Description", "SystemArea", "Area", "TotalArea", "UsingFlag",
                                            "SpecificPrimerEnergy", "Sus", "WFinal"}));
    EXPECT_EQ(names.mid(9, 9), (QStringList{"EnergyConsumptions", "CO2Emission", "RefEnergyConsumptions", "CO2Emission",
                                            "BaseEnergyConsumptions", "CO2Emission", "Mode", "UseZones", "ZoneItem"}));

    TTestSystemItem node{ProjectContext{}};
    node.ReadXMLNode(element);
    EXPECT_TRUE(node == source);

    XmlPullParser parser;
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    // Stops on the first part that bears the item's name, its start tag, which is where ReadXML
    // has to begin.
    while (parser.Scan() && parser.CurName() != QLatin1String("Kalvend32LightingSystemItem")) {
    }
    TTestSystemItem pulled{ProjectContext{}};
    ASSERT_TRUE(pulled.ReadXML(parser));
    EXPECT_TRUE(pulled == source);
}

// Self-closing links and links with a separate end tag must each give exactly one entry. Both
// lists fill up although UseZones names a single sort, so the reader doesn't filter by it.
TEST_F(EnergyItemTest, PullReaderTakesLinksInBothTagForms)
{
    const QByteArray xml =
        "<Kalvend32LightingSystemItem><UseZones>2</UseZones>"
        "<RoomAreaItem ID=\"3\" Area=\"1.5\"/>"
        "<RoomAreaItem ID=\"4\" Area=\"0\"></RoomAreaItem>"
        "<ZoneItem Name=\"A\" BuildingID=\"1\" Area=\"0\"/>"
        "<ZoneItem Name=\"B\" BuildingID=\"2\" Area=\"5\"></ZoneItem>"
        "</Kalvend32LightingSystemItem>";
    XmlPullParser parser;
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer(xml));
    ASSERT_TRUE(parser.Scan());
    TTestSystemItem item{ProjectContext{}};
    ASSERT_TRUE(item.ReadXML(parser));
    EXPECT_EQ(item.Rooms, (QList<TRoomAreaItem>{{3, 1.5f}, {4, 0}}));
    EXPECT_EQ(item.Zones, (QList<TZoneItem>{{1, QStringLiteral("A"), 0}, {2, QStringLiteral("B"), 5}}));

    XmlPullParser bad;
    ASSERT_TRUE(bad.LoadFromBuffer("<Kalvend32LightingSystemItem><ZoneItem BuildingID=\"x\"/></Kalvend32LightingSystemItem>"));
    ASSERT_TRUE(bad.Scan());
    TTestSystemItem refused{ProjectContext{}};
    // An id that is not a number is refused with an exception and not read as 0.
    EXPECT_THROW(refused.ReadXML(bad), Exception);
}

// In form 0 the tag is the kind itself, 5 to 10 here. Later forms have no single offset: in form 2
// tag 47 is kind 5 and tag 65 is kind 10, differences of 42 and 55.
TEST_F(EnergyItemTest, ChunkTagsOfABuilding)
{
    struct Case {
        qint16 Tag;
        bool Ok;
        qint16 Kind, Form;
    } cases[] = {{5, true, 5, 0}, {10, true, 10, 0}, {45, true, 9, 1}, {47, true, 5, 2},
                 {65, true, 10, 2}, {4, false, 0, 0}, {11, false, 0, 0}, {66, false, 0, 0}};
    for (const Case &c : cases) {
        qint16 kind = 0, form = 0;
        EXPECT_EQ(EnergyItemFromChunkTag(c.Tag, kind, form), c.Ok) << c.Tag;
        if (c.Ok) {
            EXPECT_EQ(kind, c.Kind) << c.Tag;
            EXPECT_EQ(form, c.Form) << c.Tag;
        }
    }
}

TEST_F(EnergyItemTest, PrepareConsumptionTable)
{
    TTestSystemItem item = Sample();
    // This second row has 0 as its last argument and is expected to vanish, while row 7 stays and
    // its 1000 is replaced by WFinal, 320.
    item.EnergyConsumptions.AddTableItem(2, 500, 0.9f, 0);
    item.PrepareConsumptionTable();
    ASSERT_EQ(item.EnergyConsumptions.TableItems.size(), 1);
    EXPECT_EQ(item.EnergyConsumptions.TableItems[0], (TConsumptionTableItem{7, 320, 1, 1}));
    EXPECT_FLOAT_EQ(item.EnergyConsumptions.Values[0], 1000); // the sources stay
    // With no final energy no row is left, so repeated calls can also empty a table filled
    // earlier.
    item.WFinal = 0;
    item.PrepareConsumptionTable();
    EXPECT_TRUE(item.EnergyConsumptions.TableItems.isEmpty());
}

TEST_F(EnergyItemTest, EditRunsTheRegisteredDialogOnACopy)
{
    ScriptedPrompts prompts;
    FakeEnergyBuilding building;
    building.HeatedArea = 250;
    building.CategoryLimit = 0.8f;
    building.Lighting = 12;
    TTestSystemItem item = Sample();
    // No dialog is registered yet, so editing reports that and returns false.
    EXPECT_FALSE(EditEnergyItem(item, nullptr, building, -1, ProjectContext{}));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Tr(QStringLiteral("IDS_NOTAVAILABLE")));

    TEnergyDialogValues seen;
    bool confirm = false;
    // The lambda holds references to seen and confirm, so it may run only while this test's locals
    // live. It changes the copy in both runs; only its return value decides whether the change
    // reaches the item.
    RegisterEnergyItemDialog(EnergyKind::Lighting, [&](TEnergyItem &copy, QObject *, const EnergyBuilding &,
                                                       const TEnergyDialogValues &values, int position) {
        seen = values;
        EXPECT_EQ(position, 3);
        copy.Description = QStringLiteral("szerkesztett");
        return confirm;
    });
    EXPECT_FALSE(EditEnergyItem(item, nullptr, building, 3, ProjectContext{}));
    EXPECT_EQ(item.Description, Sample().Description);
    confirm = true;
    EXPECT_TRUE(EditEnergyItem(item, nullptr, building, 3, ProjectContext{}));
    EXPECT_EQ(item.Description, QStringLiteral("szerkesztett"));
    EXPECT_FLOAT_EQ(item.Power, 7.5f);
    EXPECT_FLOAT_EQ(seen.HeatedArea, 250);
    EXPECT_FLOAT_EQ(seen.CategoryLimitValue, 0.8f);
    EXPECT_FLOAT_EQ(seen.LightingPower, 12);
}

TEST_F(EnergyItemTest, HotWaterNeedsAHeatedArea)
{
    ScriptedPrompts prompts;
    FakeEnergyBuilding building;
    TTestSystemItem item{ProjectContext{}};
    // Only Kind is changed, which is enough for the hot water check. The area warning comes, not
    // the message about an unavailable dialog, so the area is tested first.
    item.Kind = EnergyKind::WaterHeating;
    EXPECT_FALSE(EditEnergyItem(item, nullptr, building, -1, ProjectContext{}));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, Tr(QStringLiteral("IDS_NOBUILDINGAREAWARNING")));
    building.HeatedArea = 100;
    building.HotWaterNeed = 3000;
    // The specific value is the need divided by the heated area: 3000 / 100 = 30, which is why an
    // area of 0 is turned away above.
    EXPECT_FLOAT_EQ(EnergyDialogValues(EnergyKind::WaterHeating, building).SpecificValue, 30);
}
