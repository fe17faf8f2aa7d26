#!/usr/bin/python3
"""Draws the table puzzle's pictures and sounds (deterministic: the same files on every run).

  images/puzzles/table/puzzle0.png         the whole picture (484 x 436): a harbour at dusk
  images/puzzles/table/puzzle1..13.png     the picture cut into thirteen pieces; piece n's
                                           top-left corner in the picture is its place on the
                                           board minus (78, 22); each pixel belongs to the piece
                                           whose corner lies above-left of it with the largest
                                           x + y, so every piece's bounding box starts at its
                                           corner
  images/puzzles/table/puzzle1..13_siluet.png
                                           each piece's outline, 4 pixels wider on every side
  images/puzzles/table/table_bg.png        the table top (640 x 480)
  images/puzzles/table/border.png          the board's frame (640 x 480, open in the middle)
  images/puzzles/table/bottom.png          the floor under the board (640 x 480)
  images/puzzles/table/ek_bg.png           the sliding board (484 x 436): walls at x 14-20 and
                                           460-466, y 13-19 and 415-421, the gap in the right
                                           wall from y 190 to 235
  images/puzzles/table/ek_exit.png         the exit's frame right of the gap (12 x 60)
  images/puzzles/table/slider2_h.png, slider3_h.png, slider4_h.png, slider3_v.png
                                           the blocks (43 n - 2 by 41); the two-cell block is
                                           the key
  images/puzzles/table/disk.png            the reward disk (180 x 180)
  images/puzzles/table/table_help.png, slider_help.png
                                           the help pictures over the board (640 x 480)
  sounds/table_move.ogg, piece_up.ogg, piece_down.ogg, piece_put.ogg, piece_match.ogg

Run from the repository root: tools/content/puzzles/table.py
"""
import math
import os
import sys
import subprocess
import tempfile

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import helpcard  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
PICTURES = "images/puzzles/table/"
PICTURE_SIZE = (484, 436)
ANCHOR = (78, 22)
# Each piece's place on the board (board coordinates of its top-left corner).
TARGETS = [(78, 22), (146, 22), (228, 22), (349, 22), (428, 22), (78, 93), (152, 132), (278, 129),
           (419, 89), (195, 244), (78, 248), (210, 323), (390, 256)]


def save(image, name):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


