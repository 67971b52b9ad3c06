// The heat changer: the pressure drop of its secondary passage, its
// sub-types, stored forms, XML, clipboard, list row, and its own vessel
// sized with its own secondary medium.

#include "NetworkTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/PrintfStringStream.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/TankDBItem.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/NetworkMedium.h"
#include "platform/Xml.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "reports/columns/ColumnFormat.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <memory>

using namespace networktest;

namespace {

class HeatChangerTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        RegisterHydraulicNetwork();
        context.Options = &options;
    }
    // A heat changer with user-defined media (no catalogue names) of the
    // given secondary density.
    THeatChanger Changer(float secondaryRo = 1000)
    {
        THeatChanger h(&options);
        h.SetName(QStringLiteral("HCS1"));
        for (THydraulic *side : {&h.Primer, &h.Secunder})
            for (ModeData &d : side->Modes) {
                d.Medium.MediumType.clear();
                d.Medium.Ro = 1000;
                d.Medium.SpecificHeat = 4200;
            }
        for (ModeData &d : h.Secunder.Modes)
            d.Medium.Ro = secondaryRo;
        return h;
    }
    static QByteArray ChangerBytes(THeatChanger &h)
    {
        MyMemoryStream s;
        h.Save(s, true);
        return s.Data();
    }
    TProjektOptions options;
    HydraulicCalcContext context;
};

} // namespace

// The kv relation of the secondary passage: floor(100 x (m / kv)^2 / ro +
// 0.5) Pa, with m in kg/h; the network's own loss adds to the request.
TEST_F(HeatChangerTest, TheSecondaryPassageGivesTheNetworkPressureRequest)
{
    struct Case {
        const char *What;
        int Mode;
        float Volume, Kv, Ro, NetworkLoss;
        float Drop, Request;
        qint16 Active;
    };
    // clang-format off
    const Case cases[] = {
        {"worked example",   0, 3600, 10, 1000, 20000, 12960, 32960, 1},
        {"cooling the same", 1, 3600, 10, 1000, 20000, 12960, 32960, 1},
        {"no flow",          0, 0,    10, 1000, 20000, 0,     20000, 0},
        {"no kv",            0, 3600, 0,  1000, 20000, 0,     20000, 1},
        // 100 x 250^2 / 980 = 6377.55.
        {"lighter water",    0, 2500, 10, 980,  0,     6378,  6378,  1},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        THeatChanger h = Changer(c.Ro);
        ModeData &s = h.Secunder.Modes[size_t(c.Mode)];
        s.Volume = c.Volume;
        s.TotalPressureLoss = c.NetworkLoss;
        h.Modes[size_t(c.Mode)].kv = c.Kv;
        EXPECT_TRUE(h.CalculateFlow(context));
        EXPECT_FLOAT_EQ(s.ResistsPressureLoss, c.Drop);
        EXPECT_FLOAT_EQ(h.Modes[size_t(c.Mode)].NetworkPressureRequest, c.Request);
        EXPECT_EQ(s.Active, c.Active);
        EXPECT_EQ(h.Primer.Modes[size_t(c.Mode)].Active, c.Active);
        EXPECT_EQ(h.Secunder.CalcErrors, 0);
    }
}

// A secondary density of 0 (or a missing one) is not divided by: the drop
// stays 0, the secondary side gets its medium error and the checker an
// entry; an unused mode's medium does not matter.
TEST_F(HeatChangerTest, AnUnusableSecondaryMediumGivesNoDropAndAnError)
{
    THeatChanger h = Changer(0);
    h.Secunder.Modes[0].Volume = 3600;
    h.Secunder.Modes[0].TotalPressureLoss = 20000;
    h.Modes[0].kv = 10;
    EXPECT_FALSE(h.CalculateFlow(context));
    EXPECT_EQ(h.Secunder.Modes[0].ResistsPressureLoss, 0);
    EXPECT_FLOAT_EQ(h.Modes[0].NetworkPressureRequest, 20000);
    EXPECT_TRUE(h.Secunder.CalcErrors & (1 << ErrMediumUnusable));
    QList<HydraulicErrorEntry> entries = h.ReportErrors(context);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Kind, MediumErrorCheckerKind);
    EXPECT_EQ(entries[0].ItemType, ItemCode::HeatChanger);
    EXPECT_EQ(entries[0].Name, QStringLiteral("HCS1"));

    // The density back: no error.
    for (ModeData &d : h.Secunder.Modes)
        d.Medium.Ro = 1000;
    EXPECT_TRUE(h.CalculateFlow(context));
    EXPECT_FALSE(h.Secunder.CalcErrors & (1 << ErrMediumUnusable));
    EXPECT_TRUE(h.ReportErrors(context).isEmpty());
    EXPECT_FLOAT_EQ(h.Secunder.Modes[0].ResistsPressureLoss, 12960);

    // An active primary side needs its medium too; a heating cartridge has
    // none that counts.
    h.Primer.Modes[0].Medium.SpecificHeat = 0;
    EXPECT_FALSE(h.CalculateFlow(context));
    EXPECT_TRUE(h.Primer.CalcErrors & (1 << ErrMediumUnusable));
    h.SubType = THeatChanger::HeatingCartridge;
    EXPECT_TRUE(h.CalculateFlow(context));
    EXPECT_FALSE(h.Primer.CalcErrors & (1 << ErrMediumUnusable));
}

