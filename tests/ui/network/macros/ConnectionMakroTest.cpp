// The radiator connection macro: its record, its XML element and its place
// in the macro manager.

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "support/TestSupport.h"
#include "ui/network/macros/ConnectionMakro.h"
#include "ui/network/macros/MakroForm.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks that a connection macro survives a round trip through its binary record and through its
// XML element, and that the macro factory can make one. Sample fills four fields, a test writes
// that macro and reads it into a fresh object, and ExpectSample compares the same four fields, so
// the two helpers have to change together. The scripted prompts collect the messages that a
// refused record version produces.
class ConnectionMakroTest : public ::testing::Test {
protected:
    static TConnectionMakro Sample()
    {
        TConnectionMakro makro;
        makro.Connection.Mode = TOneTubeRadiatorConnection::ModeBypass;
        makro.Connection.StreamFactor = 0.35f;
        makro.Connection.Branches[0].TubeLength = 2.5f;
        // The accented letters check that text outside ASCII survives both formats.
        makro.Connection.Branches[1].TubeType = QStringLiteral("Acélcső");
        return makro;
    }
    static void ExpectSample(const TConnectionMakro &m)
    {
        EXPECT_EQ(m.Connection.Mode, TOneTubeRadiatorConnection::ModeBypass);
        EXPECT_FLOAT_EQ(m.Connection.StreamFactor, 0.35f);
        EXPECT_FLOAT_EQ(m.Connection.Branches[0].TubeLength, 2.5f);
        EXPECT_EQ(m.Connection.Branches[1].TubeType, QStringLiteral("Acélcső"));
    }

    ScopedProgramState state;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(ConnectionMakroTest, TheRecordIsOneChunkAndAnUnknownChunkIsSkipped)
{
    TConnectionMakro written = Sample();
    MyMemoryStream stream;
    ASSERT_TRUE(written.Save(stream, true));
    stream.Seek(0);
    qint16 version = 0;
    // The test reads the version itself because Load takes it as an argument and expects the
    // stream to stand just behind it.
    StreamReadShort(stream, version);
    EXPECT_EQ(version, 14);
    TConnectionMakro read;
    ASSERT_TRUE(read.Load(stream, version));
    ExpectSample(read);

    // A chunk of tag 7 before the connection is stepped over by its length.
    MyMemoryStream extra;
    const qint64 at = StreamBeginChunk(extra, 7);
    StreamWriteFloat(extra, 99.0f);
    StreamEndChunk(extra, at);
    MyMemoryStream body;
    // With false no version number is written. Otherwise it would lie between the foreign chunk
    // and the connection chunk and be read as part of a chunk.
    written.Save(body, false);
    extra.Write(body.Data().constData(), body.Size());
    extra.Seek(0);
    TConnectionMakro skipped;
    // Version 0 is accepted here for a body saved without a version, although 9 and 15 are refused
    // below.
    ASSERT_TRUE(skipped.Load(extra, 0));
    ExpectSample(skipped);
}

TEST_F(ConnectionMakroTest, VersionsOutsideTenToFourteenAreRefusedByName)
{
    // These are the nearest values on either side of the accepted range.
    for (const qint16 version : {qint16(9), qint16(15)}) {
        MyMemoryStream stream;
        TConnectionMakro makro;
        EXPECT_FALSE(makro.Load(stream, version));
    }
    // One message per refused version. The size is asserted first because the next lines index the
    // list.
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[RadiatorConnectionMacro]")));
    EXPECT_EQ(prompts.Messages[0].Text, VersionErrorText(9) + QStringLiteral("[RadiatorConnectionMacro]"));
}

TEST_F(ConnectionMakroTest, TheXmlElementReadsBackAndResetLeavesNothing)
{
    TConnectionMakro written = Sample();
    written.SetNameAndID(QStringLiteral("Átfolyó"), 5);
    XmlDocument document;
    document.Create(QStringLiteral("KalvendMakro"));
    // The path goes in with a line break between its groups and comes back with a backslash, so
    // "A\nB" is read as "A\\B".
    written.WriteXML(document.DocumentElement(), QStringLiteral("A\nB"));
    XmlNode element = document.DocumentElement().FirstChildElement();
    ASSERT_EQ(element.Name(), QStringLiteral("Kalvend32ConnectionMakro"));
    EXPECT_EQ(element.FirstChildElement().Name(), QStringLiteral("ItemHeader"));
    TConnectionMakro read;
    QString path;
    ASSERT_TRUE(read.ReadXML(element, path));
    ExpectSample(read);
    EXPECT_EQ(read.GetName(), QStringLiteral("Átfolyó"));
    EXPECT_EQ(path, QStringLiteral("A\\B"));

    // Reset runs on the object just read, whose mode and tube type are known to be set, so the
    // checks below show that it really clears them.
    read.Reset();
    EXPECT_EQ(read.Connection.Mode, TOneTubeRadiatorConnection::ModeValve);
    EXPECT_TRUE(read.Connection.Branches[1].TubeType.isEmpty());

    // The manager makes connection macros of kind 1.
    const std::unique_ptr<TMakroItem> made = CreateMakro(1);
    // The cast also gives null when the factory returns nothing, so one check covers a missing
    // macro and one of the wrong type.
    EXPECT_NE(dynamic_cast<TConnectionMakro *>(made.get()), nullptr);
    EXPECT_EQ(CreateMakro(2), nullptr) << "no pipe-cooling macros in this program";
}
