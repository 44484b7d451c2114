"""The tutorial's pointing hand: a glove pointing up with its fingertip at the top edge (the tour turns it to
the four directions), outlined so that it reads on the dimmed lobby. No words: one sprite for both
languages."""

from art_common import P, circle, rect, svg
from art_ui import sprite

W, H = 96, 120
OUTLINE = 'stroke="%s" stroke-width="5"' % P["navy"]


def hand():
    body = ""
    # The pointing finger, its tip at the top edge.
    body += rect(34, 3, 26, 66, P["cream"], 13, OUTLINE)
    # The folded fingers and the palm.
    for k, x in enumerate((58, 70)):
        body += rect(x - 6, 46 + 4 * k, 20, 34, P["cream"], 10, OUTLINE)
    body += rect(16, 58, 64, 52, P["cream"], 20, OUTLINE)
    # The thumb across the palm, and the cuff.
    body += rect(8, 62, 34, 20, P["cream"], 10, OUTLINE)
    body += rect(20, 100, 56, 17, P["coral"], 6, OUTLINE)
    # A spark at the fingertip.
    body += circle(47, 16, 5, P["gold"])
    return svg(W, H, body)


def generate():
    sprite("Common32", "tutorial_hand", hand())