TEST_F(HeatChangerTest, TheRecordRoundTripsAndOldVersionsRead)
{
    THeatChanger h = Changer();
    h.SubType = THeatChanger::MixingValve1;
    h.Modes[0] = {10, 32960};
    h.Modes[1] = {6.5f, 1200};
    h.Primer.Modes[0].Power = 25000;
    h.Primer.Tube.Type = QStringLiteral("Cső");
    h.Secunder.ConnectionPoint[0].Name = QStringLiteral("S1");
    h.Secunder.Modes[0].Volume = 3600;
    h.ExpansionTank.Type = QString::fromUtf8("Zárt tágulási tartály");
    h.ExpansionTank.NetworkVolume = 350;
    h.ExpansionTank.Size = QStringLiteral("50 l");
    h.ExpansionTank.ErrorBits = ExpansionVesselSizing::TankTooWeak;
    const QByteArray bytes = ChangerBytes(h);
    MyMemoryStream stream(bytes);
    qint16 version = 0;
    StreamReadShort(stream, version);
    EXPECT_EQ(version, 54);
    THeatChanger back;
    ASSERT_TRUE(back.Load(stream, version));
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(back.SubType, THeatChanger::MixingValve1);
    EXPECT_EQ(back.Modes, h.Modes);
    EXPECT_EQ(back.Primer, h.Primer);
    EXPECT_EQ(back.Secunder, h.Secunder);
    EXPECT_EQ(back.ExpansionTank, h.ExpansionTank);
    EXPECT_EQ(ChangerBytes(back), bytes);
    // Version 0 is the current one.
    MyMemoryStream again(bytes.mid(2));
    THeatChanger current;
    ASSERT_TRUE(current.Load(again, 0));
    EXPECT_EQ(ChangerBytes(current), bytes);

    // Versions 50 and 52, by hand: both sides in old hydraulic records
    // right after their empty chunks, the tank in chunk 4 with old strings
    // and bytes a later version would add, no cooling chunk.
    for (const auto &[v, prefix] : {std::pair{qint16(50), true}, std::pair{qint16(52), false}}) {
        SCOPED_TRACE(v);
        RecordBytes primer, secunder;
        OldMainChunk(primer, prefix);
        OldMainChunk(secunder, prefix);
        RecordBytes e;
        e.RawShort(v);
        e.Short(THeatChanger::HeatingCartridge).Float(8).Float(15000).Chunk(1);
        e.Followed(2, primer.End()).Followed(3, secunder.End());
        e.Short(TankClosed).Text("Z\xE1rt").Text("").Text("35 l").Float(300).Float(20).Float(320).Short(1);
        for (float f : {90.0f, 10.0f, 1.1f, 4.0f, 12.8f, 8.0f, 1.5f, 10.0f, 3.0f, 1.8f, 30.1f})
            e.Float(f);
        e.Short(ExpansionVesselSizing::FillingTooHigh).Short(99).Chunk(4).Short(5).Chunk(11);
        MyMemoryStream old(e.EndItem());
        StreamReadShort(old, version);
        THeatChanger read(&options);
        ASSERT_TRUE(read.Load(old, version));
        EXPECT_EQ(old.Position(), old.Size());
        EXPECT_EQ(read.SubType, THeatChanger::HeatingCartridge);
        EXPECT_FLOAT_EQ(read.Modes[0].kv, 8);
        EXPECT_FLOAT_EQ(read.Modes[0].NetworkPressureRequest, 15000);
        EXPECT_EQ(read.Modes[1], THeatChanger::ModeValues());
        for (const THydraulic *side : {&read.Primer, &read.Secunder}) {
            EXPECT_EQ(side->Tube.Type, QStringLiteral("Cso"));
            EXPECT_FLOAT_EQ(side->Modes[0].Power, 5000);
        }
        const TExpansionTank &t = read.ExpansionTank;
        EXPECT_EQ(t.BuildType, TankClosed);
        EXPECT_EQ(t.Type, QString::fromUtf8("Zárt"));
        EXPECT_TRUE(t.Size.isEmpty());
        EXPECT_EQ(t.RecommendedSize, QStringLiteral("35 l"));
        EXPECT_FLOAT_EQ(t.SumVolume, 320);
        EXPECT_TRUE(t.CalculateExpansionCoefficient);
        EXPECT_FLOAT_EQ(t.TemperatureMax, 90);
        EXPECT_FLOAT_EQ(t.CalculatedVolume, 30.1f);
        EXPECT_EQ(t.ErrorBits, ExpansionVesselSizing::FillingTooHigh);
    }

    // Versions outside 50 to 54 are refused with the class named.
    for (qint16 wrong : {qint16(49), qint16(55)}) {
        ScriptedPrompts prompts;
        MyMemoryStream any(Hex("0000"));
        THeatChanger refused;
        EXPECT_FALSE(refused.Load(any, wrong));
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[HeatChanger]")));
    }
    // A record cut inside the secondary side is a read error.
    MyMemoryStream cut(bytes.left(bytes.size() * 2 / 3));
    StreamReadShort(cut, version);
    THeatChanger broken;
    EXPECT_THROW(broken.Load(cut, version), Exception);
}

