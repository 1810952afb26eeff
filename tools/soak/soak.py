#!/usr/bin/env python3
"""The full-size reliability soak (make soak): kill trials, fuzzing, the
monkey over several seeds, and the network faults. Writes the figures and
the date to docs/RELIABILITY.md, and prints the replay command of every
failure. Exit code 1 when anything failed.
"""
import argparse
import concurrent.futures
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.path.join(ROOT, "build", "showroom-rush")


def sh(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def kill_trials(total, jobs, work):
    """`total` kill trials, split over `jobs` data folders run side by side."""
    per = [total // jobs + (1 if i < total % jobs else 0) for i in range(jobs)]
    script = os.path.join(ROOT, "tools", "kill_test", "kill_test.py")

    def one(i):
        out = sh([sys.executable, script, "--binary", BINARY, "--trials", str(per[i]), "--seed", str(1000 + i),
                  "--workdir", os.path.join(work, "kill%d" % i)])
        return out.returncode, out.stdout
    sums = {"trials": 0, "corrupt": 0, "restarts": 0, "lost": 0, "decisions": 0}
    failures = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for rc, text in pool.map(one, range(jobs)):
            m = re.search(r"kill test: (\d+) trials, (\d+) corrupt stores, (\d+) failed restarts, (\d+) lost progress "
                          r"\((\d+) decisions", text)
            if not m:
                failures.append("kill test output not understood:\n" + text)
                continue
            for key, value in zip(sums, m.groups()):
                sums[key] += int(value)
            if rc != 0:
                failures.append(text.strip())
    return sums, failures


def monkey(seeds, inputs, jobs, work):
    def one(seed):
        data = os.path.join(work, "monkey%d" % seed)
        rec = os.path.join(work, "monkey%d.rec" % seed)
        started = time.monotonic()
        out = sh([BINARY, "--headless", "--monkey", str(inputs), "--seed", str(seed), "--data-dir", data,
                  "--record", rec])
        return seed, out.returncode, out.stdout + out.stderr, time.monotonic() - started
    frames, failures, lines, took = 0, [], [], 0.0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for seed, rc, text, secs in pool.map(one, seeds):
            took += secs
            summary = [l for l in text.splitlines() if l.startswith("monkey: ") and " inputs, seed " in l]
            lines.append(summary[-1] if summary else "seed %d: no summary" % seed)
            m = re.search(r"(\d+) frames", lines[-1])
            frames += int(m.group(1)) if m else 0
            if rc != 0 or not summary or "failures 0" not in summary[-1]:
                failures.append("monkey seed %d (exit %d):\n%s" % (seed, rc, text[-1500:]))
    return frames, lines, failures, took


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--kill-trials", type=int, default=1000)
    ap.add_argument("--fuzz-runs", type=int, default=1000000)
    ap.add_argument("--fuzz-max-seconds", type=int, default=300, help="stop a slow fuzz target after this long")
    ap.add_argument("--monkey-inputs", type=int, default=100000, help="in total, over the seeds")
    ap.add_argument("--monkey-seeds", type=int, default=10)
    ap.add_argument("--report", default=os.path.join(ROOT, "docs", "RELIABILITY.md"))
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="sr_soak_")
    started = time.monotonic()
    failures = []

    print("soak: kill trials ...", flush=True)
    t0 = time.monotonic()
    kills, f = kill_trials(args.kill_trials, args.jobs, work)
    kill_secs = time.monotonic() - t0
    failures += f

    print("soak: fuzzing ...", flush=True)
    fuzz_summary = os.path.join(work, "fuzz.txt")
    fz = sh([sys.executable, os.path.join(ROOT, "tools", "fuzz", "run_fuzzers.py"), "--runs", str(args.fuzz_runs),
             "--max-seconds", str(args.fuzz_max_seconds), "--jobs", str(args.jobs), "--summary", fuzz_summary])
    if fz.returncode != 0:
        failures.append("fuzzing:\n" + fz.stdout[-3000:])
    fuzz_lines = open(fuzz_summary).read().splitlines() if os.path.exists(fuzz_summary) else []

    print("soak: monkey ...", flush=True)
    seeds = list(range(1, args.monkey_seeds + 1))
    per_seed = args.monkey_inputs // len(seeds)
    monkey_frames, monkey_lines, f, monkey_secs = monkey(seeds, per_seed, args.jobs, work)
    failures += f

    print("soak: network faults ...", flush=True)
    net = sh([os.path.join(ROOT, "build", "reliability_tests"), "--gtest_filter=Loopback/NetworkFaults.*"])
    net_cases = re.findall(r"\[\s+(OK|FAILED)\s+\] (Loopback/\S+) \((\d+) ms\)", net.stdout)
    if net.returncode != 0:
        failures.append("network faults:\n" + net.stdout[-3000:])

    total = time.monotonic() - started
    # The build the binaries were made from, as their recordings name it.
    commit = "unknown"
    with open(os.path.join(work, "monkey1.rec")) as rec:
        for line in rec:
            if line.startswith("build "):
                commit = line.split()[1]
                break
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    fuzz_rows = []
    for line in fuzz_lines:
        m = re.match(r"fuzz (\S+)\s+(ok|FAILED): (\S+) executions in (\d+) s, corpus (\d+)", line)
        if m:
            fuzz_rows.append("| %s | %s | %s | %s s | %s |" % (m.group(1), m.group(3), m.group(2), m.group(4),
                                                               m.group(5)))
    report = """# Reliability report

Measured by `make soak` on {now}, build {commit}, with {jobs} jobs; the whole soak took {total:.0f} s.
`make soak` writes this file; commit it as measured. The harnesses are described in the README's
Reliability paragraph; `make test` runs a bounded share of each.

## Kill test (tools/kill_test)

The real binary plays on one data folder (`--autoplay`), is killed with SIGKILL at a random moment
between 0.02 s and 1.2 s after its start, and is started again on the same folder. The trials ran on
{kill_folders} folders side by side.

| trials | corrupt stores | failed restarts | lost progress | level-end decisions played between kills | time |
|---|---|---|---|---|---|
| {k[trials]} | {k[corrupt]} | {k[restarts]} | {k[lost]} | {k[decisions]} | {kill_secs:.0f} s |

## Fuzzing (fuzz/, libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)

Each target replayed its committed seed corpus, then ran up to {runs} executions (at most
{fuzz_max} s; the saved-state target starts the whole game for every input, so it reaches far
fewer). "corpus" is the number of inputs the run ended with. An input may take 10 s and 2 GB.

| target | executions | result | time | corpus |
|---|---|---|---|---|
{fuzz_rows}

## Monkey (--monkey)

{monkey_inputs} random inputs in all, {per_seed} for each of {seeds} seeds, {monkey_frames} frames in all,
with every invariant checked on every frame ({monkey_secs:.0f} s of runs): no NaN or infinite
transform, money never negative nor changed without an economy operation, exactly one view (none
for at most 15 s of game time) drawn by exactly one camera, its own, the game at its normal pace
outside the race, something to press for at most 45 s without a way out, no frame longer than 2 s
of real time, and each view's own checks. Frames spent in each view:

```
{monkey_lines}
```

## Network faults

| case | result | time |
|---|---|---|
{net_rows}

## Failures

{failures}
""".format(now=now, commit=commit, jobs=args.jobs, total=total, kill_folders=args.jobs, k=kills,
           kill_secs=kill_secs, runs=args.fuzz_runs, fuzz_max=args.fuzz_max_seconds,
           fuzz_rows="\n".join(fuzz_rows) or "| (no fuzz results) | | | | |",
           monkey_inputs=per_seed * len(seeds), per_seed=per_seed, seeds=len(seeds), monkey_frames=monkey_frames,
           monkey_secs=monkey_secs, monkey_lines="\n".join(monkey_lines),
           net_rows="\n".join("| %s | %s | %s ms |" % (c[1], c[0], c[2]) for c in net_cases),
           failures="\n\n".join("```\n%s\n```" % f for f in failures) if failures else "None.")
    with open(args.report, "w") as out:
        out.write(report)
    print(report)
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print("soak: the failed runs' folders and recordings are in " + work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
