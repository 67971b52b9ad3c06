#pragma once

#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/CodePage.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

// Hand-built record bytes, written value by value so that the fixtures of
// older versions do not depend on the writers under test.
class RecordBytes {
public:
    RecordBytes &Short(qint16 v)
    {
        StreamWriteShort(m_s, v);
        return *this;
    }
    RecordBytes &Byte(quint8 v)
    {
        StreamWriteByte(m_s, v);
        return *this;
    }
    RecordBytes &Float(float v)
    {
        StreamWriteFloat(m_s, v);
        return *this;
    }
    RecordBytes &Floats(std::initializer_list<float> values)
    {
        for (float v : values)
            Float(v);
        return *this;
    }
    // A stream string: byte count with the zero, the bytes, the zero.
    RecordBytes &Utf8(const QString &text) { return Counted(text.toUtf8()); }
    RecordBytes &Cp1250(const QString &text) { return Counted(CodePage::Encode(CodePage::Id::Windows1250, text)); }
    RecordBytes &Raw(const QByteArray &bytes)
    {
        m_s.Write(bytes.constData(), bytes.size());
        return *this;
    }
    RecordBytes &Zeros(int n) { return Raw(QByteArray(n, '\0')); }
    RecordBytes &Chunk(qint16 tag, const std::function<void(RecordBytes &)> &body)
    {
        RecordBytes inner;
        body(inner);
        Short(tag).Short(qint16(inner.Data().size()));
        return Raw(inner.Data());
    }
    RecordBytes &End() { return Short(0); }

    const QByteArray &Data() const { return m_s.Data(); }
    // A stream positioned at the start of the bytes.
    MyMemoryStream Stream() const { return MyMemoryStream(m_s.Data()); }

private:
    RecordBytes &Counted(const QByteArray &bytes)
    {
        Short(qint16(bytes.size() + 1));
        Raw(bytes);
        return Byte(0);
    }
    MyMemoryStream m_s;
};

// Languages and prompts every fabric test runs with.
class FabricTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    FabricTest()
    {
        langs.Add("Magyar", true, true,
                  {{"IDS_DATAREADERROR", "Adatolvasási hiba"},
                   {"IDS_VERSIONERR", "Nem támogatott adatverzió: %i "},
                   {"IDS_WANTLAYERDELETE", "Törli a(z) %s réteget?"},
                   {"IDS_WARMFLOOR", "meleg padló"},
                   {"IDS_HALFWARMFLOOR", "félmeleg padló"},
                   {"IDS_COLDFLOOR", "hideg padló"},
                   {"IDS_OVERSIDEHEATED", "fűtött"},
                   {"IDS_OVERSIDENOTHEATED", "fűtetlen"},
                   {"IDS_PANELTYPES+0", "Külső fal"},
                   {"IDS_PANELTYPES+10", "Külső ablak"}});
        langs.Install();
    }

    void ExpectReadError(const std::function<void()> &f)
    {
        try {
            f();
            ADD_FAILURE() << "no read error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Adatolvasási hiba"));
        }
    }

    TestLanguages langs;
    ScriptedPrompts prompts;
};

// Every stored field of two materials (the item name and flags included).
void ExpectSameMaterial(const Material &a, const Material &b);
// Materials of every data-entry type with distinct values in their fields.
Material SampleMaterial(qint32 type);
// A layer whose every stored layer field is set.
Layer SampleLayer(qint32 type);
// The text of an XML document built around one writer call.
QByteArray XmlOf(const std::function<void(XmlNode root)> &write);

// Every field the stream stores, layers and corrections included.
void ExpectSamePanel(const Panel &a, const Panel &b);
// A layered structure of a kind with every stored field set: a brick layer
// with a conductivity modifier, a ventilated air layer with a variable
// thickness, a tapered insulation layer, two thermal-bridge corrections and
// a window calculation.
Panel SamplePanel(qint16 kind);
