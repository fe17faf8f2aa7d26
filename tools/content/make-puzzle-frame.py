#!/usr/bin/python3
"""Draws the puzzle frame's button pictures into assets/ui/puzzle/ (deterministic: the same
files on every run). Every picture is opaque where a click lands and transparent around it;
up and down (or hover) looks differ.

  b_help_0.png, b_help_1.png   the help button, up and down (48 x 48, a disc with a "?")
  b_skip_0.png, b_skip_1.png   the skip button, normal and hover (76 x 48: it fits between its
                               place in the frame and the frame's right edge)
  b_skip_ind.png               the charge indicator (32 x 32), shown from the bottom up at
                               (9, 8) on the skip button; its last row and column are clear,
                               since the button shows it through a rectangle reaching past them
  b_skip_glow.png              the glow over a charged skip button (76 x 48, soft alpha)

Run from the repository root: tools/content/make-puzzle-frame.py
"""
import math
import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "ui", "puzzle")
SKIP_SIZE = (76, 48)
HELP_SIZE = (48, 48)
INDICATOR_SIZE = (32, 32)


def save(image, name):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name)
    image.save(path, optimize=True)
    return path


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def rounded_button(size, top, bottom, border, radius=12):
    w, h = size
    fill = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(fill)
    for y in range(h):
        draw.line([(0, y), (w - 1, y)], fill=mix(top, bottom, y / max(1, h - 1)) + (255,))
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=radius, fill=255)
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    image.paste(fill, (0, 0), mask)
    ImageDraw.Draw(image).rounded_rectangle([1, 1, w - 2, h - 2], radius=radius - 1, outline=border + (255,), width=2)
    return image


def help_button(pressed):
    w, h = HELP_SIZE
    image = Image.new("RGBA", HELP_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    top, bottom = (236, 206, 140), (150, 104, 44)
    if pressed:
        top, bottom = bottom, top
    for r in range(w // 2 - 1, 0, -1):
        t = 1.0 - r / (w / 2)
        c = mix(bottom, top, t)
        draw.ellipse([w / 2 - r, h / 2 - r, w / 2 + r - 1, h / 2 + r - 1], fill=c + (255,))
    draw.ellipse([1, 1, w - 2, h - 2], outline=(74, 46, 18, 255), width=3)
    # The question mark: an arc and a dot, a pixel lower when pressed.
    d = 1 if pressed else 0
    ink = (52, 30, 10, 255)
    draw.arc([16, 10 + d, 32, 26 + d], start=200, end=90, fill=ink, width=4)
    draw.line([(24, 26 + d), (24, 31 + d)], fill=ink, width=4)
    draw.ellipse([21, 34 + d, 27, 40 + d], fill=ink)
    return image


def skip_button(hover):
    top, bottom = ((246, 226, 170), (184, 140, 70)) if hover else ((224, 196, 132), (150, 108, 48))
    return rounded_button(SKIP_SIZE, top, bottom, (74, 46, 18))


def indicator():
    w, h = INDICATOR_SIZE
    image = Image.new("RGBA", INDICATOR_SIZE, (0, 0, 0, 0))
    pixels = image.load()
    # An amber glass fill, brighter towards its top; the last row and column stay clear.
    for y in range(h - 1):
        for x in range(w - 1):
            edge = min(x, y, w - 2 - x, h - 2 - y)
            alpha = 150 if edge > 1 else 210
            pixels[x, y] = mix((255, 214, 90), (214, 120, 24), y / (h - 2)) + (alpha,)
    return image


def glow():
    w, h = SKIP_SIZE
    image = Image.new("RGBA", SKIP_SIZE, (0, 0, 0, 0))
    pixels = image.load()
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - cx) / (w / 2), (y - cy) / (h / 2))
            if d < 1.0:
                pixels[x, y] = (255, 240, 150, int(round(200 * (1.0 - d) ** 1.5)))
    return image


def main():
    save(help_button(False), "b_help_0.png")
    save(help_button(True), "b_help_1.png")
    save(skip_button(False), "b_skip_0.png")
    save(skip_button(True), "b_skip_1.png")
    save(indicator(), "b_skip_ind.png")
    save(glow(), "b_skip_glow.png")


if __name__ == "__main__":
    main()
