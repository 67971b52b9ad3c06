// Room templates and their gain templates: the stored forms (stream of every
// version, XML, text macro files) and the copy from an open room.

#include "RoomTestSupport.h"

#include "model/rooms/RoomMakro.h"

#include "core/Exception.h"
#include "core/ParserStream.h"
#include "platform/CodePage.h"
#include "storage/ProjektOptions.h"
#include "core/ProgramState.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace {

// Runs a room template through each of its stored forms and checks that what comes back is what
// went in. Most round trips save the loaded template again and compare the whole byte array, so a
// field lost on the way shows up even where no line checks it by name. Older layouts are built by
// hand in OldRecord and go through LoadRecord, which takes the version off the stream first
// because Load expects it as an argument. The later tests cover sizing to an area, the copy from
// an open room, the hint text and the grid. The fixture supplies the texts and catches the
// messages for all of them.
class RoomMakroTest : public ::testing::Test {
    // Declared before the other members, so it is constructed first and destroyed last: the
    // languages and prompts live entirely within this program state.
    ScopedProgramState m_programState;

protected:
    RoomMakroTest()
    {
        // The expected strings further down are put together from these texts, so a changed text
        // breaks them. A key ending in +n holds the text of entry n of a list: IDS_FILTMODES+1
        // names filtration mode 1.
        langs.Add("Magyar", true, true,
                  {{"IDS_DATAREADERROR", "Adatolvasási hiba"},
                   {"IDS_VERSIONERR", "Nem támogatott adatverzió: %i "},
                   {"IDS_FILTMODES+1", "Személyek szerint"},
                   {"ID_ROOM16a", "Levegő"},
                   {"ID_ROOM16b", "fő"},
                   {"ID_ROOM13", "Befújt levegő"},
                   {"ID_ROOM43", "Korrekció"},
                   {"ID_ROOM46", "e"},
                   {"ID_ROOM47", "eps"},
                   {"IDS_TOUT", "te"},
                   {"IDS_TOUTPROJECT", "%s (projekt)"},
                   {"IDS_PARAM", "Érték"},
                   {"IDS_SPECIFICPARAM", "Fajlagos"},
                   {"IDS_PROPERSON", "fő"},
                   {"ID_ROOMPRINT3", "Személyek"},
                   {"ID_ROOMPRINT5", "Légcsere"},
                   {"IDS_MANTYPES+0", "ülő"},
                   {"IDS_FILTMODES+0", "Légcsereszám"}});
        langs.Install();
    }
    TestLanguages langs;
    // Collects the messages shown during a test. Each test gets a new fixture, so counts of
    // Messages start from zero.
    ScriptedPrompts prompts;
};

// Gives the saved form as bytes for comparison. With the version the result starts with two extra
// bytes; without it the first chunk, or the end mark, comes first.
QByteArray MakroBytes(TRoomMakro &makro, bool withVersion)
{
    MyMemoryStream s;
    makro.Save(s, withVersion);
    return s.Data();
}

// A template with every part and two gain templates of each kind, the
// working hours reaching into the evening.
TRoomMakro FullMakro()
{
    TRoomMakro m;
    m.SetName(QStringLiteral("Iroda"));
    m.HeatingTemp = 21.5f;
    m.CoolingTemp = 25.5f;
    m.FiltrationMode = 1;
    m.SpecificValue = 0.1f;
    m.NumOfMens = 3;
    m.Portion = 30;
    m.AirChangeFact = 0.5f;
    m.AirTemp = 12.5f;
    m.IsAirTempVariable = 0;
    m.AirVolume = 90;
    m.Power = 120;
    m.IsAirTempCorr = 1;
    m.AirTempCorr = 0.8f;
    m.Isn50 = 1;
    m.n50eFactor = 0.02f;
    m.n50Epsilon = 1.2f;
    m.PlusInfiltration = 1;
    m.PlusAirChangeFact = 0.25f;
    // Save stores a part only when its bit is set, whatever the field holds. Together the three
    // bits make 7, the value expected after loading.
    m.PartFlags = TRoomMakro::HeatingTempPart | TRoomMakro::CoolingTempPart | TRoomMakro::FiltrationPart;
    // The index goes into some values of each kind, so the two entries differ and a swapped or
    // doubled gain changes the bytes.
    for (int i = 0; i < 2; ++i) {
        ManPowerMakro man;
        man.NumOfMans = qint16(2 + i);
        man.Type = 2;
        man.Power = 110.0f + i;
        // Bit n stands for hour n. The second occupant gets 0x00FF0001, which adds hour 0 to the
        // evening hours.
        man.Working = 0x00FF0000u | quint32(i); // hours 16 to 23
        man.SpecificValue = 0.05f * (i + 1);
        // One scaling and one fixed occupant, so both states of the option pass through the stored
        // forms.
        man.SetFixed(i == 1);
        m.Occupants.push_back(man);
        LightingPowerMakro light;
        light.Power = 100.0f * (i + 1);
        light.Type = 2;
        light.v2 = 0.75f;
        light.Working = 0x00FFFFFFu;
        light.SpecificValue = 8.0f + i;
        m.Lighting.push_back(light);
        AirPowerMakro air;
        air.Mode = 2 + i;
        air.NumOfMens = 4;
        air.Portion = 25;
        air.AirChangeFact = 1.5f;
        air.InTempIsOutSideTemp = qint16(i);
        air.InTemp = 18;
        air.Volume = 200;
        air.Power = 300;
        // Hours 8 to 11 and 20 to 23, two separate blocks in one mask.
        air.Working = 0x00F00F00u;
        air.SpecificValue = 2.5f;
        m.Air.push_back(air);
        TransportPowerMakro goods;
        // The second name holds a letter that Latin-1 lacks and a pair of quotation marks, so it
        // needs both a proper encoding and escaping in XML.
        goods.Name = i == 0 ? QStringLiteral("Gép") : QStringLiteral("Ő \"idézet\"");
        goods.Mass = 40;
        goods.HeatFactor = 3.6f;
        goods.InTemp = 5;
        goods.OutTemp = 24;
        // Hours 0 and 23, the two ends of the day.
        goods.Working = 0x00800001u;
        goods.SpecificValue = 1.25f;
        goods.SetFixed(true);
        m.Goods.push_back(goods);
        OtherCoolingPowerMakro other;
        other.Name = QStringLiteral("Szerver %1").arg(i);
        other.Power = 500;
        other.Working = 0x00C00000u;
        other.SpecificValue = 12;
        m.Other.push_back(other);
    }
    return m;
}

