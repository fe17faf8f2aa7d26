#!/usr/bin/python3
"""Draws the sample chapter's puzzle room (deterministic: the same files on every run).

  images/bgs/puzzles.jpg            the room's backdrop (1024 x 768): sixteen plaques, one per
                                    puzzle, each with the puzzle's title (DejaVu Serif, from
                                    fonts-dejavu-core), in four rows of four from (190, 60), 160 x 80 each,
                                    175 and 110 pixels apart; the supply shelf at (900, 120) -
                                    (1010, 470). The HUD's column (x < 160) and band (y >= 670)
                                    are left plain.
  ui/room_button_puzzles.png        the room's photo in the HUD's room list (48 x 37)
  images/objects/door_puzzles.png   the hall's door to the room (90 x 150, alpha)
  images/objects/solved_plate.png   the brass "Solved" plate a plaque shows once its puzzle is
                                    solved (96 x 26, alpha), over the plaque's lower edge
  images/objects/puzzles_<find>.png the room's finds: the tools on the ledge under the plaques and
                                    the toys on the floor (alpha, opaque in the middle)
  images/bgs/puzzles_front.png      what stands in front of some finds (alpha)

The room is a workshop: a ledge of tools and pots under the plaques, crates, a toy chest, a
coil of rope and shavings on the floor among the finds.

Run from the repository root: tools/content/puzzles/puzzleroom.py
"""
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import roomart  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
SCREEN = (1024, 768)
PLAQUE_SIZE = (160, 80)
PLAQUE_ORIGIN = (190, 60)
PLAQUE_STEP = (175, 110)
SHELF = (900, 120, 1010, 470)
PHOTO_SIZE = (48, 37)  # as the other rooms' photos (make-hud.py)
PHOTO_PAPER = (232, 224, 204, 255)

# The puzzles row by row: the name the room's script opens each by, and the title its plaque
# shows the player.
PUZZLES = [
    ("Dream_Telescope", "Dream Telescope"), ("disks", "Disks"), ("table_2_1", "Table"),
    ("dream_table", "Dream Table"),
    ("mayor_safe", "Safe"), ("Chest", "Chest"), ("Cube", "Cube"), ("Mishki", "Claw Machine"),
    ("warehouse_code", "Code Lock"), ("Tir", "Shooting Gallery"), ("Lightzone", "Switchboard"),
    ("picklock", "Lock Pick"),
    ("horn_puzzle", "Horns"), ("morze", "Telegraph"), ("torch_puzzle", "Torch Wall"), ("Telescope", "Telescope"),
]
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def save(image, name):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if name.endswith(".jpg"):
        image.convert("RGB").save(path, quality=90, optimize=True)
    else:
        image.save(path, optimize=True)


def plaque_box(index):
    col, row = index % 4, index // 4
    x = PLAQUE_ORIGIN[0] + col * PLAQUE_STEP[0]
    y = PLAQUE_ORIGIN[1] + row * PLAQUE_STEP[1]
    return (x, y, x + PLAQUE_SIZE[0] - 1, y + PLAQUE_SIZE[1] - 1)


# The finds of the room's two cards: name, object of roomart.py, size (the longer side) in pixels,
# angle in degrees, colours and the top-left corner where the room places the picture (the room
# file lists them there).
COLOURS = {
    "iron": roomart.palette((120, 118, 116), accent=(170, 70, 40)),
    "wood": roomart.palette((150, 108, 62), accent=(190, 60, 50)),
    "red": roomart.palette((170, 60, 50), light=(220, 200, 160), accent=(70, 90, 140)),
    "blue": roomart.palette((70, 96, 140), light=(230, 220, 190), accent=(190, 70, 50)),
}
FINDS = [
    ("hammer", "hammer", 46, 84, "wood", (236, 474)),
    ("pliers", "pliers", 42, -64, "iron", (470, 478)),
    ("paintbrush", "paintbrush", 40, 58, "wood", (640, 474)),
    ("spool", "spool", 28, 0, "red", (816, 480)),
    ("wrench", "wrench", 44, -20, "iron", (372, 598)),
    ("yoyo", "yoyo", 30, 12, "red", (372, 538)),
    ("toy_boat", "toy_boat", 46, -8, "blue", (590, 606)),
    ("wooden_horse", "wooden_horse", 48, 6, "wood", (686, 600)),
    ("toy_drum", "toy_drum", 36, -10, "red", (830, 610)),
    ("whistle", "whistle", 30, 30, "iron", (470, 562)),
    ("tin_soldier", "tin_soldier", 44, -14, "blue", (242, 530)),
]
SOLVED_SIZE = (96, 26)


