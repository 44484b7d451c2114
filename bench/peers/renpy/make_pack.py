#!/usr/bin/env python3
"""Writes the peer scene as a storygame content source: the pictures of scene/game/images and the scene's
one Korean line (pack/EP_PEER.json), laid over the demo content (content/), whose interface, tables and
texts the game needs. The scene's episode takes the place of the demo's prologue (INDEX 100, the episode a
new account may start; the other episodes stay, so every table keeps what it points at); its one row shows
the background, two of the scene's characters and the line at once, with no entrance effect.

usage: make_pack.py OUT        (then: storypack build OUT --out BUILT)
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
DEMO = os.path.join(ROOT, "content")
IMAGES = os.path.join(HERE, "scene", "game", "images")
OWN = os.path.join(HERE, "pack")  # the pack's own files, laid over the demo's interface

# The stage shows one character per row: Haeun stands in the character slot (the demo's character 1 in a
# body of her own, with a clear face) and Minjun in the illustration slot. Seoyeon has no slot of her own
# (a screen effect's picture is not drawn without its effect), so the pack's line shows two of the scene's
# three characters.
OWN_BODY = 99


def copy_tree(src, dst):
    shutil.copytree(src, dst, dirs_exist_ok=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = os.path.abspath(sys.argv[1])
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    shutil.copy(os.path.join(DEMO, "pack.json"), out)
    copy_tree(os.path.join(DEMO, "package"), os.path.join(out, "package"))
    copy_tree(os.path.join(DEMO, "notices"), os.path.join(out, "notices"))
    copy_tree(os.path.join(DEMO, "bundles"), os.path.join(out, "bundles"))
    scripts = os.path.join(out, "bundles", "scripts", "Scripts")
    # The pack's episode is the prologue's file: the first episode of the direction table, which a new
    # account may start; the demo's other episodes stay, so every table keeps what it points at.
    story = os.path.join(scripts, "Story")
    for folder in (story, os.path.join(story, "Review")):
        shutil.copy(os.path.join(OWN, "EP_PEER.json"), os.path.join(folder, "EP_PROLOGUE.json"))
    bg = os.path.join(out, "bundles", "bg", "Textures", "BG")
    os.makedirs(bg, exist_ok=True)
    shutil.copy(os.path.join(IMAGES, "bg.png"), os.path.join(bg, "bg_peer.png"))
    char = os.path.join(out, "bundles", "character", "Textures", "Character", "Char_1")
    shutil.copy(os.path.join(IMAGES, "char_haeun.png"), os.path.join(char, "body_%d.png" % OWN_BODY))
    with open(os.path.join(char, "face_%d.svg" % OWN_BODY), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"/>\n')
    shutil.copy(os.path.join(IMAGES, "char_minjun.png"),
                os.path.join(out, "bundles", "illust", "Textures", "Illust", "illust_peer_minjun.png"))
    print("make_pack: wrote %s" % out)


if __name__ == "__main__":
    main()
