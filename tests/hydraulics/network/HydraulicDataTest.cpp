/*
 * Tests THydraulic as a data holder: it is filled from the project options by kind, merged with a
 * default macro, copied, and stored as a binary record or as XML. The fixture puts known values
 * into the option groups, so an expected value can be traced to its group. The round-trip tests
 * write a filled object, read it into a fresh one and compare the two whole, after the expected
 * copy has been adjusted for the fields that the stored form does not carry.
 */
#include "NetworkTestSupport.h"

#include "core/Messages.h"
#include "core/Stream.h"
#include "hydraulics/network/Hydraulic.h"
#include "platform/Xml.h"
#include "storage/ProjektOptions.h"

using namespace networktest;

namespace {

class HydraulicDataTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // The six groups start out alike. The floor heating group is changed after the loop (12000
        // instead of 15000, 40 instead of 70), so that a kind drawing on it can be told from the
        // others.
        for (HydraulicOptions *group : {&options.Radiator.Hydraulic, &options.FloorHeating.Hydraulic,
                                        &options.Consumer.Hydraulic, &options.HeatChanger.Hydraulic,
                                        &options.NormalSection.Hydraulic, &options.OneTubeRound.Hydraulic}) {
            group->TubeType = QStringLiteral("Acél");
            group->IsolationType = QStringLiteral("Szivacs");
            group->ValveType0 = QStringLiteral("TRV");
            group->ValveMode0 = 2;
            group->ValveType1 = QStringLiteral("Elzáró");
            group->ValveMode1 = 1;
            group->AvailablePressure = 15000;
            group->Medium.MediumType = QStringLiteral("Glikol");
            group->Medium.ForwardTemperature = 70;
            group->Medium.BackwardTemperature = 50;
        }
        options.FloorHeating.Hydraulic.AvailablePressure = 12000;
        options.FloorHeating.Hydraulic.Medium.ForwardTemperature = 40;
        options.Radiator.TubeLength = 4;
        options.FloorHeating.TubeLengthPlus = 10;
        options.FloorHeating.TubeLengthPlusMode = 0;
    }
    // GoogleTest builds a new fixture for each test, so a test may change these options without
    // affecting the next one.
    TProjektOptions options;
};

} // namespace

// A kind does not simply copy a group. The secondary side of a heat changer expects 12000, the
// pressure of the floor heating group, and a normal section expects the medium Víz although its
// own group says Glikol. The two pressure regulating kinds expect an available pressure of 0, so
// they take none from the options.
TEST_F(HydraulicDataTest, EveryKindTakesItsDefaultsFromTheOptions)
{
    struct Case {
        qint32 Kind;
        const char *Tube;
        const char *Valve0;
        const char *Medium;
        float Available;
        // Forward temperature of Modes[1], the cooling mode. The radiator expects the 70 that its
        // group holds, while 15 and 6 are values that the fixture does not set.
        float CoolingForward;
    };
    // clang-format off
    const Case cases[] = {
        {KindRadiator,             "Acél", "TRV", "Glikol", 15000, 70},
        {KindFloorHeatingRound,    "Acél", "TRV", "Glikol", 12000, 15},
        {KindConsumer,             "Acél", "TRV", "Glikol", 15000, 6},
        {KindHeatChangerPrimary,   "Acél", "TRV", "Glikol", 15000, 6},
        {KindHeatChangerSecondary, "",     "",    "Glikol", 12000, 15},
        {KindNormalSection,        "Acél", "",    "Víz",    15000, 0},
        {KindPressureLimiter,      "",     "",    "Víz",    0,     0},
        {KindPressureDifference,   "",     "",    "Víz",    0,     0},
    };
    // clang-format on
    for (const Case &c : cases) {
        // A new object for each case, so nothing set for the previous kind can satisfy the checks.
        THydraulic h;
        h.SetKind(c.Kind, options);
        EXPECT_EQ(h.Kind, c.Kind);
        EXPECT_EQ(h.Tube.Type, QString::fromUtf8(c.Tube)) << c.Kind;
        EXPECT_EQ(h.Valve[0].Type, QString::fromUtf8(c.Valve0)) << c.Kind;
        EXPECT_EQ(h.Modes[0].Medium.MediumType, QString::fromUtf8(c.Medium)) << c.Kind;
        EXPECT_EQ(h.Modes[1].Medium.MediumType, QString::fromUtf8(c.Medium)) << c.Kind;
        EXPECT_FLOAT_EQ(h.Modes[0].AvailablePressure, c.Available) << c.Kind;
        EXPECT_FLOAT_EQ(h.Modes[1].Medium.ForwardTemperature, c.CoolingForward) << c.Kind;
    }
    THydraulic radiator;
    radiator.SetKind(KindRadiator, options);
    // The tube length comes from the radiator options themselves, beside the Hydraulic group and
    // not inside it; the same holds for LengthPlus of the floor heating round below.
    EXPECT_FLOAT_EQ(radiator.Tube.Length, 4);
    EXPECT_EQ(radiator.Valve[1].Mode, 1);
    THydraulic round;
    round.SetKind(KindFloorHeatingRound, options);
    EXPECT_FLOAT_EQ(round.Tube.LengthPlus, 10);
    EXPECT_EQ(round.Tube.LengthPlusMode, 0);
    THydraulic limiter;
    limiter.SetKind(KindPressureLimiter, options);
    // A limiter's valve has no mode at all, which is different from mode 0. The kind also starts
    // with heating on and cooling off.
    EXPECT_EQ(limiter.Valve[0].Mode, ValveSelection::NoMode);
    EXPECT_EQ(limiter.Modes[0].Active, 1);
    EXPECT_EQ(limiter.Modes[1].Active, 0);
}

