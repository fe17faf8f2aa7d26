#!/usr/bin/python3
"""Draws the sample chapter's room backdrops and the loading screen's pictures into
assets/images/ (deterministic: fixed seeds, the same files on every run).

  images/loading/loading_bg.png   the loading picture (1024 x 768) with the bar's trough
  images/loading/loading_ind.png  the progress bar (374 x 24), drawn from (325, 536)
  images/bgs/blackbg.png          the black picture of the short loading screen
  images/bgs/graphics/main_menu_new/intro1/red_spot.png  its red spot (alpha)
  images/bgs/hall.jpg             the hall's backdrop, full of clutter: patterned wallpaper and
                                  wainscot, curtains, a painting of the lighthouse with the year
                                  plate, a chest of drawers with things on it, a cabinet of
                                  shelves, a wall clock, boots, a crate, a rug and the cellar hatch
  images/bgs/study.jpg            the study's backdrop: bookcase, map, barometer, desk with papers
                                  and the keeper's journal, plant, stool and rug
  images/bgs/cellar.jpg, cellar_lit.jpg
                                  the cellar in the dark and lit by the lantern on its hook:
                                  stone walls, the stair, a beam and post, barrels, shelves
  images/bgs/hall_front.png, study_front.png
                                  what stands in front of some finds (alpha), each cut to what it
                                  covers; the tool prints where the room places it
  images/objects/hall_*.png, study_*.png
                                  the finds drawn by roomart.py at their sizes and angles in the
                                  room's colours (HALL_FINDS, STUDY_FINDS: the rooms place them
                                  where the tables say; the tool prints each place and middle)
  ui/cluesystem/sil_*.png         the study's finds as card silhouettes
  images/objects/*.png            the chapter's other object pictures (alpha): a clue card, a
                                  candle, a coin, a key, the study door closed and open, a box,
                                  the two exit arrows, the lit lantern and the keeper's note;
                                  opaque where a click should land (the middle of each picture),
                                  fully transparent around (the corners)
  images/zoom/drawer_bg.png       a zoom window's background: the inside of a drawer (600 x 420)
  images/zoom/painting_bg.jpg     the hall painting's close-up: the year plate reads the code
                                  lock's code
  images/zoom/note_bg.jpg         the cellar note's close-up: the codes of the chest, the safe
                                  and the lock pick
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

from PIL import Image, ImageDraw, ImageFilter

import roomart

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCREEN = (1024, 768)
# Where the loading screen draws its bar, and the bar's size.
BAR_POS = (325, 536)
BAR_SIZE = (374, 24)
# The code lock's code: the year on the plate of the hall's painting.
CODE_LOCK_YEAR = "1867"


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


# The finds of the hall and the study that are drawn here (the candle, the coin and the key have
# pictures of their own below; the globe, the quill and the book come from make-cards.py): name,
# object of roomart.py, size (the longer side) in pixels, angle in degrees, colours, and the
# top-left corner where the room places the picture. The room files list them at the same places.
HALL_COLOURS = {
    "brass": roomart.palette((176, 140, 72), accent=(120, 70, 40)),
    "walnut": roomart.palette((120, 78, 46), accent=(190, 150, 80)),
    "china": roomart.palette((196, 184, 160), accent=(120, 60, 50)),
    "steel": roomart.palette((150, 146, 136), accent=(170, 60, 44)),
}
HALL_FINDS = [
    ("spectacles", "spectacles", 40, 8, "brass", (548, 330)),
    ("pocket_watch", "pocket_watch", 40, -14, "brass", (936, 362)),
    ("scissors", "scissors", 46, 70, "steel", (918, 466)),
    ("teacup", "teacup", 30, -6, "china", (364, 424)),
    ("padlock", "padlock", 34, 8, "brass", (360, 300)),
    ("lantern", "lantern", 62, -8, "walnut", (808, 540)),
]
STUDY_COLOURS = {
    "brass": roomart.palette((170, 146, 84), accent=(90, 110, 80)),
    "ink": roomart.palette((58, 70, 96), accent=(150, 40, 40)),
    "moss": roomart.palette((96, 120, 86), accent=(200, 180, 110)),
    "paper": roomart.palette((206, 196, 168), accent=(110, 70, 40)),
    "wood": roomart.palette((116, 80, 50), accent=(190, 160, 90)),
}
STUDY_FINDS = [
    ("magnifier", "magnifier", 40, 30, "brass", (574, 598)),
    ("inkwell", "inkwell", 30, 0, "ink", (884, 344)),
    ("hourglass", "hourglass", 44, -18, "wood", (318, 186)),
    ("spyglass", "spyglass", 52, -20, "brass", (200, 428)),
    ("bell", "bell", 34, 10, "brass", (956, 236)),
    ("anchor", "anchor", 40, 24, "moss", (612, 148)),
    ("matches", "matches", 30, -12, "paper", (214, 532)),
]


def hall_wall(image, rng):
    roomart.damask(image, (0, 0, SCREEN[0], 452), (88, 66, 54), (104, 80, 64), rng)
    draw = ImageDraw.Draw(image)
    # The dado rail and the panelled wainscot below it.
    draw.rectangle([0, 440, SCREEN[0], 452], fill=(118, 80, 48), outline=(60, 38, 22))
    draw.rectangle([0, 452, SCREEN[0], 520], fill=(98, 62, 38))
    for x in range(172, SCREEN[0], 118):
        draw.rectangle([x, 462, x + 100, 508], outline=(70, 44, 26), width=3)
    draw.rectangle([0, 508, SCREEN[0], 520], fill=(58, 36, 22))
    roomart.planks(image, (0, 520, SCREEN[0], SCREEN[1]), (124, 88, 56), (110, 76, 48), rng)


def hall_window(image):
    draw = ImageDraw.Draw(image)
    draw.rectangle([192, 90, 372, 420], fill=(46, 30, 22))
    image.paste(vertical_gradient((160, 310), (60, 80, 140), (230, 150, 110)), (202, 100))
    # Far hills and a lighthouse on its point in the evening outside.
    draw.polygon([(202, 330), (250, 300), (300, 318), (362, 290), (362, 410), (202, 410)], fill=(70, 64, 84))
    draw.rectangle([316, 250, 326, 300], fill=(230, 222, 200))
    draw.polygon([(314, 250), (328, 250), (321, 240)], fill=(170, 60, 50))
    draw.line([(282, 100), (282, 410)], fill=(46, 30, 22), width=8)
    draw.line([(202, 250), (362, 250)], fill=(46, 30, 22), width=8)
    draw.rectangle([184, 414, 382, 428], fill=(120, 82, 50), outline=(64, 40, 22))
    # Heavy curtains, gathered on their rod.
    draw.rectangle([168, 72, 398, 80], fill=(150, 116, 60))
    for x0, x1 in ((166, 214), (350, 400)):
        draw.rectangle([x0, 80, x1, 470], fill=(112, 34, 40))
        for x in range(x0 + 6, x1, 10):
            draw.line([(x, 82), (x + 2, 468)], fill=(92, 26, 32), width=3)
        draw.rectangle([x0, 300, x1, 312], fill=(176, 140, 70))


def hall_painting(image):
    """The lighthouse over the chest of drawers, with the brass plate of its year."""
    draw = ImageDraw.Draw(image)
    draw.rectangle([430, 130, 610, 300], fill=(150, 110, 60), outline=(196, 150, 80), width=8)
    image.paste(lighthouse_scene((156, 146)), (442, 142))
    draw.rectangle([492, 276, 548, 292], fill=(196, 160, 84), outline=(110, 80, 36))
    draw.text((520, 284), CODE_LOCK_YEAR, font=roomart.font("DejaVuSerif-Bold.ttf", 11), anchor="mm",
              fill=(70, 44, 20))


def lighthouse_scene(size, detail=1.0):
    """A lighthouse on a rocky point at sunset, over the sea; detail scales the strokes."""
    w, h = size
    image = vertical_gradient(size, (110, 140, 190), (236, 170, 120))
    draw = ImageDraw.Draw(image)
    sea = int(h * 0.62)
    draw.rectangle([0, sea, w, h], fill=(56, 86, 120))
    for k in range(6):
        y = sea + 4 + k * (h - sea) // 7
        draw.line([(w * 0.1 + k * 7, y), (w * 0.45 + k * 9, y)], fill=(120, 150, 180), width=max(1, int(detail)))
    draw.polygon([(w * 0.45, sea + 2), (w * 0.62, sea - h * 0.12), (w * 0.95, sea - h * 0.06), (w, sea + 4)],
                 fill=(70, 60, 56))
    tx = w * 0.72
    draw.polygon([(tx - w * 0.05, sea - h * 0.1), (tx + w * 0.05, sea - h * 0.1), (tx + w * 0.03, h * 0.2),
                  (tx - w * 0.03, h * 0.2)], fill=(236, 230, 214))
    for k in range(3):
        y = h * (0.3 + 0.1 * k)
        draw.rectangle([tx - w * 0.045, y, tx + w * 0.045, y + h * 0.04], fill=(170, 56, 50))
    draw.rectangle([tx - w * 0.035, h * 0.13, tx + w * 0.035, h * 0.2], fill=(250, 226, 140))
    draw.polygon([(tx - w * 0.05, h * 0.13), (tx + w * 0.05, h * 0.13), (tx, h * 0.07)], fill=(60, 50, 50))
    draw.polygon([(tx + w * 0.04, h * 0.14), (w, h * 0.02), (w, h * 0.24)], fill=(255, 240, 170))
    return image


def hall_chest(image, rng):
    draw = ImageDraw.Draw(image)
    roomart.soft_shadow(image, (390, 520, 650, 552))
    draw.rectangle([400, 360, 640, 540], fill=(96, 58, 34), outline=(54, 32, 18), width=4)
    draw.rectangle([392, 352, 648, 364], fill=(112, 70, 42), outline=(54, 32, 18), width=2)
    for i in range(3):
        y = 376 + i * 54
        draw.rectangle([414, y, 626, y + 44], fill=(112, 70, 42), outline=(60, 36, 20), width=3)
        draw.ellipse([512, y + 16, 528, y + 30], fill=(210, 170, 80))
    # On top: a lamp, a vase with dried flowers, a stack of letters and a small box.
    draw.rectangle([410, 340, 428, 352], fill=(150, 120, 60))
    draw.polygon([(404, 312), (434, 312), (428, 340), (410, 340)], fill=(206, 170, 96))
    draw.polygon([(398, 312), (440, 312), (430, 284), (408, 284)], fill=(214, 190, 130), outline=(120, 90, 50))
    roomart.jar(draw, 452, 352, 20, 30, (70, 90, 110))
    for k in range(5):
        a = -0.6 + k * 0.3
        draw.line([(462, 320), (462 + 30 * math.sin(a), 320 - 30 * math.cos(a))], fill=(160, 130, 70), width=2)
        draw.ellipse([458 + 30 * math.sin(a), 316 - 30 * math.cos(a), 466 + 30 * math.sin(a),
                      324 - 30 * math.cos(a)], fill=(190, 110, 80))
    for k in range(4):
        draw.rectangle([494 + k * 2, 344 - k * 4, 540 + k * 2, 349 - k * 4], fill=(226, 214, 186),
                       outline=(150, 130, 100))
    draw.rectangle([600, 330, 632, 352], fill=(80, 110, 90), outline=(40, 60, 48))
    draw.line([(600, 340), (632, 340)], fill=(200, 170, 90), width=2)


def hall_side_table(image):
    draw = ImageDraw.Draw(image)
    roomart.soft_shadow(image, (270, 590, 390, 612), 80)
    draw.rectangle([300, 440, 360, 600], fill=(80, 50, 30))
    draw.polygon([(280, 600), (380, 600), (360, 588), (300, 588)], fill=(70, 44, 26))
    draw.ellipse([240, 420, 420, 470], fill=(104, 66, 40), outline=(60, 36, 20), width=3)
    # A lace doily and a small dish of sweets.
    draw.ellipse([262, 430, 398, 460], outline=(220, 210, 190), width=2)
    draw.ellipse([250, 436, 282, 450], fill=(170, 160, 150), outline=(100, 90, 80))


def hall_wall_clock(image):
    """A wall clock between the two doors."""
    draw = ImageDraw.Draw(image)
    draw.rectangle([858, 90, 890, 222], fill=(96, 60, 34), outline=(50, 30, 16), width=2)
    draw.ellipse([852, 96, 896, 140], fill=(112, 72, 40), outline=(50, 30, 16), width=2)
    draw.ellipse([858, 102, 890, 134], fill=(232, 222, 196))
    draw.line([(874, 118), (874, 106)], fill=(30, 24, 20), width=2)
    draw.line([(874, 118), (884, 122)], fill=(30, 24, 20), width=2)
    draw.rectangle([864, 148, 884, 214], fill=(60, 36, 20))
    draw.line([(874, 148), (870, 196)], fill=(196, 160, 84), width=2)
    draw.ellipse([862, 192, 878, 208], fill=(196, 160, 84))


def hall_door(image):
    draw = ImageDraw.Draw(image)
    draw.rectangle([662, 142, 848, 520], fill=(64, 40, 24))
    draw.rectangle([670, 150, 840, 520], fill=(70, 44, 28), outline=(40, 24, 14), width=6)
    for y in (180, 350):
        draw.rectangle([696, y, 814, y + 140], outline=(52, 32, 20), width=4)
    draw.ellipse([810, 330, 826, 346], fill=(210, 170, 80))
    draw.rectangle([806, 350, 830, 372], fill=(150, 120, 60))
    draw.ellipse([814, 356, 822, 366], fill=(30, 20, 14))


def hall_right_wall(image, rng):
    draw = ImageDraw.Draw(image)
    # The wall bracket under the second candle (its picture stands at (840, 300)).
    draw.rectangle([836, 408, 884, 418], fill=(96, 58, 34), outline=(54, 32, 18), width=2)
    draw.polygon([(845, 418), (875, 418), (860, 436)], fill=(80, 50, 30))
    # A narrow cabinet of shelves, stocked with jars, bottles, boxes and books.
    colours = [(120, 84, 50), (150, 120, 70), (90, 110, 120), (140, 70, 60), (180, 170, 140), (80, 96, 70)]

    def stock(img, x0, x1, y):
        if y < 340:
            roomart.knick_knacks(img, x0, x1, y, rng, colours, 44)
        elif y < 430:
            roomart.books(img, x0, x1 - 34, y, rng, colours, max_h=56)
        else:
            roomart.knick_knacks(img, x0 + 40, x1, y, rng, colours, 36)

    roomart.shelf(image, (892, 236, 1016, 520), (110, 72, 42), 3, rng, stock)
    # An umbrella stand under the bracket.
    draw.rectangle([848, 460, 880, 520], fill=(60, 70, 80), outline=(30, 36, 44), width=2)
    draw.line([(856, 462), (846, 400)], fill=(40, 30, 30), width=4)
    draw.arc([836, 392, 856, 408], 180, 360, fill=(40, 30, 30), width=3)
    draw.line([(870, 462), (878, 420)], fill=(120, 40, 40), width=4)


def hall_floor_things(image, rng):
    draw = ImageDraw.Draw(image)
    roomart.patterned_rug(image, (330, 586, 640, 700), (110, 36, 40), (176, 132, 64), (200, 164, 90))
    # The cellar hatch: planks in a frame with an iron ring.
    draw.polygon([(652, 598), (792, 598), (808, 664), (640, 664)], fill=(84, 56, 34), outline=(40, 26, 14))
    for k in range(1, 4):
        x0 = 652 + k * 35
        draw.line([(x0, 600), (x0 - 3 + k, 662)], fill=(56, 36, 20), width=3)
    draw.ellipse([708, 618, 736, 634], outline=(50, 50, 56), width=4)
    # A wooden crate and a pair of boots by the door.
    draw.rectangle([860, 548, 920, 604], fill=(140, 104, 64), outline=(80, 56, 30), width=3)
    draw.line([(860, 576), (920, 576)], fill=(96, 68, 38), width=3)
    draw.line([(862, 550), (918, 602)], fill=(96, 68, 38), width=3)
    for x in (620, 648):
        draw.polygon([(x, 500), (x + 18, 500), (x + 20, 548), (x + 34, 552), (x + 34, 564), (x, 564)],
                     fill=(52, 40, 34), outline=(24, 18, 14))


def hall_front():
    """What stands in front of the hall's finds: the crate's lid leaning on the lantern, a boot
    over the key's teeth, a jar before the pocket watch and the curtain's tassel over the
    teacup's handle. Returns the picture and its top-left corner."""
    image = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(840, 566), (856, 560), (862, 612), (846, 616)], fill=(150, 112, 70), outline=(80, 56, 30))
    draw.polygon([(760, 520), (778, 520), (780, 548), (796, 552), (796, 564), (760, 564)], fill=(52, 40, 34),
                 outline=(24, 18, 14))
    roomart.jar(draw, 968, 410, 22, 34, (90, 110, 120))
    draw.line([(398, 312), (402, 424)], fill=(176, 140, 70), width=3)
    draw.ellipse([392, 420, 410, 446], fill=(176, 140, 70), outline=(120, 90, 40))
    box = image.getbbox()
    return image.crop(box), box[:2]