TEST_F(HeatChangerTest, TheXmlHoldsOneHydraulicPerSide)
{
    THeatChanger h = Changer();
    h.SubType = THeatChanger::HeatingCartridge;
    h.Modes[0] = {10, 32960};
    h.Modes[1] = {4, 900};
    h.Primer.ConnectionPoint[0].Name = QStringLiteral("P1");
    h.Primer.Modes[0].Power = 30000;
    h.Secunder.ConnectionPoint[1].Name = QStringLiteral("S2");
    h.Secunder.Modes[0].Volume = 3600;
    h.ExpansionTank.NetworkVolume = 420;
    h.ExpansionTank.Size = QStringLiteral("80 l");
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    h.WriteXML(doc.DocumentElement(), QStringLiteral("Hőcserélők"));
    const XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32HeatChanger"));
    ASSERT_TRUE(node);
    QStringList names;
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement())
        names << child.Name();
    EXPECT_EQ(names, (QStringList{"ItemHeader", "SubType", "Heating", "Cooling", "Primer", "Secunder",
                                  "ExpansionTank"}));
    for (const char *side : {"Primer", "Secunder"}) {
        const XmlNode s = node.ChildElement(QString::fromLatin1(side));
        EXPECT_EQ(s.ChildElements().size(), 1) << side;
        EXPECT_TRUE(s.ChildElement(QStringLiteral("Hydraulic"))) << side;
    }

    THeatChanger read(&options);
    QString path;
    DBItem &item = read;
    EXPECT_TRUE(item.ReadXML(node, path));
    EXPECT_EQ(read.GetName(), QStringLiteral("HCS1"));
    EXPECT_EQ(read.SubType, THeatChanger::HeatingCartridge);
    EXPECT_EQ(read.Modes, h.Modes);
    EXPECT_EQ(read.Primer.ConnectionPoint[0].Name, QStringLiteral("P1"));
    EXPECT_FLOAT_EQ(read.Primer.Modes[0].Power, 30000);
    EXPECT_EQ(read.Secunder.ConnectionPoint[1].Name, QStringLiteral("S2"));
    EXPECT_FLOAT_EQ(read.Secunder.Modes[0].Volume, 3600);
    EXPECT_FLOAT_EQ(read.ExpansionTank.NetworkVolume, 420);
    EXPECT_EQ(read.ExpansionTank.Size, QStringLiteral("80 l"));
}

