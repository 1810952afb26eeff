#!/usr/bin/env python3
"""Writes the revealable cars of Showroom Rush and the level end's gift box:

    assets/templates/cars/car_00.json ... car_29.json   one per car model index
    assets/templates/level_end/gift_box.json             the box the car is unveiled from
    assets/templates/cars/showroom_car_00.json ... 29    the same cars standing in the showroom hall
    assets/templates/cars/held_00.json ... held_25.json  cars 0-25 small, as the runner's hands hold them
    assets/materials.json                                the cars' materials ("car_" entries)

    python3 tools/gen_cars.py                   regenerate everything
    python3 tools/gen_cars.py --no-materials    leave assets/materials.json alone
    python3 tools/gen_cars.py --assets DIR      write under another assets folder
    python3 tools/gen_cars.py --list            also print one line per car

Car model index i is the car of the avatar's i-th worth band, so the list
climbs from a small city hatch (index 0, most owned) to the racing car at
index 29 ("F1 Master", the rarest, which never flashes its lights). Each car
is built from primitive meshes after one body style (hatch, sedan, wagon,
pickup, SUV, coupe, muscle, roadster, limousine, supercar, hypercar, racer)
whose proportions are jittered per car from a fixed seed, with its own paint,
rim colour and rim pattern, so the 30 look different at a glance.

Every car carries what the reveal animates: a body root that turns and drives
off, a driver door on a hinge with its open pose, a seat that slides into
place, the point in the cabin where the hands-and-camera rig locks in, a short
ride path from outside the door to that point whose triggers open the door
and lock the rig in, two tyre pivots (the rear and the front axle, so all four
wheels spin), indicator lenses with glow halos and point lights, and the
tyre smoke. Standard library only; a run writes the same files byte for byte.

The showroom variant of each car has the same body without the ride (no path,
seat target or smoke) and with what the hall needs: a ShowroomCarEntity with
the model's base price, the stock rims and one rim set per catalogue rim, one
spoiler per catalogue spoiler (gift spoilers included), the glass renderers the
window tint colours, and a camera mark for the close view of the front rim.
The racing car takes no parts. The parts come from the tables of gen_parts.py,
which also writes their catalogue, so part numbers and part objects agree.
"""
import copy
import argparse
import json
import math
import os
import random
import sys

from scene_json import mesh, obj, r3, write, write_materials
from gen_parts import RIM_ITEMS, SPOILER_ITEMS  # noqa: F401  (the parts every showroom car carries)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = 20261223
CAR_COUNT = 30
RACER_INDEX = 29

# The rig's layout (the avatar template): the runner camera's end pose and the
# held model sit at these offsets from the rig's origin.
RIG_CAMERA = (0.0, 0.55, -0.25)
RIG_WHEEL = (0.0, -0.12, 1.25)

# Indicator lens colours: dark amber, and lit.
BLINKER_DEFAULT = "#6b4a12"
BLINKER_LIT = "#ffb000"

# (display name, body style, paint, rim colour, rim pattern)
# Rim patterns: one bar across each rim (1) or two crossing bars (2).
CARS = [
    ("Pebble Hatch", "hatch", "#8fd14f", "silver", 1),
    ("City Bean", "hatch", "#ff8fab", "white", 1),
    ("Sparrow Sedan", "sedan", "#74c0fc", "silver", 2),
    ("Farmhand Pickup", "pickup", "#c0803f", "black", 2),
    ("Comet Wagon", "wagon", "#e9ecef", "silver", 1),
    ("Meadow Trek", "suv", "#2b8a3e", "black", 2),
    ("Breeze Coupe", "coupe", "#ffd43b", "black", 2),
    ("Metro Sedan", "sedan", "#495057", "silver", 2),
    ("Trail Ranger", "suv", "#e8590c", "black", 2),
    ("Vista Wagon", "wagon", "#1971c2", "white", 1),
    ("Bolt Roadster", "roadster", "#f03e3e", "silver", 2),
    ("Summit 4x4", "suv", "#f8f9fa", "gold", 2),
    ("Crown Saloon", "sedan", "#5f3dc4", "chrome", 2),
    ("Thunder Muscle", "muscle", "#fd7e14", "black", 2),
    ("Harbor Pickup", "pickup", "#0b7285", "chrome", 1),
    ("Aurora GT", "coupe", "#15aabf", "chrome", 2),
    ("Falcon Roadster", "roadster", "#212529", "gold", 1),
    ("Titan Limousine", "limo", "#101113", "chrome", 2),
    ("Blaze Muscle", "muscle", "#c92a2a", "white", 2),
    ("Nimbus Coupe", "coupe", "#a5d8ff", "silver", 1),
    ("Regent Limousine", "limo", "#f1f3f5", "gold", 2),
    ("Viper Spyder", "roadster", "#37b24d", "black", 1),
    ("Onyx Super", "super", "#343a40", "gold", 2),
    ("Tempest S", "super", "#1c7ed6", "black", 2),
    ("Phantom GT", "coupe", "#862e9c", "chrome", 2),
    ("Stratos Hyper", "hyper", "#fab005", "black", 1),
    ("Eclipse R", "super", "#e64980", "silver", 2),
    ("Apex Hyper", "hyper", "#f76707", "black", 2),
    ("Zenith X", "hyper", "#ced4da", "gold", 2),
    ("F1 Master", "racer", "#e03131", "white", 2),
]

# The showroom price of each car model: the lower end of the worth band that
# reveals it (the first model's band starts at nothing, so it is priced at
# half the second's).
CAR_PRICES = [3000, 6000, 10000, 13500, 20000, 30000, 33000, 50000, 55000, 60000, 70000, 75000, 80000, 90000,
              100000, 120000, 130000, 150000, 175000, 250000, 290000, 310000, 350000, 370000, 450000, 500000,
              550000, 580000, 650000, 1000000]

