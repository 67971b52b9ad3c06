#pragma once

// The rows the boundaries add to the certificate's tables belong to those
// tables; the rooms see them through this header.
#include "model/tables/EnvelopeTables.h"
#include "model/tables/EnvelopeRows.h"

#include <vector>

// The renovation proposals of a building as the boundaries ask them: the
// first row that matches a boundary gives its target U for a level.
class RenovationRowList : public RenovationList {
public:
    explicit RenovationRowList(const std::vector<PanelRenovationItem> &rows) : m_rows(rows) {}
    float FindRenovationTarget(int level, const Boundary &boundary, float u, float &g, float &s) const override;

private:
    const std::vector<PanelRenovationItem> &m_rows;
};
