#pragma once

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "devicedb/items/ItemCaches.h"
#include "hydraulics/network/Hydraulic.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <array>

#include <gtest/gtest.h>

#include <memory>

namespace networktest {

// The language texts the hydraulic data shows, short enough to compare.
inline void AddNetworkTexts(TLanguage &lang)
{
    const std::pair<const char *, const char *> texts[] = {
        {"IDS_NORMALWATER", "Víz"},
        {"IDS_MEDIUMINCONSISTENT", "medium %s: %s"},
        {"IDS_VERSIONERR", "version %i "},
        {"IDS_AUTO", "Auto"},
        {"IDS_YES", "igen"},
        {"IDS_NO", "nem"},
        {"IDS_NUMBEROFPIECES", "db"},
        {"IDS_CONNECTIONWITHTUBE", "tube"},
        {"IDS_CONNECTIONWITHVALVE+0", "valve0"},
        {"IDS_CONNECTIONWITHVALVE+1", "valve1"},
        {"IDS_CONNECTIONWITHVALVE+2", "valve2"},
        {"IDS_PATHMACROID", "$P"},
        {"IDS_PARTPATHMACROID", "$R"},
        {"IDS_ITEMNAMEMACROID", "$N"},
        {"IDS_ROOMMACROID", "$H"},
        {"IDS_RADIATORMACROID", "$F"},
        {"ID_MEDIUM3", "Sűrűség"},
        {"IDS_HYDRAULICCALCERRORS+2", "no valve: "},
        {"IDS_RADIATORNAMESTATIC", "Rad: "},
        {"IDS_HYDRAULICERRORNOTE+0", "no pipe type %s"},
        {"IDS_HYDRAULICERRORNOTE+5", "cooling: at %s %s Pa of %s Pa"},
        {"ID_HYDRAULIC23", "kv23"},
        {"ID_HYDRAULIC28", "kv28"},
        {"IDS_VALVEUSINGMODES+4", "mode 4"},
        {"ID_MEDIUM4", "Viszkozitás"},
        {"ID_CONSUMER1", "Qf"},
        {"ID_CONSUMER2", "m"},
        {"ID_CONSUMER3", "Qh"},
        {"ID_HEATCHANGER1", "Primer"},
        {"ID_HEATCHANGER3", "m"},
        {"ID_HEATCHANGER4", "Szekunder"},
        {"ID_HEATCHANGER7", "kv"},
        {"ID_HEATCHANGER8", "dpHcs"},
        {"ID_HEATCHANGER9", "Igeny"},
        {"ID_TANK0", "Tartaly adatok"},
        {"ID_TANK3", "Vossz"},
        {"ID_TANK8", "Vt"},
        {"ID_TANK10a", "p0"},
        {"ID_TANK10b", "bar"},
        {"ID_TANK14", "Vn"},
        {"ID_TANK15", "Tartaly"},
        {"IDS_TANKERRORS+1", "no type"},
        {"IDS_TANKERRORS+8", "no size"},
        {"IDS_TANKCOEFFICIENTKEPT", "tank of %s: %s"},
    };
    for (const auto &[key, value] : texts)
        lang.SetText(QString::fromLatin1(key), QString::fromUtf8(value));
    for (int n = 0; n <= 6; ++n)
        lang.SetText(QStringLiteral("IDS_MEDIUMBIFFTITLE+") + QString::number(n), QStringLiteral("M%1").arg(n));
}

// Bytes of an old record, written by hand: strings in the old form are
// code-page bytes with a zero, counted in a 16-bit length.
class RecordBytes {
public:
    RecordBytes &Short(qint16 v)
    {
        StreamWriteShort(m_body, v);
        return *this;
    }
    RecordBytes &Float(float v)
    {
        StreamWriteFloat(m_body, v);
        return *this;
    }
    RecordBytes &Text(const char *latin)
    {
        const QByteArray bytes(latin);
        StreamWriteShort(m_body, qint16(bytes.size() + 1));
        m_body.Write(bytes.constData(), bytes.size() + 1);
        return *this;
    }
    RecordBytes &Floats(int count, float v)
    {
        for (int k = 0; k < count; ++k)
            Float(v);
        return *this;
    }
    // Ends the body as a chunk of that tag.
    RecordBytes &Chunk(qint16 tag)
    {
        StreamWriteShort(m_record, tag);
        StreamWriteShort(m_record, qint16(m_body.Size()));
        m_record.Write(m_body.Data().constData(), m_body.Size());
        m_body = MyMemoryStream();
        return *this;
    }
    // Bytes straight into the record, between chunks.
    RecordBytes &Raw(const QByteArray &bytes)
    {
        m_record.Write(bytes.constData(), bytes.size());
        return *this;
    }
    RecordBytes &RawShort(qint16 v)
    {
        StreamWriteShort(m_record, v);
        return *this;
    }
    // An empty chunk and, outside its length, that data (an element
    // record's hydraulic record).
    RecordBytes &Followed(qint16 tag, const QByteArray &data)
    {
        return RawShort(tag).RawShort(0).Raw(data);
    }
    // The bytes written since the last chunk, not yet in one.
    QByteArray Body() const { return m_body.Data(); }
    // A hydraulic record's end: tag 100 with length 0.
    QByteArray End()
    {
        StreamWriteShort(m_record, 100);
        StreamWriteShort(m_record, 0);
        return m_record.Data();
    }
    // An item record's end: the tag 0 alone.
    QByteArray EndItem()
    {
        StreamWriteShort(m_record, 0);
        return m_record.Data();
    }

private:
    MyMemoryStream m_body;
    MyMemoryStream m_record;
};

// Chunk 101 of an old record with the prefix flag (versions 256, 257).
inline RecordBytes &OldMainChunk(RecordBytes &r, bool withPrefix)
{
    r.Text("A");
    r.Short(20);
    if (withPrefix)
        r.Short(1);
    r.Text("B").Short(-1);
    if (withPrefix)
        r.Short(2);
    r.Text("Cso").Text("").Text("DN20").Float(0).Float(0).Short(0).Float(12).Short(0).Short(0).Float(300);
    for (int k = 0; k < 2; ++k)
        r.Text("V").Short(2).Text("").Text("").Text("3").Float(100);
    r.Floats(3, 0).Float(250).Float(5000).Float(70).Float(50).Floats(5, 0).Text("Viz").Float(980).Float(4e-7f).Float(4180);
    r.Short(5);
    return r.Chunk(101);
}

// A consumer's hydraulic data with every stored field set.
inline THydraulic FilledHydraulic()
{
    THydraulic h;
    h.Kind = KindConsumer;
    h.ConnectionPoint[0].Name = QStringLiteral("Előre");
    h.ConnectionPoint[0].Size = 25;
    h.ConnectionPoint[1].Name = QStringLiteral("Vissza");
    h.ConnectionPoint[1].Size = -2;
    h.Tube = {QStringLiteral("Acél"), QStringLiteral("DN20"), QStringLiteral("DN25"), 10, 5, 1, 15, 15, 40, 20, 15,
              3.5f, 0.7f, 3};
    h.Isolation = {QStringLiteral("Szivacs"), QString(), QStringLiteral("9")};
    h.Valve[0] = {QStringLiteral("TRV"), 2, QString(), QStringLiteral("DN15"), QStringLiteral("N")};
    h.Valve[1] = {QStringLiteral("Elzáró"), 1, QStringLiteral("DN20"), QString(), QString()};
    h.Resists.resize(2);
    h.Resists[0].Name = QStringLiteral("Könyök");
    h.Resists[1].SetUnique(true);
    h.Resists[1].Value = 150;
    for (int m = 0; m < 2; ++m) {
        ModeData &d = h.Modes[m];
        const float f = float(m + 1);
        d.Active = 1;
        d.Power = 1000 * f;
        d.Volume = 43 * f;
        d.Medium.ForwardTemperature = 70 - 50 * float(m);
        d.Medium.BackwardTemperature = 50 - 40 * float(m);
        d.Medium.MediumType = m == 0 ? QStringLiteral("Víz") : QStringLiteral("Glikol");
        d.Medium.Ro = 977 + f;
        d.Medium.Nu = 4e-7f * f;
        d.Medium.SpecificHeat = 4180 - f;
        d.KnowedPressure = 1 * f;
        d.Speed = 0.3f * f;
        d.dpProMeter = 90 * f;
        d.Pdin = 45 * f;
        d.TotalPressureLoss = 3000 * f;
        d.AvailablePressure = 20000 * f;
        d.TubePressureLoss = 1350 * f;
        d.ValvePosition = {QStringLiteral("%1").arg(m + 2), QStringLiteral("N")};
        d.TrottlePressure = {100 * f, 200 * f};
        d.Radiatorkv = 0.5f * f;
        d.PressureLossFromkv = 10 * f;
        d.ResistsPressureLoss = 160 * f;
        d.PressureLossFromPoint = 12 * f;
        d.PressureRequest = 5000 * f;
    }
    h.CalcErrors = (1 << 16) | 5;
    return h;
}

// The program's state with the network texts and an empty device database in
// a folder of its own.
class NetworkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddNetworkTexts(languages.Add(QStringLiteral("Magyar"), true, true));
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
    }
    TDeviceDataModuleForm &Store() { return *Program().DeviceDatabase; }

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
};

