"""The bonus panel, the bonus market and the choose-a-cannon window, shared by
the level rig and the level menu."""
from ui_json import BACK, full, icon, image, label, rect, text, ui, window

# Panel order: the panel switch is told where the walking cannon's button stands.
BONUSES = [
    ("ButtonBomb", "Bomb", (0.75, 0.3, 0.2, 1)),
    ("DestructOneColor", "One colour", (0.6, 0.3, 0.7, 1)),
    ("ButtonDestructAllBoxes", "Smash all", (0.8, 0.5, 0.1, 1)),
    ("ButtonFrequencyBalls", "Fast fire", (0.95, 0.75, 0.15, 1)),
    ("ButtonLaser", "Laser", (0.9, 0.2, 0.4, 1)),
    ("ButtonStopMovingObjects", "Freeze", (0.3, 0.7, 0.9, 1)),
    ("CannonWalkButton", "Walker", (0.35, 0.6, 0.35, 1)),
]
# Each bonus's icon, drawn by tools/ui_sprites.cpp.
ICONS = {"ButtonBomb": "bonus_bomb", "DestructOneColor": "bonus_one_colour", "ButtonDestructAllBoxes": "bonus_smash_all",
         "ButtonFrequencyBalls": "lightning", "ButtonLaser": "bonus_laser", "ButtonStopMovingObjects": "bonus_freeze",
         "CannonWalkButton": "bonus_walker"}
# The count's badge on the button's top right corner.
BADGE = (0.1, 0.11, 0.16, 0.92)
# The one-colour ball's launcher and the bomb's, under the cannon.
LAUNCHER = "/Cannon/#0/#0"
BOMB_LAUNCHER = "/Cannon/#0/#5"
SPAWNER = "/WalkingCannonSpawner"
# Photo boxes have no colour: the one-colour ball and the special balls, which
# clear boxes by colour, have no photo form, so the photo panel goes without them.
PHOTO_BONUSES = [b for b in BONUSES if b[0] not in ("DestructOneColor", "ButtonDestructAllBoxes")]
BUILT = {"ButtonFrequencyBalls", "ButtonLaser", "ButtonStopMovingObjects"}
# The behaviour each built bonus's press enables; the freeze spends its unit
# itself, and only when something moves.
STARTS = {"ButtonFrequencyBalls": "FrequencyBallsButton", "ButtonLaser": "LaserButton",
          "ButtonStopMovingObjects": "ButtonStopMovingObjects"}
SPENDS_ITSELF = {"ButtonStopMovingObjects"}
# Coins per unit. A first run starts with 2000 coins and a win pays 1 to 5, so
# the first wallet buys a good handful and after that a unit is some 20 to 40
# good wins; videos and the present stay the cheap way to top up. The bonuses
# that clear most boxes cost most; the walking cannon is bought once for good.
PRICES = {"ButtonBomb": 80, "DestructOneColor": 150, "ButtonDestructAllBoxes": 200, "ButtonFrequencyBalls": 100,
          "ButtonLaser": 150, "ButtonStopMovingObjects": 100}
WALKING_CANNON_PRICE = 1000


