/*
 * Exercises a Boundary as a value (defaults, copying, derived factors) and then as stored data in
 * the binary stream and in XML. SampleBoundary supplies filled objects, and BoundaryBytes turns an
 * object into its record, so equal bytes stand for equal stored state. Older layouts are built by
 * hand with RecordBytes and read through MyMemoryStream: versions 50 to 63 are flat records
 * without tags, while 64 and 68 use tagged chunks. After a read, the stream position is as telling
 * as the values, because a flat record read one field too long or too short also shifts whatever
 * follows it.
 */
#include "RoomTestSupport.h"

#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"

#include <cmath>

class BoundaryTest : public RoomTest {};

TEST_F(BoundaryTest, NewBoundaryHasItsStartingValues)
{
    const Boundary b;
    EXPECT_EQ(b.Gradient, 90);
    EXPECT_FLOAT_EQ(b.GlassRatio, 100);
    EXPECT_FLOAT_EQ(b.Absorption, 0.7f);
    EXPECT_FLOAT_EQ(b.Emission, 0.9f);
    EXPECT_FLOAT_EQ(b.GlassFactor, 1);
    EXPECT_FLOAT_EQ(b.ShadowFactor, 1);
    EXPECT_FLOAT_EQ(b.FShadowFactorWinter, 1);
    EXPECT_FLOAT_EQ(b.FEarthLambda, 2);
    EXPECT_TRUE(b.Type.IsUnset());
    EXPECT_FLOAT_EQ(b.IDiffFactor, 1);
    // The g-value starts as the one of the glass factor, 0.87 x 1.
    EXPECT_FLOAT_EQ(b.GlassgValue, 0.87f);

    // 0.75 differs from the default of 1 checked above, so a match can only come from the options
    // handed to the constructor.
    TProjektOptions options;
    options.Energetic.IDiffFactor = 0.75f;
    EXPECT_FLOAT_EQ(Boundary(&options).IDiffFactor, 0.75f);
}

TEST_F(BoundaryTest, CopyKeepsEverything)
{
    Boundary source = SampleBoundary(10);
    source.ShownHour = 14;
    Boundary copy;
    // Assign runs on a default object, so each value checked below must have come from the source.
    copy.Assign(source);
    EXPECT_EQ(copy.ShownHour, 14);
    EXPECT_EQ(copy.Covering, source.Covering);
    EXPECT_FLOAT_EQ(copy.Sides[2].d, 0.9f);
    EXPECT_EQ(copy.OverSideTemp, source.OverSideTemp);
    EXPECT_EQ(copy.WindowCalc.Width, source.WindowCalc.Width);
    // The byte comparison extends the check to whatever the stream writes, including fields not
    // listed above.
    EXPECT_EQ(BoundaryBytes(copy), BoundaryBytes(source));
}

TEST_F(BoundaryTest, ClearResultsKeepsSolarSumsWithoutTheCache)
{
    Boundary b = SampleBoundary(10);
    b.HeatingPower = 98;
    b.CoolingPower.fill(5);
    // With false the computed powers go to zero while the solar value 11 that SampleBoundary set
    // stays. Only the second call, with true, drops the solar values too.
    b.ClearResults(false);
    EXPECT_EQ(b.HeatingPower, 0);
    EXPECT_EQ(b.CoolingPower[7], 0);
    EXPECT_FLOAT_EQ(b.FISRG, 11);
    b.ClearResults(true);
    EXPECT_EQ(b.FISRG, 0);
    EXPECT_EQ(b.FISRGSumNoCover, 0);
}

TEST_F(BoundaryTest, GlassFactorAndGValue)
{
    struct Case {
        qint16 mode;
        float factor, g, expectedFactor, expectedG;
    };
    // Mode 1 derives the factor from the g-value and caps it at 1: 0.9 / 0.87 = 1.034 gives 1,
    // while 0.6 / 0.87 = 0.690 stays. The stored factor 0.5 is ignored there. Mode 0 goes the
    // other way: the factor 0.8 gives g = 0.8 x 0.87 = 0.696, and the stored g of 0.1 is ignored.
    for (const Case &c : {Case{1, 0.5f, 0.9f, 1.0f, 0.9f}, Case{1, 0.5f, 0.6f, 0.6f / 0.87f, 0.6f},
                          Case{0, 0.8f, 0.1f, 0.8f, 0.8f * 0.87f}}) {
        Boundary b;
        b.GlassMode = c.mode;
        b.GlassFactor = c.factor;
        b.GlassgValue = c.g;
        EXPECT_FLOAT_EQ(b.GetGlassFactor(), c.expectedFactor);
        EXPECT_FLOAT_EQ(b.GetGlassgValue(), c.expectedG);
    }
}