TEST_F(HydraulicDataTest, ConnectionNamesComeAsAPairFromTheGroup)
{
    options.NormalSection.Hydraulic.ConnectionName0 = QStringLiteral("$PA");
    THydraulic section;
    // An old name on the second end. The group names only the first end, yet the pair is replaced
    // as a whole, so this one has to disappear rather than stay beside "$PA".
    section.ConnectionPoint[1].Name = QStringLiteral("régi");
    section.SetKind(KindNormalSection, options);
    EXPECT_EQ(section.ConnectionPoint[0].Name, QStringLiteral("$PA"));
    EXPECT_TRUE(section.ConnectionPoint[1].Name.isEmpty());

    // The secondary side reads its names from the floor heating group too, as it does its
    // available pressure.
    options.FloorHeating.Hydraulic.ConnectionName1 = QStringLiteral("S");
    THydraulic secondary;
    secondary.SetKind(KindHeatChangerSecondary, options);
    EXPECT_EQ(secondary.ConnectionPoint[1].Name, QStringLiteral("S"));

    // No name is set in the consumer group here, so the pair is not applied and the name already
    // present stays.
    THydraulic consumer;
    consumer.ConnectionPoint[0].Name = QStringLiteral("marad");
    consumer.SetKind(KindConsumer, options);
    EXPECT_EQ(consumer.ConnectionPoint[0].Name, QStringLiteral("marad"));

    // The section expands only path macros; a consumer its item macros too.
    section.SetNetworkNames(QStringLiteral("P1"), QStringLiteral("R1"), QStringLiteral("Item"));
    section.ConnectionPoint[1].Name = QStringLiteral("$N");
    // "$P" is replaced by the first network name and the rest of the text is kept: "$PA" with "P1"
    // gives "P1A".
    EXPECT_EQ(section.GetFormedConnectionName(0), QStringLiteral("P1A"));
    EXPECT_EQ(section.GetFormedConnectionName(1), QStringLiteral("$N"));
    consumer.SetNetworkNames(QStringLiteral("P1"), QString(), QStringLiteral("Item"));
    consumer.ConnectionPoint[0].Name = QStringLiteral("$N-$H");
    // For a consumer both "$N" and "$H" expand to the item name passed as the third argument.
    EXPECT_EQ(consumer.GetFormedConnectionName(0), QStringLiteral("Item-Item"));
    // There are two ends, 0 and 1; index 2 gives an empty name instead of reading past the array.
    EXPECT_TRUE(consumer.GetFormedConnectionName(2).isEmpty());
}

