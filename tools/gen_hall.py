#!/usr/bin/env python3
"""Writes the showroom hall of Showroom Rush:

    assets/templates/showroom/hall.json     the hall the main scene instances as "Showroom"
    assets/materials.json                   the hall's materials ("hall_" entries)

    python3 tools/gen_hall.py                 regenerate both
    python3 tools/gen_hall.py --no-materials  leave assets/materials.json alone
    python3 tools/gen_hall.py --assets DIR    write under another assets folder

The hall is a long room entered from the south (local -z). Kept cars fill its
podium slots in this order:

    front hall   6 slots, open from the start: two columns of three facing the aisle
    back hall    4 slots behind a barrier that lifts at looping counter 4 (level 5);
                 the slots open at counters 4, 6, 9 and 12
    reward row   3 podiums in the middle of the front hall, locked until unlocked
                 (money, a rewarded video, or keeping a car on one when the hall is full)

Six open slots hold the first week of play: a player keeps most of the first
levels' cars, so the hall fills about level 6, just as the first reward podium
becomes the offer for keeping one more. The back hall then opens one slot every
two or three levels, which keeps a free slot most of the time while the player
sells the cheap early cars for better ones. Every slot has its turntable, a
camera mark for the close-up view, a gear icon shown while it holds a car and
its confetti. Two display cars by the entrance appear once their models have
been won. Standard library only; a run writes the same file byte for byte.
"""
import argparse
import json
import math
import os
import sys

from scene_json import mesh, obj, r3, write, write_materials

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CAR_COUNT = 30

# (name, position, yaw, unlock level); cars face the slot's local +z.
FRONT = [("Slot01", (-14, 0, 4), 90, 0), ("Slot02", (14, 0, 4), -90, 0),
         ("Slot03", (-14, 0, 12), 90, 0), ("Slot04", (14, 0, 12), -90, 0),
         ("Slot05", (-14, 0, 20), 90, 0), ("Slot06", (14, 0, 20), -90, 0)]
BACK = [("Slot07", (-14, 0, 32), 90, 4), ("Slot08", (14, 0, 32), -90, 6),
        ("Slot09", (-14, 0, 40), 90, 9), ("Slot10", (14, 0, 40), -90, 12)]
BACK_HALL_LIFT = 4
BARRIER_Z = 26
# (name, id, position, yaw, money price); they face the entrance.
# The first two are also paid with money in their rings (spend areas).
REWARDED = [("RewardSlot1", "reward_podium_1", (-7, 0, 13), 180, 40000, True),
            ("RewardSlot2", "reward_podium_2", (0, 0, 13), 180, 80000, True),
            ("RewardSlot3", "reward_podium_3", (7, 0, 13), 180, 150000, False)]
PODIUM_SIZE = 6.8   # the podium's square footprint on the walkable mesh
PODIUM_REACH = 4.6  # standing this close to a podium's centre offers its car
SPAWN = (0, 0, -4)  # where the character enters the hall
EXIT_Z = -10.5      # the exit area, in the doorway
SEGWAY = (17, 0, -3)
CHAR_ON_SEGWAY = 0.33
FOLLOW_OFFSET = (0.0, 13.5, -11.0)
FOLLOW_PITCH = 50.0
JOYSTICK_RANGE = 130  # canvas units from the base's centre to a full push
# Display cars: (name, position, yaw, primary model, secondary model).
DISPLAY = [("DisplayCarLeft", (-7, 0, -2), 180, 9, 19), ("DisplayCarRight", (7, 0, -2), 180, 24, 29)]

# Furniture unlocked by video (or a free button): (name, position, yaw, ring
# offset from the piece, kind). Each stands clear of the podiums and aisles.
FURNITURE = [("FurnitureSofa", (-18.5, 0, -5.5), 90, (3.2, 0, 0), "sofa"),
             ("FurniturePlant", (-5.5, 0, 22), 0, (0, 0, -2.6), "plant"),
             ("FurnitureFountain", (5.5, 0, 22), 0, (0, 0, -2.8), "fountain"),
             ("FurnitureLamp", (20.5, 0, 8), 0, (-1.7, 0, 0), "lamp")]
# Special cars: (name, area name, position, yaw, showroom car model). They
# stand in the back hall's middle, facing the entrance.
SPECIAL = [("SpecialSlot1", "special_car_1", (-6, 0, 39), 180, 27),
           ("SpecialSlot2", "special_car_2", (6, 0, 39), 180, 22)]
RING_FILL_TIME = 1.5
# The video rings stand in two groups that the channel's readiness check
# shows only while their video is ready: furniture and the segway ("dj_mfzs"),
# the podium and special cars ("item_mfzs").
RINGS_DJ = "VideoRings/Furniture"
RINGS_ITEM = "VideoRings/Cars"  # seconds of standing in a video ring before it asks
HALF_WIDTH = 22
Z_MIN, Z_MAX = -8, 48

MATERIALS = {}


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a]


