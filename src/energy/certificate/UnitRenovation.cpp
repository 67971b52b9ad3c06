/*
 * Sorts renovation rows into the panel summary by structure class and U-value grade, and turns
 * such a summary into list rows. AddToLechnerPanelSum does the sorting and leaves the adding up to
 * the context; FillStructureSummaryRow picks the items of one type and spreads their grades over
 * pairs of columns.
 */
#include "UnitRenovation.h"

#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "energy/zones/CalcZone.h"
#include "model/fabric/Panel.h"
#include "reports/columns/CellFormat.h"
#include "storage/DataModuleForm.h"

#include <algorithm>
#include <array>
#include <tuple>

void AddToLechnerPanelSum(const PanelRenovationItem &row, TZoneCalcContext &context)
{
    // The summary counts by the registry's structure class, the band by the
    // panel kind's limits.
    const qint16 type = row.Type.GetType();
    const qint16 registryClass =
        PanelRenovationItem::RegistryClass(type, (row.Flags & PanelRenovationItem::HorizontalRoofFlag) != 0);
    if (registryClass < 0)
        return;
    // LayerU counts when it is positive, otherwise k does: a LayerU of 0 with a k of 0.24 is
    // graded as 0.24.
    const qint16 grade = LookupThresholdClass(type, row.LayerU > 0 ? row.LayerU : row.k);
    if (grade < 0)
        return;
    context.AddToPanelSummary(registryClass, grade, row.Area, row.Length, row.LossSum);
}

bool FillStructureSummaryRow(TListItem &item, const TListHeaderFormat &format,
                             const QList<TLecherPanelSumTableItem> &summary, qint16 type)
{
    // Maps each grade to its index in the summary, -1 for none. Should a grade occur twice for the
    // type, the later item is the one shown.
    std::array<int, 5> rowOf{-1, -1, -1, -1, -1};
    bool any = false;
    for (qsizetype j = 0; j < summary.size(); ++j)
        if (summary[j].Type == type && summary[j].Class >= 0 && summary[j].Class <= 4) {
            rowOf[size_t(summary[j].Class)] = int(j);
            any = true;
        }
    if (!any)
        return false;
    bool first = true;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        if (first) {
            item.Caption = Tr(ListEntryKey(QStringLiteral("IDS_LECHNERSTRUCTTYPES+"), type));
            first = false;
            continue;
        }
        // ID 1 gives a = 0 and c = 0, the mean U of grade 0; ID 4 gives a = 3 and c = 1, the area
        // of grade 1; ID 11 gives c = 5 and an empty cell.
        const int a = column->ID - 1;
        const int c = a / 2;
        QString text;
        if (c >= 0 && c <= 4) {
            const int j = rowOf[size_t(c)];
            const TLecherPanelSumTableItem *row = j >= 0 ? &summary[j] : nullptr;
            const float value = !row ? 0.0f : (a % 2 != 0 ? row->Area : row->GetMeanU());
            text = FormatValue(*column, value);
        }
        item.SubItems.append(text);
    }
    return true;
}
