#!/usr/bin/env python3
"""Ren'Py 8 (Debian package) and storygame side by side, alternately, under one Xvfb screen.

For Ren'Py: the scene in scene/ (a background, three characters, one Korean line): launch -> line drawn
(from the stamps its script writes), peak memory, and the CPU it spends idle on the line.
For storygame, on the same scene as a one-episode pack (make_pack.py; built with the storypack next to the
game): launch -> the line drawn by the warp (`--episode`, as an author opens a scene: a new guest on the
warp's own account, the episode opened as soon as its content is read), peak memory to there, and the CPU it
spends idle in a window on the line. On the demo content (CONTENT_DIR): the peak memory in a window at the
prologue's first line and at its end (the bot reading it), and headless to the first line of episode 101.

Figures go to stdout and, as tab-separated lines, to the file named in STORY_BENCH_FIGURES.
usage: peer_renpy.py STORYGAME CONTENT_DIR [RUNS]
"""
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
# storygame's window renderer: SDL's software renderer, unless PEER_RENPY_RENDERER=gl. Under Xvfb the GL
# renderer runs on Mesa's software GL, whose driver alone costs about 85 MiB of the window's peak at the line.
RENDERER = os.environ.get("PEER_RENPY_RENDERER", "software")


def run_measured(args, env, stop=None, timeout=120.0, stderr_path=None):
    """Runs a program; `stop(elapsed, pid)` returns True to end it (SIGTERM). Returns (wall, peak MiB, exit
    status). Its standard error goes to `stderr_path` when given."""
    start = time.monotonic()
    err = open(stderr_path, "w") if stderr_path else subprocess.DEVNULL
    child = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=err)
    if stderr_path:
        err.close()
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


def ours_env(content):
    env = dict(os.environ, STORYGAME_CONTENT_DIR=content)
    return env


PEER_EPISODE = "100"  # the peer pack's one episode (in the place of the demo's prologue)
WARP_EPISODE = "101"  # the demo's first episode after the prologue: a background, a character and a line
WHOLE_EPISODE = "100"  # the demo's prologue: the one episode a new account may start, so its choices are granted


def timeline(path):
    """The warp's timeline line on standard error: {step: ms since launch}."""
    try:
        for line in open(path):
            if "warp timeline" in line:
                steps = line.split(":", 2)[2].strip().split(", ")
                return {s.rsplit(" ", 1)[0]: float(s.rsplit(" ", 1)[1]) for s in steps}
    except OSError:
        pass
    return {}