def material(name, color, shader="standard", gloss=None, texture=None):
    full = "hall_" + name
    m = {"name": full, "shader": shader, "color": r3(color)}
    if texture:
        m["texture"] = texture
    if gloss is not None:
        m["floats"] = {"_Glossiness": gloss}
    MATERIALS[full] = m
    return full


M = {
    "floor": material("floor_marble", hexc("#e9ecef"), gloss=0.7, texture="floor_marble_tile"),
    "wall": material("wall", hexc("#f1f3f5"), gloss=0.2),
    "trim": material("trim", hexc("#343a40"), gloss=0.5),
    "base": material("podium_base", hexc("#212529"), gloss=0.6),
    "piston": material("podium_piston_metal", hexc("#adb5bd"), gloss=0.9),
    "disc": material("turntable", hexc("#dee2e6"), gloss=0.8),
    "stripe": material("turntable_stripe", hexc("#fab005"), gloss=0.5),
    "gear": material("gear_icon", hexc("#339af0"), gloss=0.6),
    "gear_hub": material("gear_icon_hub", hexc("#f8f9fa"), gloss=0.4),
    "silhouette": material("podium_silhouette", hexc("#495057", 0.45), shader="transparent"),
    "ring": material("unlock_ring", hexc("#40c057", 0.6), shader="transparent"),
    "barrier": material("barrier_hazard_stripe", hexc("#ffd43b"), gloss=0.3),
    "stand": material("display_stand_metal", hexc("#ced4da"), gloss=0.9),
    "exit": material("exit_mat", hexc("#2f9e44"), gloss=0.3),
    "skin": material("char_skin", hexc("#f1c27d"), gloss=0.2),
    "hair": material("char_hair", hexc("#3b2314"), gloss=0.4),
    "top": material("char_top", hexc("#e64980"), gloss=0.3),
    "skirt": material("char_skirt", hexc("#5f3dc4"), gloss=0.3),
    "shoe": material("char_shoe", hexc("#212529"), gloss=0.5),
    "segway": material("segway_body", hexc("#1c7ed6"), gloss=0.7),
    "tyre": material("segway_tyre", hexc("#212529"), gloss=0.2),
    "note": material("money_note", hexc("#51cf66"), gloss=0.2),
    "offer": material("segway_offer_ring", hexc("#339af0", 0.55), shader="transparent"),
    "video": material("video_badge", hexc("#f03e3e"), shader="unlit"),
    "video_mark": material("video_badge_mark", hexc("#ffffff"), shader="unlit"),
    "fill": material("ring_fill", hexc("#ffffff", 0.5), shader="transparent"),
    # Locked furniture and special cars: flat, dark and a little see-through.
    "locked": material("locked_silhouette", hexc("#212529", 0.8), shader="transparent"),
    "car_silhouette": material("car_silhouette", hexc("#101113"), shader="unlit"),
    "sofa": material("furniture_sofa", hexc("#c2255c"), gloss=0.3),
    "wood": material("furniture_wood", hexc("#8d5524"), gloss=0.4),
    "leaf": material("furniture_leaf", hexc("#37b24d"), gloss=0.3),
    "pot": material("furniture_pot", hexc("#f8f9fa"), gloss=0.6),
    "lamp": material("furniture_lamp_shade", hexc("#ffe066"), shader="unlit"),
    "water": material("furniture_water", hexc("#74c0fc", 0.8), shader="transparent"),
    "stone": material("furniture_stone", hexc("#ced4da"), gloss=0.5),
}


def part(name, kind, mat, position, scale, rotation=None, active=None):
    return obj(name, position, rotation, scale, [mesh(kind, mat)], active=active)


def ref(path):
    return {"ref": path}


def confetti():
    return {"type": "ParticleSystem", "loop": False, "duration": 1.5, "playOnAwake": False, "startColor": "#ffd43b",
            "startLifetime": 1.6, "startSpeed": 7.0, "startSize": 0.25, "emissionRate": 0.0, "burstCount": 120,
            "maxParticles": 160}


