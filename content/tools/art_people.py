"""Characters: story bodies, faces, eye and mouth frames, lobby and title pictures, face chips.

Every body is 640 x 1240 with the head centred at (320, 250). A face picture is 256 x 256 and covers the
head below the fringe; the game paints it into the body with its centre at offset (0, -250) from the top
centre of the body. Eye frames (200 x 70) sit at offset (0, -262), mouth frames (90 x 50) at (0, -312).
"""

import json

from art_common import P, circle, ellipse, path, rect, save, svg

HEAD = (320, 250)
HEAD_RX, HEAD_RY = 100, 112
FRINGE_Y = 200  # body y above which the fringe may hang; faces cover the head below it

PEOPLE = {
    1: dict(skin="#FBE3D2", hair="#6B4226", eye="#5B3A29", style="long", blush="#F4A6A0",
            outfits={0: ("#FFF8EC", "#274C77", "#E9C46A"), 501: ("#F28482", "#1D3557", "#F6BD60"),
                     502: ("#F6BD60", "#F6BD60", "#FFF8EC")}),
    2: dict(skin="#F5D6C0", hair="#22223B", eye="#4A4E69", style="short", blush="#EBA59C",
            outfits={0: ("#274C77", "#1D3557", "#F1FAEE"), 521: ("#3A5A40", "#344E41", "#DAD7CD")}),
    3: dict(skin="#FCE1CF", hair="#C8793D", eye="#7F5539", style="fluffy", blush="#F4A6A0",
            outfits={0: ("#9ED8C6", "#F1FAEE", "#F28482"), 531: ("#F1FAEE", "#FFF8EC", "#B08968")}),
    4: dict(skin="#F8DCC8", hair="#1B1B1E", eye="#3D405B", style="neat", blush="#E8A49C", glasses=True,
            outfits={0: ("#84A59D", "#8D6A50", "#F1FAEE"), 541: ("#B56576", "#6D597A", "#FFF8EC")}),
    5: dict(skin="#E2B48F", hair="#4A2C1D", eye="#3B2418", style="spiky", blush="#D98B7B", hat=True,
            outfits={0: ("#F1FAEE", "#2E6F95", "#1D3557"), 551: ("#1D3557", "#14213D", "#E9C46A")}),
    6: dict(skin="#F2D7C4", hair="#8E8D8A", eye="#5E548E", style="bun", blush="#E3A49A",
            outfits={0: ("#6D597A", "#4B3F5C", "#CDB4DB")}),
}
FACES = [0, 1, 2, 3, 4, 5, 90, 91]


