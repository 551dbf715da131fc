#!/usr/bin/env python3
"""Writes the picture capture scene "ChangeUserTexture" under assets/scenes, and the windows of
the picture services (the first-use question about the Pictures folder and the gallery) under
assets/templates."""
import os

from ui_json import BACK, full, image, rect, text, ui, write_json

ASSETS = os.path.join(os.path.dirname(__file__), "..", "assets")
# The photo camera's start: the framing every pick begins with.
ORTHO_SIZE = 558.9186
BACKGROUND = (0.1, 0.11, 0.14, 1)
# The crop: a share of the screen, so it keeps its place at any size.
CROP_MIN = (0.2, 0.14)
CROP_MAX = (0.8, 0.86)


def words(name, rt, english, russian, size=28, colour=(1, 1, 1, 1), bold=False, active=True, align="MiddleCenter"):
    """A text that shows in Russian on a Russian device."""
    return ui(name, rt, text(english, size, colour, align, bold),
              {"type": "LanguageControl", "nameButtonEnglish": english, "nameButtonRussian": russian}, active=active)


def button(name, english, russian, rt, colour, bindings, back=False):
    return ui(name, rt, image(colour), {"type": "Button", "onClick": bindings}, *([BACK] if back else []),
              children=[words("Label", full(), english, russian, 26, bold=True)])


def call(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def overlay_canvas(name, order, children, behaviours=()):
    return {"name": name, "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortOrder": order},
        {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}, *behaviours],
        "children": children}


def permission_window():
    """Asked once, over whatever scene wants the Pictures folder."""
    answer = lambda op: [call("../../..", "PicturePermissionAnswer", op)]
    return {"object": overlay_canvas("PicturePermissionWindow", 1100, [
        ui("Backdrop", full(), image((0, 0, 0, 0.6)), children=[
            ui("Panel", rect(size=(760, 380)), image((0.16, 0.2, 0.3, 1)), children=[
                words("Title", rect((0, 1), (1, 1), (0.5, 1), (0, 90)), "Your pictures", "Ваши картинки", 40,
                      bold=True),
                words("Question", rect(size=(680, 150), pos=(0, 20)),
                      "May Chroma Cannon look at the pictures in your Pictures folder? "
                      "The one you pick goes on the boxes of the photo levels.",
                      "Можно ли Chroma Cannon смотреть картинки в вашей папке «Изображения»? "
                      "Выбранная картинка появится на ящиках фотоуровней.", 26),
                button("Allow", "Allow", "Разрешить", rect(size=(280, 70), pos=(-160, -130)),
                       (0.2, 0.55, 0.3, 1), answer("Allow")),
                button("Refuse", "Not now", "Не сейчас", rect(size=(280, 70), pos=(160, -130)),
                       (0.45, 0.25, 0.25, 1), answer("Refuse"), back=True),
            ])])], behaviours=[{"type": "PicturePermissionAnswer"}])}


def gallery_window():
    """The gallery of the Pictures folder: title, a message line, thumbnails, cancel."""
    cancel = [call("../..", "PictureGalleryWindow", "Cancel")]
    return {"object": overlay_canvas("PictureGallery", 1000, [
        ui("Backdrop", full(), image((0.05, 0.06, 0.09, 0.97)), children=[
            ui("Title", rect((0, 1), (1, 1), (0.5, 1), (0, 80), (0, -10)), text("Select image", 44, bold=True)),
            ui("Message", rect((0, 1), (1, 1), (0.5, 1), (-80, 44), (0, -88)),
               text("", 24, (0.85, 0.88, 1, 1))),
            ui("Grid", rect((0, 0), (1, 1), size=(0, -260), pos=(0, -20))),
            button("Cancel", "Cancel", "Отмена", rect((0.5, 0), pivot=(0.5, 0), size=(260, 64), pos=(0, 24)),
                   (0.35, 0.3, 0.35, 1), cancel, back=True),
        ])], behaviours=[{"type": "PictureGalleryWindow", "titleText": {"ref": "#0/#0"},
                          "messageText": {"ref": "#0/#1"}, "grid": {"ref": "#0/#2"}}])}


