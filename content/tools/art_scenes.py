"""Backgrounds, illustrations, screen-effect overlays, mission pictures and the share frame."""

import random

from art_common import P, circle, ellipse, heart, lgrad, path, poly, rect, save, star, svg, text

W, H = 720, 1560


def sky(gid, top, bottom, w=W, h=H):
    return lgrad(gid, [(0, top), (1, bottom)]), rect(0, 0, w, h, "url(#%s)" % gid)


def sea(y, w, color, wave):
    out = rect(0, y, w, H - y, color)
    for i, yy in enumerate(range(y + 40, H, 90)):
        d = "M0 %d " % yy + " ".join("q30 -14 60 0 t60 0" for _ in range(w // 120 + 1))
        out += path(d, stroke=wave, width=5, extra='opacity="%g"' % (0.5 - i * 0.03))
    return out


def lighthouse(x, y, s=1.0, lit=True):
    o = '<g transform="translate(%g %g) scale(%g)">' % (x, y, s)
    o += poly([(-40, 0), (40, 0), (28, -360), (-28, -360)], P["white"])
    for k in range(3):
        o += poly([(-38 + k * 4, -40 - k * 110), (38 - k * 4, -40 - k * 110), (35 - k * 4, -90 - k * 110),
                   (-35 + k * 4, -90 - k * 110)], P["red"])
    o += rect(-36, -400, 72, 40, P["dark"]) + rect(-26, -396, 52, 32, P["gold"] if lit else "#6C757D")
    o += poly([(-40, -400), (40, -400), (0, -440)], P["red"])
    if lit:
        o += poly([(0, -380), (-420, -470), (-420, -290)], P["gold"], 'opacity="0.25"')
        o += poly([(0, -380), (420, -470), (420, -290)], P["gold"], 'opacity="0.25"')
    return o + "</g>"


def house(x, y, w, h, wall, roof, door=P["wood"], sign=None):
    o = rect(x, y, w, h, wall) + poly([(x - 14, y), (x + w + 14, y), (x + w / 2, y - h * 0.45)], roof)
    o += rect(x + w / 2 - 22, y + h - 80, 44, 80, door, 6)
    for wx in (x + 18, x + w - 58):
        o += rect(wx, y + 30, 40, 40, P["skyhi"], 4) + path("M%g %g v40 M%g %g h40" % (wx + 20, y + 30, wx, y + 50),
                                                             stroke=wall, width=4)
    if sign:
        o += rect(x + 10, y + h - 130, w - 20, 36, P["cream"], 6) + text(x + w / 2, y + h - 104, sign, 22, P["navy"])
    return o


def clouds(w, ys, color="#FFFFFF", op=0.8):
    o = ""
    rnd = random.Random(len(ys) * 7 + w)
    for y in ys:
        x = rnd.randint(40, w - 160)
        o += '<g opacity="%g">' % op + ellipse(x, y, 90, 30, color) + ellipse(x + 60, y - 20, 60, 36, color) + \
            ellipse(x - 50, y - 10, 50, 26, color) + "</g>"
    return o


def stars(w, h, n, seed):
    rnd = random.Random(seed)
    return "".join(circle(rnd.randint(0, w), rnd.randint(0, h), rnd.choice((1.5, 2, 3)), "#FFFFFF",
                          'opacity="%g"' % rnd.choice((0.5, 0.8, 1))) for _ in range(n))


def interior(wall, floor, extra):
    d, s = sky("wall", wall, wall)
    return svg(W, H, s + rect(0, 1100, W, 460, floor) + path("M0 1100 H720", stroke="#00000022", width=8) + extra, d)


def bg_postoffice(night):
    win_sky = P["night"] if night else P["sky"]
    o = rect(80, 300, 560, 420, win_sky, 10)
    if night:
        o += stars(560, 420, 30, 3).replace('cx="', 'cx="').replace("<circle", "<circle") if False else ""
        o += circle(520, 400, 40, P["cream"])
    else:
        o += clouds(560, [420, 520])
    o += path("M360 300 V720 M80 510 H640", stroke=P["wood"], width=14) + rect(70, 290, 580, 440, "none", 10,
                                                                             'stroke="%s" stroke-width="18"' % P["wood"])
    o += rect(0, 880, W, 260, P["wood"]) + rect(0, 860, W, 40, P["brown"])
    for i, x in enumerate(range(40, 700, 80)):
        o += rect(x, 940, 60, 70, [P["coral"], P["mustard"], P["sage"], P["cream"]][i % 4], 6)
    o += rect(120, 760, 120, 90, P["cream"], 6) + path("M120 760 L180 810 L240 760", stroke=P["coral"], width=6)
    o += rect(500, 780, 90, 70, P["sage"], 6)
    o += circle(360, 200, 60, P["cream"]) + path("M360 160 V200 L390 215", stroke=P["navy"], width=8)
    if night:
        o += rect(0, 0, W, H, "#14213D", 'opacity="0.45"') + ellipse(180, 840, 120, 40, P["gold"], 'opacity="0.35"')
    return interior("#F3E9DC" if not night else "#C9B8A8", "#C8A27C", o)


def bg_harbor_pano(storm=False):
    w = 1440 if not storm else W
    d, s = sky("sky", "#7FB7D6" if not storm else "#2B2D42", P["skyhi"] if not storm else "#4A4E69", w)
    o = s
    if not storm:
        o += circle(1100, 300, 70, "#FFF3B0") + clouds(w, [220, 360, 300, 180])
    else:
        o += clouds(w, [160, 260, 380], "#1B1B2F", 0.9)
    o += path("M0 820 Q200 700 420 760 Q560 640 720 700 Q900 620 1100 720 Q1300 660 1440 740 V900 H0 Z",
              P["grass"] if not storm else "#3E5641")
    o += lighthouse(w - 220 if not storm else 560, 790, 0.7, lit=not storm)
    for i, x in enumerate(range(60, min(w, 900), 170)):
        o += house(x, 760, 120, 120, [P["cream"], P["rose"], P["sand"], P["skyhi"]][i % 4],
                   [P["coral"], P["sea"], P["plum"], P["sage"]][i % 4],
                   sign=("POST" if i == 1 else None))
    o += sea(900, w, P["sea"] if not storm else "#1D3557", P["foam"])
    o += rect(0, 1180, w, 380, P["sand"] if not storm else "#6C757D")
    o += rect(w // 2 - 60, 1000, 120, 200, P["wood"]) + rect(w // 2 - 80, 990, 160, 20, P["brown"])
    boat = '<g transform="translate(%d 1020)">' % (w // 2 + 140) + poly([(-120, 0), (120, 0), (90, 60), (-90, 60)], P["white"]) + \
        rect(-40, -60, 80, 60, P["coral"], 6) + rect(-6, -140, 12, 80, P["dark"]) + "</g>"
    o += boat
    if storm:
        o += rect(0, 0, w, H, "#0D1B2A", 'opacity="0.35"')
        o += "".join(path("M%d %d l-30 90" % (x, y), stroke="#A8DADC", width=3, extra='opacity="0.6"')
                     for x in range(0, w + 60, 45) for y in range(0, H, 260))
        o += path("M520 120 L470 300 L520 300 L450 520", stroke="#FFF3B0", width=10)
    return svg(w, H, o, d)


def bg_lighthouse_ext(night=True):
    d, s = sky("sky", P["night"], P["dusk"])
    o = s + stars(W, 900, 90, 5) + circle(140, 220, 50, P["cream"])
    o += path("M0 1100 Q360 980 720 1060 V1560 H0 Z", "#3E5641")
    o += lighthouse(380, 1090, 1.4, lit=True)
    o += rect(0, 1300, W, 260, "#2F4858")
    return svg(W, H, o, d)


def bg_lighthouse_top():
    d, s = sky("sky", "#F4A261", "#2A9D8F")
    o = s + circle(360, 700, 90, "#FFE8A3", 'opacity="0.9"')
    o += sea(900, W, P["sea"], P["foam"])
    o += rect(0, 1040, W, 520, "#3D405B") + rect(0, 1000, W, 60, P["red"])
    for x in range(0, W + 1, 80):
        o += rect(x, 860, 12, 180, P["dark"])
    o += rect(0, 850, W, 16, P["dark"])
    o += circle(360, 1250, 160, P["gold"], 'opacity="0.85"') + circle(360, 1250, 110, "#FFF3B0")
    return svg(W, H, o, d)


def bg_bakery():
    o = rect(0, 880, W, 260, "#C98B5B") + rect(0, 860, W, 40, "#8D5B3A")
    for i, x in enumerate(range(60, 700, 110)):
        o += ellipse(x, 840, 44, 24, ["#E9B872", "#D08C60", "#F1C27D"][i % 3])
    for row, y in enumerate((300, 480)):
        o += rect(60, y + 90, 600, 16, P["wood"])
        for i, x in enumerate(range(100, 660, 95)):
            o += ellipse(x, y + 70, 38, 22 if row else 30, ["#E9B872", "#D08C60", "#F1C27D", "#C68B59"][(i + row) % 4])
    o += rect(200, 120, 320, 90, P["cream"], 14) + text(360, 180, "BAKERY", 48, "#8D5B3A")
    return interior("#FCE8D5", "#E6C9A8", o)


def bg_library():
    o = ""
    for col, x in enumerate((20, 250, 480)):
        o += rect(x, 160, 220, 900, "#8D6A50")
        for s, y in enumerate(range(190, 1040, 150)):
            o += rect(x + 10, y + 120, 200, 14, "#6B4F3A")
            bx = x + 14
            k = 0
            while bx < x + 200:
                bw = 18 + (k * 7 + s * 3 + col) % 16
                o += rect(bx, y + 20 + (k % 3) * 8, bw, 100 - (k % 3) * 8,
                          [P["coral"], P["sea"], P["mustard"], P["sage"], P["plum"], P["cream"]][(k + s + col) % 6], 2)
                bx += bw + 3
                k += 1
    o += rect(0, 0, W, H, P["gold"], 'opacity="0.08"')
    return interior("#E9DCC9", "#A47551", o)


def bg_festival_night():
    d, s = sky("sky", "#0B132B", "#3A506B")
    o = s + stars(W, 800, 80, 9) + sea(980, W, "#1C2541", "#5BC0BE")
    rnd = random.Random(11)
    for _ in range(40):
        x, y, r = rnd.randint(20, 700), rnd.randint(200, 1400), rnd.randint(10, 26)
        o += ellipse(x, y, r * 1.6, r * 1.6, P["gold"], 'opacity="0.18"') + rect(x - r / 2, y - r * 0.7, r, r * 1.4,
                                                                              rnd.choice(["#F6BD60", "#F28482", "#F5CAC3"]), r / 3)
    for x in range(0, W, 120):
        o += house(x + 10, 880, 100, 100, "#2B2D42", "#3D405B")
    o += path("M0 700 Q360 780 720 700", stroke="#FFFFFF55", width=3)
    for x in range(30, 720, 60):
        o += circle(x, 720 + 36 * (1 - ((x - 360) / 360) ** 2), 10, rnd.choice([P["coral"], P["gold"], P["rose"]]))
    return svg(W, H, o, d)


def bg_street_evening():
    d, s = sky("sky", "#F4A261", "#E76F51")
    o = s + circle(520, 560, 90, "#FFE8A3")
    for i, x in enumerate(range(-20, 720, 150)):
        o += house(x, 700 + (i % 2) * 40, 140, 260, [P["cream"], P["rose"], P["sand"]][i % 3],
                   [P["plum"], P["sea"], P["coral"]][i % 3])
    o += rect(0, 1000, W, 560, "#B08968") + path("M360 1000 L160 1560 M360 1000 L560 1560", stroke="#FFFFFF44", width=10)
    for x in (90, 630):
        o += rect(x - 6, 760, 12, 300, P["dark"]) + circle(x, 750, 26, P["gold"])
    return svg(W, H, o, d)


def bg_heroine_room():
    o = rect(80, 260, 300, 380, P["sky"], 10) + clouds(300, [360]) + rect(70, 250, 320, 400, "none", 10,
                                                                            'stroke="%s" stroke-width="16"' % P["cream"])
    o += rect(380, 760, 320, 220, P["rose"], 20) + rect(380, 720, 320, 60, P["cream"], 20)
    o += rect(60, 900, 240, 160, P["wood"]) + rect(80, 860, 120, 50, P["cream"])
    return interior("#FDF0E6", "#D8B894", o)


def plain(color):
    return svg(W, H, rect(0, 0, W, H, color))


# --- illustrations (720 x 1280) ----------------------------------------------------------------------------
IW, IH = 720, 1280


def frame(inner, defs="", bg=P["cream"]):
    return svg(IW, IH, rect(0, 0, IW, IH, bg) + inner + rect(12, 12, IW - 24, IH - 24, "none", 18,
                                                            'stroke="%s" stroke-width="10"' % P["wood"]), defs)


def il_letter():
    o = rect(110, 220, 500, 760, "#FFFDF7", 10, 'transform="rotate(-3 360 600)"')
    for y in range(340, 900, 70):
        o += path("M170 %d H550" % y, stroke="#D8CFC4", width=4)
    o += path("M180 400 q40 -20 80 0 t80 0 t80 0 M180 470 q50 -16 100 0 t100 0 M180 540 q30 -20 60 0 t90 0 t70 0",
              stroke=P["ink"], width=5)
    o += rect(420, 260, 120, 140, P["coral"], 8) + heart(480, 330, 26, P["cream"])
    return frame(o, bg="#E8DCCB")


def il_town_map():
    o = rect(60, 160, 600, 960, "#F3E5C3", 16)
    o += path("M60 760 Q300 700 660 820 V1120 H60 Z", "#A8DADC")
    o += path("M120 300 Q260 420 360 520 T620 700", stroke=P["coral"], width=8, extra='stroke-dasharray="20 16"')
    o += circle(120, 300, 22, P["sea"]) + circle(620, 700, 22, P["red"])
    o += text(360, 260, "HAEON", 56, P["brown"]) + star(600, 240, 30, P["mustard"])
    return frame(o)


def il_lamp():
    o = circle(360, 620, 300, P["gold"], 'opacity="0.3"') + circle(360, 620, 200, "#FFE8A3")
    for k in range(6):
        o += path("M%g 420 L%g 820" % (250 + k * 44, 250 + k * 44), stroke="#E9C46A", width=6)
    return frame(o, bg=P["night"])


def il_storm_cut():
    o = path("M0 900 Q180 760 360 880 T720 860 V1280 H0 Z", "#1D3557")
    o += poly([(200, 860), (460, 860), (420, 920), (240, 920)], P["white"]) + rect(300, 780, 60, 80, P["coral"])
    o += poly([(360, 300), (-100, 160), (-100, 460)], P["gold"], 'opacity="0.5"')
    o += "".join(path("M%d %d l-24 80" % (x, y), stroke="#A8DADC", width=3) for x in range(0, 760, 50) for y in range(0, 1280, 220))
    return frame(o, bg="#2B2D42")


def il_old_photo():
    o = rect(120, 240, 480, 620, "#D9C6A5", 8) + rect(150, 270, 420, 480, "#B8A07E")
    o += ellipse(280, 480, 60, 70, "#8D6A50") + rect(220, 550, 120, 200, "#6B4F3A", 30)
    o += ellipse(440, 470, 60, 70, "#6B4F3A", 'opacity="0.6"') + rect(380, 540, 120, 210, "#5C4033", 30)
    o += text(360, 820, "1999", 40, "#6B4F3A")
    return frame(o, bg="#3D405B")


def scene_pair(bg_fill, char_a, char_b, extra=""):
    from art_people import figure
    o = rect(0, 0, IW, IH, bg_fill) + extra
    o += '<g transform="translate(60 380) scale(0.75)">%s</g>' % figure(char_a, 0, "shy", face=90)
    if char_b:
        o += '<g transform="translate(260 340) scale(0.8)">%s</g>' % figure(char_b, 0, "chest", face=5)
    return o


def generate():
    bgs = {
        "bg_postoffice_day": bg_postoffice(False), "bg_postoffice_night": bg_postoffice(True),
        "bg_harbor_pano": bg_harbor_pano(), "bg_harbor_storm": bg_harbor_pano(storm=True),
        "bg_lighthouse_ext": bg_lighthouse_ext(), "bg_lighthouse_top": bg_lighthouse_top(), "bg_bakery": bg_bakery(),
        "bg_library": bg_library(), "bg_festival_night": bg_festival_night(), "bg_street_evening": bg_street_evening(),
        "bg_heroine_room": bg_heroine_room(), "bg_black": plain("#000000"), "bg_white": plain("#FFFFFF"),
    }
    for name, doc in bgs.items():
        save("bundles/bg/Textures/BG/%s.svg" % name, doc)
    ils = {"il_letter": il_letter(), "il_town_map": il_town_map(), "il_lamp": il_lamp(),
           "il_storm_cut": il_storm_cut(), "il_old_photo": il_old_photo()}
    moods = {2: ("#2A3D66", stars(IW, 600, 60, 2)), 3: ("#F3D5B5", ""), 4: ("#E9DCC9", ""),
             5: ("#8ECAE6", clouds(IW, [200, 300]))}
    for c, (fill, extra) in moods.items():
        ils["date_c%d_1" % c] = frame(scene_pair(fill, 1, c, extra))
        ils["ending_c%d" % c] = frame(scene_pair(fill, 1, c, extra + "".join(
            heart(100 + 130 * k, 160 + 40 * (k % 2), 24, P["coral"]) for k in range(5))))
    ils["ending_normal"] = frame(scene_pair("#F3E9DC", 1, 0, rect(400, 300, 220, 300, P["sky"], 10)))
    ils["ending_hidden"] = frame(scene_pair("#FFE8A3", 6, 1, circle(360, 300, 160, "#FFFFFF", 'opacity="0.6"')))
    puzzle = svg(1280, 720, rect(0, 0, 1280, 720, P["sky"]) + sea(420, 1280, P["sea"], P["foam"]).replace(
        'height="%g"' % (H - 420), 'height="300"') + lighthouse(900, 440, 0.9) + "".join(
        path("M%d 0 V720" % x, stroke="#FFFFFF88", width=4) for x in range(256, 1280, 256)) + "".join(
        path("M0 %d H1280" % y, stroke="#FFFFFF88", width=4) for y in (240, 480)))
    ils["Puzzle"] = puzzle
    for name, doc in ils.items():
        save("bundles/illust/Textures/Illust/%s.svg" % name, doc)

    fx = {"fx_white": plain("#FFFFFF"), "fx_black": plain("#000000"),
          "fx_red": svg(W, H, rect(0, 0, W, H, "#E63946", 'opacity="0.55"')),
          "fx_rain": svg(W, H, "".join(path("M%d %d l-20 70" % (x, y), stroke="#DDEEFF", width=3,
                                            extra='opacity="0.7"') for x in range(0, 760, 36) for y in range(-40, H, 180))),
          "fx_heart": svg(400, 400, heart(200, 210, 120, P["coral"]) + heart(200, 200, 70, P["rose"])),
          "fx_custom_sparkle": svg(W, H, "".join(star(x, y, r, P["gold"]) for x, y, r in
                                                 [(120, 300, 30), (600, 420, 24), (360, 700, 40), (200, 1100, 22),
                                                  (560, 1250, 34), (420, 200, 18)]))}
    for name, doc in fx.items():
        save("bundles/screeneffect/Textures/ScreenEffect/%s.svg" % name, doc)

    missions = {"mission_postoffice": (P["coral"], "✉"), "mission_lighthouse": (P["sea"], "◆"),
                "mission_bakery": (P["mustard"], "●"), "mission_library": (P["sage"], "▮"),
                "mission_harbor": (P["navy"], "⚓")}
    for i, (name, (color, _)) in enumerate(missions.items()):
        o = rect(0, 0, 240, 128, color, 16) + rect(8, 8, 224, 112, P["cream"], 12)
        if name == "mission_lighthouse":
            o += '<g transform="translate(120 118) scale(0.22)">%s</g>' % lighthouse(0, 0, 1.0)
        elif name == "mission_postoffice":
            o += rect(70, 34, 100, 64, P["coral"], 6) + path("M70 34 L120 72 L170 34", stroke=P["cream"], width=6)
        elif name == "mission_bakery":
            o += ellipse(120, 70, 60, 30, "#E9B872") + path("M80 60 q20 -14 40 0 t40 0", stroke="#C68B59", width=5)
        elif name == "mission_library":
            o += "".join(rect(60 + k * 26, 30 + (k % 2) * 8, 22, 70 - (k % 2) * 8, c, 3)
                         for k, c in enumerate([P["coral"], P["sea"], P["mustard"], P["plum"], P["sage"]]))
        else:
            o += poly([(50, 80), (190, 80), (170, 104), (70, 104)], P["white"]) + rect(100, 44, 40, 36, P["coral"], 4)
            o += path("M20 108 q25 -10 50 0 t50 0 t50 0 t50 0", stroke=P["sea"], width=5)
        save("bundles/mission/Textures/Mission/%s.svg" % name, svg(240, 128, o))
    save("bundles/share/Textures/Share/frame.svg", svg(720, 720, rect(0, 0, 720, 720, P["cream"]) + rect(
        24, 24, 672, 672, "none", 24, 'stroke="%s" stroke-width="20"' % P["coral"]) + text(360, 680, "Lighthouse Post", 36, P["navy"])))
