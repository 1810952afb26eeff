#!/usr/bin/env python3
"""Writes the runner content of Showroom Rush: the level templates, the
avatar template (hands, held models, coating overlays, gloves, runner
camera), the two level economy tables and the runner's materials.

    python3 tools/gen_content.py            regenerate everything
    python3 tools/gen_content.py --report   also print the balance table

Everything is drawn from one fixed seed, so a run writes the same files
byte for byte. assets/README.md explains the choices; the balance report
simulates the game's gate population and a careful player (the better side
of every gate, the wild card guessed) many times per level and shows where
the final worth lands against the level's target value.

Standard library only.
"""
import argparse
import bisect
import json
import math
import os
import random
import sys

from scene_json import mesh, obj, r3, write as write_asset, write_materials as merge_materials
import gen_cars  # noqa: E402  (the held models are the cars' own bodies)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
SEED = 20240611

# ---------------------------------------------------------------------------
# Tuning: the player, the road and the gates
# ---------------------------------------------------------------------------

RUN_SPEED = 14.0          # forward speed, world units per second
SIDE_SPEED = 240.0        # side offset per inch of finger movement per second of frame
ROTATE_SPEED = 2.5        # tilt responsiveness
BORDER = 3.6              # lateral limits of the side offset
ROAD_WIDTH = 10.0
SIDE_X = 2.4              # centre of a gate side, left is -SIDE_X
SIDE_WIDTH = 4.4
LANES = (-SIDE_X, 0.0, SIDE_X)
GATE_SPACING = 30.0       # path distance between two money gates
FIRST_GATE = 34.0         # path distance of the first money gate
ITEM_OFFSET = 15.0        # an item sits this far after the gate before it
FINISH_AFTER_LAST = 32.0  # finish line after the last money gate
ROAD_AFTER_FINISH = 46.0  # road beyond the finish: the level end's podium
SEGMENT = 20.0            # length of one road piece
CAR_MODELS = 30           # revealable cars, by car model index (tools/gen_cars.py)

# Fixed worth of each slot-machine reward slot (the game's table).
SLOT_REWARDS = (14000, 34000, 56000, 63000, 72000, 82000, 110000)

# The band the bot's final worth must land in, as a share of the target
# (the level's average value). tests/scenarios/bot_balance_test.cpp states
# the same band.
BAND = (0.75, 1.6)

# ---------------------------------------------------------------------------
# The economy: one row per level index in each list (Part of the hub's
# LevelEconomy). (min, max, factors, wild card, teaser, teased value)
# ---------------------------------------------------------------------------

# Variant 1 is the list the default remote value plays.
ECONOMY_V1 = [
    (6000, 8000, False, False, False, 0),          # level 1: car 1
    (10000, 13000, False, False, False, 0),        # level 2: car 2
    (15000, 19000, True, False, False, 0),         # level 3: car 3, first factors
    (22000, 28000, True, False, False, 0),         # level 4: car 4
    (36000, 44000, True, False, False, 0),         # level 5: car 6
    (48000, 56000, False, False, True, 150000),    # level 6: car 7, teases a 150K car
    (60000, 70000, True, False, False, 0),         # level 7: car 9
    (80000, 90000, False, False, False, 0),        # level 8: car 12
    (100000, 120000, True, False, False, 0),       # level 9: car 14
    (150000, 170000, False, True, False, 0),       # level 10: car 17, the wild card
    (210000, 250000, True, False, False, 0),       # level 11: car 18
    (300000, 340000, False, False, True, 700000),  # level 12: car 21, teases a 700K car
]
# Variant 0: a gentler climb with fewer factors and no teasers, for the
# remote A/B switch.
ECONOMY_V0 = [
    (5000, 7000, False, False, False, 0),
    (9000, 11000, False, False, False, 0),
    (13000, 17000, False, False, False, 0),
    (20000, 24000, True, False, False, 0),
    (32000, 38000, False, False, False, 0),
    (44000, 52000, True, False, False, 0),
    (56000, 64000, False, False, False, 0),
    (72000, 84000, True, False, False, 0),
    (95000, 115000, False, False, False, 0),
    (130000, 150000, True, False, False, 0),
    (180000, 220000, False, False, False, 0),
    (260000, 300000, False, True, False, 0),
]

MULTIPLICATION_AMOUNTS = [1.2, 1.25]
DIVISION_AMOUNTS = [0.5]

# ---------------------------------------------------------------------------
# The levels. gates: P = two-sided MoneyGate, M = MovingGate, in path order.
# items: what lies between the gates, one entry per gap (before the first
# gate, after each gate); "-" leaves a gap empty.
#   O:l     obstacle in lane l (L, C, R; several letters block several)
#   P:a,b   paint gates, colour a on the left, b on the right
#   I:i:l   interior coating i in lane l
#   C:i:l   premium coating i in lane l
#   K:l     chest key in lane l
#   S:s:l   slot machine with reward slot s in lane l
# ---------------------------------------------------------------------------

LEVELS = [
    dict(file="level_01", name="Level_01", theme="meadow", curve=1.8, slippage=10, moving=300,
         gates="PPPPPP", items=["-", "P:0,1", "K:R", "O:C", "I:0:L", "C:0:R", "-"]),
    dict(file="level_02", name="Level_02", theme="meadow", curve=3.0, slippage=10, moving=400,
         gates="PPMPPP", items=["-", "O:L", "P:2,3", "K:L", "I:1:C", "O:R", "C:1:L"]),
    dict(file="level_03", name="Level_03", theme="coast", curve=3.6, slippage=10, moving=500,
         gates="PPPMPPP", items=["P:4,0", "O:C", "K:C", "I:2:R", "O:LR", "C:2:C", "S:0:L", "-"]),
    dict(file="level_04", name="Level_04", theme="coast", curve=2.4, slippage=10, moving=800,
         gates="PPMPPMPP", items=["-", "P:1,5", "O:R", "I:0:C", "K:R", "C:3:L", "O:CL", "-", "-"]),
    dict(file="level_05", name="Level_05", theme="desert", curve=4.2, slippage=10, moving=1200,
         gates="PPPMPPPP", items=["-", "O:C", "P:3,2", "I:1:L", "K:L", "O:LR", "C:0:R", "S:1:C", "-"]),
    dict(file="level_06", name="Level_06", theme="desert", curve=3.0, slippage=10, moving=1500,
         gates="PPMPPPPPPP", items=["P:5,4", "-", "O:R", "K:C", "I:2:L", "O:C", "C:1:C", "O:L", "-", "-", "-"]),
    dict(file="level_07", name="Level_07", theme="forest", curve=4.8, slippage=10, moving=2000,
         gates="PPMPPPPP", items=["-", "P:0,2", "O:CR", "I:0:R", "K:R", "C:2:L", "O:L", "S:2:C", "-"]),
    dict(file="level_08", name="Level_08", theme="forest", curve=3.6, slippage=12, moving=2500,
         gates="PPMPPMPPP", items=["P:1,3", "O:L", "K:L", "I:1:C", "O:R", "C:3:C", "O:LC", "-", "-", "-"]),
    dict(file="level_09", name="Level_09", theme="snow", curve=4.2, slippage=12, moving=3000,
         gates="PPPMPPPPP", items=["-", "O:C", "P:4,5", "K:C", "I:2:R", "O:LR", "S:4:L", "C:0:C", "O:R", "-"]),
    dict(file="level_10", name="Level_10", theme="snow", curve=5.4, slippage=12, moving=4500,
         gates="MPPPPPPPPP", items=["P:2,0", "O:R", "I:0:L", "K:R", "O:C", "C:1:R", "O:LC", "-", "O:R", "-", "-"]),
    dict(file="level_11", name="Level_11", theme="city", curve=3.6, slippage=12, moving=6000,
         gates="PPPMPPPPPP", items=["-", "P:3,1", "O:L", "K:L", "I:1:R", "O:CR", "C:2:L", "O:C", "-", "-", "-"]),
    dict(file="level_12", name="Level_12", theme="city", curve=4.8, slippage=12, moving=9000,
         gates="MPPPPPPPPP", items=["P:5,2", "O:C", "I:2:C", "K:C", "O:LR", "C:3:R", "O:L", "-", "O:R", "-", "-"]),
    dict(file="bonus_level_1", name="BonusLevel_1", theme="sunset", curve=3.0, slippage=10, moving=1500, bonus=True,
         gates="PPPMPPPPPP", items=["P:0,4", "K:C", "O:LR", "I:0:L", "-", "C:0:C", "O:C", "-", "-", "-", "-"]),
    dict(file="bonus_level_2", name="BonusLevel_2", theme="sunset", curve=4.8, slippage=10, moving=1500, bonus=True,
         gates="PPMPPPPMPP", items=["-", "P:1,2", "O:C", "K:R", "I:1:C", "O:L", "C:1:R", "-", "-", "-", "-"]),
    dict(file="bonus_level_3", name="BonusLevel_3", theme="sunset", curve=3.6, slippage=10, moving=1500, bonus=True,
         gates="PPPPMPPPPP", items=["P:3,5", "O:R", "K:L", "-", "I:2:R", "O:CL", "C:2:C", "-", "-", "-", "-"]),
]