TEST_F(HydraulicDataTest, ADefaultMacroWinsWhereItNamesTypes)
{
    options.Consumer.Hydraulic.DefaultMakro = QStringLiteral("M");
    // The macro names an isolation, a second valve and resists, but sets no tube type and no type
    // for valve 0. These gaps show that the merge works field by field: where the macro is silent,
    // the value from the options stays.
    THydraulic makro;
    makro.ConnectionPoint[0].Size = -3;
    makro.Isolation.Type = QStringLiteral("Kőzetgyapot");
    makro.Isolation.Size = QStringLiteral("13");
    makro.Valve[1].Type = QStringLiteral("Beszabályozó");
    makro.Valve[1].Mode = 0;
    makro.Resists.resize(2);
    makro.Resists[1].Name = QStringLiteral("Könyök");
    int calls = 0;
    // The loader reports an unknown name with false and leaves the target untouched. The counter
    // shows that SetKind asks for the macro once.
    const HydraulicMakroLoader loader = [&](const QString &name, THydraulic &target) {
        ++calls;
        if (name != QLatin1String("M"))
            return false;
        target.Assign(makro);
        return true;
    };
    THydraulic consumer;
    consumer.SetKind(KindConsumer, options, loader);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(consumer.Tube.Type, QStringLiteral("Acél"));
    EXPECT_EQ(consumer.Isolation.Type, QStringLiteral("Kőzetgyapot"));
    EXPECT_EQ(consumer.Isolation.Size, QStringLiteral("13"));
    EXPECT_EQ(consumer.Valve[0].Type, QStringLiteral("TRV"));
    EXPECT_EQ(consumer.Valve[1].Type, QStringLiteral("Beszabályozó"));
    // The mode travels with the valve type: the macro's 0 replaces the 1 from the options.
    EXPECT_EQ(consumer.Valve[1].Mode, 0);
    EXPECT_EQ(consumer.ConnectionPoint[0].Size, -3);
    ASSERT_EQ(consumer.Resists.size(), 2u);
    EXPECT_EQ(consumer.Resists[1].Name, QStringLiteral("Könyök"));

    // A section takes no valve 1 from the macro; a missing macro changes nothing.
    options.NormalSection.Hydraulic.DefaultMakro = QStringLiteral("M");
    THydraulic section;
    section.SetKind(KindNormalSection, options, loader);
    EXPECT_TRUE(section.Valve[1].Type.isEmpty());
    // The loader does not know this name and returns false, so the radiator keeps the isolation of
    // its group and gets no resists.
    options.Radiator.Hydraulic.DefaultMakro = QStringLiteral("nincs");
    THydraulic radiator;
    radiator.SetKind(KindRadiator, options, loader);
    EXPECT_TRUE(radiator.Resists.empty());
    EXPECT_EQ(radiator.Isolation.Type, QStringLiteral("Szivacs"));
}

TEST_F(HydraulicDataTest, AssignCopiesEverythingButThePageFlag)
{
    THydraulic a;
    a.SetKind(KindConsumer, options);
    a.Resists.resize(1);
    a.Resists[0].Name = QStringLiteral("R");
    a.PageFilled = true;
    // Assigning an object to itself must not empty its resists or drop the page flag.
    a.Assign(a);
    EXPECT_EQ(a.Resists.size(), 1u);
    EXPECT_TRUE(a.PageFilled);
    THydraulic b;
    b.Assign(a);
    // Equality ignores PageFilled: a has it set and b does not, yet they compare equal.
    EXPECT_EQ(b, a);
    EXPECT_FALSE(b.PageFilled);
    // The resists are copied, not shared, so renaming one in the copy leaves the source as it was.
    b.Resists[0].Name = QStringLiteral("más");
    EXPECT_EQ(a.Resists[0].Name, QStringLiteral("R"));
}

TEST_F(HydraulicDataTest, TheCurrentRecordGivesBackEveryStoredField)
{
    const THydraulic h = FilledHydraulic();
    MyMemoryStream stream;
    ASSERT_TRUE(h.WriteToStream(stream));
    // Writing leaves the position at the end of the data, so the stream has to be rewound before
    // reading.
    stream.SetPosition(0);
    THydraulic back;
    // The kind is set before reading because it affects how a record is understood: in the next
    // test the same bytes give different connection names for a consumer and a radiator.
    back.Kind = KindConsumer;
    // A value planted in the target, to show that reading leaves a field alone when the record
    // does not hold it.
    back.Modes[0].PressureRequest = 77;
    ASSERT_TRUE(back.ReadFromStream(stream, 0));
    // The reader must end exactly at the end of the record, since an owner that stores more data
    // behind it goes on from this position.
    EXPECT_EQ(stream.Position(), stream.Size());
    THydraulic expected = h;
    expected.Modes[0].PressureRequest = 77; // not part of the record
    EXPECT_EQ(back, expected);
}