# --- faces --------------------------------------------------------------------------------------------------
def features(p, face, ox=0, oy=0):
    """Eyes, brows, mouth and blush for a face; (ox, oy) is where the face centre (128, 128) lands."""
    def X(x):
        return x - 128 + ox

    def Y(y):
        return y - 128 + oy

    out = []
    ink = "#3B2A2A"
    if face == 92:
        out.append(ellipse(X(128), Y(150), 100, 90, "#3B3150", 'opacity="0.92"'))
        out.append(ellipse(X(92), Y(140), 10, 4, "#CDB4DB"))
        out.append(ellipse(X(164), Y(140), 10, 4, "#CDB4DB"))
        return "".join(out)
    blush = 0.35 if face not in (5, 90) else 0.75
    out.append(ellipse(X(70), Y(172), 20, 10, p["blush"], 'opacity="%g"' % blush))
    out.append(ellipse(X(186), Y(172), 20, 10, p["blush"], 'opacity="%g"' % blush))
    brow = {0: (0, 0), 1: (-3, -3), 2: (6, -6), 3: (-7, 7), 4: (-8, -8), 5: (-2, -2), 90: (-3, -3), 91: (6, -6)}[face]
    for side in (-1, 1):
        x0, x1 = 128 + side * 20, 128 + side * 56
        out.append(path("M%g %g L%g %g" % (X(x0), Y(110 + brow[0]), X(x1), Y(110 + brow[1] if side > 0 else 110 + brow[1])),
                        stroke=p["hair"], width=6))
    for side in (-1, 1):
        cx = 128 + side * 38
        if face in (90, 91):
            d = "M%g %g Q%g %g %g %g" % (X(cx - 16), Y(142), X(cx), Y(128 if face == 90 else 150), X(cx + 16), Y(142))
            out.append(path(d, stroke=ink, width=5))
            if face == 91:
                out.append(path("M%g %g q-6 18 0 26 q6 -8 0 -26" % (X(cx + side * 6), Y(150)), fill="#8ECAE6"))
        else:
            ry = 20 if face == 4 else 17
            out.append(ellipse(X(cx), Y(140), 14, ry, "#FFFFFF"))
            out.append(ellipse(X(cx), Y(142), 10, ry - 4, p["eye"]))
            out.append(circle(X(cx + 3), Y(136), 3.5, "#FFFFFF"))
            out.append(path("M%g %g Q%g %g %g %g" % (X(cx - 16), Y(140 - ry + 2), X(cx), Y(140 - ry - 5), X(cx + 16),
                                                      Y(140 - ry + 2)), stroke=ink, width=4))
    mouth = {
        0: "M118 190 Q128 194 138 190",
        1: "M110 186 Q128 206 146 186 Q128 194 110 186 Z",
        2: "M114 196 Q128 184 142 196",
        3: "M114 194 L142 190",
        4: None,
        5: "M116 188 Q128 198 140 188",
        90: "M108 184 Q128 208 148 184 Q128 194 108 184 Z",
        91: "M112 196 Q120 188 128 194 Q136 200 144 192",
    }[face]
    if mouth is None:
        out.append(ellipse(X(128), Y(194), 10, 13, "#8C3B3B"))
    else:
        filled = mouth.endswith("Z")
        d = mouth
        # shift the path numbers
        nums = []
        for tok in d.replace("M", " M ").replace("Q", " Q ").replace("L", " L ").replace("Z", " Z ").split():
            nums.append(tok)
        shifted, i = [], 0
        coord = 0
        for tok in nums:
            if tok in ("M", "Q", "L", "Z"):
                shifted.append(tok)
                continue
            v = float(tok)
            shifted.append("%g" % (X(v) if coord % 2 == 0 else Y(v)))
            coord += 1
        d = " ".join(shifted)
        out.append(path(d, fill="#B5485D" if filled else "none", stroke="#8C3B3B", width=4))
    if p.get("glasses"):
        for side in (-1, 1):
            out.append(circle(X(128 + side * 38), Y(140), 27, "none", 'stroke="#5C4033" stroke-width="5"'))
        out.append(path("M%g %g L%g %g" % (X(117), Y(138), X(139), Y(138)), stroke="#5C4033", width=5))
    return "".join(out)


def face_svg(p, face):
    clip = '<clipPath id="below"><rect x="0" y="%d" width="256" height="256"/></clipPath>' % (128 - (HEAD[1] - FRINGE_Y))
    skin = ellipse(128, 128, HEAD_RX, HEAD_RY, p["skin"], 'clip-path="url(#below)"')
    if face == 92:
        skin = ellipse(128, 128, HEAD_RX, HEAD_RY, "#3B3150", 'clip-path="url(#below)"')
        return svg(256, 256, skin + features(p, 92, 128, 128), clip)
    return svg(256, 256, skin + features(p, face, 128, 128), clip)


def eyes_svg(p, frame):
    """A lid over each open eye of the face: frame 1 half shut, frame 2 shut (the stage shows none between
    blinks)."""
    out = []
    for side in (-1, 1):
        cx = 100 + side * 38
        if frame == 1:
            out.append(ellipse(cx, 26, 17, 12, p["skin"]))
            out.append(path("M%g 32 Q%g 28 %g 32" % (cx - 16, cx, cx + 16), stroke="#3B2A2A", width=5))
        else:
            out.append(ellipse(cx, 35, 18, 22, p["skin"]))
            out.append(path("M%g 38 Q%g 46 %g 38" % (cx - 16, cx, cx + 16), stroke="#3B2A2A", width=5))
    return svg(200, 70, "".join(out))