def look_rotation(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return (-math.degrees(math.atan2(dy, math.hypot(dx, dz))), math.degrees(math.atan2(dx, dz)), 0.0)


def gear_icon():
    """The marker over a podium that holds a car: a toothed wheel with a
    white hub, standing upright over the car."""
    teeth = []
    for k in range(8):
        a = math.radians(45 * k)
        teeth.append(part("Tooth%d" % k, "box", M["gear"], (0.3 * math.sin(a), 0, 0.3 * math.cos(a)),
                          (0.13, 0.07, 0.14), rotation=(0, 45 * k, 0)))
    return obj("GearIcon", (0, 3.4, 0), (90, 0, 0), active=False, children=[
        part("Wheel", "cylinder", M["gear"], (0, 0, 0), (0.56, 0.07, 0.56)),
        part("Hub", "cylinder", M["gear_hub"], (0, 0, 0), (0.22, 0.09, 0.22)),
    ] + teeth)


def slot(name, position, yaw, unlock_level, gated_by=None):
    """One podium slot. `gated_by` is the path of the UnlockableItem that
    gates it (the slot's own object for the reward podiums)."""
    camera = (5.6, 3.3, 9.6)
    fields = {
        "type": "ShowRoomItem",
        "cameraTargetPosition": ref(name + "/CameraTarget"),
        "rimCameraTargetPosition": ref(name + "/CameraTarget"),
        "pistonObject": ref(name + "/Podium/Piston"),
        "carPositionObject": ref(name + "/Podium/Piston/Turntable"),
        "unlockLevel": unlock_level,
        "gearIconHolder": ref(name + "/GearIcon"),
        "pistonMinYPosition": 0.0,
        "blastConfettiParticle": ref(name + "/Confetti"),
    }
    if gated_by:
        # Also set by the podium on its creation; set here as well so that
        # the first rebuild already sees the gate.
        fields["unlockableItemReference"] = ref(gated_by)
    podium = obj("Podium", children=[
        part("Base", "cylinder", M["base"], (0, 0.15, 0), (6.6, 0.15, 6.6)),
        obj("Piston", (0, 0.3, 0), children=[
            part("Column", "cylinder", M["piston"], (0, 0.02, 0), (6.0, 0.02, 6.0)),
            obj("Turntable", (0, 0.06, 0), children=[
                part("Disc", "cylinder", M["disc"], (0, 0, 0), (5.8, 0.03, 5.8)),
                part("Stripe", "box", M["stripe"], (0, 0.035, 2.6), (0.5, 0.01, 0.4)),
            ]),
        ]),
    ])
    children = [
        podium,
        obj("CameraTarget", camera, look_rotation(camera, (0, 0.9, 0))),
        gear_icon(),
        obj("Confetti", (0, 2.2, 0), (-90, 0, 0), components=[confetti()]),
    ]
    components = [
        fields,
        # Standing on the podium (its ring of floor around it) offers the car.
        {"type": "SphereCollider", "center": [0.0, 1.0, 0.0], "radius": PODIUM_REACH},
        {"type": "ShowRoomItemCollider", "linkedShowroomItem": ref(name), "interactionActivationTime": 1.5},
        # The podium itself cannot be walked through.
        {"type": "NavMeshObstacle", "center": [0.0, 0.5, 0.0], "size": [PODIUM_SIZE, 1.0, PODIUM_SIZE]},
    ]
    return obj(name, position, (0, yaw, 0), components=components, children=children, tag="Podium")


def spend_area(name, item_id, price):
    """The money side of a reward podium's ring: standing in it pays notes
    into the podium until its price is paid."""
    return [{"type": "MoneyUnlockableCollider", "unlockAreaName": item_id, "fillObject": ref(name + "/UnlockArea/Ring"),
             "fillTime": 1.0, "moneyNeeded": price, "moneyTargetTransform": ref(name + "/MoneyTarget"),
             "moneyAmountText": ref(name + "/UnlockArea/PriceText"), "linkedUnlockableItem": ref(name)}]


def video_ring(name, item_id):
    """The video side of a reward podium's ring: filling it asks for a video
    that opens the podium."""
    return [{"type": "UnlockableItemCollider", "unlockAreaName": item_id, "fillObject": ref(RINGS_ITEM + "/" + name + "/Fill"),
             "fillTime": RING_FILL_TIME, "linkedUnlockableItem": ref(name)}]


def reward_slot(name, item_id, position, yaw, price, paid_by_money):
    """A locked reward podium and, for one opened by video, its ring (which
    stands in the video-ring group; a spend area stays in the slot)."""
    o = slot(name, position, yaw, 0, gated_by=name)
    area = name + "/UnlockArea" if paid_by_money else RINGS_ITEM + "/" + name
    o["components"].append({
        "type": "UnlockableItem",
        "id": item_id,
        "unlockAreaReference": ref(area),
        "openByReward": True,
        "unlockMoney": price,
        "unlockedObject": ref(name + "/Podium"),
        "silhouetteObject": ref(name + "/Silhouette"),
        "linkedShowroomItem": ref(name),
        "confettiParticle": ref(name + "/Confetti"),
    })
    o["children"][0]["active"] = False  # the podium shows once unlocked
    o["children"] += [
        part("Silhouette", "cylinder", M["silhouette"], (0, 0.15, 0), (6.6, 0.15, 6.6)),
        obj("MoneyTarget", (0, 1.2, 0)),
    ]
    if not paid_by_money:
        assert yaw == 180
        ring = obj(name, (position[0], 0.02, position[2] - 5.2), components=[
            {"type": "SphereCollider", "radius": 1.3}] + video_ring(name, item_id), children=[
            fill_disc("Fill", M["ring"]),
            video_badge(),
        ])
        return o, ring
    # The ring in front of the podium where money is paid.
    o["children"].append(obj("UnlockArea", (0, 0.02, 5.2), tag="SpendArea", children=[
        part("Ring", "cylinder", M["ring"], (0, 0, 0), (2.6, 0.01, 2.6)),
        # Turned with the podium (which faces the entrance), so it reads from the south.
        obj("PriceText", (0, 1.9, 0), (0, 180, 0), components=[
            {"type": "Text", "text": "", "fontSize": 130, "color": "#2b8a3e", "raycastTarget": False}])],
        components=[{"type": "SphereCollider", "radius": 1.3}] + spend_area(name, item_id, price)))
    return o, None


def video_badge(height=2.0):
    """The ring's video badge at "Canvas/VideoIcon", shown as the channel's
    video-icon switch says: a red plate with a white play mark, facing south."""
    return obj("Canvas", (0, height, 0), children=[
        obj("VideoIcon", children=[
            part("Plate", "box", M["video"], (0, 0, 0), (0.9, 0.6, 0.06)),
            part("Mark", "cylinder", M["video_mark"], (0, 0, -0.05), (0.28, 0.02, 0.28), rotation=(90, 0, 0)),
        ])])


def fill_disc(name, marker, extra=()):
    """The ring's look (its marker and inner disc, and `extra`), hidden once
    what the ring offers is unlocked."""
    return obj(name, children=[part("Marker", "cylinder", marker, (0, 0, 0), (2.6, 0.01, 2.6)),
                               part("Disc", "cylinder", M["fill"], (0, 0.02, 0), (1.6, 0.01, 1.6))] + list(extra))


def screen_button(name, label):
    return obj(name, active=False, components=[
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 420],
         "sizeDelta": [420, 150]},
        {"type": "Image", "color": "#2f9e44", "sprite": "button"},
        {"type": "Button"}], children=[
        obj("Label", components=[{"type": "Text", "text": label, "fontSize": 60, "raycastTarget": False}])])


