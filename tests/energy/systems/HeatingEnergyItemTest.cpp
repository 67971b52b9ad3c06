/*
 * Checks the heating system's calculation under both rule sets and the forms in which it is
 * stored. The calculation tests type in losses and generators, so the expected figures can be
 * followed by hand, and read the results back from the item and its consumptions. The storage
 * tests send a filled sample through the stream, XML and copying, then compare the stored bytes.
 * Further tests cover records of older versions, values out of range, linked areas and the
 * reference system. Mode 0 stands for the older rules and 1 for those of 2023, and the fixture
 * sets norm 3 for its options.
 */
#include "energy/systems/HeatingEnergyItem.h"

#include "core/BuiltinLanguage.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A generator whose Ck and qkv are typed, so the calculation takes them as given and no table row
// influences the expected figures.
TStokerItem UserGenerator(float share, float ck, float qkv, int source = 2)
{
    TStokerItem s;
    s.Type = TStokerItem::Heating;
    s.UserDefined = 1;
    s.CkDescription = QStringLiteral("saját");
    s.Share = share;
    s.Ck = ck;
    s.qkv = qkv;
    s.EnergySourceType = qint16(source);
    return s;
}

class HeatingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureBuiltinLanguage(Languages());
        Options.Energetic.EPBDCalculationNorm = 3;
    }

    // Fills the fields with values that differ from a fresh item's, so a field lost in storing or
    // copying can be noticed. It is meant for comparison, not for calculation.
    THeatingEnergyItem Sample(qint16 mode) const
    {
        THeatingEnergyItem h{ProjectContext{}};
        h.Mode = mode;
        h.Description = QStringLiteral("Kazánház");
        h.Area = 150;
        h.SystemArea = 140;
        h.TotalArea = 0;
        h.UserFlags = THeatingEnergyItem::UserQfh;
        h.SpecificHeatingEnergy = 88;
        h.Stokers = {UserGenerator(0.6f, 1.1f, 0.5f), UserGenerator(0.4f, 0.3f, 0.2f, 0)};
        h.qfhType = 3;
        h.qfhDescription = QStringLiteral("saját szabályozás");
        h.qfh = 2;
        h.qfvType = 0;
        h.qfv = 12.5f;
        h.qftType = 4;
        h.qftDescription = QStringLiteral("tároló");
        h.EfszType = 14;
        h.Efsz = 1.25f;
        h.SystemType = 1;
        h.RegPartTypes = {0, 1, 2, 3, 4};
        // The parts add up to RegValue: 1.149 + 0.012 + 0.003 - 0.072 + 0.012 = 1.104.
        h.RegPartValues = {1.149f, 0.012f, 0.003f, -0.072f, 0.012f};
        h.RegDescription = QStringLiteral("szab");
        h.RegValue = 1.104f;
        // Nonzero under the 2023 rules only; the stream test expects the value back unchanged in
        // both modes.
        h.WFinal = mode >= 1 ? 345 : 0;
        h.BivalenceCalc.Flags = TBivalence::HasData | TBivalence::Print;
        h.BivalenceCalc.BivalenceTemp = -2;
        h.UseZones = TZoneAreaClass::LinkedRooms;
        h.Rooms = {{11, 0}, {12, 4}};
        h.EnergyConsumptions.AddConsumption(2, 5000, 1);
        h.RefEnergyConsumptions.AddTableItem(2, 4000, 0.9f, 0);
        h.BaseEnergyConsumptions.Totals = {1, 2, 3};
        return h;
    }

    // Compares what WriteStream stores, plus the name. A field that is not stored in the item's
    // mode is not seen, such as RegDescription in mode 0, so tests check the fields they care
    // about separately.
    static bool SameHeating(const THeatingEnergyItem &a, const THeatingEnergyItem &b)
    {
        MyMemoryStream sa, sb;
        a.WriteStream(sa);
        b.WriteStream(sb);
        return sa.Data() == sb.Data() && a.Name == b.Name;
    }

    ScopedProgramState m_programState;
    TProjektOptions Options;
};

} // namespace