def hall(rng_seed=2207):
    rng = random.Random(rng_seed)
    image = Image.new("RGBA", SCREEN, (0, 0, 0, 255))
    hall_wall(image, rng)
    hall_window(image)
    hall_painting(image)
    hall_door(image)
    hall_wall_clock(image)
    hall_right_wall(image, rng)
    hall_chest(image, rng)
    hall_side_table(image)
    hall_floor_things(image, rng)
    return image


def study_wall(image, rng):
    roomart.damask(image, (0, 0, SCREEN[0], 480), (56, 70, 60), (66, 84, 70), rng, step=(48, 56))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 480, SCREEN[0], 500], fill=(40, 30, 22))
    roomart.planks(image, (0, 500, SCREEN[0], SCREEN[1]), (104, 78, 52), (92, 68, 44), rng)


def study_bookcase(image, rng):
    colours = [(120, 40, 36), (40, 70, 110), (60, 100, 60), (150, 120, 60), (90, 60, 90), (160, 150, 130)]

    def stock(img, x0, x1, y):
        if rng.random() < 0.3:
            roomart.books(img, x0, x1 - 70, y, rng, colours)
            roomart.knick_knacks(img, x1 - 64, x1, y, rng, colours, 40)
        else:
            roomart.books(img, x0, x1, y, rng, colours)

    roomart.shelf(image, (176, 60, 396, 500), (84, 54, 32), 5, rng, stock)


