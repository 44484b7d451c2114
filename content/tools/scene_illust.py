"""Illustrations, 720 x 1280: the story's event pictures composed as scenes (background, subject, light).

The text box covers the bottom 300 rows while an illustration shows, so the subject sits in rows 80..980.
The puzzle picture is 1280 x 720 (the game shows it turned by a quarter) with its 5 x 3 piece grid.
"""

import math
import random

from art_common import P, circle, ellipse, path, poly, rect, star
from art_people import figure
from scene_bg import boat
from scene_kit import (DAY, EVENING, NIGHT, STORM, WARM_LAMP, Canvas, beams, book_icon, books_row, bread, cloud,
                       envelope_icon, glow, house_front, lighthouse, loaf_icon, moon, planks, roofline, sea, serif, sky,
                       soft_shadow, stars, vignette)

IW, IH = 720, 1280


def finish(c, vig=0.45, tint="#000000"):
    """Vignette and a thin inner border, so every illustration reads as one framed cut."""
    c.add(vignette(c, vig, tint))
    c.add(rect(14, 14, IW - 28, IH - 28, "none", 14, 'stroke="#FFF8EC" stroke-width="3" opacity="0.55"'))
    return c.doc()


def person(c, char, outfit, arms, face, x, y, s, back_light=None, flip=False, lean=0):
    """A character with the head centre at (x, y), scaled by s, leaning by lean degrees about the feet; an
    optional soft light behind them."""
    o = ""
    if back_light:
        o += glow(c, x, y + 160 * s, 420 * s, back_light, 0.55)
    sx = -s if flip else s
    feet = y + (1240 - 250) * s
    o += '<g transform="rotate(%g %g %g) translate(%g %g) scale(%g %g) translate(-320 -250)">%s</g>' % (
        lean, x, feet, x, y, sx, s, figure(char, outfit, arms, face=face))
    return o


def sparkles(c, seed, n, box, color="#FFF3C4"):
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    o = ""
    for _ in range(n):
        x, y, r = rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(3, 9)
        o += glow(c, x, y, r * 5, color, 0.5) + path("M%g %g L%g %g M%g %g L%g %g" % (
            x - r, y, x + r, y, x, y - r, x, y + r), stroke="#FFFFFF", width=1.6, extra='opacity="0.9"')
    return o


def bokeh(c, seed, n, box, colors, rmin=14, rmax=40, op=0.35):
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    return "".join(circle(rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(rmin, rmax), rnd.choice(colors),
                          'opacity="%.2f" %s' % (rnd.uniform(op * 0.5, op), c.blur(3))) for _ in range(n))


# --- objects ------------------------------------------------------------------------------------------------
def desk(c, top="#6E4A33", bottom="#4A3022"):
    o = rect(0, 0, IW, IH, c.lin([(0, top), (1, bottom)]))
    rnd = random.Random(5)
    for _ in range(26):
        y = rnd.uniform(0, IH)
        o += path("M0 %g C240 %g 480 %g 720 %g" % (y, y + rnd.uniform(-30, 30), y + rnd.uniform(-30, 30),
                                                    y + rnd.uniform(-20, 20)),
                  stroke="#000000", width=rnd.uniform(1, 3), extra='opacity="%.2f"' % rnd.uniform(0.08, 0.18))
    return o


def handwriting(x0, y0, x1, lines, seed, ink, gap=54, width=3.5):
    rnd = random.Random(seed)
    o = []
    for i in range(lines):
        y = y0 + i * gap
        end = x1 - (rnd.uniform(80, 240) if i == lines - 1 else rnd.uniform(0, 40))
        d, x = "M%g %g" % (x0, y), x0
        while x < end:
            step = rnd.uniform(14, 30)
            d += " q%g %g %g 0" % (step / 2, rnd.choice((-9, -6, 6, 9)), step)
            x += step
            if rnd.random() < 0.18:
                x += 12
                d += " m12 0"
        o.append(path(d, stroke=ink, width=width, extra='opacity="0.85"'))
    return "".join(o)


