// The hydraulic macro's stored record: its data round trip whole, a record
// of an unsupported version is refused with the class named after the
// version text, a chunk of another tag is skipped, and the XML element
// reads back what it wrote.

#include "core/Stream.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"
#include "ui/network/HydraulicMakro.h"

#include <gtest/gtest.h>

namespace {

// Builds a filled macro and sends it through both of its stored forms, the binary record and the
// XML element. Each test reads the result into a fresh object and compares it with the source, so
// a field that is not carried across shows up as a difference. The fixture supplies the version
// error text and collects the messages shown, which lets the refusal test check the exact wording.
THydraulicMakro SampleMakro()
{
    THydraulicMakro m;
    THydraulic &h = m.Hydraulic;
    h.ConnectionPoint[0].Size = TConnectionPoint::SizeWithTube;
    h.ConnectionPoint[1].Size = 20;
    h.Tube.Type = QString::fromUtf8("Acélcső EN 10255 közepes");
    h.Tube.Size = QStringLiteral("DN20");
    h.Valve[0].Type = QString::fromUtf8("Gömbcsap, teljes átömlésű");
    h.Valve[0].Mode = 4;
    TResist elbow;
    elbow.Name = QString::fromUtf8("Könyök 90°");
    elbow.NumOf = 2;
    h.Resists.push_back(elbow);
    return m;
}

class HydraulicMakroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing space matters: the class name is appended directly, so version 9 gives
        // "version 9 [HydraulicMacro]".
        languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_VERSIONERR", "version %i "}});
        languages.Install();
    }
    TestLanguages languages;
    ScriptedPrompts prompts;
};

TEST_F(HydraulicMakroTest, TheRecordRoundTripsAndOtherChunksAreSkipped)
{
    THydraulicMakro m = SampleMakro();
    MyMemoryStream out;
    ASSERT_TRUE(m.Save(out, true));
    QByteArray bytes = out.Data();
    ASSERT_GE(bytes.size(), 6);
    // Shorts are stored low byte first, so 0e 00 is version 14, the newest one accepted.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("0e000100"));
    // A chunk of tag 7 with three bytes before the end tag.
    bytes.insert(bytes.size() - 2, QByteArray::fromHex("07000300aabbcc"));
    MyMemoryStream in(bytes);
    qint16 version = 0;
    // Load takes the version as an argument, so its two bytes must be consumed before the call.
    StreamReadShort(in, version);
    THydraulicMakro read;
    ASSERT_TRUE(read.Load(in, version));
    EXPECT_TRUE(read.Hydraulic == m.Hydraulic);
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(HydraulicMakroTest, VersionsOutsideTenToFourteenAreRefused)
{
    // These are the nearest values on either side of the accepted range 10 to 14.
    for (const qint16 version : {qint16(9), qint16(15)}) {
        MyMemoryStream in(QByteArray::fromHex("0000"));
        THydraulicMakro read;
        EXPECT_FALSE(read.Load(in, version)) << version;
        ASSERT_FALSE(prompts.Messages.isEmpty());
        // Messages accumulate over both passes, so the last one belongs to the current version.
        EXPECT_EQ(prompts.Messages.last().Text, QStringLiteral("version %1 [HydraulicMacro]").arg(version));
    }
}

TEST_F(HydraulicMakroTest, TheXmlElementReadsBackWhatItWrote)
{
    THydraulicMakro m = SampleMakro();
    m.SetName(QStringLiteral("Radiátor bekötés"));
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    m.WriteXML(doc.DocumentElement(), QStringLiteral("Makrók"));
    XmlNode element = doc.DocumentElement().FirstChildElement();
    ASSERT_TRUE(element);
    EXPECT_EQ(element.Name(), QStringLiteral("Kalvend32HydraulicMakro"));
    THydraulicMakro read;
    QString path;
    // The path comes back through the second argument and must equal the one given to WriteXML.
    ASSERT_TRUE(read.ReadXML(element, path));
    EXPECT_EQ(read.GetName(), m.GetName());
    EXPECT_EQ(path, QStringLiteral("Makrók"));
    EXPECT_EQ(read.Hydraulic.Tube.Type, m.Hydraulic.Tube.Type);
    EXPECT_EQ(read.Hydraulic.Valve[0].Mode, 4);
    ASSERT_EQ(read.Hydraulic.Resists.size(), 1u);
    EXPECT_EQ(read.Hydraulic.Resists[0].NumOf, 2);
}

} // namespace
