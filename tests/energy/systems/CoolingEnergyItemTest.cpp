/*
 * Exercises the cooling system item from calculation to storage: worked energy balances under the
 * 2006 rules (Mode 0) and the 2023 rules (Mode 1), then binary streams, older flat records, XML,
 * copies, the reference system and fuel checks. The fixture supplies project options and a filled
 * sample item whose results are typed in, not calculated, so the storage tests can compare plain
 * field values. Items hold a pointer to the fixture's options through ProjectContext, so a test
 * that changes the options changes what its items see.
 */
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/AllowedFuels.h"
#include "energy/systems/CoolingLightingLists.h"
#include "energy/systems/SystemLossFit.h"

#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds a cooler whose Ck and qkv count as typed values, because UserDefined is 1. The primary
// energy multiplier is left at its default, and source 0 is electricity. Shares are fractions, so
// the coolers of one item have to add up to 1 before it can be calculated.
TStokerItem UserCooler(float share, float ck, float qkv, qint16 source = 0)
{
    TStokerItem c;
    c.Type = TStokerItem::Cooler;
    c.Share = share;
    c.UserDefined = 1;
    c.Ck = ck;
    c.qkv = qkv;
    c.EnergySourceType = source;
    return c;
}

// The summer air in the duct (16) is colder than its surroundings (28), and the CoolingGain flag
// is set, so the duct picks up heat. That makes its summer loss positive, which the duct test
// relies on.
TAirCanal CoolingTestDuct()
{
    TAirCanal d;
    d.Type = 0;
    d.d = 200;
    d.Thickness = 10;
    d.Length = 12;
    d.Speed = 4;
    d.AirTempSummer = 16;
    d.OutsideTempSummer = 28;
    d.Heated = TAirCanal::CoolingGain;
    return d;
}

class CoolingEnergyItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language comes first because the list texts, such as the cooling factor
        // descriptions, are looked up in it. The registered kinds are what the tests later create
        // or clone through the base class.
        EnsureBuiltinLanguage(Languages());
        RegisterEnergySystemKinds();
        m_options.Energetic.EPBDCalculationNorm = 8;
    }

    // Fills nearly every stored field with a value unlike its default, so that a field lost in a
    // round trip shows up in the comparison. The results are not consistent with the inputs, since
    // Calculate has not run. The shares 0.6 and 0.4 add up to 1, so a test may still calculate the
    // item. The fsz and cH bits are set but the eszab bit is not, which makes eszab a list value.
    TCoolingEnergyItem Sample(qint16 mode) const
    {
        TCoolingEnergyItem item{ProjectContext{nullptr, &m_options, nullptr}};
        item.Mode = mode;
        item.Description = QStringLiteral("Irodai hűtés");
        item.Area = 250;
        item.SystemArea = 240;
        item.TotalArea = 300;
        item.UserFlags = TCoolingEnergyItem::UserFsz | TCoolingEnergyItem::UserCH;
        item.NettoEnergy = 12000;
        item.WorkingHours = 900;
        item.Stokers = {UserCooler(0.6f, 0.3f, 0.2f), UserCooler(0.4f, 0.25f, 0, 2)};
        item.Stokers[1].CkDescription = QStringLiteral("Abszorpciós");
        item.Stokers[1].QFinal = 4800;
        item.AirCanals = {CoolingTestDuct()};
        item.fszType = 2;
        item.fszDescription = QStringLiteral("saját");
        item.fsz = 7.5f;
        item.cHType = 1;
        item.cHDescription = QStringLiteral("kézi");
        item.cH = 1.2f;
        item.eszabType = 0;
        item.eszab = 1.13f;
        item.eszall = 1.05f;
        item.dpVent = 400;
        item.SpecificLTVolume = 1800;
        item.VentEfficiency = 55;
        item.VentEnergy = 1178.2f;
        item.OtherEnergy = 40;
        item.AirCanalHeatingLosses = 12.5f;
        item.SpecificPrimerEnergy = 45.5f;
        item.Sus = 1.5f;
        // The 2006 stream form does not carry WFinal, so the sample leaves it at 0 in that mode.
        item.WFinal = mode ? 321 : 0;
        item.UseZones = TZoneAreaClass::LinkedZones;
        item.Zones = {{1, QStringLiteral("Iroda"), 0}};
        item.EnergyConsumptions.AddConsumption(0, 1000, 2.5f);
        item.RefEnergyConsumptions.AddConsumption(0, 800, 2.5f);
        item.BaseEnergyConsumptions.Totals = {50, 2, 9};
        return item;
    }

    // Writes the item and reads it back in the chunked form. Comparing the position with the size
    // catches a reader that stops early, which the field comparison alone could miss.
    TCoolingEnergyItem StreamCopy(const TCoolingEnergyItem &item, qint16 version = 70) const
    {
        MyMemoryStream stream;
        EXPECT_TRUE(item.WriteStream(stream));
        stream.SetPosition(0);
        TCoolingEnergyItem back{ProjectContext{nullptr, &m_options, nullptr}};
        EXPECT_TRUE(back.ReadStream(stream, version, TEnergyItem::ChunkedForm));
        EXPECT_EQ(stream.Position(), stream.Size());
        return back;
    }

    ScopedProgramState m_programState;
    // Items keep a pointer to these options, so they have to outlive the items. They do, because
    // the items are locals of the test bodies and the fixture is destroyed afterwards.
    TProjektOptions m_options;
};

} // namespace

