// The pipe cooling of a one-pipe radiator: its stored forms, the row list
// the dialog works on, the Saldrin block and the heat of the pipes.

#include "core/Exception.h"
#include "core/Stream.h"
#include "hydraulics/emitters/OneTubeRadiator.h"
#include "hydraulics/emitters/TubeCooling.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <QtEndian>

#include <cstring>
#include <gtest/gtest.h>

namespace {

void PutShort(QByteArray &b, qint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void PutFloat(QByteArray &b, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    char raw[4];
    qToLittleEndian(bits, raw);
    b.append(raw, 4);
}

// The body by hand: chunk 301 with the bypass and the powers, one 302 per
// section (side, length, vertical, useful), the end chunk 300.
QByteArray CoolingBody(bool withUnknownChunk)
{
    QByteArray b;
    PutShort(b, 301);
    PutShort(b, 2 + 6 + 12);
    PutShort(b, 6);
    b.append("DN 15", 6);
    PutFloat(b, 0.4f);
    PutFloat(b, 12);
    PutFloat(b, 3);
    if (withUnknownChunk) {
        PutShort(b, 399);
        PutShort(b, 2);
        b.append("xx", 2);
    }
    const struct {
        qint16 Side;
        float Length;
        qint16 Vertical, Useful;
    } sections[] = {{0, 3.5f, 1, 1}, {1, 2, 0, 0}, {0, 0.25f, 0, 1}};
    for (const auto &s : sections) {
        PutShort(b, 302);
        PutShort(b, 10);
        PutShort(b, s.Side);
        PutFloat(b, s.Length);
        PutShort(b, s.Vertical);
        PutShort(b, s.Useful);
    }
    PutShort(b, 300);
    PutShort(b, 0);
    return b;
}

QByteArray Written(const TTubeCooling &cooling)
{
    MyMemoryStream out;
    EXPECT_TRUE(cooling.WriteToStream(out));
    return out.Data();
}

TTubeCooling Sample()
{
    TTubeCooling c;
    c.PrevSections = {TTubeCoolingSection(3.5f, 1, 1)};
    c.NextSections = {TTubeCoolingSection(2, 0, 0)};
    c.BypassSize = QStringLiteral("DN 15");
    c.BypassLength = 0.4f;
    return c;
}

TEST(TubeCoolingDataTest, TheBinaryBodyReadsAndWritesItsBytesExactly)
{
    MyMemoryStream in(CoolingBody(false));
    TTubeCooling c;
    ASSERT_TRUE(c.ReadFromStream(in, 50));
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(c.BypassSize, QStringLiteral("DN 15"));
    EXPECT_FLOAT_EQ(c.BypassLength, 0.4f);
    EXPECT_FLOAT_EQ(c.UsefulPower, 12);
    EXPECT_FLOAT_EQ(c.UnusefulPower, 3);
    const QList<TTubeCoolingSection> prev{{3.5f, 1, 1}, {0.25f, 0, 1}};
    const QList<TTubeCoolingSection> next{{2, 0, 0}};
    EXPECT_EQ(c.PrevSections, prev);
    EXPECT_EQ(c.NextSections, next);
    // Written back, the prev sections come first: the hand-made body with
    // its sections in that order is reproduced byte for byte.
    TTubeCooling ordered;
    MyMemoryStream again(Written(c));
    ASSERT_TRUE(ordered.ReadFromStream(again, 0));
    EXPECT_EQ(ordered, c);
    EXPECT_EQ(Written(ordered), Written(c));

    // An unknown chunk inside the body is passed over.
    MyMemoryStream unknown(CoolingBody(true));
    TTubeCooling skipped;
    ASSERT_TRUE(skipped.ReadFromStream(unknown, 50));
    EXPECT_EQ(skipped, c);

    // Reading empties the lists first.
    MyMemoryStream twice(CoolingBody(false));
    ASSERT_TRUE(c.ReadFromStream(twice, 50));
    EXPECT_EQ(c.PrevSections.size(), 2);
}

TEST(TubeCoolingDataTest, ABodyInItsOwnSectionOrderRoundTripsByteForByte)
{
    // Sections in list order, prev before next, as the writer puts them.
    QByteArray b;
    PutShort(b, 301);
    PutShort(b, 2 + 1 + 12);
    PutShort(b, 1);
    b.append('\0');
    PutFloat(b, 0);
    PutFloat(b, 7);
    PutFloat(b, 0);
    for (const qint16 side : {0, 0, 1}) {
        PutShort(b, 302);
        PutShort(b, 10);
        PutShort(b, side);
        PutFloat(b, 1.5f + side);
        PutShort(b, side);
        PutShort(b, 1);
    }
    PutShort(b, 300);
    PutShort(b, 0);
    MyMemoryStream in(b);
    TTubeCooling c;
    ASSERT_TRUE(c.ReadFromStream(in, 50));
    EXPECT_EQ(Written(c), b);
}

TEST(TubeCoolingDataTest, AOneTubeRadiatorRecordWithPipeCoolingRoundTripsByteForByte)
{
    OneTubeRadiator r;
    r.RoomID = 7;
    r.RoomName = QStringLiteral("Iroda");
    r.PowerRequest = 900;
    r.TubeCooling = Sample();
    r.UsefulPower = 41;
    r.UnusefulPower = 9;
    MyMemoryStream first;
    r.WriteToStream(first);
    MyMemoryStream in(first.Data());
    OneTubeRadiator back;
    ASSERT_TRUE(back.ReadFromStream(in, 55));
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(back.TubeCooling.PrevSections, r.TubeCooling.PrevSections);
    EXPECT_EQ(back.TubeCooling.NextSections, r.TubeCooling.NextSections);
    EXPECT_EQ(back.TubeCooling.BypassSize, QStringLiteral("DN 15"));
    // The heats are stored as the pipe cooling's and come back as the
    // radiator's.
    EXPECT_FLOAT_EQ(back.UsefulPower, 41);
    EXPECT_FLOAT_EQ(back.UnusefulPower, 9);
    EXPECT_TRUE(back.HasTubeCooling());
    MyMemoryStream second;
    back.WriteToStream(second);
    EXPECT_EQ(second.Data(), first.Data());
    // The pipe cooling's body sits in chunk 303 as it writes itself.
    const QByteArray body = Written(back.StoredTubeCooling());
    const qsizetype at = first.Data().indexOf(body);
    ASSERT_GE(at, 4);
    EXPECT_EQ(qFromLittleEndian<qint16>(first.Data().constData() + at - 4), 303);
    EXPECT_EQ(qFromLittleEndian<qint16>(first.Data().constData() + at - 2), body.size());
}

TEST(TubeCoolingDataTest, AnotherVersionIsRefusedWithTheClassName)
{
    ScriptedPrompts prompts;
    MyMemoryStream in(CoolingBody(false));
    TTubeCooling c = Sample();
    EXPECT_FALSE(c.ReadFromStream(in, 51));
    EXPECT_EQ(in.Position(), 0);
    EXPECT_EQ(c.PrevSections.size(), 1) << "nothing read";
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[TubeCooling]")));
}

TEST(TubeCoolingDataTest, TheXmlFormKeepsTheSidesAndReadsWhatIsThere)
{
    TTubeCooling c = Sample();
    c.PrevSections.append(TTubeCoolingSection(1.25f, 0, 0));
    c.UsefulPower = 40;
    c.UnusefulPower = 8;
    XmlDocument document;
    document.Create(QStringLiteral("Root"));
    c.WriteXML(document.DocumentElement());
    XmlDocument parsed;
    ASSERT_TRUE(parsed.Parse(document.Save()));
    const XmlNode e = parsed.DocumentElement().FirstChildElement();
    EXPECT_EQ(e.Name(), QStringLiteral("TubeCooling"));
    EXPECT_EQ(e.Attribute(QStringLiteral("BypassLength")), QStringLiteral("0.4"));
    TTubeCooling back;
    ASSERT_TRUE(back.ReadXML(e));
    EXPECT_EQ(back, c);

    // A section without Position is a prev section; an element without
    // attributes leaves the bypass and the powers as they were.
    XmlDocument bare;
    ASSERT_TRUE(bare.Parse(QByteArrayLiteral(
        "<TubeCooling><TubeCoolingSection Length=\"2,5\" Vertical=\"0\"/><Other/>"
        "<TubeCoolingSection Position=\"next\" Length=\"1\"/></TubeCooling>")));
    TTubeCooling kept = Sample();
    kept.UsefulPower = 5;
    ASSERT_TRUE(kept.ReadXML(bare.DocumentElement()));
    EXPECT_EQ(kept.BypassSize, QStringLiteral("DN 15"));
    EXPECT_FLOAT_EQ(kept.BypassLength, 0.4f);
    EXPECT_FLOAT_EQ(kept.UsefulPower, 5);
    ASSERT_EQ(kept.PrevSections.size(), 2);
    EXPECT_EQ(kept.PrevSections[1], TTubeCoolingSection(2.5f, 0, 1));
    ASSERT_EQ(kept.NextSections.size(), 2);
    EXPECT_EQ(kept.NextSections[1], TTubeCoolingSection(1, 1, 1));

    XmlDocument wrong;
    ASSERT_TRUE(wrong.Parse(QByteArrayLiteral("<TubeCooling BypassLength=\"sok\"/>")));
    TTubeCooling refused;
    EXPECT_THROW(refused.ReadXML(wrong.DocumentElement()), std::exception);
}

TEST(TubeCoolingDataTest, TheLengthTextSumsBothSidesAroundTheBypass)
{
    TTubeCooling empty;
    EXPECT_EQ(empty.GetLengthText(), QStringLiteral("-"));
    EXPECT_FALSE(empty.HasData());

    TTubeCooling c = Sample();
    c.NextSections.append(TTubeCoolingSection(0.04f, 1, 1));
    EXPECT_EQ(c.GetLengthText(), QStringLiteral("3.5 m / 0.4 m DN 15 / 2 m"));
    c.BypassLength = 0;
    EXPECT_EQ(c.GetLengthText(), QStringLiteral("3.5 m /  - / 2 m"));

    TTubeCooling bypassOnly;
    bypassOnly.BypassLength = 0.4f;
    bypassOnly.BypassSize = QStringLiteral("DN 20");
    EXPECT_TRUE(bypassOnly.HasData());
    EXPECT_EQ(bypassOnly.GetLengthText(), QStringLiteral("0 m / 0.4 m DN 20 / 0 m"));
}

TEST(TubeCoolingDataTest, MovingARowExchangesItWithTheRowAbove)
{
    const TTubeCoolingSection a(1, 1, 1), b(2, 1, 1), c(3, 0, 1), d(4, 0, 0);
    struct Case {
        int Row;
        QList<TTubeCoolingSection> Prev, Next;
    };
    // Rows before the move: a, b, radiator, c, d.
    const Case cases[] = {
        {1, {b, a}, {c, d}}, // within the prev sections
        {2, {a}, {b, c, d}}, // the radiator row up: b passes below it
        {3, {a, b, c}, {d}}, // the first row below the radiator up
        {4, {a, b}, {d, c}}, // within the next sections
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Row);
        TTubeCooling t;
        t.PrevSections = {a, b};
        t.NextSections = {c, d};
        t.MoveSection(k.Row);
        EXPECT_EQ(t.PrevSections, k.Prev);
        EXPECT_EQ(t.NextSections, k.Next);
    }
    TTubeCooling one;
    one.PrevSections = {a};
    one.MoveSection(1);
    EXPECT_TRUE(one.PrevSections.isEmpty());
    EXPECT_EQ(one.NextSections, QList<TTubeCoolingSection>{a});
    one.MoveSection(1);
    EXPECT_EQ(one.PrevSections, QList<TTubeCoolingSection>{a});
    EXPECT_TRUE(one.NextSections.isEmpty());
}

TEST(TubeCoolingDataTest, TheSaldrinBlockGivesSectionsOfTheLengthsAboveZero)
{
    QByteArray block;
    for (const float v : {9.f, 1.5f, 2.5f, 15.f, 0.25f, 0.5f, 7.f, 0.f, 4.f})
        PutFloat(block, v);
    TTubeCooling c;
    c.ImportSaldrin(block);
    const QList<TTubeCoolingSection> prev{{1.5f, 1, 1}, {2.5f, 0, 1}};
    const QList<TTubeCoolingSection> next{{4, 0, 1}};
    EXPECT_EQ(c.PrevSections, prev);
    EXPECT_EQ(c.NextSections, next);
    EXPECT_EQ(c.BypassSize, QStringLiteral("15"));
    EXPECT_FLOAT_EQ(c.BypassLength, 0.75f);

    TTubeCooling zeros;
    zeros.ImportSaldrin(QByteArray(36, '\0'));
    EXPECT_TRUE(zeros.PrevSections.isEmpty());
    EXPECT_TRUE(zeros.NextSections.isEmpty());
    EXPECT_EQ(TubeCoolingRowByName(zeros.BypassSize), nullptr);
}

// --- the calculation ---------------------------------------------------------

TEST(TubeCoolingCalcTest, TheWorkedExampleCoolsTheInletByItsHeat)
{
    // ((70 - 20) / 60)^1.25 = 0.79621; q = 0.79621 x 68 x 2 = 108.28 W;
    // dT = 108.28 / 100 / 4190 x 3600 = 0.9304 K.
    TTubeCooling c;
    c.PrevSections = {TTubeCoolingSection(2, 0, 1)};
    float flow = 70, back = 50;
    EXPECT_TRUE(c.Calculate(flow, back, 20, 15, 100, 4190));
    EXPECT_NEAR(flow, 69.0696, 1e-3);
    EXPECT_FLOAT_EQ(back, 50);
    EXPECT_FLOAT_EQ(c.UsefulPower, 108);
    EXPECT_FLOAT_EQ(c.UnusefulPower, 0);

    // The same pipe not useful: the heat goes to the other sum, the medium
    // cools the same.
    c.PrevSections[0].Useful = 0;
    flow = 70;
    c.Calculate(flow, back, 20, 15, 100, 4190);
    EXPECT_NEAR(flow, 69.0696, 1e-3);
    EXPECT_FLOAT_EQ(c.UsefulPower, 0);
    EXPECT_FLOAT_EQ(c.UnusefulPower, 108);

    TTubeCooling none;
    flow = 70;
    EXPECT_TRUE(none.Calculate(flow, back, 20, 15, 100, 4190));
    EXPECT_FLOAT_EQ(flow, 70);
    EXPECT_FLOAT_EQ(back, 50);
    EXPECT_FLOAT_EQ(none.GetTotalPower(), 0);
}

TEST(TubeCoolingCalcTest, TheLoopSizeChoosesTheRowOfOutputs)
{
    // At 60 K one metre gives the table's output; a huge flow keeps the
    // medium's temperature.
    struct Case {
        qint16 DN;
        qint16 Vertical;
        float Watts;
        const char *Row;
    };
    const Case cases[] = {{12, 1, 53, "DN 15"}, {40, 0, 138, "DN 40"}, {50, 1, 119, "DN 40"}, {0, 0, 56, "DN 10"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.DN);
        EXPECT_STREQ(TubeCoolingRowForDN(k.DN).Name, k.Row);
        TTubeCooling c;
        c.PrevSections = {TTubeCoolingSection(1, k.Vertical, 1)};
        float flow = 80, back = 60;
        c.Calculate(flow, back, 20, k.DN, 1e9f, 4190);
        EXPECT_FLOAT_EQ(c.UsefulPower, k.Watts);
    }
}

TEST(TubeCoolingCalcTest, TheNextSectionsWarmTheOutletFromTheLastOneBack)
{
    // Return 60, room 20, DN 20, 50 kg/h, 4190: the last section (4 m
    // horizontal, 83 W/m) first: (40/60)^1.25 x 83 x 4 = 200.00 W, +3.4367 K;
    // then the vertical metre at 63.4367: (43.4367/60)^1.25 x 66 = 44.073 W,
    // +0.7574 K.
    TTubeCooling c;
    c.NextSections = {TTubeCoolingSection(1, 1, 1), TTubeCoolingSection(4, 0, 1)};
    float flow = 80, back = 60;
    c.Calculate(flow, back, 20, 20, 50, 4190);
    EXPECT_FLOAT_EQ(flow, 80);
    EXPECT_NEAR(back, 64.1941, 1e-3);
    EXPECT_FLOAT_EQ(c.UsefulPower, 244);
}

TEST(TubeCoolingCalcTest, TheBypassCountsOnlyWithAKnownSize)
{
    TTubeCooling c;
    c.BypassSize = QStringLiteral("DN 40");
    c.BypassLength = 2;
    float flow = 80, back = 60;
    c.Calculate(flow, back, 20, 15, 100, 4190);
    EXPECT_FLOAT_EQ(c.UsefulPower, 238) << "119 W/m at 60 K";
    EXPECT_FLOAT_EQ(flow, 80);
    EXPECT_FLOAT_EQ(back, 60);

    // An imported size matches no row: nothing, even below room temperature.
    c.BypassSize = QStringLiteral("15");
    flow = 10;
    EXPECT_TRUE(c.Calculate(flow, back, 20, 15, 100, 4190));
    EXPECT_FLOAT_EQ(c.UsefulPower, 0);

    c.BypassSize = QStringLiteral("DN 10");
    flow = 20;
    try {
        c.Calculate(flow, back, 20, 15, 100, 4190);
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" 20/60/20"))) << e.Message().toStdString();
    }
}

