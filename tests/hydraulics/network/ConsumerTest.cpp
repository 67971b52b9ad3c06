// The consumer of known power: its flow, stored forms, XML, clipboard, list
// row and bulk change, and one consumer calculated against the starter
// catalogue.

#include "NetworkTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "core/StringOptions.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/MediumDBItem.h"
#include "devicedb/items/ValveDBItem.h"
#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/NetworkMedium.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "platform/Xml.h"
#include "reports/columns/ColumnFormat.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <cmath>

using namespace networktest;

namespace {

class ConsumerTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        RegisterHydraulicNetwork();
        context.Options = &options;
    }
    // A consumer of a user-defined medium (no catalogue name) with the
    // specific heat of the worked example.
    TConsumer Known(float power, float forward, float backward)
    {
        TConsumer c(&options);
        c.SetName(QStringLiteral("F1"));
        for (ModeData &d : c.Hydraulic.Modes) {
            d.Medium.MediumType.clear();
            d.Medium.SpecificHeat = 4200;
            d.Medium.Ro = 1000;
        }
        c.Hydraulic.Modes[0].Power = power;
        c.Hydraulic.Modes[0].Medium.ForwardTemperature = forward;
        c.Hydraulic.Modes[0].Medium.BackwardTemperature = backward;
        return c;
    }
    static QByteArray Saved(TConsumer &c)
    {
        MyMemoryStream s;
        c.Save(s, true);
        return s.Data();
    }
    static GeneralChangeItem Change(qint16 code, float value) { return {code, value, QString()}; }
    TProjektOptions options;
    HydraulicCalcContext context;
};

} // namespace

TEST_F(ConsumerTest, ThePowerGivesTheFlowAndTheFlowThePower)
{
    struct Case {
        const char *What;
        qint16 Flags;
        float Given, Forward, Backward;
        bool Result;
        float Derived;
    };
    // 10000 / 4200 x 3600 / 20 = 428.57 kg/h.
    const float flow = 10000.0f / 4200 * 3600 / 20;
    // clang-format off
    const Case cases[] = {
        {"power given",          0, 10000, 70,    50, true,  428.571f},
        {"flow given",           1, flow,  70,    50, true,  10000},
        {"swapped temperatures", 0, 10000, 50,    70, true,  428.571f},
        {"0.05 K is enough",     0, 10,    70.05f, 70, true, 10.0f / 4200 * 3600 / 0.05f},
        {"0.049 K is not",       0, 10000, 70.049f, 70, false, 7},
        {"equal temperatures",   0, 10000, 70,    70, false, 7},
        {"nothing given",        0, 0,     70,    50, false, 7},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TConsumer consumer = Known(0, c.Forward, c.Backward);
        consumer.Flags = c.Flags;
        ModeData &d = consumer.Hydraulic.Modes[0];
        (c.Flags ? d.Volume : d.Power) = c.Given;
        (c.Flags ? d.Power : d.Volume) = 7; // what a failing calculation keeps
        EXPECT_EQ(consumer.CalculateFlow(context), c.Result);
        EXPECT_NEAR(c.Flags ? d.Power : d.Volume, c.Derived, std::fabs(c.Derived) * 1e-4 + 0.01);
        EXPECT_EQ(d.Active, c.Given > 0 ? 1 : 0);
    }

    // Heating without power is inactive and its flow 0; cooling is derived.
    TConsumer both = Known(0, 70, 50);
    both.Hydraulic.Modes[0].Volume = 99;
    ModeData &cooling = both.Hydraulic.Modes[1];
    cooling.Power = 5000;
    cooling.Medium.ForwardTemperature = 6;
    cooling.Medium.BackwardTemperature = 12;
    EXPECT_TRUE(both.CalculateFlow(context));
    EXPECT_EQ(both.Hydraulic.Modes[0].Active, 0);
    EXPECT_EQ(both.Hydraulic.Modes[0].Volume, 0);
    EXPECT_EQ(cooling.Active, 1);
    EXPECT_NEAR(cooling.Volume, 5000.0 / 4200 * 3600 / 6, 0.01);
}

