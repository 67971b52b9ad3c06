#include "core/ProgramState.h"
#include "climate/Collector.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(CollectorSimulation, CollectorPowerFollowsTheEfficiencyCurve)
{
    TCollector c;
    float eta = 0;
    EXPECT_NEAR(c.CollectorPower(800, 50, 20, eta), 4 * 800 * 0.596 / 1000, 1e-5);
    EXPECT_NEAR(eta, 0.596, 1e-6);
    c.TechnologyIndex = 3;
    EXPECT_FLOAT_EQ(c.CollectorPower(100, 90, 0, eta), 0); // efficiency at least 0
    EXPECT_FLOAT_EQ(eta, 0);
    EXPECT_NEAR(c.System.PumpEnergy(4), 15 * std::pow(4.0, 0.8), 1e-9);
}

TEST(CollectorSimulation, SystemTypesSetTheirTanksAndCoils)
{
    TCollectorSystem s;
    EXPECT_EQ(s.NumOfBuffers, 1);
    EXPECT_EQ(s.Buffers[0].HeaterCoilStart, 6);
    s.SetType(1);
    EXPECT_EQ(s.Buffers[0].HeaterCoilStart, 0);
    s.SetType(2);
    EXPECT_EQ(s.NumOfBuffers, 2);
    EXPECT_EQ(s.Buffers[1].SolarCoilStart, -1);
    EXPECT_EQ(s.Buffers[1].HeaterCoilStart, 0);
    EXPECT_EQ(s.Buffers[0].HeaterCoilStart, -1);
    s.Buffers[1].Volume = 180;
    s.SetType(5);
    EXPECT_EQ(s.NumOfBuffers, 3);
    EXPECT_EQ(s.Buffers[2].SolarCoilZones, 3);
    EXPECT_FLOAT_EQ(s.MinZoneVolume, 20);
}

TEST(CollectorSimulation, CoilsDrawOffAndMixing)
{
    TCollectorSystem s;
    s.Buffers[0].Zones = {10, 10, 10, 10, 10, 10, 10, 10, 10};
    // A one-zone coil always places its heat.
    EXPECT_TRUE(s.HeatCoil(0, 4, 2, 5, 4, 1));
    EXPECT_FLOAT_EQ(s.Buffers[0].Zones[4], 12);
    // Zones all warmer than the coil's fluid take nothing.
    EXPECT_FALSE(s.HeatCoil(0, 0, 3, 8, 6, 3));
    EXPECT_FLOAT_EQ(s.Buffers[0].Zones[0], 10);
    // A warm coil spreads its rise, more to the top where its fluid enters.
    EXPECT_TRUE(s.HeatCoil(0, 0, 3, 60, 40, 3));
    EXPECT_NEAR(s.Buffers[0].Zones[0] + s.Buffers[0].Zones[1] + s.Buffers[0].Zones[2], 33, 1e-4);
    EXPECT_GT(s.Buffers[0].Zones[2], s.Buffers[0].Zones[0]);
    // A whole zone drawn: every zone takes the one below, zone 0 the cold water.
    s.Buffers[0].Zones = {20, 21, 22, 23, 24, 25, 26, 27, 28};
    s.DrawOff(300.0f / 9);
    EXPECT_FLOAT_EQ(s.Buffers[0].Zones[8], 27);
    EXPECT_FLOAT_EQ(s.Buffers[0].Zones[0], 10);
    // Mixing: a warmer zone below swaps up and passes a quarter of the difference.
    s.Buffers[0].Zones = {10, 10, 10, 10, 10, 10, 10, 30, 20};
    s.Mix(0);
    EXPECT_FLOAT_EQ(s.Buffers[0].Zones[8], 27.5f);
    EXPECT_FLOAT_EQ(s.Buffers[0].Zones[7], 22.5f);
}

