#pragma once

#include "energy/zones/CalcZone.h"

#include <map>
#include <memory>

class Building;
class ENISO52010;
class TAiringEnergyItem;
class TProjektOptions;

// The building's ventilation systems as the calculation zones use them:
// their supply factors and air change, and the booking of the air heating or
// cooling they cover, over the program's climate calculator (null: the
// systems book nothing).
class TUnitAiringSystems : public TZoneSystemSource {
public:
    TUnitAiringSystems(const Building &building, const ENISO52010 *calculator, const TProjektOptions *options)
        : m_building(building), m_calculator(calculator), m_options(options)
    {
    }
    ~TUnitAiringSystems() override;

    TZoneAiringSystem *FindAiring(qint16 systemIndex, int variant,
                                  const AlterSystemChoice *alternative) const override;

private:
    const Building &m_building;
    const ENISO52010 *m_calculator;
    const TProjektOptions *m_options;
    mutable std::map<const TAiringEnergyItem *, std::unique_ptr<TZoneAiringSystem>> m_systems;
};
