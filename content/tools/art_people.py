"""Characters: story bodies, faces, eye and mouth frames, lobby and title pictures, face chips.

Every body is 640 x 1240 with the head centred at (320, 250). A face picture is 256 x 256 and covers the
head below the fringe; the game paints it into the body with its centre at offset (0, -250) from the top
centre of the body. Eye frames (200 x 70) sit at offset (0, -262), mouth frames (90 x 50) at (0, -312).
The eye frames are lids over the open eyes of the face: eyes_1 half shut, eyes_2 shut.

Bodies are numbered 10 * outfit + pose: pose 0 calm (arms down), 1 cheerful (hand on hip, hand raised),
2 worried (hands to the chest). Outfit 0 is the everyday one; outfit 1 is the postmaster's festival hanbok
and the Sender without the hood. The drawing rules are in docs/style-people.md.
"""

import json

from art_common import circle, ellipse, path, rect, save, svg
from figure_kit import (Defs, along, button, cuff, hand, light, limb, line, mix, seam, shade, shaded, sheen, skin_shade,
                        strands)

HEAD = (320, 250)
HEAD_RX, HEAD_RY = 100, 112
FRINGE_Y = 200  # body y above which the fringe may hang; faces cover the head below it
INK = "#3B2A2A"

PEOPLE = {
    1: dict(skin="#FBE3D2", hair="#6B4226", eye="#5B3A29", style="long", blush="#F4A6A0"),
    2: dict(skin="#F5D6C0", hair="#22223B", eye="#4A4E69", style="short", blush="#EBA59C"),
    3: dict(skin="#FCE1CF", hair="#C8793D", eye="#7F5539", style="fluffy", blush="#F4A6A0"),
    4: dict(skin="#F8DCC8", hair="#1B1B1E", eye="#3D405B", style="neat", blush="#E8A49C", glasses=True),
    5: dict(skin="#E2B48F", hair="#4A2C1D", eye="#3B2418", style="spiky", blush="#D98B7B", hat=True),
    6: dict(skin="#F2D7C4", hair="#8E8D8A", eye="#5E548E", style="bun", blush="#E3A49A"),
}

# Costumes: cut (dress, shirt over trousers, long coat, hanbok jacket over a high skirt, cloak), colours of the
# top, the lower part, the shirt at the neck and the trim, the collar and the extra details.
COSTUMES = {
    (1, 0): dict(cut="dress", top="#274C77", bottom="#274C77", under="#FFF8EC", trim="#E9C46A", sleeve="#FFF8EC",
                 cuffs="#274C77", collar="shirt", extras=["pinafore", "satchel", "badge"]),
    (1, 501): dict(cut="hanbok", top="#F28482", bottom="#1D3557", under="#FFF8EC", trim="#B5485D", sleeve="#F28482",
                   cuffs="#F6BD60", collar="hanbok", extras=["ribbon", "skirt_pattern"]),
    (1, 502): dict(cut="coat", top="#F6BD60", bottom="#F6BD60", under="#FFF8EC", trim="#E0A84C", sleeve="#F6BD60",
                   cuffs="#E0A84C", collar="coat", extras=["toggles", "pockets", "raincoat_hood", "band"]),
    (2, 0): dict(cut="shirt", top="#274C77", bottom="#3D405B", under="#F1FAEE", trim="#F1FAEE", sleeve="#274C77",
                 cuffs="#1D3557", collar="round", extras=["stripes", "rib"]),
    (2, 521): dict(cut="coat", top="#3A5A40", bottom="#344E41", under="#DAD7CD", trim="#DAD7CD", sleeve="#3A5A40",
                   cuffs="#344E41", collar="lapel", extras=["double_buttons", "belt", "pockets"]),
    (3, 0): dict(cut="shirt", top="#9ED8C6", bottom="#8D6A50", under="#F1FAEE", trim="#F28482", sleeve="#9ED8C6",
                 cuffs="#F1FAEE", collar="shirt", extras=["neckerchief", "placket", "rib"]),
    (3, 531): dict(cut="shirt", top="#F1FAEE", bottom="#6B5040", under="#F1FAEE", trim="#B08968", sleeve="#F1FAEE",
                   cuffs="#E4E9E2", collar="mandarin", extras=["double_buttons", "apron", "flour"]),
    (4, 0): dict(cut="shirt", top="#84A59D", bottom="#5E4A3A", under="#F1FAEE", trim="#1D3557", sleeve="#84A59D",
                 cuffs="#F1FAEE", collar="shirt", extras=["vest", "tie"]),
    (4, 541): dict(cut="shirt", top="#B56576", bottom="#6D597A", under="#FFF8EC", trim="#FFF8EC", sleeve="#B56576",
                   cuffs="#9B5064", collar="cardigan", extras=["cardigan", "deep_pockets", "rib"]),
    (5, 0): dict(cut="shirt", top="#F1FAEE", bottom="#1D3557", under="#F1FAEE", trim="#2E6F95", sleeve="#F1FAEE",
                 cuffs="#2E6F95", collar="sailor", extras=["placket"]),
    (5, 551): dict(cut="coat", top="#1D3557", bottom="#14213D", under="#F1FAEE", trim="#E9C46A", sleeve="#1D3557",
                   cuffs="#E9C46A", collar="lapel", extras=["double_buttons", "epaulettes", "gold_cuffs"]),
    (6, 0): dict(cut="cloak", top="#4B3F5C", bottom="#4B3F5C", under="#3B3150", trim="#CDB4DB", sleeve="#4B3F5C",
                 cuffs="#4B3F5C", collar="none", extras=["brooch"]),
    (6, 1): dict(cut="dress", top="#6D597A", bottom="#6D597A", under="#F1FAEE", trim="#CDB4DB", sleeve="#6D597A",
                 cuffs="#CDB4DB", collar="shawl", extras=["shawl", "brooch"]),
}
STORY_OUTFITS = {1: [0, 501], 6: [0, 1]}  # outfit number 0, 1 of the bodies; the others wear outfit 0 only
FACES = [0, 1, 2, 3, 4, 5, 90, 91]

