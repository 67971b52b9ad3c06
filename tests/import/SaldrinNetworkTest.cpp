// The network parts of a Saldrin project: the shared hydraulic record of its
// elements, the element files read in a collecting and a converting pass,
// and the radiators' hydraulic data.

#include "SaldrinTestSupport.h"
#include "import/SaldrinNetwork.h"
#include "import/SaldrinProject.h"
#include "import/SaldrinRadiators.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicSaldrin.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NormalSection.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds old-format network records in memory or in a temporary folder and checks what the Saldrin
// import makes of them. The record tests feed one hydraulic record straight to the reader, either
// collecting device names into a list or replacing them from a substitution map. The fixture tests
// write one file per element type beside a project head and run the whole chain: collect the
// devices, apply the rules, apply the substitutes, import. The results are then loaded back from
// the project by type and name. The expected names, sizes and offsets depend on the exact bytes
// written by the builder functions, so a changed builder field usually means changed expectations
// further down.
QByteArray HydraulicBytes(const SaldrinHydraulicFields &fields)
{
    SaldrinBytes w;
    return fields.Write(w).Data();
}

// Reduces the list to pairs of kind and source name, so that one comparison covers the content,
// the order and the absence of duplicates.
std::vector<std::pair<qint32, QString>> Listed(const SaldrinDeviceList &items)
{
    std::vector<std::pair<qint32, QString>> out;
    for (const SaldrinDeviceItem &item : items)
        out.emplace_back(item.Kind, item.SourceName);
    return out;
}

// The middle entry has no name on purpose: it takes up room in the record but must not reach the
// result. The first one's count of 2 and list number of 1 show that the two numbers are not mixed
// up.
SaldrinHydraulicFields WithResists()
{
    SaldrinHydraulicFields f;
    f.Resists = {{2, "Konyok", 1}, {1, "", 0}, {3, "Idom", 0}};
    return f;
}

} // namespace

TEST(SaldrinHydraulicRecordTest, TheRecordIsReadAndItsDevicesListed)
{
    SaldrinDeviceList items;
    // The null map makes this a collecting pass: names are listed and not replaced. The object
    // goes on writing to the same list, which is why the list can be cleared below and used again
    // with it.
    SaldrinNameList names(items, nullptr);
    const QByteArray bytes = HydraulicBytes(WithResists());
    MyMemoryStream s(bytes);
    THydraulic h;
    QString name;
    ImportSaldrinHydraulic(h, s, names, KindConsumer, true, 0x5004, &name);
    // The reader must stop exactly at the end of the record, because in a file the next record
    // follows without a separator.
    EXPECT_EQ(s.Position(), bytes.size());
    EXPECT_EQ(name, QStringLiteral("xxElem"));
    EXPECT_EQ(h.Kind, KindConsumer);
    for (int i : {0, 1}) {
        EXPECT_EQ(h.ConnectionPoint[i].Name, i ? QStringLiteral("b1") : QStringLiteral("a1")) << "in lower case";
        EXPECT_EQ(h.ConnectionPoint[i].Size, TConnectionPoint::SizeWithTube);
    }
    const ModeData &d = h.Modes[0];
    EXPECT_FLOAT_EQ(d.Power, 12000);
    EXPECT_FLOAT_EQ(d.Volume, 516);
    EXPECT_FLOAT_EQ(d.Medium.ForwardTemperature, 80);
    EXPECT_FLOAT_EQ(d.Medium.BackwardTemperature, 60);
    EXPECT_EQ(d.Medium.MediumType, QString());
    EXPECT_FLOAT_EQ(d.AvailablePressure, 9000);
    EXPECT_FLOAT_EQ(d.KnowedPressure, 1500);
    EXPECT_FLOAT_EQ(h.Tube.Length, 12.5f);
    EXPECT_EQ(h.Tube.Type, QStringLiteral("AC"));
    EXPECT_EQ(h.Tube.Size, QStringLiteral("20")) << "the whole part of the size number";
    EXPECT_EQ(h.Valve[0].Type, QStringLiteral("TRV"));
    EXPECT_EQ(h.Valve[0].Size, QStringLiteral("15"));
    EXPECT_EQ(h.Valve[0].Mode, ValveSelection::NoMode);
    EXPECT_EQ(h.Valve[1].Mode, ValveSelection::NoMode);
    ASSERT_EQ(h.Resists.size(), 2u) << "a resistance without a name is dropped";
    EXPECT_EQ(h.Resists[0].Name, QStringLiteral("Konyok"));
    EXPECT_EQ(h.Resists[0].NumOf, 2);
    EXPECT_EQ(h.Resists[0].List, 1);
    EXPECT_EQ(h.Resists[1].Name, QStringLiteral("Idom"));
    // A device with a size is listed under the code for sized devices as name, space, size.
    // Resistances have no size and go by name alone. The order is that of reading: tube, valve,
    // resistances.
    const std::vector<std::pair<qint32, QString>> expected{{SaldrinCode::Pipe, QStringLiteral("AC 20")},
                                                           {SaldrinCode::Valve, QStringLiteral("TRV 15")},
                                                           {SaldrinCode::ResistanceFamily, QStringLiteral("Konyok")},
                                                           {SaldrinCode::ResistanceFamily, QStringLiteral("Idom")}};
    EXPECT_EQ(Listed(items), expected);

    // Without sizes the devices are listed by their names alone.
    SaldrinHydraulicFields bare;
    bare.PipeSize = 0;
    bare.ValveSize = 0;
    // Cleared so that the entries of the first record do not mix with those of the second.
    items.clear();
    MyMemoryStream b(HydraulicBytes(bare));
    THydraulic hb;
    ImportSaldrinHydraulic(hb, b, names, KindConsumer, true, 0x5004);
    const std::vector<std::pair<qint32, QString>> unsized{{SaldrinCode::PipeFamily, QStringLiteral("AC")},
                                                          {SaldrinCode::ValveFamily, QStringLiteral("TRV")}};
    EXPECT_EQ(Listed(items), unsized);
    EXPECT_EQ(hb.Tube.Size, QString());
}

