#!/usr/bin/env python3
"""Runs every benchmark program in a folder and ends with one table: figure, ours, baseline, ratio.

Google Benchmark programs write their results as JSON; the pairs below name which result is measured
against which one of the same run. Other programs (start-up, peers, server load) print what they like and
may append figures of their own, one tab-separated line each (figure, ours, baseline, unit), to the file
named in STORY_BENCH_FIGURES.

usage: run_all.py BENCH_DIR [extra arguments for every program]
"""
import json
import os
import subprocess
import sys
import tempfile

# (figure, our benchmark, baseline benchmark or a fixed budget in the unit of ours)
PAIRS = [
    ("verify + read a 50 MB pack vs a raw read", "BM_VerifyAndLoad50MBFromCache", "BM_Read50MBRawFiles"),
    ("face composite vs a plain copy", "FaceComposite1000x2000", "PlainCopy1000x2000"),
    ("skip 80,000 rows vs 2,500 (linear: 32)", "SkipAcrossRows/80000", "SkipAcrossRows/2500"),
    ("60 stage frames, not drawn, vs one 60 Hz frame", "OneFrameOfAFullStage", 16.7),
    ("offscreen story frame drawn vs a 60 Hz frame", "BM_StoryScene", 16.7),
    ("frame of 10,000 components vs an empty frame", "BM_FrameWithUpdatingComponents/10000", "BM_EmptyFrame"),
    ("table read into records vs its parse", "readTable", "parseOnly"),
    ("record of 32,000 entries read vs 1,000 (linear: 32)", "readBigRecord/32000", "readBigRecord/1000"),
    ("JSON of 32,000 keys parsed vs 1,000 (linear: 32)", "parseBigRecord/32000", "parseBigRecord/1000"),
    ("full record merge vs its parse", "BM_SetUserDataFullRecord", "BM_ParseOnlyFullRecord"),
    ("clear answer merge vs its parse", "BM_PartialClearAnswer", "BM_ParseOnlyPartialClearAnswer"),
    ("typing an unchanged line vs laying it out", "BM_TypingSameTextEveryFrame", "BM_LayoutWholeLine"),
    ("1 KiB requests, 6 at once vs plain curl", "BM_WebClientBatch/1024/6/real_time",
     "BM_CurlSequentialBaseline/1024/real_time"),
    ("1 MiB requests, 6 at once vs plain curl", "BM_WebClientBatch/1048576/6/real_time",
     "BM_CurlSequentialBaseline/1048576/real_time"),
]
# Programs that are not Google Benchmark programs (run without the JSON options).
PLAIN = {"boot_bench", "server_load_bench", "peer_renpy_bench"}


def is_program(path):
    return os.path.isfile(path) and os.access(path, os.X_OK)


def run(bench_dir, extra):
    results = {}  # benchmark name -> (time, unit)
    failed = []
    figures = tempfile.NamedTemporaryFile(prefix="bench-figures-", suffix=".tsv", delete=False)
    figures.close()
    env = dict(os.environ, STORY_BENCH_FIGURES=figures.name)
    for name in sorted(os.listdir(bench_dir)):
        path = os.path.join(bench_dir, name)
        if not is_program(path):
            continue
        print("== " + name, flush=True)
        args = [path] + extra
        out = None
        if name not in PLAIN:
            out = tempfile.NamedTemporaryFile(prefix="bench-", suffix=".json", delete=False).name
            args += ["--benchmark_out=" + out, "--benchmark_out_format=json"]
        code = subprocess.call(args, env=env)
        if code != 0:
            failed.append("%s (exit %d)" % (name, code))
        if out:
            try:
                with open(out) as f:
                    for b in json.load(f).get("benchmarks", []):
                        if b.get("run_type", "iteration") == "iteration":
                            results[b["name"]] = (b["real_time"], b["time_unit"])
            except (OSError, ValueError):
                failed.append("%s (no results)" % name)
            os.unlink(out)
    # The peers: other programs measured against ours in the same run.
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    game = os.path.join(os.path.dirname(os.path.abspath(bench_dir)), "bin", "storygame")
    peer = os.path.join(source, "bench", "peers", "renpy", "peer_renpy.py")
    if is_program(game):
        print("== peers/renpy", flush=True)
        if subprocess.call([sys.executable, peer, game, os.path.join(source, "build", "content")], env=env):
            failed.append("peers/renpy")
    rows = []
    for figure, ours, base in PAIRS:
        if ours not in results:
            continue
        value, unit = results[ours]
        if isinstance(base, (int, float)):
            base_value = base if unit == "ms" else None
        else:
            base_value = results.get(base, (None, None))[0]
        rows.append((figure, "%.3f %s" % (value, unit),
                     "-" if base_value is None else "%.3f %s" % (base_value, unit),
                     "-" if not base_value else "%.3f" % (value / base_value)))
    with open(figures.name) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 4:
                continue
            figure, ours, base, unit = parts
            try:
                ratio = "%.3f" % (float(ours) / float(base))
            except (ValueError, ZeroDivisionError):
                ratio = "-"
            rows.append((figure, "%s %s" % (ours, unit), "%s %s" % (base, unit) if base != "-" else "-", ratio))
    os.unlink(figures.name)
    print_table(rows)
    if failed:
        print("dev bench: failed: " + ", ".join(failed))
        return 1
    return 0


def print_table(rows):
    head = ("figure", "ours", "baseline", "ratio")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(4)]
    line = "  ".join("%-*s" % (widths[i], head[i]) for i in range(4))
    print()
    print(line)
    print("-" * len(line))
    for r in rows:
        print("  ".join(("%-*s" if i == 0 else "%*s") % (widths[i], r[i]) for i in range(4)))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(run(sys.argv[1], sys.argv[2:]))
