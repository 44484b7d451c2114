"""Atlases (sprites), package pictures (logos, title, fade, spinner) and notice pictures."""

import json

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
    """A cog on a round plate: the settings button of the top bar and the title."""
    teeth = "".join('<rect x="28" y="4" width="16" height="16" rx="3" fill="%s" transform="rotate(%d 36 36)"/>'
                    % (P["cream"], k * 45) for k in range(8))
    return svg(72, 72, circle(36, 36, 35, P["navy"]) + teeth + circle(36, 36, 21, P["cream"]) +
               circle(36, 36, 9, P["navy"]))


def common32(root=A):
    c = "Common32"
    for name, fill, shade in (("bt_red", P["coral"], "#C9646A"), ("bt_purple", "#8E7DBE", "#6B5B95"),
                              ("bt_gray", "#B8B8B8", "#8D8D8D")):
        sprite(c, name, button(fill, shade), (24, 24, 20, 20), root)
    sprite(c, "tab_on", svg(160, 64, rect(0, 0, 160, 64, P["navy"], 18)), (20, 20, 20, 20), root)
    sprite(c, "tab_off", svg(160, 64, rect(0, 0, 160, 64, "#C9D6DF", 18)), (20, 20, 20, 20), root)
    sprite(c, "episode_box_2_select_del_2", svg(120, 80, rect(2, 2, 116, 76, P["cream"], 16,
                                                                'stroke="%s" stroke-width="4"' % P["coral"])), (24, 24, 24, 24), root)
    # Plates: light ones carry dark text (counts, input fields, list cells), the dark one white text (toasts).
    sprite(c, "plate_light", svg(120, 80, rect(0, 0, 120, 80, "#E4E8EE", 20)), (30, 30, 30, 30), root)
    sprite(c, "plate_dark", svg(120, 80, rect(0, 0, 120, 80, P["night"], 20, 'opacity="0.9"')), (30, 30, 30, 30), root)
    # Log bubbles carry white (speaker) or light grey (narration) lines: both stay dark.
    sprite(c, "log_box_1", svg(120, 80, rect(0, 0, 120, 80, P["deep"], 20, 'opacity="0.95"') +
                               rect(2, 2, 116, 76, "none", 18, 'stroke="%s" stroke-width="2" opacity="0.5"' % P["sky"])),
           (30, 30, 30, 30), root)
    sprite(c, "log_box_2", svg(120, 80, rect(0, 0, 120, 80, P["ink"], 20, 'opacity="0.85"')), (30, 30, 30, 30), root)
    sprite(c, "popup_frame", svg(160, 160, rect(0, 0, 160, 160, P["cream"], 30) + rect(6, 6, 148, 148, "none", 26,
                                                                                          'stroke="%s" stroke-width="6"' % P["wood"])), (40, 40, 40, 40), root)
    sprite(c, "talk_box", svg(160, 120, rect(0, 0, 160, 120, "#FFFFFF", 26, 'opacity="0.94"')), (36, 36, 36, 36), root)
    sprite(c, "name_plate", svg(120, 48, rect(0, 0, 120, 48, P["coral"], 20)), (22, 22, 20, 20), root)
    sprite(c, "gauge_bg", svg(64, 20, rect(0, 0, 64, 20, "#D9D9D9", 10)), (10, 10, 8, 8), root)
    sprite(c, "gauge_fill", svg(64, 20, rect(0, 0, 64, 20, P["coral"], 10)), (10, 10, 8, 8), root)
    sprite(c, "white", svg(8, 8, rect(0, 0, 8, 8, "#FFFFFF")), None, root)
    sprite(c, "flag_what", svg(48, 48, circle(24, 24, 22, P["mustard"]) + text(24, 34, "?", 28, P["cream"])), None, root)
    sprite(c, "flag_check", svg(48, 48, circle(24, 24, 22, P["sage"]) + path("M14 24 L22 32 L36 16", stroke=P["cream"], width=6)), None, root)
    sprite(c, "flag_x", svg(48, 48, circle(24, 24, 22, P["red"]) + path("M16 16 L32 32 M32 16 L16 32", stroke=P["cream"], width=6)), None, root)
    for d in range(10):
        sprite(c, "imagefont_%d" % d, svg(40, 56, text(20, 46, str(d), 50, P["navy"], extra='stroke="%s" stroke-width="2"' % P["cream"])), None, root)
    sprite(c, "episode_jem", svg(40, 40, '<g transform="scale(0.3125)">%s</g>' % item_icon(200).split(">", 1)[1].rsplit("</svg>", 1)[0]), None, root)
    sprite(c, "episode_ticket", svg(40, 40, '<g transform="scale(0.3125)">%s</g>' % item_icon(211).split(">", 1)[1].rsplit("</svg>", 1)[0]), None, root)
    sprite(c, "select_jem", svg(120, 48, rect(0, 0, 120, 48, "#4FA3C7", 20)), (20, 20, 20, 20), root)
    sprite(c, "select_hint", svg(120, 48, rect(0, 0, 120, 48, P["coral"], 20)), (20, 20, 20, 20), root)
    sprite(c, "ad_mark", svg(48, 48, rect(0, 6, 48, 36, P["navy"], 8) + poly([(18, 14), (34, 24), (18, 34)], P["cream"])), None, root)
    sprite(c, "bought_mark", svg(48, 48, circle(24, 24, 22, P["sage"]) + path("M14 24 L22 32 L36 16", stroke=P["cream"], width=6)), None, root)
    sprite(c, "lock", svg(48, 48, rect(10, 22, 28, 22, P["ink"], 4) + path("M16 22 V16 Q24 4 32 16 V22", stroke=P["ink"], width=5)), None, root)
    sprite(c, "hint_button", svg(72, 72, circle(36, 36, 34, P["gold"]) + text(36, 48, "!", 36, P["cream"])), None, root)
    sprite(c, "ic_setting", gear_icon(), None, root)
    sprite(c, "timer_bar", svg(64, 16, rect(0, 0, 64, 16, P["mustard"], 8)), (8, 8, 6, 6), root)
    # Story stage: the hint mark on an option, the tip bubble pointing at the options, the leave door.
    sprite(c, "select_hint_mark", svg(40, 40, circle(20, 20, 19, P["cream"]) + star(20, 21, 16, P["gold"]) +
                                      circle(20, 20, 19, "none", 'stroke="%s" stroke-width="2"' % P["mustard"])), None, root)
    sprite(c, "select_tip", svg(180, 88, rect(2, 2, 176, 70, P["cream"], 30, 'stroke="%s" stroke-width="4"' % P["mustard"]) +
                                poly([(120, 70), (146, 70), (150, 86)], P["mustard"]) +
                                path("M62 54 V28 Q62 20 70 20 Q78 20 78 28 V42 Q92 38 100 46 Q110 40 116 50 V58 Q116 66 106 66 H72 Z",
                                     fill=P["rose"], stroke=P["ink"], width=3) +
                                path("M40 26 L50 32 M36 40 L48 40 M40 54 L50 48", stroke=P["mustard"], width=4)), None, root)
    sprite(c, "story_leave", svg(40, 40, rect(8, 4, 20, 32, "none", 3, 'stroke="%s" stroke-width="4"' % P["cream"]) +
                                 path("M18 20 H36 M30 13 L37 20 L30 27", stroke=P["cream"], width=4)), None, root)
    for k in (1, 2, 3):
        col = [P["coral"], P["sea"], P["mustard"]][k - 1]
        sprite(c, "freecharging_face_%d" % k, svg(120, 120, circle(60, 60, 56, col) + circle(44, 52, 6, P["ink"]) +
                                                    circle(76, 52, 6, P["ink"]) + path("M42 76 Q60 92 78 76", stroke=P["ink"], width=5)), None, root)


def common_faces():
    from art_people import chip_svg
    for ch in range(1, 7):
        sprite("Common32", "MAP_FACE_%d" % ch, chip_svg(ch, 120, P["skyhi"]))
    for ch in range(1, 6):
        for on in ("ON", "OFF"):
            doc = chip_svg(ch, 96, P["cream"] if on == "ON" else "#CFCFCF")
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


def episode_atlas():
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
