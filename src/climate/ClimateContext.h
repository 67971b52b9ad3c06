#pragma once

#include "ENISO52010.h"
#include "Collector.h"
#include "CollectorMetData.h"
#include "EPBDSun.h"
#include "PVGIS.h"
#include "EnergyProfit.h"

#include <QString>

#include <memory>

// What the climate and solar calculations keep for the whole run: the
// EN ISO 52010-1 calculator of the main window with its plane caches, the
// boundary dialog's second one, and the caches of the later calculations.
// The program state holds one (ProgramClimate()); calculations get it, or
// the part of it they use, as an argument, so tests start with a fresh one.
class ClimateContext {
public:
    // The archive the calculators load: bin/climate/TNM_Met.zip beside the
    // program.
    QString ArchiveFile;
    QString EntryName = QStringLiteral("TNM_Met.xml");
    // The built-in design days: bin/climate/Budapest.xml.
    QString DesignDaysFile;

    // The main calculator, loaded on first use (the program loads it at
    // start-up). A load failure is reported once, through the prompt
    // service; the calculator then answers "not computable".
    ENISO52010 &Sun();
    // The second calculator (the boundary dialog's test), loaded on first use.
    ENISO52010 &TestSun();
    bool SunLoaded() const { return m_sun != nullptr; }
    // The built-in design days, loaded on first use; a failure is reported
    // once and leaves the list empty (the gains are then not computable).
    TEnergyProfit &EnergyProfit();
    // The radiation sums by window orientation of the certificate rules.
    EPBDSun Orientations;
    // The web service and what it answered in this run.
    PVGISServiceSettings PVGISService;
    PVGISResultCache PVGISResults;
    CollectorSeriesCache CollectorSeries;
    std::vector<TCollector> CollectorResults;
    CollectorCaches Collectors() { return {CollectorSeries, CollectorResults}; }

    // Empties the climate caches (planes, coverings, results, orientations);
    // the loaded climate stays. The web answers stay too: they depend on
    // nothing the project options change.
    void Reset();
    // Everything back to a fresh start, web answers included.
    void ResetAll();

private:
    std::unique_ptr<ENISO52010> Load();
    void Report(const QString &error);

    std::unique_ptr<ENISO52010> m_sun;
    std::unique_ptr<ENISO52010> m_testSun;
    std::unique_ptr<TEnergyProfit> m_energyProfit;
    bool m_errorReported = false;
};

// The running program's climate context, held in the program state.
ClimateContext &ProgramClimate();

// Start-up: names the climate files of a folder (TNM_Met.zip, Budapest.xml),
// loads them (reporting a failure once), lets the project options' climate
// changes clear the caches, and gives user climate days without compass
// corrections the built-in ones.
void InstallBuiltinClimate(const QString &climateFolder);