TEST_F(HydraulicDataTest, OldRecordsAndShortChunksReadWhatTheyCarry)
{
    // Version 256 with prefix flags, a short chunk 103 and an unknown chunk.
    RecordBytes r;
    OldMainChunk(r, true);
    // Chunk 103 holds two floats here, 8 bytes. The longer form has two shorts in front of them, 2
    // + 2 + 4 + 4 = 12 bytes, so the length decides whether sizes are present.
    r.Float(7).Float(8).Chunk(103).Float(1).Chunk(110);
    const QByteArray v256 = r.End();
    struct Case {
        qint32 Kind;
        const char *Name0;
    };
    // With the prefix flag set, the stored name becomes the macro "$PA" for a consumer, while a
    // radiator gets the plain "A".
    for (const Case &c : {Case{KindConsumer, "$PA"}, Case{KindRadiator, "A"}}) {
        MyMemoryStream stream(v256);
        THydraulic h;
        h.Kind = c.Kind;
        // 32 and 99 are planted so that a field the old record lacks can be seen to keep its value
        // instead of falling to 0.
        h.Tube.DN = 32;
        h.Modes[1].Power = 99;
        ASSERT_TRUE(h.ReadFromStream(stream, 256));
        EXPECT_TRUE(stream.OldFormat());
        EXPECT_EQ(h.ConnectionPoint[0].GetName(), QString::fromLatin1(c.Name0)) << c.Kind;
        EXPECT_EQ(h.ConnectionPoint[0].Size, 20);
        EXPECT_EQ(h.Tube.DN, 32) << "an 8-byte chunk 103 holds no sizes";
        EXPECT_FLOAT_EQ(h.Modes[0].PressureLossFromkv, 7);
        EXPECT_FLOAT_EQ(h.Modes[0].PressureLossFromPoint, 8);
        EXPECT_FLOAT_EQ(h.Modes[0].Power, 5000);
        EXPECT_EQ(h.Modes[0].Medium.MediumType, QStringLiteral("Viz"));
        // The cooling mode takes the record's medium name as well, although its power is left
        // alone.
        EXPECT_EQ(h.Modes[1].Medium.MediumType, QStringLiteral("Viz"));
        EXPECT_FLOAT_EQ(h.Modes[1].Power, 99) << "no chunk 105: the cooling mode stays";
        EXPECT_EQ(h.Modes[1].Active, 0);
        EXPECT_EQ(h.CalcErrors, 5);
    }
    // The second end is checked in a read of its own: index 1 gets the "$R" macro where index 0
    // gets "$P".
    EXPECT_EQ([&] {
        MyMemoryStream stream(v256);
        THydraulic h;
        h.Kind = KindConsumer;
        h.ReadFromStream(stream, 256);
        return h.ConnectionPoint[1].GetName();
    }(), QStringLiteral("$RB"));

    // Version 258: no prefix flags; a 12-byte chunk 103 sets the sizes, a
    // 6-byte chunk 106 has no through zeta.
    RecordBytes s;
    OldMainChunk(s, false);
    s.Short(20).Short(15).Float(7).Float(8).Chunk(103).Float(4.5f).Short(4).Chunk(106);
    MyMemoryStream stream(s.End());
    THydraulic h;
    // Planted for the 6-byte chunk 106 (a float and a short), which ends before this value; it
    // must still be 0.9 afterwards.
    h.Tube.TichelmannThroughZeta = 0.9f;
    ASSERT_TRUE(h.ReadFromStream(stream, 258));
    EXPECT_EQ(h.ConnectionPoint[1].Size, -1);
    EXPECT_EQ(h.Tube.DN, 20);
    EXPECT_EQ(h.Tube.ValveDN, 15);
    EXPECT_FLOAT_EQ(h.Tube.TichelmannLength, 4.5f);
    EXPECT_FLOAT_EQ(h.Tube.TichelmannThroughZeta, 0.9f);
    EXPECT_EQ(h.Tube.NumOfRegisters, 4);

    // A run of numbers cut off by the end of the data is read value by
    // value: what is there is taken, and the error names where it ended.
    RecordBytes t;
    OldMainChunk(t, false);
    t.Float(7).Chunk(103);
    QByteArray cut = t.End();
    cut.chop(4);
    MyMemoryStream short103(cut);
    THydraulic partial;
    // Caught by hand instead of with EXPECT_THROW, because the offset inside the exception is
    // checked too.
    try {
        partial.ReadFromStream(short103, 258);
        ADD_FAILURE() << "no read error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Offset(), cut.size());
    }
    // A failed read is not rolled back: the 7 read before the error stays in the object. A caller
    // that must keep its old state has to read into a separate one.
    EXPECT_FLOAT_EQ(partial.Modes[0].PressureLossFromkv, 7);
}

