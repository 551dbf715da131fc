"""The birds: their model (body, head, beak, eyes, two wings, tail, legs) built
from the built-in meshes, the animator controller and clips that make it
fly, land, idle and hop, their materials, and the templates of the bird
groups the levels place. make_level_rig.py writes them with the rig."""
import json
import os

from ui_json import write_json

ASSETS = os.path.join(os.path.dirname(__file__), "..", "assets")
TEMPLATES = os.path.join(ASSETS, "templates")
ANIMATIONS = os.path.join(ASSETS, "animations")
MATERIALS = os.path.join(ASSETS, "materials")

# Feather colours by kind of bird: body, belly, wing.
PLUMAGE = {
    "": ((0.28, 0.42, 0.78), (0.93, 0.9, 0.82), (0.18, 0.28, 0.6)),          # a blue tit-like bird
    "Bonus": ((0.98, 0.78, 0.12), (1.0, 0.95, 0.7), (0.9, 0.55, 0.08)),      # a golden one that pays balls
    "Sparrow": ((0.55, 0.38, 0.24), (0.86, 0.8, 0.7), (0.4, 0.27, 0.16)),    # the one that lands on boxes
}
MODEL_SCALE = 1.5
# From the model's origin down to its feet, in the model's units.
FEET = 0.42
RAISED = 0.55  # SplineBirdControl's raised body


def materials():
    out = {"BirdBeak": {"shader": "Lit", "color": [1.0, 0.62, 0.12, 1.0]},
           "BirdEye": {"shader": "Lit", "color": [0.05, 0.05, 0.06, 1.0],
                       "floats": {"_Glossiness": 0.9, "_Specular": 0.9}},
           "BirdLeg": {"shader": "Lit", "color": [0.85, 0.5, 0.2, 1.0]},
           "BirdHalo": {"shader": "Transparent", "color": [1.0, 0.9, 0.3, 0.22]}}
    for kind, (body, belly, wing) in PLUMAGE.items():
        out["Bird%sBody" % kind] = {"shader": "Lit", "color": list(body) + [1.0]}
        out["Bird%sBelly" % kind] = {"shader": "Lit", "color": list(belly) + [1.0]}
        out["Bird%sWing" % kind] = {"shader": "Lit", "color": list(wing) + [1.0]}
    return out


def part(name, mesh, material, position, scale, rotation=None, children=None, shadows=True):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material, "castShadows": shadows}]}
    if rotation:
        o["rotation"] = rotation
    if children:
        o["children"] = children
    return o


def pivot(name, position, children):
    return {"name": name, "position": position, "children": children}


def wing(side, kind):
    # A pivot at the shoulder, the feathers reaching out from it; the clips
    # flap it about its z axis.
    s = -1 if side == "L" else 1
    feathers = [part("Feathers", "sphere", "Bird%sWing" % kind, [s * 0.36, 0, 0.06], [0.78, 0.07, 0.44]),
                part("Tip", "sphere", "Bird%sWing" % kind, [s * 0.7, 0, 0.16], [0.34, 0.05, 0.26], [0, s * 20, 0])]
    return pivot("Wing" + side, [s * 0.2, 0.14, 0.02], feathers)


def model_parts(kind=""):
    """The bird's parts, forward along -Z, feet at y = -FEET. The clips drive
    Head, WingL, WingR, Tail and Torso by these names."""
    head = pivot("Head", [0, 0.26, -0.36], [
        part("Skull", "sphere", "Bird%sBody" % kind, [0, 0, 0], [0.36, 0.34, 0.36]),
        part("Cheeks", "sphere", "Bird%sBelly" % kind, [0, -0.05, -0.06], [0.3, 0.22, 0.28]),
        part("Beak", "cube", "BirdBeak", [0, -0.02, -0.23], [0.08, 0.08, 0.18], [0, 0, 45]),
        part("EyeL", "sphere", "BirdEye", [-0.14, 0.05, -0.12], [0.075, 0.075, 0.075], shadows=False),
        part("EyeR", "sphere", "BirdEye", [0.14, 0.05, -0.12], [0.075, 0.075, 0.075], shadows=False)])
    torso = pivot("Torso", [0, 0, 0], [
        part("Body", "sphere", "Bird%sBody" % kind, [0, 0, 0], [0.5, 0.46, 0.78]),
        part("Belly", "sphere", "Bird%sBelly" % kind, [0, -0.08, -0.08], [0.42, 0.34, 0.56])])
    tail = pivot("Tail", [0, 0.06, 0.36], [
        part("Feathers", "cube", "Bird%sWing" % kind, [0, 0, 0.2], [0.26, 0.04, 0.42], [-12, 0, 0])])
    legs = [part("Leg" + side, "cylinder", "BirdLeg", [x, -0.32, 0.02], [0.04, 0.09, 0.04])
            for side, x in (("L", -0.1), ("R", 0.1))]
    return [torso, head, wing("L", kind), wing("R", kind), tail] + legs


