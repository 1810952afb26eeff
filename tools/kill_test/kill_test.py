#!/usr/bin/env python3
"""Kill test: plays the real game on one data folder and kills it with
SIGKILL at random moments, over and over, then checks what the kill left.

Each trial starts `showroom-rush --headless --autoplay ... --record` on the
same data folder and kills it after a random time. After each kill:

  * the store opens and SQLite's integrity check passes;
  * the next run starts and plays on (no run may stop by itself with an
    error, and a last clean run plays two levels and exits 0);
  * nothing the player earned is lost beyond the change in flight: the level
    counter, money, net worth and the kept cars in the store are at least
    what the bot had reported after its last finished decision (money
    amounts are compared within the rounding of the report's text, money
    paid into the hall's spend areas counted with the money). When
    the bot pressed a shop button since that decision ("shop: ..."), money
    and net worth may have been spent, and only the level and the cars are
    held to it.

It prints the trials, the corrupt stores, the failed restarts and the lost
progress, and for every failure the command that replays the killed run.
The exit code is 1 when anything failed.
"""
import argparse
import base64
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

LEVEL_LINE = re.compile(r"^level (\d+)( \(bonus\))?: .*?(?:, (kept by video|kept|sold with the wheel|sold); "
                        r"money (-?[\d.]+[KM]?), net worth (-?[\d.]+[KM]?))?(?:; .*)?$")


def amount(text):
    scale = {"K": 1e3, "M": 1e6}.get(text[-1], 1)
    return float(text.rstrip("KM")) * scale


def roster_count(packed):
    """Kept cars in a packed string array (the "CarList" value)."""
    if not packed or "|" not in packed:
        return 0
    head, body = packed.split("|", 1)
    try:
        lengths = base64.b64decode(head, validate=True)
    except Exception:
        return 0
    if not lengths or lengths[0] != 3:
        return 0
    raw = body.encode("utf-8")
    count, at = 0, 0
    for n in lengths[1:]:
        record = raw[at:at + n].decode("utf-8", "replace")
        at += n
        count += record != "DELETED"
    return count


def read_store(data_dir):
    """(integrity message, progress dict or None) of the store in data_dir."""
    path = os.path.join(data_dir, "player.db")
    if not os.path.exists(path):
        return "ok", None
    try:
        db = sqlite3.connect(path)
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict((k, v) for k, v in db.execute("SELECT key, value FROM prefs"))
        db.close()
    except sqlite3.Error as e:
        return "cannot open: %s" % e, None
    progress = {
        "level": int(rows.get("LoopingLevels", 0) or 0),
        # Money paid into the hall's spend areas is kept there, under each
        # area's "...current_money" key, until its podium opens.
        "money": float_of(rows.get("GlobalMoney")) +
                 sum(float_of(v) for k, v in rows.items() if k.endswith("current_money")),
        "net_worth": float_of(rows.get("NetWorth")),
        "cars": roster_count(rows.get("CarList")),
    }
    return check, progress


def float_of(stored):
    """Floats are kept as the bits of a 32-bit float in an integer column."""
    if stored is None:
        return 0.0
    if isinstance(stored, float):
        return stored
    import struct
    return struct.unpack("<f", struct.pack("<i", int(stored)))[0]


def lost_progress(before, after, reports):
    """What the store lost against the last finished decision, or None."""
    if after is None:
        return "the store is gone" if before is not None else None
    decided = [r for r in reports if r["decision"]]
    if reports and after["level"] < reports[-1]["level"] - 1:
        return "level counter %d, but level %d was being played" % (after["level"], reports[-1]["level"])
    base = before or {"level": 0, "money": 0.0, "net_worth": 0.0, "cars": 0}
    if after["level"] < base["level"]:
        return "level counter went back from %d to %d" % (base["level"], after["level"])
    kept = sum(1 for r in decided if r["decision"].startswith("kept"))
    # The bot reports a keep as it presses the button; the car is saved as
    # the press lands, so the last keep may still be the change in flight.
    in_flight = 1 if decided and decided[-1]["decision"].startswith("kept") else 0
    if after["cars"] < base["cars"] + kept - in_flight:
        return "%d kept cars, but %d were there and %d kept since" % (after["cars"], base["cars"], kept)
    if in_flight and after["cars"] < base["cars"] + kept:
        decided = decided[:-1]  # the keep had not landed: hold the store to the decision before it
    spent = decided and any(r.get("shop") for r in reports[reports.index(decided[-1]) + 1:])
    if decided and not spent:
        last = decided[-1]
        for key in ("money", "net_worth"):
            want = last[key]
            # The report rounds to 3 significant digits.
            if after[key] < want * 0.994 - 1:
                return "%s %.0f, but %s was reported after the last decision" % (key, after[key], last[key + "_text"])
    return None