def il_letter(key="il_letter"):
    c = Canvas(IW, IH, key)
    c.add(desk(c))
    c.add(glow(c, 560, 140, 820, WARM_LAMP, 0.55))
    # envelope underneath, the letter on top, a pen and a pressed flower
    c.add(soft_shadow(c, 240, 890, 230, 40, 0.45))
    c.add('<g transform="rotate(-9 240 800)">' + rect(40, 690, 420, 250, "#F1E3C8", 6) +
          path("M40 690 L250 840 L460 690", stroke="#D8C4A0", width=4) + circle(250, 840, 34, "#A4262C") +
          circle(250, 840, 22, "#C0392B") + path("M238 840 h24 M250 828 v24", stroke="#7A1A1F", width=4) + "</g>")
    c.add(soft_shadow(c, 380, 900, 270, 50, 0.5))
    c.add('<g transform="rotate(4 380 540)">' + rect(120, 140, 520, 760, "#FFFBF1", 6) +
          rect(120, 140, 520, 760, c.lin([(0, "#FFFFFF", 0), (1, "#E8D9BE", 0.6)])) +
          "".join(path("M170 %d H590" % y, stroke="#D9CDB8", width=2) for y in range(350, 880, 54)) +
          handwriting(170, 330, 460, 1, 2, "#2B3A67", width=4.5) + handwriting(180, 400, 590, 9, 3, "#2B3A67") +
          rect(520, 170, 92, 110, "#F28482", 6) + rect(530, 180, 72, 90, "none", 4,
                                                       'stroke="#FFF8EC" stroke-width="3" stroke-dasharray="6 4"') +
          lighthouse(c, 566, 264, 0.16, lit=False, wall="#FFF8EC", band="#C0392B") + "</g>")
    c.add(soft_shadow(c, 600, 1010, 90, 12, 0.4))
    c.add('<g transform="rotate(-32 560 980)">' + rect(460, 972, 230, 20, "#1D3557", 8) +
          rect(660, 972, 30, 20, "#C9A227", 4) + poly([(460, 972), (460, 992), (420, 982)], "#E9DCC9") + "</g>")
    c.add('<g transform="rotate(20 110 1040)">' + path("M110 1100 q-6 -60 0 -120", stroke="#5E8C61", width=5) +
          "".join(ellipse(110 + 22 * math.cos(a), 970 + 22 * math.sin(a), 16, 9, "#F5CAC3",
                          'transform="rotate(%g %g %g)"' % (math.degrees(a), 110 + 22 * math.cos(a),
                                                            970 + 22 * math.sin(a)))
                  for a in [k * 2 * math.pi / 5 for k in range(5)]) + circle(110, 970, 9, "#F6BD60") + "</g>")
    return finish(c, 0.55, "#140A05")


def il_town_map(key="il_town_map"):
    c = Canvas(IW, IH, key)
    c.add(desk(c, "#5E4030", "#3E2A1E"))
    c.add(glow(c, 360, 420, 700, WARM_LAMP, 0.35))
    c.add(soft_shadow(c, 370, 1010, 320, 40, 0.5))
    paper = path("M60 130 Q200 110 360 126 Q520 110 660 134 L670 980 Q500 1000 360 986 Q200 1002 52 978 Z",
                 "#EFDDB5")
    c.add(paper)
    inside = [paper.replace("#EFDDB5", c.rad([(0, "#F6E8C6"), (0.75, "#EAD3A4"), (1, "#C9A877")], 360, 560, 520))]
    # sea on the lower right, coast line, hatching of waves
    inside.append(path("M52 700 Q180 640 260 700 Q330 760 420 700 Q520 620 670 660 V1000 H52 Z", "#A9CFCB"))
    inside.append(path("M52 700 Q180 640 260 700 Q330 760 420 700 Q520 620 670 660", stroke="#5A7F86", width=4))
    inside.append("".join(path("M%d %d q12 -8 24 0 t24 0" % (x, y), stroke="#5A7F86", width=2,
                               extra='opacity="0.6"') for x in range(90, 640, 110) for y in range(780, 960, 60)))
    # streets and blocks
    inside.append(path("M120 620 Q260 560 380 600 T640 560 M200 300 Q260 450 300 640 M420 240 Q460 420 460 640",
                       stroke="#C9A877", width=14))
    rnd = random.Random(31)
    for _ in range(24):
        x, y = rnd.uniform(110, 600), rnd.uniform(280, 600)
        inside.append(rect(x, y, rnd.uniform(22, 40), rnd.uniform(16, 30), "#D7B98A", 3))
    marks = [(170, 560, loaf_icon(170, 602, 0.9), P["coral"]), (360, 620, envelope_icon(360, 662, 0.9), "#C0392B"),
             (520, 420, book_icon(520, 462, 0.9, "#FFF8EC", "#5E8C61"), "#5E8C61"),
             (300, 380, star(300, 420, 14, "#B08968"), "#B08968")]
    for x, y, mark, col in marks:
        inside.append(circle(x, y, 14, col) + circle(x, y, 6, "#FFF8EC") + circle(x, y + 42, 24, "#F6E8C6") +
                      circle(x, y + 42, 24, "none", 'stroke="%s" stroke-width="3"' % col) + mark)
    inside.append(lighthouse(c, 610, 650, 0.2, lit=False))
    inside.append(path("M360 620 Q470 540 520 440 Q600 480 610 560", stroke=P["red"], width=6,
                       extra='stroke-dasharray="14 12"'))
    # title cartouche and compass rose
    inside.append(rect(200, 170, 320, 80, "#F6E8C6", 10, 'stroke="#8D6A50" stroke-width="4"'))
    inside.append(path("M236 214 q31 -22 62 0 t62 0 t62 0 t62 0", stroke="#2E6F95", width=6) +
                  path("M236 234 q31 -22 62 0 t62 0 t62 0 t62 0", stroke="#5A7F86", width=4) +
                  lighthouse(c, 360, 214, 0.09, lit=False))
    cx, cy = 140, 860
    inside.append(circle(cx, cy, 62, "none", 'stroke="#8D6A50" stroke-width="3"'))
    inside.append(poly([(cx, cy - 70), (cx + 12, cy), (cx, cy + 70), (cx - 12, cy)], "#8D6A50") +
                  poly([(cx - 70, cy), (cx, cy - 12), (cx + 70, cy), (cx, cy + 12)], "#B08968") +
                  poly([(cx, cy - 70), (cx + 12, cy), (cx - 12, cy)], P["red"]) + circle(cx, cy - 80, 6, P["red"]))
    inside.append(rect(0, 0, IW, IH, c.rad([(0, "#000000", 0), (0.8, "#000000", 0), (1, "#5C3A1A", 0.35)],
                                           360, 560, 480)))
    c.add(c.group(inside, c.clip(paper)))
    c.add(path("M360 126 L360 986 M60 560 H668", stroke="#000000", width=3, extra='opacity="0.08"'))
    return finish(c, 0.5, "#140A05")


