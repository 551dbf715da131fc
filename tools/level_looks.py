"""The looks of the level groups: sky, clouds, distant hills, floor and walls. A level's
"look" names one; its scene then carries the look's name and values as overrides of the
standard rig (whose own values are the first levels' meadow)."""

FLOORS = "UpdateControlHolder/Floors"
FENCES = ("Arena/BackFence", "Arena/LeftFence", "Arena/RightFence")

# name: sky (top, horizon, bottom), ambient (sky, ground), clouds, hills, floor, fence
LOOKS = {
    # The first levels: a meadow under a fair-weather sky, green hills round about.
    "meadow": {"sky": ([0.32, 0.55, 0.92], [0.82, 0.9, 0.98], [0.7, 0.75, 0.8]),
               "ambient": ([0.4, 0.44, 0.52], [0.3, 0.28, 0.26]),
               "cloudCover": 0.45, "cloudColor": [1.0, 1.0, 1.0], "hills": ([0.32, 0.48, 0.3], 0.05),
               "floor": "Grass", "fence": "Fence"},
    # Bonus levels: a paved square in warm late light, brick walls, blue hills far off.
    "plaza": {"sky": ([0.36, 0.5, 0.82], [0.98, 0.86, 0.7], [0.8, 0.72, 0.64]),
              "ambient": ([0.46, 0.44, 0.48], [0.34, 0.3, 0.26]),
              "cloudCover": 0.3, "cloudColor": [1.0, 0.92, 0.84], "hills": ([0.46, 0.52, 0.66], 0.035),
              "floor": "Pavers", "fence": "WallBrick"},
    # Wind: sand under a pale, windswept sky with plenty of cloud, low dunes around.
    "dunes": {"sky": ([0.42, 0.62, 0.86], [0.92, 0.9, 0.84], [0.84, 0.8, 0.7]),
              "ambient": ([0.46, 0.46, 0.5], [0.36, 0.32, 0.26]),
              "cloudCover": 0.7, "cloudColor": [1.0, 0.98, 0.95], "hills": ([0.78, 0.66, 0.46], 0.03),
              "floor": "Sand", "fence": "Fence"},
    # Birds: a clearing before a high, dark line of forest.
    "forest": {"sky": ([0.26, 0.5, 0.86], [0.78, 0.88, 0.94], [0.66, 0.72, 0.7]),
               "ambient": ([0.38, 0.44, 0.46], [0.26, 0.3, 0.22]),
               "cloudCover": 0.35, "cloudColor": [1.0, 1.0, 1.0], "hills": ([0.16, 0.3, 0.18], 0.085),
               "floor": "Grass", "fence": "Fence"},
    # The walking cannon's garage: a concrete yard under an overcast sky, grey town behind.
    "garage": {"sky": ([0.46, 0.52, 0.62], [0.78, 0.8, 0.84], [0.6, 0.62, 0.66]),
               "ambient": ([0.44, 0.45, 0.5], [0.32, 0.32, 0.32]),
               "cloudCover": 0.9, "cloudColor": [0.9, 0.92, 0.96], "hills": ([0.42, 0.44, 0.5], 0.045),
               "floor": "Concrete", "fence": "WallConcrete"},
}

# Level numbers by group, first to last of each.
GROUPS = [(1, 10, "meadow"), (11, 21, "plaza"), (22, 27, "dunes"), (28, 30, "plaza"), (31, 38, "forest"),
          (39, 40, "garage")]


def look_of(number):
    return next((look for first, last, look in GROUPS if first <= number <= last), "meadow")


def render_settings(name):
    look = LOOKS[name]
    top, horizon, bottom = look["sky"]
    sky, ground = look["ambient"]
    hills, height = look["hills"]
    return {"look": name, "skyTop": top, "skyHorizon": horizon, "skyBottom": bottom,
            "ambientSky": sky, "ambientGround": ground, "cloudCover": look["cloudCover"],
            "cloudColor": look["cloudColor"], "hillColor": hills, "hillHeight": height}


def overrides(name):
    """The rig overrides that give a level the look `name`."""
    look = LOOKS[name]
    out = [{"path": "Sky", "set": {"RenderSettings": render_settings(name)}}]
    if look["floor"] != LOOKS["meadow"]["floor"]:
        out += [{"path": FLOORS + "/PlainFloor", "set": {"MeshRenderer": {"material": "Floor" + look["floor"]}}},
                {"path": FLOORS + "/MirrorFloor", "set": {"MeshRenderer": {"material": "Mirror" + look["floor"]}}}]
    if look["fence"] != LOOKS["meadow"]["fence"]:
        out += [{"path": path, "set": {"MeshRenderer": {"material": look["fence"]}}} for path in FENCES]
    return out