def parse_reports(output):
    reports = []
    for line in output.splitlines():
        if line.startswith("shop: "):
            reports.append({"level": reports[-1]["level"] if reports else 0, "decision": "", "shop": True})
            continue
        m = LEVEL_LINE.match(line.strip())
        if not m:
            continue
        r = {"level": int(m.group(1)), "decision": m.group(3) or ""}
        if m.group(3):
            r.update(money=amount(m.group(4)), net_worth=amount(m.group(5)), money_text=m.group(4),
                     net_worth_text=m.group(5))
        reports.append(r)
    return reports


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--binary", required=True, help="the showroom-rush binary")
    ap.add_argument("--trials", type=int, default=30)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-kill-seconds", type=float, default=1.2, help="kills land in [0.02, this] s after start")
    ap.add_argument("--workdir", help="keep the data folder and failed recordings here (default: a temporary folder)")
    ap.add_argument("--summary", help="also write the summary line to this file")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    work = args.workdir or tempfile.mkdtemp(prefix="sr_kill_")
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    corrupt = failed_restarts = lost = 0
    played_levels = 0
    failures = []
    started = time.monotonic()

    def keep_recording(trial, why):
        kept = os.path.join(work, "failed-trial-%d.rec" % trial)
        shutil.copy(os.path.join(work, "trial.rec"), kept)
        failures.append("trial %d: %s\n  replay: %s --replay %s" % (trial, why, args.binary, kept))

    _, before = read_store(data)
    for trial in range(1, args.trials + 1):
        rec = os.path.join(work, "trial.rec")
        with open(os.path.join(work, "stderr.txt"), "w") as err:
            proc = subprocess.Popen([args.binary, "--headless", "--autoplay", "100000", "--seed", str(trial),
                                     "--data-dir", data, "--record", rec],
                                    stdout=subprocess.PIPE, stderr=err, text=True)
            try:
                proc.wait(timeout=rng.uniform(0.02, args.max_kill_seconds))
                exited = True
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
                exited = False
            output = proc.stdout.read()
            proc.stdout.close()
        reports = parse_reports(output)
        played_levels += sum(1 for r in reports if r["decision"])
        if exited:
            failed_restarts += 1
            keep_recording(trial, "the run stopped by itself with exit code %d: %s" %
                           (proc.returncode, open(os.path.join(work, "stderr.txt")).read().strip()[-300:]))
        check, after = read_store(data)
        if check != "ok":
            corrupt += 1
            keep_recording(trial, "store integrity check: " + check)
            break  # the folder is unusable from here on
        why = lost_progress(before, after, reports)
        if why:
            lost += 1
            keep_recording(trial, "lost progress: " + why)
        before = after

    # The folder the kills left still starts and plays.
    final = subprocess.run([args.binary, "--headless", "--autoplay", "2", "--data-dir", data],
                           capture_output=True, text=True, timeout=300)
    final_levels = len([r for r in parse_reports(final.stdout) if r["decision"]])
    if final.returncode != 0 or final_levels < 2:
        failed_restarts += 1
        failures.append("the last clean run: exit code %d, %d levels played\n%s" %
                        (final.returncode, final_levels, final.stderr[-500:]))

    summary = ("kill test: %d trials, %d corrupt stores, %d failed restarts, %d lost progress "
               "(%d decisions played between kills, %.0f s)" %
               (args.trials, corrupt, failed_restarts, lost, played_levels, time.monotonic() - started))
    for f in failures:
        print(f)
    print(summary)
    if args.summary:
        with open(args.summary, "w") as f:
            f.write(summary + "\n")
    if not args.workdir and not failures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
