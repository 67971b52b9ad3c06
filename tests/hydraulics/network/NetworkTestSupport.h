#pragma once

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "hydraulics/network/Hydraulic.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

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
        {"ID_HYDRAULIC23", "kv23"},
        {"ID_HYDRAULIC28", "kv28"},
        {"IDS_VALVEUSINGMODES+4", "mode 4"},
        {"ID_MEDIUM4", "Viszkozitás"},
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

} // namespace networktest
