#!/usr/bin/env python3
"""Writes the standard-level templates under assets/templates: the rig every
standard level is built on (cannon, ball pools, update-control holder with
its floors, box root, in-level canvas, camera, light), the pooled balls and
the box units. Run it after changing the layout; the JSON it writes is what
the game loads."""
import json
import os

import birds
import level_looks
import make_ruins
from bonus_ui import bonus_panel, choose_cannon, market
from ui_json import BACK, full, icon, image, label, rect, text, ui, window
import walking_cannon

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "templates")
BALLS_PER_GROUP = 40
# A standing box that has been still this long sleeps (as in the usual game engines; Bullet's own is 2 s): a
# big level's stacks then cost nothing until a ball or a blast wakes them.
BOX_SLEEP_DELAY = 0.4
# A special ball flies some 3 s; one goes every 0.5 s.
SPECIAL_BALLS_PER_GROUP = 10
MARKET = "/Canvas/PurchaseBonusParentInGame"
CHOOSE = "/Canvas/ChooseCannon"


# The colour-blind marks of the counters, the shapes the boxes of that colour carry.
MARKS = {"RedCounter": "\u25cf", "GreenCounter": "\u25b2", "BlueCounter": "\u25a0"}


# The announcement lines by child index, English and Russian; line 3's text
# comes from the colour that was cleared, in the device's language.
ANNOUNCEMENTS = [
    ("Firing again!", "Снова огонь!"),
    ("Missed!", "Мимо!"),
    ("Bomb bonus!", "Бонус: бомба!"),
    ("", ""),
    ("Special balls!", "Особые шары!"),
    ("Nothing moves here", "Здесь ничто не движется"),
    ("Motion frozen!", "Движение остановлено!"),
]


def announcement_line(index, english, russian):
    words = [{"type": "LanguageControl", "nameButtonEnglish": english, "nameButtonRussian": russian}] if english else []
    return ui("Line%d" % index, full(), text(english, 40, (1, 0.95, 0.6, 1), bold=True), *words, active=False)


def counter(name, sprite, behaviour, pos):
    mark = [ui("Mark", full(), text(MARKS[name], 26, (1, 1, 1, 0.95)), active=False)] if name in MARKS else []
    return ui(name, rect((0, 1), pivot=(0, 1), size=(110, 48), pos=pos), children=[
        ui("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(42, 42), pos=(4, 0)), image((1, 1, 1, 1), False, sprite=sprite),
           children=mark),
        ui("Count", rect((0, 0), (1, 1), size=(-50, 0), pos=(25, 0)),
           text("0", 30, align="MiddleLeft", bold=True), {"type": behaviour}),
    ])


def button(name, caption, pos, colour, size, binding, back=False):
    return ui(name, rect(size=size, pos=pos), image(colour), {"type": "Button", "onClick": [binding]},
              *([BACK] if back else []), children=[label("Label", caption, 28, bold=True)])


def fly_in(delay, **more):
    return {"type": "FlyIn", "delay": delay} | more


def star_row():
    # Children 0 to 4 are the stars, child 5 holds the coin text. The stars fly in one after
    # another as the window shows, then the coin.
    stars = [ui("Star%d" % i, rect(size=(64, 64), pos=(-150 + 75 * i, 0)),
                image((1, 1, 1, 1), False, sprite="star"), fly_in(0.25 + 0.12 * i), active=False) for i in range(5)]
    coins = ui("Coins", rect(size=(200, 50), pos=(0, -60)), children=[
        ui("CoinText", full(), text("+0", 34, (1, 0.9, 0.4, 1), bold=True)),
        ui("Coin", rect((0, 0.5), pivot=(1, 0.5), size=(44, 44), pos=(40, 0)), image((1, 1, 1, 1), False, sprite="coin"),
           fly_in(0.9, **{"from": [0, -160], "fromScale": 0.3}))])
    return ui("StarRow", rect(size=(400, 80), pos=(0, 40)), {"type": "starsRecords"},
              children=stars + [coins])


def resume_panel():
    # Child 0 is the resume offer, shown when enough bought balls are in stock.
    offer = ui("ResumeWindow", rect(size=(440, 70), pos=(0, -40)), image((0.15, 0.55, 0.25, 1)),
               {"type": "Button", "onClick": [{"target": "..", "component": "PlusBallsControl",
                                               "op": "ResumeGameWithPlusBonusBalls"}]},
               active=False, children=[label("Label", "Go on with bought balls", 28, bold=True)])
    return ui("ResumePanel", full(), {"type": "PlusBallsControl"}, children=[offer])


def canvas_effects():
    band = (0, 0, 0, 0.9)
    def badge(name, caption, colour, rt, size=30):
        return ui(name, rt, image(colour, False), active=False,
                  children=[label("Label", caption, size, bold=True)])
    return [
        # Film bands wait just outside the screen's edges; square, as film is.
        ui("FilmBands", full(), children=[
            ui("Top", rect((0, 1), (1, 1), (0.5, 0), (0, 80)), image(band, False, skin=False)),
            ui("Bottom", rect((0, 0), (1, 0), (0.5, 1), (0, 80)), image(band, False, skin=False)),
            ui("Left", rect((0, 0), (0, 1), (1, 0.5), (110, 0)), image(band, False, skin=False)),
            ui("Right", rect((1, 0), (1, 1), (0, 0.5), (110, 0)), image(band, False, skin=False))]),
        # A slim line under the bonus timer: the middle of the screen is where the player aims.
        badge("FastFireBanner", "Bonus time!", (1, 0.85, 0.15, 0.92),
              rect((0, 1), pivot=(0, 1), size=(200, 36), pos=(16, -148)), 22),
        badge("BallsPlus", "+ balls", (0.15, 0.6, 0.25, 0.9), rect((0.5, 0), size=(200, 50), pos=(0, 110))),
        badge("CoinsBadge", "coins", (0.85, 0.65, 0.1, 0.92), rect((1, 1), (1, 1), (1, 1), (160, 50), (-100, -90))),
        badge("SwipeHint", "<  swipe to aim  >", (0, 0, 0, 0.5), rect((0.5, 0.3), size=(440, 60))),
        badge("DriveHint", "<<   drive   >>", (0, 0, 0, 0.5), rect((0.5, 0.22), size=(360, 60))),
        badge("ClockBadge", "slow motion", (0.1, 0.2, 0.45, 0.85), rect((0.5, 1), (0.5, 1), (0.5, 1), (220, 46), (0, -70)), 24),
    ]


def drive_button(name, caption, behaviour, keys, pos):
    # Held, not clicked: the behaviour takes the pointer's down and up. On the
    # desktop the named keys hold it too.
    return ui(name, rect((0, 0), pivot=(0, 0), size=(150, 86), pos=pos), image((0.2, 0.45, 0.25, 0.85)),
              {"type": behaviour}, {"type": "KeyHold", "keys": keys},
              children=[label("Label", caption, 26, bold=True)])


def drive_buttons():
    # Shown by the walking cannon: child 0 the hold buttons, shown with the
    # bonus panel; child 1 the steering hint while driving forward.
    return ui("DriveButtons", full(), {"type": "CannonWalkWheelButtonsControl"}, active=False, children=[
        ui("Wheels", full(), children=[
            drive_button("Forward", "\u25b2 Drive", "TranslateWallkingCannon", ["W", "Up"], (24, 156)),
            drive_button("Back", "\u25bc Back", "TranslateBack", ["S", "Down"], (24, 62))]),
        ui("SteerHint", rect((0, 0), pivot=(0, 0), size=(300, 44), pos=(184, 120)), image((0, 0, 0, 0.5), False),
           active=False, children=[label("Label", "swipe to steer", 22)]),
    ])