def on(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def set_active(path, value):
    return on(path, "GameObject", "SetActive", value)


def bonus_button(key, caption, colour, y, photo=False):
    press = [on(".", "BonusNotReady", "Press")]
    extra = [{"type": "BonusNotReady"}]
    if key in BUILT:
        spend = [] if key in SPENDS_ITSELF else [on(".", "ButtonBonus_Count", "CountButton")]
        press = spend + [on(".", STARTS[key], "Enable")]
        extra = [{"type": STARTS[key], "enabled": False}]
    if key == "DestructOneColor":
        # The bomb's launcher throws it (template 1); like the bomb's, its own stock behaviour spends the
        # unit when the shot is made.
        press = [on(".", "ButtonBonusCount", "ButtonCountFunc", 1)]
        extra = [{"type": "ButtonBonusCount", "ShotBonus": {"ref": BOMB_LAUNCHER}}]
    if key == "ButtonDestructAllBoxes":
        press = [on(".", "ButtonBonus_Count", "CountButton"), on(".", "DestructAllBallsButton", "StartTimer"),
                 on(LAUNCHER, "AnimatorStartSpecialBalls", "AnimatorStartSpecialBallsFunc")]
        extra = [{"type": "DestructAllBallsButton"}]
    if key == "CannonWalkButton":
        # One unit brings the walking cannon in; once bought it never runs out.
        press = [on(".", "ButtonBonus_Count", "CountButton"),
                 on(SPAWNER, "InstantiateCannonWallk", "InstantiateCannonWallkFunk")]
        extra = []
    if key == "ButtonBomb" and photo:
        # The photo launcher has the one template and takes no index; the press spends the unit.
        press = [on(".", "ButtonBonus_Count", "CountButton"), on(BOMB_LAUNCHER, "ShotBonus", "InstBonusBomb")]
        extra = []
    elif key == "ButtonBomb":
        # The bomb's own stock behaviour spends the unit when the shot is made.
        press = [on(".", "ButtonBonusCount", "ButtonCountFunc", 0)]
        extra = [{"type": "ButtonBonusCount", "ShotBonus": {"ref": BOMB_LAUNCHER}}]
    note = lambda name, words, col: ui(name, rect((0, 0.5), pivot=(1, 0.5), size=(190, 44), pos=(-6, 0)),
                                       image(col, False), active=False,
                                       children=[label("Label", words, 20, bold=True)])
    # The badge's disc is an image under the count's text, on the same object.
    badge = image(BADGE, False) | {"cornerRadius": 15, "borderColor": [1, 1, 1, 0.85]}
    # Every press is a usage record (sent only when the statistics have an address).
    press = press + [on(".", "ButtonSetStatistics", "ButtoSetStatisticsFunc")]
    extra = extra + [{"type": "ButtonSetStatistics"}]
    return ui(key, rect(size=(112, 74), pos=(0, y)), image(colour),
              {"type": "Button", "onClick": press}, {"type": "ButtonBonus_Count"}, *extra, children=[
        ui("Caption", rect((0, 0), (1, 0.34), size=(0, 0)), text(caption, 17, bold=True)),       # 0
        ui("Count", rect((1, 1), pivot=(1, 1), size=(36, 30), pos=(4, 6)), badge,                # 1
           text("0", 20, bold=True), children=[
            ui("Owned", full(), text("\u2713", 20, (0.2, 1, 0.3, 1), bold=True), active=False)]),
        ui("AdOffer", rect((0, 0.5), pivot=(1, 0.5), size=(190, 54), pos=(-6, 0)),              # 2
           image((0.15, 0.55, 0.25, 0.95)),
           {"type": "Button", "onClick": [on("..", "ButtonBonus_Count", "CountButtonPlus")]}, active=False,
           children=[label("Label", "\u25b6 Watch: +1", 22, bold=True)]),
        note("NoConnection", "No connection", (0.45, 0.12, 0.12, 0.95)),                          # 3
        note("Reward", "+1 bonus!", (0.15, 0.5, 0.2, 0.95)),                                     # 4
        icon("Icon", ICONS[key], rect((0.5, 1), pivot=(0.5, 1), size=(46, 46), pos=(0, -2))),     # 5
    ])


def bonus_panel(photo=False):
    """The holder (ButtonsControl's bonus child) whose child 0 is the panel. The
    photo panel is written with the standard behaviours' names; the photo rig
    turns them into their twins."""
    step = 82
    kinds = PHOTO_BONUSES if photo else BONUSES
    top = step * (len(kinds) - 1) / 2
    buttons = [bonus_button(k, c, col, top - i * step, photo) for i, (k, c, col) in enumerate(kinds)]
    walker = [k for k, _, _ in kinds].index("CannonWalkButton")
    return ui("BonusButtons", rect((1, 0.5), pivot=(1, 0.5), size=(130, 590), pos=(-10, -20)),
              {"type": "SetActiveBonusButtons", "IndexCannonWallkedButton": walker},
              children=[ui("Panel", full(), children=buttons)])


def market_row(key, caption, price, y, extra=(), buy=None, kids_after=()):
    buy = buy or [on("..", "PurchaseBonusControl", "PurchaseBonus")]
    comps = [{"type": "PurchaseBonusControl", "CointsPriceThisBonus": price}] if price else []
    return ui(key, rect(size=(600, 54), pos=(0, y)), image((0.2, 0.23, 0.32, 1), False), *comps, *extra,
              children=[
        # The price keeps to one line: "1000 coins" at the widest.
        ui("Caption", rect((0, 0), (0.38, 1), size=(-16, 0), pos=(8, 0)), text(caption, 26, align="MiddleLeft")),
        ui("Price", rect((0.38, 0), (0.65, 1), size=(0, 0)),
           text("%d coins" % (price or WALKING_CANNON_PRICE), 24, (1, 0.85, 0.3, 1), bold=True)),
        ui("Stock", rect((0.65, 0), (0.75, 1), size=(0, 0)), text("0", 26, bold=True)),
        ui("Spare", rect()),
        ui("BuyButton", rect((1, 0.5), pivot=(1, 0.5), size=(130, 46), pos=(-4, 0)), image((0.25, 0.65, 0.3, 1)),
           {"type": "Button", "onClick": buy}, children=[
            label("Buy", "Buy", 24, bold=True), ui("Spare", rect()),
            label("Bought", "Owned", 24, bold=True) | {"active": False}]),
        *kids_after,
    ])


def market(holder_name, market_path, choose_path=None):
    """The market canvas: children 0-4 spare, 5 the market window, 6 not enough coins."""
    rows = []
    sold = [(k, c) for k, c, _ in BONUSES if k in PRICES]
    for i, (key, caption) in enumerate(sold):
        rows.append(market_row(key, caption, PRICES[key], 190 - i * 60))
    if choose_path:
        rows.append(market_row("CannonWalkButton", "Walking cannon", None, 190 - len(sold) * 60,
                               extra=[{"type": "ButtonControl", "ButtonPurchaseBonusInt": 4}],
                               buy=[set_active(market_path + "/#5", False), set_active(choose_path, True)]))
    coins = ui("Wallet", rect((0.5, 1), pivot=(0.5, 1), size=(300, 50), pos=(0, -70)), children=[
        ui("CointsPrefs", full(), text("0", 32, (1, 0.85, 0.3, 1), bold=True), {"type": "CoinsPoints"})])
    panel = ui("Panel", rect(size=(660, 640)), image((0.12, 0.14, 0.2, 0.97)), children=[
        ui("Title", rect((0, 1), (1, 1), (0.5, 1), (0, 70)), text("Bonus market", 44, bold=True, title=True)),
        coins,
        ui("Rows", rect(size=(600, 440), pos=(0, -30)), children=rows),
        ui("Close", rect((0.5, 0), pivot=(0.5, 0), size=(200, 56), pos=(0, 14)), image((0.3, 0.35, 0.45, 1)),
           {"type": "Button", "onClick": [set_active(market_path + "/#5", False)]}, BACK,
           children=[label("Label", "Close", 26, bold=True)]),
    ])
    shop = ui("MarketWindow", full(), image((0, 0, 0, 0.55)), {"type": "PurchaseControl"}, {"type": "BannerAside"},
              active=False,
              children=[panel])
    ask = ui("NotEnoughCoins", full(), image((0, 0, 0, 0.4)), {"type": "BannerAside"}, active=False, children=[
        ui("Panel", rect(size=(460, 220)), image((0.35, 0.15, 0.15, 0.97)), children=[
            ui("Question", rect(size=(440, 100), pos=(0, 40)),
               text("Not enough coins. Win levels to earn more!", 28, bold=True)),
            ui("Ok", rect(size=(160, 56), pos=(0, -60)), image((0.3, 0.35, 0.45, 1)),
               {"type": "Button", "onClick": [set_active(market_path + "/#6", False)]}, BACK,
               children=[label("Label", "OK", 26, bold=True)])])])
    spares = [ui("Spare%d" % i, rect()) for i in range(5)]
    return ui(holder_name, full(), {"type": "CanvasControlBonusMarket"}, children=spares + [shop, ask])


def choose_cannon(path):
    """Choosing_A_CannonControl's holder: child 0 the window."""
    walk = ui("WalkingCannon", rect(size=(240, 150), pos=(130, -30)), image((0.35, 0.6, 0.35, 1), False),
              {"type": "ButtonChooseCannonWallkingControl"}, children=[
        ui("Buy", rect(size=(220, 60), pos=(0, 20)), image((0.25, 0.55, 0.3, 1)),
           {"type": "Button", "onClick": [on(".", "ChooseCannonWalking", "PurchaseCannonWalkingBuyCoins")]},
           {"type": "ChooseCannonWalking", "CointsPriceThisBonus": WALKING_CANNON_PRICE},
           children=[label("Label", "Walker: %d coins" % WALKING_CANNON_PRICE, 20, bold=True)]),
        ui("Select", rect(size=(220, 50), pos=(0, -45)), image((0.2, 0.5, 0.7, 1)),
           {"type": "Button", "onClick": [on(".", "ChooseCannonWalking", "SelectCannonWallking")]},
           {"type": "ChooseCannonWalking"}, active=False,
           children=[label("Label", "Take the walking cannon", 18, bold=True)]),
    ])
    simple = ui("Simple", rect(size=(240, 150), pos=(-130, -30)), image((0.3, 0.35, 0.45, 1)),
                {"type": "Button", "onClick": [on(path, "Choosing_A_CannonControl", "IfSimpleCannon"),
                                               set_active(path + "/#0", False)]},
                # Backing out of the choice keeps the standing cannon.
                BACK, children=[label("Label", "Simple cannon", 26, bold=True)])
    short = ui("NotEnoughCoins", full(), image((0.35, 0.15, 0.15, 0.97)), active=False, children=[
        ui("Words", rect(size=(500, 80), pos=(0, 30)), text("Not enough coins for the walking cannon", 26, bold=True)),
        ui("Ok", rect(size=(160, 56), pos=(0, -60)), image((0.3, 0.35, 0.45, 1)),
           {"type": "Button", "onClick": [set_active(path + "/#0/#0/#1", False)]}, BACK,
           children=[label("Label", "OK", 26, bold=True)])])
    # The panel's children: 0 title, 1 not enough coins, 2 simple, 3 walking cannon.
    win = window("Window", "Choose a cannon", (0.16, 0.3, 0.45, 0.97), [short, simple, walk],
                 behaviours=[{"type": "ChoosingCannonWindow"}])
    return ui("ChooseCannon", full(), {"type": "Choosing_A_CannonControl"}, children=[win])