TEST_F(CoolingEnergyItemTest, WorkedExamples)
{
    struct Case {
        const char *Name;
        qint16 Mode;
        float Netto, Hours, Fsz, Dp, Volume, Eta;
        float Eszab, CH, Eszall;
        double Specific, Delivered, Source0, Fan;
    };
    // Electricity has the primary factor 2.5 under every norm.
    const Case cases[] = {
        {"2006 rules, typed fsz 10", 0, 10000, 0, 10, 0, 0, 50, 0, 1, 1, 82.5, 11000, 3300, 0},
        {"2006 rules, fan 500 Pa 2000 m3/h 50 % 1000 h", 0, 0, 1000, 0, 500, 2000, 50, 0, 1, 1,
         555.5556 / 100 * 2.5, 0, 555.5556, 555.5556},
        {"2023 rules, typed eszab 1.1 and cH 1.2, eszall 1.05", 1, 10000, 0, 0, 0, 0, 50, 1.1f, 1.2f, 1.05f,
         13860 * 0.3 * 2.5 / 100, 13860, 13860 * 0.3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TCoolingEnergyItem item{ProjectContext{nullptr, &m_options, nullptr}};
        item.Mode = c.Mode;
        item.Area = 100;
        item.NettoEnergy = c.Netto;
        item.WorkingHours = c.Hours;
        // All three bits are set in every case, so the numbers of the table are used as typed and
        // no list entry can replace them. The factors that belong to the other rule set have no
        // effect on the result.
        item.UserFlags = TCoolingEnergyItem::UserFsz | TCoolingEnergyItem::UserEszab | TCoolingEnergyItem::UserCH;
        item.fsz = c.Fsz;
        item.dpVent = c.Dp;
        item.SpecificLTVolume = c.Volume;
        item.VentEfficiency = c.Eta;
        item.eszab = c.Eszab;
        item.cH = c.CH;
        item.eszall = c.Eszall;
        item.Stokers = {UserCooler(1, 0.3f, 0)};
        ASSERT_TRUE(item.Calculate());
        EXPECT_NEAR(item.SpecificPrimerEnergy, c.Specific, 1e-3);
        EXPECT_NEAR(item.Stokers[0].QFinal, c.Delivered, 1e-2);
        EXPECT_NEAR(item.EnergyConsumptions.Values[0], c.Source0, 1e-2);
        EXPECT_NEAR(item.VentEnergy, c.Fan, 1e-2);
        // The 2023 calculation yields neither a renewable share nor a duct loss, so both have to
        // be 0 here.
        if (c.Mode == 1) {
            EXPECT_EQ(item.Sus, 0);
            EXPECT_EQ(item.AirCanalHeatingLosses, 0);
        }
    }
}

// Shares of 0.5 and 0.4 add up to 0.9, so the calculation is refused. The sample starts with
// results already filled in (45.5 and 1.5), and the zeros show that a refusal clears old results
// and does not leave them standing. An item without coolers and one with no area are refused too,
// the latter before anything could be divided by the area.
TEST_F(CoolingEnergyItemTest, SharesThatDoNotAddUpRefuseTheItem)
{
    TCoolingEnergyItem item = Sample(0);
    item.Stokers = {UserCooler(0.5f, 0.3f, 0), UserCooler(0.4f, 0.3f, 0)};
    EXPECT_FALSE(item.Calculate());
    EXPECT_EQ(item.SpecificPrimerEnergy, 0);
    EXPECT_EQ(item.Sus, 0);
    EXPECT_EQ(item.EnergyConsumptions, TEnergyConsumption());
    item.Stokers.clear();
    EXPECT_FALSE(item.Calculate());
    item.Stokers = {UserCooler(1, 0.3f, 0)};
    item.Area = 0;
    EXPECT_FALSE(item.Calculate());
}

// With the fsz bit set the typed 7.5 survives although entry 2 is selected. Once the bits are
// cleared, the calculation overwrites the field from the list.
TEST_F(CoolingEnergyItemTest, FactorsComeFromTheListsUnlessTyped)
{
    TCoolingEnergyItem item = Sample(0);
    item.AirCanals.clear();
    item.fszType = 2;
    item.fsz = 7.5f;
    ASSERT_TRUE(item.Calculate());
    EXPECT_FLOAT_EQ(item.fsz, 7.5f);
    item.UserFlags = 0;
    ASSERT_TRUE(item.Calculate());
    // The loss addition is looked up with 300, the sample's TotalArea, and not with its Area of
    // 250 or SystemArea of 240.
    EXPECT_FLOAT_EQ(item.fsz, GetSystemLossFit(0, 13, 2, 300));
    item.Mode = 1;
    item.eszabType = 0;
    item.cHType = 1;
    ASSERT_TRUE(item.Calculate());
    EXPECT_FLOAT_EQ(item.eszab, 1.13f);
    // List entry 1 gives 1.25 and replaces the sample's typed 1.2, because clearing UserFlags
    // removed the cH bit as well.
    EXPECT_FLOAT_EQ(item.cH, 1.25f);
}

// Under the 2023 rules the auxiliary electricity of the calculation is the
// table's auxiliary row; a WFinal left from an earlier read is not.
TEST_F(CoolingEnergyItemTest, AuxiliaryEnergyOfTheCalculationIsTheTablesAuxiliaryRow)
{
    // The auxiliary electricity is qkv times the hours plus OtherEnergy: 0.5 * 1000 + 100 = 600.
    // The cooler takes 10000 * 0.3 = 3000, and since both use source 0 its sum is 3600. WFinal
    // starts at 999 to show that the calculation replaces it and does not add to it.
    TCoolingEnergyItem item{ProjectContext{nullptr, &m_options, nullptr}};
    item.Mode = 1;
    item.Area = 100;
    item.NettoEnergy = 10000;
    item.WorkingHours = 1000;
    item.OtherEnergy = 100;
    item.eszab = 1, item.cH = 1, item.eszall = 1;
    item.Stokers = {UserCooler(1, 0.3f, 0.5f)};
    item.WFinal = 999;
    ASSERT_TRUE(item.Calculate());
    EXPECT_FLOAT_EQ(item.WFinal, 600);
    float auxiliary = 0;
    for (const TConsumptionTableItem &row : item.EnergyConsumptions.TableItems)
        if (row.Flags & TConsumptionTableItem::AuxiliaryEnergy)
            auxiliary += row.Consumption;
    EXPECT_FLOAT_EQ(auxiliary, 600);
    EXPECT_FLOAT_EQ(item.EnergyConsumptions.Values[0], 3000 + 600);
}

// Calculates the same duct on its own with the item's working hours and expects the item to report
// that very figure. The check for a positive gain comes first, as two zeros would also be equal.
TEST_F(CoolingEnergyItemTest, DuctsAddTheirSummerGainUnderTheOlderRules)
{
    TCoolingEnergyItem item = Sample(0);
    ASSERT_TRUE(item.Calculate());
    TAirCanal alone = CoolingTestDuct();
    alone.Calculate(0, item.WorkingHours);
    EXPECT_GT(alone.HeatLossProYearSummer, 0);
    EXPECT_FLOAT_EQ(item.AirCanalHeatingLosses, alone.HeatLossProYearSummer);
}

TEST_F(CoolingEnergyItemTest, ReferencePrimaryEnergyLeavesTheItemAsItIs)
{
    TCoolingEnergyItem item = Sample(0);
    ASSERT_TRUE(item.Calculate());
    // The copy is taken after Calculate, so the comparison shows what the reference calculation
    // itself leaves behind. It has to work with other ducts and factors without storing them in
    // the item.
    const TCoolingEnergyItem before = item;
    const float reference = item.GetReferencePrimaryEnergy(250);
    EXPECT_GT(reference, 0);
    EXPECT_EQ(item.AirCanals, before.AirCanals);
    EXPECT_EQ(item.fsz, before.fsz);
    EXPECT_EQ(item.SpecificPrimerEnergy, before.SpecificPrimerEnergy);
    // Without ducts: e_el (qkv Z + E_vent) + f3 Q_n Ck e + e_el E_s over the
    // served area, per the given area; the loss addition of list entry 3 is 0.
    TCoolingEnergyItem plain = Sample(0);
    plain.AirCanals.clear();
    plain.Stokers = {UserCooler(1, 0.3f, 0.2f)};
    ASSERT_TRUE(plain.Calculate());
    // The efficiency is a percentage, which turns 3600 * 1000 into 36000. The fan needs 400 * 1800
    // / 55 / 36000 * 900 = 327.3 kWh.
    EXPECT_NEAR(plain.VentEnergy, 400.0 * 1800 / 55 / 36000 * 900, 1e-3);
    // In numbers: 2.5 * (180 + 327.3) is 1268.2, the cooling part is 9000 and the other energy
    // 100, so 10368.2 over 250 m2 gives about 41.47. The typed fsz of 7.5 plays no part, because
    // the reference uses its own list entry.
    const double expected = (2.5 * (0.2 * 900 + plain.VentEnergy) + 12000 * 0.3 * 2.5 + 2.5 * 40) / 250;
    EXPECT_NEAR(plain.GetReferencePrimaryEnergy(250), expected, 1e-3);
    TCoolingEnergyItem empty{ProjectContext{nullptr, &m_options, nullptr}};
    empty.Stokers = {UserCooler(1, 0.3f, 0)};
    // An area of 0 has to give 0 and not a division by zero.
    EXPECT_EQ(empty.GetReferencePrimaryEnergy(0), 0);
}

TEST_F(CoolingEnergyItemTest, EntryPointsTakeTheirAreas)
{
    FakeEnergyBuilding building;
    // The key has to match the zone link in the sample, number and name alike, or the item would
    // find no area.
    building.ZoneAreas[{1, QStringLiteral("Iroda")}] = {180, 540};
    TCoolingEnergyItem item = Sample(0);
    item.Stokers = {UserCooler(1, 0.3f, 0)};
    ASSERT_TRUE(item.CalculateForBuilding(400, building));
    // The item is linked to a zone, so the zone's 180 wins over the 400 passed in. The item
    // without links below takes the 400.
    EXPECT_FLOAT_EQ(item.SystemArea, 180);
    EXPECT_FLOAT_EQ(item.Area, 180);
    TCoolingEnergyItem whole{ProjectContext{nullptr, &m_options, nullptr}};
    whole.Stokers = {UserCooler(1, 0.3f, 0)};
    ASSERT_TRUE(whole.CalculateForBuilding(400, building));
    EXPECT_FLOAT_EQ(whole.Area, 400);
    // The four arguments land in net energy, working hours, system area and area, in that order;
    // each value is different so that a swap would be seen.
    ASSERT_TRUE(whole.CalculateForZone(5000, 700, 90, 95));
    EXPECT_FLOAT_EQ(whole.NettoEnergy, 5000);
    EXPECT_FLOAT_EQ(whole.WorkingHours, 700);
    EXPECT_FLOAT_EQ(whole.SystemArea, 90);
    EXPECT_FLOAT_EQ(whole.Area, 95);
}

// The sample fills the 2023 fields in both modes. In mode 1 they all return; in mode 0 they come
// back as defaults, which are 1 for the factors cH and eszall, but 0 for eszab.
TEST_F(CoolingEnergyItemTest, StreamRoundTripsInBothRuleSets)
{
    for (qint16 mode : {qint16(0), qint16(1)}) {
        SCOPED_TRACE(mode);
        const TCoolingEnergyItem item = Sample(mode);
        const TCoolingEnergyItem back = StreamCopy(item);
        if (mode == 1) {
            EXPECT_EQ(back, item);
            continue;
        }
        // The 2006 form has no chunk 6: the 2023 fields stay at their defaults.
        TCoolingEnergyItem expected = item;
        expected.eszabType = -1, expected.eszabDescription.clear(), expected.eszab = 0;
        expected.cHType = -1, expected.cHDescription.clear(), expected.cH = 1, expected.eszall = 1;
        expected.WFinal = 0;
        EXPECT_EQ(back, expected);
    }
}

TEST_F(CoolingEnergyItemTest, ChunkedReaderSkipsUnknownChunksAndConvertsShortDucts)
{
    const TCoolingEnergyItem item = Sample(1);
    // Two extra chunks are put in front of the item's own: one with a tag the reader does not
    // know, which it has to step over by its length, and one with a duct in the short form.
    MyMemoryStream stream;
    qint64 chunk = StreamBeginChunk(stream, 13);
    StreamWriteFloat(stream, 1.5f);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 5);
    TAirCanal shortDuct = CoolingTestDuct();
    // The short form carries no summer temperatures, so the reader has to take them from AirTemp
    // and OutsideTemp. The values 24 and 3 differ from the duct's summer values 16 and 28, and
    // Heated is 0, so the flag found later can only come from the conversion.
    shortDuct.AirTemp = 24;
    shortDuct.OutsideTemp = 3;
    shortDuct.Heated = 0;
    shortDuct.WriteStream(stream, false);
    StreamEndChunk(stream, chunk);
    item.WriteStream(stream);
    stream.SetPosition(0);
    TCoolingEnergyItem back{ProjectContext{nullptr, &m_options, nullptr}};
    ASSERT_TRUE(back.ReadStream(stream, 70, TEnergyItem::ChunkedForm));
    ASSERT_EQ(back.AirCanals.size(), 2);
    EXPECT_FLOAT_EQ(back.AirCanals[0].AirTempSummer, 24);
    EXPECT_FLOAT_EQ(back.AirCanals[0].OutsideTempSummer, 3);
    EXPECT_TRUE(back.AirCanals[0].Heated & TAirCanal::CoolingGain);
    EXPECT_EQ(back.AirCanals[1], item.AirCanals[0]);
    // A further duct chunk appends to the list and does not replace it. Without the converted duct
    // the item must equal the original, which also proves that the unknown chunk disturbed
    // nothing.
    back.AirCanals.removeFirst();
    EXPECT_EQ(back, item);
}

