"""Backgrounds of the story stage, 720 x 1560 (the harbour panorama 1440 x 1560), drawn far to near.

The screen shows the middle 1280 rows (y 140..1420); the text box covers screen rows 980..1280, that is
picture rows 1120..1420. Characters stand in the middle, heads near picture row 400..560, so the middle
band stays calm and the detail sits at the sides, the top and the floor.
"""

import random

from art_common import circle, ellipse, path, poly, rect
from scene_kit import (DAY, EVENING, NIGHT, STORM, WARM_LAMP, Canvas, beams, book_icon, books_row, bread, bunting,
                       cloud, envelope_icon, foam_line, glow, house_front, lamp_post, lantern, lighthouse, loaf_icon,
                       mirrored, moon, planks, roofline, sea, sky, soft_shadow, stars, vignette, window)

W, H = 720, 1560


# --- harbour ------------------------------------------------------------------------------------------------
def harbour_town(c, w, base, seed, pal, night=False):
    """The waterfront: bakery on the left, post office in the middle, library on the right (the panorama's
    look-left and look-right show them), houses between."""
    lit = WARM_LAMP if night else None
    o = ""
    walls = ["#F6EBDD", "#F3D3C6", "#EAD9B8", "#DCE8EA", "#F4E4C9"]
    roofs = ["#C8553D", "#2E6F95", "#8E5572", "#5E8C7A", "#D17A4A"]
    rnd = random.Random(seed)
    x = 10
    k = 0
    while x < w - 60:
        if abs(x - 120) < 60:  # bakery
            o += house_front(c, 80, base - 150, 170, 150, "#F8E3C8", "#B5523B", seed + 1, lit)
            o += path("M72 %d h186 l-10 26 h-166 Z" % (base - 104), "#E76F51") + "".join(
                rect(82 + i * 28, base - 104, 14, 26, "#FFF8EC", 'opacity="0.85"') for i in range(6))
            o += rect(130, base - 148, 70, 30, "#5C3D2E", 4) + loaf_icon(165, base - 132, 0.8)
            x = 270
            continue
        if abs(x - w / 2) < 100 and w > 720:  # post office
            px = w / 2 - 110
            o += house_front(c, px, base - 200, 220, 200, "#FBF4E8", "#1D3557", seed + 2, lit, roof_h=90)
            o += rect(px + 70, base - 192, 80, 34, "#C0392B", 5) + envelope_icon(w / 2, base - 175, 0.8)
            o += circle(px + 196, base - 60, 12, "#C0392B") + rect(px + 190, base - 48, 12, 48, "#C0392B", 3)
            x = px + 240
            continue
        if abs(x - (w - 230)) < 70 and w > 720:  # library
            lx = w - 320
            o += rect(lx, base - 170, 200, 170, "#E9E2D0") + poly([(lx - 14, base - 170), (lx + 214, base - 170),
                                                                   (lx + 100, base - 230)], "#7D8C7B")
            for i in range(5):
                o += rect(lx + 18 + i * 38, base - 150, 14, 150, "#F7F3E8") + rect(lx + 30 + i * 38, base - 150, 4,
                                                                                    150, "#000000", 'opacity="0.1"')
            o += rect(lx + 76, base - 70, 48, 70, "#5C4B3A", 22) + rect(lx - 6, base - 8, 212, 8, "#CFC6B2")
            o += book_icon(lx + 100, base - 190, 0.8, "#F7F3E8")
            x = lx + 220
            continue
        bw = rnd.randint(90, 130)
        bh = rnd.randint(110, 160)
        o += house_front(c, x, base - bh, bw, bh, walls[k % 5], roofs[k % 5], seed + 10 + k, lit)
        x += bw + rnd.randint(8, 24)
        k += 1
    return o


def bg_harbor_pano(key="bg_harbor_pano"):
    w = 1440
    c = Canvas(w, H, key)
    pal = DAY
    horizon = 880
    c.add(sky(c, pal, 0, horizon + 20, w))
    c.add(glow(c, 1180, 250, 420, "#FFF6D8", 0.75), circle(1180, 250, 58, "#FFFBEA"))
    for x, y, s in [(160, 230, 70), (470, 150, 50), (760, 300, 60), (980, 170, 44), (1330, 420, 52), (300, 420, 40)]:
        c.add(cloud(c, x, y, s, "#FFFFFF", 0.85, "#9FC3D6"))
    # far: islands in the haze, then the headland with the lighthouse on the right
    c.add(path("M0 880 Q120 846 240 862 Q330 850 420 880 Z", "#9BBFD0"),
          path("M560 880 Q640 858 700 870 Q760 862 800 880 Z", "#A9C9D6"))
    c.add(path("M980 880 Q1060 760 1180 700 Q1290 650 1440 640 V880 Z", "#7EA37A"),
          path("M980 880 Q1080 800 1200 760 Q1320 730 1440 720 V880 Z", "#6B9168"))
    c.add(lighthouse(c, 1250, 712, 0.42, lit=False))
    c.add(path("M1090 820 q40 -8 80 -30 q30 -20 70 -48", stroke="#E9DFC8", width=4,
               extra='opacity="0.7" stroke-dasharray="2 6"'))
    c.add(path("M0 800 Q180 690 380 730 Q560 660 760 720 Q900 690 1000 760 V880 H0 Z", "#A9C6BE"),
          path("M0 830 Q220 760 420 790 Q640 740 860 800 L1000 820 V880 H0 Z", "#93B79A"))
    c.add(trees(c, 0, 1000, 800, 13, "#7FA585"))
    c.add(trees(c, 1000, 1440, 716, 17, "#5E8A5E"))
    c.add(rect(0, 600, w, 290, c.lin([(0, pal["haze"], 0), (1, pal["haze"], 0.55)])))
    # middle: the hill town behind the front row, then the waterfront
    c.add(roofline(980, 800, 4, "#C4D3CF", 30, 70))
    c.add(harbour_town(c, w - 200, 870, 21, pal))
    c.add(rect(0, 520, w, 370, c.lin([(0, pal["haze"], 0), (1, pal["haze"], 0.22)])))
    c.add(rect(0, 864, w, 22, "#C9BFAE"), rect(0, 884, w, 14, "#A69C8C"))
    # the sea and its reflections
    c.add(sea(c, 898, 1250, pal, w, seed=3, glitter_x=1180))
    c.add(rect(0, 898, w, 30, "#FFFFFF", 'opacity="0.12"'))
    # foreground: pier on the right, moored boat on the left, planks at the bottom
    c.add(boat(c, 250, 1090, 1.0, "#FFFFFF", "#2E6F95"))
    for px in range(1120, 1440, 70):
        c.add(rect(px, 1010, 16, 240, "#6B4F3A"), rect(px + 10, 1010, 6, 240, "#000000", 'opacity="0.2"'))
    c.add(rect(1090, 990, 350, 26, "#9C7A5B"), rect(1090, 1012, 350, 6, "#000000", 'opacity="0.25"'))
    c.add(soft_shadow(c, w / 2, 1262, 900, 30, 0.25, "#0B1F33"))
    c.add(planks(0, 1250, w, H, 0, "#A98463", "#6E5038"))
    for i in range(int(w / 120) + 1):
        c.add(path("M%d 1250 L%d %d" % (i * 120, i * 120 - 60 + (i * 120 - w / 2) * 0.35, H), stroke="#6E5038",
                   width=3, extra='opacity="0.5"'))
    c.add(rect(0, 1250, w, 10, "#5C4030"), bollard(c, 120, 1300), bollard(c, 1110, 1300))
    c.add(path("M120 1290 Q170 1200 250 1120", stroke="#D9C7A3", width=5))
    c.add(crates(c, 1250, 1330), gull(560, 420, 1.0), gull(620, 470, 0.7), gull(1010, 380, 0.8))
    return c.doc()