// Runs one record through several versions and kinds. For an ordinary element A is the tube
// length, so 12.5 replaces the preset 3 and the extra length stays 7. For a floor-heating circuit
// A and B give the extra length: 12.5 less 2.5 metres is 10, the mode becomes 1 and the length
// stays 3. With A at 0 the three presets survive.
TEST(SaldrinHydraulicRecordTest, LayoutFollowsVersionKindAndNameOutput)
{
    struct Case {
        qint16 Version;
        int Tail;
        bool WithName;
        qint32 Kind;
        float A;
        float LengthPlus;  // expected
        qint16 PlusMode;   // expected
        float Length;      // expected
    };
    const Case cases[] = {
        {0x5004, 15, true, KindConsumer, 12.5f, 7, 0, 12.5f},
        {0x5001, 15, false, KindNormalSection, 12.5f, 7, 0, 12.5f},
        // A version without the longer tail, and an unknown one.
        {0x5003, 10, false, KindConsumer, 12.5f, 7, 0, 12.5f},
        // A floor-heating circuit: A minus B in metres, or nothing for A = 0.
        {0x5004, 15, false, KindFloorHeatingRound, 12.5f, 10, 1, 3},
        {0x5004, 15, true, KindFloorHeatingRound, 0, 7, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Version << " kind " << c.Kind << " A " << c.A);
        SaldrinHydraulicFields f = WithResists();
        f.Tail = c.Tail;
        f.A = c.A;
        const QByteArray bytes = HydraulicBytes(f);
        MyMemoryStream s(bytes);
        SaldrinDeviceList items;
        SaldrinNameList names(items, nullptr);
        THydraulic h;
        // Presets that differ from what the record would give, so that a field left untouched can
        // be told from one that was written.
        h.Tube.LengthPlus = 7;
        h.Tube.LengthPlusMode = 0;
        h.Tube.Length = 3;
        QString name;
        // The name is in the bytes in either case. A null pointer only means that it is not handed
        // out; the reader still has to step over it, as the position check shows.
        ImportSaldrinHydraulic(h, s, names, c.Kind, true, c.Version, c.WithName ? &name : nullptr);
        EXPECT_EQ(s.Position(), bytes.size());
        EXPECT_EQ(name, c.WithName ? QStringLiteral("xxElem") : QString());
        EXPECT_FLOAT_EQ(h.Modes[0].Power, 12000) << "the power at the same offset either way";
        EXPECT_EQ(h.Resists.size(), 2u);
        EXPECT_FLOAT_EQ(h.Tube.LengthPlus, c.LengthPlus);
        EXPECT_EQ(h.Tube.LengthPlusMode, c.PlusMode);
        EXPECT_FLOAT_EQ(h.Tube.Length, c.Length);
    }

    struct Size {
        float Number;
        const char *Text;
    };
    // The fraction is cut towards zero, so 20.7 gives 20 and -3.5 gives -3. The whole part is then
    // kept in sixteen bits: 70000 - 65536 = 4464. A number far beyond the integer range gives 0.
    for (const Size c : {Size{20.7f, "20"}, Size{-3.5f, "-3"}, Size{70000, "4464"}, Size{1e30f, "0"}})
        EXPECT_EQ(SaldrinSizeText(c.Number), QString::fromLatin1(c.Text)) << c.Number;
}

TEST(SaldrinHydraulicRecordTest, TheConvertingPassPutsTheSubstitutesInPlace)
{
    // A substitute is written as type, "#", size. The key is the name as the collecting pass lists
    // it, so it includes the size where the record has one.
    const SaldrinSubstitutionMap map{{QStringLiteral("AC 20"), QStringLiteral("Cső Kft#22x1.5")},
                                     {QStringLiteral("TRV"), QStringLiteral("Szelep#DN15")},
                                     {QStringLiteral("Konyok"), QStringLiteral("Könyök 90#")},
                                     {QStringLiteral("Idom"), QStringLiteral("#T")}};
    SaldrinDeviceList items;
    SaldrinNameList names(items, &map);
    SaldrinHydraulicFields f = WithResists();
    // Without a size the valve is looked up as "TRV" and not as "TRV 15". The DN15 in its
    // substitute is then not taken over.
    f.ValveSize = 0;
    f.Resists.push_back({1, "Ismeretlen", 0});
    MyMemoryStream s(HydraulicBytes(f));
    THydraulic h;
    ImportSaldrinHydraulic(h, s, names, KindConsumer, false, 0x5004);
    EXPECT_TRUE(items.empty()) << "nothing listed";
    EXPECT_EQ(h.Tube.Type, QStringLiteral("Cső Kft"));
    EXPECT_EQ(h.Tube.Size, QStringLiteral("22x1.5"));
    EXPECT_EQ(h.Valve[0].Type, QStringLiteral("Szelep")) << "without a size only the type";
    EXPECT_EQ(h.Valve[0].Size, QString());
    EXPECT_EQ(h.Valve[0].Mode, 0);
    // Kept: a substitute with a name; gone: an empty one and none at all.
    ASSERT_EQ(h.Resists.size(), 1u);
    EXPECT_EQ(h.Resists[0].Name, QStringLiteral("Könyök 90"));

    // Data read in a collecting pass and kept take the same substitutes;
    // the resistances without one go, the others keep their order.
    THydraulic kept;
    kept.Tube.Type = QStringLiteral("AC");
    kept.Tube.Size = QStringLiteral("21");
    kept.Valve[0].Type = QStringLiteral("TRV");
    for (const char *resist : {"Konyok", "Ismeretlen", "Idom", "Konyok"}) {
        TResist r;
        r.Name = QString::fromLatin1(resist);
        kept.Resists.push_back(r);
    }
    ApplySaldrinConversion(kept, names);
    // A tube whose name is missing from the map keeps its old type and size, whereas a resistance
    // missing from it is removed.
    EXPECT_EQ(kept.Tube.Type, QStringLiteral("AC")) << "no substitute for this size";
    EXPECT_EQ(kept.Tube.Size, QStringLiteral("21"));
    EXPECT_EQ(kept.Valve[0].Type, QStringLiteral("Szelep"));
    EXPECT_EQ(kept.Valve[0].Mode, 0);
    ASSERT_EQ(kept.Resists.size(), 2u);
    EXPECT_EQ(kept.Resists[0].Name, QStringLiteral("Könyök 90"));
    EXPECT_EQ(kept.Resists[1].Name, QStringLiteral("Könyök 90"));
}

