// Floor-heating circuits: their stream, XML and clipboard forms, and their
// calculation against worked values (branch counts, trunk multipliers,
// register volumes and lengths, Tichelmann lengths, flows, temperatures and
// the register kv).

#include "FloorHeatingTestRooms.h"

#include "hydraulics/network/NetworkTestProject.h"

#include "core/CheckerItems.h"
#include "core/ClipboardStream.h"
#include "core/LanguageFiles.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/Exception.h"
#include "core/ListHeaderFormat.h"
#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "hydraulics/emitters/FloorHeatingRooms.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/NetworkMedium.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"

#include <cmath>
#include <map>
#include <numbers>

namespace {

using namespace networktest;
using fhtest::FakeRooms;

class FloorHeatingRoundTest : public ElementFixture {
protected:
    void SetUp() override
    {
        ElementFixture::SetUp();
        RegisterFloorHeatingRounds();
        previous = SetFloorHeatingRooms(&rooms);
        context.Options = &options;
        // A floor system of 16 to 25 mm connections.
        StoreWallSystem(QStringLiteral("Padló"), 0, 0, 0, 0, false);
    }
    void TearDown() override { SetFloorHeatingRooms(previous); }

    // A wall-heating system with registers: pipe distance 100 mm, register
    // pipe 10 mm, trunk 20 mm, the length factor F; the two zetas given.
    void StoreWallSystem(const QString &name, float zetaR, float zetaT, float F = 2, float trunk = 20,
                         bool wall = true, qint16 tubeDMin = 14)
    {
        FloorHeatDBItem item(name, QStringLiteral("Fal"));
        item.Flags = wall ? FloorHeatDBItem::WallHeatingFlag : 0;
        item.Distances.push_back({100, QString()});
        FloorHeatSurfaceType s;
        s.HeatResist = 0.05f;
        s.Count = 1;
        s.LineSteep[0] = 5;
        s.Exponent[0] = 1;
        s.SurfaceTempFactor[0] = 1;
        item.Surfaces.push_back(s);
        item.RegisterTubeD = 10;
        item.RegisterTubeRoughness = 0.007f;
        item.RegisterZeta = zetaR;
        item.ThroughZeta = zetaT;
        item.TrunkTubed = trunk;
        item.TrunkdpFactor = 0.66f;
        item.RegisterLengthFactor = F;
        item.TubeDMin = tubeDMin;
        item.TubeDMax = 20;
        item.Store(Store());
    }
    // A room field with its outputs given.
    FloorHeatingField &AddRoomField(qint32 roomID, qint16 fieldID, const QString &type, float area, float power,
                                    bool wall = false)
    {
        FakeRooms::Entry &room = rooms.Rooms[roomID];
        room.Name = QStringLiteral("Szoba %1").arg(roomID);
        FloorHeatingField f;
        f.Type = type;
        f.FieldID = fieldID;
        f.A = area;
        f.R = 0.05f;
        f.Distance = 100;
        f.Heating.Power = power;
        f.IsWallHeating = wall ? 1 : 0;
        if (wall) {
            f.TableSizex = 1.0f;
            f.TableSizey = 0.5f;
        }
        room.Fields.push_back(f);
        return room.Fields.back();
    }
    static FloorHeatingRoundField CircuitField(qint32 roomID, qint16 fieldID, float area, bool wall = false)
    {
        FloorHeatingRoundField f;
        f.RoomID = roomID;
        f.FieldID = fieldID;
        f.Area = area;
        if (wall) {
            f.IsWallHeating = FloorHeatingRoundField::WallField;
            f.x = 1.0f;
            f.y = 0.5f;
            f.NumOfRegisters = 1;
            f.RegisterOriginalLength = 10;
        }
        return f;
    }
    FloorHeatingRound Round()
    {
        FloorHeatingRound r(&options);
        r.SetName(QStringLiteral("K1"));
        for (ModeData &d : r.Hydraulic.Modes)
            d.Medium = TestWater(40, 30);
        return r;
    }
    static QByteArray Saved(FloorHeatingRound &r)
    {
        MyMemoryStream s;
        r.Save(s, true);
        return s.Data();
    }