def canvas():
    # The win window comes last, so that it is drawn over the in-game buttons.
    buttons = ui("ButtonsPanel", full(), {"type": "ButtonsControl", "WinButtonsInt": 8, "BonusButtonsInt": 2},
                 children=[
        ui("Spare0", rect()),
        ui("WalkWheelGroup", full(), children=[
            ui("Spare0", rect()), ui("Spare1", rect()), ui("Spare2", rect()), drive_buttons()]),
        bonus_panel(),
        # Below the top film band, which is up whenever this button shows.
        ui("BackCameraButton", rect((0.5, 1), pivot=(0.5, 1), size=(220, 64), pos=(0, -96)),
           image((0.1, 0.1, 0.1, 0.7)), {"type": "Button", "onClick": [
               {"target": "/CameraBase/CameraMount/Main Camera", "component": "RotateEffectsCamera",
                "op": "SetStartPosBool", "arg": False}]}, active=False,
           children=[label("Label", "Back to cannon", 24)]),
        ui("TouchBlocker", full(), image((0, 0, 0, 0.01)), active=False),
        ui("InGameButtons", full(), children=[
            ui("PauseButton", rect((1, 1), pivot=(1, 1), size=(72, 72), pos=(-16, -16)),
               image((0.1, 0.12, 0.16, 0.75)), {"type": "Button", "onClick": [
                   {"target": "/Canvas/PauseMenu", "component": "GameObject", "op": "SetActive", "arg": True},
                   {"target": "/Canvas/PauseMenu", "component": "GameSettings_Control", "op": "Pause"}]},
               # Escape and the pad's back button pause, as desktop games do.
               {"type": "PadButton", "button": "start"}, BACK,
               children=[label("Label", "II", 34, bold=True)]),
            ui("MarketButton", rect((1, 1), pivot=(1, 1), size=(72, 72), pos=(-96, -16)),
               image((0.55, 0.42, 0.1, 0.85)), {"type": "Button", "onClick": [
                   {"target": MARKET + "/#5", "component": "GameObject", "op": "SetActive", "arg": True}]},
               children=[label("Label", "$", 38, bold=True)])]),
        ui("Spare6", rect()),
        window("LoseWindow", "Out of balls", (0.55, 0.16, 0.16, 0.95), [
            ui("BallsLeft", rect(size=(400, 60), pos=(0, 40)), text("0", 40, bold=True)),
            resume_panel(),
            button("RestartButton", "Try again", (-120, -120), (0.3, 0.35, 0.45, 1), (200, 64),
                   {"target": "/SceneFlow", "component": "ScenesControls", "op": "Scenes", "arg": 0}),
            button("MenuButton", "Levels", (120, -120), (0.3, 0.35, 0.45, 1), (200, 64),
                   {"target": "/SceneFlow", "component": "ScenesControls", "op": "SceneNameString",
                    "arg": "StandartLevels"}),
        ], behaviours=[{"type": "IfLosing"}]),
        window("WinWindow", "Level complete!", (0.16, 0.45, 0.25, 0.95), [
            star_row(),
            button("NextButton", "Next level", (0, -120), (0.25, 0.7, 0.35, 1), (190, 64),
                   {"target": "/SceneFlow", "component": "ScenesControls", "op": "NextLevel", "arg": 0}),
            button("RestartButton", "Again", (-190, -120), (0.3, 0.35, 0.45, 1), (160, 64),
                   {"target": "/SceneFlow", "component": "ScenesControls", "op": "Scenes", "arg": 0}),
            button("MenuButton", "Levels", (190, -120), (0.3, 0.35, 0.45, 1), (160, 64),
                   {"target": "/SceneFlow", "component": "ScenesControls", "op": "SceneNameString",
                    "arg": "StandartLevels"}),
        ]),
    ])
    hud = ui("HudImages", full(), {"type": "ImagesControl"}, children=[
        # Top left under the box counters, clear of "Back to cannon" and the advertising banner.
        ui("BonusTimer", rect((0, 1), pivot=(0, 1), size=(160, 60), pos=(16, -84)),
           image((1, 0.8, 0.2, 0.85), False), {"type": "TimerControl"}, active=False,
           children=[label("Seconds", "15", 34, (0.1, 0.1, 0.1, 1), bold=True)]),
        ui("BoxCounters", rect((0, 1), pivot=(0, 1), size=(480, 56), pos=(16, -16)),
           {"type": "ColourMarks", "RedMark": {"ref": "RedCounter/Icon/Mark"},
            "GreenMark": {"ref": "GreenCounter/Icon/Mark"}, "BlueMark": {"ref": "BlueCounter/Icon/Mark"}},
           children=[
            counter("RedCounter", "counter_red", "redBoxesCountText", (0, 0)),
            counter("GreenCounter", "counter_green", "GreenBoxesCountText", (110, 0)),
            counter("StoneCounter", "counter_stone", "StoneBoxesCountText", (330, 0)),
            counter("BlueCounter", "counter_blue", "BlueBoxesCountText", (220, 0)),
            icon("Lightning", "lightning", rect((0, 1), pivot=(0, 1), size=(44, 44), pos=(440, -2))) | {"active": False},
        ]),
        # Banners above the lose window.
        ui("LostImage", rect(size=(420, 80), pos=(0, 240)), image((0.3, 0.05, 0.05, 0.85), False),
           active=False, children=[label("Label", "No balls left", 40, bold=True)]),
        ui("PhotoLostImage", rect(size=(420, 80), pos=(0, 240)), image((0.3, 0.05, 0.05, 0.85), False),
           active=False, children=[label("Label", "No balls left", 40, bold=True)]),
        ui("AdLoading", rect(size=(200, 60)), image((0, 0, 0, 0.6), False), active=False),
        # Played by the canvas animator: each waits off screen or hidden for its trigger.
        *canvas_effects(),
    ])
    announcements = ui("Announcements", rect((0.5, 0.75), size=(900, 70)),
                       {"type": "TextUIcontrol", "IntTextIfNotMoveObjectsInScene": 5, "TextMoveObjectsInStopInt": 6},
                       children=[announcement_line(i, en, ru) for i, (en, ru) in enumerate(ANNOUNCEMENTS)])
    def toggle(name, label_text, pos, on, op):
        # Each change goes to its settings operation on the same object.
        return ui(name, rect(size=(380, 56), pos=pos), image((0.2, 0.22, 0.3, 1)),
                  {"type": "Toggle", "isOn": on, "graphic": {"ref": "#0/#0"},
                   "onValueChanged": [{"target": ".", "component": "TogglesSettingsControls", "op": op}]},
                  {"type": "TogglesSettingsControls"},
                  # The box shows when off too; the check fills it when on.
                  children=[ui("Box", rect((0, 0.5), pivot=(0, 0.5), size=(40, 40), pos=(8, 0)),
                               image((0.06, 0.07, 0.1, 1), False), children=[
                                   ui("Check", rect((0, 0), (1, 1), size=(-10, -10)), image((1, 0.85, 0.2, 1), False))]),
                            ui("Label", rect((0, 0), (1, 1), size=(-64, 0), pos=(28, 0)),
                               text(label_text, 26, align="MiddleLeft"))])
    menu_op = lambda op: {"target": "/Canvas/PauseMenu", "component": "GameSettings_Control", "op": op}
    hide = lambda path: {"target": path, "component": "GameObject", "op": "SetActive", "arg": False}
    mirror_toggle = "/Canvas/PauseMenu/#6"
    # The pause window's children: 3 slider, 4 to 6 the toggles, 7 the leave
    # button, 8 the save-changes window, 9 the mirror warning.
    pause = ui("PauseMenu", full(), image((0, 0, 0, 0.55)),
               {"type": "GameSettings_Control", "SaveAskWindow": 8, "sliderSensitivityIntChild": 3,
                "Toggle_FPS_IntChild": 4, "Toggle_Sounds_IntChild": 5, "MirrorReflections_IntChild": 6,
                "AskWindowMirrrorReflections_IntChild": 9},
               active=False, children=[
        ui("Panel", rect(size=(520, 520)), image((0.12, 0.14, 0.2, 0.96))),
        ui("Title", rect(size=(500, 80), pos=(0, 200)), text("Pause", 48, bold=True)),
        # Escape resumes (asking first about changed settings).
        ui("ResumeButton", rect(size=(230, 70), pos=(-125, -200)), image((0.2, 0.6, 0.3, 1)),
           {"type": "Button", "onClick": [menu_op("Pause")]}, {"type": "PadButton", "button": "start"},
           BACK, children=[label("Label", "Resume", 30, bold=True)]),
        ui("Sensitivity", rect(size=(380, 40), pos=(0, 110)), image((0.3, 0.3, 0.35, 1)),
           {"type": "Slider", "minValue": 0.2, "maxValue": 3, "value": 0.98, "fillRect": {"ref": "#0"}},
           children=[ui("Fill", rect((0, 0), (0.3, 1), size=(0, 0)), image((1, 0.75, 0.2, 1), False)),
                     ui("Caption", rect((0.5, 1), pivot=(0.5, 0), size=(380, 28), pos=(0, 2)),
                        text("Aiming sensitivity", 20, (0.85, 0.87, 0.92, 1))),
                     ui("Value", rect((1, 1), pivot=(1, 0), size=(70, 28), pos=(0, 2)),
                        text("0.98", 20, (1, 0.85, 0.4, 1), "MiddleRight", bold=True),
                        {"type": "SliderValueText", "slider": {"ref": ".."}})]),
        toggle("ToggleFPS", "Frame counter", (0, 40), False, "FPSenableFunc"),
        toggle("ToggleSounds", "Sound", (0, -30), True, "SoundEnableFunc"),
        toggle("ToggleMirror", "Mirror floor", (0, -100), False, "AskWindowMirrrorReflections"),
        # Leaving puts the stored settings back first, so the next level starts as stored.
        ui("LeaveButton", rect(size=(230, 70), pos=(125, -200)), image((0.3, 0.35, 0.45, 1)),
           {"type": "Button", "onClick": [menu_op("BackToGame"),
                                          {"target": "/SceneFlow", "component": "ScenesControls",
                                           "op": "SceneNameString", "arg": "StandartLevels"}]},
           children=[label("Label", "Leave level", 28, bold=True)]),
        window("SaveChanges", "Save changes?", (0.16, 0.3, 0.45, 0.97), [
            ui("Question", rect(size=(520, 90), pos=(0, 20)),
               text("Keep the new settings, or go back to the saved ones?", 24)),
            button("SaveButton", "Save", (-120, -100), (0.25, 0.7, 0.35, 1), (200, 64),
                   menu_op("SavePrefsChangeCheck")),
            button("DiscardButton", "Discard", (120, -100), (0.55, 0.25, 0.25, 1), (200, 64),
                   menu_op("BackToGame"), back=True),
        ]),
        window("MirrorWarning", "Mirror floor?", (0.35, 0.3, 0.16, 0.97), [
            ui("Warning", rect(size=(520, 90), pos=(0, 20)),
               text("Reflections look good but may slow the game down on this device.", 24)),
            ui("MirrorConfirm", rect(size=(200, 64), pos=(-120, -100)), image((0.25, 0.7, 0.35, 1)),
               {"type": "Button", "onClick": [
                   {"target": mirror_toggle, "component": "TogglesSettingsControls", "op": "MirrorEnableFunc"},
                   hide("/Canvas/PauseMenu/#9")]},
               children=[label("Label", "Turn on", 28, bold=True)]),
            ui("MirrorCancel", rect(size=(200, 64), pos=(120, -100)), image((0.3, 0.35, 0.45, 1)),
               {"type": "Button", "onClick": [
                   {"target": mirror_toggle, "component": "Toggle", "op": "SetIsOn", "arg": False},
                   hide("/Canvas/PauseMenu/#9")]}, BACK,
               children=[label("Label", "Cancel", 28, bold=True)]),
        ]),
    ])
    balls = ui("BallCounter", rect((0.5, 0), pivot=(0.5, 0), size=(260, 80), pos=(0, 16)), children=[
        ui("Counter", full(), image((0.08, 0.1, 0.14, 0.7), False), children=[
            ui("Balls", rect((0, 0), (0.62, 1), size=(0, 0)), text("0", 44, align="MiddleRight", bold=True),
               {"type": "TextBallsCount", "GetText": {"ref": "."}}),
            ui("BallIcon", rect((0.62, 0.5), pivot=(0, 0.5), size=(44, 44), pos=(6, 0)),
               text("\u25cf", 40, (0.95, 0.95, 0.95, 1))),
            ui("Plus", rect((1, 1), pivot=(1, 0), size=(90, 34), pos=(0, 2)), children=[
                ui("Backdrop", full(), image((0.1, 0.5, 0.2, 0.8), False)),
                ui("Holder", full(), children=[
                    ui("PlusText", full(), text("+0", 24, bold=True))])]),
        ])])
    fps = ui("FPS", rect((0, 0), pivot=(0, 0), size=(140, 40), pos=(10, 10)), {"type": "FPS_Count", "Text_FPSInt": 0},
             active=False, children=[label("Label", "60 fps", 22, (0.8, 1, 0.8, 1), "MiddleLeft")])
    return {
        "name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                       {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                       {"type": "CanvasControl", "PauseWindowInt": 11}, {"type": "AnimatorCanvasControl"},
                       # In play the arrow keys aim; under a window they move the focus.
                       {"type": "ArrowKeysAim"},
                       {"type": "Animator", "controller": "level_canvas", "unscaledTime": True}],
        "children": [
            ui("Panel", full(), image((0, 0, 0, 0.35)), active=False),  # 0
            buttons,                                                      # 1
            fps,                                                          # 2
            hud,                                                          # 3
            ask_change_photo(),                                           # 4
            announcements,                                                # 5
            ui("StageLabel", rect((0.5, 1), pivot=(0.5, 1), size=(400, 44), pos=(0, -52)),
               text("stage", 28, (1, 1, 1, 0.85), bold=True), {"type": "StageInfo", "IntLength": 0}),
            balls,                                                        # 7
            market("PurchaseBonusParentInGame", MARKET, CHOOSE + "/#0"),
            choose_cannon(CHOOSE),
            ads_windows(),
            pause,  # 11, last: the open menu is drawn over the whole HUD and the windows
        ],
    }


