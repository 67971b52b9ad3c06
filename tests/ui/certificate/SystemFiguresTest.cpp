// One figure for a system's non-renewable primary energy in every window
// that shows it: the optimiser's system library, the unit dialog, the
// production dialog and the certificate calculate the sample's boiler, its
// hot water and a photovoltaic system of 1240 kWh/a (a PVGIS yield) the same
// way for the same building and rule set.

#include "SampleProjectFixture.h"

#include "core/ParseValue.h"
#include "energy/certificate/ETZone.h"
#include "energy/certificate/UnitSystems.h"
#include "energy/reports/CertificateReportMaker.h"
#include "energy/reports/ETZoneReport.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/SolarEnergyItem.h"
#include "model/buildings/BuildingEnergyView.h"
#include "model/buildings/BuildingsTable.h"
#include "reports/Report.h"
#include "storage/ProjektData.h"
#include "ui/certificate/ETZoneForm.h"
#include "ui/energy/SolarEnergyForm.h"
#include "ui/optimiser/EPBDOptimiserForm.h"

#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>

#include <array>

namespace {

constexpr float PVYield = 1240; // kWh/a

class SystemFiguresTest : public SampleProjectFixture {
protected:
    // The photovoltaic system with its yield as a PVGIS reply gives it,
    // beside the sample's two systems, under the rules of the options.
    TSolarEnergyItem &AddPhotovoltaic()
    {
        auto item = std::make_unique<TSolarEnergyItem>(Context());
        item->Name = QStringLiteral("Napelem");
        item->Flags = TSolarEnergyItem::InSums | TSolarEnergyItem::Photovoltaic;
        if (item->Mode == 0) {
            // The older rules: a gain of final energy with its carrier.
            item->Flags |= TSolarEnergyItem::Calculated;
            item->EnergySourceType = EnergySource::Electric;
        }
        item->PVGIS.EnergyProduction = PVYield;
        item->OriginalEnergy = PVYield;
        TSolarEnergyItem &ref = *item;
        house->Systems[0].append(std::make_unique<EnergyBuildingSystem>(std::move(item), Context()));
        return ref;
    }

    // The optimiser's library: each of the building's systems copied there,
    // its "E nren,fajl" cell as the library list shows it.
    std::vector<double> LibraryFigures()
    {
        std::vector<double> figures;
        TEPBDOptimiserForm form(nullptr, *house, Context());
        Named<QPushButton>(form, "NextButton")->click();
        EXPECT_EQ(form.CurrentPage(), TEPBDOptimiserForm::SystemsPage);
        auto *systems = Named<QTreeWidget>(form, "SystemsList");
        auto *library = Named<QTreeWidget>(form, "SystemsDBList");
        int column = -1;
        for (int c = 0; c < library->columnCount(); ++c)
            if (library->headerItem()->text(c).contains(QStringLiteral("fajl")))
                column = c;
        EXPECT_GE(column, 0);
        for (int r = 0; r < systems->topLevelItemCount(); ++r) {
            systems->setCurrentItem(systems->topLevelItem(r));
            Named<QPushButton>(form, "CopyToLibraryButton")->click();
            QTreeWidgetItem *added = library->topLevelItem(library->topLevelItemCount() - 1);
            figures.push_back(added && column >= 0 ? ParseValue(added->text(column)) : -1e9);
        }
        return figures;
    }

    // The unit dialog's calculation: each system's figure in its systems
    // list (checked against the row it shows).
    std::vector<double> UnitDialogFigures()
    {
        std::vector<double> figures;
        TETZone unit = *ETZoneRecord(*house, 0);
        BuildingsTable table(Context());
        TETZoneForm form(nullptr, *house, &table, unit, Context(), nullptr);
        Named<QPushButton>(form, "CalcButton")->click();
        auto *list = Named<QTreeWidget>(form, "SystemsList");
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QTreeWidgetItem *row = list->topLevelItem(r);
            const TEnergyItem *system = UnitSystemAt(*house, row->data(0, Qt::UserRole).toInt(), 0);
            EXPECT_NE(system, nullptr);
            if (!system)
                continue;
            const double figure = system->EnergyConsumptions.GetTotal(0);
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << row->text(c);
            const QString shown =
                QString::number(figure, 'f', 2).replace(QLatin1Char('.'), QLocale().decimalPoint());
            EXPECT_TRUE(cells.contains(shown)) << cells.join(QLatin1Char('|')).toStdString() << " " << shown.toStdString();
            figures.push_back(figure);
        }
        return figures;
    }

