#!/usr/bin/env python3
"""Writes every SVG picture of the pack (characters, backgrounds, illustrations, atlases, package, notices).

python3 content/tools/gen_art.py — the output is committed next to this generator; storypack rasterises it.
"""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import art_people  # noqa: E402
import art_scenes  # noqa: E402
import art_shop  # noqa: E402
import art_diary  # noqa: E402
import art_ui  # noqa: E402
import art_tutorial  # noqa: E402
from art_common import CONTENT  # noqa: E402

GENERATED = ["bundles/atlas/Atlas", "bundles/bg/Textures/BG", "bundles/character/Textures/Character",
             "bundles/lobbycharacter", "bundles/titlecharacter", "bundles/mission", "bundles/share",
             "bundles/screeneffect/Textures/ScreenEffect", "package/Atlas", "package/Textures", "notices"]


def main():
    for rel in GENERATED:
        shutil.rmtree(os.path.join(CONTENT, rel), ignore_errors=True)
    illust = os.path.join(CONTENT, "bundles/illust/Textures/Illust")
    if os.path.isdir(illust):
        for f in os.listdir(illust):
            if f.endswith(".svg"):
                os.remove(os.path.join(illust, f))
    art_people.generate()
    art_scenes.generate()
    art_ui.generate()
    art_shop.generate()  # after art_ui: its word-free product icons replace the tagged ones
    art_diary.generate()
    art_tutorial.generate()
    print("pictures written")


if __name__ == "__main__":
    main()