// The secondary side, its drop and the tank go to every clipboard part;
// a mixing valve has no tank of its own and a cartridge no primary data.
TEST_F(HeatChangerTest, TheClipboardFollowsTheSubType)
{
    Program().ProjektOptions = &options;
    const auto copy = [&](THeatChanger &h, TClipboardStream &clip) {
        h.Secunder.Modes[0].Volume = 3600;
        h.Secunder.Modes[0].TotalPressureLoss = 20000;
        h.Modes[0].kv = 10;
        h.Primer.Modes[0].Power = 40000;
        h.Primer.Modes[0].Volume = 1720;
        h.ExpansionTank.NetworkVolume = 300;
        EXPECT_TRUE(h.CopyToClipboard(clip, nullptr));
    };
    const auto columnsOfRow = [](const TClipboardStream &clip, int row) {
        QList<qint16> columns;
        for (const TClipboardExcelCell &cell : clip.Cells)
            if (cell.Row == row)
                columns << cell.Column;
        std::sort(columns.begin(), columns.end());
        return columns;
    };

    THeatChanger exchanger = Changer();
    TClipboardStream clip;
    copy(exchanger, clip);
    const QString text = clip.TextPart.Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("HCS1\r\nPrimer:\r\n: 40000 W\r\nm: 1720.0 kg/h\r\n"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Szekunder:\r\n"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("dpHcs: 12960 Pa\r\nIgeny: 32960 Pa\r\n"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Tartaly adatok:")));
    EXPECT_TRUE(clip.RtfPart.Text().contains(QStringLiteral("{\\b Igeny:\\tab 32960\\tab Pa}\\par ")));
    EXPECT_EQ(clip.XmlParent.ChildElements().size(), 1);
    // Title rows 0 and 1, the data row 2: name, secondary cells, the tank
    // from column 18, the primary power at 31 and the primary data on.
    const QList<qint16> data = columnsOfRow(clip, 2);
    EXPECT_EQ(data.first(), 0);
    // An open vessel's row leaves out its pressures; 28 is the needed volume.
    EXPECT_TRUE(data.contains(18));
    EXPECT_TRUE(data.contains(28));
    EXPECT_FALSE(data.contains(30));
    EXPECT_TRUE(data.contains(31));
    EXPECT_TRUE(data.contains(32));
    EXPECT_TRUE(data.contains(39));
    EXPECT_EQ(columnsOfRow(clip, 0).mid(0, 5), (QList<qint16>{0, 1, 7, 18, 31}));
    for (const TClipboardExcelCell &cell : clip.Cells) {
        if (cell.Row == 2 && cell.Column == 17) {
            EXPECT_EQ(cell.Text, QStringLiteral("32960"));
        }
    }

    THeatChanger valve = Changer();
    valve.SetName(QStringLiteral("KSZ"));
    valve.SubType = THeatChanger::MixingValve2;
    TClipboardStream valveClip;
    copy(valve, valveClip);
    EXPECT_FLOAT_EQ(valve.GetMixingVolume(), 300);
    EXPECT_EQ(exchanger.GetMixingVolume(), 0);
    EXPECT_FALSE(valveClip.TextPart.Text().contains(QStringLiteral("Tartaly adatok:")));
    const QList<qint16> valveRow = columnsOfRow(valveClip, 2);
    EXPECT_FALSE(valveRow.contains(18));
    EXPECT_TRUE(valveRow.contains(39));

    THeatChanger cartridge = Changer();
    cartridge.SubType = THeatChanger::HeatingCartridge;
    TClipboardStream cartridgeClip;
    copy(cartridge, cartridgeClip);
    const QString cartridgeText = cartridgeClip.TextPart.Text();
    EXPECT_TRUE(cartridgeText.startsWith(QStringLiteral("HCS1\r\nPrimer:\r\n: 40000 W\r\nm: 0.0 kg/h\r\nSzekunder:")))
        << qPrintable(cartridgeText);
    EXPECT_TRUE(cartridgeText.contains(QStringLiteral("Tartaly adatok:")));
    const QList<qint16> cartridgeRow = columnsOfRow(cartridgeClip, 2);
    EXPECT_TRUE(cartridgeRow.contains(18));
    EXPECT_EQ(cartridgeRow.last(), 31);

    // The native part pastes back; a broken one leaves the item unchanged.
    clip.Native.Seek(0);
    THeatChanger pasted(&options);
    ASSERT_TRUE(pasted.PasteFromClipboard(clip));
    EXPECT_EQ(ChangerBytes(pasted), ChangerBytes(exchanger));
    ScriptedPrompts prompts;
    TClipboardStream broken;
    broken.Native.WriteString(QStringLiteral("H9"));
    const QByteArray whole = ChangerBytes(exchanger).mid(2);
    broken.Native.Write(whole.constData(), whole.size() - 30);
    broken.Native.Seek(0);
    THeatChanger kept = Changer();
    kept.SetName(QStringLiteral("Marad"));
    const QByteArray before = ChangerBytes(kept);
    EXPECT_FALSE(kept.PasteFromClipboard(broken));
    EXPECT_EQ(kept.GetName(), QStringLiteral("Marad"));
    EXPECT_EQ(ChangerBytes(kept), before);
    EXPECT_EQ(prompts.Messages.size(), 1);
    Program().ProjektOptions = nullptr;
}