# Bonus levels play the row of the regular index at which the offer came
# (every fifth advance: index 5 and 10); the balance report checks them with
# both.
BONUS_ROWS = (5, 10)

# ---------------------------------------------------------------------------
# The gate population (the game's rule, for the balance report)
# ---------------------------------------------------------------------------


def round_values_up(v):
    if v != v:
        return 0.0
    x = math.floor(v)
    x = max(min(x, 2147483647), -2147483648)
    q = abs(x) // 100 * 100
    return float(q if x >= 0 else -q)


def populate(kinds, avg, factors, slip, editor_moving, rng):
    """One draw of the level's gate amounts: a list of gates, each a list of
    sides ("m", money) or ("x", factor)."""
    collected = 0.0
    n = len(kinds)
    out = []
    for i, kind in enumerate(kinds):
        share = (avg - collected) / (n - i)
        end = i == 0 or i == n - 1
        good = lambda s: round_values_up(share * (100 - slip) / 100) if s == 0 else round_values_up(share * (100 + slip) / 100)
        if kind == "P":
            first = None
            if not end and factors and rng.randrange(3) == 1:
                f = rng.choice(MULTIPLICATION_AMOUNTS)
                collected *= f
                first = ("x", f)
            if first is None:
                v = good(rng.randrange(2))
                collected += v
                first = ("m", v)
            k = rng.randrange(4)
            sign = 1 if k == 3 else -1
            bad = (100 - (slip + 20)) / 100
            if end:
                second = ("m", round_values_up(sign * share * bad))
            elif not factors:
                fac = bad if rng.randrange(2) == 0 else (100 + (slip + 20)) / 100
                second = ("m", round_values_up(sign * share * fac))
            elif rng.randrange(3) != 1:
                second = ("m", round_values_up(sign * share * bad))
            elif k == 1:
                second = ("x", rng.choice(DIVISION_AMOUNTS))
            else:
                second = ("x", rng.choice(MULTIPLICATION_AMOUNTS))
            out.append([first, second])
        else:
            if end or (factors and rng.randrange(3) != 1):
                v = good(rng.randrange(2))
                collected += v
                out.append([("m", v)])
            elif factors:
                f = rng.choice(MULTIPLICATION_AMOUNTS)
                collected *= f
                out.append([("x", f)])
            else:
                out.append([("m", float(editor_moving))])
    return out


def tease(gates, target):
    best = 0.0
    for sides in gates[:-2]:
        if len(sides) == 2:
            (t1, v1), (t2, v2) = sides
            if t1 == "x" and t2 == "x":
                best *= max(v1, v2)
            elif t1 == "x":
                best = max(best * v1, best + v2)
            elif t2 == "x":
                best = max(best * v2, best + v1)
            else:
                best += max(v1, v2)
        else:
            t, v = sides[0]
            best = (best * v if v > 1 else best) if t == "x" else best + v
    b = round_values_up(target - best)
    gates = list(gates)
    gates[-2] = [("m", b), ("m", b + 600)] if len(gates[-2]) == 2 else [("m", b)]
    gates[-1] = [("m", -b), ("m", -600 - b)] if len(gates[-1]) == 2 else [("m", -b)]
    return gates


def apply(worth, side):
    kind, v = side
    if kind == "m":
        return max(worth + v, 0.0)
    return worth * v


def careful_play(level, row, rng):
    """The final worth of a careful player over one draw: the better side of
    every visible gate, a guess at the wild card, every slot machine taken,
    no obstacle hit."""
    lo, hi, factors, wild, teaser, teased = row
    avg = (lo + hi) / 2
    gates = populate(level["gates"], avg, factors, level["slippage"], level["moving"], rng)
    if teaser:
        gates = tease(gates, teased)
    slots = {}
    for gap, item in enumerate(level["items"]):
        if item.startswith("S:"):
            slots[gap] = SLOT_REWARDS[int(item.split(":")[1])]
    worth = 0.0
    if 0 in slots:
        worth = float(slots[0])
    for i, sides in enumerate(gates):
        last = i == len(gates) - 1
        if wild and last and not teaser:
            pick = sides[rng.randrange(len(sides))]
            worth = apply(worth, pick) if len(sides) == 2 else max(worth, apply(worth, pick))
        else:
            worth = max([apply(worth, s) for s in sides] + ([worth] if len(sides) == 1 else []))
        if i + 1 in slots:
            worth = float(slots[i + 1])
    return worth / target_value(level, row)


def target_value(level, row):
    """What a careful player should end a level near: the row's average
    value; on a teaser level the share of it that the gates before the last
    two carry (the last two show the teased car, then take it away)."""
    avg = (row[0] + row[1]) / 2
    n = len(level["gates"])
    return avg * (n - 2) / n if row[4] else avg


def balance_report(out):
    rng = random.Random(SEED)
    worst = []
    for variant, table in (("1", ECONOMY_V1), ("0", ECONOMY_V0)):
        for index, level in enumerate(LEVELS):
            rows = BONUS_ROWS if level.get("bonus") else (index,)
            for r in rows:
                shares = sorted(careful_play(level, table[r], rng) for _ in range(4000))
                q = lambda p: shares[int(p * (len(shares) - 1))]
                line = "variant %s  %-14s row %2d  target %8.0f   min %.2f  1%% %.2f  median %.2f  99%% %.2f  max %.2f" % (
                    variant, level["file"], r, target_value(level, table[r]), q(0), q(0.01), q(0.5), q(0.99), q(1))
                out.write(line + "\n")
                worst.append((q(0), q(1), level["file"], variant, r))
    lo = min(w[0] for w in worst)
    hi = max(w[1] for w in worst)
    out.write("all draws land in [%.2f, %.2f] of the target; the stated band is [%.2f, %.2f]\n" % (lo, hi, BAND[0], BAND[1]))
    return lo >= BAND[0] and hi <= BAND[1]


