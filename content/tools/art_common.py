"""Shared drawing helpers for the SVG generator: palette, shapes, file output."""

import os

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

P = {
    "navy": "#1D3557", "deep": "#274C77", "sea": "#2E6F95", "sky": "#A8DADC", "skyhi": "#E3F4F4",
    "foam": "#F1FAEE", "sand": "#F4E1C1", "cream": "#FFF8EC", "coral": "#F28482", "rose": "#F5CAC3",
    "mustard": "#F6BD60", "sage": "#84A59D", "brown": "#8D6A50", "wood": "#B08968", "dark": "#2B2D42",
    "ink": "#3D405B", "white": "#FFFFFF", "red": "#E63946", "night": "#14213D", "dusk": "#6D597A",
    "plum": "#B56576", "gold": "#E9C46A", "grass": "#8AB17D", "stone": "#C9C5BA",
}


def svg(w, h, body, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>\n'
            % (w, h, w, h, d, body))


def save(rel, text):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def rect(x, y, w, h, fill, rx=0, extra=""):
    if isinstance(rx, str):
        rx, extra = 0, rx
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (x, y, w, h, rx, fill, extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, cy, r, fill, extra)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (cx, cy, rx, ry, fill, extra)


def path(d, fill="none", stroke="none", width=0, extra=""):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round" %s/>' % (
        d, fill, stroke, width, extra)


def poly(points, fill, extra=""):
    return '<polygon points="%s" fill="%s" %s/>' % (" ".join("%g,%g" % p for p in points), fill, extra)


def text(x, y, s, size, fill, weight="bold", anchor="middle", extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return ('<text x="%g" y="%g" font-family="NanumGothic, Noto Sans CJK KR, sans-serif" font-size="%g" '
            'font-weight="%s" fill="%s" text-anchor="%s" %s>%s</text>' % (x, y, size, weight, fill, anchor, extra, s))


def lgrad(gid, stops, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    st = "".join('<stop offset="%g" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">%s</linearGradient>' % (gid, x2, y2, st)


def heart(cx, cy, s, fill, extra=""):
    d = ("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
        cx, cy + s * 0.9, cx - s * 1.4, cy - s * 0.1, cx - s * 0.6, cy - s * 1.1, cx, cy - s * 0.4,
        cx + s * 0.6, cy - s * 1.1, cx + s * 1.4, cy - s * 0.1, cx, cy + s * 0.9))
    return path(d, fill, extra=extra)


def star(cx, cy, r, fill, points=5, inner=0.45):
    import math
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.pi * i / points - math.pi / 2
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill)
