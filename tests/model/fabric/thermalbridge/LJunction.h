#pragma once

#include "model/fabric/thermalbridge/GridModel.h"

// A wall-floor junction on a 2 x 2 grid (columns 30 and 20 cm, rows 20 and
// 30 cm): the wall (masonry, 0.5 W/mK) fills column 0 over both rows, the
// floor slab (concrete, 1.55 W/mK) column 1 of row 1; together an L.
// Points (mm): p0 (0,0), p1 (300,0), p2 (300,500), p3 (0,500), p4 (300,200),
// p5 (500,200), p6 (500,500). Edges after the split of the wall's side at p4:
// e0 3-0, e1 0-1, e2 1-4, e3 4-2 (shared), e4 2-3, e5 4-5, e6 5-6, e7 6-2.
// The outside is the wall's left face, the inside the room above the slab.
inline TGridModel LJunctionModel()
{
    TGridModel m;
    m.Name = QStringLiteral("Fal-födém");
    m.Description = QStringLiteral("L");
    m.xDistances = {30, 20};
    m.yDistances = {20, 30};
    m.Areas.emplace_back(QStringLiteral("Falazat"), QStringLiteral("b1"), 0.5f,
                         std::vector<TGMPoint>{{0, 0}, {1, 0}, {1, 2}, {0, 2}}, m.Points);
    m.Areas.emplace_back(QStringLiteral("Beton"), QStringLiteral("c1"), 1.55f,
                         std::vector<TGMPoint>{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, m.Points);
    for (TGMArea &a : m.Areas)
        a.InsertPointsOnSides(m.Points, m.Edges);
    m.BorderConditions.emplace_back(QStringLiteral("külső"), GMBorderKind::Outside, -15.0f, 25.0f,
                                    std::vector<TGMPoint>{{0, 2}, {0, 0}});
    m.BorderConditions.emplace_back(QStringLiteral("belső"), GMBorderKind::Inside, 20.0f, 8.0f,
                                    std::vector<TGMPoint>{{1, 0}, {2, 1}});
    m.BorderConditions.emplace_back(GMBorderKind::Neumann, QStringLiteral("Neumann"));
    // Outer edges carry the adiabatic condition before the others are laid on.
    for (TGMEdge &e : m.Edges)
        e.BorderCondition = qint16(e.from == 4 && e.to == 2 ? -1 : 2);
    for (qint16 k = 0; k < 2; ++k)
        m.BorderConditions[size_t(k)].AssignToEdges(m.Points, m.Edges, k);
    // The wall cut through its top, measured along its inside face, and the
    // slab cut through its end, measured along its top.
    TGMU wall;
    wall.Set(1, 0, 2);
    wall.AddLayer(TGMULayer(1, 0));
    TGMU slab;
    slab.Set(1, 0, 5);
    slab.AddLayer(TGMULayer(6, 1));
    m.UValues = {wall, slab};
    return m;
}
