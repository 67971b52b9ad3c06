// The stored form of the project options: version 18 written, 10 to 18 read.

#include "ProjektOptionsTestSupport.h"

#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"

#include <QtEndian>

namespace {

using OptionsStreamTest = ProjektOptionsTest;

// The tags of the chunks of a stored item, in order.
QList<qint16> ChunkTags(const QByteArray &bytes)
{
    // The version short is read first, because ChunkReader expects a tag next. The closing tag 0
    // ends the loop and is not in the list.
    QList<qint16> tags;
    MyMemoryStream s(bytes);
    qint16 version = 0;
    StreamReadShort(s, version);
    ChunkReader r(s);
    while (r.Next())
        tags.append(r.Tag());
    return tags;
}

TProjektOptions Read(const QByteArray &bytes, ProjektOptionsProgramDefaults defaults = {})
{
    // Starts from the given defaults, so the target does not already hold the values a test looks
    // for. The check is an EXPECT because ASSERT macros need a void function; after a failure the
    // object is still returned.
    TProjektOptions o(defaults);
    MyMemoryStream s(bytes);
    EXPECT_TRUE(o.ReadFromStream(s));
    return o;
}

TEST_F(OptionsStreamTest, WritesVersion18WithTheChunksInTheirOrder)
{
    TProjektOptions o = ChangedOptions();
    const QByteArray bytes = BytesOf(o);
    // An item opens with the version as two little-endian bytes and closes with the tag 0, also
    // two bytes, so both ends can be checked without a reader.
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData()), 18);
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + bytes.size() - 2), 0);

    // The order itself is compared, and it is not ascending: 28 and 23 follow 2. Tags 13, 27 and
    // 37, which the version-14 test below still reads, are not written.
    QList<qint16> expected = {1, 2, 28, 23, 3, 24, 4, 5, 25, 26, 6, 7, 14, 18, 8, 9, 15, 11, 16, 10, 12, 29, 21};
    expected << 20 << 20; // one per point rule
    expected << 17 << 22 << 19;
    // Chunk 30 carries one energy source, so it repeats with the number of sources.
    for (int i = 0; i < EnergySourceCount; ++i)
        expected << 30;
    expected << 31 << 34 << 36 << 38 << 39 << 40 << 32 << 33 << 35;
    EXPECT_EQ(ChunkTags(bytes), expected);
}

TEST_F(OptionsStreamTest, EveryStoredFieldSurvivesAWriteAndARead)
{
    const TProjektOptions written = ChangedOptions();
    // The groups are compared one by one before the whole object, so that a lost field is reported
    // under its group. The last check writes what was read and expects the same bytes again.
    TProjektOptions read = Read(BytesOf(written));
    EXPECT_EQ(read.Panel, written.Panel);
    EXPECT_EQ(read.Building, written.Building);
    EXPECT_EQ(read.Heating, written.Heating);
    EXPECT_EQ(read.Cooling, written.Cooling);
    EXPECT_EQ(read.Meteorology, written.Meteorology);
    EXPECT_EQ(read.MeteorologyTempOffset, written.MeteorologyTempOffset);
    EXPECT_EQ(read.Energetic, written.Energetic);
    EXPECT_EQ(read.Radiator, written.Radiator);
    EXPECT_EQ(read.FloorHeating, written.FloorHeating);
    EXPECT_EQ(read.OneTubeRound, written.OneTubeRound);
    EXPECT_EQ(read.Consumer, written.Consumer);
    EXPECT_EQ(read.HeatChanger, written.HeatChanger);
    EXPECT_EQ(read.NormalSection, written.NormalSection);
    EXPECT_EQ(read.Point, written.Point);
    EXPECT_EQ(read.Romanian, written.Romanian);
    EXPECT_EQ(read.EnergySources, written.EnergySources);
    EXPECT_EQ(read.UUIDString, written.UUIDString);
    EXPECT_TRUE(read == written);
    EXPECT_EQ(BytesOf(read), BytesOf(written));
}