namespace {

// A flat record of an older project: the fields up to the consumption record
// in their order, then the cooler list (from version 59), then Mode in form 1.
void WriteFlatCooling(MyMemoryStream &s, qint16 version, qint16 olderSource, float efficiency, float qkv,
                      const QList<TStokerItem> &coolers)
{
    s.WriteString(QStringLiteral("Régi hűtés"));
    s.WriteString(QString());
    StreamWriteFloat(s, 150);
    // The total area was a 16-bit integer before version 55 and a float from then on. The value
    // 120 fits both.
    if (version >= 55)
        StreamWriteFloat(s, 120);
    else
        StreamWriteShort(s, 120);
    StreamWriteShort(s, 0);
    StreamWriteFloat(s, 9000);
    StreamWriteFloat(s, 800);
    if (version < 59) {
        StreamWriteShort(s, olderSource);
        StreamWriteFloat(s, 0);
        StreamWriteFloat(s, efficiency);
        StreamWriteFloat(s, qkv);
    }
    StreamWriteShort(s, 1);
    s.WriteString(QString());
    for (float v : {5.0f, 300.0f, 1200.0f, 60.0f, 100.0f, 0.0f, 0.0f, 33.0f})
        StreamWriteFloat(s, v);
    if (version >= 58) {
        StreamWriteShort(s, 1);
        StreamWriteFloat(s, 150);
    }
    StreamWriteShort(s, 1); // one duct in the short form
    TAirCanal duct = CoolingTestDuct();
    duct.AirTemp = 22;
    duct.WriteStream(s, false);
    // From 57 on the consumption is a count followed by pairs of source and value; 55 and 56 hold
    // nine bare floats, and earlier records nothing. In both forms source 0 gets 777.
    if (version >= 57) {
        StreamWriteShort(s, 1);
        StreamWriteShort(s, 0);
        StreamWriteFloat(s, 777);
    } else if (version >= 55) {
        for (int i = 0; i < 9; ++i)
            StreamWriteFloat(s, i == 0 ? 777.0f : 0.0f);
    }
    // From version 60 a second count follows, for the consumptions with their own factor. It is 0
    // here, but leaving it out would shift everything behind it.
    if (version >= 60)
        StreamWriteShort(s, 0);
    if (version >= 59) {
        StreamWriteShort(s, qint16(coolers.size()));
        for (const TStokerItem &c : coolers) {
            StreamWriteShort(s, c.Type);
            StreamWriteFloat(s, c.Share);
            StreamWriteShort(s, c.EnergySourceType);
            StreamWriteFloat(s, c.PrimerEnergyMultiplier);
            StreamWriteShort(s, c.UserDefined);
            StreamWriteShort(s, c.CkType);
            s.WriteString(c.CkDescription);
            StreamWriteFloat(s, c.Ck);
            StreamWriteFloat(s, c.qkv);
            // The renewable factor is part of a cooler from version 62 on. A reader that expects
            // it in a version 60 record would run into the Mode field.
            if (version > 61)
                StreamWriteFloat(s, c.SusFactor);
        }
    }
}

} // namespace