def mouth_svg(p, frame):
    """The speaker's mouth on a patch of skin over the face's own: frame 1 nearly shut, frame 2 open."""
    bg = ellipse(45, 22, 30, 16, p["skin"])
    if frame == 1:
        m = ellipse(45, 24, 10, 6, "#8C3B3B")
    else:
        m = ellipse(45, 25, 13, 11, "#8C3B3B") + ellipse(45, 31, 8, 4, "#E07A7A")
    return svg(90, 50, bg + m)


# --- bodies -------------------------------------------------------------------------------------------------
def hair_back(p):
    c = p["hair"]
    s = p["style"]
    if s == "long":
        return path("M205 230 Q200 120 320 118 Q440 120 435 230 L470 700 Q320 740 170 700 Z", c)
    if s == "bun":
        return circle(320, 120, 55, c) + path("M215 240 Q210 130 320 128 Q430 130 425 240 L430 330 L210 330 Z", c)
    return path("M212 250 Q205 125 320 122 Q435 125 428 250 L428 300 L212 300 Z", c)


def hair_front(p):
    c = p["hair"]
    s = p["style"]
    if s == "long":
        return path("M214 230 Q220 128 320 126 Q420 128 428 232 Q396 172 346 190 Q330 160 300 196 Q262 170 214 230 Z", c)
    if s == "short":
        return path("M212 236 Q214 124 320 122 Q428 124 430 236 Q410 180 380 196 Q356 160 320 190 Q282 158 256 196 Q232 182 212 236 Z", c)
    if s == "fluffy":
        out = ""
        for i, x in enumerate(range(222, 430, 34)):
            out += circle(x, 170 + (i % 2) * 10, 34, c)
        return out + path("M214 230 Q230 150 320 140 Q410 150 428 230 Q380 190 320 196 Q262 190 214 230 Z", c)
    if s == "neat":
        return path("M212 240 Q214 124 320 122 Q430 124 430 240 Q426 196 360 192 Q300 150 250 192 Q220 200 212 240 Z", c)
    if s == "spiky":
        return path("M210 236 L222 150 L250 176 L262 120 L296 160 L320 106 L348 158 L380 118 L392 170 L424 146 "
                    "L432 236 Q402 182 320 194 Q238 182 210 236 Z", c)
    if s == "bun":
        return path("M214 232 Q220 132 320 130 Q420 132 426 232 Q380 176 320 186 Q260 176 214 232 Z", c)
    return ""


