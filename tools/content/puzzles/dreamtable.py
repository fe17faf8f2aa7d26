#!/usr/bin/python3
"""Draws the dream table's pictures and the room "bg3" beyond its picture door (deterministic:
the same files on every run).

  images/puzzles/dreamtable/door.png        the picture door at full size (836 x 768): a moonlit
                                            garden seen through an open arch
  images/puzzles/dreamtable/door_border.png the door's frame over it (836 x 768, open in the
                                            middle); it fades while the door lingers
  images/puzzles/dreamtable/puzzle1..10.png the door shrunk to its place on the table
                                            (445 x 397) cut into ten pieces; piece n's top-left
                                            corner in the picture is its place on the board
                                            minus (98, 42); each pixel belongs to the piece
                                            whose corner lies above-left of it with the largest
                                            x + y, so every piece's bounding box starts at its
                                            corner
  images/puzzles/dreamtable/puzzle1..10_siluet.png
                                            each piece's outline, 4 pixels wider on every side
  images/puzzles/dreamtable/table_bg.png    the table top under the pieces (640 x 480)
  images/puzzles/dreamtable/help.png        the help picture over the board (640 x 480)
  images/puzzles/dreamtable/piece_item1..3.png
                                            the three loose pieces "puzzle1".."puzzle3" as the
                                            bag shows them (64 x 64)
  images/bgs/bg3.jpg                        the room "bg3" (1024 x 768): the garden itself

Run from the repository root: tools/content/puzzles/dreamtable.py
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import helpcard  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
PICTURES = "images/puzzles/dreamtable/"
DOOR_SIZE = (836, 768)
ON_TABLE = (445, 397)
ANCHOR = (98, 42)
# Each piece's place on the board (board coordinates of its top-left corner).
TARGETS = [(98, 42), (183, 42), (376, 42), (132, 88), (311, 124), (98, 131), (204, 191), (98, 285),
           (202, 335), (333, 248)]


def save(image, name):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if name.endswith(".jpg"):
        image.convert("RGB").save(path, quality=90, optimize=True)
    else:
        image.save(path, optimize=True)


def garden(size):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    horizon = int(h * 0.58)
    for y in range(h):
        t = y / h
        if y < horizon:
            colour = (int(20 + 40 * t), int(24 + 50 * t), int(70 + 90 * t), 255)
        else:
            colour = (int(20 + 30 * t), int(60 + 40 * t), int(30 + 20 * t), 255)
        draw.line((0, y, w, y), fill=colour)
    # The moon, stars, a path between hedges and a fountain.
    mx, my, mr = int(w * 0.72), int(h * 0.18), int(h * 0.07)
    draw.ellipse((mx - mr, my - mr, mx + mr, my + mr), fill=(250, 246, 214, 255))
    for i in range(60):
        x, y = (i * 131) % w, (i * 71) % horizon
        draw.point((x, y), fill=(255, 255, 240, 255))
    draw.polygon([(w * 0.45, horizon), (w * 0.55, horizon), (w * 0.8, h), (w * 0.2, h)], fill=(170, 160, 130, 255))
    for side in (0, 1):
        for k in range(6):
            x0 = w * (0.05 + 0.06 * k) if side == 0 else w * (0.95 - 0.06 * k)
            y0 = horizon + (h - horizon) * (0.1 + 0.15 * k)
            r = h * (0.02 + 0.012 * k)
            draw.ellipse((x0 - r, y0 - r, x0 + r, y0 + r), fill=(20, 70 + 8 * k, 30, 255))
    fx, fy = w * 0.5, horizon + (h - horizon) * 0.35
    draw.ellipse((fx - w * 0.1, fy - h * 0.03, fx + w * 0.1, fy + h * 0.03), fill=(110, 120, 140, 255))
    draw.rectangle((fx - w * 0.01, fy - h * 0.12, fx + w * 0.01, fy), fill=(150, 150, 170, 255))
    draw.ellipse((fx - w * 0.04, fy - h * 0.15, fx + w * 0.04, fy - h * 0.1), fill=(190, 210, 240, 255))
    return image


def door():
    w, h = DOOR_SIZE
    image = garden(DOOR_SIZE)
    # The stone arch the garden is seen through.
    stone = Image.new("RGBA", DOOR_SIZE, (96, 84, 72, 255))
    joints = ImageDraw.Draw(stone)
    for y in range(0, h, 48):
        joints.line((0, y, w, y), fill=(70, 60, 52, 255), width=2)
    mask = Image.new("L", DOOR_SIZE, 255)
    opening = ImageDraw.Draw(mask)
    top = 90 + (w - 240) // 2
    opening.rectangle((120, top, w - 121, h), fill=0)
    opening.pieslice((120, 90, w - 121, 90 + (w - 240)), 180, 360, fill=0)
    image.paste(stone, (0, 0), mask)
    return image


def door_border():
    w, h = DOOR_SIZE
    image = Image.new("RGBA", DOOR_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(22):
        shade = 60 + i * 6
        draw.rectangle((i, i, w - 1 - i, h - 1 - i), outline=(shade, int(shade * 0.8), int(shade * 0.45), 255))
    return image


def owners():
    """Which piece (0-based) each pixel of the picture on the table belongs to."""
    w, h = ON_TABLE
    corners = [(x - ANCHOR[0], y - ANCHOR[1]) for x, y in TARGETS]
    table = []
    for y in range(h):
        row = []
        for x in range(w):
            best, best_sum = 0, -1
            for n, (cx, cy) in enumerate(corners):
                if cx <= x and cy <= y and cx + cy > best_sum:
                    best, best_sum = n, cx + cy
            row.append(best)
        table.append(row)
    return corners, table


def cut(small):
    w, h = ON_TABLE
    corners, table = owners()
    for n, (cx, cy) in enumerate(corners):
        xs = [x for y in range(h) for x in range(w) if table[y][x] == n]
        ys = [y for y in range(h) for x in range(w) if table[y][x] == n]
        right, bottom = max(xs) + 1, max(ys) + 1
        assert min(xs) == cx and min(ys) == cy, (n + 1, min(xs), min(ys), cx, cy)
        mask = Image.new("L", (right - cx, bottom - cy), 0)
        pixels = mask.load()
        for y in range(cy, bottom):
            for x in range(cx, right):
                if table[y][x] == n:
                    pixels[x - cx, y - cy] = 255
        piece = Image.new("RGBA", mask.size, (0, 0, 0, 0))
        piece.paste(small.crop((cx, cy, right, bottom)), (0, 0), mask)
        save(piece, f"{PICTURES}puzzle{n + 1}.png")
        grown = Image.new("L", (mask.size[0] + 8, mask.size[1] + 8), 0)
        grown.paste(mask, (4, 4))
        grown = grown.filter(ImageFilter.MaxFilter(9))
        outline = Image.new("RGBA", grown.size, (230, 220, 160, 0))
        outline.putalpha(grown.point(lambda a: 150 if a else 0))
        save(outline, f"{PICTURES}puzzle{n + 1}_siluet.png")


def table_top():
    image = Image.new("RGBA", (640, 480), (46, 40, 70, 255))
    draw = ImageDraw.Draw(image)
    for i in range(0, 640 + 480, 24):
        draw.line((i, 0, i - 480, 480), fill=(54, 47, 82, 255), width=3)
    draw.rectangle((0, 0, 639, 479), outline=(110, 90, 50, 255), width=10)
    # The picture's place: a faint frame at (98, 42) 445 x 397.
    draw.rectangle((98 - 3, 42 - 3, 98 + 445 + 2, 42 + 397 + 2), outline=(90, 80, 120, 255), width=3)
    return image


def help_picture():
    return helpcard.picture('THE DREAM TABLE', 'Drag every piece of the picture to its place, bringing the three missing ones from your bag, and step through the door it shows.')

def piece_item(index, small):
    corners = [(x - ANCHOR[0], y - ANCHOR[1]) for x, y in TARGETS]
    piece_of_item = [2, 5, 8]  # the dream table's pieces 3, 6 and 9
    cx, cy = corners[piece_of_item[index]]
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    crop = small.crop((cx, cy, cx + 56, cy + 56))
    mask = Image.new("L", (56, 56), 0)
    ImageDraw.Draw(mask).polygon([(0, 8), (20, 0), (56, 6), (50, 40), (56, 56), (10, 50)], fill=255)
    image.paste(crop, (4, 4), mask)
    return image


def room_bg3():
    return garden((1024, 768))


def main():
    whole = door()
    save(whole, PICTURES + "door.png")
    save(door_border(), PICTURES + "door_border.png")
    small = whole.resize(ON_TABLE, Image.LANCZOS)
    cut(small)
    save(table_top(), PICTURES + "table_bg.png")
    save(help_picture(), PICTURES + "help.png")
    for index in range(3):
        save(piece_item(index, small), f"{PICTURES}piece_item{index + 1}.png")
    save(room_bg3(), "images/bgs/bg3.jpg")


if __name__ == "__main__":
    main()