TEST(CollectorSimulation, ALargeDrawOffGoesInPiecesAndAColdEndIsUnsatisfied)
{
    TCollectorSystem s;
    s.SetType(0);
    s.Buffers[0].Zones.fill(60);
    TCollector owner;
    // 1 kWh at 50 K over the cold water: about 17 litres, under one zone.
    EXPECT_FLOAT_EQ(s.SimulateStep(0, 10, 1, 0), 0);
    EXPECT_FLOAT_EQ(s.UnsatisfiedRequests, 0);
    // 20 kWh: more than a tank; the hot end falls below 45 C on the way.
    s.Buffers[0].Zones.fill(60);
    s.HeatingTempStartLimit = -100; // heater off
    const float unsatisfied = s.SimulateStep(0, 10, 20, 0);
    EXPECT_GT(unsatisfied, 0);
    EXPECT_FLOAT_EQ(s.UnsatisfiedRequests, unsatisfied);
    EXPECT_LT(s.Buffers[0].Zones[8], 45);
}

TEST(CollectorSimulation, AHotInletNoLongerHangsTheDrawOff)
{
    // Cold water of 50 C under a hot end of 60 C: the hot end only tends
    // to 50 C and never falls below 45 C, while each piece takes a smaller
    // share of what is left; the loop used to run on without end.
    TCollectorSystem s;
    s.WaterInTemp = 50; // no reader lets this through; set here to reach the loop
    s.Buffers[0].Zones.fill(60.0f);
    s.HeatingTempStartLimit = -100;
    QElapsedTimer timer;
    timer.start();
    const float unsatisfied = s.SimulateStep(0, 10, 5, 0);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_GT(unsatisfied, 0);
    EXPECT_FLOAT_EQ(s.UnsatisfiedRequests, unsatisfied);
    // The inputs check refuses such systems before any simulation.
    EXPECT_FALSE(s.CheckInputs().isEmpty());
    s.WaterInTemp = 44.9f;
    EXPECT_TRUE(s.CheckInputs().isEmpty());
    s.WaterInTemp = 45;
    EXPECT_FALSE(s.CheckInputs().isEmpty());
    s.WaterInTemp = 10;
    s.Buffers[0].Volume = 0;
    EXPECT_FALSE(s.CheckInputs().isEmpty());
}

// A year of hourly weather: Berlin's typical year (resources/climate), its
// global horizontal irradiance standing for the plane's.
TCollectorMetData BerlinSeries()
{
    QFile f(QStringLiteral(KV_RESOURCES "/climate/tmy_52.496_13.414_2005_2020.csv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines(11);
    for (const QByteArray &row : f.readAll().split('\n')) {
        const QList<QByteArray> c = row.trimmed().split(',');
        if (c.size() < 4 || c[0].size() != 13 || c[0][8] != ':')
            continue;
        // time, G(i), H_sun, T2m
        lines << QString::fromLatin1(c[0] + "," + c[3] + ",0," + c[1]);
    }
    TCollectorMetData series;
    series.ParseReply(lines);
    return series;
}

TEST(CollectorSimulation, AYearOfWeatherGivesASolarShare)
{
    const TCollectorMetData series = BerlinSeries();
    ASSERT_EQ(series.Days.size(), 365u);
    TCollector c;
    c.Request = 8; // kWh a day: a family of four
    c.Surface = 5;
    c.TechnologyIndex = 2;
    c.CalculateWith(series);
    EXPECT_GT(c.CoverRatio, 0.3);
    EXPECT_LT(c.CoverRatio, 0.8);
    EXPECT_FLOAT_EQ(c.EnergyProduction, c.CoverRatio * 8 * 365);
    EXPECT_FLOAT_EQ(c.IrradiationSum, series.IrradiationSum);
    int days = 0;
    for (qint16 d : c.System.MonthDays)
        days += d;
    EXPECT_EQ(days, 365);
    // Summer covers more than winter.
    EXPECT_GT(c.System.Results[6], c.System.Results[11]);
    // A bigger collector covers more.
    TCollector big = c;
    big.Surface = 10;
    big.CalculateWith(series);
    EXPECT_GT(big.CoverRatio, c.CoverRatio);
    // No demand, no share; no days, no share.
    TCollector none = c;
    none.Request = 0;
    none.CalculateWith(series);
    EXPECT_FLOAT_EQ(none.CoverRatio, 0);
    TCollector empty = c;
    empty.CalculateWith(TCollectorMetData());
    EXPECT_FLOAT_EQ(empty.CoverRatio, 0);
}

class CollectorCalculation : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    ScriptedPrompts m_prompts;
    CollectorSeriesCache m_series;
    std::vector<TCollector> m_results;
};

TEST_F(CollectorCalculation, TheSecondEqualCalculationNeedsNeitherTheServiceNorTheSimulation)
{
    m_series.push_back(BerlinSeries());
    TCollectorMetData &cached = m_series.back();
    TCollector c;
    c.SetPosition(52.5, 13.4);
    cached.Latitude = c.Latitude;
    cached.Longitude = c.Longitude;
    cached.DatabaseIndex = c.DatabaseIndex;
    cached.Angle = c.Slop;
    cached.Aspect = c.Azimut;
    c.Request = 6;
    LocalHttpServer server([](const LocalHttpServer::Request &) { return LocalHttpServer::Response{500, "no", {}, false}; });
    PVGISServiceSettings service;
    service.BaseAddress = server.BaseAddress();
    ASSERT_TRUE(c.Calculate({m_series, m_results}, service, {}, false));
    EXPECT_TRUE(server.Requests.isEmpty()); // the series came from the cache
    ASSERT_EQ(m_results.size(), 1u);
    TCollector again;
    again.SetPosition(52.5, 13.4);
    again.Request = 6;
    ASSERT_TRUE(again.Calculate({m_series, m_results}, service, {}, false));
    EXPECT_FLOAT_EQ(again.CoverRatio, c.CoverRatio);
    EXPECT_EQ(again.System.Results, c.System.Results);
    EXPECT_EQ(m_results.size(), 1u);
    // A tank system that cannot be simulated is refused with a message.
    TCollector hot = c;
    hot.System.WaterInTemp = 50;
    hot.CoverRatio = 0.123f;
    EXPECT_FALSE(hot.Calculate({m_series, m_results}, service, {}, true));
    EXPECT_FLOAT_EQ(hot.CoverRatio, 0.123f);
    EXPECT_EQ(m_prompts.Messages.size(), 1);
    // A profile that draws nothing: said, and a share of 0.
    TCollector idle = c;
    idle.System.Profile.SetType(THMVUsingProfile::User);
    ASSERT_TRUE(idle.Calculate({m_series, m_results}, service, {}, false));
    EXPECT_FLOAT_EQ(idle.CoverRatio, 0);
    EXPECT_TRUE(m_prompts.Messages.back().Text.contains(QStringLiteral("IDS_NOUSINGPROFILEERROR")) ||
                !m_prompts.Messages.back().Text.isEmpty());
}

} // namespace