# ---------------------------------------------------------------------------
# The path: the engine's centripetal Catmull-Rom with its arc-length table
# ---------------------------------------------------------------------------


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def v_len(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def v_norm(a):
    n = v_len(a)
    return v_mul(a, 1 / n) if n > 0 else (0.0, 0.0, 0.0)


class Path:
    SPACING = 0.1

    def __init__(self, points):
        self.points = points
        m = len(points)

        def P(i):
            if i < 0:
                return v_sub(v_mul(points[0], 2), points[1])
            if i >= m:
                return v_sub(v_mul(points[m - 1], 2), points[m - 2])
            return points[i]

        samples = []
        for i in range(m - 1):
            p0, p1, p2, p3 = P(i - 1), P(i), P(i + 1), P(i + 2)
            n = min(max(int(math.ceil(v_len(v_sub(p2, p1)) / self.SPACING)), 4), 2000)
            for k in range(0 if i == 0 else 1, n + 1):
                u = k / n
                samples.append(p1 if k == 0 else (p2 if k == n else self._catmull(p0, p1, p2, p3, u)))
        self.pos = samples
        self.dist = [0.0]
        for k in range(1, len(samples)):
            self.dist.append(self.dist[-1] + v_len(v_sub(samples[k], samples[k - 1])))
        self.tan = []
        n = len(samples)
        for k in range(n):
            d = v_norm(v_sub(samples[min(k + 1, n - 1)], samples[max(k - 1, 0)]))
            self.tan.append(d)

    @staticmethod
    def _catmull(p0, p1, p2, p3, u):
        knot = lambda a, b: max(math.sqrt(v_len(v_sub(b, a))), 1e-4)
        t0 = 0.0
        t1 = t0 + knot(p0, p1)
        t2 = t1 + knot(p1, p2)
        t3 = t2 + knot(p2, p3)
        t = t1 + (t2 - t1) * u

        def mix(a, b, ta, tb):
            return v_add(v_mul(a, (tb - t) / (tb - ta)), v_mul(b, (t - ta) / (tb - ta)))

        a1, a2, a3 = mix(p0, p1, t0, t1), mix(p1, p2, t1, t2), mix(p2, p3, t2, t3)
        b1, b2 = mix(a1, a2, t0, t2), mix(a2, a3, t1, t3)
        return mix(b1, b2, t1, t2)

    @property
    def length(self):
        return self.dist[-1]

    def _locate(self, d):
        d = min(max(d, 0.0), self.length)
        i = bisect.bisect_right(self.dist, d) - 1
        i = min(max(i, 0), len(self.dist) - 2)
        span = self.dist[i + 1] - self.dist[i]
        return i, (min(max((d - self.dist[i]) / span, 0.0), 1.0) if span > 0 else 0.0)

    def point(self, d):
        i, f = self._locate(d)
        a, b = self.pos[i], self.pos[i + 1]
        return v_add(a, v_mul(v_sub(b, a), f))

    def direction(self, d):
        i, f = self._locate(d)
        a, b = self.tan[i], self.tan[i + 1]
        return v_norm(v_add(a, v_mul(v_sub(b, a), f)))

    def yaw(self, d):
        t = self.direction(d)
        return math.degrees(math.atan2(t[0], t[2]))

    def place(self, d, lateral, height=0.0):
        """World point at a distance along the path, `lateral` to its right."""
        t = self.direction(d)
        right = (t[2], 0.0, -t[0])  # up x forward
        p = self.point(d)
        return (p[0] + right[0] * lateral, p[1] + height, p[2] + right[2] * lateral)


# ---------------------------------------------------------------------------
# Scene-file building blocks
# ---------------------------------------------------------------------------


def box(name, position, scale, material, rotation=None, children=None, tag=None):
    return obj(name, position, rotation, scale, [mesh("box", material)], children, tag)


def ref(path):
    return {"ref": path}


def trigger_box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "center": r3(center), "size": r3(size)}


def text(value, size, color, **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "raycastTarget": False}
    c.update(extra)
    return c


def particles(color, rate=0.0, burst=0, lifetime=0.8, speed=3.0, size=0.3, loop=False, duration=1.0, play_on_awake=False, maximum=200):
    return {"type": "ParticleSystem", "loop": loop, "duration": duration, "playOnAwake": play_on_awake,
            "startColor": color, "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
            "emissionRate": rate, "burstCount": burst, "maxParticles": maximum}


# ---------------------------------------------------------------------------
# Materials (merged into assets/materials.json under the "runner_" prefix)
# ---------------------------------------------------------------------------

MATERIALS = {}


def material(name, color, shader="standard", texture=None, gloss=None, tiling=None, emission=None):
    full = "runner_" + name
    m = {"name": full, "shader": shader, "color": r3(color)}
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
        m["colors"] = {"_EmissionColor": emission}
    MATERIALS[full] = m
    return full


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a]


THEMES = {
    "meadow": dict(ground="#6fbf4a", trunk="#7a5232", crown="#3f9a3a", prop="tree", rail="#f4f4f4", sun="#fff1d6"),
    "coast": dict(ground="#e8d69a", trunk="#8a6a45", crown="#4fb06a", prop="palm", rail="#ffffff", sun="#fff6e0"),
    "desert": dict(ground="#e0b070", trunk="#9c7a4c", crown="#6e9a3e", prop="cactus", rail="#fbe3c0", sun="#ffe7b8"),
    "forest": dict(ground="#4f8f3a", trunk="#5e3f25", crown="#2f6f32", prop="pine", rail="#f0f0f0", sun="#f4ecd8"),
    "snow": dict(ground="#eef3f8", trunk="#6a4a30", crown="#5f8f7a", prop="pine", rail="#d8e4f0", sun="#e8f0ff"),
    "city": dict(ground="#8e9399", trunk="#5a5f66", crown="#c9d2dc", prop="tower", rail="#ffd54a", sun="#fff4e0"),
    "sunset": dict(ground="#c98a5a", trunk="#6a3f2a", crown="#d8734a", prop="palm", rail="#ffe0b0", sun="#ffb27a"),
}

# Plain paint colours of the showroom (indexes 0 ... 5) as the gates show
# them; the showroom's colour list gives the real paint.
PAINT_PREVIEW = ["#e03131", "#1c7ed6", "#2f9e44", "#f8f9fa", "#212529", "#f59f00"]
COATING_SPRITES = ["icon_star_carbon", "icon_star_gold", "icon_star_camo", "icon_star_galaxy"]
INTERIOR_TEXTURES = ["interior_leather", "interior_pink", "interior_carbon", "interior_wood"]
INTERIOR_SPRITES = ["icon_heart_leather", "icon_heart_pink", "icon_heart_plain", "icon_heart_wood"]


def common_materials():
    m = {}
    m["road"] = material("road_asphalt", hexc("#4a4f57"), texture="road_asphalt", gloss=0.1, tiling=(1, 1))
    m["line"] = material("road_line", hexc("#f8f9fa"), shader="unlit")
    m["curb"] = material("curb_stripe", hexc("#ff8787"), texture="curb_stripe_hazard", tiling=(1, 10))
    m["post"] = material("gate_post_metal", hexc("#d0d6de"), texture="metal_brushed", gloss=0.7)
    m["panel"] = material("gate_panel_glass", hexc("#7fd3ff", 0.28), shader="transparent", gloss=0.9)
    m["panel_moving"] = material("gate_panel_moving", hexc("#ffd54a", 0.3), shader="transparent", gloss=0.9)
    m["obstacle"] = material("obstacle_hazard", hexc("#ffb300"), texture="hazard_stripe", tiling=(2, 1))
    m["obstacle_base"] = material("obstacle_base", hexc("#343a40"), gloss=0.2)
    m["key"] = material("key_gold", hexc("#ffd43b"), gloss=0.9, emission=hexc("#4a3a00"))
    m["slot_body"] = material("slot_machine_body", hexc("#c2255c"), gloss=0.6)
    m["slot_screen"] = material("slot_machine_screen", hexc("#fff3bf"), shader="unlit")
    m["slot_gold"] = material("slot_machine_trim", hexc("#fcc419"), gloss=0.9)
    m["paint_frame"] = material("paint_gate_frame", hexc("#495057"), gloss=0.5)
    m["paint_plane"] = material("paint_gate_surface", hexc("#ffffff", 0.55), shader="transparent", texture="paint_wave")
    m["coating_frame"] = material("coating_gate_frame", hexc("#ae3ec9"), gloss=0.6)
    m["premium_frame"] = material("premium_gate_frame", hexc("#f08c00"), gloss=0.8)
    m["finish"] = material("finish_checker", hexc("#ffffff"), texture="finish_checker", tiling=(4, 1))
    m["arch"] = material("arch_red", hexc("#e03131"), gloss=0.4)
    m["speed"] = material("speed_lines", hexc("#74c0fc", 0.35), shader="additive", texture="speed_arrow")
    m["podium"] = material("podium_marble", hexc("#f1f3f5"), texture="marble_floor", gloss=0.6)
    m["podium_trim"] = material("podium_trim", hexc("#fcc419"), gloss=0.9)
    m["price_tag"] = material("price_tag", hexc("#ffffff"), shader="unlit")
    return m


