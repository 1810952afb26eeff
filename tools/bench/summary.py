#!/usr/bin/env python3
"""Prints one table of the game's speed figures beside their targets, from
the JSON files the benchmark programs wrote (--benchmark_out).

    tools/bench/summary.py RESULTS_DIR
"""
import json
import pathlib
import sys

# (label, benchmark name, counter, target, "min" when more is better, "max" when less is)
ROWS = [
    ("running frame, empty hall (median us)", "BM_RunnerFrame/level:5/kept:0/manual_time", "median_us", 5, "max"),
    ("running frame, 13 kept cars (median us)", "BM_RunnerFrame/level:5/kept:13/manual_time", "median_us", 5, "max"),
    ("running frame, longest road, 13 cars (median us)", "BM_RunnerFrame/level:11/kept:13/manual_time", "median_us", 5, "max"),
    ("one level through its end and the next load (x real time)", "BM_AutoplayedLevel/level:5", "x_realtime", None, "min"),
    ("longest frame of 10 levels, loads included (ms)", "BM_TenLevels/iterations:3", "max_frame_ms", 16.7, "max"),
    ("whole binary, 10 levels from start-up (x real time)", "BM_BinaryTenLevels/iterations:5/manual_time", "x_realtime", 2000, "min"),
    ("whole binary, 10 levels (x CPU time)", "BM_BinaryTenLevels/iterations:5/manual_time", "x_cpu", 2000, "min"),
    ("headless start to the first frame (ms)", "BM_BinaryFirstFrame/iterations:20/manual_time", "median_ms", 30, "max"),
    ("headless start to the first frame (CPU ms)", "BM_BinaryFirstFrame/iterations:20/manual_time", "cpu_ms", 30, "max"),
    ("--help (ms)", "BM_BinaryHelp/iterations:20/manual_time", "median_ms", 5, "max"),
    ("--help (CPU ms)", "BM_BinaryHelp/iterations:20/manual_time", "cpu_ms", 5, "max"),
    ("render: running level (median fps)", "BM_Render/running/iterations:300/manual_time", "fps", 60, "min"),
    ("render: running level (1% low fps)", "BM_Render/running/iterations:300/manual_time", "low1_fps", 45, "min"),
    ("render: level end (median fps)", "BM_Render/levelend/iterations:300/manual_time", "fps", 60, "min"),
    ("render: level end (1% low fps)", "BM_Render/levelend/iterations:300/manual_time", "low1_fps", 45, "min"),
    ("render: hall (median fps)", "BM_Render/hall/iterations:300/manual_time", "fps", 60, "min"),
    ("render: hall (1% low fps)", "BM_Render/hall/iterations:300/manual_time", "low1_fps", 45, "min"),
    ("render: start screen (median fps)", "BM_Render/main/iterations:300/manual_time", "fps", 60, "min"),
    ("store write, game's mode (p99.9 us)", "BM_Store_AppCrash/min_time:1.000/manual_time", "p999_us", 200, "max"),
]


def main():
    results = {}
    for f in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
        try:
            data = json.loads(f.read_text())
        except (OSError, ValueError) as e:
            print(f"skipping {f}: {e}", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            results[b["name"]] = b
    width = max(len(r[0]) for r in ROWS)
    print(f"{'figure':<{width}}  {'measured':>10}  {'target':>8}  ")
    print("-" * (width + 26))
    for label, name, counter, target, sense in ROWS:
        b = results.get(name)
        value = b.get(counter) if b and not b.get("error_occurred") else None
        shown = "-" if value is None else f"{value:,.1f}"
        goal = "" if target is None else (">= " if sense == "min" else "<= ") + f"{target:g}"
        verdict = ""
        if value is not None and target is not None:
            verdict = "ok" if (value >= target if sense == "min" else value <= target) else "MISSED"
        print(f"{label:<{width}}  {shown:>10}  {goal:>8}  {verdict}")


if __name__ == "__main__":
    main()