def study_desk(image, rng):
    draw = ImageDraw.Draw(image)
    roomart.soft_shadow(image, (610, 588, 990, 612))
    draw.rectangle([620, 380, 980, 420], fill=(92, 56, 32), outline=(50, 30, 16), width=4)
    draw.rectangle([640, 420, 680, 600], fill=(80, 48, 28))
    draw.rectangle([920, 420, 960, 600], fill=(80, 48, 28))
    draw.rectangle([690, 420, 910, 470], fill=(86, 52, 30), outline=(50, 30, 16), width=3)
    draw.ellipse([792, 440, 806, 452], fill=(200, 170, 90))
    # Papers, an open book and a candlestick on the desk; the lamp's glow on the wall.
    draw.ellipse([830, 190, 1024, 330], fill=(74, 90, 72))
    draw.polygon([(910, 300), (952, 300), (972, 340), (890, 340)], fill=(200, 170, 90))
    draw.rectangle([926, 340, 936, 380], fill=(60, 40, 20))
    for k in range(3):
        draw.polygon([(650 + k * 14, 378 - k * 2), (700 + k * 14, 372 - k * 2), (704 + k * 14, 380),
                      (654 + k * 14, 382)], fill=(226, 216, 190), outline=(150, 130, 100))
    draw.polygon([(740, 376), (790, 366), (840, 376), (790, 382)], fill=(236, 228, 206), outline=(120, 100, 70))
    draw.line([(790, 366), (790, 382)], fill=(120, 100, 70), width=2)
    draw.rectangle([858, 350, 866, 378], fill=(230, 222, 200))
    draw.rectangle([850, 374, 874, 380], fill=(170, 140, 70))


