/*
 * Writes materials to memory streams and reads them back, and builds records byte by byte to pin
 * down how Load treats each layout from version 50 to 58. Save writes the current form, with or
 * without a leading version word; the caller reads that word and hands it to Load, where 0 means
 * the current form. Most record tests end by checking the stream position, since a reader that
 * stops early or late would spoil whatever follows. An unsupported version gives a message,
 * damaged data a read error.
 */
#include "FabricTestSupport.h"

#include "model/fabric/Material.h"

namespace {

class MaterialStreamTest : public FabricTest {};

// Load does not read the version itself, so it is taken off the stream here first; without one it
// stays 0. The name is not part of the record and is copied over, or the comparison of the two
// materials would fail on it.
Material RoundTrip(Material &m, bool withVersion)
{
    MyMemoryStream s;
    EXPECT_TRUE(m.Save(s, withVersion));
    s.Seek(0);
    qint16 version = 0;
    if (withVersion)
        StreamReadShort(s, version);
    Material back;
    EXPECT_TRUE(back.Load(s, version));
    EXPECT_EQ(s.Position(), s.Size()) << "the reader stops at the end tag";
    back.SetName(m.GetName());
    return back;
}

} // namespace

TEST_F(MaterialStreamTest, EveryTypeRoundTripsInTheCurrentVersion)
{
    // The types run from 0 to 9, and 16 is the undefined one; each has its own set of fields in
    // the record.
    for (qint32 type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16}) {
        SCOPED_TRACE(type);
        Material m = SampleMaterial(type);
        m.SetFlags(1);
        ExpectSameMaterial(RoundTrip(m, true), m);
        // The clipboard form: no version, read as version 0.
        ExpectSameMaterial(RoundTrip(m, false), m);
    }
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(MaterialStreamTest, CurrentFormIsWrittenFieldByField)
{
    Material undefined;
    MyMemoryStream s;
    undefined.Save(s, true);
    // Words are little-endian: 3a00 is 58, the current version, and 1000 is 16, the undefined
    // type. Such a record has no data fields, so the end tag follows the flags at once.
    EXPECT_EQ(s.Data(), Hex("3a00 1000 0000 0000 0000")) << "version, type, item flags, flags, end tag";

    Material glass;
    glass.Type = mtGlass;
    glass.Flags = Material::LockData;
    glass.PartValue = 1.0f;
    glass.g = 0.5f;
    MyMemoryStream g;
    glass.Save(g, false);
    // After type 4, item flags 0 and flags 1 come the floats 1.0 (0000803f) and 0.5 (0000003f),
    // then the end tag. Any change here makes stored records unreadable.
    EXPECT_EQ(g.Data(), Hex("0400 0000 0100 0000803f 0000003f 0000"));

    // A correction table without rows writes no chunk, only the end tag.
    Material table;
    table.Type = mtLambdaTempCorrection;
    MyMemoryStream t;
    table.Save(t, false);
    EXPECT_EQ(t.Data(), Hex("0700 0000 0000 0000"));

    Material age = SampleMaterial(mtLambdaAgeCorrection);
    MyMemoryStream a;
    age.Save(a, false);
    // The row travels in a chunk with number 4, between the flags and the end tag.
    const QByteArray expected = RecordBytes()
                                    .Short(9)
                                    .Short(0)
                                    .Short(qint16(Material::HideDensity))
                                    .Chunk(4, [](RecordBytes &c) { c.Utf8(QStringLiteral("PUR")).Float(1.1f); })
                                    .End()
                                    .Data();
    EXPECT_EQ(a.Data(), expected);
}

