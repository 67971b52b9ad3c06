// One-pipe rounds: the split of the loop's flow at each radiator's
// connection, the walk along the loop, and the stored forms.

#include "EmitterTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/Exception.h"
#include "core/Stream.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "hydraulics/emitters/HydraulicTypes.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "platform/Xml.h"
#include "storage/ProjektOptions.h"

#include <cmath>
#include <numbers>

using namespace emittertest;

namespace {

class OneTubeTest : public EmitterFixture {
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        RadiatorDBItem family = MakeRadiatorFamily(50, true, 1.3f);
        Store(family);
        TubeDBItem pipe = MakePipe();
        Store(pipe);
    }
    // A bypass connection of two DN15 branches of the pipe.
    static TOneTubeRadiatorConnection Bypass(float length0, float length1, bool withTees)
    {
        TOneTubeRadiatorConnection c;
        c.Mode = TOneTubeRadiatorConnection::ModeBypass;
        c.CalculateWithT = withTees ? 1 : 0;
        for (int p = 0; p < 3; ++p) {
            c.Branches[size_t(p)].TubeType = QStringLiteral("Cső");
            c.Branches[size_t(p)].TubeSize = p == 2 ? QStringLiteral("DN20") : QStringLiteral("DN15");
        }
        c.Branches[0].TubeLength = length0;
        c.Branches[1].TubeLength = length1;
        return c;
    }
    // A user-entered resistance of a fixed pressure loss.
    static TResist FixedLoss(float pa)
    {
        TResist r;
        r.SetUnique(true);
        r.Name = QStringLiteral("dp");
        r.Mode = TResist::ModeDp;
        r.Value = pa;
        return r;
    }
    // A radiator of the family's main type "M" for a room at 20 °C, joined
    // by a valve entered by hand.
    static OneTubeRadiator LoopRadiator(qint32 room, float request, float kv)
    {
        OneTubeRadiator r;
        r.RoomID = room;
        r.RoomName = QStringLiteral("Szoba %1").arg(room);
        r.PowerRequest = request;
        r.Family = QStringLiteral("Teszt");
        r.SubType = QStringLiteral("M");
        r.CorrectionFactor = 1;
        r.Connection.Mode = TOneTubeRadiatorConnection::ModeValve;
        r.Connection.FromDatabase = 0;
        r.Connection.StreamFactor = 0.35f;
        r.Connection.kv = kv;
        return r;
    }
    OneTubeRound FourRadiatorRound()
    {
        OneTubeRound round(&options);
        round.SetNameAndID(QStringLiteral("Kör"), 3);
        const float requests[] = {400, 500, 450, 300};
        const float kvs[] = {1.0f, 1.0f, 0, 0};
        for (int i = 0; i < 4; ++i)
            round.Radiators.push_back(LoopRadiator(10 + i, requests[i], kvs[i]));
        TMedium &m = round.Hydraulic.Modes[0].Medium;
        m.MediumType.clear();
        m.SpecificHeat = 4180;
        m.ForwardTemperature = 80;
        m.BackwardTemperature = 65;
        return round;
    }
    const OneTubeRoomTemperatures rooms = [](qint32) { return 20.0f; };
    TProjektOptions options;
    HydraulicCalcContext context;
};

} // namespace

TEST_F(OneTubeTest, AValveEnteredByHandKeepsItsValues)
{
    TOneTubeRadiatorConnection c;
    c.StreamFactor = 0.3f;
    c.kv = 1.7f;
    c.Pressure = 55;
    EXPECT_TRUE(c.SetVolumeAndCalculate(150));
    EXPECT_FLOAT_EQ(c.Pressure, 0);
    EXPECT_FLOAT_EQ(c.StreamFactor, 0.3f);
    EXPECT_FLOAT_EQ(c.kv, 1.7f);
}