// A specific heat that is missing or not above 0 derives nothing from it:
// the flow is 0, the calculation answers false and the checker gets the
// element's medium error.
TEST_F(ConsumerTest, AnUnusableMediumGivesNoFlowAndAnError)
{
    TConsumer c = Known(10000, 70, 50);
    c.Hydraulic.Modes[0].Medium.SpecificHeat = 0;
    c.Hydraulic.Modes[0].Volume = 500;
    EXPECT_FALSE(c.CalculateFlow(context));
    EXPECT_EQ(c.Hydraulic.Modes[0].Volume, 0);
    EXPECT_TRUE(c.Hydraulic.CalcErrors & (1 << ErrMediumUnusable));
    QList<HydraulicErrorEntry> entries = c.ReportErrors(context);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Kind, MediumErrorCheckerKind);
    EXPECT_EQ(entries[0].ItemType, ItemCode::Consumer);
    EXPECT_EQ(entries[0].Name, QStringLiteral("F1"));

    // A catalogue medium that gives no specific heat raises its consistency
    // error inside: the same outcome, not an exception out of the element.
    MediumDBItem item(QStringLiteral("Sólé"), QStringLiteral("Közegek"));
    item.TempMin = 0;
    item.TempMax = 100;
    for (const char *name : {"ro", "nu"}) {
        MediumFunction f;
        f.Name = QString::fromLatin1(name);
        f.Mode = MediumFunction::Polynomial;
        f.Coefficients = {1000.0f};
        item.Characteristics.push_back(f);
    }
    Store().CreateItem(item.Type, item.Name());
    item.Save(Store());
    TConsumer brine = Known(10000, 70, 50);
    brine.Hydraulic.Modes[0].Medium.MediumType = item.Name();
    EXPECT_FALSE(brine.CalculateFlow(context));
    EXPECT_EQ(brine.Hydraulic.Modes[0].Volume, 0);
    EXPECT_TRUE(brine.Hydraulic.CalcErrors & (1 << ErrMediumUnusable));

    // Fixed again, the error goes.
    c.Hydraulic.Modes[0].Medium.SpecificHeat = 4200;
    EXPECT_TRUE(c.CalculateFlow(context));
    EXPECT_FALSE(c.Hydraulic.CalcErrors & (1 << ErrMediumUnusable));
    EXPECT_TRUE(c.ReportErrors(context).isEmpty());
}

TEST_F(ConsumerTest, TheRecordRoundTripsAndOldVersionsRead)
{
    TConsumer c = Known(10000, 70, 50);
    c.Flags = 1;
    c.Hydraulic.Modes[0].PressureRequest = 1500;
    c.Hydraulic.Tube.Type = QStringLiteral("Cső");
    c.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("A");
    c.SetPLID(QString::fromUtf8("Ő-1"));
    const QByteArray bytes = Saved(c);
    MyMemoryStream stream(bytes);
    qint16 version = 0;
    StreamReadShort(stream, version);
    EXPECT_EQ(version, 54);
    TConsumer back;
    ASSERT_TRUE(back.Load(stream, version));
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(back.Flags, 1);
    EXPECT_EQ(back.GetPLID(), QString::fromUtf8("Ő-1"));
    EXPECT_EQ(back.Hydraulic, c.Hydraulic);
    EXPECT_EQ(Saved(back), bytes);
    // Without a PLID there is no chunk 4: the hydraulic end chunk is
    // followed by the end tag.
    c.SetPLID(QString());
    EXPECT_EQ(Saved(c).right(6), Hex("6400 0000 0000"));

    // Versions 50 and 52, written by hand: hydraulic versions 256 (with the
    // prefix flags) and 258, old strings, an unknown chunk skipped.
    struct Case {
        qint16 Version;
        bool Prefix;
        const char *Name0;
    };
    for (const Case &v : {Case{50, true, "$PA"}, Case{52, false, "A"}}) {
        SCOPED_TRACE(v.Version);
        RecordBytes h;
        OldMainChunk(h, v.Prefix);
        RecordBytes e;
        e.RawShort(v.Version);
        e.Short(1).Float(300.5f).Chunk(1).Followed(2, h.End()).Short(7).Chunk(9).Text("\xD5r").Chunk(4);
        MyMemoryStream old(e.EndItem());
        StreamReadShort(old, version);
        TConsumer read(&options);
        ASSERT_TRUE(read.Load(old, version));
        EXPECT_EQ(old.Position(), old.Size());
        EXPECT_TRUE(old.OldFormat());
        EXPECT_EQ(read.Flags, 1);
        EXPECT_FLOAT_EQ(read.Hydraulic.Modes[0].PressureRequest, 300.5f);
        EXPECT_EQ(read.Hydraulic.ConnectionPoint[0].GetName(), QString::fromLatin1(v.Name0));
        EXPECT_EQ(read.Hydraulic.Tube.Type, QStringLiteral("Cso"));
        EXPECT_FLOAT_EQ(read.Hydraulic.Modes[0].Power, 5000);
        EXPECT_EQ(read.GetPLID(), QString::fromUtf8("Őr"));
    }

    // Versions outside 50 to 54 are refused with the class named.
    for (qint16 wrong : {qint16(49), qint16(55)}) {
        ScriptedPrompts prompts;
        MyMemoryStream any(Hex("0000"));
        TConsumer refused;
        EXPECT_FALSE(refused.Load(any, wrong));
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("version %1 ").arg(wrong)));
        EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[Consumer]")));
    }
    // A record cut short is a read error.
    MyMemoryStream cut(bytes.left(bytes.size() / 2));
    StreamReadShort(cut, version);
    TConsumer broken;
    EXPECT_THROW(broken.Load(cut, version), Exception);
}