TEST_F(BoundaryTest, CoveringFactorCases)
{
    struct Case {
        const char *what;
        qint16 gradient;
        bool allBits;
        CoveringSide top;
        float expected;
    };
    // The cases separate the two sources of shade. Zeroed sides with no bits set let everything
    // through, and the bits alone are enough to bring the factor to 0. The sloped case has both
    // the overhang and all bits, yet expects 1, because at a gradient of 60 neither counts.
    const Case cases[] = {
        // 45 degrees of overhang: bands 0-2 drop out, (19.554 + 20.266 + 20.568) / 100.
        {"overhang", 90, false, {1.2f, 0.1f, 0.2f, 0.9f}, 0.60388f},
        {"no covering", 90, false, {}, 1.0f},
        {"everything hidden", 90, true, {}, 0.0f},
        {"sloped", 60, true, {1.2f, 0.1f, 0.2f, 0.9f}, 1.0f},
    };
    for (const Case &c : cases) {
        Boundary b;
        b.Type.Set(10);
        b.Gradient = c.gradient;
        b.Sides[2] = c.top;
        if (c.allBits)
            b.Covering.fill(0x3f);
        EXPECT_NEAR(b.GetCoveringFactor(), c.expected, 1e-5) << c.what;
    }
    // The same overhang as in the first case, asked for directly, so a wrong factor there can be
    // told apart from a wrong angle.
    EXPECT_NEAR(CoveringSides::GetAngle({1.2f, 0.1f, 0.2f, 0.9f}, 2), 45.0f, 1e-4);
}

TEST_F(BoundaryTest, CoveringSidesFromTheGlassRatio)
{
    Boundary b;
    b.Type.Set(10);
    b.x = 1.2f;
    b.y = 1.5f;
    b.GlassRatio = 70;
    // The glass ratio becomes a frame of equal width k all round. For 1.2 x 1.5 = 1.8 at 70 % the
    // glass should be 1.26; k = 0.109 leaves 0.982 x 1.282 = 1.259, the small difference coming
    // from k being rounded to 0.001.
    b.UpdateCoveringSides();
    for (const CoveringSide &side : b.Sides)
        EXPECT_NEAR(side.k, 0.109f, 1e-6);
    // Sides 0 and 1 take the glass width, 1.2 - 2 x 0.109, and side 2 takes the glass height, 1.5
    // - 2 x 0.109.
    EXPECT_NEAR(b.Sides[0].h, 0.982f, 1e-5);
    EXPECT_NEAR(b.Sides[1].h, 0.982f, 1e-5);
    EXPECT_NEAR(b.Sides[2].h, 1.5f - 0.218f, 1e-5);

    // A wall has no covering sides to update.
    Boundary wall;
    wall.Type.Set(0);
    wall.x = 3;
    wall.UpdateCoveringSides();
    EXPECT_EQ(wall.Sides[0].h, 0);
}

TEST_F(BoundaryTest, LossClasses)
{
    struct Case {
        qint16 type;
        bool unheated;
        int expected;
    };
    // Type 1 appears twice because its class depends on the other side: 1 normally, 3 once
    // SetTemperatures has given it an unheated neighbour.
    for (const Case &c : {Case{0, false, 0}, Case{26, false, 2}, Case{1, false, 1}, Case{1, true, 3}}) {
        Boundary b;
        b.Type.Set(c.type);
        if (c.unheated)
            b.OverSideTemp.SetTemperatures(5, 20, 1);
        EXPECT_EQ(b.GetLossClass(), c.expected) << c.type;
    }
}