def il_lamp(key="il_lamp"):
    """The great lens in the lamp room, lit by the afternoon sun."""
    c = Canvas(IW, IH, key)
    c.add(sky(c, dict(top="#F2C38B", hor="#FCE6BE"), 0, IH))
    # lamp room glass behind: panes and mullions, the sea far below
    c.add(sea(c, 760, 1280, dict(sea="#3F7C93", seafar="#9CC3C9"), seed=5, glitter_x=540, glitter="#FFF1CC"))
    c.add("".join(rect(x, 0, 16, IH, "#3D3A4B") for x in (60, 330, 600)), rect(0, 300, IW, 14, "#3D3A4B"),
          rect(0, 740, IW, 20, "#3D3A4B"))
    c.add(beams(c, 700, 0, (40, 50, 58), 1100, 110, "#FFF6DA", 0.28))
    # the lens: a barrel of glass prisms around a bright core, on a brass pedestal
    cx, cy = 360, 540
    c.add(glow(c, cx, cy, 480, "#FFF1CC", 0.8))
    glass = c.lin([(0, "#6FA3A6", 0.85), (0.18, "#CFE8E4", 0.7), (0.42, "#FFFFFF", 0.45), (0.7, "#BFDDD8", 0.6),
                   (1, "#5E8F94", 0.85)], 0, 0, 1, 0)
    c.add(rect(cx - 170, cy - 300, 340, 600, glass, 36))
    for k in range(10):
        y = cy - 280 + k * 60
        half = 170 - abs(k - 4.5) * 6
        c.add(path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
            cx - half, y, cx, y + 16, cx + half, y, cx + half, y + 22, cx, y + 38, cx - half, y + 22),
            c.lin([(0, "#FFFFFF", 0.75), (1, "#7FA8AE", 0.35)])))
    c.add(ellipse(cx, cy, 80, 120, c.rad([(0, "#FFFFFF"), (0.45, "#FFF1B8"), (1, "#F6BD60", 0)], cx, cy, 120)))
    c.add(rect(cx - 120, cy - 290, 26, 580, "#FFFFFF", 13, 'opacity="0.35"'))
    brass = c.lin([(0, "#8A6A2A"), (0.35, "#E9C46A"), (0.55, "#FFF1B8"), (1, "#8A6A2A")], 0, 0, 1, 0)
    c.add(rect(cx - 190, cy - 330, 380, 36, brass, 8), rect(cx - 190, cy + 296, 380, 36, brass, 8))
    c.add(path("M%g %g L%g %g L%g %g L%g %g Z" % (cx - 120, cy + 332, cx + 120, cy + 332, cx + 80, cy + 520,
                                                 cx - 80, cy + 520), brass))
    c.add(rect(cx - 150, cy + 520, 300, 40, brass, 6), soft_shadow(c, cx, cy + 566, 200, 14, 0.4))
    c.add(sparkles(c, 4, 10, (160, 240, 560, 880)))
    return finish(c, 0.4, "#3A2010")


