#!/usr/bin/python3
"""Draws the disks puzzle's pictures and sounds (deterministic: the same files on every run).

  images/puzzles/disks/bg.png          the mechanism's plate (640 x 480), drawn centred on the
                                       disks' centre: a dark socket with a brass notch at its top
                                       where every disk's mark must stand
  images/puzzles/disks/disk1..3.png    the three rings, outer to inner (460, 310 and 190 pixels
                                       across, transparent in the middle and outside); each
                                       carries a gold arrow and a stripe that point at the notch
                                       when the ring stands right. The files show each ring
                                       turned the other way by its start (a quarter, five
                                       eighths and three quarters of a turn), so dragging it
                                       clockwise by that much sets it right
  images/puzzles/disks/light.png       the room's light on the mechanism (640 x 480, drawn
                                       additively)
  images/puzzles/disks/help.png        the help picture over the plate (640 x 480)
  images/puzzles/disks/disk2_i.png, disk3_i.png
                                       the two loose rings as the bag shows them (64 x 64)
  sounds/disks_move.ogg                the grinding of a turning ring (a loop)
  sounds/disks_insert.ogg              a ring clicking into the mechanism
  sounds/puzzle_disks_win.ogg          the mechanism's chime when every ring stands right

Run from the repository root: tools/content/puzzles/disks.py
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
PICTURES = "images/puzzles/disks/"
# Outer and inner radius of each ring, outer to inner; the start turn in eighths.
RINGS = [(230, 160, 2), (155, 100, 5), (95, 40, 6)]
COLOURS = [(120, 130, 150), (150, 110, 80), (100, 140, 110)]


def save(image, name):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


def plate():
    image = Image.new("RGBA", (640, 480), (58, 48, 40, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, 480, 12):
        draw.line((0, y, 639, y + 4), fill=(64, 53, 44, 255), width=2)
    cx, cy = 320, 240
    draw.ellipse((cx - 236, cy - 236, cx + 236, cy + 236), fill=(24, 20, 18, 255), outline=(150, 120, 60, 255),
                 width=4)
    draw.ellipse((cx - 36, cy - 36, cx + 36, cy + 36), fill=(110, 90, 50, 255), outline=(60, 45, 20, 255), width=3)
    # The notch at the top, outside the outer ring.
    draw.polygon([(cx - 14, 0), (cx + 14, 0), (cx, 10)], fill=(220, 180, 80, 255))
    draw.rectangle((cx - 3, 0, cx + 3, 4), fill=(255, 230, 140, 255))
    for i in range(8):
        a = i * math.pi / 4
        x, y = cx + 248 * math.sin(a), cy - 226 * math.cos(a)
        if 0 < x < 640 and 0 < y < 480:
            draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(150, 120, 60, 255))
    return image


def ring(index):
    outer, inner, start = RINGS[index]
    size = 2 * outer
    c = outer
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    base = COLOURS[index]
    draw.ellipse((0, 0, size - 1, size - 1), fill=base + (255,), outline=(40, 32, 24, 255), width=3)
    # Engraved rays, so that a turn is visible.
    for k in range(24):
        a = k * math.pi / 12
        r0, r1 = inner + 6, outer - 6
        shade = tuple(max(0, v - 35) for v in base) + (255,)
        draw.line((c + r0 * math.sin(a), c - r0 * math.cos(a), c + r1 * math.sin(a), c - r1 * math.cos(a)),
                  fill=shade, width=2)
    # The mark: a gold stripe across the ring and an arrow at its outer edge, pointing up.
    draw.rectangle((c - 5, c - outer + 4, c + 5, c - inner - 4), fill=(230, 190, 70, 255))
    draw.polygon([(c - 16, c - outer + 26), (c + 16, c - outer + 26), (c, c - outer + 4)], fill=(255, 220, 110, 255))
    draw.ellipse((c - inner, c - inner, c + inner, c + inner), fill=(0, 0, 0, 0))
    draw.ellipse((c - inner - 3, c - inner - 3, c + inner + 3, c + inner + 3), outline=(40, 32, 24, 255), width=3)
    # The file shows the ring turned back by its start: counter-clockwise on screen.
    return image.rotate(start * 45, resample=Image.BICUBIC)


def light():
    image = Image.new("RGBA", (640, 480), (0, 0, 0, 0))
    pixels = image.load()
    for y in range(480):
        for x in range(640):
            d = math.hypot(x - 320, y - 240) / 250.0
            a = max(0.0, 1.0 - d * d)
            if a > 0:
                pixels[x, y] = (255, 230, 160, int(200 * a))
    return image


def help_picture():
    return helpcard.picture('THE DISKS', 'Put the two missing rings in and, while light falls on the mechanism, drag each ring until its gold arrow points at the top notch.')

def bag_icon(index):
    big = ring(index).rotate(-RINGS[index][2] * 45, resample=Image.BICUBIC)
    return big.resize((64, 64), Image.LANCZOS).filter(ImageFilter.SMOOTH)


def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "disks_move": ["synth", "0.6", "brownnoise", "tremolo", "18", "60", "vol", "0.35"],
        "disks_insert": ["synth", "0.18", "square", "140-90", "fade", "h", "0", "0.18", "0.12", "vol", "0.4"],
        "puzzle_disks_win": ["synth", "1.2", "pluck", "C5", "pluck", "E5", "pluck", "G5", "fade", "h", "0",
                             "1.2", "0.8", "vol", "0.5"],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def main():
    save(plate(), PICTURES + "bg.png")
    for index in range(3):
        save(ring(index), f"{PICTURES}disk{index + 1}.png")
    save(light(), PICTURES + "light.png")
    save(help_picture(), PICTURES + "help.png")
    save(bag_icon(1), PICTURES + "disk2_i.png")
    save(bag_icon(0), PICTURES + "disk3_i.png")
    make_sounds()


if __name__ == "__main__":
    main()