def furniture_shape(kind, mat):
    m = (lambda key: M["locked"]) if mat == "locked" else (lambda key: M[key])
    if kind == "sofa":
        return [part("Seat", "box", m("sofa"), (0, 0.35, 0), (3.2, 0.5, 1.2)),
                part("Back", "box", m("sofa"), (0, 0.9, -0.5), (3.2, 0.9, 0.3)),
                part("ArmL", "box", m("sofa"), (-1.5, 0.6, 0), (0.3, 0.7, 1.2)),
                part("ArmR", "box", m("sofa"), (1.5, 0.6, 0), (0.3, 0.7, 1.2))]
    if kind == "plant":
        return [part("Pot", "cylinder", m("pot"), (0, 0.4, 0), (0.9, 0.4, 0.9)),
                part("Leaves", "sphere", m("leaf"), (0, 1.5, 0), (1.6, 1.8, 1.6))]
    if kind == "fountain":
        return [part("Basin", "cylinder", m("stone"), (0, 0.3, 0), (2.4, 0.3, 2.4)),
                part("Water", "cylinder", m("water"), (0, 0.55, 0), (2.1, 0.05, 2.1)),
                part("Column", "cylinder", m("stone"), (0, 1.1, 0), (0.4, 0.8, 0.4)),
                part("Bowl", "cylinder", m("stone"), (0, 1.9, 0), (1.1, 0.12, 1.1))]
    return [part("Pole", "cylinder", m("wood"), (0, 1.1, 0), (0.12, 1.1, 0.12)),
            part("Foot", "cylinder", m("wood"), (0, 0.05, 0), (0.7, 0.05, 0.7)),
            part("Shade", "cylinder", m("lamp"), (0, 2.3, 0), (0.9, 0.35, 0.9))]


def furniture(name, position, yaw, ring_offset, kind):
    """A piece of furniture: its dark silhouette until unlocked, its ring
    beside it (the ring object holds the component and its trigger)."""
    ring = tuple(p + o for p, o in zip(position, ring_offset))
    piece = obj(name, position, (0, yaw, 0), children=[
        obj("Silhouette", children=furniture_shape(kind, "locked")),
        obj("Unlocked", active=False, children=furniture_shape(kind, "real")),
        obj("Confetti", (0, 2.0, 0), (-90, 0, 0), components=[confetti()]),
    ])
    return piece, obj(name, (ring[0], 0.02, ring[2]), components=[
            {"type": "SphereCollider", "radius": 1.3},
            {"type": "UnlockableCosmetics", "unlockAreaName": name, "fillObject": ref(RINGS_DJ + "/" + name + "/Fill"),
             "fillTime": RING_FILL_TIME, "interactionCollider": ref(RINGS_DJ + "/" + name), "silhouetteObject": ref(name + "/Silhouette"),
             "unlockedObject": ref(name + "/Unlocked"), "unlockButton": ref("HallButtons/" + name + "Button"),
             "confettiParticle": ref(name + "/Confetti"), "unlockWithFill": True}], children=[
            fill_disc("Fill", M["offer"]),
            video_badge(),
        ])


def load_car(model):
    path = os.path.join(ROOT, "assets", "templates", "cars", "showroom_car_%02d.json" % model)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return json.loads(text[text.index("{"):])["object"]


def rebase_refs(value, prefix):
    """Refs of an inlined template are relative to its root; in the hall they
    are relative to the hall's root."""
    if isinstance(value, dict):
        if "ref" in value and isinstance(value["ref"], str):
            value["ref"] = prefix if value["ref"] in (".", "") else prefix + "/" + value["ref"]
        for v in value.values():
            rebase_refs(v, prefix)
    elif isinstance(value, list):
        for v in value:
            rebase_refs(v, prefix)