TEST_F(OneTubeTest, ACatalogueValveGivesItsSplitAndTheKvOfItsLoss)
{
    OneTubeValveDBItem valve(QStringLiteral("Egycsöves"), QStringLiteral("Szelepek"));
    OneTubeValveSubType size;
    size.SizeName = Hun(QStringLiteral("DN15"));
    size.DN = 15;
    OneTubeValvePosition position;
    position.PositionString = Hun(QStringLiteral("3"));
    position.StreamValue = 0.35f;
    position.kvValue = 1.5f;
    size.Positions.push_back(position);
    valve.Sizes.push_back(size);
    Store(valve);

    TOneTubeRadiatorConnection c;
    c.FromDatabase = 1;
    c.ValveType = QStringLiteral("Egycsöves");
    c.ValveSize = QStringLiteral("DN15");
    c.ValvePosition = QStringLiteral("3");
    ASSERT_TRUE(c.SetVolumeAndCalculate(200));
    // The kv law: dp = (Q / kv)² × 1 bar × ρ / 1000, Q in m³/h.
    const double q = 200.0 / 991.2;
    const double dp = std::floor(std::pow(q / 1.5, 2) * 100000 * 991.2 / 1000 + 0.5);
    EXPECT_FLOAT_EQ(c.Pressure, float(dp));
    EXPECT_FLOAT_EQ(c.StreamFactor, 0.35f);
    // kv is the one that follows from that loss and the flow, not the
    // catalogue's.
    EXPECT_NEAR(c.kv, std::floor(200 * std::sqrt(100.0 / (dp * 991.2)) * 1000 + 0.5) * 0.001, 1e-6);

    c.ValveType = QStringLiteral("Nincs");
    c.Calculate();
    EXPECT_FLOAT_EQ(c.StreamFactor, 0);
    EXPECT_FLOAT_EQ(c.kv, 0);
    EXPECT_FLOAT_EQ(c.Pressure, 0);
}

TEST_F(OneTubeTest, TwoEqualBranchesSplitTheFlowInHalves)
{
    TOneTubeRadiatorConnection c = Bypass(2, 2, false);
    ASSERT_TRUE(c.SetVolumeAndCalculate(180));
    EXPECT_FLOAT_EQ(c.StreamFactor, 0.5f);
    EXPECT_EQ(c.SplitPasses, 1);
    EXPECT_FALSE(c.SplitNotConverged);
    EXPECT_GT(c.Pressure, 0);
    EXPECT_GT(c.kv, 0);

    // Without a flow the connection takes the branches' flow at 0.5 m/s,
    // rounded down to 0.01 kg/h.
    TOneTubeRadiatorConnection d = Bypass(2, 2, false);
    ASSERT_TRUE(d.SetVolumeAndCalculate(0));
    const double a = 0.016 * 0.016 * std::numbers::pi / 4 * 0.5;
    EXPECT_FLOAT_EQ(d.Volume, float(std::floor(2 * a * 991.2f * 360000) / 100));
}

TEST_F(OneTubeTest, ALongerRadiatorBranchTakesLessAndTeesCount)
{
    // Both branches well above the laminar range.
    TOneTubeRadiatorConnection c = Bypass(1, 4, false);
    ASSERT_TRUE(c.SetVolumeAndCalculate(400));
    EXPECT_LT(c.StreamFactor, 0.5f);
    EXPECT_GT(c.StreamFactor, 0.2f);
    // The split balances the two losses: each branch's flow is scaled by the
    // root of the common loss over its own until the split settles.
    EXPECT_FALSE(c.SplitNotConverged);
    EXPECT_LT(c.SplitPasses, TOneTubeRadiatorConnection::MaxSplitPasses);

    TOneTubeRadiatorConnection t = Bypass(1, 4, true);
    ASSERT_TRUE(t.SetVolumeAndCalculate(400));
    EXPECT_GT(t.Branches[0].TResist0, 0.9f) << "the straight branch's x² + 0.9";
    TOneTubeRadiatorConnection turned = Bypass(1, 4, true);
    turned.TDirection = 1;
    ASSERT_TRUE(turned.SetVolumeAndCalculate(400));
    EXPECT_GT(turned.Branches[1].TResist0, 0.9f);
    EXPECT_NE(turned.StreamFactor, t.StreamFactor);
}

