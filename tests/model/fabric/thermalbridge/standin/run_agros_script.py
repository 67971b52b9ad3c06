"""Runs an Agros2D script the way Agros2D is handed it: as text in the
Windows code page 1250 that the program writes its scripts in (a Python 3
started on the file itself would take it for UTF-8)."""

import sys

path = sys.argv[1]
with open(path, encoding="cp1250", newline="") as source:
    text = source.read()
exec(compile(text, path, "exec"), {"__name__": "__main__"})