def renderer_paths(o, path=""):
    out = []
    for c in o.get("components", []):
        if c.get("type") == "MeshRenderer":
            out.append((path, c.get("material")))
    for ch in o.get("children", []):
        out += renderer_paths(ch, (path + "/" if path else "") + ch["name"])
    return out


def special_slot(name, area, position, yaw, model):
    """A special car's slot: the car stands on it as a silhouette until two
    videos in its ring have been watched (one per visit)."""
    o = slot(name, position, yaw, 0)
    car_path = name + "/Podium/Piston/Turntable/Car"
    car = load_car(model)
    car["name"] = "Car"
    rebase_refs(car, car_path)
    entity = next(c for c in car["components"] if c["type"] == "ShowroomCarEntity")
    entity["isSpecialCar"] = True
    entity["specialCarID"] = area + "_parts"
    paths = renderer_paths(car)
    by = lambda p: car_path + "/" + p
    paint = [by(p) for p, m in paths if m and m.endswith("_paint")]
    trim = [by(p) for p, m in paths if m == "car_trim"]
    first = lambda mat: next(by(p) for p, m in paths if m == mat)
    glass = [by(p) for p, m in paths if m == "car_glass"]
    o["children"][0]["children"][1]["children"][1]["children"].append(car)
    o["components"][0]["unlockCarRV"] = ref(RINGS_ITEM + "/" + name)
    assert yaw == 180
    ring = obj(name, (position[0], 0.02, position[2] - 5.2), components=[
            {"type": "SphereCollider", "radius": 1.3},
            {"type": "UnlockCarRV", "targetShowroomItem": ref(name), "carReference": ref(car_path),
             "rims": [ref(car_path + "/Body/Rims/Stock")] + [ref(car_path + "/Body/Rims/Rim%d" % i) for i in range(6)],
             "unlockAreaName": area, "fillObject": ref(RINGS_ITEM + "/" + name + "/Fill"),
             "customizationAreaHolder": ref(name + "/GearIcon"),
             "fillTime": RING_FILL_TIME, "rewardWatchTimeText": ref(RINGS_ITEM + "/" + name + "/Fill/Count"),
             "frontLightRenderer": ref(first("car_headlamp")), "backLightRenderer": ref(first("car_taillamp")),
             "otherGlassRenderer": ref(glass[0]), "doorGlassRenderer": ref(glass[-1]),
             "otherRenderers": [ref(p) for p in trim], "paintableRenderers": [ref(p) for p in paint],
             "silhouetteMaterial": "hall_car_silhouette"}], children=[
            fill_disc("Fill", M["ring"], [obj("Count", (0, 1.4, 0), components=[
                {"type": "Text", "text": "0/2", "fontSize": 120, "color": "#f8f9fa", "raycastTarget": False}])]),
            video_badge(2.4),
        ])
    return o, ring


def blocker():
    z = BARRIER_Z
    posts = [part("Post%d" % k, "box", M["trim"], (x, 0.6, 0), (0.3, 1.2, 0.3))
             for k, x in enumerate((-HALF_WIDTH + 1, -7, 7, HALF_WIDTH - 1))]
    return obj("BackHallBlocker", (0, 0, z), components=[{
        "type": "AreaBlocker",
        "blockageLiftLevel": BACK_HALL_LIFT,
        "blockageObstacle": ref("BackHallBlocker/Obstacle"),
        "blockageVisuals": ref("BackHallBlocker/Visuals"),
        "levelText": ref("BackHallBlocker/LevelText"),
    }], children=[
        obj("Visuals", children=[part("Bar", "box", M["barrier"], (0, 1.0, 0), (2 * HALF_WIDTH - 2, 0.25, 0.2))] + posts),
        obj("Obstacle", (0, 1.5, 0), components=[{"type": "BoxCollider", "isTrigger": False,
                                                    "size": [2 * HALF_WIDTH, 3.0, 1.0]},
                                                   {"type": "NavMeshObstacle", "size": [2 * HALF_WIDTH, 3.0, 1.0]}]),
        # World texts read from the south (where the cameras look from) unturned.
        obj("LevelText", (0, 2.2, -0.2), components=[{"type": "Text", "text": "", "fontSize": 160,
                                                                     "color": "#212529"}]),
    ])


def display_car(name, position, yaw, primary, secondary):
    return obj(name, position, (0, yaw, 0), components=[
        {"type": "ShowroomCar", "primaryCarIndex": primary, "secondaryCarIndex": secondary},
        {"type": "NavMeshObstacle", "center": [0.0, 0.5, 0.0], "size": [5.4, 1.0, 5.4]}], children=[
        part("Stand", "cylinder", M["stand"], (0, 0.1, 0), (5.4, 0.1, 5.4)),
        {"instance": "templates/cars/showroom_car_%02d" % primary, "name": "Car", "position": [0.0, 0.2, 0.0]},
    ])