TEST_F(HeatChangerTest, TheListRowShowsThePrimarySide)
{
    std::unique_ptr<DBItem> made(CreateDBItem(FactoryType::HeatChanger));
    auto *h = dynamic_cast<THeatChanger *>(made.get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Primer.Kind, KindHeatChangerPrimary);
    EXPECT_EQ(h->Secunder.Kind, KindHeatChangerSecondary);
    h->SetName(QStringLiteral("HCS1"));
    ListedHeating(h->Primer, 40000, 1800, 90, 70);
    TListHeaderFormat format;
    LoadFromResource(format, QStringLiteral("HeatChangerItemsTitle"));
    ASSERT_EQ(format.ColumnCount(), 32);
    const auto fill = [&] {
        TListItem row;
        h->FillListItem(row, &format);
        return row;
    };
    TListItem row = fill();
    EXPECT_EQ(row.Caption, QStringLiteral("HCS1"));
    ASSERT_EQ(row.SubItems.size(), 31);
    const auto cell = [&](const TListItem &r, qint16 id) { return r.SubItems[format.PositionOf(id) - 1]; };
    EXPECT_EQ(cell(row, 1), QStringLiteral("40000/-"));
    EXPECT_EQ(cell(row, 22), QString::fromUtf8("A—B"));
    // 1800 kg/h at 1000 kg/m3: 30 l/min.
    EXPECT_EQ(cell(row, 46), QStringLiteral("30.0/-"));

    // A heating cartridge: only the name and the power.
    h->SubType = THeatChanger::HeatingCartridge;
    row = fill();
    for (int k = 0; k < format.ColumnCount(); ++k) {
        const qint16 id = format.GetColumn(k)->ID;
        if (id == 0 || id == 1)
            continue;
        EXPECT_TRUE(cell(row, id).isEmpty()) << id;
    }
    EXPECT_EQ(cell(row, 1), QStringLiteral("40000/-"));
}

// A dialog edits a copy. The copy's vessel is sized with the copy's own
// secondary medium, also after the original has gone: the vessel holds no
// link to any medium.
TEST_F(HeatChangerTest, ACopyIsSizedWithItsOwnSecondaryMedium)
{
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    InstallCatalogueMediumLookup();
    auto original = std::make_unique<THeatChanger>(&options);
    original->SetName(QStringLiteral("HCS1"));
    TMedium &water = original->Secunder.Modes[0].Medium;
    water = TMedium(); // the catalogue's water
    water.ForwardTemperature = 70;
    water.BackwardTemperature = 50;
    TExpansionTank &tank = original->ExpansionTank;
    tank.BuildType = TankClosed;
    tank.Type = QString::fromUtf8("Zárt tágulási tartály");
    tank.NetworkVolume = 1000;
    tank.TemperatureMax = 100;
    tank.TemperatureMin = 0;
    tank.InitialPressure = 1.5f;
    original->CalculateFlow(context);
    // IAPWS-IF97 at 0.3 MPa, 100 and 0 °C: 958.4473 and 999.9454 kg/m3.
    const double coefficient = 200 * 1.1 * (999.9454 - 958.4473) / (999.9454 + 958.4473);
    EXPECT_NEAR(tank.ExpansionCoefficient, coefficient, 0.002);
    EXPECT_EQ(tank.RecommendedSize, QStringLiteral("80 l"));
    EXPECT_NEAR(water.Ro, 983.2972, 0.02);

    THeatChanger edited;
    edited.Assign(*original);
    EXPECT_EQ(ChangerBytes(edited), ChangerBytes(*original));
    // The copy's secondary water becomes a user medium whose coefficient is
    // given: only the copy's vessel follows it.
    TMedium &own = edited.Secunder.Modes[0].Medium;
    own.MediumType.clear();
    own.Ro = 990;
    edited.ExpansionTank.ExpansionCoefficient = 2;
    original.reset();
    EXPECT_TRUE(edited.CalculateFlow(context));
    EXPECT_FLOAT_EQ(edited.ExpansionTank.ExpansionCoefficient, 2);
    EXPECT_FLOAT_EQ(edited.ExpansionTank.ExpansionVolume, 20);
    EXPECT_FLOAT_EQ(own.Ro, 990);

    // Assigned back on OK, the item takes the copy's vessel and medium.
    THeatChanger item(&options);
    item.Assign(edited);
    item.CalculateFlow(context);
    EXPECT_EQ(item.ExpansionTank, edited.ExpansionTank);
    EXPECT_EQ(item.Secunder, edited.Secunder);
}