TEST_F(ConsumerTest, TheXmlGivesBackTheConsumer)
{
    TConsumer c = Known(10000, 70, 50);
    c.Flags = 1;
    c.Hydraulic.Modes[0].Volume = 428.6f;
    c.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("A");
    c.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("B");
    c.SetID(12);
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    c.WriteXML(doc.DocumentElement(), QStringLiteral("Fogyasztók\nHáz"));
    XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32Consumer"));
    ASSERT_TRUE(node);
    QStringList names;
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement())
        names << child.Name();
    EXPECT_EQ(names, (QStringList{"ItemHeader", "Flags", "Hydraulic"}));
    // A "Flags" without value and an unknown child change nothing.
    node.AddChild(QStringLiteral("Flags"));
    node.AddChild(QStringLiteral("Ismeretlen")).SetText(QStringLiteral("1"));

    TConsumer read(&options);
    QString path;
    DBItem &item = read;
    EXPECT_TRUE(item.ReadXML(node, path));
    EXPECT_EQ(path, QStringLiteral("Fogyasztók\\Ház"));
    EXPECT_EQ(read.GetName(), QStringLiteral("F1"));
    EXPECT_EQ(read.GetID(), 12);
    EXPECT_EQ(read.Flags, 1);
    EXPECT_EQ(read.Hydraulic.ConnectionPoint[1].Name, QStringLiteral("B"));
    EXPECT_FLOAT_EQ(read.Hydraulic.Modes[0].Volume, 428.6f);
    EXPECT_FLOAT_EQ(read.Hydraulic.Modes[0].Power, 10000);
    EXPECT_EQ(read.Hydraulic.Modes[0].Medium.SpecificHeat, 4200);
}

