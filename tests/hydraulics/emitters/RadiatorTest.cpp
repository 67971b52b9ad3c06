// The radiator of a room: its output from the catalogue (EN 442: the
// nominal output times the ratio of the mean temperature differences raised
// to the exponent), its flow, size steps, and its stored forms in every
// version the room hands it.

#include "EmitterTestSupport.h"

#include "core/Exception.h"
#include "core/Stream.h"
#include "hydraulics/emitters/HydraulicTypes.h"
#include "hydraulics/emitters/Radiator.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "model/rooms/Room.h"
#include "platform/Xml.h"

#include <cmath>

using namespace emittertest;

namespace {

class RadiatorTest : public EmitterFixture {
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        RadiatorDBItem family = MakeRadiatorFamily(50, true, 1.3f);
        Store(family);
    }
    // A radiator of the family with a user-defined medium of specific heat
    // 4180 J/(kg K).
    static Radiator MakeRadiator(const QString &type, float forward, float backward)
    {
        Radiator r;
        r.Name = QStringLiteral("R1");
        r.SetData(QStringLiteral("Teszt"), type, 1.0f, 0, forward, backward, 0, 0, 0);
        TMedium &m = r.GetHydraulic().Modes[0].Medium;
        m.MediumType.clear();
        m.SpecificHeat = 4180;
        return r;
    }
    HydraulicCalcContext context;
};

// The bytes of a chunk: tag, length, body.
QByteArray RadiatorChunk(qint16 tag, const QByteArray &body)
{
    MyMemoryStream s;
    StreamWriteShort(s, tag);
    StreamWriteShort(s, qint16(body.size()));
    s.WriteBuffer(body.constData(), body.size());
    return s.Data();
}

// The main chunk's body written as old code-page text (the string writers
// write nothing in the old form, so the texts are written byte by byte).
QByteArray RadiatorOldText(const QByteArray &latin)
{
    MyMemoryStream s;
    StreamWriteShort(s, qint16(latin.size() + 1));
    s.WriteBuffer(latin.constData(), latin.size());
    s.WriteBuffer("\0", 1);
    return s.Data();
}

QByteArray RadiatorMainBody(const QByteArray &name)
{
    MyMemoryStream s;
    QByteArray body = RadiatorOldText(name) + RadiatorOldText("Teszt") + RadiatorOldText("S2");
    s.WriteBuffer(body.constData(), body.size());
    StreamWriteFloat(s, 1.1f);
    StreamWriteShort(s, 800);
    StreamWriteShort(s, 600);
    StreamWriteShort(s, 100);
    return s.Data();
}

} // namespace

TEST_F(RadiatorTest, TheOutputFollowsEN442WithTheLogarithmicMeanDifference)
{
    Radiator r = MakeRadiator(QStringLiteral("S2"), 90, 70);
    ASSERT_TRUE(r.Calculate(20, context));
    // EN 442: the log-mean difference of 90/70/20 is 59.44 K.
    const double lmtd = (90.0 - 70.0) / std::log((90.0 - 20.0) / (70.0 - 20.0));
    EXPECT_NEAR(lmtd, 59.44, 0.005);
    const double phi = 1000 * std::pow(lmtd / 50, 1.3);
    const ModeData &d = r.GetHydraulic().Modes[0];
    EXPECT_FLOAT_EQ(d.Power, float(std::floor(phi + 0.5)));
    EXPECT_NEAR(d.Volume, d.Power / 20.0 / 4180 * 3600, 1e-3);
    // The sub type's sizes and the main type's kv.
    EXPECT_EQ(r.Length, 800);
    EXPECT_EQ(r.Height, 600);
    EXPECT_EQ(r.Width, 100);
    EXPECT_FLOAT_EQ(d.Radiatorkv, 0.8f);
}