TEST_F(OptionsStreamTest, DaysAreStoredOnlyWhileTheOwnClimateIsInUse)
{
    TProjektOptions o = ChangedOptions();
    // The flag decides whether the day list is written; the name is written either way. The two
    // days of ChangedOptions therefore stay out of the item.
    o.Energetic.UserDefined = 0;
    TProjektOptions read = Read(BytesOf(o));
    EXPECT_TRUE(read.Energetic.Days.empty());
    EXPECT_EQ(read.Energetic.Name, QStringLiteral("Debrecen"));
}

TEST_F(OptionsStreamTest, ChunksOfUnknownTagsAreKeptByteForByteAfterChunk35)
{
    // ItemBytes adds no version and no end tag by itself, so this is a bare chunk, head and body,
    // that can be spliced into an item.
    const QByteArray unknown41 = ItemBytes().Chunk(41, [](ItemBytes &b) { b.Short(7).String("later"); }).Bytes();
    const QByteArray unknown99 = ItemBytes().Chunk(99, [](ItemBytes &b) { b.Float(1.5f); }).Bytes();
    QByteArray stored = BytesOf(ChangedOptions());
    stored.chop(2); // the end tag
    // One chunk goes right after the two version bytes, the other behind the last chunk. Both have
    // to be collected wherever they stand, in the order they were met.
    stored = stored.left(2) + unknown41 + stored.mid(2) + unknown99 + Hex("0000");

    TProjektOptions o = Read(stored);
    EXPECT_EQ(o.KeptChunks, unknown41 + unknown99);
    const QByteArray again = BytesOf(o);
    const QList<qint16> tags = ChunkTags(again);
    // Stops here if fewer than three tags came back, as the start index given to mid would then be
    // negative.
    ASSERT_GE(tags.size(), 3);
    EXPECT_EQ(tags.mid(tags.size() - 3), QList<qint16>({35, 41, 99}));
    EXPECT_TRUE(again.endsWith(unknown41 + unknown99 + Hex("0000")));

    // A second load starts the kept chunks afresh.
    MyMemoryStream s(again);
    // The same object is loaded again. If KeptChunks were not emptied first, it would now hold
    // four chunks, and each further load in place would add two more.
    ASSERT_TRUE(o.ReadFromStream(s));
    EXPECT_EQ(o.KeptChunks, unknown41 + unknown99);
}

// A version-17 item as that version wrote it: seven floats per hour, no
// Dif3; strings in UTF-8.
TEST_F(OptionsStreamTest, Version17HasSevenFloatsPerHourAndKeepsDif3)
{
    ItemBytes b;
    // The body is a flag, a name and 24 rows of seven floats, 168 in all. A reader taking eight
    // per row would use the 30 of hour 1 as Dif3 of hour 0 and would need 192 floats.
    b.Short(17).Chunk(5, [](ItemBytes &c) {
        c.Short(1).String("Nyár");
        for (int h = 0; h < 24; ++h)
            c.Floats({30.0f, 1, 2, 3, 4, 5, 6});
    });
    b.Chunk(32, [](ItemBytes &c) { c.String("6f1c2e3a-17aa-4c7b-9e21-0d5b8a9f1c17"); }).End();
    TProjektOptions o = Read(b.Bytes());
    EXPECT_EQ(o.Meteorology.Name, QStringLiteral("Nyár"));
    // The last float of a row lands in Dif2. With 30 in each hour the offset below comes to 30 -
    // 23.492, about 6.508.
    for (const TProjektOptions::SunHour &u : o.Meteorology.Sun) {
        EXPECT_EQ(u.Dif2, 6);
        EXPECT_EQ(u.Dif3, 0);
    }
    // The offset is measured against the standard day, whose mean is 563.8 / 24.
    EXPECT_NEAR(o.MeteorologyTempOffset, 30.0 - 563.8 / 24, 1e-4);
}