TEST_F(HeatingTest, WorkedExampleOfTheOlderRules)
{
    // q_f 100, q_f,h 2, q_f,v 3, q_f,t 1 typed; one user generator with
    // C_k 1.1, e_f 1, q_k,v 0.5; E_FSz 1, E_FT 0.5; e_v 2.5.
    THeatingEnergyItem h{ProjectContext{}};
    h.Mode = 0;
    h.UserFlags = THeatingEnergyItem::UserQfh | THeatingEnergyItem::UserQfv | THeatingEnergyItem::UserQft |
                  THeatingEnergyItem::UserEfsz;
    h.qfh = 2;
    h.qfv = 3;
    h.qft = 1;
    h.Efsz = 1;
    h.Eft = 0.5f;
    // Rows are chosen for these losses as well, so the test also shows that the flags decide and
    // the typed values win over row 0.
    h.qfhType = h.qfvType = h.qftType = h.EfszType = 0;
    h.Stokers = {UserGenerator(1, 1.1f, 0.5f, 3)};
    ASSERT_TRUE(h.CalculateForZone(100, 100, 100, &Options));
    // The heat is 100 + 2 + 3 + 1 = 106, times 1.1 and 1 gives 116.6. The electricity is 1 + 0.5 +
    // 0.5 = 2, times 2.5 gives 5, together 121.6.
    EXPECT_NEAR(h.SpecificPrimerEnergy, 121.6, 1e-4);
    EXPECT_FLOAT_EQ(h.WFinal, 200);
    EXPECT_FLOAT_EQ(h.EnergyConsumptions.Values[3], 106 * 1.1f * 100);
    EXPECT_FLOAT_EQ(h.EnergyConsumptions.Values[0], 200);
    // QFinal is the heat the generator delivers, 106 * 100, before Ck is applied; the consumption
    // above it includes Ck.
    EXPECT_FLOAT_EQ(h.Stokers[0].QFinal, 10600);
    EXPECT_FLOAT_EQ(h.qfv, 3); // typed values stay
}

TEST_F(HeatingTest, SharesMustAddUpToOne)
{
    struct Case {
        float A, B;
        // The sum may miss 1 by a small rounding error: 0.99995 passes, 0.9 does not.
        bool Ok;
    } cases[] = {{0.6f, 0.4f, true}, {0.6f, 0.3f, false}, {0.59995f, 0.4f, true}};
    for (const Case &c : cases) {
        THeatingEnergyItem h{ProjectContext{}};
        h.Stokers = {UserGenerator(c.A, 1, 0), UserGenerator(c.B, 1, 0)};
        // A stale result put in on purpose: a failed calculation has to clear it and the
        // consumptions, so that old figures are not taken for new ones.
        h.SpecificPrimerEnergy = 5;
        EXPECT_EQ(h.CalculateForZone(100, 100, 100, &Options), c.Ok) << c.B;
        if (!c.Ok) {
            EXPECT_FLOAT_EQ(h.SpecificPrimerEnergy, 0);
            EXPECT_EQ(h.EnergyConsumptions, TEnergyConsumption());
        }
    }
    THeatingEnergyItem none{ProjectContext{}};
    EXPECT_FALSE(none.CalculateForZone(100, 100, 100, &Options));
    // The count is 1 even with an empty list, so it must not be used as a bound for indexing
    // Stokers.
    EXPECT_EQ(none.GetStokerCount(), 1);
}