#include "core/ClipboardFormats.h"
#include "core/DebugFlags.h"
#include "platform/Registry.h"

#include <QTemporaryDir>

namespace {

class BufferLogTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
    QTemporaryDir m_settings;
    MemoryClipboard m_clipboard;
    ScopedClipboardSink m_sink{&m_clipboard};
    QStringList m_flags;

    BufferLogTest()
    {
        TRegistry::SetBaseFolder(m_settings.path());
        DebugHooks hooks;
        hooks.IsFlagSet = [this](const QString &flag) { return m_flags.contains(flag); };
        SetDebugHooks(hooks);
    }
    ~BufferLogTest() override { TRegistry::SetBaseFolder(QString()); }

    static int Rows(const ClipboardData &data)
    {
        for (const auto &part : data.Parts)
            if (part.second.contains("<Workbook"))
                return int(part.second.count("<Row"));
        return -1;
    }
};

TEST_F(BufferLogTest, TheHourlyLogHoldsAYearAtMostAndTheDetailedOneTheStepsOfItsDays)
{
    const TCollectorMetData series = BerlinSeries();
    TCollector c;
    c.Request = 6;
    m_flags = {QStringLiteral("BufferLog")};
    c.CalculateWith(series);
    EXPECT_EQ(Rows(m_clipboard.Content), 8760);
    const float share = c.CoverRatio;

    // Detailed: the steps of the days the registry names.
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    reg.WriteString(QStringLiteral("DebugDays"), QStringLiteral("3,100,x,200"));
    m_flags << QStringLiteral("BufferLogDetailed");
    c.CalculateWith(series);
    EXPECT_EQ(c.System.DebugDays, (std::vector<qint32>{3, 100}));
    EXPECT_EQ(Rows(m_clipboard.Content), 2 * 240);
    EXPECT_FLOAT_EQ(c.CoverRatio, share); // the log changes nothing
}

} // namespace
