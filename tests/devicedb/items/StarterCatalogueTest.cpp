// The starter catalogue that a fresh installation's device database holds:
// it loads without a problem, and its water agrees with IAPWS.

#include "ItemsTestSupport.h"

#include "devicedb/items/ItemCaches.h"

#include <cmath>

namespace devicedbtest {
namespace {

class StarterCatalogueTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        const CatalogueLoadResult r =
            LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
        ASSERT_TRUE(r.Skipped.isEmpty());
        items = r.Items;
    }
    int items = 0;
};

TEST_F(StarterCatalogueTest, WaterFollowsIAPWSWithinItsInterpolation)
{
    EXPECT_EQ(items, 27); // with the floor heating, the tank series, the fittings, the insulations, ten glycol
    // mixtures, two multilayer pipe series, three presettable valves and the radiator records
    MediumDBItem *water = MediumCache().Get(QString::fromUtf8("Víz"));
    ASSERT_NE(water, nullptr);
    // IAPWS-IF97 at atmospheric pressure (saturated liquid at 100 °C); the
    // catalogue's points hold 0.3 MPa, 0.1 kg/m³ denser at 0 °C.
    EXPECT_NEAR(water->GetProperties(0).Density, 999.84, 0.15);
    EXPECT_NEAR(water->GetProperties(100).Density, 958.35, 0.15);
    // Between its points, against the 5 K steps of the same IAPWS table at
    // 0.3 MPa: density, viscosity (IAPWS 2008) and specific heat (the table's
    // kJ/(kg K) as the J/(kg K) the network works in).
    struct Point {
        double t, rho, nu, cp;
    };
    for (const Point &p : {Point{5, 1000.0646, 1.517790e-06, 4.20409}, Point{45, 990.3098, 6.016369e-07, 4.17829},
                           Point{75, 974.9447, 3.871775e-07, 4.19111}, Point{95, 961.9869, 3.088851e-07, 4.21012}}) {
        const MediumProperties m = water->GetProperties(p.t);
        EXPECT_NEAR(m.Density, p.rho, 0.02) << p.t;
        EXPECT_NEAR(m.KinematicViscosity, p.nu, p.nu * 0.002) << p.t;
        EXPECT_NEAR(m.SpecificHeat, p.cp * 1000, 2.0) << p.t;
    }
}

TEST_F(StarterCatalogueTest, PipesValvesAndRadiatorsAreUsable)
{
    TubeDBItem *steel = TubeCache().Get(QString::fromUtf8("Acélcső EN 10255 közepes"));
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(steel->GetOuterDiameterMM(QStringLiteral("DN20")), 26);
    EXPECT_NEAR(steel->GetSubType(QStringLiteral("DN20"))->d, 21.7, 1e-4);
    EXPECT_EQ(steel->GetFullName(QStringLiteral("DN20")), QString::fromUtf8("Acélcső DN20"));
    // 0.5 m³/h of water at 70 °C in DN20.
    const double q = 0.5 / 3600;
    const double r = steel->GetPressureGradient(QStringLiteral("DN20"), q, 977.8, 4.13e-7);
    EXPECT_GT(r, 100);
    EXPECT_LT(r, 250);
    EXPECT_EQ(steel->SelectSizeForFlow(q, 977.8, 4.13e-7, 0, 100, 0, 0, 0), QStringLiteral("DN25"));

    ValveDBItem *ball = ValveCache().Get(QString::fromUtf8("Gömbcsap, teljes átömlésű"));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->CheckUsingMode(0), 4);
    // zeta 0.075 at 1 m/s in DN20: 0.075 * 1000 / 2 = 37.5 Pa.
    const double v1 = 0.02 * 0.02 * M_PI / 4;
    EXPECT_EQ(ball->GetPressureLoss(4, QStringLiteral("DN20"), v1, 1000, QString()), 38);

    RadiatorDBItem *panel = RadiatorCache().Get(QString::fromUtf8("Lapradiátor acél"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->SubTypes.size(), 36u);
    const int at = panel->FindSubType(QStringLiteral("11/600/1000"));
    ASSERT_GE(at, 0);
    const float ratio = panel->GetDT(75, 65, 20);
    EXPECT_NEAR(ratio, 1.0, 1e-4);
    EXPECT_EQ(panel->GetSubTypeValue(at, ratio, 1.0), 979);
    qint16 length = 0, height = 0, width = 0;
    panel->GetSubTypeDimensions(at, length, height, width);
    EXPECT_EQ(length, 1000);
    EXPECT_EQ(height, 600);
    // At 55/45/20 the same size gives 979 (29.72/49.83)^1.2721.
    const double low = 979 * std::pow(10 / std::log(35.0 / 25.0) / (10 / std::log(55.0 / 45.0)), 1.2721);
    EXPECT_NEAR(panel->GetSubTypeValue(at, panel->GetDT(55, 45, 20), 1.0), low, 1.0);
    // The room's 1500 W at 75/65/20 with the smallest sufficient 22/300.
    const RadiatorMainType *m22 = panel->FindMainType(QStringLiteral("22/300"));
    ASSERT_NE(m22, nullptr);
    const int chosen = m22->SelectSubTypeForPower(*panel, ratio, -1, 1500, 1.0, {false, false});
    EXPECT_EQ(panel->SubTypes[size_t(chosen)].Name.GetText(), QStringLiteral("22/300/1600"));
}