    FakeRooms rooms;
    FloorHeatingRoomSource *previous = nullptr;
    HydraulicCalcContext context;
};

qint16 ShortAt(const QByteArray &b, qsizetype at)
{
    return qint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

TEST_F(FloorHeatingRoundTest, ANewCircuitSavesItsChunksInOrder)
{
    FloorHeatingRound r = Round();
    const QByteArray bytes = Saved(r);
    MyMemoryStream h;
    r.Hydraulic.WriteToStream(h);
    EXPECT_EQ(ShortAt(bytes, 0), 58);
    EXPECT_EQ(ShortAt(bytes, 2), 1);
    EXPECT_EQ(ShortAt(bytes, 4), 6);
    EXPECT_EQ(ShortAt(bytes, 12), 4);
    EXPECT_EQ(ShortAt(bytes, 14), 4);
    EXPECT_EQ(ShortAt(bytes, 20), 3);
    EXPECT_EQ(ShortAt(bytes, 22), 0);
    EXPECT_EQ(bytes.mid(24, h.Size()), h.Data());
    ASSERT_EQ(bytes.size(), 24 + h.Size() + 2);
    EXPECT_EQ(ShortAt(bytes, bytes.size() - 2), 0);

    // With a ZEZI text its chunk follows the hydraulic data.
    r.SetPLID(QStringLiteral("Z-1"));
    const QByteArray withZezi = Saved(r);
    EXPECT_EQ(ShortAt(withZezi, 24 + h.Size()), 5);
}

TEST_F(FloorHeatingRoundTest, FieldsAndHydraulicsRoundTripThroughTheStream)
{
    FloorHeatingRound r = Round();
    r.RoundModeFlags = FloorHeatingRound::SerialMode;
    r.OneRegisterVolume = 33;
    r.Fields.push_back(CircuitField(3, 0, 5.5f));
    FloorHeatingRoundField wall = CircuitField(40000, 2, 2.0f, true);
    wall.SizeName = QStringLiteral("1000*500");
    wall.SerialTubeType = QStringLiteral("Cső");
    wall.SerialTubeSize = QStringLiteral("DN20");
    wall.SerialTubeLength = 1.5f;
    wall.Usage = 3;
    wall.ForwardTemperatureInRound = {40, 16};
    wall.BackwardTemperatureInRound = {30, 19};
    r.Fields.push_back(wall);
    const QByteArray bytes = Saved(r);
    for (qint16 version : {qint16(0), qint16(58)}) {
        MyMemoryStream s;
        s.Write(bytes.constData() + 2, bytes.size() - 2);
        s.Seek(0);
        FloorHeatingRound read(&options);
        ASSERT_TRUE(read.Load(s, version));
        EXPECT_EQ(Saved(read), bytes);
        ASSERT_EQ(read.Fields.size(), 2u);
        EXPECT_EQ(read.Fields[1].RoomID, 40000);
        EXPECT_EQ(read.Fields[1].SerialTubeType, QStringLiteral("Cső"));
    }
    ScriptedPrompts prompts;
    for (qint16 version : {qint16(49), qint16(59)}) {
        MyMemoryStream s;
        s.Write(bytes.constData() + 2, bytes.size() - 2);
        s.Seek(0);
        FloorHeatingRound read(&options);
        EXPECT_FALSE(read.Load(s, version));
    }
    EXPECT_EQ(prompts.Messages.size(), 2);
}

TEST_F(FloorHeatingRoundTest, OldFieldRecords)
{
    // Version 55: a wall field whose registers do not fill its area gets
    // them counted from it.
    struct Case {
        float Area;
        qint16 Registers;
    };
    for (const Case c : {Case{4.0f, 4}, Case{3.05f, 3}}) {
        MyMemoryStream s;
        StreamWriteInt(s, 7);
        StreamWriteShort(s, 1);
        StreamWriteFloat(s, c.Area);
        StreamWriteFloat(s, 40);
        StreamWriteFloat(s, 30);
        StreamWriteShort(s, 1);
        StreamWriteFloat(s, 1.0f);
        StreamWriteFloat(s, 0.5f);
        StreamWriteShort(s, 3);
        for (float v : {10.0f, 0.0f})
            StreamWriteFloat(s, v);
        StreamWriteShort(s, 1);
        for (float v : {0.0f, 0.0f, 0.0f})
            StreamWriteFloat(s, v);
        StreamWriteShort(s, 2);
        s.WriteString(QStringLiteral("1000*500"));
        s.Seek(0);
        FloorHeatingRoundField f;
        f.Load(s, 55);
        EXPECT_EQ(f.NumOfRegisters, c.Registers) << c.Area;
        EXPECT_EQ(s.Position(), s.Size());
    }
    // Version 53 names the room by a date; version 50 has no wall data.
    {
        MyMemoryStream s;
        s.WriteString(QStringLiteral("11.01.1901"));
        StreamWriteShort(s, 0);
        for (float v : {2.0f, 40.0f, 30.0f})
            StreamWriteFloat(s, v);
        s.Seek(0);
        FloorHeatingRoundField f;
        f.Load(s, 50);
        EXPECT_EQ(f.RoomID, 10);
        EXPECT_EQ(f.IsWallHeating, 0);
        EXPECT_EQ(f.Usage, 1);
        EXPECT_EQ(f.NumOfSerialTables, 1);
        EXPECT_EQ(f.SizeName, QStringLiteral("0*0"));
    }
}

TEST_F(FloorHeatingRoundTest, XmlCarriesWhatTheFieldUses)
{
    FloorHeatingRound r = Round();
    r.RoundModeFlags = 5;
    r.Area = 7.5f;
    FloorHeatingRoundField floor = CircuitField(40000, 1, 5.5f);
    floor.Usage = 0;
    r.Fields.push_back(floor);
    FloorHeatingRoundField wall = CircuitField(8, 2, 2.0f, true);
    wall.SizeName = QStringLiteral("1000*500");
    wall.TichelmannLength = 1.25f;
    wall.ForwardTemperatureInRound[0] = 40;
    r.Fields.push_back(wall);

    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    r.WriteXML(doc.DocumentElement(), QStringLiteral("Körök"));
    XmlNode node = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32FloorHeatingRound"));
    ASSERT_TRUE(node);
    XmlNode first = node.ChildElement(QStringLiteral("FloorHeatingRoundField"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first.ChildElement(QStringLiteral("x")));
    EXPECT_FALSE(first.ChildElement(QStringLiteral("SizeName")));
    EXPECT_FALSE(first.ChildElement(QStringLiteral("TichelmannLength")));
    EXPECT_FALSE(first.ChildElement(QStringLiteral("Heating")));
    EXPECT_FALSE(first.ChildElement(QStringLiteral("Cooling")));

    FloorHeatingRound read(&options);
    QString path;
    ASSERT_TRUE(read.ReadXML(node, path));
    EXPECT_EQ(read.GetName(), QStringLiteral("K1"));
    EXPECT_EQ(read.RoundModeFlags, 5);
    EXPECT_FLOAT_EQ(read.Area, 7.5f);
    ASSERT_EQ(read.Fields.size(), 2u);
    EXPECT_EQ(read.Fields[0].RoomID, 40000);
    EXPECT_EQ(read.Fields[1].SizeName, QStringLiteral("1000*500"));
    EXPECT_FLOAT_EQ(read.Fields[1].TichelmannLength, 1.25f);
    EXPECT_FLOAT_EQ(read.Fields[1].ForwardTemperatureInRound[0], 40);
    // Every circuit field comes back as it was written.
    for (size_t k = 0; k < 2; ++k) {
        MyMemoryStream written, reread;
        r.Fields[k].Save(written);
        read.Fields[k].Save(reread);
        EXPECT_EQ(reread.Data(), written.Data()) << k;
    }
    EXPECT_FLOAT_EQ(read.OneRegisterVolume, r.OneRegisterVolume);
}

TEST_F(FloorHeatingRoundTest, TheClipboardCarriesTheCircuitAndPastesBack)
{
    AddRoomField(1, 0, QStringLiteral("Padló"), 10, 800);
    FloorHeatingRound r = Round();
    r.Fields.push_back(CircuitField(1, 0, 10));
    Program().ProjektOptions = &options;
    TClipboardStream clip;
    ASSERT_TRUE(r.CopyToClipboard(clip, nullptr));
    EXPECT_TRUE(clip.TextPart.Text().startsWith(QStringLiteral("K1\r\n")));
    EXPECT_EQ(clip.XmlParent.ChildElements().size(), 1);
    EXPECT_FALSE(clip.Cells.empty());
    clip.Native.Seek(0);
    FloorHeatingRound pasted(&options);
    EXPECT_TRUE(pasted.PasteFromClipboard(clip));
    EXPECT_EQ(pasted.GetName(), QStringLiteral("K1"));
    EXPECT_EQ(Saved(pasted), Saved(r));
    Program().ProjektOptions = nullptr;
}

TEST_F(FloorHeatingRoundTest, TheRtfCopyHeadsTheFieldRowsInBothLanguages)
{
    AddRoomField(1, 0, QStringLiteral("Padló"), 10, 800);
    FloorHeatingRound r = Round();
    r.Fields.push_back(CircuitField(1, 0, 10));
    Program().ProjektOptions = &options;
    for (const char *file : {"Magyar.xml", "English.xml"}) {
        XmlDocument document;
        bool compressed = false;
        ASSERT_TRUE(LoadLanguageFile(document, QStringLiteral(KV_RESOURCES "/languages/") + QLatin1String(file),
                                     compressed));
        TLanguage language;
        ASSERT_TRUE(language.ReadXML(document.DocumentElement()));
        language.UserInterface = true;
        Languages().ClearLanguages();
        Languages().AddLanguage(language);
        Languages().SelectLanguage(language.Name);
        Languages().SelectSecondLanguage(language.Name);
        const QString roomHead = Languages().GetLanguageText(QStringLiteral("IDS_FLOORHEATINGROUNDBIFFTITLE+7"));
        ASSERT_FALSE(roomHead.isEmpty()) << file;
        ASSERT_NE(roomHead, QStringLiteral("IDS_FLOORHEATINGROUNDBIFFTITLE+7")) << file;

        TClipboardStream clip;
        ASSERT_TRUE(r.CopyToClipboard(clip, nullptr));
        const QByteArray rtf = clip.RtfPart.Data();
        // The head row: repeated on each page, the columns' captions of the
        // language (as the stream writes text), no marker left; then the
        // field's row under it.
        const qsizetype head = rtf.indexOf("\\trhdr \\cellx1891");
        ASSERT_GE(head, 0) << file;
        const qsizetype field = rtf.indexOf("Szoba 1\\cell", head);
        EXPECT_GT(field, head) << file;
        EXPECT_FALSE(rtf.contains("#IDS_")) << file;
        for (int n : {7, 8, 9, 10, 11, 13, 14, 15, 16}) {
            TPrintfStringStream caption;
            caption.WriteText(
                Languages().GetLanguageText(QStringLiteral("IDS_FLOORHEATINGROUNDBIFFTITLE+") + QString::number(n)));
            const qsizetype at = rtf.indexOf(caption.Data(), head);
            EXPECT_TRUE(at > head && at < field) << file << " caption " << n;
        }
        // The field's row has its own row definition, not the head's.
        const qsizetype rowStart = rtf.lastIndexOf("\\trowd", field);
        EXPECT_GT(rowStart, head) << file;
        EXPECT_FALSE(rtf.mid(rowStart, field - rowStart).contains("\\trhdr")) << file;
    }
    Program().ProjektOptions = nullptr;
}

// dp(zeta = 1) - dp(zeta = 0) = rho / 2 v² of the speed that zeta acts on.
double SpeedFromZetaStep(double withZeta, double without, double rho)
{
    return std::sqrt(2 * (withZeta - without) / rho);
}

TEST_F(FloorHeatingRoundTest, BranchCountsAndTrunkMultipliers)
{
    StoreWallSystem(QStringLiteral("R1"), 1, 0);
    StoreWallSystem(QStringLiteral("R0"), 0, 0);
    AddRoomField(1, 0, QStringLiteral("R1"), 1, 100, true);
    AddRoomField(2, 0, QStringLiteral("R0"), 1, 100, true);
    const TMedium water = TestWater(40, 30);
    const double m = 120; // kg/h
    const double Q = m / 1000 / 3600;
    const double v = Q / (10.0 * 10 * std::numbers::pi / 4000000);
    struct Case {
        qint16 Serial;
        qint16 Mode;
        double Branches;
    };
    // x 1.0 m at 100 mm with F 2: 5 branches; 3 serial tables in mode 1: 15.
    for (const Case c : {Case{1, 0, 5}, Case{3, 1, 15}}) {
        FloorHeatingRoundField a = CircuitField(1, 0, 1, true);
        FloorHeatingRoundField b = CircuitField(2, 0, 1, true);
        for (FloorHeatingRoundField *f : {&a, &b}) {
            f->NumOfSerialTables = c.Serial;
            f->ConnectionMode = c.Mode;
            f->SetRegisterMode(true);
        }
        QString text;
        const double with = a.RegisterPressureLoss(m, water, text, &options);
        const double without = b.RegisterPressureLoss(m, water, text, &options);
        EXPECT_NEAR(SpeedFromZetaStep(with, without, 1000), v / c.Branches, 1e-6) << c.Branches;
    }

    // The trunk: z = (N - 1)(2N - 1) / 6N for 1, 2 and 4 branches.
    StoreWallSystem(QStringLiteral("T1"), 0, 1);
    AddRoomField(3, 0, QStringLiteral("T1"), 1, 100, true);
    const double vT = Q / (20.0 * 20 * std::numbers::pi / 4000000);
    struct TrunkCase {
        float x;
        double z;
    };
    for (const TrunkCase c : {TrunkCase{0.2f, 0.0}, TrunkCase{0.4f, 0.25}, TrunkCase{0.8f, 0.875}}) {
        FloorHeatingRoundField a = CircuitField(3, 0, 1, true);
        FloorHeatingRoundField b = CircuitField(2, 0, 1, true);
        for (FloorHeatingRoundField *f : {&a, &b}) {
            f->x = c.x;
            f->ConnectionMode = 1;
        }
        QString text;
        const double with = a.RegisterPressureLoss(m, water, text, &options);
        const double without = b.RegisterPressureLoss(m, water, text, &options);
        EXPECT_NEAR((with - without) / (1000.0 / 2 * vT * vT), c.z, 1e-6) << c.x;
        EXPECT_TRUE(text.contains(QStringLiteral(" Pa")));
    }
}

TEST_F(FloorHeatingRoundTest, RegisterVolumeLengthsAndTichelmann)
{
    StoreWallSystem(QStringLiteral("R1"), 1, 0.5f);
    AddRoomField(1, 0, QStringLiteral("R1"), 3, 300, true);
    AddRoomField(2, 0, QStringLiteral("R1"), 3, 300, true);
    ScriptedPrompts prompts;

    // Three registers of 40 kg/h each.
    FloorHeatingRound r = Round();
    r.RoundModeFlags = FloorHeatingRound::DefinedVolume | FloorHeatingRound::DefinedRegisterVolume;
    r.OneRegisterVolume = 40;
    FloorHeatingRoundField f = CircuitField(1, 0, 3, true);
    f.NumOfRegisters = 3;
    f.NumOfSerialTables = 2;
    f.x = 1.2f;
    r.Fields.push_back(f);
    ASSERT_TRUE(r.Calculate(context));
    EXPECT_FLOAT_EQ(r.Hydraulic.Modes[0].Volume, 120);
    // The return temperature follows from 300 W over 120 kg/h.
    EXPECT_NEAR(r.Hydraulic.Modes[0].Medium.BackwardTemperature, 40 - 300.0 / 120 * 3600 / 4200, 1e-4);
    // 2 serial tables x 3 registers x 1.2 m, both ways: 2 x 7.2 m, then (n - 1) / n.
    EXPECT_NEAR(r.Hydraulic.Tube.TichelmannLength, 2 * 7.2 * 2 / 3, 1e-4);
    EXPECT_EQ(r.Hydraulic.Tube.NumOfRegisters, 3);

    // Register lengths of 10 m and 11.2 m differ by more than a tenth.
    const auto warnings = [&](float second) {
        prompts.Messages.clear();
        FloorHeatingRound two = Round();
        FloorHeatingRoundField a = CircuitField(1, 0, 3, true);
        FloorHeatingRoundField b = CircuitField(2, 0, 3, true);
        b.RegisterOriginalLength = second;
        two.Fields = {a, b};
        two.Hydraulic.Modes[0].Medium = TestWater(40, 30);
        two.Calculate(context);
        int n = 0;
        for (const ScriptedPrompts::Shown &s : prompts.Messages)
            n += s.Text.contains(QStringLiteral("IDS_DIFFERENTREGISTERLENGTH")) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(warnings(11.2f), 1);
    EXPECT_EQ(warnings(11.0f), 0);
}

TEST_F(FloorHeatingRoundTest, FieldsThatCannotFormOneCircuit)
{
    AddRoomField(1, 0, QStringLiteral("Padló"), 5, 500);
    AddRoomField(2, 0, QStringLiteral("Padló"), 5, 500, true);
    ScriptedPrompts prompts;
    FloorHeatingRound r = Round();
    FloorHeatingRoundField a = CircuitField(1, 0, 5);
    FloorHeatingRoundField b = CircuitField(1, 0, 5);
    b.Usage = 3;
    r.Fields = {a, b};
    EXPECT_FALSE(r.Calculate(context));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("IDS_DIFFERENTUSAGE")));
    EXPECT_EQ(r.Hydraulic.Modes[0].Power, 0);

    // Wall, floor, wall in register mode: the walls must follow each other.
    prompts.Messages.clear();
    r.Fields = {CircuitField(2, 0, 1, true), CircuitField(1, 0, 1), CircuitField(2, 0, 1, true)};
    EXPECT_FALSE(r.Calculate(context));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("IDS_WALLNEEDCONTINUOUS")));
}

