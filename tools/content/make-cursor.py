#!/usr/bin/python3
"""Writes src/core/platform/systemcursorimage.cpp: the built-in 32 x 32 arrow cursor as PNG bytes.

The engine cursor is colour-keyed: magenta (255, 0, 255) pixels are transparent, every other
pixel is opaque. The arrow is white with a black outline and its tip at (1, 1).
"""
import io
import os
import sys

from PIL import Image

MAGENTA = (255, 0, 255)

# The arrow, row by row from its tip: "X" outline, "." body, anything else transparent.
ARROW = [
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X..........X",
    "X......XXXXX",
    "X...X..X",
    "X..XX..X",
    "X.X  X..X",
    "XX   X..X",
    "X     X..X",
    "      X..X",
    "       X..X",
    "       X..X",
    "        XX",
]


def main():
    image = Image.new("RGB", (32, 32), MAGENTA)
    for row, line in enumerate(ARROW):
        for col, mark in enumerate(line):
            if mark == "X":
                image.putpixel((col + 1, row + 1), (0, 0, 0))
            elif mark == ".":
                image.putpixel((col + 1, row + 1), (255, 255, 255))
    buffer = io.BytesIO()
    image.save(buffer, "PNG", optimize=True)
    data = buffer.getvalue()
    lines = []
    for start in range(0, len(data), 12):
        lines.append("    " + " ".join("0x%02x," % b for b in data[start:start + 12]))
    text = (
        '#include "core/platform/systemcursorimage.h"\n\n'
        "// A 32 x 32 RGB PNG (written by tools/content/make-cursor.py): a white arrow with a black\n"
        "// outline, its tip at (1, 1), on magenta, the colour the engine cursor shows as transparent.\n"
        "// Twelve bytes a line, as written.\n// clang-format off\n"
        "unsigned char const kSystemCursorPng[] = {\n" + "\n".join(lines) + "\n};\n"
        "// clang-format on\n\n"
        "unsigned int const kSystemCursorPngSize = sizeof kSystemCursorPng;\n"
    )
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with open(os.path.join(top, "src", "core", "platform", "systemcursorimage.cpp"), "w") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
