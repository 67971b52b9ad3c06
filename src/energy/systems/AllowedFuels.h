#pragma once

#include <QString>

#include <array>

// Which energy sources a generator type may burn. The lists are numbers, so
// they live in a language-neutral data file (resources/energy/
// EnergySystemLists.xml), never in a translated text: a result must not change
// with the document language. Each list is fuel families separated by ";",
// each a family name, ":" and generator-type numbers separated by ",".
struct TAllowedFuelLists {
    QString Boyler;      // heating generators and ventilation heaters (kinds 1, 3, 4)
    QString WaterBoyler; // hot-water generators (kind 2)
    QString Cooler;      // coolers (kind 5)
};

// The lists of a data file; raises Exception (naming the file) when it cannot
// be read or has no EnergySystemLists root.
TAllowedFuelLists LoadAllowedFuelLists(const QString &fileName);
// The built-in lists, unless a test or the program installed others.
const TAllowedFuelLists &CurrentAllowedFuelLists();
void SetAllowedFuelLists(const TAllowedFuelLists &lists);

// Whether a generator of a kind (TStokerItem kind) and type (-1 user-defined)
// may use the energy source; true when no list decides.
bool IsEnergySourceAllowed(const TAllowedFuelLists &lists, int generatorKind, int generatorType, int sourceType);
bool IsEnergySourceAllowed(int generatorKind, int generatorType, int sourceType);