# ---------------------------------------------------------------------------
# The avatar: hands, 26 held models, 12 coating overlays, gloves, camera
# ---------------------------------------------------------------------------

# The held models in the order the worth bands first reach them (cheap to
# dear): the look rises with that rank.
HELD_ORDER = [0, 2, 1, 24, 3, 23, 4, 5, 6, 7, 8, 11, 9, 10, 22, 12, 13, 18, 17, 14, 21, 25, 20, 15, 19, 16]
# Overlay index by held model: where the interior shows on each model
# (the overlay the game chooses for it, see the avatar's coating rule).
OVERLAY_FOR_HELD = {3: 4, 5: 4, 8: 4, 10: 4, 11: 4, 12: 4, 13: 4, 6: 1, 9: 3, 14: 2, 17: 5, 18: 6, 19: 7,
                    20: 8, 21: 9, 22: 10}


def held_model(index):
    """The model of worth band `index`: car `index` itself, small, as the car
    generator builds it for the hands (templates/cars/held_NN)."""
    return {"instance": "templates/cars/held_%02d" % index, "name": "Model%02d" % index, "active": False}


def coating_overlay(index, held):
    """The roof wrap that shows the interior texture: laid on the highest
    roof of the held models that use this overlay, as wide and long as the
    smallest of their cabins, so it never overhangs one."""
    helds = [h for h, o in OVERLAY_FOR_HELD.items() if o == index] or [h for h in HELD_ORDER if h not in OVERLAY_FOR_HELD]
    roof = max(held[h]["roof"] for h in helds) + 0.012
    width = min(held[h]["width"] for h in helds)
    length = min(held[h]["cabin"] for h in helds)
    z = sum(held[h]["cabin_z"] for h in helds) / len(helds)
    mat = material("coating_overlay_%02d" % index, hexc("#ffffff"), texture=INTERIOR_TEXTURES[0], gloss=0.3)
    return obj("Coating%02d" % index, None, None, (1, 1, 1), None,
               [box("Wrap", (0, roof, z), (width, 0.015, length), mat)],
               active=False)


GLOVES = [
    # (name, material colour, texture, size factor)
    ("Hand", "#f1c27d", None, 1.0),
    ("RedLeather", "#c92a2a", "leather", 1.08),
    ("Carbon", "#343a40", "carbon_fiber", 1.08),
    ("Gold", "#fcc419", "metal_brushed", 1.08),
    ("RacingStripe", "#1971c2", "stripe", 1.08),
    ("Neon", "#38d9a9", None, 1.08),
]


def hand(side, mats):
    """One hand: a glove per skin (skin 0 is the bare hand and stays on under
    any glove), each with its own palm, cuff and the two fingers the animator
    moves. A worn glove is a little larger than the bare hand all over, so its
    palm and fingers cover the skin beneath them."""
    sx = -1 if side == "Left" else 1
    rest = (sx * -0.08, 0.04, 0.17)
    gloves = []
    for i, (gname, colour, tex, k) in enumerate(GLOVES):
        mat = mats["skin"] if i == 0 else material("glove_%s" % gname.lower(), hexc(colour), texture=tex, gloss=0.35)
        fingers = obj("Fingers", rest, None, (1, 1, 1), None,
                      [obj("Index", (0, 0, 0.08), None, (0.09 * k, 0.08 * k, 0.2 * k), [mesh("capsule", mat)]),
                       obj("Thumb", (sx * -0.1, -0.02, 0.02), (0, sx * -30, 0), (0.09 * k, 0.08 * k, 0.16 * k),
                           [mesh("capsule", mat)])])
        gloves.append(obj("Glove%d" % i, None, None, (1, 1, 1),
                          None, [obj("Palm", (0, 0, 0), None, (0.30 * k, 0.20 * k, 0.38 * k), [mesh("sphere", mat)]),
                                 obj("Cuff", (0, -0.02, -0.24), (90, 0, 0), (0.26 * k, 0.1 * k, 0.26 * k),
                                     [mesh("cylinder", mat)]),
                                 fingers],
                          active=(i == 0)))

    # Every glove's fingers move together, so the glove worn over the bare
    # hand keeps covering its fingers through each animation.
    def tracks(**keys):
        return [dict(path="Gloves/Glove%d/Fingers" % i, **keys) for i in range(len(GLOVES))]

    # Idle: a slow squeeze; Release: the fingers lift off the car;
    # ReleaseSuccess: a quick snap.
    animator = {
        "type": "Animator", "defaultState": "Idle",
        "states": [
            {"name": "Idle", "duration": 1.6, "loop": True, "tracks": tracks(
                rotation=[{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [8, 0, 0]},
                          {"time": 1.6, "value": [0, 0, 0]}])},
            {"name": "Release", "duration": 0.35, "tracks": tracks(
                rotation=[{"time": 0, "value": [0, 0, 0]}, {"time": 0.35, "value": [-45, 0, 0]}],
                position=[{"time": 0, "value": r3(rest)},
                          {"time": 0.35, "value": r3((sx * -0.08, 0.12, 0.17))}])},
            {"name": "ReleaseSuccess", "duration": 0.45, "tracks": tracks(
                rotation=[{"time": 0, "value": [0, 0, 0]}, {"time": 0.15, "value": [-60, 0, 0]},
                          {"time": 0.3, "value": [15, 0, 0]}, {"time": 0.45, "value": [0, 0, 0]}])},
        ],
        "transitions": [
            {"from": "*", "to": "Idle", "trigger": "Idle"},
            {"from": "*", "to": "Release", "trigger": "Release"},
            {"from": "*", "to": "ReleaseSuccess", "trigger": "ReleaseSuccess"},
            {"from": "ReleaseSuccess", "to": "Idle", "atEnd": True},
        ],
    }
    return obj(side + "Hand", (sx * 0.62, -0.02, 1.2), (0, sx * -12, sx * 18), (1, 1, 1), [animator],
               [obj("Gloves", None, None, None, None, gloves)])