# ------------------------------------------------------------------ animation

def curve(path, prop, keys, ease="easeInOut"):
    return {"path": path, "property": prop,
            "keys": [{"time": t, "value": v, "ease": ease} for t, v in keys]}


def flap(length, up, down):
    keys = [(0, up), (length / 2, down), (length, up)]
    return [curve("WingL", "localRotation", [(t, [0, 0, -a]) for t, a in keys]),
            curve("WingR", "localRotation", [(t, [0, 0, a]) for t, a in keys])]


# Folded, the wings turn back along the body's sides.
FOLD_L, FOLD_R = [0, 82, 6], [0, -82, -6]


def folded(t=0.0):
    return [curve("WingL", "localRotation", [(t, FOLD_L)]),
            curve("WingR", "localRotation", [(t, FOLD_R)])]


def still_torso(length):
    return [curve("Torso", "localPosition", [(0, [0, 0, 0]), (length, [0, 0, 0])]),
            curve("Torso", "localRotation", [(0, [0, 0, 0]), (length, [0, 0, 0])])]


CLIPS = {
    # Wings beat about four times a second; the body bobs against them.
    "bird_fly": {"loop": True, "length": 0.26, "curves": flap(0.26, 55, -35) + [
        curve("Torso", "localPosition", [(0, [0, -0.03, 0]), (0.13, [0, 0.04, 0]), (0.26, [0, -0.03, 0])]),
        curve("Head", "localRotation", [(0, [8, 0, 0]), (0.26, [8, 0, 0])]),
        curve("Tail", "localRotation", [(0, [6, 0, 0]), (0.13, [-4, 0, 0]), (0.26, [6, 0, 0])])]},
    # Wings spread as the feet come down, then fold.
    "bird_land": {"loop": False, "length": 0.5, "curves": [
        curve("WingL", "localRotation", [(0, [0, 0, -60]), (0.25, [0, 30, -30]), (0.5, FOLD_L)]),
        curve("WingR", "localRotation", [(0, [0, 0, 60]), (0.25, [0, -30, 30]), (0.5, FOLD_R)]),
        curve("Tail", "localRotation", [(0, [-25, 0, 0]), (0.5, [0, 0, 0])])]},
    # Sitting: a slow breath and a glance now and then.
    "bird_idle": {"loop": True, "length": 2.4, "curves": folded() + [
        curve("Torso", "localScale", [(0, [1, 1, 1]), (1.2, [1.04, 1.05, 1.02]), (2.4, [1, 1, 1])]),
        curve("Head", "localRotation", [(0, [0, 0, 0]), (1.6, [0, 0, 0]), (1.9, [0, 25, 0]), (2.4, [0, 0, 0])])]},
    "bird_preen": {"loop": False, "length": 1.6, "curves": folded() + [
        curve("Head", "localRotation", [(0, [0, 0, 0]), (0.4, [40, 120, 0]), (0.7, [50, 110, 0]),
                                         (1.0, [40, 125, 0]), (1.6, [0, 0, 0])]),
        curve("WingR", "localRotation", [(0, FOLD_R), (0.5, [0, -60, 25]), (1.2, [0, -60, 25]), (1.6, FOLD_R)])]},
    "bird_watch02": {"loop": False, "length": 1.8, "curves": folded() + [
        curve("Head", "localRotation", [(0, [0, 0, 0]), (0.3, [-10, 70, 0]), (0.9, [-10, 70, 0]),
                                         (1.2, [-10, -70, 0]), (1.5, [-10, -70, 0]), (1.8, [0, 0, 0])])]},
    "bird_peck": {"loop": False, "length": 1.2, "curves": folded() + [
        curve("Torso", "localRotation", [(0, [0, 0, 0]), (0.2, [30, 0, 0]), (0.8, [30, 0, 0]), (1.2, [0, 0, 0])]),
        curve("Head", "localPosition", [(0, [0, 0.26, -0.36]), (0.2, [0, 0.02, -0.5]), (0.35, [0, -0.1, -0.52]),
                                         (0.5, [0, 0.02, -0.5]), (0.65, [0, -0.1, -0.52]),
                                         (0.8, [0, 0.02, -0.5]), (1.2, [0, 0.26, -0.36])])]},
    "bird_sing": {"loop": False, "length": 1.5, "curves": folded() + [
        curve("Head", "localRotation", [(0, [0, 0, 0]), (0.25, [-35, 0, 0]), (0.5, [-28, 0, 8]),
                                         (0.75, [-35, 0, -8]), (1.0, [-28, 0, 8]), (1.5, [0, 0, 0])]),
        curve("Torso", "localScale", [(0, [1, 1, 1]), (0.5, [1.08, 1.1, 1.04]), (1.0, [1.08, 1.1, 1.04]),
                                       (1.5, [1, 1, 1])])]},
    "bird_worried": {"loop": False, "length": 1.0, "curves": [
        curve("Head", "localRotation", [(0, [0, 0, 0]), (0.1, [0, 35, 0]), (0.2, [0, -35, 0]), (0.3, [0, 30, 0]),
                                         (0.4, [0, -30, 0]), (0.5, [0, 0, 0]), (1.0, [0, 0, 0])]),
        curve("WingL", "localRotation", [(0, FOLD_L), (0.25, [0, 40, -35]), (0.5, FOLD_L), (1.0, FOLD_L)]),
        curve("WingR", "localRotation", [(0, FOLD_R), (0.25, [0, -40, 35]), (0.5, FOLD_R), (1.0, FOLD_R)])]},
    "bird_ruffle": {"loop": False, "length": 0.9, "curves": folded() + [
        curve("Torso", "localScale", [(0, [1, 1, 1]), (0.15, [1.18, 1.12, 1.1]), (0.3, [0.96, 0.98, 1]),
                                       (0.45, [1.14, 1.1, 1.08]), (0.9, [1, 1, 1])]),
        curve("Torso", "localRotation", [(0, [0, 0, 0]), (0.15, [0, 0, 8]), (0.3, [0, 0, -8]),
                                          (0.45, [0, 0, 6]), (0.9, [0, 0, 0])])]},
}


