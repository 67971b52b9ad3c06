#pragma once

// A building's energy systems set up for the rule sets before 2023 as their
// dialogs take them there: each system's calculation mode switched to the
// earlier rules, and the one choice only those rules ask for made, the
// heating's regulation loss (row 3 of its list, q f,h = 3.3 kWh/m2a, the
// regulation of a two-pipe radiator system with thermostatic valves). The
// sample's other rows (its distribution's first row, no store, the hot
// water at the taps, the typed generators and pump) are rows of both rule
// sets. Header only: the tests of several folders use it.

#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "model/buildings/Building.h"

inline void SetSystemsToOlderRules(Building &building)
{
    for (BuildingSystemList &list : building.Systems)
        for (qsizetype i = 0; i < list.size(); ++i) {
            auto *system = dynamic_cast<EnergyBuildingSystem *>(&list[i]);
            if (!system)
                continue;
            TEnergyItem &item = system->Item();
            item.Mode = 0;
            if (auto *heating = dynamic_cast<THeatingEnergyItem *>(&item))
                heating->qfhType = 2;
        }
}
