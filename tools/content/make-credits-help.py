#!/usr/bin/python3
"""Draws the credits and help screens' pictures into assets/ (deterministic: a fixed seed).

images/gui/credits/
  credits              1024 x 768 background: a deep blue night with faint stars
  credits_top          the top frame (1024 x 138), a dark band fading down
  credits_bottom       the bottom frame (1024 x 138, at (0, 630)), a dark band fading up
  twk_logo             the studio's logo riding above the text (256 x 120)
images/gui/help/
  help                 1024 x 768 background: a dark sheet in a light rim over a dark border
  p01, p02, p03        the three pages' pictures (882 x 520, at (71, 128)): the game's own
                       pictures of what the texts name (a room, the clue card, the bag, the
                       HUD's hint button, items, a door's arrow, a puzzle with its help and skip
                       buttons), read from assets/: run after the generators that draw them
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


def game_picture(name, size):
    """One of the game's own pictures (drawn by the other generators), scaled into the box of
    the size, keeping its proportions."""
    image = Image.open(os.path.join(ROOT, name)).convert("RGBA")
    image.thumbnail(size, Image.LANCZOS)
    return image


def framed(picture, rim):
    """The picture with a thin rim around it."""
    w, h = picture.size
    out = Image.new("RGBA", (w + 8, h + 8), rim)
    out.alpha_composite(picture, (4, 4))
    return out


# The colours of the sheet the pages lie on: dark, so that the help window's white texts (with
# their black shadows) and its coloured titles read on it.
SHEET_TOP = (34, 38, 52, 255)
SHEET_BOTTOM = (24, 26, 38, 255)
RIM = (196, 160, 104, 255)


def page(rng, index):
    """A page's pictures, in page coordinates (the page lies at (71, 128) of the help window):
    the game's own pictures of what the page's texts name. The help window writes its texts over
    the page (strings.xml's "help_page_N_text_M", placed as the help window places them); no
    picture lies under a text."""
    image = Image.new("RGBA", (882, 520), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)

    def put(picture, x, y):
        image.alpha_composite(picture, (x, y))

    if index == 1:
        # The room, between the card's and the bag's texts (window (361, 238) to (661, 418)).
        put(framed(game_picture("images/bgs/hall.jpg", (292, 172)), RIM), 290, 110)
        # The clue card and the bag under their texts (window x 152 to 294 and 729 to 874).
        put(game_picture("ui/cluesystem/ui_card1.png", (70, 104)), 117, 188)
        bag = Image.open(os.path.join(ROOT, "anims/inventory/bag.png")).convert("RGBA").crop((0, 0, 64, 56))
        put(bag.resize((96, 84), Image.LANCZOS), 682, 192)
        # A miss: a red cross left of the word "Misses" (window (476, 439)), clear of its text
        # just below.
        miss = (233, 36, 36, 230)
        draw.line([(380, 313), (394, 327)], fill=miss, width=4)
        draw.line([(394, 313), (380, 327)], fill=miss, width=4)
    elif index == 2:
        # The hint button as the HUD shows it (its recharge bar and its word on the HUD's dark
        # column), left of its title (window (226, 146)).
        plate = Image.new("RGBA", (140, 56), (34, 28, 40, 255))
        plate.alpha_composite(game_picture("ui/hintsystem/hint_ind.png", (80, 12)), (8, 22))
        ImageDraw.Draw(plate).text((94, 28), "Hint", font=ImageFont.truetype(FONT, 15), anchor="lm",
                                   fill=(220, 214, 200, 255))
        put(framed(plate, RIM), 0, 14)
        # Items of the bag under their title (window (655, 301)), right of the text beside.
        for k, name in enumerate(("images/objects/key.png", "images/objects/hall_lantern.png",
                                  "images/objects/study_matches.png")):
            picture = game_picture(name, (52, 52))
            put(picture, 574 + k * 64 + (52 - picture.width) // 2, 200 + (52 - picture.height) // 2)
        # A door's arrow, left of its title (window (241, 482)).
        put(game_picture("images/objects/arrow_left.png", (80, 60)), 82, 342)
    else:
        # A puzzle (the code lock), its help button and its skip button, beside their texts.
        put(framed(game_picture("images/puzzles/codelock/back.png", (192, 144)), RIM), 79, 4)
        put(game_picture("ui/puzzle/b_help_0.png", (48, 48)), 496, 138)
        # The skip button's caption is the puzzle's text over its picture: written on it here.
        skip = game_picture("ui/puzzle/b_skip_0.png", (76, 48))
        ImageDraw.Draw(skip).text((38, 24), "Skip", font=ImageFont.truetype(FONT, 16), anchor="mm",
                                  fill=(60, 36, 14, 255))
        put(skip, 133, 242)
    save(image, "images/gui/help/p%02d" % index)


def help_pictures(rng):
    back = gradient((1024, 768), (40, 26, 14, 255), (24, 14, 8, 255))
    sheet = gradient((960, 700), SHEET_TOP, SHEET_BOTTOM)
    ImageDraw.Draw(sheet).rectangle([0, 0, 959, 699], outline=RIM, width=3)
    back.alpha_composite(sheet, (32, 34))
    label(back, (420, 60), "Help", 40, (236, 214, 160, 255))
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