    // The certificate: the unit calculated as the certificate calculates it,
    // each kind's energy per the unit's area as its systems' table gives it.
    std::array<float, 6> CertificateFigures()
    {
        TProjektData data;
        BuildingsTable table(Context());
        CertificateReportRequest request;
        request.WorkBuilding = house.get();
        request.Buildings = &table;
        request.SelectedStructures = BoundingStructures(*house, *project, &options);
        request.Container = project.get();
        request.Unit = ETZoneRecord(*house, 0);
        request.ProjektData = &data;
        const std::unique_ptr<TBReport> made = MakeCertificateReport(request);
        auto *report = dynamic_cast<TETZoneReport *>(made.get());
        EXPECT_NE(report, nullptr);
        if (!report)
            return {};
        // The document written opens the report, which calculates the unit.
        EXPECT_FALSE(report->RtfDocument(nullptr).isEmpty());
        std::array<float, 6> actual = report->SystemsPrimaryEnergy(0);
        const float area = house->GetHeatedArea();
        for (float &value : actual)
            value /= area;
        return actual;
    }

    // The production dialog's summary for the system.
    double ProductionDialogFigure(TSolarEnergyItem &item)
    {
        TSolarEnergyItem copy = item;
        const BuildingEnergyView view(*house, &options, project.get());
        TSolarEnergyForm form(nullptr, view, house->GetHeatedArea(), copy, -1, Context());
        QString text = Named<QLabel>(form, "SpecificPrimerEnergy")->text();
        // Two decimals, as the unit shows it, and the unit written out.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[-\u2212]?\\d+[.,]\\d\\d kWh/m²a$")).match(text).hasMatch())
            << text.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[-\u2212]?\\d+[.,]\\d\\d kWh/m²a$"))
                        .match(Named<QLabel>(form, "Sus")->text())
                        .hasMatch())
            << Named<QLabel>(form, "Sus")->text().toStdString();
        text.remove(QStringLiteral(" kWh/m²a"));
        EXPECT_FALSE(text.isEmpty());
        return ParseValue(text);
    }
};

} // namespace

// Under the 2023 rules: the boiler 68.04, the hot water 26.91 and the PV
// -1240 kWh/a x 2.3 / 102 m2 = -27.96 kWh/m2a in the library, the unit
// dialog, the certificate and (for the PV) the production dialog. The
// library listed the boiler at its whole-building figure (83.98) and the
// production dialog the PV at 0.
TEST_F(SystemFiguresTest, EveryWindowShowsTheSameFigureUnderThe2023Rules)
{
    ASSERT_TRUE(OpenSample());
    ASSERT_GE(options.Energetic.EPBDCalculationNorm, 8);
    TSolarEnergyItem &pv = AddPhotovoltaic();
    ASSERT_EQ(pv.Mode, 1);
    ASSERT_TRUE(house->Calculate(Context(), true, true));
    ASSERT_FLOAT_EQ(house->GetHeatedArea(), 102);

    const std::vector<double> unit = UnitDialogFigures();
    ASSERT_EQ(unit.size(), 3u);
    EXPECT_NEAR(unit[0], 68.04, 0.01);
    EXPECT_NEAR(unit[1], 26.91, 0.01);
    EXPECT_NEAR(unit[2], -PVYield * 2.3 / 102, 0.01);

    const std::vector<double> library = LibraryFigures();
    ASSERT_EQ(library.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(library[i], unit[i], 0.006) << i;

    const std::array<float, 6> certificate = CertificateFigures();
    EXPECT_NEAR(certificate[0], unit[0], 0.01);
    EXPECT_NEAR(certificate[1], unit[1], 0.01);
    EXPECT_NEAR(certificate[5], unit[2], 0.01);

    EXPECT_NEAR(ProductionDialogFigure(pv), unit[2], 0.006);
}

// Under the older rules there is no unit: the library and the production
// dialog show the PV's figure of the building's own calculation, a gain of
// the yield at the electricity's factor of those rules over 102 m2.
TEST_F(SystemFiguresTest, TheLibraryAndTheProductionDialogAgreeUnderTheOlderRules)
{
    options.Energetic.EPBDCalculationNorm = 5;
    ASSERT_TRUE(OpenSample());
    TSolarEnergyItem &pv = AddPhotovoltaic();
    ASSERT_EQ(pv.Mode, 0);
    ASSERT_TRUE(house->Calculate(Context(), true, true));
    const float factor = GetPrimaryEnergyFactor(EnergySource::Electric, 5, 0);
    ASSERT_GT(factor, 0);
    const double expected = -PVYield * factor / house->GetHeatedArea();
    EXPECT_NEAR(pv.SpecificPrimerEnergy, expected, 0.005);

    const std::vector<double> library = LibraryFigures();
    ASSERT_EQ(library.size(), 3u);
    EXPECT_NEAR(library[2], expected, 0.006);
    // The sample's boiler and hot water keep the figures their building
    // calculation gives them.
    for (int i = 0; i < 2; ++i) {
        const TEnergyItem *system = UnitSystemAt(*house, i, 0);
        ASSERT_NE(system, nullptr);
        EXPECT_NEAR(library[size_t(i)], system->SpecificNonRenewablePrimaryEnergy(), 0.006) << i;
    }
    EXPECT_NEAR(ProductionDialogFigure(pv), expected, 0.006);
}