def il_storm_cut(key="il_storm_cut"):
    c = Canvas(IW, IH, key)
    c.add(sky(c, STORM, 0, 760))
    for x, y, s, col in [(100, 120, 130, "#232838"), (520, 80, 150, "#1E2231"), (320, 300, 120, "#2C3347"),
                         (660, 380, 100, "#343D55"), (40, 430, 110, "#3A4460")]:
        c.add(cloud(c, x, y, s, col, 0.95))
    # the beam from the lighthouse on the left cuts through to the ferry
    c.add(path("M0 380 L720 520 L720 760 L0 470 Z", c.lin([(0, "#FFF3C4", 0.75), (1, "#FFF3C4", 0.05)], 0, 0, 1, 0)))
    c.add(glow(c, 30, 420, 300, "#FFF3C4", 0.8))
    c.add(path("M-30 760 L40 420 L90 760 Z", "#141A26"), lighthouse(c, 46, 560, 0.32, lit=True))
    c.add(sea(c, 740, IH, STORM, seed=2))
    # the ferry riding a wave, tilted
    c.add(path("M-40 900 Q180 700 380 820 Q520 900 760 760 V1280 H-40 Z", "#1E3656"))
    c.add('<g transform="rotate(-10 420 780)">' +
          path("M260 780 L600 780 Q580 850 540 860 L310 860 Z", "#E8ECF2") +
          path("M262 800 H596", stroke="#C0392B", width=10) + rect(360, 700, 140, 80, "#F28482", 6) +
          "".join(rect(372 + i * 42, 716, 28, 24, WARM_LAMP, 3) for i in range(3)) +
          rect(426, 600, 10, 100, "#2B2D42") + path("M431 610 L520 700 L431 700 Z", "#DCE3EA", extra='opacity="0.7"') +
          "</g>")
    c.add(path("M-40 1000 Q200 860 420 960 Q580 1030 760 920 V1280 H-40 Z", "#15294A"))
    c.add(path("M200 900 q30 -30 70 -10 q20 -26 60 -12", stroke="#E6EEF6", width=6, extra='opacity="0.7"'),
          path("M500 960 q30 -30 70 -10", stroke="#E6EEF6", width=5, extra='opacity="0.6"'))
    # rain and a flash
    rnd = random.Random(12)
    c.add(path(" ".join("M%d %d l-22 70" % (rnd.randint(0, 760), rnd.randint(0, IH)) for _ in range(140)),
               stroke="#C8D6EA", width=2, extra='opacity="0.45"'))
    c.add(path("M600 40 L560 200 L600 196 L530 400 L640 170 L596 176 L630 40 Z", "#F4F7FF"),
          glow(c, 590, 200, 220, "#DDE7FF", 0.5))
    return finish(c, 0.55, "#020409")


def il_old_photo(key="il_old_photo"):
    """A faded photograph on the desk: the young postmaster and her assistant at the post office door."""
    c = Canvas(IW, IH, key)
    c.add(desk(c, "#4A3428", "#2E2019"))
    c.add(glow(c, 360, 420, 700, WARM_LAMP, 0.35))
    c.add(soft_shadow(c, 370, 930, 300, 40, 0.55))
    photo = '<g transform="rotate(-3 360 540)">'
    photo += rect(110, 150, 500, 760, "#F3EAD8", 6)
    ph = [rect(140, 180, 440, 560, c.lin([(0, "#D8C29C"), (1, "#A88A62")]))]
    ph.append(house_front(c, 170, 380, 380, 360, "#E8D9BC", "#7A5E44", 3, roof_h=120, shade="#3A2A1A"))
    ph.append(rect(320, 330, 80, 40, "#8A6A4A", 4) + envelope_icon(360, 350, 0.9, "#F3EAD8", "#8A6A4A"))
    ph.append('<g transform="translate(250 470) scale(0.42) translate(-320 -250)">%s</g>' % figure(6, 0, "down", 1))
    ph.append('<g transform="translate(470 480) scale(0.4) translate(-320 -250)">%s</g>' % figure(1, 0, "shy", 1))
    ph.append(rect(140, 180, 440, 560, "#8A6A40", 'opacity="0.45"'))
    ph.append(rect(140, 180, 440, 560, c.rad([(0, "#FFF3D6", 0.2), (0.7, "#5C4330", 0), (1, "#3A2A1A", 0.55)],
                                            360, 460, 360)))
    photo += c.group(ph, c.clip(rect(140, 180, 440, 560, "#000")))
    photo += serif(360, 826, "1999", 44, "#5C4331")
    photo += rect(110, 150, 500, 760, c.lin([(0, "#FFFFFF", 0.2), (1, "#B08968", 0.25)]), 6)
    photo += "</g>"
    c.add(photo)
    c.add(rect(250, 120, 120, 44, "#F2E6C0", 'opacity="0.8" transform="rotate(-12 310 142)"'))
    return finish(c, 0.55, "#0A0503")