def avatar_template():
    mats = {
        "skin": material("hand_skin", hexc("#f1c27d"), gloss=0.15),
        "tag": material("price_tag", hexc("#ffffff"), shader="unlit"),
    }
    models = [held_model(i) for i in range(len(HELD_ORDER))]
    held = gen_cars.held_geometry()
    overlays = [coating_overlay(i, held) for i in range(12)]
    camera = obj("RunnerCamera", (0, 1.55, -3.3), (6, 0, 0), None,
                 [{"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.1, "farClipPlane": 420,
                   "clearFlags": "skybox", "depth": 0}], tag="MainCamera")
    gold = hexc("#ffd43b")
    rig = obj("WheelAndCamera", (0, 1.05, 0), None, None, None, [
        camera,
        obj("CameraLastPosition", (0, 0.55, -0.25), (8, 0, 0)),
        obj("WheelParent", (0, -0.12, 1.25), None, None, None, models + overlays),
        hand("Left", mats), hand("Right", mats),
        obj("PriceTag", (0, 0.85, 1.25), None, (1, 1, 1), None, [
            obj("Board", (0, 0, 0), None, (0.9, 0.3, 0.04), [mesh("box", mats["tag"])]),
            obj("WorthText", (0, 0, -0.03), None, (1, 1, 1), [text("0", 34, "#1d2a44")]),
        ]),
        obj("FlyingText", (0, 1.35, 1.4), None, None, [text("", 56, "#40c057")], active=False),
        obj("ReactionText", (0, 1.75, 1.4), None, None, [text("", 44, "#40c057")], active=False),
        obj("ColorParticleMain", (0, 0.1, 1.25), None, None,
            [particles("#ffffff", burst=40, lifetime=0.7, speed=4, size=0.12, duration=0.6)]),
        obj("ColorParticleSecondary", (0, 0.4, 1.6), None, None,
            [particles("#ffffff", burst=20, lifetime=0.9, speed=2.5, size=0.08, duration=0.6)]),
        obj("KeyCollectParticle", (0, 0.3, 1.3), None, None,
            [particles(gold, burst=30, lifetime=0.8, speed=3, size=0.1, duration=0.5)]),
        obj("WarpParticle", (0, 0.6, 9), None, None,
            [particles("#d0ebff", rate=60, lifetime=0.5, speed=-28, size=0.06, duration=1.0)]),
    ])
    avatar = {
        "type": "AvatarController",
        "wheelAndCamera": ref("WheelAndCamera"),
        "wheelParent": ref("WheelAndCamera/WheelParent"),
        "cameraReference": ref("WheelAndCamera/RunnerCamera"),
        "cameraLastPosition": ref("WheelAndCamera/CameraLastPosition"),
        "leftHandAnimator": ref("WheelAndCamera/LeftHand"),
        "rightHandAnimator": ref("WheelAndCamera/RightHand"),
        "idleTrigger": "Idle", "releaseTrigger": "Release", "releaseSuccessTrigger": "ReleaseSuccess",
        "wheelModels": [ref("WheelAndCamera/WheelParent/Model%02d" % i) for i in range(26)],
        "coatingModels": [ref("WheelAndCamera/WheelParent/Coating%02d" % i) for i in range(12)],
        "textureList": INTERIOR_TEXTURES,
        "flyingText": ref("WheelAndCamera/FlyingText"),
        "reactionText": ref("WheelAndCamera/ReactionText"),
        "positiveColor": "#40c057", "negativeColor": "#fa5252",
        "flyTime": 0.6,
        "positiveReactions": ["漂亮!", "太棒了!", "赚翻了!", "好车!", "冲!", "完美!"],
        "negativeReactions": ["哎呀!", "糟糕!", "可惜!", "亏了!", "小心!"],
        "leftHandGlovesList": [ref("WheelAndCamera/LeftHand/Gloves/Glove%d" % i) for i in range(len(GLOVES))],
        "rightHandGlovesList": [ref("WheelAndCamera/RightHand/Gloves/Glove%d" % i) for i in range(len(GLOVES))],
        "targetCamRotation": [28, 0, 0],
    }
    return {"object": obj("Avatar", (0, 0, 0), None, None, [avatar], [rig])}


# ---------------------------------------------------------------------------
# A level
# ---------------------------------------------------------------------------

LANE_OF = {"L": -SIDE_X, "C": 0.0, "R": SIDE_X}


def road_points(length, curve, rng):
    pts = [(0.0, 0.0, -8.0), (0.0, 0.0, 12.0)]
    z = 12.0
    x = 0.0
    while z < length - 40:
        z += 56.0
        x = max(min(x + rng.uniform(-curve, curve), 1.5 * curve), -1.5 * curve)
        pts.append((round(x, 2), 0.0, z))
    # A straight run through the finish to the podium.
    pts.append((round(x, 2), 0.0, z + 30.0))
    pts.append((round(x, 2), 0.0, z + 70.0))
    return pts


def placed(path, d, lateral=0.0, height=0.0):
    return dict(position=path.place(d, lateral, height), rotation=(0, path.yaw(d), 0))


def money_gate(name, path, d, mats):
    base = "Gates/" + name
    kids = []
    for side, x in (("Left", -SIDE_X), ("Right", SIDE_X)):
        other = "Right" if side == "Left" else "Left"
        kids.append(obj(side, (x, 0, 0), None, None, [
            {"type": "Gate", "otherCollider": ref(base + "/" + other), "gateParticle": ref(base + "/" + side),
             "panel": ref(base + "/" + side + "/Panel")},
            trigger_box((SIDE_WIDTH, 3.2, 0.6), (0, 1.6, 0)),
            particles("#40c057", rate=24, lifetime=1.0, speed=1.6, size=0.22, loop=True, duration=2.0,
                      play_on_awake=True),
        ], [
            box("Panel", (0, 1.7, 0), (SIDE_WIDTH - 0.2, 3.0, 0.06), mats["panel"]),
        ], tag="Gate"))
    kids += [
        box("PostLeft", (-ROAD_WIDTH / 2 + 0.15, 1.8, 0), (0.3, 3.6, 0.3), mats["post"]),
        box("PostRight", (ROAD_WIDTH / 2 - 0.15, 1.8, 0), (0.3, 3.6, 0.3), mats["post"]),
        box("TopBar", (0, 3.65, 0), (ROAD_WIDTH, 0.22, 0.3), mats["post"]),
        obj("LeftLabel", (-SIDE_X, 4.5, -0.1), None, None, [text("", 170, "#ffffff")]),
        obj("RightLabel", (SIDE_X, 4.5, -0.1), None, None, [text("", 170, "#ffffff")]),
    ]
    comp = {"type": "MoneyGate", "moneyTextLeft": ref(base + "/LeftLabel"), "moneyTextRight": ref(base + "/RightLabel"),
            "leftGate": ref(base + "/Left"), "rightGate": ref(base + "/Right"),
            "gateCollider1": ref(base + "/Left"), "gateCollider2": ref(base + "/Right"),
            "positiveColor": "#40c057", "negativeColor": "#fa5252", "wildCardColor": "#fcc419"}
    return obj(name, components=[comp], children=kids, **placed(path, d))


def moving_gate(name, path, d, editor_amount, mats):
    base = "Gates/" + name
    part = obj("MovingPart", (-SIDE_X, 0, 0), None, None, [
        {"type": "Gate", "gateParticle": ref(base + "/MovingPart"), "panel": ref(base + "/MovingPart/Panel")},
        trigger_box((3.0, 3.2, 0.6), (0, 1.6, 0)),
        particles("#40c057", rate=24, lifetime=1.0, speed=1.6, size=0.22, loop=True, duration=2.0, play_on_awake=True),
    ], [
        box("Panel", (0, 1.7, 0), (2.8, 3.0, 0.06), mats["panel_moving"]),
        box("PostLeft", (-1.5, 1.7, 0), (0.22, 3.4, 0.22), mats["post"]),
        box("PostRight", (1.5, 1.7, 0), (0.22, 3.4, 0.22), mats["post"]),
        box("TopBar", (0, 3.4, 0), (3.2, 0.18, 0.22), mats["post"]),
        obj("Label", (0, 4.2, -0.1), None, None, [text("", 150, "#ffffff")]),
    ], tag="Gate")
    comp = {"type": "MovingGate", "moneyText": ref(base + "/MovingPart/Label"), "AmountString": editor_amount,
            "movingPart": ref(base + "/MovingPart"), "target01": ref(base + "/Target01"),
            "target02": ref(base + "/Target02"), "movingGate": ref(base + "/MovingPart"),
            "positiveColor": "#40c057", "negativeColor": "#fa5252", "wildCardColor": "#fcc419"}
    return obj(name, components=[comp], children=[
        obj("Target01", (-SIDE_X - 0.4, 0, 0)), obj("Target02", (SIDE_X + 0.4, 0, 0)), part,
        box("Rail", (0, 0.03, 0), (ROAD_WIDTH - 1, 0.06, 0.25), mats["post"]),
    ], **placed(path, d))


