#!/usr/bin/python3
"""Draws the light-zone puzzle's pictures and sounds, and the bouncing sample window's two
pictures (deterministic: the same files on every run).

  images/puzzles/lightzone/back.png         the switchboard (640 x 480): a dark panel with the
                                            5 x 5 grid's sockets centred 78 pixels apart from
                                            (162, 80), the power inlet above the top-left socket
                                            (its spark at (161, 21)) and the lamp below the
                                            bottom-right one (its spark at (474, 449))
  images/puzzles/lightzone/node1..node5.png the wire tiles (78 x 78, drawn at rotation 0): corner
                                            (right, down), T (right, down, left), straight
                                            (right, left), cross, end piece (right)
  images/puzzles/lightzone/nodelight.png    a lit tile's glow (78 x 78, drawn additively)
  images/puzzles/lightzone/spark.png        the spark (48 x 48, drawn additively)
  images/puzzles/lightzone/help.png         the help picture over the play field (640 x 480)
  images/puzzles/holder/safe_back.png       the sample window's background (600 x 400)
  images/puzzles/holder/flyingsausage.png   the sample window's drifting sprite (256 x 96)
  sounds/electro_zap.ogg                    a piece turning: a short crackle
  sounds/electro_turn_on.ogg                the receiver lighting: a rising hum

Run from the repository root: tools/content/puzzles/lightzone.py
"""
import math
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import codelock  # noqa: E402
import helpcard  # noqa: E402

ASSETS = codelock.ASSETS
PICTURES = "images/puzzles/lightzone/"
FIELD = (640, 480)
TILE = 78
GRID_ORIGIN = (162, 80)
SOURCE_SPARK = (161, 21)
RECEIVER_SPARK = (474, 449)
SPARK = 48
# Right, down, left, up of each kind at rotation 0.
PORTS = {1: (1, 1, 0, 0), 2: (1, 1, 1, 0), 3: (1, 0, 1, 0), 4: (1, 1, 1, 1), 5: (1, 0, 0, 0)}
COPPER, COPPER_EDGE = (214, 140, 62, 255), (120, 70, 24, 255)


