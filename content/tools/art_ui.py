"""Atlases (sprites), package pictures (logos, title, fade, spinner) and notice pictures."""

import json

import ui_kit as K
from art_common import P, circle, ellipse, heart, path, poly, rect, save, star, svg, text

A = "bundles/atlas/Atlas/"


def sprite(atlas, name, doc, border=None, root=A):
    save(root + atlas + ".atlas/" + name + ".svg", doc)
    if border:
        save(root + atlas + ".atlas/" + name + ".border.json",
             json.dumps(dict(zip(("left", "right", "top", "bottom"), border))) + "\n")


def button(fill, shade):
    return svg(200, 70, rect(0, 4, 200, 66, shade, 22) + rect(0, 0, 200, 62, fill, 22) +
               rect(10, 6, 180, 16, "#FFFFFF", 8, 'opacity="0.25"'))


def item_icon(code):
    bg = circle(64, 64, 60, P["cream"]) + circle(64, 64, 60, "none", 'stroke="%s" stroke-width="6"' % P["wood"])
    if code in (196, 197, 198, 199):
        shape = {196: poly([(64, 22), (100, 56), (84, 104), (44, 104), (28, 56)], "#8ECAE6"),
                 197: circle(64, 66, 34, P["mustard"]) + circle(54, 56, 8, "#FFFFFF", 'opacity="0.6"'),
                 198: path("M64 24 Q106 60 64 104 Q22 60 64 24 Z", P["grass"]) + path("M64 30 V100", stroke="#4F772D", width=4),
                 199: circle(64, 64, 34, P["gold"]) + "".join(circle(52 + 24 * (k % 2), 52 + 24 * (k // 2), 5, "#9C6644") for k in range(4))}[code]
    elif code == 200:
        shape = poly([(64, 22), (100, 50), (64, 106), (28, 50)], "#4FA3C7") + poly([(64, 22), (100, 50), (64, 50), (28, 50)], "#A8DADC")
    elif code == 201:
        shape = circle(64, 56, 28, P["gold"]) + rect(52, 82, 24, 18, P["ink"], 4)
    elif code == 202:
        shape = rect(28, 40, 72, 48, P["sea"], 8) + path("M30 100 L98 28", stroke=P["red"], width=10)
    elif code == 211:
        shape = rect(22, 42, 84, 44, P["coral"], 8) + path("M80 42 V86", stroke=P["cream"], width=4, extra='stroke-dasharray="6 5"')
    elif code == 301:
        shape = circle(46, 64, 18, "none", 'stroke="%s" stroke-width="8"' % P["gold"]) + path("M62 64 H104 M92 64 V80 M102 64 V76", stroke=P["gold"], width=8)
    elif code == 302:
        shape = rect(40, 36, 48, 64, P["coral"], 18) + ellipse(64, 68, 16, 22, P["gold"], 'opacity="0.8"')
    elif 401 <= code <= 405:
        colors = {401: P["rose"], 402: P["gold"], 403: P["mustard"], 404: P["plum"], 405: P["sea"]}
        shape = rect(30, 50, 68, 52, colors[code], 6) + rect(24, 40, 80, 16, colors[code], 4) + \
            path("M64 40 V102", stroke=P["cream"], width=8) + heart(64, 34, 10, P["red"])
    elif 500 < code < 600:
        colors = {501: P["coral"], 502: P["mustard"], 521: "#3A5A40", 531: P["cream"], 541: P["plum"], 551: P["navy"]}
        shape = path("M40 30 L24 50 L36 62 L42 56 V104 H86 V56 L92 62 L104 50 L88 30 Q64 44 40 30 Z", colors[code],
                     stroke=P["ink"], width=3)
    elif code == 601:
        shape = path("M34 40 H56 Q56 26 68 26 Q80 26 80 40 H96 V62 Q110 62 110 74 Q110 86 96 86 V100 H34 Z", P["sage"])
    elif code == 701:
        shape = rect(28, 50, 72, 54, P["plum"], 6) + rect(22, 40, 84, 18, P["dusk"], 4) + text(64, 92, "?", 34, P["cream"])
    elif code == 801:
        shape = rect(24, 40, 80, 56, P["cream"], 6, 'stroke="%s" stroke-width="4"' % P["wood"]) + \
            path("M24 40 L64 72 L104 40", stroke=P["wood"], width=4) + star(64, 70, 12, P["gold"])
    else:  # favor hearts 1-6
        shape = heart(64, 66, 36, P["coral"]) + text(64, 80, str(code), 34, P["cream"])
    return svg(128, 128, bg + shape)


ITEM_CODES = [196, 197, 198, 199, 200, 201, 202, 211, 301, 302, 401, 402, 403, 404, 405, 501, 502, 521, 531,
              541, 551, 601, 701, 801, 1, 2, 3, 4, 5, 6]
SHOP_LABELS = {901: ("HINT", 201), 902: ("TICKET", 211), 904: ("?", 801), 905: ("DAY", 201), 906: ("BIG", 201),
               907: ("PICK", 701), 921: ("1", 201), 922: ("10", 201), 923: ("1", 211), 924: ("10", 200),
               925: ("+20", 202), 951: ("5", 196), 952: ("5", 197), 953: ("5", 198), 954: ("5", 199)}


def shop_icon(index, size=160, label_text=None):
    inner = item_icon(SHOP_LABELS.get(index, (None, index))[1]).split(">", 1)[1].rsplit("</svg>", 1)[0]
    label = label_text if label_text is not None else SHOP_LABELS.get(index, ("", 0))[0]
    s = size / 160.0
    o = rect(0, 0, 160, 160, P["skyhi"], 22) + '<g transform="translate(16 10)">%s</g>' % inner
    if label:
        o += rect(20, 122, 120, 32, P["coral"], 14) + text(80, 146, label, 22, P["cream"])
    return svg(size, size, '<g transform="scale(%g)">%s</g>' % (s, o))


def emotion(e, n):
    k = 1 if n == 1 else 0.8
    shapes = {1: heart(48, 52, 26 * k, P["coral"]),
              2: path("M48 18 Q70 50 60 70 Q48 84 36 70 Q26 50 48 18 Z", "#8ECAE6"),
              3: "".join(path(d, stroke=P["red"], width=9) for d in ("M26 30 Q40 40 30 54", "M70 30 Q56 40 66 54",
                                                                     "M30 70 Q44 58 50 72", "M68 70 Q56 58 48 70")),
              4: rect(40, 14, 16, 50, P["red"], 8) + circle(48, 80, 9, P["red"]),
              5: text(48, 76, "?", 70, P["sea"]),
              6: path("M40 70 V24 L72 16 V60", stroke=P["dusk"], width=7) + ellipse(34, 72, 11, 8, P["dusk"]) +
              ellipse(66, 62, 11, 8, P["dusk"])}
    return svg(96, 96, '<g transform="translate(%g %g) scale(%g)">%s</g>' % (48 - 48 * k, 48 - 48 * k, k, shapes[e]))


def gear_icon():
    """A cog on a round navy plate: the settings button of the top bar and the title."""
    teeth = "".join('<rect x="30" y="9" width="12" height="14" rx="3" fill="%s" transform="rotate(%d 36 36)"/>'
                    % (K.CREAM, k * 45) for k in range(8))
    return svg(72, 72, K.round_plate(72, K.NAVY, K.NAVY_RIM, 3) + teeth + circle(36, 36, 17, K.CREAM) +
               circle(36, 36, 7, K.NAVY))


# Line icons on a 64-unit grid, drawn in the colour given (cream on the navy bars).
def _stroke(d, colour, width=5):
    return path(d, stroke=colour, width=width)


NAV_ICONS = {
    # missions: a satchel letter with a flag
    "mission": lambda c: rect(10, 20, 44, 32, "none", 5, 'stroke="%s" stroke-width="5"' % c) +
    _stroke("M10 22 L32 38 L54 22", c) + _stroke("M46 6 V20 M46 6 L58 10 L46 14", K.GOLD, 4),
    # wardrobe: a hanger
    "wardrobe": lambda c: _stroke("M32 14 Q32 8 37 8 Q42 8 42 13 Q42 18 32 22 L8 42 Q6 48 12 48 H52 Q58 48 56 42 L32 22", c),
    # lobby: the post office's roof and door
    "lobby": lambda c: _stroke("M8 30 L32 10 L56 30", c) + _stroke("M14 28 V54 H50 V28", c) +
    rect(27, 38, 10, 16, K.GOLD, 2),
    # rooms: a door with a key hole
    "room": lambda c: rect(16, 8, 32, 48, "none", 4, 'stroke="%s" stroke-width="5"' % c) +
    circle(40, 34, 3.5, K.GOLD) + _stroke("M8 56 H56", c),
    # diary: a book with a heart ribbon
    "diary": lambda c: _stroke("M12 10 H46 Q52 10 52 16 V54 H18 Q12 54 12 48 Z", c) + _stroke("M20 10 V54", c, 4) +
    heart(36, 30, 7, K.CORAL),
}


def nav_icon(kind):
    return svg(64, 64, NAV_ICONS[kind](K.CREAM))


def lobby_side_icon(kind):
    """The lobby's round side buttons: mail (an envelope) and free charge (a gem over a play mark)."""
    o = K.round_plate(96, K.NAVY, K.NAVY_RIM, 3)
    if kind == "mail":
        o += rect(22, 30, 52, 36, K.CREAM, 5) + path("M24 32 L48 52 L72 32", stroke=K.CORAL, width=5)
    else:
        o += poly([(48, 20), (70, 38), (48, 68), (26, 38)], "#6FC3E8") + poly([(48, 20), (70, 38), (26, 38)], "#BDE6F5")
        o += circle(68, 66, 14, K.CORAL) + poly([(64, 58), (76, 66), (64, 74)], K.WHITE)
    return svg(96, 96, o)


def common32(root=A):
    c = "Common32"
    # Buttons: a 9-slice face whose lip and sheen stay at the top and bottom borders.
    for name, top, bottom, deep in (("bt_red", "#CC5562", K.CORAL, K.CORAL_DEEP),
                                    ("bt_purple", "#8063A6", K.PLUM, K.PLUM_DEEP),
                                    ("bt_gray", "#737B8E", K.SLATE, K.SLATE_DEEP)):
        sprite(c, name, K.button(200, 72, top, bottom, deep), (26, 26, 28, 28), root)
    sprite(c, "bt_select", K.button(200, 72, "#8063A6", K.PLUM, K.PLUM_DEEP, outline=K.GOLD), (26, 26, 28, 28), root)
    sprite(c, "tab_on", K.button(160, 64, "#2E4A73", K.NAVY, K.NAVY_DEEP, K.RADIUS_M, K.GOLD), (24, 24, 24, 24), root)
    sprite(c, "tab_off", svg(160, 64, rect(0, 0, 160, 64, "#DCE3EA", 20) +
                             rect(2, 2, 156, 60, "none", 18, 'stroke="#AEB9C6" stroke-width="3"')), (24, 24, 24, 24), root)
    # The episode card and the choice bar.
    sprite(c, "episode_box_2_select_del_2", K.light_panel(120, 96, K.RADIUS_M, K.LINE, 4), (28, 28, 28, 28), root)
    sprite(c, "select_box", K.dark_panel(160, 80, K.RADIUS_M, 0.94, K.GOLD, 0.9), (28, 28, 28, 28), root)
    # Plates: light ones carry ink text (counts, input fields, list cells), the dark one white text (toasts).
    sprite(c, "plate_light", K.light_panel(120, 80, K.RADIUS_M, "#C9B79C", 3), (28, 28, 28, 28), root)
    sprite(c, "plate_dark", K.dark_panel(120, 80, K.RADIUS_M, 0.92), (28, 28, 28, 28), root)
    # Log bubbles carry white (speaker) or mist (narration) lines: both stay dark.
    sprite(c, "log_box_1", K.dark_panel(120, 80, K.RADIUS_M, 0.95), (30, 30, 30, 30), root)
    sprite(c, "log_box_2", K.dark_panel(120, 80, K.RADIUS_M, 0.82, K.MIST, 0.25), (30, 30, 30, 30), root)
    sprite(c, "popup_frame", K.light_panel(160, 160, K.RADIUS_L, K.LINE, 6), (44, 44, 44, 44), root)
    sprite(c, "talk_box", svg(160, 120, rect(0, 2, 160, 118, "#000000", 26, 'opacity="0.12"') +
                              rect(0, 0, 160, 114, K.WHITE, 26, 'opacity="0.96"') +
                              rect(2, 2, 156, 110, "none", 24, 'stroke="%s" stroke-width="3"' % K.NAVY_RIM)),
           (36, 36, 36, 36), root)
    sprite(c, "talk_panel", K.dark_panel(160, 120, K.RADIUS_L, 0.9), (40, 40, 40, 40), root)
    sprite(c, "name_plate", K.button(120, 52, "#CC5562", K.CORAL, K.CORAL_DEEP, K.RADIUS_M), (24, 24, 22, 22), root)
    sprite(c, "chapter_banner", svg(200, 88, poly([(0, 14), (20, 44), (0, 74), (34, 74), (34, 14)], K.CORAL_DEEP) +
                                    poly([(200, 14), (180, 44), (200, 74), (166, 74), (166, 14)], K.CORAL_DEEP) +
                                    rect(18, 4, 164, 70, K.CORAL, 10) +
                                    rect(24, 10, 152, 58, "none", 8, 'stroke="%s" stroke-width="2" opacity="0.8"' % K.GOLD)),
           (44, 44, 30, 30), root)
    sprite(c, "nav_bar", svg(180, 130, rect(0, 0, 180, 130, K.NAVY, 0) + rect(0, 0, 180, 4, K.GOLD) +
                             rect(0, 4, 180, 20, K.WHITE, 0, 'opacity="0.06"')), (20, 20, 30, 30), root)
    sprite(c, "nav_tab_on", K.button(120, 100, "#2E4A73", "#25406A", K.NAVY_DEEP, K.RADIUS_M, K.GOLD), (28, 28, 28, 28), root)
    sprite(c, "topbar_bg", svg(180, 90, rect(0, 0, 180, 90, K.NAVY, 0, 'opacity="0.9"') +
                               rect(0, 86, 180, 4, K.GOLD)), (20, 20, 20, 20), root)
    sprite(c, "bt_round", svg(96, 96, K.round_plate(96, K.NAVY, K.NAVY_RIM, 3)), None, root)
    sprite(c, "gauge_bg", svg(64, 20, rect(0, 0, 64, 20, "#3A4660", 10) + rect(1, 1, 62, 18, "none", 9, 'stroke="#8796B0" stroke-width="2"')), (10, 10, 8, 8), root)
    sprite(c, "gauge_fill", svg(64, 20, rect(0, 0, 64, 20, K.GOLD, 10) + rect(3, 3, 58, 6, K.WHITE, 3, 'opacity="0.45"')), (10, 10, 8, 8), root)
    sprite(c, "white", svg(8, 8, rect(0, 0, 8, 8, "#FFFFFF")), None, root)
    sprite(c, "dot", svg(16, 16, circle(8, 8, 7.5, K.WHITE)), None, root)
    # The download bar: a rimmed track and a fill drawn at its full width, so filling crops it unstretched.
    sprite(c, "loading_back", svg(64, 28, rect(0, 0, 64, 28, K.NAVY_DEEP, 14, 'opacity="0.85"') +
                                  rect(1.5, 1.5, 61, 25, "none", 12.5, 'stroke="%s" stroke-width="3" opacity="0.8"' % K.NAVY_RIM)),
           (14, 14, 12, 12), root)
    sprite(c, "loading_fill", svg(592, 20, rect(0, 0, 592, 20, K.GOLD, 10) +
                                  rect(6, 3, 580, 6, K.WHITE, 3, 'opacity="0.45"')), None, root)
    # Marks: round badges with a white rim, readable on cream and on navy.
    sprite(c, "flag_what", K.badge(48, K.GOLD_DEEP, text(24, 33, "?", 26, K.WHITE)), None, root)
    sprite(c, "flag_check", K.badge(48, K.SAGE, K.check()), None, root)
    sprite(c, "flag_x", K.badge(48, K.CORAL, K.cross()), None, root)
    sprite(c, "check_mark", K.badge(48, K.SAGE, K.check()), None, root)
    sprite(c, "close_mark", K.badge(48, K.SLATE, K.cross()), None, root)
    sprite(c, "back_mark", K.badge(48, K.NAVY, path("M28 14 L18 24 L28 34", stroke=K.WHITE, width=6)), None, root)
    sprite(c, "new_mark", K.badge(48, K.CORAL, text(24, 32, "N", 22, K.WHITE)), None, root)
    sprite(c, "bought_mark", K.badge(48, K.SAGE, K.check()), None, root)
    sprite(c, "ad_mark", svg(48, 48, rect(2, 8, 44, 32, K.NAVY, 9) + rect(3.5, 9.5, 41, 29, "none", 8, 'stroke="%s" stroke-width="3"' % K.WHITE) +
                             poly([(19, 16), (33, 24), (19, 32)], K.GOLD)), None, root)
    sprite(c, "lock", svg(48, 48, path("M16 22 V16 Q24 4 32 16 V22", stroke=K.INK_SOFT, width=6) +
                          rect(9, 21, 30, 23, K.INK, 6) + rect(11, 23, 26, 7, K.WHITE, 3, 'opacity="0.2"') +
                          circle(24, 32, 3.5, K.GOLD) + rect(22.5, 33, 3, 6, K.GOLD, 1.5)), None, root)
    sprite(c, "hint_button", svg(72, 72, K.round_plate(72, K.GOLD_DEEP, K.WHITE, 3) +
                                 circle(36, 31, 13, K.CREAM) + rect(30, 44, 12, 9, K.CREAM, 3) +
                                 path("M31 57 H41", stroke=K.CREAM, width=3)), None, root)
    sprite(c, "ic_setting", gear_icon(), None, root)
    sprite(c, "ic_timer", K.badge(48, K.NAVY, circle(24, 25, 11, "none", 'stroke="%s" stroke-width="4"' % K.GOLD) +
                                  path("M24 25 V18 M24 25 L29 28", stroke=K.WHITE, width=3)), None, root)
    sprite(c, "timer_bar", svg(64, 16, rect(0, 0, 64, 16, K.GOLD, 8) + rect(3, 2, 58, 5, K.WHITE, 2.5, 'opacity="0.45"')), (8, 8, 6, 6), root)
    for kind in NAV_ICONS:
        sprite(c, "ic_nav_" + kind, nav_icon(kind), None, root)
    sprite(c, "ic_mail", lobby_side_icon("mail"), None, root)
    sprite(c, "ic_free_charge", lobby_side_icon("free"), None, root)
    for d in range(10):
        sprite(c, "imagefont_%d" % d, svg(40, 56, text(20, 46, str(d), 50, K.WHITE, extra='stroke="%s" stroke-width="3" paint-order="stroke"' % K.PLUM_DEEP)), None, root)
    sprite(c, "episode_jem", svg(40, 40, '<g transform="scale(0.3125)">%s</g>' % item_icon(200).split(">", 1)[1].rsplit("</svg>", 1)[0]), None, root)
    sprite(c, "episode_ticket", svg(40, 40, '<g transform="scale(0.3125)">%s</g>' % item_icon(211).split(">", 1)[1].rsplit("</svg>", 1)[0]), None, root)
    sprite(c, "select_jem", svg(120, 48, rect(0, 0, 120, 48, "#1F5E86", 20) + rect(2, 2, 116, 44, "none", 18, 'stroke="%s" stroke-width="2" opacity="0.7"' % K.NAVY_RIM)), (20, 20, 20, 20), root)
    sprite(c, "select_hint", svg(120, 48, rect(0, 0, 120, 48, K.GOLD, 20, 'opacity="0.35"') +
                                 rect(2, 2, 116, 44, "none", 18, 'stroke="%s" stroke-width="4"' % K.GOLD_DEEP)), (20, 20, 20, 20), root)
    # Story stage: the hint mark on an option, the tip bubble pointing at the options, the leave door.
    sprite(c, "select_hint_mark", svg(40, 40, circle(20, 20, 19, K.CREAM) + star(20, 21, 16, P["gold"]) +
                                      circle(20, 20, 18, "none", 'stroke="%s" stroke-width="2"' % K.GOLD_DEEP)), None, root)
    sprite(c, "select_tip", svg(180, 88, rect(2, 2, 176, 70, K.CREAM, 30, 'stroke="%s" stroke-width="4"' % K.GOLD_DEEP) +
                                poly([(120, 70), (146, 70), (150, 86)], K.GOLD_DEEP) +
                                path("M62 54 V28 Q62 20 70 20 Q78 20 78 28 V42 Q92 38 100 46 Q110 40 116 50 V58 Q116 66 106 66 H72 Z",
                                     fill=P["rose"], stroke=K.INK, width=3) +
                                path("M40 26 L50 32 M36 40 L48 40 M40 54 L50 48", stroke=K.GOLD_DEEP, width=4)), None, root)
    sprite(c, "story_leave", svg(40, 40, rect(8, 4, 20, 32, "none", 3, 'stroke="%s" stroke-width="4"' % K.CREAM) +
                                 path("M18 20 H36 M30 13 L37 20 L30 27", stroke=K.GOLD, width=4)), None, root)
    story_logo(c, root)
    sprite(c, "opt_button", K.dark_panel(80, 52, K.RADIUS_S + 4, 0.82), (20, 20, 20, 20), root)
    for k in (1, 2, 3):
        col = [P["coral"], P["sea"], P["mustard"]][k - 1]
        sprite(c, "freecharging_face_%d" % k, svg(120, 120, circle(60, 60, 56, col) + circle(44, 52, 6, P["ink"]) +
                                                    circle(76, 52, 6, P["ink"]) + path("M42 76 Q60 92 78 76", stroke=P["ink"], width=5)), None, root)


def story_logo(c, root):
    """The episode title card: an emblem and a plate drawn in white and grey, tinted by the episode's type."""
    beams = (poly([(90, 62), (150, 40), (154, 76)], K.WHITE, 'opacity="0.28"') +
             poly([(90, 62), (30, 40), (26, 76)], K.WHITE, 'opacity="0.28"'))
    tower = (poly([(78, 140), (102, 140), (97, 72), (83, 72)], K.WHITE) +
             rect(81, 92, 18, 10, "#9AA3B5") + rect(79, 120, 22, 10, "#9AA3B5") +
             rect(80, 58, 20, 14, "#FFF3C4", 3) + path("M76 58 H104 L90 44 Z", fill=K.WHITE))
    sea = (path("M40 140 Q55 132 70 140 T100 140 T130 140 T140 140", stroke=K.WHITE, width=4, extra='opacity="0.7"') +
           path("M54 152 Q66 146 78 152 T102 152 T126 152", stroke=K.WHITE, width=3, extra='opacity="0.45"'))
    emblem = (circle(90, 90, 84, "none", 'stroke="%s" stroke-width="8"' % K.WHITE) +
              circle(90, 90, 74, "#1B2436") + beams + tower + sea +
              circle(90, 90, 74, "none", 'stroke="%s" stroke-width="2" opacity="0.5"' % K.WHITE))
    sprite(c, "logo_emblem", svg(180, 180, emblem), None, root)
    sprite(c, "logo_plate", svg(120, 80, rect(0, 3, 120, 77, "#000000", 18, 'opacity="0.25"') +
                                rect(0, 0, 120, 76, K.WHITE, 18) +
                                rect(6, 6, 108, 64, "none", 13, 'stroke="#9AA3B5" stroke-width="2"')),
           (28, 28, 28, 28), root)


def common_faces():
    from art_people import chip_svg
    for ch in range(1, 7):
        sprite("Common32", "MAP_FACE_%d" % ch, chip_svg(ch, 120, P["skyhi"]))
    for ch in range(1, 6):
        for on in ("ON", "OFF"):
            # On: cream with the style's gold selected rim; off: grey rim and a grey veil over the face.
            if on == "ON":
                doc = chip_svg(ch, 96, P["cream"], ring_colour=K.GOLD)
            else:
                doc = chip_svg(ch, 96, "#CFCFCF", ring_colour="#9AA3B5", veil="#8C96A8")
            sprite("Common32", "WARDROBE_TAB_%02d_%s" % (ch, on), doc)
    for ch in range(2, 6):
        for on in ("ON", "OFF"):
            o = rect(0, 0, 150, 80, P["coral"] if on == "ON" else "#C9D6DF", 18) + text(75, 52, ["", "", "도윤", "이안", "하람", "태오"][ch], 28, P["cream"] if on == "ON" else P["ink"])
            sprite("Common32", "DIARY_TAB_%02d_%s" % (ch, on), svg(150, 80, o))


def diary():
    from art_people import chip_svg, figure
    for ch in range(2, 6):
        sprite("Diary", "DIARY_PROFILE_%d" % ch, chip_svg(ch, 200, P["skyhi"]))
        fig = '<g transform="translate(-60 20) scale(0.66)">%s</g>' % figure(ch, 0, "shy", face=90)
        sprite("Diary", "DIARY_%d_OPEN" % ch, svg(300, 420, rect(0, 0, 300, 420, P["rose"], 20) + fig))
        sprite("Diary", "DIARY_%d_CLOSE" % ch, svg(300, 420, rect(0, 0, 300, 420, "#9A9A9A", 20) + circle(150, 190, 60, "#B8B8B8") + text(150, 214, "?", 72, "#EEEEEE")))
        for night in (1, 2):
            fig = '<g transform="translate(40 10) scale(0.42)">%s</g>' % figure(ch, 0, "chest", face=1)
            sprite("Diary", "DIARY_NIGHT%d_%d_OPEN" % (night, ch), svg(300, 200, rect(0, 0, 300, 200, "#2A3D66", 18) +
                                                                      circle(250, 50, 24, P["cream"]) + fig))
            sprite("Diary", "DIARY_NIGHT%d_%d_CLOSE" % (night, ch), svg(300, 200, rect(0, 0, 300, 200, "#8D8D8D", 18) + text(150, 120, "?", 64, "#DDDDDD")))


# The place each episode of the list opens in: its thumbnail is that background's middle band.
EPISODE_PLACES = {100: "harbor", 101: "postoffice", 102: "bakery", 103: "lighthouse_ext", 104: "library",
                  105: "lighthouse_top", 106: "lighthouse_top", 110: "festival_night", 111: "festival_night",
                  112: "festival_night", 113: "festival_night", 120: "street_evening"}


def episode_thumbnail(place):
    import scene_bg
    pictures = {"harbor": lambda: scene_bg.bg_harbor_pano(), "postoffice": lambda: scene_bg.bg_postoffice(False, "bg_postoffice_day"),
                "bakery": scene_bg.bg_bakery, "lighthouse_ext": scene_bg.bg_lighthouse_ext,
                "library": scene_bg.bg_library, "lighthouse_top": scene_bg.bg_lighthouse_top,
                "festival_night": scene_bg.bg_festival_night, "street_evening": scene_bg.bg_street_evening}
    doc = pictures[place]()
    inner = doc.split(">", 1)[1].rsplit("</svg>", 1)[0]
    # 720 columns of the background (the pano's middle) and rows 330..840 into 176 x 124.
    s = 176.0 / 720
    dx = -720 * s if place == "harbor" else 0
    clip = '<clipPath id="thumbclip"><rect x="4" y="4" width="168" height="116" rx="14"/></clipPath>'
    body = '<g clip-path="url(#thumbclip)"><g transform="translate(%g %g) scale(%g)">%s</g></g>' % (dx, -330 * s, s, inner)
    body += rect(3, 3, 170, 118, "none", 15, 'stroke="%s" stroke-width="5"' % K.CREAM)
    body += rect(1, 1, 174, 122, "none", 16, 'stroke="%s" stroke-width="2"' % K.LINE)
    return svg(176, 124, body, clip)


def episode_atlas():
    for index, place in EPISODE_PLACES.items():
        sprite("Episode", "EP_THUMB_%d" % index, episode_thumbnail(place))
    def banner(color, label, dim=False):
        o = rect(0, 0, 600, 160, color, 24) + text(300, 98, label, 44, P["cream"])
        if dim:
            o += rect(0, 0, 600, 160, "#000000", 24, 'opacity="0.45"') + text(300, 98, "?", 60, "#DDDDDD")
        return svg(600, 160, o)
    sprite("Episode", "EP_ENDING_NORMAL", banner(P["sea"], "NORMAL"))
    for name, color, label in (("EP_ENDING_C2", P["navy"], "DOYUN"), ("EP_ENDING_C3", P["mustard"], "IAN"),
                               ("EP_ENDING_C4", P["sage"], "HARAM"), ("EP_ENDING_C5", "#2E6F95", "TAEO"),
                               ("EP_ENDING_HIDDEN", P["plum"], "HIDDEN")):
        sprite("Episode", name + "_ON", banner(color, label))
        sprite("Episode", name + "_OFF", banner(color, label, True))


def shop_atlases():
    for index in list(range(401, 406)) + [501, 502, 521, 531, 541, 551, 901, 902, 904, 905, 906, 907, 921, 922,
                                           923, 924, 925, 951, 952, 953, 954, 301, 302]:
        sprite("Shop", str(index), shop_icon(index))
    for index in (901, 902, 903, 904, 905, 906, 907):
        sprite("Shop", "Lobby_%d" % index, shop_icon(index, 96, ""))
    for lang, words in (("Korean", ("광고 제거", "무료 보석 이벤트", "보석 더 받기", "가을 편지 이벤트", "지난 여름 이벤트")),
                        ("English", ("NO ADS", "Free gems event", "More free gems", "Autumn letters", "Last summer"))):
        sprite("Shop_" + lang, "903", shop_icon(202, 160, words[0]))
        for name, word, color in zip(("sale_offerwall", "sale_moor", "sale_gem", "sale_old"), words[1:],
                                     (P["coral"], P["sea"], P["mustard"], "#9A9A9A")):
            o = rect(0, 0, 600, 300, color, 28) + rect(16, 16, 568, 268, "none", 22, 'stroke="%s" stroke-width="6"' % P["cream"])
            o += text(300, 170, word, 52, P["cream"]) + "".join(star(x, y, 16, P["cream"]) for x, y in ((70, 70), (530, 230), (520, 70)))
            sprite("Shop_" + lang, name, svg(600, 300, o))


def package_pictures():
    from art_scenes import bg_harbor_pano
    save("package/Textures/Title/studio_logo.svg", svg(512, 256, rect(0, 0, 512, 256, P["cream"]) + circle(118, 128, 70, P["coral"]) +
                                                        heart(118, 134, 30, P["cream"]) + text(340, 146, "Haeon Works", 42, P["navy"])))
    for lang, title, sub in (("ko", "등대 우체국", "THE LIGHTHOUSE POST OFFICE"), ("en", "The Lighthouse", "POST OFFICE")):
        o = rect(0, 40, 600, 240, P["cream"], 40, 'opacity="0.92"') + text(300, 170, title, 78 if lang == "ko" else 64, P["navy"])
        o += text(300, 236, sub, 26, P["coral"]) + star(60, 80, 22, P["gold"]) + star(540, 260, 18, P["gold"])
        save("package/Textures/Title/title_logo_%s.svg" % lang, svg(600, 320, o))
    pano = bg_harbor_pano()
    inner = pano.split(">", 1)[1].rsplit("</svg>", 1)[0]
    save("package/Textures/Title/title_bg.svg", svg(720, 1560, '<g transform="translate(-720 0)">%s</g>' % inner))
    save("package/Textures/Common/fade.svg", svg(16, 16, rect(0, 0, 16, 16, "#000000")))
    save("package/Textures/Common/spinner.svg", svg(96, 96, "".join(
        circle(48 + 34 * __import__("math").cos(k * 0.785), 48 + 34 * __import__("math").sin(k * 0.785), 8,
               P["coral"], 'opacity="%g"' % (0.2 + k * 0.1)) for k in range(8))))
    # Particles (touch bursts, favor sparkles) are soft white dots tinted by their emitter.
    save("package/Textures/Common/particle_dot.svg", svg(32, 32, circle(16, 16, 15, "url(#dot)"),
         '<radialGradient id="dot"><stop offset="0" stop-color="#FFFFFF"/><stop offset="0.55" stop-color="#FFFFFF" '
         'stop-opacity="0.85"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>'))
    save("package/Textures/Common/particle_heart.svg", svg(32, 32, heart(16, 17, 10, "#FFFFFF")))
    common32("package/Atlas/")
    for e in range(1, 7):
        for n in (1, 2):
            sprite("Emotion", "Emotion%d_%d" % (e, n), emotion(e, n), None, "package/Atlas/")


def notices():
    data = {"welcome": ("해온 마을에 오신 걸 환영해요!", "Welcome to Haeon!", P["sea"], 900),
            "event": ("가을 편지 이벤트 진행 중", "Autumn letters event", P["coral"], 600),
            "old": ("지난 이벤트", "A past event", "#9A9A9A", 300),
            "ios": ("iOS 전용 안내", "iOS only notice", P["plum"], 400)}
    for key, (ko, en, color, h) in data.items():
        for lang, words in (("ko", ko), ("en", en)):
            o = rect(0, 0, 640, h, color) + rect(24, 24, 592, h - 48, P["cream"], 28)
            o += '<g transform="translate(320 %g) scale(0.5)">%s</g>' % (h * 0.55 + 60, __import__("art_scenes").lighthouse(0, 0, 1.0))
            o += text(320, 110, words, 40, P["navy"])
            save("notices/%s_%s.svg" % (key, lang), svg(640, h, o))


def generate():
    for code in ITEM_CODES:
        sprite("Item", str(code), item_icon(code))
    for e in range(1, 7):
        for n in (1, 2):
            sprite("Emotion", "Emotion%d_%d" % (e, n), emotion(e, n))
    common32()
    common_faces()
    diary()
    episode_atlas()
    shop_atlases()
    package_pictures()
    notices()