# --- people -------------------------------------------------------------------------------------------------
PARTNER = {2: 521, 3: 531, 4: 541, 5: 551}  # each partner's date outfit


def pair(c, partner, her_face, his_face, her_arms="shy", his_arms="chest", light=None, y=400, s=0.74,
         near=False):
    """The heroine on the left, the partner on the right, leaning towards each other; near stands them closer
    for the endings."""
    gap, lean = (112, 4) if near else (136, 2)
    o = person(c, 1, 0, her_arms, her_face, 360 - gap, y + 22, s * 0.95, light, lean=lean)
    o += person(c, partner, PARTNER.get(partner, 0), his_arms, his_face, 360 + gap, y, s, light, lean=-lean)
    return o


def date_c2(key, ending=False):
    """Doyun on the lighthouse gallery under the stars; the ending has the great lamp lit behind them."""
    c = Canvas(IW, IH, key)
    c.add(sky(c, NIGHT, 0, IH))
    c.add(path("M-100 500 Q300 300 820 120", stroke="#8EA8D8", width=180, extra='opacity="0.12" %s' % c.blur(30)))
    c.add(stars(IW, 900, 220, 21))
    c.add(sea(c, 880, IH, NIGHT, seed=7, glitter_x=540, glitter="#FFF4D6"))
    if ending:
        c.add(glow(c, 360, 300, 600, WARM_LAMP, 0.7), beams(c, 360, 300, (-100, -80, 80, 100), 800, 120, WARM_LAMP,
                                                              0.3))
    else:
        c.add(moon(c, 580, 200, 30))
        c.add(path("M360 120 L-60 60 L-60 220 Z", c.lin([(0, WARM_LAMP, 0.3), (1, WARM_LAMP, 0)], 1, 0, 0, 0)))
    c.add(pair(c, 2, 90 if ending else 1, 5 if ending else 1, light=WARM_LAMP if ending else "#8EA8D8",
               near=ending))
    # the railing in front of them
    c.add(rect(0, 860, IW, 14, "#1A1D2E"), rect(0, 940, IW, 10, "#1A1D2E"))
    c.add("".join(rect(x, 860, 10, 420, "#1A1D2E") for x in range(30, IW, 80)))
    c.add(rect(0, 856, IW, 4, WARM_LAMP, 'opacity="0.4"'))
    c.add(rect(0, 1010, IW, 270, c.lin([(0, "#22263A"), (1, "#10121C")])), rect(0, 1010, IW, 8, "#3A3F5A"))
    if ending:
        c.add(sparkles(c, 8, 12, (40, 80, 680, 700)))
    return finish(c, 0.5, "#02040C")


def date_c3(key, ending=False):
    """Ian in the bakery: the oven glowing behind, dough on the table; the ending in the morning sun."""
    c = Canvas(IW, IH, key)
    c.add(rect(0, 0, IW, IH, c.lin([(0, "#F4D9B8"), (1, "#E2B78C")])))
    c.add(bokeh(c, 3, 22, (0, 60, IW, 700), ["#F0C27B", "#E2A55B", "#FFF1C8"], 20, 50, 0.5))
    if ending:
        c.add(rect(420, 80, 260, 420, c.lin([(0, "#FFF8E0"), (1, "#F9E2B5")]), 8),
              path("M550 80 V500 M420 290 H680", stroke="#B98462", width=12),
              beams(c, 560, 120, (-40, -30, -20), 1100, 110, "#FFF6DA", 0.28))
    else:
        c.add(path("M60 700 V300 Q200 170 340 300 V700 Z", "#B5654A"), glow(c, 200, 520, 320, "#FF9E4A", 0.7),
              path("M120 660 V460 Q200 380 280 460 V660 Z", c.rad([(0, "#FFE08A"), (0.7, "#F08A3C"), (1, "#7A2E1A")],
                                                                 200, 620, 200)))
    c.add(pair(c, 3, 90 if ending else 1, 5 if ending else 1, "chest", "chest",
               light="#FFE7B0" if ending else "#FFB36B", near=ending))
    # table with the bread or the dough
    c.add(soft_shadow(c, 360, 900, 380, 30, 0.35))
    c.add(rect(0, 860, IW, 40, "#A8754F"), rect(0, 860, IW, 10, "#C99E76"), rect(0, 900, IW, 380,
                                                                                c.lin([(0, "#8A5A3C"),
                                                                                       (1, "#5E3D28")])))
    if ending:
        c.add(ellipse(360, 850, 170, 40, "#C08552"), ellipse(360, 840, 150, 28, "#D9A066"))
        for i, x in enumerate((270, 330, 390, 450)):
            c.add(bread(x, 820 - (i % 2) * 10, 1.2, i % 2, ["#E2A55B", "#C97E3F"][i % 2]))
        c.add(path("M300 760 q-20 -40 0 -80 M360 750 q20 -40 0 -90 M420 760 q-20 -40 0 -80", stroke="#FFFFFF",
                   width=6, extra='opacity="0.45"'))
    else:
        c.add(ellipse(360, 862, 120, 26, "#F6E8CF"), ellipse(350, 850, 90, 20, "#FBF2E2"),
              rect(470, 846, 180, 18, "#C99E76", 9))
        c.add(bokeh(c, 9, 40, (100, 620, 620, 880), ["#FFFFFF"], 2, 5, 0.8))
    return finish(c, 0.4, "#2A1408")