# Poses: (left arm shoulder-elbow-wrist, left hand x y angle, right arm, right hand); left is the viewer's left.
POSES = {
    "down": ([(206, 452), (180, 680), (190, 884)], (190, 912, 6), [(434, 452), (460, 680), (450, 884)], (450, 912, -6)),
    "wave": ([(206, 452), (126, 636), (200, 768)], (206, 784, -40), [(434, 452), (512, 640), (540, 454)],
             (544, 426, 170)),
    "chest": ([(206, 452), (188, 700), (298, 604)], (304, 596, -128), [(434, 452), (452, 700), (342, 604)],
              (336, 592, 128)),
    "shy": ([(206, 452), (210, 700), (298, 782)], (302, 790, -58), [(434, 452), (430, 700), (342, 782)],
            (338, 790, 58)),
}
POSE_OF_BODY = {0: "down", 1: "wave", 2: "chest"}

TORSO = "M204 428 Q320 394 436 428 Q470 470 460 620 Q452 720 458 806 L182 806 Q188 720 180 620 Q170 470 204 428 Z"
COAT = "M204 428 Q320 394 436 428 Q470 470 460 620 Q454 800 474 1240 L166 1240 Q186 800 180 620 Q170 470 204 428 Z"
SKIRT = "M192 770 L448 770 Q496 1000 520 1240 L120 1240 Q144 1000 192 770 Z"
TROUSERS = "M194 790 L446 790 L454 1240 L332 1240 L322 880 L318 880 L308 1240 L186 1240 Z"
JEOGORI = "M204 428 Q320 394 436 428 Q466 480 456 584 Q320 606 184 584 Q174 480 204 428 Z"
CHIMA = "M214 560 Q320 540 426 560 Q520 900 548 1240 L92 1240 Q120 900 214 560 Z"
CLOAK = "M196 300 Q320 250 444 300 Q480 480 500 800 Q520 1000 530 1240 L110 1240 Q120 1000 140 800 Q160 480 196 300 Z"

_SEQ = [0]


def _defs(key):
    _SEQ[0] += 1
    return Defs("%s%d" % (key, _SEQ[0]))


# --- head and face ------------------------------------------------------------------------------------------
def head_skin(dx, p, cx, cy):
    """The skin of the head: base tone, a shadow on the right cheek and chin, a soft shadow under the fringe."""
    skin = p["skin"]
    d = "M%g %g a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0 Z" % (cx - HEAD_RX, cy, HEAD_RX, HEAD_RY, HEAD_RX * 2, HEAD_RX,
                                                         HEAD_RY, -HEAD_RX * 2)
    clip = dx.clip('<path d="%s"/>' % d)
    # under the fringe, continuous across row 200 where the face picture starts
    fringe = dx.lin([(0, skin_shade(skin, 0.35), 0.5), (0.6, skin_shade(skin, 0.35), 0.45),
                     (1, skin_shade(skin, 0.35), 0)])
    return ('<g %s>%s%s%s%s</g>' % (
        clip, path(d, skin_shade(skin)), ellipse(cx - 12, cy - 6, HEAD_RX, HEAD_RY, skin),
        rect(cx - HEAD_RX, cy - HEAD_RY, HEAD_RX * 2, HEAD_RY - 10, fringe),
        ellipse(cx - 40, cy + 40, 30, 18, light(skin, 0.5), 'opacity="0.5" ' + dx.blur(8))) +
        path(d, stroke=line(skin), width=4))


def _eye(dx, p, cx, face):
    ry = 21 if face == 4 else 18
    iris = dx.lin([(0, shade(p["eye"], 0.45)), (0.55, p["eye"]), (1, light(p["eye"], 0.35))])
    return (ellipse(cx, 140, 15, ry, "#FFFFFF", 'stroke="%s" stroke-width="1.5"' % skin_shade(p["skin"], 0.4)) +
            ellipse(cx, 143, 11, ry - 3, iris) + ellipse(cx, 144, 5, 7, shade(p["eye"], 0.6)) +
            circle(cx + 4, 136, 4, "#FFFFFF") + circle(cx - 4, 151, 2, "#FFFFFF", 'opacity="0.8"') +
            path("M%g %g Q%g %g %g %g" % (cx - 18, 140 - ry + 6, cx, 140 - ry - 6, cx + 18, 140 - ry + 6),
                 stroke=INK, width=5) +
            path("M%g %g l%g -6" % (cx + 17 * (1 if cx > 128 else -1), 140 - ry + 5, 6 * (1 if cx > 128 else -1)),
                 stroke=INK, width=3.5) +
            path("M%g %g Q%g %g %g %g" % (cx - 10, 140 + ry + 1, cx, 140 + ry + 4, cx + 10, 140 + ry + 1),
                 stroke=skin_shade(p["skin"], 0.5), width=2))


MOUTHS = {
    0: "M116 190 Q128 196 140 190",
    1: "M110 186 Q128 208 146 186 Q128 194 110 186 Z",
    2: "M114 197 Q128 185 142 197",
    3: "M114 194 Q128 189 142 191",
    5: "M116 188 Q128 199 140 188",
    90: "M108 184 Q128 210 148 184 Q128 194 108 184 Z",
    91: "M112 196 Q120 188 128 194 Q136 200 144 192",
}
BROWS = {0: (0, 0), 1: (-3, -3), 2: (6, -6), 3: (-7, 7), 4: (-8, -8), 5: (-2, -2), 90: (-3, -3), 91: (6, -6)}