TEST_F(CoolingEnergyItemTest, FlatRecordsOfOlderVersions)
{
    struct Case {
        const char *Name;
        qint16 Version;
        qint16 OlderSource;
        int Coolers;
        float Ck, Qkv;
        qint16 UsingFlag;
    };
    // The inline cooler stores an efficiency of 2.5, which the reader turns into Ck = 1 / 2.5 =
    // 0.4. The listed cooler holds Ck 0.25 directly, so the expected numbers also tell which of
    // the two forms was read. An inline source of -1 means that there is no cooler at all.
    const Case cases[] = {
        {"version 54, total area as int16", 54, 0, 1, 0.4f, 0.3f, 0},
        {"version 58, older cooler", 58, 0, 1, 0.4f, 0.3f, 1},
        {"version 58, older source none", 58, -1, 0, 0, 0, 1},
        {"version 60, cooler list without renewable factor", 60, 0, 1, 0.25f, 0.1f, 1},
        {"version 62, cooler list", 62, 0, 1, 0.25f, 0.1f, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TStokerItem listed = UserCooler(1, 0.25f, 0.1f);
        listed.SusFactor = 0.5f;
        MyMemoryStream stream;
        WriteFlatCooling(stream, c.Version, c.OlderSource, 2.5f, 0.3f, {listed});
        StreamWriteShort(stream, 1); // form 1: Mode
        if (c.Version >= 62)
            StreamWriteFloat(stream, 2.25f);
        StreamWriteShort(stream, 0); // no zone links
        stream.SetPosition(0);
        TCoolingEnergyItem back{ProjectContext{nullptr, &m_options, nullptr}};
        ASSERT_TRUE(back.ReadStream(stream, c.Version, TEnergyItem::FlatFormWithLinks));
        // A wrong version limit anywhere in the reader leaves bytes over or reads past the end,
        // and this catches it even when the fields checked below happen to fit.
        EXPECT_EQ(stream.Position(), stream.Size());
        EXPECT_FLOAT_EQ(back.TotalArea, 120);
        EXPECT_EQ(back.Mode, 1);
        EXPECT_EQ(back.UsingFlag, c.UsingFlag);
        // Records before version 55 hold no consumption.
        EXPECT_FLOAT_EQ(back.EnergyConsumptions.Values[0], c.Version >= 55 ? 777 : 0);
        ASSERT_EQ(back.AirCanals.size(), 1);
        EXPECT_FLOAT_EQ(back.AirCanals[0].AirTempSummer, 22);
        ASSERT_EQ(back.Stokers.size(), c.Coolers);
        if (c.Coolers) {
            EXPECT_EQ(back.Stokers[0].Type, TStokerItem::Cooler);
            EXPECT_EQ(back.Stokers[0].UserDefined, 1);
            EXPECT_NEAR(back.Stokers[0].Ck, c.Ck, 1e-6);
            EXPECT_NEAR(back.Stokers[0].qkv, c.Qkv, 1e-6);
            EXPECT_EQ(back.Stokers[0].EnergySourceType, 0);
            EXPECT_FLOAT_EQ(back.Stokers[0].SusFactor, c.Version > 61 ? 0.5f : 0.0f);
        }
        if (c.Version >= 62) {
            EXPECT_FLOAT_EQ(back.Sus, 2.25f);
        }
    }
}

TEST_F(CoolingEnergyItemTest, XmlRoundTripsThroughBothReaders)
{
    for (qint16 mode : {qint16(0), qint16(1)}) {
        SCOPED_TRACE(mode);
        // Each system under the rules it is set up for: under the others it
        // has no results, and its element carries none.
        m_options.Energetic.EPBDCalculationNorm = mode == 0 ? 7 : 8;
        const TCoolingEnergyItem item = Sample(mode);
        XmlDocument other;
        other.Create(QStringLiteral("Systems"));
        // The changed norm goes into a copy that is handed to WriteXML, which then uses it in
        // place of the item's own options. The item's context keeps pointing at m_options.
        TProjektOptions otherRules = m_options;
        otherRules.Energetic.EPBDCalculationNorm = mode == 0 ? 8 : 7;
        item.WriteXML(other.DocumentElement(), QString(), &otherRules);
        EXPECT_FALSE(other.DocumentElement().FirstChildElement().ChildElement(QStringLiteral("SpecificPrimerEnergy")));
        XmlDocument doc;
        doc.Create(QStringLiteral("Systems"));
        item.WriteXML(doc.DocumentElement(), QString());
        TCoolingEnergyItem fromNode{ProjectContext{nullptr, &m_options, nullptr}};
        ASSERT_NO_THROW(fromNode.ReadXMLNode(doc.DocumentElement().FirstChildElement()));
        XmlPullParser parser;
        ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
        // The pull reader has to stand on the item's own element before ReadXML is called, so the
        // loop scans past the root and has no body.
        while (parser.Scan() && parser.CurName() != QLatin1String("Kalvend32CoolingSystemItem")) {
        }
        TCoolingEnergyItem pulled{ProjectContext{nullptr, &m_options, nullptr}};
        ASSERT_NO_THROW(EXPECT_TRUE(pulled.ReadXML(parser)));
        // The typed factors come back as type -1 with their bit set.
        TCoolingEnergyItem expected = item;
        expected.fszType = -1;
        expected.cHType = -1;
        // The eszab bit is not set in the sample, so this factor keeps its type 0 and gets its
        // description from the list again, unlike the two typed ones.
        expected.eszabDescription = Languages().GetLanguageText(QStringLiteral("IDS_COOLINGESZAB+0"));
        // The 2023 calculation gives no Sus: the element carries none.
        const XmlNode element = doc.DocumentElement().FirstChildElement();
        EXPECT_TRUE(element.ChildElement(QStringLiteral("SpecificPrimerEnergy")));
        EXPECT_EQ(bool(element.ChildElement(QStringLiteral("Sus"))), mode == 0);
        if (mode == 1)
            expected.Sus = 0;
        for (const TCoolingEnergyItem *back : {&fromNode, &pulled}) {
            EXPECT_EQ(back->Stokers.size(), 2);
            EXPECT_EQ(back->Stokers[1].QFinal, 4800);
            EXPECT_EQ(*back, expected);
        }
    }
}

// In this form Ck holds an efficiency, so 4 becomes 1 / 4 = 0.25. The element names no primary
// factor; the 2.5 comes from energy source 0. The cooler counts as typed, as it belongs to no list
// entry.
TEST_F(CoolingEnergyItemTest, XmlOfTheSingleCoolerFormGivesOneCooler)
{
    const QByteArray xml = "<Kalvend32CoolingSystemItem><Name>H</Name><EnergySourceType>0</EnergySourceType>"
                           "<Ck>4</Ck><qkv>0.2</qkv><Mode>0</Mode></Kalvend32CoolingSystemItem>";
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(xml));
    ASSERT_TRUE(parser.Scan());
    TCoolingEnergyItem item{ProjectContext{nullptr, &m_options, nullptr}};
    ASSERT_TRUE(item.ReadXML(parser));
    ASSERT_EQ(item.Stokers.size(), 1);
    EXPECT_FLOAT_EQ(item.Stokers[0].Ck, 0.25f);
    EXPECT_FLOAT_EQ(item.Stokers[0].qkv, 0.2f);
    EXPECT_EQ(item.Stokers[0].UserDefined, 1);
    EXPECT_EQ(item.Stokers[0].Type, TStokerItem::Cooler);
    EXPECT_FLOAT_EQ(item.Stokers[0].PrimerEnergyMultiplier, 2.5f);
}