TEST_F(BoundaryTest, StreamRoundTripAndTheTagsOfEachType)
{
    struct Case {
        qint16 type;
        bool has317and320;
        bool has319;
    };
    for (const Case &c : {Case{26, true, false}, Case{25, false, true}, Case{10, false, false}}) {
        const Boundary source = SampleBoundary(c.type);
        const QByteArray bytes = BoundaryBytes(source);
        const QList<qint16> tags = BoundaryTags(bytes);
        EXPECT_EQ(tags.contains(317), c.has317and320) << c.type;
        EXPECT_EQ(tags.contains(320), c.has317and320) << c.type;
        EXPECT_EQ(tags.contains(319), c.has319) << c.type;
        // Tag 300 closes the record, so it has to come after the tags that depend on the type.
        EXPECT_EQ(tags.last(), 300);

        MyMemoryStream in(bytes);
        Boundary read;
        ASSERT_TRUE(read.ReadStream(in, 68, bytes.size()));
        EXPECT_EQ(in.Position(), bytes.size());
        // The stored heat capacity, not 0.88 x the heat mass.
        EXPECT_FLOAT_EQ(read.HeatCapacity, 140.5f);
        // Writing the object again must give the same bytes, which catches a stored field that is
        // written but not read back, even if no check names it.
        EXPECT_EQ(BoundaryBytes(read), bytes) << c.type;
    }
}

TEST_F(BoundaryTest, UnknownTagInsideTheChunkIsSkippedAndAnOverrunStopsAtTheChunkEnd)
{
    // Tag 399 is unknown to the reader and sits between two known ones. Options = 7 from tag 318
    // can only arrive if the reader steps over exactly the 12 bytes of the three floats.
    RecordBytes r;
    r.Chunk(301, [](RecordBytes &c) {
         c.Utf8(QStringLiteral("Fal")).Short(0).Short(1).Floats({4, 2.5f, 10, 0, 0.3f, 0}).Short(90).Short(90);
     })
        .Chunk(399, [](RecordBytes &c) { c.Floats({1, 2, 3}); })
        .Chunk(318, [](RecordBytes &c) { c.Short(7); })
        .Short(300);
    {
        MyMemoryStream in(r.Data());
        Boundary b;
        EXPECT_TRUE(b.ReadStream(in, 68, r.Data().size()));
        EXPECT_EQ(b.Name, QStringLiteral("Fal"));
        EXPECT_FLOAT_EQ(b.U, 0.3f);
        EXPECT_EQ(b.Options, 7);
    }
    {
        // The room chunk ends inside the unknown tag's body.
        const qint64 chunkEnd = r.Data().size() - 10;
        MyMemoryStream in(r.Data());
        Boundary b;
        EXPECT_FALSE(b.ReadStream(in, 68, chunkEnd));
        // After a failed read the stream stands at the end of the enclosing chunk, so a caller can
        // go on with what follows. The name read before the cut stays, and Options keeps its 0
        // because tag 318 was not reached.
        EXPECT_EQ(in.Position(), chunkEnd);
        EXPECT_EQ(b.Name, QStringLiteral("Fal"));
        EXPECT_EQ(b.Options, 0);
    }
}

TEST_F(BoundaryTest, OlderChunkedTagsConvert)
{
    RecordBytes r;
    // The second float, 100, is the heat mass and gives the heat capacity 0.88 x 100 = 88. The
    // fifth, 8, is a surface coefficient whose reciprocal 0.125 becomes Rsi.
    r.Chunk(302, [](RecordBytes &c) { c.Floats({200, 100, 5, 6, 8, 0.6f, 0.8f, 0, 2, 0}); })
        .Chunk(306, [](RecordBytes &c) { c.Floats({5, 22, 0.5f}).Short(1).Short(1); })
        .Short(300);
    MyMemoryStream in(r.Data());
    Boundary b;
    ASSERT_TRUE(b.ReadStream(in, 64, r.Data().size()));
    EXPECT_FLOAT_EQ(b.Rsi, 0.13f); // 1/8 rounded to 0.01
    EXPECT_FLOAT_EQ(b.HeatCapacity, 88);
    EXPECT_FLOAT_EQ(b.OverSideTemp.OverTempWinter, 5);
    EXPECT_FLOAT_EQ(b.OverSideTemp.BuWinter, 0.5f);
    EXPECT_TRUE(b.OverSideTemp.NeedBuWinter());
    EXPECT_TRUE(b.OverSideTemp.UsesBuEverywhere());
}