def picture():
    w, h = PICTURE_SIZE
    image = Image.new("RGBA", PICTURE_SIZE, (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    for y in range(h):
        t = y / h
        if y < 250:
            colour = (int(250 - 90 * t), int(150 - 60 * t), int(90 + 80 * t), 255)
        else:
            colour = (int(30 + 20 * t), int(60 + 30 * t), int(110 + 20 * t), 255)
        draw.line((0, y, w, y), fill=colour)
    draw.ellipse((300, 150, 400, 250), fill=(255, 214, 120, 255))
    draw.rectangle((0, 250, w, 260), fill=(20, 30, 60, 255))
    for i in range(12):
        y = 270 + i * 14
        draw.line((320 - i * 6, y, 380 + i * 6, y), fill=(250, 200, 120, 255), width=2)
    # A lighthouse and a boat.
    draw.polygon([(60, 250), (80, 120), (100, 120), (120, 250)], fill=(230, 226, 214, 255))
    for y in (150, 190, 230):
        draw.rectangle((72, y, 112, y + 12), fill=(190, 40, 40, 255))
    draw.rectangle((78, 96, 102, 120), fill=(255, 240, 150, 255))
    draw.polygon([(160, 330), (300, 330), (280, 360), (180, 360)], fill=(90, 50, 30, 255))
    draw.line((230, 330, 230, 240), fill=(60, 40, 20, 255), width=4)
    draw.polygon([(232, 245), (232, 325), (290, 325)], fill=(240, 236, 220, 255))
    for i in range(40):
        x, y = (i * 97) % w, (i * 53) % 120
        draw.point((x, y), fill=(255, 255, 230, 255))
    draw.rectangle((0, 0, w - 1, h - 1), outline=(70, 40, 20, 255), width=3)
    return image


def owners():
    """Which piece (0-based) each pixel of the picture belongs to."""
    w, h = PICTURE_SIZE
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


def cut(whole):
    w, h = PICTURE_SIZE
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
        piece.paste(whole.crop((cx, cy, right, bottom)), (0, 0), mask)
        edge = ImageDraw.Draw(piece)
        edge.rectangle((0, 0, mask.size[0] - 1, mask.size[1] - 1), outline=None)
        save(piece, f"{PICTURES}puzzle{n + 1}.png")
        grown = Image.new("L", (mask.size[0] + 8, mask.size[1] + 8), 0)
        grown.paste(mask, (4, 4))
        grown = grown.filter(ImageFilter.MaxFilter(9))
        outline = Image.new("RGBA", grown.size, (40, 24, 10, 0))
        outline.putalpha(grown.point(lambda a: 140 if a else 0))
        save(outline, f"{PICTURES}puzzle{n + 1}_siluet.png")


def wood(size, base, stripes):
    image = Image.new("RGBA", size, base)
    draw = ImageDraw.Draw(image)
    for i in range(0, size[1], 9):
        shade = tuple(max(0, c - stripes * ((i // 9) % 3)) for c in base[:3]) + (255,)
        draw.line((0, i, size[0], i + 3), fill=shade, width=2)
    return image


def border():
    image = Image.new("RGBA", (640, 480), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 639, 479), outline=(72, 44, 22, 255), width=14)
    draw.rectangle((10, 10, 629, 469), outline=(140, 100, 50, 255), width=3)
    return image


def board():
    image = Image.new("RGBA", PICTURE_SIZE, (120, 84, 48, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle((20, 19, 459, 414), fill=(164, 126, 80, 255))
    for c in range(11):
        draw.line((21 + 43 * c - 1, 20, 21 + 43 * c - 1, 414), fill=(150, 112, 70, 255))
    for r in range(10):
        draw.line((20, 20 + 43 * r - 1, 459, 20 + 43 * r - 1), fill=(150, 112, 70, 255))
    walls = [(14, 13, 466, 19), (14, 19, 20, 421), (14, 415, 466, 421), (460, 19, 466, 190),
             (460, 235, 466, 421)]
    for left, top, right, bottom in walls:
        draw.rectangle((left, top, right - 1, bottom - 1), fill=(60, 36, 18, 255))
    draw.rectangle((466, 190, 483, 234), fill=(150, 112, 70, 255))
    return image


def exit_frame():
    image = Image.new("RGBA", (12, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 11, 6), fill=(200, 170, 60, 255))
    draw.rectangle((0, 53, 11, 59), fill=(200, 170, 60, 255))
    return image


def block(cells, horizontal, key=False):
    length = 43 * cells - 2
    size = (length, 41) if horizontal else (41, length)
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    fill = (200, 60, 40, 255) if key else (96, 64, 36, 255)
    draw.rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), radius=6, fill=fill, outline=(40, 24, 10, 255),
                           width=2)
    if key:
        draw.ellipse((14, 12, 30, 28), outline=(250, 220, 120, 255), width=3)
        draw.line((30, 20, 70, 20), fill=(250, 220, 120, 255), width=3)
        draw.line((60, 20, 60, 28), fill=(250, 220, 120, 255), width=3)
    return image


def disk():
    image = Image.new("RGBA", (180, 180), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 2, 177, 177), fill=(60, 110, 160, 255), outline=(230, 230, 240, 255), width=4)
    for r in range(20, 80, 12):
        draw.ellipse((90 - r, 90 - r, 90 + r, 90 + r), outline=(90, 140, 190, 255), width=1)
    draw.ellipse((76, 76, 104, 104), fill=(230, 230, 240, 255))
    return image


def help_picture(title, sentence):
    return helpcard.picture(title, sentence)

def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "table_move": ["synth", "1.2", "brownnoise", "fade", "h", "0.2", "1.2", "0.4", "vol", "0.5"],
        "piece_up": ["synth", "0.08", "sine", "600-900", "fade", "h", "0", "0.08", "0.05", "vol", "0.3"],
        "piece_down": ["synth", "0.08", "sine", "900-500", "fade", "h", "0", "0.08", "0.05", "vol", "0.3"],
        "piece_put": ["synth", "0.15", "triangle", "500", "fade", "h", "0", "0.15", "0.1", "vol", "0.4"],
        "piece_match": ["synth", "0.3", "sine", "660", "sine", "990", "fade", "h", "0", "0.3", "0.2", "vol",
                        "0.4"],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def main():
    whole = picture()
    save(whole, PICTURES + "puzzle0.png")
    cut(whole)
    save(wood((640, 480), (150, 104, 62, 255), 8), PICTURES + "table_bg.png")
    save(border(), PICTURES + "border.png")
    save(wood((640, 480), (70, 52, 36, 255), 6), PICTURES + "bottom.png")
    save(board(), PICTURES + "ek_bg.png")
    save(exit_frame(), PICTURES + "ek_exit.png")
    for cells, horizontal in ((2, True), (3, True), (4, True), (3, False)):
        save(block(cells, horizontal, key=cells == 2), f"{PICTURES}slider{cells}_{'h' if horizontal else 'v'}.png")
    save(disk(), PICTURES + "disk.png")
    save(help_picture("THE TABLE", "Drag each piece of the picture to its place, bringing the missing ones "
                                   "from the puzzle room's floor."),
         PICTURES + "table_help.png")
    save(help_picture("THE SLIDING BLOCKS", "Slide the blocks along their lengths until the red key slips out "
                                            "through the gap on the right."),
         PICTURES + "slider_help.png")
    make_sounds()


if __name__ == "__main__":
    main()