namespace {

// Only the connection points and the name are set. The remaining fields keep their defaults, and
// the tube "AC 20" and valve "TRV 15" among them turn up in the expected device lists.
SaldrinHydraulicFields Element(const QByteArray &p0, const QByteArray &p1, const QByteArray &name)
{
    SaldrinHydraulicFields f;
    f.Point0 = p0;
    f.Point1 = p1;
    f.Name = name;
    return f;
}

// One circuit with its own hydraulic record and two fields. The 1 at the end of the circuit's head
// says that the hydraulic record follows, and it has to stand between that head and the field
// entries. The second field names the room "XX", which the project does not have.
QByteArray FloorHeatingRounds()
{
    SaldrinBytes w;
    // The version word is the version plus 279 times the file's kind: 20484 + 279 * 14 = 24390.
    // The record count follows it as a second 16-bit number.
    w.Head(0x5004, 14, 1);
    w.Text("PK1", 8).F(1500).F(80).F(45).F(35).F(130).B(0x12).S(2).I(1);
    SaldrinHydraulicFields h = Element("f1", "f2", "");
    h.A = 0;
    h.Power = 1500;
    h.Flow = 130;
    h.Forward = 45;
    h.Backward = 35;
    h.Write(w);
    w.Text("SZ01", 4).S(1).F(12).Text("XX", 4).S(2).F(8);
    return w.Data();
}

// One radiator takes 5 + 21 + 4 + 2 + 4 + 4 + 4 + 4 = 48 bytes, since a text field is one byte
// longer than its width. The test with cut files counts on this length.
SaldrinBytes &OneTubeRadiatorRecord(SaldrinBytes &w, const QByteArray &room, const QByteArray &type,
                                     float request, qint16 elements, float correction, float share)
{
    return w.Text(room, 4).Text(type, 20).F(request).S(elements).Zeros(4).F(correction).F(share).Zeros(4);
}

// The flag byte 0x06 sets the two flags expected after the import, given volume and reverse. The 0
// after the radiator count means that no hydraulic record follows, so the radiators come next. The
// second radiator has no element count and can therefore be listed by its family only.
QByteArray OneTubeRounds()
{
    SaldrinBytes w;
    w.Head(0x5004, 12, 1);
    // The pipe runs of the three radiator places follow: this version has them.
    w.Text("EK1", 8).F(85).F(65).F(300).B(0x06).Zeros(108).S(2).I(0);
    OneTubeRadiatorRecord(w, "SZ01", "Rad A", 800, 10, 1.1f, 0.35f);
    OneTubeRadiatorRecord(w, "SZ02", "Rad B", 600, 0, 1, 0.5f);
    return w.Data();
}

// Exchangers and cartridges share this layout; the kind text tells them apart. Without the primary
// side a record is 128 bytes long, which the test with cut files uses to find the second one. The
// last integer says whether the hydraulic record of the primary side follows, so it must agree
// with the bytes written after it.
SaldrinBytes &HeatChangerRecord(SaldrinBytes &w, const QByteArray &name, const QByteArray &kind, bool primary)
{
    w.Text(name, 4).Text(kind, 10).Text("s1", 5).Text("s2", 5);
    w.F(90).F(70).F(1000).F(50).F(12000).F(8000).Zeros(4);
    w.F(30000).Zeros(4);             // the versions with both features
    w.F(2000).F(70).F(50);           // secondary flow and water
    w.S(1).F(12).F(1.5f).F(3).F(400).F(10).F(4.1f).F(20).F(15).F(1.6f).F(25).Zeros(4);  // the vessel
    w.Zeros(2).I(primary ? 1 : 0);
    if (primary)
        Element("h1", "h2", "").Write(w);
    return w;
}

QByteArray HeatChangers()
{
    SaldrinBytes w;
    w.Head(0x5004, 16, 1);
    HeatChangerRecord(w, "HC1", "", true);
    return w.Data();
}

// Two records of the exchanger layout with different kind texts and no primary side, so the second
// starts at byte 4 + 128 = 132.
QByteArray Cartridges()
{
    SaldrinBytes w;
    w.Head(0x5004, 20, 2);
    HeatChangerRecord(w, "FP1", "kev.szelep", false);
    HeatChangerRecord(w, "FP2", "patron", false);
    return w.Data();
}

// A tube without a size and no valve at all: the collecting pass lists "ZZ" as a family and
// nothing for the valve. The section has no name either, so it is stored under its two connection
// points in lower case, n1 and n2 joined by a dash.
QByteArray Sections()
{
    SaldrinBytes w;
    w.Head(0x5004, 15, 1);
    SaldrinHydraulicFields h = Element("N1", "N2", "");
    h.PipeType = "ZZ";
    h.PipeSize = 0;
    h.ValveType = "";
    h.Write(w);
    return w.Data();
}

// The first two characters of the name are dropped on import, so "xxF1" is stored as "F1". Only
// the first consumer has the two resistances, one with a rule in ImportNetwork and one without.
QByteArray Consumers()
{
    SaldrinBytes w;
    w.Head(0x5004, 17, 2);
    SaldrinHydraulicFields f1 = Element("c1", "c2", "xxF1");
    f1.Resists = {{2, "Konyok", 1}, {1, "Ismeretlen", 1}};
    f1.Write(w);
    Element("c3", "c4", "xxF2").Write(w);
    return w.Data();
}

// This file starts with a plain 0 in place of a version word. The valve's own size is 0 and the
// recommended size 25, and the import falls back on the latter, so the device is listed as
// "Tulfolyo 25".
QByteArray Limiters()
{
    SaldrinBytes w;
    w.S(0).S(1);
    w.Text("L1", 5).Text("L2", 5).F(20000).F(1.5f).F(30000).B(1).Text("Tulfolyo", 30).S(0).S(25).Zeros(2);
    return w.Data();
}

// The size numbers are laid out as in the limiter's record, 0 and then 20, but here the second is
// not used in the device's name: the regulator is listed as a family without a size.
QByteArray Regulators()
{
    SaldrinBytes w;
    w.S(0).S(1);
    w.Text("R1", 5).Text("R2", 5).Text("RP", 5).F(2000).F(10000).F(9800).F(300).Text("Szabalyozo", 30);
    w.S(0).S(20).Zeros(4).F(800).F(18000).Zeros(8);
    return w.Data();
}

// The same set goes to the collecting and to the importing call, so that the devices met while
// storing have been listed before.
const std::set<int> NetworkParts{SaldrinPart::OneTubeRounds, SaldrinPart::FloorHeatingRounds,
                                 SaldrinPart::HeatChangers, SaldrinPart::NetworkElements};

// Holds an open project with the single room SZ01 and, in the same folder, one small file for each
// network element type. Tests may overwrite a file through Write before they create their
// SaldrinProject.
class SaldrinNetworkTest : public ::testing::Test {
protected:
    SaldrinNetworkTest() : project(dir.path() + QLatin1Char('/'), QStringLiteral("n.kxp"), true, ContainerKind::Project)
    {
        // The texts are given here because tests compare them literally: the parts and record
        // names make up the path in an error message, and the last one names the network that the
        // settings import creates.
        langs.Add("Magyar", true, true,
                  {{"IDS_SALDRINFILEERROR", "Nem vehető át:"},
                   {"IDS_SALDRINPART+4", "Kétcsöves radiátorok"},
                   {"IDS_SALDRINPART+6", "Egycsöves körök"},
                   {"IDS_SALDRINPART+8", "Padlófűtési körök"},
                   {"IDS_SALDRINPART+9", "Hőcserélők"},
                   {"IDS_SALDRINPART+10", "Hálózati elemek"},
                   {"IDS_SALDRINRADIATORRECORD", "radiátor"},
                   {"IDS_SALDRINCONSUMERRECORD", "fogyasztó"},
                   {"IDS_SALDRINHEATCHANGERRECORD", "hőcserélő"},
                   {"IDS_SALDRINSECTIONRECORD", "csőszakasz"},
                   {"IDS_SALDRINLIMITERRECORD", "nyomáshatároló"},
                   {"IDS_SALDRINREGULATORRECORD", "szabályozó"},
                   {"IDS_SALDRINFLOORROUNDRECORD", "padlófűtési kör"},
                   {"IDS_SALDRINONETUBEROUNDRECORD", "egycsöves kör"},
                   {"IDS_DEFAULTPRIMERNETWORKNAME", "Primer hálózat"}});
        langs.Install();
        // The room is stored in a session of its own, closed before a test starts, since the
        // import opens and closes its session itself.
        project.BeginSession(QStringLiteral("setup"));
        Room room;
        const qint32 id = project.CreateItem(ItemCode::Room, NoID, QStringLiteral("SZ01"));
        room.SetNameAndID(QStringLiteral("SZ01"), id);
        room.SaveToDB(project);
        project.EndSession();
        // Kept for the comparison with the imported fields and radiators, which refer to their
        // room by id and not by name.
        roomID = id;
        // The chosen file: a project head of a known version.
        Write("lpr", SaldrinBytes().S(qint16(quint16(0x5004 + 279 * 18))).Zeros(500).Data());
        Write("pk", FloorHeatingRounds());
        Write("ek", OneTubeRounds());
        Write("hcs", HeatChangers());
        Write("fp", Cartridges());
        Write("sz", Sections());
        Write("bov", Consumers());
        Write("tsz", Limiters());
        Write("psz", Regulators());
    }