// The old writer's form of a stream string: code page 1250.
void WriteOldString(MyMemoryStream &s, const QString &text)
{
    // Encoded first because the length in front counts bytes of the code page, not characters of
    // the QString.
    const QByteArray bytes = CodePage::Encode(CodePage::Id::Windows1250, text);
    // The count includes the closing zero byte. "Fix" is written as 4, three letters and the zero;
    // an empty string as 1 and the zero.
    StreamWriteShort(s, qint16(bytes.size() + 1));
    s.Write(bytes.constData(), bytes.size());
    StreamWriteByte(s, 0);
}

// A record of the given version as that version's writer made it: strings
// in code page 1250 before 67, the gains' option texts only after 64. Holds
// chunks 1 and 3, an unknown chunk, one occupant and one transport gain.
QByteArray OldRecord(qint16 version)
{
    MyMemoryStream s;
    StreamWriteShort(s, version);
    // The position returned here belongs to this chunk and has to reach its StreamEndChunk before
    // the variable is used again. Chunks follow one another and are not nested.
    qint64 at = StreamBeginChunk(s, 1);
    StreamWriteFloat(s, 19.5f);
    StreamEndChunk(s, at);
    // The field order is fixed: mode, specific value, people, portion, air change, air
    // temperature, its variable mark, volume, power. Three shorts and six floats make 30 bytes,
    // the length the round trip test expects for chunk 3.
    at = StreamBeginChunk(s, 3);
    StreamWriteShort(s, 3);       // by power
    StreamWriteFloat(s, 12.5f);   // W/m2
    StreamWriteShort(s, 0);
    StreamWriteFloat(s, 0);
    StreamWriteFloat(s, 0.7f);
    StreamWriteFloat(s, -2.0f);
    StreamWriteShort(s, 1);
    StreamWriteFloat(s, 0);
    StreamWriteFloat(s, 125);
    StreamEndChunk(s, at);
    // Placed between known chunks on purpose: a reader that did not skip it by its full length
    // would miss the occupant that follows.
    at = StreamBeginChunk(s, 77); // a later writer's chunk
    StreamWriteInt(s, 123456);
    StreamEndChunk(s, at);
    at = StreamBeginChunk(s, 4);
    StreamWriteShort(s, 5);                     // NumOfMans
    StreamWriteShort(s, 1);                     // Type
    StreamWriteFloat(s, 0);                     // Power
    StreamWriteInt(s, qint32(0x00FF0000));      // Working
    StreamWriteFloat(s, 0.2f);                  // SpecificValue
    // Three layouts result: versions 55 to 64 end at the specific value, 65 and 66 add a code page
    // 1250 string, and 67 onwards use the stream's own string form.
    if (version > 64) {
        if (version < 67)
            WriteOldString(s, QStringLiteral("Fix"));
        else
            s.WriteString(QStringLiteral("Fix"));
    }
    StreamEndChunk(s, at);
    // A transport gain starts with its name, so a misread string length would shift every number
    // after it.
    at = StreamBeginChunk(s, 7);
    if (version < 67)
        WriteOldString(s, QStringLiteral("Hűtött áru"));
    else
        s.WriteString(QStringLiteral("Hűtött áru"));
    StreamWriteFloat(s, 10);
    StreamWriteFloat(s, 3.5f);
    StreamWriteFloat(s, 4);
    StreamWriteFloat(s, 24);
    StreamWriteInt(s, qint32(0x00000F00));
    StreamWriteFloat(s, 0.5f);
    // From 65 on the option text is present even when it is empty, which is how a gain that scales
    // with the area is stored.
    if (version > 64) {
        if (version < 67)
            WriteOldString(s, QString());
        else
            s.WriteString(QString());
    }
    StreamEndChunk(s, at);
    StreamEndRecord(s);
    return s.Data();
}

