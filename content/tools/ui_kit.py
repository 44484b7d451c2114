"""The interface style's drawing kit: its palette and the shapes every sprite of the atlases is made of.

docs/style.md describes the style; the colours here are the ones it lists. Every sprite is its own SVG file,
so gradient ids only need to be unique inside one sprite (`Ids` hands them out).
"""

from art_common import circle, path, rect, svg

# Surfaces
CREAM = "#FFF8EC"      # popups, cards, light plates
PAPER = "#F3E9D8"      # the cream's lower gradient stop, list cells
LINE = "#B08968"       # the wood rim of light surfaces
NAVY = "#1D3557"       # dark surfaces: bars, the text box, choices
NAVY_DEEP = "#14213D"  # the dark surfaces' lower stop
NAVY_RIM = "#A8DADC"   # the rim of dark surfaces (sea foam)
# Actions
PLUM = "#6B4E8C"       # confirm buttons (bt_purple): white captions
PLUM_DEEP = "#4E3768"
CORAL = "#B8434F"      # the main call to action and badges (bt_red): white captions
CORAL_DEEP = "#9E3843"
SLATE = "#5E6678"      # cancel and disabled buttons (bt_gray): white captions
SLATE_DEEP = "#454C5C"
GOLD = "#E9C46A"       # marks: hint, selected, timer
GOLD_DEEP = "#B8892E"
SAGE = "#4F7F73"       # done marks (check, bought)
# Text
INK = "#2B2D42"        # text on light surfaces
INK_SOFT = "#5A5670"   # secondary text on light surfaces
WHITE = "#FFFFFF"      # text on dark surfaces and buttons
MIST = "#D8E2EC"       # secondary text on dark surfaces

RADIUS_S, RADIUS_M, RADIUS_L = 12, 20, 30


class Ids:
    """Gradient ids of one sprite."""

    def __init__(self):
        self.defs = []
        self.count = 0

    def vertical(self, top, bottom, top_opacity=1.0, bottom_opacity=1.0):
        self.count += 1
        gid = "g%d" % self.count
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                         '<stop offset="0" stop-color="%s" stop-opacity="%g"/>'
                         '<stop offset="1" stop-color="%s" stop-opacity="%g"/></linearGradient>'
                         % (gid, top, top_opacity, bottom, bottom_opacity))
        return "url(#%s)" % gid

    def doc(self, w, h, body):
        return svg(w, h, body, "".join(self.defs))


def button(w, h, top, bottom, deep, radius=RADIUS_M, outline=None):
    """A raised button: a darker lip under it, a vertical gradient face, a soft top sheen."""
    ids = Ids()
    face = ids.vertical(top, bottom)
    sheen = ids.vertical(WHITE, WHITE, 0.45, 0.0)
    o = rect(0, 5, w, h - 5, deep, radius)
    o += rect(0, 0, w, h - 6, face, radius)
    o += rect(4, 3, w - 8, (h - 6) * 0.45, sheen, radius - 4)
    if outline:
        o += rect(2, 2, w - 4, h - 10, "none", radius - 2, 'stroke="%s" stroke-width="4"' % outline)
    return ids.doc(w, h, o)


def light_panel(w, h, radius=RADIUS_L, rim=LINE, rim_width=4):
    """A cream panel with a wood rim and a faint inner line: popups, cards, plates."""
    ids = Ids()
    fill = ids.vertical(CREAM, PAPER)
    o = rect(0, 0, w, h, fill, radius)
    o += rect(rim_width / 2.0, rim_width / 2.0, w - rim_width, h - rim_width, "none", radius - rim_width / 2.0,
              'stroke="%s" stroke-width="%g"' % (rim, rim_width))
    o += rect(rim_width + 4, rim_width + 4, w - 2 * rim_width - 8, h - 2 * rim_width - 8, "none",
              max(radius - rim_width - 4, 4), 'stroke="%s" stroke-width="1.5" opacity="0.35"' % rim)
    return ids.doc(w, h, o)


def dark_panel(w, h, radius=RADIUS_M, opacity=0.92, rim=NAVY_RIM, rim_opacity=0.55):
    """A navy panel that reads over any scene: the text box, choices, toasts, bars."""
    ids = Ids()
    fill = ids.vertical(NAVY, NAVY_DEEP, opacity, opacity)
    o = rect(0, 0, w, h, fill, radius)
    o += rect(2, 2, w - 4, h - 4, "none", radius - 2,
              'stroke="%s" stroke-width="3" opacity="%g"' % (rim, rim_opacity))
    return ids.doc(w, h, o)


def round_plate(size, fill, rim=WHITE, rim_width=4):
    """A round icon plate with a lip: lobby side buttons and the top bar's settings."""
    r = size / 2.0
    return (circle(r, r + 3, r - 1, "#000000", 'opacity="0.22"') + circle(r, r, r - 3, fill) +
            circle(r, r, r - 3 - rim_width / 2.0, "none", 'stroke="%s" stroke-width="%g"' % (rim, rim_width)))


def badge(size, fill, mark):
    """A round badge with a white rim and a mark drawn on a 48-unit grid."""
    s = size / 48.0
    return svg(size, size, '<g transform="scale(%g)">%s%s</g>' % (
        s, circle(24, 24, 22, fill) + circle(24, 24, 21, "none", 'stroke="%s" stroke-width="3"' % WHITE), mark))


def check(colour=WHITE, width=6):
    return path("M14 25 L21 32 L35 16", stroke=colour, width=width)


def cross(colour=WHITE, width=6):
    return path("M16 16 L32 32 M32 16 L16 32", stroke=colour, width=width)