def boat(c, x, y, s, hull, trim, night=False):
    o = soft_shadow(c, x, y + 50 * s, 150 * s, 14 * s, 0.3, "#0B1F33")
    o += path("M%g %g L%g %g Q%g %g %g %g L%g %g Z" % (x - 150 * s, y, x + 160 * s, y, x + 130 * s, y + 55 * s,
                                                      x, y + 55 * s, x - 120 * s, y + 50 * s), hull)
    o += path("M%g %g L%g %g" % (x - 146 * s, y + 12 * s, x + 156 * s, y + 12 * s), stroke=trim, width=8 * s)
    o += rect(x - 50 * s, y - 60 * s, 100 * s, 60 * s, "#F28482", 6 * s) + "".join(
        rect(x + (-38 + i * 28) * s, y - 48 * s, 18 * s, 18 * s, WARM_LAMP if night else "#CFE8EF", 2)
        for i in range(3))
    o += rect(x - 4 * s, y - 170 * s, 8 * s, 110 * s, "#3D405B") + path(
        "M%g %g L%g %g M%g %g L%g %g" % (x, y - 170 * s, x - 140 * s, y, x, y - 170 * s, x + 150 * s, y),
        stroke="#3D405B", width=1.5 * s)
    return o


def bollard(c, x, y):
    return soft_shadow(c, x + 8, y + 46, 44, 10, 0.3) + rect(x - 24, y - 10, 48, 56, "#3D405B", 10) + \
        ellipse(x, y - 10, 34, 12, "#4F5370") + rect(x - 16, y - 4, 8, 44, "#FFFFFF", 'opacity="0.12"')


def crates(c, x, y):
    o = soft_shadow(c, x + 30, y + 96, 120, 14, 0.3)
    for dx, dy, s in ((0, 0, 100), (96, 30, 70), (20, -90, 80)):
        o += rect(x + dx, y + dy, s, s, "#B98A5E", 4) + rect(x + dx, y + dy, s, 10, "#9A6F48") + \
            path("M%g %g L%g %g M%g %g L%g %g" % (x + dx + 6, y + dy + 12, x + dx + s - 6, y + dy + s - 6,
                                                  x + dx + s - 6, y + dy + 12, x + dx + 6, y + dy + s - 6),
                 stroke="#8A6240", width=5) + rect(x + dx + s - 10, y + dy, 10, s, "#000000", 'opacity="0.15"')
    return o


def trees(c, x0, x1, base, seed, color):
    """Round tree crowns along a hillside, darker at their feet."""
    rnd = random.Random(seed)
    o, x = "", x0
    while x < x1:
        r = rnd.randint(14, 26)
        y = base + rnd.randint(-10, 14) + (x - x0) * 0.0
        o += ellipse(x, y, r, r * 1.1, color) + ellipse(x + r * 0.3, y + r * 0.4, r * 0.7, r * 0.5, "#000000",
                                                       'opacity="0.12"')
        x += r * 2 + rnd.randint(10, 60)
    return o


def gull(x, y, s):
    return path("M%g %g q%g %g %g %g q%g %g %g %g" % (x - 18 * s, y, 9 * s, -10 * s, 18 * s, 0, 9 * s, -10 * s,
                                                      18 * s, 0), stroke="#3D405B", width=2.5 * s)