// Returns what Load returns, false for a refused version. An exception from a damaged record
// passes through to the caller.
bool LoadRecord(TRoomMakro &m, const QByteArray &bytes)
{
    MyMemoryStream s(bytes);
    qint16 version = 0;
    StreamReadShort(s, version);
    return m.Load(s, version);
}

// The dialogs' string grid, four columns.
class TestGrid : public MakroGrid {
public:
    // A cell that was never set reads as an empty string, because QMap::value returns a default
    // for a missing key.
    QString Cell(int column, int row) const override { return m_cells.value({column, row}); }
    void SetCell(int column, int row, const QString &text) override { m_cells[{column, row}] = text; }
    QStringList Row(int row) const
    {
        return {Cell(0, row), Cell(1, row), Cell(2, row), Cell(3, row)};
    }

private:
    // The key is column first, then row, the same order as the arguments of Cell and SetCell.
    QMap<std::pair<int, int>, QString> m_cells;
};

} // namespace

TEST_F(RoomMakroTest, AnEmptyTemplateIsItsVersionAndTheEndMark)
{
    TRoomMakro m;
    m.HeatingTemp = 22; // no bit: not stored
    // 0x44 is 68, the version written, low byte first; the two zero bytes after it are the end
    // mark.
    EXPECT_EQ(MakroBytes(m, true), QByteArray::fromHex("44000000"));
    EXPECT_EQ(MakroBytes(m, false), QByteArray::fromHex("0000"));
}

TEST_F(RoomMakroTest, TheStreamFormRoundTripsEveryPartAndGain)
{
    TRoomMakro m = FullMakro();
    const QByteArray record = MakroBytes(m, true);
    // Chunks 1, 2, 3, 9 and 10 and ten gain chunks in kind order.
    {
        MyMemoryStream s(record);
        qint16 version = 0;
        // The version has to be taken off before the ChunkReader starts, or its two bytes would be
        // read as a chunk tag.
        StreamReadShort(s, version);
        EXPECT_EQ(version, 68);
        QList<qint16> tags;
        QList<qint32> lengths;
        ChunkReader chunks(s);
        // The bodies are left unread, so this also relies on Next moving past whatever remains of
        // the current chunk.
        while (chunks.Next()) {
            tags << chunks.Tag();
            lengths << chunks.Length();
        }
        EXPECT_EQ(tags, (QList<qint16>{1, 2, 3, 9, 10, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}));
        // A temperature is one float, 4 bytes. Chunk 9 is short, float, short and two floats, 16
        // bytes; chunk 10 is a short and a float, 6 bytes.
        EXPECT_EQ(lengths.mid(0, 5), (QList<qint32>{4, 4, 30, 16, 6}));
    }
    TRoomMakro back;
    ASSERT_TRUE(LoadRecord(back, record));
    EXPECT_EQ(back.PartFlags, 7);
    // Equal bytes show that loading kept what saving wrote. A field that Save left out altogether
    // would not show here, hence the checks of single fields below.
    EXPECT_EQ(MakroBytes(back, true), record);
    ASSERT_EQ(back.Occupants.size(), 2u);
    EXPECT_EQ(back.Occupants[0].Working, 0x00FF0000u);
    EXPECT_FALSE(back.Occupants[0].IsFixed());
    EXPECT_TRUE(back.Occupants[1].IsFixed());
    EXPECT_FLOAT_EQ(back.Occupants[1].SpecificValue, 0.1f);
    EXPECT_EQ(back.Goods[1].Name, QStringLiteral("Ő \"idézet\""));
    EXPECT_EQ(back.Air[1].Mode, 3);
    EXPECT_FLOAT_EQ(back.PlusAirChangeFact, 0.25f);

    // The clipboard form has no version; version 0 reads it.
    TRoomMakro pasted;
    MyMemoryStream body(MakroBytes(m, false));
    ASSERT_TRUE(pasted.Load(body, 0));
    // Saving the pasted template with a version gives the same record, so version 0 reads the
    // current layout, option texts included.
    EXPECT_EQ(MakroBytes(pasted, true), record);
}

