#!/usr/bin/python3
"""Draws the chest's combination lock: its background, the thirty drum faces, the help picture
and its sounds (deterministic: the same files on every run).

  images/puzzles/chest/bg.jpg          the chest's front (640 x 480) with three drum windows
                                       behind the drums' places (203, 258), (286, 240), (365, 226)
  images/puzzles/chest/face_D_N.jpg    drum D (1 to 3) showing digit N (0 to 9), 64 x 84
  images/puzzles/chest/help.png        the help picture over the play field (640 x 480)
  sounds/turn_code_sound.ogg           a drum's click
  sounds/chest_open_sound.ogg          the lock springing open

Run from the repository root: tools/content/puzzles/chest.py
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import codelock  # noqa: E402
import helpcard  # noqa: E402

ASSETS = codelock.ASSETS
PICTURES = "images/puzzles/chest/"
DRUMS = ((203, 258), (286, 240), (365, 226))
FACE_SIZE = (64, 84)


def save_jpeg(image, name):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.convert("RGB").save(path, quality=88, optimize=True)


def background():
    image = Image.new("RGB", (640, 480), (74, 46, 26))
    draw = ImageDraw.Draw(image)
    for y in range(0, 480, 24):
        draw.line((0, y, 639, y), fill=(60, 36, 20), width=2)
    draw.rectangle((120, 160, 520, 420), fill=(96, 62, 34), outline=(40, 24, 12), width=6)
    draw.rectangle((160, 200, 480, 380), fill=(150, 120, 60), outline=(80, 60, 24), width=4)
    for x, y in DRUMS:
        draw.rectangle((x - 6, y - 6, x + FACE_SIZE[0] + 5, y + FACE_SIZE[1] + 5), fill=(30, 22, 14))
    return image


def face(drum, digit):
    w, h = FACE_SIZE
    shade = 210 - drum * 12
    image = Image.new("RGBA", (w, h), (shade, shade - 14, shade - 40, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, h, 6):
        draw.line((0, y, w - 1, y), fill=(shade - 20, shade - 34, shade - 60, 255))
    draw.rectangle((0, 0, w - 1, h - 1), outline=(60, 44, 20, 255), width=2)
    big = codelock.segment_digit(digit, (40, 26, 12, 255)).resize((36, 56), Image.NEAREST)
    image.alpha_composite(big, ((w - 36) // 2, (h - 56) // 2))
    return image


def help_picture():
    return helpcard.picture("THE CHEST'S LOCK", "Click the drums until they read the code on the keeper's note in the cellar.")

def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "turn_code_sound": ["synth", "0.08", "square", "700", "fade", "h", "0", "0.08", "0.06", "vol", "0.3"],
        "chest_open_sound": ["synth", "0.9", "sine", "330-990", "fade", "h", "0.01", "0.9", "0.5", "vol", "0.5"],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def main():
    save_jpeg(background(), PICTURES + "bg.jpg")
    for drum in (1, 2, 3):
        for digit in range(10):
            save_jpeg(face(drum, digit), PICTURES + f"face_{drum}_{digit}.jpg")
    codelock.save(help_picture(), PICTURES + "help.png")
    make_sounds()


if __name__ == "__main__":
    main()