# The part tables (rims, spoilers, window tints) live in gen_parts.py.

RIMS = {"silver": "#c9ced6", "white": "#f8f9fa", "black": "#2b2f33", "gold": "#e0b13a", "chrome": "#e8eef5"}

# Body styles: length, width, ground clearance, lower body height, cabin
# height, cabin length share, cabin centre offset (share of the length,
# forward positive), wheel radius, tyre width, and extras.
STYLES = {
    "hatch":    dict(L=3.7, W=1.70, c=0.18, h1=0.62, h2=0.62, lc=0.58, zc=-0.10, r=0.31, tw=0.22),
    "sedan":    dict(L=4.5, W=1.80, c=0.17, h1=0.60, h2=0.52, lc=0.45, zc=-0.04, r=0.32, tw=0.23),
    "wagon":    dict(L=4.7, W=1.82, c=0.18, h1=0.60, h2=0.56, lc=0.60, zc=-0.13, r=0.32, tw=0.23),
    "pickup":   dict(L=5.2, W=1.95, c=0.34, h1=0.72, h2=0.62, lc=0.30, zc=0.12, r=0.40, tw=0.30, bed=True),
    "suv":      dict(L=4.7, W=1.95, c=0.32, h1=0.76, h2=0.66, lc=0.58, zc=-0.08, r=0.40, tw=0.30, rack=True),
    "coupe":    dict(L=4.4, W=1.85, c=0.14, h1=0.54, h2=0.44, lc=0.38, zc=-0.08, r=0.33, tw=0.25, wing=False),
    "muscle":   dict(L=4.8, W=1.92, c=0.15, h1=0.60, h2=0.44, lc=0.36, zc=-0.10, r=0.35, tw=0.30, scoop=True,
                     stripe=True, wing=True),
    "roadster": dict(L=4.0, W=1.78, c=0.13, h1=0.52, h2=0.30, lc=0.30, zc=-0.12, r=0.32, tw=0.25, open=True),
    "limo":     dict(L=6.0, W=1.90, c=0.17, h1=0.62, h2=0.52, lc=0.58, zc=-0.05, r=0.33, tw=0.24),
    "super":    dict(L=4.5, W=2.00, c=0.11, h1=0.48, h2=0.38, lc=0.34, zc=-0.02, r=0.34, tw=0.30, wing=True,
                     scissor=True),
    "hyper":    dict(L=4.7, W=2.04, c=0.10, h1=0.44, h2=0.36, lc=0.30, zc=-0.04, r=0.35, tw=0.32, wing=True,
                     scissor=True, fins=True),
    "racer":    dict(L=5.2, W=1.00, c=0.10, h1=0.36, h2=0.30, lc=0.22, zc=-0.06, r=0.36, tw=0.40, racer=True),
}

# ---------------------------------------------------------------------------
# Building blocks
# ---------------------------------------------------------------------------


def part(name, kind, material, position, scale, rotation=None, children=None):
    return obj(name, position, rotation, scale, [mesh(kind, material)], children)


def ref(path):
    return {"ref": path}


def op(path, name, component):
    return {"ref": path, "op": name, "component": component}


def particles(color, rate=0.0, burst=0, lifetime=0.8, speed=3.0, size=0.3, loop=False, duration=1.0,
              play_on_awake=False, maximum=200):
    return {"type": "ParticleSystem", "loop": loop, "duration": duration, "playOnAwake": play_on_awake,
            "startColor": color, "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
            "emissionRate": rate, "burstCount": burst, "maxParticles": maximum}


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a]


MATERIALS = {}


def material(name, color, shader="standard", gloss=None, emission=None, texture=None):
    full = "car_" + name
    m = {"name": full, "shader": shader, "color": r3(color)}
    if texture:
        m["texture"] = texture
    if gloss is not None:
        m["floats"] = {"_Glossiness": gloss}
    if emission is not None:
        m["colors"] = {"_EmissionColor": r3(emission)}
    MATERIALS[full] = m
    return full


def shared_materials():
    return {
        "glass": material("glass", hexc("#9fc9e8", 0.55), shader="transparent", gloss=0.95),
        "tyre": material("tyre", hexc("#1e2124"), gloss=0.1),
        "trim": material("trim", hexc("#2b2f33"), gloss=0.3),
        "chrome": material("chrome", hexc("#e8eef5"), gloss=0.95),
        "seat": material("seat", hexc("#3d2b22"), gloss=0.2),
        "interior": material("interior", hexc("#25262b"), gloss=0.15),
        "head": material("headlamp", hexc("#fff9db"), shader="unlit"),
        "tail": material("taillamp", hexc("#e03131"), emission=hexc("#5c0000")),
        "lens": material("indicator_lens", hexc(BLINKER_DEFAULT), gloss=0.8),
        "halo": material("indicator_halo", hexc("#ffc933", 0.45), shader="transparent"),
        "stripe": material("stripe", hexc("#f8f9fa"), gloss=0.6),
        "gift": material("gift_box", hexc("#e8384f"), gloss=0.35),
        "gift_inner": material("gift_box_inner", hexc("#fff0f3"), gloss=0.1),
        "ribbon": material("gift_ribbon", hexc("#ffd43b"), gloss=0.8),
    }


# ---------------------------------------------------------------------------
# One car
# ---------------------------------------------------------------------------


def jitter(rng, value, share):
    return value * (1.0 + rng.uniform(-share, share))