TEST_F(RoomMakroTest, EveryAcceptedVersionLoadsItsOwnLayout)
{
    for (qint16 version = 55; version <= 68; ++version) {
        SCOPED_TRACE(version);
        TRoomMakro m;
        m.PartFlags = 7; // Load starts from none
        ASSERT_TRUE(LoadRecord(m, OldRecord(version)));
        // The record has no chunk 2, so the cooling bit set above must be gone: the bits follow
        // the chunks found.
        EXPECT_EQ(m.PartFlags, TRoomMakro::HeatingTempPart | TRoomMakro::FiltrationPart);
        EXPECT_FLOAT_EQ(m.HeatingTemp, 19.5f);
        EXPECT_EQ(m.FiltrationMode, 3);
        EXPECT_FLOAT_EQ(m.SpecificValue, 12.5f);
        EXPECT_FLOAT_EQ(m.Power, 125);
        ASSERT_EQ(m.Occupants.size(), 1u);
        EXPECT_EQ(m.Occupants[0].NumOfMans, 5);
        EXPECT_EQ(m.Occupants[0].Working, 0x00FF0000u);
        // Before 65 no gain had options: every gain scales with the area.
        EXPECT_EQ(m.Occupants[0].IsFixed(), version > 64);
        ASSERT_EQ(m.Goods.size(), 1u);
        EXPECT_EQ(m.Goods[0].Name, QStringLiteral("Hűtött áru"));
        // This value lies behind the name in the chunk, so it comes out right only if the name's
        // length was read correctly in either string form.
        EXPECT_FLOAT_EQ(m.Goods[0].SpecificValue, 0.5f);
    }
    // Accepting an old version is silent; only a refused one brings up a message.
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(RoomMakroTest, VersionsOutsideTheRangeAreRefusedAndTruncatedRecordsRaise)
{
    // The nearest versions on each side of the accepted 55 to 68.
    for (qint16 version : {qint16(54), qint16(69)}) {
        TRoomMakro m;
        m.PartFlags = 7;
        QByteArray record = OldRecord(68);
        // Replacing the first byte is enough, since the version is stored low byte first and its
        // high byte is zero for 68, 54 and 69 alike.
        record[0] = char(version);
        EXPECT_FALSE(LoadRecord(m, record));
        // The bits are cleared even when the version is refused, so a failed load does not leave
        // the old parts marked.
        EXPECT_EQ(m.PartFlags, 0);
    }
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("Nem támogatott adatverzió: 54")));
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[RoomMakro]")));

    // Chunks 9 and 10 without chunk 3 keep bit 2 clear.
    MyMemoryStream s;
    StreamWriteShort(s, 68);
    qint64 at = StreamBeginChunk(s, 9);
    StreamWriteShort(s, 1);
    StreamWriteFloat(s, 0.9f);
    StreamWriteShort(s, 1);
    StreamWriteFloat(s, 0.03f);
    StreamWriteFloat(s, 1.1f);
    StreamEndChunk(s, at);
    at = StreamBeginChunk(s, 10);
    StreamWriteShort(s, 1);
    StreamWriteFloat(s, 0.4f);
    StreamEndChunk(s, at);
    StreamEndRecord(s);
    TRoomMakro partial;
    ASSERT_TRUE(LoadRecord(partial, s.Data()));
    // The values of the two chunks are taken over, but only chunk 3 marks the filtration part as
    // present.
    EXPECT_EQ(partial.PartFlags, 0);
    EXPECT_FLOAT_EQ(partial.AirTempCorr, 0.9f);
    EXPECT_FLOAT_EQ(partial.PlusAirChangeFact, 0.4f);

    TRoomMakro full = FullMakro();
    const QByteArray record = MakroBytes(full, true);
    TRoomMakro cut;
    // Twenty bytes take away the end mark and reach into the last gain, so the data runs out
    // inside a chunk. That raises, while an unsupported version returns false.
    EXPECT_THROW(LoadRecord(cut, record.left(record.size() - 20)), Exception);
}

