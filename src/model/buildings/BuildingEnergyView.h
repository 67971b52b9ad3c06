#pragma once

#include "Building.h"
#include "EnergyBuilding.h"

// A building as its energy systems see it. It reads the building's fields
// and the rooms of its last collection; the building must outlive it.
class BuildingEnergyView : public EnergyBuilding {
public:
    // The project, when given, holds the parts whose systems the remaining
    // area of a kind leaves out.
    BuildingEnergyView(const Building &building, const TProjektOptions *options, TDataModuleForm *project = nullptr)
        : m_building(building), m_options(options), m_project(project)
    {
    }

    float GetHeatedArea() const override { return m_building.GetHeatedArea(); }
    float GetSpecificValue() const override { return m_building.GetSpecificValue(); }
    float QHMV() const override { return m_building.QHMV; }
    float CoolingDays() const override { return m_building.CoolingDays; }
    float CoolingNettoEnergy() const override { return m_building.CoolingNettoEnergy; }
    float GetCategoryLimitValue() const override;
    float LightingPower() const override { return m_building.LightingPower; }
    float GetVolume() const override { return m_building.TotalVolume(); }
    float GetRoomTemperature() const override { return m_building.tAverage; }
    float GetHeatingSeasonHours() const override { return m_building.HeatingHours; }
    float SumPartSystemArea(qint16 kind, int position) const override;
    // The energy dialogs' area picker edits the links against this building
    // (the building dialog's working copy).
    void SetZoneSource(Building *building) { m_zoneSource = building; }
    Building *ZoneSource() const override { return m_zoneSource; }
    bool HasReferenceFlag(ReferenceFlag flag) const override;
    qint16 CoolingRefSEER() const override { return m_building.RefBuilding2023.CoolingSEERType; }
    bool FindZone(qint32 buildingID, const QString &name, float &area, float &volume) const override;
    bool FindRoom(qint32 roomID, float &area, float &volume) const override;
    bool ZoneContainsRoom(qint32 buildingID, const QString &name, qint32 roomID) const override;
    bool CheckSystemLimit(float airChangeLT, float airChangeInf, QString &text) const override;
    bool GetBivalenceInput(float &insideTemp, float &startTemp, float &minPower, float &maxPower) const override
    {
        const Building::BivalenceInput in = m_building.GetBivalenceInput();
        insideTemp = in.InsideTemp;
        startTemp = in.StartTemp;
        minPower = in.MinPower;
        maxPower = in.MaxPower;
        return true;
    }

private:
    const Building &m_building;
    const TProjektOptions *m_options;
    Building *m_zoneSource = nullptr;
    TDataModuleForm *m_project;
};
