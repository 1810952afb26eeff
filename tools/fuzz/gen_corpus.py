#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target under fuzz/corpus/NAME/.

Seeds are small valid inputs of each parser, with a few broken ones beside
them, so that coverage-guided fuzzing starts from the shapes the game reads.
Run it again after changing a seed; it rewrites the seeds it owns and leaves
inputs that fuzzing found (files named crash-* / regress-*) alone.
"""
import base64
import os
import shutil
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def int_array(values):
    return base64.b64encode(bytes([1]) + b"".join(struct.pack("<i", v) for v in values)).decode()


def string_array(values):
    raw = [v.encode("utf-8") for v in values]
    return base64.b64encode(bytes([3] + [len(r) for r in raw])).decode() + "|" + b"".join(raw).decode("utf-8")


def asset(path):
    with open(os.path.join(ROOT, "assets", path), "rb") as f:
        return f.read()


ROSTER = string_array(["0;1;-1;-1;-1", "3;6;2;-1;1", "DELETED", "12;-999;-1;-1;-1"])

# ---- packed arrays ----------------------------------------------------------------
write("pref_arrays", "ints", int_array([0, 1, -1, 2147483647, -2147483648]))
write("pref_arrays", "strings", string_array(["a", "", "汽车", "x" * 255]))
write("pref_arrays", "roster", ROSTER)
write("pref_arrays", "empty_ints", int_array([]))
write("pref_arrays", "bad_type", base64.b64encode(bytes([2, 0, 0, 0, 0])).decode())
write("pref_arrays", "short_strings", base64.b64encode(bytes([3, 9])).decode() + "|abc")
write("pref_arrays", "not_base64", "@@@@|")

# ---- roster records: [field][value, 4 bytes] then the record -----------------------
for i, record in enumerate(["0;1;-1;-1;-1", "DELETED", "1;2;3", "a;b;c;d;e", "2147483648;0;0;0;0",
                            " 1;2;3;4;5", "1;2;3;4;5;6", "", ";;;;", "-0;+1;-1;-1;-1"]):
    write("roster_record", "record%d" % i, bytes([i % 7]) + struct.pack("<i", i * 7 - 20) + record.encode())

# ---- scenes and templates ---------------------------------------------------------
write("scene", "loader", asset("scenes/loader.json"))
write("scene", "empty_scene", '{"objects": []}')
write("scene", "template", '{"object": {"name": "A", "tag": "Player", "position": [1, 2, 3], '
      '"components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [{"name": "B"}]}}')
write("scene", "refs", '{"objects": [{"name": "A", "components": [{"type": "Button"}]}, '
      '{"name": "B", "components": [{"type": "RectTransform", "size": [1, 2]}]}], '
      '"x": {"ref": "A/Missing"}}')
write("scene", "instance_outside", '{"objects": [{"instance": "../../etc/passwd"}]}')
write("scene", "bad_field", '{"objects": [{"name": "A", "components": [{"type": "CanvasGroup", "alpha": "x"}]}]}')
write("scene", "deep", '{"objects": [' + '{"name": "n", "children": [' * 40 + ']}' * 40 + ']}')
write("scene", "comments", '// a comment\n{"objects": [/* inline */ {"name": "A", "active": false}]}')

# ---- gameconfig.json ----------------------------------------------------------------
write("game_config", "shipped", asset("gameconfig.json"))
write("game_config", "minimal", '{"configs": [{"channel": "def"}]}')
write("game_config", "wrong_types", '{"configs": [{"channel": 3, "iap": "yes"}, 7]}')
write("game_config", "not_a_list", '{"configs": {"channel": "def"}}')
write("game_config", "nulls", '{"configs": [null, {"channel": null, "contact_us": null}]}')

# ---- --sdk-config -------------------------------------------------------------------
write("sdk_config", "full", '''{
  "mediation": {"initialised": true, "init_delay_frames": 3, "gdpr": true,
                "remote": {"I_CAR_VALUE_MULTIPLIER": 2, "B_BONUS_LEVEL_GIF": "true", "F_X": 1.5}},
  "channel": {"name": "oppo", "network": false, "network_up_after": 20,
              "ads": {"ready": ["rotary_mfzs"], "not_ready": ["mission_mfzs"], "show_frames": 4,
                      "show_seconds": 0.5, "results": {"rotary_mfzs": "failed"},
                      "levels": {"game_win": 3, "level_fail": [2, 4, 6]}},
              "switches": {"vlogo": "1"}, "server": {"cp": "30"}, "server_delay": 1.5,
              "garbage_answers": true, "exit_dialog": true}
}''')
write("sdk_config", "empty", "{}")
write("sdk_config", "wrong_kinds", '{"mediation": [], "channel": {"network": "no", "ads": {"show_frames": -1}}}')
write("sdk_config", "not_object", "[1, 2, 3]")

# ---- recordings ---------------------------------------------------------------------
HEAD = ("showroom-rush recording 1\nbuild abc\nseed 7\nfixed-dt 0.016666668\ndev 0\nscreen 1080 1920 0\nclock 1766736000.5\n"
        "sdk-config -\nstore AQID\nstore-wal -\nevents\n")
write("recording", "events", HEAD + "2 down 0 540 700\n3 move 0 560.5 700\n5 up 0\n9 key 0\n9 focus 0\n"
      "12 focus 1\n13 minimise 1\n14 minimise 0\n15 close-ad\n16 cancel\nend 20\n")
write("recording", "killed", HEAD + "2 down 0 540 700\n3 mo")
write("recording", "sdk", HEAD.replace("sdk-config -", "sdk-config " + base64.b64encode(b'{"channel": {}}').decode()))
write("recording", "other_format", "showroom-rush recording 9\n")

# ---- "DateTimeValue" texts ---------------------------------------------------------------
for i, text in enumerate(["-8584361064000000000", "638712345678901234", "0", "-1", "9223372036854775807",
                          "-9223372036854775808", "9223372036854775808", " 1", "1e9", "", "12abc", "+5"]):
    write("datetime_value", "stamp%d" % i, text)

# ---- HTTP "Date" headers and "LastShowTime" texts -------------------------------------------
for i, text in enumerate(["Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
                          "Fri, 25 Dec 2026 15:04:05 GMT", "Mon, 32 Foo 2026 25:61:61 GMT", "2026-12-25 15:04:05",
                          "2026/12/25 15:04:05", "12/25/2026 3:04:05 PM", "12/25/2026 15:04:05", "2026-02-30 00:00:00",
                          "9999-12-31 23:59:59", "", "garbage"]):
    write("date_text", "date%d" % i, text)

# ---- saved values: [key index][type 0 int, 1 float, 2 string][value] ----------------
KEYS = ["GlobalMoney", "NetWorth", "CurrentLevel", "LoopingLevels", "ChestKeyCount", "ModelIndex", "CarList",
        "Sound", "Haptic", "MoneyGivenAtStart", "SelectedGlove", "TutorialCompleted", "Enabled_0", "Enabled_1",
        "Enabled_2", "ValueUpgradeLevel", "ResellerUpgradeLevel", "FreeLookCanvasShown", "cp", "DateTimeValue"]


def put(key, kind, value):
    out = bytes([KEYS.index(key), kind])
    if kind == 0:
        return out + struct.pack("<i", value)
    if kind == 1:
        return out + struct.pack("<f", value)
    raw = value.encode("utf-8")
    return out + bytes([len(raw)]) + raw


write("saved_state", "returning_player", put("GlobalMoney", 1, 12500.0) + put("NetWorth", 1, 40000.0) +
      put("CurrentLevel", 0, 4) + put("LoopingLevels", 0, 14) + put("CarList", 2, ROSTER) +
      put("MoneyGivenAtStart", 0, 1) + put("ChestKeyCount", 0, 2))
write("saved_state", "out_of_range", put("CurrentLevel", 0, 99999) + put("ModelIndex", 0, -5) +
      put("SelectedGlove", 0, 1 << 30) + put("ChestKeyCount", 0, -3) + put("ValueUpgradeLevel", 0, 2147483647))
write("saved_state", "wrong_types", put("GlobalMoney", 2, "lots") + put("CarList", 0, 3) + put("Sound", 1, 0.5))
write("saved_state", "nan_money", put("GlobalMoney", 1, float("nan")) + put("NetWorth", 1, float("inf")))
write("saved_state", "pause_stamps", put("DateTimeValue", 2, "-8584361064000000000") + put("LoopingLevels", 0, 3))
write("saved_state", "bad_stamp", put("DateTimeValue", 2, "99999999999999999999") + put("DateTimeValue", 0, 5))
write("saved_state", "broken_roster", put("CarList", 2, string_array(["1;2", "x;y;z;w;v", "99;99;99;99;99"])))
