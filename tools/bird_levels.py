"""The bird levels "31" to "38": birds that fly loops across the box stacks,
perch, turn and hop; birds that land on boxes; bonus birds that pay balls;
and levels with the birds' own fire button, held to throw plain balls."""
import math

from make_levels import RIG, HUD_BALLS_PLUS, GROUP, MovingFeatureLevel

FEET = 0.63  # from a perched bird's path down to what it stands on
FIRE_BALLS = 12

# The path triggers of group 0, by what they call on SplineBirdControl; the
# third (index 2) is the one a random turn switches off.
PERCH, RESHAPE_3, TURN, RESHAPE_8, HOPS = ("StartCorutRandomChangePointSplinePosition",
                                           "StartCorutRandomChange_3_PointSplinePosition",
                                           "StartRandomRotateBirdCorut",
                                           "StartCorutRandomChange_8_PointSplinePosition",
                                           "StartCorutBirdRightAndLeftJump")


def polyline(points):
    # Distances along the closed polygon to each point: the curve through the
    # points is a little longer, so a trigger placed by them stays on it.
    out, d = [0.0], 0.0
    for a, b in zip(points, points[1:]):
        d += math.dist(a, b)
        out.append(d)
    return out


def call(op):
    return {"target": ".", "component": "SplineBirdControl", "op": op}


def bird_triggers(points, hops=False):
    at = polyline(points)
    triggers = [
        # Right past point 0, where the bird perches: a stand below it.
        {"distance": 0.05, "onPass": [call(PERCH)]},
        {"distance": round((at[1] + at[2]) / 2, 2), "onPass": [call(RESHAPE_3)]},
        {"distance": round((at[3] + at[4]) / 2, 2), "onPass": [call(TURN)]},
        {"distance": round((at[5] + at[6]) / 2, 2), "onPass": [call(RESHAPE_8)]},
    ]
    if hops:
        triggers.append({"distance": 0.9, "onPass": [call(HOPS)]})
    return [{"name": "bird", "triggers": triggers}]


def spline_bird(name, points, places3, places8, template="spline_bird", speed=10, start=0.0, hops=False,
                ray=6.0):
    """A bird group; `points` (at least 9) run round a closed loop from point 0,
    where it may perch; point 2 moves among `places3`, point 7 among `places8`."""
    assert len(points) >= 9 and len(places3) == 3 and len(places8) == 4
    overrides = [{"path": "#1/#1", "set": {
        "SplinePath": {"points": points, "triggerGroups": bird_triggers(points, hops)},
        "SplineBirdControl": {"RayDistance": ray}}},
        {"path": "#0", "set": {"PathFollower": {"followSpeed": speed, "startDistance": start}}}]
    for i, p in enumerate(places3):
        overrides.append({"path": "#1/#0/#0/#%d" % i, "position": p})
    for i, p in enumerate(places8):
        overrides.append({"path": "#1/#0/#1/#%d" % i, "position": p})
    if template == "bonus_bird":
        overrides.append({"path": "#0", "set": {"plusBalls": {"GetTextContBonusBalls": {"ref": HUD_BALLS_PLUS}}}})
    return {"template": template, "name": name, "overrides": overrides}


def box_bird(name, start, box_ref):
    # Sets off from `start`, lands on the box and flies back there.
    return [{"name": name + "Start", "position": start},
            {"template": "box_bird", "name": name, "position": start,
             "overrides": [{"path": "#0", "set": {"BirdMoveToPos": {
                 "Box": {"ref": box_ref}, "StartBirdPos": {"ref": "/" + name + "Start"}, "nameBox": "Box"}}}]}]


def hidden_bird(name, wait, bird):
    # BirdRandom shows its child 0 at a random moment.
    bird = dict(bird, active=False)
    return {"name": name, "components": [{"type": "BirdRandom", "WaitTimer": wait}], "children": [bird]}


def fire_button():
    return {"name": "BirdFireButton", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "sizeDelta": [150, 150], "anchoredPosition": [-160, 24]},
        {"type": "Image", "color": [0.85, 0.35, 0.2, 0.85], "raycastTarget": True},
        {"type": "PoolBallsBirdsLevel", "Balls": {"ref": "/BirdBalls"}}],
        "children": [{"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
             "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
            {"type": "Text", "text": "FIRE", "fontSize": 34, "color": [1, 1, 1, 1], "alignment": "MiddleCenter",
             "bold": True, "raycastTarget": False}]}]}