def torso(p, outfit, arms):
    main, second, trim = p["outfits"][outfit]
    skin = p["skin"]
    out = [rect(290, 340, 60, 60, skin)]
    if p["style"] == "long" and outfit == 501:
        out.append(path("M180 1240 Q200 760 250 660 L390 660 Q440 760 460 1240 Z", second))
        out.append(path("M190 420 Q320 370 450 420 L470 700 L170 700 Z", main))
        out.append(path("M290 400 L320 520 L350 400", fill="none", stroke=P["cream"], width=14))
        out.append(path("M320 520 L300 640 M320 520 L345 640", stroke=trim, width=10))
    elif outfit in (502,):
        out.append(path("M160 1240 Q170 700 190 420 Q320 370 450 420 Q470 700 480 1240 Z", main))
        out.append(path("M320 410 L320 1240", stroke="#E0A84C", width=6))
        for y in range(520, 1200, 120):
            out.append(circle(340, y, 9, trim))
        out.append(path("M240 400 Q320 460 400 400", fill="none", stroke="#E0A84C", width=10))
    else:
        out.append(path("M170 1240 Q170 700 190 430 Q320 372 450 430 Q470 700 470 1240 Z", main))
        if outfit in (531,):
            out.append(path("M230 600 L410 600 L430 1240 L210 1240 Z", second))
            out.append(path("M260 600 Q320 560 380 600", fill="none", stroke=trim, width=8))
            out.append(circle(280, 760, 16, "#EDE0D4") + circle(370, 900, 12, "#EDE0D4"))
        elif outfit == 0 and p["style"] == "long":
            out.append(path("M230 440 L410 440 L420 1240 L220 1240 Z", second))
            out.append(path("M280 420 L320 520 L360 420", fill=P["cream"]))
            out.append(circle(380, 560, 18, trim))
        elif outfit == 0 and p["style"] == "short":
            for y in range(520, 1240, 90):
                out.append(rect(178, y, 284, 16, trim))
        elif outfit == 0 and p["style"] == "fluffy":
            out.append(path("M240 520 L400 520 L410 1240 L230 1240 Z", second))
            out.append(rect(260, 520, 120, 20, trim))
        elif p["style"] == "neat":
            out.append(path("M236 450 L404 450 L414 1000 L226 1000 Z", second))
            out.append(path("M286 420 L320 500 L354 420", fill=trim))
        elif p["style"] == "spiky":
            out.append(path("M280 420 L320 500 L360 420 Z", skin))
            out.append(path("M250 420 L320 520 L390 420", fill="none", stroke=second, width=14))
            if outfit == 551:
                for y in range(560, 1200, 110):
                    out.append(circle(290, y, 10, trim) + circle(350, y, 10, trim))
                out.append(rect(190, 470, 70, 14, trim) + rect(380, 470, 70, 14, trim))
        elif p["style"] == "bun":
            out.append(path("M236 440 L404 440 L420 1240 L220 1240 Z", second))
            out.append(circle(320, 520, 16, trim))
        if outfit == 521:
            out.append(path("M320 420 L320 1240", stroke="#1B2A1E", width=8))
            out.append(path("M250 420 L320 560 L390 420", fill="none", stroke=trim, width=16))
    # arms
    sleeve = main if outfit != 531 else p["outfits"][0][0] if 0 in p["outfits"] else main
    if arms == "down":
        out.append(path("M196 440 Q150 700 170 930", stroke=sleeve, width=64))
        out.append(path("M444 440 Q490 700 470 930", stroke=sleeve, width=64))
        out.append(circle(170, 950, 30, skin) + circle(470, 950, 30, skin))
    elif arms == "chest":
        out.append(path("M196 440 Q150 700 170 930", stroke=sleeve, width=64))
        out.append(path("M444 440 Q500 620 380 640", stroke=sleeve, width=64))
        out.append(circle(170, 950, 30, skin) + circle(360, 640, 32, skin))
    elif arms == "wave":
        out.append(path("M196 440 Q150 700 170 930", stroke=sleeve, width=64))
        out.append(path("M444 440 Q520 360 500 200", stroke=sleeve, width=60))
        out.append(circle(500, 176, 34, skin))
    elif arms == "shy":
        out.append(path("M196 440 Q200 680 300 760", stroke=sleeve, width=64))
        out.append(path("M444 440 Q440 680 340 760", stroke=sleeve, width=64))
        out.append(circle(320, 770, 38, skin))
    return "".join(out)


def hat(p):
    if not p.get("hat"):
        return ""
    return (path("M200 160 Q320 40 440 160 Z", P["navy"]) + rect(190, 150, 260, 26, P["navy"], 10) +
            rect(292, 106, 56, 30, P["gold"], 6))


def hood(front=False):
    if not front:
        return path("M190 290 Q180 110 320 96 Q460 110 450 290 L470 460 L170 460 Z", "#4B3F5C")
    return path("M200 300 Q210 150 320 138 Q430 150 440 300 Q420 200 320 196 Q220 200 200 300 Z", "#5A4A6E")


def figure(c, outfit=0, arms="down", face=0, hooded=False):
    p = PEOPLE[c]
    parts = [hood() if hooded else hair_back(p), torso(p, outfit, arms)]
    parts.append(ellipse(HEAD[0] - HEAD_RX + 2, HEAD[1] + 10, 16, 24, p["skin"]))
    parts.append(ellipse(HEAD[0] + HEAD_RX - 2, HEAD[1] + 10, 16, 24, p["skin"]))
    parts.append(ellipse(HEAD[0], HEAD[1], HEAD_RX, HEAD_RY, p["skin"] if not hooded else "#3B3150"))
    parts.append(features(p, 92 if hooded else face, HEAD[0], HEAD[1]))
    parts.append(hood(True) if hooded else hair_front(p))
    parts.append(hat(p))
    if hooded:
        parts.append(path("M170 460 Q320 520 470 460 L500 1240 L140 1240 Z", "#4B3F5C"))
    return "".join(parts)


