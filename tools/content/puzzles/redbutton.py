#!/usr/bin/python3
"""Draws the red telegraph button's close-up, its Morse strip's symbols, help picture and beep
(deterministic: the same files on every run).

  images/puzzles/redbutton/sky.png            the night sky behind the window (640 x 480)
  images/puzzles/redbutton/sky_lightning.png  a lightning over that sky, transparent elsewhere
  images/puzzles/redbutton/zoom_bg.png        the close-up (640 x 480): a panelled wall with a
                                              window onto the sky at (24, 12) - (400, 112)
                                              (transparent), the telegraph desk, the port's
                                              plate under (129, 125) - (423, 175)
  images/puzzles/redbutton/sq_blink.png       the telegraph's lamp (24 x 24), blinking
  images/puzzles/redbutton/shine_fx.png       a glint on the window's glass (120 x 48, soft)
  images/puzzles/redbutton/redbutton.png      the red button (96 x 64) and
  images/puzzles/redbutton/redbutton_pressed.png  the same pressed down
  images/puzzles/redbutton/port_frame.png     the strip's port (294 x 50): opaque sides left of
                                              x 32 and right of x 262, a clear middle, the
                                              reading point marked at x 184
  images/puzzles/redbutton/dot.png            a dot (16 x 16) and
  images/puzzles/redbutton/dash.png           a dash (32 x 16), white so the strip can tint them
  images/puzzles/redbutton/help.png           the help picture over the play field (640 x 480)
  sounds/morze_sound.ogg                      the telegraph's beep, a seamless 800 Hz loop

Run from the repository root: tools/content/puzzles/redbutton.py
"""
import os
import random
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import codelock  # noqa: E402
import helpcard  # noqa: E402

ASSETS = codelock.ASSETS
PICTURES = "images/puzzles/redbutton/"
ZOOM = (640, 480)
WINDOW = (24, 12, 400, 112)
PORT = (129, 125, 423, 175)
# The message the strip carries, as the help picture shows it.
LETTERS = ["...", "..-", ".-.."]


def sky():
    image = Image.new("RGBA", ZOOM, (12, 16, 40, 255))
    draw = ImageDraw.Draw(image)
    for y in range(ZOOM[1]):
        shade = int(12 + 22 * y / ZOOM[1])
        draw.line((0, y, ZOOM[0] - 1, y), fill=(shade, shade + 4, 40 + shade, 255))
    rng = random.Random(11)
    for _ in range(160):
        x, y = rng.randrange(ZOOM[0]), rng.randrange(ZOOM[1])
        level = rng.randrange(150, 255)
        draw.point((x, y), fill=(level, level, level, 255))
    draw.ellipse((300, 24, 340, 64), fill=(236, 232, 206, 255))
    return image


def lightning():
    image = Image.new("RGBA", ZOOM, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((WINDOW[0], WINDOW[1], WINDOW[2], WINDOW[3]), fill=(200, 210, 255, 70))
    bolt = [(210, 12), (190, 50), (214, 54), (180, 112)]
    draw.line(bolt, fill=(250, 250, 255, 255), width=4)
    draw.line([(190, 50), (150, 80)], fill=(230, 236, 255, 230), width=2)
    return image


def zoom_background():
    image = Image.new("RGBA", ZOOM, (74, 52, 34, 255))
    draw = ImageDraw.Draw(image)
    for x in range(0, ZOOM[0], 48):
        draw.line((x, 0, x, 300), fill=(64, 44, 28, 255), width=2)
    # The window onto the sky, with its frame and cross bar.
    draw.rectangle((WINDOW[0] - 8, WINDOW[1] - 8, WINDOW[2] + 8, WINDOW[3] + 8), fill=(50, 34, 20, 255))
    draw.rectangle(WINDOW, fill=(0, 0, 0, 0))
    mid = (WINDOW[0] + WINDOW[2]) // 2
    draw.rectangle((mid - 3, WINDOW[1], mid + 3, WINDOW[3]), fill=(50, 34, 20, 255))
    # The desk and the telegraph's brass base under the button.
    draw.rectangle((0, 300, ZOOM[0] - 1, ZOOM[1] - 1), fill=(98, 66, 40, 255))
    draw.line((0, 300, ZOOM[0] - 1, 300), fill=(130, 92, 58, 255), width=3)
    draw.rounded_rectangle((270, 380, 430, 430), radius=10, fill=(170, 136, 60, 255), outline=(90, 70, 30, 255),
                           width=3)
    # The port's plate and the lamp's socket.
    draw.rounded_rectangle((PORT[0] - 10, PORT[1] - 10, PORT[2] + 10, PORT[3] + 10), radius=8,
                           fill=(40, 36, 30, 255), outline=(150, 120, 60, 255), width=3)
    draw.ellipse((420, 94, 456, 130), fill=(60, 50, 40, 255), outline=(150, 120, 60, 255), width=2)
    return image


def blink_lamp():
    image = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 2, 21, 21), fill=(255, 190, 60, 255), outline=(255, 240, 180, 255), width=2)
    return image


