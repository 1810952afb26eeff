#!/usr/bin/env python3
"""Writes the bonus rounds' templates, which the main scene instances:

    templates/bonus/drag_race.json   the drag strip (two lanes, start lights, finish trigger, race
                                     camera) with its race screen (countdown, rev dial, gear and
                                     speed, progress pins, shift hint, win and lose screens)
    templates/bonus/chest_room.json  the chest room: nine chests, the key icons, the prize on top
    assets/materials.json            the strip's materials ("bonus_" entries)

The strip runs along its own +z: the cars start at z = 0 and the finish line is at FINISH_Z. The
screens are laid out on the 1080 x 1920 portrait design screen, centred (y up). Run from the
repository root: python3 tools/gen_bonus.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_ui import BLUE, DARK, GOLD, GREEN, WHITE, button, group, image, label, node, rect, stretch, text  # noqa: E402
from scene_json import mesh, obj, r3, write, write_materials  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# ---- the race's tuning ------------------------------------------------------------------------
# The opponent climbs to 255 in 13 s; over FINISH_Z = 1000 units it needs 10.1 s. A player who
# shifts every gear in the perfect window finishes in 9.35 s; a late shift costs about 1.3 s and
# loses, an early one about 0.35 s and wins (tools/gen_bonus.py --report simulates it, with the
# needle's out-quad climb). Four shifts in five in the window win about two races in three.
GEAR_MAX_SPEEDS = [60, 100, 140, 180, 220]
GEAR_REACH_TIMES = [3.0, 3.5, 4.0, 4.5, 5.0]
ENEMY_MAX_SPEED = 255
FINISH_Z = 1000.0
LANE_X = 2.5           # the lanes' centres, either side of the middle line
ROAD_WIDTH = 12.0
ROAD_FROM, ROAD_TO = -120.0, 1500.0   # the cars run on about 200 units past the finish

# The dial: the cursor rests at 80 degrees left of the top and climbs to 80 right of it. A shift
# 25 to 55 degrees past the top is perfect; past 55 it is late.
PERFECT_FROM, PERFECT_TO = 25, 55
SWEEP = 80

# ---- the chest room's tuning ------------------------------------------------------------------
# The room's scale is a hundredth of the next level's average worth: a money chest holds 5, 10 or
# 20 % of that worth, and the money prize (once the five gifts are gone) a whole level's worth.
MONEY_AMOUNTS = [5, 10, 20]
MONEY_PRICE = 100
GIFT_SPRITES = ["gift_spoiler_%d" % k for k in range(5)]

MATERIALS = {}


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a]


def material(name, colour, texture=None, gloss=None, tiling=None, emission=None):
    full = "bonus_" + name
    m = {"name": full, "shader": "standard", "color": r3(hexc(colour))}
    if texture:
        m["texture"] = texture
    floats = {}
    if gloss is not None:
        floats["_Glossiness"] = gloss
    if tiling is not None:
        floats["_TilingX"], floats["_TilingY"] = tiling
    if floats:
        m["floats"] = floats
    if emission is not None:
        m["colors"] = {"_EmissionColor": r3(hexc(emission))}
    MATERIALS[full] = m
    return full


def part(name, kind, mat, position, scale, rotation=None, children=None, active=None):
    o = obj(name, position, rotation, scale, [mesh(kind, mat)], children)
    if active is not None:
        o["active"] = active
    return o


def ref(path):
    return {"ref": path}


# ---- the strip ----------------------------------------------------------------------------------

def strip():
    length = ROAD_TO - ROAD_FROM
    mid = (ROAD_FROM + ROAD_TO) / 2
    m = {
        "ground": material("ground", "#c8955f"),
        "road": material("asphalt", "#ffffff", texture="road_asphalt", tiling=(1, length / 12)),
        "line": material("lane_line", "#f8f9fa", gloss=0.2),
        "kerb": material("kerb", "#ffffff", texture="hazard_stripe", tiling=(1, length / 4)),
        "pole": material("pole", "#ced4da", texture="metal_brushed", gloss=0.7),
        "gantry": material("gantry", "#343a40", gloss=0.4),
        "red": material("light_red", "#ff3b30", emission="#ff3b30"),
        "yellow": material("light_yellow", "#ffd43b", emission="#ffd43b"),
        "green": material("light_green", "#40c057", emission="#40c057"),
        "cover": material("light_cover", "#111418", gloss=0.3),
        "checker": material("finish_checker", "#ffffff", texture="finish_checker", tiling=(6, 1)),
        "board": material("board", "#1c7ed6", gloss=0.3),
        "stand": material("stand", "#868e96"),
    }
    kids = [
        part("Ground", "box", m["ground"], (0, -0.08, mid), (160, 0.1, length + 200)),
        part("Road", "box", m["road"], (0, -0.02, mid), (ROAD_WIDTH, 0.04, length)),
        part("MiddleLine", "box", m["line"], (0, 0.005, mid), (0.18, 0.02, length)),
        part("KerbLeft", "box", m["kerb"], (-ROAD_WIDTH / 2 - 0.4, 0.04, mid), (0.8, 0.12, length)),
        part("KerbRight", "box", m["kerb"], (ROAD_WIDTH / 2 + 0.4, 0.04, mid), (0.8, 0.12, length)),
        part("StartLine", "box", m["line"], (0, 0.006, 2.9), (ROAD_WIDTH, 0.02, 0.5)),
        part("FinishLine", "box", m["checker"], (0, 0.007, FINISH_Z), (ROAD_WIDTH, 0.02, 2.0)),
    ]
    # Poles every 60 units on both sides: each one that flies past shows the speed. (Every mesh
    # costs on a software rasteriser; the strip keeps 60 frames a second at 540 x 960 on two cores.)
    z = ROAD_FROM + 20
    k = 0
    while z < ROAD_TO:
        for side in (-1, 1):
            kids.append(part("Pole%02d%s" % (k, "L" if side < 0 else "R"), "box", m["pole"],
                             (side * (ROAD_WIDTH / 2 + 2.2), 2.5, z), (0.3, 5.0, 0.3)))
        z += 60
        k += 1
    # Distance boards.
    for d in (250, 500, 750):
        kids.append(obj("Board%d" % d, (ROAD_WIDTH / 2 + 4, 0, d), (0, 0, 0), None, None, [
            part("Post", "box", m["stand"], (0, 1.5, 0), (0.2, 3.0, 0.2)),
            part("Face", "box", m["board"], (0, 3.4, 0), (3.2, 1.6, 0.1)),
            obj("Label", (0, 3.4, -0.08), (0, 0, 0), None,
                [{"type": "Text", "text": "%dm" % (FINISH_Z - d), "fontSize": 110, "color": "#ffffff",
                  "raycastTarget": False}]),
        ]))
    kids.append(start_gantry(m))
    kids.append(finish_gantry(m))
    return kids


def start_gantry(m):
    """The start lights over the line, facing the cars: red, yellow, green, each behind a dark
    cover that the countdown removes."""
    lamps = []
    for k, (name, mat) in enumerate((("Red", m["red"]), ("Yellow", m["yellow"]), ("Green", m["green"]))):
        x = (k - 1) * 1.6
        lamps.append(part(name + "Light", "sphere", mat, (x, 0, 0), (1.1, 1.1, 0.4)))
        lamps.append(part(name + "LightBlock", "cylinder", m["cover"], (x, 0, -0.3), (1.25, 0.05, 1.25),
                          rotation=(90, 0, 0)))
    return obj("StartLights", (0, 0, 7), (0, 0, 0), None, None, [
        part("PostLeft", "box", m["gantry"], (-ROAD_WIDTH / 2 - 1, 3.5, 0), (0.5, 7.0, 0.5)),
        part("PostRight", "box", m["gantry"], (ROAD_WIDTH / 2 + 1, 3.5, 0), (0.5, 7.0, 0.5)),
        part("Beam", "box", m["gantry"], (0, 7.2, 0), (ROAD_WIDTH + 2.5, 0.6, 0.6)),
        part("Housing", "box", m["gantry"], (0, 5.6, 0.2), (5.4, 1.8, 0.5)),
        obj("Lamps", (0, 5.6, -0.1), (0, 0, 0), None, None, lamps),
    ])


def finish_gantry(m):
    return obj("Finish", (0, 0, FINISH_Z), (0, 0, 0), None, [
        {"type": "BoxCollider", "isTrigger": True, "center": [0.0, 2.0, 0.0], "size": [ROAD_WIDTH + 2, 4.0, 1.0]},
        {"type": "DragRaceFinishCollider", "dragRaceControllerReference": ref(".")},
    ], [
        part("PostLeft", "box", m["gantry"], (-ROAD_WIDTH / 2 - 1, 3.5, 0), (0.5, 7.0, 0.5)),
        part("PostRight", "box", m["gantry"], (ROAD_WIDTH / 2 + 1, 3.5, 0), (0.5, 7.0, 0.5)),
        part("Banner", "box", m["checker"], (0, 6.6, 0), (ROAD_WIDTH + 2.5, 1.4, 0.2)),
    ])


def lanes():
    """The two lane carriers. Each turns a quarter about y, so that a car put on it at local
    (0, -90, 0) faces down the strip. The opponent's comes first: of two cars through the finish
    in one step, the opponent's body is processed first, and the player loses the tie."""
    def carrier(name, x, tag, comps):
        return obj(name, (x, 0, 0), (0, 90, 0), None, comps + [
            {"type": "Rigidbody", "isKinematic": True},
            {"type": "BoxCollider", "isTrigger": True, "center": [0.0, 1.0, 0.0], "size": [5.0, 2.0, 2.2]},
        ], tag=tag)
    enemy = carrier("EnemyLane", -LANE_X, "EnemyDragCar", [{"type": "EnemyDragCar", "maxSpeed": ENEMY_MAX_SPEED}])
    dial = "RaceUI/RpmCanvas/Dial/"
    player = carrier("PlayerLane", LANE_X, "PlayerDragCar", [
        {"type": "DragCar",
         "dragRaceControllerReference": ref("."),
         "gearMaxSpeedList": GEAR_MAX_SPEEDS,
         "gearReachTimeList": GEAR_REACH_TIMES,
         "maxRPM": 8000,
         "rpmCursor": ref(dial + "RpmCursor"),
         "gearText": ref(dial + "GearText"),
         "speedText": ref(dial + "SpeedText"),
         "engineAudioSource": ref("PlayerLane"),
         "minPitch": 0.8, "midPitch": 1.4, "maxPitch": 2.4,
         "flyingText": ref("RaceUI/RpmCanvas/FlyingText"),
         "badColor": "#ff6b6b", "perfectColor": "#51cf66",
         "flyTextInitialPosition": [0.0, 120.0, 0.0]},
        {"type": "AudioSource", "clip": "drag_engine_loop", "volume": 0, "loop": True, "playOnAwake": False},
    ])
    return [
        obj("EnemyStart", (-LANE_X, 0, 0)),
        obj("PlayerStart", (LANE_X, 0, 0)),
        enemy,
        player,
    ]