    QString Path(const char *extension) const { return SaldrinProjectFile(dir.path(), QLatin1String(extension)); }
    void Write(const char *extension, const QByteArray &bytes)
    {
        WriteSaldrinFile(dir.path(), QLatin1String(extension), bytes);
    }
    ProjectContext Context() { return {&project, &options, nullptr}; }

    // The order matters: the rules work on the device list that Collect fills, and
    // ApplySubstitutes turns their result into what Import looks up. A rule holds the device's
    // code, its old name, the new type and the new size, separated by "#". "TRV 15", "Rad B" and
    // "Ismeretlen" have no rule, so that the tests also see devices without a substitute.
    SaldrinImportResult ImportNetwork(SaldrinProject &saldrin)
    {
        saldrin.Collect(NetworkParts);
        saldrin.ApplyRules({QStringLiteral("4#AC 20#Cső Kft#22x1.5"), QStringLiteral("5#ZZ#Acélcső#"),
                            QStringLiteral("1#Rad A#Radiátor#RA"), QStringLiteral("0#Rad A10#Radiátor#RA-10"),
                            QStringLiteral("9#Konyok#Könyök 90#"), QStringLiteral("10#Tulfolyo 25#Túláram#DN25"),
                            QStringLiteral("13#Szabalyozo#Szabályozó#")});
        saldrin.ApplySubstitutes();
        return saldrin.Import(NetworkParts, nullptr, &options, Context());
    }