TEST_F(HeatingTest, RulesOf2023)
{
    THeatingEnergyItem h{ProjectContext{}};
    h.Mode = 1;
    h.UserFlags = THeatingEnergyItem::UserQfv | THeatingEnergyItem::UserQft | THeatingEnergyItem::UserEfsz;
    h.qfv = 3;
    h.qft = 1;
    h.Efsz = 1;
    h.Eft = 0.5f;
    h.Stokers = {UserGenerator(1, 1.1f, 0.5f, 2)};
    // Type 4 takes the typed RegValue as the factor on the demand, so 1.2 * 100 + 3 + 1 = 124 and
    // QFinal is 12400.
    h.SystemType = 4;
    h.RegValue = 1.2f;
    ASSERT_TRUE(h.CalculateForZone(100, 100, 100, &Options));
    const float e = 1.2f * 100 + 3 + 1;
    EXPECT_FLOAT_EQ(h.Stokers[0].QFinal, e * 100);
    // Under the 2023 rules these two fields stay 0; the primary energy is read from the
    // consumption totals instead.
    EXPECT_FLOAT_EQ(h.SpecificPrimerEnergy, 0);
    EXPECT_FLOAT_EQ(h.Sus, 0);
    EXPECT_FLOAT_EQ(h.WFinal, 200);
    ASSERT_EQ(h.EnergyConsumptions.TableItems.size(), 2);
    // Electricity comes first and is listed under 7, not under its consumption index 0; the
    // generator's carrier follows under its own number 2.
    EXPECT_EQ(h.EnergyConsumptions.TableItems[0], (TConsumptionTableItem{7, 200, 1, 1}));
    EXPECT_EQ(h.EnergyConsumptions.TableItems[1].ID, 2);
    // In figures (200 * 2.3 + 12400 * 1.1 * 0.99) / 100 = (460 + 13503.6) / 100, about 139.64.
    const float nren = (200 * 2.3f + e * 100 * 1.1f * 0.9f * 1.1f) / 100;
    EXPECT_NEAR(h.EnergyConsumptions.GetTotal(0), nren, 1e-3);

    // A regulation part without a row makes the factor 1.
    h.SystemType = 0;
    h.RegPartTypes = {0, 1, -1, 2, 3};
    ASSERT_TRUE(h.CalculateForZone(100, 100, 100, &Options));
    EXPECT_FLOAT_EQ(h.RegValue, 1);
    // The value of a part that has a row is still filled in, even though the sum is dropped for
    // the factor 1.
    EXPECT_FLOAT_EQ(h.RegPartValues[0], 1.149f);
    // Row 12 is valid for the last part and adds 0, unlike -1, which would drop the whole sum. The
    // factor becomes 1.149 + 0.021 + 0.039 = 1.209.
    h.RegPartTypes = {0, 1, 0, 0, 12};
    ASSERT_TRUE(h.CalculateForZone(100, 100, 100, &Options));
    EXPECT_NEAR(h.RegValue, 1.149f + 0.021f + 0.039f + 0 + 0, 1e-6);
}

TEST_F(HeatingTest, ServedAreaFromTheLinks)
{
    FakeEnergyBuilding building;
    building.RoomAreas[11] = {40, 100};
    THeatingEnergyItem h{ProjectContext{}};
    h.Stokers = {UserGenerator(1, 1, 0)};
    // Without links there is no system area, so SystemArea stays 0 and the calculation falls back
    // to the 300 passed in. With room 11 linked, its 40 replaces both.
    h.CalculateForBuilding(50, 300, building, &Options);
    EXPECT_FLOAT_EQ(h.SystemArea, 0);
    EXPECT_FLOAT_EQ(h.Area, 300);
    h.UseZones = TZoneAreaClass::LinkedRooms;
    h.Rooms = {{11, 0}};
    h.CalculateForBuilding(50, 300, building, &Options);
    EXPECT_FLOAT_EQ(h.SystemArea, 40);
    EXPECT_FLOAT_EQ(h.Area, 40);
}