// The shared radiator table gives three panel types, 11, 12 and 22: each of
// the catalogue's two radiator families (the generic sizes per metre and the
// table's own records) offers all three at 300 mm, as the radiator dialog's
// type list shows them.
TEST_F(StarterCatalogueTest, EachRadiatorFamilyOffersTheThreePanelTypesOfTheTable)
{
    for (const char *family : {"Lapradiátor acél", "Lapradiátor acél, egyedi méretek"}) {
        RadiatorDBItem *item = RadiatorCache().Get(QString::fromUtf8(family));
        ASSERT_NE(item, nullptr) << family;
        const QStringList types = item->MainTypeNames();
        for (const char *type : {"11/300", "12/300", "22/300"}) {
            EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << family << ": " << type;
            const RadiatorMainType *main = item->FindMainType(QString::fromLatin1(type));
            ASSERT_NE(main, nullptr) << family << ": " << type;
            EXPECT_GT(main->SubTypeCount, 0) << family << ": " << type;
        }
    }
}

TEST_F(StarterCatalogueTest, PipesCarryTheirVelocityLimitAndMultilayerSizes)
{
    // The heating table of the catalogue: DN10 to DN65 0.7 m/s, DN80 to DN125
    // 1.2 m/s, DN150 and up 2.0 m/s; a size below DN10 has none.
    struct Limit {
        const char *tube, *size;
        float v;
    };
    for (const Limit &l : {Limit{"Acélcső EN 10255 közepes", "DN20", 0.7f}, Limit{"Acélcső EN 10255 közepes", "DN65", 0.7f},
                           Limit{"Acélcső EN 10255 közepes", "DN80", 1.2f}, Limit{"PE-X cső SDR 11", "160x14,6", 2.0f},
                           Limit{"Rézcső EN 1057", "12x1", 0.7f}, Limit{"Rézcső EN 1057", "10x1", 0.0f},
                           Limit{"Többrétegű cső PE-RT/Al/PE-RT", "63x4,5", 0.7f}}) {
        TubeDBItem *tube = TubeCache().Get(QString::fromUtf8(l.tube));
        ASSERT_NE(tube, nullptr) << l.tube;
        EXPECT_FLOAT_EQ(tube->GetSpeedLimit(QString::fromUtf8(l.size)), l.v) << l.tube << ' ' << l.size;
    }
    TubeDBItem *ml = TubeCache().Get(QString::fromUtf8("Többrétegű cső PE-RT/Al/PE-RT"));
    ASSERT_NE(ml, nullptr);
    ASSERT_EQ(ml->Sizes.size(), 7u);
    const TubeSubType *s16 = ml->GetSubType(QStringLiteral("16x2"));
    ASSERT_NE(s16, nullptr);
    EXPECT_FLOAT_EQ(s16->d, 12);
    EXPECT_EQ(ml->GetOuterDiameterMM(QStringLiteral("16x2")), 16);
    EXPECT_FLOAT_EQ(s16->e, 0.007f);
    // The thicker-walled series has its own 16 and 20 mm walls and the shared larger sizes.
    TubeDBItem *mlb = TubeCache().Get(QString::fromUtf8("Többrétegű cső PE-RT/Al/PE-RT, vastagabb falú"));
    ASSERT_NE(mlb, nullptr);
    ASSERT_NE(mlb->GetSubType(QStringLiteral("16x2,25")), nullptr);
    EXPECT_FLOAT_EQ(mlb->GetSubType(QStringLiteral("16x2,25"))->d, 11.5f);
    EXPECT_NE(mlb->GetSubType(QStringLiteral("75x4,7")), nullptr);
    EXPECT_EQ(mlb->GetSubType(QStringLiteral("16x2")), nullptr);
}

