"""Drawing kit for standing figures: tones, outlined and shaded shapes, limbs, hands and hair strands.

Light comes from the upper left. Every filled part gets a darker tone on its right and lower rim (the shape
drawn again, shifted, inside its own clip) and a soft highlight on its upper left; outlines are the fill
colour darkened, never black. Ids come from the picture's scene_kit.Canvas, so pictures nest on a sheet.
"""

import math

from art_common import circle, ellipse, path

SHADOW_INK = "#2E2245"  # the cool shadow of the scene palette, mixed into every fill
SKIN_SHADOW_INK = "#B4584E"  # skin darkens warm, not grey
HIGHLIGHT = "#FFF8EC"
LINE_WIDTH = 4


def mix(a, b, t):
    a, b = a.lstrip("#"), b.lstrip("#")
    ca = [int(a[i:i + 2], 16) for i in (0, 2, 4)]
    cb = [int(b[i:i + 2], 16) for i in (0, 2, 4)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


def shade(c, t=0.26):
    return mix(c, SHADOW_INK, t)


def skin_shade(c, t=0.22):
    return mix(c, SKIN_SHADOW_INK, t)


def light(c, t=0.45):
    return mix(c, HIGHLIGHT, t)


def line(c):
    return mix(c, "#2B1E2E", 0.55)


def shaded(cv, d, fill, dark=None, shift=(-18, -8), outline=True, hi=True, hi_at=None, width=LINE_WIDTH):
    """A closed path with a shadow rim on its lower right, a soft highlight and an outline."""
    dark = dark or shade(fill)
    clip = cv.clip('<path d="%s"/>' % d)
    inner = [path(d, dark), '<path d="%s" fill="%s" transform="translate(%g %g)"/>' % (d, fill, shift[0], shift[1])]
    if hi and hi_at:
        x, y, rx, ry = hi_at
        inner.append(ellipse(x, y, rx, ry, light(fill, 0.6), 'opacity="0.45" ' + cv.blur(max(rx, ry) * 0.35)))
    out = ['<g %s>%s</g>' % (clip, "".join(inner))]
    if outline:
        out.append(path(d, stroke=line(fill), width=width))
    return "".join(out)


def limb(points, fill, width, dark=None, skin=False):
    """An arm as a thick stroke through (shoulder, elbow, wrist): outline, shadow side, lit side."""
    dark = dark or (skin_shade(fill) if skin else shade(fill))
    d = "M%g %g " % points[0]
    if len(points) == 3:
        (x0, y0), (x1, y1), (x2, y2) = points
        d += "Q%g %g %g %g" % (x1 * 2 - (x0 + x2) / 2, y1 * 2 - (y0 + y2) / 2, x2, y2)
    else:
        d += " ".join("L%g %g" % p for p in points[1:])
    return (path(d, stroke=line(fill), width=width + LINE_WIDTH * 2) + path(d, stroke=dark, width=width) +
            '<g transform="translate(-7 -3)">%s</g>' % path(d, stroke=fill, width=width * 0.62))


def along(points, t):
    """A point t of the way along the curve limb() draws through three points."""
    (x0, y0), (x1, y1), (x2, y2) = points
    cx, cy = x1 * 2 - (x0 + x2) / 2, y1 * 2 - (y0 + y2) / 2
    u = 1 - t
    return (u * u * x0 + 2 * u * t * cx + t * t * x2, u * u * y0 + 2 * u * t * cy + t * t * y2)


def cuff(points, color, width):
    a, b = along(points, 0.86), along(points, 0.97)
    d = "M%g %g L%g %g" % (a + b)
    band = '<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="butt"/>'
    return band % (d, line(color), width + LINE_WIDTH * 2) + band % (d, color, width)


def hand(x, y, skin, angle=0, r=30):
    """An open hand: palm, four fingers and a thumb; angle turns it (degrees, 0 = fingers down)."""
    sd, ln = skin_shade(skin), line(skin)
    edge = 'stroke="%s" stroke-width="3"' % ln
    g = []
    for i, fx in enumerate((-0.42, -0.14, 0.14, 0.42)):
        length = 0.5 if i in (1, 2) else 0.42
        g.append(ellipse(fx * r, r * (0.74 - (0.5 - length)), r * 0.25, r * length, sd if i == 3 else skin, edge))
    g.append(ellipse(0, 0, r * 0.92, r, sd, 'stroke="%s" stroke-width="%g"' % (ln, LINE_WIDTH)))
    g.append(ellipse(-r * 0.14, -r * 0.14, r * 0.7, r * 0.76, skin))
    g.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s transform="rotate(-24 %g %g)"/>' % (
        -r * 0.86, r * 0.1, r * 0.3, r * 0.52, skin, edge, -r * 0.86, r * 0.1))
    g.append(path("M%g %g Q%g %g %g %g" % (-r * 0.5, r * 0.45, 0, r * 0.6, r * 0.5, r * 0.45), stroke=sd, width=2.5))
    return '<g transform="translate(%g %g) rotate(%g)">%s</g>' % (x, y, angle, "".join(g))


def strands(lines, color, width=3, op=0.8):
    """Hair strands or cloth folds: a list of path data, drawn thin in a darker tone."""
    return "".join(path(d, stroke=color, width=width, extra='opacity="%g"' % op) for d in lines)


def sheen(cx, cy, rx, ry, color, a0=200, a1=340, width=10, op=0.5):
    """The glossy band on hair: an arc of an ellipse from angle a0 to a1 (degrees, 0 = right)."""
    pts = []
    for i in range(7):
        a = math.radians(a0 + (a1 - a0) * i / 6)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    d = "M%g %g " % pts[0] + " ".join("L%g %g" % p for p in pts[1:])
    return path(d, stroke=color, width=width, extra='opacity="%g"' % op)


def button(x, y, color, r=8):
    return circle(x, y, r, color, 'stroke="%s" stroke-width="2.5"' % line(color)) + circle(x - 2, y - 2, r * 0.35,
                                                                                        light(color, 0.7))


def seam(d, color, op=0.7):
    """Stitched seam: a dashed line in the fabric's shadow tone."""
    return path(d, stroke=shade(color, 0.35), width=2.5, extra='stroke-dasharray="7 6" opacity="%g"' % op)


class Defs:
    """Gradients, clips and blurs of one figure; its ids start with the figure's key."""

    def __init__(self, key):
        self.key, self.items, self._n, self._blurs = key, [], 0, {}

    def _id(self, kind):
        self._n += 1
        return "%s-%s%d" % (self.key, kind, self._n)

    def clip(self, shape):
        cid = self._id("c")
        self.items.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return 'clip-path="url(#%s)"' % cid

    def blur(self, std):
        std = round(std, 1)
        if std not in self._blurs:
            fid = self._id("b")
            self.items.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                              '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, std))
            self._blurs[std] = 'filter="url(#%s)"' % fid
        return self._blurs[std]

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self._id("l")
        st = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (s[0], s[1], s[2] if len(s) > 2 else 1)
                     for s in stops)
        self.items.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>' % (
            gid, x1, y1, x2, y2, st))
        return "url(#%s)" % gid

    def wrap(self, body):
        """The figure as one fragment that carries its own defs, so it can be placed in any picture."""
        return "<g><defs>%s</defs>%s</g>" % ("".join(self.items), body)