def ledge(image, rng):
    """The ledge under the plaques, with pots, tins and a vice among the tools."""
    draw = ImageDraw.Draw(image)
    draw.rectangle((176, 500, SCREEN[0] - 1, 512), fill=(120, 86, 50, 255), outline=(60, 42, 24, 255))
    draw.polygon([(176, 512), (SCREEN[0], 512), (SCREEN[0], 520), (176, 520)], fill=(70, 50, 30, 255))
    colours = [(150, 60, 50), (70, 100, 130), (180, 160, 110), (90, 110, 80), (120, 118, 116)]
    for x0, x1 in ((290, 440), (520, 620), (700, 800), (860, 1000)):
        roomart.knick_knacks(image, x0, x1, 500, rng, colours, 30)
    # A vice at the ledge's right end.
    draw.rectangle((980, 470, 1010, 500), fill=(90, 92, 96, 255), outline=(40, 40, 44, 255))


def floor_clutter(image, rng):
    draw = ImageDraw.Draw(image)
    # Shavings and sawdust.
    for _ in range(160):
        x, y = rng.randrange(270, SCREEN[0]), rng.randrange(540, 668)
        draw.arc((x, y, x + rng.randrange(6, 14), y + rng.randrange(4, 9)), 0, 200, fill=(196, 160, 100, 255))
    # The toy chest, a crate, a coil of rope and two paint tins.
    roomart.soft_shadow(image, (480, 640, 580, 664), 80)
    draw.rectangle((486, 590, 574, 652), fill=(150, 70, 56, 255), outline=(80, 36, 28, 255), width=3)
    draw.rectangle((480, 578, 580, 594), fill=(170, 86, 66, 255), outline=(80, 36, 28, 255), width=2)
    draw.rectangle((524, 596, 536, 610), fill=(214, 180, 90, 255))
    draw.rectangle((730, 532, 800, 592), fill=(146, 110, 66, 255), outline=(84, 60, 32, 255), width=3)
    draw.line((730, 562, 800, 562), fill=(100, 72, 40, 255), width=3)
    for k in range(4):
        draw.ellipse((620 - k * 4, 548 + k * 3, 676 + k * 4, 578 - k * 3), outline=(176, 150, 100, 255), width=4)
    for x, colour in ((416, (70, 100, 130)), (444, (170, 60, 50))):
        draw.rectangle((x, 548, x + 24, 580), fill=colour + (255,), outline=(40, 30, 30, 255))
        draw.ellipse((x, 542, x + 24, 554), fill=roomart.shade(colour, 0.3) + (255,))


def front():
    """What stands in front of some finds: the toy chest's open lid over the boat's stern, a
    paint tin before the whistle and a rope end over the wrench. Returns the picture and its
    top-left corner."""
    image = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(574, 606), (592, 590), (598, 640), (580, 652)], fill=(170, 86, 66, 255), outline=(80, 36, 28, 255))
    draw.rectangle((460, 574, 480, 600), fill=(70, 100, 130, 255), outline=(40, 30, 30, 255))
    draw.line([(372, 640), (396, 616), (430, 632)], fill=(176, 150, 100, 255), width=5)
    box = image.getbbox()
    return image.crop(box), box[:2]


def solved_plate():
    w, h = SOLVED_SIZE
    image = Image.new("RGBA", SOLVED_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, w - 1, h - 1), radius=6, fill=(214, 184, 96, 255), outline=(96, 70, 30, 255),
                           width=2)
    draw.line([(10, 13), (15, 19), (24, 7)], fill=(40, 110, 40, 255), width=3)
    draw.text((58, h / 2), "Solved", font=font("DejaVuSerif-Bold.ttf", 14), anchor="mm", fill=(60, 40, 16, 255))
    return image