TEST_F(MaterialStreamTest, Version50IsANormalMaterialOfTheFirstLayout)
{
    // This layout has no type word and no flags: it starts with the thickness, then eight floats
    // from density to permitted humidity, then the ten sorption points.
    RecordBytes b;
    b.Float(25).Floats({1800, 0.76f, 0, 0.88f, 0.02f, 0, 1.5f, 5});
    b.Floats({0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f, 1.2f, 1.5f, 2.0f, 9});
    MyMemoryStream s = b.Stream();
    Material m;
    m.SteamSDValue = 3; // the first layout does not touch it
    // Set beforehand to show that Load clears the flags, which the record does not hold, while
    // SteamSDValue keeps its old 3.
    m.Flags = 7;
    ASSERT_TRUE(m.Load(s, 50));
    EXPECT_EQ(m.Type, mtNormal);
    EXPECT_EQ(m.GetFlags(), 0);
    EXPECT_EQ(m.Flags, 0);
    EXPECT_EQ(m.Thickness, 25);
    EXPECT_EQ(m.Density, 1800);
    EXPECT_EQ(m.ThermalCond, 0.76f);
    EXPECT_EQ(m.HeatCapacity, 0.88f);
    EXPECT_EQ(m.SteamDiffCond, 0.02f);
    EXPECT_EQ(m.InitialHumidity, 1.5f);
    EXPECT_EQ(m.PermitHumidity, 5);
    EXPECT_EQ(m.SorptionPoints[9], 9);
    EXPECT_EQ(m.SteamDiffResNum, 0);
    EXPECT_EQ(m.SteamSDValue, 3);
    EXPECT_EQ(s.Position(), s.Size());
}

