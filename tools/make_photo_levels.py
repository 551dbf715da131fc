#!/usr/bin/env python3
"""Writes the photo levels "1_Photo" to "20_Photo" under assets/scenes, and
the photo boxes' material. A photo level is built
with the standard levels' builders (walls, towers, bombs, ropes, wind, birds,
the walking cannon) on the photo rig: its boxes all carry the player's
picture, each box its own part of it, so that the boxes together read as the
one picture facing the cannon until they are shot apart. Knock-down levels
add boxes to push off a ledge into a goal below it."""
import json
import os

import make_levels
from make_levels import STEP, LAYER, Level, FeatureLevel, MovingFeatureLevel, ToughLevel, garage, tunnel
from bird_levels import BirdLevel
from make_level_rig import as_photo

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
SCENES = os.path.join(ROOT, "scenes")
PHOTO_LEVELS = 20
BOX = 1.0  # a box's side


# ---------------------------------------------------------------- the photo boxes' material

def write_material():
    # No picture of its own: the level's ScreenshotPreview puts the stored or the default one on it.
    with open(os.path.join(ROOT, "materials", "box_photo.json"), "w") as f:
        json.dump({"shader": "Lit", "color": [1, 1, 1, 1], "floats": {"_Specular": 0.15}}, f)
        f.write("\n")


# ---------------------------------------------------------------- the picture across the boxes

def picture_parts(positions):
    """Each box's part of the picture: the boxes' faces towards the cannon
    (+Z) span the bounding rectangle of the boxes seen from the front, and a
    box shows the part its place takes in it, as (offset u, offset v, size u, size v)."""
    xs = [p[0] for p in positions]
    ys = [p[1] for p in positions]
    left, bottom = min(xs) - BOX / 2, min(ys) - BOX / 2
    width, height = max(xs) + BOX / 2 - left, max(ys) + BOX / 2 - bottom
    return [[round((p[0] - BOX / 2 - left) / width, 4), round((p[1] - BOX / 2 - bottom) / height, 4),
             round(BOX / width, 4), round(BOX / height, 4)] for p in positions]


def photo_unit(template, position, part):
    # The box is the unit's child 0 (its ruins come after it at load).
    return {"template": template, "position": position,
            "overrides": [{"path": "#0", "set": {"MeshRenderer": {"uvRect": part}}}]}


KNOCK_LEDGE_TOP = 2.0


class PhotoLevel:
    """Makes a standard level class build a photo level: every box it places
    becomes a photo box, under the photo box root, showing its part of the picture."""

    def __init__(self):
        super().__init__()
        self.knock = []   # positions of the boxes to knock down
        self.goals = []   # (centre, size) of the goal triggers

    def knock_down(self, n, x, z, width=6.0):
        """A ledge with `n` boxes standing along its front edge and a goal
        behind and below it: push them all off the back and the level is won.
        One a level: the goal counts every box of the level."""
        assert not self.goals
        self.ledge(x, KNOCK_LEDGE_TOP, z, width, 1.4)
        x0 = x - (n - 1) * STEP / 2
        for i in range(n):
            self.knock.append([round(x0 + i * STEP, 3), KNOCK_LEDGE_TOP + 0.5, z + 0.15])
        # The goal: the floor behind the ledge, fenced so a box that falls in stays.
        self.goals.append(([x, 0.8, z - 2.7], [width + 2, 1.6, 3.6]))
        self.block("GoalBack", [x, 0.5, z - 4.6], [width + 2, 1.0, 0.3])

    def scene(self):
        doc = super().scene()
        objects = doc["objects"]
        rig = next(o for o in objects if o.get("template") == "standard_level")
        rig["template"] = "photo_level"
        placed = [p for _, p in self.units]
        everything = placed + self.knock
        parts = picture_parts(everything) if everything else []
        rig["overrides"] = [o for o in rig["overrides"] if not o["path"].startswith("allBoxes/")]
        if placed:
            rig["overrides"].append({"path": "allBoxes_PhotoLevel/#0", "children": [
                photo_unit("box_photo", p, part) for p, part in zip(placed, parts)]})
        if self.knock:
            objects.append(knock_down_group(self.knock, parts[len(placed):], self.goals))
        return as_photo(doc)