TEST_F(ConsumerTest, TheClipboardCarriesEveryPartAndPastesBack)
{
    TConsumer c = Known(10000, 70, 50);
    for (int k = 0; k < 3; ++k) {
        TResist r;
        r.SetUnique(true);
        r.Mode = TResist::ModeDp;
        r.Value = 100;
        r.Name = QStringLiteral("R%1").arg(k);
        c.Hydraulic.Resists.push_back(r);
    }
    Program().ProjektOptions = &options;
    TClipboardStream clip;
    ASSERT_TRUE(c.CopyToClipboard(clip, nullptr));
    TConsumer second = Known(5000, 70, 50);
    second.SetName(QStringLiteral("F2"));
    ASSERT_TRUE(second.CopyToClipboard(clip, nullptr));

    // The copy calculated first.
    EXPECT_NEAR(c.Hydraulic.Modes[0].Volume, 428.57f, 0.01f);
    const QString text = clip.TextPart.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("F1\r\nQf: 10000 W\r\nm: 428.6 kg/h\r\n"))) << qPrintable(text);
    EXPECT_TRUE(clip.RtfPart.Text().contains(QStringLiteral("{\\b Qf:\\tab 10000\\tab W}\\par ")));
    EXPECT_EQ(clip.XmlParent.ChildElements().size(), 2);
    // Two title rows before the first consumer only; its three resistances
    // take three rows, the second consumer the next.
    QMap<int, QList<const TClipboardExcelCell *>> rows;
    for (const TClipboardExcelCell &cell : clip.Cells)
        rows[cell.Row] << &cell;
    ASSERT_EQ(rows.keys(), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(rows[2].first()->Text, QStringLiteral("F1"));
    EXPECT_EQ(rows[3].first()->Column, 17 + 43);
    EXPECT_EQ(rows[4].first()->Column, 17 + 43);
    EXPECT_EQ(rows[5].first()->Text, QStringLiteral("F2"));
    EXPECT_EQ(rows[5][1]->Text, QStringLiteral("5000"));

    // The native part pastes back into a new consumer.
    clip.Native.Seek(0);
    TConsumer pasted(&options);
    ASSERT_TRUE(pasted.PasteFromClipboard(clip));
    EXPECT_EQ(pasted.GetName(), QStringLiteral("F1"));
    EXPECT_EQ(Saved(pasted), Saved(c));

    // A paste that breaks off leaves the item as it was and says so.
    ScriptedPrompts prompts;
    TClipboardStream broken;
    broken.Native.WriteString(QStringLiteral("F9"));
    broken.Native.Write(Saved(c).mid(2).left(40).constData(), 40);
    broken.Native.Seek(0);
    TConsumer kept = Known(1, 70, 50);
    kept.SetName(QStringLiteral("Marad"));
    const QByteArray before = Saved(kept);
    EXPECT_FALSE(kept.PasteFromClipboard(broken));
    EXPECT_EQ(kept.GetName(), QStringLiteral("Marad"));
    EXPECT_EQ(Saved(kept), before);
    EXPECT_EQ(prompts.Messages.size(), 1);
    Program().ProjektOptions = nullptr;
}

TEST_F(ConsumerTest, BulkChangesAssignAndSettings)
{
    TConsumer c = Known(0, 0, 0);
    c.Hydraulic.Modes[0].Volume = 55;
    // A code the consumer does not know changes nothing, not even by a
    // recalculation.
    EXPECT_FALSE(c.GeneralChange({Change(25, 1000)}, context));
    EXPECT_EQ(c.Hydraulic.Modes[0].Volume, 55);
    EXPECT_TRUE(c.GeneralChange({Change(16, 70), Change(17, 50), Change(18, 10000), Change(24, 12.5f)}, context));
    EXPECT_NEAR(c.Hydraulic.Modes[0].Volume, 428.57f, 0.01f);
    EXPECT_FLOAT_EQ(c.Hydraulic.Tube.Length, 12.5f);
    EXPECT_TRUE(c.GeneralChange({Change(20, 6), Change(21, 12), Change(22, 4200)}, context));
    EXPECT_NEAR(c.Hydraulic.Modes[1].Volume, 600, 0.01f);
    c.Flags = TConsumer::VolumeGiven;
    EXPECT_TRUE(c.GeneralChange({Change(19, 360), Change(23, 0)}, context));
    EXPECT_NEAR(c.Hydraulic.Modes[0].Power, 360 * 4200 / 3600.0 * 20, 0.1);
    EXPECT_EQ(c.Hydraulic.Modes[1].Power, 0);

    // A dialog edits a copy; OK assigns it back, Cancel drops it.
    TConsumer edited;
    edited.Assign(c);
    EXPECT_EQ(Saved(edited), Saved(c));
    EXPECT_EQ(edited.GetName(), c.GetName());
    edited.Hydraulic.Modes[0].Volume = 999;
    edited.SetName(QStringLiteral("F1 új"));
    EXPECT_NEAR(c.Hydraulic.Modes[0].Volume, 360, 0.01f);
    c.Assign(edited);
    EXPECT_EQ(c.GetName(), QStringLiteral("F1 új"));
    EXPECT_EQ(c.Hydraulic.Modes[0].Volume, 999);
    c.Assign(c);
    EXPECT_EQ(c.Hydraulic.Modes[0].Volume, 999);

    // Pasted settings: the connection points, only with "SetConnections".
    TConsumer source = Known(0, 0, 0);
    source.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("E1");
    source.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("V1");
    TStringOptionsClass none;
    EXPECT_TRUE(c.CopySettings(source, none));
    EXPECT_TRUE(c.Hydraulic.ConnectionPoint[0].Name.isEmpty());
    TStringOptionsClass connections;
    connections.SetFlag(QStringLiteral("SetConnections"), true);
    EXPECT_TRUE(c.CopySettings(source, connections));
    EXPECT_EQ(c.Hydraulic.ConnectionPoint[1].Name, QStringLiteral("V1"));
    EXPECT_FALSE(c.CopySettings(DBItem(), connections));
}