TEST_F(StarterCatalogueTest, PresettableValvesListTheirKvPerPosition)
{
    struct Case {
        const char *valve, *size;
        qint16 type;
        size_t positions;
        const char *first;
        float firstKv;
        const char *last;
        float lastKv, kvs;
    };
    for (const Case &c : {Case{"Termosztatikus szelep, előbeállítható", "DN15", ValveThermostaticPreset, 8, "1",
                               0.049f, "8", 0.67f, 0.86f},
                          Case{"Visszatérő csavarzat, szabályozható", "DN20", ValveNormal, 6, "0", 0.09f, "4", 1.31f,
                               1.31f},
                          Case{"Beszabályozó szelep, kettős szabályozású", "DN10", ValveNormal, 7, "1", 0.09f, "4",
                               1.47f, 1.47f},
                          Case{"Beszabályozó szelep, kettős szabályozású", "DN50", ValveNormal, 8, "0,5", 2.56f, "4",
                               33.0f, 33.0f}}) {
        ValveDBItem *valve = ValveCache().Get(QString::fromUtf8(c.valve));
        ASSERT_NE(valve, nullptr) << c.valve;
        EXPECT_EQ(valve->Type_, c.type) << c.valve;
        EXPECT_EQ(valve->ResistMode, ResistKv) << c.valve;
        const int at = valve->FindSubType(QString::fromUtf8(c.size));
        ASSERT_GE(at, 0) << c.valve << ' ' << c.size;
        const ValveSubType *size = valve->GetSubType(at);
        ASSERT_EQ(size->Positions.size(), c.positions) << c.valve << ' ' << c.size;
        EXPECT_EQ(size->Positions.front().PositionString.GetText(), QString::fromUtf8(c.first));
        EXPECT_FLOAT_EQ(size->Positions.front().Value, c.firstKv);
        EXPECT_EQ(size->Positions.back().PositionString.GetText(), QString::fromUtf8(c.last));
        EXPECT_FLOAT_EQ(size->Positions.back().Value, c.lastKv);
        EXPECT_FLOAT_EQ(size->OpenedValue, c.kvs);
        // The presetting search walks from the most throttling to the most open.
        for (size_t i = 1; i < size->Positions.size(); ++i)
            EXPECT_GT(size->Positions[i].Value, size->Positions[i - 1].Value) << c.valve << ' ' << i;
    }
}