def camera_rig():
    """The race camera rests under CameraHome, behind both lanes and above them, looking down on
    the cars so that they stand above the dial; during the race it rides with the player's
    carrier."""
    confetti = obj("WinConfetti", (0, 1.5, 7), (0, 0, 0), None, [{
        "type": "ParticleSystem", "loop": False, "duration": 1.0, "playOnAwake": False,
        "startColor": "#ffd43b", "startLifetime": 1.6, "startSpeed": 6.0, "startSize": 0.25,
        "emissionRate": 0, "burstCount": 80, "maxParticles": 200}])
    cam = obj("RaceCamera", (0, 0, 0), (0, 0, 0), None, [
        {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 900, "depth": 3},
    ], [confetti], tag="MainCamera", active=False)
    return obj("CameraHome", (0.3 * LANE_X, 4.5, -16.0), (18, 0, 0), None, None, [cam])


# ---- the race screen -----------------------------------------------------------------------------

def arc(name, colour, degrees, start_cw, size):
    """A ring segment of the dial: `degrees` long, starting `start_cw` degrees clockwise from the
    top (negative: left of the top), filled clockwise."""
    return node(name, [rect((0.5, 0.5), (0, 0), (size, size)),
                       image(colour, "dial_disc", raycast=False, imageType=1, fillMethod=4,
                             fillAmount=round(degrees / 360.0, 5), fillOrigin=2, fillClockwise=True)],
                rotation=[0, 0, -start_cw])