// The bill of materials: the primary pipe (none for a heating cartridge) and
// the vessel of the chosen or recommended size (none for a mixing valve);
// two changers with the same vessel give one line of 2. The item's
// hydraulic data, for the bulk operations, is the primary side.
TEST_F(HeatChangerTest, TheBillHoldsThePrimaryPipeAndTheOwnVessel)
{
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    THeatChanger h = Changer();
    h.Primer.Tube.Type = QString::fromUtf8("Acélcső EN 10255 közepes");
    h.Primer.Tube.Size = QStringLiteral("DN20");
    h.Primer.Tube.Length = 12;
    h.ExpansionTank.BuildType = TankClosed;
    h.ExpansionTank.Type = QString::fromUtf8("Zárt tágulási tartály");
    h.ExpansionTank.RecommendedSize = QStringLiteral("80 l");
    EXPECT_EQ(h.GetHydraulic(), &h.Primer);

    const auto lines = [](const TUsedMaterial &bill) {
        QMap<QString, float> quantities;
        for (const TUsedMaterialItem &line : bill.Items)
            quantities[line.Name] += line.Quantity;
        return quantities;
    };
    const QString vessel = QString::fromUtf8("Zárt tágulási tartály 80 l");
    TUsedMaterial bill;
    h.CollectUsedMaterials(bill);
    QMap<QString, float> got = lines(bill);
    EXPECT_EQ(got.value(vessel), 1);
    ASSERT_EQ(got.size(), 2) << qPrintable(QStringList(got.keys()).join(QLatin1Char('|')));
    for (const TUsedMaterialItem &line : bill.Items) {
        if (line.Name == vessel) {
            EXPECT_EQ(line.Type, DeviceDBType::Tank);
            EXPECT_EQ(line.CatalogueName, h.ExpansionTank.Type);
        } else {
            EXPECT_FLOAT_EQ(line.Quantity, 12);
        }
    }
    h.ExpansionTank.Size = QStringLiteral("100 l");
    h.CollectUsedMaterials(bill);
    h.CollectUsedMaterials(bill);
    got = lines(bill);
    EXPECT_EQ(got.value(QString::fromUtf8("Zárt tágulási tartály 100 l")), 2);
    EXPECT_EQ(got.value(vessel), 1);

    TUsedMaterial cartridge;
    h.SubType = THeatChanger::HeatingCartridge;
    h.CollectUsedMaterials(cartridge);
    EXPECT_EQ(lines(cartridge).keys(), QStringList{QString::fromUtf8("Zárt tágulási tartály 100 l")});
    TUsedMaterial valve;
    h.SubType = THeatChanger::MixingValve1;
    h.CollectUsedMaterials(valve);
    EXPECT_EQ(lines(valve).size(), 1);
    EXPECT_FALSE(lines(valve).contains(QString::fromUtf8("Zárt tágulási tartály 100 l")));
    // A vessel type the catalogue lacks adds nothing.
    h.SubType = THeatChanger::HeatExchanger;
    h.ExpansionTank.Type = QStringLiteral("Nincs ilyen");
    TUsedMaterial unknown;
    h.CollectUsedMaterials(unknown);
    EXPECT_EQ(lines(unknown).size(), 1);
}