def ask_change_photo():
    # Shown once, at the first photo level: the game runs on the default picture
    # until the player picks one. The window stops the game a second after it shows.
    hide = {"target": "/Canvas/#4", "component": "GameObject", "op": "SetActive", "arg": False}
    return window("AskChangePhoto", "Your own picture?", (0.16, 0.3, 0.45, 0.97), [
        ui("Question", rect(size=(520, 90), pos=(0, 20)), text("The boxes show a picture. Pick one of your own?", 24)),
        button("ChangeButton", "Pick a picture", (-130, -100), (0.25, 0.7, 0.35, 1), (240, 64),
               {"target": "/SceneFlow", "component": "ScenesControls", "op": "SceneNameString",
                "arg": "ChangeUserTexture"}),
        button("KeepButton", "Not now", (130, -100), (0.3, 0.35, 0.45, 1), (200, 64), hide, back=True),
    ], behaviours=[{"type": "AskWindowChangeUserTextureControl"}])


def ads_windows():
    # Opens the advert window while an advert plays: the game stands still and
    # the bonus buttons are blocked under it. Child 1 covers the bonus panel.
    return ui("AdsWindows", full(), {"type": "AdsWindowWhileAdvert", "WindowChild": 0}, children=[
        ui("AdsWindow", full(), image((0, 0, 0, 0.6)), {"type": "AdsWindowControl", "BlockBonusButtonsPanel": 1},
           active=False, children=[label("Label", "Advert", 36, (1, 1, 1, 0.7))]),
        ui("BlockBonusButtons", rect((1, 0.5), pivot=(1, 0.5), size=(140, 620), pos=(0, 0)),
           image((0, 0, 0, 0.01)), active=False),
    ])


def special_group(name, template):
    return {"name": name, "children": [{"template": template, "name": "%s%d" % (name, i)}
                                       for i in range(SPECIAL_BALLS_PER_GROUP)]}


def sparkle():
    return {"name": "StartSparkle", "active": False, "components": [
        {"type": "ParticleSystem", "burstCount": 40, "lifetime": [0.4, 1.0], "speed": [2, 6], "size": [0.1, 0.22],
         "gravity": 1, "startColor": [1, 1, 1, 1], "endColor": [1, 0.8, 0.3, 0], "looping": False}]}


def ball_group(colour):
    return {"name": colour + "SpheresParent",
            "children": [{"template": "ball_" + colour, "name": "%sSphere%d" % (colour, i)}
                         for i in range(BALLS_PER_GROUP)]}


LASER_LENGTH = 44  # along the barrel, past the back fence from anywhere the cannon aims


def laser_beam():
    # The laser emitter (child 6 of the head): a white-hot core in a soft glow
    # along the barrel's +X, its trigger as long as the beam.
    half = LASER_LENGTH / 2
    def ray(name, material, width):
        return {"name": name, "position": [half, 0, 0], "rotation": [0, 0, 90], "scale": [width, half, width],
                "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": material,
                                "castShadows": False}]}
    flare = {"name": "Flare", "scale": [0.7, 0.7, 0.7],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "LaserGlow", "castShadows": False}]}
    return {"name": "LaserEmitter", "position": [2.3, 0, 0], "active": False, "layer": "Ignore Raycast",
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [LASER_LENGTH, 0.5, 0.5],
                            "center": [half, 0, 0]},
                           {"type": "LaserDamage"}],
            "children": [ray("Core", "LaserCore", 0.14), ray("Glow", "LaserGlow", 0.5), flare]}


