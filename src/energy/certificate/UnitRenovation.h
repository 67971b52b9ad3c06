#pragma once

#include "core/ListHeaderFormat.h"
#include "model/tables/PanelVariation.h"

#include <QList>

#include <vector>

class TDataModuleForm;
class TProjektOptions;
struct TLecherPanelSumTableItem;
struct TZoneCalcContext;

// The renovation rows of a certification unit after its boundaries were
// summed into them.

// Each row takes the U and the correction of the project's structure of its
// name and kind (the first that loads), as LayerU, Modifier and
// ModifierMode; a row without one keeps 0.
void ApplyProjectPanelsToRenovationItems(std::vector<PanelRenovationItem> &rows, TDataModuleForm &project,
                                         const TProjektOptions *options);
// The rows' order: by structure kind, then name, then the band's lower
// bound.
bool RenovationRowLess(const PanelRenovationItem &a, const PanelRenovationItem &b);
// Neighbouring rows of one kind, name, band and flags become one row: areas,
// lengths and losses summed, the range of U widened.
void MergePanelRenovationItems(std::vector<PanelRenovationItem> &rows);
// Adds the row to the context's panel summary under its kind and the grade
// of its mean U (a kind without limits adds nothing).
void AddToLechnerPanelSum(const PanelRenovationItem &row, TZoneCalcContext &context);

// The structure evaluation row of one structure kind from the panel summary:
// the first visible column the kind's name, then per grade c = (ID - 1) / 2
// the mean U (odd column IDs) or the area (even IDs), 0 for a grade without
// a row; a column past grade 4 an empty cell. False, and the row untouched, when
// the summary has no row of the kind.
bool FillStructureSummaryRow(TListItem &item, const TListHeaderFormat &format,
                             const QList<TLecherPanelSumTableItem> &summary, qint16 type);