TEST_F(HeatingTest, ReferenceSystem)
{
    FakeEnergyBuilding building;
    // Starts from a filled item of the older rules to show that the reference system replaces
    // mode, flags, generators and rows rather than adding to them.
    THeatingEnergyItem h = Sample(0);
    h.SetReferenceSystem(building);
    EXPECT_EQ(h.Mode, 1);
    EXPECT_EQ(h.UserFlags, 0);
    ASSERT_EQ(h.Stokers.size(), 1);
    EXPECT_EQ(h.Stokers[0].EnergySourceType, 2);
    EXPECT_EQ(h.Stokers[0].CkType, 3);
    EXPECT_EQ(h.qfvType, 2);
    EXPECT_EQ(h.qftType, 4);
    EXPECT_EQ(h.EfszType, 9);
    EXPECT_EQ(h.SystemType, 0);
    EXPECT_EQ(h.RegPartTypes, (std::array<qint16, 5>{2, 2, 1, 2, 8}));
    // The flags switch the generator row from 3 to 6, the distribution row from 2 to 6 and the
    // last regulation part from 8 to 11. Calling it again on the same item overwrites the earlier
    // choice.
    building.Flags = EnergyBuilding::HeatingStokerIn2023 | EnergyBuilding::HeatingTubesIn2023 | EnergyBuilding::MoreAs10Rad;
    h.SetReferenceSystem(building);
    EXPECT_EQ(h.Stokers[0].CkType, 6);
    EXPECT_EQ(h.qfvType, 6);
    EXPECT_EQ(h.RegPartTypes[4], 11);
    // No published table gives these rows yet: the system says so.
    EXPECT_FALSE(h.MissingLossTables().isEmpty());
}