def cannon():
    # The turning part is rolled over (its up is the world's down) so that a
    # positive turn on its local Y goes right and a negative tilt on its local
    # Z goes up, as the aiming rule expects; its barrel points along +X.
    head = [{"name": "HeadPart%d" % i} for i in range(6)] + [laser_beam()]
    pivot = {
        "name": "CannonTurn",
        "components": [{"type": "CannonBallControl"}],
        "children": [
            {"name": "FirePoint", "position": [2.1, 0, 0], "rotation": [0, -90, 0],          # 0
             # It sparkles when the special balls start.
             "components": [{"type": "AnimatorStartSpecialBalls"},
                            {"type": "Animator", "controller": "special_balls_start"}],
             "children": [sparkle()]},
            {"name": "CameraMount", "position": [-6, -2.4, 0], "rotation": [180, -90, 0]},    # 1
            {"name": "Barrel", "position": [1.0, 0, 0], "rotation": [0, 0, 90], "scale": [0.55, 1.1, 0.55],
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "CannonMetal"}]},
            {"name": "Head", "children": head,                                               # 3
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "CannonBody"}],
             "scale": [0.95, 0.95, 0.95]},
            {"name": "Muzzle", "position": [2.1, 0, 0], "rotation": [0, 0, 90], "scale": [0.7, 0.12, 0.7],
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "CannonDark"}]},
            bomb_launcher(),                                                                  # 5
        ],
    }
    base = {"name": "Base", "position": [0, 0.65, 0], "children": [
        {"name": "Body", "scale": [1.4, 0.5, 1.6],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "CannonBody"}]},
        {"name": "WheelL", "position": [0, 0.2, 0.95], "rotation": [90, 0, 0], "scale": [1.1, 0.18, 1.1],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "CannonDark"}]},
        {"name": "WheelR", "position": [0, 0.2, -0.95], "rotation": [90, 0, 0], "scale": [1.1, 0.18, 1.1],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "CannonDark"}]},
    ]}
    # The walking cannon's aiming waits here, off, until one takes over.
    walking = {"type": "MovedWalkingCannon", "enabled": False, "SliderSensValue": {"ref": "/Canvas/PauseMenu/#3"},
               "FPS_text": {"ref": "/Canvas/#2"}}
    for field, value in (("YRotation", walking_cannon.START_YAW), ("currYRotation", walking_cannon.START_YAW),
                         ("XRotation", walking_cannon.START_PITCH), ("currZRotation", walking_cannon.START_PITCH)):
        walking[field] = value
    return {"name": "Cannon", "position": [0, 1.3, 0], "rotation": [180, 90, 0],
            "components": [{"type": "MovedCannon", "Cannon": {"ref": "#0"},
                            "SliderSensValue": {"ref": "/Canvas/PauseMenu/#3"}, "FPS_text": {"ref": "/Canvas/#2"}},
                           walking],
            "children": [pivot, base]}


def bomb_launcher():
    # On the firing point and facing along it, so that the bonus bomb and the
    # one-colour ball (template 1) fly the stream's path. Its one child is the
    # countdown marker.
    marker = {"name": "Marker", "active": False, "scale": [0.5, 0.5, 0.5],
              "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "BombLight",
                              "castShadows": False},
                             {"type": "ParticleSystem", "rateOverTime": 30, "burstCount": 0, "lifetime": [0.2, 0.4],
                              "speed": [1, 2.5], "size": [0.06, 0.12], "startColor": [1, 0.7, 0.2, 1],
                              "endColor": [1, 0.2, 0.1, 0]}]}
    return {"name": "BombLauncher", "position": [2.1, 0, 0], "rotation": [0, -90, 0],
            "components": [{"type": "ShotBonus", "BonusBombPrefab": ["bonus_bomb", "one_colour_ball"],
                            "onExplosion": [camera_shake(0.6, 0.6)]}], "children": [marker]}


def camera_shake(duration, power, camera="/CameraBase/CameraMount/Main Camera"):
    # The blast is felt: the camera shakes, fading out.
    return {"target": camera, "component": "CameraShakeScript", "op": "Shake", "arg": [duration, power]}


def blast_effect(radius, colour=(1, 0.55, 0.15, 1)):
    """A blast: a bright flash as wide as the blast, a fireball and dark smoke.
    Drawn opaque, as additive light would wash out against the pale arena."""
    hot = list(colour)
    return {"name": "Explosion", "active": False, "children": [
        {"name": "Flash", "components": [{"type": "ParticleSystem", "burstCount": 8, "lifetime": [0.35, 0.55],
                                          "speed": [0, 0.6], "size": [radius * 1.4, radius * 2.0],
                                          "sizeOverLife": [0.7, 1.4], "startColor": [1, 0.95, 0.6, 1],
                                          "endColor": [1, 0.6, 0.2, 0], "additive": False, "looping": False}]},
        {"name": "Fire", "components": [{"type": "ParticleSystem", "burstCount": 70, "lifetime": [0.5, 1.0],
                                         "speed": [radius * 0.8, radius * 2.2], "size": [0.8, 1.6],
                                         "sizeOverLife": [1, 0.3], "gravity": 2, "startColor": hot,
                                         "endColor": [0.75, 0.12, 0.04, 0], "additive": False, "looping": False}]},
        {"name": "Smoke", "components": [{"type": "ParticleSystem", "burstCount": 30, "lifetime": [1.2, 2.2],
                                          "speed": [0.8, 2.2], "size": [0.8, 1.5], "sizeOverLife": [0.8, 2],
                                          "gravity": -1.2, "startColor": [0.2, 0.18, 0.17, 0.8],
                                          "endColor": [0.3, 0.3, 0.3, 0], "additive": False, "looping": False}]},
    ]}


def fuse_effect():
    """Sparks from the fuse and a red light blinking on the bomb."""
    return {"name": "Fuse", "active": False, "position": [0, 0.75, 0], "children": [
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "rateOverTime": 60, "burstCount": 0,
                                           "lifetime": [0.2, 0.45], "speed": [1, 3], "size": [0.12, 0.25],
                                           "gravity": 4, "startColor": [1, 0.85, 0.3, 1],
                                           "endColor": [1, 0.3, 0.05, 0]}]},
        {"name": "Light", "scale": [0.3, 0.3, 0.3],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "BombLight", "castShadows": False},
                        {"type": "BlinkRenderer", "interval": 0.15}]},
    ]}


def bomb_body():
    # The fuse stands on top of the sphere, as a bomb's does.
    return [{"name": "FuseCord", "position": [0, 0.55, 0], "scale": [0.12, 0.3, 0.12],
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "BombFuse"}]}]


def standing_bomb():
    # The blast volume is a trigger off until the blast; the capsule is what balls hit.
    return {"object": {"name": "Bomb", "tag": "bomb", "scale": [1.3, 1.3, 1.3], "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "material": "BombBody"},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 1.0},
        {"type": "BoxCollider", "isTrigger": True, "enabled": False, "size": [4.5, 3.5, 4.5], "center": [0, 0.6, 0]},
        {"type": "bomb"}],
        "children": [blast_effect(2.2), fuse_effect(), *bomb_body()]}}


def bonus_bomb():
    return {"object": {"name": "BonusBomb", "tag": "bomb", "scale": [0.8, 0.8, 0.8], "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "material": "BombBody"},
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0.5},
        {"type": "BoxCollider", "isTrigger": True, "enabled": False, "size": [6, 5, 6]},
        {"type": "BonusBomb"}],
        "children": [blast_effect(2.6), *bomb_body(),
                     fuse_effect() | {"active": True, "name": "LitFuse"}]}}


