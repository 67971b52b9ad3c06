#pragma once

#include "AirCanal.h"
#include "EnergyItem.h"
#include "SoilCollector.h"
#include "StokerItem.h"

#include <QList>
#include <QStringList>

#include <array>

class ENISO52010;

// What a ventilation report takes from the printing options and the
// project: whether the renewable-energy calculation is documented, and the
// options for the norm's factors (null: norm 0).
struct TAiringReportSettings {
    bool BuildingRenewable = true;
    const TProjektOptions *Options = nullptr;
};

// What the monthly steps of the 2023 rules read and change of a calculation
// zone: its kind, indoor temperature and the open (not yet covered) monthly
// needs of its actual and reference variants. The zone implements it; tests
// hand in a small fake.
class TAiringCalcZone {
public:
    virtual ~TAiringCalcZone();
    enum Kind { HeatingZone = 0, CoolingZone = 1 };
    virtual int ZoneKind() const = 0;
    virtual float IndoorTemperature() const = 0;
    // The month's need less what is already covered, kWh.
    virtual float OpenNeed(int month) const = 0;
    virtual float OpenRefNeed(int month) const = 0;
    // Adds q (kWh) to the covered part of the month of the actual variant.
    virtual void Cover(int month, float q) = 0;
    // Adds q (kWh) to the yearly covered sums of the actual and reference
    // variants.
    virtual void AddYearCovered(float actual, float reference) = 0;
};

// The mechanical ventilation (air handling) system (kind 7): air flows, heat
// recovery, air heating, air cooling, frost-protection or soil-collector
// preheating, its air heaters and coolers, ducts, fans and the loss from
// inexact matching of output and demand.
class TAiringEnergyItem : public TEnergyItem {
public:
    enum UserFlag : qint16 { UserFsz = 1 };
    enum RecuperationFlag : qint16 {
        HeatRecovery = 1,
        AirHeating = 2,
        SoilCollectorPreheating = 4,
        FrostPreheating = 8,
        ElectricFrostPreheating = 16,
        AirCooling = 32,
    };
    enum WorkingSeason : qint16 { HeatingSeason = 1, CoolingSeason = 2, TransitionSeason = 4 };
    // The loss-function family of the matching loss.
    static constexpr int FszFamily = 12;

    explicit TAiringEnergyItem(const ProjectContext &context);
    TAiringEnergyItem(const TAiringEnergyItem &source);
    TAiringEnergyItem &operator=(const TAiringEnergyItem &source);

    qint16 UserFlags = 0;
    QList<TStokerItem> Heaters;
    QList<TStokerItem> Coolers;
    QList<TAirCanal> AirCanals;
    qint16 fszType = -1;
    QString fszDescription;
    float fsz = 0; // %
    float dpVent = 0; // Pa
    float VentEfficiency = 50; // %
    qint16 VentWorkingMode = 0;
    float VentWorkingTimeValue = 0;
    float VentEnergy = 0; // kWh/a
    float OtherEnergy = 0; // kWh/a
    float AirCanalHeatingLosses = 0; // kWh/a
    float AirCanalCoolingLosses = 0; // kWh/a
    float AirChangeFactLT = 0.5f; // 1/h
    float AirChangeFactInf = 0.5f; // 1/h
    qint16 AirVolumeLTBaseGived = 0;
    qint16 RecuperationFlags = 0;
    float RecuperUsingRate = 0;
    float RecuperEfficiency = 70; // %
    float HeatedAirTemp = 20; // °C
    float CooledAirTemp = 26; // °C
    float AirHeatingUsingRate = 0;
    float Volume = 0; // m3
    float AirVolumeInf = 0; // m3/h
    float AirVolumeLTBase = 0;
    float AirVolumeInfAvg = 0;
    float AirVolumeLTAvg = 0;
    float AirVolumeHeatLoss = 0;
    float AirVolumeDesign = 0;
    float SupplyAirRoomLoad = 0; // W
    float AirHeatingLoad = 0; // W (7/2006), kWh/a (2023)
    float Z = 0; // h/a
    qint16 WorkingSeasons = HeatingSeason;
    float RecircledAirVolume = 0; // m3/h
    float AirCoolingLoad = 0; // kWh/a
    float FrostProtectionEnergy = 0; // kWh/a
    float RecuperatedHeat = 0; // kWh/a
    float RefRecuperatedHeat = 0; // kWh/a
    TSoilCollector SoilCollector;