def dial():
    # Every layer of the dial is a full quad for a software rasteriser: it keeps to four large
    # ones (face, the two coloured zones, the inner disc).
    size = 480
    mid = math.radians((PERFECT_FROM + PERFECT_TO) / 2)
    return node("Dial", [rect((0.5, 0.5), (0, -300), (size, size))], [
        node("Face", [rect((0.5, 0.5), (0, 0), (size, size)), image("#3b4763", "dial_disc", raycast=False)]),
        arc("LateArc", "#e03131", SWEEP - PERFECT_TO, PERFECT_TO, size - 20),
        # The perfect window, where the shift table puts it.
        arc("PerfectArc", "#2fb344", PERFECT_TO - PERFECT_FROM, PERFECT_FROM, size - 20),
        node("Inner", [rect((0.5, 0.5), (0, 0), (size - 110, size - 110)), image("#141b2d", "dial_disc", raycast=False)]),
        node("PerfectLabel", [rect((0.5, 0.5), (150 * math.sin(mid), 150 * math.cos(mid)), (140, 56)),
                              text("完美", 40, "#51cf66")]),
        node("RpmCursor", [rect((0.5, 0.5), (0, 0), (14, 225), pivot=(0.5, 0)), image("#ffffff", "needle", raycast=False)],
             rotation=[0, 0, SWEEP]),
        node("Hub", [rect((0.5, 0.5), (0, 0), (70, 70)), image("#ffd54a", "hub_disc", raycast=False)]),
        node("GearText", [rect((0.5, 0.5), (0, -62), (200, 96)), text("1", 84, WHITE)]),
        label("档", 34, "#c5d0e6", "GearLabel", (80, -72), (80, 50)),
        node("SpeedText", [rect((0.5, 0.5), (0, -140), (300, 56)), text("0", 46, GOLD)]),
        label("km/h", 26, "#c5d0e6", "SpeedLabel", (0, -190), (200, 34)),
    ])