class BirdLevel(MovingFeatureLevel):
    def __init__(self):
        super().__init__()
        self.hold_to_fire = False

    def stand(self, name, x, z, top, size=0.9):
        """A stone post whose top is at `top`, for a bird to perch on; the
        point above it, where the bird's path goes."""
        self.block(name, [x, top / 2, z], [size, top, size], material="BoxStone")
        return [x, round(top + FEET, 3), z]

    def loop_bird(self, name, perch, y, z_near, z_far, half_width, p2, p7, mirrored=False, spread=1.0, **kw):
        """A bird group on a loop round the stacks from `perch` (see loop()),
        its reshaped points moving about p2 and p7."""
        path = (mirrored_loop if mirrored else loop)(perch, y, z_near, z_far, half_width, p2, p7)
        self.extras.append(spline_bird(name, path, around(p2, spread)[:3], around(p7, 1), **kw))

    def box_ref(self, index):
        # The box (child 0; the ruins come after it at load) of the unit added as the `index`th one.
        colour = self.units[index][0]
        k = sum(1 for c, _ in self.units[:index] if c == colour)
        return "%s/allBoxes/#%d/#%d/#0" % (RIG, GROUP[colour], k)

    def scene(self):
        doc = super().scene()
        if self.hold_to_fire:
            rig = next(o for o in doc["objects"] if o.get("template") == "standard_level")
            rig["overrides"].append({"path": "Canvas/ButtonsPanel/InGameButtons", "children": [fire_button()]})
            doc["objects"].append({"name": "BirdBalls", "children": [
                {"template": "bird_ball", "name": "BirdBall%d" % i} for i in range(FIRE_BALLS)]})
        return doc


def loop(perch, y, z_near, z_far, half_width, p2, p7):
    """Nine points round the stacks: from the perch on the left, across the
    front, round the right and back along the rear."""
    x0 = perch[0]
    return [perch,
            [x0 + 2.5, y, z_near + 0.5],
            p2,
            [half_width - 2, y + 0.5, z_near],
            [half_width, y + 1, (z_near + z_far) / 2],
            [half_width - 2, y + 1.5, z_far],
            [2, y + 2, z_far - 1],
            p7,
            [x0 - 1.5, y + 1, (z_near + z_far) / 2]]


def mirrored_loop(perch, y, z_near, z_far, half_width, p2, p7):
    # The same loop starting from a perch on the right.
    path = [[-x, yy, z] for x, yy, z in loop([-perch[0], perch[1], perch[2]], y, z_near, z_far, half_width,
                                             [0, 0, 0], [0, 0, 0])]
    path[2], path[7] = p2, p7
    return path


def around(p, spread):
    # Three or four candidate places about a point.
    x, y, z = p
    return [[x - spread, y, z], [x, y + spread, z], [x + spread, y - spread / 2, z], [x, y, z - spread]]