// A version-14 item, built field by field as the older program wrote it: its
// strings are code page 1250, its energy sources have no esus, its pipe-size
// minimum and the point-rule reducer are not stored, and the chunks that came
// later are missing.
TEST_F(OptionsStreamTest, Version14FixtureReadsWithTheDefaultsOfWhatItLacks)
{
    // Fields inside a chunk have no tags of their own, so order and width are the whole layout:
    // temperatures, medium, four strings, two valve modes, a string, three limits and the
    // pipe-size minimum. A value left out would shift those after it.
    auto hydraulic = [](ItemBytes &c, float fwd, float bwd) {
        c.Floats({fwd, bwd}).String("Etil\xe9nglikol").Floats({1050, 0.000002f, 3600});
        c.String("Ac\xe9l").String("").String("RTL").String("").Short(3).Short(0).String("");
        c.Floats({12000, 0.6f, 120}).Short(20);
    };
    ItemBytes b;
    b.Short(14);
    b.Chunk(1, [](ItemBytes &c) { c.Floats({-3, 21, 80, 45, 150, 0.25f}); });
    b.Chunk(2, [](ItemBytes &c) { c.Short(90).Short(1).Short(0).Short(1).Float(3); });
    b.Chunk(23, [](ItemBytes &c) { c.Short(2); });
    b.Chunk(3, [](ItemBytes &c) { c.Floats({-13, 22, 0.95f}).Short(1).Short(2).Floats({28, 0.7f}).Short(1); });
    // The byte F5 is ő in code page 1250 but õ in Latin-1, and it is not valid UTF-8, so the name
    // check below tells the decodings apart.
    b.Chunk(6, [](ItemBytes &c) {
        c.Short(0).Floats({75, 65, 1.1f, 3.5f}).String("R\xf5-E").String("R\xf5-V");
    });
    // Fills the radiator's hydraulics. Its 75 and 65 repeat the temperatures of chunk 6, which go
    // to the same fields.
    b.Chunk(10, [&](ItemBytes &c) { hydraulic(c, 75, 65); });
    // Eight zeta values, then three type names. An empty name makes no rule, so the three names
    // give two rules.
    b.Chunk(13, [](ItemBytes &c) {
        c.Floats({0.3f, 0.2f, 2.1f, 0.3f, 1.6f, 1.3f, 0.6f, 1.1f}).String("K\xf6ny\xf6k").String("").String("Oszt\xf3");
    });
    // Adds to the rules of chunk 13 instead of replacing them, and so becomes the third. The body
    // stops after the tube type, which leaves the reducer empty.
    b.Chunk(20, [](ItemBytes &c) { c.Short(1).String("T").String("Ac\xe9l"); });
    // The short is a count here: three factors follow, for types 0, 1 and 2. In chunk 30 below it
    // is the type of the one source described.
    b.Chunk(27, [](ItemBytes &c) { c.Short(3).Floats({400, 410, 220}); });
    b.Chunk(30, [](ItemBytes &c) { c.Short(3).Floats({280, 3.6f, 42000}); });
    b.Chunk(30, [](ItemBytes &c) { c.Short(41).Floats({1, 2, 3}); }); // no such source: dropped
    b.Chunk(37, [](ItemBytes &c) { c.Floats({1, 2}); });
    b.End();

    // Set to 1 so that the 0 expected below must come from the read and not from the instance's
    // start value.
    Defaults.ByEN12831 = 1;
    Defaults.pdinFromDN = false;
    TProjektOptions o(Defaults);
    // Copied before the read, as the measure for fields that no chunk of this item brings.
    const TProjektOptions fresh = o;
    MyMemoryStream s(b.Bytes());
    ASSERT_TRUE(o.ReadFromStream(s));

    EXPECT_EQ(o.Panel.OutSideTemp, -3);
    EXPECT_EQ(o.Panel.FloorLevel, 0.25f);
    EXPECT_EQ(o.Building.Compass, 90);
    EXPECT_EQ(o.Building.Height, 3);
    EXPECT_EQ(o.Energetic.EPBDCalculationNorm, 2);
    EXPECT_EQ(o.Heating.Portion, 28);
    EXPECT_EQ(o.Heating.ByEN12831, 0); // no chunk 24: off whatever the program options say
    EXPECT_EQ(o.Heating.n50, fresh.Heating.n50);
    EXPECT_EQ(o.Radiator.Nearest, 0);
    EXPECT_EQ(o.Radiator.TubeLength, 3.5f);
    EXPECT_EQ(o.Radiator.Hydraulic.ConnectionName0, QStringLiteral("Rő-E"));
    EXPECT_EQ(o.Radiator.Hydraulic.Medium.MediumType, QStringLiteral("Etilénglikol"));
    EXPECT_EQ(o.Radiator.Hydraulic.TubeType, QStringLiteral("Acél"));
    EXPECT_EQ(o.Radiator.Hydraulic.ValveMode0, 3);
    EXPECT_EQ(o.Radiator.Hydraulic.AvailablePressure, 12000);
    EXPECT_EQ(o.Radiator.Hydraulic.TubeSizeMinimum, 20); // stored from version 13 on
    // Chunk 13: zeta values and the non-empty point types as rules of
    // families 0 and 4, then chunk 20 without a reducer.
    EXPECT_EQ(o.Point.PointZeta[2], 2.1f);
    ASSERT_EQ(o.Point.PointRule.size(), 3u);
    EXPECT_EQ(o.Point.PointRule[0], (TPointTypeRuleItem{0, QStringLiteral("Könyök"), QString(), QString()}));
    EXPECT_EQ(o.Point.PointRule[1], (TPointTypeRuleItem{4, QStringLiteral("Osztó"), QString(), QString()}));
    EXPECT_EQ(o.Point.PointRule[2], (TPointTypeRuleItem{1, QStringLiteral("T"), QStringLiteral("Acél"), QString()}));
    // Chunk 27 set the CO2 factors of types 0 to 2 in turn; chunk 30 replaced
    // the oil entry, taking the built-in esus.
    EXPECT_EQ(o.EnergySourceCO2Factor(0), 400);
    EXPECT_EQ(o.EnergySourceCO2Factor(2), 220);
    EXPECT_EQ(o.EnergySourceCO2Factor(3), 280);
    EXPECT_EQ(o.EnergySourcePrice(3), 3.6f);
    EXPECT_EQ(o.EnergySourceHeatingFactor(3), 42000);
    // Type 0 got just its CO2 factor from chunk 27, so its esus is still 0.1.
    EXPECT_EQ(o.EnergySourceEsus(3), 0);
    EXPECT_EQ(o.EnergySourceEsus(0), 0.1f);
    EXPECT_EQ(o.EnergySources.size(), size_t(EnergySourceCount));
    EXPECT_EQ(o.KeptChunks, QByteArray()); // chunk 37 is read and dropped
    // A load empties the identifier first, and no chunk 32 fills it here. Making a new one is left
    // to LoadFromProject.
    EXPECT_EQ(o.UUIDString, QString());
    // What the item does not carry keeps the instance's values.
    EXPECT_EQ(o.FloorHeating, fresh.FloorHeating);
    EXPECT_EQ(o.Romanian, fresh.Romanian);
    EXPECT_EQ(o.Energetic.CoolingInSus, fresh.Energetic.CoolingInSus);
}