    QStringList Names(qint16 type) const { return SaldrinItemNames(project, type); }
    // FindItem makes the item found the current one, so the id has to be read right after it. A
    // failed ASSERT leaves this helper only; the calling test goes on with an item that was not
    // loaded.
    template <class T>
    void Load(T &item, qint16 type, const QString &name)
    {
        ASSERT_TRUE(project.FindItem(type, NoID, name)) << name.toStdString();
        item.SetNameAndID(name, project.CurrentItemID());
        ASSERT_TRUE(item.LoadFromRecord(project));
    }
    // Everything the import may touch.
    QList<QStringList> Take() const
    {
        QList<QStringList> all;
        // One list of names per element type, then the number of undo steps as the last entry.
        // Item contents are not part of the comparison.
        for (const qint16 type : {ItemCode::FloorHeatingRound, ItemCode::OneTubeRound, ItemCode::HeatChanger,
                                  ItemCode::NormalSection, ItemCode::Consumer, ItemCode::PressureLimiter,
                                  ItemCode::PressureDifference})
            all << Names(type);
        all << QStringList{QString::number(project.UndoList().size())};
        return all;
    }

    ScopedProgramState m_state;
    TestLanguages langs;
    ScriptedPrompts prompts;
    // Declared before project because the constructor passes the folder's path to it, and
    // destroyed after it for the same reason.
    QTemporaryDir dir;
    TDataModuleForm project;
    TProjektOptions options;
    qint32 roomID = NoID;
};

} // namespace

TEST_F(SaldrinNetworkTest, TheCollectingPassListsEveryDeviceUnderItsCode)
{
    const QList<QStringList> before = Take();
    SaldrinProject saldrin(Path("lpr"));
    // "AC 20" occurs in the circuit, the exchanger and the consumers but is expected once, at its
    // first place. A radiator with an element count gives two entries, the family "Rad A" and the
    // sized "Rad A10"; "Rad B" without a count gives only the family.
    saldrin.Collect(NetworkParts);
    // In file order: circuits, rounds, heat exchangers, network elements.
    const std::vector<std::pair<qint32, QString>> expected{
        {SaldrinCode::Pipe, QStringLiteral("AC 20")},
        {SaldrinCode::Valve, QStringLiteral("TRV 15")},
        {SaldrinCode::RadiatorFamily, QStringLiteral("Rad A")},
        {SaldrinCode::Radiator, QStringLiteral("Rad A10")},
        {SaldrinCode::RadiatorFamily, QStringLiteral("Rad B")},
        {SaldrinCode::PipeFamily, QStringLiteral("ZZ")},
        {SaldrinCode::ResistanceFamily, QStringLiteral("Konyok")},
        {SaldrinCode::ResistanceFamily, QStringLiteral("Ismeretlen")},
        {SaldrinCode::OverflowValve, QStringLiteral("Tulfolyo 25")},
        {SaldrinCode::DiffPressureFamily, QStringLiteral("Szabalyozo")},
    };
    EXPECT_EQ(Listed(saldrin.DeviceItems), expected);
    EXPECT_EQ(Take(), before) << "the collecting pass stores nothing";
    EXPECT_TRUE(Names(ItemCode::Consumer).isEmpty());
}