    void SetAirData(float airChangeFactLT, float airChangeFactInf, qint16 recuperationFlags, float recuperUsingRate,
                    float recuperEfficiency, float heatedAirTemp, float airHeatingUsingRate);

    bool WriteStream(MyMemoryStream &stream) const override;
    bool ReadStream(MyMemoryStream &stream, qint16 version, qint16 form) override;
    bool HasData() const override;
    void SetReferenceSystem(const EnergyBuilding &building) override;
    void WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options = nullptr) const override;
    bool HasDisallowedFuel(const EnergyBuilding &building, TPrintfStringStream &warnings) const override;
    std::vector<TSystemChoiceGap> MissingChoices() const override;
    // Whether the system heats the air, and whether it then lacks its
    // regulation loss (f LT,sz neither typed nor chosen).
    bool Heats() const;
    bool LacksRegulationLoss() const;
    // The 2023 calculation gives the consumption record only.
    GivenFigures SpecificFiguresGiven() const override { return {Mode == 0, Mode == 0}; }
    void ClearGeneratorResults() override
    {
        for (TStokerItem &s : Heaters)
            s.QFinal = 0;
        for (TStokerItem &s : Coolers)
            s.QFinal = 0;
    }
    bool ReadXML(XmlPullParser &parser) override;
    bool ReadXMLNode(const XmlNode &node) override;
    void Assign(const TEnergyItem &source) override;
    // The report with a room temperature of 20 °C and the default settings.
    void WriteReport(TPrintfStringStream &stream, const QString &heading, qint16 &section,
                     const TEnergyReportOptions &options) const override;
    // The report with the building's room temperature (°C) and the settings.
    void WriteAiringReport(TPrintfStringStream &stream, const QString &subtitle, float roomTemperature,
                           const TAiringReportSettings &settings) const;

    // The time shares of the mechanical ventilation, of heat recovery and of
    // air heating.
    float GetMechanicalShare() const;
    float GetRecoveryShare() const;
    float GetHeatingShare() const;
    float RecoveryEfficiency() const { return RecuperEfficiency / 100; }

    // Calculation. The options give the norm and the energy-source table,
    // the climate the monthly data; null: norm 0, no climate data.
    void PrepareAirVolume(float heatedArea, float volume, float roomTemperature, const EnergyBuilding &building);
    bool PrepareOperation(float seasonHours, float defaultArea, const EnergyBuilding &building,
                          const TProjektOptions *options = nullptr, const ENISO52010 *climate = nullptr);
    // The texts of the warnings after PrepareOperation: fan hours above a
    // year; under the 2023 rules air-change rates below the building's
    // minimum unless the program options turned that warning off (the
    // caller shows it with its turn-off box).
    QStringList CheckOperation(const EnergyBuilding &building) const;
    bool CalculateForZone(float airHeatingEnergy, float airCoolingEnergy, qint16 heatingMonths, float heatingHours,
                          float coolingHours, float transitionHours, float systemArea, float area, float frostAirFlow,
                          const TProjektOptions *options = nullptr, const ENISO52010 *climate = nullptr);
    // False when the heater (or, in 2023 with air cooling, cooler) shares do
    // not add up to 1.
    bool CalculateEnergy(qint16 months, float heatingHours, float coolingHours, float frostAirFlow,
                         const TProjektOptions *options = nullptr, const ENISO52010 *climate = nullptr);
    float GetFanHours(float seasonHours) const;
    float GetFanPower() const; // W
    void GetMonthlySupplyFactors(float roomTemperature, bool withRecovery, float factors[12], float &airChange,
                                 const ENISO52010 *climate, const TProjektOptions *options = nullptr);
    // One system's monthly air heating or cooling of a zone; airEnergy is
    // the zone's link record of this system (kWh/a).
    void CalculateZoneMonths(TAiringCalcZone &zone, const float monthShares[12], float zoneVolume, float systemVolume,
                             float &airEnergy, const ENISO52010 *climate, const TProjektOptions *options = nullptr);
    bool AddReferenceValues(float seasonHours, float &auxiliaryEnergy, float &ductLosses) const;

    // The loss tables the chosen rows need but no published source gives.
    QStringList MissingLossTables() const;

private:
    void CheckRanges();
    void ReadHeader(MyMemoryStream &stream, bool flat, qint16 version);
    void ReadEkmChunk(MyMemoryStream &stream);
};

// Registers TAiringEnergyItem with the energy-item factory and its report
// templates with the string table.
void RegisterAiringEnergyItem();
void RegisterAiringReportTemplates();