TEST_F(OptionsStreamTest, Version12RadiatorChunkEndsAfterTheCorrectionFactorAndNoPipeSizeMinimum)
{
    ItemBytes b;
    // Nearest, two temperatures and the correction factor. Tube length and connection names keep
    // the instance's values, the names being the texts the fixture installs.
    b.Short(12).Chunk(6, [](ItemBytes &c) { c.Short(1).Floats({85, 60, 1.2f}); });
    // The hydraulic layout of version 14 without its last short. A reader that expected the
    // pipe-size minimum here would run past the body.
    b.Chunk(12, [](ItemBytes &c) {
        c.Floats({90, 70}).String("").Floats({970, 0.0000004f, 4180});
        c.String("").String("").String("").String("").Short(0).Short(0).String("").Floats({0, 0.4f, 90});
    });
    b.End();
    TProjektOptions o(Defaults);
    // 25 instead of the default 0, so that a value kept can be told from one reset.
    o.NormalSection.Hydraulic.TubeSizeMinimum = 25;
    MyMemoryStream s(b.Bytes());
    ASSERT_TRUE(o.ReadFromStream(s));
    EXPECT_EQ(o.Radiator.Hydraulic.Medium.ForwardTemperature, 85);
    EXPECT_EQ(o.Radiator.CorrectionFactor, 1.2f);
    EXPECT_EQ(o.Radiator.TubeLength, 0);
    EXPECT_EQ(o.Radiator.Hydraulic.ConnectionName0, QStringLiteral("$H-$R-E"));
    EXPECT_EQ(o.NormalSection.Hydraulic.SpeedMax, 0.4f);
    EXPECT_EQ(o.NormalSection.Hydraulic.TubeSizeMinimum, 25);
}