// A flat record of room version 55.
RecordBytes FlatBoundary55()
{
    // A flat record has no tags or lengths, so the order and width of these calls are the format
    // itself. Adding, dropping or swapping one shifts every later field.
    RecordBytes r;
    r.Cp1250(QStringLiteral("Ablak")).Short(10).Short(1);
    r.Floats({1.2f, 1.5f, 0, 2.8f, 0, 0}).Short(180).Short(90);
    r.Floats({0, 0, 8, 0.7f, 0.9f});
    r.Float(70);                // GlassRatio
    r.Floats({0.2f, 4.0f});     // infiltration
    r.Short(1).Float(0.75f);    // SunFactor, GlassFactor
    r.Short(1).Float(0.5f);     // ShadowMode, ShadowFactor
    r.Float(0);                 // shadow tangent
    r.Zeros(12);                // covering
    r.Floats({0, 0});           // other side temperatures
    // The first two values are the U-values without and with night protection, then come the
    // unheated flag and the area A.
    r.Floats({2.8f, 1.6f}).Short(0).Float(1.8f);
    return r;
}

TEST_F(BoundaryTest, FlatRecordOfVersion55)
{
    const RecordBytes r = FlatBoundary55();
    MyMemoryStream in(r.Data());
    in.SetOldFormat(true);
    Boundary b;
    ASSERT_TRUE(b.ReadStream(in, 55, r.Data().size()));
    EXPECT_EQ(in.Position(), r.Data().size());
    EXPECT_EQ(b.Name, QStringLiteral("Ablak"));
    // The added night resistance is not stored in this version but derived: 1 / 1.6 - 1 / 2.8 =
    // 0.625 - 0.357 = 0.268.
    EXPECT_NEAR(b.FNightPlusR, 1 / 1.6f - 1 / 2.8f, 1e-6);
    EXPECT_NEAR(b.FNightPlusR, 0.2679f, 1e-4);
    EXPECT_EQ(b.FISRG, 0);
    EXPECT_EQ(b.FISRGSum, 0);
    EXPECT_EQ(b.FISRGSummer, 0);
    EXPECT_EQ(b.dUtb, 0);
    EXPECT_FLOAT_EQ(b.IDiffFactor, 1);
    EXPECT_FLOAT_EQ(b.Rsi, 0.13f);
    EXPECT_FLOAT_EQ(b.A, 1.8f);
    EXPECT_EQ(b.GlassMode, 0);
}

TEST_F(BoundaryTest, GlassFactorConversionOfOlderRecords)
{
    // The switch must be on before ReadStream, which applies it while reading. The stored 0.75
    // then lands in the g-value and the mode becomes 1, whereas the previous test reads the same
    // record with mode 0.
    Program().GlassFactorConversion = true;
    const RecordBytes r = FlatBoundary55();
    MyMemoryStream in(r.Data());
    Boundary b;
    ASSERT_TRUE(b.ReadStream(in, 55, r.Data().size()));
    EXPECT_EQ(b.GlassMode, 1);
    EXPECT_FLOAT_EQ(b.GlassgValue, 0.75f);
}

TEST_F(BoundaryTest, VersionOutsideTheRangeIsRefused)
{
    MyMemoryStream in;
    Boundary b;
    // The stream is empty, so false alone would not show why the read failed. The single message
    // naming version 69 does.
    EXPECT_FALSE(b.ReadStream(in, 69, 0));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Nem támogatott adatverzió: 69 [Panel]"));
}

namespace {

Boundary FromXml(const char *body)
{
    XmlDocument doc;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
    // this one returns the boundary.
    EXPECT_TRUE(doc.Parse(QByteArray("<Boundary>") + body + "</Boundary>"));
    Boundary b;
    // The bodies passed in carry no type, so it is set beforehand to make the window fields apply.
    b.Type.Set(10);
    b.ReadXML(doc.DocumentElement());
    return b;
}

} // namespace