TEST(TubeCoolingCalcTest, AMediumNotAboveTheRoomStopsWithBothTemperatures)
{
    struct Case {
        float Flow, Back;
        const char *Text;
        float Useful;
    };
    // The first prev section at room temperature; or the flow side is
    // fine and the return side reaches the room.
    const Case cases[] = {{20, 60, " 20/20", 0}, {80, 20, " 20/20", 53}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Text);
        TTubeCooling c;
        c.PrevSections = {TTubeCoolingSection(1, 1, 1)};
        c.NextSections = {TTubeCoolingSection(1, 1, 1), TTubeCoolingSection(1, 1, 1)};
        float flow = k.Flow, back = k.Back;
        try {
            c.Calculate(flow, back, 20, 15, 1e9f, 4190);
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().endsWith(QString::fromLatin1(k.Text))) << e.Message().toStdString();
        }
        // The sums hold what was added before the error, unrounded.
        EXPECT_FLOAT_EQ(c.UsefulPower, k.Useful);
    }
}

TEST(TubeCoolingCalcTest, TheSumsRoundHalfUpToWholeWatts)
{
    // At 60 K with a flow that keeps the temperature: 53 x 0.140625 +
    // 68 x 0.07421875 = 7.453125 + 5.046875 = 12.5 W useful; 68 x 0.18368
    // = 12.490 W not useful.
    TTubeCooling c;
    c.PrevSections = {TTubeCoolingSection(0.140625f, 1, 1), TTubeCoolingSection(0.07421875f, 0, 1),
                      TTubeCoolingSection(12.49f / 68, 0, 0)};
    float flow = 80, back = 60;
    c.Calculate(flow, back, 20, 15, 1e9f, 4190);
    EXPECT_FLOAT_EQ(c.UsefulPower, 13);
    EXPECT_FLOAT_EQ(c.UnusefulPower, 12);
}

} // namespace