TEST_F(RoomMakroTest, TheXmlElementRoundTripsTheMarkedPartsAndTheGains)
{
    TRoomMakro m = FullMakro();
    XmlDocument doc;
    doc.Create(QStringLiteral("Kalvend32Project"));
    m.WriteXML(doc.DocumentElement(), QStringLiteral("Irodák"));
    const XmlNode element = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32RoomMakro"));
    ASSERT_TRUE(element);
    QStringList children;
    for (const XmlNode &c : element.ChildElements())
        children << c.Name();
    // Header and base come first, then the gains grouped by kind in the same order as in the
    // stream, one element for each gain.
    EXPECT_EQ(children, (QStringList{"ItemHeader", "RoomMakroBase", "ManPowerMakro", "ManPowerMakro",
                                     "LightingPowerMakro", "LightingPowerMakro", "AirPowerMakro", "AirPowerMakro",
                                     "TransportPowerMakro", "TransportPowerMakro", "OtherCoolingPowerMakro",
                                     "OtherCoolingPowerMakro"}));
    const XmlNode man = element.ChildElement(QStringLiteral("ManPowerMakro"));
    // The hour mask is written as a decimal number: 16711680 is 0x00FF0000, hours 16 to 23.
    EXPECT_EQ(man.Attribute(QStringLiteral("Working")), QStringLiteral("16711680"));
    // The float is written in short form, without the digits its binary value would add after
    // 0.05.
    EXPECT_EQ(man.Attribute(QStringLiteral("SpecificValue")), QStringLiteral("0.05"));

    // Through the text of the document, as a file holds it.
    XmlDocument read;
    ASSERT_TRUE(read.Parse(doc.Save()));
    TRoomMakro back;
    QString path;
    // The second argument is an output: it receives the path that was given to WriteXML.
    ASSERT_TRUE(back.ReadXML(read.DocumentElement().ChildElement(QStringLiteral("Kalvend32RoomMakro")), path));
    EXPECT_EQ(back.GetName(), QStringLiteral("Iroda"));
    EXPECT_EQ(path, QStringLiteral("Irodák"));
    EXPECT_EQ(back.PartFlags, 7);
    // The derived quantities are not written: they come back as the defaults.
    for (auto &g : m.Occupants)
        g.NumOfMans = 0;
    for (auto &g : m.Lighting)
        g.Power = 0;
    // Clearing these in the original turns it into what the XML can give back. Names, masks,
    // options, temperatures and rates stay, so the byte comparison below still covers them.
    for (auto &g : m.Air) {
        g.NumOfMens = 0;
        g.Volume = 0;
        g.Power = 0;
    }
    for (auto &g : m.Goods)
        g.Mass = 0;
    for (auto &g : m.Other)
        g.Power = 0;
    EXPECT_EQ(MakroBytes(back, true), MakroBytes(m, true));
    EXPECT_FLOAT_EQ(back.AirTemp, 12.5f);
}

TEST_F(RoomMakroTest, XmlReadsOnlyThePartsItHoldsAndRaisesOnMissingNumbers)
{
    // Here the template is the root element itself, not a child of a project. Exceptions from
    // ReadXML leave the lambda, which the EXPECT_THROW lines depend on.
    const auto read = [](const char *text, TRoomMakro &m) {
        XmlDocument doc;
        EXPECT_TRUE(doc.Parse(QByteArray(text)));
        QString path;
        return m.ReadXML(doc.DocumentElement(), path);
    };
    TRoomMakro cooling;
    // A decimal comma is accepted. The one attribute present marks its own part and leaves the
    // other two unmarked.
    read("<Kalvend32RoomMakro><RoomMakroBase CoolingTemp=\"24,5\"/></Kalvend32RoomMakro>", cooling);
    EXPECT_EQ(cooling.PartFlags, TRoomMakro::CoolingTempPart);
    EXPECT_FLOAT_EQ(cooling.CoolingTemp, 24.5f);

    TRoomMakro filtration;
    // Set beforehand to a value the text does not contain, so that an overwrite by a default would
    // be noticed.
    filtration.AirTempCorr = 0.6f;
    // A number may be an expression: 2*1.5 is read as 3. The unknown element is passed over
    // without an error.
    read("<Kalvend32RoomMakro><RoomMakroBase FiltrationMode=\"2\" SpecificValue=\"2*1.5\" NumOfMens=\"0\" "
         "Portion=\"0\" AirChangeFact=\"0\" AirTemp=\"10\" IsAirTempVariable=\"0\" AirVolume=\"0\" Power=\"0\"/>"
         "<Unknown/></Kalvend32RoomMakro>",
         filtration);
    EXPECT_EQ(filtration.PartFlags, TRoomMakro::FiltrationPart);
    EXPECT_FLOAT_EQ(filtration.SpecificValue, 3.0f);
    EXPECT_FLOAT_EQ(filtration.AirTempCorr, 0.6f); // its block was not there

    TRoomMakro other;
    read("<Kalvend32RoomMakro><OtherCoolingPowerMakro Options=\"Fix\" SpecificValue=\"40\" Working=\"8388608\" "
         "Name=\"Kávéfőző\"/></Kalvend32RoomMakro>",
         other);
    ASSERT_EQ(other.Other.size(), 1u);
    EXPECT_TRUE(other.Other[0].IsFixed());
    EXPECT_EQ(other.Other[0].Working, 1u << 23);
    EXPECT_EQ(other.Other[0].Name, QStringLiteral("Kávéfőző"));
    // The power is a derived quantity and is not in the element, so it stays zero until the
    // template is applied to an area.
    EXPECT_FLOAT_EQ(other.Other[0].Power, 0);

    TRoomMakro broken;
    // Once the mode is given, the other numbers of the filtration block are required; it is not
    // filled up with defaults.
    EXPECT_THROW(read("<Kalvend32RoomMakro><RoomMakroBase FiltrationMode=\"1\" SpecificValue=\"1\"/>"
                      "</Kalvend32RoomMakro>",
                      broken),
                 Exception);
    // A gain element with one of its numbers left out raises as well.
    EXPECT_THROW(read("<Kalvend32RoomMakro><LightingPowerMakro Options=\"\" SpecificValue=\"8\" Working=\"1\" "
                      "Type=\"0\"/></Kalvend32RoomMakro>",
                      broken),
                 Exception);
    // The attribute is there but its text is no number, which counts as an error and not as zero.
    EXPECT_THROW(read("<Kalvend32RoomMakro><RoomMakroBase HeatingTemp=\"meleg\"/></Kalvend32RoomMakro>", broken),
                 Exception);
}