// Which valves each kind of network element is offered (the usage bits of
// the catalogue): radiators and floor-heating circuits the presettable
// radiator valve and the return lockshield, which a manifold carries for
// each circuit too; sections and consumers the ball valve and the balancing
// valve.
TEST_F(StarterCatalogueTest, EachElementKindIsOfferedTheValvesOfItsUse)
{
    const QString trv = QString::fromUtf8("Termosztatikus szelep, előbeállítható");
    const QString lockshield = QString::fromUtf8("Visszatérő csavarzat, szabályozható");
    const QString ball = QString::fromUtf8("Gömbcsap, teljes átömlésű");
    const QString balancing = QString::fromUtf8("Beszabályozó szelep, kettős szabályozású");
    struct Case {
        const char *kind;
        quint16 mask;
        QStringList offered;
    };
    for (const Case &c : {Case{"radiator", 1, {trv, lockshield}}, Case{"floor-heating circuit", 4, {trv, lockshield}},
                          Case{"pipe section", 16, {ball, balancing}}, Case{"consumer", 32, {ball, balancing}}}) {
        QStringList offered;
        for (const QString &name : {trv, lockshield, ball, balancing}) {
            ValveDBItem *valve = ValveCache().Get(name);
            ASSERT_NE(valve, nullptr) << qPrintable(name);
            if (valve->UsageBits & c.mask)
                offered << name;
        }
        EXPECT_EQ(offered, c.offered) << c.kind;
    }
}

// The presetting takes the position whose pressure loss lies nearest the
// loss to take up, for the thermostatic and the balancing valve alike; it
// is not the nearest kv. By hand, at 0.05 m³/h and 1000 kg/m³ the loss is
// (0.05/kv)² 100000 Pa: the TRV's settings 3 and 4 (kv 0.15, 0.265) lose
// 11111 and 3560 Pa, the balancing valve DN10's 1,5 and 2 turns (kv 0.137,
// 0.26) 13320 and 3698 Pa.
TEST_F(StarterCatalogueTest, PresettingTakesThePositionOfTheNearestLoss)
{
    struct Case {
        const char *valve;
        int mode;
        double required; // Pa
        const char *position;
    };
    // kv 0.19 needed: 6925 Pa, 3365 from setting 4 and 4186 from setting 3.
    // kv 0.159 needed: 9889 Pa, nearer 13320 than 3698: the smaller kv.
    // kv 0.18 needed: 7716 Pa, nearer 3698 than 13320: the larger kv,
    // although 0.137 is the nearer kv.
    for (const Case &c : {Case{"Termosztatikus szelep, előbeállítható", 2, 6925, "4"},
                          Case{"Beszabályozó szelep, kettős szabályozású", 0, 9889, "1,5"},
                          Case{"Beszabályozó szelep, kettős szabályozású", 0, 7716, "2"}}) {
        ValveDBItem *valve = ValveCache().Get(QString::fromUtf8(c.valve));
        ASSERT_NE(valve, nullptr) << c.valve;
        double loss = -1;
        int status = -1;
        const QString size = valve->FindSubType(QStringLiteral("DN10")) >= 0 ? QStringLiteral("DN10") : QString();
        ASSERT_FALSE(size.isEmpty()) << c.valve;
        EXPECT_EQ(valve->GetPresetting(c.required, c.mode, size, 0.05 / 3600, 1000, loss, status),
                  QString::fromUtf8(c.position))
            << c.valve << ' ' << c.required;
        // The valve loses what its chosen position loses at that flow,
        // (V / kv)² bar, not the loss required of it.
        const ValveSubType *s = valve->GetSubType(valve->FindSubType(size));
        ASSERT_NE(s, nullptr);
        const double kv = s->GetPositionValue(QString::fromUtf8(c.position));
        ASSERT_GT(kv, 0) << c.valve;
        EXPECT_EQ(loss, std::floor(std::pow(0.05 / kv, 2) * 100000 + 0.5)) << c.valve;
        EXPECT_EQ(status, PresetFound) << c.valve;
    }
}

