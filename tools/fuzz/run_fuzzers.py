#!/usr/bin/env python3
"""Runs every libFuzzer target of build-sanitize/ over a copy of its committed
seed corpus: the corpus is replayed first, then the target fuzzes for the
given time or number of executions. New inputs stay in the scratch copy; a
crash, a hang, a memory blow-up or a sanitizer report fails the run and
leaves its input in build-sanitize/artifacts/NAME/ (add it to the corpus as
regress-NAME once fixed).

Prints one line per target and exits 1 when any failed.
"""
import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run(name, binary, args):
    scratch = os.path.join(args.build, "corpus", name)
    shutil.rmtree(scratch, ignore_errors=True)
    shutil.copytree(os.path.join(ROOT, "fuzz", "corpus", name), scratch)
    artifacts = os.path.join(args.build, "artifacts", name) + os.sep
    os.makedirs(artifacts, exist_ok=True)
    cmd = [binary, scratch, "-print_final_stats=1", "-timeout=%d" % args.timeout, "-rss_limit_mb=2560",
           "-malloc_limit_mb=2048", "-artifact_prefix=" + artifacts, "-close_fd_mask=3"]
    seconds = args.seconds
    if args.runs:
        cmd.append("-runs=%d" % args.runs)
        seconds = args.max_seconds
    if seconds:
        cmd.append("-max_total_time=%d" % seconds)
    started = time.monotonic()
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=0", UBSAN_OPTIONS="print_stacktrace=1")
    proc = subprocess.run(cmd, capture_output=True, text=True, env=env, cwd=args.build)
    took = time.monotonic() - started
    execs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", proc.stderr)
    corpus = len(os.listdir(scratch))
    ok = proc.returncode == 0
    line = "fuzz %-14s %s: %s executions in %.0f s, corpus %d" % (
        name, "ok" if ok else "FAILED", execs[-1] if execs else "?", took, corpus)
    if not ok:
        tail = "\n".join(l for l in proc.stderr.splitlines() if "ERROR" in l or "SUMMARY" in l or "#" in l[:2])
        line += "\n" + tail[-2000:] + "\n  inputs: " + " ".join(glob.glob(artifacts + "*"))
    return ok, line, int(execs[-1]) if execs else 0, took


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-sanitize"))
    ap.add_argument("--seconds", type=int, default=10, help="fuzzing time per target")
    ap.add_argument("--runs", type=int, default=0, help="executions per target instead of a time")
    ap.add_argument("--max-seconds", type=int, default=0, help="with --runs: stop a slow target after this long")
    ap.add_argument("--timeout", type=int, default=10, help="seconds one input may take")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--summary", help="append the lines to this file")
    args = ap.parse_args()
    targets = sorted(glob.glob(os.path.join(args.build, "*_fuzz")))
    if not targets:
        print("no fuzz targets in %s: build the sanitize preset first" % args.build)
        return 1
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(run, os.path.basename(t)[:-len("_fuzz")], t, args) for t in targets]
        for f in futures:
            results.append(f.result())
            print(results[-1][1], flush=True)
    if args.summary:
        with open(args.summary, "a") as out:
            for ok, line, execs, took in results:
                out.write(line.splitlines()[0] + "\n")
    return 0 if all(r[0] for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