TEST_F(RoomMakroTest, TheTextFormReadsWorkingHoursAsAWholeInteger)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("makro.txt"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // After the byte order mark and a comment come the part bits and the base values. Each gain
    // kind then starts with its count, and each entry with specific value and hour mask. The last
    // line reads as two entries: 40, 8388608, "Szerver" and 5, 1, "Kávé".
    file.write("\xEF\xBB\xBF"
               "; a room template\n"
               "3 21 26 1 0.1 30 0.5 12 0\n"
               "1 0.049 16711680 2 120 ; occupants in the evening\n"
               "1 8 16777215 1 0.8\n"
               "1 2.5 -1 2 25 0 1 18\n"
               "1 1.5 65280 \"Hűtött áru\" 3.6 4 24\n"
               "2 40 8388608 \"Szerver\" 5 1 \"Kávé\"\n");
    // Closing writes out the buffered text; the parser opens the file by name and could otherwise
    // find it empty.
    file.close();
    TParserStream parser(name);
    TRoomMakro m;
    m.NumOfMens = 9; // not part of the text form
    m.ImportText(parser, 0);
    EXPECT_EQ(m.PartFlags, 3);
    EXPECT_FLOAT_EQ(m.HeatingTemp, 21);
    // The mode is read although the bits, 3, leave the filtration part unmarked: the text form
    // holds all base values regardless of the bits.
    EXPECT_EQ(m.FiltrationMode, 1);
    EXPECT_FLOAT_EQ(m.Portion, 30);
    EXPECT_EQ(m.NumOfMens, 9);
    ASSERT_EQ(m.Occupants.size(), 1u);
    // Hours 16 to 23: the mask needs all 32 bits of the token.
    EXPECT_EQ(m.Occupants[0].Working, 0x00FF0000u);
    EXPECT_EQ(m.Occupants[0].Type, 2);
    EXPECT_FLOAT_EQ(m.Occupants[0].Power, 120);
    EXPECT_FALSE(m.Occupants[0].IsFixed());
    ASSERT_EQ(m.Lighting.size(), 1u);
    EXPECT_EQ(m.Lighting[0].Working, 0x00FFFFFFu);
    EXPECT_FLOAT_EQ(m.Lighting[0].v2, 0.8f);
    ASSERT_EQ(m.Air.size(), 1u);
    // The token -1 sets all 32 bits, more than the 24 hours use, and the mask keeps them as they
    // are.
    EXPECT_EQ(m.Air[0].Working, 0xFFFFFFFFu);
    EXPECT_EQ(m.Air[0].Mode, 2);
    EXPECT_FLOAT_EQ(m.Air[0].InTemp, 18);
    ASSERT_EQ(m.Goods.size(), 1u);
    EXPECT_EQ(m.Goods[0].Name, QStringLiteral("Hűtött áru"));
    EXPECT_FLOAT_EQ(m.Goods[0].OutTemp, 24);
    ASSERT_EQ(m.Other.size(), 2u);
    EXPECT_EQ(m.Other[0].Working, 1u << 23);
    EXPECT_EQ(m.Other[1].Name, QStringLiteral("Kávé"));
}

TEST_F(RoomMakroTest, GainTemplatesSizeTheirQuantityToTheArea)
{
    ManPowerMakro man;
    man.SpecificValue = 0.049f;
    man.ApplyToArea(30);
    // The quantity is the product plus 0.5, rounded down: 0.049 x 30 is 1.47, which gives 1.97 and
    // so one person.
    EXPECT_EQ(man.NumOfMans, 1); // floor(1.97)
    man.SpecificValue = 2.5f;
    man.SetFixed(true);
    // Once fixed, the specific value is the quantity itself and the area drops out: 2.5 plus 0.5
    // gives 3 for 10 as well as for 250.
    for (float area : {10.0f, 250.0f}) {
        man.ApplyToArea(area);
        EXPECT_EQ(man.NumOfMans, 3);
    }
    man.SetFixed(false);
    EXPECT_EQ(man.Options.Text, QString());

    LightingPowerMakro light;
    light.SpecificValue = 8;
    light.ApplyToArea(12.3f);
    // 8 x 12.3 is 98.4, and 98.9 after adding the half.
    EXPECT_FLOAT_EQ(light.Power, 98); // floor of 98.9

    AirPowerMakro air;
    air.AirChangeFact = 0.7f;
    air.SpecificValue = 3;
    air.ApplyToArea(10); // mode 0 keeps its rate
    EXPECT_FLOAT_EQ(air.AirChangeFact, 0.7f);
    EXPECT_FLOAT_EQ(air.Volume, 0);
    // Each mode fills its own quantity from 3 x 10 and leaves the others alone, so one object can
    // pass through all three and be checked afterwards.
    for (qint32 mode : {1, 2, 3}) {
        air.Mode = mode;
        air.ApplyToArea(10);
    }
    EXPECT_EQ(air.NumOfMens, 30);
    EXPECT_FLOAT_EQ(air.Volume, 30);
    EXPECT_FLOAT_EQ(air.Power, 30);

    // A template made from a room's gain has no specific value yet.
    OtherCoolingPower gain;
    gain.Power = 400;
    gain.Working = 0xF0;
    OtherCoolingPowerMakro fromGain(gain);
    EXPECT_EQ(fromGain.Working, 0xF0u);
    // With a specific value of zero, applying replaces the 400 taken from the room by 0. The
    // specific value has to be set first if the gain is to survive.
    fromGain.ApplyToArea(55);
    EXPECT_FLOAT_EQ(fromGain.Power, 0);
}

