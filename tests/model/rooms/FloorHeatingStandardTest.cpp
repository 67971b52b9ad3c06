// The starter catalogue's floor heating against EN 1264-2 Annex A: the
// output of room fields at the standard's spacings, coverings and medium
// temperatures, with the standard's characteristic worked out here from its
// own coefficients, apart from the catalogue.

#include "RoomTestSupport.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/FloorHeatingDBItem.h"
#include "model/rooms/FloorHeatingField.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"

#include "core/HungarianLocale.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

const char *const StarterSystem = "Padlófűtés EN 1264 A típus";

// EN 1264-2 Annex A, type A: q = B a_B a_T^m_T a_u^m_u a_D^m_D dT_H with
// B 6.7 W/m²K, 45 mm of screed at 1.2 W/mK above the pipe (m_u = 0) and a
// PE-X pipe of 17 mm (m_D = 250 (0.017 - 0.020)); Table A.1 (a_T) and
// Table A.3 (a_D) at R 0, 0.05, 0.10 and 0.15 m²K/W, linear in R between
// them; above 375 mm q = q(375 mm) 0.375 / T.
double TableValue(const double (&row)[4], double r)
{
    const double columns[4] = {0, 0.05, 0.10, 0.15};
    for (int k = 1; k < 4; ++k)
        if (r <= columns[k] + 1e-12)
            return row[k - 1] + (r - columns[k - 1]) / (columns[k] - columns[k - 1]) * (row[k] - row[k - 1]);
    return row[3];
}

double StandardKH(int spacing, double r)
{
    static const double aT[4] = {1.23, 1.188, 1.156, 1.134};
    struct Row {
        int T;
        double aD[4];
    };
    static const Row rows[] = {{50, {1.013, 1.013, 1.012, 1.011}},  {75, {1.021, 1.019, 1.016, 1.014}},
                               {100, {1.029, 1.025, 1.022, 1.018}}, {150, {1.040, 1.034, 1.029, 1.024}},
                               {200, {1.046, 1.040, 1.035, 1.030}}, {225, {1.049, 1.043, 1.038, 1.033}},
                               {300, {1.053, 1.049, 1.044, 1.039}}, {375, {1.056, 1.051, 1.046, 1.042}}};
    const int t = std::min(spacing, 375);
    const Row *row = std::find_if(std::begin(rows), std::end(rows), [t](const Row &x) { return x.T == t; });
    if (row == std::end(rows))
        return NAN;
    const double aB = (1 / 10.8 + 0.045 / 1.0) / (1 / 10.8 + 0.045 / 1.2 + r);
    const double kH = 6.7 * aB * std::pow(TableValue(aT, r), 1 - t / 75.0) *
                      std::pow(TableValue(row->aD, r), 250 * (0.017 - 0.020));
    return spacing > 375 ? kH * 375.0 / spacing : kH;
}

double LogMean(double tf, double tb, double ti)
{
    return (tf - tb) / std::log((tf - ti) / (tb - ti));
}