def pushing_explosive():
    # A squat barrel with a yellow band: it pushes, it does not destroy. The
    # push moves a box at half its radius by some 4 m/s, enough to topple a
    # tower, not to throw it out of the arena.
    return {"object": {"name": "Explosive", "tag": "bomb", "scale": [1, 0.6, 1], "components": [
        {"type": "MeshRenderer", "mesh": "cylinder", "material": "ExplosiveBody"},
        {"type": "BoxCollider", "size": [1, 2, 1]},
        {"type": "ExplosionScript", "force": 250, "radius": 6, "upwardsModifier": 1, "forceMode": 0}],
        "children": [blast_effect(2.0, (1, 0.75, 0.3, 1)), fuse_effect() | {"position": [0, 1.2, 0]},
                     {"name": "Band", "scale": [1.03, 0.2, 1.03],
                      "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "ExplosiveBand"}]}]}}


def camera_mount():
    # The base is turned about Y so that local -z is behind the cannon, as the
    # camera's mount positions expect; the mount's child 2 is the camera's home.
    return {"name": "CameraBase", "position": [0, 1.3, 0], "rotation": [0, 180, 0], "children": [
        {"name": "CameraMount", "position": [0, 3.69, -2.45], "children": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.5, -6], "rotation": [-14, 180, 0],
             "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 300},
                            # Real time: its moves end on time in slow motion too.
                            {"type": "Animator", "controller": "level_camera", "unscaledTime": True},
                            {"type": "CameraControl", "PointCameraCannon": {"ref": ".."}},
                            {"type": "RotateEffectsCamera"}, {"type": "CameraShakeScript"}]},
            {"name": "Spare"},
            {"name": "HomePoint", "position": [0, 0.5, -6], "rotation": [-14, 180, 0]},
        ]}]}


def floor(name, material):
    return {"name": name, "tag": "floor", "scale": [20, 1, 20], "components": [
        {"type": "MeshRenderer", "mesh": "plane", "material": material, "castShadows": False},
        {"type": "BoxCollider", "size": [10, 1, 10], "center": [0, -0.5, 0]}]}


