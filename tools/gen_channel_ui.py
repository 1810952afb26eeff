#!/usr/bin/env python3
"""Writes the channel panels' UI templates, instanced by the main scene under its "UI" canvas:

    templates/ui/collector_panel.json  the collector's offer: the car's picture from the preview
                                       camera, its price, the multiple, the video and decline buttons
    templates/ui/test_panel.json       the testers' strip (close, skip videos, add money)

Laid out on the 1080 x 1920 portrait design screen (canvas units, y up). Run from the repository
root: python3 tools/gen_channel_ui.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui import button, image, label, node, rect, stretch, text  # noqa: E402
from scene_json import write  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

WHITE = "#ffffff"
GOLD = "#ffd54a"
GREEN = "#2fb344"
PANEL = "#1d2a44f2"

# The panel box is laid out 1000 units wide; on every portrait screen SetFitScreen_Msg shows it at
# 0.8 of that, so it keeps a margin on the narrowest phones.
BOX = (1000, 1420)
PICTURE = 600  # the preview picture on screen; the camera draws it at 256 x 256 pixels
# The preview stage stands far below the world so that no other camera sees the car on it.
STAGE_POSITION = [0, -1000, 0]
BUY_BUTTON = (640, 170)


def preview_stage():
    # The camera looks at the car from the front left, a little above it, over a plain backdrop.
    camera = node("PreviewCamera", [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.3,
                                     "farClipPlane": 60, "depth": 5, "clearFlags": "color",
                                     "backgroundColor": "#2a3a5c"}])
    camera["position"] = [-6.2, 3.4, 7.4]
    camera["rotation"] = [16, 140, 0]
    stage = node("PreviewStage", [], [camera, node("CarModelParent", [])])
    stage["position"] = STAGE_POSITION
    return stage


def buy_button():
    w, h = BUY_BUTTON
    b = button("VideoBuyBtn", "看视频出售", (0, -475), BUY_BUTTON, GREEN, font=60, video=True)
    b["components"] += [
        {"type": "ButtonPulse", "initialScale": [1, 1, 1]},
        {"type": "ShineEffect", "shineEffectTarget": {"ref": "Box/VideoBuyBtn/Shine"},
         "shineStartX": -w / 2 + 40, "shineEndX": w / 2 - 40},
        {"type": "ADUiShow", "AdButton": {"ref": "Box/VideoBuyBtn"},
         "CloseObj": [{"ref": "Box/VideoBuyBtn/VideoIcon"}]},
    ]
    b["children"].append(node("Shine", [rect((0.5, 0.5), (-w / 2 + 40, 0), (80, h - 12)),
                                        image("#ffffffb0", "shine_glow", raycast=False)], rotation=[0, 0, -18]))
    return b


def collector_panel():
    box = node("Box", [rect((0.5, 0.5), (0, 0), BOX), image(PANEL, "panel"), {"type": "SetFitScreen_Msg"}], [
        label("收藏家来了", 76, GOLD, "Title", (120, 600), (620, 110)),
        node("Portrait", [rect((0.5, 0.5), (-330, 600), (150, 150)),
                          {"type": "RawImage", "texture": "portrait_gradient", "color": "#ffcf8a",
                           "raycastTarget": False},
                          {"type": "MakeRound", "PImage": {"ref": "Box/Portrait"}}]),
        label("他想买下你车库里的这辆车", 44, WHITE, "Hint", (0, 470), (900, 70)),
        node("CarImage", [rect((0.5, 0.5), (0, 130), (PICTURE, PICTURE)),
                          {"type": "RawImage", "texture": "", "raycastTarget": False}]),
        node("SellText", [rect((0.5, 0.5), (0, -225), (900, 80)), text("", 52, WHITE)]),
        node("MultipleText", [rect((0.5, 0.5), (0, -310), (900, 100)), text("", 80, GOLD)]),
        buy_button(),
        button("NotBtn", "不了，谢谢", (0, -635), (420, 100), "#00000000", font=44),
    ])
    return node("CollectorPanel", [
        stretch(), image("#000000b0"),
        {"type": "CollectorPanel", "VideoBuyBtn": {"ref": "Box/VideoBuyBtn"}, "NotBtn": {"ref": "Box/NotBtn"},
         "CarModelParent": {"ref": "PreviewStage/CarModelParent"}, "sellText": {"ref": "Box/SellText"},
         "multipleText": {"ref": "Box/MultipleText"}, "carImage": {"ref": "Box/CarImage"}},
    ], [preview_stage(), box], active=False)


def test_panel():
    # Left of the channel's mini video, which stands at the top right of the start screen.
    return node("TestPanel", [
        rect((0.5, 1), (-90, -330), (820, 130)), image("#000000c0"),
        {"type": "TestPanel", "close": {"ref": "Close"}, "SkipVideo": {"ref": "SkipVideo"},
         "AddMoney": {"ref": "AddMoney"}},
    ], [
        label("测试", 40, GOLD, "Title", (-340, 0), (120, 60)),
        button("SkipVideo", "跳过视频", (-130, 0), (260, 100), "#1c7ed6", font=40),
        button("AddMoney", "加一亿", (150, 0), (260, 100), "#f08c00", font=40),
        button("Close", "X", (340, 0), (100, 100), "#e03131", font=48),
    ])


def main():
    write(ASSETS, "templates/ui/collector_panel.json",
          "The collector's offer in the showroom: the car's picture drawn by the preview camera, its "
          "price, the multiple of the sale, the video and decline buttons. The preview stage stands far "
          "below the world. Generated by tools/gen_channel_ui.py; do not edit by hand.",
          {"object": collector_panel()})
    write(ASSETS, "templates/ui/test_panel.json",
          "The testers' strip at the top of the screen: skip every video, add money, close. The first two "
          "exist only in a development run. Generated by tools/gen_channel_ui.py; do not edit by hand.",
          {"object": test_panel()})


if __name__ == "__main__":
    main()
