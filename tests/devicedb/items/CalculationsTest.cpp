// The formulas of the pipes, media, valves and radiators, checked against
// numbers worked out independently: the Colebrook-White equation solved
// exactly, the log-mean temperature differences of EN 442, the kv relation.

#include "ItemsTestSupport.h"

#include "core/HungarianLocale.h"
#include "devicedb/items/FloorHeatingDBItem.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

namespace devicedbtest {
namespace {

class CalculationsTest : public StoreFixture {};

// 1/sqrt(lambda) of the Colebrook-White equation with the given divisor,
// solved to machine precision.
double ExactColebrook(double re, double r, double divisor)
{
    double x = 6.5;
    for (int i = 0; i < 500; ++i) {
        const double next = -2 * std::log10(r / divisor + 2.51 * x / re);
        if (std::fabs(next - x) < 1e-14)
            return 1 / (next * next);
        x = next;
    }
    return 1 / (x * x);
}

TEST_F(CalculationsTest, FrictionFollowsColebrookWithItsOwnDivisor)
{
    // d = 20 mm and nu = 1e-6 m²/s: Re = v * 20000.
    const double d = 20;
    const double nu = 1e-6;
    double largest = 0;
    double largestRe = 0;
    double largestR = 0;
    for (int i = 0; i <= 40; ++i) {
        const double re = std::pow(10.0, 3 + 4 * i / 40.0);
        for (int j = 0; j <= 50; ++j) {
            const double r = 0.05 * j / 50;
            const double exact361 = ExactColebrook(re, r, 3.61);
            const double exact37 = ExactColebrook(re, r, 3.7);
            const double difference = std::fabs(exact361 - exact37) / exact37;
            if (difference > largest) {
                largest = difference;
                largestRe = re;
                largestR = r;
            }
            const double lambda = PipeFrictionFactor(re * nu * 1000 / d, nu, d, r * d);
            if (re < 2300) {
                EXPECT_NEAR(lambda, 64 / re, 1e-9);
                continue;
            }
            const double limit = r > 0 ? (1.14 - 2 * std::log10(r)) * 200 / r : HUGE_VAL;
            if (re > limit) {
                EXPECT_NEAR(lambda, 1 / std::pow(1.14 - 2 * std::log10(r), 2), 1e-12);
            } else if (re >= 2400) {
                // The iteration stops at a step below 0.001 in 1/sqrt(lambda).
                EXPECT_NEAR(lambda, exact361, exact361 * 2.5e-4) << re << " " << r;
            }
        }
    }
    // The Part's 3.61 against the usual 3.7: at most 1.2 % over the range.
    RecordProperty("largest_relative_difference", std::to_string(largest));
    std::printf("Colebrook 3.61 vs 3.7: largest relative difference %.4f %% at Re %.3g, e/d %.3g\n", largest * 100,
                largestRe, largestR);
    EXPECT_GT(largest, 0.010);
    EXPECT_LT(largest, 0.012);

    // The whole law (its fully rough branch and its stopping rule included)
    // against the exact 3.7 form in turbulent flow: within 2.5 %, the most
    // just above the limit Reynolds number of the roughest pipes.
    double whole = 0;
    for (int i = 0; i <= 400; ++i) {
        const double re = std::pow(10.0, 3 + 4 * i / 400.0);
        if (re < 4000)
            continue;
        for (int j = 0; j <= 200; ++j) {
            const double r = 0.05 * j / 200;
            const double lambda = PipeFrictionFactor(re * nu * 1000 / d, nu, d, r * d);
            const double exact = ExactColebrook(re, r, 3.7);
            whole = std::max(whole, std::fabs(lambda - exact) / exact);
        }
    }
    std::printf("Colebrook law of the pipes vs exact 3.7 form, Re 4e3-1e7: largest relative difference %.4f %%\n",
                whole * 100);
    EXPECT_GT(whole, 0.020);
    EXPECT_LT(whole, 0.025);

    // Continuous at 2300 and 2400, zero flow gives zero.
    EXPECT_NEAR(PipeFrictionFactor(2300 * nu * 1000 / d, nu, d, 0.2), 64.0 / 2300, 1e-6);
    EXPECT_NEAR(PipeFrictionFactor(2299.9999 * nu * 1000 / d, nu, d, 0.2), 64.0 / 2300, 1e-6);
    EXPECT_EQ(PipeFrictionFactor(0, nu, d, 0.2), 0);
    TubeSubType size;
    size.d = 20;
    size.e = 0.2f;
    EXPECT_EQ(size.GetPressureGradient(0, 1000, nu), 0);
    // R = lambda rho v²/2 / d.
    EXPECT_NEAR(size.GetPressureGradient(1, 1000, nu), size.GetFrictionFactor(1, nu) * 500 / 0.02, 1e-9);
}

// A size's friction factor is the pipe law's for its diameter and roughness
// as they are now, bit for bit, laminar, in the blend, turbulent and fully
// rough, also after either has changed.
TEST_F(CalculationsTest, TheFrictionOfASizeFollowsItsDiameterAndRoughness)
{
    const double nu = 1e-6;
    TubeSubType size;
    const struct {
        float d;
        float e;
    } pipes[] = {{20, 0.2f}, {20, 0.0f}, {16, 0.007f}, {50, 1.5f}};
    for (const auto &pipe : pipes) {
        size.d = pipe.d;
        size.e = pipe.e;
        for (double re : {100.0, 2350.0, 5e3, 1e5, 1e7}) {
            const double v = re * nu * 1000 / pipe.d;
            EXPECT_EQ(size.GetFrictionFactor(v, nu), PipeFrictionFactor(v, nu, pipe.d, pipe.e))
                << pipe.d << " " << pipe.e << " " << re;
        }
    }
}

TEST_F(CalculationsTest, ThePipeSizeForAFlowTakesTheSmallestThatPasses)
{
    TubeDBItem tube(QStringLiteral("T"), QString());
    for (qint16 dn : {15, 20, 25, 32, 40, 50}) {
        TubeSubType s;
        s.SizeName = Hun(QStringLiteral("DN%1").arg(dn));
        s.DN = dn;
        s.d = dn;
        s.e = 0.2f;
        tube.Sizes.push_back(s);
    }
    const double q = 25.0 * 25 * M_PI / 4e6 * 1.0; // 1 m/s in DN25
    EXPECT_EQ(tube.SelectSizeForFlow(q, 1000, 1e-6, 1.0f, 0, 0, 0, 0), QStringLiteral("DN25"));
    EXPECT_EQ(tube.SelectSizeForFlow(q, 1000, 1e-6, 0.5f, 0, 0, 25, 40), QStringLiteral("DN40"));
    // No size of the range meets the limit: none is chosen, not the largest.
    EXPECT_EQ(tube.SelectSizeForFlow(q, 1000, 1e-6, 0.1f, 0, 0, 25, 40), QString());
    EXPECT_EQ(tube.SelectSizeIndexForFlow(q, 1000, 1e-6, 0.1f, 0, 0, 25, 40), -1);
    // Nor of the whole list where the smallest DN is above them all.
    EXPECT_EQ(tube.SelectSizeForFlow(q, 1000, 1e-6, 1.0f, 0, 99, 0, 0), QString());
    EXPECT_EQ(tube.SelectSizeForFlow(q, 1000, 1e-6, 1.0f, 0, 0, 60, 80), QStringLiteral("DN25"));
    // Both limits 0 and every own limit 0: no size passes.
    EXPECT_EQ(tube.SelectSizeForFlow(q, 1000, 1e-6, 0, 0, 0, 0, 0), QString());
    EXPECT_EQ(tube.GetLargerOfSizes(QStringLiteral("x"), QStringLiteral("y")), QStringLiteral("y"));
    EXPECT_EQ(tube.GetLargerSizeName(QStringLiteral("DN50")), QString());
    EXPECT_EQ(tube.GetSmallerSizeName(QStringLiteral("DN15")), QString());
    EXPECT_EQ(tube.GetPressureGradient(QStringLiteral("none"), q, 1000, 1e-6), 0);
}

// The sizing tests a gradient limit at the flow's velocity rounded to a
// float, and hands the chosen size's gradient at the velocity itself on:
// the choice is the first size within both limits, from laminar to fully
// rough flow and with limits set on the very gradients of the sizes.
TEST_F(CalculationsTest, AGradientLimitIsTestedAtTheVelocityAsAFloat)
{
    TubeDBItem tube(QStringLiteral("T"), QString());
    const struct {
        qint16 DN;
        float d;
        float e;
    } sizes[] = {{10, 12.5f, 0.045f}, {15, 16.0f, 0.0f}, {20, 21.6f, 1.5f}, {25, 27.2f, 0.045f},
                 {32, 35.9f, 0.007f}, {50, 53.0f, 1.5f}};
    for (const auto &size : sizes) {
        TubeSubType s;
        s.SizeName = Hun(QStringLiteral("DN%1").arg(size.DN));
        s.DN = size.DN;
        s.d = size.d;
        s.e = size.e;
        tube.Sizes.push_back(s);
    }
    const double rho = 977.8;
    const double nu = 4.1e-7;
    // The rule as it stands: the first size whose velocity, as a float, is
    // within the velocity limit and whose gradient there is within the
    // gradient limit; else none.
    const auto expected = [&](double q, float velocityLimit, float gradientLimit) {
        for (size_t i = 0; i < tube.Sizes.size(); ++i) {
            const TubeSubType &s = tube.Sizes[i];
            const float v = float(s.GetVelocity(q));
            if (velocityLimit > 0 && v > velocityLimit)
                continue;
            if (s.GetPressureGradient(v, rho, nu) > gradientLimit)
                continue;
            return int(i);
        }
        return -1;
    };
    int checked = 0;
    int onTheLimit = 0;
    const auto check = [&](double q, float velocityLimit, float gradientLimit) {
        TubeDBItem::SizeGradient chosen;
        const int at = tube.SelectSizeIndexForFlow(q, rho, nu, velocityLimit, gradientLimit, 0, 0, 0, &chosen);
        ASSERT_EQ(at, expected(q, velocityLimit, gradientLimit)) << q << " " << velocityLimit << " " << gradientLimit;
        if (at < 0) {
            EXPECT_EQ(chosen.Index, -1) << q;
            ++checked;
            return;
        }
        const TubeSubType &s = tube.Sizes[size_t(at)];
        const float v = float(s.GetVelocity(q));
        EXPECT_TRUE(!(velocityLimit > 0 && v > velocityLimit) && !(s.GetPressureGradient(v, rho, nu) > gradientLimit));
        // The gradient handed on is the one at the velocity itself.
        ASSERT_EQ(chosen.Index, at);
        EXPECT_EQ(chosen.Gradient, s.GetPressureGradient(s.GetVelocity(q), rho, nu)) << q;
        ++checked;
    };
    // Flows from 0.01 mm/s in the smallest size to 20 m/s in the largest.
    for (double q = 1.2e-9; q < 0.045; q *= 1.0137) {
        for (float gradientLimit : {20.0f, 100.0f, 250.0f, 1000.0f, 1e5f})
            check(q, 0, gradientLimit);
        check(q, 1.0f, 250.0f);
        // Limits on a size's own gradient at this flow, and a float step
        // either side of it.
        for (const TubeSubType &s : tube.Sizes) {
            const float limit = float(s.GetPressureGradient(float(s.GetVelocity(q)), rho, nu));
            if (!(limit > 0))
                continue;
            for (float at : {std::nextafter(limit, 0.0f), limit, std::nextafter(limit, 1e30f)}) {
                check(q, 0, at);
                ++onTheLimit;
            }
        }
    }
    EXPECT_GT(checked, 10000);
    EXPECT_GT(onTheLimit, 10000);
}

TEST_F(CalculationsTest, MediumCharacteristicsAndTheirConsistency)
{
    MediumFunction f;
    f.Coefficients = {1, 0, 2};
    EXPECT_EQ(f.GetValue(3), 11);
    f.Mode = MediumFunction::PointArray;
    f.Temperatures = {0, 1, 2};
    f.Values = {0, 1, 4};
    EXPECT_NEAR(f.GetValue(3), 9, 1e-12);

    // A medium without "nu", or whose "ro" drops to 0 in its range, is
    // refused when loaded rather than giving the network a 0.
    std::unique_ptr<MediumDBItem> m = SampleMedium();
    m->Characteristics.erase(m->Characteristics.begin() + 1);
    EXPECT_EQ(ErrorOf([&] { m->CheckValues(); }), QString::fromUtf8("medium Víz: nu"));
    EXPECT_TRUE(ErrorOf([&] { m->GetProperties(20); }).startsWith(QString::fromUtf8("medium Víz: nu")));
    m = SampleMedium();
    m->Characteristics[0].Values = {999, 500, -1};
    EXPECT_TRUE(ErrorOf([&] { m->CheckValues(); }).startsWith(QString::fromUtf8("medium Víz: ro")));
    m = SampleMedium();
    m->Characteristics[0].Temperatures = {0, 50, 50};
    EXPECT_TRUE(ErrorOf([&] { m->CheckValues(); }).startsWith(QString::fromUtf8("refused Víz: ro")));
    const QString file = WriteXmlCatalogue(*m, QStringLiteral("m.xml"));
    const CatalogueLoadResult result = LoadCatalogueSources(Store(), {file});
    EXPECT_EQ(result.Items, 0);
    ASSERT_EQ(result.Problems.size(), 1);
    EXPECT_FALSE(Store().FindItem(DeviceDBType::Medium, m->Name()));
}

TEST_F(CalculationsTest, ValveLossesFollowTheKvRelationAndPresettingPicksAPosition)
{
    // kv: dp = (Q/kv)² rho/1000 bar, Q in m³/h.
    struct KvCase {
        double V, rho, kv;
    };
    for (const KvCase &c : {KvCase{0.0001, 1000, 0.36}, KvCase{0.0002, 971.8, 1.2}, KvCase{1e-5, 983.2, 0.05}}) {
        const double q = c.V * 3600;
        const double bar = (q / c.kv) * (q / c.kv) * c.rho / 1000;
        EXPECT_EQ(ValveLossFromResistance(c.kv, ResistKv, c.V, c.rho, 15), std::floor(bar * 1e5 + 0.5));
    }
    EXPECT_EQ(ValveLossFromResistance(0.36, ResistKv, 0.0001, 1000, 15), 100000);
    EXPECT_EQ(ValveLossFromResistance(5, ResistZeta, 0.000314159, 1000, 20), 2500);
    EXPECT_EQ(ValveLossFromResistance(1234.4f, ResistDp, 0, 0, 0), 1234);
    EXPECT_EQ(ValveLossFromResistance(1234.5f, ResistDp, 0, 0, 0), 1235);

    // Positions losing 30000, 12000, 5000, 2000 Pa (dp values).
    ValveDBItem valve(QStringLiteral("V"), QString());
    valve.Type_ = ValveNormal;
    valve.ResistMode = ResistDp;
    ValveSubType s;
    s.SizeName = Hun(QStringLiteral("DN15"));
    s.DN = 15;
    for (float dp : {30000.0f, 12000.0f, 5000.0f, 2000.0f}) {
        ValvePosition p;
        p.PositionString = Hun(QString::number(dp));
        p.Value = dp;
        s.Positions.push_back(p);
    }
    valve.Sizes.push_back(s);
    struct Preset {
        double required;
        const char *position;
        double loss;
        int status;
    };
    // The loss is always the chosen position's own: a required 11000 Pa at
    // the 12000 Pa position leaves 1000 Pa unbalanced rather than being
    // taken up as it is.
    for (const Preset &p : {Preset{40000, "30000", 30000, PresetCannotThrottle},
                            Preset{1000, "2000", 2000, PresetLosesTooMuch}, Preset{11000, "12000", 12000, PresetFound},
                            Preset{25000, "30000", 30000, PresetAboveNoiseLimit}}) {
        double loss = -1;
        int status = -1;
        EXPECT_EQ(valve.GetPresetting(p.required, 0, QStringLiteral("DN15"), 0.0001, 1000, loss, status),
                  QString::fromLatin1(p.position));
        EXPECT_EQ(loss, p.loss) << p.required;
        EXPECT_EQ(status, p.status) << p.required;
    }
    EXPECT_EQ(valve.Sizes[0].NoiceLimit, 20000);
    EXPECT_EQ(valve.GetPressureLoss(0, QStringLiteral("DN15"), 0.0001, 1000, QString()), 2000);
    EXPECT_EQ(valve.GetPressureLoss(6, QStringLiteral("DN15"), 0.0001, 1000, QStringLiteral("12000")), 12000);
    EXPECT_EQ(valve.GetPressureLoss(0, QStringLiteral("none"), 0.0001, 1000, QString()), 0);
    valve.Sizes[0].MinimalPressureRequest = 5000;
    EXPECT_EQ(valve.GetPressureLoss(8, QStringLiteral("DN15"), 0.0001, 1000, QString()), 5000);

    ValveDBItem te(QStringLiteral("TE"), QString());
    te.Type_ = ValveThermostaticPreset;
    EXPECT_EQ(te.CheckUsingMode(6), 2);
    EXPECT_EQ(GetValveUsingModeIndex(QString(), false), ValveNoValve);
    ValveDBItem v(QStringLiteral("V"), QString());
    v.Type_ = ValveVolumeControl;
    v.Sizes.push_back(ValveSubType());
    QStringList entries;
    QList<int> modes;
    v.FillUsingModeCombo(entries, modes, 8);
    EXPECT_TRUE(entries.isEmpty());
}

TEST_F(CalculationsTest, APositionTextFormatIsTakenOnlyWhenItIsOneNumber)
{
    ValveSubType s;
    s.VolumeConstant = 3600;
    struct Case {
        const char *master;
        const char *text;
    };
    // 0.0001 m³/s is 0.36 at the constant 3600.
    for (const Case &c : {Case{"", "0.4"}, Case{"%.2f l/h", "0.36 l/h"}, Case{"%.1f%%", "0.4%"},
                          Case{"%s", "0.4"}, Case{"%.1f %.1f", "0.4"}, Case{"%d", "0.4"}, Case{"%n", "0.4"},
                          Case{"no number", "0.4"}}) {
        s.PositionMasterString = QString::fromLatin1(c.master);
        EXPECT_EQ(s.FormatPositionText(0.0001), QString::fromLatin1(c.text)) << c.master;
    }
}

TEST_F(CalculationsTest, LoadedValuesThatWouldDivideByZeroAreRefused)
{
    std::unique_ptr<TubeDBItem> tube = SampleTube();
    tube->Sizes[1].d = 0;
    EXPECT_EQ(ErrorOf([&] { tube->CheckValues(); }), QString::fromUtf8("refused Acélcső \"közepes\": DN20: d = 0"));
    std::unique_ptr<ValveDBItem> valve = SampleValve(ValveThermostatic, 0, QString());
    valve->Sizes[0].OpenedValue = 0;
    EXPECT_TRUE(ErrorOf([&] { valve->CheckValues(); }).startsWith(QStringLiteral("refused Szelep T: DN15: kvs")));
    valve = SampleValve(ValveNormal, 0, QString());
    valve->Sizes[0].Positions[1].Value = -1;
    EXPECT_TRUE(ErrorOf([&] { valve->CheckValues(); }).contains(QStringLiteral(": 2: kv = -1")));
    valve = SampleValve(ValveVolumeControl, ValveFlagVolumeControl, QStringLiteral("-"));
    std::swap(valve->Sizes[0].Positions[0], valve->Sizes[0].Positions[2]);
    EXPECT_FALSE(ErrorOf([&] { valve->CheckValues(); }).isEmpty());
    std::unique_ptr<RadiatorDBItem> radiator = SampleRadiator(true);
    radiator->DTOrigin = 0;
    EXPECT_TRUE(ErrorOf([&] { radiator->CheckValues(); }).startsWith(QStringLiteral("refused Lapradiátor: DTOrigin")));
    // A stored item with such a value does not load either.
    tube = SampleTube();
    tube->Store(Store());
    tube->Sizes[0].d = -1;
    Store().FindItem(tube->Type, tube->Name());
    MyMemoryStream body;
    tube->WriteStream(body);
    PutRecord(tube->Type, tube->Name(), body.Data());
    TubeDBItem back(tube->Name(), QString());
    EXPECT_TRUE(ErrorOf([&] { back.Load(); }).startsWith(QStringLiteral("refused")));
}

TEST_F(CalculationsTest, RadiatorOutputsFollowTheEN442Law)
{
    RadiatorDBItem r(QStringLiteral("R"), QString());
    struct Dt {
        qint16 log;
        float origin, tf, tr, ti, ratio;
    };
    // LMTD 75/65/20 = 10/ln(55/45) = 49.83 K; 90/70/20 = 20/ln(70/50) = 59.44 K.
    for (const Dt &c : {Dt{1, 60, 90, 70, 20, 1.0f}, Dt{0, 60, 90, 70, 20, 1.0f}, Dt{0, 50, 75, 65, 20, 1.0f},
                        Dt{1, 50, 75, 65, 20, 49.83f / 50}, Dt{1, 50, 90, 70, 20, 59.44f / 50}}) {
        r.DTLog = c.log;
        r.DTOrigin = c.origin;
        EXPECT_NEAR(r.GetDT(c.tf, c.tr, c.ti), c.ratio, 1e-4) << c.tf << "/" << c.tr << " log " << c.log;
    }
    EXPECT_NEAR(10 / std::log(55.0 / 45.0), 49.83, 0.005);
    EXPECT_NEAR(20 / std::log(70.0 / 50.0), 59.44, 0.005);
    for (qint16 log : {0, 1}) {
        r.DTLog = log;
        EXPECT_EQ(ErrorOf([&] { r.GetDT(70, 70, 20); }), QStringLiteral("dt 70/70/20"));
    }
    {
        // The message shows the temperatures as the user writes numbers.
        const HungarianLocale hungarian;
        const struct {
            QString message;
            const char *expected;
        } messages[] = {
            {ErrorOf([&] { r.GetDT(70.5f, 70.5f, 20); }), "dt 70,5/70,5/20"},
            {ErrorOf([&] { FloorHeatDBItem::GetLogMeanDT(30, 30.25f, 20); }), "dt 30/30,25/20"},
        };
        for (const auto &m : messages)
            EXPECT_EQ(m.message, QString::fromLatin1(m.expected));
    }
    RadiatorSubType s;
    s.Power = 1000;
    s.Exponent = 1.3f;
    EXPECT_EQ(s.GetPower(0.5, 1.0), 406);

    // The size choice on outputs 500, 800 and 1200 W.
    RadiatorDBItem item(QStringLiteral("R"), QString());
    RadiatorMainType t;
    t.MainTypeName = Hun(QStringLiteral("M"));
    t.SubTypeCount = 3;
    item.MainTypes.push_back(t);
    for (float p : {500.0f, 800.0f, 1200.0f}) {
        RadiatorSubType size;
        size.Name = Hun(QString::number(p));
        size.Power = p;
        size.Exponent = 1.3f;
        item.SubTypes.push_back(size);
    }
    const RadiatorMainType &main = item.MainTypes[0];
    EXPECT_EQ(main.SelectSubTypeForPower(item, 1.0, -1, 700, 1.0, {false, false}), 1);
    EXPECT_EQ(main.SelectSubTypeForPower(item, 1.0, -1, 600, 1.0, {true, false}), 0);
    EXPECT_EQ(main.SelectSubTypeForPower(item, 1.0, -1, 2000, 1.0, {false, false}), 2);
    item.SubTypes[1].Current = 0;
    EXPECT_EQ(main.SelectSubTypeForPower(item, 1.0, -1, 700, 1.0, {false, true}), 2);
    EXPECT_EQ(item.ChooseSubTypeByPower(QStringLiteral("M"), 700, false, 1.0, 1.0), QStringLiteral("800"));
    QString name = QStringLiteral("1200");
    EXPECT_FALSE(item.GetNextBiggerSubType(name));
    EXPECT_TRUE(item.GetNextSmallerSubType(name));
    EXPECT_EQ(name, QStringLiteral("800"));
    item.SubTypes[2].Current = 1;
    EXPECT_EQ(item.SubTypes[2].PowerCellText(1.0, 700, 1.0), QStringLiteral("g:1200\nr:1200 W\n0x0x0"));
}

TEST_F(CalculationsTest, ThePowerTableAndTheSizeStepsOfARadiator)
{
    // Two heights of which only 600 has main types; depths 11 and 22;
    // lengths 400, 500, 600.
    std::unique_ptr<RadiatorDBItem> r = SampleRadiator(true);
    QStringList cells, rows, columns;
    r->FillPowerTable(cells, rows, columns, 1.0, 1.0, true, 700, 2, {false, false});
    EXPECT_EQ(rows, (QStringList{QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("600")}));
    EXPECT_EQ(columns, (QStringList{QStringLiteral("11"), QStringLiteral("22")}));
    // By size at height index 2 (none): every cell is empty.
    EXPECT_EQ(cells, QStringList(6, QStringLiteral(" \n-")));
    r->FillPowerTable(cells, rows, columns, 1.0, 1.0, false, 700, 0, {false, false});
    EXPECT_EQ(rows, (QStringList{QStringLiteral("300"), QStringLiteral("600")}));
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0], QStringLiteral(" \n-"));
    // Height 600, depth 11: no size reaches 700 W, so the biggest, 11/600/600
    // (600.5 W, current, within 20 % of the requirement).
    EXPECT_EQ(cells[2], QStringLiteral("g:11/600/600\n601 W\n600x600x60"));
    // Depth 22 reaches it with 22/600/400 (700.5 W); 22/600/500 is not current.
    EXPECT_EQ(cells[3], QStringLiteral("g:22/600/400\n701 W\n400x600x100"));
    int maximum = -1, position = -1;
    r->SetSubTypeUpDown(QStringLiteral("22/600/500"), maximum, position);
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(position, 1);
    r->SetSubTypeUpDown(QStringLiteral("none"), maximum, position);
    EXPECT_EQ(maximum, 0);
    EXPECT_EQ(position, 0);
}

