#!/usr/bin/env python3
"""Writes the box ruins templates under assets/templates (ruins_red, ruins_green,
ruins_blue, ruins_stone) and the darker materials of their broken faces. A
ruins object holds the pieces container (child 0, hidden until the box is
destroyed) with the pieces: uneven blocks that together fill the box, in the
box's colour, each a small rigid body. make_level_rig.py runs this too."""
import json
import os
import random

HERE = os.path.dirname(__file__)
TEMPLATES = os.path.join(HERE, "..", "assets", "templates")
MATERIALS = os.path.join(HERE, "..", "assets", "materials")

# The mass of a whole box, shared out evenly: the burst then sends small and
# large pieces off alike, none of them out of the level.
BOX_MASS = 3.0
# A hair of space between pieces, so that they start apart and do not jam.
GAP = 0.94
# Pieces go this long after their box: they come to rest within some 2.5 s and
# sleep from about 3.5 s on.
LIFETIME = 4.5
# A piece that has lain still this long sleeps: nothing plays with debris, and a
# burst of many boxes would otherwise keep hundreds of bodies awake.
SLEEP_DELAY = 0.3

# kind: box material, broken-face colour, dust colour, ruins tag, seed of the cut
KINDS = {
    "red": ("BoxRed", (0.62, 0.10, 0.08), (0.95, 0.25, 0.2), None, 11),
    "green": ("BoxGreen", (0.12, 0.48, 0.12), (0.3, 0.9, 0.3), None, 12),
    "blue": ("BoxBlue", (0.10, 0.22, 0.60), (0.3, 0.5, 1.0), None, 13),
    "stone": ("BoxStone", (0.36, 0.36, 0.39), (0.6, 0.6, 0.62), "stone", 14),
    # The photo boxes' pieces keep the picture on their outsides.
    "photo": ("box_photo", (0.45, 0.42, 0.38), (0.8, 0.78, 0.74), None, 15),
}


def split(block, axis, rng):
    """Two blocks from one, cut across `axis` at an uneven point."""
    lo, hi = block
    at = lo[axis] + (hi[axis] - lo[axis]) * rng.uniform(0.32, 0.68)
    a_hi, b_lo = list(hi), list(lo)
    a_hi[axis] = at
    b_lo[axis] = at
    return [(lo, a_hi), (b_lo, hi)]


def cut_box(rng):
    """Sixteen blocks that fill the unit cube: halves across x, y and z, then
    each block across its longest side."""
    blocks = [([-0.5, -0.5, -0.5], [0.5, 0.5, 0.5])]
    for axis in range(3):
        blocks = [b for block in blocks for b in split(block, axis, rng)]
    out = []
    for lo, hi in blocks:
        sizes = [h - l for l, h in zip(lo, hi)]
        out += split((lo, hi), sizes.index(max(sizes)), rng)
    return out


def spread_last(blocks):
    """The blocks reordered so that every tail of the list is spread over the
    whole box: a cut keeps the last pieces. Farthest-point order, reversed."""
    def centre(b):
        return [(l + h) / 2 for l, h in zip(*b)]

    def dist(a, b):
        return sum((x - y) ** 2 for x, y in zip(centre(a), centre(b)))

    left = list(blocks)
    picked = [left.pop(0)]
    while left:
        best = max(left, key=lambda b: min(dist(b, p) for p in picked))
        left.remove(best)
        picked.append(best)
    return picked[::-1]


def piece(index, block, material, mass, rng):
    lo, hi = block
    size = [(h - l) * GAP for l, h in zip(lo, hi)]
    centre = [round((l + h) / 2, 4) for l, h in zip(lo, hi)]
    # A little askew, as a broken part lies.
    tilt = [round(rng.uniform(-7, 7), 2) for _ in range(3)]
    return {"name": "Piece%d" % index, "layer": "Ruins", "position": centre, "rotation": tilt,
            "scale": [round(s, 4) for s in size],
            "components": [{"type": "MeshRenderer", "mesh": "cube", "material": material},
                           {"type": "BoxCollider"},
                           {"type": "Rigidbody", "mass": round(mass, 4), "drag": 0.1,
                            "angularDrag": 0.4, "sleepDelay": SLEEP_DELAY, "debris": True}]}


def ruins(kind):
    material, _, dust, tag, seed = KINDS[kind]
    rng = random.Random(seed)
    broken = "Ruins" + kind.capitalize()
    # Every third piece shows its broken inside.
    blocks = spread_last(cut_box(rng))
    pieces = [piece(i, b, broken if i % 3 == 1 else material, BOX_MASS / len(blocks), rng)
              for i, b in enumerate(blocks)]
    container = {"name": "Pieces", "active": False, "layer": "Ruins",
                 # Lifted from below the centre: the pieces fly up and out, and the
                 # short reach leaves the neighbouring boxes nearly still.
                 "components": [{"type": "BoxRuinsExplosion", "force": 65, "radius": 1.4, "upwardsModifier": 0.5}],
                 "children": pieces}
    dust_burst = {"type": "ParticleSystem", "burstCount": 14, "lifetime": [0.35, 0.7], "speed": [1.5, 3.5],
                  "size": [0.1, 0.22], "gravity": 5, "startColor": list(dust) + [0.9],
                  "endColor": list(dust) + [0], "looping": False}
    return {"object": {"name": "Ruins", "active": False, **({"tag": tag} if tag else {}), "layer": "Ruins",
                       "components": [{"type": "BoxRuinsControl"}, {"type": "DeatrojObj", "lifetime": LIFETIME},
                                      dust_burst],
                       "children": [container]}}


def write(folder, name, doc, indent=1):
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(doc, f, indent=indent, ensure_ascii=False)
        f.write("\n")


def template_name(kind):
    return "ruins_" + kind


def main():
    for kind, (_, inner, _, _, _) in KINDS.items():
        write(TEMPLATES, template_name(kind), ruins(kind))
        write(MATERIALS, "Ruins" + kind.capitalize(), {"shader": "Lit", "color": list(inner) + [1.0]}, None)


if __name__ == "__main__":
    main()
