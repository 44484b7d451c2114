#!/usr/bin/env python3
"""Runs every benchmark program in a folder and ends with one table: figure, ours, baseline, ratio, target.

Google Benchmark programs write their results as JSON; the pairs below name which result is measured
against which one of the same run, and the ratio each must stay under. Other programs (start-up, peers,
server load, soak) print what they like and may append figures of their own, one tab-separated line each
(figure, ours, baseline, unit), to the file named in STORY_BENCH_FIGURES.

A program that fails, crashes, hangs past STORY_BENCH_TIMEOUT seconds (default 1800) or writes no results is
named at the end and the run goes on; its figures show as missing. The exit status is 1 when any program
failed, 0 otherwise (a target not met is shown in the table, not in the status).

usage: run_all.py BENCH_DIR [extra arguments for every program]
"""
import json
import os
import signal
import subprocess
import sys
import tempfile

LINEAR = 32 * 1.25  # 32 times the work: linear growth, with a quarter over it allowed

# (figure, our benchmark, baseline benchmark or a fixed budget in milliseconds, largest ratio or None)
PAIRS = [
    ("verify + read a 50 MB pack vs a raw read", "BM_VerifyAndLoad50MBFromCache", "BM_Read50MBRawFiles", 2.0),
    ("face composite vs a plain copy", "FaceComposite1000x2000", "PlainCopy1000x2000", 2.0),
    ("skip 80,000 rows vs 2,500 (linear: 32)", "SkipAcrossRows/80000", "SkipAcrossRows/2500", LINEAR),
    ("skip 80,000 rows vs 20,000, both beyond the caches (linear: 4)", "SkipAcrossRows/80000",
     "SkipAcrossRows/20000", 4 * 1.25),
    ("60 stage frames, not drawn, vs one 60 Hz frame", "OneFrameOfAFullStage", 16.7, None),
    ("offscreen story frame drawn vs a 60 Hz frame", "BM_StoryScene", 16.7, 0.25),
    ("frame of 10,000 components vs an empty frame", "BM_FrameWithUpdatingComponents/10000", "BM_EmptyFrame",
     None),
    ("table read into records vs its parse", "readTable", "parseOnly", None),
    ("record of 32,000 entries read vs 1,000 (linear: 32)", "readBigRecord/32000", "readBigRecord/1000", None),
    ("JSON of 32,000 keys parsed vs 1,000 (linear: 32)", "parseBigRecord/32000", "parseBigRecord/1000",
     LINEAR),
    ("full record merge vs its parse", "BM_SetUserDataFullRecord", "BM_ParseOnlyFullRecord", None),
    ("clear answer merge vs its parse", "BM_PartialClearAnswer", "BM_ParseOnlyPartialClearAnswer", None),
    ("typing an unchanged line vs laying it out", "BM_TypingSameTextEveryFrame", "BM_LayoutWholeLine", None),
    ("1 KiB requests, 6 at once vs plain curl", "BM_WebClientBatch/1024/6/real_time",
     "BM_CurlSequentialBaseline/1024/real_time", None),
    ("1 MiB requests, 6 at once vs plain curl", "BM_WebClientBatch/1048576/6/real_time",
     "BM_CurlSequentialBaseline/1048576/real_time", None),
]
# Largest ratios for figures that programs write themselves (figure, ours, baseline, unit lines).
FIGURE_LIMITS = {
    "launch to the line drawn (s), peer pack by the warp": 0.2,
    "peak memory to the line (MiB), peer pack, window": 0.5,
    "idle CPU on the line in a window (% of a core), peer pack": 0.05,
    "demo: peak memory to the end of episode 100 (MiB), window": 0.5,
    "demo: episode 100 end vs first line peak, window (flat: 1)": 1.1,
    "demo: peak memory to episode 101's line, headless (MiB; budget 85)": 1.0,
}
# Programs that are not Google Benchmark programs although they may link it (run without the JSON options);
# any other program that does not call the library's Initialize is taken as plain too.
PLAIN = {"boot_bench", "server_load_bench", "soak_bench", "peer_renpy_bench"}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def is_program(path):
    return os.path.isfile(path) and os.access(path, os.X_OK)


def is_google_benchmark(path):
    if os.path.basename(path) in PLAIN:
        return False
    try:
        with open(path, "rb") as f:
            return b"_ZN9benchmark10Initialize" in f.read()
    except OSError:
        return False