def progress_bar():
    def pin(name, y, colour, s):
        return node(name, [rect((0.5, 0.5), (-400, y), (64, 64)), image(colour, "pin_dot", raycast=False)],
                    [label(s, 30, WHITE, "Label", (0, 0), (64, 64))])
    return node("RoadSlider", [rect((0.5, 0.5), (0, 760), (880, 150))], [
        node("Bar", [rect((0.5, 0.5), (0, 0), (840, 26)), image("#ffffff60", "progress_bar", raycast=False)]),
        node("Flag", [rect((0.5, 0.5), (430, 0), (60, 60)), image("#ffffff", "finish_checker", raycast=False)]),
        pin("EnemyPin", 38, "#e03131", "敌"),
        pin("PlayerPin", -38, BLUE, "你"),
    ], active=False)


def race_end():
    return node("RaceEndCanvas", [stretch()], [
        node("Backdrop", [stretch(), image("#000000a8")]),
        node("YouWinText", [rect((0.5, 0.5), (0, 420), (1000, 200)), text("你赢了!", 150, GOLD)], active=False),
        node("YouLoseText", [rect((0.5, 0.5), (0, 420), (1000, 200)), text("你输了!", 150, "#ff6b6b")],
             active=False),
        label("奖励", 56, WHITE, "PrizeLabel", (0, 200), (600, 80)),
        node("Coin", [rect((0.5, 0.5), (-230, 70), (110, 110)), image(WHITE, "coin", raycast=False)]),
        node("WinMoneyText", [rect((0.5, 0.5), (40, 70), (500, 140)), text("0", 120, GOLD)]),
        button("DoubleRewardButton", "双倍奖励", (0, -330), (620, 180), GREEN, font=64, video=True, active=False),
        button("NoThanksButton", "不了，谢谢", (0, -530), (420, 100), "#00000000", font=44, active=False),
        button("NextButton", "继续", (0, -330), (560, 180), BLUE, font=64, active=False),
    ], active=False)


