#!/usr/bin/env python3
"""Writes the standard levels "1" to "13" under assets/scenes: each is the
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
        self.extras = []   # other scene objects: special-ball pickups and their draw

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
        return {"objects": objects + self.extras}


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


def special_pickup(name, template, position, shown=True):
    return {"template": template, "name": name, "position": position, "active": shown}


def random_pickups(level, one_colour, all_boxes, fast_fire):
    """Hidden pickups that the level's draw shows one of, now and then."""
    hidden = [special_pickup("OneColourPickup", "pickup_one_colour", one_colour, False),
              special_pickup("AllBoxesPickup", "pickup_all_boxes", all_boxes, False),
              dict(fast_fire_pickup("FastFirePickup", fast_fire), active=False)]
    draw = {"name": "BonusBallsStart", "components": [{
        "type": "ControlBonusBallsStart",
        "SpecialBallDestructAllBoxesWithColor": {"ref": "/OneColourPickup"},
        "SpecialBallDestructAllBoxes": {"ref": "/AllBoxesPickup"},
        "StartSpecialBallFrequency": {"ref": "/FastFirePickup"}}]}
    level.extras += hidden + [draw]


def special_levels():
    out = []

    # 11: three pyramids in a row; now and then one of the three pickups
    # floats up in front of them for ten seconds.
    l = Level()
    l.pyramid("rgbgbr", 4, -5, -16)
    l.pyramid("gbrbrg", 4, 0, -17)
    l.pyramid("brgrgb", 4, 5, -16)
    random_pickups(l, [-3.5, 2.6, -8], [3.5, 2.6, -8], [0, 3.4, -9])
    out.append(l)

    # 12: a broad green wall with red and blue towers at its ends; the
    # one-colour pickup floating aside takes the whole wall at once.
    l = Level()
    l.wall("g", 7, 3, 0, -17)
    for x, p in ((-6.5, "rbrb"), (6.5, "brbr")):
        l.tower(p, 4, x, -16)
    l.extras.append(special_pickup("OneColourPickup", "pickup_one_colour", [-3, 2.4, -7.5]))
    out.append(l)

    # 13: a crowded yard of mixed stacks; the all-boxes pickup starts a
    # stream that smashes whatever it meets.
    l = Level()
    l.wall("rgb", 8, 2, 0, -14)
    l.wall("bgr", 6, 3, 0, -19)
    for x, p in ((-7, "gbrg"), (7, "rbgr")):
        l.tower(p, 4, x, -18)
    l.extras.append(special_pickup("AllBoxesPickup", "pickup_all_boxes", [3, 2.4, -7.5]))
    out.append(l)
    return out


# ---------------------------------------------------------------- moving platforms

ANIMATIONS = os.path.join(os.path.dirname(__file__), "..", "assets", "animations")
DECK_TOP = 0.15  # half the slab's thickness


def glide(travel, speed, ramp):
    """Keys of a ride from rest at 0 to rest at `travel` and back: eased over
    `ramp` at each end (gently enough that friction keeps the boxes on), at
    an even `speed` between, which is what a player can lead a shot by."""
    ramp = min(ramp, travel / 2)
    t_ramp, t_run = 2 * ramp / speed, (travel - 2 * ramp) / speed
    out, t = [], 0.0
    for a, b, ease, dt in ((0, ramp, "easeIn", t_ramp), (ramp, travel - ramp, "linear", t_run),
                           (travel - ramp, travel, "easeOut", t_ramp), (travel, travel - ramp, "easeIn", t_ramp),
                           (travel - ramp, ramp, "linear", t_run), (ramp, 0, "easeOut", t_ramp)):
        out.append((round(t, 4), a, ease))
        t += dt
    out.append((round(t, 4), 0, "linear"))
    return out, t