def look_rotation(frm, to):
    """Euler angles (pitch, yaw, 0) in degrees that look from one point to another."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0.0)


def owners_share(i, rng):
    """Share of players said to own model i, in percent: common cars first,
    falling about 17 % per model to a fraction of a percent for the racer."""
    base = 68.0 * math.exp(-0.19 * i)
    return round(base * rng.uniform(0.9, 1.1), 1 if base >= 1 else 2)


def axle(name, tyre_name, z, d, mats, rim_mat, bars):
    """An axle pivot whose local z runs across the car; the tyre object under
    it spins about z, carrying both wheels of the axle."""
    r, tw, half = d["r"], d["tw"], d["track"] / 2
    wheels = []
    # The pivot is turned so that its local z points to the car's left: a
    # negative turn about z (the way the tyre tweens go) then rolls the
    # wheels forward.
    for side, z_local in (("L", half), ("R", -half)):
        out = 1 if side == "L" else -1
        # One bar across the rim, or two crossing ones: the pattern that
        # shows the wheels turning.
        spoke_parts = []
        for k in range(bars):
            spoke_parts.append(part("Spoke%d" % k, "box", mats["chrome"] if rim_mat != mats["chrome"] else mats["trim"],
                                    (0, 0, out * (tw / 2 + 0.005)), (2 * r * 0.58, 0.07 + 0.03 * (2 - bars), 0.02),
                                    rotation=(0, 0, 90.0 * k + 15.0 * (bars - 1))))
        wheels.append(obj("Wheel" + side, (0, 0, z_local), children=[
            part("Tyre", "cylinder", mats["tyre"], (0, 0, 0), (2 * r, tw / 2, 2 * r), rotation=(90, 0, 0)),
            part("Rim", "cylinder", rim_mat, (0, 0, out * 0.01), (2 * r * 0.64, tw / 2, 2 * r * 0.64),
                 rotation=(90, 0, 0)),
        ] + spoke_parts))
    return obj(name, (0, r, z), (0, -90, 0), children=[obj(tyre_name, (0, 0, 0), (0, 0, 0), children=wheels)])


def build_car(i, rng, mats):
    name, style, paint_hex, rim_name, bars = CARS[i]
    s = STYLES[style]
    d = {k: (jitter(rng, v, 0.05) if isinstance(v, float) and k in ("L", "W", "h1", "h2") else v)
         for k, v in s.items()}
    L, W, c, h1, h2, lc, r = d["L"], d["W"], d["c"], d["h1"], d["h2"], d["lc"], d["r"]
    racer = d.get("racer", False)
    d["track"] = W + (0.55 if racer else -0.02)
    paint = material("%02d_paint" % i, hexc(paint_hex), gloss=round(0.55 + 0.012 * i, 3))
    rim = material("rim_" + rim_name, hexc(RIMS[rim_name]), gloss=0.85)
    top = c + h1
    zc = d["zc"] * L
    cab_len = L * lc
    cab_front = zc + cab_len / 2

    body = []
    paintables = []

    def paint_part(pname, kind, position, scale, rotation=None):
        body.append(part(pname, kind, paint, position, scale, rotation))
        paintables.append("Body/" + pname)

    # The body: a lower block, the greenhouse and the glass band around it.
    if racer:
        paint_part("Monocoque", "box", (0, c + h1 / 2, -0.1), (W * 0.8, h1, L * 0.62))
        paint_part("Nose", "box", (0, c + h1 * 0.35, L * 0.36), (W * 0.42, h1 * 0.55, L * 0.3), rotation=(4, 0, 0))
        paint_part("SidepodL", "box", (-W * 0.62, c + h1 * 0.42, -0.35), (0.42, h1 * 0.8, L * 0.3))
        paint_part("SidepodR", "box", (W * 0.62, c + h1 * 0.42, -0.35), (0.42, h1 * 0.8, L * 0.3))
        paint_part("EngineCover", "box", (0, top + 0.12, -L * 0.22), (W * 0.5, 0.34, L * 0.3), rotation=(-6, 0, 0))
        body.append(part("FrontWing", "box", mats["trim"], (0, c + 0.04, L / 2 - 0.1), (d["track"] + 0.3, 0.06, 0.42)))
        paint_part("FrontWingFlap", "box", (0, c + 0.14, L / 2 - 0.22), (d["track"] + 0.2, 0.05, 0.2), rotation=(-12, 0, 0))
        body.append(part("RearWing", "box", mats["trim"], (0, top + 0.62, -L / 2 + 0.15), (d["track"] * 0.7, 0.08, 0.45)))
        body.append(part("RearWingPlateL", "box", paint, (-d["track"] * 0.35, top + 0.4, -L / 2 + 0.15), (0.05, 0.5, 0.5)))
        body.append(part("RearWingPlateR", "box", paint, (d["track"] * 0.35, top + 0.4, -L / 2 + 0.15), (0.05, 0.5, 0.5)))
        body.append(part("Stripe", "box", mats["stripe"], (0, top + 0.005, 0.55), (0.22, 0.02, L * 0.45)))
        body.append(part("Cockpit", "box", mats["interior"], (0, top - 0.05, cab_front - cab_len / 2),
                         (W * 0.55, 0.12, cab_len)))
    else:
        paint_part("Chassis", "box", (0, c + h1 / 2, 0), (W, h1, L))
        hood_len = L / 2 - cab_front
        paint_part("Hood", "box", (0, top + 0.02, cab_front + hood_len / 2), (W * 0.96, 0.06, hood_len * 0.96),
                   rotation=(3 if style in ("super", "hyper", "coupe", "roadster") else 1, 0, 0))
        if d.get("open"):
            body.append(part("Windscreen", "box", mats["glass"], (0, top + h2 * 0.5, cab_front),
                             (W * 0.86, h2, 0.06), rotation=(-28, 0, 0)))
            body.append(part("Cockpit", "box", mats["interior"], (0, top - 0.02, zc), (W * 0.8, 0.06, cab_len)))
            body.append(part("RollHoopL", "capsule", mats["chrome"], (-W * 0.2, top + 0.18, zc - cab_len * 0.45),
                             (0.12, 0.2, 0.12)))
            body.append(part("RollHoopR", "capsule", mats["chrome"], (W * 0.2, top + 0.18, zc - cab_len * 0.45),
                             (0.12, 0.2, 0.12)))
        else:
            paint_part("Roof", "box", (0, top + h2 * 0.86, zc), (W * 0.84, h2 * 0.28, cab_len * 0.86))
            body.append(part("Glass", "box", mats["glass"], (0, top + h2 * 0.38, zc), (W * 0.86, h2 * 0.76, cab_len)))
            paint_part("PillarRearL", "box", (-W * 0.42, top + h2 * 0.45, zc - cab_len * 0.44),
                       (0.06, h2 * 0.9, cab_len * 0.12))
            paint_part("PillarRearR", "box", (W * 0.42, top + h2 * 0.45, zc - cab_len * 0.44),
                       (0.06, h2 * 0.9, cab_len * 0.12))
        body.append(part("BumperFront", "box", mats["trim"], (0, c + 0.1, L / 2 + 0.04), (W * 1.01, 0.2, 0.12)))
        body.append(part("BumperRear", "box", mats["trim"], (0, c + 0.1, -L / 2 - 0.04), (W * 1.01, 0.2, 0.12)))
        body.append(part("Grille", "box", mats["trim"] if rim_name != "chrome" else mats["chrome"],
                         (0, c + h1 * 0.5, L / 2 + 0.01), (W * 0.42, h1 * 0.32, 0.04)))
        for side, x in (("L", -1), ("R", 1)):
            body.append(part("Headlamp" + side, "box", mats["head"], (x * W * 0.33, c + h1 * 0.68, L / 2 + 0.01),
                             (W * 0.2, h1 * 0.16, 0.05)))
            body.append(part("Taillamp" + side, "box", mats["tail"], (x * W * 0.36, c + h1 * 0.7, -L / 2 - 0.01),
                             (W * 0.18, h1 * 0.18, 0.05)))
        if d.get("bed"):
            bed_len = L / 2 + (cab_front - cab_len) - 0.05
            bed_z = -L / 2 + bed_len / 2
            body.append(part("BedFloor", "box", mats["trim"], (0, top + 0.01, bed_z), (W * 0.9, 0.04, bed_len)))
            paint_part("BedWallL", "box", (-W / 2 + 0.04, top + 0.22, bed_z), (0.08, 0.44, bed_len))
            paint_part("BedWallR", "box", (W / 2 - 0.04, top + 0.22, bed_z), (0.08, 0.44, bed_len))
            paint_part("Tailgate", "box", (0, top + 0.22, -L / 2 + 0.04), (W * 0.92, 0.44, 0.08))
        if d.get("rack"):
            for k, z in enumerate((zc - cab_len * 0.3, zc + cab_len * 0.3)):
                body.append(part("RackBar%d" % k, "box", mats["trim"], (0, top + h2 + 0.06, z), (W * 0.86, 0.05, 0.06)))
            body.append(part("SpareWheel", "cylinder", mats["tyre"], (0, c + h1 * 0.6, -L / 2 - 0.16),
                             (2 * r * 0.9, 0.1, 2 * r * 0.9), rotation=(90, 0, 0)))
        if d.get("scoop"):
            paint_part("Scoop", "box", (0, top + 0.12, cab_front + (L / 2 - cab_front) * 0.45), (W * 0.3, 0.16, 0.7))
        if d.get("stripe"):
            body.append(part("StripeHood", "box", mats["stripe"], (0, top + 0.06, cab_front + (L / 2 - cab_front) / 2),
                             (0.3, 0.02, L / 2 - cab_front)))
            body.append(part("StripeRoof", "box", mats["stripe"], (0, top + h2 + 0.005, zc), (0.3, 0.02, cab_len * 0.86)))
        if d.get("wing"):
            wing_y = top + (0.32 if style == "muscle" else 0.4)
            body.append(part("WingPostL", "box", mats["trim"], (-W * 0.3, (top + wing_y) / 2, -L / 2 + 0.25),
                             (0.06, wing_y - top, 0.12)))
            body.append(part("WingPostR", "box", mats["trim"], (W * 0.3, (top + wing_y) / 2, -L / 2 + 0.25),
                             (0.06, wing_y - top, 0.12)))
            paint_part("Wing", "box", (0, wing_y, -L / 2 + 0.25), (W * 0.92, 0.06, 0.36), rotation=(-8, 0, 0))
        if d.get("fins"):
            paint_part("FinL", "box", (-W * 0.25, top + 0.2, -L * 0.3), (0.05, 0.34, L * 0.3), rotation=(0, 0, -4))
            paint_part("FinR", "box", (W * 0.25, top + 0.2, -L * 0.3), (0.05, 0.34, L * 0.3), rotation=(0, 0, 4))
        if style == "limo":
            body.append(part("ChromeLine", "box", mats["chrome"], (0, top - 0.06, 0), (W * 1.005, 0.04, L * 0.9)))

    # Wheels: the rear axle is tyre1, the front axle tyre2.
    wheelbase = L * (0.62 if racer else 0.6)
    body.append(axle("RearAxle", "Tyre1", -wheelbase / 2, d, mats, rim, bars))
    body.append(axle("FrontAxle", "Tyre2", wheelbase / 2, d, mats, rim, bars))

    # The driver's place: the eye sits in the cabin, the rig so that the held
    # model comes to the front of the cabin.
    xd = -W * (0.0 if racer else 0.22)
    eye_y = top + (0.34 if racer else h2 * 0.5)
    rig_z = cab_front - RIG_WHEEL[2] + (0.35 if racer else 0.1)
    rig = (xd, eye_y - RIG_CAMERA[1], rig_z)
    eye_z = rig_z + RIG_CAMERA[2]
    body.append(obj("WheelTarget", rig, (0, 0, 0)))
    # Where the reveal is watched from: outside, ahead of the driver's side,
    # far enough back that the whole car, the opening box and the hands
    # flying in through the door fit the portrait view.
    view = (-1.8 * L, 0.85 * L, 1.0 * L + 3.0)
    body.append(obj("RevealView", view, look_rotation(view, (0, c + h1 * 0.8, -0.15 * L))))
    body.append(obj("LookAt", (0, eye_y, L / 2 + 3.0)))

    # The seat slides forward into place from 0.45 behind.
    seat_last = (xd, c + 0.12, eye_z - 0.1)
    seat_start = (xd, c + 0.12, eye_z - 0.55)
    body.append(obj("DriverSeat", seat_start, children=[
        part("Cushion", "box", mats["seat"], (0, 0.08, 0), (0.5, 0.16, 0.52)),
        part("Back", "box", mats["seat"], (0, 0.42, -0.26), (0.5, 0.62, 0.12), rotation=(-12, 0, 0)),
        part("Headrest", "box", mats["seat"], (0, 0.82, -0.31), (0.28, 0.18, 0.1), rotation=(-12, 0, 0)),
    ]))

    # The driver's door: a hinge at the front of the cabin on the left side,
    # the panel reaching back from it. Supercars lift theirs (about x).
    door_len = min(1.25, cab_len * 0.85) if not racer else 0.9
    if racer:
        hinge = (0, top + 0.05, cab_front + 0.1)
        door_children = [part("Halo", "box", mats["trim"], (0, 0.18, -door_len / 2), (0.7, 0.06, door_len)),
                         part("HaloPost", "box", mats["trim"], (0, 0.09, -0.05), (0.08, 0.18, 0.08))]
        open_rot = (70.0, 0.0, 0.0)
    else:
        hinge = (-W / 2 - 0.02, c + 0.04, cab_front)
        door_children = [part("Panel", "box", paint, (-0.03, h1 * 0.48, -door_len / 2), (0.07, h1 * 0.9, door_len)),
                         part("Handle", "box", mats["chrome"], (-0.07, h1 * 0.75, -door_len * 0.8),
                              (0.03, 0.04, 0.18))]
        if not d.get("open"):
            door_children.append(part("Window", "box", mats["glass"], (-0.02, h1 + h2 * 0.36, -door_len * 0.52),
                                      (0.05, h2 * 0.66, door_len * 0.9)))
        open_rot = (72.0, 0.0, 0.0) if d.get("scissor") else (0.0, round(jitter(rng, 66.0, 0.06), 1), 0.0)
    body.append(obj("DriverDoor", hinge, (0, 0, 0), children=door_children))
    if not racer:
        paintables.append("Body/DriverDoor/Panel")

    # The ride: from beside the car, behind and out to the left, in through
    # the door opening to the wheel target. The door opens at once, the
    # lock-in fires before the end.
    side = -W / 2
    pts = [(side - 4.2, rig[1] + 0.9, rig_z - 3.2), (side - 2.6, rig[1] + 0.5, rig_z - 1.4),
           (side - 1.0, rig[1] + 0.15, rig_z - 0.3), (side + 0.1, rig[1], rig_z), rig]
    if racer:  # drops in from above the cockpit
        pts = [(-3.6, rig[1] + 2.2, rig_z - 3.4), (-2.0, rig[1] + 1.6, rig_z - 1.6),
               (-0.6, rig[1] + 0.8, rig_z - 0.5), (0, rig[1] + 0.2, rig_z), rig]
    polyline = sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))
    ride = obj("RidePath", (0, 0, 0), children=[obj("Start", pts[0], look_rotation(pts[0], pts[1]))],
               components=[{"type": "PathCreator", "points": [r3(p) for p in pts]}])
    body.append(ride)
    triggers = [{"distance": 0.05, "action": op(".", "CarDoorOpen", "Car")},
                {"distance": round(polyline * 0.88, 3), "action": op(".", "LockWheelIn", "Car")}]

    # Indicators at the four corners: a lens, a halo and a point light each.
    lenses, halos, lights, lamp_objs = [], [], [], []
    for tag, x, z in (("FL", -1, 1), ("FR", 1, 1), ("RL", -1, -1), ("RR", 1, -1)):
        if racer:
            pos = (x * W * 0.42, c + h1 * 0.5, z * L * 0.16 - 0.35)
            if z < 0:  # the racer's rain lights sit at the back of the engine cover
                pos = (x * 0.12, top + 0.3, -L / 2 + 0.12)
        else:
            pos = (x * (W / 2 - 0.06), c + h1 * 0.68, z * (L / 2 + 0.02))
        lamp_objs.append(obj("Indicator" + tag, pos, components=[mesh("box", mats["lens"])], scale=(0.16, 0.1, 0.06), children=[
            part("Halo", "sphere", mats["halo"], (0, 0, z * 0.6), (1.5, 2.4, 4.0)),
            obj("Glow", (0, 0, z * 4.0), components=[{"type": "Light", "lightType": "point", "color": BLINKER_LIT,
                                                      "intensity": 1.6, "range": 3.0}]),
        ]))
        lenses.append("Body/Lamps/Indicator%s" % tag)
        halos.append("Body/Lamps/Indicator%s/Halo" % tag)
        lights.append("Body/Lamps/Indicator%s/Glow" % tag)
    body.append(obj("Lamps", children=lamp_objs))

    body.append(obj("WheelSmoke", (0, 0.25, -wheelbase / 2 - 0.2), components=[
        particles("#d9dde2", rate=45, lifetime=1.4, speed=1.6, size=0.9, loop=True, duration=2.0, maximum=160)]))

    car = {
        "type": "Car",
        "carName": name,
        "percentage": owners_share(i, rng),
        "carParent": ref("Body"),
        "driverDoor": ref("Body/DriverDoor"),
        "driverSeat": ref("Body/DriverSeat"),
        "doorRotateAngle": abs(open_rot[0]) + abs(open_rot[1]),
        "seatLastPosition": r3(seat_last),
        "wheelTargetTransform": ref("Body/WheelTarget"),
        "revealView": ref("Body/RevealView"),
        "lookAtTransform": ref("Body/LookAt"),
        "splineComputer": ref("Body/RidePath"),
        "initialSplinePoint": ref("Body/RidePath/Start"),
        "targetDoorRotation": r3(open_rot),
        "paintables": [ref(p) for p in paintables],
        "tyre1": ref("Body/RearAxle/Tyre1"),
        "tyre2": ref("Body/FrontAxle/Tyre2"),
        "wheelSmoke": ref("Body/WheelSmoke"),
        "blinkerFarRenderers": [ref(p) for p in lenses],
        "blinkerSemiSpheres": [ref(p) for p in halos],
        "blinkerPointLights": [ref(p) for p in lights],
        "blinkerDefaultColor": BLINKER_DEFAULT,
        "blinkerLitColor": BLINKER_LIT,
    }
    # The ride path's triggers, bound to this car's operations.
    car["pathTriggers"] = triggers
    # Halos and point lights are dark until the car flashes on the podium.
    for lamp in lamp_objs:
        for child in lamp["children"]:
            child["active"] = False
    root = obj("Car%02d" % i, (0, 0, 0), (0, 0, 0), None, [car],
               [obj("Body", (0, 0, 0), (0, 0, 0), children=body)])
    info = {"index": i, "name": name, "style": style, "length": round(L, 2), "path": round(polyline, 2)}
    geometry = dict(d, L=L, top=top, wheelbase=wheelbase, racer=racer)
    showroom = showroom_car(i, geometry, body, paintables, lenses, halos, lights, mats, rim, bars)
    held = held_car(i, body, geometry) if i < HELD_COUNT else None
    return {"object": root}, info, {"object": showroom}, held


# ---------------------------------------------------------------------------
# The held variant: the small model the runner's hands carry
# ---------------------------------------------------------------------------

HELD_COUNT = 26         # the avatar's worth bands: car i is the model of band i
HELD_LENGTH = 1.35      # the held model's length between the hands
HELD_MAX_WIDTH = 0.8    # ... and at most this wide, so the hands close on it
# Parts a held model leaves out: the ride and the reveal's lamps, and details
# too small to see at arm's length.
HELD_SKIP = ("RidePath", "WheelTarget", "LookAt", "WheelSmoke", "DriverSeat", "Lamps", "Handle", "Grille",
             "RevealView")


def held_parts(node):
    """A copy of a body part for the held model: meshes only, without the
    components and children a model in the hands has no use for."""
    out = {k: v for k, v in node.items() if k not in ("components", "children")}
    comps = [c for c in node.get("components", []) if c.get("type") == "MeshRenderer"]
    if comps:
        out["components"] = copy.deepcopy(comps)
    kids = [held_parts(c) for c in node.get("children", []) if c["name"] not in HELD_SKIP
            and not c["name"].startswith("Spoke")]
    if kids:
        out["children"] = kids
    return out


def held_car(i, body, geometry):
    """The held model of car i and where its roof lies, in the hands' units."""
    L, W = geometry["L"], geometry["track"] + 2 * geometry["tw"]
    k = min(HELD_LENGTH / L, HELD_MAX_WIDTH / max(W, 1e-3))
    parts = [held_parts(b) for b in body if b["name"] not in HELD_SKIP]
    # The model stands on the hands' grip line: wheels at the bottom.
    root = obj("Held%02d" % i, (0, 0, 0), None, None, None,
               [obj("Shape", (0, 0, 0), None, (round(k, 4),) * 3, None, parts)])
    roof = geometry["top"] + (0 if geometry.get("open") or geometry["racer"] else geometry["h2"])
    cab_len = geometry["L"] * geometry["lc"]
    info = {"roof": roof * k, "width": geometry["W"] * 0.8 * k, "cabin": cab_len * 0.8 * k,
            "cabin_z": geometry["zc"] * geometry["L"] * k}
    return {"object": root}, info


