#!/usr/bin/env python3
"""Writes the seed corpus of the record fuzzer (tests/fuzz) from a project file.

Each seed is the entry's type code (little-endian, two bytes) and the
record's bytes; one more holds 0xFFFF and the whole file, for the container
table. Usage: make_fuzz_seeds.py build/bin/samples/Minta.kxp tests/data/fuzz/records
"""
import os
import struct
import sys


def main(project, folder):
    data = open(project, 'rb').read()
    os.makedirs(folder, exist_ok=True)
    table = struct.unpack_from('<i', data, 16)[0]
    if data[table:table + 1] != b'f':
        sys.exit('no table block at the header offset')
    pos = table + 5
    written = 0
    while data[pos:pos + 1] != b'e':
        state = data[pos:pos + 1]
        if state not in (b'A', b'C'):
            sys.exit('unexpected entry state %r at %d' % (state, pos))
        kind, = struct.unpack_from('<h', data, pos + 1)
        ident, offset, length = struct.unpack_from('<iii', data, pos + 73)
        if length > 0:
            with open(os.path.join(folder, '%d-%d.bin' % (kind, ident)), 'wb') as out:
                out.write(struct.pack('<H', kind & 0xFFFF) + data[offset:offset + length])
            written += 1
        pos += 85
    with open(os.path.join(folder, 'container.bin'), 'wb') as out:
        out.write(struct.pack('<H', 0xFFFF) + data)
    print('%d records and the container written to %s' % (written, folder))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