def write_ride(name, axis, travel, speed, ramp):
    """A clip that moves the group's deck along `axis` and the controller
    whose trigger "Move" starts it, as AnimatorBoxesControl fires it."""
    keys, length = glide(travel, speed, ramp)
    vec = lambda d: [d if axis == i else 0 for i in range(3)]
    clip = {"loop": True, "length": round(length, 4), "curves": [
        {"path": "Deck", "property": "localPosition",
         "keys": [{"time": t, "value": vec(d), "ease": e} for t, d, e in keys]}]}
    controller = {"parameters": [{"name": "Move", "type": "trigger"}], "default": "still",
                  "states": [{"name": "still"}, {"name": "ride", "clip": name}],
                  "transitions": [{"from": "still", "to": "ride", "when": ["Move"]}]}
    for suffix, doc in ((".clip.json", clip), (".controller.json", controller)):
        with open(os.path.join(ANIMATIONS, name + suffix), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


RIDES = {  # name: axis, travel, speed, ramp
    "ride_slide": (0, 8, 2.0, 1.0),
    "ride_lift": (1, 3, 1.2, 0.6),
    "ride_dash": (0, 10, 6.0, 2.5),
}


class MovingLevel(Level):
    """A level whose box groups ride kinematic decks that an animator moves."""
    def __init__(self):
        super().__init__()
        self.decks = []  # (ride, position, width, depth, rails)

    def deck(self, ride, x, y, z, width, depth, rails=False):
        self.decks.append((ride, [x, y, z], width, depth, rails))
        return y + DECK_TOP

    def on_deck(self, pattern, n, x0, top, z):
        # A row along x standing on a deck whose top is at `top`.
        for i, c in enumerate(colours(pattern, n)):
            self.box(c, x0 + i * STEP, top + 0.5 + 0.01, z)

    def scene(self):
        doc = super().scene()
        for i, (ride, pos, width, depth, rails) in enumerate(self.decks):
            doc["objects"].append(moving_group("MovingBoxes%d" % i, ride, pos, width, depth, rails))
        return doc


def moving_group(name, ride, position, width, depth, rails):
    # The deck is a kinematic body, so that boxes standing on it ride along;
    # rails at its ends hold them when it turns back fast.
    part = lambda n, pos, size: {"name": n, "position": pos, "scale": size, "components": [
        {"type": "MeshRenderer", "mesh": "cube", "material": "Platform"}, {"type": "BoxCollider"}]}
    parts = [part("Slab", [0, 0, 0], [width, 2 * DECK_TOP, depth])]
    if rails:
        parts += [part("RailL", [-width / 2 - 0.1, 0.35, 0], [0.2, 0.7, depth]),
                  part("RailR", [width / 2 + 0.1, 0.35, 0], [0.2, 0.7, depth])]
    deck = {"name": "Deck", "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False}],
            "children": parts}
    return {"name": name, "position": position,
            "components": [{"type": "Animator", "controller": ride},
                           {"type": "AnimatorBoxesControl", "NameAnimation": "Move"}],
            "children": [deck]}


def moving_levels():
    out = {}

    # 18: boxes riding: a tower slides to and fro, a row goes up and down,
    # and a pyramid stands still between them.
    l = MovingLevel()
    top = l.deck("ride_slide", -6, 0.3, -13, 2.2, 2.2)
    l.tower("rgb", 3, -6, -13, base=top + 0.01)
    top = l.deck("ride_lift", 0, 0.3, -19, 4.4, 1.6)
    l.on_deck("gbr", 4, -1.5 * STEP, top, -19)
    l.pyramid("brgbrg", 3, 5.5, -15)
    out[18] = l

    # 19: trays that dash from side to side: a shot must lead them, or the
    # freeze holds them still.
    l = MovingLevel()
    for z, x, pattern in ((-12, -7, "rgb"), (-17, -3, "gbr"), (-22, -9, "brg")):
        top = l.deck("ride_dash", x, 0.3, z, 3.3, 1.4, rails=True)
        l.on_deck(pattern, 3, x - STEP, top, z)
    l.row("rgb", 3, 6, 0, -14)
    out[19] = l

    # 20: a tall wall hides a row; the laser cuts through it, balls knock it down.
    l = MovingLevel()
    l.wall("rgbgbr", 8, 4, 0, -14)
    l.row("brgrgbbr", 8, -3.5 * STEP, 0, -20)
    out[20] = l
    return out


if __name__ == "__main__":
    numbered = dict(enumerate(levels() + special_levels(), start=1))
    numbered.update(moving_levels())
    for name, ride in RIDES.items():
        write_ride(name, *ride)
    for i, level in sorted(numbered.items()):
        with open(os.path.join(SCENES, "%d.json" % i), "w") as f:
            json.dump(level.scene(), f, indent=1)
            f.write("\n")
        print(i, len(level.units), "boxes")
