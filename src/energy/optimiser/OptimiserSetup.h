#pragma once

#include "OptimiserItems.h"

#include <QString>

#include <vector>

class TDataModuleForm;
class TProjektOptions;

// The building's envelope rows with their share of the total loss; total
// gets the sum of the rows' losses. mergedByName is the program option
// MergedEnergeticTable: rows of one structure name and kind merge whatever
// their U.
std::vector<OptimiserPanelItem> CollectStructureRows(Building &building, TDataModuleForm &project,
                                                     const TProjektOptions *options, float &total,
                                                     bool mergedByName = false);
// One row per system of the building's present state, in the building's
// numbering (its own systems, then those taken over from parts, whose owner
// is found among the building's parts by its ID).
std::vector<OptimiserSystemItem> CollectSystemRows(const Building &building);
// The energy item behind a building's system; null for a system the
// program keeps only as its stored chunk.
const TEnergyItem *EnergyItemOf(const BuildingSystem *system);

// Works out the loss and gains of variant index over the building's
// boundaries of the row.
void ApplyStructureVariation(Building &building, TDataModuleForm &project, OptimiserPanelItem &row, int index,
                             const TProjektOptions *options);

// The price types the price dialog offers a row (bit n offers type n): the
// lump sum always, per m of length for length-based kinds, per m2 for the
// others and for a length-based row with an area; and the type preselected.
int StructurePriceMask(const OptimiserPanelItem &row);
qint16 PreselectedPriceType(int mask);

// Writes the variant into the open project as one change session (one undo
// step): the rooms whose boundaries take a structure variant, the part
// buildings whose systems take a system variant, and the building itself,
// recalculated; building is the caller's copy of the stored building and is
// updated the same way. False, with the reason in failure, when a write was
// refused (the session then keeps nothing).
bool ApplyVariationToProject(const TBuildingVariation &variation, const std::vector<OptimiserPanelItem> &rows,
                             const std::vector<OptimiserSystemItem> &systems, Building &building,
                             TDataModuleForm &project, const TProjektOptions *options, QString *failure = nullptr);
