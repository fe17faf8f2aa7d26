#!/usr/bin/python3
"""Draws the sample clue-card pictures into assets/ui/cluesystem/ (deterministic: the same files
on every run):

- card_list1..3.png: the card faces of the three list types (text, silhouettes, part
  pictures), 166 x 256, opaque paper with a rim and rounded, transparent corners;
- ui_card1..3.png: the card backs of the three types, same size, a dark pattern with the type's
  emblem;
- card_hidden1..3.png: the unseen veil laid over a back, half-transparent grey;
- card_icon_hidden.png and card_icon_done.png: the unseen icon (a closed eye) and the done icon
  (a tick), 24 x 24;
- strike_1..3.png: three hand-drawn strokes, 128 x 36, that strike a found line through;
- sil_*.png: small silhouettes (60 x 60) of a book, a globe and a quill, the objects of the
  sample rooms that silhouette cards list;
- images/objects/book.png, globe.png, quill.png: the same objects in colour, as they lie in the
  rooms (alpha: opaque where a click should land, clear around);
- red_card_cell_0.png and red_card_cell_1.png: the plain and the highlighted frame of a cell of
  the part-group chooser, 26 x 40; red_card_check.png: the check mark of a finished group,
  18 x 18;
- part_<group>_<n>.png: the part pictures of the study's part-picture card, 124 x 124 each, the
  parts of a group drawn at their places so that laid on each other they make the whole
  picture: a lamp (base, stem, shade), a clock (case, hands, pendulum) and a vase (body, flowers).

Run from the repository root: tools/content/make-cards.py
"""
import math
import os

from PIL import Image, ImageDraw

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
CARD = (166, 256)
PAPER = {1: (236, 226, 200, 255), 2: (222, 230, 214, 255), 3: (230, 216, 224, 255)}
BACK = {1: (70, 52, 40, 255), 2: (44, 62, 50, 255), 3: (60, 44, 66, 255)}
RIM = (120, 98, 70, 255)
INK = (40, 30, 26, 255)
STROKE = (150, 24, 20, 255)
SILHOUETTE = (30, 30, 36, 255)


def save(image, name, folder=("ui", "cluesystem")):
    path = os.path.join(ASSETS, *folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)
    print(path)


def card_shape(fill, outline):
    image = Image.new("RGBA", CARD, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, CARD[0] - 1, CARD[1] - 1], radius=12, fill=fill, outline=outline, width=3)
    return image, draw


def face(number):
    image, draw = card_shape(PAPER[number], RIM)
    # A title rule over the list.
    draw.line([(20, 20), (CARD[0] - 21, 20)], fill=RIM, width=2)
    return image


def back(number):
    image, draw = card_shape(BACK[number], RIM)
    w, h = CARD
    for y in range(16, h - 16, 16):
        draw.line([(14, y), (w - 15, y)], fill=tuple(min(255, c + 18) for c in BACK[number][:3]) + (255,))
    cx, cy = w // 2, h // 2
    # The type's emblem: one, two or three rings.
    for ring in range(number):
        r = 18 + ring * 10
        draw.ellipse([cx - r, cy - r, cx + r, cy + r], outline=RIM, width=3)
    return image


def veil():
    image, _ = card_shape((128, 128, 136, 150), (90, 90, 96, 180))
    return image


def icon_hidden():
    image = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([1, 1, 22, 22], fill=(250, 244, 230, 255), outline=INK, width=2)
    draw.arc([5, 6, 18, 16], 20, 160, fill=INK, width=2)
    return image


def icon_done():
    image = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([1, 1, 22, 22], fill=(250, 244, 230, 255), outline=(40, 110, 40, 255), width=2)
    draw.line([(6, 12), (10, 17), (18, 7)], fill=(40, 110, 40, 255), width=3)
    return image


def strike(number):
    w, h = 128, 36
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = []
    for x in range(4, w - 3, 4):
        wave = math.sin(x / (9.0 + number * 3)) * (1.5 + number)
        slope = (x - w / 2) * (0.02 * (number - 2))
        points.append((x, h / 2 + wave + slope))
    draw.line(points, fill=STROKE, width=3 + (number % 2))
    return image


