#!/usr/bin/env python3
"""Ren'Py 8 (Debian package) and storygame side by side, alternately, under one Xvfb screen.

For Ren'Py: the scene in scene/ (a background, three characters, one Korean line): launch -> line drawn
(from the stamps its script writes), peak memory, and the CPU it spends idle on the line.
For storygame: launch -> first story line drawn by the warp (`--episode`, as an author opens a scene: boot,
download check, guest sign-in on the warp's own account, the episode at its first row), peak memory to there
and on to the end of the episode (the bot reading it), the same headless to the first line, and the CPU it
spends idle in a window on the title screen waiting for a touch.

Figures go to stdout and, as tab-separated lines, to the file named in STORY_BENCH_FIGURES.
usage: peer_renpy.py STORYGAME CONTENT_DIR [RUNS]
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RENPY = "/usr/games/renpy"
SCREEN = "1080x1920x24"  # large enough for a 720 x 1280 window of both programs
IDLE_SECONDS = 6.0


def run_measured(args, env, stop=None, timeout=120.0):
    """Runs a program; `stop(elapsed)` returns True to end it. Returns (wall, peak MiB, exit status)."""
    start = time.monotonic()
    child = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid == child.pid:
            return time.monotonic() - start, usage.ru_maxrss / 1024.0, status
        elapsed = time.monotonic() - start
        if (stop and stop(elapsed, child.pid)) or elapsed > timeout:
            os.kill(child.pid, signal.SIGTERM)
            _, status, usage = os.wait4(child.pid, 0)
            return time.monotonic() - start, usage.ru_maxrss / 1024.0, status
        time.sleep(0.005)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def stamps(path):
    out = {}
    for line in open(path):
        parts = line.split()
        if parts and "=" in line:
            out[parts[0]] = dict(p.split("=", 1) for p in parts[1:] if "=" in p)
    return out


def renpy_env(work, **extra):
    env = {"HOME": os.environ.get("HOME", "/root"), "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8",
           "DISPLAY": os.environ["DISPLAY"], "XAUTHORITY": os.environ.get("XAUTHORITY", ""),
           "XDG_CACHE_HOME": os.path.join(work, "xdg-cache"), "RENPY_PATH_TO_SAVES": os.path.join(work, "saves")}
    env.update(extra)
    return env


def renpy_line(scene, work, i):
    report = os.path.join(work, "line-%d.report" % i)
    launched = time.time()
    _, peak, _ = run_measured([RENPY, scene], renpy_env(work, SCENE_VARIANT="firstline", SCENE_REPORT=report))
    s = stamps(report)
    return float(s["before_quit"]["wall"]) - 0.01 - launched, peak


def renpy_idle(scene, work, i):
    report = os.path.join(work, "idle-%d.report" % i)
    run_measured([RENPY, scene], renpy_env(work, SCENE_VARIANT="idle", SCENE_REPORT=report,
                                          SCENE_IDLE_SECONDS=str(IDLE_SECONDS)))
    s = stamps(report)
    a, b = s["idle_begin"], s["before_quit"]
    cpu = (float(b["cpu_user"]) + float(b["cpu_sys"])) - (float(a["cpu_user"]) + float(a["cpu_sys"]))
    return 100.0 * cpu / (float(b["wall"]) - float(a["wall"]))


class Events:
    def __init__(self, path):
        self.path, self.seen = path, []
        self.offset = 0

    def poll(self):
        try:
            with open(self.path) as f:
                f.seek(self.offset)
                text = f.read()
        except OSError:
            return
        cut = text.rfind("\n") + 1
        self.offset += cut
        for line in text[:cut].splitlines():
            try:
                self.seen.append(json.loads(line))
            except ValueError:
                pass

    def has(self, test):
        self.poll()
        return any(test(e) for e in self.seen)


def ours_env(content):
    env = dict(os.environ, STORYGAME_CONTENT_DIR=content)
    return env


WARP_EPISODE = "101"  # the first episode after the prologue: a background, characters and a line
WHOLE_EPISODE = "100"  # the prologue: the one episode a new account may start, so its choices are granted


def ours_line(game, content, data, work, i, headless=False):
    events = os.path.join(work, "ours-line-%d%s.jsonl" % (i, "-headless" if headless else ""))
    ev = Events(events)
    drawn = {}

    def stop(elapsed, pid):
        if "at" not in drawn and ev.has(lambda e: e.get("event") == "row"):
            drawn["at"] = elapsed
        return "at" in drawn

    # --until: a headless run has no window system to turn the stop signal into a quit, so it ends itself.
    args = [game, "--episode", WARP_EPISODE, "--until", "row", "--data-dir", data, "--events", events]
    _, peak, _ = run_measured(args + (["--headless"] if headless else []), ours_env(content), stop)
    return drawn.get("at", float("nan")), peak


def ours_episode(game, content, data, work, i):
    """Peak memory in a window while the bot reads the warped episode to its end, and at its first line."""
    events = os.path.join(work, "ours-episode-%d.jsonl" % i)
    ev = Events(events)
    state = {}

    def stop(elapsed, pid):
        if "first" not in state and ev.has(lambda e: e.get("event") == "row"):
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        state["first"] = int(line.split()[1]) / 1024.0
        return False

    args = [game, "--episode", WHOLE_EPISODE, "--bot", "--data-dir", data, "--events", events]
    _, peak, _ = run_measured(args, ours_env(content), stop, timeout=300.0)
    return state.get("first", float("nan")), peak


def ours_idle(game, content, data, work, i):
    events = os.path.join(work, "ours-idle-%d.jsonl" % i)
    ev = Events(events)
    state = {}

    def stop(elapsed, pid):
        if "begin" not in state:
            if ev.has(lambda e: e.get("event") == "top-layer" and e.get("class") == "UITitle"):
                state["settle"] = elapsed + 1.0  # let the title's entrance finish
                state["begin"] = None
            return False
        if state["begin"] is None:
            if elapsed >= state["settle"]:
                state["begin"] = (elapsed, cpu_seconds(pid))
            return False
        if elapsed - state["begin"][0] >= IDLE_SECONDS:
            state["cpu"] = 100.0 * (cpu_seconds(pid) - state["begin"][1]) / (elapsed - state["begin"][0])
            return True
        return False

    run_measured([game, "--data-dir", data, "--events", events], ours_env(content), stop)
    return state.get("cpu", float("nan"))


def median(xs):
    xs = sorted(xs)
    return xs[len(xs) // 2]


def inner(game, content, runs):
    work = tempfile.mkdtemp(prefix="peer-renpy-")
    scene = os.path.join(work, "scene")
    shutil.copytree(os.path.join(HERE, "scene"), scene)
    for root, dirs, files in os.walk(scene):
        os.chmod(root, 0o755)
    data = os.path.join(work, "data")
    print("warm-up: storygame's download, sign-in and prologue; Ren'Py's first launch ...", flush=True)
    subprocess.call([game, "--headless", "--bot", "--data-dir", data, "--until", "episode-cleared:1"],
                    env=ours_env(content), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The warp's own data area keeps its bundle cache: one warp first, so the measured ones download nothing.
    ours_line(game, content, data, work, 0)
    renpy_line(scene, work, 0)
    r_line, r_peak, r_idle, o_line, o_peak, o_idle = [], [], [], [], [], []
    o_headless, o_first, o_end = [], [], []
    for i in range(1, runs + 1):
        t, m = renpy_line(scene, work, i)
        r_line.append(t), r_peak.append(m)
        t, m = ours_line(game, content, data, work, i)
        o_line.append(t), o_peak.append(m)
        o_headless.append(ours_line(game, content, data, work, i, headless=True)[1])
        first, end = ours_episode(game, content, data, work, i)
        o_first.append(first), o_end.append(end)
        r_idle.append(renpy_idle(scene, work, i))
        o_idle.append(ours_idle(game, content, data, work, i))
        print("run %d: Ren'Py line %.3f s %.0f MiB idle %.1f %% | storygame line %.3f s %.0f MiB (headless %.0f, "
              "episode %.0f -> %.0f MiB) idle %.1f %%"
              % (i, r_line[-1], r_peak[-1], r_idle[-1], o_line[-1], o_peak[-1], o_headless[-1], o_first[-1],
                 o_end[-1], o_idle[-1]), flush=True)
    figures = [
        ("launch to a story line drawn (s), ours by the warp", median(o_line), median(r_line), "s"),
        ("peak memory to the line (MiB)", median(o_peak), median(r_peak), "MiB"),
        ("peak memory to the end of an episode (MiB), window", median(o_end), median(r_peak), "MiB"),
        ("episode end vs first line peak, window (flat: 1)", median(o_end), median(o_first), "MiB"),
        ("peak memory to the line, headless (MiB; budget 85)", median(o_headless), 85.0, "MiB"),
        ("idle CPU in a window (% of a core), ours on the title", median(o_idle), median(r_idle), "%"),
    ]
    target = os.environ.get("STORY_BENCH_FIGURES")
    for name, ours, base, unit in figures:
        print("%-60s ours %8.3f  Ren'Py %8.3f  ratio %.3f" % (name, ours, base, ours / base if base else 0))
        if target:
            with open(target, "a") as f:
                f.write("%s\t%.3f\t%.3f\t%s\n" % (name, ours, base, unit))
    shutil.rmtree(work, ignore_errors=True)
    return 0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    game, content = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    if os.environ.get("PEER_RENPY_INNER") == "1":
        return inner(game, content, runs)
    for tool in (RENPY, "xvfb-run"):
        if not shutil.which(tool):
            print("peer_renpy: %s is not installed (apt-get install renpy xvfb xauth); skipped" % tool)
            return 0
    env = dict(os.environ, PEER_RENPY_INNER="1")
    env.pop("DISPLAY", None)
    return subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 " + SCREEN, sys.executable, __file__] + sys.argv[1:],
                           env=env)


if __name__ == "__main__":
    sys.exit(main())
