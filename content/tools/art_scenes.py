"""Backgrounds, illustrations, screen-effect overlays, mission pictures and the share frame.

The scenes themselves are drawn in scene_bg.py (backgrounds) and scene_illust.py (illustrations) with the
kit in scene_kit.py; this module writes them and draws the small pictures.
"""

from art_common import P, ellipse, heart, path, poly, rect, save, star, svg, text
import scene_bg
import scene_illust

W, H = 720, 1560


def lighthouse(x, y, s=1.0, lit=True):
    """The flat lighthouse icon of the mission and notice pictures."""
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


def bg_harbor_pano():
    return scene_bg.bg_harbor_pano()


def plain(color):
    return svg(W, H, rect(0, 0, W, H, color))


def generate():
    bgs = {
        "bg_postoffice_day": scene_bg.bg_postoffice(False, "bg_postoffice_day"),
        "bg_postoffice_night": scene_bg.bg_postoffice(True, "bg_postoffice_night"),
        "bg_harbor_pano": scene_bg.bg_harbor_pano(), "bg_harbor_storm": scene_bg.bg_harbor_storm(),
        "bg_lighthouse_ext": scene_bg.bg_lighthouse_ext(), "bg_lighthouse_top": scene_bg.bg_lighthouse_top(),
        "bg_bakery": scene_bg.bg_bakery(), "bg_library": scene_bg.bg_library(),
        "bg_festival_night": scene_bg.bg_festival_night(), "bg_street_evening": scene_bg.bg_street_evening(),
        "bg_heroine_room": scene_bg.bg_heroine_room(), "bg_black": plain("#000000"), "bg_white": plain("#FFFFFF"),
    }
    for name, doc in bgs.items():
        save("bundles/bg/Textures/BG/%s.svg" % name, doc)
    for name, doc in scene_illust.generate().items():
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