TEST_F(OneTubeTest, ASplitThatKeepsMovingStopsAfter31PassesAndSaysSo)
{
    // Fixed losses of 1000 and 980 Pa: each pass moves the split by the
    // same factor, so it never settles.
    TOneTubeRadiatorConnection c = Bypass(0, 0, false);
    c.Branches[0].Resists.push_back(FixedLoss(1000));
    c.Branches[1].Resists.push_back(FixedLoss(980));
    EXPECT_TRUE(c.SetVolumeAndCalculate(180));
    EXPECT_EQ(c.SplitPasses, TOneTubeRadiatorConnection::MaxSplitPasses);
    EXPECT_TRUE(c.SplitNotConverged);
    EXPECT_GT(c.StreamFactor, 0.5f);
}

TEST_F(OneTubeTest, MissingPipesFailTheCalculation)
{
    TOneTubeRadiatorConnection c = Bypass(2, 2, false);
    c.Branches[1].TubeSize.clear();
    EXPECT_FALSE(c.SetVolumeAndCalculate(180));
    EXPECT_FLOAT_EQ(c.StreamFactor, 0);

    TOneTubeRadiatorConnection through;
    through.Mode = TOneTubeRadiatorConnection::ModeThroughFlow;
    through.ThroughType = QStringLiteral("Cső");
    through.ThroughSize = QStringLiteral("DN20");
    through.ThroughLength = 3;
    ASSERT_TRUE(through.SetVolumeAndCalculate(180));
    EXPECT_FLOAT_EQ(through.StreamFactor, 1);
    through.ThroughSize = QStringLiteral("DN99");
    EXPECT_FALSE(through.Calculate());
    EXPECT_FLOAT_EQ(through.StreamFactor, 0);
    EXPECT_FLOAT_EQ(through.kv, 0);
}

TEST_F(OneTubeTest, TheConnectionsStoredFormsKeepTheirBranches)
{
    TOneTubeRadiatorConnection c = Bypass(1.5f, 2.5f, true);
    c.TDirection = 1;
    c.Branches[0].Resists.push_back(FixedLoss(100));
    c.Branches[1].Resists.push_back(FixedLoss(200));
    c.Branches[2].Resists.push_back(FixedLoss(300));
    MyMemoryStream stream;
    c.WriteToStream(stream);
    MyMemoryStream in(stream.Data());
    TOneTubeRadiatorConnection back;
    ASSERT_TRUE(back.ReadFromStream(in, 0));
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(back.Mode, c.Mode);
    EXPECT_EQ(back.TDirection, 1);
    EXPECT_EQ(back.Branches[1].TubeLength, 2.5f);
    ASSERT_EQ(back.Branches[0].Resists.size(), 1u);
    EXPECT_FLOAT_EQ(back.Branches[1].Resists[0].Value, 200);
    // The common pipe's resists are not part of the binary form.
    EXPECT_TRUE(back.Branches[2].Resists.empty());

    XmlDocument document;
    document.Create(QStringLiteral("R"));
    c.WriteXML(document.DocumentElement());
    XmlDocument parsed;
    ASSERT_TRUE(parsed.Parse(document.Save()));
    TOneTubeRadiatorConnection fromXml;
    ASSERT_TRUE(fromXml.ReadXML(parsed.DocumentElement().FirstChildElement()));
    EXPECT_EQ(fromXml.Mode, c.Mode);
    EXPECT_EQ(fromXml.Branches[2].TubeSize, QStringLiteral("DN20"));
    ASSERT_EQ(fromXml.Branches[2].Resists.size(), 1u);
    EXPECT_FLOAT_EQ(fromXml.Branches[2].Resists[0].Value, 300);

    ScriptedPrompts prompts;
    MyMemoryStream wrong(stream.Data());
    TOneTubeRadiatorConnection refused;
    EXPECT_FALSE(refused.ReadFromStream(wrong, 55));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[OneTubeRadiatorConnection]")));
}

