"""A stand-in for the agros2d module of Agros2D, for the tests only.

It offers just the calls that the program's heat-conduction scripts make and
records them; when the script ends, the record goes as JSON to the file that
the environment variable AGROS_STANDIN_RECORD names. Nothing is solved: the
surface integrals answer a fixed heat flow so that the script runs to its end.
"""

import atexit
import json
import os

_record = {
    "problem": {},
    "field": {},
    "materials": [],
    "boundaries": [],
    "edges": [],
    "labels": [],
    "integrals": [],
    "solved": False,
    "view": {},
    "activated": False,
}


def _write_record():
    path = os.environ.get("AGROS_STANDIN_RECORD")
    if path:
        with open(path, "w", encoding="utf-8") as out:
            json.dump(_record, out, ensure_ascii=False)


atexit.register(_write_record)


class _Attributes:
    """Records every attribute set on it into the given dictionary."""

    def __init__(self, target):
        object.__setattr__(self, "_target", target)

    def __setattr__(self, name, value):
        self._target[name] = value


class _Problem(_Attributes):
    def solve(self):
        _record["solved"] = True


def problem(clear=False):
    _record["problem"]["clear"] = clear
    return _Problem(_record["problem"])


class _Field(_Attributes):
    def add_material(self, name, values):
        _record["materials"].append({"name": name, "values": values})

    def add_boundary(self, name, kind, values):
        _record["boundaries"].append({"name": name, "type": kind, "values": values})

    def surface_integrals(self, edges):
        _record["integrals"].append(list(edges))
        return {"f": 10.0 * len(edges)}


def field(name):
    _record["field"]["name"] = name
    return _Field(_record["field"])


class _Geometry:
    def add_edge(self, x1, y1, x2, y2, boundaries=None):
        _record["edges"].append({"start": [x1, y1], "end": [x2, y2], "boundaries": boundaries or {}})

    def add_label(self, x, y, materials=None):
        _record["labels"].append({"position": [x, y], "materials": materials or {}})


geometry = _Geometry()


class _Post2d(_Attributes):
    def __init__(self):
        super().__init__(_record["view"])
        object.__setattr__(self, "scalar_view_parameters", {})
        _record["view"]["scalar_view_parameters"] = self.scalar_view_parameters

    def activate(self):
        _record["activated"] = True


class _View:
    post2d = _Post2d()


view = _View()
