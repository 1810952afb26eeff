#!/usr/bin/env python3
"""Writes the screens where money and videos buy things, as UI templates that
the main scene instances:

    templates/ui/upgrade_buttons.json     the start screen's value and resale upgrade buttons
                                          (the UpgradeController with its prices)
    templates/ui/customization_panel.json the close-up car view's part panel: kind buttons,
                                          one list per kind, the gift spoilers, back
    templates/ui/glove_panel.json         the glove selection panel and its skin buttons
    templates/ui/glove_unlock_panel.json  the channel's free-glove offer

Laid out on the 1080 x 1920 portrait design screen (canvas units, y up). The
part buttons follow the catalogue of gen_parts.py and the glove buttons the
glove skins of gen_content.py, in the same order. Run from the repository
root: python3 tools/gen_shop_ui.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_json import write  # noqa: E402
from gen_ui import rect, stretch, image, text, group, node, label, WHITE, GOLD, GREEN, ORANGE, BLUE, DARK  # noqa: E402
import gen_parts as parts  # noqa: E402
from gen_content import GLOVES  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

PURPLE = "#ae3ec9"
PANEL = "#1d2a44ee"
FRAME_DEFAULT = "#3b4a6b"
FRAME_SELECTED = "#2fb344"
FRAME_REWARDED = "#f59f00"

# ---- upgrade prices ---------------------------------------------------------------------------
# A level costs its starting price times the growth raised to the level (times the remote value
# scale). A player who sells a car every level earns about the level's target (7,000 on the
# first level, 1.4 times more each level up to the twelfth, then the levels loop): with both
# growths about 2, one of the two upgrades is affordable every level at first; once the levels
# loop the earnings stop growing while the prices go on doubling, so purchases thin out to one
# every few levels. assets/README.md gives the reasoning.
VALUE_START_PRICE = 5000
VALUE_GROWTH = 2.0
VALUE_PER_LEVEL = 1000        # starting worth of a run per value level
RESALE_START_PRICE = 6000
RESALE_GROWTH = 2.1
RESALE_BASE = 1.0             # sale multiplier at resale level 0
RESALE_PER_LEVEL = 0.1        # added per resale level


def ref(path):
    return {"ref": path}


def op(path, name, arg=None, component=None):
    c = {"ref": path, "op": name}
    if arg is not None:
        c["arg"] = arg
    if component:
        c["component"] = component
    return c


def small_label(name, s, size, color, pos, box):
    return node(name, [rect((0.5, 0.5), pos, box), text(s, size, color)])


# ---- upgrade buttons --------------------------------------------------------------------------

def upgrade_button(name, title, x, colour):
    return node(name, [rect((0.5, 0.5), (x, 0), (420, 240)), image(colour, "button"), {"type": "Button"}], [
        small_label("Title", title, 40, WHITE, (0, 92), (400, 56)),
        small_label("AmountText", "0", 58, GOLD, (0, 30), (400, 70)),
        small_label("LevelText", "lvl 1", 34, "#dbe4ff", (0, -26), (400, 46)),
        node("MoneyLook", [rect((0.5, 0.5), (0, -86), (360, 70)), image("#00000055", "pill", raycast=False)], [
            node("Coin", [rect((0, 0.5), (40, 0), (54, 54)), image(WHITE, "coin", raycast=False)]),
            node("PriceText", [rect((0, 0), (30, 0), (-60, 0), anchor_max=(1, 1)), text("0", 44, WHITE)]),
        ], active=False),
        node("RewardLook", [rect((0.5, 0.5), (0, -86), (360, 70)), image("#00000055", "pill", raycast=False)], [
            node("Image", [rect((0, 0.5), (40, 0), (60, 60)), image(WHITE, "video_icon", raycast=False)]),
            node("Label", [rect((0, 0), (30, 0), (-60, 0), anchor_max=(1, 1)), text("免费升级", 40, WHITE)]),
        ], active=False),
    ])


def upgrade_buttons():
    controller = {
        "type": "UpgradeController",
        "buttonCanvasGroup": ref("."),
        "valueUpgradeButton": ref("ValueButton"),
        "valueAmountText": ref("ValueButton/AmountText"),
        "valueUpgradePriceText": ref("ValueButton/MoneyLook/PriceText"),
        "valueLevelText": ref("ValueButton/LevelText"),
        "valueUpgradeStartingPrice": VALUE_START_PRICE,
        "valueUpgradePriceIncreaseMultiplier": VALUE_GROWTH,
        "initialValueGiven": VALUE_PER_LEVEL,
        "valueButtonMoneyIconAndText": ref("ValueButton/MoneyLook"),
        "valueButtonRewardIconAndText": ref("ValueButton/RewardLook"),
        "resellerPriceUpgradeButton": ref("ResaleButton"),
        "resellerAmountText": ref("ResaleButton/AmountText"),
        "resellerPriceUpgradePriceText": ref("ResaleButton/MoneyLook/PriceText"),
        "resellerLevelText": ref("ResaleButton/LevelText"),
        "resellerPriceUpgradeStartingPrice": RESALE_START_PRICE,
        "resellerPriceUpgradeIncreaseMultiplier": RESALE_GROWTH,
        "resellerMultiplierInitialAmount": RESALE_BASE,
        "resellerMultiplierIncreaseAmount": RESALE_PER_LEVEL,
        "resellerButtonMoneyIconAndText": ref("ResaleButton/MoneyLook"),
        "resellerButtonRewardIconAndText": ref("ResaleButton/RewardLook"),
    }
    return node("UpgradeCanvas", [rect((0.5, 0), (0, 300), (900, 260)), group(), controller], [
        upgrade_button("ValueButton", "起步价值", -225, BLUE),
        upgrade_button("ResaleButton", "出售倍率", 225, GREEN),
    ])


# ---- the part panel ---------------------------------------------------------------------------

BUTTON_W, BUTTON_H, STEP_X, STEP_Y = 158, 196, 166, 206
PER_ROW = 6


def part_button(name, icon_colour, kind, forced=False, gift_index=None):
    c = {
        "type": "CustomizationButton",
        "button": ref(name),
        "buyContainer": ref(name + "/Buy"),
        "rewardedContainer": ref(name + "/Rewarded"),
        "costText": ref(name + "/Buy/CostText"),
        "iconPlacement": ref(name + "/Icon"),
        "selectedText": ref(name + "/SelectedText"),
        "itemType": kind,
        "frameImage": ref(name),
        "checkImage": ref(name + "/Check"),
        "defaultColor": FRAME_DEFAULT,
        "selectedColor": FRAME_SELECTED,
        "RewardedColor": FRAME_REWARDED,
        "forcedReward": forced,
    }
    if gift_index is not None:
        c["isGiftObject"] = True
        c["giftItemIndex"] = gift_index
    return node(name, [rect((0.5, 0.5), (0, 0), (BUTTON_W, BUTTON_H)), image(FRAME_DEFAULT, "card"),
                       {"type": "Button"}, c], [
        node("Icon", [rect((0.5, 1), (0, -62), (112, 112)), image(icon_colour, "", raycast=False)]),
        node("SelectedText", [rect((0.5, 0), (0, 34), (150, 44)), text("CHOOSE", 28, WHITE)]),
        node("Buy", [rect((0.5, 0), (0, 34), (150, 48))], [
            node("Coin", [rect((0, 0.5), (20, 0), (34, 34)), image(WHITE, "coin", raycast=False)]),
            node("CostText", [rect((0, 0), (18, 0), (-40, 0), anchor_max=(1, 1)), text("0", 32, GOLD)]),
        ], active=False),
        node("Rewarded", [rect((0.5, 0), (0, 34), (150, 48))], [
            node("VideoIcon", [rect((0, 0.5), (22, 0), (40, 40)), image(WHITE, "video_icon", raycast=False)]),
            node("Label", [rect((0, 0), (20, 0), (-44, 0), anchor_max=(1, 1)), text("视频", 30, WHITE)]),
        ], active=False),
        node("Check", [rect((1, 1), (-22, -22), (40, 40)), image(FRAME_SELECTED, "check", raycast=False)],
             active=False),
    ])


def place(buttons):
    """Rows of PER_ROW buttons, centred, the first row at the top."""
    out = []
    rows = (len(buttons) + PER_ROW - 1) // PER_ROW
    for k, b in enumerate(buttons):
        row, col = divmod(k, PER_ROW)
        in_row = min(PER_ROW, len(buttons) - row * PER_ROW)
        x = (col - (in_row - 1) / 2) * STEP_X
        y = ((rows - 1) / 2 - row) * STEP_Y
        b["components"][0]["anchoredPosition"] = [round(x, 3), round(y, 3)]
        out.append(b)
    return out


def part_lists():
    rim_colours = [c for _, c, _, _ in parts.RIM_ITEMS]
    spoiler_colours = [c for _, c, _, _, _, _ in parts.SPOILER_ITEMS]
    window_colours = ["#%02x%02x%02x" % tuple(round(v * 255) for v in c[:3]) for _, c, _ in parts.WINDOW_ITEMS]
    rims = [part_button("RimList/Rim%d" % k, rim_colours[k], 0, k in parts.FORCED_REWARD["rim"])
            for k in range(len(parts.RIM_ITEMS))]
    spoilers = [part_button("SpoilerList/Spoiler%d" % k, spoiler_colours[k], 1, k in parts.FORCED_REWARD["spoiler"])
                for k in range(parts.GIFT_FIRST)]
    gifts = [part_button("SpoilerList/Gift%d" % g, WHITE, 1, gift_index=parts.GIFT_FIRST + g)
             for g in range(parts.GIFT_COUNT)]
    windows = [part_button("WindowList/Window%d" % k, window_colours[k], 2, k in parts.FORCED_REWARD["window"])
               for k in range(len(parts.WINDOW_ITEMS))]

    def short(bs):
        for b in bs:
            b["name"] = b["name"].split("/")[1]
        return bs

    lists = [
        node("RimList", [rect((0.5, 0.5), (0, -30), (1020, 420))], short(place(rims)), active=False),
        node("SpoilerList", [rect((0.5, 0.5), (0, -30), (1020, 420))], short(place(spoilers + gifts)), active=False),
        node("WindowList", [rect((0.5, 0.5), (0, -30), (1020, 420))], short(place(windows)), active=False),
    ]
    return lists, rims, spoilers, gifts, windows


def customization_panel():
    lists, rims, spoilers, gifts, windows = part_lists()
    controller = {
        "type": "CustomizationUIController",
        "selectionButtonPanel": ref("SelectionButtonPanel"),
        "customizationPanel": ref("CustomizationPanel"),
        "selectRimButton": ref("SelectionButtonPanel/SelectRimButton"),
        "selectSpoilerButton": ref("SelectionButtonPanel/SelectSpoilerButton"),
        "selectWindowButton": ref("SelectionButtonPanel/SelectWindowButton"),
        "rimScrollRect": ref("CustomizationPanel/RimList"),
        "rimButtonList": [ref("CustomizationPanel/RimList/Rim%d" % k) for k in range(len(rims))],
        "spoilerScrollRect": ref("CustomizationPanel/SpoilerList"),
        "spoilerButtonList": [ref("CustomizationPanel/SpoilerList/Spoiler%d" % k) for k in range(len(spoilers))],
        "windowScrollRect": ref("CustomizationPanel/WindowList"),
        "windowButtonList": [ref("CustomizationPanel/WindowList/Window%d" % k) for k in range(len(windows))],
        "giftButtons": [ref("CustomizationPanel/SpoilerList/Gift%d" % g) for g in range(len(gifts))],
        "backButton": ref("CustomizationPanel/BackButton"),
    }
    # Each button's refs were written from its list ("RimList/Rim0/Buy"); the template's refs start
    # at the panel's root.
    for lst in lists:
        for b in lst.get("children", []):
            comp = b["components"][3]
            for key, val in list(comp.items()):
                if isinstance(val, dict) and "ref" in val:
                    comp[key] = ref("CustomizationPanel/" + lst["name"] + "/" + val["ref"].split("/", 1)[1])

    def kind_button(name, s, x, colour):
        return node(name, [rect((0.5, 0.5), (x, 0), (270, 110)), image(colour, "button"), {"type": "Button"}],
                    [label(s, 50, WHITE)])

    # Under the close-up view's cover for cars that cannot be customised (860 x 120 at y 620).
    selection = node("SelectionButtonPanel", [rect((0.5, 0), (0, 620), (860, 120))], [
        kind_button("SelectRimButton", "轮毂", -290, BLUE),
        kind_button("SelectSpoilerButton", "尾翼", 0, PURPLE),
        kind_button("SelectWindowButton", "车窗", 290, GREEN),
    ])
    panel = node("CustomizationPanel", [rect((0.5, 0), (0, 680), (1060, 560)), image(PANEL, "panel")], [
        node("BackButton", [rect((0, 1), (90, -50), (140, 76)), image(BLUE, "button"), {"type": "Button"}],
             [label("返回", 40, WHITE)]),
        small_label("Title", "选择配件", 44, WHITE, (0, 230), (600, 60)),
    ] + lists)
    return node("PartsPanel", [stretch(), controller], [selection, panel])


# ---- gloves -----------------------------------------------------------------------------------

GLOVE_NAMES = ["徒手", "红皮", "碳纤", "黄金", "赛道", "霓虹"]


def glove_button(i, colour):
    name = "Skin%d" % i
    return node(name, [rect((0.5, 0.5), ((i % 3 - 1) * 300, 60 - (i // 3) * 250), (260, 230)),
                       image(FRAME_DEFAULT, "card"), {"type": "Button", "onClick": [op("", "GloveSelected", i)]},
                       {"type": "GloveButton", "GloveId": i, "AdButton": ref("Panel/%s/Badge" % name),
                        "CloseObj": [ref("Panel/%s/Badge/VideoIcon" % name)]}], [
        node("Selected", [rect((0.5, 0.5), (0, 0), (270, 240)), image(GOLD, "ring", raycast=False)], active=False),
        node("Icon", [rect((0.5, 0.5), (0, 20), (150, 150)), image(colour, "glove_icon", raycast=False)]),
        small_label("Name", GLOVE_NAMES[i], 36, WHITE, (0, -86), (240, 50)),
        node("Badge", [rect((1, 1), (-40, -36), (70, 56)), image("#00000088", "pill", raycast=False)], [
            node("VideoIcon", [rect((0.5, 0.5), (0, 0), (44, 44)), image(WHITE, "video_icon", raycast=False)]),
        ]),
    ])


def glove_panel():
    colours = [c for _, c, _, _ in GLOVES]
    skins = [glove_button(i, colours[i]) for i in range(len(GLOVES))]
    handler = {
        "type": "GloveSelectionHandler",
        "ActivatedList": [1] + [0] * (len(GLOVES) - 1),
        "GloveButtonSelectedImages": [ref("Panel/Skin%d/Selected" % i) for i in range(len(GLOVES))],
        "GloveButtonPurchaseImages": [ref("Panel/Skin%d/Badge" % i) for i in range(len(GLOVES))],
        "selectionPanel": ref("Panel"),
    }
    # Above the banner ad at the bottom of the screen; the hands stay in view above it. A light
    # backdrop over the whole screen makes the panel modal: the start screen's buttons behind it
    # dim and take no touch, and no run starts under it.
    panel = node("Panel", [rect((0.5, 0), (0, 520), (1000, 700))], [
        node("Backdrop", [rect((0.5, 0.5), (0, 0), (6000, 6000)), image("#00000059")]),
        node("Plate", [stretch(), image(PANEL, "panel")]),
        small_label("Title", "选择手套", 56, WHITE, (0, 300), (700, 80)),
        node("CloseButton", [rect((1, 1), (-60, -56), (90, 90)), image("#e03131", "button"),
                             {"type": "Button", "onClick": [op("", "ClosePanel")]}], [label("X", 50, WHITE)]),
    ] + skins, active=False)
    return node("GloveSelection", [stretch(), handler], [panel])


def glove_unlock_panel():
    colours = [c for _, c, _, _ in GLOVES]
    panel = {
        "type": "GloveUnlockPanel",
        "ActivatedList": [1] + [0] * (len(GLOVES) - 1),
        "GloveIcons": ["glove_icon"] * len(GLOVES),
        "GloveIconColors": colours,
        "GloveImage": ref("Card/GloveImage"),
        "VideoBuyBtn": ref("Card/VideoBuyBtn"),
        "NotBtn": ref("Card/NotBtn"),
    }
    return node("GloveUnlockPanel", [stretch(), image("#000000b0"), panel], [
        node("Card", [rect((0.5, 0.5), (0, 80), (860, 980)), image(PANEL, "panel")], [
            small_label("Title", "免费手套", 72, GOLD, (0, 380), (800, 100)),
            node("GloveImage", [rect((0.5, 0.5), (0, 90), (380, 380)), image(WHITE, "glove_icon", raycast=False)]),
            node("VideoBuyBtn", [rect((0.5, 0.5), (0, -220), (560, 150)), image(GREEN, "button"), {"type": "Button"}], [
                node("VideoIcon", [rect((0, 0.5), (80, 0), (90, 90)), image(WHITE, "video_icon", raycast=False)]),
                node("Label", [rect((0, 0), (40, 0), (-80, 0), anchor_max=(1, 1)), text("免费领取", 56, WHITE)]),
            ]),
            node("NotBtn", [rect((0.5, 0.5), (0, -380), (380, 90)), image("#00000000"), {"type": "Button"}],
                 [label("不了，谢谢", 44, "#c8c8c8")], active=False),
        ]),
    ], active=False)


def main():
    write(ASSETS, "templates/ui/upgrade_buttons.json",
          "The start screen's upgrade buttons: the value upgrade (the worth a run starts at) and the resale "
          "upgrade (the multiplier of level-end sales), each with its money and video looks, and the "
          "UpgradeController with the prices. Generated by tools/gen_shop_ui.py; do not edit by hand.",
          {"object": upgrade_buttons()})
    write(ASSETS, "templates/ui/customization_panel.json",
          "The close-up car view's part panel: the rim, spoiler and window kind buttons, one list of part "
          "buttons per kind in catalogue order (the chest room's gift spoilers at the end of the spoiler "
          "list) and back. Generated by tools/gen_shop_ui.py; do not edit by hand.",
          {"object": customization_panel()})
    write(ASSETS, "templates/ui/glove_panel.json",
          "The glove selection panel: one button per glove skin (0 is the bare hand), the chosen skin's "
          "ring and each locked skin's video badge. Generated by tools/gen_shop_ui.py; do not edit by hand.",
          {"object": glove_panel()})
    write(ASSETS, "templates/ui/glove_unlock_panel.json",
          "The channel's free-glove offer: the first glove not owned, for a video. Generated by "
          "tools/gen_shop_ui.py; do not edit by hand.",
          {"object": glove_unlock_panel()})


if __name__ == "__main__":
    main()
