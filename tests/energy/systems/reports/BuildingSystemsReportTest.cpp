// A heating, a cooling, a ventilation and a lighting system of one small
// building under the 2023 rules: each gives its final energy per carrier,
// primary energy, CO2 and cost, and the systems' report renders the four
// blocks into RTF and a PDF that passes qpdf's check.

#include "support/ReportTestSupport.h"

#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
#include "energy/systems/reports/EnergySystemsReport.h"
#include "reports/RtfPrint.h"

#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "storage/ProjektOptions.h"
#include "support/FakeEnergyBuilding.h"

namespace {

// Factors of the 2023 rules the hand figures use: electricity f_nren 2.3,
// f_ren 0.3, CO2 0.455 kg/kWh; natural gas at the calorific factor 0.9 with
// f_nren 1.1 and CO2 0.297 kg/kWh.
constexpr double ElNren = 2.3, ElRen = 0.3, ElCO2 = 0.455;
constexpr double GasNren = 0.9 * 1.1, GasCO2 = 0.9 * 0.297;
// The project's prices (per kWh) and emission factors (g/kWh).
constexpr double ElPrice = 0.2, GasPrice = 0.03, ElGrams = 400, GasGrams = 200;

const QString ZoneName = QStringLiteral("Lakás");

TStokerItem UserGenerator(qint16 type, qint16 source, float ck, float qkv, const char *description)
{
    TStokerItem s;
    s.Type = type;
    s.UserDefined = 1;
    s.EnergySourceType = source;
    s.Ck = ck;
    s.qkv = qkv;
    s.CkDescription = QString::fromUtf8(description);
    return s;
}

class BuildingSystemsReportTest : public ReportTest {
protected:
    BuildingSystemsReportTest()
    {
        EnsureBuiltinLanguage(Languages());
        RegisterEnergySystemKinds();
        options.Energetic.EPBDCalculationNorm = 8;
        options.SetEnergySourcePrice(EnergySource::Electric, float(ElPrice));
        options.SetEnergySourcePrice(2, float(GasPrice));
        options.SetEnergySourceCO2Factor(EnergySource::Electric, float(ElGrams));
        options.SetEnergySourceCO2Factor(2, float(GasGrams));
        building.ZoneAreas[{1, ZoneName}] = {100, 300};
    }

    ProjectContext Context() const { return ProjectContext{nullptr, &options, nullptr}; }

    template <typename Item> void LinkToZone(Item &item) const
    {
        item.Mode = 1;
        item.UseZones = TZoneAreaClass::LinkedZones;
        item.Zones = {{1, ZoneName, 0}};
    }

    TProjektOptions options;
    FakeEnergyBuilding building;
    QTemporaryDir dir;
};

// The figures one system must give: final energy of its carriers (kWh/a),
// and the specific totals of its consumption table (kWh/m2a, kg/m2a), the
// cost and the CO2 emission at the project's factors.
struct Expected {
    double Gas;
    double Electric;
};

void CheckFigures(const TEnergyItem &item, const Expected &e, const TProjektOptions &options)
{
    SCOPED_TRACE(item.Name.toStdString());
    const TEnergyConsumption &c = item.EnergyConsumptions;
    EXPECT_NEAR(c.Values[2], e.Gas, 0.01);
    EXPECT_NEAR(c.Values[EnergySource::Electric], e.Electric, 0.01);
    EXPECT_NEAR(c.GetTotal(0), (e.Electric * ElNren + e.Gas * GasNren) / 100, 1e-3);
    EXPECT_NEAR(c.GetTotal(1), e.Electric * ElRen / 100, 1e-4);
    EXPECT_NEAR(c.GetTotal(2), (e.Electric * ElCO2 + e.Gas * GasCO2) / 100, 1e-3);
    EXPECT_NEAR(c.GetCost(&options), e.Gas * GasPrice + e.Electric * ElPrice, 0.01);
    EXPECT_NEAR(c.GetCO2Emission(&options), e.Gas * GasGrams + e.Electric * ElGrams, 5);
}

} // namespace

