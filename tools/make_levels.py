#!/usr/bin/env python3
"""Writes the standard levels "1" to "10" under assets/scenes: each is the
standard-level rig with its box units put into the red, green, blue and stone
groups of "allBoxes", plus any static ledges. The cannon stands at the origin
and fires along -Z."""
import json
import os

SCENES = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")
GROUP = {"r": 0, "g": 1, "b": 2, "s": 3}
TEMPLATE = {"r": "box_red", "g": "box_green", "b": "box_blue", "s": "box_stone"}
STEP = 1.04    # centre to centre of boxes side by side
LAYER = 1.002  # centre to centre of stacked boxes


def colours(pattern, n):
    return [pattern[i % len(pattern)] for i in range(n)]


class Level:
    def __init__(self):
        self.units = []   # (colour, position)
        self.ledges = []  # (position, size)
        self.pickups = []  # positions of fast-fire pickups
        self.explosives = []  # (template, position)
        self.riders = []  # (path points, speed): a standing bomb riding a closed path

    def box(self, c, x, y, z):
        self.units.append((c, [round(x, 3), round(y, 3), round(z, 3)]))

    def row(self, pattern, n, x0, base, z, level=0):
        for i, c in enumerate(colours(pattern, n)):
            self.box(c, x0 + i * STEP, base + 0.5 + level * LAYER, z)

    def tower(self, pattern, n, x, z, base=0.0):
        for k, c in enumerate(colours(pattern, n)):
            self.box(c, x, base + 0.5 + k * LAYER, z)

    def pyramid(self, pattern, width, x_centre, z, base=0.0):
        i = 0
        for level in range(width):
            n = width - level
            x0 = x_centre - (n - 1) * STEP / 2
            for k in range(n):
                self.box(pattern[i % len(pattern)], x0 + k * STEP, base + 0.5 + level * LAYER, z)
                i += 1

    def wall(self, pattern, width, height, x_centre, z, base=0.0):
        i = 0
        for level in range(height):
            x0 = x_centre - (width - 1) * STEP / 2
            for k in range(width):
                self.box(pattern[(i + level) % len(pattern)], x0 + k * STEP, base + 0.5 + level * LAYER, z)
                i += 1

    def fast_fire(self, x, y, z):
        self.pickups.append([x, y, z])

    def bomb(self, x, z, base=0.0):
        self.explosives.append(("bomb", [x, round(base + 0.65, 3), z]))

    def explosive(self, x, z, base=0.0):
        self.explosives.append(("explosive", [x, round(base + 0.6, 3), z]))

    def bomb_on_path(self, points, speed):
        self.riders.append((points, speed))

    def ledge(self, x, top, z, width, depth):
        self.ledges.append(([x, top / 2, z], [width, top, depth]))

    def scene(self):
        overrides = []
        for c in "rgbs":
            kids = [{"template": TEMPLATE[c], "position": p} for cc, p in self.units if cc == c]
            if kids:
                overrides.append({"path": "allBoxes/#%d" % GROUP[c], "children": kids})
        objects = [{"template": "standard_level", "overrides": overrides}]
        for i, (centre, size) in enumerate(self.ledges):
            objects.append({"name": "Ledge%d" % i, "position": centre, "scale": size,
                            "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "Ledge"},
                                           {"type": "BoxCollider"}]})
        for i, p in enumerate(self.pickups):
            objects.append(fast_fire_pickup("FastFire%d" % i, p))
        for i, (kind, p) in enumerate(self.explosives):
            objects.append(explosive(kind, "%s%d" % (kind.capitalize(), i), p))
        for i, (points, speed) in enumerate(self.riders):
            objects += bomb_rider(i, points, speed)
        return {"objects": objects}


# The blast is felt: the level's camera shakes with it.
CAMERA_SHAKE = [{"target": "/StandardLevel/CameraBase/CameraMount/Main Camera", "component": "CameraShakeScript",
                 "op": "Shake", "arg": [0.6, 0.6]}]
BEHAVIOUR = {"bomb": "bomb", "explosive": "ExplosionScript"}


def bomb_rider(i, points, speed):
    # The path, and a carrier that follows it round with the bomb on it.
    path = {"name": "BombPath%d" % i, "components": [{"type": "SplinePath", "points": points, "closed": True}]}
    rider = {"name": "BombRider%d" % i, "components": [
        {"type": "PathFollower", "path": {"ref": "/BombPath%d" % i}, "followSpeed": speed, "wrapMode": "Loop"}],
        "children": [explosive("bomb", "RidingBomb%d" % i, [0, 0, 0])]}
    return [path, rider]


def explosive(kind, name, position):
    return {"template": kind, "name": name, "position": position,
            "set": {BEHAVIOUR[kind]: {"onExplosion": CAMERA_SHAKE}}}


def fast_fire_pickup(name, position):
    # A ball that touches it starts fast fire; unhit it dims after 10 s, so it
    # never stands in the way for long. Child 0 the glow, child 1 the burst.
    glow = {"name": "Glow", "scale": [0.6, 0.6, 0.6],
            "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "FastFirePickup"}]}
    burst = {"name": "Burst", "active": False,
             "components": [{"type": "ParticleSystem", "burstCount": 30, "lifetime": [0.4, 0.9], "speed": [3, 7],
                             "size": [0.12, 0.25], "gravity": 2, "startColor": [1, 0.9, 0.2, 1],
                             "endColor": [1, 0.6, 0.1, 0], "looping": False}]}
    return {"name": name, "position": position, "scale": [1.2, 1.2, 1.2],
            "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "FastFirePickup"},
                           {"type": "SphereCollider", "radius": 0.5},
                           {"type": "StartSpecialBallFrequency", "invoke": 10}],
            "children": [glow, burst]}