def held_geometry():
    """The roof of every held model, as gen_content.py places the coating
    wraps on them: the same cars as main() builds, from the same seed."""
    rng = random.Random(SEED)
    mats = shared_materials()
    out = []
    for i in range(CAR_COUNT):
        _, _, _, held = build_car(i, rng, mats)
        if held:
            out.append(held[1])
    return out


# ---------------------------------------------------------------------------
# The showroom variant
# ---------------------------------------------------------------------------

RIDE_ONLY = ("RearAxle", "FrontAxle", "RidePath", "WheelTarget", "LookAt", "WheelSmoke", "RevealView")
WHEELS = (("FL", -1, 1), ("FR", 1, 1), ("RL", -1, -1), ("RR", 1, -1))


def part_materials():
    rims = [material("sr_rim_" + n, hexc(c), gloss=0.9) for n, c, _, _ in RIM_ITEMS]
    spoilers = [material("sr_spoiler_" + n, hexc(c), gloss=0.7) for n, c, _, _, _, _ in SPOILER_ITEMS]
    return rims, spoilers


def rim_set(name, g, disc_mat, spoke_mat, spokes, active):
    """Rim discs on the outer faces of all four wheels."""
    half, r, tw, zb = g["track"] / 2, g["r"], g["tw"], g["wheelbase"] / 2
    wheels = []
    for tag, x, z in WHEELS:
        # The wheel object turns its local y (the disc's axis) to the side;
        # local +y points out of the car on the left, in on the right.
        out = 1 if x < 0 else -1
        kids = [part("Disc", "cylinder", disc_mat, (0, 0, 0), (2 * r * 0.64, 0.015, 2 * r * 0.64))]
        for k in range(spokes):
            kids.append(part("Spoke%d" % k, "box", spoke_mat, (0, out * 0.02, 0), (2 * r * 0.6, 0.02, 0.07),
                             rotation=(0, 180.0 * k / spokes + 20.0, 0)))
        wheels.append(obj("Wheel" + tag, (x * (half + tw / 2 + 0.005), r, z * zb), (0, 0, 90), children=kids))
    return obj(name, children=wheels, active=None if active else False)