def object_shape(kind, colours):
    """The object's outline filled with colours[0], its details in colours[1]."""
    image = Image.new("RGBA", (60, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    body, detail = colours
    if kind == "book":
        draw.rectangle([12, 10, 48, 50], fill=body)
        draw.rectangle([16, 14, 20, 46], fill=detail)
    elif kind == "globe":
        draw.ellipse([12, 6, 48, 42], fill=body)
        draw.arc([18, 10, 42, 38], 200, 340, fill=detail, width=2)
        draw.rectangle([26, 42, 34, 50], fill=detail)
        draw.rectangle([16, 50, 44, 54], fill=detail)
    elif kind == "quill":
        # A broad vane, so that the feather has a part wide enough to hit.
        draw.polygon([(44, 2), (58, 8), (54, 22), (24, 50), (12, 54), (10, 40), (30, 14)], fill=body)
        draw.line([(52, 6), (13, 53)], fill=detail, width=2)
    return image


OBJECT_COLOURS = {
    "book": ((120, 40, 36, 255), (220, 200, 150, 255)),
    "globe": ((60, 120, 170, 255), (150, 110, 60, 255)),
    "quill": ((236, 232, 220, 255), (90, 80, 70, 255)),
}


def chooser_cell(outline, width, fill):
    image = Image.new("RGBA", CHOOSER_CELL, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    w, h = CHOOSER_CELL
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=5, fill=fill, outline=outline, width=width)
    return image


def chooser_check():
    image = Image.new("RGBA", (18, 18), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(3, 9), (7, 14), (15, 3)], fill=(40, 130, 40, 255), width=4)
    return image


def part_picture(shapes):
    """One part of a part-picture group: its shapes on a clear 124 x 124 ground."""
    image = Image.new("RGBA", PART_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for kind, box, colour in shapes:
        getattr(draw, kind)(box, fill=colour)
    return image


CHOOSER_CELL = (26, 40)
PART_SIZE = (124, 124)
# Each group's parts, each part a list of (shape, box, colour).
PART_GROUPS = {
    "lamp": [
        [("rectangle", [34, 100, 90, 116], (110, 80, 40, 255))],
        [("rectangle", [56, 46, 68, 100], (170, 140, 60, 255))],
        [("polygon", [(30, 48), (94, 48), (76, 8), (48, 8)], (230, 190, 90, 255))],
    ],
    "clock": [
        [("ellipse", [14, 14, 110, 110], (90, 60, 40, 255)), ("ellipse", [24, 24, 100, 100], (244, 236, 214, 255))],
        # The hands on a broad hub, the part a click lands on.
        [("rectangle", [59, 30, 65, 64], (30, 30, 36, 255)), ("rectangle", [59, 58, 92, 64], (30, 30, 36, 255)),
         ("ellipse", [51, 50, 73, 72], (30, 30, 36, 255))],
        [("rectangle", [59, 92, 65, 110], (150, 120, 50, 255)), ("ellipse", [50, 102, 74, 123], (210, 176, 80, 255))],
    ],
    "vase": [
        [("polygon", [(44, 116), (80, 116), (96, 76), (76, 52), (48, 52), (28, 76)], (60, 110, 150, 255))],
        [("ellipse", [30, 8, 58, 36], (200, 60, 90, 255)), ("ellipse", [66, 6, 94, 34], (230, 170, 40, 255)),
         ("rectangle", [60, 30, 64, 56], (40, 120, 50, 255))],
    ],
}


def main():
    for number in (1, 2, 3):
        save(face(number), "card_list%d.png" % number)
        save(back(number), "ui_card%d.png" % number)
        save(veil(), "card_hidden%d.png" % number)
        save(strike(number), "strike_%d.png" % number)
    save(icon_hidden(), "card_icon_hidden.png")
    save(icon_done(), "card_icon_done.png")
    for kind, colours in OBJECT_COLOURS.items():
        save(object_shape(kind, (SILHOUETTE, SILHOUETTE)), "sil_%s.png" % kind)
        save(object_shape(kind, colours), "%s.png" % kind, ("images", "objects"))
    save(chooser_cell(RIM, 2, (250, 244, 230, 90)), "red_card_cell_0.png")
    save(chooser_cell((214, 160, 40, 255), 4, (255, 236, 170, 120)), "red_card_cell_1.png")
    save(chooser_check(), "red_card_check.png")
    for group, parts in PART_GROUPS.items():
        for number, shapes in enumerate(parts, 1):
            save(part_picture(shapes), "part_%s_%d.png" % (group, number))


if __name__ == "__main__":
    main()
