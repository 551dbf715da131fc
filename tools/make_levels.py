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
        return {"objects": objects}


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


# ------------------------------------------------ match-three boards, wind, pickups

import math

RIG = "/StandardLevel"
HUD_BALLS_PLUS = RIG + "/Canvas/HudImages/BallsPlus/Label"


def euler_facing(d):
    # Euler degrees (x, y) that turn an object's forward (-Z) along d.
    n = math.sqrt(sum(c * c for c in d))
    x, y, z = (c / n for c in d)
    return [round(math.degrees(math.asin(y)), 3), round(math.degrees(math.atan2(-x, -z)), 3), 0]


class FeatureLevel(Level):
    def __init__(self):
        super().__init__()
        self.first = []
        self.extra = []

    def block(self, name, centre, size, material="Ledge"):
        self.extra.append({"name": name, "position": centre, "scale": size,
                           "components": [{"type": "MeshRenderer", "mesh": "cube", "material": material},
                                          {"type": "BoxCollider"}]})

    def board(self, x, y, z, width=7, height=10):
        # The board's cell (0, 0) sits at (x, y, z); cells are a box apart.
        board = {"name": "Board", "position": [0, 0, 0],
                 "components": [{"type": "Board", "witdh": width, "height": height,
                                 "Boxes": ["board_box_red", "board_box_green", "board_box_blue"],
                                 "CensusRoot": {"ref": RIG + "/allBoxes"}}]}
        # First in the file: the board puts its stand-ins into the box root's
        # groups in its creation hook, before the root counts its groups in its own.
        self.first.append({"name": "BoardHolder", "position": [x, y, z], "components": [{"type": "BoardControl"}],
                           "children": [board]})

    def wind(self, name, fan, blow, speed, length, radius, wait=0, switching=False, velocity=None):
        # A fan at `fan` blowing along `blow`; the zone reaches `length` ahead
        # of it with `radius`, and drives the balls it takes at `velocity`
        # (along `blow` at `speed` when not given).
        n = math.sqrt(sum(c * c for c in blow))
        v = velocity or [round(c / n * speed, 3) for c in blow]
        particle_speed = math.sqrt(sum(c * c for c in v))
        self.extra.append({"template": "wind_fan", "name": name, "position": fan, "rotation": euler_facing(blow),
                           "overrides": [
                               {"path": "#0", "position": [0, 0, -length / 2],
                                "scale": [2 * radius, length / 2, 2 * radius],
                                "set": {"Wind": {"Vector3Direction": v, "WaitTime": wait, "SwitchEnable": switching}}},
                               {"path": "#1/#0", "set": {"ParticleSystem": {
                                   "speed": [particle_speed * 0.75, particle_speed],
                                   "lifetime": [length / particle_speed * 0.9, length / particle_speed * 1.1],
                                   "radius": radius * 0.75, "rateOverTime": 30 * radius * length / 3}}},
                               {"path": "#2", "scale": [radius / 1.5, radius / 1.5, 1]}]})

    def ball_plus(self, name, x, y, z):
        self.extra.append({"template": "ball_plus", "name": name, "position": [x, y, z],
                           "set": {"plusBalls": {"GetTextContBonusBalls": {"ref": HUD_BALLS_PLUS}}}})

    def bonus_route(self, name, centre, points, speed=2.5):
        self.extra.append({"template": "bonus_route", "name": name, "position": centre,
                           "set": {"SplinePath": {"points": points}},
                           "overrides": [{"path": "#0", "set": {
                               "plusBalls": {"GetTextContBonusBalls": {"ref": HUD_BALLS_PLUS}},
                               "PathFollower": {"followSpeed": speed}}}]})

    def scene(self):
        doc = super().scene()
        doc["objects"] = self.first + doc["objects"] + self.extra
        return doc