TEST_F(OptionsStreamTest, Version11RecordsAndVersion10Floats)
{
    ItemBytes v11;
    // Version 11 numbers its records from 257 and ends the item with 256 instead of 0, which is
    // why End() is not used.
    v11.Short(11);
    v11.Chunk(257, [](ItemBytes &c) { c.Floats({-4, 19, 88, 52, 170}); });
    v11.Chunk(258, [](ItemBytes &c) { c.Floats({2.9f, 0.75f}); });
    // Three floats, two shorts, two floats and a short: 12 + 4 + 8 + 2 = 26 bytes. At that length
    // the last short is Calculate, here 0 against a default of 1.
    v11.Chunk(259, [](ItemBytes &c) { c.Floats({-12, 21, 0.8f}).Short(1).Short(3).Floats({32, 0.9f}).Short(0); });
    v11.Chunk(260, [](ItemBytes &c) { c.Short(180).Short(2).Short(0).Short(1); });
    v11.Chunk(261, [](ItemBytes &c) { c.Float(27).Short(1); }); // summer-time flag, no Calculate
    v11.Chunk(300, [](ItemBytes &c) { c.Floats({1, 2}); });     // never written by that version
    v11.Short(256);
    TProjektOptions o = Read(v11.Bytes(), Defaults);
    EXPECT_EQ(o.Panel.DiffusionDays, 170);
    EXPECT_EQ(o.Panel.FloorLevel, 0.75f);
    EXPECT_EQ(o.Building.Height, 2.9f);
    EXPECT_EQ(o.Heating.FiltMode, 3);
    EXPECT_EQ(o.Heating.Calculate, 0); // the record was 26 bytes long
    EXPECT_EQ(o.Building.Compass, 180);
    EXPECT_EQ(o.Cooling.InSideTemp, 27);
    EXPECT_EQ(o.Cooling.Calculate, 1);
    // Record 300 is dropped, whereas an unknown tag in a version-18 item is kept for the next
    // write.
    EXPECT_TRUE(o.KeptChunks.isEmpty());
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("summer time"));

    ItemBytes v10;
    // Version 10 has neither tags nor an end mark, just seven floats in fixed places: five for the
    // panel, then the height and the floor level.
    v10.Short(10).Floats({-1, 18, 70, 40, 100, 3.3f, 1.5f});
    o = Read(v10.Bytes(), Defaults);
    EXPECT_EQ(o.Panel.OutSideTemp, -1);
    EXPECT_EQ(o.Panel.DiffusionDays, 100);
    EXPECT_EQ(o.Building.Height, 3.3f);
    EXPECT_EQ(o.Panel.FloorLevel, 1.5f);
}

TEST_F(OptionsStreamTest, OtherVersionsWarnAndLeaveTheValues)
{
    // The nearest versions on either side of the readable range.
    for (qint16 version : {qint16(9), qint16(19)}) {
        m_prompts.Messages.clear();
        TProjektOptions o = ChangedOptions();
        const TProjektOptions before = o;
        // Had the reader gone on past the version, chunk 1 would have put 99 into OutSideTemp.
        MyMemoryStream s(ItemBytes().Short(version).Chunk(1, [](ItemBytes &c) { c.Float(99); }).End().Bytes());
        EXPECT_FALSE(o.ReadFromStream(s));
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages[0].Text,
                  QStringLiteral("Unsupported version %1 [ProjektOptions]").arg(version));
        EXPECT_EQ(o.Panel, before.Panel);
        // The presets of a load stand: no identifier, no rules, EN 12831 off.
        EXPECT_TRUE(o.UUIDString.isEmpty());
        EXPECT_TRUE(o.Point.PointRule.empty());
        EXPECT_EQ(o.Heating.ByEN12831, 0);
    }
}

