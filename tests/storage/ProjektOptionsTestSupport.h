#pragma once

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Registry.h"
#include "platform/Xml.h"
#include "storage/ContainerHooks.h"
#include "storage/EnergySources.h"
#include "storage/HydraulicOptions.h"
#include "storage/MeteorologyData.h"
#include "storage/ProjektOptions.h"
#include "support/ChangedProjektOptions.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

// Fixed program defaults, so that nothing depends on today's rule set, the
// texts the options use, a record of every message box, and a folder of the
// test's own. Every hook the options reach is reset afterwards.
class ProjektOptionsTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

public:
    ProjektOptionsTest()
    {
        m_languages.Add(QStringLiteral("Magyar"), true, true,
                        {{"IDS_NORMALWATER", "Víz"},
                         {"IDS_USERDEFINED", "Felhasználói"},
                         {"IDS_RADCONNECTIONNAME1", "$H-$R-E"},
                         {"IDS_RADCONNECTIONNAME2", "$H-$R-V"},
                         {"IDS_SSSAVEPROJEKTOPTIONS", "Save options"},
                         {"IDS_SSMODIFY", "Modify "},
                         {"IDS_UUIDGENERATEWARNING", "new identifier"},
                         {"IDS_VERSIONERR", "Unsupported version %i "},
                         {"IDS_SUMMERTIME", "summer time"},
                         {"IDS_DEFAULTOPTIONSFILEERROR", "bad settings file"},
                         {"IDS_POINTDBFAMILYS+1", "T piece"}});
        m_languages.Install();
        TRegistry::SetBaseFolder(m_dir.path() + QStringLiteral("/registry"));
        SetProjektOptionsDefaultsSource([this] { return Defaults; });
        Defaults.ByEN12831 = 0;
        Defaults.pdinFromDN = false;
        Defaults.EPBDCalculationNorm = 8;
        Defaults.EPBDCalculationLimit = 2;
        Defaults.EPBDCalculationLimit2023 = 0;
    }
    ~ProjektOptionsTest() override
    {
        TRegistry::SetBaseFolder(QString());
    }

    QString Path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString WriteFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return Path(name);
    }
    static QString Fixture(const QString &name)
    {
        return QStringLiteral(KV_TEST_DATA "/projopts/") + name;
    }

    // The registry values of the energy-source defaults.
    static void SetRegistryValue(const QString &key, const QString &name, const QString &value)
    {
        TRegistry r;
        ASSERT_TRUE(OpenProductRegistryKey(r) && r.OpenKey(key, true));
        ASSERT_TRUE(r.WriteString(name, value));
        ASSERT_TRUE(r.CloseKey());
    }
    static std::optional<QString> RegistryValue(const QString &key, const QString &name)
    {
        TRegistry r;
        if (!OpenProductRegistryKey(r) || !r.OpenKey(key, false))
            return std::nullopt;
        return r.ReadString(name);
    }

    ProjektOptionsProgramDefaults Defaults;
    QTemporaryDir m_dir;
    TestLanguages m_languages;
    ScriptedPrompts m_prompts;
};

// The bytes of a stored item, written field by field the way older program
// versions wrote them.
class ItemBytes {
public:
    ItemBytes &Short(qint16 v)
    {
        StreamWriteShort(m_s, v);
        return *this;
    }
    ItemBytes &Float(float v)
    {
        StreamWriteFloat(m_s, v);
        return *this;
    }
    ItemBytes &Floats(std::initializer_list<float> vs)
    {
        for (float v : vs)
            Float(v);
        return *this;
    }
    // A stream string: byte count with the terminating zero, the bytes, zero.
    ItemBytes &String(const QByteArray &bytes)
    {
        Short(qint16(bytes.size() + 1));
        m_s.Write(bytes.constData(), bytes.size());
        StreamWriteByte(m_s, 0);
        return *this;
    }
    ItemBytes &Raw(const QByteArray &bytes)
    {
        m_s.Write(bytes.constData(), bytes.size());
        return *this;
    }
    // A chunk whose body the function writes.
    template <typename F>
    ItemBytes &Chunk(qint16 tag, F body)
    {
        const qint64 at = StreamBeginChunk(m_s, tag);
        body(*this);
        StreamEndChunk(m_s, at);
        return *this;
    }
    ItemBytes &End() { return Short(0); }
    const QByteArray &Bytes() const { return m_s.Data(); }

private:
    MyMemoryStream m_s;
};

inline MyMemoryStream StreamOf(const QByteArray &bytes)
{
    return MyMemoryStream(bytes);
}

inline QByteArray BytesOf(const TProjektOptions &options)
{
    MyMemoryStream s;
    options.WriteToStream(s);
    return s.Data();
}