def feature_levels():
    out = {}

    l = FeatureLevel()  # 24: a match-three wall; a ball of any colour takes a whole group of one colour
    l.board(-3, 0.5, -15)
    out[24] = l

    l = FeatureLevel()  # 25: boxes behind a high wall; a fan beside it blows the stream in behind
    l.block("ShelterFront", [-1.5, 1.6, -13.2], [10, 3.2, 0.6])
    l.block("ShelterBack", [-1.5, 1.5, -19.8], [10, 3, 0.6])
    l.block("ShelterSide", [-6.2, 1.5, -16.5], [0.6, 3, 7])
    l.row("rgb", 3, -3.5, 0, -17)
    l.row("bgr", 3, -3.5, 0, -17, level=1)
    l.wind("Fan", [11, 1.6, -17], [-1, 0.12, 0], 13, 7, 1.6)
    out[25] = l

    l = FeatureLevel()  # 26: a fan in front of a pyramid blows the stream up and away
    l.pyramid("rgbgbr", 4, 0, -15)
    l.tower("gb", 2, -6, -15)
    l.tower("rb", 2, 6, -15)
    l.wind("Fan", [0, 0.3, -11], [0, 1, 0.25], 14, 4, 2.2)
    out[26] = l

    l = FeatureLevel()  # 27: a fan at the back of a tunnel, on and off, blows the stream out
    tunnel(l)
    l.row("rgb", 3, -1.04, 0, -18.5)
    l.row("gbr", 3, -1.04, 0, -18.5, level=1)
    l.tower("rg", 2, -6.5, -16)
    l.tower("bg", 2, 6.5, -16)
    l.wind("Fan", [0, 1.5, -21.3], [0, 0.15, 1], 12, 6.5, 1.9, wait=2.5, switching=True)
    out[27] = l

    l = FeatureLevel()  # 28: all boxes in the blown tunnel; the pickups outside pay for the waits
    tunnel(l)
    l.row("rgb", 3, -1.04, 0, -18.5)
    l.row("brg", 3, -1.04, 0, -18.5, level=1)
    l.wind("Fan", [0, 1.5, -21.3], [0, 0.15, 1], 12, 6.5, 1.9, wait=3.5, switching=True)
    for i, (x, y, z) in enumerate(((-5, 2.5, -10), (5, 2.5, -10), (-7, 4, -14), (7, 4, -14))):
        l.ball_plus("BallPlus%d" % i, x, y, z)
    out[28] = l

    l = FeatureLevel()  # 29: a bonus target rides to and fro above the blown tunnel
    tunnel(l)
    l.row("gbr", 3, -1.04, 0, -18.5)
    l.row("rgb", 3, -1.04, 0, -18.5, level=1)
    l.wind("Fan", [0, 1.5, -21.3], [0, 0.15, 1], 12, 6.5, 1.9, wait=3.5, switching=True)
    l.bonus_route("BonusRoute", [0, 6.5, -15], [[-7, 0, 0], [0, 1, 0], [7, 0, 0]], speed=2.0)
    out[29] = l

    l = FeatureLevel()  # 30: a low match-three wall, a crosswind before it, a pickup and a bonus target
    l.board(-3, 0.5, -17, width=7, height=5)
    l.tower("rgb", 3, -8, -14)
    l.tower("bgr", 3, 8, -14)
    l.wind("Fan", [-9, 1.2, -10], [1, 0.1, -0.2], 10, 7, 1.5, wait=2.0, switching=True)
    l.ball_plus("BallPlus", 5, 3, -9)
    l.bonus_route("BonusRoute", [0, 8, -17], [[-6, 0, 0], [6, 0, 0]], speed=2.0)
    out[30] = l
    return out


def tunnel(l):
    # Open towards the cannon at z = -14.5, closed at the back where its fan stands.
    l.block("TunnelRoof", [0, 3.6, -18], [5.4, 0.4, 7])
    l.block("TunnelLeft", [-2.5, 1.7, -18], [0.4, 3.4, 7])
    l.block("TunnelRight", [2.5, 1.7, -18], [0.4, 3.4, 7])


def write_level(number, level):
    with open(os.path.join(SCENES, "%d.json" % number), "w") as f:
        json.dump(level.scene(), f, indent=1)
        f.write("\n")
    print(number, len(level.units), "boxes")


if __name__ == "__main__":
    for i, level in enumerate(levels(), start=1):
        write_level(i, level)
    for i, level in sorted(feature_levels().items()):
        write_level(i, level)