def backdrop():
    image = Image.new("RGBA", SCREEN, (70, 60, 52, 255))
    draw = ImageDraw.Draw(image)
    # Panelled walls and a floor.
    for x in range(0, SCREEN[0], 64):
        draw.line((x, 0, x, 520), fill=(78, 67, 58, 255), width=2)
    draw.rectangle((0, 520, SCREEN[0] - 1, SCREEN[1] - 1), fill=(96, 74, 52, 255))
    for y in range(530, SCREEN[1], 26):
        draw.line((0, y, SCREEN[0] - 1, y), fill=(86, 66, 46, 255))
    title_font = font("DejaVuSerif-Bold.ttf", 17)
    for index, (_, title) in enumerate(PUZZLES):
        box = plaque_box(index)
        draw.rounded_rectangle(box, radius=10, fill=(176, 150, 96, 255), outline=(92, 70, 36, 255), width=4)
        draw.rounded_rectangle((box[0] + 8, box[1] + 8, box[2] - 8, box[3] - 8), radius=6,
                               outline=(130, 104, 60, 255), width=1)
        # A title wider than the inner border goes on two lines.
        if draw.textlength(title, font=title_font) > PLAQUE_SIZE[0] - 40:
            title = title.replace(" ", "\n", 1)
        draw.multiline_text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), title, font=title_font, anchor="mm",
                            align="center", spacing=2, fill=(46, 30, 12, 255))
    # The supply shelf with a few boxes on its boards.
    draw.rectangle(SHELF, fill=(110, 80, 50, 255), outline=(60, 42, 24, 255), width=4)
    for y in range(SHELF[1] + 80, SHELF[3], 85):
        draw.rectangle((SHELF[0] + 4, y, SHELF[2] - 4, y + 8), fill=(74, 52, 30, 255))
        draw.rectangle((SHELF[0] + 14, y - 34, SHELF[0] + 50, y - 1), fill=(180, 170, 140, 255))
        draw.rectangle((SHELF[0] + 60, y - 24, SHELF[0] + 96, y - 1), fill=(150, 160, 176, 255))
    draw.text(((SHELF[0] + SHELF[2]) / 2, SHELF[1] + 20), "Supplies", font=font("DejaVuSerif-Bold.ttf", 15),
              anchor="mm", fill=(240, 228, 200, 255))
    rng = random.Random(4409)
    ledge(image, rng)
    floor_clutter(image, rng)
    return image


def photo(source):
    w, h = PHOTO_SIZE
    image = Image.new("RGBA", PHOTO_SIZE, PHOTO_PAPER)
    image.paste(source.resize((w - 8, h - 12), Image.LANCZOS), (4, 4))
    return image


def door():
    w, h = 90, 150
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, w - 1, h - 1), radius=12, fill=(120, 84, 48, 255), outline=(60, 40, 20, 255),
                           width=4)
    draw.rectangle((14, 16, w - 15, 60), outline=(80, 56, 30, 255), width=3)
    draw.rectangle((14, 76, w - 15, h - 16), outline=(80, 56, 30, 255), width=3)
    draw.ellipse((w - 26, 70, w - 14, 82), fill=(220, 190, 90, 255))
    draw.text((w / 2, 38), "Puzzles", font=font("DejaVuSerif-Bold.ttf", 15), anchor="mm",
              fill=(240, 228, 200, 255))
    return image


def main():
    room = backdrop()
    save(room, "images/bgs/puzzles.jpg")
    save(photo(room), "ui/room_button_puzzles.png")
    save(door(), "images/objects/door_puzzles.png")
    save(solved_plate(), "images/objects/solved_plate.png")
    picture, corner = front()
    save(picture, "images/bgs/puzzles_front.png")
    print("puzzles_front at %d, %d" % corner)
    for name, image, at in roomart.render_finds(FINDS, COLOURS):
        save(image, "images/objects/puzzles_%s.png" % name)
        print("%s at %d, %d, %d x %d, middle %d, %d" % (name, at[0], at[1], image.width, image.height,
                                                       at[0] + image.width // 2, at[1] + image.height // 2))
    for index, (puzzle, _) in enumerate(PUZZLES):
        box = plaque_box(index)
        print("plate of %s at %d, %d" % (puzzle, (box[0] + box[2] - SOLVED_SIZE[0]) // 2, box[3] - 16))


if __name__ == "__main__":
    main()