TEST_F(RoomMakroTest, FillFromRoomCopiesTheRoomsSettingsAndGains)
{
    Room room;
    room.Area = 0;
    TRoomMakro none;
    // A room without an area is refused, as there is nothing to relate the quantities to.
    EXPECT_FALSE(none.FillFromRoom(room));
    EXPECT_FLOAT_EQ(none.Area, 0);

    room.Area = 24;
    room.Heating.Temp = 22;
    room.CoolingTemp = 25;
    room.Heating.Filtration.Mode = 0x10002; // low 16 bits: mode 2
    room.Heating.Filtration.AirVolume = 75;
    // The room holds a float where the template holds a whole number; 1.7 is cut to 1, not rounded
    // to 2.
    room.Heating.Isn50 = 1.7f;
    room.Heating.n50Epsilon = 1.3f;
    ManPower man;
    man.NumOfMans = 4;
    man.Working = 0x00FF00;
    room.Occupants.push_back(man);
    room.Other.resize(2);
    TRoomMakro m;
    ASSERT_TRUE(m.FillFromRoom(room));
    EXPECT_FLOAT_EQ(m.Area, 24);
    EXPECT_FLOAT_EQ(m.HeatingTemp, 22);
    EXPECT_FLOAT_EQ(m.CoolingTemp, 25);
    EXPECT_EQ(m.FiltrationMode, 2);
    EXPECT_FLOAT_EQ(m.AirVolume, 75);
    EXPECT_EQ(m.Isn50, 1);
    EXPECT_FLOAT_EQ(m.n50Epsilon, 1.3f);
    EXPECT_EQ(m.PartFlags, 0); // the dialog sets it
    ASSERT_EQ(m.Occupants.size(), 1u);
    EXPECT_EQ(m.Occupants[0].NumOfMans, 4);
    EXPECT_EQ(m.Occupants[0].Working, 0x00FF00u);
    // The copy takes over the quantity only. The specific value stays zero until someone sets it.
    EXPECT_FLOAT_EQ(m.Occupants[0].SpecificValue, 0);
    EXPECT_EQ(m.Other.size(), 2u);

    // Reset drops the gains but leaves the base values, as the air volume below shows.
    m.Reset();
    EXPECT_TRUE(m.Occupants.empty());
    EXPECT_FLOAT_EQ(m.AirVolume, 75);
}

TEST_F(RoomMakroTest, TheFiltrationHintAndUnit)
{
    TRoomMakro m;
    m.FiltrationMode = 1;
    m.Portion = 30;
    m.IsAirTempVariable = 1;
    // Following the project, the air comes in at the project's outside
    // design temperature, named as such.
    TProjektOptions cold;
    cold.Heating.OutSideTemp = -18;
    EXPECT_EQ(m.GetFiltrationText(&cold),
              QStringLiteral("Személyek szerint\nLevegő: 30 m³/fő\nBefújt levegő: -18 °C (projekt)"));
    m.IsAirTempVariable = 0;
    m.AirTemp = 12.25f;
    // Without the project's mark the template's own temperature is used, so no options are needed.
    // 12.25 is shown with one decimal and the tie goes up to 12.3.
    EXPECT_TRUE(m.GetFiltrationText(nullptr).endsWith(QStringLiteral("Befújt levegő: 12.3 °C")));
    TProjektOptions options;
    // With this option set the hint ends with the correction and the two n50 values. The epsilon
    // is not set here, so its line shows the default of 1.
    options.Heating.ByEN12831 = 1;
    m.Isn50 = 1;
    m.n50eFactor = 0.02f;
    m.IsAirTempCorr = 1;
    m.AirTempCorr = 0.85f;
    EXPECT_TRUE(m.GetFiltrationText(&options).endsWith(QStringLiteral("Korrekció: 0.85\ne: 0.02\neps: 1")));
    EXPECT_EQ(m.GetFiltrationUnitText(), QStringLiteral("fő/m²"));
    m.FiltrationMode = 3;
    EXPECT_EQ(m.GetFiltrationUnitText(), QStringLiteral("W/m²"));
    // An air change rate does not depend on the floor area, so mode 0 has no unit per square
    // metre.
    m.FiltrationMode = 0;
    EXPECT_EQ(m.GetFiltrationUnitText(), QString());
}