def bird_levels():
    out = {}

    # 31: a bird loops across three dashing trays and a tower, perching on a post clear of the trays now and then.
    l = BirdLevel()
    l.trays(((-13, -7, "rgb"), (-17, -3, "gbr"), (-21, -9, "brg")))
    l.tower("gbr", 3, 5, -16)
    l.strew("rb", ((11, -12), (9, -22)))
    perch = l.stand("PostLeft", -10.5, -13, 3.0)
    l.loop_bird("BirdGroup", perch, 5, -12, -20, 8, [-1, 5.5, -12], [-2, 7, -21])
    out[31] = l

    # 32: two birds on loops that cross above a low wall and the trays dashing
    # behind it; when one sees the other ahead it turns round, and both hop on their posts.
    l = BirdLevel()
    l.wall("rgb", 3, 2, 0, -15)
    l.trays(((-19, -8, "bgr"), (-22, -4, "rgb")))
    l.strew("gb", ((-11, -11), (11, -16)))
    a = l.stand("PostLeft", -7.5, -13, 2.5)
    b = l.stand("PostRight", 7.5, -20, 2.5)
    l.loop_bird("BirdGroupA", a, 4.5, -12, -21, 8, [-2, 4.5, -12], [0, 6.5, -21], hops=True)
    l.loop_bird("BirdGroupB", b, 4.5, -21, -13, 8, [2, 5, -21.5], [0, 6, -13], mirrored=True, hops=True, start=6)
    out[32] = l

    # 33: birds that land on boxes: two fly in to the tops of two towers and
    # sit until the box goes, or a while; a third shows up later. Two trays dash at the back.
    l = BirdLevel()
    l.tower("rgbg", 4, -4, -15)
    l.tower("brgr", 4, 4, -15)
    l.pyramid("gbrbrg", 2, 0, -19)
    l.trays(((-22, -8, "rgb"), (-25, -4, "gbr")))
    l.strew("brgb", ((-10, -12), (10, -13), (-12, -19), (11, -20)))
    l.extras += box_bird("BoxBirdLeft", [-10, 8, -8], l.box_ref(3))
    l.extras += box_bird("BoxBirdRight", [10, 8, -9], l.box_ref(7))
    late = box_bird("BoxBirdLate", [0, 10, -6], l.box_ref(10))
    l.extras += [late[0], hidden_bird("LateBirdHolder", 2.0, late[1])]
    out[33] = l

    # 34: a golden bird loops above the stacks and boxes strewn wide; every ball that hits it pays five.
    l = BirdLevel()
    l.tower("gbr", 3, -6.5, -14)
    l.strew("rgbbgrgb", ((-10, -12), (10, -12), (-4, -20), (4, -21), (-12, -19), (12, -18), (0, -15), (0, -24)))
    perch = l.stand("Post", -9, -17, 3.5)
    l.loop_bird("BonusBirdGroup", perch, 6, -12, -21, 9, [-3, 6.5, -12], [-2, 8, -22], template="bonus_bird", speed=7.5)
    out[34] = l

    # 35: the birds' fire button: held, it throws plain balls that knock
    # boxes about and count down on the speckled bird's label; three trays dash round a pyramid.
    l = BirdLevel()
    l.hold_to_fire = True
    l.pyramid("brg", 3, 0, -18)
    l.trays(((-14, -8, "rgb"), (-21, -7, "gbr"), (-24, -3, "rgb")))
    perch = l.stand("Post", -7, -12, 2.0)
    l.loop_bird("CountedBirdGroup", perch, 3.5, -11, -19, 7, [-2, 4, -11], [-1, 5.5, -20], spread=0.8,
                template="counted_bird", speed=5)
    out[35] = l

    # 36: fire button, a bonus bird and a bird that lands on the middle tower.
    l = BirdLevel()
    l.hold_to_fire = True
    l.tower("gbr", 3, 0, -16)
    l.strew("rgbbgrgb", ((-9, -11), (9, -11), (-3, -21), (3, -22), (-11, -19), (11, -19), (-7, -24), (7, -25)))
    l.extras += box_bird("BoxBird", [-9, 9, -9], l.box_ref(2))
    perch = l.stand("Post", 8.5, -18, 3.0)
    l.loop_bird("BonusBirdGroup", perch, 5, -12, -21, 9, [7, 5.5, -12], [5, 7, -22], mirrored=True,
                template="bonus_bird", speed=7.5)
    out[36] = l

    # 37: three towers and dashing trays with three birds round them, the fire button to scatter them.
    l = BirdLevel()
    l.hold_to_fire = True
    for x in (-6, 0, 6):
        l.tower("rgb", 2, x, -18)
    l.trays(((-12, -5, "gbr"), (-21, -7, "brg"), (-24, -2, "rgb")))
    l.strew("bgr", ((-11, -15), (11, -14), (10, -24)))
    for i, (px, pz, y, start) in enumerate(((-9, -14, 6, 0), (9, -22, 7, 10), (-9, -23, 8, 20))):
        perch = l.stand("Post%d" % i, px, pz, y - 3)
        l.loop_bird("BirdGroup%d" % i, perch, y, -14, -22, 9, [px / 3, y + 0.5, -14], [0, y + 2, -23],
                    mirrored=px > 0, start=start, hops=i == 0)
    out[37] = l

    # 38: everything birds do: a loop across the stacks, a bird landing on a
    # box beside a standing bomb (whose blast sends it off), a bonus bird and
    # the fire button.
    l = BirdLevel()
    l.hold_to_fire = True
    l.pyramid("rgbgbr", 2, 0, -15)
    l.tower("rgb", 3, 0, -20)
    l.bomb(0, -13.3)
    l.extras += box_bird("BoxBird", [0, 10, -8], l.box_ref(3))
    l.strew("brggbrrg", ((-10, -11), (10, -11), (-12, -18), (12, -13), (-6, -22), (6, -23), (-3, -26), (3, -27)))
    perch = l.stand("PostLeft", -9, -12, 3.0)
    l.loop_bird("BirdGroup", perch, 5, -11.5, -21, 8.5, [-2, 5.5, -11.5], [0, 7, -22], hops=True)
    perch = l.stand("PostRight", 9, -21, 4.0)
    l.loop_bird("BonusBirdGroup", perch, 6.5, -21, -13, 9, [2, 7.5, -21], [0, 8, -12], mirrored=True,
                template="bonus_bird", speed=7.5, start=8)
    out[38] = l
    return out