def bg_harbor_storm(key="bg_harbor_storm"):
    c = Canvas(W, H, key)
    pal = STORM
    c.add(sky(c, pal, 0, 900))
    c.add(glow(c, 470, 260, 380, "#9FB4D9", 0.35))
    for x, y, s, col in [(80, 140, 120, "#2A3045"), (420, 90, 150, "#252A3D"), (650, 260, 110, "#323A52"),
                         (200, 360, 130, "#3A4460"), (560, 470, 100, "#414C68"), (-20, 560, 110, "#46516C")]:
        c.add(cloud(c, x, y, s, col, 0.95))
    c.add(path("M500 40 L455 250 L505 246 L420 520 L540 200 L488 206 L530 40 Z", "#F4F7FF"),
          glow(c, 480, 260, 260, "#DDE7FF", 0.45))
    # far: the headland and the lighthouse fighting the storm
    c.add(path("M300 900 Q420 760 560 730 Q660 712 720 720 V900 Z", "#2A3A40"))
    c.add(lighthouse(c, 590, 746, 0.5, lit=True, beam=0.35, light="#FFE6A8"))
    # middle: the dark town, a few lit windows, the sea heaving
    c.add(roofline(720, 880, 8, "#1E2433", 50, 110))
    rnd = random.Random(8)
    for _ in range(14):
        x, y = rnd.randint(10, 700), rnd.randint(800, 860)
        c.add(rect(x, y, 10, 12, WARM_LAMP, 'opacity="%.2f"' % rnd.choice((0.5, 0.8, 1))))
    c.add(rect(0, 870, W, 26, "#2C3344"))
    c.add(sea(c, 896, 1300, pal, seed=6))
    for i, y in enumerate((930, 1010, 1120, 1240)):
        c.add(big_wave(c, y, 60 + i * 30, 30 + i * 14, i, "#1B3150" if i % 2 else "#213B5E"))
    c.add('<g transform="rotate(-9 190 1060)">%s</g>' % boat(c, 190, 1060, 0.8, "#D8DEE6", "#2E6F95", night=True))
    # near: the drenched quay
    c.add(rect(0, 1280, W, 280, c.lin([(0, "#3A4256"), (1, "#1E2230")])))
    c.add(rect(0, 1280, W, 12, "#515B72"), foam_line(1284, W, 3, "#C9D6E6", 0.7))
    c.add(lamp_post(c, 40, 1440, 560, lit=True, light="#FFE3A8"),
          mirrored(680, lamp_post(c, 680, 1440, 560, lit=True, light="#FFE3A8")))
    for x in range(0, W, 90):
        c.add(ellipse(x + 40, 1400 + (x % 180) * 0.3, 40, 5, "#8FA3C0", 'opacity="0.25"'))
    # rain over everything, two depths
    for depth, (n, ln, wd, op) in enumerate(((90, 40, 1.5, 0.35), (50, 80, 2.5, 0.5))):
        rnd = random.Random(30 + depth)
        d = " ".join("M%d %d l-%d %d" % (rnd.randint(0, W + 80), rnd.randint(0, H), ln * 0.3, ln) for _ in range(n))
        c.add(path(d, stroke="#C8D6EA", width=wd, extra='opacity="%g"' % op))
    c.add(vignette(c, 0.55, "#05070D"))
    return c.doc()