def levels():
    out = []

    # 1: a first lesson: a tower of one colour right where the unaimed stream
    # lands, so every ball matches and the level is won before aiming matters.
    # (With three colours the stream's 5-second colour changes seldom match the
    # box in front within the 45 balls.)
    l = Level()
    l.tower("r", 3, 0, -12)
    out.append(l)

    l = Level()  # 2: two short stacks
    l.tower("rgb", 3, -1.6, -13)
    l.tower("bgr", 3, 1.6, -13)
    out.append(l)

    l = Level()  # 3: a pyramid of ten
    l.pyramid("rgbgbr", 4, 0, -14)
    out.append(l)

    l = Level()  # 4: a low wall
    l.wall("rgb", 6, 2, 0, -15)
    l.fast_fire(0, 2.2, -8)
    out.append(l)

    l = Level()  # 5: three towers
    for x, p in ((-4.5, "rgbrg"), (0, "gbrgb"), (4.5, "brgbr")):
        l.tower(p, 5, x, -16)
    out.append(l)

    l = Level()  # 6: a pyramid with a row hidden behind it
    l.pyramid("rgb", 5, 0, -14)
    l.row("bgrgb", 5, -2 * STEP, 0, -18)
    out.append(l)

    l = Level()  # 7: two pyramids and boxes up on a ledge
    l.pyramid("rgbr", 4, -4.5, -15)
    l.pyramid("gbrg", 4, 4.5, -15)
    l.ledge(0, 3.0, -20, 9, 2)
    l.row("rgbbgrgb", 8, -3.5 * STEP, 3.0, -20)
    l.fast_fire(-2.7, 2.0, -9)
    out.append(l)

    l = Level()  # 8: a wall in front of a taller wall
    l.wall("rgb", 6, 3, 0, -14)
    l.wall("bgr", 6, 3, 0, -19, base=0)
    out.append(l)

    l = Level()  # 9: a castle: three towers and walls between them
    for x in (-6, 0, 6):
        l.tower("rgbrgb", 6, x, -18)
    l.wall("gbr", 4, 3, -3, -18)
    l.wall("brg", 4, 3, 3, -18)
    l.row("rgbrgbrgb", 9, -4 * STEP, 0, -22)
    out.append(l)

    l = Level()  # 10: two rows of pyramids and three tall towers
    l.pyramid("rgbgbr", 6, -4, -15)
    l.pyramid("gbrbrg", 6, 4, -15)
    for x, p in ((-8, "rgbrgb"), (0, "gbrgbr"), (8, "brgbrg")):
        l.tower(p, 6, x, -21)
    out.append(l)
    return out


def bomb_levels():
    """Levels "14" on: standing bombs, pushing explosives and the bomb bonus."""
    out = []

    # 14: two box piles with a standing bomb at the foot of each; one ball on a
    # bomb takes most of its pile, whatever the stream's colour.
    l = Level()
    for x, p, q in ((-4.5, "rgb", "gbr"), (4.5, "brg", "rgb")):
        l.pyramid(p, 4, x, -15)
        l.wall(q, 5, 2, x, -16.1)
        l.bomb(x, -13.3)
    l.row("gbrrbg", 6, -2.5 * STEP, 0, -21)
    out.append((14, l))

    # 15: towers up on a ledge with a pushing explosive behind the gap in the
    # middle; its push throws the towers forward, down into the cannon's reach.
    l = Level()
    # The ledge is low and deep, so that what the push throws back stays in sight.
    l.ledge(0, 1.0, -21.5, 16, 9)
    for x, p in ((-3.2, "rgbrg"), (-1.1, "gbrgb"), (1.1, "brgbr"), (3.2, "rgbgb")):
        l.tower(p, 5, x, -19, base=1.0)
    l.explosive(0, -20.1, base=1.0)
    l.pyramid("gbr", 3, -6, -13)
    l.pyramid("brg", 3, 6, -13)
    out.append((15, l))

    # 16: one deep block of boxes right ahead; a thrown bonus bomb opens it up,
    # and without one it is a long clear from the front.
    l = Level()
    l.wall("rgb", 7, 3, 0, -13)
    l.wall("gbr", 7, 3, 0, -14.04)
    l.wall("brg", 7, 2, 0, -15.08)
    out.append((16, l))

    # 17: a bomb rides a loop past three piles; a ball on it as it passes
    # a pile takes the pile.
    l = Level()
    for x, p in ((-5, "rgb"), (0, "gbr"), (5, "brg")):
        l.pyramid(p, 4, x, -17)
    l.row("rgbgbr", 6, -2.5 * STEP, 0, -22)
    y = 0.65
    l.bomb_on_path([[-8, y, -14.5], [0, y, -14.8], [8, y, -14.5], [8, y, -19.5], [0, y, -19.2], [-8, y, -19.5]], 1.2)
    out.append((17, l))
    return out


if __name__ == "__main__":
    for i, level in enumerate(levels(), start=1):
        with open(os.path.join(SCENES, "%d.json" % i), "w") as f:
            json.dump(level.scene(), f, indent=1)
            f.write("\n")
        print(i, len(level.units), "boxes")
    for i, level in bomb_levels():
        with open(os.path.join(SCENES, "%d.json" % i), "w") as f:
            json.dump(level.scene(), f, indent=1)
            f.write("\n")
        print(i, len(level.units), "boxes,", len(level.explosives), "explosives")
