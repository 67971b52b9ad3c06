#!/usr/bin/env python3
"""Writes a gbXML file of the wanted number of rooms by repeating the
building of a real export: each copy of its spaces and surfaces gets ids of
its own and stands beside the others (shifted along x), so that the copies
neither share ids nor touch. The campus's other children and the library
elements (zones, constructions, materials, ...) are kept once.

    make_gbxml_campus.py SOURCE ROOMS OUT
"""
import copy
import sys
import xml.etree.ElementTree as ET

NS = "http://www.gbxml.org/schema"
Q = "{%s}" % NS


def shifted(element, suffix, dx):
    for e in element.iter():
        if "id" in e.attrib:
            e.attrib["id"] += suffix
        for ref in ("spaceIdRef", "surfaceIdRef"):
            if ref in e.attrib:
                e.attrib[ref] += suffix
        if e.tag == Q + "CartesianPoint":
            coordinates = e.findall(Q + "Coordinate")
            if coordinates and dx:
                coordinates[0].text = repr(round(float(coordinates[0].text) + dx, 6))
    return element


def main():
    source, rooms, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    ET.register_namespace("", NS)
    tree = ET.parse(source)
    root = tree.getroot()
    campus = root.find(Q + "Campus")
    building = campus.find(Q + "Building")
    spaces = building.findall(Q + "Space")
    surfaces = campus.findall(Q + "Surface")
    xs = [float(p.findall(Q + "Coordinate")[0].text) for p in campus.iter(Q + "CartesianPoint")]
    step = max(xs) - min(xs) + 50.0
    for s in spaces:
        building.remove(s)
    for s in surfaces:
        campus.remove(s)
    # The building's own children (storeys, names) stay where they were:
    # the spaces go in front of them, the surfaces after the building.
    at = list(building).index(building.find(Q + "BuildingStorey")) if building.find(Q + "BuildingStorey") is not None else 0
    at_surface = list(campus).index(building) + 1
    made = 0
    copy_no = 0
    new_spaces, new_surfaces = [], []
    while made < rooms:
        suffix = "" if copy_no == 0 else "-c%d" % copy_no
        dx = copy_no * step
        kept = set()
        for s in spaces:
            if made >= rooms:
                break
            kept.add(s.attrib["id"])
            new_spaces.append(shifted(copy.deepcopy(s), suffix, dx))
            made += 1
        for s in surfaces:
            refs = [a.attrib.get("spaceIdRef") for a in s.findall(Q + "AdjacentSpaceId")]
            if all(r in kept for r in refs):
                new_surfaces.append(shifted(copy.deepcopy(s), suffix, dx))
        copy_no += 1
    for i, s in enumerate(new_spaces):
        building.insert(at + i, s)
    for i, s in enumerate(new_surfaces):
        campus.insert(at_surface + i, s)
    tree.write(out, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main()