def rig():
    return {"object": {
        "name": "StandardLevel",
        "children": [
            # Child 0 of the rig root holds the camera's viewing point.
            {"name": "CameraPoints", "children": [
                {"name": "ViewPoint", "position": [0, 14, -4], "rotation": [-38, 0, 0]}]},
            camera_mount(),
            {"name": "Sun", "rotation": [-52, 28, 0],
             "components": [{"type": "Light", "intensity": 0.9, "shadows": True, "shadowStrength": 0.75}]},
            # The first levels' look; levels of other groups override it (tools/level_looks.py).
            {"name": "Sky", "components": [dict({"type": "RenderSettings"}, **level_looks.render_settings("meadow"))]},
            cannon(),
            {"name": "SceneFlow", "components": [{"type": "ScenesControls"}, {"type": "PrefsControl"},
                                                  {"type": "SavePrefsThisLevel"},
                                                  # The back key leaves the level for the level menu.
                                                  {"type": "SensorStandartBackButton",
                                                   "BackButtonEvent": "StandartLevels"}]},
            {"name": "Pool", "components": [{"type": "poolBalls",
                                              "ball": [{"ref": "#0"}, {"ref": "#1"}, {"ref": "#2"}],
                                              "redBoxes": {"ref": "/allBoxes/#0"},
                                              "greenBoxes": {"ref": "/allBoxes/#1"},
                                              "yellowBoxes": {"ref": "/allBoxes/#2"},
                                              "TextBallsCount": {"ref": "/Canvas/#1/#7/#0/#1"}},
                                             {"type": "SpheresControl"},
                                             {"type": "PoolSpecialBalls", "enabled": False,
                                              "SpecialBall": [{"ref": "#3"}, {"ref": "#4"}]},
                                             {"type": "ControlEnableScripts"}],
             # Children 3 and 4 are the special-ball groups; the stream fires one of them.
             "children": [ball_group("red"), ball_group("green"), ball_group("blue"),
                          special_group("SpecialBallsWhite", "special_ball"),
                          special_group("SpecialBallsGold", "special_ball_gold")]},
            {"name": "UpdateControlHolder", "components": [{"type": "SetactiveUpdateControl"}], "children": [
                {"name": "UpdateControl", "components": [{"type": "UpdateControl1"}], "children": [
                    {"name": "WalkingCannonUpdates", "components": [{"type": "WalkingCannonUpdates",
                                                                    "enabled": False}]}]},
                {"name": "Floors", "children": [floor("MirrorFloor", "MirrorFloor"), floor("PlainFloor", "Floor")]},
            ]},
            # The banner at the top centre; no adverts between levels. The level's start is a usage record.
            {"name": "Ads", "components": [{"type": "BannerAdsControl"}, {"type": "AdsManager"},
                                           {"type": "AdsBetweenLevels"}, {"type": "SetStatisticsFireBase"}]},
            {"name": "WalkingCannonSpawner", "components": [{"type": "InstantiateCannonWallk",
                                                              "CannonObjectPrefab": "walking_cannon"}]},
            # The sound-on holder's children by the index the audio code reads:
            # 0 box destroyed, 1 ball touch, 2 explosion, 3 bird, 4 event,
            # 5 ball stream, 6 laser, 7 timer tick, 8 a ball's thud on a box of another colour.
            {"name": "SoundsAndMusic", "components": [{"type": "AudioControl",
                                                       "ballTouch": {"ref": "#0/#1"}, "boxShot": {"ref": "#0/#0"},
                                                       "eventChime": {"ref": "#0/#4"},
                                                       "explosion": {"ref": "#0/#2"}}],
             "children": [{"name": "SoundOn", "children": [
                 {"name": "BoxShot", "components": [{"type": "AudioSource", "clip": "box_destroyed", "volume": 0.8}]},
                 {"name": "BallTouch", "components": [{"type": "AudioSource", "clip": "ball_hit", "volume": 0.5}]},
                 {"name": "Explosion", "components": [{"type": "AudioSource", "clip": "explosion", "volume": 0.9}]},
                 {"name": "Bird", "components": [{"type": "AudioSource", "clip": "bird_chirp", "volume": 0.5}]},
                 {"name": "Event", "components": [{"type": "AudioSource", "clip": "event_chime"}]},
                 {"name": "WaveBalls", "components": [{"type": "AudioSource", "clip": "ball_stream", "loop": True,
                                                        "volume": 0.25}]},
                 {"name": "Laser", "components": [{"type": "AudioSource", "clip": "laser_hum", "loop": True,
                                                    "volume": 0.6}]},
                 {"name": "TimerTick", "components": [{"type": "AudioSource", "clip": "timer_tick", "volume": 0.5}]},
                 {"name": "BallThud", "components": [{"type": "AudioSource", "clip": "ball_thud", "volume": 0.6}]},
             ]}]},
            # A low fence keeps knocked boxes within the cannon's reach.
            {"name": "Arena", "children": [
                {"name": "BackFence", "position": [0, 1.0, -33], "scale": [34, 2, 0.6],
                 "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "Fence"}, {"type": "BoxCollider"}]},
                {"name": "LeftFence", "position": [-17, 1.0, -18], "scale": [0.6, 2, 30],
                 "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "Fence"}, {"type": "BoxCollider"}]},
                {"name": "RightFence", "position": [17, 1.0, -18], "scale": [0.6, 2, 30],
                 "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "Fence"}, {"type": "BoxCollider"}]},
            ]},
            # Levels put their box units into these four groups.
            {"name": "allBoxes", "components": [{"type": "BoxesCount"}], "children": [
                {"name": "RedBoxes"}, {"name": "GreenBoxes"}, {"name": "BlueBoxes"}, {"name": "StoneBoxes"}]},
            canvas(),
        ]}}


# ---------------------------------------------------------------- the photo rig

# A standard behaviour's photo twin, for the twins the game registers: the photo
# rig has the twin wherever the standard rig has the standard behaviour. A twin
# written later is wired by adding its entry here.
PHOTO_TWINS = {
    "SetactiveUpdateControl": "SetActiveUpdateControl_PhotoLevel",
    "UpdateControl1": "UpdateControl_PhotoLevel",
    "ControlEnableScripts": "ControlEnableScripts_PhotoLevel",
    "starsRecords": "StarsRecords_PhotoLevel",
    "TimerControl": "TimerControl_PhotoLevel",
    "SetActiveBonusButtons": "SetActiveBonusButtons_PhotoLevel",
    "bomb": "BombPhotoLevel",
    "ControlBonusBallsStart": "ControlBonusBallsStartPhotoLevel",
    "rateStarsInMenu": "rateStarsInMenu_PhotoLevel",
    "LevelsManager": "LevelsManager_PhotoLevels",
    "ButtonBonus_Count": "ButtonBonus_Count_PhotoLevel",
    "GetCountBonusButtons": "GetCountBonusButtons_PhotoLevel",
    "FrequencyBallsButton": "FrequencyBallsButton_PhotoLevel",
    "StartSpecialBallFrequency": "StartSpecialBallFrequencyPhotoLevel",
    "ShotBonus": "ShotBonus_PhotoLevel",
    "BonusBomb": "BonusBomb_PhotoLevel",
    "OptimizationBoxesRuins": "OptimizationBoxesRuins_Photolevel",
    "LaserButton": "LaserButton_PhotoLevel",
    "ButtonStopMovingObjects": "ButtonStopMovingObjects_PhotoLevel",
    "BonusTimer": "BonusTimerPhotoLevel",
    "TextBallsCount": "TextBallsCount_PhotoLevel",
    "plusBalls": "PlusBallsPhotoLevel",
}
# The scene fields a twin names its own way: twin -> {standard field: twin's field}.
PHOTO_FIELDS = {
    "ButtonBonus_Count_PhotoLevel": {"gameId2": "gameId"},
    "OptimizationBoxesRuins_Photolevel": {"Wait_2_sec": "WaitFor_2_Sec"},
    "BonusTimerPhotoLevel": {"GetBonusTextComgratulations": "GetBonusTextCongratulations"},
}
# Bindings whose operation has a photo-level form on the same behaviour: (behaviour, op) -> op.
PHOTO_OPS = {("PurchaseBonusControl", "PurchaseBonus"): "PurchaseBonus_PhotoLevel"}
# Templates whose behaviours have photo twins, and the photo copies of them.
PHOTO_TEMPLATES = {"bomb": "bomb_photo", "bonus_bomb": "bonus_bomb_photo", "ball_plus": "ball_plus_photo",
                   "bonus_bird": "bonus_bird_photo"}
# Objects the photo levels know by their own names.
PHOTO_NAMES = {"StandardLevel": "PhotoLevel", "PauseMenu": "PauseMenuPhotoLevel",
               "SoundsAndMusic": "SoundsAndMusic_PhotoLevel", "allBoxes": "allBoxes_PhotoLevel"}
PHOTO_MENU = "MenuPhotoLevels"
PHOTO_BOX_TAG = "photoBoxes"
PHOTO_BALLS = 40


def as_photo(node):
    """The photo levels' copy of standard scene data: twins for the standard
    behaviours, the photo objects' names in names and paths, the photo level
    menu where the standard one is the way back."""
    if isinstance(node, list):
        return [as_photo(n) for n in node]
    if isinstance(node, str):
        if node == "StandartLevels":
            return PHOTO_MENU
        parts = node.split("/")
        if len(parts) > 1:
            return "/".join(PHOTO_NAMES.get(p, p) for p in parts)
        return node
    if not isinstance(node, dict):
        return node
    if "component" in node and "op" in node:
        node = dict(node, op=PHOTO_OPS.get((node["component"], node["op"]), node["op"]))
    twin = PHOTO_TWINS.get(node.get("type"))
    out = {}
    for key, value in node.items():
        if key in ("type", "component") and value in PHOTO_TWINS:
            out[key] = PHOTO_TWINS[value]
        elif key == "template" and value in PHOTO_TEMPLATES:
            out[key] = PHOTO_TEMPLATES[value]
        elif key == "name" and value in PHOTO_NAMES:
            out[key] = PHOTO_NAMES[value]
        elif key == "set" and isinstance(value, dict):
            out[key] = {PHOTO_TWINS.get(k, k): photo_fields(PHOTO_TWINS.get(k), as_photo(v))
                        for k, v in value.items()}
        else:
            out[PHOTO_FIELDS.get(twin, {}).get(key, key)] = as_photo(value)
    return out


def photo_fields(twin, fields):
    # A twin's settings under its own field names.
    if not isinstance(fields, dict):
        return fields
    names = PHOTO_FIELDS.get(twin, {})
    return {names.get(k, k): v for k, v in fields.items()}


def find(node, name):
    for child in node.get("children", []):
        if child["name"] == name:
            return child
    raise KeyError(name)


def photo_counter():
    # The boxes left, beside a small copy of the picture.
    return ui("BoxCounters", rect((0, 1), pivot=(0, 1), size=(480, 56), pos=(16, -16)), children=[
        ui("PhotoCounter", rect((0, 1), pivot=(0, 1), size=(150, 48)), children=[
            ui("Icon", rect((0, 0.5), pivot=(0, 0.5), size=(40, 40), pos=(4, 0)),
               {"type": "RawImage", "color": [1, 1, 1, 1], "raycastTarget": False}),
            ui("Count", rect((0, 0), (1, 1), size=(-50, 0), pos=(25, 0)),
               text("0", 30, align="MiddleLeft", bold=True), {"type": "BoxesCountText_PhotoLevel"})]),
        icon("Lightning", "lightning", rect((0, 1), pivot=(0, 1), size=(44, 44), pos=(440, -2))) | {"active": False},
    ])


def photo_rig():
    """The rig every photo level is built on: the standard rig with one pool of
    uncoloured balls, the photo box root, the photo HUD and the photo twins."""
    doc = as_photo(rig())
    root = doc["object"]
    pool = find(root, "Pool")
    pool["components"] = [{"type": "PoolBallsPhotoLevel", "BallsPooling": {"ref": "#0"},
                           "TextBallsCount": {"ref": "/Canvas/#1/#7/#0/#1"}},
                          {"type": "ControlEnableScripts_PhotoLevel"}]
    pool["children"] = [{"name": "PhotoSpheresParent",
                         "children": [{"template": "ball_photo", "name": "PhotoSphere%d" % i}
                                      for i in range(PHOTO_BALLS)]}]
    boxes = find(root, PHOTO_NAMES["allBoxes"])
    boxes["children"] = [{"name": "PhotoBoxes"}]
    hud = find(find(root, "Canvas"), "HudImages")
    # The HUD image group of photo levels carries the tag that says so.
    hud["tag"] = "PhotoLevel"
    hud["children"][1] = photo_counter()
    canvas_root = find(root, "Canvas")
    buttons = find(canvas_root, "ButtonsPanel")
    buttons["children"][2] = as_photo(bonus_panel(photo=True))
    # The photo drive buttons are one child of the panel, where its first spare stands.
    wheels = find(buttons, "WalkWheelGroup")
    buttons["children"][0] = wheels["children"][3]
    wheels["children"][3] = ui("Spare3", rect())
    control = next(c for c in buttons["components"] if c["type"] == "ButtonsControl")
    control["photoLevelDriveButtonsChild"] = 0
    ask = canvas_root["children"][4]
    change = find(find(ask, "Panel"), "ChangeButton")
    change_click = next(c for c in change["components"] if c["type"] == "Button")
    change_click["onClick"] = [{"target": "/Canvas/#4", "component": "GameObject", "op": "SetActive", "arg": False},
                               {"target": "/Canvas/" + PICTURE_ACCESS, "component": "GameObject", "op": "SetActive",
                                "arg": True}]
    canvas_root["children"].append(picture_access())
    root["children"].append(photo_preview())
    launcher = find(find(find(root, "Cannon"), "CannonTurn"), "BombLauncher")
    shot = next(c for c in launcher["components"] if c["type"] == PHOTO_TWINS["ShotBonus"])
    shot["BonusBombPrefab"] = PHOTO_TEMPLATES["bonus_bomb"]
    return doc


PICTURE_ACCESS = "PictureAccess"


def picture_access():
    # Shown by the ask window's "Pick a picture": asks for the Pictures folder and, once it is
    # allowed, opens the capture scene; child 0 the hint while it is not.
    hint = ui("NoPictureAccess", rect(size=(640, 220), pos=(0, -40)), image((0.16, 0.2, 0.3, 0.97)),
              {"type": "PicturePermissionAnswer"}, active=False, children=[
        ui("Text", rect(size=(600, 90), pos=(0, 40)),
           text("The game may not look in your Pictures folder yet.", 24)),
        ui("Allow", rect(size=(240, 64), pos=(0, -60)), image((0.25, 0.7, 0.35, 1)),
           {"type": "Button", "onClick": [{"target": "..", "component": "PicturePermissionAnswer", "op": "Allow"}]},
           children=[label("Label", "Allow", 28, bold=True)])])
    return ui(PICTURE_ACCESS, full(), {"type": "PermissionsCheck"}, active=False, children=[hint])


def photo_preview():
    # The stored picture on the photo boxes' shared material (held here, so that it outlives
    # any box) and on the box counter's icon.
    material = {"name": "SharedMaterial", "active": False,
                "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "box_photo"}]}
    return {"name": "PhotoPreview", "components": [
        {"type": "ScreenshotPreview", "meshGameObj": {"ref": "#0"},
         "BoxesCountRawImage": {"ref": "/Canvas/HudImages/BoxCounters/PhotoCounter/Icon"},
         "DefaultTexture": "default_picture.png", "DefaultTextureRus": "default_picture_ru.png"}],
        "children": [material]}


def photo_box_unit():
    # Any photo ball destroys it. Its faces show the part of the picture the
    # level gives it (the box's MeshRenderer.uvRect); with the box gone the ruins are child 0.
    box = {"name": "Box", "tag": PHOTO_BOX_TAG, "layer": "PhotoBoxes",
           "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "box_photo"},
                          {"type": "BoxCollider"},
                          {"type": "Rigidbody", "mass": 3, "angularDrag": 0.2, "sleepDelay": BOX_SLEEP_DELAY},
                          {"type": "ifDestroyBoxes_PhotoLevel"}]}
    return {"object": {"name": "PhotoBox",
                       "components": [{"type": "ifDestroyChildrenObj", "DestroyChildCount": 1, "SetActiveChild": 0},
                                      *as_photo(ruins_behaviours("photo")), {"type": "RuinsPosAndRotation"}],
                       "children": [box]}}


TRAIL_COLOURS = {"red": [1, 0.35, 0.3, 0.55], "green": [0.4, 1, 0.45, 0.55], "blue": [0.4, 0.6, 1, 0.55],
                 "photo": [1, 0.95, 0.8, 0.55]}


def ball(colour, tag):
    return {"object": {"name": colour + "Sphere", "tag": "ball", "layer": "balls", "active": False,
                       "scale": [0.5, 0.5, 0.5],
                       "components": [
                           {"type": "MeshRenderer", "mesh": "sphere", "material": "Ball" + colour.capitalize()},
                           {"type": "SphereCollider", "radius": 0.5},
                           {"type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0.3},
                           {"type": "SphereControl", "BoxTag": tag},
                           # A short trail in its colour while it flies.
                           {"type": "Trail", "color": TRAIL_COLOURS[colour]}]}}


def stripes(width=1.06, band=0.14):
    # Three bands of the three colours round a ball: it destroys every colour.
    return [{"name": "Stripe" + c.capitalize(), "rotation": rot, "scale": [width, band, width],
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "Stripe" + c.capitalize(),
                             "castShadows": False}]}
            for c, rot in (("red", [0, 0, 0]), ("green", [90, 0, 0]), ("blue", [0, 0, 90]))]


def special_ball(material):
    return {"object": {"name": "SpecialBall", "tag": "DestructAllBoxesBalls", "layer": "balls", "active": False,
                       "scale": [0.5, 0.5, 0.5],
                       "components": [
                           {"type": "MeshRenderer", "mesh": "sphere", "material": material},
                           {"type": "SphereCollider", "radius": 0.5},
                           {"type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0.3},
                           {"type": "SpecialBallDestructAllBoxes"}],
                       "children": stripes()}}


def one_colour_ball():
    # Child 0 is the white band that goes when the ball misses.
    band = {"name": "Band", "scale": [1.08, 0.2, 1.08], "children": [], "components": [
        {"type": "MeshRenderer", "mesh": "cylinder", "material": "StripeWhite", "castShadows": False}]}
    return {"object": {"name": "SpecialBallsDestructOneColorForButton", "layer": "balls", "scale": [0.6, 0.6, 0.6],
                       "components": [
                           {"type": "MeshRenderer", "mesh": "sphere", "material": "OneColourBall"},
                           {"type": "SphereCollider", "radius": 0.5},
                           {"type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0.3},
                           {"type": "SpecialBallDestructAllBoxesWithTag"}],
                       "children": [band]}}


def pickup(tag, material, extra, burst_colour, with_stripes):
    # Child 0 the look, child 1 the burst a hit shows.
    look = {"name": "Look", "children": stripes(1.04, 0.12) if with_stripes else [
        {"name": "Band", "scale": [1.06, 0.16, 1.06], "components": [
            {"type": "MeshRenderer", "mesh": "cylinder", "material": "StripeWhite", "castShadows": False}]}]}
    burst = {"name": "Burst", "active": False,
             "components": [{"type": "ParticleSystem", "burstCount": 36, "lifetime": [0.4, 0.9], "speed": [3, 7],
                             "size": [0.12, 0.25], "gravity": 2, "startColor": list(burst_colour),
                             "endColor": list(burst_colour[:3]) + [0], "looping": False}]}
    return {"object": {"name": "Pickup", "tag": tag, "scale": [1.3, 1.3, 1.3],
                       "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": material},
                                      {"type": "SphereCollider", "radius": 0.5},
                                      {"type": "ActivateBonusBalls", **extra}],
                       "children": [look, burst]}}


def ruins(colour):
    # A puff of dust in the box's colour: what the protected and rope units
    # leave (their ruins are child 0, which their behaviours address).
    return {"name": "Ruins", "active": False, "layer": "Ruins",
            "components": [{"type": "DeatrojObj", "lifetime": 3},
                           {"type": "ParticleSystem", "burstCount": 24, "lifetime": [0.5, 1.0], "speed": [2.5, 6],
                            "size": [0.15, 0.32], "gravity": 6, "startColor": list(colour),
                            "endColor": list(colour[:3]) + [0], "looping": False}]}


def ruins_behaviours(kind):
    # The unit makes its ruins at load as its last child (after the box),
    # cuts them to what the device can afford, and keeps them on the box.
    return [{"type": "CreateBoxRuins", "PrefabBoxRuins": make_ruins.template_name(kind)},
            {"type": "OptimizationBoxesRuins"}]


def box_unit(name, tag, material, behaviour, kind):
    # A ball destroys the box whose tag is its colour; stone has none, and its ruins
    # carry "stone" so that the ruins code can tell them apart. With the box gone
    # the ruins are child 0.
    box = {"name": "Box", **({"tag": tag} if tag else {}), "layer": "redANDgreenANDyellowBoxes",
           "components": [{"type": "MeshRenderer", "mesh": "cube", "material": material},
                          {"type": "BoxCollider"},
                          {"type": "Rigidbody", "mass": 3, "angularDrag": 0.2, "sleepDelay": BOX_SLEEP_DELAY},
                          {"type": behaviour}]}
    return {"object": {"name": name,
                       "components": [{"type": "ifDestroyChildrenObj", "DestroyChildCount": 1, "SetActiveChild": 0},
                                      *ruins_behaviours(kind), {"type": "RuinsPosAndRotation"}],
                       "children": [box]}}


# --------------------------------------------------------------- level features

def board_box(name, tag, material, behaviour):
    # Kinematic: it holds its cell until the board drops it a row. A hair
    # under a cell wide, so neighbours do not rub.
    return {"object": {"name": name, "tag": tag, "layer": "redANDgreenANDyellowBoxes", "scale": [0.97, 0.97, 0.97],
                       "components": [{"type": "MeshRenderer", "mesh": "cube", "material": material},
                                      {"type": "BoxCollider"},
                                      {"type": "Rigidbody", "mass": 3, "isKinematic": True, "useGravity": False},
                                      {"type": behaviour}, {"type": "Boxes_Match_3"}]}}


def board_unit(name, kind):
    # Counts one board box in its colour's group of the box root; child 0
    # goes when the box does, and the ruins show where it stood.
    return {"object": {"name": name,
                       "components": [{"type": "ifDestroyChildrenObj", "DestroyChildCount": 1, "SetActiveChild": 0},
                                      *ruins_behaviours(kind)],
                       "children": [{"name": "Held"}]}}


def ball_plus():
    # Floats where it is put; the first ball to touch it pays five balls.
    label = {"name": "Label", "position": [0, 1.05, 0],
             "components": [{"type": "TextMesh", "text": "ball+", "characterSize": 0.3, "fontSize": 20,
                             "color": [1, 1, 0.85, 1]}]}
    return {"object": {"name": "BallPlus", "tag": "ball+",
                       "components": [{"type": "SphereCollider", "radius": 0.6}, {"type": "plusBalls"}],
                       "children": [
                           {"name": "Orb", "scale": [1.1, 1.1, 1.1],
                            "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "BallPlusPickup"},
                                           {"type": "Animator", "controller": "pulse"}]},
                           {"name": "Ring", "rotation": [90, 0, 0], "scale": [1.7, 0.06, 1.7],
                            "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "BallPlusRing"}]},
                           label]}}


def wind_fan():
    # The fan blows along its forward (-Z). Child 0 the zone: a trigger
    # capsule from the fan to 6 ahead, with the Wind and its sound; child 1
    # holds the gust's particles; child 2 the fan, whose blades the animator
    # spins. Levels turn the fan, size the zone and set the wind.
    zone = {"name": "Zone", "position": [0, 0, -3], "rotation": [90, 0, 0], "scale": [3, 3, 3],
            "components": [{"type": "CapsuleCollider", "isTrigger": True, "radius": 0.5, "height": 2},
                           {"type": "Wind", "Vector3Direction": [0, 0, -10], "WaitTime": 3, "SwitchEnable": False},
                           {"type": "AudioSource", "clip": "wind", "loop": True, "playOnAwake": True,
                            "volume": 0.35}]}
    gust = {"name": "Gust", "children": [
        {"name": "Particles", "position": [0, 0, -0.2],
         "components": [{"type": "ParticleSystem", "looping": True, "burstCount": 0, "rateOverTime": 90,
                         "lifetime": [0.5, 0.6], "speed": [8, 10], "size": [0.12, 0.28], "additive": False,
                         "sizeOverLife": [1, 0.4], "shape": 1, "coneAngle": 6, "radius": 1.1,
                         "startColor": [0.7, 0.85, 1, 0.85], "endColor": [0.85, 0.93, 1, 0], "maxParticles": 400}]}]}
    blades = {"name": "Blades", "position": [0, 0, -0.05], "children": [
        {"name": "BladeA", "scale": [2.6, 0.35, 0.06],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "WindBlades"}]},
        {"name": "BladeB", "scale": [0.35, 2.6, 0.06],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "WindBlades"}]}]}
    fan = {"name": "Fan", "children": [
        {"name": "Housing", "rotation": [90, 0, 0], "scale": [3.2, 0.5, 3.2],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "WindFan"}]},
        blades]}
    return {"object": {"name": "WindFan", "components": [{"type": "Animator", "controller": "wind_fan"}],
                       "children": [zone, gust, fan]}}