TEST_F(SaldrinNetworkTest, TheImportPassStoresTheElementsWithTheirSubstitutes)
{
    SaldrinProject saldrin(Path("lpr"));
    const SaldrinImportResult result = ImportNetwork(saldrin);
    // One circuit, one round, three exchangers, one section, two consumers, one limiter and one
    // regulator make 10.
    EXPECT_EQ(result.NetworkItems, 10);
    EXPECT_TRUE(result.ExistingItems.isEmpty());
    EXPECT_FALSE(project.SessionOpen());
    const QString dash(QChar(0x2014));

    FloorHeatingRound round;
    Load(round, ItemCode::FloorHeatingRound, QStringLiteral("PK1"));
    // The flag byte of the circuit was 0x12, that is 0x10 and 0x02 together.
    EXPECT_EQ(round.RoundModeFlags, FloorHeatingRound::DefinedVolume | FloorHeatingRound::SerialMode);
    EXPECT_EQ(round.Hydraulic.Tube.Type, QStringLiteral("Cső Kft"));
    ASSERT_EQ(round.Fields.size(), 2u);
    EXPECT_EQ(round.Fields[0].RoomID, roomID);
    // The file counts fields from 1 and the project from 0, so the stored 1 and 2 become 0 and 1.
    EXPECT_EQ(round.Fields[0].FieldID, 0);
    EXPECT_FLOAT_EQ(round.Fields[0].Area, 12);
    EXPECT_EQ(round.Fields[1].RoomID, -1) << "no room of that name";
    EXPECT_EQ(round.Fields[1].FieldID, 1);

    OneTubeRound tube;
    Load(tube, ItemCode::OneTubeRound, QStringLiteral("EK1"));
    EXPECT_EQ(tube.Flags, OneTubeRound::VolumeGiven | OneTubeRound::Reverse);
    // The round has no hydraulic record, so its water temperature comes from the head of the
    // round.
    EXPECT_FLOAT_EQ(tube.Hydraulic.Modes[0].Medium.ForwardTemperature, 85);
    ASSERT_EQ(tube.Radiators.size(), 2u);
    const OneTubeRadiator &a = tube.Radiators[0];
    EXPECT_EQ(a.RoomID, roomID);
    // Two rules meet in one radiator: the one for the family "Rad A" gives family and subtype, and
    // the one for "Rad A10" gives the size RA-10.
    EXPECT_EQ(a.Family, QStringLiteral("Radiátor"));
    EXPECT_EQ(a.SubType, QStringLiteral("RA"));
    EXPECT_EQ(a.GivedType, QStringLiteral("RA-10"));
    EXPECT_FLOAT_EQ(a.PowerRequest, 800);
    EXPECT_FLOAT_EQ(a.CorrectionFactor, 1.1f);
    EXPECT_FLOAT_EQ(a.Connection.StreamFactor, 0.35f);
    EXPECT_EQ(tube.Radiators[1].RoomID, -1);
    EXPECT_EQ(tube.Radiators[1].GivedType, QString()) << "no element count, no size";

    struct Changer {
        const char *Name;
        qint16 SubType;
    };
    // An empty kind text means a heat exchanger, "kev.szelep" the mixing valve and "patron" the
    // cartridge. The secondary side and the vessel are the same in the three records, so the
    // checks are shared.
    for (const Changer c : {Changer{"HC1", THeatChanger::HeatExchanger}, Changer{"FP1", THeatChanger::MixingValve1},
                            Changer{"FP2", THeatChanger::HeatingCartridge}}) {
        SCOPED_TRACE(c.Name);
        THeatChanger changer;
        Load(changer, ItemCode::HeatChanger, QString::fromLatin1(c.Name));
        EXPECT_EQ(changer.SubType, c.SubType);
        EXPECT_EQ(changer.Secunder.ConnectionPoint[1].Name, QStringLiteral("s2"));
        EXPECT_FLOAT_EQ(changer.Secunder.Modes[0].AvailablePressure, 30000);
        EXPECT_FLOAT_EQ(changer.Secunder.Modes[0].Medium.ForwardTemperature, 70);
        EXPECT_EQ(changer.Secunder.Modes[0].Medium.MediumType, QString());
        // The record brings its own coefficient, 4.1, so the vessel must not calculate one in its
        // place.
        EXPECT_FALSE(changer.ExpansionTank.CalculateExpansionCoefficient);
        EXPECT_FLOAT_EQ(changer.ExpansionTank.NetworkHeightMax, 12);
        EXPECT_FLOAT_EQ(changer.ExpansionTank.ExpansionCoefficient, 4.1f);
    }
    THeatChanger hc;
    Load(hc, ItemCode::HeatChanger, QStringLiteral("HC1"));
    EXPECT_EQ(hc.Primer.ConnectionPoint[0].Name, QStringLiteral("h1")) << "the primary side's hydraulic record";
    EXPECT_EQ(hc.Primer.Tube.Type, QStringLiteral("Cső Kft"));

    TNormalSection section;
    Load(section, ItemCode::NormalSection, QStringLiteral("n1") + dash + QStringLiteral("n2"));
    EXPECT_EQ(section.Hydraulic.Tube.Type, QStringLiteral("Acélcső"));
    EXPECT_EQ(section.Hydraulic.Valve[0].Type, QString());

    TConsumer consumer;
    Load(consumer, ItemCode::Consumer, QStringLiteral("F1"));
    ASSERT_EQ(consumer.Hydraulic.Resists.size(), 1u) << "the resistance without a substitute goes";
    EXPECT_EQ(consumer.Hydraulic.Resists[0].Name, QStringLiteral("Könyök 90"));
    EXPECT_EQ(consumer.Hydraulic.Resists[0].NumOf, 2);
    // A valve given no substitute takes the empty one.
    EXPECT_EQ(consumer.Hydraulic.Valve[0].Type, QString());
    EXPECT_EQ(Names(ItemCode::Consumer), (QStringList{QStringLiteral("F1"), QStringLiteral("F2")}));

    TPressureLimiter limiter;
    Load(limiter, ItemCode::PressureLimiter, QStringLiteral("L1") + dash + QStringLiteral("L2"));
    EXPECT_EQ(limiter.Hydraulic.Valve[0].Type, QStringLiteral("Túláram"));
    EXPECT_EQ(limiter.Hydraulic.Valve[0].Size, QStringLiteral("DN25")) << "the recommended size stood for it";
    EXPECT_EQ(limiter.CalculationMode, TPressureLimiter::ComputeVolume);
    EXPECT_FLOAT_EQ(limiter.OpenPressure, 20000);

    TPressureDifference regulator;
    Load(regulator, ItemCode::PressureDifference, QStringLiteral("R1") + dash + QStringLiteral("R2"));
    EXPECT_EQ(regulator.Hydraulic.Valve[0].Type, QStringLiteral("Szabályozó"));
    EXPECT_EQ(regulator.Hydraulic.Valve[0].Size, QString());
    EXPECT_EQ(regulator.ReferencePoint.Name, QStringLiteral("RP"));
    EXPECT_FLOAT_EQ(regulator.ReferencePressure, 10000);
    EXPECT_FLOAT_EQ(regulator.MinimalPressureLoss, 2000);

    // Imported again: every name is there, nothing is stored or changed.
    const QList<QStringList> before = Take();
    SaldrinProject again(Path("lpr"));
    const SaldrinImportResult second = ImportNetwork(again);
    EXPECT_EQ(second.NetworkItems, 0);
    EXPECT_EQ(second.ExistingItems.size(), 10);
    QList<QStringList> after = Take();
    // The undo count is left out of this comparison by copying the earlier one over it; only the
    // names have to match.
    after.back() = before.back();
    EXPECT_EQ(after, before);
}

