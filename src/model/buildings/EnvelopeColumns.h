#pragma once

#include "core/ListHeaderFormat.h"
#include "model/tables/EnvelopeRows.h"

#include <QString>

#include <vector>

// The envelope rows as the building dialog's list and its surface sums show
// them (the columns of BuildingEnergeticTitle).

// The text of one column of a row; empty for a column the rows do not have.
QString EnergeticColumnText(const EnergeticTableItem &row, const TListHeaderFormatCol &column);
// Caption and sub-items of the visible columns in the format's order.
void FillEnergeticListItem(const EnergeticTableItem &row, TListItem &item, const TListHeaderFormat &format);
// The caption of the surface group of the row: compass and tilt for an
// oriented kind, the kind's name for the others.
QString EnergeticSurfaceGroupText(const EnergeticTableItem &row);

// A run of consecutive rows of one structure, orientation and tilt that differ
// only in their U values; it points into the table it was made from.
struct MergedEnergeticTableItem {
    std::vector<const EnergeticTableItem *> Rows;
    bool Accepts(const EnergeticTableItem &row) const;
    QString ColumnText(const TListHeaderFormatCol &column) const;
    void FillListItem(TListItem &item, const TListHeaderFormat &format) const;
};
// The merged runs of a sorted table.
std::vector<MergedEnergeticTableItem> MergeEnergeticRows(const std::vector<EnergeticTableItem> &table);

// The surface sums: consecutive rows of one group caption summed; groups that
// sum to 0 are left out.
struct SurfaceSum {
    QString Group;
    double Area = 0;
};
std::vector<SurfaceSum> SumSurfaceGroups(const std::vector<EnergeticTableItem> &table);
