#!/usr/bin/python3
"""Draws the cube puzzle: its background, its close button, the sixteen pieces of its picture and
its help picture (deterministic: the same files on every run).

  images/puzzles/cube/cube_bg.png        the table the pieces lie on (840 x 560): the close button
                                         goes in its top-right corner
  images/puzzles/cube/close.png          "zoom_close_button", 48 x 48
  images/puzzles/cube/fig1..fig16.png    the pieces: frames of 340 x 340, each opaque only on its
                                         own 85 x 85 cell of the 4 x 4 picture (piece 1 top left,
                                         row by row), so joined pieces share one top-left corner;
                                         wherever the puzzle scatters a frame (its corner at x 0 to
                                         499, y 0 to 99), the whole frame lies on the table
  images/puzzles/cube/help.png           "cube.help", the help picture over the table (640 x 480)

Run from the repository root: tools/content/puzzles/cube.py
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import codelock  # noqa: E402
import helpcard  # noqa: E402

PICTURES = "images/puzzles/cube/"
CELL = 85
SIZE = 4 * CELL
# The table, and the farthest corner the puzzle scatters a piece's frame to.
TABLE = (840, 560)
SCATTER = (499, 99)
assert SCATTER[0] + SIZE <= TABLE[0] and SCATTER[1] + SIZE <= TABLE[1], "a scattered piece leaves the table"
# The picture is drawn at this size and scaled down to the pieces' frame.
DRAWN = 400


def whole_picture():
    """A sunburst over a gradient with a cross of bands: every cell differs from its neighbours."""
    image = Image.new("RGBA", (DRAWN, DRAWN), (0, 0, 0, 255))
    pixels = image.load()
    for y in range(DRAWN):
        for x in range(DRAWN):
            angle = math.atan2(y - DRAWN / 2, x - DRAWN / 2)
            ray = 40 if int((angle + math.pi) * 8 / math.pi) % 2 else 0
            pixels[x, y] = (90 + x * 120 // DRAWN + ray, 60 + y * 120 // DRAWN, 150 - x * 60 // DRAWN + ray // 2, 255)
    draw = ImageDraw.Draw(image)
    draw.ellipse((DRAWN // 2 - 90, DRAWN // 2 - 90, DRAWN // 2 + 90, DRAWN // 2 + 90), outline=(250, 230, 120, 255),
                 width=10)
    draw.line((0, 0, DRAWN, DRAWN), fill=(30, 30, 60, 255), width=8)
    draw.line((0, DRAWN, DRAWN, 0), fill=(30, 30, 60, 255), width=8)
    return image.resize((SIZE, SIZE), Image.LANCZOS)


def piece(whole, index):
    row, col = divmod(index, 4)
    frame = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    box = (col * CELL, row * CELL, (col + 1) * CELL, (row + 1) * CELL)
    cell = whole.crop(box)
    ImageDraw.Draw(cell).rectangle((0, 0, CELL - 1, CELL - 1), outline=(20, 20, 20, 120), width=1)
    frame.paste(cell, box[:2])
    return frame


def background():
    image = Image.new("RGBA", TABLE, (62, 44, 30, 255))
    draw = ImageDraw.Draw(image)
    for x in range(0, TABLE[0], 40):
        draw.line((x, 0, x, TABLE[1] - 1), fill=(70, 50, 34, 255), width=2)
    draw.rectangle((0, 0, TABLE[0] - 1, TABLE[1] - 1), outline=(30, 20, 12, 255), width=8)
    return image


def close_button():
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 2, 45, 45), fill=(150, 40, 30, 255), outline=(40, 10, 8, 255), width=3)
    draw.line((15, 15, 33, 33), fill=(250, 240, 230, 255), width=5)
    draw.line((15, 33, 33, 15), fill=(250, 240, 230, 255), width=5)
    return image


def help_picture():
    def scattered_and_joined(draw, box):
        """Four loose cells on the left, the same four joined on the right, an arrow between."""
        x0, y0 = box[0] + 30, box[1] + 20
        for dx, dy in ((0, 0), (62, 14), (8, 70), (70, 78)):
            draw.rectangle((x0 + dx, y0 + dy, x0 + dx + 44, y0 + dy + 44), outline=helpcard.INK, width=2)
        draw.line((box[0] + 170, box[1] + 75, box[0] + 230, box[1] + 75), fill=helpcard.INK, width=3)
        draw.polygon(((box[0] + 230, box[1] + 66), (box[0] + 246, box[1] + 75), (box[0] + 230, box[1] + 84)),
                     fill=helpcard.INK)
        x1, y1 = box[0] + 270, box[1] + 30
        draw.rectangle((x1, y1, x1 + 90, y1 + 90), outline=helpcard.INK, width=2)
        draw.line((x1 + 45, y1, x1 + 45, y1 + 90), fill=helpcard.INK, width=2)
        draw.line((x1, y1 + 45, x1 + 90, y1 + 45), fill=helpcard.INK, width=2)

    return helpcard.picture('THE CUBE', 'Drag the sixteen pieces together until they make one picture.',
                            scattered_and_joined)


def main():
    codelock.save(background(), PICTURES + "cube_bg.png")
    codelock.save(close_button(), PICTURES + "close.png")
    whole = whole_picture()
    for index in range(16):
        codelock.save(piece(whole, index), PICTURES + f"fig{index + 1}.png")
    codelock.save(help_picture(), PICTURES + "help.png")


if __name__ == "__main__":
    main()
