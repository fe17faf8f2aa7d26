#!/usr/bin/python3
"""Draws the sample HUD panel into assets/ui/gui.png (deterministic: the same file on every run).

The panel is 1024 x 768: an opaque dark left column and bottom band where the room list, the
location label, the menu button and the bag sit, with a lighter rim along their inner edges;
transparent everywhere else so the room shows through.

Run from the repository root: tools/content/make-hud.py
"""
import os

from PIL import Image, ImageDraw

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCREEN = (1024, 768)
# The left column (room list and location label) and the bottom band (menu button and bag).
COLUMN_WIDTH = 160
BAND_TOP = 670
PANEL = (34, 28, 40, 255)
RIM = (120, 98, 70, 255)


def main():
    w, h = SCREEN
    image = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, COLUMN_WIDTH - 1, h - 1], fill=PANEL)
    draw.rectangle([0, BAND_TOP, w - 1, h - 1], fill=PANEL)
    draw.line([(COLUMN_WIDTH - 1, 0), (COLUMN_WIDTH - 1, BAND_TOP)], fill=RIM, width=3)
    draw.line([(COLUMN_WIDTH - 1, BAND_TOP), (w - 1, BAND_TOP)], fill=RIM, width=3)
    path = os.path.join(ASSETS, "ui", "gui.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)
    print(path)


if __name__ == "__main__":
    main()