def study_walls_decor(image, rng):
    draw = ImageDraw.Draw(image)
    # A small painting high on the right wall, a map beside it and a barometer.
    draw.rectangle([880, 40, 1000, 140], fill=(150, 110, 60), outline=(196, 150, 80), width=6)
    image.paste(vertical_gradient((96, 76), (90, 110, 150), (60, 90, 60)), (892, 52))
    draw.rectangle([640, 60, 800, 170], fill=(210, 196, 150), outline=(120, 96, 60), width=3)
    draw.polygon([(660, 80), (700, 74), (730, 100), (720, 140), (680, 150), (654, 120)], fill=(150, 170, 120))
    draw.polygon([(740, 90), (780, 86), (786, 130), (748, 140)], fill=(150, 170, 120))
    for k in range(5):
        draw.line([(650 + k * 32, 64), (650 + k * 32, 166)], fill=(180, 160, 120))
    draw.ellipse([410, 70, 470, 130], fill=(120, 90, 50), outline=(60, 40, 20), width=3)
    draw.ellipse([418, 78, 462, 122], fill=(230, 222, 196))
    draw.line([(440, 100), (452, 86)], fill=(30, 30, 30), width=2)
    # A plant in a pot between the desk and the door, and a stool by the shelves.
    draw.polygon([(600, 560), (636, 560), (630, 600), (606, 600)], fill=(150, 80, 50))
    for k in range(7):
        a = -1.2 + k * 0.4
        draw.line([(618, 560), (618 + 50 * math.sin(a), 560 - 60 * math.cos(a))], fill=(60, 110, 60), width=5)
    draw.rectangle([200, 560, 260, 572], fill=(110, 70, 40))
    draw.line([(206, 572), (200, 620)], fill=(80, 50, 30), width=5)
    draw.line([(254, 572), (260, 620)], fill=(80, 50, 30), width=5)