TEST_F(SaldrinNetworkTest, ARoundWithPipeCoolingGivesEachRadiatorTheBlockOfItsPlace)
{
    // Bit 3 of the flags: the three pipe blocks (first, middle, last
    // radiator) hold pipe cooling. Each block's second float is a vertical
    // pipe before the radiator.
    SaldrinBytes w;
    w.Head(0x5004, 12, 1);
    // Only bit 3 is set here, so the 108 bytes after the head, which the other round leaves at
    // zero, now carry data: three blocks of 4 + 4 + 12 + 4 + 12 = 36 bytes.
    w.Text("EK1", 8).F(85).F(65).F(300).B(0x08);
    for (const float before : {1.f, 2.f, 3.f})
        w.Zeros(4).F(before).Zeros(12).F(0.5f).Zeros(12);
    w.S(4).I(0);
    for (const char *room : {"SZ01", "SZ02", "SZ03", "SZ04"})
        OneTubeRadiatorRecord(w, room, "Rad A", 500, 0, 1, 0.35f);
    Write("ek", w.Data());
    SaldrinProject saldrin(Path("lpr"));
    ImportNetwork(saldrin);
    OneTubeRound tube;
    Load(tube, ItemCode::OneTubeRound, QStringLiteral("EK1"));
    ASSERT_EQ(tube.Radiators.size(), 4u);
    // The first radiator takes the first block, the last one the third, and the two between them
    // share the middle block.
    const float expected[] = {1, 2, 2, 3};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TTubeCooling &c = tube.Radiators[i].TubeCooling;
        ASSERT_EQ(c.PrevSections.size(), 1);
        EXPECT_EQ(c.PrevSections[0], TTubeCoolingSection(expected[i], 1, 1));
        EXPECT_TRUE(c.NextSections.isEmpty());
        EXPECT_FLOAT_EQ(c.BypassLength, 0.5f);
        // The size number in the block is zero and becomes the text "0", unlike a tube size of
        // zero in a hydraulic record, which is left empty.
        EXPECT_EQ(c.BypassSize, QStringLiteral("0"));
    }
}

TEST_F(SaldrinNetworkTest, ACutRecordIsRefusedAndTheProjectIsUnchanged)
{
    struct Case {
        const char *Extension;
        int Cut;            // bytes kept
        const char *Record; // what the message names
        qint64 Start;       // where the cut record starts
    };
    // A start is the sum of the lengths before the record. For the second radiator that is 4 for
    // the file head, 22 for the round's head, 108 for the pipe blocks, 6 for count and flag and 48
    // for the first radiator: 188. The cut at 198 falls ten bytes into it. The record numbers in
    // the messages count from 1.
    const Case cases[] = {
        {"pk", 60, "Padlófűtési körök / padlófűtési kör 1", 4},
        // The second radiator of the round.
        {"ek", 188 + 10, "Egycsöves körök / egycsöves kör 1 / radiátor 2", 4 + 22 + 108 + 6 + 48},
        {"fp", 200, "Hőcserélők / hőcserélő 2", 4 + 128},
        {"sz", 100, "Hálózati elemek / csőszakasz 1", 4},
        {"bov", 4 + 120 + 59 + 20, "Hálózati elemek / fogyasztó 1", 4},
        {"tsz", 40, "Hálózati elemek / nyomáshatároló 1", 4},
        {"psz", 80, "Hálózati elemek / szabályozó 1", 4},
    };
    SaldrinProject saldrin(Path("lpr"));
    // Collected while the files are still whole, so that the error comes from the importing pass
    // and not from this one.
    saldrin.Collect(NetworkParts);
    saldrin.ApplySubstitutes();
    // Elements stored before the cut file are thrown away with it.
    const QList<QStringList> before = Take();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Extension);
        QFile whole(Path(c.Extension));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        whole.close();
        ASSERT_LT(c.Cut, bytes.size());
        Write(c.Extension, bytes.left(c.Cut));
        try {
            // The exception is the expected way out. The files are imported in a fixed order, so
            // for "fp" the circuit, the round and two exchangers have already been handled when
            // the error comes, and none of them may remain.
            saldrin.Import(NetworkParts, nullptr, &options, Context());
            ADD_FAILURE() << "a cut file was taken over";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nem vehető át:"))) << e.Message().toStdString();
            EXPECT_EQ(e.Record(), QString::fromUtf8(c.Record));
            EXPECT_EQ(e.File(), Path(c.Extension));
            // Where the data ran out, within the record.
            EXPECT_GE(e.Offset(), c.Start);
            EXPECT_LE(e.Offset(), c.Cut);
            // The offset reported lies less than four bytes before the cut, at the field that no
            // longer fits: for a cut at 60 it is between 57 and 60.
            EXPECT_GT(e.Offset(), c.Cut - 4);
        }
        EXPECT_EQ(Take(), before);
        EXPECT_FALSE(project.SessionOpen());
        // The whole file is put back, or the following cases would fail at this file instead of
        // their own.
        Write(c.Extension, bytes);
    }
}