TEST_F(ConsumerTest, TheListWindowRowHasTheHydraulicColumns)
{
    std::unique_ptr<DBItem> made(CreateDBItem(FactoryType::Consumer));
    auto *c = dynamic_cast<TConsumer *>(made.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Hydraulic.Kind, KindConsumer);
    c->SetName(QStringLiteral("Kazánház"));
    ListedHeating(c->Hydraulic, 12000, 360, 70, 50);
    TListHeaderFormat format;
    LoadFromResource(format, QStringLiteral("ConsumerItemsTitle"));
    // With the column of what a presetting leaves unbalanced beside the
    // valve's throttle.
    ASSERT_EQ(format.ColumnCount(), 34);
    ASSERT_EQ(format.PositionOf(72), format.PositionOf(14) + 1);
    TListItem row;
    c->FillListItem(row, &format);
    EXPECT_EQ(row.Caption, QStringLiteral("Kazánház"));
    ASSERT_EQ(row.SubItems.size(), 33);
    const auto cell = [&](qint16 id) { return row.SubItems[format.PositionOf(id) - 1]; };
    EXPECT_EQ(cell(22), QString::fromUtf8("A—B"));
    EXPECT_EQ(cell(1), QStringLiteral("12000/-"));
    // 360 kg/h at 1000 kg/m3: 6 l/min.
    EXPECT_EQ(cell(46), QStringLiteral("6.0/-"));
    EXPECT_EQ(cell(69), QStringLiteral("70.0/50.0/-"));

    std::unique_ptr<DBItem> changer(CreateDBItem(FactoryType::HeatChanger));
    EXPECT_NE(changer, nullptr);
}

// One consumer against the starter catalogue: its flow from the catalogue
// water's specific heat, its pipe, valve and insulation sizes and its loss,
// and the setting of a presettable valve built here (the starter catalogue
// holds none).
TEST_F(ConsumerTest, AConsumerIsSizedAndSetFromTheStarterCatalogue)
{
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    StorePresettableValve(Store(), 100000);
    options.Consumer.Hydraulic.SpeedMax = 0.5f;
    options.Consumer.Hydraulic.PressureProMeterMax = 0;
    TConsumer c(&options);
    ModeData &d = c.Hydraulic.Modes[0];
    d.Medium = TMedium(); // the catalogue's water
    d.Medium.ForwardTemperature = 70;
    d.Medium.BackwardTemperature = 50;
    d.Power = 10000;
    d.AvailablePressure = 80000;
    c.Hydraulic.Tube.Type = QString::fromUtf8("Acélcső EN 10255 közepes");
    c.Hydraulic.Tube.Length = 20;
    c.Hydraulic.Isolation.Type = QString::fromUtf8("Csőhéj GEG szerinti vastagság, 0,035 W/mK");
    c.Hydraulic.Valve[0].Type = QString::fromUtf8("Gömbcsap, teljes átömlésű");
    c.Hydraulic.Valve[0].Mode = 4;
    c.Hydraulic.Valve[1].Type = QString::fromUtf8("Beszabályozó");
    c.Hydraulic.Valve[1].Mode = 0;
    ASSERT_TRUE(c.CalculateFlow(context));
    EXPECT_EQ(c.Hydraulic.CalcErrors, 0);
    // IAPWS water at 60 °C: 4182.3 J/(kg K) and 983.3 kg/m3.
    EXPECT_NEAR(d.Volume, 10000 / 4182.3 * 3600 / 20, 0.2);
    EXPECT_NEAR(d.Medium.Ro, 983.30, 0.05);
    // 0.60 m/s in DN15 is above 0.5 m/s; DN20 runs at 0.33 m/s.
    EXPECT_EQ(c.Hydraulic.Tube.RecommendedSize, QStringLiteral("DN20"));
    EXPECT_NEAR(d.Speed, d.Volume / d.Medium.Ro / 3600 / (0.0217 * 0.0217 * M_PI / 4), 1e-3);
    EXPECT_EQ(c.Hydraulic.Valve[0].RecommendedSize, QStringLiteral("DN20"));
    EXPECT_EQ(c.Hydraulic.Valve[1].RecommendedSize, QStringLiteral("DN20"));
    EXPECT_EQ(c.Hydraulic.Isolation.RecommendedSize, QStringLiteral("28x30"));
    EXPECT_FLOAT_EQ(d.TotalPressureLoss, d.TubePressureLoss + d.TrottlePressure[0]);
    // The regulating valve takes the position whose loss is nearest to what
    // is left: with kv 0.2, 0.5 and 1.0 at 0.44 m3/h those are about 471, 75
    // and 19 kPa; about 78 kPa is left, so position 2 throttles (the valve's
    // noise limit is 100 kPa here, above what it takes).
    const double q = d.Volume / d.Medium.Ro;
    const double left = d.AvailablePressure - d.TotalPressureLoss;
    double best = 0;
    QString position;
    for (const auto &[name, kv] : {std::pair{"1", 0.2}, std::pair{"2", 0.5}, std::pair{"3", 1.0}}) {
        const double loss = std::floor((q / kv) * (q / kv) * 100000 * d.Medium.Ro / 1000 + 0.5);
        if (position.isEmpty() || std::fabs(loss - left) < std::fabs(best - left)) {
            best = loss;
            position = QString::fromLatin1(name);
        }
    }
    EXPECT_EQ(d.ValvePosition[1], position);
    EXPECT_EQ(d.ValvePosition[1], QStringLiteral("2"));

    // Too little pressure left: the error bit of the heating mode.
    d.AvailablePressure = 100;
    c.CalculateFlow(context);
    EXPECT_TRUE(c.Hydraulic.CalcErrors & (1 << ErrNotEnoughPressure));
    // A pipe type the catalogue lacks: bit 0, with its name in the text.
    c.Hydraulic.Tube.Type = QStringLiteral("Nincs ilyen cső");
    c.CalculateFlow(context);
    EXPECT_TRUE(c.Hydraulic.CalcErrors & (1 << ErrTubeType));
}