TEST_F(RadiatorTest, AThousandWattsAt70To55GiveTheMassFlowOfTheEnergyBalance)
{
    // Arithmetic mean: (70 + 55) / 2 - 20 = 42.5 K, the catalogue's nominal
    // difference, so the output is the nominal 1000 W.
    RadiatorDBItem linear = MakeRadiatorFamily(42.5f, false, 1.3f);
    Radiator r = MakeRadiator(QStringLiteral("S2"), 70, 55);
    ASSERT_TRUE(r.CalculateFromCatalogue(linear, 20, context));
    const ModeData &d = r.GetHydraulic().Modes[0];
    EXPECT_FLOAT_EQ(d.Power, 1000);
    EXPECT_NEAR(d.Volume, 57.42, 0.005);
}

TEST_F(RadiatorTest, SizeStepsStayInsideTheMainType)
{
    Radiator r = MakeRadiator(QStringLiteral("S1"), 70, 55);
    ASSERT_TRUE(r.IncreaseSize(20, context));
    EXPECT_EQ(r.Type, QStringLiteral("S2"));
    ASSERT_TRUE(r.IncreaseSize(20, context));
    EXPECT_EQ(r.Type, QStringLiteral("S3"));
    const float power = r.GetPower();
    // N1 follows in the catalogue but belongs to another main type.
    try {
        r.IncreaseSize(20, context);
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cannot increase"));
    }
    EXPECT_EQ(r.Type, QStringLiteral("S3"));
    EXPECT_FLOAT_EQ(r.GetPower(), power);
    Radiator first = MakeRadiator(QStringLiteral("S1"), 70, 55);
    EXPECT_THROW(first.DecreaseSize(20, context), Exception);
    EXPECT_EQ(first.Type, QStringLiteral("S1"));

    int minimum = -1, maximum = -1, position = -1;
    r.SetSizeUpDown(minimum, maximum, position);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(position, 2);
}

TEST_F(RadiatorTest, UnknownFamiliesTypesAndTemperaturesAreRefused)
{
    Radiator unknown = MakeRadiator(QStringLiteral("S1"), 70, 55);
    unknown.Family = QStringLiteral("Nincs");
    try {
        unknown.Calculate(20, context);
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("unknown type: S1"));
    }
    int minimum = -1, maximum = -1, position = -1;
    unknown.SetSizeUpDown(minimum, maximum, position);
    EXPECT_EQ(maximum, 0);
    EXPECT_EQ(position, 0);
    EXPECT_FLOAT_EQ(unknown.GetWaterVolume(), 0);
    EXPECT_TRUE(unknown.GetEstimateCode().isEmpty());

    Radiator badType = MakeRadiator(QStringLiteral("S9"), 70, 55);
    EXPECT_THROW(badType.Calculate(20, context), Exception);

    // The return above the forward temperature: refused before anything is
    // divided, the radiator keeps its output.
    Radiator reversed = MakeRadiator(QStringLiteral("S2"), 50, 60);
    reversed.GetHydraulic().Modes[0].Power = 123;
    EXPECT_THROW(reversed.Calculate(20, context), Exception);
    EXPECT_FLOAT_EQ(reversed.GetPower(), 123);

    // Equal temperatures give no flow rather than a division by zero.
    Radiator equal;
    equal.SetData(QStringLiteral("Teszt"), QStringLiteral("S1"), 1, 800, 60, 60, 0, 0, 0);
    EXPECT_FLOAT_EQ(equal.GetHydraulic().Modes[0].Volume, 0);
}

TEST_F(RadiatorTest, CatalogueFactsOfTheType)
{
    Radiator r = MakeRadiator(QStringLiteral("S3"), 70, 55);
    EXPECT_FLOAT_EQ(r.GetWaterVolume(), 3);
    float surface = 1, volume = 1;
    r.AddSurfaceAndVolume(surface, volume);
    EXPECT_FLOAT_EQ(surface, 2.5f);
    EXPECT_FLOAT_EQ(volume, 4);
    EXPECT_EQ(r.GetEstimateCode(), QStringLiteral("E-S3"));
    EXPECT_TRUE(r.IsCurrentType(nullptr));
}