def obstacle(name, path, d, lane, mats, rng):
    base = "Gates/" + name
    spin = round(rng.uniform(1.0, 1.6), 2)
    animator = {"type": "Animator", "defaultState": "Spin", "enabled": True,
                "states": [{"name": "Spin", "duration": spin, "loop": True, "tracks": [
                    {"path": "Roller", "rotation": [{"time": 0, "value": [0, 0, 0]},
                                                    {"time": spin / 2, "value": [0, 180, 0]},
                                                    {"time": spin, "value": [0, 360, 0]}]},
                    {"path": "Roller", "position": [{"time": 0, "value": [0, 0.9, 0]},
                                                    {"time": spin / 2, "value": [0, 1.15, 0]},
                                                    {"time": spin, "value": [0, 0.9, 0]}]}]}]}
    return obj(name, components=[
        {"type": "ObstacleDelay", "animator": ref(base)}, animator, trigger_box((2.6, 2.0, 1.0), (0, 1.0, 0)),
    ], children=[
        box("Base", (0, 0.2, 0), (2.6, 0.4, 0.9), mats["obstacle_base"]),
        obj("Roller", (0, 0.9, 0), None, (1.0, 1, 1), None, [
            obj("Drum", (0, 0, 0), (0, 0, 90), (0.9, 1.1, 0.9), [mesh("cylinder", mats["obstacle"])]),
            box("SpikeA", (0, 0, 0), (0.25, 1.5, 0.25), mats["obstacle_base"], rotation=(45, 0, 0)),
        ]),
    ], tag="RoadObstacle", **placed(path, d, lane))


def paint_gate(name, path, d, left, right, mats):
    base = "Gates/" + name
    kids = []
    for side, x, colour in (("Left", -SIDE_X, left), ("Right", SIDE_X, right)):
        here = base + "/" + side + "Paint"
        kids.append(obj(side + "Paint", (x, 0, 0), None, None, [
            {"type": "ColorGate", "colorIndex": colour, "colorSpriteRenderer": ref(here + "/Icon"),
             "colorPlane": ref(here + "/Surface"), "sprayParticle": ref(here + "/Spray")},
            trigger_box((SIDE_WIDTH, 3.0, 0.6), (0, 1.5, 0)),
        ], [
            obj("Surface", (0, 1.6, 0), None, (SIDE_WIDTH - 0.3, 2.8, 0.05),
                [mesh("box", mats["paint_plane"]), {"type": "ColorGateScript", "speed": 0.6}]),
            obj("Icon", (0, 3.3, -0.1), None, (0.8, 0.8, 0.8),
                [{"type": "SpriteRenderer", "sprite": "icon_paint_drop", "color": PAINT_PREVIEW[colour]}]),
            obj("Spray", (0, 3.0, 0), None, None, [particles(PAINT_PREVIEW[colour], rate=30, lifetime=0.9, speed=2,
                                                            size=0.18, loop=True, duration=2, play_on_awake=True)]),
        ], tag="ColorGate"))
    kids += [
        box("PostLeft", (-ROAD_WIDTH / 2 + 0.15, 1.6, 0), (0.3, 3.2, 0.3), mats["paint_frame"]),
        box("PostRight", (ROAD_WIDTH / 2 - 0.15, 1.6, 0), (0.3, 3.2, 0.3), mats["paint_frame"]),
    ]
    return obj(name, children=kids, **placed(path, d))


def coating_gate(name, path, d, index, lane, mats):
    base = "Gates/" + name
    return obj(name, components=[
        {"type": "CoatingGate", "gateSpriteRenderer": ref(base + "/Icon"), "spriteList": INTERIOR_SPRITES,
         "coatingIndex": index, "coatingText": ref(base + "/Label")},
        trigger_box((3.0, 3.0, 0.6), (0, 1.5, 0)),
    ], children=[
        box("Frame", (0, 3.1, 0), (3.2, 0.25, 0.3), mats["coating_frame"]),
        box("PostLeft", (-1.5, 1.5, 0), (0.22, 3.0, 0.22), mats["coating_frame"]),
        box("PostRight", (1.5, 1.5, 0), (0.22, 3.0, 0.22), mats["coating_frame"]),
        obj("Icon", (0, 1.7, -0.05), None, (1.6, 1.6, 1.6),
            [{"type": "SpriteRenderer", "sprite": INTERIOR_SPRITES[0], "color": "#f783ac"}]),
        obj("Label", (0, 3.8, -0.1), None, None, [text("内饰", 90, "#ffffff")]),
    ], tag="CoatingGate", **placed(path, d, LANE_OF[lane]))


def premium_gate(name, path, d, index, lane, mats):
    base = "Gates/" + name
    return obj(name, components=[
        {"type": "CarCoatingGate", "carCoatingIndex": index, "colorSpriteRenderer": ref(base + "/Icon")},
        trigger_box((3.0, 3.0, 0.6), (0, 1.5, 0)),
    ], children=[
        box("Frame", (0, 3.1, 0), (3.2, 0.25, 0.3), mats["premium_frame"]),
        box("PostLeft", (-1.5, 1.5, 0), (0.22, 3.0, 0.22), mats["premium_frame"]),
        box("PostRight", (1.5, 1.5, 0), (0.22, 3.0, 0.22), mats["premium_frame"]),
        obj("Icon", (0, 1.7, -0.05), None, (2.4, 2.4, 2.4),
            [{"type": "SpriteRenderer", "sprite": COATING_SPRITES[index % len(COATING_SPRITES)], "color": "#ffd43b"}]),
        obj("Spark", (0, 3.2, 0), None, None, [particles("#ffe066", rate=20, lifetime=0.8, speed=1.5, size=0.12,
                                                        loop=True, duration=2, play_on_awake=True)]),
    ], tag="CarCoatingGate", **placed(path, d, LANE_OF[lane]))


def chest_key(name, path, d, lane, mats):
    return obj(name, components=[{"type": "RotateKey"}, trigger_box((1.6, 2.0, 1.6), (0, 1.0, 0))], children=[
        obj("Bow", (0, 1.45, 0), (90, 0, 0), (0.6, 0.08, 0.6), [mesh("cylinder", mats["key"])]),
        box("Shaft", (0, 0.95, 0), (0.14, 0.8, 0.14), mats["key"]),
        box("Bit", (0.14, 0.65, 0), (0.16, 0.22, 0.1), mats["key"]),
        obj("Glow", (0, 1.1, 0), None, None, [particles("#ffe066", rate=12, lifetime=1.0, speed=0.6, size=0.15,
                                                       loop=True, duration=2, play_on_awake=True)]),
    ], tag="ChestKey", **placed(path, d, LANE_OF[lane]))


def slot_machine(name, path, d, slot, lane, mats):
    return obj(name, components=[{"type": "SlotMachineGate", "slotIndex": slot},
                                 trigger_box((3.0, 3.2, 0.8), (0, 1.6, 0))], children=[
        box("Cabinet", (0, 1.3, 0.3), (2.2, 2.6, 0.6), mats["slot_body"]),
        box("Screen", (0, 1.6, -0.02), (1.7, 0.7, 0.04), mats["slot_screen"]),
        box("Trim", (0, 2.7, 0.3), (2.4, 0.2, 0.7), mats["slot_gold"]),
        obj("Lever", (1.25, 1.6, 0.3), None, (0.12, 0.5, 0.12), [mesh("cylinder", mats["slot_gold"])]),
        obj("Reels", (0, 1.6, -0.06), None, (1, 1, 1), [text("7 7 7", 80, "#e03131")]),
        obj("Icon", (0, 3.3, 0), None, (0.9, 0.9, 0.9), [{"type": "SpriteRenderer", "sprite": "icon_gift_video"}]),
    ], tag="SlotMachine", **placed(path, d, LANE_OF[lane]))