// A new consumer takes the project's medium with the properties stored in
// the options (those of a new medium); its calculation brings every mode's
// medium to its mean temperature before anything else, in use or not, so
// that what the consumer holds and shows is what its flow is calculated
// with: for 90/70 °C water the catalogue's value at 80 °C, IAPWS-IF97's
// 4195.5 J/(kg K) (and 971.8 kg/m3), not the 4173 of a new medium.
TEST_F(ConsumerTest, ANewConsumersMediumHoldsTheValuesItsFlowIsCalculatedWith)
{
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    TConsumer c(&options);
    ModeData &heating = c.Hydraulic.Modes[0];
    heating.Medium = TMedium(); // the catalogue's water, as new
    heating.Medium.ForwardTemperature = 90;
    heating.Medium.BackwardTemperature = 70;
    ModeData &cooling = c.Hydraulic.Modes[1];
    cooling.Medium = TMedium();
    cooling.Medium.ForwardTemperature = 6;
    cooling.Medium.BackwardTemperature = 12;
    ASSERT_FLOAT_EQ(heating.Medium.SpecificHeat, 4173);

    // Nothing given yet: no flow, but the media are brought up to date.
    EXPECT_FALSE(c.CalculateFlow(context));
    EXPECT_NEAR(heating.Medium.SpecificHeat, 4195.5, 1.0);
    EXPECT_NEAR(heating.Medium.Ro, 971.8, 0.2);
    // 9 °C: 4196 J/(kg K) between 4195.5 at 10 °C and 4205 at 5 °C.
    EXPECT_NEAR(cooling.Medium.SpecificHeat, 4197.4, 2.0);
    const float shown = heating.Medium.SpecificHeat;

    // The first power typed: the flow is P / (c ΔT) with the c shown.
    heating.Power = 10000;
    ASSERT_TRUE(c.CalculateFlow(context));
    EXPECT_FLOAT_EQ(heating.Medium.SpecificHeat, shown);
    EXPECT_NEAR(heating.Volume, 10000.0 / shown * 3600 / 20, 1e-3);
}