TEST_F(RadiatorTest, TheBulkChangeReportsAndReplacesFamilyAndType)
{
    Radiator r = MakeRadiator(QStringLiteral("S1"), 70, 55);
    HydraulicTypeMapping mapping;
    EXPECT_FALSE(r.ChangeHydraulics(mapping, 1, false));
    ASSERT_FALSE(mapping.Rules.empty());
    EXPECT_EQ(mapping.Rules[0].KeyText(), QStringLiteral("0#Teszt#S1"));
    mapping.Rules[0].NewType = QStringLiteral("Teszt");
    mapping.Rules[0].NewSubType = QStringLiteral("S3");
    mapping.BuildLookupTable();
    EXPECT_TRUE(r.ChangeHydraulics(mapping, 1, true));
    EXPECT_EQ(r.Type, QStringLiteral("S3"));
}

TEST_F(RadiatorTest, EveryRoomVersionsRadiatorRecordIsRead)
{
    // Versions 102 to 106 are one chunked layout whose hydraulic block has
    // the version 256 + (v - 102); the smallest block is its end chunk.
    const QByteArray hydraulicEnd = RadiatorChunk(100, QByteArray());
    for (qint16 version = 102; version <= 106; ++version) {
        QByteArray bytes;
        if (version < 106)
            bytes = RadiatorChunk(201, RadiatorMainBody("R" + QByteArray::number(version)));
        else {
            MyMemoryStream s;
            s.WriteString(QStringLiteral("R106")).WriteString(QStringLiteral("Teszt")).WriteString(QStringLiteral("S2"));
            StreamWriteFloat(s, 1.1f);
            StreamWriteShort(s, 800);
            StreamWriteShort(s, 600);
            StreamWriteShort(s, 100);
            bytes = RadiatorChunk(201, s.Data());
        }
        bytes += RadiatorChunk(202, hydraulicEnd);
        bytes += RadiatorChunk(250, QByteArray("skip", 4));
        bytes += RadiatorChunk(200, QByteArray());
        MyMemoryStream stream(bytes);
        Radiator r;
        ASSERT_TRUE(r.ReadFromStream(stream, version)) << version;
        EXPECT_EQ(stream.Position(), stream.Size()) << version;
        EXPECT_EQ(r.Name, QStringLiteral("R%1").arg(version));
        EXPECT_EQ(r.Family, QStringLiteral("Teszt"));
        EXPECT_EQ(r.Type, QStringLiteral("S2"));
        EXPECT_FLOAT_EQ(r.CorrectionFactor, 1.1f);
        EXPECT_EQ(r.Length, 800);
        EXPECT_TRUE(r.ZEZI.isEmpty());
        ASSERT_NE(r.HydraulicPart, nullptr);
        EXPECT_EQ(r.GetHydraulic().Kind, KindRadiator);
        EXPECT_EQ(stream.OldFormat(), version < 106) << version;
    }

    // Version 52 has no chunks and no hydraulic block: the hydraulic data
    // keep the defaults of kind 0 but for power, flow and temperatures.
    MyMemoryStream old;
    QByteArray body = RadiatorOldText("R52") + RadiatorOldText("Teszt") + RadiatorOldText("S1");
    old.WriteBuffer(body.constData(), body.size());
    for (float f : {1.0f, 640.0f, 75.0f, 60.0f, 36.7f})
        StreamWriteFloat(old, f);
    for (qint16 v : {qint16(400), qint16(600), qint16(100)})
        StreamWriteShort(old, v);
    MyMemoryStream stream(old.Data());
    Radiator r;
    const THydraulic defaults = r.GetHydraulic();
    ASSERT_TRUE(r.ReadFromStream(stream, 52));
    const THydraulic &h = r.GetHydraulic();
    EXPECT_EQ(r.Name, QStringLiteral("R52"));
    EXPECT_FLOAT_EQ(h.Modes[0].Power, 640);
    EXPECT_FLOAT_EQ(h.Modes[0].Medium.ForwardTemperature, 75);
    EXPECT_FLOAT_EQ(h.Modes[0].Medium.BackwardTemperature, 60);
    EXPECT_FLOAT_EQ(h.Modes[0].Volume, 36.7f);
    EXPECT_EQ(h.Tube, defaults.Tube);
    EXPECT_EQ(h.Valve, defaults.Valve);
    EXPECT_EQ(r.Width, 100);
}

