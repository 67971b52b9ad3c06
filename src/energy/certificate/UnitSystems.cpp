/*
 * Finds a building's system by position and hands out its energy item, and passes an item's fields
 * to the test that decides on its part in the sum.
 */
#include "UnitSystems.h"

#include "energy/systems/BuildingSystemBridge.h"
#include "model/buildings/Building.h"

TEnergyItem *UnitSystemAt(const Building &building, int position, int variant, qint32 *ownerID,
                          const AlterSystemChoice *alternative)
{
    qint32 owner = NoID;
    BuildingSystem *system = building.GetSystem(qint16(position), variant, &owner, nullptr, alternative);
    // Written even when the result is null; an owner still at NoID stands for the building itself.
    if (ownerID)
        *ownerID = owner == NoID ? building.GetID() : owner;
    auto *energy = dynamic_cast<EnergyBuildingSystem *>(system);
    return energy ? &energy->Item() : nullptr;
}

std::optional<SystemSumGap> UnitSystemLeftOut(const TEnergyItem &system, const TProjektOptions *options)
{
    return SystemLeftOutOfSum(system.Kind, system.Name, system.Mode, system.MissingChoicesText(), options);
}
