#!/usr/bin/env python3
"""Writes the 65 hatch tiles of the grid thermal-bridge model as 8 x 8 XPM
pictures "TB_<code>.xpm" into resources/thermalbridge/hatches/, and the
resource file that packs them.

Each family of codes (b, c, d, e, f, m, r, s, t, v) has its own colours; the
codes of a family differ in their pattern (hatching, cross-hatching, dots,
bricks, the zigzag of insulation, rings...). Run it again after changing a
pattern: python3 tools/make_grid_hatches.py
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "thermalbridge", "hatches")
QRC = os.path.join(ROOT, "src", "model", "fabric", "thermalbridge", "reports", "GridHatches.qrc")

FAMILIES = [("b", 5), ("c", 9), ("d", 9), ("e", 9), ("f", 5), ("m", 7), ("r", 4), ("s", 7), ("t", 6), ("v", 4)]

# Background and one or two pattern colours of a family.
COLOURS = {
    "b": ("#FFE8D8", "#A0402A", "#603020"),  # bricks, red-brown
    "c": ("#EEEEEE", "#505050", "#909090"),  # concrete, greys
    "d": ("#FFFFE0", "#7A6A20", "#B0A040"),  # stone, ochre
    "e": ("#E8F0FF", "#3050A0", "#7090D0"),  # blues
    "f": ("#FFF0D0", "#8A5A20", "#C09050"),  # wood
    "m": ("#F0FFF0", "#407040", "#80B080"),  # mortar and plaster, greens
    "r": ("#FFF4F4", "#B03030", "#E08080"),  # reds
    "s": ("#F8F0FF", "#604080", "#A080C0"),  # purples
    "t": ("#FFFFF0", "#C0A000", "#E08000"),  # insulation, yellow and orange
    "v": ("#F0FFFF", "#008080", "#60C0C0"),  # water and air, cyan
}


def grid(fn):
    return [[fn(x, y) for x in range(8)] for y in range(8)]


PATTERNS = [
    lambda x, y: 1 if (x + y) % 4 == 0 else 0,                      # diagonal /
    lambda x, y: 1 if (x - y) % 4 == 0 else 0,                      # diagonal \
    lambda x, y: 1 if (x + y) % 4 == 0 or (x - y) % 4 == 0 else 0,  # cross-hatch
    lambda x, y: 1 if y % 4 == 0 else 0,                            # horizontal lines
    lambda x, y: 1 if x % 4 == 0 else 0,                            # vertical lines
    lambda x, y: 1 if x % 4 == 0 or y % 4 == 0 else 0,              # square grid
    lambda x, y: 1 if x % 4 == 1 and y % 4 == 1 else 0,             # dots
    lambda x, y: 1 if (x % 4 == 1 and y % 8 == 1) or (x % 4 == 3 and y % 8 == 5) else 0,  # staggered dots
    # bricks: joints every 4 rows, head joints staggered
    lambda x, y: 1 if y % 4 == 3 or (y < 3 and x == 0) or (3 < y < 7 and x == 4) else 0,
    # insulation zigzag
    lambda x, y: 1 if y == (x if x < 4 else 7 - x) + 2 else 0,
    # ring
    lambda x, y: 1 if (x - 3.5) ** 2 + (y - 3.5) ** 2 in (6.5, 8.5, 10.5) or
    round(((x - 3.5) ** 2 + (y - 3.5) ** 2) ** 0.5) == 3 else 0,
    # checker of 2 x 2 blocks
    lambda x, y: 1 if (x // 2 + y // 2) % 2 == 0 else 0,
    # wood grain: wavy horizontal lines
    lambda x, y: 1 if (y + (1 if x in (2, 3, 4) else 0)) % 4 == 0 else 0,
    # dense diagonal /, with the second colour between
    lambda x, y: 1 if (x + y) % 2 == 0 and (x + y) % 4 == 0 else (2 if (x + y) % 4 == 2 else 0),
    # horizontal lines in two colours
    lambda x, y: 1 if y % 4 == 0 else (2 if y % 4 == 2 else 0),
    # cross-hatch with dots of the second colour
    lambda x, y: 1 if (x + y) % 8 == 0 or (x - y) % 8 == 0 else (2 if (x, y) in ((4, 0), (0, 4)) else 0),
]


FIRST_PATTERN = {"b": 8, "c": 0, "d": 6, "e": 2, "f": 12, "m": 6, "r": 10, "s": 3, "t": 9, "v": 14}


def tile(family, index):
    # The n-th code of a family takes the n-th pattern from the family's
    # own first one (bricks for b, wood for f, the zigzag for t...).
    shift = FIRST_PATTERN[family]
    pattern = PATTERNS[(index + shift) % len(PATTERNS)]
    rows = grid(pattern)
    return rows


def xpm(name, rows, colours):
    chars = ".#+"
    lines = ["/* XPM */", "static const char *%s[] = {" % name, '"8 8 3 1",']
    for c, col in zip(chars, colours):
        lines.append('"%s c %s",' % (c, col))
    body = ['"%s"' % "".join(chars[v] for v in row) for row in rows]
    lines.append(",\n".join(body))
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    seen = {}
    names = []
    for family, count in FAMILIES:
        for i in range(count):
            code = "%s%d" % (family, i + 1)
            rows = tile(family, i)
            key = (family, str(rows))
            assert key not in seen, (code, seen.get(key))
            seen[key] = code
            name = "TB_" + code
            with open(os.path.join(OUT, name + ".xpm"), "w") as f:
                f.write(xpm(name, rows, COLOURS[family]))
            names.append(name)
    with open(QRC, "w") as f:
        f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n")
        f.write("  <!-- The hatch tiles of the grid model, made by tools/make_grid_hatches.py. -->\n")
        f.write("  <qresource prefix=\"/gridhatch\">\n")
        for name in names:
            f.write("    <file alias=\"%s.xpm\">../../../../../resources/thermalbridge/hatches/%s.xpm</file>\n"
                    % (name, name))
        f.write("  </qresource>\n</RCC>\n")
    print(len(names), "hatches")


if __name__ == "__main__":
    main()
