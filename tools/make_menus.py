#!/usr/bin/env python3
"""Writes the boot scene, the main menu, the standard level menu and the
photo level menu under assets/scenes."""
import json
import os

from bonus_ui import BONUSES, ICONS, PRICES, market
from make_level_rig import as_photo
from ui_json import BACK, full, icon, image, label, rect, text, ui

# The menus show the advertising banner at the top centre once it is ready.
BANNER = {"name": "Banner", "components": [{"type": "BannerAdsControl"}]}
# On a panel: the banner steps aside while it is open.
ASIDE = {"type": "BannerAside"}
SCENES = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")


def level_count(suffix=""):
    # A level menu has a button for every level of its kind in the build list.
    with open(os.path.join(SCENES, "..", "build_list.json")) as f:
        return sum(1 for name in json.load(f) if name.endswith(suffix) and name[:len(name) - len(suffix)].isdigit())


LEVELS = level_count()
PHOTO_LEVELS = level_count("_Photo")


def backdrop(camera_behaviour):
    """Camera, light, sky and a little scenery behind the menu canvas."""
    boxes = []
    colours = ["BoxRed", "BoxGreen", "BoxBlue"]
    for i, (x, y) in enumerate([(-1.05, 0.5), (0, 0.5), (1.05, 0.5), (-0.52, 1.5), (0.52, 1.5), (0, 2.5)]):
        boxes.append({"name": "Box%d" % i, "position": [x + 8.5, y, -12],
                      "components": [{"type": "MeshRenderer", "mesh": "cube", "material": colours[i % 3]}]})
    return [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3.5, 6], "rotation": [-8, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60}, {"type": camera_behaviour}]},
        {"name": "Sun", "rotation": [-50, 30, 0], "components": [{"type": "Light", "shadows": True}]},
        {"name": "Sky", "components": [{"type": "RenderSettings", "skyTop": [0.3, 0.5, 0.9],
                                         "skyHorizon": [0.85, 0.9, 0.98], "skyBottom": [0.7, 0.75, 0.8]}]},
        {"name": "Floor", "scale": [20, 1, 20],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "Floor", "castShadows": False}]},
        {"name": "Scenery", "children": boxes},
    ]


def canvas(children, behaviours=(), match=0.5):
    return {"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": match}, *behaviours],
        "children": children}


def button(name, caption, pos, size, colour, bindings, interactable=True, back=False, anchor=(0.5, 0.5)):
    b = {"type": "Button", "onClick": bindings}
    if not interactable:
        b["interactable"] = False
    return ui(name, rect(anchor, size=size, pos=pos), image(colour), b, *([BACK] if back else []),
              children=[label("Label", caption, 32, bold=True)])


def set_active(path, on):
    return {"target": path, "component": "GameObject", "op": "SetActive", "arg": on}


def boot():
    return {"objects": [{"name": "Boot", "components": [{"type": "BootScene"}]}]}