def race_ui():
    # Between the dial and the button; it pulses about the button's top edge.
    hint = node("DragTutorial", [rect((0.5, 0.5), (0, -600), (900, 120))], [
        label("指针进入绿色区域时换挡!", 50, WHITE, "Hint", (0, 30), (900, 80)),
        node("Hand", [rect((0.5, 0.5), (150, -100), (140, 140)), image(WHITE, "hand_pointer", raycast=False)]),
    ], active=False)
    rpm = node("RpmCanvas", [stretch()], [
        dial(),
        node("FlyingText", [rect((0.5, 0.5), (0, 120), (700, 140)), text("", 96, WHITE)], active=False),
        # Above the channel's banner, which covers the bottom 150 units.
        button("GearUpButton", "换挡", (0, -695), (640, 190), GREEN, font=84),
    ], active=False)
    countdown = node("CountDownText", [rect((0.5, 0.5), (0, 480), (900, 360)), text("3", 280, GOLD)], active=False)
    return {"name": "RaceUI", "components": [
        {"type": "Canvas", "sortOrder": -1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
    ], "children": [progress_bar(), countdown, rpm, hint, race_end()]}


def drag_race():
    ui = "RaceUI/"
    controller = {
        "type": "DragRaceController",
        "enemyStartPosition": ref("EnemyStart"),
        "playerStartPosition": ref("PlayerStart"),
        "enemyCarParent": ref("EnemyLane"),
        "playerCarParent": ref("PlayerLane"),
        "finishTransform": ref("Finish"),
        "dragCameraReference": ref("CameraHome/RaceCamera"),
        "dragCameraDefaultParent": ref("CameraHome"),
        "dragTutorialHolder": ref(ui + "DragTutorial"),
        "rpmCanvas": ref(ui + "RpmCanvas"),
        "raceEndCanvas": ref(ui + "RaceEndCanvas"),
        "youWinText": ref(ui + "RaceEndCanvas/YouWinText"),
        "youLoseText": ref(ui + "RaceEndCanvas/YouLoseText"),
        "winMoneyText": ref(ui + "RaceEndCanvas/WinMoneyText"),
        "doubleRewardButton": ref(ui + "RaceEndCanvas/DoubleRewardButton"),
        "nextButton": ref(ui + "RaceEndCanvas/NextButton"),
        "noThanksButton": ref(ui + "RaceEndCanvas/NoThanksButton"),
        "playerCarReference": ref("PlayerLane"),
        "enemyCarReference": ref("EnemyLane"),
        "countDownText": ref(ui + "CountDownText"),
        "redLightBlock": ref("StartLights/Lamps/RedLightBlock"),
        "yellowLightBlock": ref("StartLights/Lamps/YellowLightBlock"),
        "greenLightBlock": ref("StartLights/Lamps/GreenLightBlock"),
        "roadSlider": ref(ui + "RoadSlider"),
        "playerPin": ref(ui + "RoadSlider/PlayerPin"),
        "enemyPin": ref(ui + "RoadSlider/EnemyPin"),
        "startPointX": -400,
        "endPointX": 400,
        "winParticle": ref("CameraHome/RaceCamera/WinConfetti"),
        "finishColliderReference": ref("Finish"),
        "gearUpButton": ref(ui + "RpmCanvas/GearUpButton"),
    }
    return obj("DragRace", None, None, None, [controller], strip() + lanes() + [camera_rig(), race_ui()])


# ---- the chest room ---------------------------------------------------------------------------------

CHEST_SIZE = 270
CHEST_X = [-310, 0, 310]
CHEST_Y = [180, -130, -440]


def chest(k):
    x, y = CHEST_X[k % 3], CHEST_Y[k // 3]
    base = "Chests/Chest%d/" % k
    return node("Chest%d" % k, [
        rect((0.5, 0.5), (x, y), (CHEST_SIZE, CHEST_SIZE)),
        image("#ffffff18", "panel"),
        {"type": "Button", "interactable": False},
        {"type": "ChestObjectUI",
         "BoxImage": ref(base + "BoxImage"),
         "ContentImage": ref(base + "ContentImage"),
         "MoneyAmountText": ref(base + "MoneyAmountText"),
         "ChestButton": ref("Chests/Chest%d" % k),
         "BoxOpeningManager_": ref("."),
         "JapanSun": ref(base + "JapanSun")},
    ], [
        node("JapanSun", [rect((0.5, 0.5), (0, 0), (330, 330)), image("#ffd43b", "sun_glow", raycast=False)],
             active=False),
        node("BoxImage", [rect((0.5, 0.5), (0, 25), (200, 180)), image(WHITE, "treasure_chest", raycast=False)]),
        node("ContentImage", [rect((0.5, 0.5), (0, 20), (150, 150)), image(WHITE, "coin", raycast=False)],
             active=False),
        node("MoneyAmountText", [rect((0.5, 0.5), (0, -100), (260, 60)), text("", 46, GOLD)]),
    ], scale=[0, 0, 1])


def chest_room():
    keys = [node("Key%d" % k, [rect((0.5, 0.5), ((k - 1) * 150, 0), (120, 120)),
                               image("#ffd43b", "key_icon", raycast=False)], scale=[0, 0, 1]) for k in range(3)]
    prize = node("Prize", [rect((0.5, 0.5), (0, 560), (500, 330))], [
        node("Glow", [rect((0.5, 0.5), (0, 0), (360, 360)), image("#ffd43b80", "glow", raycast=False)]),
        label("大奖", 54, GOLD, "Title", (0, 150), (400, 70)),
        node("PriceImage", [rect((0.5, 0.5), (0, 0), (230, 230)), image(WHITE, GIFT_SPRITES[0], raycast=False)]),
        node("MoneyPriceText", [rect((0.5, 0.5), (0, -140), (400, 70)), text("", 56, GOLD)], active=False),
    ], scale=[0, 0, 1])
    animated = [ref("Prize")] + [ref("Chests/Chest%d" % k) for k in range(9)] + \
               [ref("KeysOwnedPanel/Key%d" % k) for k in range(3)]
    manager = {
        "type": "BoxOpeningManager",
        "PriceSprites": GIFT_SPRITES,
        "PriceImage": ref("Prize/PriceImage"),
        "MoneyPriceText": ref("Prize/MoneyPriceText"),
        "MoneyPriceAmount": MONEY_PRICE,
        "AnimatedUIObjects": animated,
        "ChestObjects": [ref("Chests/Chest%d" % k) for k in range(9)],
        "MoneyAmountList": MONEY_AMOUNTS,
        "MoneySprite": "coin",
        "KeysOwned": [ref("KeysOwnedPanel/Key%d" % k) for k in range(3)],
        "KeysOwnedPanel": ref("KeysOwnedPanel"),
        "MoreKeysButton": ref("MoreKeysButton"),
        "NoThanksButton": ref("NoThanksButton"),
        "PriceGoPos": ref("PriceGoPos"),
    }
    more = button("MoreKeysButton", "再来3把钥匙", (0, -720), (640, 180), GREEN, font=60, video=True)
    more["scale"] = [0, 0, 1]
    return {"name": "ChestRoom", "active": False, "components": [
        {"type": "Canvas", "sortOrder": -1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        manager,
    ], "children": [
        node("Backdrop", [stretch(), image("#2b1f4a")]),
        node("Rays", [rect((0.5, 0.5), (0, 200), (1400, 1400)), image("#ffffff10", "glow", raycast=False)]),
        label("打开宝箱", 84, WHITE, "Title", (0, 800), (900, 110)),
        prize,
        node("PriceGoPos", [rect((0.5, 0.5), (0, 560), (10, 10))]),
        node("Chests", [stretch()], [chest(k) for k in range(9)]),
        node("KeysOwnedPanel", [rect((0.5, 0.5), (0, -720), (500, 140)), image(DARK, "panel", raycast=False)], keys),
        more,
        button("NoThanksButton", "不了，谢谢", (0, -870), (420, 100), "#00000000", font=44, active=False),
    ]}


# ---- the race model, for --report ---------------------------------------------------------------------

def simulate(shifts, dt=1 / 60):
    """One race with a shift at each of the four cursor angles past the top (degrees); True when
    the player wins, and the player's time."""
    v = x = ex = ev = t = 0.0
    gear, k = 0, 0
    reach, target, s0, ta = GEAR_REACH_TIMES[0], GEAR_MAX_SPEEDS[0], 0.0, 0.0
    theta0, tc, climb, drop = -SWEEP, 0.0, GEAR_REACH_TIMES[0], 0.0
    while True:
        x += v * dt
        ex += ev * dt
        if x >= FINISH_Z:
            return True, t
        if ex >= FINISH_Z:
            return False, t
        ev = ENEMY_MAX_SPEED * min(t / 13.0, 1.0)
        if ta < reach:
            v = s0 + min(ta / reach, 1.0) * (target - s0)
            ta += dt
        if drop > 0:
            drop -= dt
            theta = theta0
        else:
            # The climb takes the tweens' default ease (out-quad): fast at first, slowing at the top.
            tc += dt
            u = min(tc / climb, 1.0)
            theta = theta0 + (SWEEP - theta0) * (1 - (1 - u) ** 2)
        if k < 4 and drop <= 0 and theta >= shifts[k]:
            # The shift table: up to 25 degrees past the top is early, up to 55 perfect, the rest
            # (or before the top) late.
            if 0 <= theta <= PERFECT_FROM:
                dz, change = 60, 2
            elif PERFECT_FROM < theta <= PERFECT_TO:
                dz, change = 40, -1
            else:
                dz, change = 30, 2
            gear += 1
            reach, target, s0, ta = GEAR_REACH_TIMES[gear] + change, GEAR_MAX_SPEEDS[gear], v, 0.0
            theta0, tc, climb, drop = -dz, 0.0, reach, 0.15
            k += 1
        t += dt


def report():
    import random
    print("every shift perfect:", simulate([40] * 4))
    for miss in range(1, 3):
        print("%d late:" % miss, simulate([70] * miss + [40] * (4 - miss)),
              " %d early:" % miss, simulate([40] * (4 - miss) + [15] * miss))
    for p in (1.0, 0.9, 0.8, 0.7, 0.5):
        rng = random.Random(7)
        wins = 0
        for _ in range(3000):
            shifts = [rng.uniform(30, 50) if rng.random() < p else rng.choice([rng.uniform(8, 22), rng.uniform(58, 75)])
                      for _ in range(4)]
            wins += simulate(shifts)[0]
        print("perfect %.0f%% of shifts: wins %.0f%%" % (100 * p, 100 * wins / 3000))


def main():
    if "--report" in sys.argv:
        report()
        return
    write(ASSETS, "templates/bonus/drag_race.json",
          "The drag strip of the bonus level's race, with its race screen: the two lanes and their "
          "carriers (the opponent's first), the start lights behind their covers, the finish trigger, "
          "the race camera and its resting place, the countdown, the rev dial with its perfect window, "
          "gear and speed, the progress pins, the shift hint and the result screens. Generated by "
          "tools/gen_bonus.py; do not edit by hand.",
          {"object": drag_race()})
    write(ASSETS, "templates/bonus/chest_room.json",
          "The chest room that three keys open: nine chests, the key icons, the prize on top (gift "
          "spoilers, then money), the more-keys offer and the way out. Generated by tools/gen_bonus.py; "
          "do not edit by hand.",
          {"object": chest_room()})
    write_materials(ASSETS, "bonus_", MATERIALS)


if __name__ == "__main__":
    main()