def study(rng_seed=3301):
    rng = random.Random(rng_seed)
    image = Image.new("RGBA", SCREEN, (0, 0, 0, 255))
    study_wall(image, rng)
    study_bookcase(image, rng)
    study_walls_decor(image, rng)
    study_desk(image, rng)
    roomart.patterned_rug(image, (260, 610, 860, 740), (40, 60, 100), (180, 150, 80), (150, 130, 80))
    return image


def study_front():
    """What stands in front of the study's finds: a leaf of the plant over the magnifier, a book
    leaning on the hourglass, and the stool's back post before the matches."""
    image = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(570, 600), (582, 594), (594, 612), (584, 618)], fill=(60, 110, 60))
    draw.polygon([(352, 232), (364, 232), (372, 184), (360, 184)], fill=(40, 70, 110), outline=(20, 34, 56))
    draw.rectangle([198, 554, 222, 564], fill=(110, 70, 40))
    box = image.getbbox()
    return image.crop(box), box[:2]


# The codes the keeper's note in the cellar gives: the chest's (its drums read 3, 4 and 9), the
# safe's (the order of its three marked keys) and the lock pick's order of stops.
NOTE_CODES = [("The old chest", "3 - 4 - 9"), ("The mayor's safe", "7 - 2 - 9"), ("The lock pick", "1 - 2 - 4 - 3")]
CELLAR_HOOK = (612, 150)