TEST_F(CoolingEnergyItemTest, CopiesAndListRow)
{
    const TCoolingEnergyItem item = Sample(1);
    // The copy is made through the base class, so the cast checks that the derived type was kept
    // and the comparison that its own fields came along.
    const std::unique_ptr<TEnergyItem> copy = CloneEnergyItem(item, ProjectContext{nullptr, &m_options, nullptr});
    ASSERT_NE(copy, nullptr);
    const auto *cooling = dynamic_cast<const TCoolingEnergyItem *>(copy.get());
    ASSERT_NE(cooling, nullptr);
    EXPECT_EQ(*cooling, item);
    TListHeaderFormat format;
    for (qint16 id : {0, 3, 4, 5})
        format.AddColumn(id).FloatFormat = 1;
    TListItem row;
    item.FillListItem(row, &format, 0, false, &m_options);
    EXPECT_EQ(row.Caption, item.Name);
    // Four columns give three sub-items, because the first column becomes the caption.
    ASSERT_EQ(row.SubItems.size(), 3);
    EXPECT_EQ(row.SubItems[2], Tr(QStringLiteral("IDS_COOLINGENERGYSYSTEMTITLE")));
}

TEST_F(CoolingEnergyItemTest, HasDataAndDisallowedFuels)
{
    TCoolingEnergyItem item{ProjectContext{nullptr, &m_options, nullptr}};
    // The 2023 mode alone counts as data, even in an otherwise empty item. Under the older rules
    // an empty item has none until zones are linked.
    item.Mode = 1;
    EXPECT_TRUE(item.HasData());
    item.Mode = 0;
    EXPECT_FALSE(item.HasData());
    item.UseZones = TZoneAreaClass::LinkedZones;
    EXPECT_TRUE(item.HasData());
    // The third list is the one that matters here, and it names sources 0 and 1. The cooler with
    // source 2 is therefore reported, and changing it to source 0 is enough to pass.
    SetAllowedFuelLists({QString(), QString(), QStringLiteral("Electric: 0, 1")});
    TStokerItem gas = UserCooler(1, 0.3f, 0, 2);
    gas.UserDefined = 0;
    gas.CkType = 1;
    item.Stokers = {gas};
    FakeEnergyBuilding building;
    TPrintfStringStream warnings;
    EXPECT_TRUE(item.HasDisallowedFuel(building, warnings));
    item.Stokers[0].EnergySourceType = 0;
    EXPECT_FALSE(item.HasDisallowedFuel(building, warnings));
}