def line_volume(name, path, d, tag, mats, visual=True):
    kids = []
    if visual:
        kids.append(box("Strip", (0, 0.02, 0), (ROAD_WIDTH - 0.4, 0.02, 5.0), mats["speed"]))
    return obj(name, components=[trigger_box((ROAD_WIDTH + 2, 4.0, 1.0), (0, 2.0, 0))], children=kids, tag=tag,
               **placed(path, d))


def tree(name, position, style, theme_mats, rng):
    h = rng.uniform(0.85, 1.3)
    if style == "palm":
        kids = [obj("Trunk", (0, 2.4 * h, 0), (rng.uniform(-6, 6), 0, rng.uniform(-6, 6)), (0.35, 2.4 * h, 0.35),
                    [mesh("cylinder", theme_mats["trunk"])]),
                obj("Crown", (0, 4.9 * h, 0), None, (2.6, 0.7, 2.6), [mesh("sphere", theme_mats["crown"])])]
    elif style == "cactus":
        kids = [obj("Stem", (0, 1.4 * h, 0), None, (0.6, 1.4 * h, 0.6), [mesh("capsule", theme_mats["crown"])]),
                obj("Arm", (0.5, 1.6 * h, 0), (0, 0, -40), (0.35, 0.6, 0.35), [mesh("capsule", theme_mats["crown"])])]
    elif style == "pine":
        # Three tiers that narrow upwards, each a flattened sphere, read as a
        # fir at road speed; a small cap closes the tip.
        kids = [obj("Trunk", (0, 0.8 * h, 0), None, (0.35, 0.8 * h, 0.35), [mesh("cylinder", theme_mats["trunk"])])]
        for k, (width, y) in enumerate(((2.6, 1.9), (2.0, 3.0), (1.35, 4.0))):
            kids.append(obj("Tier%d" % k, (0, y * h, 0), None, (width, 1.25 * h, width),
                            [mesh("sphere", theme_mats["crown"])]))
        kids.append(obj("Tip", (0, 4.8 * h, 0), None, (0.6, 0.8 * h, 0.6), [mesh("sphere", theme_mats["crown"])]))
    elif style == "tower":
        w = rng.uniform(4, 7)
        kids = [box("Block", (0, 6 * h, 0), (w, 12 * h, w), theme_mats["crown"]),
                box("Roof", (0, 12 * h + 0.2, 0), (w * 0.7, 0.4, w * 0.7), theme_mats["trunk"])]
    else:
        kids = [obj("Trunk", (0, 1.0 * h, 0), None, (0.4, 1.0 * h, 0.4), [mesh("cylinder", theme_mats["trunk"])]),
                obj("Crown", (0, 2.8 * h, 0), None, (2.6 * h, 2.4 * h, 2.6 * h), [mesh("sphere", theme_mats["crown"])])]
    return obj(name, position, (0, rng.uniform(0, 360), 0), None, None, kids)


def fmt_amount(v):
    return str(int(v)) if float(v).is_integer() else repr(float(v))


