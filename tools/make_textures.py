#!/usr/bin/env python3
"""Draws the game's surface textures and writes them as PNG under assets/textures:
painted crates with worn edges, stone, banded gold, brushed metal, rubber, the
floors and walls of each level look, and the sky's cloud band. Every picture is
made here from seeded noise and simple shapes, so every run writes the same
pixels. Normal maps are tangent space (x right, y up along the picture), height
taken from the same shapes. Run it after changing a picture; the game loads the
PNGs it writes."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "textures")


# ---- pictures and PNG

def write_png(name, size, pixels, channels):
    """pixels: rows top to bottom of (r, g, b[, a]) floats in 0..1."""
    w, h = size
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            for c in p[:channels]:
                raw.append(max(0, min(255, int(c * 255.0 + 0.5))))
    kind = {3: 2, 4: 6}[channels]

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, kind, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png)
    print(name, "%dx%d" % (w, h))


def grid(w, h, f):
    return [[f(x, y) for x in range(w)] for y in range(h)]


# ---- noise that tiles with the picture

def _hash(ix, iy, seed):
    n = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xffffffff
    n = ((n ^ (n >> 13)) * 1274126177) & 0xffffffff
    return ((n ^ (n >> 16)) & 0xffff) / 65535.0


def value_noise(u, v, period_x, period_y, seed):
    """Smooth noise over a lattice of period_x by period_y cells across u, v in 0..1."""
    x, y = u * period_x, v * period_y
    x0, y0 = math.floor(x), math.floor(y)
    fx, fy = x - x0, y - y0
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    ix0, iy0 = int(x0) % period_x, int(y0) % period_y
    ix1, iy1 = (ix0 + 1) % period_x, (iy0 + 1) % period_y
    a, b = _hash(ix0, iy0, seed), _hash(ix1, iy0, seed)
    c, d = _hash(ix0, iy1, seed), _hash(ix1, iy1, seed)
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy


def fbm(u, v, period, seed, octaves=4, stretch=1):
    total, amp, norm = 0.0, 1.0, 0.0
    px, py = period * stretch, period
    for o in range(octaves):
        total += value_noise(u, v, px, py, seed + o * 17) * amp
        norm += amp
        amp *= 0.5
        px, py = px * 2, py * 2
    return total / norm


def cells(u, v, period, seed):
    """Distances to the nearest and second-nearest cell point (tiling Worley noise), in cell units."""
    x, y = u * period, v * period
    ix, iy = math.floor(x), math.floor(y)
    d1 = d2 = 9.0
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            cx, cy = ix + dx, iy + dy
            hx = _hash(cx % period, cy % period, seed)
            hy = _hash(cx % period, cy % period, seed + 101)
            d = math.hypot(cx + hx - x, cy + hy - y)
            if d < d1:
                d1, d2 = d, d1
            elif d < d2:
                d2 = d
    return d1, d2


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def normal_map(height, strength):
    """Tangent-space normals of a height field (rows top down), wrapping at the sides."""
    h, w = len(height), len(height[0])
    out = []
    for y in range(h):
        row = []
        for x in range(w):
            dx = (height[y][(x + 1) % w] - height[y][(x - 1) % w]) * strength
            # Rows run down the picture, v runs up it.
            dy = (height[(y - 1) % h][x] - height[(y + 1) % h][x]) * strength
            n = (-dx, -dy, 1.0)
            k = 1.0 / math.sqrt(n[0] ** 2 + n[1] ** 2 + 1.0)
            row.append((n[0] * k * 0.5 + 0.5, n[1] * k * 0.5 + 0.5, n[2] * k * 0.5 + 0.5))
        out.append(row)
    return out


def write_pair(name, size, f, strength, channels=3):
    """f(u, v) -> (albedo tuple, height); writes NAME.png and NAME_n.png."""
    w, h = size
    albedo, height = [], []
    for y in range(h):
        arow, hrow = [], []
        for x in range(w):
            c, z = f((x + 0.5) / w, (y + 0.5) / h)
            arow.append(c)
            hrow.append(z)
        albedo.append(arow)
        height.append(hrow)
    write_png(name, size, albedo, channels)
    write_png(name + "_n", size, normal_map(height, strength), 3)


# ---- surfaces

WOOD = (0.56, 0.38, 0.22)


def wood_grain(u, v, seed, across=False):
    a, b = (v, u) if across else (u, v)
    g = fbm(a, b, 3, seed, 3, stretch=8)
    streaks = fbm(a, b, 2, seed + 5, 2, stretch=24)
    rings = 0.5 + 0.5 * math.sin((b * 18 + g * 4) * math.pi)
    return 0.84 + 0.08 * rings + 0.08 * streaks


def crate(u, v):
    """A painted crate face: a frame, three planks between, paint worn off at the rims.
    Alpha is the paint: the shader tints where it is 1 and shows bare wood where 0."""
    border = 0.12
    edge = min(u, v, 1 - u, 1 - v)
    in_frame = edge < border
    plank = min(2, int((v - border) / ((1 - 2 * border) / 3))) if not in_frame else -1
    grain = wood_grain(u, v, 3, across=not in_frame and True)
    # Grooves between planks and inside the frame.
    groove = 1.0
    if not in_frame:
        pv = (v - border) / ((1 - 2 * border) / 3)
        groove = smooth(0.0, 0.06, abs(pv - round(pv)))
    inner = smooth(0.0, 0.018, abs(edge - border))
    shade = grain * (0.55 + 0.45 * groove * inner)
    # Wear: the outer rim and the frame corners lose paint first, scratched by noise.
    n = fbm(u, v, 8, 11, 4)
    wear_edge = 1.0 - smooth(0.015, 0.075, edge)
    corner = max(0.0, 1.0 - math.hypot(min(u, 1 - u), min(v, 1 - v)) / 0.2)
    scratch = smooth(0.74, 0.8, fbm(u, v, 16, 29, 3, stretch=3))
    worn = max(wear_edge * smooth(0.3, 0.6, n + 0.2), corner * smooth(0.35, 0.6, n), scratch * 0.7)
    paint = 1.0 - smooth(0.45, 0.6, worn)
    colour = tuple(c * shade for c in mix(WOOD, (1.0, 1.0, 1.0), paint))
    # Nail heads at the frame's corners.
    nail = 0.0
    for cu in (border / 2, 1 - border / 2):
        for cv in (border / 2, 1 - border / 2):
            d = math.hypot(u - cu, v - cv)
            if d < 0.022:
                nail = max(nail, 1.0 - d / 0.022)
    if nail > 0:
        colour = mix(colour, (0.35, 0.33, 0.32), 1.0)
        paint = 0.0
    height = (1.0 if in_frame else 0.55 * groove) * inner + grain * 0.08 + nail * 0.4 - worn * 0.05
    return colour + (paint,), height


def stone(u, v):
    d1, d2 = cells(u, v, 5, 7)
    crack = smooth(0.0, 0.09, d2 - d1)
    n = fbm(u, v, 6, 13, 5)
    grit = value_noise(u, v, 64, 64, 5)
    g = 0.62 + 0.3 * n + 0.08 * grit
    tone = 0.92 + 0.16 * _hash(int(u * 5 + d1 * 0) % 5, int(v * 5) % 5, 3)
    c = g * (0.55 + 0.45 * crack) * tone
    colour = (c * 1.0, c * 0.98, c * 0.95)
    height = crack * 0.7 + n * 0.5 + grit * 0.05
    return colour, height


def gold(u, v):
    """Gold plate with three raised bands and rivets along them."""
    brushed = 0.9 + 0.1 * fbm(u, v, 2, 21, 3, stretch=24)
    bands = (0.2, 0.5, 0.8)
    band = max(1.0 - smooth(0.05, 0.07, abs(v - b)) for b in bands)
    rivet = 0.0
    for b in bands:
        for i in range(4):
            d = math.hypot(u - (i + 0.5) / 4, v - b)
            rivet = max(rivet, 1.0 - smooth(0.012, 0.022, d))
    rim = 1.0 - smooth(0.02, 0.05, min(u, v, 1 - u, 1 - v))
    light = brushed * (0.82 + 0.18 * band) * (1.0 - 0.25 * rim)
    colour = (light, light * 0.97, light * 0.9)
    height = band * 0.6 + rivet * 0.5 + rim * 0.3 + brushed * 0.05
    return colour, height


def metal(u, v):
    brushed = fbm(u, v, 2, 41, 4, stretch=32)
    scratch = smooth(0.7, 0.78, fbm(u, v, 8, 43, 2, stretch=5))
    c = 0.82 + 0.14 * brushed + 0.06 * scratch
    return (c, c, c * 1.02), brushed * 0.3 - scratch * 0.2


def rubber(u, v):
    # Chevron tread around the wheel (u across, v along).
    t = (v * 8 + abs(u - 0.5) * 2.0) % 1.0
    groove = smooth(0.0, 0.08, t) * (1.0 - smooth(0.55, 0.63, t))
    grit = value_noise(u, v, 48, 48, 9)
    c = 0.8 + 0.12 * grit
    return (c, c, c), groove * 0.8 + grit * 0.05


# ---- floors and walls of the level looks (tiled in world space)

def grass(u, v):
    n = fbm(u, v, 4, 51, 5)
    blades = value_noise(u, v, 96, 96, 53)
    dry = smooth(0.55, 0.75, fbm(u, v, 3, 57, 3))
    green = mix((0.36, 0.56, 0.24), (0.58, 0.62, 0.3), dry)
    k = 0.78 + 0.25 * n + 0.12 * blades
    flower = _hash(int(u * 48), int(v * 48), 59) > 0.985 and blades > 0.6
    colour = (1.0, 0.95, 0.7) if flower else tuple(c * k for c in green)
    return colour, n * 0.4 + blades * 0.3


def pavers(u, v):
    """Square stone pavers with light mortar, each a little its own shade."""
    tiles = 4
    cu, cv = u * tiles, v * tiles
    iu, iv = int(cu) % tiles, int(cv) % tiles
    mortar = smooth(0.02, 0.06, min(cu % 1, 1 - cu % 1, cv % 1, 1 - cv % 1))
    shade = 0.86 + 0.14 * _hash(iu, iv, 61)
    n = fbm(u, v, 8, 63, 4)
    warm = mix((0.78, 0.72, 0.64), (0.86, 0.8, 0.7), _hash(iu, iv, 67))
    c = tuple(x * shade * (0.86 + 0.2 * n) for x in warm)
    colour = mix((0.55, 0.53, 0.5), c, mortar)
    return colour, mortar * 0.6 + n * 0.2


def sand(u, v):
    dunes = 0.5 + 0.5 * math.sin((v * 6 + fbm(u, v, 3, 71, 3) * 2.5) * 2 * math.pi)
    grit = value_noise(u, v, 128, 128, 73)
    k = 0.85 + 0.1 * dunes + 0.08 * grit
    return (0.86 * k, 0.76 * k, 0.56 * k), dunes * 0.4 + grit * 0.1


def concrete(u, v):
    n = fbm(u, v, 6, 81, 5)
    stain = smooth(0.6, 0.8, fbm(u, v, 2, 83, 3))
    joint = smooth(0.004, 0.012, min(u, 1 - u, v, 1 - v, abs(u - 0.5), abs(v - 0.5)))
    c = (0.62 + 0.12 * n) * (1.0 - 0.18 * stain) * (0.7 + 0.3 * joint)
    # Painted bay lines of a garage floor.
    line = abs(u - 0.25) < 0.012 and v > 0.1
    colour = (0.9, 0.78, 0.2) if line else (c, c * 0.99, c * 0.97)
    return colour, n * 0.3 + joint * 0.4


def fence_planks(u, v):
    planks = 6
    pu = u * planks
    gap = smooth(0.0, 0.05, min(pu % 1, 1 - pu % 1))
    grain = wood_grain(u, v, 91 + int(pu) % planks)
    k = grain * (0.6 + 0.4 * gap) * (0.9 + 0.1 * _hash(int(pu) % planks, 0, 93))
    return (0.66 * k, 0.5 * k, 0.34 * k), gap * 0.7 + grain * 0.1


def bricks(u, v):
    rows = 8
    rv = v * rows
    row = int(rv) % rows
    ru = u * 4 + (0.5 if row % 2 else 0.0)
    mortar = smooth(0.03, 0.08, min(rv % 1, 1 - rv % 1)) * smooth(0.015, 0.04, min(ru % 1, 1 - ru % 1))
    shade = 0.8 + 0.2 * _hash(int(ru) % 4, row, 97)
    n = fbm(u, v, 8, 99, 3)
    brick = (0.66 * shade * (0.9 + 0.15 * n), 0.34 * shade, 0.26 * shade)
    return mix((0.72, 0.7, 0.66), brick, mortar), mortar * 0.6 + n * 0.1


def clouds(u, v):
    """The sky's band of clouds around the horizon: v 0 at the horizon, 1 high up.
    Red is cover, green is how lit the cloud is (tops bright, bellies grey)."""
    height = v
    n = fbm(u, v, 6, 111, 5, stretch=3)
    cover = smooth(0.48 - 0.1 * (1 - height), 0.72, n) * smooth(0.0, 0.12, height)
    lit = 0.65 + 0.35 * smooth(0.4, 0.8, fbm(u, min(1.0, v + 0.03), 6, 111, 5, stretch=3))
    return (cover, lit, 0.0), 0.0


def main():
    os.makedirs(OUT, exist_ok=True)
    write_pair("crate", (256, 256), crate, 3.0, channels=4)
    write_pair("stone", (256, 256), stone, 4.0)
    write_pair("gold", (256, 256), gold, 5.0)
    write_pair("metal", (128, 128), metal, 2.0)
    write_pair("rubber", (128, 128), rubber, 4.0)
    write_pair("grass", (256, 256), grass, 2.0)
    write_pair("pavers", (256, 256), pavers, 3.0)
    write_pair("sand", (256, 256), sand, 2.0)
    write_pair("concrete", (256, 256), concrete, 2.0)
    write_pair("fence", (256, 256), fence_planks, 3.0)
    write_pair("bricks", (256, 256), bricks, 3.0)
    w, h = 512, 128
    write_png("clouds", (w, h), grid(w, h, lambda x, y: clouds((x + 0.5) / w, 1.0 - (y + 0.5) / h)[0]), 3)


if __name__ == "__main__":
    main()
