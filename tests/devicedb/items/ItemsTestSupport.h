#pragma once

#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/MediumDBItem.h"
#include "devicedb/items/RadiatorDBItem.h"
#include "devicedb/items/TubeDBItem.h"
#include "devicedb/items/ValveDBItem.h"

#include "core/Exception.h"
#include "core/Lzw.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/XmlWriter.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace devicedbtest {

inline TMultiLanguageStringItem Hun(const QString &text)
{
    TMultiLanguageStringItem item;
    item.SetText(QStringLiteral("hun"), text);
    return item;
}

inline QString ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

// The language texts the readers raise, short enough to compare.
inline void AddErrorTexts(TLanguage &lang)
{
    for (int n = 0; n <= 17; ++n)
        lang.SetText(QStringLiteral("IDS_XMLPARSERERROR+") + QString::number(n), QStringLiteral("X%1 %s %s").arg(n));
    for (int n = 0; n <= 6; ++n)
        lang.SetText(QStringLiteral("IDS_TEXTCONVERTERROR+") + QString::number(n), QStringLiteral("T%1 %s:%d").arg(n));
    lang.SetText(QStringLiteral("IDS_VERSIONERR"), QStringLiteral("version %i "));
    lang.SetText(QStringLiteral("IDS_DBVALUEREFUSED"), QStringLiteral("refused %s: %s"));
    lang.SetText(QStringLiteral("IDS_MEDIUMINCONSISTENT"), QStringLiteral("medium %s: %s"));
    lang.SetText(QStringLiteral("IDS_DTLOGERROR"), QStringLiteral("dt"));
    lang.SetText(QStringLiteral("IDS_AUTO"), QStringLiteral("Auto"));
    for (int n = 0; n <= 8; ++n)
        lang.SetText(QStringLiteral("IDS_VALVEUSINGMODES+") + QString::number(n), QStringLiteral("mode %1").arg(n));
}

// A store in a folder of its own, with the program's state around it.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddErrorTexts(languages.Add(QStringLiteral("Magyar"), true, true));
        languages.Install();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
    }
    TDeviceDataModuleForm &Store() { return *Program().DeviceDatabase; }

    QString WriteFile(const QString &name, const QByteArray &bytes) { return WriteTestFile(dir.filePath(name), bytes); }
    // The item as a text catalogue file and as a catalogue XML file.
    QString WriteTextCatalogue(DeviceDBItem &item, const QString &name)
    {
        TPrintfStringStream text;
        text.QuoteEscaping = true;
        item.WriteText(text);
        text.WriteText(QStringLiteral("\"END\"\r\n"));
        return WriteFile(name, text.Data());
    }
    QString WriteXmlCatalogue(DeviceDBItem &item, const QString &name)
    {
        const QString path = dir.filePath(name);
        TXMLWriter writer(path, QStringLiteral("KalvendDB"), QString(), true);
        item.WriteXML(writer);
        writer.Close();
        return path;
    }
    // A fresh item of the kind loaded from the store by name.
    std::unique_ptr<DeviceDBItem> LoadBack(const DeviceDBItem &item)
    {
        std::unique_ptr<DeviceDBItem> back = CreateDeviceDBItem(item.Type, item.Name());
        EXPECT_TRUE(Store().FindItem(item.Type, item.Name())) << qPrintable(item.Name());
        back->Load(Store());
        return back;
    }
    // A stored record built by hand: the body bytes, LZW-encoded.
    void PutRecord(qint16 type, const QString &name, const QByteArray &body)
    {
        Store().CreateItem(type, name);
        TMemoryStream packed(LzwCompress(body));
        Store().WriteCurrentItem(packed);
    }

    ScopedProgramState state;
    TestLanguages languages;
    QTemporaryDir dir;
};

// The stream form of an item: what it holds, byte by byte.
inline QByteArray StreamBytes(DeviceDBItem &item)
{
    MyMemoryStream stream;
    item.WriteStream(stream);
    return stream.Data();
}

// Bytes of an old body: 16-bit values, floats and code page 1250 strings.
class OldBody {
public:
    OldBody &Short(qint16 v)
    {
        StreamWriteShort(m_stream, v);
        return *this;
    }
    OldBody &Float(float v)
    {
        StreamWriteFloat(m_stream, v);
        return *this;
    }
    OldBody &String(const char *cp1250)
    {
        const QByteArray bytes(cp1250);
        StreamWriteShort(m_stream, qint16(bytes.size() + 1));
        m_stream.Write(bytes.constData(), bytes.size() + 1);
        return *this;
    }
    QByteArray Bytes() const { return m_stream.Data(); }

private:
    MyMemoryStream m_stream;
};

// Filled items of each kind with values every form carries.
std::unique_ptr<TubeDBItem> SampleTube();
std::unique_ptr<MediumDBItem> SampleMedium();
std::unique_ptr<ValveDBItem> SampleValve(ValveType type, quint16 flags, const QString &master);
std::unique_ptr<RadiatorDBItem> SampleRadiator(bool withStoreOnlyParts);

} // namespace devicedbtest