TEST_F(MaterialStreamTest, Versions51And52AirLayersSkipTheirReservedBytes)
{
    // Type word 0x82: bit 7 stands for the item flags, the rest is type 2.
    for (qint16 version : {51, 52}) {
        SCOPED_TRACE(version);
        // The only difference between the two versions for an air layer is this padding behind the
        // ventilation byte. With the wrong length the marker would be eaten or bytes would be left
        // over.
        const int reserved = version == 52 ? 7 : 3;
        RecordBytes b;
        // 0x82 is 0x80 + 2, so the item flags become 1 and the type 2, the air layer.
        b.Short(0x82).Float(4).Float(0.17f);
        b.Floats({1, 0.11f, 2, 0.15f, 4, 0.17f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        b.Byte(1).Zeros(reserved).Short(0x5A5A); // a marker behind the record
        MyMemoryStream s = b.Stream();
        Material m;
        ASSERT_TRUE(m.Load(s, version));
        EXPECT_EQ(m.Type, mtAir);
        EXPECT_EQ(m.GetFlags(), 1);
        EXPECT_EQ(m.Thickness, 4);
        EXPECT_EQ(m.ThermalRes, 0.17f);
        EXPECT_EQ(m.DiagramPoints[2], (TDiagramPoint{4, 0.17f}));
        EXPECT_TRUE(m.Ventilled);
        EXPECT_EQ(s.Remaining(), 2) << "exactly the reserved bytes are passed over";
    }

    // Version 52 adds mu behind the sorption points of a normal material; a
    // type word without bit 7 is the type as it stands.
    RecordBytes b;
    // Type 1 is a Thick record, yet in this version it still carries the humidity values and all
    // ten sorption points. They have to be read past to reach mu, the 60 at the end.
    b.Short(1).Float(10).Floats({30, 0.04f, 0, 1.45f, 0, 0, 0, 0});
    b.Floats({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Float(60);
    MyMemoryStream s = b.Stream();
    Material m;
    ASSERT_TRUE(m.Load(s, 52));
    EXPECT_EQ(m.Type, mtThick);
    EXPECT_EQ(m.GetFlags(), 0);
    EXPECT_EQ(m.SteamDiffResNum, 60);
    EXPECT_EQ(s.Position(), s.Size());
}

TEST_F(MaterialStreamTest, ReservedBytesPastTheRecordAreAReadError)
{
    RecordBytes b;
    // The 64 zeros are the eight points of two floats each. Behind the ventilation byte only 2 of
    // the 7 reserved bytes exist, and skipping must not run silently past the end.
    b.Short(2).Float(4).Float(0.17f).Zeros(64).Byte(0).Zeros(2); // 7 bytes wanted
    MyMemoryStream s = b.Stream();
    Material m;
    ExpectReadError([&] { m.Load(s, 52); });
}

TEST_F(MaterialStreamTest, Versions53To57ReadTheCurrentLayoutWithoutLaterFields)
{
    struct Case {
        qint16 version;
        bool hasFlags;
        bool hasSD;
    };
    // Version 54 adds the flags word and version 56 the sd value. Version 55 reads like 54 here,
    // because its change concerns only sub-layers.
    for (const Case c : {Case{53, false, false}, Case{54, true, false}, Case{55, true, false}, Case{56, true, true},
                         Case{57, true, true}}) {
        SCOPED_TRACE(c.version);
        RecordBytes b;
        b.Short(mtThick).Short(1);
        if (c.hasFlags)
            b.Short(qint16(Material::LockData));
        b.Floats({5, 30, 0.04f, 0, 1.45f, 0, 0, 40});
        if (c.hasSD)
            b.Float(0.2f);
        MyMemoryStream s = b.Stream();
        Material m;
        // Both fields get values beforehand because a missing field is not treated alike: without
        // a flags word the old flags stay, without an sd value the field is set to 0.
        m.Flags = Material::HideDensity;
        m.SteamSDValue = 9;
        ASSERT_TRUE(m.Load(s, c.version));
        EXPECT_EQ(m.GetFlags(), 1);
        EXPECT_EQ(m.Flags, c.hasFlags ? Material::LockData : Material::HideDensity);
        EXPECT_EQ(m.SteamDiffResNum, 40);
        EXPECT_EQ(m.SteamSDValue, c.hasSD ? 0.2f : 0.0f);
        EXPECT_EQ(s.Position(), s.Size()) << "no end tag before version 58";
    }
}

TEST_F(MaterialStreamTest, SubLayersFollowTheVersionRules)
{
    // Version 56: strings in code page 1250, sub-layers with the sd value and
    // no modifier block.
    RecordBytes b;
    // The head is type, item flags, flags, ordering 1 and the number of layers, 2.
    b.Short(mtMultiLayers).Short(0).Short(0).Short(1).Short(2);
    b.Short(mtNormal).Cp1250(QStringLiteral("Ásványgyapot őr")).Short(0);
    // A sub-layer has one float more than a material of its own: the conductivity factor, here
    // 0.1, between conductivity and resistance. The tenth float is the sd value; the initial
    // humidities and the permitted one follow.
    b.Floats({10, 90, 0.04f, 0.1f, 0, 0.84f, 0, 0, 1, 0.3f}).Floats({1, 0.5f, 3});
    b.Floats({0, 0, 0, 0, 0, 0, 0, 0, 0, 8});
    b.Short(mtAir).Cp1250(QStringLiteral("légrés")).Short(0);
    b.Floats({3, 0.16f}).Floats({1, 0.1f, 3, 0.16f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Byte(0).Float(0);
    MyMemoryStream s = b.Stream();
    Material m;
    ASSERT_TRUE(m.Load(s, 56));
    EXPECT_TRUE(s.OldFormat());
    ASSERT_EQ(m.Layers.size(), 2u);
    EXPECT_EQ(m.LayerOrdering, 1);
    EXPECT_EQ(m.Layers[0].Name, QStringLiteral("Ásványgyapot őr"));
    EXPECT_EQ(m.Layers[0].ThermalCondFactor, 0.1f);
    EXPECT_EQ(m.Layers[0].SteamSDValue, 0.3f);
    EXPECT_EQ(m.Layers[0].InitialHumidity2, 0.5f);
    EXPECT_EQ(m.Layers[0].PermitHumidity, 3);
    EXPECT_FALSE(m.Layers[0].LambdaModifier.IsUsed());
    EXPECT_EQ(m.Layers[1].Name, QStringLiteral("légrés"));
    EXPECT_EQ(m.Layers[1].DiagramPoints[1], (TDiagramPoint{3, 0.16f}));
    EXPECT_EQ(s.Position(), s.Size());

    // Version 55 sub-layers have no sd value.
    RecordBytes b55;
    b55.Short(mtMultiLayers).Short(0).Short(0).Short(0).Short(1);
    // Nine floats instead of ten: the record ends with mu, 200.
    b55.Short(mtThick).Cp1250(QStringLiteral("OSB")).Short(0).Floats({1.8f, 600, 0.13f, 0, 0, 1.7f, 0, 0, 200});
    MyMemoryStream s55 = b55.Stream();
    Material m55;
    ASSERT_TRUE(m55.Load(s55, 55));
    ASSERT_EQ(m55.Layers.size(), 1u);
    EXPECT_EQ(m55.Layers[0].SteamDiffResNum, 200);
    EXPECT_EQ(s55.Position(), s55.Size());
}

TEST_F(MaterialStreamTest, MultiLayersBeforeVersion55CannotBeRead)
{
    RecordBytes b;
    // The record announces two layers and ends there. Nothing is read for them: Load still
    // succeeds, appends two default layers and shows one message for each.
    b.Short(mtMultiLayers).Short(0).Short(0).Short(0).Short(2);
    MyMemoryStream s = b.Stream();
    Material m;
    ASSERT_TRUE(m.Load(s, 54));
    ASSERT_EQ(m.Layers.size(), 2u) << "each record is still appended";
    EXPECT_EQ(m.Layers[0], SimpleLayer());
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Nem támogatott adatverzió: 54 [Material]"));
}

TEST_F(MaterialStreamTest, MultiLayersKeepOrderAndModifiers)
{
    Material m = SampleMaterial(mtMultiLayers);
    const Material back = RoundTrip(m, true);
    ASSERT_EQ(back.Layers.size(), 3u);
    EXPECT_EQ(back.Layers[0].Name, QStringLiteral("Réteg 0"));
    EXPECT_EQ(back.Layers[1].Name, QStringLiteral("Réteg 1"));
    EXPECT_EQ(back.Layers[2].Name, QStringLiteral("Réteg 2"));
    EXPECT_TRUE(back.Layers[0].LambdaModifier.IsUsed());
    EXPECT_EQ(back.Layers[1].LambdaModifier, m.Layers[1].LambdaModifier);
    EXPECT_EQ(back.Layers[2].SteamRes, 12);
}

TEST_F(MaterialStreamTest, Version58SkipsUnknownChunksAndRefusesDamagedOnes)
{
    RecordBytes b;
    b.Short(mtLambdaHumidityCorrection).Short(0).Short(0);
    // The length in front of a chunk lets the reader pass over a number it does not know, here 7,
    // and still find the next one.
    b.Chunk(7, [](RecordBytes &c) { c.Zeros(6); });
    // Only the first word is used, as the correction type; the reader then goes to the end of the
    // chunk, so the 77 does not disturb what follows.
    b.Chunk(2, [](RecordBytes &c) { c.Short(1).Short(77); }); // a longer chunk of a newer writer
    b.Chunk(3, [](RecordBytes &c) { c.Utf8(QStringLiteral("beton")).Float(0.01f).Float(4); });
    b.End();
    MyMemoryStream s = b.Stream();
    Material m;
    ASSERT_TRUE(m.Load(s, 58));
    EXPECT_EQ(m.HumidityCorrectionType, 1);
    ASSERT_EQ(m.HumidityCorrections.size(), 1u);
    EXPECT_EQ(m.HumidityCorrections[0], (TLambdaHumidityCorrectionType{QStringLiteral("beton"), 0.01f, 4}));
    EXPECT_EQ(s.Position(), s.Size());

    // A length past the record, a negative one, a row read past its chunk.
    for (const QByteArray &damaged :
         {RecordBytes().Short(mtLambdaAgeCorrection).Short(0).Short(0).Short(4).Short(40).Zeros(4).Data(),
          RecordBytes().Short(mtLambdaAgeCorrection).Short(0).Short(0).Short(4).Short(-2).Zeros(8).Data(),
          RecordBytes()
              .Short(mtLambdaAgeCorrection)
              .Short(0)
              .Short(0)
              .Chunk(4, [](RecordBytes &c) { c.Utf8(QStringLiteral("ab")); })
              .End()
              .Data()}) {
        MyMemoryStream d(damaged);
        Material x;
        ExpectReadError([&] { x.Load(d, 58); });
    }
}

TEST_F(MaterialStreamTest, VersionsOutsideTheRangeAreRefused)
{
    // 49 and 59 lie just outside the supported 50 to 58. A refusal must leave everything as it
    // was: no byte taken from the stream and no field of the material changed.
    for (qint16 version : {49, 59, -1}) {
        SCOPED_TRACE(version);
        // The messages add up over the loop, so they are cleared for the count of one below to
        // hold in each round.
        prompts.Messages.clear();
        MyMemoryStream s(Hex("0000 0000 0000 0000"));
        Material m = SampleMaterial(mtGlass);
        EXPECT_FALSE(m.Load(s, version));
        EXPECT_EQ(s.Position(), 0);
        ExpectSameMaterial(m, SampleMaterial(mtGlass));
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text,
                  QStringLiteral("Nem támogatott adatverzió: %1 [Material]").arg(version));
        EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
    }
}

TEST_F(MaterialStreamTest, ATruncatedBodyIsAReadError)
{
    Material m = SampleMaterial(mtNormal);
    MyMemoryStream s;
    m.Save(s, false);
    QByteArray cut = s.Data();
    // More than the two bytes of the end tag, so the cut reaches into the data itself.
    cut.chop(12);
    MyMemoryStream c(cut);
    Material back;
    ExpectReadError([&] { back.Load(c, 0); });
}

TEST_F(MaterialStreamTest, CopyIsDeep)
{
    Material m = SampleMaterial(mtMultiLayers);
    m.SetID(42);
    Material copy(m);
    ExpectSameMaterial(copy, m);
    EXPECT_EQ(copy.GetID(), 42);
    // Changes the original after copying: if the two shared their layers, the copy would show the
    // new name.
    m.Layers[0].Name = QStringLiteral("changed");
    EXPECT_EQ(copy.Layers[0].Name, QStringLiteral("Réteg 0"));

    Material target = SampleMaterial(mtLambdaAgeCorrection);
    // Assigns over a material of another type. The age rows must go, even though the new material
    // has none to put in their place.
    target = SampleMaterial(mtLambdaTempCorrection);
    EXPECT_TRUE(target.AgeCorrections.empty()) << "the lists are replaced";
    EXPECT_EQ(target.TempCorrections.size(), 2u);
}

TEST_F(MaterialStreamTest, DataModeNames)
{
    EXPECT_EQ(DataModeName(mtAir), QStringLiteral("Air"));
    EXPECT_EQ(DataModeName(mtUndefined), QStringLiteral("Undefined"));
    EXPECT_EQ(DataModeName(12), QString());
    EXPECT_EQ(DataModeFromName(QStringLiteral("LambdaAgeCorrection")), 9);
    // Names are matched with their case. One that is not known gives 16, the same as "Undefined",
    // so the caller cannot tell the two apart; an empty name gives 10 instead.
    EXPECT_EQ(DataModeFromName(QStringLiteral("air")), 16);
    EXPECT_EQ(DataModeFromName(QStringLiteral("Undefined")), 16);
    EXPECT_EQ(DataModeFromName(QString()), 10);
}