def main_menu():
    flow = {"target": "/Menu", "component": "ScenesControls", "op": "SceneNameString"}
    panel_op = lambda op: {"target": "/Canvas/Settings/#0", "component": "DisplaySettingsPanel", "op": op}

    def switch(name, caption, y, binding):
        # The new state goes to the bound operation.
        return ui(name, rect(size=(520, 54), pos=(0, y)), image((0.2, 0.22, 0.3, 1)),
                  {"type": "Toggle", "isOn": False, "graphic": {"ref": "#0/#0"},
                   "onValueChanged": [dict(binding, dynamic=True)]},
                  # The box shows when off too; the check fills it when on.
                  children=[ui("Box", rect((0, 0.5), pivot=(0, 0.5), size=(38, 38), pos=(8, 0)),
                               image((0.06, 0.07, 0.1, 1), False), children=[
                                   ui("Check", rect((0, 0), (1, 1), size=(-10, -10)), image((1, 0.85, 0.2, 1), False))]),
                            ui("Label", rect((0, 0), (1, 1), size=(-64, 0), pos=(28, 0)),
                               text(caption, 26, align="MiddleLeft"))])

    def stepper(name, y, op):
        # Each click steps to the next choice; the caption names the current one.
        return ui(name, rect(size=(520, 54), pos=(0, y)), image((0.24, 0.28, 0.38, 1)),
                  {"type": "Button", "onClick": [panel_op(op)]},
                  children=[label("Label", "", 26)])

    settings = ui("Settings", full(), image((0, 0, 0, 0.5)), ASIDE, active=False, children=[
        # Below the advertising banner's strip at the top (44 high).
        ui("Panel", rect(size=(620, 640), pos=(0, -30)), image((0.12, 0.14, 0.2, 0.97)),
           {"type": "DisplaySettingsPanel", "FullscreenSwitch": {"ref": "FullscreenToggle"},
            "VsyncSwitch": {"ref": "VsyncToggle"}, "FrameRateText": {"ref": "FrameRateButton/Label"},
            "ShadowText": {"ref": "ShadowButton/Label"}, "UiScaleText": {"ref": "UiScaleButton/Label"}},
           children=[
            ui("Title", rect((0, 1), (1, 1), (0.5, 1), (0, 80)), text("Settings", 44, bold=True, title=True)),
            switch("ColourMarksToggle", "Shapes on colours (colour-blind)", 220,
                   {"target": "/Menu", "component": "ColourMarks", "op": "SetMarks"}),
            switch("FullscreenToggle", "Fullscreen", 156, panel_op("SetFullscreen")),
            switch("VsyncToggle", "Vertical sync", 92, panel_op("SetVsync")),
            stepper("FrameRateButton", 28, "NextFrameRateCap"),
            stepper("ShadowButton", -36, "NextShadowQuality"),
            stepper("UiScaleButton", -100, "NextUiScale"),
            button("ResetButton", "Reset progress", (0, -186), (360, 64), (0.6, 0.2, 0.2, 1),
                   [set_active("/Canvas/Settings/#0/ConfirmReset", True)]),
            button("CloseButton", "Close", (0, -270), (240, 60), (0.3, 0.35, 0.45, 1),
                   [set_active("/Canvas/Settings", False)], back=True),
            ui("ConfirmReset", full(), image((0.1, 0.05, 0.05, 0.97)), active=False, children=[
                ui("Question", rect(size=(520, 120), pos=(0, 70)),
                   text("Erase all progress, coins and bonuses?", 30, bold=True)),
                button("Yes", "Erase", (-120, -80), (200, 64), (0.7, 0.2, 0.2, 1),
                       [{"target": "/Menu", "component": "SavePrefsScript", "op": "Sbros"},
                        set_active("/Canvas/Settings/#0/ConfirmReset", False)]),
                button("No", "Keep", (120, -80), (200, 64), (0.3, 0.35, 0.45, 1),
                       [set_active("/Canvas/Settings/#0/ConfirmReset", False)], back=True),
            ]),
        ])])
    exit_question = ui("ExitHolder", full(), {"type": "ExitWindow"}, children=[
        ui("ExitQuestion", full(), image((0, 0, 0, 0.55)), ASIDE, active=False, children=[
            ui("Panel", rect(size=(520, 300)), image((0.12, 0.14, 0.2, 0.97)), children=[
                ui("Question", rect(size=(500, 100), pos=(0, 60)), text("Leave the game?", 38, bold=True)),
                button("Quit", "Quit", (-120, -70), (200, 64), (0.6, 0.2, 0.2, 1),
                       [{"target": "/Canvas/ExitHolder", "component": "ExitWindow", "op": "Quit"}]),
                button("Stay", "Stay", (120, -70), (200, 64), (0.2, 0.55, 0.3, 1),
                       [{"target": "/Canvas/ExitHolder", "component": "ExitWindow", "op": "Stay"}]),
            ])])])
    ui_children = [
        ui("Title", rect((0.5, 1), pivot=(0.5, 1), size=(900, 140), pos=(0, -40)),
           text("CHROMA CANNON", 84, (1, 1, 1, 1), bold=True, title=True)),
        ui("Subtitle", rect((0.5, 1), pivot=(0.5, 1), size=(900, 50), pos=(0, -170)),
           text("a ball destroys a box of its own colour", 28, (0.95, 0.95, 1, 0.9))),
        button("PlayButton", "Play", (0, 60), (340, 84), (0.2, 0.6, 0.3, 1), [dict(flow, arg="StandartLevels")]),
        button("PhotoButton", "Photo levels", (0, -30), (340, 70), (0.3, 0.35, 0.5, 1),
               [dict(flow, arg="MenuPhotoLevels")]),
        # The picture on the photo levels' boxes is picked and framed there.
        button("PictureButton", "Change picture", (0, -110), (340, 70), (0.3, 0.35, 0.5, 1),
               [dict(flow, arg="ChangeUserTexture")]),
        button("TrainingButton", "Training", (0, -190), (340, 70), (0.3, 0.35, 0.5, 1),
               [dict(flow, arg="TrainingScene")], interactable=False),
        button("SettingsButton", "Settings", (0, -270), (340, 70), (0.3, 0.35, 0.45, 1),
               [set_active("/Canvas/Settings", True)]),
        settings,
        exit_question,
    ]
    objects = backdrop("cameraMenu") + [
        BANNER,
        {"name": "Menu", "components": [{"type": "PrefsControl"}, {"type": "SavePrefsScript"},
                                        {"type": "ScenesControls"}, {"type": "GameTimer"},
                                        {"type": "ColourMarks",
                                         "Switch": {"ref": "/Canvas/Settings/#0/ColourMarksToggle"}}]},
        canvas(ui_children),
    ]
    return {"objects": objects}


