#!/usr/bin/env python3
"""Writes PNG and JPEG files into a folder: seeds for the picture fuzz target (the
repository keeps no pictures of its own). Every PNG colour type, grey and colour JPEGs, and
every size class the header check tells apart: small, middling, at the largest side, one
past it, and a small file claiming a huge picture."""
import struct
import sys
import zlib
from pathlib import Path


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width: int, height: int, colour_type: int, depth: int, row: bytes, extra: bytes = b"") -> bytes:
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    packer = zlib.compressobj(9)
    raw = b"".join(packer.compress(b"\0" + row) for _ in range(height)) + packer.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", raw)
            + chunk(b"IEND", b""))


def segment(marker: int, data: bytes) -> bytes:
    return struct.pack(">BBH", 0xFF, marker, len(data) + 2) + data


def jpeg(width: int, height: int, components: int, scan: bool = True) -> bytes:
    """A baseline JPEG of one flat colour: one-code Huffman tables, every block "DC 0, EOB"."""
    quant = segment(0xDB, b"\x00" + bytes([1] * 64))
    table = bytes([1] + [0] * 15) + b"\x00"  # one code of one bit, for symbol 0
    huffman = segment(0xC4, b"\x00" + table + b"\x10" + table)
    ids = bytes(range(1, components + 1))
    frame = segment(0xC0, struct.pack(">BHHB", 8, height, width, components)
                    + b"".join(bytes([i, 0x11, 0]) for i in ids))
    out = b"\xff\xd8" + quant + huffman + frame
    if not scan:
        return out + b"\xff\xd9"
    out += segment(0xDA, bytes([components]) + b"".join(bytes([i, 0x00]) for i in ids) + b"\x00\x3f\x00")
    blocks = ((width + 7) // 8) * ((height + 7) // 8) * components
    bits = "00" * blocks
    bits += "1" * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return out + data.replace(b"\xff", b"\xff\x00") + b"\xff\xd9"


def main() -> None:
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    w, h = 4, 3
    seeds = {
        "grey8.png": png(w, h, 0, 8, bytes(range(0, 4 * 60, 60))),
        "grey1.png": png(w, h, 0, 1, b"\xa0"),
        "rgb8.png": png(w, h, 2, 8, bytes(range(12))),
        "rgb16.png": png(w, h, 2, 16, bytes(range(24))),
        "palette.png": png(w, h, 3, 8, bytes([0, 1, 2, 1]), chunk(b"PLTE", bytes(range(9))) + chunk(b"tRNS", b"\x80")),
        "greyalpha.png": png(w, h, 4, 8, bytes(range(8))),
        "rgba8.png": png(w, h, 6, 8, bytes(range(16))),
        "middling.png": png(300, 200, 0, 1, bytes(38)),
        "largest-side.png": png(8192, 1, 0, 1, bytes(1024)),
        "past-largest-side.png": png(8193, 1, 0, 1, bytes(1025)),
        "claims-huge.png": png(20000, 20000, 0, 1, bytes(2500))[:4096],
        "grey.jpg": jpeg(w, h, 1),
        "colour.jpg": jpeg(w, h, 3),
        "middling.jpg": jpeg(300, 200, 3),
        "largest-side.jpg": jpeg(8192, 8, 1),
        "past-largest-side.jpg": jpeg(8193, 8, 1),
        "claims-huge.jpg": jpeg(20000, 20000, 3, scan=False),
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