TEST_F(HydraulicDataTest, AVersionOutsideTheRangeShowsAMessageAndReadsNothing)
{
    // Has to exist before the read, as it collects the message that the refusal shows.
    ScriptedPrompts prompts;
    MyMemoryStream stream(QByteArray("\x64\x00\x00\x00", 4));
    THydraulic h;
    h.Resists.resize(1);
    // The two kinds of failure differ. An unsupported version returns false with a message before
    // a byte is consumed, and the target keeps its resist; a truncated record of a supported
    // version, as below, throws.
    EXPECT_FALSE(h.ReadFromStream(stream, 261));
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(h.Resists.size(), 1u);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[Hydraulic]")));

    // A record cut inside a chunk is a read error.
    MyMemoryStream whole;
    FilledHydraulic().WriteToStream(whole);
    MyMemoryStream cut(whole.Data().left(40));
    THydraulic broken;
    EXPECT_THROW(broken.ReadFromStream(cut, 260), Exception);
}

TEST_F(HydraulicDataTest, XmlRoundTripsAndLeavesOutWhatTheKindHasNot)
{
    const THydraulic h = FilledHydraulic();
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Consumer"));
    h.WriteXML(doc.DocumentElement());
    const XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("Hydraulic"));
    ASSERT_TRUE(node);
    // A new element's cooling is inactive; the written active one comes back.
    THydraulic back;
    back.Kind = KindConsumer;
    // Makes sure that cooling is off at the start, so that the active state found after reading
    // can only come from the XML.
    ASSERT_EQ(back.Modes[1].Active, 0);
    ASSERT_TRUE(back.ReadXML(node));
    THydraulic expected = h;
    expected.CalcErrors = 0; // results that the XML does not carry
    for (TResist &resist : expected.Resists)
        resist.Error = 0;
    EXPECT_EQ(back, expected);

    // A mode that is off is written too, marked so, with what it holds (its
    // medium and pressures), and comes back off and whole.
    THydraulic off = FilledHydraulic();
    off.Modes[0].Active = 0;
    XmlDocument odoc;
    odoc.Create(QStringLiteral("Kalvend32Consumer"));
    off.WriteXML(odoc.DocumentElement());
    const XmlNode onode = odoc.DocumentElement().ChildElement(QStringLiteral("Hydraulic"));
    EXPECT_EQ(onode.ChildElement(QStringLiteral("Heating")).Attribute(QStringLiteral("Active")), QStringLiteral("no"));
    THydraulic offBack;
    offBack.Kind = KindConsumer;
    // Set to the opposite of the stored state, so the "no" has to be read and not merely match a
    // default.
    offBack.Modes[0].Active = 1;
    ASSERT_TRUE(offBack.ReadXML(onode));
    THydraulic offExpected = off;
    offExpected.CalcErrors = 0;
    for (TResist &resist : offExpected.Resists)
        resist.Error = 0;
    EXPECT_EQ(offBack, offExpected);

    // A limiter: no tube, valves without mode, modes with three values.
    THydraulic limiter = FilledHydraulic();
    // The data stays fully filled and only the kind changes, so whatever is absent from the XML
    // was left out because of the kind.
    limiter.Kind = KindPressureLimiter;
    limiter.Modes[1].Active = 0;
    XmlDocument ldoc;
    ldoc.Create(QStringLiteral("Kalvend32PressureLimiter"));
    limiter.WriteXML(ldoc.DocumentElement());
    const XmlNode lnode = ldoc.DocumentElement().ChildElement(QStringLiteral("Hydraulic"));
    EXPECT_FALSE(lnode.ChildElement(QStringLiteral("Tube")));
    EXPECT_EQ(lnode.ChildElement(QStringLiteral("Cooling")).Attribute(QStringLiteral("Active")), QStringLiteral("no"));
    const XmlNode valve = lnode.ChildElement(QStringLiteral("Valve"));
    ASSERT_TRUE(valve);
    EXPECT_FALSE(valve.HasAttribute(QStringLiteral("Mode")));
    EXPECT_FALSE(valve.HasAttribute(QStringLiteral("PositionName")));
    QStringList children;
    for (const XmlNode &c : lnode.ChildElement(QStringLiteral("Heating")).ChildElements())
        children << c.Name();
    // The list comparison also fixes the order in which the three elements are written.
    EXPECT_EQ(children, (QStringList{QStringLiteral("Volume"), QStringLiteral("Power"),
                                     QStringLiteral("TotalPressureLoss")}));
}