TEST_F(HeatingTest, StreamRoundTripBothModes)
{
    for (qint16 mode : {0, 1}) {
        const THeatingEnergyItem h = Sample(mode);
        MyMemoryStream stream;
        h.WriteStream(stream);
        stream.SetPosition(0);
        std::unique_ptr<TEnergyItem> read;
        // The kind has to be registered before the factory can create an item for it from the
        // stream.
        RegisterHeatingEnergyItem();
        read = CreateEnergyItemFromStream(EnergyKind::Heating, stream, 70, TEnergyItem::ChunkedForm, ProjectContext{});
        ASSERT_TRUE(read);
        const auto &r = static_cast<const THeatingEnergyItem &>(*read);
        EXPECT_TRUE(SameHeating(r, h)) << mode;
        EXPECT_EQ(r.Stokers, h.Stokers);
        EXPECT_EQ(r.Rooms, h.Rooms);
        EXPECT_EQ(r.BivalenceCalc, h.BivalenceCalc);
        // The bivalence data is announced by an extra flag in the stored record, which stays set
        // after reading. The sample itself does not have it, so a plain comparison of the flags
        // would fail.
        EXPECT_EQ(r.UserFlags, h.UserFlags | THeatingEnergyItem::StoredBivalence);
        EXPECT_EQ(r.RefEnergyConsumptions, h.RefEnergyConsumptions);
        EXPECT_FLOAT_EQ(r.WFinal, h.WFinal);
        // The 2023 fields are stored in mode 1 only, so in mode 0 the reader leaves the
        // description empty.
        EXPECT_EQ(r.RegDescription, mode ? h.RegDescription : QString());
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

// Writes the records field by field in their old order instead of using WriteStream, which
// produces the current form. The conditions on Version and Form show from which version a field
// exists; the order and width of the writes are the format itself.
TEST_F(HeatingTest, FlatFormsOfOlderProjects)
{
    struct Case {
        qint16 Version, Form;
    } cases[] = {{57, 0}, {62, 1}};
    for (const Case &c : cases) {
        MyMemoryStream s;
        s.WriteString(QStringLiteral("Régi fűtés"));
        s.WriteString(QString());
        StreamWriteFloat(s, 80);
        StreamWriteFloat(s, 0);
        StreamWriteShort(s, 0);
        // The three losses qfh, qfv and qft, each as row, text and value. Eft comes between the
        // last of them and the Efsz block.
        for (int i = 0; i < 3; ++i) {
            StreamWriteShort(s, 0);
            s.WriteString(QString());
            StreamWriteFloat(s, 1);
        }
        StreamWriteFloat(s, 0.5f); // Eft after qft
        StreamWriteShort(s, 0);
        s.WriteString(QString());
        StreamWriteFloat(s, 1);
        StreamWriteFloat(s, 90); // SpecificPrimerEnergy
        // Present from version 58 on; the last value, 70, is the SpecificHeatingEnergy expected
        // below.
        if (c.Version >= 58) {
            StreamWriteShort(s, 1);
            StreamWriteFloat(s, 80);
            StreamWriteFloat(s, 70);
        }
        StreamWriteShort(s, 1); // one generator, flat
        StreamWriteShort(s, 1);
        StreamWriteFloat(s, 1);
        StreamWriteShort(s, 2);
        StreamWriteFloat(s, 1);
        StreamWriteShort(s, 0);
        StreamWriteShort(s, 1);
        s.WriteString(QString());
        StreamWriteFloat(s, 1.1f);
        StreamWriteFloat(s, 0.3f);
        if (c.Version >= 62)
            StreamWriteFloat(s, 0); // SusFactor
        StreamWriteShort(s, 1); // consumption pairs
        StreamWriteShort(s, 2);
        StreamWriteFloat(s, 9000);
        if (c.Version >= 60)
            StreamWriteShort(s, 0);
        if (c.Form == 1) {
            StreamWriteShort(s, 1); // Mode
            StreamWriteShort(s, 2);
            // Five pairs of row and value for the regulation parts, where only the first has a
            // row. The count is fixed and not stored, so the reader has to know it.
            for (int i = 0; i < 5; ++i) {
                StreamWriteShort(s, qint16(i == 0 ? 3 : -1));
                StreamWriteFloat(s, 1.089f);
            }
            s.WriteString(QStringLiteral("x"));
            StreamWriteFloat(s, 1.089f);
        }
        if (c.Version >= 62)
            StreamWriteFloat(s, 2.5f); // Sus
        if (c.Form == 1)
            StreamWriteShort(s, 0); // no zone links
        s.SetPosition(0);
        THeatingEnergyItem h{ProjectContext{}};
        // Set beforehand so that the check below can tell a reader that clears the flag from one
        // that leaves it alone.
        h.UsingFlag = 1;
        ASSERT_TRUE(h.ReadStream(s, c.Version, c.Form));
        // Catches a field read for the wrong version: one too many or too few would leave the
        // position off the end.
        EXPECT_EQ(s.Position(), s.Size()) << c.Version;
        EXPECT_EQ(h.Stokers.size(), 1);
        EXPECT_FLOAT_EQ(h.EnergyConsumptions.Values[2], 9000);
        // Version 57 has no such block, so the flag, the area and the demand must come out as 0.
        if (c.Version < 58) {
            EXPECT_EQ(h.UsingFlag, 0);
            EXPECT_FLOAT_EQ(h.Area, 0);
            EXPECT_FLOAT_EQ(h.SpecificHeatingEnergy, 0);
        } else {
            EXPECT_FLOAT_EQ(h.SpecificHeatingEnergy, 70);
            EXPECT_EQ(h.Mode, 1);
            EXPECT_EQ(h.SystemType, 2);
            EXPECT_FLOAT_EQ(h.Sus, 2.5f);
        }
    }
}

TEST_F(HeatingTest, XmlRoundTripBothReaders)
{
    for (qint16 mode : {0, 1}) {
        const THeatingEnergyItem h = Sample(mode);
        XmlDocument doc;
        doc.Create(QStringLiteral("Systems"));
        h.WriteXML(doc.DocumentElement(), QString());
        const XmlNode element = doc.DocumentElement().ChildElement(QStringLiteral("Kalvend32HeatingSystemItem"));
        EXPECT_EQ(element.ChildElement(QStringLiteral("qfhType")).Text(), QStringLiteral("-1"));
        EXPECT_EQ(element.ChildElement(QStringLiteral("SystemType")).IsNull(), mode == 0);

        // XML does not give back the sample unchanged. The expected item takes over the known
        // differences, so the byte comparison below can stay exact for both readers.
        THeatingEnergyItem expected = h;
        expected.qfhType = -1; // typed by the user: written as no row
        for (TStokerItem &s : expected.Stokers)
            s.CkType = -1;
        if (mode == 0) {
            // The 2023 fields are not written under the older rules.
            const THeatingEnergyItem fresh{ProjectContext{}};
            // The reader leaves these at the defaults of a new item, so they are copied from one
            // and not written here as numbers.
            expected.SystemType = fresh.SystemType;
            expected.RegPartTypes = fresh.RegPartTypes;
            expected.RegPartValues = fresh.RegPartValues;
            expected.RegDescription = fresh.RegDescription;
            expected.RegValue = fresh.RegValue;
        }
        // The text of a list row, not the stored one, is written for a row.
        expected.qfvDescription = Tr(QStringLiteral("IDS_QFV+0"));
        expected.qftDescription = Tr(QStringLiteral("IDS_QFT+4"));
        expected.EfszDescription = Tr(QStringLiteral("IDS_QFSZ+14"));

        THeatingEnergyItem node{ProjectContext{}};
        ASSERT_TRUE(node.ReadXMLNode(element));
        EXPECT_TRUE(SameHeating(node, expected)) << mode;

        XmlPullParser parser;
        parser.Normalize = true;
        ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
        // Moves the parser to the item's element, which ReadXML expects as its current one.
        while (parser.Scan() && parser.CurName() != QLatin1String("Kalvend32HeatingSystemItem")) {
        }
        THeatingEnergyItem pulled{ProjectContext{}};
        pulled.SpecificHeatingEnergy = h.SpecificHeatingEnergy; // the pull reader leaves it
        ASSERT_TRUE(pulled.ReadXML(parser));
        EXPECT_TRUE(SameHeating(pulled, expected)) << mode;
        EXPECT_EQ(pulled.Rooms, h.Rooms);
        EXPECT_EQ(pulled.Stokers, expected.Stokers);
    }
}

TEST_F(HeatingTest, RowsOutOfRangeReadFromXmlBecomeNone)
{
    ScriptedPrompts prompts;
    XmlDocument doc;
    // Three values are out of range: qfvType 9, type 13 of part 4 and energy source 41. RegPart 7
    // lies beyond the five parts, numbered 0 to 4.
    ASSERT_TRUE(doc.Parse("<Kalvend32HeatingSystemItem><qfvType>9</qfvType><qftType>3</qftType><SystemType>0</SystemType>"
                          "<RegPart Index=\"4\" Type=\"13\" Value=\"0\"/><RegPart Index=\"7\" Type=\"1\" Value=\"5\"/>"
                          "<StokerItem><Type>1</Type><EnergySourceType>41</EnergySourceType><CkType>2</CkType></StokerItem>"
                          "</Kalvend32HeatingSystemItem>"));
    THeatingEnergyItem h{ProjectContext{}};
    h.ReadXMLNode(doc.DocumentElement());
    EXPECT_EQ(h.qfvType, -1);
    EXPECT_EQ(h.qftType, 3);
    EXPECT_EQ(h.RegPartTypes[4], -1);
    ASSERT_EQ(h.Stokers.size(), 1);
    EXPECT_EQ(h.Stokers[0].EnergySourceType, -1);
    EXPECT_EQ(h.Stokers[0].CkType, 2);
    // One message for each of the three values turned into -1; the part with index 7 is not
    // expected to add another.
    EXPECT_EQ(prompts.Messages.size(), 3);
}

// Compares the copy constructor and CloneEnergyItem by stored bytes, with a mode 1 sample so that
// the 2023 fields are included.
TEST_F(HeatingTest, CopiesAndFactory)
{
    RegisterEnergySystemKinds();
    const THeatingEnergyItem h = Sample(1);
    const THeatingEnergyItem copy(h);
    EXPECT_TRUE(SameHeating(copy, h));
    std::unique_ptr<TEnergyItem> clone = CloneEnergyItem(h, ProjectContext{});
    ASSERT_TRUE(clone);
    EXPECT_TRUE(SameHeating(static_cast<THeatingEnergyItem &>(*clone), h));
    EXPECT_TRUE(h.HasData());
    EXPECT_TRUE(h.HasDiagram());
    EXPECT_EQ(h.GetStokerCount(), 2);
    TListHeaderFormat format;
    format.AddColumn(0);
    format.AddColumn(5);
    TListItem row;
    h.FillListItem(row, &format, 0, false, nullptr);
    EXPECT_EQ(row.Caption, Tr(QStringLiteral("IDS_HEATINGENERGYSYSTEMTITLE")));
    // Column 0 fills the caption and column 5 the single sub-item, and here both show the same
    // title text.
    EXPECT_EQ(row.SubItems, QStringList{row.Caption});
}