TEST_F(OneTubeTest, AnEmptyRoundAndUnusableTemperaturesDoNotCalculate)
{
    OneTubeRound empty(&options);
    EXPECT_FALSE(empty.Calculate(context, rooms, true));
    EXPECT_FLOAT_EQ(empty.Hydraulic.Modes[0].Power, 0);

    OneTubeRound close = FourRadiatorRound();
    close.Hydraulic.Modes[0].Medium.ForwardTemperature = 70;
    close.Hydraulic.Modes[0].Medium.BackwardTemperature = 69.96f;
    EXPECT_FALSE(close.Calculate(context, rooms, true));

    // A return above the forward temperature: the two are exchanged.
    OneTubeRound swapped = FourRadiatorRound();
    swapped.Hydraulic.Modes[0].Medium.ForwardTemperature = 65;
    swapped.Hydraulic.Modes[0].Medium.BackwardTemperature = 80;
    EXPECT_TRUE(swapped.Calculate(context, rooms, true));
    EXPECT_FLOAT_EQ(swapped.Hydraulic.Modes[0].Medium.ForwardTemperature, 80);

    OneTubeRound noFlow = FourRadiatorRound();
    noFlow.Flags = OneTubeRound::VolumeGiven;
    noFlow.Hydraulic.Modes[0].Volume = 0;
    EXPECT_FALSE(noFlow.Calculate(context, rooms, true));
}

