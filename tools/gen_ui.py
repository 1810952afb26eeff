#!/usr/bin/env python3
"""Writes the UI templates that the main scene instances under its "UI" canvas:

    templates/ui/level_end.json      the level end: podium panels, wheel, ID card, garage bar,
                                     after-keep panel, race offer, skip button
    templates/ui/showroom_view.json  the showroom's close-up car view, view-car button and arrows
    templates/ui/effects.json        the coin burst and the tip banner

Laid out on the 1080 x 1920 portrait design screen (canvas units, y up). Run from the repository
root: python3 tools/gen_ui.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_json import write  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

WHITE = "#ffffff"
GOLD = "#ffd54a"
GREEN = "#2fb344"
ORANGE = "#f08c00"
BLUE = "#1c7ed6"
DARK = "#1d2a44e6"

# The wheel's sectors, in the order in which the falling wheel angle brings them under the
# pointer at the top: sector k holds |angle mod 360| in [45 k, 45 k + 45).
WHEEL_MULTIPLIERS = [4, 2, 3, 5, 4, 2, 3, 5]
WHEEL_COLOURS = ["#e03131", "#1c7ed6", "#2fb344", "#f59f00", "#ae3ec9", "#0ca678", "#f76707", "#4263eb"]
WHEEL_SIZE = 760

# The garage bar's five segments: net-worth ranges that join from 0, and the arrow's x at each
# end. The first keeps of a player land in the first two; twelve kept levels reach about 1.5M.
GARAGE_SEGMENTS = [(0, 50_000), (50_000, 250_000), (250_000, 1_000_000), (1_000_000, 5_000_000),
                   (5_000_000, 25_000_000)]
GARAGE_COLOURS = ["#74c0fc", "#63e6be", "#ffd43b", "#ff922b", "#f03e3e"]
BAR_WIDTH = 800
SEGMENT_WIDTH = BAR_WIDTH / len(GARAGE_SEGMENTS)


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "anchoredPosition": [round(pos[0], 3), round(pos[1], 3)], "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def image(color=WHITE, sprite=None, raycast=True, **extra):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(s, size=48, color=WHITE, **extra):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "raycastTarget": False}
    c.update(extra)
    return c


def group(alpha=1, on=True):
    return {"type": "CanvasGroup", "alpha": alpha, "interactable": on, "blocksRaycasts": on}


def hidden_group():
    return group(0, False)


def node(name, components, children=None, active=None, rotation=None, scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(s, size=48, color=WHITE, name="Label", pos=(0, 0), box=None):
    comps = [text(s, size, color)]
    if box:
        comps.insert(0, rect((0.5, 0.5), pos, box))
    return node(name, comps)


def button(name, s, pos, size, color, anchor=(0.5, 0.5), font=48, video=False, active=None, text_name="Label"):
    kids = []
    if video:
        kids.append(node("VideoIcon", [rect((0, 0.5), (size[1] * 0.5 + 6, 0), (size[1] * 0.6, size[1] * 0.6)),
                                       image(WHITE, "video_icon", raycast=False)]))
    kids.append(node(text_name, [rect((0, 0), (size[1] * 0.25 if video else 0, 0), (0, 0), anchor_max=(1, 1)),
                                 text(s, font)]))
    return node(name, [rect(anchor, pos, size), image(color, "button"), {"type": "Button"}], kids, active=active)


# ---- the level end ----------------------------------------------------------------------------

def podium_panel(name, children):
    # The podium panels are drawn at twice their units, so that the side-by-side sell and keep
    # buttons (120 units either side of the middle) are large on the screen.
    return node(name, [rect((0.5, 0), (0, 340), (540, 200)), hidden_group()], children, scale=[2, 2, 1])


def sell_button(name, x):
    return button(name, "出售", (x, 0), (210, 100), ORANGE, font=44)


def free_look():
    return node("FreeLookCanvas", [rect((0.5, 0.5), (0, -270), (600, 200)), group(0, False)], [
        node("Hand", [rect((0.5, 0.5), (-25, 30), (120, 120)), image(WHITE, "hand_pointer", raycast=False)]),
        label("拖动屏幕查看车辆", 40, WHITE, "Hint", (0, -60), (600, 70)),
    ])


def id_card():
    return node("IDCard", [rect((0.5, 1), (0, -430), (660, 230)), hidden_group(), image(DARK, "card", raycast=False),
                           {"type": "VehicleIDCard", "cardGroup": {"ref": "IDCard"},
                            "carName": {"ref": "IDCard/CarName"},
                            "carValue": {"ref": "IDCard/CarValue"},
                            "perecentage": {"ref": "IDCard/Percentage"}}], [
        label("", 60, WHITE, "CarName", (0, 62), (620, 80)),
        label("", 56, GOLD, "CarValue", (0, -4), (620, 70)),
        label("", 34, "#c5d0e6", "Percentage", (0, -70), (620, 50)),
    ])


def wheel():
    sectors = []
    radius = WHEEL_SIZE * 0.34
    for k, (mult, colour) in enumerate(zip(WHEEL_MULTIPLIERS, WHEEL_COLOURS)):
        # Filled counter-clockwise from the top over 45 degrees, then turned by 45 k: sector k
        # covers 45 k ... 45 k + 45 degrees counter-clockwise from the top of the wheel.
        mid = math.radians(22.5)
        sectors.append(node(f"Sector{k}", [
            stretch(),
            image(colour, "wheel_disc", raycast=False, imageType=1, fillMethod=4, fillAmount=0.125,
                  fillOrigin=2, fillClockwise=False),
        ], [node("Label", [rect((0.5, 0.5), (-radius * math.sin(mid), radius * math.cos(mid)), (160, 90)),
                           text(f"x{mult}", 64, WHITE)], rotation=[0, 0, 22.5])], rotation=[0, 0, 45 * k]))
    return node("Wheel", [rect((0.5, 0.5), (0, 60), (WHEEL_SIZE, WHEEL_SIZE)),
                          image("#ffffff", "wheel_disc", raycast=False),
                          {"type": "WheelFortuneScript", "TurningSpeed": 400}], [
        node("Rim", [stretch(), image("#ffffff40", "wheel_ring", raycast=False)]),
    ] + sectors + [
        node("Hub", [rect((0.5, 0.5), (0, 0), (150, 150)), image("#263248", "hub_disc", raycast=False)]),
    ])


def spin_wheel_ui():
    top = WHEEL_SIZE / 2 + 60
    return node("SpinWheelUI", [stretch()], [
        node("Backdrop", [stretch(), image("#000000a0")]),
        label("转动转盘，售价翻倍!", 60, WHITE, "Title", (0, top + 260), (1000, 90)),
        node("CurrentCarValueText", [rect((0.5, 0.5), (0, top + 150), (800, 110)), text("0", 96, GOLD)]),
        wheel(),
        node("Pointer", [rect((0.5, 0.5), (0, top - 20), (120, 120)), image(GOLD, "arrow_down", raycast=False)]),
        button("SpinRewardButton", "旋转", (0, -520), (560, 170), GREEN, font=64, video=True),
        button("SpinNoThanksButton", "不了，谢谢", (0, -690), (420, 100), "#00000000", font=44),
    ], active=False)


def garage_bar():
    intervals, segments, marks = [], [], []
    left = -BAR_WIDTH / 2
    for k, ((lo, hi), colour) in enumerate(zip(GARAGE_SEGMENTS, GARAGE_COLOURS)):
        x0 = left + k * SEGMENT_WIDTH
        intervals.append({"minValue": lo, "maxValue": hi, "arrowXMinPos": x0, "arrowXMaxPos": x0 + SEGMENT_WIDTH})
        segments.append(node(f"Segment{k}", [rect((0.5, 0.5), (x0 + SEGMENT_WIDTH / 2, -40), (SEGMENT_WIDTH - 4, 36)),
                                             image(colour, "bar", raycast=False)]))
        if k > 0:
            marks.append(label(short_money(lo), 30, "#c5d0e6", f"Mark{k}", (x0, -90), (160, 44)))
    return node("GarageValueBar", [
        rect((0.5, 1), (0, -640), (900, 260)),
        image(DARK, "panel", raycast=False),
        {"type": "GarageValueSlider", "arrow": {"ref": "GarageValueBar/Arrow"},
         "garageValueText": {"ref": "GarageValueBar/GarageValueText"}, "valueIntervalList": intervals},
    ], [
        label("车库价值", 40, "#c5d0e6", "Title", (0, 95), (600, 60)),
        node("GarageValueText", [rect((0.5, 0.5), (0, 35), (600, 80)), text("0", 64, GOLD)]),
    ] + segments + marks + [
        node("Arrow", [rect((0.5, 0.5), (left, -2), (56, 56)), image(WHITE, "arrow_down", raycast=False)]),
    ], active=False)


def short_money(v):
    if v >= 1_000_000:
        return f"{v // 1_000_000}M"
    return f"{v // 1000}K"


def level_end():
    return node("LevelEnd", [stretch()], [
        free_look(),
        node("GreatJobText", [rect((0.5, 1), (0, -230), (900, 110)), text("太棒了!", 88, GOLD)], active=False),
        id_card(),
        podium_panel("SellAndKeepCanvas", [
            sell_button("SellButton", -120),
            button("KeepButton", "保留", (120, 0), (210, 100), GREEN, font=44),
        ]),
        podium_panel("OnlySellCanvas", [
            label("你已拥有这辆车", 34, WHITE, "AlreadyHaveText", (0, 95), (520, 60)),
            label("车库已满", 34, WHITE, "ShowroomIsFullText", (0, 95), (520, 60)),
            sell_button("SellButton", 0),
        ]),
        podium_panel("KeepAnywayCanvas", [
            label("车库已满，看视频解锁新车位", 30, WHITE, "Title", (0, 95), (540, 60)),
            sell_button("SellButton", -120),
            button("KeepAnywayButton", "保留", (120, 0), (210, 100), GREEN, font=44, video=True),
        ]),
        spin_wheel_ui(),
        node("MultiplySuccessText", [rect((0.5, 0.5), (0, 260), (1000, 150)), text("", 110, GOLD)], active=False),
        node("SellCanvas", [rect((0.5, 0.5), (0, 120), (900, 100)), group(0, False)], [
            label("已售出", 56, WHITE, "SellText", (0, 0), (900, 100)),
        ]),
        button("SellScreenNextLevelButton", "下一关", (0, 340), (560, 180), BLUE, anchor=(0.5, 0), font=64, active=False),
        node("WalkAroundCanvas", [stretch(), hidden_group()], [
            button("WalkAroundButton", "逛逛车库", (0, 580), (560, 170), ORANGE, anchor=(0.5, 0), font=60),
            button("NextLevelButton", "下一关", (0, 340), (560, 180), BLUE, anchor=(0.5, 0), font=64),
        ]),
        garage_bar(),
        node("RaceCanvas", [stretch(), hidden_group()], [
            label("奖励关卡: 直线加速赛", 56, GOLD, "Title", (0, -420), (1000, 90)),
            button("RaceButton", "开始比赛", (0, -560), (600, 190), "#e03131", font=68),
        ], active=False),
        button("SkipAnimationButton", "跳过", (-150, 200), (220, 100), "#00000080", anchor=(1, 0), font=44,
               active=False),
    ])


# ---- the showroom's close-up view ----------------------------------------------------------------

def showroom_view():
    arrows = [node(f"TutorialAnimatedArrow{k}", [rect((0.5, 0), (0, 560 + 70 * k), (90, 90)),
                                                 image(GOLD, "arrow_down", raycast=False)], active=False)
              for k in (1, 2, 3)]
    return node("ShowroomView", [stretch()], [
        node("JoystickCanvas", [stretch()], active=False),
        button("ViewCarButton", "查看车辆", (0, 420), (520, 160), GREEN, anchor=(0.5, 0), font=56, active=False),
        node("TutorialArrow", [rect((0.5, 0), (0, 580), (110, 110)), image(GOLD, "arrow_down", raycast=False)],
             active=False),
    ] + arrows + [
        node("CustomizationCanvas", [stretch()], [
            # The part panel (tools/gen_shop_ui.py); the cover below lies over its kind buttons and
            # takes their touches for cars that cannot be customised.
            {"instance": "templates/ui/customization_panel", "name": "PartsPanel"},
            node("NotAvailablePanel", [rect((0.5, 0), (0, 620), (860, 120)), image(DARK, "panel")],
                 [label("该车型无法改装", 48, WHITE)]),
            node("SellShowroomCarButton", [rect((0.5, 0), (-230, 300), (400, 170)), image(ORANGE, "button"),
                                           {"type": "Button"}], [
                label("出售", 48, WHITE, "Label", (0, 30), (380, 70)),
                label("0", 48, GOLD, "AmountText", (0, -35), (380, 70)),
            ]),
            button("CloseCustomizationButton", "返回", (230, 300), (400, 170), BLUE, anchor=(0.5, 0), font=56),
        ], active=False),
        parts_tutorial(),
    ])


def parts_tutorial():
    """The first close-up view's tutorial: four bobbing arrows over the car
    view's controls (the rim-kind button, the first rim, back, close), drawn
    over the view. Positions follow the part panel of tools/gen_shop_ui.py."""
    parts = "CustomizationCanvas/PartsPanel/"
    rims = [parts + "CustomizationPanel/RimList/Rim%d" % k for k in range(6)]
    # (x from the bottom centre, y): just above each control.
    at = [(-290, 730), (-415, 803), (-440, 1003), (230, 440)]
    arrows = [node("Arrow%d" % (k + 1), [rect((0.5, 0), at[k], (90, 90)), image(GOLD, "arrow_down", raycast=False),
                                         {"type": "TutorialArrowMovement"}], active=False)
              for k in range(4)]
    controller = {
        "type": "ShowroomTutorialController",
        "viewCarButton": {"ref": "ViewCarButton"},
        "selectRimButton": {"ref": parts + "SelectionButtonPanel/SelectRimButton"},
        "firstRimButton": {"ref": rims[0]},
        "backButton": {"ref": parts + "CustomizationPanel/BackButton"},
        "closeButton": {"ref": "CustomizationCanvas/CloseCustomizationButton"},
        "selectSpoilerButton": {"ref": parts + "SelectionButtonPanel/SelectSpoilerButton"},
        "selectWindowButton": {"ref": parts + "SelectionButtonPanel/SelectWindowButton"},
        "sellButton": {"ref": "CustomizationCanvas/SellShowroomCarButton"},
        "otherRimButtons": [{"ref": r} for r in rims[1:]],
    }
    for k in range(4):
        controller["arrow%d" % (k + 1)] = {"ref": "PartsTutorial/Arrow%d" % (k + 1)}
    return node("PartsTutorial", [stretch(), controller], arrows)


# ---- effects -----------------------------------------------------------------------------------------

def effects():
    coins = [node(f"Coin{k}", [rect((0.5, 0.5), (0, 0), (84, 84)), image(WHITE, "coin", raycast=False)],
                  active=False, scale=[0, 0, 1]) for k in range(15)]
    burst = node("CoinBurst", [
        rect((0.5, 0.5), (0, 0), (0, 0)),
        {"type": "CandyBurst", "spawnPoint": {"ref": "CoinBurst/Spawn"},
         "startWaypoint": {"ref": "CoinBurst/Spawn"}, "endWaypoint": {"ref": "CoinBurst/End"},
         "candies": [{"ref": f"CoinBurst/Coin{k}"} for k in range(15)]},
    ], [
        node("Spawn", [rect((0.5, 0.5), (0, 100), (0, 0))]),
        # The money counter at the top right.
        node("End", [rect((0.5, 0.5), (340, 890), (0, 0))]),
    ] + coins)
    tips = node("UiTips", [rect((0.5, 0.5), (0, 0), (760, 120)), image("#000000c0", "panel", raycast=False)],
                [label("", 52, WHITE, "TipText")], active=False)
    return node("Effects", [stretch()], [burst, node("TipHolder", [rect((0.5, 0.5), (0, 200), (760, 120))], [tips])])


def main():
    write(ASSETS, "templates/ui/level_end.json",
          "The level end's screens, from the podium to the next level: the free-look hint, the praise and "
          "the car's ID card, the three podium panels (sell and keep; sell only, with the reason; sell or "
          "keep by video when the showroom is full), the sale's wheel with its pointer at the top, the "
          "result text, the next button after a sale, the after-keep panel, the garage value bar, the "
          "race offer of a bonus level and the ride's skip button. Generated by tools/gen_ui.py; do not "
          "edit by hand.",
          {"object": level_end()})
    write(ASSETS, "templates/ui/showroom_view.json",
          "The showroom's screens: the view-car button with its tutorial arrows, the joystick's place, "
          "and the close-up view of a car with its sale and back buttons. Generated by tools/gen_ui.py; "
          "do not edit by hand.",
          {"object": showroom_view()})
    write(ASSETS, "templates/ui/effects.json",
          "Screen effects over the panels: the coin burst that flies into the money counter and the tip "
          "banner that slides up and hides itself. Generated by tools/gen_ui.py; do not edit by hand.",
          {"object": effects()})


if __name__ == "__main__":
    main()
