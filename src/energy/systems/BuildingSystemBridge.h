/*
 * Adapts one owned energy item to the BuildingSystem interface, so that a building can work with
 * systems of different kinds through one type. The inline queries read the item's fields or call
 * its methods directly, while calculation, air volume, storage, XML and ID remapping are declared
 * here without a body. Two free functions turn the building's consumption sum from its stored
 * chunk into a record and back.
 */
#pragma once

#include "EnergyItem.h"

#include "model/buildings/BuildingSystem.h"

#include "storage/ProjectContext.h"

#include <memory>

// A building's energy system over the item of its kind: the building
// calculates, stores and copies it through its BuildingSystem handle.
class EnergyBuildingSystem : public BuildingSystem {
public:
    // The item must not be null, because the inline members dereference it without a test.
    // Ownership passes to this object.
    EnergyBuildingSystem(std::unique_ptr<TEnergyItem> item, const ProjectContext &context);

    // The reference is valid only as long as this system lives, since the item is destroyed with
    // it.
    TEnergyItem &Item() { return *m_item; }
    const TEnergyItem &Item() const { return *m_item; }

    qint16 Kind() const override { return m_item->Kind; }
    QString Name() const override { return m_item->Name; }
    QString MissingChoices() const override { return m_item->MissingChoicesText(); }
    qint16 RuleSetMode() const override { return m_item->Mode; }
    bool IsTakenOver() const override { return m_item->UsingFlag != 0; }
    // The unique_ptr member rules out plain copying, so a duplicate has to come from here, and the
    // caller owns it.
    std::unique_ptr<BuildingSystem> Clone() const override;
    BuildingStoredChunk Stored() const override;
    // Stays true even when MissingChoices has something to report; callers have to ask the two
    // separately.
    bool IsCalculable() const override { return true; }

    float GetSystemArea(float defaultArea) const override { return m_item->GetSystemArea(defaultArea); }
    void SetDefaultArea(float area) override { m_item->SetDefaultArea(area); }
    float GetArea() const override { return m_item->Area; }
    float GetAreaScaledValue(float defaultArea) const override { return m_item->GetAreaScaledValue(defaultArea); }
    QString GetPrimaryEnergyText(float defaultArea, bool detail) const override
    {
        return m_item->GetAreaFormulaText(defaultArea, detail);
    }
    // The per-area value times the item's own area: Sus 30 with Area 120 gives 3600.
    float GetWeightedValue() const override { return m_item->Sus * m_item->Area; }
    float GetSus() const override { return m_item->Sus; }
    qint16 GetServedKind() const override;

    BuildingAirShare PrepareAirVolume(float heatedArea, float volume, float insideTemperature,
                                      const EnergyBuilding &building, const ProjectContext &context) override;
    BuildingAirShare AirShare() const override;
    // Failure is told through ok, because the returned float has no value reserved for it.
    float CalculateForBuilding(const BuildingSystemRun &run, bool &ok) override;
    void AddConsumptionTo(BuildingStoredChunk &sum) const override;
    void AddFanAndDuctEnergy(float hours, double &fanEnergy, double &ductLoss) const override;
    float GetReferencePrimaryEnergy(float area) override;
    bool WriteXML(XmlNode &parent, const QString &suffix, const TProjektOptions *options) const override;
    std::optional<float> ServedRoomArea(qint32 roomID) const override;
    void RemapIDs(const std::map<qint32, qint32> &ids) override;
    void AssignSystemData(const BuildingSystem &source) override;

private:
    std::unique_ptr<TEnergyItem> m_item;
    ProjectContext m_context;
};

// The building's stored consumption sum as a record (empty: zero) and back.
TEnergyConsumption BuildingConsumptionOf(const BuildingStoredChunk &sum);
void StoreBuildingConsumption(BuildingStoredChunk &sum, const TEnergyConsumption &consumption);

// Installs the systems' reader and factory with the buildings and their list
// columns' services. Called when the kinds register.
void InstallBuildingSystemBridge();