def count_text(behaviour):
    # The hits left, floating in front of the box and facing the camera; two
    # digits take 0.9 of a box's width, so the numbers of boxes a little apart
    # do not run together.
    return {"name": "Count", "position": [0, 0, 0.75], "components": [
        {"type": "TextMesh", "text": "", "characterSize": 0.3, "fontSize": 26, "color": [1, 0.97, 0.85, 1]},
        {"type": behaviour, "textObj": {"ref": "."}, "protectionBox": {"ref": ".."}}]}


def protected_unit():
    # Takes a ball of any colour as one hit; 1 to 19 of them, drawn at start.
    box = {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "BoxProtected"},
                                         {"type": "BoxCollider"},
                                         {"type": "Rigidbody", "mass": 3, "angularDrag": 0.2},
                                         {"type": "protectionBox"}],
           "children": [{"name": "Rim", "scale": [1.04, 0.16, 1.04], "components": [
                            {"type": "MeshRenderer", "mesh": "cube", "material": "BoxProtectedRim"}]},
                        count_text("protectionBoxCountText")]}
    return {"object": {"name": "ProtectedBox",
                       "components": [{"type": "ifDestroyChildrenObj", "DestroyChildCount": 1, "SetActiveChild": 0}],
                       "children": [ruins((0.85, 0.7, 0.35, 1)), box]}}