// The reference SEER is a number of the data file: the document language
// does not change it.
TEST_F(CoolingEnergyItemTest, ReferenceSystemTakesTheSeerOfTheDataFile)
{
    const TCoolingLightingLists builtIn = CurrentCoolingLightingLists();
    EXPECT_FLOAT_EQ(builtIn.ReferenceSEER.value(0), 8.5f);
    // Class 2 has a SEER of 3.5, class 3 has 0 and class 9 is missing. Ck is the reciprocal, 1 /
    // 3.5 = 0.286; for the other two it has to be 0, with no division by zero.
    SetCoolingLightingLists({{{2, 3.5f}, {3, 0}}, {}});
    FakeEnergyBuilding building;
    struct Case {
        qint16 SeerClass;
        float Ck;
    };
    for (const Case c : {Case{2, 1 / 3.5f}, Case{3, 0}, Case{9, 0}}) {
        SCOPED_TRACE(c.SeerClass);
        building.RefSEERClass = c.SeerClass;
        TCoolingEnergyItem item = Sample(0);
        item.Stokers[0].QFinal = 7200;
        item.SetReferenceSystem(building);
        EXPECT_EQ(item.Mode, 1);
        EXPECT_EQ(item.UserFlags, 0);
        ASSERT_EQ(item.Stokers.size(), 1);
        EXPECT_NEAR(item.Stokers[0].Ck, c.Ck, 1e-4);
        // The two coolers are replaced by one with the full share, so it delivers the whole net
        // energy of 12000, not the 7200 of the first cooler.
        EXPECT_FLOAT_EQ(item.Stokers[0].QFinal, 12000);
        EXPECT_EQ(item.Stokers[0].EnergySourceType, 0);
        EXPECT_FLOAT_EQ(item.Stokers[0].PrimerEnergyMultiplier, 2.5f);
        EXPECT_FLOAT_EQ(item.AirCanals[0].Thickness, 20);
        EXPECT_EQ(item.cHType, 1);
        EXPECT_EQ(item.eszabType, 0);
        EXPECT_EQ(item.OtherEnergy, 0);
    }
    // A language whose list text ends in another number changes nothing.
    TestLanguages languages;
    // If the number were taken from this text, Ck would be 1 / 9.9 = 0.101 and not 0.286.
    languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_COOLINGREFSEER+2", "B osztály 9.9"}});
    languages.Install();
    building.RefSEERClass = 2;
    TCoolingEnergyItem other = Sample(0);
    other.SetReferenceSystem(building);
    EXPECT_NEAR(other.Stokers[0].Ck, 1 / 3.5f, 1e-6);
}