TEST_F(RadiatorTest, UnknownVersionsShowTheMessageAndReadNothing)
{
    for (qint16 version : {qint16(101), qint16(107)}) {
        ScriptedPrompts prompts;
        MyMemoryStream stream(RadiatorChunk(200, QByteArray()));
        Radiator r;
        EXPECT_FALSE(r.ReadFromStream(stream, version));
        EXPECT_EQ(stream.Position(), 0);
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[Radiator]"))) << prompts.Messages[0].Text.toStdString();
        EXPECT_TRUE(prompts.Messages[0].Text.contains(QString::number(version)));
    }
}

TEST_F(RadiatorTest, TheCurrentRecordRoundTripsWithItsHydraulicData)
{
    Radiator r = MakeRadiator(QStringLiteral("S2"), 90, 70);
    ASSERT_TRUE(r.Calculate(20, context));
    r.GetHydraulic().Tube.LengthOrigin = 3.5f;
    MyMemoryStream stream;
    r.WriteToStream(stream);
    // Without ZEZI there is no chunk 203.
    {
        MyMemoryStream scan(stream.Data());
        ChunkReader chunks(scan);
        QList<qint16> tags;
        while (chunks.Next()) {
            tags << chunks.Tag();
            if (chunks.Tag() == 200)
                break;
        }
        EXPECT_EQ(tags, (QList<qint16>{201, 202, 200}));
    }
    MyMemoryStream in(stream.Data());
    Radiator back;
    ASSERT_TRUE(back.ReadFromStream(in, 106));
    EXPECT_TRUE(back.ZEZI.isEmpty());
    EXPECT_EQ(back.GetHydraulic(), r.GetHydraulic());
    EXPECT_EQ(back.Type, r.Type);

    r.ZEZI = QStringLiteral("cad-17");
    MyMemoryStream withZezi;
    r.WriteToStream(withZezi);
    MyMemoryStream in2(withZezi.Data());
    Radiator back2;
    ASSERT_TRUE(back2.ReadFromStream(in2, 106));
    EXPECT_EQ(back2.ZEZI, QStringLiteral("cad-17"));
}

TEST_F(RadiatorTest, TheXmlFormKeepsTheHydraulicDataAndToleratesMissingParts)
{
    Radiator r = MakeRadiator(QStringLiteral("S2"), 90, 70);
    ASSERT_TRUE(r.Calculate(20, context));
    XmlDocument document;
    document.Create(QStringLiteral("Room"));
    r.WriteXML(document.DocumentElement());
    XmlDocument parsed;
    ASSERT_TRUE(parsed.Parse(document.Save()));
    Radiator back;
    back.ReadXML(parsed.DocumentElement().FirstChildElement());
    EXPECT_EQ(back.Family, QStringLiteral("Teszt"));
    EXPECT_FLOAT_EQ(back.CorrectionFactor, 1.0f);
    EXPECT_FLOAT_EQ(back.GetPower(), r.GetPower());
    EXPECT_FLOAT_EQ(back.GetHydraulic().Modes[0].Medium.SpecificHeat, 4180);

    // No ZEZI, no hydraulic element, a factor as an expression.
    XmlDocument bare;
    ASSERT_TRUE(bare.Parse("<Radiator><Name>B</Name><CorrectionFactor>2*0,5</CorrectionFactor></Radiator>"));
    Radiator plain;
    const THydraulic defaults = plain.GetHydraulic();
    plain.ReadXML(bare.DocumentElement());
    EXPECT_TRUE(plain.ZEZI.isEmpty());
    EXPECT_EQ(plain.GetHydraulic(), defaults);
    EXPECT_FLOAT_EQ(plain.CorrectionFactor, 1.0f);
}

