#!/usr/bin/env python3
"""Writes the ten pictures of the typed thermal-bridge model's junction types
(TB_0.svg .. TB_9.svg) beside this script. Each is a small section (or, for
the corners, the internal wall and the pillar, a plan) of the junction: the
outside space in blue with -15 °C, the heated inside in warm orange with
+20 °C, masonry in sand, concrete in grey, insulation in yellow.

Run it again after changing a drawing: python3 make_type_pictures.py
"""

import os

W, H = 160, 120
OUT = "#cfe3f5"
IN = "#fde2c8"
WALL = "#e8d8b0"
CONC = "#c8c8c8"
INS = "#fff27a"
FRAME = "#8a8a2e"
GLASS = "#a8d8f0"


def rect(x, y, w, h, fill, stroke="black", width=1.2):
    return (f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{width}"/>')


def space(x, y, w, h, fill):
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"/>'


def text(x, y, t, size=9):
    return f'  <text x="{x}" y="{y}" font-size="{size}" font-weight="bold">{t}</text>'


def outside(x, y):
    return text(x, y, "−15 °C")


def inside(x, y):
    return text(x, y, "+20 °C")


def svg(comment, parts):
    body = "\n".join(parts)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<!-- {comment} Written by make_type_pictures.py. -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{2 * W}" height="{2 * H}" '
            f'viewBox="0 0 {W} {H}" font-family="DejaVu Sans">\n'
            f'  <rect width="{W}" height="{H}" fill="white"/>\n{body}\n</svg>\n')


def wall_slab(parapet):
    # Section: the roof slab lies on the wall, outside above and to the left.
    p = [space(0, 0, W, H, OUT), space(58, 52, W - 58, H - 52, IN)]
    if parapet:
        p.append(rect(40, 10, 18, 30, WALL))
        p.append(rect(34, 10, 6, 30, INS))
    p += [rect(34, 40, W - 34, 6, INS), rect(40, 46, W - 40, 12, CONC),
          rect(40, 58, 18, H - 58, WALL), rect(34, 58, 6, H - 58, INS),
          outside(70, 25 if not parapet else 30), inside(95, 95)]
    return p


def balcony():
    p = [space(0, 0, 52, H, OUT), space(70, 0, W - 70, H, IN),
         rect(52, 0, 18, 52, WALL), rect(46, 0, 6, 52, INS),
         rect(52, 64, 18, H - 64, WALL), rect(46, 64, 6, H - 64, INS),
         rect(5, 52, W - 5, 12, CONC),
         outside(4, 30), inside(95, 30), inside(95, 100)]
    return p


def outer_corner():
    # Plan: the corner points to the lower left, outside around it.
    return [space(0, 0, W, H, OUT), space(64, 0, W - 64, 56, IN),
            rect(40, 56, W - 40, 18, WALL), rect(46, 0, 18, 56, WALL),
            rect(34, 74, W - 34, 6, INS), rect(34, 0, 6, 80, INS),
            rect(40, 0, 6, 56, INS), rect(40, 56, 6, 0.1, INS),
            outside(70, 105), inside(90, 30)]


def inner_corner():
    # Plan: the outside is the hollow of the corner, upper right.
    return [space(0, 0, W, H, IN), space(70, 0, W - 70, 46, OUT),
            rect(52, 46, W - 52, 18, WALL), rect(52, 0, 18, 46, WALL),
            rect(70, 40, W - 70, 6, INS), rect(70, 0, 6, 40, INS),
            outside(95, 25), inside(10, 100)]


def wall_internal_slab():
    return [space(0, 0, 40, H, OUT), space(64, 0, W - 64, H, IN),
            rect(46, 0, 18, H, WALL), rect(40, 0, 6, H, INS),
            rect(64, 52, W - 64, 12, CONC),
            outside(2, 60), inside(95, 30), inside(95, 100)]


def internal_wall():
    # Plan: an internal wall meets the outer wall from the inside.
    return [space(0, 0, 40, H, OUT), space(64, 0, W - 64, H, IN),
            rect(46, 0, 18, H, WALL), rect(40, 0, 6, H, INS),
            rect(64, 54, W - 64, 10, WALL),
            outside(2, 60), inside(95, 30), inside(95, 100)]


def slab_internal_wall():
    # Section: an internal wall stands under the floor slab over an unheated
    # space; heated above, the slab's underside outside.
    return [space(0, 0, W, 46, IN), space(0, 64, W, H - 64, OUT),
            rect(0, 46, W, 12, CONC), rect(0, 58, W, 6, INS),
            rect(72, 64, 14, H - 64, WALL),
            inside(60, 25), outside(10, 100), outside(100, 100)]


def pillar():
    # Plan: a concrete pillar built into the wall.
    return [space(0, 0, 40, H, OUT), space(64, 0, W - 64, H, IN),
            rect(46, 0, 18, 35, WALL), rect(46, 85, 18, H - 85, WALL),
            rect(46, 35, 18, 50, CONC), rect(40, 0, 6, H, INS),
            outside(2, 60), inside(90, 60)]


def window():
    # Section: the frame sits in the wall opening, insulation laps over it.
    return [space(0, 0, 55, H, OUT), space(57, 50, W - 57, H - 50, IN),
            space(64, 0, W - 64, H, IN),
            rect(46, 0, 18, 50, WALL), rect(40, 0, 6, 56, INS),
            rect(50, 50, 10, 16, FRAME), rect(53, 66, 4, H - 66, GLASS),
            rect(40, 56, 10, 4, INS),
            outside(2, 90), inside(90, 90)]


PICTURES = [
    ("Wall and floor slab.", wall_slab(False)),
    ("Wall and floor slab with a parapet.", wall_slab(True)),
    ("Balcony slab.", balcony()),
    ("Outer (convex) wall corner, plan.", outer_corner()),
    ("Inner (concave) wall corner, plan.", inner_corner()),
    ("Wall and floor slab between heated rooms.", wall_internal_slab()),
    ("Internal wall joining the outer wall, plan.", internal_wall()),
    ("Floor slab and internal wall.", slab_internal_wall()),
    ("Pillar built into the wall, plan.", pillar()),
    ("Window built into the wall.", window()),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for i, (comment, parts) in enumerate(PICTURES):
        with open(os.path.join(here, f"TB_{i}.svg"), "w", encoding="utf-8") as f:
            f.write(svg(f"Typed thermal-bridge model, type {i}: {comment}", parts))


if __name__ == "__main__":
    main()
