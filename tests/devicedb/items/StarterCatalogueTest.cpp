// The starter catalogue that a fresh installation's device database holds:
// it loads without a problem, and its water agrees with IAPWS.

#include "ItemsTestSupport.h"

#include "devicedb/items/ItemCaches.h"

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
    EXPECT_EQ(items, 11); // with the floor heating, the tank series, the fittings and the insulations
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

} // namespace
} // namespace devicedbtest