// The starter catalogue's balancing valve DN15 on a consumer of 0.117 m³/h
// that has 1046 Pa to throttle: position 3 is the nearest, and the valve
// then throttles position 3's own loss, (V / kv)² bar, not the 1046 Pa; what
// is left stays unbalanced, is shown in its column and told by the checker
// with the consumer's name. The positions are the handwheel's marks, the
// loss between two of them is not taken.
TEST_F(ConsumerTest, APresettingThrottlesItsPositionsOwnLossAndTellsWhatItLeaves)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    const QString name = QString::fromUtf8("Beszabályozó szelep, kettős szabályozású");
    ValveDBItem *valve = ValveCache().Get(name);
    ASSERT_NE(valve, nullptr);
    const ValveSubType *dn15 = valve->GetSubType(valve->FindSubType(QStringLiteral("DN15")));
    ASSERT_NE(dn15, nullptr);

    // 2730 W at 70/50 °C with 4200 J/(kg K) and 1000 kg/m³: 117 kg/h.
    TConsumer c = Known(2730, 70, 50);
    c.SetName(QStringLiteral("K2"));
    ModeData &d = c.Hydraulic.Modes[0];
    d.AvailablePressure = 1046;
    c.Hydraulic.Valve[0].Type = name;
    c.Hydraulic.Valve[0].Size = QStringLiteral("DN15");
    c.Hydraulic.Valve[0].Mode = 0;
    ASSERT_TRUE(c.CalculateFlow(context));
    ASSERT_NEAR(d.Volume / d.Medium.Ro, 0.117, 1e-6);
    ASSERT_FLOAT_EQ(d.TotalPressureLoss, 0);
    const auto loss = [&](const char *position) {
        const double kv = dn15->GetPositionValue(QString::fromUtf8(position));
        EXPECT_GT(kv, 0) << position;
        return std::floor(std::pow(0.117 / kv, 2) * 100000 + 0.5);
    };
    // Position 3 loses about 719 Pa, 2,5 about 1780: 3 is the nearer.
    EXPECT_LT(std::fabs(1046 - loss("3")), std::fabs(1046 - loss("2,5")));
    EXPECT_EQ(d.ValvePosition[0], QStringLiteral("3"));
    EXPECT_FLOAT_EQ(d.TrottlePressure[0], float(loss("3")));
    const float left = float(1046 - loss("3"));
    EXPECT_FLOAT_EQ(GetPresettingImbalance(c.Hydraulic, 0), left);
    EXPECT_GT(left, 300);
    // More than a tenth of the 1046 Pa: told.
    EXPECT_TRUE(HasPresettingImbalance(c.Hydraulic, 0));
    EXPECT_EQ(c.Hydraulic.CalcErrors, 0);

    TListHeaderFormat format;
    LoadFromResource(format, QStringLiteral("ConsumerItemsTitle"));
    // What it leaves is a network's figure: the list shows it while a
    // network's results are open, in the network's mode, and not without.
    TListItem closed;
    c.FillListItem(closed, &format);
    EXPECT_TRUE(closed.SubItems[format.PositionOf(72) - 1].isEmpty());
    EXPECT_EQ(closed.SubItems[format.PositionOf(14) - 1], QString::number(int(loss("3"))) + QStringLiteral("/-"));
    ProgramHydraulicContext().NetworkOpen = true;
    ProgramHydraulicContext().StreamIndex = 0;
    TListItem row;
    c.FillListItem(row, &format);
    ProgramHydraulicContext().NetworkOpen = false;
    const QString text = QString::number(int(left));
    EXPECT_EQ(row.SubItems[format.PositionOf(72) - 1], QStringLiteral("\\red") + text);

    const QList<HydraulicErrorEntry> entries =
        ReportErrors(c.Hydraulic, ItemCode::Consumer, 0, c.GetName(), 3, -1, QString(), context);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Kind, PresettingImbalanceCheckerKind);
    EXPECT_EQ(entries[0].Name, QStringLiteral("K2"));
    EXPECT_EQ(entries[0].Caption, QStringLiteral("Heating: at setting 3 the valve throttles ") + text +
                                      QStringLiteral(" Pa less than needed, which is left unbalanced"));
    EXPECT_EQ(Languages().GetLanguageText(QStringLiteral("IDS_GLOBALERRORS+45")),
              QStringLiteral("Network\\Presetting\\Valve throttling more or less than needed"));

    // Within the tolerance nothing is told: 1046 Pa to throttle from a
    // valve whose chosen position loses 1000.
    d.TrottlePressure[0] = 1000;
    EXPECT_FALSE(HasPresettingImbalance(c.Hydraulic, 0));
    EXPECT_TRUE(ReportErrors(c.Hydraulic, ItemCode::Consumer, 0, c.GetName(), 3, -1, QString(), context).isEmpty());

    // A position that loses more than there is to throttle leaves a negative
    // figure: the valve throttles too much, told so, in the checker as in
    // the text the dialog shows.
    d.TrottlePressure[0] = 1046 + 400;
    EXPECT_FLOAT_EQ(GetPresettingImbalance(c.Hydraulic, 0), -400);
    EXPECT_TRUE(HasPresettingImbalance(c.Hydraulic, 0));
    const QString missing = QStringLiteral("Heating: at setting 3 the valve throttles 400 Pa more than needed, so much "
                                           "less pressure reaches the element");
    EXPECT_EQ(PresettingImbalanceText(c.Hydraulic, 0), missing);
    const QList<HydraulicErrorEntry> lacking =
        ReportErrors(c.Hydraulic, ItemCode::Consumer, 0, c.GetName(), 3, -1, QString(), context);
    ASSERT_EQ(lacking.size(), 1);
    EXPECT_EQ(lacking[0].Caption, missing);
}

