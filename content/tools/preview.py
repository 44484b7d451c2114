#!/usr/bin/env python3
"""Quick author preview: python3 preview.py OUT.png W H [file.svg x y [scale]]...  (nests SVGs, rasterises)."""
import re
import subprocess
import sys


def nest(path, x, y, scale):
    s = open(path, encoding="utf-8").read()
    s = re.sub(r"<svg ", '<svg x="0" y="0" ', s, count=1)
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (x, y, scale, s)


def main(argv):
    out, w, h = argv[1], argv[2], argv[3]
    items, rest = [], argv[4:]
    while rest:
        f, x, y = rest[:3]
        rest = rest[3:]
        scale = "1"
        if rest and re.fullmatch(r"[0-9.]+", rest[0]):
            scale, rest = rest[0], rest[1:]
        items.append(nest(f, x, y, scale))
    doc = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s"><rect width="100%%" height="100%%" fill="#bbb"/>%s</svg>' % (w, h, "".join(items))
    subprocess.run(["rsvg-convert", "-o", out], input=doc.encode(), check=True)


if __name__ == "__main__":
    main(sys.argv)