def date_c4(key, ending=False):
    """Haram in the library after closing; the ending in the afternoon light with the book open."""
    c = Canvas(IW, IH, key)
    top, low = ("#3A3350", "#211C30") if not ending else ("#D9C4A0", "#B39674")
    c.add(rect(0, 0, IW, IH, c.lin([(0, top), (1, low)])))
    colors = ["#9B2C2C", "#2E6F95", "#C9A227", "#5E8C61", "#6D597A", "#E9DCC9", "#8D6A50"]
    for r, y in enumerate(range(180, 900, 120)):
        c.add(books_row(0, IW, y, 70, 100, r + (20 if ending else 0), colors), rect(0, y, IW, 14, "#4A3426"))
    c.add(rect(0, 0, IW, 900, "#1A1428" if not ending else "#FFF3D6", 'opacity="%g"' % (0.45 if not ending else 0.3)))
    if ending:
        c.add(beams(c, 620, 0, (20, 30, 40), 1200, 100, "#FFF6DA", 0.3),
              bokeh(c, 6, 50, (60, 100, 680, 900), ["#FFF6D5"], 1.5, 3.5, 0.8))
    else:
        c.add(glow(c, 120, 700, 380, WARM_LAMP, 0.7))
    c.add(pair(c, 4, 90 if ending else 0, 5 if ending else 1, "chest", "chest",
               light=WARM_LAMP if not ending else "#FFF6DA", near=ending))
    c.add(soft_shadow(c, 360, 890, 380, 30, 0.4))
    c.add(rect(0, 860, IW, 36, "#6E4A33"), rect(0, 860, IW, 8, "#9C6F4C"), rect(0, 896, IW, 384,
                                                                               c.lin([(0, "#4E3424"),
                                                                                      (1, "#2E1E14")])))
    # the open book of poems
    c.add(path("M210 870 Q290 820 360 850 Q430 820 510 870 L500 900 Q430 870 360 900 Q290 870 220 900 Z", "#FFF8EC"),
          path("M360 850 V900", stroke="#C8B8A0", width=3),
          handwriting(240, 872, 340, 2, 5, "#8D7B68", 10, 2), handwriting(380, 872, 490, 2, 6, "#8D7B68", 10, 2))
    if not ending:
        c.add(rect(96, 780, 8, 80, "#C9A227"), path("M60 790 q44 -56 88 0 Z", "#2F6B4F"),
              ellipse(100, 860, 40, 8, "#C9A227"))
    else:
        c.add(sparkles(c, 15, 6, (200, 700, 520, 840)))
    return finish(c, 0.45, "#0A0610")


