#!/usr/bin/python3
"""Draws the sample chapter's room backdrops and the loading screen's pictures into
assets/images/ (deterministic: fixed seeds, the same files on every run).

  images/loading/loading_bg.png   the loading picture (1024 x 768) with the bar's trough
  images/loading/loading_ind.png  the progress bar (374 x 24), drawn from (325, 536)
  images/bgs/blackbg.png          the black picture of the short loading screen
  images/bgs/graphics/main_menu_new/intro1/red_spot.png  its red spot (alpha)
  images/bgs/hall.jpg             the hall's backdrop
  images/bgs/study.jpg            the study's backdrop
  images/objects/*.png            the chapter's object pictures (alpha): a clue card, a candle,
                                  a coin, a key, the study door closed and open, a box and the
                                  two exit arrows; opaque where a click should land (the middle
                                  of each picture), fully transparent around (the corners)
  images/zoom/drawer_bg.png       a zoom window's background: the inside of a drawer (600 x 420)
  images/zoom/zoom_border.png     the zoom windows' border (668 x 478): a frame 34 pixels wide
                                  at the sides and 29 at top and bottom, clear inside, so that it
                                  sits at (-34, -29) of the background
  images/zoom/b_close_0.png       the zoom windows' close button, up and down (28 x 28), at
  images/zoom/b_close_1.png       (638, 14) of the border: on its right side

Run from the repository root: tools/content/make-rooms.py
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCREEN = (1024, 768)
# Where the loading screen draws its bar, and the bar's size.
BAR_POS = (325, 536)
BAR_SIZE = (374, 24)


def save(image, name, **options):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if name.endswith(".jpg"):
        image.convert("RGB").save(path, quality=90, optimize=True)
    else:
        image.save(path, optimize=True, **options)
    return path


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def vertical_gradient(size, top, bottom):
    w, h = size
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(h):
        draw.line([(0, y), (w - 1, y)], fill=mix(top, bottom, y / max(1, h - 1)))
    return image


def compass(draw, cx, cy, r, ring, needle):
    draw.ellipse([cx - r, cy - r, cx + r, cy + r], outline=ring, width=6)
    draw.ellipse([cx - r + 14, cy - r + 14, cx + r - 14, cy + r - 14], outline=ring, width=2)
    for k in range(16):
        a = k * math.pi / 8
        inner = r - (22 if k % 2 == 0 else 14)
        draw.line([(cx + inner * math.cos(a), cy + inner * math.sin(a)),
                   (cx + (r - 8) * math.cos(a), cy + (r - 8) * math.sin(a))], fill=ring, width=2)
    s = r * 0.72
    draw.polygon([(cx, cy - s), (cx + 12, cy), (cx, cy + s), (cx - 12, cy)], fill=needle)
    draw.polygon([(cx, cy - s), (cx + 12, cy), (cx - 12, cy)], fill=(200, 60, 50))
    draw.ellipse([cx - 6, cy - 6, cx + 6, cy + 6], fill=ring)


def loading_background():
    rng = random.Random(1103)
    image = vertical_gradient(SCREEN, (18, 22, 48), (52, 36, 58))
    draw = ImageDraw.Draw(image)
    for _ in range(140):
        x, y = rng.randrange(SCREEN[0]), rng.randrange(0, 460)
        b = rng.randrange(120, 230)
        draw.point((x, y), fill=(b, b, min(255, b + 20)))
    compass(draw, 512, 300, 150, (214, 176, 96), (236, 226, 200))
    # The trough the bar fills: a frame around the bar's place, dark inside.
    x, y = BAR_POS
    w, h = BAR_SIZE
    draw.rectangle([x - 6, y - 6, x + w + 5, y + h + 5], fill=(40, 28, 20), outline=(214, 176, 96), width=3)
    draw.rectangle([x, y, x + w - 1, y + h - 1], fill=(22, 16, 14))
    return image


def loading_bar():
    w, h = BAR_SIZE
    image = Image.new("RGB", BAR_SIZE)
    draw = ImageDraw.Draw(image)
    for y in range(h):
        # Bright in the upper third, deeper gold below.
        t = abs(y - h / 3) / h
        draw.line([(0, y), (w - 1, y)], fill=mix((255, 224, 128), (196, 128, 40), min(1.0, t * 1.6)))
    return image


def red_spot():
    size = 96
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pixels = image.load()
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c) / (size / 2)
            if d < 1.0:
                alpha = int(round(255 * (1.0 - d ** 2.2)))
                pixels[x, y] = mix((255, 90, 60), (170, 16, 12), d) + (alpha,)
    return image


def wallpaper(draw, top, height, base, stripe, rng):
    for x in range(0, SCREEN[0], 48):
        draw.rectangle([x, top, x + 23, top + height], fill=stripe)
    for _ in range(200):
        x, y = rng.randrange(SCREEN[0]), rng.randrange(top, top + height)
        draw.point((x, y), fill=mix(base, stripe, 0.5))


def floor(draw, top, light, dark):
    for i, y in enumerate(range(top, SCREEN[1], 28)):
        draw.rectangle([0, y, SCREEN[0], y + 27], fill=light if i % 2 == 0 else dark)
        for x in range((i * 97) % 160, SCREEN[0], 160):
            draw.line([(x, y), (x, y + 27)], fill=mix(dark, (0, 0, 0), 0.3), width=2)


def hall():
    rng = random.Random(2207)
    image = vertical_gradient(SCREEN, (92, 70, 58), (62, 46, 38))
    draw = ImageDraw.Draw(image)
    wallpaper(draw, 0, 520, (92, 70, 58), (84, 62, 52), rng)
    draw.rectangle([0, 500, SCREEN[0], 520], fill=(58, 38, 26))  # skirting
    floor(draw, 520, (122, 86, 54), (108, 74, 46))
    # A tall window with the evening outside, right of the HUD's column (x < 160).
    draw.rectangle([192, 90, 372, 420], fill=(46, 30, 22))
    win = vertical_gradient((160, 310), (60, 80, 140), (230, 150, 110))
    image.paste(win, (202, 100))
    draw.line([(282, 100), (282, 410)], fill=(46, 30, 22), width=8)
    draw.line([(202, 250), (362, 250)], fill=(46, 30, 22), width=8)
    # The door to the study, clear of the small puzzle-room door at (900, 40) - (990, 190).
    draw.rectangle([670, 150, 840, 520], fill=(70, 44, 28), outline=(40, 24, 14), width=6)
    for y in (180, 350):
        draw.rectangle([696, y, 814, y + 140], outline=(52, 32, 20), width=4)
    draw.ellipse([810, 330, 826, 346], fill=(210, 170, 80))
    # A wall shelf under the second candle (its picture stands at (840, 300)).
    draw.rectangle([838, 408, 882, 418], fill=(96, 58, 34), outline=(54, 32, 18), width=2)
    draw.polygon([(845, 418), (875, 418), (860, 436)], fill=(80, 50, 30))
    # A chest of drawers under a painting.
    draw.rectangle([400, 360, 640, 540], fill=(96, 58, 34), outline=(54, 32, 18), width=4)
    for i in range(3):
        y = 376 + i * 54
        draw.rectangle([414, y, 626, y + 44], fill=(112, 70, 42), outline=(60, 36, 20), width=3)
        draw.ellipse([512, y + 16, 528, y + 30], fill=(210, 170, 80))
    draw.rectangle([430, 130, 610, 300], fill=(150, 110, 60), outline=(196, 150, 80), width=8)
    hills = vertical_gradient((156, 146), (120, 160, 200), (70, 110, 70))
    image.paste(hills, (442, 142))
    # A side table with a rug in front.
    draw.ellipse([180, 600, 700, 720], fill=(120, 40, 40), outline=(170, 120, 60), width=6)
    draw.rectangle([300, 440, 360, 600], fill=(80, 50, 30))
    draw.ellipse([240, 420, 420, 470], fill=(104, 66, 40), outline=(60, 36, 20), width=3)
    return image


def study():
    rng = random.Random(3301)
    image = vertical_gradient(SCREEN, (58, 72, 62), (38, 50, 44))
    draw = ImageDraw.Draw(image)
    wallpaper(draw, 0, 500, (58, 72, 62), (52, 66, 56), rng)
    draw.rectangle([0, 480, SCREEN[0], 500], fill=(40, 30, 22))
    floor(draw, 500, (104, 78, 52), (92, 68, 44))
    # Bookshelves on the left, right of the HUD's column (x < 160), filled with books of fixed
    # colours.
    draw.rectangle([176, 60, 396, 500], fill=(70, 44, 26), outline=(40, 24, 14), width=6)
    for shelf in range(5):
        y = 80 + shelf * 84
        draw.rectangle([188, y + 70, 384, y + 78], fill=(48, 30, 18))
        x = 194
        while x < 374:
            w = rng.randrange(12, 26)
            h = rng.randrange(46, 68)
            colour = rng.choice([(120, 40, 36), (40, 70, 110), (60, 100, 60), (150, 120, 60), (90, 60, 90)])
            draw.rectangle([x, y + 70 - h, min(x + w, 376), y + 69], fill=colour, outline=(30, 20, 14))
            x += w + 2
    # The door to the garden is the room's own picture (at (420, 180), 170 x 370); the desk
    # stands right of it, a lamp's glow on the wall.
    draw.ellipse([830, 190, 1024, 330], fill=(78, 92, 74))
    draw.rectangle([620, 380, 980, 420], fill=(92, 56, 32), outline=(50, 30, 16), width=4)
    draw.rectangle([640, 420, 680, 600], fill=(80, 48, 28))
    draw.rectangle([920, 420, 960, 600], fill=(80, 48, 28))
    draw.polygon([(910, 300), (952, 300), (972, 340), (890, 340)], fill=(200, 170, 90))
    draw.rectangle([926, 340, 936, 380], fill=(60, 40, 20))
    # A small painting high on the right wall.
    draw.rectangle([880, 40, 1000, 140], fill=(150, 110, 60), outline=(196, 150, 80), width=6)
    landscape = vertical_gradient((96, 76), (90, 110, 150), (60, 90, 60))
    image.paste(landscape, (892, 52))
    # A rug.
    draw.ellipse([260, 610, 860, 740], fill=(40, 60, 100), outline=(180, 150, 80), width=6)
    return image


# The chapter's object pictures: name -> (size, where the rooms place them). Shapes are drawn
# without smoothing, so a pixel is either fully opaque (alpha 255) or fully transparent (0).
OBJECTS = {
    "clue_card": ((84, 108), "hall, on the floor by the side table; study, twice"),
    "candle": ((40, 110), "hall, on the side table and on the wall shelf"),
    "coin": ((44, 44), "hall, in the drawer's close-up"),
    "key": ((84, 36), "hall, on the floor before the study door"),
    "door_closed": ((170, 370), "study, at (420, 180): the locked door"),
    "door_open": ((170, 370), "study, the same place once the door is open"),
    "box": ((120, 90), "study, on the rug"),
    "arrow_left": ((80, 60), "study, puzzle room and the small rooms, bottom left: the way back"),
    "arrow_right": ((80, 60), "hall, bottom right: on to the study"),
}


def clue_card(size):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([3, 3, w - 4, h - 4], radius=8, fill=(236, 222, 182, 255), outline=(120, 84, 40, 255),
                           width=3)
    for i in range(5):
        y = 24 + i * 15
        draw.line([(14, y), (w - 15, y)], fill=(150, 120, 80, 255), width=2)
    draw.ellipse([w - 26, 10, w - 12, 24], fill=(180, 40, 36, 255))  # a red seal
    return image


def candle(size):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cx = w // 2
    draw.ellipse([cx - 7, 2, cx + 7, 30], fill=(255, 200, 70, 255))  # flame
    draw.ellipse([cx - 3, 12, cx + 3, 28], fill=(255, 246, 200, 255))
    draw.line([(cx, 28), (cx, 36)], fill=(40, 30, 20, 255), width=2)  # wick
    draw.rectangle([cx - 10, 36, cx + 10, h - 12], fill=(240, 232, 210, 255), outline=(190, 176, 150, 255))
    draw.rectangle([3, h - 12, w - 4, h - 3], fill=(170, 130, 60, 255), outline=(110, 80, 30, 255))  # holder
    return image


def coin(size):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([2, 2, w - 3, h - 3], fill=(222, 184, 72, 255), outline=(150, 110, 30, 255), width=3)
    draw.ellipse([11, 11, w - 12, h - 12], outline=(176, 136, 44, 255), width=2)
    return image


def key(size):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    colour, dark = (196, 170, 96, 255), (120, 96, 40, 255)
    draw.ellipse([2, 4, 30, 32], fill=colour, outline=dark, width=2)  # the bow, with a hole
    draw.ellipse([11, 13, 21, 23], fill=(0, 0, 0, 0))
    draw.rectangle([28, 14, w - 4, 22], fill=colour, outline=dark)  # the shaft
    draw.rectangle([w - 22, 22, w - 16, 32], fill=colour, outline=dark)  # the teeth
    draw.rectangle([w - 12, 22, w - 6, 30], fill=colour, outline=dark)
    return image


def door(size, open_):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # An arched frame: transparent above the arch's shoulders.
    frame = (54, 34, 20, 255)
    draw.rectangle([0, 40, w - 1, h - 1], fill=frame)
    draw.pieslice([0, 0, w - 1, 80], 180, 360, fill=frame)
    if open_:
        # The dark way through, the leaf swung against the left jamb.
        draw.rectangle([10, 44, w - 11, h - 1], fill=(16, 12, 10, 255))
        draw.pieslice([10, 10, w - 11, 78], 180, 360, fill=(16, 12, 10, 255))
        draw.polygon([(10, 44), (44, 60), (44, h - 16), (10, h - 1)], fill=(92, 60, 36, 255))
    else:
        draw.rectangle([10, 44, w - 11, h - 1], fill=(96, 62, 38, 255))
        draw.pieslice([10, 10, w - 11, 78], 180, 360, fill=(96, 62, 38, 255))
        for y in (70, 220):
            draw.rectangle([26, y, w - 27, y + 120], outline=(66, 42, 24, 255), width=4)
        draw.ellipse([w - 34, 200, w - 20, 214], fill=(214, 176, 84, 255))
    return image


def box(size):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([4, 26, w - 5, h - 3], fill=(130, 84, 46, 255), outline=(70, 44, 22, 255), width=3)
    draw.polygon([(2, 28), (12, 6), (w - 13, 6), (w - 3, 28)], fill=(150, 100, 56, 255),
                 outline=(70, 44, 22, 255))  # the lid
    draw.rectangle([w // 2 - 8, 30, w // 2 + 8, 44], fill=(210, 170, 80, 255))  # the clasp
    return image


def arrow(size, right):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = [(4, 20), (44, 20), (44, 4), (w - 4, h // 2), (44, h - 5), (44, h - 21), (4, h - 21)]
    if not right:
        points = [(w - 1 - x, y) for x, y in points]
    draw.polygon(points, fill=(240, 220, 160, 255), outline=(90, 64, 30, 255))
    return image


def object_pictures():
    draws = {
        "clue_card": clue_card,
        "candle": candle,
        "coin": coin,
        "key": key,
        "door_closed": lambda size: door(size, False),
        "door_open": lambda size: door(size, True),
        "box": box,
        "arrow_left": lambda size: arrow(size, False),
        "arrow_right": lambda size: arrow(size, True),
    }
    pictures = []
    for name, (size, _) in OBJECTS.items():
        image = draws[name](size)
        # Every picture takes a click in its middle and lets one through at its corners.
        assert image.getpixel((size[0] // 2, size[1] // 2))[3] == 255, name
        assert image.getpixel((0, 0))[3] == 0 and image.getpixel((size[0] - 1, 0))[3] == 0, name
        pictures.append((image, "images/objects/%s.png" % name))
    return pictures


ZOOM_SIZE = (600, 420)
BORDER_INSET = (34, 29)
CLOSE_SIZE = (28, 28)


def drawer_background():
    """The inside of a drawer: planks in perspective and a folded cloth."""
    w, h = ZOOM_SIZE
    image = vertical_gradient(ZOOM_SIZE, (92, 62, 38), (58, 38, 22))
    draw = ImageDraw.Draw(image)
    for x in range(0, w, 75):
        draw.line([(x, 0), (x, h - 1)], fill=(48, 30, 16), width=3)
    draw.polygon([(120, 260), (330, 230), (420, 330), (170, 380)], fill=(150, 40, 44))
    draw.line([(130, 300), (390, 290)], fill=(120, 30, 34), width=3)
    return image


def zoom_border():
    bw, bh = BORDER_INSET
    w, h = ZOOM_SIZE[0] + 2 * bw, ZOOM_SIZE[1] + 2 * bh
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, w - 1, h - 1], fill=(120, 86, 40, 255))
    draw.rectangle([6, 6, w - 7, h - 7], outline=(200, 160, 80, 255), width=3)
    draw.rectangle([bw, bh, w - 1 - bw, h - 1 - bh], fill=(0, 0, 0, 0))
    return image


def close_button(down):
    w, h = CLOSE_SIZE
    image = Image.new("RGBA", CLOSE_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    fill = (150, 40, 36, 255) if down else (200, 64, 52, 255)
    draw.ellipse([1, 1, w - 2, h - 2], fill=fill, outline=(80, 20, 16, 255), width=2)
    draw.line([(9, 9), (w - 10, h - 10)], fill=(250, 236, 210, 255), width=3)
    draw.line([(w - 10, 9), (9, h - 10)], fill=(250, 236, 210, 255), width=3)
    return image


def zoom_pictures():
    return [
        (drawer_background(), "images/zoom/drawer_bg.png"),
        (zoom_border(), "images/zoom/zoom_border.png"),
        (close_button(False), "images/zoom/b_close_0.png"),
        (close_button(True), "images/zoom/b_close_1.png"),
    ]


def main():
    written = [
        save(loading_background(), "images/loading/loading_bg.png"),
        save(loading_bar(), "images/loading/loading_ind.png"),
        save(Image.new("RGB", SCREEN, (0, 0, 0)), "images/bgs/blackbg.png"),
        save(red_spot(), "images/bgs/graphics/main_menu_new/intro1/red_spot.png"),
        save(hall(), "images/bgs/hall.jpg"),
        save(study(), "images/bgs/study.jpg"),
    ]
    written += [save(image, name) for image, name in object_pictures()]
    written += [save(image, name) for image, name in zoom_pictures()]
    for path in written:
        print(os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