TEST_F(RadiatorTest, ARoomCarriesItsRadiatorsThroughItsStreamAndXml)
{
    Room room;
    room.SetNameAndID(QStringLiteral("Szoba"), 7);
    room.Radiators.push_back(MakeRadiator(QStringLiteral("S1"), 90, 70));
    room.Radiators.push_back(MakeRadiator(QStringLiteral("S3"), 90, 70));
    for (Radiator &r : room.Radiators)
        ASSERT_TRUE(r.Calculate(20, context));
    MyMemoryStream stream;
    ASSERT_TRUE(room.Save(stream, true));
    stream.SetPosition(0);
    qint16 version = 0;
    StreamReadShort(stream, version);
    Room back;
    ASSERT_TRUE(back.Load(stream, version));
    ASSERT_EQ(back.Radiators.size(), 2u);
    EXPECT_EQ(back.Radiators[1].Type, QStringLiteral("S3"));
    EXPECT_EQ(back.Radiators[1].GetHydraulic(), room.Radiators[1].GetHydraulic());
    EXPECT_FLOAT_EQ(back.GetRadiatorsPower(), room.GetRadiatorsPower());

    // In a heating network each radiator is one consumer record.
    EXPECT_EQ(back.GraphConsumerCount(0), 2);
    EXPECT_EQ(back.GraphConsumerCount(1), 0);
    EXPECT_EQ(back.GraphConsumerHydraulic(1), &back.Radiators[1].GetHydraulic());
    EXPECT_DOUBLE_EQ(back.GraphConsumerWaterContent(1), 3.0);
}

TEST_F(RadiatorTest, TheRadiatorChangeSetsTemperaturesAndChoosesTheSizeAgain)
{
    Radiator r = MakeRadiator(QStringLiteral("S1"), 80, 60);
    ASSERT_TRUE(r.Calculate(20, context));
    // Both temperatures set with the difference kept: the return wins.
    RadiatorChangeRules change;
    change.SetForward = true;
    change.Forward = 70;
    change.SetBackward = true;
    change.Backward = 45;
    change.KeepDifference = true;
    ASSERT_TRUE(r.ApplyChangeRules(change, 20, 1));
    const TMedium &m = r.GetHydraulic().Modes[0].Medium;
    EXPECT_FLOAT_EQ(m.BackwardTemperature, 45);
    EXPECT_FLOAT_EQ(m.ForwardTemperature, 65);

    // A rule on the family and main type chooses the size again for the
    // power times the factor.
    RadiatorChangeRules rules;
    ChangeHydraulicsItem rule(1, QStringLiteral("Teszt"), QStringLiteral("M"));
    rule.NewType = QStringLiteral("Teszt");
    rule.NewSubType = QStringLiteral("M");
    rules.Rules.push_back(rule);
    EXPECT_TRUE(r.MatchesChangeRules(rules));
    const float before = r.GetPower();
    // Three times the smallest size's output: the size of three times its
    // nominal output (the exponents are equal) is nearest.
    ASSERT_TRUE(r.ApplyChangeRules(rules, 20, 2.9f));
    EXPECT_EQ(r.Type, QStringLiteral("S3"));
    EXPECT_NEAR(r.GetPower(), 3 * before, 1.5);
    RadiatorChangeRules other;
    other.Rules.push_back(ChangeHydraulicsItem(1, QStringLiteral("Más"), QStringLiteral("M")));
    EXPECT_FALSE(r.MatchesChangeRules(other));
    EXPECT_TRUE(r.MatchesChangeRules(RadiatorChangeRules()));
}