def cellar_walls(image, rng):
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, SCREEN[0], 540], fill=(70, 64, 60))
    # Rough stone blocks in courses.
    y = 0
    row = 0
    while y < 540:
        h = rng.randrange(34, 48)
        x = -rng.randrange(0, 60) if row % 2 else 0
        while x < SCREEN[0]:
            w = rng.randrange(60, 110)
            tone = rng.randrange(-14, 15)
            fill = (96 + tone, 88 + tone, 80 + tone)
            draw.rounded_rectangle([x + 2, y + 2, x + w - 2, y + h - 2], radius=6, fill=fill,
                                   outline=(52, 46, 42), width=2)
            x += w
        y += h
        row += 1
    roomart.planks(image, (0, 540, SCREEN[0], SCREEN[1]), (96, 78, 60), (86, 70, 54), rng, height=30)
    # The ceiling beam with the hook in its middle, and a post holding it.
    draw.rectangle([0, 96, SCREEN[0], 130], fill=(92, 62, 36), outline=(46, 30, 16), width=3)
    draw.rectangle([690, 130, 722, 540], fill=(96, 64, 38), outline=(46, 30, 16), width=3)
    hx, hy = CELLAR_HOOK
    draw.line([(hx, 130), (hx, hy - 8)], fill=(40, 40, 44), width=4)
    draw.arc([hx - 10, hy - 14, hx + 10, hy + 6], 300, 200, fill=(40, 40, 44), width=4)
    # Cobwebs in the corners of the beam and the post.
    for cx, cy, flip in ((690, 130, -1), (722, 130, 1), (170, 130, 1)):
        for k in range(1, 5):
            r = k * 14
            draw.arc([cx - r, cy - r, cx + r, cy + r], 0 if flip > 0 else 90, 90 if flip > 0 else 180,
                     fill=(190, 186, 176), width=1)
        for a in range(0, 91, 30):
            t = math.radians(a if flip > 0 else 90 + a)
            draw.line([(cx, cy), (cx + 60 * math.cos(t), cy + 60 * math.sin(t))], fill=(190, 186, 176), width=1)