def big_wave(c, y, amp, thick, seed, color):
    rnd = random.Random(seed + 40)
    d = "M-40 %d" % (y + thick)
    x = -40
    crests = []
    while x < W + 40:
        step = rnd.randint(140, 220)
        peak = y - rnd.randint(amp // 2, amp)
        d += " Q%d %d %d %d T%d %d" % (x + step * 0.35, peak, x + step * 0.5, y, x + step, y + thick * 0.3)
        crests.append((x + step * 0.45, peak + amp * 0.2))
        x += step
    d += " V%d H-40 Z" % (y + 400)
    o = path(d, color)
    for cx, cy in crests:
        o += path("M%g %g q18 -14 40 -4" % (cx - 24, cy + 10), stroke="#DDE6F0", width=4, extra='opacity="0.55"')
    return o


def bg_postoffice(night, key):
    c = Canvas(W, H, key)
    wall_top, wall_low = ("#F1E4CF", "#E6D2B5") if not night else ("#5B5770", "#4A4660")
    c.add(rect(0, 0, W, H, c.lin([(0, wall_top), (1, wall_low)])))
    # wallpaper stripes and wainscot
    c.add(path(" ".join("M%d 0 V820" % x for x in range(20, W, 40)), stroke="#FFFFFF" if not night else "#000000",
               width=10, extra='opacity="0.12"'))
    c.add(rect(0, 740, W, 150, "#B08968" if not night else "#5C4A50"), rect(0, 740, W, 10, "#8D6A50"))
    c.add("".join(rect(x, 770, 70, 90, "none", 6, 'stroke="#000000" stroke-opacity="0.12" stroke-width="4"')
                  for x in range(20, W, 100)))
    # the window onto the harbour
    wx, wy, ww, wh = 170, 250, 380, 420
    view = []
    vp = NIGHT if night else DAY
    view.append(rect(wx, wy, ww, wh, c.lin([(0, vp["top"]), (1, vp["hor"])])))
    if night:
        view.append('<g transform="translate(%d %d)">%s</g>' % (wx, wy, stars(ww, 280, 40, 7)))
        view.append(moon(c, wx + 290, wy + 100, 26))
    else:
        view.append(cloud(c, wx + 100, wy + 110, 46, "#FFFFFF", 0.9) + cloud(c, wx + 300, wy + 190, 30, "#FFFFFF", 0.8))
    view.append(path("M%d %d Q%d %d %d %d V%d H%d Z" % (wx, wy + 320, wx + 160, wy + 290, wx + ww, wy + 310,
                                                       wy + wh, wx), "#6E8F7A" if not night else "#1C2A3A"))
    view.append(lighthouse(c, wx + 300, wy + 318, 0.26, lit=night, beam=0.3 if night else 0))
    view.append(sea(c, wy + 330, wy + wh, vp, w=W, seed=12, glitter_x=wx + 290 if night else None))
    c.add(c.group(view, c.clip(rect(wx, wy, ww, wh, "#000"))))
    c.add(rect(wx - 18, wy - 18, ww + 36, wh + 36, "none", 6, 'stroke="#8D6A50" stroke-width="20"'))
    c.add(path("M%d %d V%d M%d %d H%d" % (wx + ww / 2, wy, wy + wh, wx, wy + wh * 0.45, wx + ww), stroke="#8D6A50",
               width=12))
    c.add(rect(wx - 34, wy + wh + 10, ww + 68, 18, "#7A5A42", 4))
    if not night:
        c.add(beams(c, wx + ww / 2, wy + 40, (-28, -20, -12), 800, 90, "#FFF3D0", 0.16))
    # pigeonholes on the left and right walls
    for x0 in (0, 592):
        c.add(rect(x0, 280, 128, 450, "#8D6A50"), rect(x0 + (128 - 8 if x0 == 0 else 0), 280, 8, 450, "#000000",
                                                       'opacity="0.2"'))
        rnd = random.Random(x0 + 1)
        for r in range(5):
            for col in range(2):
                bx, by = x0 + 10 + col * 56, 294 + r * 86
                c.add(rect(bx, by, 50, 68, "#5C4331"))
                if rnd.random() < 0.7:
                    c.add(rect(bx + 6, by + 30, 38, 34, rnd.choice(("#FFF8EC", "#F5CAC3", "#E3F4F4", "#F6E3B4")),
                               2, 'transform="rotate(%d %d %d)"' % (rnd.randint(-6, 6), bx + 25, by + 48)))
    # clock above the window
    c.add(circle(360, 190, 34, "#FFF8EC"), circle(360, 190, 34, "none", 'stroke="#8D6A50" stroke-width="7"'),
          path("M360 190 V168 M360 190 L376 198", stroke="#2B2D42", width=4))
    # hanging lamps
    for lx in (120, 600):
        c.add(path("M%d 0 V200" % lx, stroke="#3D3028", width=3))
        c.add(path("M%d 200 h-40 l-16 40 h112 l-16 -40 Z" % (lx + 20), "#2F5D50"),
              ellipse(lx, 242, 30, 8, WARM_LAMP if night else "#F6EFD8"))
    # counter in front
    c.add(soft_shadow(c, 360, 905, 420, 24, 0.35))
    c.add(rect(0, 880, W, 60, "#9C6F4C"), rect(0, 880, W, 10, "#C99E76"), rect(0, 930, W, 10, "#000000",
                                                                             'opacity="0.2"'))
    c.add(rect(0, 940, W, 220, c.lin([(0, "#7E573C"), (1, "#5E3F2C")])))
    c.add("".join(rect(x, 966, 200, 160, "none", 8, 'stroke="#000000" stroke-opacity="0.18" stroke-width="6"')
                  for x in (20, 260, 500)))
    # things on the counter: stamps, a scale, letters, a bell
    c.add(rect(70, 826, 140, 60, "#F5ECD9", 4, 'transform="rotate(-4 140 856)"'),
          path("M76 828 L140 860 L206 822", stroke="#D9C7A8", width=3, extra='transform="rotate(-4 140 856)"'),
          rect(160, 836, 26, 30, "#E63946", 2, 'transform="rotate(-4 140 856)"'))
    c.add(rect(540, 840, 110, 16, "#C9A227", 4), rect(585, 800, 20, 40, "#C9A227"),
          ellipse(595, 796, 50, 10, "#E0B83B"))  # the letter scale
    c.add(ellipse(470, 872, 28, 10, "#3D405B"), path("M446 872 q24 -40 48 0", "#C9A227"),
          circle(470, 834, 5, "#C9A227"))  # the counter bell
    if night:
        c.add(rect(0, 0, W, H, "#0B1230", 'opacity="0.3"'))
        c.add(glow(c, 250, 860, 330, WARM_LAMP, 0.45), glow(c, 120, 250, 280, WARM_LAMP, 0.6),
              glow(c, 600, 250, 280, WARM_LAMP, 0.6))
    # floor
    c.add(planks(0, 1160, W, H, 0, "#8A6244" if not night else "#4D3A3A", "#5A3E2C", op=0.6))
    c.add(vignette(c, 0.35 if not night else 0.6))
    return c.doc()


# --- interiors ----------------------------------------------------------------------------------------------
def bg_bakery(key="bg_bakery"):
    c = Canvas(W, H, key)
    c.add(rect(0, 0, W, H, c.lin([(0, "#F6E2C8"), (1, "#EBCBA6")])))
    # tiled back wall behind the oven
    c.add(path(" ".join("M0 %d H720" % y for y in range(40, 760, 36)), stroke="#FFFFFF", width=2,
               extra='opacity="0.35"'))
    c.add(path(" ".join("M%d %d v36" % (x + (18 if (y // 36) % 2 else 0), y) for y in range(40, 760, 36)
                        for x in range(0, W, 48)), stroke="#FFFFFF", width=2, extra='opacity="0.3"'))
    # brick oven in the middle, glowing
    c.add(path("M230 760 V420 Q360 300 490 420 V760 Z", "#B5654A"))
    for r, y in enumerate(range(440, 760, 26)):
        c.add(path(" ".join("M%d %d h40" % (x + (20 if r % 2 else 0), y) for x in range(236, 440, 46)),
                   stroke="#8F4A36", width=3, extra='opacity="0.6"'))
    c.add(glow(c, 360, 560, 260, "#FF9E4A", 0.45))
    c.add(path("M290 640 V540 Q360 470 430 540 V640 Z", "#2E1A14"))
    c.add(path("M300 640 V560 Q360 500 420 560 V640 Z", c.rad([(0, "#FFD27A"), (0.6, "#F08A3C"), (1, "#7A2E1A")],
                                                               360, 640, 120)))
    c.add(rect(210, 756, 300, 20, "#7C4A34", 4))
    # shelves of bread left and right
    kinds = ["#E2A55B", "#C97E3F", "#F0C27B", "#B8733A"]
    for x0 in (20, 520):
        for row, y in enumerate((310, 460, 610)):
            c.add(rect(x0, y, 180, 14, "#7C5236"), rect(x0, y + 14, 180, 6, "#000000", 'opacity="0.15"'))
            for i in range(3):
                c.add(bread(x0 + 32 + i * 58, y - 16, 1.05, (i + row + x0 // 100) % 3, kinds[(i + row) % 4]))
    # chalkboard and pendant lamps
    c.add(rect(260, 180, 200, 100, "#3A4A40", 8), rect(260, 180, 200, 100, "none", 8,
                                                     'stroke="#9C6F4C" stroke-width="10"'))
    c.add(loaf_icon(360, 226, 2.0, "none", "#FFF8EC"), ellipse(360, 226, 48, 24, "none",
                                                               'stroke="#FFF8EC" stroke-width="3"'))
    c.add(path("M290 262 q70 -14 140 0", stroke="#E9C46A", width=3, extra='stroke-dasharray="2 8"'))
    for lx in (110, 610):
        c.add(path("M%d 0 V170" % lx, stroke="#4A3428", width=3), glow(c, lx, 200, 200, WARM_LAMP, 0.6),
              path("M%d 170 l-30 30 h60 Z" % lx, "#D08C60"), circle(lx, 204, 10, "#FFF1C8"))
    # glass display counter in front
    c.add(soft_shadow(c, 360, 900, 430, 26, 0.35))
    c.add(rect(0, 860, W, 28, "#8A5A3C"), rect(0, 860, W, 8, "#B98462"))
    c.add(rect(0, 888, W, 150, "#FDF3E4", 'opacity="0.55"'))
    for i, x in enumerate(range(40, 700, 80)):
        c.add(bread(x, 990, 0.9, i % 3, kinds[i % 4]))
    c.add(poly([(60, 888), (160, 888), (40, 1038), (0, 1038)], "#FFFFFF", 'opacity="0.35"'))
    c.add(rect(0, 1030, W, 12, "#8A5A3C"), rect(0, 1042, W, 120, c.lin([(0, "#9C6B4A"), (1, "#6E4A33")])))
    c.add(planks(0, 1160, W, H, 0, "#C89F7A", "#8A6244", op=0.5))
    c.add(rect(0, 0, W, H, "#FFB86B", 'opacity="0.08"'), vignette(c, 0.35, "#3A1E10"))
    return c.doc()


def bg_library(key="bg_library"):
    c = Canvas(W, H, key)
    c.add(rect(0, 0, W, H, c.lin([(0, "#D8C8AE"), (1, "#BFA888")])))
    colors = ["#9B2C2C", "#2E6F95", "#C9A227", "#5E8C61", "#6D597A", "#E9DCC9", "#8D6A50", "#3D405B"]
    # far wall: tall arched window with the light pouring in
    c.add(path("M260 760 V260 Q360 150 460 260 V760 Z", c.lin([(0, "#FBE7BE"), (1, "#C9DDD8")])))
    c.add(path("M360 170 V760 M260 420 H460 M260 590 H460", stroke="#6B4F3A", width=8),
          path("M260 760 V260 Q360 150 460 260 V760", stroke="#6B4F3A", width=14))
    c.add(beams(c, 360, 260, (-30, -22, -14, -6), 1050, 70, "#FFF3C4", 0.2))
    # far shelves beside the window
    for x0, x1 in ((150, 250), (470, 570)):
        c.add(rect(x0, 200, x1 - x0, 560, "#7A5A42"))
        for r, y in enumerate(range(270, 760, 90)):
            c.add(books_row(x0 + 6, x1 - 6, y, 50, 70, x0 + r, colors), rect(x0, y, x1 - x0, 8, "#5C4331"))
        c.add(rect(x0, 200, x1 - x0, 560, "#CFB996", 'opacity="0.25"'))
    # near shelves on both sides, tall, in perspective
    for side in (0, 1):
        xa, xb = (0, 150) if side == 0 else (720, 570)
        c.add(poly([(xa, 60), (xb, 160), (xb, 800), (xa, 900)], "#6B4F3A"))
        for r in range(7):
            t0 = r / 7
            ya0, yb0 = 60 + 840 * t0, 160 + 640 * t0
            ya1, yb1 = 60 + 840 * (t0 + 1 / 7), 160 + 640 * (t0 + 1 / 7)
            rnd = random.Random(side * 10 + r)
            n = 9
            for i in range(n):
                u0, u1 = i / n, (i + 0.85) / n
                xx0, xx1 = xa + (xb - xa) * u0, xa + (xb - xa) * u1
                top0 = ya0 + (yb0 - ya0) * u0 + 18
                top1 = ya0 + (yb0 - ya0) * u1 + 18
                bot0 = ya1 + (yb1 - ya1) * u0 - 4
                bot1 = ya1 + (yb1 - ya1) * u1 - 4
                jitter = rnd.uniform(0, 12)
                c.add(poly([(xx0, top0 + jitter), (xx1, top1 + jitter), (xx1, bot1), (xx0, bot0)],
                           rnd.choice(colors)))
            c.add(poly([(xa, ya1 - 6), (xb, yb1 - 6), (xb, yb1 + 4), (xa, ya1 + 8)], "#4A3426"))
        c.add(poly([(xa, 60), (xb, 160), (xb, 800), (xa, 900)], "#000000", 'opacity="0.18"'))
    c.add(path("M600 120 L650 860 M680 80 L720 860", stroke="#8D6A50", width=10),
          path(" ".join("M%d %d L%d %d" % (600 + 3.5 * k, 160 + 70 * k, 690 + 3 * k, 150 + 70 * k) for k in range(10)),
               stroke="#8D6A50", width=6))
    # dust in the sunbeams
    rnd = random.Random(77)
    for _ in range(60):
        x, y = rnd.uniform(160, 560), rnd.uniform(300, 1000)
        c.add(circle(x, y, rnd.choice((1.2, 1.8, 2.4)), "#FFF6D5", 'opacity="%.2f"' % rnd.uniform(0.3, 0.8)))
    # reading table in front with a green lamp and books
    c.add(soft_shadow(c, 360, 930, 420, 26, 0.35))
    c.add(rect(0, 900, W, 34, "#7A5238"), rect(0, 900, W, 8, "#A87B56"), rect(0, 934, W, 230,
                                                                              c.lin([(0, "#5E3F2C"), (1, "#3E2A1E")])))
    c.add(glow(c, 600, 840, 240, WARM_LAMP, 0.6), rect(596, 840, 8, 60, "#C9A227"),
          path("M550 840 q50 -50 100 0 Z", "#2F6B4F"), ellipse(600, 900, 40, 8, "#C9A227"))
    c.add(rect(80, 870, 150, 30, "#9B2C2C", 3), rect(92, 846, 130, 24, "#2E6F95", 3), rect(102, 826, 110, 20,
                                                                                           "#E9DCC9", 3))
    c.add(path("M300 898 q60 -22 120 0 q-60 -10 -120 0 Z", "#FFF8EC"), path("M360 890 v8", stroke="#C8B8A0", width=2))
    c.add(planks(0, 1164, W, H, 0, "#8D6A50", "#5C4331", op=0.5))
    c.add(vignette(c, 0.45, "#2A1A10"))
    return c.doc()


# --- the lighthouse -----------------------------------------------------------------------------------------
def bg_lighthouse_ext(key="bg_lighthouse_ext"):
    """Night on the headland. The lamp sits near the picture's centre (400, 782) so the zooms close in on it."""
    c = Canvas(W, H, key)
    pal = NIGHT
    c.add(sky(c, pal, 0, 1000))
    c.add(stars(W, 820, 140, 5), moon(c, 130, 250, 34))
    for x, y, s in [(560, 200, 60), (130, 470, 46), (650, 560, 40)]:
        c.add(cloud(c, x, y, s, "#2A3B5C", 0.8))
    # far sea under the moon, the far shore, the keeper's cottage on the ridge
    c.add(sea(c, 960, 1260, pal, seed=9, glitter_x=130, glitter="#FFF4D6"))
    c.add(path("M0 972 Q80 958 160 968 Q220 960 260 972 Z", "#16243A"))
    c.add(path("M420 1060 Q540 990 720 980 V1560 H420 Z", "#1B2A2E"))
    cx, cy = 570, 1000
    c.add(rect(cx, cy, 130, 80, "#C9C3B7"), poly([(cx - 12, cy), (cx + 142, cy), (cx + 65, cy - 50)], "#7E3440"),
          rect(cx + 96, cy - 42, 14, 28, "#6B5E55"))
    c.add(glow(c, cx + 40, cy + 40, 90, WARM_LAMP, 0.6), window(cx + 22, cy + 22, 30, 30, "", "#4A3B33", WARM_LAMP),
          rect(cx + 80, cy + 30, 24, 50, "#4A3B33", 3))
    # the near ground and the lighthouse on it
    c.add(path("M0 1200 Q200 1170 400 1236 Q560 1280 720 1190 V1560 H0 Z", "#22363A"))
    c.add(soft_shadow(c, 420, 1250, 140, 14, 0.45))
    c.add(lighthouse(c, 400, 1250, 1.15, lit=True, beam=0.4))
    # fence and the path up to the door
    c.add(path("M300 1560 Q380 1400 400 1250", stroke="#3C4F48", width=60, extra='opacity="0.6"'))
    for x in range(0, 260, 50):
        y = 1196 + x * 0.12
        c.add(rect(x + 10, y - 40, 8, 44, "#3B3A3A"))
    c.add(path("M0 1172 L260 1203 M0 1188 L260 1219", stroke="#3B3A3A", width=4))
    # near grass
    rnd = random.Random(19)
    for _ in range(160):
        x, y = rnd.uniform(-10, 730), rnd.uniform(1230, 1560)
        h = rnd.uniform(18, 50) * (0.6 + (y - 1230) / 330)
        c.add(path("M%.1f %.1f q%.1f %.1f %.1f %.1f" % (x, y, rnd.uniform(-8, 8), -h / 2, rnd.uniform(-14, 14), -h),
                   stroke=rnd.choice(("#2D4A45", "#35524B", "#26403C")), width=3))
    c.add(vignette(c, 0.5, "#02040C"))
    return c.doc()


def bg_lighthouse_top(key="bg_lighthouse_top"):
    """The lamp gallery at golden hour: the sea far below, the railing across the view, the lamp room glass at
    the sides. The middle is open sky so the zooms land on the sun over the sea."""
    c = Canvas(W, H, key)
    pal = EVENING
    c.add(sky(c, pal, 0, 860))
    c.add(glow(c, 360, 800, 520, "#FFE2A8", 0.8), circle(360, 800, 64, "#FFF1CC"))
    for x, y, s in [(120, 260, 60), (560, 180, 70), (640, 420, 44), (90, 560, 40)]:
        c.add(cloud(c, x, y, s, "#F4B7A0", 0.85, "#8E5A7A"))
    c.add(path("M0 860 Q120 836 220 848 Q280 842 320 860 Z", "#7A6C8F"), path("M500 860 Q600 840 720 846 V860 Z",
                                                                           "#85769A"))
    c.add(sea(c, 860, 1300, pal, seed=14, glitter_x=360, glitter="#FFE2A8"))
    # the railing of the gallery
    c.add(rect(0, 1010, W, 14, "#2B2D42"), rect(0, 1060, W, 8, "#2B2D42"), rect(0, 1110, W, 8, "#2B2D42"))
    for x in range(20, W, 70):
        c.add(rect(x, 1010, 10, 170, "#2B2D42"), rect(x + 7, 1010, 3, 170, "#FFD9A0", 'opacity="0.35"'))
    c.add(rect(0, 1006, W, 4, "#FFD9A0", 'opacity="0.5"'))
    # the gallery floor
    c.add(rect(0, 1170, W, 390, c.lin([(0, "#4A3F55"), (1, "#2A2335")])))
    c.add(planks(0, 1170, W, H, 14, "none", "#1A1522", vanish=(360, 700), op=0.5))
    c.add(rect(0, 1170, W, 30, "#FFD9A0", 'opacity="0.2"'))
    # lamp room glass on both sides, with the lens glinting on the right
    for side in (0, 1):
        x0 = 0 if side == 0 else 600
        c.add(rect(x0, 0, 120, 1170, "#F4C9A0", 'opacity="0.12"'))
        c.add(rect(x0 + (110 if side == 0 else 0), 0, 14, 1170, "#2B2D42"))
        for y in (200, 560, 900):
            c.add(rect(x0, y, 124, 12, "#2B2D42"))
    c.add(glow(c, 680, 700, 200, "#FFF1CC", 0.5),
          "".join(ellipse(690, 700, 50 - k * 10, 110 - k * 22, "none",
                          'stroke="#FFF1CC" stroke-width="4" opacity="%.2f"' % (0.8 - k * 0.12)) for k in range(4)))
    c.add(rect(0, 0, W, 80, "#2B2D42"), rect(0, 80, W, 10, "#4A4E69"))
    c.add(vignette(c, 0.35, "#2E1A33"))
    return c.doc()


# --- town ---------------------------------------------------------------------------------------------------
def side_facades(c, side, colors, seed, lit, vanish=(360, 820)):
    """Houses lining one side of a street, in one-point perspective towards vanish."""
    vx, vy = vanish
    rnd = random.Random(seed)
    o = ""
    edge = 0 if side == 0 else W
    bands = [(0.0, 0.38), (0.38, 0.62), (0.62, 0.78), (0.78, 0.88)]
    for i, (u0, u1) in enumerate(bands):
        xa = edge + (vx - 80 * (1 if side == 0 else -1) - edge) * u0
        xb = edge + (vx - 80 * (1 if side == 0 else -1) - edge) * u1
        top_a = 300 + (vy - 240 - 300) * u0 + rnd.randint(-30, 30)
        top_b = 300 + (vy - 240 - 300) * u1
        base_a = 1160 + (vy - 1160) * u0
        base_b = 1160 + (vy - 1160) * u1
        col = colors[(i + seed) % len(colors)]
        o += poly([(xa, top_a), (xb, top_b), (xb, base_b), (xa, base_a)], col)
        o += poly([(xa, top_a - 20), (xb, top_b - 14), (xb, top_b), (xa, top_a)], "#5C4B51")
        for k in range(2):
            t = 0.3 + 0.4 * k
            wx0, wx1 = xa + (xb - xa) * (t - 0.12), xa + (xb - xa) * (t + 0.12)
            for f in (0.25, 0.5):
                ya = top_a + (base_a - top_a) * f
                yb = top_b + (base_b - top_b) * f
                yy0 = ya + (yb - ya) * (t - 0.12)
                yy1 = ya + (yb - ya) * (t + 0.12)
                hh = (base_a - top_a) * 0.12
                fill = lit if lit and rnd.random() < 0.7 else "#6E86A0"
                o += poly([(wx0, yy0), (wx1, yy1), (wx1, yy1 + hh * (1 - 0.3 * u1)), (wx0, yy0 + hh)], fill)
        o += poly([(xa, top_a), (xb, top_b), (xb, base_b), (xa, base_a)], "#000000",
                  'opacity="%.2f"' % (0.08 + 0.06 * i))
    return o


def bg_street_evening(key="bg_street_evening"):
    c = Canvas(W, H, key)
    pal = EVENING
    c.add(sky(c, pal, 0, 900))
    c.add(glow(c, 360, 720, 380, "#FFE0A0", 0.8), circle(360, 740, 50, "#FFEFC8"))
    c.add(cloud(c, 180, 240, 60, "#F2A891", 0.8, "#8E5A7A"), cloud(c, 540, 360, 50, "#F5B69A", 0.8, "#8E5A7A"))
    c.add(sea(c, 800, 900, pal, seed=4, glitter_x=360, glitter="#FFE0A0"))
    c.add(roofline(W, 820, 23, "#8A6A86", 20, 60, 40, 80))
    lit = "#FFD27A"
    c.add(side_facades(c, 0, ["#E9C6A8", "#D9A6A0", "#E6D2B0", "#C9B2C6"], 2, lit))
    c.add(side_facades(c, 1, ["#D9B8A0", "#E7C9A6", "#C6A6B6", "#E2C1A0"], 5, lit))
    # the street: cobbles converging on the sea
    c.add(poly([(0, 1160), (W, 1160), (440, 830), (280, 830)], "#B08A70"),
          rect(0, 1160, W, 400, c.lin([(0, "#A57F66"), (1, "#7A5A4A")])))
    for r in range(18):
        t = r / 18
        y = 830 + (H - 830) * t * t
        d = 280 - 280 * ((y - 830) / 330) if y < 1160 else 0
        c.add(path("M%g %g H%g" % (max(0, d), y, W - max(0, d)), stroke="#6E4F40", width=1 + 2 * t,
                   extra='opacity="0.45"'))
    c.add(path(" ".join("M%d 1560 L%g 830" % (x, 360 + (x - 360) * 0.22) for x in range(-720, 1500, 90)),
               stroke="#6E4F40", width=1.5, extra='opacity="0.35"'))
    c.add(rect(0, 830, W, 730, c.lin([(0, "#FFD9A0", 0.35), (0.4, "#FFD9A0", 0)])))
    # lamps lit for the evening and bunting for the coming festival
    for x, base, h in ((60, 1240, 520), (600, 1240, 520), (250, 930, 180), (440, 930, 180)):
        post = lamp_post(c, x, base, h, lit=True)
        c.add(post if x < W / 2 else mirrored(x, post))
    c.add(bunting(0, 380, W, 380, 40, ["#E76F51", "#F6BD60", "#84A59D", "#F5CAC3"], 18, 20))
    c.add(bunting(80, 600, 640, 600, 24, ["#F6BD60", "#E76F51", "#F5CAC3"], 14, 14, 0.85))
    c.add(rect(0, 0, W, H, "#FF9F6B", 'opacity="0.06"'), vignette(c, 0.4, "#2E1A2A"))
    return c.doc()


def bg_festival_night(key="bg_festival_night"):
    c = Canvas(W, H, key)
    pal = NIGHT
    c.add(sky(c, pal, 0, 920))
    c.add(stars(W, 700, 90, 9), glow(c, 360, 900, 500, "#F6A85C", 0.35))
    # the far lighthouse and the bay
    c.add(path("M520 920 Q600 880 720 870 V920 Z", "#0E1A2A"), lighthouse(c, 640, 880, 0.18, lit=True, beam=0.25))
    c.add(sea(c, 920, 1250, pal, seed=10, glitter_x=360, glitter="#F6BD60"))
    # lanterns rising over the sea: small and faint far away, large near the top
    rnd = random.Random(11)
    warm = ["#F6BD60", "#F4A259", "#F28482", "#FFD27A"]
    for _ in range(46):
        y = rnd.uniform(120, 900)
        t = 1 - (y - 120) / 780
        s = 4 + 16 * t * rnd.uniform(0.6, 1.0)
        x = rnd.uniform(10, 710)
        if 230 < x < 490 and 380 < y < 700:  # keep the faces clear
            x = x - 240 if x < 360 else x + 240
        c.add(lantern(c, x, y, s, rnd.choice(warm), 0, 0.35 + 0.25 * t))
    for _ in range(30):
        x, y = rnd.uniform(0, 720), rnd.uniform(960, 1240)
        c.add(ellipse(x, y, 6, 2, "#F6BD60", 'opacity="%.2f"' % rnd.uniform(0.3, 0.7)),
              circle(x, y - 6, 4, "#FFD27A", 'opacity="0.8"'))
    # the quay: stall roofs at the sides, strings of lights
    c.add(planks(0, 1240, W, H, 16, "#2A2438", "#15111F", vanish=(360, 900), op=0.7),
          rect(0, 1240, W, 320, c.lin([(0, "#F6BD60", 0.18), (0.5, "#15111F", 0.4)])), rect(0, 1240, W, 10, "#3E3550"))
    for x0, flip in ((0, 1), (W, -1)):
        c.add('<g transform="translate(%d 0) scale(%d 1)">' % (x0, flip) +
              rect(0, 980, 170, 270, "#3A2E44") + path("M-10 990 L180 990 L150 930 L-10 930 Z", "#C0392B") +
              "".join(path("M%d 990 l16 -60" % x, stroke="#FFF8EC", width=10, extra='opacity="0.8"')
                      for x in range(0, 170, 40)) +
              glow(c, 80, 1080, 150, WARM_LAMP, 0.6) + rect(20, 1040, 130, 90, "#FFD27A", 4, 'opacity="0.55"') +
              rect(10, 1130, 150, 20, "#5C3D2E") + "</g>")
    for y0, sag in ((300, 50), (520, 36)):
        pts = 18
        for i in range(pts + 1):
            t = i / pts
            x = W * t
            y = y0 + sag * 4 * t * (1 - t)
            if i:
                c.add(path("M%g %g L%g %g" % (px, py, x, y), stroke="#3E3550", width=2))
            c.add(glow(c, x, y + 6, 22, "#FFE6A8", 0.8), circle(x, y + 6, 5, "#FFF3CC"))
            px, py = x, y
    c.add(vignette(c, 0.5, "#05030C"))
    return c.doc()


def bg_heroine_room(key="bg_heroine_room"):
    c = Canvas(W, H, key)
    c.add(rect(0, 0, W, H, c.lin([(0, "#FBEDE2"), (1, "#F1D9C6")])))
    c.add("".join(circle(x + (30 if (y // 80) % 2 else 0), y, 5, "#F2B8A8", 'opacity="0.45"')
                  for y in range(40, 900, 80) for x in range(30, W, 60)))
    # sloped attic ceiling with a window onto the morning sea
    c.add(poly([(0, 0), (W, 0), (W, 60), (0, 260)], "#E8CDB8"))
    wx, wy, ww, wh = 70, 300, 260, 320
    view = [rect(wx, wy, ww, wh, c.lin([(0, DAY["top"]), (1, DAY["hor"])])),
            cloud(c, wx + 90, wy + 90, 40, "#FFFFFF", 0.9),
            sea(c, wy + 210, wy + wh, DAY, w=W, seed=2),
            lighthouse(c, wx + 200, wy + 214, 0.16, lit=False)]
    c.add(c.group(view, c.clip(rect(wx, wy, ww, wh, "#000"))))
    c.add(rect(wx - 14, wy - 14, ww + 28, wh + 28, "none", 6, 'stroke="#FFF8EC" stroke-width="18"'),
          path("M%d %d V%d M%d %d H%d" % (wx + ww / 2, wy, wy + wh, wx, wy + wh / 2, wx + ww), stroke="#FFF8EC",
               width=10))
    c.add(path("M40 280 q40 200 0 400 h50 q-20 -200 10 -400 Z", "#F28482", extra='opacity="0.85"'),
          path("M360 280 q-40 200 0 400 h-50 q20 -200 -10 -400 Z", "#F28482", extra='opacity="0.85"'))
    c.add(beams(c, 200, 420, (-40, -32), 900, 80, "#FFF3D0", 0.16))
    # shelf with plants and a framed photo
    c.add(rect(430, 300, 240, 14, "#B08968"), rect(450, 240, 50, 60, "#E9C46A", 4), rect(456, 246, 38, 48, "#84A59D"),
          ellipse(600, 270, 40, 34, "#5E8C61"), rect(580, 280, 40, 20, "#D08C60", 4))
    # bed on the right, desk with a lamp on the left
    c.add(soft_shadow(c, 560, 1000, 200, 20, 0.3))
    c.add(rect(400, 760, 300, 240, "#F5CAC3", 24), rect(400, 720, 300, 70, "#FFF8EC", 24),
          path("M400 860 Q550 820 700 860 V1000 H400 Z", "#E89F9A"), rect(640, 640, 40, 360, "#B08968", 8))
    c.add(soft_shadow(c, 160, 1040, 150, 16, 0.3))
    c.add(rect(30, 880, 260, 22, "#A47551"), rect(46, 902, 16, 140, "#8D6A50"), rect(258, 902, 16, 140, "#8D6A50"))
    c.add(glow(c, 230, 820, 150, WARM_LAMP, 0.5), rect(226, 820, 8, 60, "#3D405B"),
          path("M196 820 l14 -40 h40 l14 40 Z", "#F6BD60"))
    c.add(rect(70, 860, 110, 20, "#FFF8EC", 2, 'transform="rotate(-5 125 870)"'),
          rect(90, 846, 80, 16, "#F28482", 2, 'transform="rotate(4 130 854)"'))
    c.add(planks(0, 1100, W, H, 12, "#D8B894", "#B08968", vanish=(360, 600), op=0.5))
    c.add(ellipse(360, 1300, 300, 110, "#B56576", 'opacity="0.35"'), vignette(c, 0.3, "#3A1E10"))
    return c.doc()