def spoiler(k, g, mat, mats):
    _, _, height, chord, pitch, _ = SPOILER_ITEMS[k]
    W, L, top = g["W"], g["L"], g["top"]
    z = -L / 2 + chord / 2 + 0.08
    kids = [part("Blade", "box", mat, (0, height + 0.03, 0), (W * 0.9, 0.05, chord), rotation=(pitch, 0, 0))]
    if height > 0.08:
        for side, x in (("L", -1), ("R", 1)):
            kids.append(part("Post" + side, "box", mats["trim"], (x * W * 0.3, height / 2, 0), (0.06, height, 0.1)))
    return obj("Spoiler%d" % k, (0, top, z), children=kids, active=False)


def showroom_car(i, g, body, paintables, lenses, halos, lights, mats, stock_rim, bars):
    racer = g["racer"]
    half, r, tw, zb = g["track"] / 2, g["r"], g["tw"], g["wheelbase"] / 2
    parts = [copy.deepcopy(p) for p in body if p["name"] not in RIDE_ONLY]
    glasses = ["Body/" + p["name"] for p in parts if p.get("components", [{}])[0].get("material") == mats["glass"]]
    for p in parts:
        if p["name"] == "DriverDoor":
            glasses += ["Body/DriverDoor/" + c["name"] for c in p.get("children", [])
                        if c.get("components", [{}])[0].get("material") == mats["glass"]]
    # Static tyres; the rims are separate sets so that they can be swapped.
    tyres = [part("Tyre" + tag, "cylinder", mats["tyre"], (x * half, r, z * zb), (2 * r, tw / 2, 2 * r),
                  rotation=(0, 0, 90)) for tag, x, z in WHEELS]
    stock_spoke = mats["chrome"] if stock_rim != mats["chrome"] else mats["trim"]
    rim_sets = [rim_set("Stock", g, stock_rim, stock_spoke, bars, True)]
    spoilers = []
    rim_paths, spoiler_paths = [], []
    if not racer:
        rim_mats, spoiler_mats = part_materials()
        for k, (_, _, spokes, _) in enumerate(RIM_ITEMS):
            rim_sets.append(rim_set("Rim%d" % k, g, rim_mats[k], mats["trim"] if k != 2 else mats["chrome"], spokes,
                                    False))
            rim_paths.append("Body/Rims/Rim%d" % k)
        for k in range(len(SPOILER_ITEMS)):
            spoilers.append(spoiler(k, g, spoiler_mats[k], mats))
            spoiler_paths.append("Body/Spoilers/Spoiler%d" % k)
    parts += [obj("Wheels", children=tyres), obj("Rims", children=rim_sets)]
    if spoilers:
        parts.append(obj("Spoilers", children=spoilers))
    # The rim close-up looks at the front left wheel from ahead and beside it, aimed below the
    # wheel so that the wheel stands in the upper half of the screen, above the part panel.
    cam = (-(half + 3.0), r + 1.2, zb + 2.3)
    rim_camera = obj("RimCamera", cam, look_rotation(cam, (-half - tw / 2, r - 0.8, zb - 0.2)))
    entity = {
        "type": "ShowroomCarEntity",
        "carBody": ref("Body"),
        "rimCameraPosition": ref("RimCamera"),
        "paintables": [ref(p) for p in paintables],
        "carPrice": CAR_PRICES[i],
        "glasses": [ref(p) for p in glasses],
        "initialRim": ref("Body/Rims/Stock"),
        "rimList": [ref(p) for p in rim_paths],
        "spoilerList": [ref(p) for p in spoiler_paths],
        "blinkerFarRenderers": [ref(p) for p in lenses],
        "blinkerSemiSpheres": [ref(p) for p in halos],
        "blinkerPointLights": [ref(p) for p in lights],
        "blinkerDefaultColor": BLINKER_DEFAULT,
        "blinkerLitColor": BLINKER_LIT,
        "isF1Car": racer,
        "indexInList": i,
    }
    return obj("ShowroomCar%02d" % i, (0, 0, 0), (0, 0, 0), None, [entity, {"type": "ShowroomCarProperties"}],
               [obj("Body", (0, 0, 0), (0, 0, 0), children=parts), rim_camera])


