"""The walking cannon's template: a small wheeled tank whose barrel the
player pitches and whose body the player steers and drives. The child layout
is what WalkingCannonControl reads:
  0                the point the intro's camera circles
  1                Body, the driven rigid body (its yaw steers)
  1/0              the chassis, turned so that its +Z is the body's front (-Z)
  1/0/0/1          the wheel pair that turns while driving
  1/0/7            Cannon, the barrel pivot (its pitch aims)
  Cannon/4         the muzzle; child 0 the laser anchor
  Cannon/5         the camera's parent; child 2 the camera's point
The barrel lies along the pivot's +Y: a pitch of 0 points it straight up and
90 straight ahead, so the aiming range 8..139 runs from steep to low."""
import math

# The first aim: the body turned so that, once the root has turned to -90,
# it faces the boxes (-Z); the barrel a little above the horizontal.
START_YAW = 90
START_PITCH = 86
PIVOT = [0, 0.8, -0.15]    # the barrel pivot in the chassis
SETTLED = [-0.003, 0.29, -2.95]  # where the intro leaves the camera point, under Cannon/5
# The camera's place behind the barrel pivot at the first aim (chassis
# space: +Z ahead), and how far it looks down.
CAMERA_BEHIND = 4.6
CAMERA_ABOVE = 2.0
CAMERA_LOOK_DOWN = 14


def mesh(name, shape, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, shadows=True):
    o = {"name": name, "position": list(position), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": shape, "material": material,
                         **({} if shadows else {"castShadows": False})}]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


# ---------------------------------------------------------------- rotations

def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def mat_vec(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def transpose(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def frame(forward, up):
    # The rotation whose -Z is `forward` and +Y is `up` (columns: right, up, back).
    back = [-c for c in forward]
    right = cross(up, back)
    return [[right[i], up[i], back[i]] for i in range(3)]


def euler_yxz(m):
    # The engine's Euler angles (yaw, then pitch, then roll) of a rotation matrix.
    x = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return [round(x, 3), round(y, 3), round(z, 3)]


def camera_parent():
    """Cannon/5's pose under the barrel pivot: at the first aim it puts the
    settled camera point behind and above the pivot, looking ahead and a
    little down over the barrel."""
    d = math.radians(CAMERA_LOOK_DOWN)
    forward = [0, -math.sin(d), math.cos(d)]
    up = [0, math.cos(d), math.sin(d)]
    rot_chassis = frame(forward, up)
    camera = [0, CAMERA_ABOVE, -CAMERA_BEHIND]
    origin = [camera[i] - mat_vec(rot_chassis, SETTLED)[i] for i in range(3)]
    pivot = transpose(rot_x(START_PITCH))
    return [round(c, 4) for c in mat_vec(pivot, origin)], euler_yxz(mat_mul(pivot, rot_chassis))


# ---------------------------------------------------------------- parts

def wheel_pair(name, z, radius, spokes):
    # Two wheels on an axle across the chassis (local X); spokes show the turning.
    kids = []
    for side, x in (("L", 0.74), ("R", -0.74)):
        kids.append(mesh("Tyre" + side, "cylinder", "CannonDark", (x, 0, 0), (radius * 2, 0.09, radius * 2),
                         rotation=(0, 0, 90)))
        kids.append(mesh("Hub" + side, "cylinder", "WalkerTrim", (x * 1.07, 0, 0), (radius, 0.03, radius),
                         rotation=(0, 0, 90)))
        if spokes:
            for k, angle in enumerate((0, 60, 120)):
                kids.append(mesh("Spoke%s%d" % (side, k), "cube", "WalkerTrim", (x * 1.1, 0, 0),
                                 (0.03, radius * 1.7, 0.09), rotation=(angle, 0, 0)))
    kids.append(mesh("Axle", "cylinder", "CannonMetal", scale=(0.1, 0.74, 0.1), rotation=(0, 0, 90)))
    return {"name": name, "position": [0, -0.18, z], "children": kids}


def barrel():
    parent_position, parent_rotation = camera_parent()
    muzzle = {"name": "SperesPosition", "position": [0, 1.78, 0], "rotation": [90, 0, 0],
              "children": [{"name": "LaserAnchor", "rotation": [0, 90, 0]}]}
    camera = {"name": "CameraParent", "position": parent_position, "rotation": parent_rotation, "children": [
        {"name": "Spare0"}, {"name": "Spare1"},
        {"name": "PointCameraCannon", "position": SETTLED}]}
    return {"name": "Cannon", "position": PIVOT, "rotation": [START_PITCH, 0, 0], "children": [
        mesh("Barrel", "cylinder", "CannonMetal", (0, 0.85, 0), (0.3, 0.85, 0.3)),       # 0
        mesh("Breech", "sphere", "CannonBody", scale=(0.62, 0.62, 0.62)),               # 1
        mesh("MuzzleRing", "cylinder", "CannonDark", (0, 1.66, 0), (0.4, 0.07, 0.4)),    # 2
        mesh("Band", "cylinder", "WalkerTrim", (0, 0.55, 0), (0.36, 0.05, 0.36)),        # 3
        muzzle,                                                                         # 4
        camera,                                                                         # 5
    ]}


def chassis():
    return {"name": "Chassis", "rotation": [0, 180, 0], "children": [
        {"name": "Wheels", "children": [wheel_pair("FrontWheels", 0.72, 0.3, False),    # 0/0
                                        wheel_pair("Wheel", -0.7, 0.36, True)]},        # 0/1
        mesh("Hull", "cube", "WalkerBody", (0, 0.12, 0), (1.3, 0.42, 2.0)),              # 1
        mesh("Deck", "cube", "WalkerBody", (0, 0.4, -0.25), (1.0, 0.2, 1.2)),            # 2
        mesh("Turret", "cylinder", "CannonBody", (0, 0.55, -0.15), (0.78, 0.16, 0.78)),  # 3
        mesh("Bumper", "cube", "CannonDark", (0, 0.0, 1.05), (1.36, 0.16, 0.14)),        # 4
        mesh("LampL", "sphere", "WalkerLamp", (0.42, 0.26, 1.0), (0.16, 0.16, 0.08), shadows=False),   # 5
        mesh("LampR", "sphere", "WalkerLamp", (-0.42, 0.26, 1.0), (0.16, 0.16, 0.08), shadows=False),  # 6
        barrel(),                                                                       # 7
    ]}


def template():
    # Kinematic: the drive buttons move it and it pushes boxes and balls aside; it meets the birds, kinematic
    # too, as touches.
    body = {"name": "Body", "tag": "WallkingCannon", "position": [0, 0.55, 0], "rotation": [0, START_YAW, 0],
            "components": [{"type": "Rigidbody", "mass": 50, "isKinematic": True, "useGravity": False,
                            "kinematicContacts": True},
                           {"type": "BoxCollider", "size": [1.5, 0.8, 2.1], "center": [0, 0.12, 0]}],
            "children": [chassis()]}
    return {"object": {"name": "WalkingCannon", "tag": "WallkingCannon",
                       "components": [{"type": "WalkingCannonControl"}],
                       "children": [{"name": "CirclePoint", "position": [0, 1.3, 0]}, body]}}
