"""Drawing kit for scenes: a canvas that owns its gradients, blurs and clips, and the recurring scene parts
(skies, soft glows, waves, windows, planks, lamps, lanterns) the backgrounds and illustrations are made of.

Every id in a picture is prefixed with the picture's key, so pictures can be nested on one preview sheet.
Randomness always comes from a seeded random.Random, so each run writes the same files.
"""

import math
import random

from art_common import circle, ellipse, path, poly, rect, svg

# Palettes per time of day: sky top, sky at the horizon, sea near, sea far, light, shadow.
DAY = dict(top="#6FB1D8", hor="#DDF1F2", sea="#2B6C93", seafar="#7DB7CF", light="#FFF4D6", shade="#1D3557",
           haze="#E8F4F4")
EVENING = dict(top="#5B4B7A", hor="#F7B27A", mid="#E9806B", sea="#4A4E7A", seafar="#C98A8A", light="#FFD9A0",
               shade="#2E2245", haze="#F3C29B")
NIGHT = dict(top="#070D22", hor="#2D4466", sea="#0E1C36", seafar="#27405F", light="#FFD27A", shade="#050914",
             haze="#3A5274")
STORM = dict(top="#161A28", hor="#4A556E", sea="#14233A", seafar="#33455E", light="#E8F1FF", shade="#06080F",
             haze="#5C6680")
WARM_LAMP = "#FFD892"


class Canvas:
    """One picture: body parts in drawing order plus the defs they refer to."""

    def __init__(self, w, h, key):
        self.w, self.h, self.key = w, h, key
        self._defs, self._body, self._n, self._blurs = [], [], 0, {}

    def _id(self, kind):
        self._n += 1
        return "%s-%s%d" % (self.key, kind, self._n)

    def add(self, *parts):
        self._body.extend(parts)
        return self

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """Linear gradient; stops are (offset, colour) or (offset, colour, opacity). Returns the paint."""
        gid = self._id("l")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self._defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g"%s>%s</linearGradient>' % (
            gid, x1, y1, x2, y2, units, _stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx, cy, r, fx=None, fy=None):
        """Radial gradient in picture coordinates."""
        gid = self._id("r")
        focus = ' fx="%g" fy="%g"' % (fx, fy) if fx is not None else ""
        self._defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%g" cy="%g" r="%g"%s>%s'
                          '</radialGradient>' % (gid, cx, cy, r, focus, _stops(stops)))
        return "url(#%s)" % gid

    def blur(self, std):
        """Gaussian blur filter, one per strength."""
        if std not in self._blurs:
            fid = self._id("b")
            self._defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                              '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, std))
            self._blurs[std] = 'filter="url(#%s)"' % fid
        return self._blurs[std]

    def clip(self, shape):
        cid = self._id("c")
        self._defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return 'clip-path="url(#%s)"' % cid

    def group(self, parts, extra=""):
        return "<g %s>%s</g>" % (extra, "".join(parts))

    def doc(self):
        return svg(self.w, self.h, "".join(self._body), "".join(self._defs))


