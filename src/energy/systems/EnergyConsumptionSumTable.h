#pragma once

#include "core/ListHeaderFormat.h"

#include <array>
#include <functional>

class TEnergyConsumption;
class TProjektOptions;

// The yearly energy of a certification zone by carrier column (23) and system
// row (6) for three variants: 0 as calculated, 1 and 2 the renovation levels.
class TEnergyConsumptionSumTable {
public:
    static constexpr int Variants = 3;
    static constexpr int Rows = 6;
    static constexpr int Columns = 23;

    TEnergyConsumptionSumTable() { Clear(); }

    void Clear();
    // Out-of-range cells are not written.
    void AddCell(int variant, int row, int column, float value);
    float Cell(int variant, int row, int column) const;
    // Adds one system's consumption table to its kind's row (kinds 5 to 10;
    // false and nothing added for another kind or variant).
    bool Add(int variant, int kind, const TEnergyConsumption &record, float area, const TProjektOptions *options);
    void DivideVariant(int variant, float x);
    float SumColumn(int variant, int column) const;
    // Columns 0 to 9 over the six rows.
    float GetFinalEnergy(int variant) const;

    // The row of a carrier column; a column the filter refuses shows "-".
    void FillListRow(TListItem &row, const TListHeaderFormat &format, int carrierColumn,
                     const std::function<bool(const TListHeaderFormatCol &)> &shown = {}) const;
    QString GetCellText(const TListHeaderFormatCol &column, int carrierColumn) const;

    // The row of a kind; -1 for none.
    static int RowOfKind(int kind);

    friend bool operator==(const TEnergyConsumptionSumTable &, const TEnergyConsumptionSumTable &) = default;

private:
    std::array<float, Variants * Rows * Columns> m_cells{};
};