def features(dx, p, face):
    """Eyes, brows, mouth and cheeks in face coordinates (face centre at 128, 128)."""
    out = []
    if face == 92:
        out.append(ellipse(128, 150, 100, 90, "#3B3150", 'opacity="0.92"'))
        out.append(ellipse(92, 140, 10, 4, "#CDB4DB") + ellipse(164, 140, 10, 4, "#CDB4DB"))
        out.append(ellipse(92, 140, 18, 9, "#CDB4DB", 'opacity="0.35" ' + dx.blur(4)))
        out.append(ellipse(164, 140, 18, 9, "#CDB4DB", 'opacity="0.35" ' + dx.blur(4)))
        return "".join(out)
    blush = 0.4 if face not in (5, 90) else 0.8
    for x in (70, 186):
        out.append(ellipse(x, 178, 20, 10, p["blush"], 'opacity="%g" %s' % (blush, dx.blur(3))))
        if face in (5, 90):
            out.append(path("M%g 172 l-5 10 M%g 172 l-5 10 M%g 172 l-5 10" % (x - 8, x + 1, x + 10),
                            stroke=mix(p["blush"], "#B5485D", 0.4), width=2.5))
    a, b = BROWS[face]
    for side in (-1, 1):
        x0, x1 = 128 + side * 20, 128 + side * 56
        out.append(path("M%g %g Q%g %g %g %g" % (x0, 102 + a, (x0 + x1) / 2, 98 + (a + b) / 2, x1, 102 + b),
                        stroke=shade(p["hair"], 0.1), width=6))
    for side in (-1, 1):
        cx = 128 + side * 38
        if face in (90, 91):
            d = "M%g 142 Q%g %g %g 142" % (cx - 17, cx, 128 if face == 90 else 151, cx + 17)
            out.append(path(d, stroke=INK, width=5))
            if face == 91:
                out.append(path("M%g 150 q-6 18 0 26 q6 -8 0 -26" % (cx + side * 6), fill="#8ECAE6",
                                stroke="#5E9FBF", width=1.5))
        else:
            out.append(_eye(dx, p, cx, face))
    out.append(path("M126 156 Q124 166 130 166", stroke=skin_shade(p["skin"], 0.55), width=3))
    if face == 4:
        out.append(ellipse(128, 194, 10, 13, "#8C3B3B") + ellipse(128, 201, 6, 4, "#E07A7A"))
    else:
        d = MOUTHS[face]
        filled = d.endswith("Z")
        out.append(path(d, fill="#B5485D" if filled else "none", stroke="#8C3B3B", width=4))
        if filled:
            out.append(path("M116 189 Q128 194 140 189", stroke="#FFFFFF", width=3, extra='opacity="0.8"'))
    if p.get("glasses"):
        for side in (-1, 1):
            out.append(circle(128 + side * 38, 140, 28, "#FFFFFF", 'opacity="0.12"'))
            out.append(circle(128 + side * 38, 140, 28, "none", 'stroke="#5C4033" stroke-width="5"'))
            out.append(path("M%g 124 l10 -6" % (128 + side * 38 - 14), stroke="#FFFFFF", width=3,
                            extra='opacity="0.7"'))
        out.append(path("M112 136 Q128 128 144 136", stroke="#5C4033", width=5))
    return "".join(out)


def face_svg(c, p, face):
    dx = Defs("c%df%d" % (c, face))
    clip = dx.clip('<rect x="0" y="%d" width="256" height="256"/>' % (128 - (HEAD[1] - FRINGE_Y)))
    if face == 92:
        skin = ellipse(128, 128, HEAD_RX, HEAD_RY, "#3B3150")
    else:
        skin = head_skin(dx, p, 128, 128)
    body = '<g %s>%s</g>' % (clip, skin) + features(dx, p, face)
    return svg(256, 256, body, "".join(dx.items))


def eyes_svg(p, frame):
    """Lids over the open eyes: frame 1 half shut (lash across the middle), frame 2 shut (a downward arc); the
    stage shows none between blinks."""
    out = []
    skin = p["skin"]
    for side in (-1, 1):
        cx = 100 + side * 38
        if frame == 1:
            out.append(path("M%g 38 Q%g 2 %g 2 Q%g 2 %g 38 Q%g 31 %g 38 Z" % (cx - 23, cx - 23, cx, cx + 23, cx + 23,
                                                                             cx, cx - 23), skin))
            out.append(path("M%g 38 Q%g 31 %g 38" % (cx - 19, cx, cx + 19), stroke=INK, width=5))
            out.append(path("M%g 30 Q%g 24 %g 30" % (cx - 14, cx, cx + 14), stroke=skin_shade(skin, 0.45), width=2))
        else:
            out.append(ellipse(cx, 34, 24, 27, skin))
            out.append(path("M%g 38 Q%g 48 %g 38" % (cx - 18, cx, cx + 18), stroke=INK, width=5))
            out.append(path("M%g 43 l-3 6 M%g 45 l0 6 M%g 43 l3 6" % (cx - 9, cx, cx + 9), stroke=INK, width=2.5))
    if p.get("glasses"):  # the lids would cut the rims: the frames carry the glasses too
        for side in (-1, 1):
            out.append(circle(100 + side * 38, 35, 28, "none", 'stroke="#5C4033" stroke-width="5"'))
        out.append(path("M84 31 Q100 23 116 31", stroke="#5C4033", width=5))
    return svg(200, 70, "".join(out))


