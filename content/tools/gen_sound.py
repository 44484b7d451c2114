#!/usr/bin/env python3
"""Writes the music and effect recipes (.sound.json) and the video recipes (.video.json) of the pack."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from art_common import P, circle, ellipse, path, rect, save, star, svg  # noqa: E402

NOTES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def note(root, semis):
    name, octave = root[:-1], int(root[-1])
    i = NOTES.index(name) + semis
    return "%s%d" % (NOTES[i % 12], octave + i // 12)


def chord(root, kind):
    return [note(root, s) for s in {"maj": (0, 4, 7), "min": (0, 3, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10),
                                    "sus": (0, 5, 7)}[kind]]


# name: (tonic, beat seconds, progression [(semitones from tonic, kind)], lead wave, pad wave, bars repeat)
MUSIC = {
    "TITLE": ("C4", 0.5, [(0, "maj7"), (9, "min7"), (5, "maj7"), (7, "sus")], "pluck", "sine", 4),
    "LOBBY": ("F4", 0.45, [(0, "maj"), (7, "maj"), (9, "min"), (5, "maj")], "pluck", "triangle", 4),
    "INTRO": ("A3", 0.6, [(0, "min"), (5, "min"), (3, "maj"), (10, "maj")], "sine", "sine", 3),
    "PEACE": ("G4", 0.5, [(0, "maj"), (5, "maj"), (9, "min"), (7, "maj")], "pluck", "sine", 4),
    "GENERAL": ("D4", 0.42, [(0, "maj"), (5, "maj"), (7, "maj"), (5, "maj")], "pluck", "triangle", 4),
    "GENERAL_ALT": ("E4", 0.42, [(0, "min"), (8, "maj"), (3, "maj"), (10, "maj")], "triangle", "sine", 4),
    "GENERAL_CITY": ("A#3", 0.36, [(0, "maj7"), (2, "min7"), (4, "min7"), (5, "maj7")], "pluck", "triangle", 5),
    "CLIMAX": ("D4", 0.3, [(0, "min"), (10, "maj"), (8, "maj"), (7, "maj")], "sawtooth", "square", 6),
    "CRISIS": ("C4", 0.34, [(0, "min"), (1, "maj"), (0, "min"), (7, "maj")], "square", "sawtooth", 5),
    "DEIN": ("A4", 0.5, [(0, "maj"), (4, "min"), (5, "maj"), (7, "maj")], "pluck", "sine", 4),
    "EDEN": ("E4", 0.55, [(0, "maj7"), (5, "maj7"), (9, "min7"), (7, "sus")], "sine", "triangle", 3),
    "ROMANCE": ("F4", 0.55, [(0, "maj7"), (4, "min7"), (9, "min7"), (5, "maj7")], "pluck", "sine", 3),
    "ROMANCE_MOOD": ("D#4", 0.6, [(0, "maj7"), (5, "min7"), (10, "maj"), (8, "maj7")], "sine", "sine", 3),
    "SAD": ("D4", 0.7, [(0, "min"), (8, "maj"), (3, "maj"), (10, "maj")], "sine", "triangle", 3),
    "SOI": ("B3", 0.65, [(0, "min"), (7, "min"), (5, "sus"), (0, "min")], "triangle", "sine", 3),
}


def music(name):
    tonic, beat, prog, lead, pad, repeat = MUSIC[name]
    bar = beat * 4
    pad_notes, lead_notes, bass_notes = [], [], []
    for step, (semis, kind) in enumerate(prog):
        root = note(tonic, semis)
        notes = chord(root, kind)
        pad_notes.append({"wave": pad, "chord": notes, "dur": bar, "volume": 0.5, "fade": {"in": 0.05, "out": 0.3}})
        bass_notes.append({"wave": "triangle", "note": note(root, -12), "dur": bar, "fade": {"in": 0.01, "out": 0.4}})
        pattern = [0, 2, 1, 2] if step % 2 == 0 else [2, 1, 0, 1]
        for i in pattern:
            lead_notes.append({"wave": lead, "note": note(notes[i], 12), "dur": beat, "volume": 0.8,
                               "fade": {"in": 0.005, "out": beat * 0.5}})
    return {"format": "ogg", "rate": 44100, "channels": 2, "gain": -6, "reverb": 35,
            "tracks": [{"volume": 0.35, "repeat": repeat, "notes": pad_notes},
                       {"volume": 0.45, "repeat": repeat, "notes": lead_notes},
                       {"volume": 0.4, "repeat": repeat, "notes": bass_notes}]}


def tone(wave, f, dur, to=None, vol=1.0, fade_out=0.05):
    n = {"wave": wave, "dur": dur, "volume": vol, "fade": {"in": 0.003, "out": fade_out}}
    if wave not in ("noise", "pinknoise", "brownnoise"):
        n["freq" if isinstance(f, (int, float)) else "note"] = f
        if to is not None:
            n["to"] = to
    return n


def effect(*tracks, gain=-3, reverb=0):
    return {"format": "wav", "rate": 44100, "channels": 1, "gain": gain, "reverb": reverb,
            "tracks": [{"notes": list(t)} for t in tracks]}


NOISE = "noise"
SFX = {
    "CONFIRM": effect([tone("sine", "E5", 0.07), tone("sine", "B5", 0.12, fade_out=0.08)]),
    "CANCEL": effect([tone("sine", "B4", 0.07), tone("sine", "E4", 0.12, fade_out=0.08)]),
    "TOASTSTING": effect([tone("triangle", "C6", 0.06), tone("triangle", "G6", 0.1, fade_out=0.08)], gain=-8),
    "LOCK": effect([tone("square", 180, 0.05, vol=0.6), {"rest": 0.03}, tone("square", 140, 0.08, vol=0.6)], gain=-10),
    "PURCHASE": effect([tone("pluck", "C5", 0.08), tone("pluck", "E5", 0.08), tone("pluck", "G5", 0.08), tone("pluck", "C6", 0.3, fade_out=0.2)]),
    "CHOICE": effect([tone("sine", "A5", 0.1, fade_out=0.06)]),
    "CHOICE_SUCCESS": effect([tone("triangle", "C5", 0.1), tone("triangle", "E5", 0.1), tone("triangle", "A5", 0.35, fade_out=0.25)], reverb=30),
    "CLOTH": effect([tone("pinknoise", 0, 0.25, vol=0.5, fade_out=0.15)], gain=-8),
    "CLOTHES": effect([tone("pinknoise", 0, 0.35, vol=0.5, fade_out=0.2)], gain=-8),
    "CLOTH_SLOW": effect([tone("pinknoise", 0, 0.6, vol=0.4, fade_out=0.4)], gain=-10),
    "EPISODE": effect([tone("pluck", "G4", 0.1), tone("pluck", "D5", 0.1), tone("pluck", "G5", 0.4, fade_out=0.3)], reverb=40),
    "EPISODE_INTO": effect([tone("sine", "C4", 0.9, to="C5", fade_out=0.4)], [tone("sine", "G4", 0.9, to="G5", vol=0.5, fade_out=0.4)], reverb=50),
    "REWARD": effect([tone("pluck", "E5", 0.09), tone("pluck", "G5", 0.09), tone("pluck", "B5", 0.09), tone("pluck", "E6", 0.4, fade_out=0.3)], reverb=40),
    "SHOP": effect([tone("triangle", "G5", 0.08), tone("triangle", "C6", 0.2, fade_out=0.15)]),
    "BELL": effect([tone("sine", "A5", 1.2, fade_out=1.1)], [tone("sine", "E6", 1.0, vol=0.4, fade_out=0.9)], reverb=60),
    "CALL_BELL": effect([tone("sine", "C6", 0.6, fade_out=0.55)], reverb=40),
    "BELL_PHONE": effect([tone("sine", 880, 0.15), {"rest": 0.05}, tone("sine", 880, 0.15), {"rest": 0.3}, tone("sine", 880, 0.15), {"rest": 0.05}, tone("sine", 880, 0.15)], gain=-8),
    "DOOR_SLOW": effect([tone("sawtooth", 90, 0.9, to=60, vol=0.4, fade_out=0.3)], [tone("brownnoise", 0, 0.9, vol=0.3, fade_out=0.4)], gain=-8),
    "DOOR_SUDDEN": effect([tone("brownnoise", 0, 0.25, vol=1.0, fade_out=0.2)], [tone("sine", 70, 0.2, vol=0.8)], gain=-2),
    "DOOR_METAL": effect([tone("square", 220, 0.3, to=180, vol=0.4, fade_out=0.25)], gain=-10),
    "DOOR_SLASH": effect([tone("noise", 0, 0.2, vol=0.6, fade_out=0.15)], gain=-6),
    "DOOR_TUMBLE": effect([tone("brownnoise", 0, 0.5, vol=0.8, fade_out=0.3)], gain=-4),
    "KNOCK": effect([tone("sine", 140, 0.06), {"rest": 0.12}, tone("sine", 140, 0.06), {"rest": 0.12}, tone("sine", 130, 0.08)], [tone("brownnoise", 0, 0.5, vol=0.2)], gain=0),
    "WIND": effect([tone("pinknoise", 0, 1.4, vol=0.6, fade_out=0.6)], gain=-10),
    "WALK": effect([tone("brownnoise", 0, 0.08), {"rest": 0.25}, tone("brownnoise", 0, 0.08), {"rest": 0.25}, tone("brownnoise", 0, 0.08)], gain=-6),
    "WALK_1": effect([tone("brownnoise", 0, 0.08), {"rest": 0.3}, tone("brownnoise", 0, 0.08)], gain=-6),
    "WALK_SLOW": effect([tone("brownnoise", 0, 0.1), {"rest": 0.5}, tone("brownnoise", 0, 0.1)], gain=-6),
    "WALK_STEP": effect([tone("brownnoise", 0, 0.07), {"rest": 0.18}, tone("brownnoise", 0, 0.07), {"rest": 0.18}, tone("brownnoise", 0, 0.07)], gain=-6),
    "RUN": effect([x for _ in range(5) for x in (tone("brownnoise", 0, 0.05), {"rest": 0.1})], gain=-5),
    "RUN_MANY": effect([x for _ in range(8) for x in (tone("brownnoise", 0, 0.05), {"rest": 0.06})], gain=-5),
    "PAPER": effect([tone("noise", 0, 0.12, vol=0.4, fade_out=0.08), {"rest": 0.05}, tone("noise", 0, 0.18, vol=0.3, fade_out=0.12)], gain=-10),
    "HEART": effect([tone("sine", 70, 0.12), {"rest": 0.1}, tone("sine", 65, 0.16), {"rest": 0.4}, tone("sine", 70, 0.12), {"rest": 0.1}, tone("sine", 65, 0.16)], gain=0),
    "MESSAGE": effect([tone("sine", "G5", 0.08), tone("sine", "D6", 0.15, fade_out=0.1)]),
    "SHUTTER": effect([tone("noise", 0, 0.04), {"rest": 0.05}, tone("noise", 0, 0.06)], gain=-6),
    "SWING": effect([tone("pinknoise", 0, 0.35, vol=0.8, fade_out=0.25)], [tone("sine", 300, 0.35, to=120, vol=0.3)], gain=-6),
    "EXPLODE": effect([tone("brownnoise", 0, 1.3, vol=1.0, fade_out=1.0)], [tone("sine", 60, 0.8, to=30, vol=0.8, fade_out=0.6)], gain=-2),
    "TEXT": effect([tone("square", 1200, 0.02, vol=0.3)], gain=-14),
    "VOICE": effect([tone("triangle", 300, 0.25, to=380, fade_out=0.1)], gain=-8),
    "ZAWAZAWA": effect([tone("pinknoise", 0, 1.4, vol=0.5, fade_out=0.5)], [tone("brownnoise", 0, 1.4, vol=0.4, fade_out=0.5)], gain=-10),
    "KEY": effect([tone("triangle", 2400, 0.05), {"rest": 0.08}, tone("triangle", 2000, 0.08)], gain=-8),
    "COIN": effect([tone("square", "B5", 0.06, vol=0.5), tone("square", "E6", 0.25, vol=0.5, fade_out=0.2)], gain=-10),
    "BAG": effect([tone("brownnoise", 0, 0.3, vol=0.6, fade_out=0.2)], gain=-6),
    "DIARY": effect([tone("noise", 0, 0.2, vol=0.3, fade_out=0.15)], [tone("sine", "C5", 0.3, vol=0.3, fade_out=0.2)], gain=-8),
    "EFFECT": effect([tone("sine", "C5", 0.5, to="C6", fade_out=0.3)], reverb=40),
}
# Every other effect name of the game gets a short generic synthesised sound so no lookup comes up empty.
GENERIC = ["ARMOR", "BITE", "BRAKING", "BULLET", "DRINK", "ENGINE_CAR", "FALL", "FLUMP", "GRAB", "GULP",
           "GUN_BALLEY", "GUN_SHOT", "HIT1", "HIT2", "HUNGRY", "MEDICINE", "OPEN_CAR", "PHONE_BV", "RELOAD", "ROAR",
           "SIT", "SIT_CHAIR", "SWEEP", "TUMBLE", "VAM_BITE"]
for i, name in enumerate(GENERIC):
    SFX[name] = effect([tone(["brownnoise", "pinknoise", "noise"][i % 3], 0, 0.25 + 0.05 * (i % 5), vol=0.7,
                             fade_out=0.15)], [tone("sine", 80 + 20 * i, 0.2, to=50 + 10 * i, vol=0.5)], gain=-6)

PACKAGE_SFX = ["CONFIRM", "CANCEL", "TOASTSTING", "LOCK", "PURCHASE", "CLOTH", "SHOP", "EPISODE", "CHOICE_SUCCESS"]


def video_layers():
    sky = svg(720, 1280, rect(0, 0, 720, 1280, "#A8DADC") + circle(560, 240, 70, "#FFF3B0") +
              ellipse(200, 260, 120, 36, "#FFFFFF", 'opacity="0.8"'))
    back = svg(800, 560, path("M0 40 " + " ".join("q50 -30 100 0 t100 0" for _ in range(4)) + " V560 H0 Z", P["sea"]))
    front = svg(820, 460, path("M0 50 " + " ".join("q40 -40 82 0 t82 0" for _ in range(5)) + " V460 H0 Z", P["deep"]) +
                path("M0 50 " + " ".join("q40 -40 82 0 t82 0" for _ in range(5)), stroke=P["foam"], width=6))
    save("bundles/illust/Textures/Illust/_vid_waves/sky.svg", sky)
    save("bundles/illust/Textures/Illust/_vid_waves/back.svg", back)
    save("bundles/illust/Textures/Illust/_vid_waves/front.svg", front)
    night = svg(720, 1280, rect(0, 0, 720, 1280, "#14213D") + "".join(star(x, y, 6, "#FFFFFF") for x, y in
                                                                  ((80, 120), (300, 200), (620, 90), (500, 300), (150, 380))))
    lamp = svg(720, 700, "".join(ellipse(x, y, 22, 30, c, 'opacity="0.9"') for x, y, c in
                                 ((100, 300, P["gold"]), (300, 200, P["coral"]), (520, 360, P["gold"]),
                                  (640, 180, P["rose"]), (220, 520, P["mustard"]))))
    save("package/Videos/_title/sky.svg", sky)
    save("package/Videos/_title/back.svg", back)
    save("package/Videos/_title/front.svg", front)
    save("package/Videos/_title/night.svg", night)
    save("package/Videos/_title/lanterns.svg", lamp)


def write_json(rel, data):
    from art_common import CONTENT
    p = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1) + "\n")


def main():
    for name in MUSIC:
        if name not in ("TITLE", "LOBBY") or True:
            write_json("bundles/bgm/Sounds/BGM/%s.sound.json" % name, music(name))
    for name in ("TITLE", "LOBBY"):
        write_json("package/Sounds/BGM/%s.sound.json" % name, music(name))
    for name, recipe in SFX.items():
        write_json("bundles/sfx/Sounds/SFX/%s.sound.json" % name, recipe)
    for name in PACKAGE_SFX:
        write_json("package/Sounds/SFX/%s.sound.json" % name, SFX[name])
    video_layers()
    waves = {"width": 720, "height": 1280, "fps": 24, "duration": 8, "background": "#A8DADC",
             "layers": [{"image": "_vid_waves/sky.svg"},
                        {"image": "_vid_waves/back.svg", "x": -40, "y": 760, "sway": {"x": 24, "y": 8, "period": 4}},
                        {"image": "_vid_waves/front.svg", "x": -50, "y": 880, "sway": {"x": -30, "y": 12, "period": 2},
                         "opacity": 0.95}]}
    write_json("bundles/illust/Textures/Illust/vid_waves.video.json", waves)
    title1 = dict(waves, duration=8, layers=[dict(l, image=l["image"].replace("_vid_waves", "_title")) for l in waves["layers"]])
    title2 = {"width": 720, "height": 1280, "fps": 24, "duration": 12, "background": "#14213D",
              "layers": [{"image": "_title/night.svg"},
                         {"image": "_title/lanterns.svg", "x": 0, "y": 300, "sway": {"x": 10, "y": -40, "period": 6}},
                         {"image": "_title/front.svg", "x": -50, "y": 900, "sway": {"x": -24, "y": 10, "period": 4},
                          "opacity": 0.9}]}
    write_json("package/Videos/title_loop_1.video.json", title1)
    write_json("package/Videos/title_loop_2.video.json", title2)
    print("recipes written: %d music, %d effects" % (len(MUSIC), len(SFX)))


if __name__ == "__main__":
    main()