TEST_F(CoolingEnergyItemTest, StreamAndXmlRefuseSourceTypesOutsideTheTable)
{
    // Created before the first read so that it collects the messages the readers raise about
    // refused values.
    ScriptedPrompts prompts;
    TStokerItem bad = UserCooler(1, 0.3f, 0);
    bad.EnergySourceType = 77;
    MyMemoryStream stream;
    bad.WriteStream(stream);
    stream.SetPosition(0);
    TStokerItem back;
    back.ReadStream(stream, 70, true);
    // Source 77 is outside the table and becomes -1, meaning none. In the XML below, source 55
    // likewise counts as none, so no cooler is made from the Ck beside it.
    EXPECT_EQ(back.EnergySourceType, -1);
    const QByteArray xml = "<Kalvend32CoolingSystemItem><fszType>99</fszType><EnergySourceType>55</EnergySourceType>"
                           "<Ck>3</Ck></Kalvend32CoolingSystemItem>";
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(xml));
    ASSERT_TRUE(parser.Scan());
    TCoolingEnergyItem item{ProjectContext{nullptr, &m_options, nullptr}};
    ASSERT_TRUE(item.ReadXML(parser));
    EXPECT_EQ(item.fszType, -1);
    EXPECT_TRUE(item.Stokers.isEmpty());
    EXPECT_GE(prompts.Messages.size(), 3);
}

// The dialogs come later: editing either kind says so and changes nothing.
TEST_F(CoolingEnergyItemTest, EditWithoutADialogSaysNotAvailable)
{
    ScriptedPrompts prompts;
    FakeEnergyBuilding building;
    const ProjectContext context{nullptr, &m_options, nullptr};
    std::unique_ptr<TEnergyItem> cooling = CreateEnergyItem(EnergyKind::Cooling, context);
    std::unique_ptr<TEnergyItem> lighting = CreateEnergyItem(EnergyKind::Lighting, context);
    ASSERT_NE(dynamic_cast<TCoolingEnergyItem *>(cooling.get()), nullptr);
    ASSERT_NE(lighting, nullptr);
    for (TEnergyItem *item : {cooling.get(), lighting.get()}) {
        item->Description = QStringLiteral("változatlan");
        EXPECT_FALSE(EditEnergyItem(*item, nullptr, building, 0, context));
        EXPECT_EQ(item->Description, QStringLiteral("változatlan"));
    }
    // One message per item shows that both kinds went through the same refusal.
    ASSERT_EQ(prompts.Messages.size(), 2);
    EXPECT_EQ(prompts.Messages[0].Text, Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")));
}
