#!/usr/bin/python3
"""Draws the credits and help screens' pictures into assets/ (deterministic: a fixed seed).

images/gui/credits/
  credits              1024 x 768 background: a deep blue night with faint stars
  credits_top          the top frame (1024 x 138), a dark band fading down
  credits_bottom       the bottom frame (1024 x 138, at (0, 630)), a dark band fading up
  twk_logo             the studio's logo riding above the text (256 x 120)
images/gui/help/
  help                 1024 x 768 background: a parchment over a dark border
  p01, p02, p03        the three pages' pictures (882 x 520, at (71, 128)): sketches of the
                       room and its clue card, the hint button and the bag, a puzzle's frame
  bh_close_0/1, bh_next_0/1, bh_back_0/1   the buttons, up and pressed

The cover is images/bgs/blackbg.png. The texts are strings.xml's ("CREDITS_TEXT",
"help_page_N_text_M").

Run from the repository root: tools/content/make-credits-help.py
"""
import os
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"


def save(image, name):
    path = os.path.join(ROOT, name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def gradient(size, top, bottom):
    w, h = size
    image = Image.new("RGBA", size)
    draw = ImageDraw.Draw(image)
    for y in range(h):
        draw.line([(0, y), (w, y)], fill=mix(top, bottom, y / max(1, h - 1)))
    return image


def label(image, xy, text, points, colour):
    ImageDraw.Draw(image).text(xy, text, font=ImageFont.truetype(FONT, points), fill=colour)


def credits(rng):
    back = gradient((1024, 768), (6, 10, 30, 255), (18, 24, 60, 255))
    draw = ImageDraw.Draw(back)
    for _ in range(250):
        v = rng.randrange(60, 160)
        draw.point((rng.randrange(1024), rng.randrange(768)), fill=(v, v, v + 50, 255))
    save(back, "images/gui/credits/credits")
    save(gradient((1024, 138), (4, 6, 18, 255), (4, 6, 18, 0)), "images/gui/credits/credits_top")
    save(gradient((1024, 138), (4, 6, 18, 0), (4, 6, 18, 255)), "images/gui/credits/credits_bottom")
    logo = Image.new("RGBA", (256, 120), (0, 0, 0, 0))
    draw = ImageDraw.Draw(logo)
    draw.ellipse([88, 4, 168, 84], outline=(230, 220, 190, 255), width=5)
    draw.polygon([(128, 16), (104, 72), (128, 58), (152, 72)], fill=(230, 220, 190, 255))
    label(logo, (62, 90), "VELMORA", 22, (230, 220, 190, 255))
    save(logo, "images/gui/credits/twk_logo")


def button(name, arrow, pressed):
    image = Image.new("RGBA", (76, 52), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    fill = (150, 110, 60, 255) if pressed else (190, 150, 90, 255)
    draw.rounded_rectangle([2, 2, 73, 49], radius=12, fill=fill, outline=(70, 45, 20, 255), width=3)
    ink = (60, 36, 14, 255)
    if arrow == "close":
        draw.line([(26, 14), (50, 38)], fill=ink, width=6)
        draw.line([(50, 14), (26, 38)], fill=ink, width=6)
    elif arrow == "next":
        draw.polygon([(26, 12), (54, 26), (26, 40)], fill=ink)
    else:
        draw.polygon([(50, 12), (22, 26), (50, 40)], fill=ink)
    save(image, "images/gui/help/%s_%d" % (name, 1 if pressed else 0))


def page(rng, index):
    """A page's sketches, in page coordinates (the page lies at (71, 128) of the help window). The
    help window writes its texts over the page (strings.xml's "help_page_N_text_M", placed as the
    help window places them): a frame that names a thing encloses its title and its text with a
    margin, and no line of a sketch runs through a text."""
    image = Image.new("RGBA", (882, 520), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    ink = (90, 60, 30, 200)
    if index == 1:
        draw.rectangle([290, 110, 590, 290], outline=ink, width=4)  # the room
        # The card's and the bag's frames around their titles and texts (window (152, 253) to
        # (294, 310) and (729, 254) to (874, 311)).
        draw.rectangle([71, 115, 233, 192], outline=(93, 104, 255, 220), width=4)  # the card
        draw.rectangle([648, 116, 813, 193], outline=(81, 221, 54, 220), width=4)  # the bag
        # A miss: a red cross left of the word "Misses" (window (476, 439)), clear of its text
        # just below.
        miss = (233, 36, 36, 220)
        draw.line([(380, 313), (394, 327)], fill=miss, width=4)
        draw.line([(394, 313), (380, 327)], fill=miss, width=4)
    elif index == 2:
        # The hint button, left of its title (window (226, 146)).
        draw.ellipse([45, 4, 145, 94], outline=ink, width=4)  # the hint button
        draw.rectangle([560, 150, 760, 240], outline=ink, width=4)  # the bag's items
        draw.polygon([(100, 330), (150, 300), (150, 360)], outline=ink)  # a door's arrow
    else:
        draw.rectangle([40, 60, 300, 240], outline=ink, width=4)  # a puzzle's frame
        draw.ellipse([480, 60, 560, 140], outline=ink, width=4)
        draw.rectangle([100, 300, 260, 360], outline=ink, width=4)
    for _ in range(30):
        x, y = rng.randrange(882), rng.randrange(520)
        draw.point((x, y), fill=(120, 90, 50, 80))
    save(image, "images/gui/help/p%02d" % index)


def help_pictures(rng):
    back = gradient((1024, 768), (40, 26, 14, 255), (24, 14, 8, 255))
    sheet = gradient((960, 700), (222, 200, 160, 255), (196, 170, 124, 255))
    back.alpha_composite(sheet, (32, 34))
    label(back, (420, 60), "Help", 40, (70, 45, 20, 255))
    save(back, "images/gui/help/help")
    for index in (1, 2, 3):
        page(rng, index)
    for name, arrow in (("bh_close", "close"), ("bh_next", "next"), ("bh_back", "back")):
        button(name, arrow, False)
        button(name, arrow, True)


def main():
    rng = random.Random(1060)
    credits(rng)
    help_pictures(rng)


if __name__ == "__main__":
    main()