def frame_bar(name):
    # The trigger hook goes to the bar's own object: each bar stops the growth.
    return {"name": name, "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "UserPhotoControl"}]}


def crop_outline():
    """Dims what the crop leaves out and draws its border just outside it (the crop reads the
    screen, so nothing of the UI may lie inside it)."""
    dim = (0, 0, 0, 0.45)
    x0, y0 = CROP_MIN
    x1, y1 = CROP_MAX
    border = (1, 0.85, 0.3, 1)
    return [
        ui("DimLeft", rect((0, 0), (x0, 1), size=(0, 0)), image(dim, False)),
        ui("DimRight", rect((x1, 0), (1, 1), size=(0, 0)), image(dim, False)),
        ui("DimBottom", rect((x0, 0), (x1, y0), size=(0, 0)), image(dim, False)),
        ui("DimTop", rect((x0, y1), (x1, 1), size=(0, 0)), image(dim, False)),
        ui("BorderLeft", rect((x0, y0), (x0, y1), (1, 0.5), (3, 6)), image(border, False)),
        ui("BorderRight", rect((x1, y0), (x1, y1), (0, 0.5), (3, 6)), image(border, False)),
        ui("BorderBottom", rect((x0, y0), (x1, y0), (0.5, 1), (6, 3)), image(border, False)),
        ui("BorderTop", rect((x0, y1), (x1, y1), (0.5, 0), (6, 3)), image(border, False)),
    ]


def no_permission_window():
    """Child 0 of the permission window object: shown while the Pictures folder is not allowed."""
    return ui("WindowIfNoPermissions", full(), image((0, 0, 0, 0.7)),
              {"type": "CanvasCorrect", "scalerScreen": {"ref": "/Canvas"}, "GetGallery": {"ref": "/Photo"}},
              {"type": "PicturePermissionAnswer"}, active=False, children=[
        ui("Panel", rect(size=(760, 340)), image((0.16, 0.2, 0.3, 1)), children=[
            words("Text", rect(size=(680, 150), pos=(0, 50)),
                  "Chroma Cannon may not look in your Pictures folder, so there is nothing to pick from.",
                  "Chroma Cannon не может смотреть вашу папку «Изображения», выбрать не из чего.", 28),
            button("Allow", "Allow", "Разрешить", rect(size=(280, 70), pos=(-160, -110)),
                   (0.2, 0.55, 0.3, 1), [call("../..", "PicturePermissionAnswer", "Allow")]),
            button("Menu", "Main menu", "Главное меню", rect(size=(280, 70), pos=(160, -110)),
                   (0.35, 0.3, 0.35, 1), [call("/Menu", "ScenesControls", "LoadSceneMenu")], back=True),
        ])])


def canvas():
    flow = call("/Menu", "ScenesControls", "LoadSceneMenu")
    return {"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"},
        # The crop's reference rectangle is in screen pixels: the scaler follows the screen.
        {"type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
        {"type": "CropScreenShot", "rectObjEtalonScreen": {"ref": "EtalonScreen"}, "scalerScreen": {"ref": "."},
         "photoCamera": {"ref": "/PhotoCamera"}, "QuadParent": {"ref": "/QuadParent"},
         "savedText": {"ref": "Saved"}}],
        "children": [
            # Takes the fingers that pan and pinch the photo: nothing below reacts to them. On the
            # desktop the wheel and a right-drag pinch here.
            ui("TouchArea", full(), image((0, 0, 0, 0)), {"type": "PinchArea"}),
            *crop_outline(),
            ui("EtalonScreen", {"type": "RectTransform", "anchorMin": list(CROP_MIN), "anchorMax": list(CROP_MAX),
                                "pivot": [0, 0], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}),
            words("Hint", rect((0.5, 1), pivot=(0.5, 1), size=(760, 40), pos=(0, -24)),
                  "Drag to move \u00b7 pinch, scroll or right-drag to zoom",
                  "Двигайте пальцем \u00b7 масштаб: щипок, колесо или правая кнопка", 22, (1, 1, 1, 0.85)),
            button("TakePicture", "Take picture", "Сделать снимок",
                   rect((0.5, 0), pivot=(0.5, 0), size=(260, 70), pos=(0, 14)), (0.2, 0.55, 0.3, 1),
                   [call("/Canvas", "CropScreenShot", "PressScreen")]),
            button("PickAnother", "Other picture", "Другая картинка",
                   rect((1, 0), pivot=(1, 0), size=(230, 70), pos=(-16, 14)), (0.25, 0.35, 0.55, 1),
                   [call("/Photo", "Gallery", "PickAgain")]),
            button("MainMenu", "Main menu", "Главное меню",
                   rect((0, 0), pivot=(0, 0), size=(230, 70), pos=(16, 14)), (0.35, 0.3, 0.35, 1), [flow],
                   back=True),
            # Beside the crop, never in it: a second crop would take the line along.
            ui("Saved", rect((CROP_MAX[0], 0.3), (1, 0.7), size=(-16, 0), pos=(0, 0)),
               {**text("Picture saved.", 24, (0.7, 1, 0.7, 1), bold=True), "wrap": True}, active=False),
            ui("Permissions", full(), {"type": "PermissionsWindowControl"}, children=[no_permission_window()]),
            ui("FocusHint", full(), {"type": "CheckApplicationFocus"}, children=[
                words("Text", rect((0.5, 0.5), size=(900, 60), pos=(0, 230)),
                      "Allow the Pictures folder to pick a picture, or drop one on the window.",
                      "Разрешите папку «Изображения», чтобы выбрать картинку, или перетащите её в окно.", 26,
                      (1, 0.9, 0.6, 1), active=False)]),
        ]}


def capture_scene():
    bars = [frame_bar(n) for n in ("Left", "Right", "Bottom", "Top")]
    return {"objects": [
        {"name": "Menu", "components": [{"type": "ScenesControls"}]},
        {"name": "PhotoCamera", "tag": "MainCamera", "position": [0, 0, 200],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": ORTHO_SIZE,
                         "nearClipPlane": 1, "farClipPlane": 1000, "clearFlags": 2,
                         "backgroundColor": list(BACKGROUND)},
                        {"type": "IpointerHandler", "rectCamera": {"ref": "."}}]},
        {"name": "QuadParent", "children": [{"name": "pos"}]},
        {"name": "Frame", "components": [
            {"type": "PhotoFrameFit", "rectObjEtalonScreen": {"ref": "/Canvas/EtalonScreen"},
             "cam": {"ref": "/PhotoCamera"}}],
         "children": bars},
        {"name": "Photo", "components": [
            {"type": "Gallery", "QuadParent": {"ref": "/QuadParent"}, "pos": {"ref": "/QuadParent/pos"},
             "GetCropScreenShot": {"ref": "/Canvas"}, "rectCamera": {"ref": "/PhotoCamera"}}]},
        canvas(),
    ]}


def main():
    write_json(os.path.join(ASSETS, "scenes", "ChangeUserTexture.json"), capture_scene())
    write_json(os.path.join(ASSETS, "templates", "picture_gallery.json"), gallery_window())
    write_json(os.path.join(ASSETS, "templates", "picture_permission_window.json"), permission_window())


if __name__ == "__main__":
    main()