TEST_F(StarterCatalogueTest, EveryRadiatorRecordButTheWrongOneIsASize)
{
    RadiatorDBItem *records = RadiatorCache().Get(QString::fromUtf8("Lapradiátor acél, egyedi méretek"));
    ASSERT_NE(records, nullptr);
    // Sixteen records less the wrong one, and five of them repeat another record's size.
    ASSERT_EQ(records->SubTypes.size(), 10u);
    const float ratio = records->GetDT(75, 65, 20);
    struct Size {
        const char *name;
        int power; // W at 75/65/20
        qint16 length;
    };
    // 1276 W: the record given per piece (the per-metre one gives 1267 W);
    // 603 W at 75/65/24 and 318 W at 55/45/18 brought to 75/65/20 with the
    // records' own exponents; 979 W the 600 mm record.
    for (const Size &s : {Size{"11/300/2300", 1276, 2300}, Size{"22/300/700", 671, 700},
                          Size{"11/300/1000", 551, 1000}, Size{"11/600/1000", 979, 1000}}) {
        const int at = records->FindSubType(QString::fromUtf8(s.name));
        ASSERT_GE(at, 0) << s.name;
        EXPECT_EQ(records->GetSubTypeValue(at, ratio, 1.0), s.power) << s.name;
        qint16 length = 0, height = 0, width = 0;
        records->GetSubTypeDimensions(at, length, height, width);
        EXPECT_EQ(length, s.length) << s.name;
    }
}

// The outputs per metre of one panel type and height agree with each other
// and with their named public record (AixLib's panel-radiator records, the
// catalogue's note names them), brought to 75/65/20 °C by EN 442 with the
// record's own exponent: 11/300 Radiator_Bedroom 551 W/m at 75/65/20,
// 12/300 Radiator_Kitchen 720 W/m at 75/65/20, 22/300 Radiator_Bathroom
// 861 W/m at 75/65/24 (958.5 W/m at 75/65/20), 11/600 Panel11_L1000_H600
// 979 W for 1 m at 75/65/20. The family of the records' own lengths agrees
// with them within 1 % (its 11/300/2300 is the record given per piece,
// 1276 W, 0.7 % above the per-metre record's 1267 W).
TEST_F(StarterCatalogueTest, RadiatorOutputsPerMetreAgreeWithEachOtherAndTheirRecords)
{
    const auto lmtd = [](double f, double r, double i) { return (f - r) / std::log((f - i) / (r - i)); };
    struct Record {
        const char *type;
        double perMetre;
        double exponent;
    };
    const Record records[] = {{"11/300", 551, 1.2196},
                              {"12/300", 720, 1.2731},
                              {"22/300", 861 * std::pow(lmtd(75, 65, 20) / lmtd(75, 65, 24), 1.2776), 1.2776},
                              {"11/600", 979, 1.2721}};
    const auto check = [&](const char *family, double tolerance) {
        SCOPED_TRACE(family);
        RadiatorDBItem *item = RadiatorCache().Get(QString::fromUtf8(family));
        ASSERT_NE(item, nullptr);
        const float ratio = item->GetDT(75, 65, 20);
        int sizes = 0;
        for (const Record &r : records) {
            const RadiatorMainType *main = item->FindMainType(QString::fromLatin1(r.type));
            ASSERT_NE(main, nullptr) << r.type;
            for (int i = main->FirstSubType; i < main->FirstSubType + main->SubTypeCount; ++i) {
                const RadiatorSubType &size = item->SubTypes[size_t(i)];
                ASSERT_GT(size.Length, 0) << r.type;
                const double metres = size.Length / 1000.0;
                // The catalogue gives whole watts.
                EXPECT_NEAR(item->GetSubTypeValue(i, ratio, 1.0) / metres, r.perMetre,
                            r.perMetre * tolerance + 0.5 / metres)
                    << qPrintable(size.Name.GetText());
                EXPECT_NEAR(size.Exponent, r.exponent, 1e-4) << qPrintable(size.Name.GetText());
                ++sizes;
            }
        }
        EXPECT_EQ(sizes, int(item->SubTypes.size()));
    };
    check("Lapradiátor acél", 1e-4);
    check("Lapradiátor acél, egyedi méretek", 0.01);
}

} // namespace
} // namespace devicedbtest