ROPE_LENGTH = 3.5


def rope_unit():
    # Child 0 the ruins, child 1 the hook the rope hangs from (levels move it
    # to set the rope's length), child 2 the box; the box's child 0 is the rope.
    hook = {"name": "Hook", "position": [0, ROPE_LENGTH + 0.5, 0], "scale": [0.3, 0.3, 0.3],
            "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "RopeHook"}]}
    rope = {"name": "Rope", "components": [{"type": "Rope", "anchor": {"ref": "../../#1"}, "links": 8,
                                            "thickness": 0.1, "linkMass": 0.3, "linkTemplate": "rope_link"}]}
    box = {"name": "RopeBox", "tag": "RopeBox",
           "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "BoxRope"},
                          {"type": "BoxCollider"},
                          {"type": "Rigidbody", "mass": 4, "drag": 0.3, "angularDrag": 0.8},
                          {"type": "RopeProtectionBox", "protectionBoxCount": 4},
                          {"type": "BreakOnLanding", "Ruins": {"ref": "../#0"}}],
           "children": [rope, count_text("RopeProtectionBoxCountText"),
                        {"name": "Band", "scale": [1.04, 1.04, 0.16], "components": [
                            {"type": "MeshRenderer", "mesh": "cube", "material": "BoxRopeBand"}]}]}
    return {"object": {"name": "RopeBoxUnit",
                       "components": [{"type": "ifDestroyChildrenObj", "DestroyChildCount": 2, "SetActiveChild": 0},
                                      {"type": "RopeControl"}],
                       "children": [ruins((0.75, 0.55, 0.3, 1)), hook, box]}}


def rope_link():
    # One link of a rope: a capsule one across and two long along Y, which the
    # rope scales to the link's size.
    return {"object": {"name": "RopeLink", "components": [
        {"type": "MeshRenderer", "mesh": "capsule", "material": "Rope"},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2},
        {"type": "Rigidbody", "mass": 0.3, "drag": 0.3, "angularDrag": 0.5}]}}


def write(name, doc):
    with open(os.path.join(ROOT, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("standard_level", rig())
    for colour, tag in (("red", "redBoxes"), ("green", "greenBoxes"), ("blue", "blueBoxes")):
        write("ball_" + colour, ball(colour, tag))
    write("special_ball", special_ball("SpecialBall"))
    write("special_ball_gold", special_ball("SpecialBallGold"))
    write("one_colour_ball", one_colour_ball())
    write("pickup_one_colour", pickup("DestructOneColor", "OneColourBall", {}, (0.8, 0.4, 1.0, 1), False))
    write("pickup_all_boxes", pickup("DestructAllBoxesBalls", "SpecialBall", {"arrayIndexSpecBalls": 1},
                                     (1, 1, 1, 1), True))
    make_ruins.main()
    write("box_red", box_unit("RedBox", "redBoxes", "BoxRed", "DestroyRedBoxes", "red"))
    write("box_green", box_unit("GreenBox", "greenBoxes", "BoxGreen", "DestroyGreenBoxes", "green"))
    write("box_blue", box_unit("BlueBox", "blueBoxes", "BoxBlue", "DestroyBlueBoxes", "blue"))
    write("bomb", standing_bomb())
    write("bonus_bomb", bonus_bomb())
    write("explosive", pushing_explosive())
    write("box_stone", box_unit("StoneBox", None, "BoxStone", "DestroyStoneBoxes", "stone"))
    for colour, tag, material, behaviour in (("red", "redBoxes", "BoxRed", "DestroyRedBoxes"),
                                             ("green", "greenBoxes", "BoxGreen", "DestroyGreenBoxes"),
                                             ("blue", "blueBoxes", "BoxBlue", "DestroyBlueBoxes")):
        write("board_box_" + colour, board_box(colour.capitalize() + "BoardBox", tag, material, behaviour))
        write("board_unit_" + colour, board_unit(colour.capitalize() + "BoardUnit", colour))
    write("ball_plus", ball_plus())
    birds.write_all(write)
    write("wind_fan", wind_fan())
    write("box_protected", protected_unit())
    write("box_rope", rope_unit())
    write("rope_link", rope_link())
    write("walking_cannon", walking_cannon.template())
    write("photo_level", photo_rig())
    write("ball_photo", ball("photo", PHOTO_BOX_TAG))
    write("box_photo", photo_box_unit())
    write("bomb_photo", as_photo(standing_bomb()))
    write("bonus_bomb_photo", as_photo(bonus_bomb()))
    write("ball_plus_photo", as_photo(ball_plus()))
    write("bonus_bird_photo", as_photo(birds.spline_bird("Bonus", pays=True)))