def call(args, env, timeout):
    """The program's exit status, or a text saying why it has none. A program past its time is ended with
    everything it started (it runs in a process group of its own)."""
    try:
        child = subprocess.Popen(args, env=env, start_new_session=True)
    except OSError as e:
        return "could not start: %s" % e
    try:
        code = child.wait(timeout=timeout)
    except (subprocess.TimeoutExpired, KeyboardInterrupt) as e:
        try:
            os.killpg(child.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        child.wait()
        if isinstance(e, KeyboardInterrupt):
            raise
        return "timed out after %d s" % timeout
    if code < 0:
        return "killed by signal %d" % -code
    return None if code == 0 else "exit %d" % code


def run(bench_dir, extra):
    results = {}  # benchmark name -> time in milliseconds
    failed = []
    timeout = float(os.environ.get("STORY_BENCH_TIMEOUT", "1800"))
    figures = tempfile.NamedTemporaryFile(prefix="bench-figures-", suffix=".tsv", delete=False)
    figures.close()
    env = dict(os.environ, STORY_BENCH_FIGURES=figures.name)
    if not os.path.isdir(bench_dir):
        print("run_all: %s is not a folder of benchmark programs (build the release preset first)" % bench_dir)
        return 1
    for name in sorted(os.listdir(bench_dir)):
        path = os.path.join(bench_dir, name)
        if not is_program(path):
            continue
        print("== " + name, flush=True)
        args = [path] + extra
        out = None
        if is_google_benchmark(path):
            out = tempfile.NamedTemporaryFile(prefix="bench-", suffix=".json", delete=False).name
            args += ["--benchmark_out=" + out, "--benchmark_out_format=json"]
        problem = call(args, env, timeout)
        if problem:
            failed.append("%s (%s)" % (name, problem))
            print("== %s failed: %s" % (name, problem), flush=True)
        if out:
            got = 0
            try:
                with open(out) as f:
                    for b in json.load(f).get("benchmarks", []):
                        if b.get("run_type", "iteration") == "iteration" and "error_occurred" not in b:
                            results[b["name"]] = b["real_time"] * TO_MS.get(b.get("time_unit", "ns"), 1e-6)
                            got += 1
            except (OSError, ValueError, KeyError):
                pass
            if not got and not problem:
                failed.append("%s (no results)" % name)
            os.unlink(out)
    # The peers: other programs measured against ours in the same run.
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    game = os.path.join(os.path.dirname(os.path.abspath(bench_dir)), "bin", "storygame")
    peer = os.path.join(source, "bench", "peers", "renpy", "peer_renpy.py")
    if is_program(game) and os.path.isfile(peer):
        print("== peers/renpy", flush=True)
        problem = call([sys.executable, peer, game, os.path.join(source, "build", "content")], env, timeout)
        if problem:
            failed.append("peers/renpy (%s)" % problem)
    rows = [pair_row(pair, results) for pair in PAIRS]
    with open(figures.name) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 4:
                continue
            figure, ours, base, unit = parts
            limit = FIGURE_LIMITS.get(figure)
            target = "-" if limit is None else "\u2264 %g" % limit
            try:
                value = float(ours) / float(base)
                ratio = "%.3f" % value
                if limit is not None:
                    target = ("\u2713 " if value <= limit else "\u2717 ") + target
            except (ValueError, ZeroDivisionError):
                ratio = "-"
                if limit is not None:
                    target = "\u2717 " + target
            rows.append((figure, "%s %s" % (ours, unit), "%s %s" % (base, unit) if base != "-" else "-", ratio,
                         target))
    os.unlink(figures.name)
    print_table(rows)
    judged = [r for r in rows if r[4] != "-"]
    print("targets met: %d of %d" % (sum(1 for r in judged if r[4].startswith("\u2713")), len(judged)))
    if failed:
        print("dev bench: failed: " + ", ".join(failed))
        return 1
    return 0


def pair_row(pair, results):
    figure, ours, base, limit = pair
    target = "-" if limit is None else "\u2264 %g" % limit
    if ours not in results:
        return figure, "missing", "-", "-", target if limit is None else "\u2717 " + target
    value = results[ours]
    base_value = base if isinstance(base, (int, float)) else results.get(base)
    if not base_value:
        return (figure, ms(value), "missing", "-",
                target if limit is None else "\u2717 " + target)
    ratio = value / base_value
    if limit is not None:
        target = ("\u2713 " if ratio <= limit else "\u2717 ") + target
    return figure, ms(value), ms(base_value), "%.3f" % ratio, target


def ms(value):
    if value >= 1.0:
        return "%.3f ms" % value
    if value >= 1e-3:
        return "%.3f us" % (value * 1e3)
    return "%.1f ns" % (value * 1e6)


def print_table(rows):
    head = ("figure", "ours", "baseline", "ratio", "target")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(5)]
    line = "  ".join("%-*s" % (widths[i], head[i]) for i in range(5))
    print()
    print(line)
    print("-" * len(line))
    for r in rows:
        print("  ".join(("%-*s" if i in (0, 4) else "%*s") % (widths[i], r[i]) for i in range(5)))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(run(sys.argv[1], sys.argv[2:]))