TEST_F(SaldrinNetworkTest, TheNetworkSettingsGoIntoTheFirstNetwork)
{
    struct Case {
        qint16 Version;
        bool MediumValues; // and the vessel's longer part
    };
    // The first makes the primary network, the second finds it.
    for (const Case c : {Case{0x5001, false}, Case{0x5004, true}}) {
        SCOPED_TRACE(c.Version);
        SaldrinBytes w;
        w.F(90).F(70).Zeros(7).F(25000);
        if (c.MediumValues)
            w.F(4100).F(980).F(0.0000004f);
        w.S(1).F(15).F(1.5f).F(3).F(400).F(10).F(4.1f).F(20).F(15).F(1.6f).F(25);
        if (c.MediumValues)
            w.Zeros(4);
        // A sentinel of four bytes. The position must end just before it, which shows that the
        // length of the block was worked out correctly for the version.
        w.F(-1); // what follows the block
        MyMemoryStream s(w.Data());
        project.BeginSession(QStringLiteral("networks"));
        ImportSaldrinNetworkSettings(s, c.Version, project);
        project.EndSession();
        EXPECT_EQ(s.Position(), s.Size() - 4);
        std::vector<TNetwork> list;
        ASSERT_TRUE(TNetwork::LoadList(project, list));
        ASSERT_EQ(list.size(), 1u);
        const TNetwork &n = list[0];
        EXPECT_EQ(n.Name, QStringLiteral("Primer hálózat"));
        EXPECT_EQ(n.ConnectionPoint[0].Name, QStringLiteral("hk"));
        EXPECT_EQ(n.ConnectionPoint[1].Name, QStringLiteral("hv"));
        EXPECT_FLOAT_EQ(n.Medium.ForwardTemperature, 90);
        EXPECT_FLOAT_EQ(n.Medium.BackwardTemperature, 70);
        EXPECT_EQ(n.Medium.MediumType, QString());
        EXPECT_FLOAT_EQ(n.AvailablePressure, 25000);
        // The older block has no medium values, so the density must still be the default of a new
        // network.
        EXPECT_FLOAT_EQ(n.Medium.Ro, c.MediumValues ? 980 : TNetwork().Medium.Ro);
        EXPECT_EQ(n.ExpansionTank.BuildType, 1);
        EXPECT_FLOAT_EQ(n.ExpansionTank.NetworkHeightMax, 15);
        EXPECT_FLOAT_EQ(n.ExpansionTank.CalculatedVolume, 25);
        EXPECT_FALSE(n.ExpansionTank.CalculateExpansionCoefficient);
    }

    // A block cut short raises where the data ran out.
    MyMemoryStream cut(SaldrinBytes().F(90).F(70).Zeros(3).Data());
    EXPECT_THROW(ImportSaldrinNetworkSettings(cut, 0x5004, project), Exception);
}

// Only the first of the two radiators has a hydraulic record behind it. Whether it is kept or not,
// the reader has to get past it, otherwise the second radiator would be read from the wrong place.
TEST(SaldrinRadiatorHydraulicsTest, TheBlockAfterARadiatorIsKeptOrPassedOver)
{
    SaldrinBytes w;
    w.Head(0x5004, 11, 2);
    w.Text("LK22 600", 20).S(1000).Zeros(2).F(1.1f).Zeros(8).Text("SZ01", 4).S(1).Zeros(1).I(1);
    SaldrinHydraulicFields h = WithResists();
    h.Write(w);
    w.Text("LK11 500", 20).S(800).Zeros(2).F(0.9f).Zeros(8).Text("SZ02", 4).S(2).Zeros(1).I(0);
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        SaldrinDeviceList names;
        SaldrinRadiatorList radiators;
        MyMemoryStream s(w.Data());
        ReadSaldrinRadiators(s, 11, names, radiators, keep);
        EXPECT_EQ(s.Position(), s.Size());
        ASSERT_EQ(radiators.size(), 2u) << "the next record in step";
        // The type is the name and the size number put together without a space: "LK11 500" and
        // 800.
        EXPECT_EQ(radiators.back().Item.Type, QStringLiteral("LK11 500800"));
        std::vector<std::pair<qint32, QString>> expected{{SaldrinCode::Radiator, QStringLiteral("LK22 6001000")}};
        // When the block is passed over, its tube, valve and resistances must not show up in the
        // device list either.
        if (keep)
            for (const auto &listed : std::vector<std::pair<qint32, QString>>{
                     {SaldrinCode::Pipe, QStringLiteral("AC 20")},
                     {SaldrinCode::Valve, QStringLiteral("TRV 15")},
                     {SaldrinCode::ResistanceFamily, QStringLiteral("Konyok")},
                     {SaldrinCode::ResistanceFamily, QStringLiteral("Idom")}})
                expected.push_back(listed);
        expected.emplace_back(SaldrinCode::Radiator, QStringLiteral("LK11 500800"));
        EXPECT_EQ(Listed(names), expected);

        Radiator &first = radiators.front().Item;
        // The radiator may hold its hydraulic data as an object or still as bytes with their
        // version, and the test accepts both. With neither, a default THydraulic stands for
        // "nothing kept".
        const THydraulic hydraulic = [&] {
            if (first.HydraulicPart)
                return first.HydraulicPart->Hydraulic();
            THydraulic read;
            if (!first.HydraulicBytes.isEmpty()) {
                MyMemoryStream in(first.HydraulicBytes);
                EXPECT_TRUE(read.ReadFromStream(in, first.HydraulicVersion));
            }
            return read;
        }();
        EXPECT_EQ(hydraulic.Tube.Type, keep ? QStringLiteral("AC") : QString());
        EXPECT_EQ(hydraulic.Resists.size(), keep ? 2u : 0u);

        // The substitutes reach the hydraulic data kept.
        const SaldrinSubstitutionMap map{{QStringLiteral("AC 20"), QStringLiteral("Cső#22")},
                                         {QStringLiteral("Idom"), QStringLiteral("T-idom#")}};
        // Also called when no hydraulic data was kept, where it has nothing to convert there.
        ApplySaldrinRadiatorSubstitutes(first, map);
        if (!keep)
            continue;
        MyMemoryStream in(first.HydraulicBytes);
        THydraulic converted = first.HydraulicPart ? first.HydraulicPart->Hydraulic() : THydraulic();
        if (!first.HydraulicPart) {
            ASSERT_TRUE(converted.ReadFromStream(in, first.HydraulicVersion));
        }
        EXPECT_EQ(converted.Tube.Type, QStringLiteral("Cső"));
        EXPECT_EQ(converted.Tube.Size, QStringLiteral("22"));
        // "Konyok" is not in the map and is removed; "Idom" stays under its new name.
        ASSERT_EQ(converted.Resists.size(), 1u);
        EXPECT_EQ(converted.Resists[0].Name, QStringLiteral("T-idom"));
    }
}
