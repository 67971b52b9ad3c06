#!/usr/bin/env python3
"""Writes the container fixtures of the storage tests (run from this folder).

old-materials.kxm  A material database as an older version left it: a first
                   block of 52-byte records (lower-case states, code page 1250
                   names), then new data and a continuation block (marker 'F',
                   link to the first) that replaces one material's data and
                   deletes another.
truncated.kxp      A project whose current table block breaks off inside its
                   third record.
looping.kxp        A project whose continuation blocks link back to each other.
"""
import struct


def header(magic, table):
    return magic.encode('ascii') + b'\0' + struct.pack('<i', table)


def record(state, type_, group, name, id_, offset, length):
    field = name.encode('utf-16-le').ljust(66, b'\0')
    return state.encode() + struct.pack('<hi', type_, group) + field + struct.pack('<iii', id_, offset, length)


def old_record(state, type_, group, name, id_, offset, length):
    field = name.encode('cp1250').ljust(33, b'\0')
    return state.encode() + struct.pack('<hi', type_, group) + field + struct.pack('<iii', id_, offset, length)


def old_materials():
    body = bytearray(header('KalvendMatDB1.0', 0))
    brick = len(body)
    body += b'old-brick'
    concrete = len(body)
    body += b'concrete'
    first = len(body)
    body += b'f' + struct.pack('<i', 0)
    body += old_record('a', 1, 0, 'Falazóanyagok', 1, 0, 0)
    body += old_record('a', 2, 1, 'Kisméretű tégla', 2, brick, 9)
    body += old_record('a', 2, 1, 'Gipsz', 3, 0, 0)
    body += old_record('a', 2, 0, 'Beton', 4, concrete, 8)
    body += b'e'
    new_brick = len(body)
    body += b'new-brick'
    second = len(body)
    body += b'F' + struct.pack('<i', first)
    body += old_record('c', 2, 1, 'Kisméretű tégla', 2, new_brick, 9)
    body += record('D', 2, 1, 'Gipsz', 3, 0, 0)
    body += b'e'
    struct.pack_into('<i', body, 16, second)
    return bytes(body)


def truncated():
    body = bytearray(header('Kalvend_Projekt', 20))
    body += b'f' + struct.pack('<i', 0)
    body += record('A', 0, 0, 'Kalvend 8.1', 0, 0, 0)
    body += record('A', 1, 0, '', 0, 0, 0)
    body += record('A', 35, 0, 'Nappali', 1, 0, 0)[:40]
    return bytes(body)


def looping():
    body = bytearray(header('Kalvend_Projekt', 0))
    a = len(body)
    body += b'F' + struct.pack('<i', 0)  # link patched below
    body += record('A', 0, 0, 'Kalvend 8.1', 0, 0, 0)
    body += b'e'
    b = len(body)
    body += b'F' + struct.pack('<i', a)
    body += record('A', 35, 0, 'Konyha', 2, 0, 0)
    body += b'e'
    struct.pack_into('<i', body, a + 1, b)
    struct.pack_into('<i', body, 16, b)
    return bytes(body)


for name, data in (('old-materials.kxm', old_materials()), ('truncated.kxp', truncated()),
                   ('looping.kxp', looping())):
    with open(name, 'wb') as f:
        f.write(data)