HEADER = 110
# The menu moves the list up by this much per unlocked level, so the buttons
# stand this far apart (in two staggered columns) and the newest unlocked one
# always comes to rest on the same line.
LEVEL_PITCH = 35
PHOTO_LEVEL_PITCH = 30
NEWEST_LINE = 200  # below the header: the newest unlocked button's top


def level_menu(count=LEVELS, pitch=LEVEL_PITCH, title="Levels", photo=False):
    buttons = []
    for i in range(count):
        x = -170 if i % 2 == 0 else 170
        stars = [ui("Star%d" % k, rect(size=(24, 24), pos=(-50 + 25 * k, 0)),
                    text("\u2605", 22, (1, 0.84, 0.2, 1)), active=False) for k in range(5)]
        buttons.append(ui("Level%d" % (i + 1), rect((0.5, 1), pivot=(0.5, 1), size=(240, 64),
                                                    pos=(x, -pitch * i)),
                          image((0.22, 0.45, 0.8, 1)),
                          {"type": "Button", "interactable": False, "disabledColor": [0.45, 0.45, 0.5, 1],
                           "onClick": [{"target": ".", "component": "ScenesControls", "op": "ButtonLevelString",
                                        "arg": ""}]},
                          {"type": "ScenesControls"},
                          children=[
                              ui("Label", rect((0, 0.3), (1, 1), size=(0, 0)), text(str(i + 1), 32, bold=True)),
                              ui("Stars", rect((0.5, 0.18), size=(130, 24)), {"type": "rateStarsInMenu"},
                                 children=stars),
                          ]))
    # Before the menu's shift the list stands one pitch below the newest line.
    levels = ui("List", rect((0, 1), (1, 1), (0.5, 1), (0, pitch * (count - 1) + 64),
                             (0, -NEWEST_LINE - pitch)),
                {"type": "LevelsManager"}, children=buttons)
    # The view below the header takes drags anywhere, between the buttons too.
    view = ui("LevelsView", rect((0, 0), (1, 1), size=(0, -HEADER), pos=(0, -HEADER / 2)),
              image((0, 0, 0, 0)),
              {"type": "ScrollRect", "content": {"ref": "List"}, "stopLine": NEWEST_LINE}, children=[levels])
    ui_children = [
        view,
        # The header takes the touches on what scrolls under it.
        # The title sits low in the header, below the advertising banner's strip (44 high).
        ui("Header", rect((0, 1), (1, 1), (0.5, 1), (0, HEADER)), image((0.08, 0.1, 0.16, 0.85), skin=False), children=[
            ui("Title", rect((0, 0), (1, 0), (0.5, 0), (0, 64), (0, 2)), text(title, 52, bold=True, title=True))]),
        # In the header's corners, on any screen shape.
        button("BackButton", "Back", (100, -60), (180, 70), (0.3, 0.35, 0.45, 1),
               [{"target": "/Menu", "component": "ScenesControls", "op": "LoadSceneMenu"}], anchor=(0, 1)),
        *present_and_market(photo),
    ]
    objects = backdrop("cameraMenu") + [
        BANNER,
        {"name": "Menu", "components": [{"type": "PrefsControl"}, {"type": "ScenesControls"},
                                        {"type": "SensorStandartBackButton", "BackButtonEvent": "MainMenu"},
                                        {"type": "GameTimer"}]},
        # Its three columns need the full width: on a tall screen the canvas follows the width.
        canvas(ui_children, match=0),
    ]
    return {"objects": objects}