def cellar_stairs(image):
    """The stair from the hall's hatch, coming down at the left."""
    draw = ImageDraw.Draw(image)
    for k in range(9):
        x0 = 176 + k * 26
        y0 = 40 + k * 56
        draw.rectangle([x0, y0, x0 + 120, y0 + 14], fill=(140, 102, 62), outline=(70, 48, 26), width=2)
        draw.rectangle([x0, y0 + 14, x0 + 120, y0 + 56], fill=(60, 44, 30))
    draw.line([(176, 20), (410, 560)], fill=(90, 60, 34), width=10)
    draw.line([(296, 20), (530, 560)], fill=(90, 60, 34), width=10)


def cellar_things(image, rng):
    draw = ImageDraw.Draw(image)
    # Barrels at the right.
    for x, y in ((800, 420), (900, 420), (850, 300)):
        draw.rounded_rectangle([x, y, x + 90, y + 120], radius=26, fill=(130, 86, 48), outline=(60, 38, 20), width=3)
        for band in (y + 24, y + 96):
            draw.line([(x + 4, band), (x + 86, band)], fill=(70, 70, 76), width=5)
        draw.ellipse([x + 30, y + 52, x + 60, y + 68], fill=(80, 54, 30))
    # A shelf of jars and bottles on the wall between the stair and the post.
    colours = [(120, 90, 50), (80, 110, 70), (150, 70, 50), (180, 160, 110), (90, 90, 120)]

    def stock(img, x0, x1, y):
        roomart.knick_knacks(img, x0, x1, y, rng, colours, 40)

    roomart.shelf(image, (470, 200, 680, 420), (96, 64, 38), 3, rng, stock)
    # A workbench with a vice, and sacks on the floor.
    draw.rectangle([740, 560, 1000, 580], fill=(110, 74, 42), outline=(56, 36, 20), width=3)
    for x in (750, 980):
        draw.rectangle([x, 580, x + 14, 660], fill=(90, 60, 34))
    for x, y in ((560, 560), (620, 580)):
        draw.ellipse([x, y, x + 90, y + 80], fill=(176, 156, 110), outline=(110, 94, 60), width=3)
        draw.line([(x + 30, y + 6), (x + 45, y + 18), (x + 60, y + 6)], fill=(110, 94, 60), width=3)


def cellar_lit():
    rng = random.Random(5507)
    image = Image.new("RGBA", SCREEN, (0, 0, 0, 255))
    cellar_walls(image, rng)
    cellar_stairs(image)
    cellar_things(image, rng)
    # The lantern's warm light falls from the hook.
    glow = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    hx, hy = CELLAR_HOOK
    ImageDraw.Draw(glow).ellipse([hx - 420, hy - 200, hx + 420, hy + 560], fill=(255, 200, 120, 60))
    image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(60)))
    return image


def cellar_dim(lit):
    """The cellar before the lantern hangs: the same room in the dark (the flashlight shows it)."""
    dark = Image.new("RGBA", SCREEN, (14, 16, 30, 255))
    return Image.blend(lit, dark, 0.55)


def lantern_lit():
    """The lit lantern: the hall's lantern with a flame and a glow (the bag's item and the
    picture hung from the cellar's hook)."""
    lantern = roomart.render("lantern", HALL_COLOURS["walnut"], 62, 0)
    image = Image.new("RGBA", (lantern.width + 40, lantern.height + 30), (0, 0, 0, 0))
    glow = Image.new("RGBA", image.size, (0, 0, 0, 0))
    w, h = image.size
    ImageDraw.Draw(glow).ellipse([6, 10, w - 6, h - 6], fill=(255, 210, 120, 150))
    image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(8)))
    image.alpha_composite(lantern, (20, 20))
    draw = ImageDraw.Draw(image)
    cx, cy = w // 2, 20 + lantern.height * 55 // 100
    draw.ellipse([cx - 7, cy - 13, cx + 7, cy + 9], fill=(255, 196, 70, 255))
    draw.ellipse([cx - 3, cy - 5, cx + 3, cy + 7], fill=(255, 246, 200, 255))
    return image


def cellar_note():
    """The keeper's note pinned to the post: small, the close-up reads it."""
    image = Image.new("RGBA", (40, 34), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(2, 4), (38, 2), (37, 32), (3, 31)], fill=(232, 222, 192, 255), outline=(140, 120, 90, 255))
    for k in range(4):
        draw.line([(8, 10 + k * 5), (32, 10 + k * 5)], fill=(90, 70, 60, 255), width=1)
    draw.ellipse([17, 1, 23, 7], fill=(170, 40, 36, 255))
    return image


