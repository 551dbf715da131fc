#!/usr/bin/env python3
"""Writes the house-advert templates under assets/templates: the full-screen
promo the desktop's advertising provider plays in place of a network's video,
and its slim top banner. The pictures are drawn from plain coloured shapes, so
the promos need no art files. Run it after changing a promo."""
import os

from ui_json import BACK, full, image, label, rect, text, ui, write_json

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "templates")
SCENES = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")
SKY = (0.45, 0.7, 0.98, 1)
GRASS = (0.3, 0.72, 0.3, 1)
SUN = (1, 0.85, 0.25, 1)


def shape(name, colour, size, pos, anchor=(0.5, 0.5)):
    return ui(name, rect(anchor, size=size, pos=pos), image(colour, False))


def glyph(name, value, size, colour, pos):
    return ui(name, rect(size=(size * 1.2, size * 1.2), pos=pos), text(value, size, colour))


def bonus_picture():
    # Three bonus buttons as the level shows them, with a coin beside each price.
    tiles = []
    for i, (name, caption, colour) in enumerate([("Bomb", "Bomb", (0.75, 0.3, 0.2, 1)),
                                                  ("Laser", "Laser", (0.9, 0.2, 0.4, 1)),
                                                  ("Freeze", "Freeze", (0.3, 0.7, 0.9, 1))]):
        tiles.append(ui(name, rect(size=(180, 200), pos=(-220 + 220 * i, 20)), image(colour, False), children=[
            label("Caption", caption, 36, bold=True),
            glyph("Coin", "\u25cf", 48, SUN, (0, -130))]))
    return ui("Picture", rect(size=(640, 400), pos=(0, 60)), children=tiles)


def cannon_picture():
    # The walking cannon on its wheels, with a stream of balls leaving the barrel.
    balls = [glyph("Ball%d" % i, "\u25cf", 46, c, (150 + 70 * i, 70 + 22 * i))
             for i, c in enumerate([(0.95, 0.25, 0.2, 1), (0.3, 0.9, 0.3, 1), (0.3, 0.5, 1, 1)])]
    return ui("Picture", rect(size=(640, 400), pos=(0, 60)), image((0.2, 0.3, 0.45, 1), False), children=[
        shape("Ground", GRASS, (640, 70), (0, 35), (0.5, 0)),
        shape("Barrel", (0.35, 0.36, 0.4, 1), (260, 56), (20, 40)),
        shape("Muzzle", (0.2, 0.2, 0.24, 1), (30, 72), (150, 40)),
        shape("Body", (0.55, 0.2, 0.2, 1), (220, 110), (-60, -30)),
        glyph("WheelLeft", "\u25cf", 110, (0.12, 0.12, 0.14, 1), (-130, -100)),
        glyph("WheelRight", "\u25cf", 110, (0.12, 0.12, 0.14, 1), (10, -100)),
        *balls])


def two_languages(name, rt, english, russian, size, colour, bold=False):
    # Child 0 in English, child 1 in Russian; the view shows the device's one.
    return ui(name, rt, children=[
        ui("English", full(), text(english, size, colour, bold=bold)),
        ui("Russian", full(), text(russian, size, colour, bold=bold), active=False)])


def promo(name, picture, caption, caption_ru, colour):
    return ui(name, full(), active=False, children=[
        picture,
        two_languages("Caption", rect(size=(1100, 90), pos=(0, -215)), caption, caption_ru, 38, colour, True),
    ])


def advert():
    promos = ui("Promos", full(), children=[
        promo("Bonuses", bonus_picture(), "Bombs, lasers and the freeze: coins buy them in the market!",
              "Бомбы, лазеры и заморозка: купите их за монеты!", (1, 0.92, 0.6, 1)),
        promo("WalkingCannon", cannon_picture(), "The walking cannon: drive it right up to the boxes!",
              "Шагающая пушка: подъезжайте к самым ящикам!", (0.75, 0.95, 1, 1)),
    ])
    countdown = ui("Countdown", rect((1, 1), pivot=(1, 1), size=(84, 84), pos=(-124, -24)),
                   image((1, 1, 1, 0.15), False), text("5", 48, bold=True))
    close = ui("CloseButton", rect((1, 1), pivot=(1, 1), size=(84, 84), pos=(-24, -24)),
               image((0.25, 0.25, 0.3, 0.9)),
               {"type": "Button", "onClick": [{"target": "..", "component": "HouseAdvertView", "op": "Close"}]},
               BACK, children=[label("Label", "\u2715", 44, bold=True)])
    tag = two_languages("AdTag", rect((0, 1), pivot=(0, 1), size=(200, 50), pos=(24, -24)), "Advert", "Реклама",
                        28, (1, 1, 1, 0.6))
    return {"object": {
        "name": "HouseAdvert",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 1000},
                       {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                       # The backdrop takes every touch: nothing of the game is pressed under an advert.
                       image((0.05, 0.06, 0.1, 0.97)),
                       {"type": "HouseAdvertView", "PromosChild": 0, "CountdownChild": 1, "CloseChild": 2,
                        "TagChild": 3, "CaptionChild": 1}],
        "children": [promos, countdown, close, tag]}}


def banner():
    strip = ui("Strip", rect((0.5, 1), pivot=(0.5, 1), size=(468, 44)), image((0.1, 0.12, 0.2, 0.9), False),
               children=[shape("Accent", SUN, (8, 44), (4, 0), (0, 0.5)),
                         two_languages("Label", full(), "Chroma Cannon: try the walking cannon!",
                                       "Попробуйте шагающую пушку!", 22, (1, 0.92, 0.6, 1))])
    return {"object": {
        "name": "HouseBanner",
        # It follows the width, as the level menu does, so on a tall screen it stays a slim strip.
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 900},
                       {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0}],
        "children": [strip]}}


def preview():
    """A scene outside the build list that plays the house adverts in turn,
    with the banner above: --scene AdvertPreview."""
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, 6],
         "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Sky", "components": [{"type": "RenderSettings", "skyTop": [0.3, 0.5, 0.9],
                                         "skyHorizon": [0.85, 0.9, 0.98], "skyBottom": [0.7, 0.75, 0.8]}]},
        {"name": "Adverts", "components": [{"type": "AdvertPreview", "placement": "video"},
                                           {"type": "BannerAdsControl"}]},
    ]}


def write(name, doc, folder=ROOT):
    write_json(os.path.join(folder, name + ".json"), doc)


if __name__ == "__main__":
    write("house_advert", advert())
    write("house_banner", banner())
    write("AdvertPreview", preview(), SCENES)
