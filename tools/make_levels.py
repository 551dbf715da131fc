#!/usr/bin/env python3
"""Writes the standard levels "1" to "13" under assets/scenes: each is the
standard-level rig with its box units put into the red, green, blue and stone
groups of "allBoxes", plus any static ledges. The cannon stands at the origin
and fires along -Z."""
import json
import math
import os

import level_looks

SCENES = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")
GROUP = {"r": 0, "g": 1, "b": 2, "s": 3}
TEMPLATE = {"r": "box_red", "g": "box_green", "b": "box_blue", "s": "box_stone"}
STEP = 1.04    # centre to centre of boxes side by side
LAYER = 1.002  # centre to centre of stacked boxes
PROTECTED_STEP = 1.3  # centre to centre of protected boxes side by side


def colours(pattern, n):
    return [pattern[i % len(pattern)] for i in range(n)]


class Level:
    def __init__(self):
        self.units = []   # (colour, position)
        self.ledges = []  # (position, size)
        self.pickups = []  # positions of fast-fire pickups
        self.extras = []   # other scene objects (pickups, blocks, fans, birds), written after the rest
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

    def strew(self, pattern, places):
        # Single boxes far apart on the ground, (x, z) each: every one is an aim of its own.
        for c, (x, z) in zip(colours(pattern, len(places)), places):
            self.box(c, x, 0.5, z)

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
        overrides += level_looks.overrides(getattr(self, "look", "meadow"))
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
        return {"objects": objects + self.extras}


# The blast is felt: the level's camera shakes with it.
CAMERA_SHAKE = [{"target": "/StandardLevel/CameraBase/CameraMount/Main Camera", "component": "CameraShakeScript",
                 "op": "Shake", "arg": [0.6, 0.6]}]
BEHAVIOUR = {"bomb": "bomb", "explosive": "ExplosionScript"}


def bomb_rider(i, points, speed):
    # The path, and a rider that follows it round with the bomb on it. The
    # rider sits under an animated carrier (child 0 of its child 0), as a
    # moving bomb does: the carrier counts among the moving objects, the bomb
    # below its animator counts too, and the freeze holds the rider still.
    path = {"name": "BombPath%d" % i, "components": [{"type": "SplinePath", "points": points, "closed": True}]}
    rider = {"name": "BombRider%d" % i, "components": [
        {"type": "PathFollower", "path": {"ref": "/BombPath%d" % i}, "followSpeed": speed, "wrapMode": "Loop"}],
        "children": [explosive("bomb", "RidingBomb%d" % i, [0, 0, 0])]}
    carrier = {"name": "BombLoop%d" % i, "components": [
        {"type": "Animator"}, {"type": "AnimatorBoxesControl", "SplineBool": True, "BombChildInt": 0}],
        "children": [{"name": "Holder", "children": [rider]}]}
    return [path, carrier]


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

    def trays(self, rows, ride="ride_dash"):
        # Rows of three on railed decks, (z, x, pattern) each: a shot must lead them.
        for z, x, pattern in rows:
            top = self.deck(ride, x, 0.3, z, 3.3, 1.4, rails=True)
            self.on_deck(pattern, 3, x - STEP, top, z)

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
    l.strew("rgbg", ((-10, -17), (10, -20), (-12, -11), (9, -9)))
    out[18] = l

    # 19: trays that dash from side to side: a shot must lead them, or the
    # freeze holds them still.
    l = MovingLevel()
    l.trays(((-12, -7, "rgb"), (-17, -3, "gbr"), (-22, -9, "brg")))
    l.row("rgb", 3, 6, 0, -14)
    # Two more standing still: balls to spare for the leads that miss.
    l.box("g", 9, 0.5, -10)
    l.box("b", -11, 0.5, -10)
    out[19] = l

    # 20: a tall wall hides a row; the laser cuts through it, balls knock it down.
    l = MovingLevel()
    l.wall("rgbgbr", 8, 4, 0, -14)
    l.row("brgrgbbr", 8, -3.5 * STEP, 0, -20)
    out[20] = l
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
    l.strew("gbrb", ((-6, -13), (6, -13), (-10, -16), (10, -17)))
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
        l.pyramid(p, 3, x, -17)
    l.row("rgbgbr", 6, -2.5 * STEP, 0, -22)
    l.strew("gbr", ((-11, -12), (11, -13), (-12, -21)))
    y = 0.65
    l.bomb_on_path([[-8, y, -14.5], [0, y, -14.8], [8, y, -14.5], [8, y, -19.5], [0, y, -19.2], [-8, y, -19.5]], 1.2)
    out.append((17, l))
    return out


