#pragma once

#include "model/tables/EnvelopeTables.h"

#include <vector>

// The tables the rooms fill, over the row vectors of their callers: each
// adds a row the way its table merges rows.
class EnergeticRows : public EnergeticTable {
public:
    explicit EnergeticRows(std::vector<EnergeticTableItem> &rows) : m_rows(rows) {}
    void Add(const EnergeticTableItem &row) override { AddToEnergeticTable(row, m_rows); }

private:
    std::vector<EnergeticTableItem> &m_rows;
};

class HeatMassRows : public HeatMassTable {
public:
    explicit HeatMassRows(std::vector<HeatMassTableItem> &rows) : m_rows(rows) {}
    void Add(const HeatMassTableItem &row) override { AddToHeatMassTable(row, m_rows); }

private:
    std::vector<HeatMassTableItem> &m_rows;
};

class OptimiserRows : public OptimiserTable {
public:
    explicit OptimiserRows(std::vector<OptimiserPanelItem> &rows) : m_rows(rows) {}
    void Add(const OptimiserPanelItem &row) override { row.AddToList(m_rows); }

private:
    std::vector<OptimiserPanelItem> &m_rows;
};

// The renovation rows sum the boundaries by structure and U band.
class RenovationRows : public RenovationTable {
public:
    explicit RenovationRows(std::vector<PanelRenovationItem> &rows) : m_rows(rows) {}
    void Add(const PanelRenovationItem &row) override { row.AddToSummary(m_rows); }

private:
    std::vector<PanelRenovationItem> &m_rows;
};