def build_level(index, level, mats, rng):
    kinds = level["gates"]
    n = len(kinds)
    assert len(level["items"]) == n + 1, level["file"]
    finish_d = FIRST_GATE + (n - 1) * GATE_SPACING + FINISH_AFTER_LAST
    total = finish_d + ROAD_AFTER_FINISH
    path = Path(road_points(total + 10, level["curve"], rng))
    assert path.length >= total, (level["file"], path.length, total)
    theme = THEMES[level["theme"]]
    tm = {
        "ground": material("ground_%s" % level["theme"], hexc(theme["ground"]), texture="grass_lawn" if level["theme"] in ("meadow", "forest") else "sand_grain", tiling=(40, 40)),
        "trunk": material("prop_%s_trunk" % level["theme"], hexc(theme["trunk"]), texture="wood_bark"),
        "crown": material("prop_%s_crown" % level["theme"], hexc(theme["crown"]), gloss=0.1),
        "rail": material("rail_%s" % level["theme"], hexc(theme["rail"]), gloss=0.5),
    }

    # The road: pieces along the path (the asphalt texture draws the edge
    # and centre lines), each on a slightly wider striped kerb that shows
    # along both edges. The pieces overlap a little so that curves close.
    road = []
    d = -6.0
    k = 0
    while d < total + 4:
        mid = d + SEGMENT / 2
        p = placed(path, mid)
        road.append(obj("Piece%02d" % k, p["position"], p["rotation"], (ROAD_WIDTH, 0.2, SEGMENT + 1.0),
                        [mesh("box", mats["road"])], [
                            box("Kerb", (0, -0.15, 0), (1.08, 1.0, 1.0), mats["curb"]),
                        ]))
        d += SEGMENT
        k += 1

    # Scenery on both sides.
    scenery = []
    d = 8.0
    k = 0
    while d < total:
        for side in (-1, 1):
            if rng.random() < 0.7:
                lateral = side * rng.uniform(9.0, 16.0)
                pos = path.place(d + rng.uniform(-4, 4), lateral)
                scenery.append(tree("Prop%02d" % k, pos, theme["prop"], tm, rng))
                k += 1
        d += 26.0
    start = placed(path, 2.0)
    finish = placed(path, finish_d)
    mid_road = path.point(total / 2)

    # The road's gates and items, in path order, all under one parent that
    # the run hides at the finish.
    gates = []
    gate_names = []
    for i, kind in enumerate(kinds):
        d = FIRST_GATE + i * GATE_SPACING
        name = "Gate%02d" % i
        if kind == "P":
            gates.append(money_gate(name, path, d, mats))
        else:
            gates.append(moving_gate(name, path, d, fmt_amount(level["moving"]), mats))
        gate_names.append(name)
    items = []
    for gap, item in enumerate(level["items"]):
        if item == "-":
            continue
        d = (FIRST_GATE - 16.0) if gap == 0 else FIRST_GATE + (gap - 1) * GATE_SPACING + ITEM_OFFSET
        parts = item.split(":")
        name = "Item%02d" % gap
        if parts[0] == "O":
            for lane in parts[1]:
                items.append(obstacle("Obstacle%02d%s" % (gap, lane), path, d, LANE_OF[lane], mats, rng))
        elif parts[0] == "P":
            a, b = (int(x) for x in parts[1].split(","))
            items.append(paint_gate("Paint%02d" % gap, path, d, a, b, mats))
        elif parts[0] == "I":
            items.append(coating_gate("Interior%02d" % gap, path, d, int(parts[1]), parts[2], mats))
        elif parts[0] == "C":
            items.append(premium_gate("Coating%02d" % gap, path, d, int(parts[1]), parts[2], mats))
        elif parts[0] == "K":
            items.append(chest_key("Key%02d" % gap, path, d, parts[1], mats))
        elif parts[0] == "S":
            items.append(slot_machine("SlotMachine%02d" % gap, path, d, int(parts[1]), parts[2], mats))
        else:
            raise ValueError("%s: unknown item %r" % (level["file"], item))
        del name
    # Speed lines: on after the second gate, off before the last one.
    items.append(line_volume("SpeedUp", path, FIRST_GATE + GATE_SPACING + 22, "SpeedUpCollider", mats))
    items.append(line_volume("SlowDown", path, FIRST_GATE + (n - 1) * GATE_SPACING - 8, "SlowDownCollider", mats,
                             visual=False))
    finish_line = obj("Finish", components=[trigger_box((ROAD_WIDTH + 2, 5.0, 1.0), (0, 2.5, 0))], children=[
        box("Checker", (0, 0.03, 0), (ROAD_WIDTH, 0.04, 2.0), mats["finish"]),
        box("ArchLeft", (-ROAD_WIDTH / 2 - 0.3, 2.8, 0), (0.5, 5.6, 0.5), mats["arch"]),
        box("ArchRight", (ROAD_WIDTH / 2 + 0.3, 2.8, 0), (0.5, 5.6, 0.5), mats["arch"]),
        box("Banner", (0, 5.4, 0), (ROAD_WIDTH + 1.1, 0.9, 0.3), mats["finish"]),
    ], tag="Finish", **finish)

    # The level end: the podium past the finish and its fixed camera.
    podium_d = finish_d + 26.0
    podium = path.place(podium_d, 0.0)
    yaw = path.yaw(podium_d)
    cam_yaw = yaw + 40.0
    fwd = (math.sin(math.radians(cam_yaw)), math.cos(math.radians(cam_yaw)))
    cam_dist, cam_height = 15.0, 6.5
    campos = (podium[0] - fwd[0] * cam_dist, cam_height, podium[2] - fwd[1] * cam_dist)
    pitch = math.degrees(math.atan2(cam_height - 1.0, cam_dist))
    # The revealable cars (tools/gen_cars.py), one per car model index, and
    # the gift box they are unveiled from, both standing on the podium top.
    level_end = obj("LevelEnd", podium, (0, yaw, 0), None, [{
        "type": "LevelEndController", "carTargetTransform": ref("LevelEnd/CarTarget"),
        "carList": [ref("LevelEnd/Cars/Car%02d" % i) for i in range(CAR_MODELS)],
        "boxAnimator": ref("LevelEnd/GiftBox"),
        "blastParticle": ref("LevelEnd/GiftBox/Blast"),
        "boxDropParticle": [ref("LevelEnd/GiftBox/BoxDrop%d" % k) for k in range(4)],
        "baloonParticle": ref("LevelEnd/GiftBox/Balloons")}], [
        obj("Podium", (0, 0.25, 0), None, (7.0, 0.25, 7.0), [mesh("cylinder", mats["podium"])]),
        obj("PodiumTrim", (0, 0.05, 0), None, (7.6, 0.05, 7.6), [mesh("cylinder", mats["podium_trim"])]),
        obj("CarTarget", (0, 0, 60)),
        obj("Cars", (0, 0.5, 0), None, None, None,
            [{"instance": "templates/cars/car_%02d" % i, "name": "Car%02d" % i, "active": False}
             for i in range(CAR_MODELS)]),
        {"instance": "templates/level_end/gift_box", "name": "GiftBox", "position": [0.0, 0.5, 0.0]},
    ])
    camera = obj("LevelEndCamera", campos, (pitch, cam_yaw, 0), None,
                 [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 500, "depth": 1}],
                 active=False)

    # The player.
    player = obj("Player", start["position"], start["rotation"], None, [
        {"type": "PathFollower", "pathCreator": ref("Path"), "speed": 0, "distance": 2.0, "lateralOffset": 0,
         "applyRotation": True},
        {"type": "PlayerController", "splineFollower": ref("Player"), "levelEndController": ref("LevelEnd"),
         "movementSpeed": RUN_SPEED, "sideMovementSpeed": SIDE_SPEED, "_rotateSpeed": ROTATE_SPEED,
         "leftBorder": -BORDER, "rightBorder": BORDER,
         "colorParticleMain": ref("Player/Avatar/WheelAndCamera/ColorParticleMain"),
         "colorParticleSecondary": ref("Player/Avatar/WheelAndCamera/ColorParticleSecondary"),
         "avatarReference": ref("Player/Avatar"),
         "rotatingObject": ref("Player/Avatar/WheelAndCamera/WheelParent"),
         "priceTagObject": ref("Player/Avatar/WheelAndCamera/PriceTag/Board"),
         "positiveColor": "#8ce99a", "negativeColor": "#ffa8a8", "defaultColor": "#ffffff",
         "totalWorthText": ref("Player/Avatar/WheelAndCamera/PriceTag/WorthText"),
         "warpParticle": ref("Player/Avatar/WheelAndCamera/WarpParticle"),
         "keyCollectParticle": ref("Player/Avatar/WheelAndCamera/KeyCollectParticle")},
        {"type": "Rigidbody", "isKinematic": True},
        trigger_box((0.8, 1.6, 0.8), (0, 0.9, 0.6)),
        {"type": "PlayerCollider", "playerController": ref("Player")},
    ], [{"instance": "templates/runner/avatar", "name": "Avatar"}], tag="Player")

    root_components = [{
        "type": "Level",
        "sellKeepCameraTransform": ref("LevelEndCamera"),
        "campos": r3(campos), "eulerAngles": r3((pitch, cam_yaw, 0)),
        "gateList": [ref("Gates/" + g) for g in gate_names],
        "multiplicationAmounts": MULTIPLICATION_AMOUNTS, "divisionAmounts": DIVISION_AMOUNTS,
        "slippage": level["slippage"],
    }]
    sun = obj("Sun", (0, 30, 0), (48, -35 + path.yaw(0), 0), None,
              [{"type": "Light", "lightType": "directional", "color": theme["sun"], "intensity": 1.0}])
    ground = obj("Ground", (mid_road[0], -0.15, mid_road[2]), None, (60, 1, (total + 160) / 10),
                 [mesh("plane", tm["ground"])])
    children = [
        obj("Path", (0, 0, 0), None, None, [{"type": "PathCreator", "points": [r3(p) for p in path.points]}]),
        sun, ground, obj("Road", children=road), obj("Scenery", children=scenery),
        obj("Gates", children=gates + items + [finish_line]),
        level_end, camera, player,
        obj("InputHandler", components=[{"type": "InputHandler",
                                          "touchEventCamera": ref("Player/Avatar/WheelAndCamera/RunnerCamera")}]),
    ]
    kind = "bonus level" if level.get("bonus") else "runner level %d" % (index + 1)
    header = ("Generated by tools/gen_content.py (do not edit by hand): %s, %d money gates "
              "(%s), %s road, %.0f units from start to finish." % (kind, n, kinds, level["theme"], finish_d))
    return header, {"object": obj(level["name"], (0, 0, 0), None, None, root_components, children)}


# ---------------------------------------------------------------------------
# The hub's economy template
# ---------------------------------------------------------------------------


def economy_template():
    def rows(table):
        return [{"levelMinValue": lo, "levelMaxValue": hi, "multiplyGatesEnabled": f, "wildCardEnabled": w,
                 "isTeaser": t, "teasedCarValue": tv} for lo, hi, f, w, t, tv in table]

    return {"object": obj("LevelEconomy", components=[{
        "type": "LevelEconomy", "levelEconomyList": rows(ECONOMY_V0), "levelEconomyList_variant_1": rows(ECONOMY_V1)}])}


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------


def write(rel, header, value):
    write_asset(ASSETS, rel, header, value)


def write_materials():
    merge_materials(ASSETS, "runner_", MATERIALS)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--report", action="store_true", help="print the balance table of every level")
    args = ap.parse_args()
    rng = random.Random(SEED)
    mats = common_materials()
    write("templates/runner/avatar.json",
          "Generated by tools/gen_content.py (do not edit by hand): the runner avatar, gloved hands holding "
          "one of 26 held car models, 12 interior-coating overlays, %d glove skins, the runner camera, the "
          "price tag and the flying texts." % len(GLOVES), avatar_template())
    for i, level in enumerate(LEVELS):
        header, tree_ = build_level(i, level, mats, rng)
        write("templates/levels/%s.json" % level["file"], header, tree_)
    write("templates/main/level_economy.json",
          "Generated by tools/gen_content.py (do not edit by hand): the level economy, one row per level "
          "index; levelEconomyList_variant_1 plays by default, levelEconomyList under the remote variant 0.",
          economy_template())
    write_materials()
    if args.report:
        ok = balance_report(sys.stdout)
        if not ok:
            print("some draws leave the stated band", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
