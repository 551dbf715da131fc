"""Helpers that build the JSON of UI objects for the scene generators."""
import json

# On a button: Escape (the window's back key) and the pad's back and B press it
# while nothing covers it, so they close the panel it belongs to.
BACK = {"type": "PadButton", "button": "back"}


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max or anchor_min), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def full():
    return rect((0, 0), (1, 1), size=(0, 0))


def ui(name, rt, *components, children=None, active=True):
    if rt == full():
        # A see-through image over the whole parent dims what lies below: square and flat.
        components = [{k: v for k, v in c.items() if k not in SKIN_KEYS}
                      if c.get("type") == "Image" and c["color"][3] < 0.7 else c for c in components]
    o = {"name": name, "components": [rt, *components]}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(value, size=28, colour=(1, 1, 1, 1), align="MiddleCenter", bold=False, title=False):
    t = {"type": "Text", "text": value, "fontSize": size, "color": list(colour),
         "alignment": align, "bold": bold, "raycastTarget": False}
    if title:
        t["title"] = True
    return t


# The skin: panels and buttons are rounded, with a lighter edge; the opaque ones that take
# touches stand on a soft shadow. Sizes in canvas units; the renderer draws the shape.
CORNER = 14
BORDER = 2
SHADOW = 8
SKIN_KEYS = ("cornerRadius", "borderWidth", "borderColor", "shadowSize")


def edge(colour):
    """The border of a panel of this colour: a third of the way to white."""
    return [round(c + (1 - c) * 0.35, 3) for c in colour[:3]] + [colour[3]]


def image(colour, raycast=True, sprite=None, skin=True):
    o = {"type": "Image", "color": list(colour), "raycastTarget": raycast}
    if sprite:
        o["sprite"] = sprite
    elif skin:
        o |= {"cornerRadius": CORNER, "borderWidth": BORDER, "borderColor": edge(colour)}
        if raycast and colour[3] >= 0.9:
            o["shadowSize"] = SHADOW
    return o


def icon(name, sprite, rt):
    """A drawn sprite (tools/ui_sprites.cpp) in its natural colours."""
    return ui(name, rt, image((1, 1, 1, 1), False, sprite=sprite))


def label(name, value, size=28, colour=(1, 1, 1, 1), align="MiddleCenter", bold=False):
    return ui(name, full(), text(value, size, colour, align, bold))


def window(name, title, colour, children, behaviours=()):
    """A centred dialog: dim backdrop that takes the touches, a panel, a title."""
    return ui(name, full(), image((0, 0, 0, 0.45)), *behaviours, active=False, children=[
        # Pops in on every showing, in real time (the game may be paused or slowed).
        ui("Panel", rect(size=(560, 360)), image(colour),
           {"type": "Animator", "controller": "window_pop", "unscaledTime": True}, children=[
            ui("Title", rect((0, 1), (1, 1), (0.5, 1), (0, 90)), text(title, 44, bold=True, title=True)),
            *children])])


def write_json(path, doc):
    """Writes a scene or template file the way every generator writes them."""
    with open(path, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