TEST_F(OptionsStreamTest, AStreamEndingInsideAChunkRaisesTheReadError)
{
    QByteArray bytes = BytesOf(ChangedOptions());
    // A cut item throws, while an unreadable version returns false, so a caller has to handle
    // both.
    MyMemoryStream s(bytes.left(40));
    TProjektOptions o(Defaults);
    EXPECT_THROW(o.ReadFromStream(s), Exception);
}

// The options item of a project container.
class OptionsProjectTest : public ProjektOptionsTest {
public:
    std::unique_ptr<TDataModuleForm> NewProject(const QString &name)
    {
        // The writers must be in place before the container is made, because a new container calls
        // them to store its first items.
        InstallProjektOptionsWriters();
        return std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), name, true, ContainerKind::Project);
    }
    static QByteArray OptionsItem(TDataModuleForm &p)
    {
        // Finding the item also makes it the current one, which the read below works on.
        EXPECT_TRUE(p.FindFirstInGroup(TProjektOptions::ItemType, NoID));
        TMemoryStream s;
        p.ReadCurrentItem(s);
        return s.Data();
    }
    static void SetOptionsItem(TDataModuleForm &p, const QByteArray &bytes)
    {
        // Puts bytes into the container past SaveToProject, so a test can plant an old item or one
        // without an identifier. A failed ASSERT leaves this helper alone; the calling test goes
        // on.
        ASSERT_TRUE(p.FindFirstInGroup(TProjektOptions::ItemType, NoID));
        TMemoryStream s(bytes);
        p.WriteCurrentItem(s);
    }
};

TEST_F(OptionsProjectTest, ANewProjectHoldsFreshOptionsAndTheyLoadBack)
{
    // Set before the project is made, since the options stored in it are built from these defaults
    // at that moment.
    Defaults.EPBDCalculationNorm = 7;
    auto p = NewProject(QStringLiteral("new.kxp"));
    const QByteArray item = OptionsItem(*p);
    EXPECT_EQ(qFromLittleEndian<qint16>(item.constData()), 18);
    EXPECT_FALSE(p->IsModified());

    TProjektOptions o(Defaults);
    ASSERT_TRUE(o.LoadFromProject(*p));
    EXPECT_EQ(o.Energetic.EPBDCalculationNorm, 7);
    EXPECT_EQ(o.UUIDString.size(), 36);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    EXPECT_FALSE(p->IsModified());
}

TEST_F(OptionsProjectTest, SavingWritesInsideASessionThatCommitEnds)
{
    auto p = NewProject(QStringLiteral("save.kxp"));
    TProjektOptions o = ChangedOptions();
    // Without commit the call returns false and leaves its session open; ending the session below
    // gives the undo entry.
    EXPECT_FALSE(o.SaveToProject(*p, false));
    EXPECT_TRUE(p->SessionOpen());
    p->EndSession();
    ASSERT_EQ(p->UndoList().size(), 1);
    EXPECT_EQ(p->UndoList().first().Name, QStringLiteral("Save options"));
    EXPECT_EQ(OptionsItem(*p), BytesOf(o));

    o.Panel.InSideTemp = 19;
    EXPECT_TRUE(o.SaveToProject(*p, true));
    EXPECT_FALSE(p->SessionOpen());
    EXPECT_EQ(p->UndoList().size(), 2);

    TProjektOptions back(Defaults);
    ASSERT_TRUE(back.LoadFromProject(*p));
    EXPECT_TRUE(back == o);
}

TEST_F(OptionsProjectTest, LoadingTwiceInPlaceLeavesTheStoredRulesOnce)
{
    auto p = NewProject(QStringLiteral("twice.kxp"));
    TProjektOptions o = ChangedOptions();
    o.SaveToProject(*p, true);
    TProjektOptions current(Defaults);
    ASSERT_TRUE(current.LoadFromProject(*p));
    // If a load did not empty the rule list first, the two stored rules would be four after this
    // second one.
    ASSERT_TRUE(current.LoadFromProject(*p));
    EXPECT_EQ(current.Point.PointRule, o.Point.PointRule);
}

