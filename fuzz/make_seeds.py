#!/usr/bin/env python3
"""Writes the seed corpus of the file fuzzer: small QZT files laid out field by field (all words
u32 little-endian), covering an empty file, a few records, a split free block with its free
entry, a compacted file, and an older version."""
import os
import struct
import sys


def u32(*values):
    return b"".join(struct.pack("<I", v) for v in values)


def header(local_id, type_, index_offset, version=0x2005):
    return b"QZT\0" + u32(local_id, type_, version, 24, index_offset)


def record(type_, local_id, parent, data):
    return u32(type_, len(data) + 8, local_id, parent) + data


def free_block(size, stale=b""):
    return u32(0, size) + stale.ljust(size, b"\0")[:size]


def build(blocks, entries, frees, max_id, local_id=1, type_=2, version=0x2005):
    body = b"".join(blocks)
    index_offset = 24 + len(body)
    index = u32(len(entries), len(frees), max_id)
    index += b"".join(u32(*e) for e in entries) + b"".join(u32(*f) for f in frees)
    return header(local_id, type_, index_offset, version) + body + index


def seeds():
    yield "empty", header(1, 2, 24) + u32(0, 0, 0)

    hdr = record(2, 1, 0, b"header object")
    a = record(5, 2, 1, b"a" * 24)
    b = record(5, 3, 1, b"bbbb")
    yield "records", build([hdr, a, b], [(1, 2, 24, 21), (2, 5, 53, 32), (3, 5, 93, 12)], [], 3)

    c = record(5, 4, 2, b"c" * 8)
    grown = record(5, 2, 1, b"A" * 40)
    yield "split", build(
        [hdr, c, free_block(8, b"a" * 8), b, grown],
        [(1, 2, 24, 21), (2, 5, 113, 48), (3, 5, 93, 12), (4, 5, 53, 16)],
        [(77, 8)],
        4,
    )

    yield "rewritten", build(
        [hdr, grown, c], [(1, 2, 24, 21), (2, 5, 53, 48), (4, 5, 109, 16)], [], 4
    )

    page = record(1, 1, 0, bytes(12) + u32(2) + bytes(16) + bytes(72))
    yield "old-page", build([page], [(1, 1, 24, 8 + 104)], [], 1, type_=1, version=0x1021)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "corpus"
    os.makedirs(out, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(out, name + ".qzt"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
