"""The shop's pictures: its backdrop and the product icons, drawn without words (digits only) so that one
atlas serves both languages; the language-specific pictures stay in the Shop_<language> atlases."""

import art_ui
import ui_kit as K
from art_common import path, rect, star, svg

# Product icon -> the digits on its tag (the quantity it holds); None: no tag.
ICON_TAGS = {901: "5", 902: "3", 904: None, 905: "1", 906: "5+5", 907: "2"}


def backdrop():
    """Pale sea bands and a beam of light from the left: the shop mirrors it between tabs."""
    body = rect(0, 0, 360, 600, "#DCE7EE")
    for k, colour in enumerate(("#CFDEE8", "#C3D6E2", "#B7CDDC")):
        y = 380 + k * 70
        body += path("M0 %d Q90 %d 180 %d T360 %d V600 H0 Z" % (y, y - 24, y, y - 18), colour)
    body += path("M0 90 L360 20 L360 150 Z", K.CREAM, extra='opacity="0.55"')
    for x, y in ((300, 240), (250, 120), (320, 330)):
        body += star(x, y, 9, K.CREAM)
    return svg(360, 600, body)


def generate():
    art_ui.sprite("Shop", "shop_backdrop", backdrop())
    for index, tag in ICON_TAGS.items():
        art_ui.sprite("Shop", str(index), art_ui.shop_icon(index, 160, tag or ""))


if __name__ == "__main__":
    generate()