def date_c5(key, ending=False):
    """Taeo at the wheel of his ferry at sunset, the island far out; the ending sails for it at sunrise."""
    c = Canvas(IW, IH, key)
    pal = EVENING if not ending else dict(top="#7FB6D9", hor="#FFE1B8", mid="#F9C79A", sea="#3C7696",
                                          seafar="#B9D5DC")
    c.add(sky(c, pal, 0, 820))
    sun = (180, 780) if not ending else (520, 760)
    c.add(glow(c, sun[0], sun[1], 460, "#FFE2A8", 0.8), circle(sun[0], sun[1], 54, "#FFF1CC"))
    for x, y, s in [(150, 220, 60), (540, 160, 70), (620, 420, 40)]:
        c.add(cloud(c, x, y, s, "#F6C2A8" if not ending else "#FFFFFF", 0.85))
    c.add(path("M430 820 Q500 770 560 790 Q610 776 660 820 Z", "#6A5A80" if not ending else "#7E9FB0"))
    c.add(sea(c, 820, IH, pal, seed=4, glitter_x=sun[0], glitter="#FFE2A8"))
    if ending:
        c.add(path("M720 100 L420 700 L720 700 Z", "#FFF8EC", extra='opacity="0.9"'),
              path("M720 100 L420 700", stroke="#D9CDB8", width=4))
        for x, y in ((200, 300), (250, 340), (120, 380)):
            c.add(path("M%d %d q9 -10 18 0 q9 -10 18 0" % (x, y), stroke="#3D405B", width=3))
    c.add(pair(c, 5, 90 if ending else 1, 5 if ending else 1, "chest", "chest" if ending else "wave",
               light="#FFE2A8", near=ending))
    # the deck rail and the wheel in front
    c.add(path("M-20 900 Q360 860 740 900 L740 1280 H-20 Z", "#F1F3F5"))
    c.add(planks(0, 930, IW, IH, 16, "#B98A5E", "#7A5238", vanish=(360, 500), op=0.6))
    c.add(path("M-20 900 Q360 860 740 900", stroke="#FFFFFF", width=22), path("M-20 912 Q360 872 740 912",
                                                                             stroke="#2E6F95", width=8))
    wx, wy = 600, 960
    c.add(circle(wx, wy, 80, "none", 'stroke="#8D5B3A" stroke-width="14"'), circle(wx, wy, 16, "#8D5B3A"),
          "".join(path("M%g %g L%g %g" % (wx, wy, wx + 104 * math.cos(a), wy + 104 * math.sin(a)), stroke="#8D5B3A",
                       width=10) for a in [k * math.pi / 4 for k in range(8)]))
    return finish(c, 0.4, "#1A0E20")


def ending_normal(key="ending_normal"):
    """The heroine at the post office counter on an ordinary morning, writing her reply."""
    c = Canvas(IW, IH, key)
    c.add(rect(0, 0, IW, IH, c.lin([(0, "#F1E4CF"), (1, "#DCC6A6")])))
    wx, wy, ww, wh = 340, 90, 340, 520
    view = [rect(wx, wy, ww, wh, c.lin([(0, DAY["top"]), (1, DAY["hor"])])), cloud(c, wx + 110, wy + 120, 44,
                                                                                  "#FFFFFF", 0.9),
            path("M%d %d Q%d %d %d %d V%d H%d Z" % (wx, wy + 380, wx + 160, wy + 350, wx + ww, wy + 370, wy + wh,
                                                  wx), "#6E8F7A"),
            lighthouse(c, wx + 250, wy + 378, 0.3, lit=False), sea(c, wy + 400, wy + wh, DAY, w=IW, seed=3)]
    c.add(c.group(view, c.clip(rect(wx, wy, ww, wh, "#000"))))
    c.add(rect(wx - 16, wy - 16, ww + 32, wh + 32, "none", 6, 'stroke="#8D6A50" stroke-width="18"'),
          path("M%d %d V%d M%d %d H%d" % (wx + ww / 2, wy, wy + wh, wx, wy + wh * 0.45, wx + ww), stroke="#8D6A50",
               width=10))
    c.add(beams(c, wx + ww / 2, wy + 60, (-40, -30, -22), 1100, 110, "#FFF6DA", 0.25))
    c.add(rect(30, 120, 150, 480, "#8D6A50"), "".join(rect(40 + col * 70, 132 + r * 78, 60, 68, "#5C4331")
                                                      for r in range(6) for col in range(2)))
    c.add("".join(rect(48 + col * 70, 166 + r * 78, 44, 30, ("#FFF8EC", "#F5CAC3", "#E3F4F4")[(r + col) % 3], 2)
                  for r in range(6) for col in range(2) if (r * 2 + col) % 3))
    c.add(person(c, 1, 0, "shy", 1, 300, 420, 0.85, "#FFF6DA"))
    c.add(soft_shadow(c, 360, 900, 380, 30, 0.35))
    c.add(rect(0, 860, IW, 40, "#9C6F4C"), rect(0, 860, IW, 10, "#C99E76"), rect(0, 900, IW, 380,
                                                                                c.lin([(0, "#7E573C"),
                                                                                       (1, "#5E3F2C")])))
    c.add('<g transform="rotate(-6 300 850)">' + rect(200, 800, 220, 80, "#FFFBF1", 4) +
          handwriting(215, 826, 400, 2, 9, "#2B3A67", 24, 2.5) + "</g>")
    c.add(rect(470, 820, 120, 70, "#F5ECD9", 4, 'transform="rotate(5 530 855)"'),
          rect(556, 826, 24, 28, "#E63946", 2, 'transform="rotate(5 530 855)"'))
    return finish(c, 0.35, "#1A0E06")