def hop(side):
    # A little jump, turning a step to one side and back.
    s = 1 if side == "Right" else -1
    return {"loop": False, "length": 0.6, "curves": folded() + [
        curve("Torso", "localPosition", [(0, [0, 0, 0]), (0.15, [s * 0.12, 0.22, 0]), (0.3, [s * 0.2, 0, 0]),
                                          (0.6, [0, 0, 0])]),
        curve("Torso", "localRotation", [(0, [0, 0, 0]), (0.3, [0, -s * 25, 0]), (0.6, [0, 0, 0])]),
        curve("Head", "localRotation", [(0, [0, 0, 0]), (0.3, [0, -s * 30, 0]), (0.6, [0, 0, 0])])]}


CLIPS["bird_hop_right"] = hop("Right")
CLIPS["bird_hop_left"] = hop("Left")

IDLES = ["preen", "watch02", "peck", "sing", "worried", "ruffle"]


def controller():
    """State "fly" while "flying" is set; "land" then "idle" when it is not;
    the idle variants and the hops play from "idle" on their triggers."""
    params = [{"name": "flying", "type": "bool", "default": True}] + \
             [{"name": n, "type": "trigger"} for n in IDLES + ["RightMove", "LeftMove"]]
    states = [{"name": "fly", "clip": "bird_fly"}, {"name": "land", "clip": "bird_land"},
              {"name": "idle", "clip": "bird_idle"}] + \
             [{"name": n, "clip": "bird_" + n} for n in IDLES] + \
             [{"name": "hopRight", "clip": "bird_hop_right"}, {"name": "hopLeft", "clip": "bird_hop_left"}]
    transitions = [{"from": "fly", "to": "land", "when": [{"param": "flying", "is": False}], "duration": 0.15},
                   {"from": "land", "to": "idle", "when": [], "exitTime": 1.0, "duration": 0.1}]
    for s in states[1:]:
        transitions.append({"from": s["name"], "to": "fly", "when": [{"param": "flying", "is": True}],
                            "duration": 0.15})
    for n in IDLES:
        transitions += [{"from": "idle", "to": n, "when": [n], "duration": 0.15},
                        {"from": n, "to": "idle", "when": [], "exitTime": 1.0, "duration": 0.15}]
    for trig, state in (("RightMove", "hopRight"), ("LeftMove", "hopLeft")):
        transitions += [{"from": "idle", "to": state, "when": [trig], "duration": 0.05},
                        {"from": state, "to": "idle", "when": [], "exitTime": 1.0, "duration": 0.05}]
    return {"parameters": params, "default": "fly", "states": states, "transitions": transitions}