def figure(name, raise_by, active=None):
    """The low-poly showroom host: legs and arms hang from pivots at the hips
    and shoulders, so the walk cycle swings them."""
    y = raise_by

    def limb(pivot, position, size, material_key, foot=None):
        children = [part("Part", "box", M[material_key], (0, -size[1] / 2, 0), size)]
        if foot:
            children.append(part("Shoe", "box", M["shoe"], (0, -size[1], 0.05), foot))
        return obj(pivot, position, children=children)

    return obj(name, active=active, children=[
        limb("LegL", (-0.13, y + 0.82, 0), (0.16, 0.78, 0.18), "skin", foot=(0.18, 0.08, 0.28)),
        limb("LegR", (0.13, y + 0.82, 0), (0.16, 0.78, 0.18), "skin", foot=(0.18, 0.08, 0.28)),
        part("Skirt", "cylinder", M["skirt"], (0, y + 0.9, 0), (0.62, 0.16, 0.5)),
        part("Torso", "box", M["top"], (0, y + 1.3, 0), (0.5, 0.62, 0.3)),
        limb("ArmL", (-0.33, y + 1.56, 0), (0.12, 0.6, 0.13), "top"),
        limb("ArmR", (0.33, y + 1.56, 0), (0.12, 0.6, 0.13), "top"),
        part("Head", "sphere", M["skin"], (0, y + 1.86, 0), (0.36, 0.4, 0.36)),
        part("Hair", "sphere", M["hair"], (0, y + 1.93, -0.05), (0.4, 0.36, 0.38)),
        part("Ponytail", "sphere", M["hair"], (0, y + 1.78, -0.22), (0.16, 0.3, 0.16)),
    ])


def walk_animator():
    """Idle stands straight; Walk swings the legs and arms in opposition,
    one stride every 0.3 s."""
    def swing(path, amplitude, period=0.6):
        keys = [(0.0, 0), (period / 4, amplitude), (period / 2, 0), (3 * period / 4, -amplitude), (period, 0)]
        return {"path": path, "rotation": [{"time": round(t, 3), "value": [a, 0, 0]} for t, a in keys]}

    def rest(path):
        return {"path": path, "rotation": [{"time": 0, "value": [0, 0, 0]}]}

    limbs = [("WomanVisual/LegL", 32), ("WomanVisual/LegR", -32), ("WomanVisual/ArmL", -28), ("WomanVisual/ArmR", 28)]
    return {"type": "Animator", "defaultState": "Idle",
            "states": [{"name": "Idle", "duration": 1, "loop": True, "tracks": [rest(p) for p, _ in limbs]},
                       {"name": "Walk", "duration": 0.6, "loop": True, "tracks": [swing(p, a) for p, a in limbs]}],
            "transitions": [{"from": "Idle", "to": "Walk", "bool": "Walk"},
                            {"from": "Walk", "to": "Idle", "bool": "Walk", "boolValue": False}]}


def character():
    return obj("ShowroomCharacter", SPAWN, tag="ShowroomPlayer", components=[
        {"type": "CharMovement",
         "characterCamera": ref("CharacterCamera"),
         "DefaultRunSpeed": 6.0, "ExtraSpeed": 10.0, "rotSpeed": 10.0,
         "navMeshAgent": ref("ShowroomCharacter"),
         "animator": ref("ShowroomCharacter"),
         "segwayRewardCanvas": ref(RINGS_DJ + "/SegwayOffer"),
         "Segway": ref("Segway"),
         "WomanVisual": ref("ShowroomCharacter/WomanVisual"),
         "WomanVisualOnSegway": ref("ShowroomCharacter/WomanVisualOnSegway"),
         "ShowRoomContainer": ref("."),
         "RidingParticle": ref("ShowroomCharacter/RidingParticle")},
        {"type": "NavMeshAgent", "speed": 2.0},
        walk_animator(),
        {"type": "Rigidbody"},
        {"type": "SphereCollider", "center": [0.0, 0.9, 0.0], "radius": 0.5},
        {"type": "ShowroomPlayerCollider", "spendTime": 0.12, "poolCount": 6,
         "moneySpawnPoint": ref("ShowroomCharacter/MoneySpawnPoint"),
         "pooledObject": {"asset": "templates/showroom/money_note"}},
    ], children=[
        figure("WomanVisual", 0.0),
        figure("WomanVisualOnSegway", CHAR_ON_SEGWAY, active=False),
        obj("MoneySpawnPoint", (0, 1.4, 0.2)),
        obj("RidingParticle", (0, 0.3, 0), (-90, 0, 0), components=[
            {"type": "ParticleSystem", "loop": False, "duration": 0.8, "playOnAwake": False, "startColor": "#74c0fc",
             "startLifetime": 0.7, "startSpeed": 4.0, "startSize": 0.2, "emissionRate": 0.0, "burstCount": 40,
             "maxParticles": 60}]),
    ])