TEST_F(HydraulicDataTest, XmlReadsOnlyWhatIsThereAndSkipsABadIndex)
{
    XmlDocument doc;
    // Valid and unusable entries are mixed on purpose. Connection point 5, valve -1 and valve
    // result 2 lie outside their arrays and Unknown is no known element. Each must be skipped
    // without stopping the read, so that connection point 1, the tube type and the volume still
    // arrive.
    ASSERT_TRUE(doc.Parse("<Hydraulic>"
                          "<ConnectionPoint Index=\"5\"><Name>X</Name></ConnectionPoint>"
                          "<ConnectionPoint Index=\"1\"><Name>B</Name></ConnectionPoint>"
                          "<Tube Type=\"Réz\"/>"
                          "<Valve Index=\"-1\" Type=\"Y\"/>"
                          "<Heating Active=\"yes\"><Volume>12.5</Volume><ValveResults Index=\"2\">"
                          "<ValvePosition>9</ValvePosition></ValveResults></Heating>"
                          "<Unknown/></Hydraulic>"));
    THydraulic h;
    h.SetKind(KindFloorHeatingRound, options);
    // A snapshot taken after the defaults are in place. The three values that the XML may change
    // are patched into a copy of it, and comparing the whole object then catches a stray write to
    // a compared field.
    const THydraulic before = h;
    ASSERT_TRUE(h.ReadXML(doc.DocumentElement()));
    EXPECT_EQ(h.Tube.Type, QStringLiteral("Réz"));
    EXPECT_EQ(h.ConnectionPoint[1].Name, QStringLiteral("B"));
    EXPECT_EQ(h.ConnectionPoint[0].Name, before.ConnectionPoint[0].Name);
    EXPECT_FLOAT_EQ(h.Modes[0].Volume, 12.5f);
    THydraulic expected = before;
    expected.Tube.Type = h.Tube.Type;
    expected.ConnectionPoint[1].Name = QStringLiteral("B");
    expected.Modes[0].Volume = 12.5f;
    EXPECT_EQ(h, expected) << "nothing else changes";
    EXPECT_FLOAT_EQ(h.Tube.LengthPlus, 10) << "kept from the options";

    // LengthPlus 0 writes neither LengthPlus nor its mode.
    THydraulic plain;
    XmlDocument out;
    out.Create(QStringLiteral("R"));
    plain.WriteXML(out.DocumentElement());
    const XmlNode tube = out.DocumentElement().ChildElement(QStringLiteral("Hydraulic")).ChildElement(QStringLiteral("Tube"));
    ASSERT_TRUE(tube);
    EXPECT_FALSE(tube.HasAttribute(QStringLiteral("LengthPlus")));
    EXPECT_FALSE(tube.HasAttribute(QStringLiteral("LengthPlusMode")));
    EXPECT_FALSE(tube.HasAttribute(QStringLiteral("SizeLimitMin")));
    EXPECT_FALSE(tube.HasAttribute(QStringLiteral("NumOfRegisters")));
}