// The dialogs of a consumer and a heat changer edit a copy, which replaces
// the item only on OK; the bulk operations reach the consumer's hydraulic
// data and the heat changer's primary side.
TEST_F(ConsumerTest, ADialogEditsACopyOfTheConsumerOrHeatChanger)
{
    bool accept = false;
    const DBItem *seen = nullptr;
    const auto dialog = [&](DBItem &item, QObject *) {
        seen = &item;
        static_cast<THydraulic *>(item.GetHydraulic())->Tube.Type = QStringLiteral("edited");
        if (auto *h = dynamic_cast<THeatChanger *>(&item))
            h->ExpansionTank.NetworkVolume = 999;
        item.SetName(QStringLiteral("edited"));
        return accept;
    };
    RegisterItemDialog(ItemCode::Consumer, dialog);
    RegisterItemDialog(ItemCode::HeatChanger, dialog);
    TConsumer consumer = Known(10000, 70, 50);
    THeatChanger changer(&options);
    changer.SetName(QStringLiteral("HCS1"));
    consumer.Hydraulic.Tube.Type.clear();
    changer.Primer.Tube.Type.clear();
    EXPECT_EQ(consumer.GetHydraulic(), &consumer.Hydraulic);
    EXPECT_EQ(changer.GetHydraulic(), &changer.Primer);
    for (DBItem *item : std::initializer_list<DBItem *>{&consumer, &changer}) {
        accept = false;
        const QString name = item->GetName();
        EXPECT_FALSE(item->Modify(nullptr));
        EXPECT_NE(seen, item);
        EXPECT_EQ(item->GetName(), name);
        EXPECT_TRUE(static_cast<THydraulic *>(item->GetHydraulic())->Tube.Type.isEmpty());
        accept = true;
        EXPECT_TRUE(item->Modify(nullptr));
        EXPECT_EQ(item->GetName(), QStringLiteral("edited"));
        EXPECT_EQ(static_cast<THydraulic *>(item->GetHydraulic())->Tube.Type, QStringLiteral("edited"));
    }
    EXPECT_FLOAT_EQ(changer.ExpansionTank.NetworkVolume, 999);
    RegisterItemDialog(ItemCode::Consumer, {});
    RegisterItemDialog(ItemCode::HeatChanger, {});
}

// The report's RTF block: the stream escapes the name once, and the item
// keeps its own name.
TEST_F(ConsumerTest, TheRtfBlockEscapesTheNameOnceAndKeepsIt)
{
    const QString name = QStringLiteral("F{1}\\a");
    TConsumer c = Known(10000, 70, 50);
    c.SetName(name);
    TPrintfStringStream rtf;
    c.WriteRTFEscaped(rtf);
    EXPECT_TRUE(rtf.Text().contains(QStringLiteral("{\\b F\\{1\\}\\\\a}"))) << qPrintable(rtf.Text());
    EXPECT_EQ(c.GetName(), name);
    THeatChanger h(&options);
    h.SetName(name);
    TPrintfStringStream changer;
    h.WriteRTFEscaped(changer);
    EXPECT_TRUE(changer.Text().contains(QStringLiteral("{\\b F\\{1\\}\\\\a}"))) << qPrintable(changer.Text());
    EXPECT_EQ(h.GetName(), name);
}