def note_background():
    """The note up close: the keeper's hand gives the codes of the chest, the safe and the lock
    pick."""
    w, h = ZOOM_SIZE
    image = Image.new("RGB", ZOOM_SIZE, (96, 64, 38))
    draw = ImageDraw.Draw(image)
    for x in range(0, w, 60):
        draw.line([(x, 0), (x, h)], fill=(70, 46, 26), width=3)
    draw.polygon([(90, 30), (520, 20), (512, 400), (98, 394)], fill=(234, 224, 194), outline=(150, 130, 96))
    draw.ellipse([296, 18, 316, 38], fill=(170, 40, 36))
    hand = roomart.font("DejaVuSerif-Italic.ttf", 24)
    code = roomart.font("DejaVuSerif-Bold.ttf", 34)
    draw.text((w // 2, 76), "Lest I forget:", font=hand, anchor="mm", fill=(50, 36, 30))
    for k, (what, digits) in enumerate(NOTE_CODES):
        y = 136 + k * 86
        draw.text((w // 2, y), what, font=hand, anchor="mm", fill=(50, 36, 30))
        draw.text((w // 2, y + 36), digits, font=code, anchor="mm", fill=(50, 36, 30))
    draw.text((w // 2 + 120, 372), "- K.", font=hand, anchor="mm", fill=(50, 36, 30))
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
    # The bow, with a small hole near its rim so that it stays broad enough to hit.
    draw.ellipse([2, 4, 30, 32], fill=colour, outline=dark, width=2)
    draw.ellipse([7, 14, 13, 22], fill=(0, 0, 0, 0))
    draw.rectangle([28, 12, w - 4, 24], fill=colour, outline=dark)  # the shaft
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


def painting_background():
    """The hall's painting up close: the lighthouse in its gilt frame, and the brass plate with
    the year it was built, which opens the code lock."""
    w, h = ZOOM_SIZE
    image = Image.new("RGB", ZOOM_SIZE, (150, 110, 60))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, w - 1, h - 1], fill=(88, 66, 54))
    draw.rectangle([40, 14, w - 41, h - 60], fill=(176, 134, 70), outline=(214, 176, 96), width=10)
    image.paste(lighthouse_scene((w - 124, h - 118), 3.0), (62, 36))
    # The plate is as wide as its words and a margin, so the year stands whole on the brass.
    words = "Hollow Reach light, " + CODE_LOCK_YEAR
    plate_font = roomart.font("DejaVuSerif-Bold.ttf", 19)
    half = (draw.textbbox((0, 0), words, font=plate_font)[2] + 1) // 2 + 16
    draw.rectangle((w // 2 - half, h - 52, w // 2 + half, h - 10), fill=(204, 168, 90), outline=(110, 80, 36),
                   width=3)
    draw.text((w // 2, h - 31), words, font=plate_font, anchor="mm", fill=(60, 38, 16))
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
        (painting_background(), "images/zoom/painting_bg.jpg"),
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
    lit = cellar_lit()
    written += [
        save(lit, "images/bgs/cellar_lit.jpg"),
        save(cellar_dim(lit), "images/bgs/cellar.jpg"),
        save(lantern_lit(), "images/objects/lantern_lit.png"),
        save(cellar_note(), "images/objects/cellar_note.png"),
        save(note_background(), "images/zoom/note_bg.jpg"),
    ]
    for front, name in ((hall_front, "hall"), (study_front, "study")):
        image, corner = front()
        written.append(save(image, "images/bgs/%s_front.png" % name))
        print("%s_front at %d, %d" % (name, corner[0], corner[1]))
    for finds, colours, prefix in ((HALL_FINDS, HALL_COLOURS, "hall"), (STUDY_FINDS, STUDY_COLOURS, "study")):
        for name, image, at in roomart.render_finds(finds, colours):
            written.append(save(image, "images/objects/%s_%s.png" % (prefix, name)))
            # The study's card lists its finds by silhouette.
            if prefix == "study":
                written.append(save(roomart.silhouette(image), "ui/cluesystem/sil_%s.png" % name))
            print("%s at %d, %d, %d x %d, middle %d, %d" % (name, at[0], at[1], image.width, image.height,
                                                           at[0] + image.width // 2, at[1] + image.height // 2))
    written += [save(image, name) for image, name in object_pictures()]
    written += [save(image, name) for image, name in zoom_pictures()]
    for path in written:
        print(os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
