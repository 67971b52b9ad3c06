#pragma once

#include "core/ListHeaderFormat.h"
#include "model/buildings/Building.h"
#include "model/tables/PanelVariation.h"

#include <QList>

#include <vector>

class TDataModuleForm;
class TProjektOptions;
struct TLecherPanelSumTableItem;
struct TZoneCalcContext;

// The renovation rows of a certification unit after its boundaries were
// summed into them.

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