def vm_hwm(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def ours_line(game, content, data, work, name, episode, headless=False, idle=False):
    """The warp to `episode`'s first line: (launch -> line drawn in s, peak MiB to there, idle CPU %). The line
    is drawn at the warp's "line drawn" stamp (ms since the process started, the first frame presented with
    the line). With `idle`, the run stays on the line: after the line's typing has settled, the CPU it spends
    over IDLE_SECONDS."""
    err = os.path.join(work, "ours-%s.stderr" % name)
    state = {}

    def stop(elapsed, pid):
        if "line" not in state:
            steps = timeline(err)
            if "line drawn" not in steps:
                return False
            state["line"] = steps["line drawn"] / 1000.0
            state["peak"] = vm_hwm(pid)
            state["settle"] = elapsed + 2.5  # the line types itself out and the box settles
            return not idle
        if "begin" not in state:
            if elapsed >= state["settle"]:
                state["begin"] = (elapsed, cpu_seconds(pid))
            return False
        if elapsed - state["begin"][0] >= IDLE_SECONDS:
            state["cpu"] = 100.0 * (cpu_seconds(pid) - state["begin"][1]) / (elapsed - state["begin"][0])
            return True
        return False

    args = [game, "--episode", episode, "--language", "Korean", "--data-dir", data]
    args += ["--headless"] if headless else ["--renderer", RENDERER]
    run_measured(args, ours_env(content), stop, stderr_path=err)
    return state.get("line", float("nan")), state.get("peak", float("nan")), state.get("cpu", float("nan"))


def ours_episode(game, content, data, work, i):
    """Peak memory in a window while the bot reads the warped episode to its end, and at its first line."""
    err = os.path.join(work, "ours-episode-%d.stderr" % i)
    state = {}

    def stop(elapsed, pid):
        if "first" not in state and "line drawn" in timeline(err):
            state["first"] = vm_hwm(pid)
        return False

    args = [game, "--episode", WHOLE_EPISODE, "--bot", "--language", "Korean", "--data-dir", data, "--renderer",
            RENDERER]
    _, peak, _ = run_measured(args, ours_env(content), stop, timeout=300.0, stderr_path=err)
    return state.get("first", float("nan")), peak


def build_peer_pack(game, work):
    """The peer scene as a storygame pack (make_pack.py, then storypack next to the game): its built folder."""
    source, built = os.path.join(work, "peer-pack-src"), os.path.join(work, "peer-pack")
    storypack = os.path.join(os.path.dirname(game), "storypack")
    subprocess.check_call([sys.executable, os.path.join(HERE, "make_pack.py"), source], stdout=subprocess.DEVNULL)
    subprocess.check_call([storypack, "build", source, "--out", built], stdout=subprocess.DEVNULL)
    return built


def median(xs):
    xs = sorted(xs)
    return xs[len(xs) // 2]


def inner(game, content, runs):
    work = tempfile.mkdtemp(prefix="peer-renpy-")
    scene = os.path.join(work, "scene")
    shutil.copytree(os.path.join(HERE, "scene"), scene)
    for root, dirs, files in os.walk(scene):
        os.chmod(root, 0o755)
    print("storygame's window renderer: %s" % RENDERER, flush=True)
    print("building the peer pack (the scene as a one-episode storygame pack) ...", flush=True)
    pack = build_peer_pack(game, work)
    data, pack_data = os.path.join(work, "data"), os.path.join(work, "pack-data")
    print("warm-up: storygame's download, sign-in and prologue; Ren'Py's first launch ...", flush=True)
    subprocess.call([game, "--headless", "--bot", "--data-dir", data, "--until", "episode-cleared:1"],
                    env=ours_env(content), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The warp's own data area keeps its bundle cache: one warp first, so the measured ones download nothing.
    ours_line(game, content, data, work, "warm-demo", WARP_EPISODE)
    ours_line(game, pack, pack_data, work, "warm-pack", PEER_EPISODE)
    renpy_line(scene, work, 0)
    r_line, r_peak, r_idle, o_line, o_peak, o_idle, o_idle_peak = [], [], [], [], [], [], []
    o_headless, o_first, o_end = [], [], []
    for i in range(1, runs + 1):
        t, m = renpy_line(scene, work, i)
        r_line.append(t), r_peak.append(m)
        t, m, _ = ours_line(game, pack, pack_data, work, "line-%d" % i, PEER_EPISODE)
        o_line.append(t), o_peak.append(m)
        o_headless.append(ours_line(game, content, data, work, "headless-%d" % i, WARP_EPISODE, headless=True)[1])
        first, end = ours_episode(game, content, data, work, i)
        o_first.append(first), o_end.append(end)
        r_idle.append(renpy_idle(scene, work, i))
        _, m, c = ours_line(game, pack, pack_data, work, "idle-%d" % i, PEER_EPISODE, idle=True)
        o_idle.append(c), o_idle_peak.append(m)
        print("run %d: Ren'Py line %.3f s %.0f MiB idle %.1f %% | storygame (peer pack) line %.3f s %.0f MiB idle "
              "%.1f %% | demo: headless line %.0f MiB, window episode %.0f -> %.0f MiB"
              % (i, r_line[-1], r_peak[-1], r_idle[-1], o_line[-1], o_peak[-1], o_idle[-1], o_headless[-1],
                 o_first[-1], o_end[-1]), flush=True)
    figures = [
        ("launch to the line drawn (s), peer pack by the warp", median(o_line), median(r_line), "s"),
        ("peak memory to the line (MiB), peer pack, window", median(o_peak), median(r_peak), "MiB"),
        ("idle CPU on the line in a window (% of a core), peer pack", median(o_idle), median(r_idle), "%"),
        ("demo: peak memory to the end of episode 100 (MiB), window", median(o_end), median(r_peak), "MiB"),
        ("demo: episode 100 end vs first line peak, window (flat: 1)", median(o_end), median(o_first), "MiB"),
        ("demo: peak memory to episode 101's line, headless (MiB; budget 85)", median(o_headless), 85.0, "MiB"),
    ]
    target = os.environ.get("STORY_BENCH_FIGURES")
    for name, ours, base, unit in figures:
        print("%-66s ours %8.3f  base %8.3f  ratio %.3f" % (name, ours, base, ours / base if base else 0))
        if target:
            with open(target, "a") as f:
                f.write("%s\t%.3f\t%.3f\t%s\n" % (name, ours, base, unit))
    if os.environ.get("PEER_RENPY_KEEP"):
        print("kept: %s" % work)
    else:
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