TEST_F(CalculationsTest, MacrosExpandAfterTheCorrectionTableAndBothTableNamesAreRead)
{
    RadiatorDBItem r(QStringLiteral("R"), QStringLiteral("P"));
    r.DTOrigin = 50;
    r.DimensionCount = 2;
    r.DimensionLists[0].Dimensions.resize(1);
    r.DimensionLists[0].Dimensions[0].DimensionString = Hun(QStringLiteral("600"));
    r.DimensionLists[0].Dimensions[0].Value = 600;
    r.DimensionLists[0].Type = 2;
    r.DimensionLists[1].Type = 1;
    for (int v : {400, 500, 600, 700, 800, 900}) {
        OneRadiatorDimension d;
        d.DimensionString = Hun(QString::number(v));
        d.Value = qint16(v);
        r.DimensionLists[1].Dimensions.push_back(d);
    }
    RadiatorMainType t;
    t.MainTypeName = Hun(QStringLiteral("22"));
    t.Macro.From = 2;
    t.Macro.To = 5;
    t.Macro.Exceptions = QStringLiteral("3");
    t.Macro.NotCurrents = QStringLiteral("5");
    t.Macro.Name = Hun(QStringLiteral("PK {S}"));
    t.Macro.Power = 1000;
    t.Macro.Exponent = 1.3f;
    r.MainTypes.push_back(t);
    r.Corrections.Values = {1.0f, 1.0f, 1.1f};
    r.ExpandMacros();
    ASSERT_EQ(r.SubTypes.size(), 3u);
    EXPECT_EQ(r.SubTypes[0].Name.GetText(), QStringLiteral("PK 600"));
    EXPECT_EQ(r.SubTypes[0].Length, 600);
    EXPECT_EQ(r.SubTypes[0].Height, 600);
    EXPECT_NEAR(r.SubTypes[0].Power, 660, 1e-3);
    EXPECT_EQ(r.SubTypes[2].DimensionIndex, 5);
    EXPECT_EQ(r.SubTypes[2].Current, 0);

    // Through the store the table is read before the macro expands.
    r.Store(Store());
    RadiatorDBItem back(QStringLiteral("R"), QString());
    ASSERT_TRUE(back.Load());
    EXPECT_NEAR(back.SubTypes[0].Power, 660, 1e-3);
    EXPECT_EQ(back.SubTypes.size(), 3u);

    // The writer's PowerCorrections and the older CorrectionArray both read.
    const QString file = WriteXmlCatalogue(r, QStringLiteral("r.xml"));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray xml = in.readAll();
    in.close();
    EXPECT_TRUE(xml.contains("<PowerCorrections>"));
    xml.replace("PowerCorrections", "CorrectionArray");
    xml.replace("<Value Index=\"2\">1.1</Value>", "<Value Index=\"3\">1.3</Value>");
    WriteFile(QStringLiteral("r2.xml"), xml);
    Store().DeleteAll();
    ASSERT_TRUE(LoadCatalogueSources(Store(), {dir.filePath(QStringLiteral("r2.xml"))}).Ok());
    ASSERT_TRUE(back.Load());
    ASSERT_EQ(back.Corrections.Values.size(), 4u);
    EXPECT_NEAR(back.Corrections.Values[2], 1.15f, 1e-6);
    EXPECT_NEAR(back.SubTypes[0].Power, 1.15 * 600, 1e-2);

    // Two or three axes only, in every form.
    const QByteArray fourAxes = "\"KALVEND32RADIATOR\" 4\r\n2020 1 1\r\n\"P\"\r\n\"N\"\r\n\"\" \"DT\" 60 4\r\n\"END\"\r\n";
    const CatalogueLoadResult text = LoadCatalogueSources(Store(), {WriteFile(QStringLiteral("r.txt"), fourAxes)});
    ASSERT_EQ(text.Problems.size(), 1);
    EXPECT_TRUE(text.Problems[0].contains(QStringLiteral("T5 ")));
    PutRecord(DeviceDBType::Radiator, QStringLiteral("R1"), OldBody().Short(4).String("").Short(0).Float(60).Short(1).Bytes());
    RadiatorDBItem one(QStringLiteral("R1"), QString());
    EXPECT_TRUE(ErrorOf([&] { one.Load(); }).startsWith(QStringLiteral("refused")));
}

} // namespace
} // namespace devicedbtest