TEST_F(FloorHeatingRoundTest, TwoFieldsInParallelAndInSeries)
{
    StoreWallSystem(QStringLiteral("R1"), 1.5f, 0.5f);
    AddRoomField(1, 0, QStringLiteral("R1"), 6, 600, true);
    AddRoomField(2, 0, QStringLiteral("R1"), 4, 400, true);
    FloorHeatingRound r = Round();
    r.Fields = {CircuitField(1, 0, 3, true), CircuitField(2, 0, 4, true)};
    ASSERT_TRUE(r.Calculate(context));
    const ModeData &h = r.Hydraulic.Modes[0];
    // Half of the first field (300 W) and all of the second (400 W).
    EXPECT_FLOAT_EQ(r.Fields[0].HeatingPower, 300);
    EXPECT_FLOAT_EQ(h.Power, 700);
    EXPECT_FLOAT_EQ(r.Area, 7);
    EXPECT_TRUE(h.Active);
    EXPECT_FALSE(r.Hydraulic.Modes[1].Active);
    // m = Q / (c dT): 700 W over 10 K with 4200 J/kgK.
    EXPECT_NEAR(h.Volume, 700.0 / 10 / 4200 * 3600, 1e-3);
    for (const FloorHeatingRoundField &f : r.Fields) {
        EXPECT_FLOAT_EQ(f.ForwardTemperatureInRound[0], 40);
        EXPECT_FLOAT_EQ(f.BackwardTemperatureInRound[0], 30);
        EXPECT_TRUE(f.IsWallHeating & FloorHeatingRoundField::RegisterMode);
    }
    // Register mode: the largest register loss at the flow of one register,
    // as a kv: Q [m³/h] / sqrt(dp [bar]).
    EXPECT_EQ(r.Hydraulic.Tube.NumOfRegisters, 2);
    QString text;
    const TMedium &medium = h.Medium;
    double dp = 0;
    for (FloorHeatingRoundField &f : r.Fields)
        dp = std::max(dp, f.RegisterPressureLoss(h.Volume / 2, medium, text, &options));
    ASSERT_GT(dp, 0);
    // kv = Q sqrt(SG / dp) with Q in m³/h, SG the relative density, dp in bar.
    const double q = h.Volume / h.Medium.Ro;
    EXPECT_NEAR(h.Radiatorkv, q * std::sqrt((h.Medium.Ro / 1000.0) / (dp / 1e5)), 1e-5);
    EXPECT_FALSE(FloorHeatingRound::CalculationText().isEmpty());
    // Pipe limits of the catalogue.
    EXPECT_EQ(r.Hydraulic.Tube.SizeLimitMin, 14);
    EXPECT_EQ(r.Hydraulic.Tube.SizeLimitMax, 20);

    // In series (floor fields): each field cools the water by its share.
    AddRoomField(3, 0, QStringLiteral("R1"), 6, 600);
    AddRoomField(4, 0, QStringLiteral("R1"), 4, 400);
    FloorHeatingRound s = Round();
    s.RoundModeFlags = FloorHeatingRound::SerialMode;
    s.Fields = {CircuitField(3, 0, 6), CircuitField(4, 0, 4)};
    ASSERT_TRUE(s.Calculate(context));
    EXPECT_NEAR(s.Fields[0].BackwardTemperatureInRound[0], 34, 1e-4);
    EXPECT_NEAR(s.Fields[1].ForwardTemperatureInRound[0], 34, 1e-4);
    EXPECT_NEAR(s.Fields[1].BackwardTemperatureInRound[0], 30, 1e-4);
    // 6 m² and 4 m² at 100 mm.
    EXPECT_NEAR(s.Hydraulic.Tube.LengthOrigin, 100, 1e-4);
}