TEST_F(RoomMakroTest, TheGainGridShowsEachViewAndReadsItsEditsBack)
{
    ManPowerMakro man;
    man.NumOfMans = 3;
    man.SpecificValue = 0.05f;
    AirPowerMakro air; // mode 0
    air.AirChangeFact = 0.8f;
    TestGrid grid;
    struct Case {
        int view;
        QStringList man;
    };
    // Template view divides the stored quantity by the area, room view multiplies the specific
    // value by it, and stored view shows the specific value as it is. That is why 3 people and
    // 0.05 give three different cells.
    const Case cases[] = {
        {TemplateView, {"Személyek", "ülő", "Fajlagos [fő/m²]", "0.1"}}, // 3 people on 30 m2
        {RoomView, {"Személyek", "ülő", "Érték [fő]", "2"}},             // floor(0.05 x 30 + 0.5)
        {StoredView, {"Személyek", "ülő", "Érték [fő/m²]", "0.05"}},
    };
    for (const Case &c : cases) {
        int row = 0;
        // Each call fills the row it is given and moves the counter on, so the two gains land in
        // rows 0 and 1.
        man.FillGrid(grid, 30, row, c.view);
        air.FillGrid(grid, 30, row, c.view);
        EXPECT_EQ(row, 2);
        EXPECT_EQ(grid.Row(0), c.man) << c.view;
        // The air change rate reads the same in every view.
        EXPECT_EQ(grid.Row(1), (QStringList{"Légcsere", "Légcsereszám", "Fajlagos [1/h]", "0.8"})) << c.view;
    }

    // "Fix" switched on and off again restores the options and the cells.
    int row = 0;
    man.FillGrid(grid, 30, row, TemplateView);
    // Only the caption and the value cell change: 3 people while fixed, 3 / 30 = 0.1 per square
    // metre when switched back.
    man.ToggleFixed(grid, 30, 0);
    EXPECT_EQ(man.Options.Text, QStringLiteral("Fix"));
    EXPECT_EQ(grid.Row(0).mid(2), (QStringList{"Érték [fő]", "3"}));
    man.ToggleFixed(grid, 30, 0);
    EXPECT_EQ(man.Options.Text, QString());
    EXPECT_EQ(grid.Row(0).mid(2), (QStringList{"Fajlagos [fő/m²]", "0.1"}));

    // Edits come back into the specific value or the quantity; the air
    // change rate either way.
    grid.SetCell(3, 0, QStringLiteral("2*0,06"));
    grid.SetCell(3, 1, QStringLiteral("1.2"));
    row = 0;
    // The flag picks the target: true stores the cell as the specific value, false as the
    // quantity.
    man.ReadGridRow(grid, true, row);
    air.ReadGridRow(grid, true, row);
    EXPECT_EQ(row, 2);
    EXPECT_FLOAT_EQ(man.SpecificValue, 0.12f);
    EXPECT_FLOAT_EQ(air.AirChangeFact, 1.2f);
    grid.SetCell(3, 0, QStringLiteral("4.7"));
    grid.SetCell(3, 1, QStringLiteral("0.4"));
    row = 0;
    man.ReadGridRow(grid, false, row);
    air.ReadGridRow(grid, false, row);
    // A number of people typed as 4.7 is cut to 4, unlike the rounding in ApplyToArea.
    EXPECT_EQ(man.NumOfMans, 4);
    EXPECT_FLOAT_EQ(air.AirChangeFact, 0.4f);
    EXPECT_FLOAT_EQ(air.SpecificValue, 0);

    // A negative value raises, and the later rows keep their values.
    grid.SetCell(3, 0, QStringLiteral("-1"));
    grid.SetCell(3, 1, QStringLiteral("2"));
    row = 0;
    // Both reads stand in one block, so the exception from the first row ends it before the second
    // is reached. The rejected value is not stored either: 0.12 remains.
    EXPECT_THROW(
        {
            man.ReadGridRow(grid, true, row);
            air.ReadGridRow(grid, true, row);
        },
        Exception);
    EXPECT_FLOAT_EQ(man.SpecificValue, 0.12f);
    EXPECT_FLOAT_EQ(air.AirChangeFact, 0.4f);

    // A ventilation mode without a quantity shows dashes.
    air.Mode = 7;
    row = 0;
    air.FillGrid(grid, 30, row, RoomView);
    EXPECT_EQ(grid.Row(0).mid(2), (QStringList{"-", "-"}));
}