class FloorHeatingStandardTest : public RoomTest {
protected:
    void SetUp() override
    {
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        const CatalogueLoadResult r = LoadCatalogueSources(
            *Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
        ASSERT_TRUE(r.Ok()) << qPrintable(r.Problems.join(QLatin1Char('\n')));
    }

    // The heating output per m² of a 1 m² field of the starter system at a
    // room temperature of 20 °C.
    static float FieldOutput(int spacing, float r, float tf, float tb)
    {
        FloorHeatingField f;
        f.Type = QString::fromUtf8(StarterSystem);
        f.R = r;
        f.Distance = qint16(spacing);
        f.A = 1;
        f.Heating.ForwardTemperature = tf;
        f.Heating.BackwardTemperature = tb;
        f.CheckType(20, 26);
        return f.Heating.q;
    }

    QTemporaryDir dir;
};

TEST_F(FloorHeatingStandardTest, FieldsGiveTheStandardsOutputWithinOnePercent)
{
    struct Covering {
        const char *Name;
        float R;
    };
    const Covering coverings[] = {{"tile", 0.01f}, {"parquet", 0.05f}, {"carpet", 0.15f}};
    const std::pair<float, float> media[] = {{45, 35}, {40, 30}, {35, 28}};
    double worst = 0;
    std::printf("  T [mm]  covering  R      tf/tb   program  EN 1264-2  [W/m2]\n");
    for (int spacing : {100, 150, 200, 300})
        for (const Covering &c : coverings)
            for (const auto &[tf, tb] : media) {
                const double standard = StandardKH(spacing, c.R) * LogMean(tf, tb, 20);
                const double program = FieldOutput(spacing, c.R, tf, tb);
                const double deviation = program / standard - 1;
                worst = std::max(worst, std::fabs(deviation));
                std::printf("  %4d    %-8s  %.2f   %.0f/%.0f   %6.1f   %6.1f   %+.2f %%\n", spacing, c.Name,
                            double(c.R), double(tf), double(tb), program, standard, deviation * 100);
                EXPECT_NEAR(deviation, 0, 0.01) << spacing << " mm, " << c.Name << ", " << tf << "/" << tb;
            }
    std::printf("  worst deviation %.2f %%\n", worst * 100);
}

// Between the catalogue's coverings the output is interpolated linearly in
// R; the standard's characteristic is convex in R, most near R 0.
TEST_F(FloorHeatingStandardTest, EveryCoveringUpToTheStandardsLastKeepsWithinOnePercent)
{
    double worst = 0;
    for (int spacing : {50, 75, 100, 150, 200, 225, 300, 375, 400, 450})
        for (int step = 0; step <= 60; ++step) {
            const float r = float(step * 0.0025);
            const double standard = StandardKH(spacing, r) * LogMean(40, 30, 20);
            const double deviation = FieldOutput(spacing, r, 40, 30) / standard - 1;
            worst = std::max(worst, std::fabs(deviation));
            EXPECT_NEAR(deviation, 0, 0.01) << spacing << " mm, R " << r;
        }
    std::printf("  worst deviation over R 0 to 0.15, every 0.0025 m²K/W: %.2f %%\n", worst * 100);
}

// A covering or spacing the system gives no data for is refused, with
// what the system gives data for, in each language; the field keeps its
// outputs.
TEST_F(FloorHeatingStandardTest, ACoveringOrSpacingTheSystemHasNoDataForIsRefusedWithItsRange)
{
    const char *const spacings = "50, 75, 100, 125, 150, 175, 200, 225, 250, 300, 350, 375, 400, 450";
    struct Case {
        const char *File;
        const char *Language;
        float R;
        qint16 Distance;
        QString Refusal;
    };
    const Case cases[] = {
        {"Magyar.xml", "Magyar", 0.2f, 150,
         QString::fromUtf8("0,2 m²K/W hővezetési ellenállású burkolattal a mező nem számítható: a rendszer "
                           "0–0,15 m²K/W burkolatellenállásra és %1 mm osztásra ad adatot.")
             .arg(QLatin1String(spacings))},
        {"Magyar.xml", "Magyar", 0.1f, 120,
         QString::fromUtf8("120 mm-es csőosztással a mező nem számítható: a rendszer 0–0,15 m²K/W "
                           "burkolatellenállásra és %1 mm osztásra ad adatot.")
             .arg(QLatin1String(spacings))},
        {"English.xml", "English", 0.16f, 150,
         QString::fromUtf8("A field with a covering of 0.16 m²K/W cannot be computed: the system gives data for "
                           "covering resistances of 0–0.15 m²K/W and pipe spacings of %1 mm.")
             .arg(QLatin1String(spacings))},
    };
    const QLocale before;
    for (const Case &c : cases) {
        // Numbers as the language writes them.
        std::optional<HungarianLocale> hungarian;
        if (QLatin1String(c.File) == QLatin1String("Magyar.xml"))
            hungarian.emplace();
        else
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ASSERT_TRUE(SelectShippedLanguage(QLatin1String(c.File), QLatin1String(c.Language)));

        FloorHeatingField f;
        f.Type = QString::fromUtf8(StarterSystem);
        f.R = c.R;
        f.Distance = c.Distance;
        f.A = 10;
        f.Oversidek = 1;
        f.Heating.ForwardTemperature = 40;
        f.Heating.BackwardTemperature = 30;
        f.Heating.OversideTemperature = 10;
        f.Heating.Power = 555;
        f.Heating.OversidePower = 44;
        EXPECT_EQ(f.ComputeFault(), c.Refusal) << c.File;
        try {
            f.CheckType(20, 26);
            ADD_FAILURE() << c.File << " " << c.R << " " << c.Distance << " was computed";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), c.Refusal);
        }
        EXPECT_EQ(f.Heating.Power, 555.0f);
        EXPECT_EQ(f.Heating.OversidePower, 44.0f);
        bool tooHot = false;
        EXPECT_THROW(f.GetHeatingSpecificOutput(20, 40, 30, tooHot), Exception);
        hungarian.reset();
        QLocale::setDefault(before);
    }
    // At the ends of the range, within its 1 %, the field is computed.
    FloorHeatingField edge;
    edge.Type = QString::fromUtf8(StarterSystem);
    edge.Distance = 450;
    edge.A = 1;
    edge.Heating.ForwardTemperature = 40;
    edge.Heating.BackwardTemperature = 30;
    for (float r : {0.0f, 0.1515f}) {
        edge.R = r;
        EXPECT_TRUE(edge.ComputeFault().isEmpty()) << r;
        EXPECT_NO_THROW(edge.CheckType(20, 26)) << r;
        EXPECT_GT(edge.Heating.q, 0) << r;
    }
}

} // namespace