// A presettable valve "Beszabályozó" in DN15 and DN20: kv 0.2, 0.5 and
// 1.0 m³/h in positions 1 to 3, 1.0 fully open; every use mode allowed;
// the noise limit in Pa (0: the default).
inline void StorePresettableValve(TDeviceDataModuleForm &store, float noiseLimit = 0)
{
    ValveDBItem valve(QStringLiteral("Beszabályozó"), QStringLiteral("Szelepek"));
    valve.ResistMode = ResistKv;
    valve.UsageBits = 0xFFFF;
    for (qint16 dn : {qint16(15), qint16(20)}) {
        ValveSubType s;
        s.SizeName.SetText(QStringLiteral("hun"), QStringLiteral("DN%1").arg(dn));
        s.DN = dn;
        s.OpenedValue = 1.0f;
        s.NoiceLimit = noiseLimit;
        for (int k = 0; k < 3; ++k) {
            ValvePosition p;
            p.PositionString.SetText(QStringLiteral("hun"), QString::number(k + 1));
            p.Value = std::array<float, 3>{0.2f, 0.5f, 1.0f}[size_t(k)];
            s.Positions.push_back(p);
        }
        valve.Sizes.push_back(s);
    }
    store.CreateItem(valve.Type, valve.Name());
    valve.Save(store);
}

// Hydraulic data as a list row shows it: connection points "A" and "B", an
// active heating mode of that power and flow, water of 1000 kg/m3 between the
// two temperatures.
inline void ListedHeating(THydraulic &h, float power, float volume, float forward, float backward)
{
    h.ConnectionPoint[0].Name = QStringLiteral("A");
    h.ConnectionPoint[1].Name = QStringLiteral("B");
    ModeData &d = h.Modes[0];
    d.Active = 1;
    d.Power = power;
    d.Volume = volume;
    d.Medium.Ro = 1000;
    d.Medium.ForwardTemperature = forward;
    d.Medium.BackwardTemperature = backward;
}

} // namespace networktest