TEST_F(BuildingSystemsReportTest, FourSystemsGiveTheirFiguresAndRenderTheirBlocks)
{
    // Heating: q_f 80 kWh/m2a, regulation 1.1, distribution 5, storage 3,
    // auxiliary 0.5 + 0.2 + 0.3 kWh/m2a, one gas boiler with C_k 1.1 on
    // 100 m2: need 100 (80 x 1.1 + 5 + 3) = 9600 kWh, gas 10560 kWh,
    // electricity 100 kWh.
    THeatingEnergyItem heating{Context()};
    LinkToZone(heating);
    heating.SystemType = 4;
    heating.RegValue = 1.1f;
    heating.UserFlags = THeatingEnergyItem::UserQfv | THeatingEnergyItem::UserQft | THeatingEnergyItem::UserEfsz;
    heating.qfv = 5, heating.qft = 3, heating.Eft = 0.2f, heating.Efsz = 0.5f;
    heating.Stokers = {UserGenerator(TStokerItem::Heating, 2, 1.1f, 0.3f, "Kondenzációs kazán")};
    ASSERT_TRUE(heating.CalculateForBuilding(80, 250, building, &options));
    EXPECT_FLOAT_EQ(heating.Area, 100);
    CheckFigures(heating, {10560, 100}, options);

    // Cooling: net 10000 kWh, e_szab 1.1, c_H 1.2, e_száll 1.05, an
    // electric cooler with C_k 0.3: 13860 kWh x 0.3 = 4158 kWh electricity.
    TCoolingEnergyItem cooling{Context()};
    LinkToZone(cooling);
    cooling.NettoEnergy = 10000;
    cooling.WorkingHours = 1000;
    cooling.UserFlags = TCoolingEnergyItem::UserEszab | TCoolingEnergyItem::UserCH;
    cooling.eszab = 1.1f, cooling.cH = 1.2f, cooling.eszall = 1.05f;
    cooling.Stokers = {UserGenerator(TStokerItem::Cooler, EnergySource::Electric, 0.3f, 0, "Split klíma")};
    ASSERT_TRUE(cooling.CalculateForBuilding(250, building));
    EXPECT_FLOAT_EQ(cooling.Area, 100);
    CheckFigures(cooling, {0, 4158}, options);

    // Ventilation: 0.5 1/h of the zone's 300 m3 = 150 m3/h; fans 150 x 200 Pa
    // / 3600 / 0.5 x 4000 h / 1000 = 66.667 kWh; air heating 2000 kWh with
    // 10 % control loss through a gas heater with C_k 1.1: 2420 kWh gas;
    // the heater's auxiliary 0.438 kWh/m2a x 4000 / 8760 x 100 m2 = 20 kWh.
    TAiringEnergyItem airing{Context()};
    LinkToZone(airing);
    airing.RecuperationFlags = TAiringEnergyItem::AirHeating;
    airing.HeatedAirTemp = 20;
    airing.AirChangeFactLT = 0.5f;
    airing.dpVent = 200;
    airing.VentEfficiency = 50;
    airing.UserFlags = TAiringEnergyItem::UserFsz;
    airing.fsz = 10;
    airing.Heaters = {UserGenerator(TStokerItem::AiringHeater, 2, 1.1f, 0.438f, "Léghevítő")};
    airing.PrepareAirVolume(100, 300, 20, building);
    EXPECT_FLOAT_EQ(airing.AirVolumeLTBase, 150);
    ASSERT_TRUE(airing.CalculateForZone(2000, 0, 0x0fff, 4000, 0, 0, 100, 100, 0, &options));
    EXPECT_NEAR(airing.VentEnergy, 66.667, 1e-3);
    CheckFigures(airing, {2420, 66.667 + 20}, options);

    // Lighting: 200 lx / (100 lm/W x 0.5) x (2000 h + 500 h) / 1000
    // = 10 kWh/m2a on 100 m2 = 1000 kWh.
    TLightingEnergyItem lighting{Context()};
    LinkToZone(lighting);
    lighting.MV = 200, lighting.FH = 100, lighting.EtaVil = 0.5f;
    lighting.tnappal = 2000, lighting.tejjel = 500;
    lighting.CalculateForBuilding(0, 250, building);
    EXPECT_FLOAT_EQ(lighting.Area, 100);
    // Its specific figure is 10 kWh/m2a at electricity's primary factor 2.5.
    EXPECT_NEAR(lighting.SpecificPrimerEnergy, 25, 1e-4);
    CheckFigures(lighting, {0, 1000}, options);

    // The systems' report through the frame: each block's title and a
    // figure of its own.
    const std::vector<const TEnergyItem *> items{&heating, &cooling, &airing, &lighting};
    CurrentPrintSettings().ReportTitle = QStringLiteral("Épületgépészeti rendszerek");
    TEnergySystemsReport rtfReport(items, {20, 20, 15, 20});
    const QString text = RTFToPlainText(rtfReport.RtfDocument(nullptr));
    // Each block in turn: its title, its carrier's final energy and its
    // non-renewable specific primary energy as worked out above.
    const struct {
        const char *title;
        const char *finalEnergy;
        double nren;
    } blocks[] = {
        {"IDS_HEATINGENERGYSYSTEMTITLE", "10560", (100 * ElNren + 10560 * GasNren) / 100},
        {"IDS_COOLINGENERGYSYSTEMTITLE", "4158", 4158 * ElNren / 100},
        {"IDS_AIRINGENERGYSYSTEMTITLE", "2420", (86.667 * ElNren + 2420 * GasNren) / 100},
        {"IDS_LIGHTINGENERGYSYSTEMTITLE", "1000", 1000 * ElNren / 100},
    };
    qsizetype at = 0;
    for (const auto &block : blocks) {
        const QString title = Tr(QString::fromLatin1(block.title));
        ASSERT_FALSE(title.isEmpty()) << block.title;
        at = text.indexOf(title, at);
        ASSERT_GE(at, 0) << block.title << "\n" << text.toStdString();
        const qsizetype figure = text.indexOf(QString::fromLatin1(block.finalEnergy) + QStringLiteral("kWh/a"), at);
        EXPECT_GT(figure, at) << block.finalEnergy;
        // The document is Hungarian: the decimal comma.
        at = text.indexOf(QStringLiteral("=") + QString::number(block.nren, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) +
                              QStringLiteral("kWh/m²a"),
                          at);
        EXPECT_GT(at, 0) << block.title << ": " << block.nren;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Wvent = ")) && text.contains(QStringLiteral("= 66,667 kWh/a")));
    EXPECT_TRUE(text.contains(QStringLiteral("Léghevítő")));
    // The middle dot and the degree sign come out as characters, not as
    // the escapes the renderer does not read.
    EXPECT_TRUE(text.contains(QStringLiteral("Wvent = VLT·")));
    EXPECT_TRUE(text.contains(QStringLiteral("20,0°C")));
    EXPECT_FALSE(text.contains(QStringLiteral("'b7")) || text.contains(QStringLiteral("'b0")));

    const QString file = dir.filePath(QStringLiteral("building-systems.pdf"));
    TEnergySystemsReport pdfReport(items, {20, 20, 15, 20});
    ASSERT_TRUE(pdfReport.ExportPDFToFile(nullptr, file)) << pdfReport.PdfError().toStdString();
    EXPECT_GE(pdfReport.PagesRendered(), 1);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    QByteArray out;
    int code = -1;
    if (!Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &out, &code))
        GTEST_SKIP() << "qpdf is not installed";
    EXPECT_EQ(code, 0) << out.constData();
}