def switchboard():
    image = Image.new("RGBA", FIELD, (38, 44, 52, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, FIELD[1], 6):
        draw.line((0, y, FIELD[0] - 1, y), fill=(42, 48, 57, 255))
    x0, y0 = GRID_ORIGIN
    half = TILE // 2
    draw.rectangle((x0 - half - 10, y0 - half - 10, x0 + 4 * TILE + half + 10, y0 + 4 * TILE + half + 10),
                   fill=(24, 28, 34, 255), outline=(90, 96, 108, 255), width=3)
    for i in range(5):
        for j in range(5):
            cx, cy = x0 + TILE * i, y0 + TILE * j
            draw.rectangle((cx - half + 2, cy - half + 2, cx + half - 3, cy + half - 3), fill=(32, 36, 44, 255),
                           outline=(60, 66, 78, 255))
            draw.ellipse((cx - 4, cy - 4, cx + 4, cy + 4), fill=(70, 76, 88, 255))
    # The power inlet feeding the source from above, the lamp under the receiver.
    sx, sy = SOURCE_SPARK
    draw.rectangle((sx - 16, sy - 14, sx + 16, sy + 14), fill=(150, 40, 30, 255), outline=(80, 20, 14, 255), width=3)
    draw.rectangle((sx - 4, sy + 14, sx + 4, y0 - half), fill=COPPER)
    rx, ry = RECEIVER_SPARK
    draw.rectangle((rx - 4, y0 + 4 * TILE + half, rx + 4, ry - 16), fill=COPPER)
    draw.ellipse((rx - 18, ry - 18, rx + 18, ry + 18), fill=(230, 220, 160, 255), outline=(120, 110, 60, 255),
                 width=3)
    # The two names beside what they name, their capitals as tall as the clue cards' lines show
    # theirs, or taller: the inlet's above the grid's panel, the lamp's below it.
    label = helpcard.font("DejaVuSans-Bold.ttf", 20)
    draw.text((sx + 24, sy), "POWER", font=label, anchor="lm", fill=(220, 210, 190, 255))
    draw.text((rx + 26, ry + 4), "LAMP", font=label, anchor="lm", fill=(220, 210, 190, 255))
    return image


def wire_tile(kind):
    image = Image.new("RGBA", (TILE, TILE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((3, 3, TILE - 4, TILE - 4), radius=8, fill=(64, 70, 80, 255), outline=(110, 116, 128, 255),
                           width=2)
    c = TILE // 2
    ends = [(TILE - 1, c), (c, TILE - 1), (0, c), (c, 0)]
    for port, end in zip(PORTS[kind], ends):
        if port:
            draw.line((c, c) + end, fill=COPPER_EDGE, width=14)
            draw.line((c, c) + end, fill=COPPER, width=8)
    draw.ellipse((c - 9, c - 9, c + 9, c + 9), fill=COPPER, outline=COPPER_EDGE, width=2)
    if kind == 5:
        draw.ellipse((c - 14, c - 14, c + 14, c + 14), fill=(180, 60, 40, 255), outline=COPPER_EDGE, width=2)
    return image


def glow():
    image = Image.new("RGBA", (TILE, TILE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = TILE / 2
    for r in range(36, 0, -2):
        a = int(150 * (1 - r / 36.0) ** 1.5)
        draw.ellipse((c - r, c - r, c + r, c + r), fill=(255, 220, 120, a))
    return image


def spark():
    image = Image.new("RGBA", (SPARK, SPARK), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = SPARK / 2
    for k in range(8):
        a = k * math.pi / 4
        length = c - 2 if k % 2 == 0 else c * 0.55
        draw.line((c, c, c + length * math.cos(a), c + length * math.sin(a)), fill=(255, 250, 200, 255), width=3)
    image = image.filter(ImageFilter.GaussianBlur(1.2))
    draw = ImageDraw.Draw(image)
    draw.ellipse((c - 6, c - 6, c + 6, c + 6), fill=(255, 255, 240, 255))
    return image


def help_picture():
    return helpcard.picture('THE SWITCHBOARD', 'Click the wire pieces to turn them until one wire runs from the power inlet to the lamp.')

def safe_back():
    image = Image.new("RGBA", (600, 400), (30, 40, 70, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, 400, 4):
        shade = 30 + y * 40 // 400
        draw.line((0, y, 599, y), fill=(shade, shade + 10, 70 + y * 30 // 400, 255))
    draw.rectangle((0, 0, 599, 399), outline=(200, 180, 120, 255), width=6)
    for k in range(40):
        x, y = (k * 137) % 590 + 5, (k * 71) % 390 + 5
        draw.ellipse((x - 1, y - 1, x + 1, y + 1), fill=(240, 240, 200, 255))
    return image


def flying_sausage():
    image = Image.new("RGBA", (256, 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((8, 16, 247, 79), radius=32, fill=(190, 90, 60, 255), outline=(110, 40, 24, 255), width=4)
    draw.line((40, 36, 216, 36), fill=(230, 150, 110, 255), width=5)
    for x in (24, 232):
        draw.line((x, 48, x + (-14 if x < 128 else 14), 48), fill=(110, 40, 24, 255), width=6)
    return image


def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-R", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "electro_zap": ["synth", "0.16", "whitenoise", "synth", "0.16", "square", "amod", "90", "highpass", "1500",
                        "fade", "h", "0", "0.16", "0.1", "vol", "0.4"],
        "electro_turn_on": ["synth", "0.9", "sawtooth", "60-120", "synth", "0.9", "sine", "amod", "50", "lowpass",
                            "1200", "fade", "h", "0.05", "0.9", "0.3", "vol", "0.5"],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def main():
    codelock.save(switchboard(), PICTURES + "back.png")
    for kind in PORTS:
        codelock.save(wire_tile(kind), PICTURES + "node%d.png" % kind)
    codelock.save(glow(), PICTURES + "nodelight.png")
    codelock.save(spark(), PICTURES + "spark.png")
    codelock.save(help_picture(), PICTURES + "help.png")
    codelock.save(safe_back(), "images/puzzles/holder/safe_back.png")
    codelock.save(flying_sausage(), "images/puzzles/holder/flyingsausage.png")
    make_sounds()


if __name__ == "__main__":
    main()
