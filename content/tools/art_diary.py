"""The diary's sprites: a tab per character of the character table (a face chip, no words, so one atlas
serves both languages), and the profile, ending and date pictures of the characters the interface atlas
leaves without them."""

from art_common import P, circle, rect, svg, text
from art_people import chip_svg
from art_ui import sprite

CHARACTERS = range(1, 7)


def tab(ch, on):
    face = chip_svg(ch, 64, P["cream"] if on else "#E4E9EE")
    plate = rect(0, 0, 150, 80, P["coral"] if on else "#C9D6DF", 18)
    rim = rect(3, 3, 144, 74, "none", 16, 'stroke="%s" stroke-width="4"' % (P["gold"] if on else "#AEBBC6"))
    return svg(150, 80, plate + rim + '<g transform="translate(43 8)">%s</g>' % face)


def closed(w, h, r):
    # A picture not open yet: the grey card with a question mark of the other characters' pictures.
    return svg(w, h, rect(0, 0, w, h, "#9A9A9A", r) + circle(w / 2, h / 2 - 20, min(w, h) * 0.2, "#B8B8B8") +
               text(w / 2, h / 2 + 4, "?", min(w, h) * 0.24, "#EEEEEE"))


def portrait(ch, w, h, bg, r):
    size = min(w, h) * 0.8
    return svg(w, h, rect(0, 0, w, h, bg, r) +
               '<g transform="translate(%g %g)">%s</g>' % ((w - size) / 2, (h - size) / 2, chip_svg(ch, int(size), bg)))


# The ending gallery's banners: the ending's character (or a star for the normal and the hidden ending) on
# its colour, no words, so that one atlas serves both languages.
ENDING_BANNERS = (("EP_ENDING_NORMAL", P["sea"], 1), ("EP_ENDING_C2", P["navy"], 2), ("EP_ENDING_C3", P["mustard"], 3),
                  ("EP_ENDING_C4", P["sage"], 4), ("EP_ENDING_C5", "#2E6F95", 5), ("EP_ENDING_HIDDEN", P["plum"], 6))


def banner(color, ch, dim=False):
    body = rect(0, 0, 600, 160, color, 24) + rect(8, 8, 584, 144, "none", 18, 'stroke="%s" stroke-width="4" opacity="0.7"' % P["gold"])
    body += "".join(circle(60 + 70 * k, 40 + 80 * (k % 2), 4, P["cream"], 'opacity="0.5"') for k in range(8))
    body += '<g transform="translate(436 16)">%s</g>' % chip_svg(ch, 128, P["cream"])
    if dim:
        body += rect(0, 0, 600, 160, "#000000", 24, 'opacity="0.45"') + text(500, 102, "?", 60, "#DDDDDD")
    return svg(600, 160, body)


def generate():
    for name, color, ch in ENDING_BANNERS:
        if name == "EP_ENDING_NORMAL":
            sprite("Episode", name, banner(color, ch))
            continue
        sprite("Episode", name + "_ON", banner(color, ch))
        sprite("Episode", name + "_OFF", banner(color, ch, True))
    for ch in CHARACTERS:
        for on in (True, False):
            sprite("Common32", "DIARY_TAB_%02d_%s" % (ch, "ON" if on else "OFF"), tab(ch, on))
    for ch in (1, 6):
        sprite("Diary", "DIARY_PROFILE_%d" % ch, chip_svg(ch, 200, P["skyhi"]))
        sprite("Diary", "DIARY_%d_OPEN" % ch, portrait(ch, 300, 420, P["rose"], 20))
        sprite("Diary", "DIARY_%d_CLOSE" % ch, closed(300, 420, 20))
        for night in (1, 2):
            sprite("Diary", "DIARY_NIGHT%d_%d_OPEN" % (night, ch), portrait(ch, 300, 200, "#2A3D66", 18))
            sprite("Diary", "DIARY_NIGHT%d_%d_CLOSE" % (night, ch), closed(300, 200, 18))