TEST_F(BoundaryTest, XmlHeatCapacityOrder)
{
    // A stored heat capacity wins even when a heat mass follows it. Only without one is it
    // derived, 0.88 x 100 = 88.
    EXPECT_FLOAT_EQ(FromXml("<HeatCapacity>50</HeatCapacity><HeatMass>100</HeatMass>").HeatCapacity, 50);
    EXPECT_FLOAT_EQ(FromXml("<HeatMass>100</HeatMass>").HeatCapacity, 88);
}

TEST_F(BoundaryTest, XmlIndicesOutsideTheirArraysAreSkipped)
{
    const Boundary b = FromXml("<x>1.2</x><y>1.5</y>"
                               "<CoveringSide Index=\"5\" h=\"1\" k=\"0.1\" s=\"0.2\" d=\"0.5\"/>"
                               "<CoveringSide Index=\"0\" h=\"1\" k=\"0.1\" s=\"0.3\" d=\"0.4\"/>"
                               "<Covering Index=\"12\">63</Covering><Covering Index=\"3\">7</Covering>"
                               "<CoolingPower Hour=\"24\">99</CoolingPower><CoolingPower Hour=\"-1\">99</CoolingPower>"
                               "<CoolingPower Hour=\"23\">42</CoolingPower>");
    EXPECT_FLOAT_EQ(b.Sides[0].d, 0.4f);
    EXPECT_EQ(b.Sides[1].d, 0);
    EXPECT_EQ(b.Sides[3].d, 0);
    EXPECT_EQ(b.Covering[3], 7);
    EXPECT_FLOAT_EQ(b.CoolingPower[23], 42);
    float sum = 0;
    for (float v : b.CoolingPower)
        sum += v;
    // The sum over the 24 hours shows that neither 99 was written to another hour, for example by
    // wrapping or clamping the index.
    EXPECT_FLOAT_EQ(sum, 42);
}

TEST_F(BoundaryTest, XmlRoundTrip)
{
    for (qint16 type : {qint16(10), qint16(1), qint16(26), qint16(25)}) {
        Boundary source = SampleBoundary(type);
        // What the reader's shading conversion recomputes.
        source.UpdateCoveringSides();
        source.Sides[0].d = 0.3f;
        source.Sides[2].d = 0.9f;
        source.HeatingPower = 98;
        source.CoolingPower[12] = 321;
        XmlDocument doc;
        doc.Create(QStringLiteral("Room"));
        source.WriteXML(doc.DocumentElement());
        Boundary read;
        // WriteXML appends its own element below the node it is given, so the reader gets the
        // first child and not the Room element.
        read.ReadXML(doc.DocumentElement().FirstChildElement());
        EXPECT_EQ(read.Name, source.Name);
        EXPECT_EQ(read.Type, source.Type);
        EXPECT_FLOAT_EQ(read.U, source.U);
        EXPECT_FLOAT_EQ(read.HeatingPower, 98);
        EXPECT_FLOAT_EQ(read.CoolingPower[12], 321);
        EXPECT_EQ(read.Options, 5);
        if (type == 10) {
            EXPECT_EQ(read.Covering, source.Covering);
            EXPECT_FLOAT_EQ(read.Sides[2].d, 0.9f);
            EXPECT_FLOAT_EQ(read.GlassgValue, 0.6f);
            EXPECT_EQ(read.WindowCalc.Width, source.WindowCalc.Width);
        }
        if (type == 1) {
            // An internal boundary keeps its other side.
            EXPECT_EQ(read.OverSideTemp, source.OverSideTemp);
        }
        if (type == 26) {
            EXPECT_FLOAT_EQ(read.WallFloorPszi, 0.2f);
            EXPECT_FLOAT_EQ(read.PlinthWallU, 0.45f);
        }
        if (type == 25) {
            EXPECT_FLOAT_EQ(read.Floorz, -0.6f);
        }
    }
}

