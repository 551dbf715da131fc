#!/usr/bin/env python3
"""Writes small PNG files of every colour type into a folder: seeds for the
picture decoding fuzz target (the repository keeps no pictures of its own)."""
import struct
import sys
import zlib
from pathlib import Path


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width: int, height: int, colour_type: int, depth: int, row: bytes, extra: bytes = b"") -> bytes:
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + row for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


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
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