def shine():
    image = Image.new("RGBA", (120, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(20, 44), (60, 4), (80, 4), (40, 44)], fill=(255, 255, 255, 70))
    draw.polygon([(70, 44), (100, 12), (108, 12), (78, 44)], fill=(255, 255, 255, 50))
    return image.filter(ImageFilter.GaussianBlur(2))


def red_button(pressed):
    image = Image.new("RGBA", (96, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 34, 91, 62), fill=(60, 44, 30, 255))
    top = 22 if pressed else 8
    red = (150, 20, 16, 255) if pressed else (210, 34, 26, 255)
    draw.rectangle((14, top + 12, 81, 48), fill=(120, 16, 12, 255))
    draw.ellipse((14, top, 81, top + 26), fill=red, outline=(90, 10, 8, 255), width=2)
    draw.ellipse((30, top + 4, 52, top + 10), fill=(255, 140, 130, 160))
    return image


def port_frame():
    w, h = PORT[2] - PORT[0], PORT[3] - PORT[1]
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 31, h - 1), fill=(44, 40, 34, 255))
    draw.rectangle((262, 0, w - 1, h - 1), fill=(44, 40, 34, 255))
    draw.rectangle((32, 0, 261, 3), fill=(44, 40, 34, 255))
    draw.rectangle((32, h - 4, 261, h - 1), fill=(44, 40, 34, 255))
    draw.rectangle((0, 0, w - 1, h - 1), outline=(170, 140, 70, 255), width=2)
    # The reading point: a notch above and below the strip.
    draw.polygon([(178, 0), (190, 0), (184, 8)], fill=(230, 60, 40, 255))
    draw.polygon([(178, h - 1), (190, h - 1), (184, h - 9)], fill=(230, 60, 40, 255))
    return image


def dot():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    ImageDraw.Draw(image).ellipse((3, 3, 12, 12), fill=(255, 255, 255, 255))
    return image


def dash():
    image = Image.new("RGBA", (32, 16), (0, 0, 0, 0))
    ImageDraw.Draw(image).rounded_rectangle((3, 5, 28, 10), radius=2, fill=(255, 255, 255, 255))
    return image


def help_picture():
    def strip(draw, box):
        x, y = box[0], box[1] + 60
        for letter in LETTERS:
            for symbol in letter:
                if symbol == ".":
                    draw.ellipse((x, y - 5, x + 10, y + 5), fill=(40, 28, 12, 255))
                    x += 20
                else:
                    draw.rectangle((x, y - 3, x + 26, y + 3), fill=(40, 28, 12, 255))
                    x += 36
            x += 30

    return helpcard.picture('THE TELEGRAPH', 'Press the red button to start the strip, then key each symbol at the red mark: a short press for a dot, a long hold for a dash.', strip)

def make_sound():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    # 0.5 s of 800 Hz is a whole number of periods: the loop has no click.
    with tempfile.TemporaryDirectory() as scratch:
        wav = os.path.join(scratch, "morze_sound.wav")
        subprocess.run(sox + [wav, "synth", "0.5", "sine", "800", "vol", "0.4"], check=True)
        subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                        os.path.join(ASSETS, "sounds", "morze_sound.ogg"), wav], check=True)


def main():
    pictures = {
        "sky": sky(), "sky_lightning": lightning(), "zoom_bg": zoom_background(), "sq_blink": blink_lamp(),
        "shine_fx": shine(), "redbutton": red_button(False), "redbutton_pressed": red_button(True),
        "port_frame": port_frame(), "dot": dot(), "dash": dash(), "help": help_picture(),
    }
    for name, image in pictures.items():
        codelock.save(image, PICTURES + name + ".png")
    make_sound()


if __name__ == "__main__":
    main()