def _stops(stops):
    out = []
    for s in stops:
        op = s[2] if len(s) > 2 else 1
        out.append('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (s[0], s[1], op))
    return "".join(out)


# --- light --------------------------------------------------------------------------------------------------
def glow(c, x, y, r, color, op=1.0):
    """A soft round light that fades to nothing at radius r."""
    return circle(x, y, r, c.rad([(0, color, op), (0.35, color, op * 0.45), (1, color, 0)], x, y, r))


def sky(c, pal, y0=0, y1=None, w=None):
    w = w or c.w
    y1 = c.h if y1 is None else y1
    stops = [(0, pal["top"])] + ([(0.55, pal["mid"])] if "mid" in pal else []) + [(1, pal["hor"])]
    return rect(0, y0, w, y1 - y0, c.lin(stops))


def vignette(c, strength=0.45, color="#000000"):
    r = math.hypot(c.w, c.h) * 0.62
    return rect(0, 0, c.w, c.h, c.rad([(0, color, 0), (0.6, color, 0), (1, color, strength)], c.w / 2, c.h / 2, r))


def beams(c, x, y, angles, length, width, color, op=0.18):
    """Light rays from (x, y): each angle in degrees from straight down, fading along their length."""
    out = []
    for a in angles:
        rad = math.radians(a)
        dx, dy = math.sin(rad), math.cos(rad)
        nx, ny = dy, -dx
        tip = (x + dx * length, y + dy * length)
        pts = [(x - nx * width * 0.15, y - ny * width * 0.15), (x + nx * width * 0.15, y + ny * width * 0.15),
               (tip[0] + nx * width, tip[1] + ny * width), (tip[0] - nx * width, tip[1] - ny * width)]
        paint = c.lin([(0, color, op), (1, color, 0)], x, y, tip[0], tip[1], user=True)
        out.append(poly(pts, paint))
    return "".join(out)


def soft_shadow(c, cx, cy, rx, ry, op=0.35, color="#000000"):
    return ellipse(cx, cy, rx, ry, color, 'opacity="%g" %s' % (op, c.blur(max(4, ry * 0.5))))


# --- sky things ---------------------------------------------------------------------------------------------
def cloud(c, x, y, s, color, op=0.9, shade=None):
    """A cumulus made of lobes, with a darker underside and a soft edge."""
    lobes = [(-1.0, 0.1, 0.55), (-0.45, -0.25, 0.7), (0.2, -0.35, 0.8), (0.8, -0.05, 0.6), (1.3, 0.15, 0.4)]
    body = "".join(circle(x + dx * s, y + dy * s, r * s, color) for dx, dy, r in lobes)
    body += rect(x - 1.2 * s, y, 2.6 * s, 0.45 * s, color, 0.22 * s)
    out = '<g opacity="%g" %s>%s</g>' % (op, c.blur(max(1.5, s * 0.04)), body)
    if shade:
        out += ellipse(x + 0.1 * s, y + 0.32 * s, 1.25 * s, 0.16 * s, shade, 'opacity="0.35" %s' % c.blur(s * 0.08))
    return out


def stars(w, h, n, seed, y0=0):
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        x, y = rnd.uniform(0, w), rnd.uniform(y0, y0 + h) ** 1.0
        r = rnd.choice((0.8, 1.1, 1.4, 1.4, 2.0))
        op = rnd.choice((0.35, 0.55, 0.8, 1.0)) * (1 - 0.6 * (y - y0) / h)
        out.append(circle(x, y, r, "#FFFFFF", 'opacity="%.2f"' % op))
        if r >= 2.0:
            out.append(path("M%g %g h10 M%g %g v10" % (x - 5, y, x, y - 5), stroke="#FFFFFF", width=0.8,
                            extra='opacity="%.2f"' % (op * 0.7)))
    return "".join(out)


def moon(c, x, y, r, color="#FFF4D6"):
    return glow(c, x, y, r * 4, color, 0.35) + circle(x, y, r, color) + \
        circle(x - r * 0.3, y - r * 0.2, r * 0.22, "#E9DDBF", 'opacity="0.6"') + \
        circle(x + r * 0.35, y + r * 0.3, r * 0.14, "#E9DDBF", 'opacity="0.5"')


# --- water --------------------------------------------------------------------------------------------------
def sea(c, y0, y1, pal, w=None, seed=1, glitter_x=None, glitter=None):
    """Sea from the horizon y0 down to y1: a gradient, wave strokes that widen towards the viewer, and an
    optional glitter path of reflected light under glitter_x."""
    w = w or c.w
    out = [rect(0, y0, w, y1 - y0, c.lin([(0, pal["seafar"]), (1, pal["sea"])]))]
    rnd = random.Random(seed)
    y, k = y0 + 6, 0
    while y < y1:
        t = (y - y0) / max(1, (y1 - y0))
        seg = 20 + 90 * t
        x = -rnd.uniform(0, seg)
        d = []
        while x < w:
            ln = seg * rnd.uniform(0.4, 1.0)
            d.append("M%.1f %.1f q%.1f %.1f %.1f 0" % (x, y, ln / 2, -2 - 6 * t, ln))
            x += ln + seg * rnd.uniform(0.6, 1.6)
        out.append(path(" ".join(d), stroke="#FFFFFF", width=1 + 2.5 * t, extra='opacity="%.2f"' % (0.16 + 0.18 * t)))
        y += 6 + 34 * t * t + 4 * t
        k += 1
    if glitter_x is not None:
        col = glitter or pal.get("light", "#FFFFFF")
        for i in range(28):
            t = i / 28
            yy = y0 + 4 + (y1 - y0) * t * t * 0.9
            spread = 20 + 160 * t
            xx = glitter_x + rnd.uniform(-spread, spread)
            out.append(rect(xx, yy, 8 + 40 * t * rnd.uniform(0.5, 1), 1.5 + 3 * t, col, 2,
                            'opacity="%.2f"' % (0.75 - 0.45 * t)))
    return "".join(out)


def foam_line(y, w, seed, color="#F1FAEE", op=0.8):
    rnd = random.Random(seed)
    d = "M0 %d" % y
    x = 0
    while x < w:
        step = rnd.randint(20, 40)
        d += " q%d %d %d 0" % (step / 2, rnd.randint(-7, -3), step)
        x += step
    return path(d, stroke=color, width=4, extra='opacity="%g"' % op)


# --- buildings ----------------------------------------------------------------------------------------------
def window(x, y, w, h, glass, frame, lit=None, sill=True, op=1.0):
    """A framed window with cross mullions; lit paints warm light inside."""
    o = rect(x - 4, y - 4, w + 8, h + 8, frame, 3)
    o += rect(x, y, w, h, lit or glass, 2)
    if not lit:
        o += poly([(x, y + h * 0.55), (x + w * 0.55, y), (x + w * 0.8, y), (x, y + h * 0.85)], "#FFFFFF",
                  'opacity="0.25"')
    o += path("M%g %g v%g M%g %g h%g" % (x + w / 2, y, h, x, y + h / 2, w), stroke=frame, width=3)
    if sill:
        o += rect(x - 7, y + h + 3, w + 14, 6, frame, 2)
    return '<g opacity="%g">%s</g>' % (op, o) if op < 1 else o


def house_front(c, x, y, w, h, wall, roof, seed, lit=None, door="#7A5238", roof_h=None, shade="#000000"):
    """A gabled house seen from the front: wall, roof with tiles, windows, door, side shadow."""
    rnd = random.Random(seed)
    rh = roof_h or h * 0.42
    o = rect(x, y, w, h, wall)
    o += rect(x + w * 0.78, y, w * 0.22, h, shade, 'opacity="0.12"')
    o += poly([(x - 10, y + 2), (x + w + 10, y + 2), (x + w / 2, y - rh)], roof)
    for k in range(1, 4):
        yy = y - rh + rh * k / 4
        half = (w / 2 + 10) * k / 4
        o += path("M%g %g H%g" % (x + w / 2 - half, yy, x + w / 2 + half), stroke="#000000", width=1.5,
                  extra='opacity="0.15"')
    o += poly([(x + w / 2, y - rh), (x + w + 10, y + 2), (x + w / 2 + 4, y + 2)], shade, 'opacity="0.14"')
    if rnd.random() < 0.6:
        cx = x + w * rnd.choice((0.25, 0.7))
        o += rect(cx - 7, y - rh * 0.75, 14, rh * 0.5, "#7C6A5C")
    cols = max(1, int(w // 46))
    for i in range(cols):
        wx = x + (w - cols * 30 - (cols - 1) * 14) / 2 + i * 44
        on = lit if lit and rnd.random() < 0.65 else None
        o += window(wx, y + h * 0.16, 30, 34, "#BFD9E2", "#FFFFFF" if not lit else "#3B3350", on, sill=False)
    o += rect(x + w / 2 - 12, y + h - 40, 24, 40, door, 3)
    o += rect(x, y + h - 4, w, 4, "#000000", 'opacity="0.15"')
    return o


def roofline(w, base, seed, color, hmin=40, hmax=110, wmin=50, wmax=110):
    """A silhouette of roofs and chimneys along y = base, for the far layer of a town."""
    rnd = random.Random(seed)
    d = "M0 %d" % base
    x = 0
    while x < w:
        bw = rnd.randint(wmin, wmax)
        hh = rnd.randint(hmin, hmax)
        top = base - hh
        d += " L%d %d L%d %d L%d %d L%d %d" % (x, top + 16, x + bw / 2, top - 14, x + bw, top + 16, x + bw, base)
        if rnd.random() < 0.4:
            d += " M%d %d" % (x + bw, base)
        x += bw
    d += " L%d %d L0 %d Z" % (w, base + 400, base + 400)
    return path(d, color)


def planks(x0, y0, x1, y1, n, color, line, vanish=None, op=0.5):
    """Floor boards from y0 to y1: horizontal seams thickening towards the viewer, or boards running to a
    vanishing point (vx, vy) when vanish is given."""
    o = rect(x0, y0, x1 - x0, y1 - y0, color)
    if vanish:
        vx, vy = vanish
        for i in range(n + 1):
            bx = x0 - (x1 - x0) + 3 * (x1 - x0) * i / n
            t0 = (y0 - vy) / (y1 - vy)
            o += path("M%g %g L%g %g" % (vx + (bx - vx) * t0, y0, bx, y1), stroke=line, width=2,
                      extra='opacity="%g"' % op)
    else:
        y, k = y0, 0
        while y < y1:
            t = (y - y0) / (y1 - y0)
            o += path("M%g %g H%g" % (x0, y, x1), stroke=line, width=1 + 2 * t, extra='opacity="%g"' % op)
            y += 14 + 60 * t
            k += 1
    return o


def lamp_post(c, x, base, h, lit=True, color="#2B2D42", light=WARM_LAMP):
    o = rect(x - 4, base - h, 8, h, color) + rect(x - 10, base - 12, 20, 12, color, 2)
    o += path("M%g %g q0 -26 22 -26" % (x, base - h + 4), stroke=color, width=6)
    lx, ly = x + 22, base - h - 16
    if lit:
        o += glow(c, lx, ly + 16, 90, light, 0.55)
    o += poly([(lx - 12, ly + 4), (lx + 12, ly + 4), (lx + 8, ly + 28), (lx - 8, ly + 28)], light if lit else "#8D99AE")
    o += rect(lx - 14, ly, 28, 6, color, 2) + rect(lx - 9, ly + 28, 18, 4, color, 1)
    return o


def lantern(c, x, y, s, color, seed, glow_op=0.45):
    """A paper lantern: glow, body with ribs, caps."""
    o = glow(c, x, y, s * 3.2, color, glow_op)
    o += ellipse(x, y, s, s * 1.2, color)
    o += ellipse(x - s * 0.25, y - s * 0.2, s * 0.4, s * 0.7, "#FFFFFF", 'opacity="0.35"')
    o += path("M%g %g q%g %g 0 %g M%g %g q%g %g 0 %g" % (x - s * 0.45, y - s * 1.1, -s * 0.3, s * 1.1, s * 2.2,
                                                       x + s * 0.45, y - s * 1.1, s * 0.3, s * 1.1, s * 2.2),
              stroke="#000000", width=max(0.6, s * 0.06), extra='opacity="0.15"')
    o += rect(x - s * 0.45, y - s * 1.3, s * 0.9, s * 0.22, "#5C3D2E", s * 0.05)
    o += rect(x - s * 0.45, y + s * 1.1, s * 0.9, s * 0.2, "#5C3D2E", s * 0.05)
    return o


def lighthouse(c, x, base, s, lit=True, beam=0, light=WARM_LAMP, wall="#F4F1EA", band="#D64550",
               shade="#1D2436"):
    """A lighthouse standing on (x, base), lamp at (x, base - 430 s). beam: 0 none, else the beams' opacity."""
    t = 'transform="translate(%g %g) scale(%g)"' % (x, base, s)
    o = poly([(-46, 0), (46, 0), (30, -360), (-30, -360)], wall)
    for k in range(3):
        y0, y1 = -40 - k * 110, -90 - k * 110
        hw0, hw1 = 46 - (-y0) * 16 / 360, 46 - (-y1) * 16 / 360
        o += poly([(-hw0, y0), (hw0, y0), (hw1, y1), (-hw1, y1)], band)
    o += poly([(8, 0), (46, 0), (30, -360), (10, -360)], shade, 'opacity="0.22"')
    o += rect(-10, -36, 20, 36, "#4A3B33", 8) + rect(-7, -180, 14, 20, "#3B4256", 3) + rect(-6, -290, 12, 18,
                                                                                          "#3B4256", 3)
    o += rect(-44, -372, 88, 12, "#2B2D42", 3)
    o += path("M-44 -372 v-14 M-22 -372 v-14 M0 -372 v-14 M22 -372 v-14 M44 -372 v-14 M-46 -386 H46",
              stroke="#2B2D42", width=3)
    o += rect(-26, -430, 52, 46, light if lit else "#5C677D")
    o += path("M-9 -430 v46 M9 -430 v46", stroke="#2B2D42", width=3)
    o += poly([(-32, -430), (32, -430), (0, -470)], band) + rect(-3, -482, 6, 14, "#2B2D42")
    inner = '<g %s>%s</g>' % (t, o)
    out = ""
    lx, ly = x, base - 407 * s
    if lit:
        out += glow(c, lx, ly, 160 * s, light, 0.85)
        if beam:
            for sign in (-1, 1):
                tip = lx + sign * 760 * s
                paint = c.lin([(0, light, beam), (1, light, 0)], lx, ly, tip, ly, user=True)
                out += poly([(lx, ly - 10 * s), (tip, ly - 150 * s), (tip, ly + 110 * s), (lx, ly + 10 * s)], paint)
    return inner + out


def mirrored(x, part):
    """The part mirrored about the vertical line through x (a lamp that faces the other way)."""
    return '<g transform="translate(%g 0) scale(-1 1)">%s</g>' % (2 * x, part)


def bunting(x0, y0, x1, y1, sag, colors, n=14, size=16, op=1.0):
    """A string of little flags hanging between two points."""
    o = path("M%g %g Q%g %g %g %g" % (x0, y0, (x0 + x1) / 2, (y0 + y1) / 2 + sag * 2, x1, y1), stroke="#5C4B51",
             width=2, extra='opacity="%g"' % op)
    for i in range(1, n):
        t = i / n
        x = (1 - t) ** 2 * x0 + 2 * t * (1 - t) * (x0 + x1) / 2 + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * t * (1 - t) * ((y0 + y1) / 2 + sag * 2) + t * t * y1
        o += poly([(x - size / 2, y), (x + size / 2, y), (x, y + size * 1.3)], colors[i % len(colors)],
                  'opacity="%g"' % op)
    return o


def books_row(x0, x1, base, hmin, hmax, seed, colors, lean=True):
    """Spines standing on a shelf at y = base from x0 to x1."""
    rnd = random.Random(seed)
    o, x = [], x0
    while x < x1 - 8:
        bw = rnd.randint(9, 20)
        bh = rnd.randint(hmin, hmax)
        col = rnd.choice(colors)
        if lean and rnd.random() < 0.06 and x + bw + 16 < x1:
            o.append(rect(x + 4, base - bh, bw, bh, col, 1, 'transform="rotate(12 %g %g)"' % (x + bw, base)))
            x += bw + 10
            continue
        o.append(rect(x, base - bh, bw, bh, col, 1))
        o.append(rect(x + 2, base - bh + 6, bw - 4, 3, "#FFFFFF", 'opacity="0.3"'))
        o.append(rect(x + bw - 3, base - bh, 3, bh, "#000000", 'opacity="0.18"'))
        x += bw + rnd.choice((0, 1, 1, 2))
    return "".join(o)


def bread(x, y, s, kind, color):
    """A loaf (0), a round bun (1) or a croissant (2), seen from the front."""
    if kind == 0:
        o = ellipse(x, y, 34 * s, 16 * s, color) + "".join(
            path("M%g %g q6 -8 12 0" % (x + dx * s, y - 6 * s), stroke="#FFF1D6", width=2.5 * s,
                 extra='opacity="0.7"') for dx in (-20, -6, 8))
    elif kind == 1:
        o = ellipse(x, y, 20 * s, 15 * s, color) + ellipse(x - 5 * s, y - 6 * s, 8 * s, 4 * s, "#FFF1D6",
                                                          'opacity="0.45"')
    else:
        o = path("M%g %g q%g %g %g 0 q%g %g %g 0 Z" % (x - 30 * s, y + 6 * s, 30 * s, -40 * s, 60 * s, -30 * s,
                                                     14 * s, -60 * s), color)
        o += "".join(path("M%g %g q4 -10 0 -18" % (x + dx * s, y + 4 * s), stroke="#9C5B2E", width=2 * s,
                          extra='opacity="0.5"') for dx in (-12, 0, 12))
    return o + ellipse(x, y + 14 * s, 30 * s, 4 * s, "#000000", 'opacity="0.12"')


def serif(x, y, s, size, fill, anchor="middle", italic=True, extra=""):
    """Text in a book face, for handwriting-like captions and titles on paper."""
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return ('<text x="%g" y="%g" font-family="Noto Serif, DejaVu Serif, serif" font-size="%g" fill="%s" '
            'text-anchor="%s"%s %s>%s</text>' % (x, y, size, fill, anchor, ' font-style="italic"' if italic else "",
                                                 extra, s))


# --- sign pictures: shop signs and map marks carry pictures, not words, so a picture suits every language ---
def envelope_icon(x, y, s, paper="#FFF8EC", line="#C0392B"):
    return rect(x - 20 * s, y - 13 * s, 40 * s, 26 * s, paper, 3 * s) + path(
        "M%g %g L%g %g L%g %g" % (x - 20 * s, y - 13 * s, x, y + 2 * s, x + 20 * s, y - 13 * s), stroke=line,
        width=2.5 * s)


def loaf_icon(x, y, s, crust="#E2A55B", cut="#FFF1D6"):
    return ellipse(x, y, 24 * s, 12 * s, crust) + "".join(
        path("M%g %g q4 -6 8 0" % (x + dx * s, y - 4 * s), stroke=cut, width=2 * s) for dx in (-14, -4, 6))


def book_icon(x, y, s, page="#FFF8EC", edge="#4A4E69"):
    return path("M%g %g Q%g %g %g %g Q%g %g %g %g V%g Q%g %g %g %g Q%g %g %g %g Z" % (
        x - 24 * s, y - 10 * s, x - 12 * s, y - 16 * s, x, y - 10 * s, x + 12 * s, y - 16 * s, x + 24 * s, y - 10 * s,
        y + 12 * s, x + 12 * s, y + 6 * s, x, y + 12 * s, x - 12 * s, y + 6 * s, x - 24 * s, y + 12 * s), page) + \
        path("M%g %g V%g" % (x, y - 10 * s, y + 12 * s), stroke=edge, width=2 * s)