# ---------------------------------------------------------------------------
# The gift box
# ---------------------------------------------------------------------------

BOX_SIZE = 6.4    # wide enough for the longest car
BOX_HEIGHT = 2.7


def gift_box(mats):
    S, H = BOX_SIZE, BOX_HEIGHT
    walls = []
    # Each wall hangs on a hinge along its bottom edge and falls outward.
    for name, pos, fall, scale in (("WallFront", (0, 0, S / 2), (90, 0, 0), (S, H, 0.1)),
                                   ("WallBack", (0, 0, -S / 2), (-90, 0, 0), (S, H, 0.1)),
                                   ("WallRight", (S / 2, 0, 0), (0, 0, -90), (0.1, H, S)),
                                   ("WallLeft", (-S / 2, 0, 0), (0, 0, 90), (0.1, H, S))):
        # A vertical ribbon band down the middle of the wall's outer face.
        ribbon = (0.5, H, 0.14) if scale[0] > 1 else (0.14, H, 0.5)
        walls.append((name, fall, obj(name, pos, (0, 0, 0), children=[
            part("Panel", "box", mats["gift"], (0, H / 2, 0), scale),
            part("Ribbon", "box", mats["ribbon"], (0, H / 2, 0), ribbon),
        ])))
    lid = obj("Lid", (0, H, 0), (0, 0, 0), children=[
        part("Top", "box", mats["gift"], (0, 0.12, 0), (S * 1.04, 0.24, S * 1.04)),
        part("RibbonX", "box", mats["ribbon"], (0, 0.13, 0), (S * 1.05, 0.26, 0.5)),
        part("RibbonZ", "box", mats["ribbon"], (0, 0.13, 0), (0.5, 0.26, S * 1.05)),
        part("BowL", "capsule", mats["ribbon"], (-0.45, 0.5, 0), (0.4, 0.4, 0.4), rotation=(0, 0, 60)),
        part("BowR", "capsule", mats["ribbon"], (0.45, 0.5, 0), (0.4, 0.4, 0.4), rotation=(0, 0, -60)),
        part("Knot", "sphere", mats["ribbon"], (0, 0.36, 0), (0.42, 0.42, 0.42)),
    ])
    floor = part("Floor", "box", mats["gift_inner"], (0, 0.02, 0), (S, 0.04, S))

    # The unboxing: the lid flies up and spins away, the walls fall open,
    # then every piece shrinks away so the car stands free on the podium.
    OPEN, FLY, GONE = 0.55, 0.9, 1.3
    tracks = [{"path": "Lid",
               "position": [{"time": 0, "value": [0, H, 0]}, {"time": 0.15, "value": [0, H + 0.4, 0]},
                            {"time": FLY, "value": [0.8, H + 4.5, -1.2]}],
               "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": FLY, "value": [-35, 120, 20]}],
               "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": FLY, "value": [1, 1, 1]},
                         {"time": GONE, "value": [0, 0, 0]}]}]
    for name, fall, _ in walls:
        tracks.append({"path": name,
                       "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.12, "value": [0, 0, 0]},
                                    {"time": OPEN, "value": list(fall)}],
                       "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": FLY, "value": [1, 1, 1]},
                                 {"time": GONE, "value": [0, 0, 0]}]})
    tracks.append({"path": "Floor", "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": FLY, "value": [1, 1, 1]},
                                              {"time": GONE, "value": [0, 0, 0]}]})
    gone_tracks = [{"path": p, "scale": [{"time": 0, "value": [0, 0, 0]}]}
                   for p in ["Lid", "Floor"] + [w[0] for w in walls]]
    animator = {"type": "Animator", "defaultState": "Closed",
                "states": [{"name": "Closed", "duration": 1, "loop": True},
                           {"name": "Open", "duration": GONE, "tracks": tracks},
                           {"name": "Gone", "duration": 1, "loop": True, "tracks": gone_tracks}],
                "transitions": [{"from": "Closed", "to": "Open", "trigger": "UnboxTrigger"},
                                {"from": "Open", "to": "Gone", "atEnd": True}]}

    balloon_colours = ["#ff6b6b", "#ffd43b", "#4dabf7", "#69db7c", "#da77f2"]
    # One system per balloon colour; playing the parent plays them all.
    def balloon(k):
        return particles(balloon_colours[k], burst=6, lifetime=4.0, speed=2.2 + 0.3 * k, size=0.7, duration=4.0,
                         maximum=12)
    balloons = obj("Balloons", (0, H, 0), (-90, 0, 0), components=[balloon(0)], children=[
        obj("Balloons%d" % k, (0, 0, 0), components=[balloon(k)]) for k in range(1, len(balloon_colours))])
    blast = obj("Blast", (0, H * 0.6, 0), components=[
        particles("#fff3bf", burst=90, lifetime=0.8, speed=9.0, size=0.35, duration=1.0, maximum=120)])
    drops = []
    for k, (x, z, col) in enumerate(((-1, -1, "#ff8787"), (1, -1, "#74c0fc"), (-1, 1, "#ffe066"), (1, 1, "#b197fc"))):
        drops.append(obj("BoxDrop%d" % k, (x * S / 2, 0.3, z * S / 2), (-60, 0, 0), components=[
            particles(col, burst=40, lifetime=1.6, speed=5.5, size=0.22, duration=1.5, maximum=60)]))
    root = obj("GiftBox", (0, 0, 0), (0, 0, 0), None, [animator],
               [floor] + [w[2] for w in walls] + [lid, balloons, blast] + drops)
    return {"object": root}


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="the assets folder to write under")
    ap.add_argument("--no-materials", action="store_true", help="do not touch materials.json")
    ap.add_argument("--list", action="store_true", help="print one line per car")
    args = ap.parse_args()
    rng = random.Random(SEED)
    mats = shared_materials()
    assert len(CARS) == CAR_COUNT and CARS[RACER_INDEX][0] == "F1 Master"
    for i in range(CAR_COUNT):
        tmpl, info, showroom, held = build_car(i, rng, mats)
        if held:
            write(args.assets, "templates/cars/held_%02d.json" % i,
                  "Generated by tools/gen_cars.py (do not edit by hand): car model %d, \"%s\", as the runner's "
                  "hands hold it." % (i, info["name"]), held[0])
        write(args.assets, "templates/cars/car_%02d.json" % i,
              "Generated by tools/gen_cars.py (do not edit by hand): car model %d, \"%s\", a %s." %
              (i, info["name"], info["style"]), tmpl)
        write(args.assets, "templates/cars/showroom_car_%02d.json" % i,
              "Generated by tools/gen_cars.py (do not edit by hand): car model %d, \"%s\", as it stands in the "
              "showroom hall." % (i, info["name"]), showroom)
        if args.list:
            print("%2d  %-18s %-9s length %.2f  ride %.2f" % (i, info["name"], info["style"], info["length"],
                                                             info["path"]))
    write(args.assets, "templates/level_end/gift_box.json",
          "Generated by tools/gen_cars.py (do not edit by hand): the level end's gift box. Its animator "
          "opens on the trigger UnboxTrigger; Balloons, Blast and BoxDrop0-3 are the reveal's particles.",
          gift_box(mats))
    if not args.no_materials:
        write_materials(args.assets, "car_", MATERIALS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