# ------------------------------------------------ match-three boards, wind, pickups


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

    def block(self, name, centre, size, material="Ledge", shadows=True):
        renderer = {"type": "MeshRenderer", "mesh": "cube", "material": material}
        if not shadows:
            renderer["castShadows"] = False
        self.extras.append({"name": name, "position": centre, "scale": size,
                            "components": [renderer, {"type": "BoxCollider"}]})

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
        self.extras.append({"template": "wind_fan", "name": name, "position": fan, "rotation": euler_facing(blow),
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
        self.extras.append({"template": "ball_plus", "name": name, "position": [x, y, z],
                            "set": {"plusBalls": {"GetTextContBonusBalls": {"ref": HUD_BALLS_PLUS}}}})

    def bonus_bird(self, name, centre, points, speed=2.5):
        # A golden bird flying to and fro along a closed loop through `points`
        # (about `centre`), without perching or turning.
        self.extras.append({"template": "bonus_bird", "name": name, "position": centre,
                            "overrides": [{"path": "#1/#1", "set": {"SplinePath": {"points": points}}},
                                          {"path": "#0", "set": {
                                              "plusBalls": {"GetTextContBonusBalls": {"ref": HUD_BALLS_PLUS}},
                                              "PathFollower": {"followSpeed": speed}}}]})

    def scene(self):
        doc = super().scene()
        doc["objects"] = self.first + doc["objects"]
        return doc


def feature_levels():
    out = {}

    l = FeatureLevel()  # 21: a match-three wall; a ball of any colour takes a whole group of one colour
    l.board(-3, 0.5, -15)
    out[21] = l

    l = FeatureLevel()  # 22: boxes behind a high wall; a fan beside it blows the stream in behind
    # Of glass: the cannon sees the boxes it shelters.
    l.block("ShelterFront", [-1.5, 1.6, -13.2], [10, 3.2, 0.6], material="Glass", shadows=False)
    l.block("ShelterBack", [-1.5, 1.5, -19.8], [10, 3, 0.6])
    l.block("ShelterSide", [-6.2, 1.5, -16.5], [0.6, 3, 7])
    l.row("rgb", 3, -3.5, 0, -17)
    l.row("bgr", 3, -3.5, 0, -17, level=1)
    # Nine boxes in the open before the wall: their balls pay for the ones
    # that miss the sheltered boxes while the stream is learning the wind.
    l.row("gbrg", 4, -10.6, 0, -10)
    l.box("r", -12, 0.5, -7)
    l.box("b", -13, 0.5, -11)
    l.box("g", -14, 0.5, -7)
    l.box("b", 5, 0.5, -9)
    l.box("r", 7.5, 0.5, -10)
    l.wind("Fan", [11, 1.6, -17], [-1, 0.12, 0], 13, 7, 1.6)
    out[22] = l

    l = FeatureLevel()  # 23: a fan in front of a pyramid blows the stream up and away
    l.pyramid("rgbgbr", 4, 0, -15)
    l.tower("gb", 2, -6, -15)
    l.tower("rb", 2, 6, -15)
    # Eight boxes out on the flanks, clear of the fan: balls to spare for the
    # long lobs over it.
    l.box("g", -9, 0.5, -12)
    l.box("b", 9, 0.5, -12)
    l.box("r", -5, 0.5, -9)
    l.box("g", 5, 0.5, -9)
    l.box("b", -12, 0.5, -14)
    l.box("r", 12, 0.5, -14)
    l.box("b", -8, 0.5, -18)
    l.box("g", 8, 0.5, -18)
    l.wind("Fan", [0, 0.3, -11], [0, 1, 0.25], 14, 4, 2.2)
    out[23] = l

    l = FeatureLevel()  # 24: a fan at the back of a tunnel, on and off, blows the stream out
    tunnel(l)
    l.row("rgb", 3, -1.04, 0, -18.5)
    l.row("gbr", 3, -1.04, 0, -18.5, level=1)
    l.tower("rg", 2, -6.5, -16)
    l.tower("bg", 2, 6.5, -16)
    # A box out in the open, as in level 23: balls to spare for waiting out the fan.
    l.box("r", -9, 0.5, -12)
    # The sill of level 25: boxes the fan blows to the mouth stay where a ball reaches them.
    l.block("TunnelSill", [0, 0.15, -14.7], [4.6, 0.3, 0.3])
    l.wind("Fan", [0, 1.5, -21.3], [0, 0.15, 1], 12, 6.5, 1.9, wait=3.5, switching=True)
    out[24] = l

    l = FeatureLevel()  # 25: all boxes in the blown tunnel; the pickups outside pay for the waits
    tunnel(l)
    l.row("rgb", 3, -1.04, 0, -18.5)
    l.row("brg", 3, -1.04, 0, -18.5, level=1)
    # Four boxes out in the open: a second visit, its pickups long taken,
    # still has the balls to wait out the fan.
    l.box("r", -6, 0.5, -12)
    l.box("b", 6, 0.5, -12)
    l.box("g", -8, 0.5, -17)
    l.box("b", 8, 0.5, -17)
    # A sill across the tunnel's mouth keeps the fan's blown boxes in, out of
    # the cannon's reach below its barrel.
    l.block("TunnelSill", [0, 0.15, -14.7], [4.6, 0.3, 0.3])
    l.wind("Fan", [0, 1.5, -21.3], [0, 0.15, 1], 12, 6.5, 1.9, wait=3.5, switching=True)
    for i, (x, y, z) in enumerate(((-5, 2.5, -10), (5, 2.5, -10), (-7, 4, -14), (7, 4, -14))):
        l.ball_plus("BallPlus%d" % i, x, y, z)
    out[25] = l

    l = FeatureLevel()  # 26: a bonus bird flies to and fro above the blown tunnel
    tunnel(l)
    l.row("gbr", 3, -1.04, 0, -18.5)
    l.row("rgb", 3, -1.04, 0, -18.5, level=1)
    # The bird pays once a level: boxes in the open and the sill of level 25
    # give a second visit, or a player who never hits the bird, balls to spare.
    l.box("b", -7, 0.5, -11)
    l.box("r", 7, 0.5, -11)
    l.box("g", 8, 0.5, -17)
    l.box("r", -9, 0.5, -15)
    l.box("g", 10, 0.5, -13)
    l.box("b", -11, 0.5, -11)
    l.box("r", 11, 0.5, -17)
    l.block("TunnelSill", [0, 0.15, -14.7], [4.6, 0.3, 0.3])
    l.wind("Fan", [0, 1.5, -21.3], [0, 0.15, 1], 12, 6.5, 1.9, wait=3.5, switching=True)
    # Fast enough that a stream seldom stays on it: it pays less than the level's own balls.
    l.bonus_bird("BonusBird", [0, 6.5, -15], [[-7, 0, 0], [0, 1, 0.8], [7, 0, 0], [0, -0.3, -0.8]], speed=6.0)
    out[26] = l

    l = FeatureLevel()  # 27: a low match-three wall, a crosswind before it, a pickup and a bonus bird
    l.board(-3, 0.5, -17, width=7, height=5)
    l.tower("rgb", 3, -8, -14)
    l.tower("bgr", 3, 8, -14)
    l.wind("Fan", [-9, 1.2, -10], [1, 0.1, -0.2], 10, 7, 1.5, wait=2.0, switching=True)
    l.ball_plus("BallPlus", 5, 3, -9)
    l.bonus_bird("BonusBird", [0, 8, -17], [[-6, 0, 0], [0, 0.4, 0.7], [6, 0, 0], [0, -0.4, -0.7]], speed=2.0)
    out[27] = l
    return out


class MovingFeatureLevel(MovingLevel, FeatureLevel):
    """A feature level whose boxes may also ride decks."""


class ToughLevel(FeatureLevel):
    """A level with boxes that take hits of any colour: protected boxes and
    boxes hanging on ropes from a gantry."""
    def __init__(self):
        super().__init__()
        self.tough = []

    def protected_wall(self, width, height, x_centre, z, base=0.0):
        # A gap between neighbours, so that their two-digit counts stand apart.
        x0 = x_centre - (width - 1) * PROTECTED_STEP / 2
        for level in range(height):
            for k in range(width):
                self.tough.append({"template": "box_protected", "position": [
                    round(x0 + k * PROTECTED_STEP, 3), round(base + 0.5 + level * LAYER, 3), z]})

    def rope_row(self, xs, y, z, counts, length=3.5):
        # Boxes hanging at height y (their centres) on ropes `length` long from a
        # gantry over the row; `counts` are the hits each takes before its rope goes.
        for x, n in zip(xs, counts):
            self.tough.append({"template": "box_rope", "position": [x, y, z], "overrides": [
                {"path": "#1", "position": [0, length + 0.5, 0]},
                {"path": "#2", "set": {"RopeProtectionBox": {"protectionBoxCount": n}}}]})
        top = y + 0.5 + length
        left, right = min(xs) - 2, max(xs) + 2
        self.block("GantryBeam", [(left + right) / 2, round(top + 0.35, 3), z], [right - left + 0.6, 0.4, 0.4], "Gantry")
        for name, x in (("GantryPostL", left), ("GantryPostR", right)):
            self.block(name, [x, round((top + 0.55) / 2, 3), z], [0.4, round(top + 0.55, 3), 0.4], "Gantry")

    def scene(self):
        doc = super().scene()
        doc["objects"].append({"name": "ToughBoxes", "children": self.tough})
        return doc


def tough_levels():
    out = {}

    l = ToughLevel()  # 28: a wall of protected boxes behind a row; any ball wears them down
    l.protected_wall(5, 2, 0, -16)
    # Far enough ahead of the wall that the cannon sees the bottom row's counts over it.
    l.row("rgbgbr", 6, -2.5 * STEP, 0, -10)
    l.tower("rgb", 3, -6.5, -15)
    l.tower("bgr", 3, 6.5, -15)
    out[28] = l

    l = ToughLevel()  # 29: boxes hanging in a row; a few hits wear each rope through and the box drops
    l.rope_row([-6, -3, 0, 3, 6], 3.0, -15, [3, 4, 5, 4, 3])
    l.pyramid("rgbgbr", 3, 0, -19)
    l.tower("gb", 2, -10, -12)
    l.tower("rg", 2, 10, -12)
    out[29] = l

    l = ToughLevel()  # 30: protected boxes low in front, rope boxes hanging behind, piles at the sides
    l.protected_wall(4, 1, 0, -12.5)
    l.rope_row([-4, 0, 4], 3.5, -17, [5, 6, 5])
    l.pyramid("rgb", 3, -9, -15)
    l.pyramid("gbr", 3, 9, -15)
    out[30] = l
    return out


def garage(l, name, x, z_mouth, depth=14, width=7, height=2.1):
    # Roofed on top, walled at the sides and the back, open towards the cannon:
    # no lob gets in, and a flat shot must start close to the mouth.
    z = z_mouth - depth / 2
    l.block(name + "Roof", [x, height + 0.2, z], [width + 0.8, 0.4, depth + 0.4])
    l.block(name + "Left", [x - width / 2 - 0.2, height / 2, z], [0.4, height, depth])
    l.block(name + "Right", [x + width / 2 + 0.2, height / 2, z], [0.4, height, depth])
    l.block(name + "Back", [x, height / 2, z_mouth - depth - 0.2], [width + 0.8, height, 0.4])


def walking_levels():
    """Levels for the walking cannon: what the standing cannon cannot reach."""
    out = {}

    l = FeatureLevel()  # 39: a deep, low garage at the back, out of the standing cannon's reach: the drive is the work
    garage(l, "Garage", 0, -18, width=9)
    l.row("gbr", 3, -1.04, 0, -30.5)
    out[39] = l

    l = MovingFeatureLevel()  # 40: a bit of everything, for either cannon, trays dashing near and far
    l.pyramid("rgbbgr", 2, 0, -16)
    l.trays(((-12, -9, "rgb"), (-27, -4, "bgr")))
    l.strew("rgb", ((-3, -24), (4, -25), (11, -22)))
    l.bomb(-3.2, -16)
    l.explosive(3.2, -16)
    # A low shelter the standing cannon can still shoot into.
    l.block("ShelterRoof", [-9, 3.4, -22], [5, 0.4, 4])
    l.row("gr", 2, -9.52, 0, -22)
    l.ball_plus("BallPlus", 6, 3, -20)
    out[40] = l
    return out


def tunnel(l):
    # Open towards the cannon at z = -14.5, closed at the back where its fan stands.
    l.block("TunnelRoof", [0, 3.6, -18], [5.4, 0.4, 7])
    l.block("TunnelLeft", [-2.5, 1.7, -18], [0.4, 3.4, 7])
    l.block("TunnelRight", [2.5, 1.7, -18], [0.4, 3.4, 7])
    # Behind the fan: boxes that balls knock back stay in, not out of reach behind the tunnel.
    l.block("TunnelBack", [0, 1.7, -21.9], [5.4, 3.4, 0.4])


def write_level(number, level):
    level.look = level_looks.look_of(number)
    with open(os.path.join(SCENES, "%d.json" % number), "w") as f:
        json.dump(level.scene(), f, indent=1)
        f.write("\n")
    print(number, len(level.units), "boxes")


if __name__ == "__main__":
    numbered = dict(enumerate(levels() + special_levels(), start=1))
    numbered.update(bomb_levels())
    numbered.update(moving_levels())
    numbered.update(feature_levels())
    numbered.update(tough_levels())
    from bird_levels import bird_levels  # they build on the feature levels above
    numbered.update(bird_levels())
    numbered.update(walking_levels())
    for name, ride in RIDES.items():
        write_ride(name, *ride)
    for i, level in sorted(numbered.items()):
        write_level(i, level)