def ending_hidden(key="ending_hidden"):
    """Dawn after the festival: Seoa hands over the last letter at the post office door, the sun rising."""
    c = Canvas(IW, IH, key)
    pal = dict(top="#5E6A9E", hor="#FFD8A8", mid="#F6A98E")
    c.add(sky(c, pal, 0, 820))
    c.add(glow(c, 360, 780, 560, "#FFE6B0", 0.9), circle(360, 790, 70, "#FFF4D6"))
    c.add(beams(c, 360, 790, (160, 175, 190, 200, 145, 215), 900, 70, "#FFF4D6", 0.22))
    c.add(sea(c, 820, IH, dict(sea="#5A5A88", seafar="#D9A7A0"), seed=8, glitter_x=360, glitter="#FFE6B0"))
    c.add(lighthouse(c, 610, 830, 0.3, lit=True))
    # the door frame of the post office, open onto the dawn
    c.add(rect(0, 0, 110, IH, "#6B4A36"), rect(610, 0, 110, IH, "#6B4A36"), rect(0, 0, IW, 70, "#6B4A36"))
    c.add(rect(100, 60, 16, IH, "#4A3022"), rect(604, 60, 16, IH, "#4A3022"))
    c.add(person(c, 6, 0, "chest", 1, 240, 400, 0.8, "#FFE6B0"))
    c.add(person(c, 1, 0, "shy", 90, 480, 420, 0.78, "#FFE6B0"))
    c.add('<g transform="rotate(-8 360 640)">' + rect(310, 610, 110, 70, "#FFF8EC", 4) +
          path("M310 610 L365 650 L420 610", stroke="#D9C7A8", width=3) + circle(365, 652, 10, "#C0392B") + "</g>")
    c.add(glow(c, 365, 645, 120, "#FFF4D6", 0.6), sparkles(c, 25, 14, (60, 120, 660, 780)))
    c.add(rect(0, 960, IW, 320, c.lin([(0, "#8D6A50"), (1, "#4A3022")])), rect(0, 960, IW, 10, "#B08968"))
    return finish(c, 0.4, "#1A0E20")


def puzzle(key="Puzzle"):
    """The harbour by day, landscape, with the 5 x 3 grid of its pieces."""
    w, h = 1280, 720
    c = Canvas(w, h, key)
    c.add(sky(c, DAY, 0, 440, w))
    c.add(glow(c, 1050, 150, 300, "#FFF6D8", 0.8), circle(1050, 150, 46, "#FFFBEA"))
    for x, y, s in [(180, 120, 50), (520, 90, 40), (760, 200, 46)]:
        c.add(cloud(c, x, y, s, "#FFFFFF", 0.9, "#9FC3D6"))
    c.add(path("M700 440 Q820 300 960 270 Q1120 240 1280 250 V440 Z", "#7EA37A"))
    c.add(lighthouse(c, 1080, 276, 0.5, lit=False))
    c.add(roofline(700, 440, 6, "#C4D3CF", 30, 60))
    x = 20
    for i in range(6):
        c.add(house_front(c, x, 340, 96, 100, ["#F6EBDD", "#F3D3C6", "#EAD9B8", "#DCE8EA"][i % 4],
                          ["#C8553D", "#2E6F95", "#8E5572", "#5E8C7A"][i % 4], 50 + i))
        x += 110
    c.add(rect(0, 436, w, 14, "#C9BFAE"))
    c.add(sea(c, 450, h, DAY, w, seed=5, glitter_x=1050))
    c.add(boat(c, 520, 560, 0.8, "#FFFFFF", "#2E6F95"))
    c.add(path(" ".join("M%d 0 V720" % x for x in range(256, 1280, 256)) + " M0 240 H1280 M0 480 H1280",
               stroke="#FFFFFF", width=4, extra='opacity="0.55"'))
    return c.doc()


def generate():
    ils = {"il_letter": il_letter(), "il_town_map": il_town_map(), "il_lamp": il_lamp(),
           "il_storm_cut": il_storm_cut(), "il_old_photo": il_old_photo(), "ending_normal": ending_normal(),
           "ending_hidden": ending_hidden(), "Puzzle": puzzle()}
    for char, draw in ((2, date_c2), (3, date_c3), (4, date_c4), (5, date_c5)):
        ils["date_c%d_1" % char] = draw("date_c%d_1" % char)
        ils["ending_c%d" % char] = draw("ending_c%d" % char, ending=True)
    return ils