def mouth_svg(p, frame):
    """The speaker's mouth on a patch of skin over the face's own: frame 1 nearly shut, frame 2 open. The patch
    fades out towards its rim, so no edge shows over the face's shading and blush."""
    fade = ('<radialGradient id="patch" cx="0.5" cy="0.5" r="0.5"><stop offset="0.55" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (p["skin"], p["skin"]))
    bg = ellipse(45, 24, 40, 22, "url(#patch)")
    if frame == 1:
        m = ellipse(45, 24, 11, 7, "#8C3B3B") + ellipse(45, 27, 6, 3, "#E07A7A")
    else:
        m = (ellipse(45, 25, 14, 12, "#8C3B3B", 'stroke="#6E2E2E" stroke-width="2"') + ellipse(45, 32, 9, 4, "#E07A7A")
             + path("M35 17 Q45 15 55 17", stroke="#FFFFFF", width=3))
    return svg(90, 50, bg + m, fade)


# --- hair ---------------------------------------------------------------------------------------------------
def hair_back(dx, p, outfit):
    c, s = p["hair"], p["style"]
    dark = shade(c, 0.3)
    if s == "long":
        d = "M206 232 Q196 118 320 114 Q444 118 434 232 Q452 460 478 690 Q400 730 320 716 Q240 730 162 690 Q188 460 206 232 Z"
        return shaded(dx, d, c, dark, shift=(-24, -10), hi_at=(250, 300, 40, 120)) + strands([
            "M216 330 Q206 500 188 660", "M238 380 Q232 540 222 690", "M424 330 Q436 500 452 660",
            "M404 380 Q412 560 420 696"], dark, 3)
    if s == "bun":
        d = "M214 244 Q208 130 320 126 Q432 130 426 244 L432 330 L208 330 Z"
        return (shaded(dx, "M266 120 a54 50 0 1 1 108 0 a54 50 0 1 1 -108 0 Z", c, dark, hi_at=(300, 96, 24, 14)) +
                strands(["M276 110 Q320 80 364 112", "M282 132 Q320 150 360 130"], dark, 3) + shaded(dx, d, c, dark))
    return shaded(dx, "M212 250 Q205 124 320 120 Q435 124 428 250 L428 304 L212 304 Z", c, dark, hi=False)


def hair_front(dx, p):
    c, s = p["hair"], p["style"]
    dark, hi = shade(c, 0.3), light(c, 0.5)
    if s == "long":
        d = "M212 236 Q216 124 320 122 Q424 124 430 236 Q398 170 348 190 Q330 158 300 196 Q262 168 212 236 Z"
        lines = ["M300 130 Q286 160 298 194", "M346 130 Q356 160 346 188", "M250 150 Q232 180 224 222",
                 "M392 150 Q410 180 420 224"]
        return (shaded(dx, d, c, dark, shift=(-14, -8)) + strands(lines, dark) +
                sheen(320, 200, 86, 62, hi, 205, 300, 9, 0.55))
    if s == "short":
        d = ("M210 240 Q212 120 320 118 Q430 120 432 240 Q410 180 380 196 Q356 158 320 190 Q282 156 256 196 "
             "Q232 182 210 240 Z")
        lines = ["M256 140 Q246 170 256 194", "M320 130 Q316 160 320 188", "M382 140 Q392 170 380 194",
                 "M226 180 Q218 210 214 232"]
        return shaded(dx, d, c, dark, shift=(-12, -8)) + strands(lines, light(c, 0.25)) + sheen(
            320, 196, 90, 64, light(c, 0.4), 210, 290, 8, 0.5)
    if s == "fluffy":
        out = ""
        for i, x in enumerate(range(222, 430, 34)):
            y = 170 + (i % 2) * 10
            out += shaded(dx, "M%g %g a34 34 0 1 1 68 0 a34 34 0 1 1 -68 0 Z" % (x - 34, y), c, dark, shift=(-10, -8),
                          hi_at=(x - 10, y - 14, 12, 8))
        d = "M214 232 Q230 150 320 140 Q410 150 428 232 Q380 190 320 196 Q262 190 214 232 Z"
        return out + shaded(dx, d, c, dark, shift=(-10, -6), hi=False) + strands(
            ["M240 186 q10 -16 24 -8", "M300 176 q12 -14 26 -4", "M364 182 q12 -12 24 0"], dark, 3)
    if s == "neat":
        d = "M210 244 Q212 120 320 118 Q432 120 432 244 Q428 196 360 190 Q300 148 248 192 Q220 200 210 244 Z"
        return shaded(dx, d, c, mix(c, "#3A3F5C", 0.35), shift=(-12, -8)) + strands(
            ["M250 192 Q290 150 350 146", "M262 180 Q300 150 340 136", "M380 150 Q420 180 428 232"],
            light(c, 0.3), 3, 0.7) + sheen(320, 196, 92, 66, light(c, 0.45), 215, 280, 8, 0.5)
    if s == "spiky":
        d = ("M208 240 L220 150 L250 176 L262 120 L296 160 L320 104 L348 158 L380 116 L392 170 L424 146 "
             "L434 240 Q402 182 320 194 Q238 182 208 240 Z")
        return shaded(dx, d, c, dark, shift=(-12, -8)) + strands(
            ["M262 124 L270 176", "M320 108 L322 170", "M380 120 L370 176", "M222 156 L228 206"], light(c, 0.3))
    if s == "bun":
        d = "M214 234 Q220 130 320 128 Q420 130 426 234 Q380 176 320 186 Q260 176 214 234 Z"
        return shaded(dx, d, c, dark, shift=(-12, -8)) + strands(
            ["M320 132 Q290 150 262 190", "M320 132 Q350 150 380 184", "M292 140 Q260 160 236 206"], dark) + sheen(
            320, 200, 84, 60, light(c, 0.5), 215, 290, 8, 0.5)
    return ""


def cap(dx):
    navy = "#1D3557"
    return (shaded(dx, "M200 162 Q208 70 320 56 Q432 70 440 162 Z", navy, hi_at=(280, 100, 50, 20)) +
            shaded(dx, "M186 150 L454 150 Q460 166 454 180 L186 180 Q180 166 186 150 Z", "#14213D", hi=False) +
            path("M200 164 Q320 156 440 164", stroke="#E9C46A", width=4) +
            shaded(dx, "M290 98 L350 98 L356 130 L284 130 Z", "#E9C46A", hi=False) +
            path("M306 114 L334 114 M320 104 L320 124", stroke="#8D6A50", width=4))


def hood(dx, front=False):
    c = "#4B3F5C"
    if not front:
        return shaded(dx, "M190 292 Q178 108 320 94 Q462 108 450 292 L472 462 L168 462 Z", c, shift=(-26, -10),
                      hi_at=(260, 150, 50, 40))
    return shaded(dx, "M198 304 Q208 148 320 136 Q432 148 442 304 Q420 200 320 196 Q220 200 198 304 Z", "#5A4A6E",
                  shift=(-10, -8)) + strands(["M240 200 Q250 170 290 156", "M400 200 Q390 170 352 156"],
                                             shade("#5A4A6E", 0.4), 3)


# --- clothes ------------------------------------------------------------------------------------------------
def lower(dx, k):
    if k["cut"] == "shirt":
        d = TROUSERS
        return shaded(dx, d, k["bottom"], shift=(-20, 0), hi_at=(250, 900, 30, 120)) + strands(
            ["M320 800 L320 880", "M250 820 Q256 980 246 1200", "M396 820 Q392 980 402 1200"], shade(k["bottom"], 0.35),
            3, 0.6)
    if k["cut"] == "dress":
        return shaded(dx, SKIRT, k["bottom"], shift=(-24, 0), hi_at=(240, 960, 40, 160)) + strands(
            ["M250 800 Q236 1000 214 1230", "M320 800 L320 1230", "M392 800 Q410 1000 430 1230"],
            shade(k["bottom"], 0.35), 3, 0.6)
    if k["cut"] == "hanbok":
        out = shaded(dx, CHIMA, k["bottom"], shift=(-30, 0), hi_at=(230, 900, 50, 220))
        out += strands(["M270 600 Q230 900 190 1230", "M320 600 L320 1230", "M370 600 Q410 900 450 1230",
                        "M230 620 Q160 900 130 1230"], shade(k["bottom"], 0.4), 3, 0.6)
        return out
    return ""


def upper(dx, k, pose):
    cut = k["cut"]
    if cut == "coat":
        d = COAT
    elif cut == "hanbok":
        d = JEOGORI
    elif cut == "cloak":
        d = CLOAK
    else:
        d = TORSO
    top = k["top"]
    out = [shaded(dx, d, top, shift=(-22, -6), hi_at=(250, 520, 50, 80))]
    clip = dx.clip('<path d="%s"/>' % d)
    inside = []
    ex = k["extras"]
    if "stripes" in ex:
        for y in range(500, 800, 56):
            inside.append(rect(160, y, 320, 18, k["trim"], 'opacity="0.92"'))
            inside.append(rect(160, y + 18, 320, 4, shade(k["trim"], 0.3), 'opacity="0.6"'))
    if "pinafore" in ex:
        inside.append(shaded(dx, "M236 450 L404 450 L414 806 L226 806 Z", top, hi=False) +
                      seam("M244 460 L236 800 M396 460 L404 800", top))
    if "vest" in ex:
        v = "#8D6A50"
        inside.append(shaded(dx, "M196 440 L292 420 L320 560 L348 420 L444 440 L462 806 L178 806 Z", v, shift=(-16, -4),
                             hi_at=(240, 560, 30, 70)))
        inside.append("".join(button(334, y, "#E9C46A", 6) for y in (600, 660, 720)))
        inside.append(seam("M230 500 Q260 540 300 520 M410 500 Q380 540 340 520", v))
    if "cardigan" in ex:
        inside.append(path("M300 420 L326 806 L360 806 L340 420 Z", k["under"]))
        inside.append(path("M326 520 L326 806", stroke=shade(top, 0.3), width=3))
        inside.append("".join(button(340, y, "#FFF8EC", 7) for y in (560, 630, 700, 770)))
    if "toggles" in ex:
        for y in (520, 610, 700, 790):
            inside.append(rect(326, y - 6, 34, 12, "#8D6A50", 5, 'stroke="#5E3F2C" stroke-width="2"'))
            inside.append(path("M316 %g L366 %g" % (y, y), stroke="#5E3F2C", width=2))
        inside.append(path("M320 420 L322 1240", stroke=shade(top, 0.35), width=4))
    if "band" in ex:
        inside.append(rect(160, 880, 320, 20, "#F1FAEE", 'opacity="0.85"'))
    if "pockets" in ex:
        for x in (216, 364):
            inside.append(path("M%g 760 L%g 760 L%g 830" % (x, x + 64, x + 64), stroke=shade(top, 0.35), width=4))
            inside.append(rect(x - 4, 746, 72, 20, shade(top, 0.1), 4, 'stroke="%s" stroke-width="3"' % line(top)))
    if "deep_pockets" in ex:
        for x in (206, 356):
            inside.append(rect(x, 690, 80, 90, shade(top, 0.12), 8, 'stroke="%s" stroke-width="3"' % line(top)))
            inside.append(path("M%g 702 L%g 702" % (x + 6, x + 74), stroke=light(top, 0.3), width=4))
    if "double_buttons" in ex:
        bc = k["trim"] if k["trim"] != k["under"] else "#C9C5BA"
        for y in (540, 620, 700):
            inside.append(button(290, y, bc, 8) + button(350, y, bc, 8))
        inside.append(path("M320 430 L332 806", stroke=shade(top, 0.35), width=4))
    if "placket" in ex:
        inside.append(path("M322 470 L322 806", stroke=shade(top, 0.3), width=3))
        inside.append("".join(button(330, y, light(top, 0.2) if top != "#F1FAEE" else "#C9D6DF", 5)
                              for y in (520, 600, 680, 760)))
    if "belt" in ex:
        inside.append(rect(170, 760, 300, 26, shade(top, 0.3)) + rect(300, 756, 40, 34, "#C9A15B", 4,
                                                                       'stroke="#7A5A2C" stroke-width="3"'))
    if "rib" in ex and cut == "shirt":
        inside.append(rect(170, 780, 300, 26, shade(top, 0.18)) + "".join(
            path("M%g 782 L%g 804" % (x, x), stroke=shade(top, 0.35), width=2) for x in range(186, 460, 12)))
    # folds from the chest and at the waist, in the fabric's shadow tone
    inside.append(strands(["M250 560 Q240 640 246 720", "M404 540 Q420 620 410 700", "M286 720 Q300 760 292 800"],
                          shade(top, 0.3), 3, 0.55))
    out.append('<g %s>%s</g>' % (clip, "".join(inside)))
    out.append(collar(dx, k))
    if "apron" in ex:
        a = k["trim"]
        out.append(shaded(dx, "M244 520 L396 520 L420 1240 L220 1240 Z", a, shift=(-14, 0), hi_at=(280, 640, 30, 60)))
        out.append(path("M244 520 L282 430 M396 520 L358 430", stroke=a, width=8))
        out.append(rect(270, 690, 100, 60, shade(a, 0.12), 6, 'stroke="%s" stroke-width="3"' % line(a)))
        out.append(seam("M250 530 L390 530", a))
    if "flour" in ex:
        out.append("".join(ellipse(x, y, r, r * 0.8, "#FFFFFF", 'opacity="0.75"')
                              for x, y, r in ((280, 600, 10), (296, 612, 6), (372, 760, 9), (250, 720, 7))))
    if "satchel" in ex:
        out.append(path("M232 436 L430 760", stroke="#5E3F2C", width=26) + path("M232 436 L430 760", stroke="#8D6A50",
                                                                               width=18))
        out.append(seam("M236 436 L432 758", "#8D6A50"))
        out.append(shaded(dx, "M380 730 L500 730 Q510 780 500 840 L380 840 Q370 780 380 730 Z", "#8D6A50",
                          hi_at=(410, 760, 20, 14)))
        out.append(shaded(dx, "M376 726 L504 726 L498 782 Q440 800 382 782 Z", "#B08968", hi=False))
        out.append(path("M420 744 L460 744 L460 770 L420 770 Z M420 744 L440 758 L460 744", fill="#FFF8EC",
                        stroke="#8D6A50", width=2))
        out.append(circle(440, 786, 7, "#E9C46A", 'stroke="#8D6A50" stroke-width="2"'))
    if "badge" in ex:
        out.append(circle(262, 520, 15, "#E9C46A", 'stroke="%s" stroke-width="3"' % line("#E9C46A")) +
                   path("M252 515 L272 515 L272 527 L252 527 Z M252 515 L262 522 L272 515", fill="#FFF8EC",
                        stroke="#8D6A50", width=1.5))
    if "epaulettes" in ex:
        for x, s in ((212, 1), (428, -1)):
            out.append(shaded(dx, "M%g 424 L%g 436 L%g 462 L%g 452 Z" % (x - 14 * s, x + 50 * s, x + 48 * s, x - 20 * s),
                              "#E9C46A", hi=False))
            out.append(strands(["M%g 456 l0 16" % (x + i * s) for i in range(-12, 46, 9)], "#C9A15B", 3, 1))
    if "brooch" in ex:
        out.append(circle(320, 460 if cut == "cloak" else 470, 13, k["trim"], 'stroke="%s" stroke-width="3"' %
                          line(k["trim"])) + circle(316, 456 if cut == "cloak" else 466, 4, "#FFFFFF"))
    if "ribbon" in ex:
        r = k["trim"]
        out.append(shaded(dx, "M340 520 Q376 500 392 530 Q370 546 340 532 Z", r, hi=False))
        out.append(shaded(dx, "M336 526 Q330 640 312 760 L336 762 Q350 640 350 530 Z", r, hi=False))
        out.append(shaded(dx, "M346 528 Q372 620 384 720 L404 712 Q388 610 358 526 Z", r, hi=False))
        out.append(circle(344, 528, 11, shade(r, 0.2)))
    return "".join(out)


def collar(dx, k):
    kind, top, under, trim = k["collar"], k["top"], k["under"], k["trim"]
    if kind == "round":
        return path("M270 420 Q320 452 370 420", stroke=line(trim), width=20) + path("M270 420 Q320 452 370 420",
                                                                                   stroke=trim, width=14)
    if kind == "shirt":
        out = shaded(dx, "M292 402 L320 444 L266 470 L262 424 Z", under, hi=False, width=3)
        out += shaded(dx, "M348 402 L320 444 L374 470 L378 424 Z", under, hi=False, width=3)
        if "neckerchief" in k["extras"]:
            out += shaded(dx, "M298 440 L342 440 L332 520 L320 540 L308 520 Z", trim, hi=False)
            out += circle(320, 446, 10, shade(trim, 0.2))
        if "tie" in k["extras"]:
            out += shaded(dx, "M310 440 L330 440 L338 600 L320 624 L302 600 Z", trim, hi=False)
            out += path("M306 456 L334 456", stroke=light(trim, 0.3), width=3)
        return out
    if kind == "mandarin":
        return shaded(dx, "M276 404 Q320 424 364 404 L366 430 Q320 452 274 430 Z", under, hi=False, width=3)
    if kind == "sailor":
        out = shaded(dx, "M232 428 L284 412 L320 520 L356 412 L408 428 L420 520 L320 580 L220 520 Z", trim,
                     hi=False)
        out += path("M240 506 L320 560 L400 506", stroke="#F1FAEE", width=4)
        out += path("M286 414 L320 520 L354 414 Z", under)
        out += shaded(dx, "M304 530 L336 530 L348 600 L320 586 L292 600 Z", "#E63946", hi=False)
        return out
    if kind == "lapel":
        out = path("M292 410 L320 530 L348 410 Z", under)
        out += shaded(dx, "M292 410 L320 540 L276 500 L246 434 Z", shade(top, 0.12), hi=False, width=3)
        out += shaded(dx, "M348 410 L320 540 L364 500 L394 434 Z", shade(top, 0.12), hi=False, width=3)
        return out
    if kind == "coat":
        out = shaded(dx, "M272 404 Q320 430 368 404 L392 444 Q320 476 248 444 Z", shade(top, 0.08), hi=False)
        return out + path("M286 416 Q320 436 354 416", stroke=under, width=6)
    if kind == "cardigan":
        out = shaded(dx, "M290 404 L316 440 L278 462 L272 420 Z", under, hi=False, width=3)
        out += shaded(dx, "M350 404 L324 440 L362 462 L368 420 Z", under, hi=False, width=3)
        out += path("M288 412 L328 806", stroke=light(top, 0.2), width=10) + path("M352 412 L340 806",
                                                                                  stroke=shade(top, 0.15), width=10)
        return out
    if kind == "hanbok":
        out = path("M348 408 L316 470", stroke=line(under), width=22) + path("M348 408 L316 470", stroke=under,
                                                                           width=16)
        out += path("M290 406 L356 530", stroke=line(top), width=26) + path("M290 406 L356 530", stroke=shade(top, 0.1),
                                                                          width=20)
        out += path("M292 408 L352 522", stroke=under, width=9)
        return out
    if kind == "shawl":
        c = trim
        return shaded(dx, "M196 440 Q320 400 444 440 Q470 520 420 580 Q320 640 220 580 Q170 520 196 440 Z", c,
                      shift=(-16, -8), hi_at=(250, 480, 40, 24)) + strands(
            ["M230 480 Q280 560 320 590", "M410 480 Q360 560 320 590"], shade(c, 0.3), 3)
    return ""


def arm(dx, k, p, pts, hnd):
    out = [limb(pts, k["sleeve"], 62), cuff(pts, k["cuffs"], 62)]
    if "gold_cuffs" in k["extras"]:
        d = "M%g %g L%g %g" % (along(pts, 0.79) + along(pts, 0.81))
        out.append('<path d="%s" fill="none" stroke="#E9C46A" stroke-width="58" stroke-linecap="butt"/>' % d)
    x, y, ang = hnd
    out.append(hand(x, y, p["skin"], ang))
    return "".join(out)


def neck(dx, p):
    s = p["skin"]
    return (shaded(dx, "M292 330 L348 330 L350 436 Q320 446 290 436 Z", s, skin_shade(s), shift=(-10, 0), hi=False,
                   width=3) + ellipse(320, 352, 44, 22, skin_shade(s, 0.35), 'opacity="0.7"'))


def figure(c, outfit=0, arms="down", face=0, hooded=False):
    """One standing figure in body coordinates (640 x 1240, head at 320, 250), as a fragment with its defs."""
    p = PEOPLE[c]
    if c == 6:
        k = COSTUMES[(6, 0 if hooded else 1)]
    else:
        k = COSTUMES.get((c, outfit), COSTUMES[(c, 0)])
    dx = _defs("f%d" % c)
    left, lh, right, rh = POSES[arms]
    parts = []
    if hooded:
        parts.append(hood(dx))
    else:
        if "raincoat_hood" in k["extras"]:
            parts.append(shaded(dx, "M226 400 Q320 340 414 400 Q420 450 320 452 Q220 450 226 400 Z", k["top"],
                                hi=False))
        parts.append(hair_back(dx, p, outfit))
    parts.append(lower(dx, k))
    parts.append(neck(dx, p))
    if arms == "wave":
        parts.append(arm(dx, k, p, right, rh))
    parts.append(upper(dx, k, arms))
    parts.append(arm(dx, k, p, left, lh))
    if arms != "wave":
        parts.append(arm(dx, k, p, right, rh))
    skin = p["skin"]
    for x in (HEAD[0] - HEAD_RX + 2, HEAD[0] + HEAD_RX - 2):
        parts.append(ellipse(x, HEAD[1] + 10, 16, 24, skin if x < 320 else skin_shade(skin),
                             'stroke="%s" stroke-width="3"' % line(skin)))
    if hooded:
        parts.append(ellipse(HEAD[0], HEAD[1], HEAD_RX, HEAD_RY, "#3B3150"))
    else:
        parts.append(head_skin(dx, p, HEAD[0], HEAD[1]))
    parts.append('<g transform="translate(%g %g)">%s</g>' % (HEAD[0] - 128, HEAD[1] - 128,
                                                             features(dx, p, 92 if hooded else face)))
    parts.append(hood(dx, True) if hooded else hair_front(dx, p))
    if p.get("hat"):
        parts.append(cap(dx))
    return dx.wrap("".join(parts))


def body_svg(c, n):
    outfit_slot, pose = divmod(n, 10)
    arms = POSE_OF_BODY[pose]
    if c == 6:
        return svg(640, 1240, figure(6, 0, arms, hooded=(outfit_slot == 0)))
    outfit = STORY_OUTFITS.get(c, [0])[outfit_slot]
    return svg(640, 1240, figure(c, outfit, arms))


def body_numbers(c):
    return [slot * 10 + pose for slot in range(len(STORY_OUTFITS.get(c, [0]))) for pose in POSE_OF_BODY]


def lobby_svg(c, costume, gesture):
    arms = {"": "down", "_wave": "wave", "_shy": "shy"}[gesture]
    return svg(720, 1200, '<g transform="translate(40 0)">%s</g>' % figure(c, costume, arms))


def title_svg(c):
    own = [k for (ch, k) in COSTUMES if ch == c and k][0]
    return svg(320, 900, '<g transform="translate(-52 0) scale(0.62)">%s</g>' % figure(c, own, "wave", face=1))


def chip_svg(c, size=112, bg="#FFF8EC", ring_colour="#F28482", veil=None):
    """A round face chip; ring_colour draws its rim, veil (a colour) dims the face for an off state."""
    inner = ""
    if c in PEOPLE or c == 9:
        who = 6 if c == 9 else c
        inner = '<g transform="translate(%g %g) scale(%g)">%s</g>' % (
            size / 2 - 320 * 0.36 * size / 112, size / 2 - 262 * 0.36 * size / 112 + 6 * size / 112,
            0.36 * size / 112, figure(who, 0, "down", face=1, hooded=(c == 6)))
    elif c == 7:
        hair, skin = "#D9D9D9", "#F5D6C0"
        g = ("M22 66 Q20 24 56 22 Q92 24 90 66 Q76 44 56 48 Q36 44 22 66 Z")
        inner = (circle(56, 20, 14, hair, 'stroke="#A8A8A8" stroke-width="2"') +
                 ellipse(56, 66, 32, 34, skin_shade(skin), 'stroke="%s" stroke-width="2"' % line(skin)) +
                 ellipse(52, 63, 28, 31, skin) + path(g, hair, "#A8A8A8", 2) +
                 path("M40 62 Q44 58 48 62 M64 62 Q68 58 72 62", stroke=INK, width=3) +
                 path("M46 80 Q56 88 66 80", stroke="#8C3B3B", width=3) +
                 ellipse(40, 74, 6, 3, "#F4A6A0", 'opacity="0.6"') + ellipse(72, 74, 6, 3, "#F4A6A0", 'opacity="0.6"'))
        inner = '<g transform="scale(%g)">%s</g>' % (size / 112, inner)
    elif c == 8:
        skin, hair = "#FCE1CF", "#3D2B1F"
        inner = (ellipse(56, 64, 32, 34, skin_shade(skin), 'stroke="%s" stroke-width="2"' % line(skin)) +
                 ellipse(52, 61, 28, 31, skin) +
                 path("M24 56 Q30 22 56 22 Q84 22 88 56 Q70 40 56 46 Q40 40 24 56 Z", hair, shade(hair, 0.3), 2) +
                 circle(44, 66, 4.5, INK) + circle(68, 66, 4.5, INK) + circle(45.5, 64.5, 1.5, "#FFFFFF") +
                 circle(69.5, 64.5, 1.5, "#FFFFFF") + path("M44 80 Q56 92 68 80", stroke="#8C3B3B", width=3))
        inner = '<g transform="scale(%g)">%s</g>' % (size / 112, inner)
    dx = Defs("chip%d-%d" % (c, size))
    clip = dx.clip('<circle cx="%g" cy="%g" r="%g"/>' % (size / 2, size / 2, size / 2 - 4))
    ring = circle(size / 2, size / 2, size / 2 - 2, ring_colour)
    back = circle(size / 2, size / 2, size / 2, bg) + ellipse(size * 0.5, size * 0.95, size * 0.45, size * 0.3,
                                                              shade(bg, 0.12), 'opacity="0.6"')
    cover = circle(size / 2, size / 2, size / 2, veil, 'opacity="0.45"') if veil else ""
    return svg(size, size, ring + '<g %s>%s%s%s</g>' % (clip, back, inner, cover) +
               circle(size / 2, size / 2, size / 2 - 4, "none", 'stroke="%s" stroke-width="2"' % light(ring_colour, 0.4)),
               "".join(dx.items))


def generate():
    for c, p in PEOPLE.items():
        base = "bundles/character/Textures/Character/Char_%d/" % c
        for n in body_numbers(c):
            save(base + "body_%d.svg" % n, body_svg(c, n))
        faces = FACES + ([92] if c == 6 else [])
        for f in faces:
            save(base + "face_%d.svg" % f, face_svg(c, p, f))
        for k in (1, 2):
            save(base + "eyes_%d.svg" % k, eyes_svg(p, k))
            save(base + "mouth_%d.svg" % k, mouth_svg(p, k))
        save(base + "_layout.json", json.dumps({"face": {"x": 0, "y": -250}, "eyes": {"x": 0, "y": -262},
                                                 "mouth": {"x": 0, "y": -312}}) + "\n")
    for c in range(1, 6):
        for costume in [0] + [k for (ch, k) in COSTUMES if ch == c and k]:
            for g in ("", "_wave", "_shy"):
                save("bundles/lobbycharacter/Textures/LobbyCharacter/%d/%d%s.svg" % (c, costume, g),
                     lobby_svg(c, costume, g))
    for c in range(2, 6):
        save("bundles/titlecharacter/Textures/TitleCharacter/%d.svg" % c, title_svg(c))
    for c in range(1, 10):
        save("bundles/atlas/Atlas/FaceChip.atlas/%d.svg" % c, chip_svg(c))