def knock_down_group(positions, parts, goals):
    # Not photo boxes of the census: boxes with the picture that balls push.
    boxes = [{"name": "KnockDownBox%d" % i, "tag": "KnockDownBox", "position": p,
              "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "box_photo", "uvRect": part},
                             {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 1.5, "angularDrag": 0.2}]}
             for i, (p, part) in enumerate(zip(positions, parts))]
    goal = [{"name": "Goal%d" % i, "position": c, "scale": s,
             "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "KnockDownBoxesCount"}]}
            for i, (c, s) in enumerate(goals)]
    return {"name": "KnockDown", "children": [
        {"name": "KnockDownBoxes", "components": [{"type": "KnockDownBoxesChildCount"}], "children": boxes},
        *goal]}


def kind(cls):
    return type("Photo" + cls.__name__, (PhotoLevel, cls), {})


Plain = kind(FeatureLevel)
Moving = kind(MovingFeatureLevel)
Tough = kind(ToughLevel)
Birds = kind(BirdLevel)



def photo_levels():
    out = []
    p = "p"  # photo boxes have no colour

    l = Plain()  # 1: a small wall right ahead
    l.wall(p, 4, 3, 0, -12)
    out.append(l)

    l = Plain()  # 2: a broader wall
    l.wall(p, 5, 3, 0, -13)
    out.append(l)

    l = Plain()  # 3: a big wall: the whole picture at once
    l.wall(p, 7, 5, 0, -15)
    out.append(l)

    l = Plain()  # 4: a pyramid
    l.pyramid(p, 6, 0, -14)
    out.append(l)

    l = Plain()  # 5: a wall with a standing bomb at its foot
    l.wall(p, 6, 4, 0, -16)
    l.bomb(0, -14.3)
    out.append(l)

    l = Plain()  # 6: knock-down: boxes on a ledge to push off into the goal behind, a low wall before it
    l.wall(p, 5, 2, 0, -12)
    l.knock_down(5, 0, -19)
    out.append(l)

    l = Moving()  # 7: a wall sliding to and fro on a deck
    top = l.deck("ride_slide", -4, 0.3, -15, 5.4, 1.6)
    l.wall(p, 5, 3, -4, -15, base=top + 0.01)
    out.append(l)

    l = Plain()  # 8: a fan beside the wall blows the stream across it
    l.wall(p, 6, 3, -2, -16)
    l.wind("Fan", [9, 1.6, -14], [-1, 0.1, 0], 8, 6, 1.6)
    out.append(l)

    l = Tough()  # 9: boxes hanging on ropes above a wall
    l.wall(p, 6, 2, 0, -14)
    l.rope_row([-4, 0, 4], 4.5, -17, [3, 4, 3])
    out.append(l)

    l = Tough()  # 10: protected boxes in front of the picture
    l.protected_wall(4, 1, 0, -11)
    l.wall(p, 6, 4, 0, -16)
    out.append(l)

    l = Birds()  # 11: a bird loops round the wall, perching on a post beside it
    l.wall(p, 6, 3, 0, -16)
    perch = l.stand("PostLeft", -7.5, -13, 3.0)
    l.loop_bird("BirdGroup", perch, 5, -12, -20, 8, [-1, 5.5, -12], [-2, 7, -21])
    out.append(l)

    l = Plain()  # 12: knock-down: a ledge of boxes behind two towers
    l.wall(p, 2, 4, -5, -14)
    l.wall(p, 2, 4, 5, -14)
    l.knock_down(4, 0, -18, width=5)
    out.append(l)

    l = Plain()  # 13: a pushing explosive behind two towers of the picture
    l.wall(p, 2, 5, -2.2, -16)
    l.wall(p, 2, 5, 2.2, -16)
    l.explosive(0, -17.2)
    out.append(l)

    l = Plain()  # 14: a bomb rides a loop past the wall
    l.wall(p, 8, 3, 0, -17)
    y = 0.65
    l.bomb_on_path([[-8, y, -14.5], [0, y, -14.8], [8, y, -14.5], [8, y, -19.5], [0, y, -19.2],
                    [-8, y, -19.5]], 1.2)
    out.append(l)

    l = Plain()  # 15: a row in a low garage behind the wall: flat shots through its mouth, or the walking cannon's drive
    garage(l, "Garage", 0, -18, depth=8, width=9)
    l.wall(p, 3, 1, 0, -21)
    l.wall(p, 4, 3, 0, -13)
    out.append(l)

    l = Moving()  # 16: rows on trays that dash from side to side
    l.trays(((-12, -7, p), (-17, -3, p), (-22, -9, p)))
    l.wall(p, 3, 3, 6, -14)
    out.append(l)

    l = Plain()  # 17: the widest wall, in two steps
    l.wall(p, 9, 3, 0, -15)
    l.wall(p, 7, 2, 0, -15, base=3 * LAYER)
    out.append(l)

    l = Plain()  # 18: the picture in a blown tunnel, piles outside it
    tunnel(l)
    l.row(p, 3, -1.04, 0, -18.5)
    l.row(p, 3, -1.04, 0, -18.5, level=1)
    l.wall(p, 3, 3, -7, -15)
    l.wall(p, 3, 3, 7, -15)
    l.block("TunnelSill", [0, 0.15, -14.7], [4.6, 0.3, 0.3])
    l.wind("Fan", [0, 1.5, -21.3], [0, 0.15, 1], 12, 6.5, 1.9, wait=3.5, switching=True)
    out.append(l)

    l = Plain()  # 19: knock-down over a wide wall
    l.wall(p, 8, 2, 0, -13)
    l.knock_down(6, 0, -20, width=8)
    out.append(l)

    l = Moving()  # 20: a bit of everything: a wall, a tray, a bomb, an explosive
    l.wall(p, 6, 3, 0, -17)
    l.trays(((-12, -9, p),))
    l.bomb(-3.2, -15)
    l.explosive(3.2, -15)
    out.append(l)
    return out


def write_level(number, level):
    name = "%d_Photo" % number
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        json.dump(level.scene(), f, indent=1)
        f.write("\n")
    print(name, len(level.units), "boxes", len(level.knock), "to knock down")


if __name__ == "__main__":
    write_material()
    for i, level in enumerate(photo_levels(), start=1):
        write_level(i, level)