// Undo and redo read the options item back into the options the program
// holds: the values are those a fresh load of the restored item gives (the
// defaults, then the item), and reading again changes nothing.
TEST_F(OptionsProjectTest, ReloadingAfterUndoAndRedoGivesTheRestoredItemInPlace)
{
    auto p = NewProject(QStringLiteral("reload.kxp"));
    const TProjektOptions first = ChangedOptions();
    ASSERT_TRUE(TProjektOptions(first).SaveToProject(*p, true));
    TProjektOptions live(Defaults);
    ASSERT_TRUE(live.LoadFromProject(*p));
    ASSERT_TRUE(live == first);

    live.Panel.InSideTemp = first.Panel.InSideTemp + 3;
    // The list grows from two rules to three, so after the undo it has to shrink again, which a
    // read that merely appends would not achieve.
    live.Point.PointRule.push_back(TPointTypeRuleItem{2, QStringLiteral("Kereszt"), QString(), QString()});
    ASSERT_TRUE(live.SaveToProject(*p, true));
    const TProjektOptions second = live;

    const auto freshLoad = [&] {
        TProjektOptions fresh(Defaults);
        EXPECT_TRUE(fresh.LoadFromProject(*p));
        return fresh;
    };
    // Undo puts back the stored item alone; live holds the second values until it is reloaded.
    ASSERT_TRUE(p->Undo());
    ASSERT_TRUE(live.ReloadFromProject(*p));
    EXPECT_TRUE(live == first);
    EXPECT_TRUE(live == freshLoad());
    EXPECT_EQ(live.Point.PointRule.size(), first.Point.PointRule.size());
    ASSERT_TRUE(live.ReloadFromProject(*p));
    EXPECT_TRUE(live == first);

    ASSERT_TRUE(p->Redo());
    ASSERT_TRUE(live.ReloadFromProject(*p));
    EXPECT_TRUE(live == second);
    EXPECT_EQ(live.Panel.InSideTemp, first.Panel.InSideTemp + 3);
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(OptionsProjectTest, ItemsWithoutChunks29And36LoadWithTheirOldMeaning)
{
    auto p = NewProject(QStringLiteral("old.kxp"));
    SetOptionsItem(*p, ItemBytes().Short(16).Chunk(32, [](ItemBytes &c) { c.String("0f8fad5b-d9cb-469f-a165-70867728950e"); }).End().Bytes());
    TProjektOptions o(Defaults);
    // The start values are the opposite of those expected, so the load has to turn both.
    // ReadFromStream alone leaves CoolingInSus as it was, as the version-14 test shows; the change
    // belongs to LoadFromProject.
    ASSERT_FALSE(o.GetDinPressureFromDN());
    ASSERT_EQ(o.Energetic.CoolingInSus, 0);
    ASSERT_TRUE(o.LoadFromProject(*p));
    EXPECT_TRUE(o.GetDinPressureFromDN());
    EXPECT_EQ(o.Energetic.CoolingInSus, 1);
    EXPECT_EQ(o.UUIDString, QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
}

TEST_F(OptionsProjectTest, AMissingIdentifierIsMadeAndStoredWithoutSavingTheFile)
{
    auto p = NewProject(QStringLiteral("noid.kxp"));
    const QString file = p->GetFileName(false);
    SetOptionsItem(*p, ItemBytes().Short(18).Chunk(1, [](ItemBytes &c) { c.Floats({-4, 20, 90, 50, 180, 0}); }).End().Bytes());
    // Saved here so that file and container agree before the load; the change found afterwards is
    // then the load's own.
    p->Save();
    const QByteArray onDisk = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_FALSE(p->IsModified());

    TProjektOptions o(Defaults);
    ASSERT_TRUE(o.LoadFromProject(*p));
    EXPECT_EQ(o.UUIDString.size(), 36);
    EXPECT_EQ(o.Panel.OutSideTemp, -4);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("new identifier"));
    // The container holds the identifier as an unsaved change; the file is
    // as it was.
    EXPECT_TRUE(p->IsModified());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), onDisk);
    // The second load finds the identifier in the container, so the value is the same and the
    // message count stays at one.
    TProjektOptions again(Defaults);
    ASSERT_TRUE(again.LoadFromProject(*p));
    EXPECT_EQ(again.UUIDString, o.UUIDString);
    EXPECT_EQ(m_prompts.Messages.size(), 1);
}