def segway():
    """The parked segway: its deck lies along its local x, so that riding
    (turned 90 degrees under the character) it points where she walks."""
    wheel = (0.5, 0.08, 0.5)
    return [
        part("SegwayStand", "cylinder", M["stand"], (SEGWAY[0], 0.03, SEGWAY[2]), (2.2, 0.03, 2.2)),
        obj("Segway", (SEGWAY[0], 0.06, SEGWAY[2]), (0, 90, 0),
            components=[{"type": "SphereCollider", "center": [0.0, 0.5, 0.0], "radius": 1.2}], children=[
            part("Deck", "box", M["segway"], (0, 0.16, 0), (0.36, 0.08, 0.62)),
            part("WheelL", "cylinder", M["tyre"], (0, 0.25, -0.38), wheel, rotation=(90, 0, 0)),
            part("WheelR", "cylinder", M["tyre"], (0, 0.25, 0.38), wheel, rotation=(90, 0, 0)),
            part("Column", "box", M["segway"], (-0.16, 0.7, 0), (0.06, 1.0, 0.06)),
            part("Bar", "box", M["segway"], (-0.16, 1.2, 0), (0.06, 0.06, 0.56)),
        ]),
    ]


def segway_offer():
    """The segway's ring: it sits in the video-ring group; the character
    hides it while riding."""
    return obj("SegwayOffer", (SEGWAY[0], 0.02, SEGWAY[2]), components=[
        {"type": "SphereCollider", "radius": 1.4},
        {"type": "UnlockableSegway", "charMovement": ref("ShowroomCharacter"), "fillTime": RING_FILL_TIME,
         "interactionCollider": ref(RINGS_DJ + "/SegwayOffer"), "unlockButton": ref("HallButtons/SegwayButton"),
         "unlockWithFill": True}], children=[
        part("Ring", "cylinder", M["offer"], (0, 0, 0), (2.8, 0.01, 2.8)),
        obj("Label", (0, 2.2, 0), components=[
            {"type": "Text", "text": "骑行", "fontSize": 120, "color": "#1c7ed6", "raycastTarget": False}]),
        video_badge(3.0),
    ])