TEST_F(FloorHeatingRoundTest, AMissingRoomFieldIsMarked)
{
    StoreWallSystem(QStringLiteral("Szűk"), 0, 0, 0, 0, false, 16);
    AddRoomField(1, 0, QStringLiteral("Padló"), 5, 500);
    AddRoomField(2, 0, QStringLiteral("Szűk"), 5, 500);
    FloorHeatingRound r = Round();
    // The first field's room is gone: it keeps its old output, and the pipe
    // limits stay at 0 until a first field replaces them.
    r.Fields = {CircuitField(9, 0, 5), CircuitField(1, 0, 5), CircuitField(2, 0, 5)};
    r.Fields[0].HeatingPower = 77;
    ASSERT_TRUE(r.Calculate(context));
    EXPECT_EQ(r.Fields[0].Status, FloorHeatingRoundField::StatusMissing);
    EXPECT_EQ(r.Fields[1].Status, FloorHeatingRoundField::StatusOk);
    EXPECT_FLOAT_EQ(r.Hydraulic.Modes[0].Power, 1077);
    EXPECT_EQ(r.Hydraulic.Tube.SizeLimitMin, 16);
    EXPECT_EQ(r.Hydraulic.Tube.SizeLimitMax, 0);
    TListHeaderFormatCol area;
    area.ID = 20;
    EXPECT_TRUE(r.Fields[0].GetColumnText(area, nullptr).startsWith(QStringLiteral("\\red")));

    // A room field whose system is not in the catalogue stops the calculation.
    rooms.Rooms[1].Fields[0].Type = QStringLiteral("Nincs");
    EXPECT_THROW(r.Calculate(context), Exception);
}