TEST_F(OptionsProjectTest, AReadOnlyProjectGetsTheIdentifierInMemoryOnly)
{
    auto p = NewProject(QStringLiteral("shared.kxp"));
    SetOptionsItem(*p, ItemBytes().Short(18).Chunk(4, [](ItemBytes &c) { c.Float(24).Short(1); }).End().Bytes());
    p->Save();
    // A second instance opens the file read-only.
    auto second = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("shared.kxp"),
                                                    false, ContainerKind::Project);
    ASSERT_TRUE(second->IsReadOnly());
    // Drops whatever was recorded while opening, so that the count below belongs to the load.
    m_prompts.Messages.clear();
    TProjektOptions o(Defaults);
    ASSERT_TRUE(o.LoadFromProject(*second));
    EXPECT_EQ(o.Cooling.InSideTemp, 24);
    EXPECT_EQ(o.UUIDString.size(), 36);
    EXPECT_FALSE(second->IsModified());
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("new identifier"));
}

TEST_F(OptionsProjectTest, InstallingTheOptionsWritersKeepsTheProjectDataWriter)
{
    int dataWritten = 0;
    ProjectRecordWriters writers;
    // Installed before NewProject, which then adds the options writer. If that replaced the whole
    // set, the count would stay at 0.
    writers.StoreNewProjektData = [&](TDataModuleForm &) { ++dataWritten; };
    SetProjectRecordWriters(writers);
    auto p = NewProject(QStringLiteral("both.kxp"));
    EXPECT_EQ(dataWritten, 1);
    EXPECT_EQ(qFromLittleEndian<qint16>(OptionsItem(*p).constData()), 18);
}

TEST_F(OptionsProjectTest, NoOptionsItemMeansNothingToReadOrWrite)
{
    auto p = NewProject(QStringLiteral("none.kxp"));
    ASSERT_TRUE(p->DeleteItem(TProjektOptions::ItemType, NoID, QString()));
    // Counted after the deletion, since that may have an undo entry of its own.
    const qsizetype sessions = p->UndoList().size();
    TProjektOptions o = ChangedOptions();
    const TProjektOptions before = o;
    // With no item to write to, the save still reports success, and the undo count shows that
    // nothing was stored.
    EXPECT_TRUE(o.SaveToProject(*p, true));
    EXPECT_EQ(p->UndoList().size(), sessions);
    EXPECT_TRUE(o.LoadFromProject(*p));
    EXPECT_EQ(o.Panel, before.Panel);
    EXPECT_EQ(o.Point.PointFlags, 1); // the presets of a load
    EXPECT_EQ(o.UUIDString, before.UUIDString);
}

TEST_F(OptionsProjectTest, SavingUnderANewNameGivesTheCopyANewIdentifier)
{
    auto p = NewProject(QStringLiteral("first.kxp"));
    TProjektOptions current(Defaults);
    ASSERT_TRUE(current.LoadFromProject(*p));
    const QString first = current.UUIDString;
    // SaveAs is not given the options; it reaches them through the program state, so both pointers
    // must be set before the call.
    Program().Project = p.get();
    Program().ProjektOptions = &current;
    ASSERT_TRUE(p->SaveAs(Path(QStringLiteral("second.kxp"))));
    EXPECT_NE(current.UUIDString, first);
    // A separate load shows that the new identifier is in the container too, not just in the live
    // object.
    TProjektOptions stored(Defaults);
    ASSERT_TRUE(stored.LoadFromProject(*p));
    EXPECT_EQ(stored.UUIDString, current.UUIDString);
}

} // namespace