def body_svg(c, n):
    own = [k for k in PEOPLE[c]["outfits"] if k][:1]
    if c == 6:
        inner = figure(6, 0, "down", hooded=(n == 0)) if n != 2 else figure(6, 0, "chest")
    else:
        inner = {0: figure(c, 0, "down"), 1: figure(c, 0, "chest"), 2: figure(c, own[0] if own else 0, "chest")}[n]
    return svg(640, 1240, inner)


def lobby_svg(c, costume, gesture):
    arms = {"": "down", "_wave": "wave", "_shy": "shy"}[gesture]
    return svg(720, 1200, '<g transform="translate(40 0)">%s</g>' % figure(c, costume, arms))


def title_svg(c):
    own = [k for k in PEOPLE[c]["outfits"] if k][0]
    return svg(320, 900, '<g transform="translate(-40 0) scale(0.62)">%s</g>' % figure(c, own, "wave", face=1))


def chip_svg(c, size=112, bg="#FFF8EC"):
    inner = ""
    if c in PEOPLE or c == 9:
        who = 6 if c == 9 else c
        inner = '<g transform="translate(%g %g) scale(%g)">%s</g>' % (
            size / 2 - 320 * 0.36, size / 2 - 262 * 0.36 + 6, 0.36,
            figure(who, 0, "down", face=1, hooded=(c == 6)))
    elif c == 7:
        inner = (circle(56, 40, 30, "#D9D9D9") + ellipse(56, 66, 32, 34, "#F5D6C0") + circle(44, 62, 4, "#3B2A2A") +
                 circle(68, 62, 4, "#3B2A2A") + path("M46 78 Q56 86 66 78", stroke="#8C3B3B", width=3) +
                 circle(56, 20, 14, "#D9D9D9"))
    elif c == 8:
        inner = (ellipse(56, 64, 32, 34, "#FCE1CF") + path("M24 56 Q30 22 56 22 Q84 22 88 56 Q70 40 56 46 Q40 40 24 56 Z", "#3D2B1F") +
                 circle(44, 66, 4, "#3B2A2A") + circle(68, 66, 4, "#3B2A2A") + path("M44 80 Q56 92 68 80", stroke="#8C3B3B", width=3))
    clip = '<clipPath id="round"><circle cx="%g" cy="%g" r="%g"/></clipPath>' % (size / 2, size / 2, size / 2 - 4)
    return svg(size, size, circle(size / 2, size / 2, size / 2 - 2, "#F28482") +
               '<g clip-path="url(#round)">%s%s</g>' % (circle(size / 2, size / 2, size / 2, bg), inner), clip)


def generate():
    for c, p in PEOPLE.items():
        base = "bundles/character/Textures/Character/Char_%d/" % c
        bodies = [0, 1, 2]
        for n in bodies:
            save(base + "body_%d.svg" % n, body_svg(c, n))
        faces = FACES + ([92] if c == 6 else [])
        for f in faces:
            save(base + "face_%d.svg" % f, face_svg(p, f))
        for k in (1, 2):
            save(base + "eyes_%d.svg" % k, eyes_svg(p, k))
            save(base + "mouth_%d.svg" % k, mouth_svg(p, k))
        save(base + "_layout.json", json.dumps({"face": {"x": 0, "y": -250}, "eyes": {"x": 0, "y": -262},
                                                 "mouth": {"x": 0, "y": -312}}) + "\n")
    for c in range(1, 6):
        for costume in [0] + [k for k in PEOPLE[c]["outfits"] if k]:
            for g in ("", "_wave", "_shy"):
                save("bundles/lobbycharacter/Textures/LobbyCharacter/%d/%d%s.svg" % (c, costume, g),
                     lobby_svg(c, costume, g))
    for c in range(2, 6):
        save("bundles/titlecharacter/Textures/TitleCharacter/%d.svg" % c, title_svg(c))
    for c in range(1, 10):
        save("bundles/atlas/Atlas/FaceChip.atlas/%d.svg" % c, chip_svg(c))