// A room field its system cannot compute (a covering beyond the system's
// resistances, a spacing it does not list) gives the circuit no heat, the
// heat toward the other side included; the field's status, its row, the
// circuit's faults and the error list say why. The circuit flows for the
// fields that give heat.
TEST_F(FloorHeatingRoundTest, AFieldItsSystemCannotComputeGivesTheCircuitNoHeat)
{
    ASSERT_TRUE(SelectShippedLanguage(QStringLiteral("Magyar.xml"), QStringLiteral("Magyar")));
    AddRoomField(1, 0, QStringLiteral("Padló"), 10, 500);
    FloorHeatingField &carpet = AddRoomField(2, 0, QStringLiteral("Padló"), 8, 0);
    carpet.R = 0.15f;
    carpet.Heating.OversidePower = 123;
    FloorHeatingField &wide = AddRoomField(3, 0, QStringLiteral("Padló"), 6, 300);
    wide.Distance = 300;
    wide.Heating.OversidePower = 40;
    FloorHeatingRound r = Round();
    r.SetNameAndID(QStringLiteral("K1"), 12);
    r.Fields = {CircuitField(1, 0, 10), CircuitField(2, 0, 8), CircuitField(3, 0, 6)};
    ASSERT_TRUE(r.Calculate(context));
    EXPECT_FLOAT_EQ(r.Hydraulic.Modes[0].Power, 500);
    EXPECT_NEAR(r.Hydraulic.Modes[0].Volume, 500.0 / 10 / r.Hydraulic.Modes[0].Medium.SpecificHeat * 3600, 1e-3);
    EXPECT_EQ(r.Fields[0].Status, FloorHeatingRoundField::StatusOk);
    FloorHeatDBItem system(QStringLiteral("Padló"), QString());
    ASSERT_TRUE(system.Load());
    const struct {
        size_t Field;
        QString Fault;
    } refused[] = {{1, system.CoveringRefusal(0.15)}, {2, system.DistanceRefusal(300)}};
    QStringList lines;
    TListHeaderFormatCol power;
    power.ID = 21;
    for (const auto &c : refused) {
        const FloorHeatingRoundField &f = r.Fields[c.Field];
        EXPECT_EQ(f.Status, FloorHeatingRoundField::StatusNotComputed) << c.Field;
        EXPECT_EQ(f.HeatingPower, 0.0f) << c.Field;
        EXPECT_EQ(f.Fault, c.Fault) << c.Field;
        EXPECT_FALSE(c.Fault.isEmpty());
        EXPECT_TRUE(f.GetColumnText(power, nullptr).startsWith(QStringLiteral("\\red"))) << c.Field;
        lines << f.RoomName;
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Szoba 2"), QStringLiteral("Szoba 3")}));
    const QString faults = r.FieldFaults();
    const QString tail = QString::fromUtf8(" A kör nem számol a hőjével, a lefelé leadottal sem.");
    EXPECT_EQ(faults, QStringLiteral("Szoba 2, 1. mező: ") + refused[0].Fault + tail + QStringLiteral("; Szoba 3, 1. mező: ") +
                          refused[1].Fault + tail);
    ASSERT_EQ(CalcFailures().Entries().size(), 1u);
    EXPECT_EQ(CalcFailures().Entries()[0].ItemType, ItemCode::FloorHeatingRound);
    EXPECT_EQ(CalcFailures().Entries()[0].ID, 12);
    EXPECT_EQ(CalcFailures().Entries()[0].Message, faults);

    // At the circuit's own temperatures the refused fields give nothing
    // either: the circuit gives what its good field gives alone.
    FloorHeatingRound alone = Round();
    alone.Fields = {CircuitField(1, 0, 10)};
    bool tooHot = false;
    ASSERT_TRUE(r.CalculateTemperatures(0, 32, tooHot, context));
    ASSERT_TRUE(alone.CalculateTemperatures(0, 32, tooHot, context));
    EXPECT_GT(alone.Hydraulic.Modes[0].Power, 0);
    EXPECT_FLOAT_EQ(r.Hydraulic.Modes[0].Power, alone.Hydraulic.Modes[0].Power);

    // Mended, the fields count again and the error list has nothing left.
    carpet.R = 0.05f;
    wide.Distance = 100;
    ASSERT_TRUE(r.Calculate(context));
    EXPECT_FLOAT_EQ(r.Hydraulic.Modes[0].Power, 500 + 123 + 300 + 40);
    EXPECT_TRUE(r.FieldFaults().isEmpty());
    EXPECT_TRUE(CalcFailures().Entries().empty());
}

// A new circuit holds the medium of a new one (4173 J/(kg K), 971.9 kg/m3);
// its calculation brings both modes' media to their mean temperatures first,
// a mode that carries no load too, so that what the circuit shows is what
// its flows are calculated with: the starter catalogue's water at 40 °C
// (50/30) is 4178.06 J/(kg K) and 992.31 kg/m3, at 20 °C (cooling 15/25)
// 4184.18 J/(kg K) and 998.30 kg/m3.
TEST_F(FloorHeatingRoundTest, ANewCircuitsMediumHoldsTheValuesItsFlowIsCalculatedWith)
{
    InstallCatalogueMediumLookup();
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    FloorHeatingRound r(&options);
    const float temperatures[2][2] = {{50, 30}, {15, 25}};
    for (size_t m = 0; m < 2; ++m) {
        TMedium &medium = r.Hydraulic.Modes[m].Medium;
        medium = TMedium(); // as new
        medium.MediumType = QStringLiteral("Víz");
        medium.ForwardTemperature = temperatures[m][0];
        medium.BackwardTemperature = temperatures[m][1];
        ASSERT_FLOAT_EQ(medium.SpecificHeat, 4173);
    }
    const auto expectCatalogueWater = [&r] {
        const TMedium &heating = r.Hydraulic.Modes[0].Medium;
        const TMedium &cooling = r.Hydraulic.Modes[1].Medium;
        EXPECT_NEAR(heating.SpecificHeat, 4178.06, 0.01);
        EXPECT_NEAR(heating.Ro, 992.31, 0.01);
        EXPECT_NEAR(heating.Nu, 6.578e-7, 1e-10);
        EXPECT_NEAR(cooling.SpecificHeat, 4184.18, 0.01);
        EXPECT_NEAR(cooling.Ro, 998.30, 0.01);
    };
    // No field yet: no flow, but both media are up to date.
    EXPECT_TRUE(r.Calculate(context));
    expectCatalogueWater();

    // The first field heats only: the heating flow is P / (c ΔT) with the c
    // shown, and the cooling medium, without load, holds its own values.
    AddRoomField(1, 0, QStringLiteral("Padló"), 5, 500);
    r.Fields = {CircuitField(1, 0, 5)};
    ASSERT_TRUE(r.Calculate(context));
    EXPECT_EQ(r.Hydraulic.Modes[0].Active, 1);
    EXPECT_EQ(r.Hydraulic.Modes[1].Active, 0);
    expectCatalogueWater();
    EXPECT_NEAR(r.Hydraulic.Modes[0].Volume, 500 / 4178.06 * 3600 / 20, 1e-3);
}

TEST_F(FloorHeatingRoundTest, GivenReturnTemperatureOfNoDifferenceGivesNoFlow)
{
    AddRoomField(1, 0, QStringLiteral("Padló"), 5, 500);
    FloorHeatingRound r = Round();
    r.Hydraulic.Modes[0].Medium = TestWater(40, 40);
    r.Fields = {CircuitField(1, 0, 5)};
    ASSERT_TRUE(r.Calculate(context));
    EXPECT_FLOAT_EQ(r.Hydraulic.Modes[0].Power, 500);
    EXPECT_EQ(r.Hydraulic.Modes[0].Volume, 0);
}

TEST_F(FloorHeatingRoundTest, IterationsSayWhenTheyRunOut)
{
    AddRoomField(1, 0, QStringLiteral("Padló"), 5, 500);
    AddRoomField(2, 0, QStringLiteral("Padló"), 5, 500);
    FloorHeatingRound r = Round();
    r.RoundModeFlags = FloorHeatingRound::SerialMode;
    r.Fields = {CircuitField(1, 0, 5), CircuitField(2, 0, 5)};
    ASSERT_TRUE(r.Calculate(context));
    bool tooHot = false;
    ASSERT_TRUE(r.CalculateTemperatures(0, 30, tooHot, context));
    EXPECT_TRUE(r.LastIterationConverged);

    // A room whose temperature swings with every look keeps the split of the
    // drop moving: the pass limit ends the loop and says so.
    rooms.Swing = 1;
    ASSERT_TRUE(r.CalculateTemperatures(0, 30, tooHot, context));
    EXPECT_FALSE(r.LastIterationConverged);
    EXPECT_TRUE(FloorHeatingRound::CalculationText().contains(QStringLiteral("IDS_FHITERATIONLIMIT")));
    rooms.Swing = 0;

    // A room that never takes the circuit's temperatures: the synchronisation
    // stops after its passes and says so.
    rooms.Stubborn = true;
    ASSERT_TRUE(r.SyncWithRooms(context));
    EXPECT_FALSE(r.LastIterationConverged);
    EXPECT_EQ(rooms.Rooms[1].Pushes, FloorHeatingRound::SyncPasses);
    EXPECT_TRUE(FloorHeatingRound::CalculationText().contains(QStringLiteral("IDS_FHITERATIONLIMIT")));
}

TEST_F(FloorHeatingRoundTest, ACircuitThatDoesNotCoolIsNotBalancedInCooling)
{
    StoreWallSystem(QStringLiteral("R1"), 1.5f, 0.5f);
    AddRoomField(1, 0, QStringLiteral("R1"), 4, 400, true);
    FloorHeatingRound r = Round();
    r.Fields = {CircuitField(1, 0, 4, true)};
    ASSERT_TRUE(r.Calculate(context));
    ASSERT_FALSE(r.Hydraulic.Modes[1].Active);

    QTemporaryDir projectDir;
    TDataModuleForm project(projectDir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                            ContainerKind::Project);
    project.BeginSession(QStringLiteral("add"));
    r.SetNameAndID(r.GetName(), project.CreateItem(ItemCode::FloorHeatingRound, NoID, r.GetName()));
    r.SetPath(QString(), NoID);
    ASSERT_TRUE(r.SaveToDB(project));
    const QByteArray stored = Saved(r);
    FloorHeatingRound changed = r;
    changed.OneRegisterVolume = 99;
    EXPECT_FALSE(BalanceFloorHeatingRound(changed, 1, 15000, &project, context));
    ASSERT_TRUE(project.FindItem(ItemCode::FloorHeatingRound, NoID, r.GetName()));
    FloorHeatingRound loaded(&options);
    ASSERT_TRUE(loaded.LoadFromRecord(project));
    EXPECT_EQ(Saved(loaded), stored);

    // Heating is balanced and stored.
    EXPECT_TRUE(BalanceFloorHeatingRound(changed, 0, 15000, &project, context));
    ASSERT_TRUE(project.FindItem(ItemCode::FloorHeatingRound, NoID, r.GetName()));
    ASSERT_TRUE(loaded.LoadFromRecord(project));
    EXPECT_FLOAT_EQ(loaded.OneRegisterVolume, 99);
    EXPECT_GT(rooms.Rooms[1].Pushes, 0);
    project.EndSession();
}

TEST_F(FloorHeatingRoundTest, ReturnTemperatureSearchAndItsPassLimit)
{
    StoreWallSystem(QStringLiteral("R1"), 1.5f, 0.5f);
    FloorHeatingField &f = AddRoomField(1, 0, QStringLiteral("R1"), 4, 400, true);
    f.Heating.ForwardTemperature = 40;
    f.Heating.BackwardTemperature = 30;
    FloorHeatingRound r = Round();
    r.Fields = {CircuitField(1, 0, 4, true)};
    ASSERT_TRUE(r.Calculate(context));
    float tb = 0;
    // Any loss lies above 0 Pa: the drop runs up to just below 15 K.
    ASSERT_EQ(r.FindReturnTemperature(0, 0, tb, context), 1);
    EXPECT_GT(40 - tb, 14.98);
    EXPECT_LT(40 - tb, 15.0);
    // No loss reaches 1e9 Pa: the drop runs down to just above 1 K.
    ASSERT_EQ(r.FindReturnTemperature(0, 1e9f, tb, context), 1);
    EXPECT_GT(40 - tb, 1.0);
    EXPECT_LT(40 - tb, 1.02);
    // A mode that is not active has no return temperature to find.
    EXPECT_EQ(r.FindReturnTemperature(1, 1000, tb, context), 0);
}

} // namespace