// A new round holds the medium of a new one (4173 J/(kg K)); its
// calculation brings the medium to its mean temperature before anything
// else, so that a round without radiators yet already shows the values its
// flow is calculated with: the starter catalogue's water at 70 °C (80/60),
// 4187.66 J/(kg K) and 977.87 kg/m3. The first radiators' flow is
// P / (c ΔT) with the c shown.
TEST_F(OneTubeTest, ANewRoundsMediumHoldsTheValuesItsFlowIsCalculatedWith)
{
    const CatalogueLoadResult loaded = LoadCatalogueSources(
        *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    OneTubeRound round(&options);
    TMedium &m = round.Hydraulic.Modes[0].Medium;
    m = TMedium(); // as new
    m.MediumType = QStringLiteral("Víz");
    m.ForwardTemperature = 80;
    m.BackwardTemperature = 60;
    ASSERT_FLOAT_EQ(m.SpecificHeat, 4173);
    EXPECT_FALSE(round.Calculate(context, rooms, true));
    EXPECT_NEAR(m.SpecificHeat, 4187.66, 0.01);
    EXPECT_NEAR(m.Ro, 977.87, 0.01);
    EXPECT_NEAR(m.Nu, 4.127e-7, 1e-10);

    OneTubeRound loop = FourRadiatorRound();
    loop.Hydraulic.Modes[0].Medium = m;
    ASSERT_TRUE(loop.Calculate(context, rooms, true));
    const ModeData &d = loop.Hydraulic.Modes[0];
    EXPECT_NEAR(d.Medium.SpecificHeat, 4187.66, 0.01);
    EXPECT_NEAR(d.Volume, d.Power / 4187.66 * 3600 / 20, 1e-3);
}

TEST_F(OneTubeTest, AFourRadiatorLoopCoolsAlongItsRadiators)
{
    OneTubeRound round = FourRadiatorRound();
    ASSERT_TRUE(round.Calculate(context, rooms, true)) << round.CalcWarnings.join(QLatin1Char(' ')).toStdString();
    const ModeData &d = round.Hydraulic.Modes[0];
    const double c = 4180;
    // The round's flow carries the sum of the radiators' outputs between
    // its forward and return temperature.
    double sum = 0;
    for (const OneTubeRadiator &r : round.Radiators) {
        EXPECT_FALSE(r.Type.isEmpty());
        EXPECT_FLOAT_EQ(r.RoomTemperature, 20);
        sum += r.GetTotalPower();
    }
    EXPECT_NEAR(d.Power, sum, 0.5);
    EXPECT_NEAR(d.Volume, d.Power / c * 3600 / 15, 0.01);
    // Each radiator is fed with what the one before it left in the loop.
    float inlet = 80;
    for (const OneTubeRadiator &r : round.Radiators) {
        const ModeData &own = r.GetHydraulic().Modes[0];
        EXPECT_NEAR(own.Medium.ForwardTemperature, inlet, 0.02);
        // Through the radiator flows its share of the loop's flow.
        EXPECT_NEAR(own.Medium.BackwardTemperature,
                    inlet - r.GetTotalPower() / (d.Volume * r.Connection.StreamFactor) / c * 3600, 0.02);
        inlet = float(inlet - r.GetTotalPower() / d.Volume / c * 3600);
    }
    EXPECT_NEAR(inlet, 65, 0.05);
    EXPECT_LE(round.Passes, OneTubeRound::MaxPasses);
    // Two connections with kv 1.0 and two without: 1 / sqrt(2).
    EXPECT_NEAR(d.Radiatorkv, 0.7071, 1e-4);
    EXPECT_EQ(round.GraphConsumerCount(0), 1);
    EXPECT_EQ(round.GraphConsumerHydraulic(0)->Kind, KindOneTubeRound);
}

TEST_F(OneTubeTest, ThePipesOfARadiatorCoolItsInletAndCountInTheLoop)
{
    OneTubeRound round = FourRadiatorRound();
    // One vertical metre before the first radiator: at 80 °C in a 20 °C
    // room it gives the vertical output of the loop size's row.
    round.Radiators[0].TubeCooling.PrevSections = {TTubeCoolingSection(1, 1, 1)};
    ASSERT_TRUE(round.Calculate(context, rooms, true)) << round.CalcWarnings.join(QLatin1Char(' ')).toStdString();
    const ModeData &d = round.Hydraulic.Modes[0];
    const OneTubeRadiator &first = round.Radiators[0];
    bool tabled = false;
    for (const TubeCoolingSizeRow &row : TubeCoolingSizeTable)
        tabled = tabled || first.UsefulPower == row.Vertical;
    EXPECT_TRUE(tabled) << first.UsefulPower;
    EXPECT_FLOAT_EQ(first.UnusefulPower, 0);
    EXPECT_FLOAT_EQ(first.TubeCooling.UsefulPower, first.UsefulPower);
    EXPECT_FLOAT_EQ(round.Radiators[1].UsefulPower, 0);
    // The radiator sees the medium after its pipe.
    EXPECT_NEAR(first.GetHydraulic().Modes[0].Medium.ForwardTemperature,
                80 - first.UsefulPower / d.Volume / 4180 * 3600, 1e-3);
    double sum = 0;
    for (const OneTubeRadiator &r : round.Radiators)
        sum += r.GetTotalPower();
    EXPECT_NEAR(d.Power, sum, 0.5);
    EXPECT_NEAR(first.GetTotalPower(), first.GetOutput() + first.UsefulPower, 1e-3);
}

TEST_F(OneTubeTest, PipeCoolingOnAPipeTheCatalogueCannotSizeSaysWhichPipe)
{
    OneTubeRound round = FourRadiatorRound();
    round.Hydraulic.Tube.Type = QStringLiteral("Ismeretlen cső");
    round.Hydraulic.Tube.Size = QStringLiteral("28x1");
    round.Radiators[0].TubeCooling.PrevSections = {TTubeCoolingSection(1, 1, 1)};
    ASSERT_TRUE(round.Calculate(context, rooms, true));
    // The first row's output is used, and the warning names the pipe.
    EXPECT_FLOAT_EQ(round.Radiators[0].UsefulPower, TubeCoolingSizeTable[0].Vertical);
    ASSERT_EQ(round.CalcWarnings.size(), 1);
    EXPECT_TRUE(round.CalcWarnings[0].startsWith(Languages().TextOrKey(QStringLiteral("IDS_TUBECOOLINGNODN"))));
    EXPECT_TRUE(round.CalcWarnings[0].endsWith(QStringLiteral("[Ismeretlen cső 28x1]")))
        << round.CalcWarnings[0].toStdString();

    // A round with no pipe chosen says so instead of naming an empty pipe.
    round.Hydraulic.Tube.Type.clear();
    round.Hydraulic.Tube.Size.clear();
    ASSERT_TRUE(round.Calculate(context, rooms, true));
    ASSERT_EQ(round.CalcWarnings.size(), 1);
    EXPECT_TRUE(round.CalcWarnings[0].endsWith(
        QLatin1Char('[') + Languages().TextOrKey(QStringLiteral("IDS_TUBECOOLINGNOTUBE")) + QLatin1Char(']')))
        << round.CalcWarnings[0].toStdString();

    // Without pipe cooling nothing is said.
    round.Radiators[0].TubeCooling.PrevSections.clear();
    ASSERT_TRUE(round.Calculate(context, rooms, true));
    EXPECT_TRUE(round.CalcWarnings.isEmpty());
}

TEST_F(OneTubeTest, AReversedLoopStartsAtTheLastRadiator)
{
    OneTubeRound round = FourRadiatorRound();
    round.Flags = OneTubeRound::Reverse;
    ASSERT_TRUE(round.Calculate(context, rooms, true));
    EXPECT_NEAR(round.Radiators[3].GetHydraulic().Modes[0].Medium.ForwardTemperature, 80, 1e-3);
    EXPECT_LT(round.Radiators[0].GetHydraulic().Modes[0].Medium.ForwardTemperature, 75);
}

TEST_F(OneTubeTest, AGivenMassFlowGivesTheReturnTemperature)
{
    OneTubeRound round = FourRadiatorRound();
    round.Flags = OneTubeRound::VolumeGiven;
    round.Hydraulic.Modes[0].Volume = 120;
    round.Hydraulic.Modes[0].Medium.BackwardTemperature = 10;
    ASSERT_TRUE(round.Calculate(context, rooms, true));
    const ModeData &d = round.Hydraulic.Modes[0];
    EXPECT_FLOAT_EQ(d.Volume, 120);
    EXPECT_NEAR(d.Medium.BackwardTemperature, 80 - d.Power / 120.0 / 4180 * 3600, 0.05);
}

TEST_F(OneTubeTest, ALoopThatDoesNotSettleStopsAfterFourPassesWithAWarning)
{
    // A heavy loop on a small flow: the outputs of the radiators change the
    // temperatures of those after them a lot, and the last walk's outlet
    // still differs from the return temperature after four passes.
    OneTubeRound round(&options);
    round.SetNameAndID(QStringLiteral("Nehéz"), 4);
    for (int i = 0; i < 6; ++i) {
        OneTubeRadiator r = LoopRadiator(i, 1400, 1);
        r.Connection.StreamFactor = 0.9f;
        round.Radiators.push_back(r);
    }
    TMedium &m = round.Hydraulic.Modes[0].Medium;
    m.MediumType.clear();
    m.SpecificHeat = 4180;
    m.ForwardTemperature = 90;
    m.BackwardTemperature = 40;
    ASSERT_TRUE(round.Calculate(context, rooms, true));
    EXPECT_EQ(round.Passes, OneTubeRound::MaxPasses);
    ASSERT_FALSE(round.CalcWarnings.isEmpty());
    EXPECT_TRUE(round.CalcWarnings[0].contains(QStringLiteral("Nehéz")));
}

TEST_F(OneTubeTest, TheRoundsStreamXmlAndClipboardFormsKeepItsRadiators)
{
    OneTubeRound round = FourRadiatorRound();
    round.Radiators[1].Connection = Bypass(1, 2, false);
    round.Radiators[2].GivedType = QStringLiteral("S3");
    ASSERT_TRUE(round.Calculate(context, rooms, true));
    round.SetSpareText(QStringLiteral("cad-3"));

    MyMemoryStream stream;
    ASSERT_TRUE(round.Save(stream, true));
    stream.SetPosition(0);
    qint16 version = 0;
    StreamReadShort(stream, version);
    EXPECT_EQ(version, 55);
    OneTubeRound back(&options);
    ASSERT_TRUE(back.Load(stream, version));
    ASSERT_EQ(back.Radiators.size(), 4u);
    EXPECT_EQ(back.GetSpareText(), QStringLiteral("cad-3"));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back.Radiators[i].RoomID, round.Radiators[i].RoomID);
        EXPECT_EQ(back.Radiators[i].Type, round.Radiators[i].Type);
        EXPECT_EQ(back.Radiators[i].Family, QStringLiteral("Teszt"));
        EXPECT_EQ(back.Radiators[i].Connection.Mode, round.Radiators[i].Connection.Mode);
        EXPECT_EQ(back.Radiators[i].GetHydraulic(), round.Radiators[i].GetHydraulic());
    }
    EXPECT_EQ(back.Hydraulic, round.Hydraulic);

    // The XML form also carries the radiators' own data, so the round read
    // back calculates as before.
    XmlDocument document;
    document.Create(QStringLiteral("Kalvend32"));
    round.WriteXML(document.DocumentElement(), QString());
    XmlDocument parsed;
    ASSERT_TRUE(parsed.Parse(document.Save()));
    OneTubeRound fromXml(&options);
    QString path;
    ASSERT_TRUE(OneTubeRound::ReadXML(fromXml, parsed.DocumentElement().FirstChildElement(), path));
    ASSERT_EQ(fromXml.Radiators.size(), 4u);
    EXPECT_EQ(fromXml.GetName(), QStringLiteral("Kör"));
    EXPECT_EQ(fromXml.GetSpareText(), QStringLiteral("cad-3"));
    EXPECT_EQ(fromXml.Radiators[2].GivedType, QStringLiteral("S3"));
    EXPECT_EQ(fromXml.Radiators[0].Family, QStringLiteral("Teszt"));
    ASSERT_TRUE(fromXml.Calculate(context, rooms, true));
    EXPECT_NEAR(fromXml.Hydraulic.Modes[0].Power, round.Hydraulic.Modes[0].Power, 0.5);

    // The clipboard's native part pastes back into a new round.
    TClipboardStream clip;
    ASSERT_TRUE(round.CopyToClipboard(clip, nullptr));
    clip.Native.Seek(0);
    OneTubeRound pasted(&options);
    ASSERT_TRUE(pasted.PasteFromClipboard(clip));
    EXPECT_EQ(pasted.GetName(), QStringLiteral("Kör"));
    ASSERT_EQ(pasted.Radiators.size(), 4u);
    EXPECT_EQ(pasted.Radiators[3].RoomName, round.Radiators[3].RoomName);
}