# ------------------------------------------------------------------ templates

def bonus_label(text, colour=(1, 0.95, 0.6, 1)):
    # Turned to the camera, not with the bird: it reads the right way round
    # whichever way the bird flies.
    return {"name": "Label", "position": [0, 1.15, 0],
            "components": [{"type": "TextMesh", "text": text, "characterSize": 0.3, "fontSize": 20,
                            "color": list(colour)},
                           {"type": "FaceCamera"}]}


def halo():
    # Marks a bird that pays balls.
    return {"name": "Halo", "position": [0, 0.1, 0], "scale": [2.2, 2.2, 2.2],
            "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "BirdHalo",
                            "castShadows": False},
                           {"type": "Animator", "controller": "pulse"}]}


def spline_bird(kind="", pays=False, counts=False):
    """A bird group: the bird on its follower, and the path group with the
    candidate places and the path with SplineBirdControl. Levels set the
    path's points and triggers and the candidates' places."""
    model = {"name": "Model", "tag": "bird", "scale": [MODEL_SCALE] * 3,
             "components": [{"type": "SphereCollider", "radius": 0.42},
                            {"type": "Animator", "controller": "bird"},
                            {"type": "CollisionsControl"}],
             "children": model_parts(kind)}
    ray = {"name": "RayPoint", "position": [0, 0, -0.9]}
    body = {"name": "Body", "children": [model, ray]}
    bird = {"name": "Bird", "tag": "bird",
            "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                           {"type": "PathFollower", "path": {"ref": "../#1/#1"}, "followSpeed": 10,
                            "wrapMode": "Loop"}],
            "children": [body]}
    if pays or counts:
        bird["children"] += [halo(), bonus_label("ball+" if pays else "осталось 15")]
    if pays:
        bird["components"].append({"type": "plusBalls"})
    if counts:
        bird["components"].append({"type": "BirdBonus"})
    candidates = {"name": "Candidates", "children": [
        {"name": "Point3Places", "children": [{"name": "Place%d" % i} for i in range(3)]},
        {"name": "Point8Places", "children": [{"name": "Place%d" % i} for i in range(4)]}]}
    path = {"name": "Path", "components": [
        {"type": "SplinePath", "closed": True, "points": [[0, 0, 0], [1, 0, 0]]},
        {"type": "SplineBirdControl", "Bird": {"ref": "../../#0"}}]}
    return {"object": {"name": "BirdGroup", "children": [bird, {"name": "PathGroup", "children": [candidates, path]}]}}


def box_bird():
    """A bird that flies to a named box and sits on it (BirdMoveToPos); its
    animator is on the bird itself. Levels set Box, StartBirdPos, nameBox."""
    bird = {"name": "Bird", "tag": "bird", "scale": [MODEL_SCALE] * 3,
            "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                           {"type": "SphereCollider", "radius": 0.42},
                           {"type": "Animator", "controller": "bird"},
                           {"type": "BirdMoveToPos"}],
            "children": model_parts("Sparrow")}
    return {"object": {"name": "BoxBird", "children": [bird]}}


def bird_ball():
    # A ball of the fire button's pool: no colour, it destroys no box; it
    # knocks, and it counts on the birds that count hits or pay balls.
    return {"object": {"name": "BirdBall", "tag": "ball", "layer": "balls", "active": False,
                       "scale": [0.5, 0.5, 0.5],
                       "components": [
                           {"type": "MeshRenderer", "mesh": "sphere", "material": "SpecialBall"},
                           {"type": "SphereCollider", "radius": 0.5},
                           {"type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0.3},
                           {"type": "SphereControlBirdsLevel"}]}}


def write_all(write_template):
    for name, doc in materials().items():
        write_json(os.path.join(MATERIALS, name + ".json"), doc)
    for name, clip in CLIPS.items():
        write_json(os.path.join(ANIMATIONS, name + ".clip.json"), clip)
    write_json(os.path.join(ANIMATIONS, "bird.controller.json"), controller())
    write_template("spline_bird", spline_bird())
    write_template("bonus_bird", spline_bird("Bonus", pays=True))
    write_template("counted_bird", spline_bird("Sparrow", counts=True))
    write_template("box_bird", box_bird())
    write_template("bird_ball", bird_ball())