# The present's children in the order each kind's timer reads them.
PRESENT_CHILDREN = {False: ["Icon", "Caption", "Seconds", "Minutes"], True: ["Icon", "Seconds", "Minutes", "Caption"]}


def present_and_market(photo=False):
    market_path = "/Canvas/BonusMarket"
    shop = button("MarketButton", "Bonus market", (-160, -60), (260, 70), (0.55, 0.42, 0.1, 1),
                  [set_active(market_path + "/#5", True)], anchor=(1, 1))
    # Each kind the present tops up: its stock (BonusCountInfo) and, under the
    # same name, the counter that adds the present's 3 units.
    strip = []
    kinds = [k for k, _, _ in BONUSES if k in PRICES]
    for i, key in enumerate(kinds):
        caption = next(c for k, c, _ in BONUSES if k == key)
        strip.append(ui(key, rect(size=(150, 64), pos=(0, 170 - 68 * i)), {"type": "BonusCountInfo"}, children=[
            ui("Count", rect((0, 0.4), (1, 1), size=(0, 0)), text("0", 28, bold=True)),
            ui(key, rect((0, 0), (1, 0.4), size=(0, 0)), {"type": "GetCountBonusButtons"}, children=[
                ui("Plus", full(), text(caption, 18, (1, 0.9, 0.5, 1)))]),
            icon("Icon", ICONS[key], rect((0, 1), pivot=(0, 1), size=(36, 36), pos=(10, -2)))]))
    bonuses = ui("BonusStock", rect((0, 0.5), pivot=(0, 0.5), size=(150, 420), pos=(30, -40)),
                 image((0.08, 0.1, 0.16, 0.8), False), children=strip)
    panel = ui("PresentPanel", full(), image((0, 0, 0, 0.5)), ASIDE, active=False, children=[
        ui("Panel", rect(size=(520, 260)), image((0.2, 0.45, 0.25, 0.97)), children=[
            ui("Words", rect(size=(500, 120), pos=(0, 40)), text("+3 of every bonus!", 40, bold=True)),
            button("Close", "Great", (0, -70), (200, 64), (0.3, 0.35, 0.45, 1),
                   [set_active("/Canvas/PresentPanel", False)], back=True)])])
    # Its image takes taps only when ready.
    parts = {
        "Icon": ui("Icon", rect((0, 0.55), (1, 1), size=(0, 0)), text("\u2605", 44, (1, 0.9, 0.3, 1))),
        "Caption": ui("Caption", rect((0, 0.3), (1, 0.6), size=(0, 0)), text("PRESENT", 26, bold=True)),
        # The colon centred between the two halves: "59:05".
        "Seconds": ui("Seconds", rect((0.5, 0), (1, 0.3), size=(-6, 0), pos=(3, 0)), text("59", 26, align="MiddleLeft"),
                      children=[ui("Colon", rect((0, 0), (0, 1), size=(8, 0), pos=(-6, 0)), text(":", 26))]),
        "Minutes": ui("Minutes", rect((0, 0), (0.5, 0.3), size=(-6, 0), pos=(-3, 0)), text("59", 26, align="MiddleRight")),
    }
    present = ui("Present", rect((1, 0.5), pivot=(1, 0.5), size=(260, 150), pos=(-30, 40)),
                 image((0.8, 0.25, 0.4, 1), False),
                 {"type": "Button", "onClick": [{"target": ".", "component": "BonusTimer", "op": "GetPresent"}]},
                 {"type": "Animator", "controller": "present", "unscaledTime": True},
                 {"type": "BonusTimer", "secondsInInspector": 59, "minutesInInspector": 59,
                  "panel": {"ref": "/Canvas/PresentPanel"}},
                 children=[parts[name] for name in PRESENT_CHILDREN[photo]])
    # Drawn in this order: the panel and the market over everything else.
    return [bonuses, present, shop, panel, market("BonusMarket", market_path)]


def write(name, doc):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("Boot", boot())
    write("MainMenu", main_menu())
    write("StandartLevels", level_menu())
    # The photo level menu is the standard one with the photo twins, its own
    # unlock count and the photo levels' buttons.
    write("MenuPhotoLevels", as_photo(level_menu(PHOTO_LEVELS, PHOTO_LEVEL_PITCH, "Photo levels", photo=True)))