// A flat boundary record as a room of the given version wrote it.
RecordBytes FlatBoundary(qint16 version)
{
    RecordBytes r;
    if (version <= 51) {
        // Up to version 51 the name fills a fixed 32 bytes, padded with zeros, and the type is a
        // single byte. Later versions use a string of its own length and a two-byte type.
        QByteArray name = CodePage::Encode(CodePage::Ansi, QStringLiteral("Ablak"));
        name.resize(32, '\0');
        r.Raw(name).Byte(10);
    } else {
        r.Cp1250(QStringLiteral("Ablak")).Short(10);
    }
    r.Short(1).Floats({1.2f, 1.5f, 0, 2.8f, 0, 0}).Short(180).Short(90);
    r.Floats({0, 0, 8, 0.7f, 0.9f});
    // The glass ratio is a whole number up to version 51 and a float afterwards.
    if (version <= 51)
        r.Short(0).Short(70);
    else
        r.Float(70);
    if (version >= 54)
        r.Floats({0.2f, 4.0f});
    r.Short(1).Float(0.75f).Short(1).Float(0.5f).Float(0.25f).Zeros(12).Floats({5, 22});
    if (version >= 51)
        r.Floats({2.8f, 1.6f}).Short(1).Float(1.8f);
    if (version >= 56)
        r.Floats({0.3f, 0.8f, 0.5f, 11, 12, 13, 1.5f, 2, 0.4f}).Floats({14, 15});
    if (version >= 59)
        r.Float(0.6f).Short(1).Float(0.05f);
    if (version >= 61)
        r.Float(0.95f);
    if (version >= 63)
        r.Short(1).Float(0.62f);
    return r;
}

TEST_F(BoundaryTest, FlatRecordsOfEveryOlderRoomVersion)
{
    for (qint16 version = 50; version <= 63; ++version) {
        const RecordBytes r = FlatBoundary(version);
        MyMemoryStream in(r.Data());
        in.SetOldFormat(true);
        Boundary b;
        // Versions 50 and 51 must read without being told the record size, so they get 0.
        ASSERT_TRUE(b.ReadStream(in, version, version >= 52 ? r.Data().size() : 0)) << version;
        EXPECT_EQ(in.Position(), r.Data().size()) << version;
        EXPECT_EQ(b.Name, QStringLiteral("Ablak"));
        EXPECT_EQ(b.Type.GetType(), 10);
        EXPECT_FLOAT_EQ(b.GlassRatio, 70);
        EXPECT_FLOAT_EQ(b.InfiltrationLength, version >= 54 ? 4.0f : 0.0f);
        EXPECT_FLOAT_EQ(b.A, version >= 51 ? 1.8f : 0.0f);
        // Version 50 has no unheated flag: the other side keeps its flags.
        EXPECT_EQ(b.OverSideTemp.NeedBuWinter(), version >= 51) << version;
        // The record holds the 5 in version 50 as well, but without the flag it is not taken over
        // as an other-side temperature.
        EXPECT_FLOAT_EQ(b.OverSideTemp.OverTempWinter, version >= 51 ? 5.0f : 0.0f);
        EXPECT_FLOAT_EQ(b.FISRGMin, version >= 56 ? 14.0f : 0.0f);
        // From version 56 the stored 0.3 is used. Versions 51 to 55 derive the value from the two
        // U-values, and version 50 has neither.
        EXPECT_FLOAT_EQ(b.FNightPlusR, version >= 56 ? 0.3f : (version >= 51 ? 1 / 1.6f - 1 / 2.8f : 0.0f));
        EXPECT_FLOAT_EQ(b.dUtb, version >= 59 ? 0.05f : 0.0f);
        EXPECT_EQ(b.OverSideTemp.UsesBuEverywhere(), version >= 59);
        EXPECT_FLOAT_EQ(b.IDiffFactor, version >= 61 ? 0.95f : 1.0f);
        EXPECT_EQ(b.GlassMode, version >= 63 ? 1 : 0);
        // The overhang of the older shading data: the shadow tangent 0.25
        // and, from version 56, the height ratio 0.5 (else 1).
        const float ratio = version >= 56 ? 0.5f : 1.0f;
        // h and k come from the object, so only the conversion is checked. With h = 1.282 and k =
        // 0.109, ratio 0.5 gives d = 0.25 x 2.564 = 0.641 and s = 2.564 - 0.109 - 1.282 = 1.173.
        // Ratio 1 gives d = 0.3205 and a negative s of -0.109, which the test accepts as it is.
        const float h = b.Sides[2].h;
        EXPECT_NEAR(b.Sides[2].d, 0.25f * h / ratio, 1e-5) << version;
        EXPECT_NEAR(b.Sides[2].s, h / ratio - b.Sides[2].k - h, 1e-5) << version;
    }
}