TEST_F(OneTubeTest, OldRoundRecordsAndUnknownChunksRead)
{
    // Version 54: texts in the code page, the hydraulic record of version
    // 259 (here only its end), an unknown chunk skipped.
    MyMemoryStream s;
    StreamWriteShort(s, 1);
    StreamWriteShort(s, 2);
    StreamWriteShort(s, 2);
    StreamWriteShort(s, 9);
    StreamWriteShort(s, 4);
    s.WriteBuffer("abcd", 4);
    StreamWriteShort(s, 3);
    StreamWriteShort(s, 0);
    StreamWriteShort(s, 100);
    StreamWriteShort(s, 0);
    StreamWriteShort(s, 0);
    MyMemoryStream in(s.Data());
    OneTubeRound round(&options);
    ASSERT_TRUE(round.Load(in, 54));
    EXPECT_EQ(round.Flags, 2);
    EXPECT_TRUE(in.OldFormat());
    EXPECT_EQ(in.Position(), in.Size());

    ScriptedPrompts prompts;
    MyMemoryStream again(s.Data());
    EXPECT_FALSE(round.Load(again, 56));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.endsWith(QStringLiteral("[OneTubeRound]")));
}

TEST_F(OneTubeTest, TheBulkChangeReachesRadiatorsAndTheirValves)
{
    OneTubeRound round = FourRadiatorRound();
    round.Radiators[0].GivedType = QStringLiteral("S2");
    round.Radiators[1].Connection.FromDatabase = 1;
    round.Radiators[1].Connection.ValveType = QStringLiteral("V");
    round.Radiators[1].Connection.ValveSize = QStringLiteral("DN15");
    HydraulicTypeMapping mapping;
    round.ChangeHydraulics(mapping, 1 | 8, 0);
    QStringList keys;
    for (const ChangeHydraulicsItem &rule : mapping.Rules)
        keys << rule.KeyText();
    EXPECT_TRUE(keys.contains(QStringLiteral("0#Teszt#S2")));
    EXPECT_TRUE(keys.contains(QStringLiteral("1#Teszt#M")));
    EXPECT_TRUE(keys.contains(QStringLiteral("18#V#DN15")));
}
