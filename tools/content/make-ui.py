#!/usr/bin/python3
"""Draws the sample game's interface pictures into assets/ui/ (deterministic: the same
files on every run). Push buttons have distinct normal, rollover and pressed looks and a
click mask of their own size; toggle and radio buttons have off, on and both rollover looks,
with alpha around the box or ring;
the dialog panel and an emblem with alpha complete the sample dialog, and a light panel
carries the cross-sell dialog.

Run from the repository root: tools/content/make-ui.py
"""
import os
import sys

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "ui")

BUTTON_SIZE = (160, 44)
CHECK_SIZE = (32, 32)
PANEL_SIZE = (480, 320)
XSELL_SIZE = (800, 600)


def save(image, name):
    path = os.path.join(OUT, name)
    image.save(path, optimize=True)
    return path


def vertical_gradient(size, top, bottom):
    w, h = size
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(h):
        t = y / max(1, h - 1)
        colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
        draw.line([(0, y), (w - 1, y)], fill=colour)
    return image


def push_button(top, bottom, border, pressed=False):
    image = vertical_gradient(BUTTON_SIZE, bottom if pressed else top, top if pressed else bottom)
    draw = ImageDraw.Draw(image)
    w, h = BUTTON_SIZE
    draw.rectangle([0, 0, w - 1, h - 1], outline=border, width=3)
    # A bevel: light above and left, dark below and right (swapped when pressed).
    light, dark = (255, 240, 200), (60, 40, 20)
    first, second = (dark, light) if pressed else (light, dark)
    draw.line([(3, 3), (w - 4, 3)], fill=first)
    draw.line([(3, 3), (3, h - 4)], fill=first)
    draw.line([(3, h - 4), (w - 4, h - 4)], fill=second)
    draw.line([(w - 4, 3), (w - 4, h - 4)], fill=second)
    return image


def button_mask():
    # White where a click lands; the two corner pixels of each corner stay black.
    image = Image.new("RGB", BUTTON_SIZE, (255, 255, 255))
    draw = ImageDraw.Draw(image)
    w, h = BUTTON_SIZE
    for x, y in [(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)]:
        draw.point((x, y), fill=(0, 0, 0))
    return image


def check(on, over, round_shape):
    # Only the box or the ring is drawn: the rest is transparent, so the panel shows around it.
    image = Image.new("RGBA", CHECK_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    ring = (255, 214, 120, 255) if over else (200, 170, 120, 255)
    box = [3, 3, CHECK_SIZE[0] - 4, CHECK_SIZE[1] - 4]
    if round_shape:
        draw.ellipse(box, fill=(30, 22, 16, 255), outline=ring, width=3)
        if on:
            draw.ellipse([10, 10, 21, 21], fill=(120, 220, 110, 255))
    else:
        draw.rectangle(box, fill=(30, 22, 16, 255), outline=ring, width=3)
        if on:
            draw.line([(9, 16), (14, 22), (23, 9)], fill=(120, 220, 110, 255), width=4)
    return image


def panel():
    image = vertical_gradient(PANEL_SIZE, (74, 56, 42), (40, 30, 24))
    draw = ImageDraw.Draw(image)
    w, h = PANEL_SIZE
    draw.rectangle([0, 0, w - 1, h - 1], outline=(200, 160, 90), width=4)
    draw.rectangle([8, 8, w - 9, h - 9], outline=(120, 90, 55), width=1)
    return image


def xsell_panel():
    # The cross-sell dialog's ground: light parchment, so that the blue underlined links and
    # the dark texts on it read well.
    image = vertical_gradient(XSELL_SIZE, (240, 230, 204), (222, 204, 166))
    draw = ImageDraw.Draw(image)
    w, h = XSELL_SIZE
    draw.rectangle([0, 0, w - 1, h - 1], outline=(120, 84, 40), width=4)
    draw.rectangle([8, 8, w - 9, h - 9], outline=(176, 138, 82), width=1)
    return image


def emblem():
    # A lantern: a warm glass in a dark frame, with a transparent surround.
    size = 96
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([6, 6, size - 7, size - 7], fill=(255, 200, 90, 90))
    draw.rectangle([30, 22, 65, 78], fill=(255, 190, 70, 255), outline=(40, 28, 18, 255), width=4)
    draw.rectangle([26, 14, 69, 22], fill=(40, 28, 18, 255))
    draw.rectangle([26, 78, 69, 84], fill=(40, 28, 18, 255))
    draw.arc([36, 2, 59, 24], 180, 360, fill=(40, 28, 18, 255), width=3)
    draw.line([(47, 24), (47, 76)], fill=(40, 28, 18, 255), width=2)
    return image


def main():
    os.makedirs(OUT, exist_ok=True)
    brass = ((196, 150, 80), (120, 84, 40))
    written = [
        save(push_button(*brass, border=(60, 40, 20)), "button_normal.png"),
        save(push_button((236, 196, 110), (160, 116, 56), border=(255, 230, 160)), "button_over.png"),
        save(push_button((150, 110, 56), (90, 62, 30), border=(40, 26, 12), pressed=True), "button_pressed.png"),
        save(button_mask(), "button_mask.png"),
        save(panel(), "dialog_panel.png"),
        save(xsell_panel(), "xsell_panel.png"),
        save(emblem(), "emblem.png"),
    ]
    for shape, round_shape in (("check", False), ("radio", True)):
        for on in (False, True):
            for over in (False, True):
                name = "%s_%s%s.png" % (shape, "on" if on else "off", "_over" if over else "")
                written.append(save(check(on, over, round_shape), name))
    for path in written:
        print(os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