def hall_buttons():
    """The free unlock buttons of the rings in button mode, on a screen
    canvas of the hall; each shows while the character stands in its ring."""
    return obj("HallButtons", components=[
        {"type": "Canvas", "sortOrder": 5, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
        children=[screen_button(f[0] + "Button", "免费解锁") for f in FURNITURE] +
        [screen_button("SegwayButton", "免费骑行")])


def room():
    depth = Z_MAX - Z_MIN
    mid = (Z_MIN + Z_MAX) / 2
    return obj("Room", children=[
        part("Floor", "box", M["floor"], (0, -0.1, mid), (2 * HALF_WIDTH, 0.2, depth)),
        # The doorway in the south wall, where the exit area lies.
        part("Doorway", "box", M["floor"], (0, -0.1, Z_MIN - 2.5), (10, 0.2, 5)),
        part("ExitMat", "box", M["exit"], (0, 0.01, EXIT_Z), (8, 0.02, 2.4)),
        obj("ExitArea", (0, 1.0, EXIT_Z), tag="ShowroomEscape",
            components=[{"type": "BoxCollider", "isTrigger": True, "size": [10.0, 2.0, 2.0]}]),
        obj("ExitText", (0, 2.6, EXIT_Z + 0.6), components=[
            {"type": "Text", "text": "出口", "fontSize": 150, "color": "#2f9e44", "raycastTarget": False}]),
        part("WallWest", "box", M["wall"], (-HALF_WIDTH - 0.25, 3, mid), (0.5, 6, depth)),
        part("WallEast", "box", M["wall"], (HALF_WIDTH + 0.25, 3, mid), (0.5, 6, depth)),
        part("WallNorth", "box", M["wall"], (0, 3, Z_MAX + 0.25), (2 * HALF_WIDTH + 1, 6, 0.5)),
        part("WallSouthWest", "box", M["wall"], (-HALF_WIDTH / 2 - 3, 3, Z_MIN - 0.25), (HALF_WIDTH - 6, 6, 0.5)),
        part("WallSouthEast", "box", M["wall"], (HALF_WIDTH / 2 + 3, 3, Z_MIN - 0.25), (HALF_WIDTH - 6, 6, 0.5)),
        obj("Light", (0, 12, mid), (60, 20, 0), components=[{"type": "Light", "lightType": "directional",
                                                              "color": "#fff8e7", "intensity": 1.0}]),
    ])


def hall():
    slots = [slot(n, p, y, lvl) for n, p, y, lvl in FRONT + BACK]
    rewarded, item_rings = [], []
    for r in REWARDED:
        o, ring = reward_slot(*r)
        rewarded.append(o)
        if ring:
            item_rings.append(ring)
    specials = []
    for sp in SPECIAL:
        o, ring = special_slot(*sp)
        specials.append(o)
        item_rings.append(ring)
    pieces, dj_rings = [], []
    for f in FURNITURE:
        piece, ring = furniture(*f)
        pieces.append(piece)
        dj_rings.append(ring)
    dj_rings.append(segway_offer())
    video_rings = obj("VideoRings", components=[
        {"type": "UpdateAdShow", "Segway_FunitureAd": ref(RINGS_DJ), "Car_CarSpaceAd": ref(RINGS_ITEM)}], children=[
        obj(RINGS_DJ.split("/")[1], children=dj_rings),
        obj(RINGS_ITEM.split("/")[1], children=item_rings),
    ])
    order = [n for n, _, _, _ in FRONT + BACK] + [r[0] for r in REWARDED]
    assert all(o.get("tag") == "Podium" for o in slots + rewarded)
    controller = {
        "type": "ShowroomController",
        "showroomCamera": ref("ShowroomCamera"),
        "showroomCarPrefabs": [{"asset": "templates/cars/showroom_car_%02d" % i} for i in range(CAR_COUNT)],
        # Paint colours 0-5 and premium coatings 6-9 (gold, chrome, carbon, rainbow).
        "colorList": ["#e53935", "#1e88e5", "#43a047", "#fdd835", "#8e24aa", "#fafafa"],
        "coatingList": ["coating_gold_metal", "coating_chrome_metal", "coating_carbon_checker", "coating_rainbow"],
        "coatingSpriteList": ["coating_gold", "coating_chrome", "coating_carbon", "coating_rainbow"],
        "coatingParticleColors": ["#ffc107", "#cfd8dc", "#37474f", "#ff4081"],
        "showroomItems": [ref(n) for n in order],
        "areaBlockerList": [ref("BackHallBlocker")],
        "sectionOneRewardedShowrooms": [ref(r[0]) for r in REWARDED],
    }
    # The slots come first among the children: the first slot in scene order
    # is the first one filled.
    # The special slots stay off the roster's list: only their own videos fill them.
    children = slots[:len(FRONT)] + rewarded + slots[len(FRONT):] + specials + pieces + [
        blocker(),
        room(),
    ] + [display_car(*d) for d in DISPLAY] + [
        character(),
    ] + segway() + [video_rings, hall_buttons()] + [
        obj("ShowroomCamera", (0, 6, -12), (20, 0, 0), active=False, components=[
            {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.3, "farClipPlane": 300, "depth": 2}]),
        # The walk camera: above and behind the character, looking down the
        # hall, so the podiums ahead stay in view.
        obj("CharacterCamera", tuple(a + b for a, b in zip(SPAWN, FOLLOW_OFFSET)), (FOLLOW_PITCH, 0, 0),
            tag="MainCamera", active=False, components=[
            {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 300, "depth": 3},
            {"type": "CamFollower", "Target": ref("ShowroomCharacter"), "FollowSpeed": 8.0,
             "FollowOffset": list(FOLLOW_OFFSET)}]),
    ]
    surface = {"type": "NavMeshSurface", "floors": [ref("Room/Floor"), ref("Room/Doorway")],
               "cellSize": 0.25, "cellHeight": 0.1, "agentRadius": 0.45, "agentHeight": 1.8, "agentClimb": 0.3}
    return {"object": obj("Showroom", components=[surface, controller], children=children)}


def money_note():
    return {"object": obj("MoneyNote", components=[mesh("box", M["note"]), {"type": "Money"}],
                          scale=(0.5, 0.06, 0.26))}


def joystick():
    """The floating joystick of the walk, on the screen canvas: full-screen
    and invisible until a finger lands; its base and knob draw under every
    button."""
    def rect(anchor, size, position=(0, 0)):
        return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
                "anchoredPosition": list(position), "sizeDelta": list(size)}
    return {"object": obj("Joystick", active=False, components=[
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
         "sizeDelta": [0, 0]},
        {"type": "CanvasGroup", "alpha": 1.0},
        {"type": "FloatingJoystick", "background": ref("Base"), "handle": ref("Base/Knob"),
         "handleRange": JOYSTICK_RANGE},
    ], children=[
        obj("Base", active=False, components=[
            rect((0, 0), (2 * JOYSTICK_RANGE + 60, 2 * JOYSTICK_RANGE + 60)),
            {"type": "Image", "color": "#ffffff80", "sprite": "joystick_ring", "raycastTarget": False}],
            children=[obj("Knob", components=[
                rect((0.5, 0.5), (150, 150)),
                {"type": "Image", "color": "#ffffffd0", "sprite": "joystick_knob", "raycastTarget": False}])]),
    ])}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="the assets folder to write under")
    ap.add_argument("--no-materials", action="store_true", help="do not touch materials.json")
    args = ap.parse_args()
    write(args.assets, "templates/showroom/hall.json",
          "Generated by tools/gen_hall.py (do not edit by hand): the showroom hall with its roster controller, "
          "13 podium slots (6 open, 4 opening with levels behind the back-hall barrier, 3 reward podiums), "
          "2 special-car slots, 4 pieces of furniture, the video rings, "
          "the display cars, the walking character and the close-up camera. The main scene places it away from "
          "the roads.", hall())
    write(args.assets, "templates/showroom/money_note.json",
          "Generated by tools/gen_hall.py (do not edit by hand): one flying note of the spend areas.", money_note())
    write(args.assets, "templates/ui/showroom_joystick.json",
          "Generated by tools/gen_hall.py (do not edit by hand): the floating joystick of the showroom walk.",
          joystick())
    if not args.no_materials:
        write_materials(args.assets, "hall_", MATERIALS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
