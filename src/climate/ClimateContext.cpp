/*
 * Loads the climate calculators and design days on first use, keeps them for the run and connects
 * them to the climate hooks. The file paths must be set before the first Sun(), TestSun() or
 * EnergyProfit(), because a loaded object is kept and a later path change does not reload it.
 */
#include "ClimateContext.h"

#include "ClimateReports.h"

#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "storage/MeteorologyData.h"

void ClimateContext::Report(const QString &error)
{
    WriteDebugLog(error, QStringLiteral("ENISO52010error"));
    // One flag serves all loads: if archive and design days both fail, both errors reach the log
    // but only the first opens a message box.
    if (!m_errorReported) {
        m_errorReported = true;
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_CLIMATELOADERROR")) + error,
                       MB_ICONSTOP | MB_OK);
    }
}

std::unique_ptr<ENISO52010> ClimateContext::Load()
{
    auto sun = std::make_unique<ENISO52010>(ArchiveFile, EntryName);
    if (!sun->LoadError().isEmpty())
        Report(sun->LoadError());
    // Returned even after a failed load, so the caller's pointer is set and the load is not tried
    // again.
    return sun;
}

TEnergyProfit &ClimateContext::EnergyProfit()
{
    if (!m_energyProfit) {
        m_energyProfit = std::make_unique<TEnergyProfit>();
        m_energyProfit->LoadFile(DesignDaysFile);
        if (!m_energyProfit->LoadError().isEmpty())
            Report(m_energyProfit->LoadError());
    }
    return *m_energyProfit;
}

ENISO52010 &ClimateContext::Sun()
{
    if (!m_sun)
        m_sun = Load();
    return *m_sun;
}

ENISO52010 &ClimateContext::TestSun()
{
    if (!m_testSun)
        m_testSun = Load();
    return *m_testSun;
}

// Calculators are emptied in place, so references from Sun() stay valid; one not yet loaded is
// left unloaded.
void ClimateContext::Reset()
{
    Orientations.Clear();
    if (m_sun)
        m_sun->Clear();
    if (m_testSun)
        m_testSun->Clear();
}

void ClimateContext::ResetAll()
{
    Reset();
    PVGISResults.clear();
    CollectorSeries.clear();
    CollectorResults.clear();
}

ClimateContext &ProgramClimate()
{
    return Program().Slot<ClimateContext>();
}

void InstallBuiltinClimate(const QString &climateFolder)
{
    ClimateContext &climate = ProgramClimate();
    // "climate" and "climate/" both lead to "climate/TNM_Met.zip".
    const QString folder = climateFolder.endsWith(QLatin1Char('/')) ? climateFolder : climateFolder + QLatin1Char('/');
    climate.ArchiveFile = folder + QStringLiteral("TNM_Met.zip");
    climate.DesignDaysFile = folder + QStringLiteral("Budapest.xml");
    climate.PVGISService = PVGISServiceSettings::FromRegistry();
    RegisterClimateReportTemplates();
    climate.Sun();
    climate.EnergyProfit();
    // Starts from the current hooks so that those not replaced here survive.
    ClimateHooks hooks = CurrentClimateHooks();
    hooks.ClearENISO52010 = [] { ProgramClimate().Reset(); };
    hooks.ClearEPBDSun = [] { ProgramClimate().Orientations.Clear(); };
    hooks.BuiltinCompassCorrections = [](int month, int day, std::array<float, 12> &corrections) {
        const TEnergyProfit &profit = ProgramClimate().EnergyProfit();
        if (!profit.HasData())
            return false;
        TMeteorologyData record;
        profit.GetDayData(month, day, record, false);
        corrections = record.CompassCorrection;
        return true;
    };
    SetClimateHooks(std::move(hooks));
}
