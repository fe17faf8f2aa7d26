#!/usr/bin/python3
"""Draws the two telescope puzzles' pictures and sounds (deterministic: the same files on every
run).

  images/puzzles/telescope/bg.jpg          the panorama (730 x 570); the view shows its 640 x 480
                                           window at (90 fx, 90 fy). A view coordinate (X, Y) in
                                           degrees looks at the panorama point
                                           ((X - 90) / 2 + 320, (270 - Y) / 2 + 240): the four
                                           wrong areas (sky, sea, trees, mountains) and the four
                                           sights (lighthouse, house, banner, photo) are painted
                                           where their degree rectangles put them
  images/puzzles/telescope/falsebg.jpg     the finder's panorama (640 x 480), seen 90 x 90 at a time
  images/puzzles/telescope/telescope.png   the telescope body around the finder (transparent around it)
  images/puzzles/telescope/cover3.png      the eyepiece's dark rim over the view (640 x 480)
  images/puzzles/telescope/reg1.png, reg2.png
                                           the knobs (48 x 48), opaque only on the knob, with a mark
  images/puzzles/telescope/reg_cover.png   the knobs' cover ring (64 x 64), opaque only on the ring
  images/puzzles/telescope/help.png        the help picture (640 x 480)
  images/puzzles/pricel.png                the crosshair (640 x 480)
  images/puzzles/views/*.jpg, fotka6.png   what the telescope shows (640 x 480): room, eye, crystal,
                                           trees, sky, sea, mountains, lighthouse, house, banner, photo
  images/bgs/bg4.jpg                       the room "bg4" (1024 x 768), the room the dream
                                           telescope finds
  sounds/telescope_v.ogg                   the knobs' click
  sounds/teleport_to_location.ogg          the dream telescope's swoop into the room

Run from the repository root: tools/content/puzzles/telescope.py
"""
import math
import os
import sys
import subprocess
import tempfile

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import helpcard  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
PICTURES = "images/puzzles/telescope/"
VIEWS = "images/puzzles/views/"
# Asset file names are lower case; the sound ids keep their names.
FILES = {"telescopeV": "telescope_v"}


def save(image, name, **options):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if name.endswith(".jpg"):
        image.convert("RGB").save(path, quality=85, optimize=True)
    else:
        image.save(path, optimize=True)


def panorama_point(x, y):
    """The panorama pixel a view coordinate (degrees) is centred on."""
    return (x - 90) / 2 + 320, (270 - y) / 2 + 240


def panorama():
    w, h = 730, 570
    image = Image.new("RGB", (w, h))
    draw = ImageDraw.Draw(image)
    # The wrong areas' borders: x = 170 degrees and y = 170 degrees.
    split_x, split_y = panorama_point(170, 170)
    split_x, split_y = int(split_x), int(split_y)
    # Sky (left, above), mountains (right, above), sea (left, below), trees (right, below).
    for y in range(split_y):
        t = y / max(1, split_y)
        draw.line((0, y, split_x - 1, y), fill=(int(90 + 80 * t), int(140 + 70 * t), 235))
        draw.line((split_x, y, w - 1, y), fill=(int(150 + 40 * t), int(170 + 30 * t), 210))
    for peak in range(split_x - 40, w + 40, 70):
        draw.polygon([(peak - 60, split_y), (peak, split_y - 140), (peak + 60, split_y)], fill=(96, 92, 110))
        draw.polygon([(peak - 14, split_y - 110), (peak, split_y - 140), (peak + 14, split_y - 110)],
                     fill=(240, 240, 250))
    draw.rectangle((0, split_y, split_x - 1, h - 1), fill=(30, 80, 140))
    for y in range(split_y + 8, h, 14):
        draw.line((0, y, split_x - 1, y), fill=(60, 110, 170))
    draw.rectangle((split_x, split_y, w - 1, h - 1), fill=(40, 90, 40))
    for i in range(40):
        x = split_x + 10 + (i * 37) % (w - split_x - 20)
        y = split_y + 20 + (i * 53) % (h - split_y - 40)
        draw.polygon([(x - 12, y + 20), (x, y - 16), (x + 12, y + 20)], fill=(20, 70 + (i % 3) * 15, 25))
    # The sights, each a small mark on its 6-degree square (3 x 3 panorama pixels).
    sights = {(142, 142): (250, 250, 120), (180, 190): (200, 80, 40), (260, 170): (230, 30, 30),
              (100, 190): (250, 250, 250)}
    for (x, y), colour in sights.items():
        px, py = panorama_point(x, y)
        draw.ellipse((px - 3, py - 3, px + 3, py + 3), fill=colour, outline=(0, 0, 0))
    return image


def finder():
    image = panorama().resize((640, 480), Image.BILINEAR)
    return image


def telescope_body():
    image = Image.new("RGBA", (640, 480), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # The finder's 90 x 90 window at (275, 142) in the field, (134, 42) in this picture.
    draw.rounded_rectangle((120, 28, 238, 146), radius=20, fill=(70, 60, 50, 255), outline=(30, 24, 20, 255),
                           width=4)
    draw.rectangle((134, 42, 223, 131), fill=(0, 0, 0, 0))
    return image


def rim():
    w, h = 640, 480
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(24):
        draw.rectangle((i, i, w - 1 - i, h - 1 - i), outline=(10, 10, 12, 230 - i * 9))
    return image


def knob(mark):
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 2, 45, 45), fill=(120, 100, 60, 255), outline=(50, 40, 20, 255), width=3)
    for k in range(12):
        a = k * math.pi / 6
        draw.line((24 + 16 * math.cos(a), 24 + 16 * math.sin(a), 24 + 21 * math.cos(a), 24 + 21 * math.sin(a)),
                  fill=(70, 55, 30, 255), width=2)
    # The mark points to +x: a knob turned by its angle + 3.14 shows it where the angle points back.
    draw.rectangle((30, 22, 42, 26), fill=mark)
    return image


def knob_cover():
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, 63, 63), outline=(40, 40, 44, 255), width=6)
    return image


def crosshair():
    image = Image.new("RGBA", (640, 480), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((220, 140, 420, 340), outline=(20, 20, 20, 220), width=3)
    draw.line((320, 120, 320, 360), fill=(20, 20, 20, 220), width=2)
    draw.line((200, 240, 440, 240), fill=(20, 20, 20, 220), width=2)
    return image


def view(background, shape, colour, label):
    image = Image.new("RGB", (640, 480), background)
    draw = ImageDraw.Draw(image)
    if shape == "disc":
        draw.ellipse((220, 140, 420, 340), fill=colour)
    elif shape == "tower":
        draw.rectangle((290, 100, 350, 420), fill=colour)
        draw.polygon([(280, 100), (320, 50), (360, 100)], fill=(200, 40, 40))
    elif shape == "house":
        draw.rectangle((220, 220, 420, 400), fill=colour)
        draw.polygon([(200, 220), (320, 120), (440, 220)], fill=(140, 50, 30))
    elif shape == "banner":
        draw.rectangle((180, 160, 460, 280), fill=colour)
        draw.line((180, 160, 180, 420), fill=(60, 40, 20), width=6)
    elif shape == "waves":
        for y in range(60, 480, 40):
            draw.arc((0, y, 640, y + 60), 200, 340, fill=colour, width=6)
    elif shape == "peaks":
        draw.polygon([(40, 400), (220, 120), (400, 400)], fill=colour)
        draw.polygon([(260, 400), (460, 160), (620, 400)], fill=colour)
    elif shape == "trees":
        for x in range(60, 640, 110):
            draw.polygon([(x - 40, 400), (x, 140), (x + 40, 400)], fill=colour)
    elif shape == "room":
        draw.rectangle((60, 60, 580, 420), outline=colour, width=10)
        draw.rectangle((250, 200, 390, 420), fill=colour)
    elif shape == "eye":
        draw.ellipse((120, 160, 520, 320), fill=(240, 240, 240))
        draw.ellipse((260, 180, 380, 300), fill=colour)
        draw.ellipse((300, 220, 340, 260), fill=(0, 0, 0))
    elif shape == "crystal":
        draw.polygon([(320, 80), (420, 240), (320, 400), (220, 240)], fill=colour)
    draw.text((20, 450), label, fill=(255, 255, 255))
    return image


def help_picture():
    return helpcard.picture('THE TELESCOPE', "Turn the two knobs until the view finds what you look for, the keeper's photograph or the observatory, then press on the view.")

def room_bg4():
    image = view((60, 50, 40), "room", (200, 170, 120), "").resize((1024, 768), Image.BILINEAR)
    draw = ImageDraw.Draw(image)
    for x in range(0, 1024, 64):
        draw.line((x, 700, x + 32, 767), fill=(80, 64, 50), width=3)
    return image


def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    with tempfile.TemporaryDirectory() as scratch:
        sounds = {
            "telescopeV": ["synth", "0.04", "square", "900", "fade", "h", "0", "0.04", "0.03", "vol", "0.3"],
            "teleport_to_location": ["synth", "1.5", "sine", "200-1200", "fade", "h", "0.2", "1.5", "0.6",
                                     "vol", "0.5"],
        }
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", FILES.get(name, name) + ".ogg"), wav], check=True)


def main():
    save(panorama(), PICTURES + "bg.jpg")
    save(finder(), PICTURES + "falsebg.jpg")
    save(telescope_body(), PICTURES + "telescope.png")
    save(rim(), PICTURES + "cover3.png")
    save(knob((230, 230, 230, 255)), PICTURES + "reg1.png")
    save(knob((230, 60, 60, 255)), PICTURES + "reg2.png")
    save(knob_cover(), PICTURES + "reg_cover.png")
    save(help_picture(), PICTURES + "help.png")
    save(crosshair(), "images/puzzles/pricel.png")
    views = {
        "room.jpg": ((60, 50, 40), "room", (200, 170, 120), "the room"),
        "eye.jpg": ((30, 20, 30), "eye", (60, 140, 90), "an eye"),
        "crystal.jpg": ((20, 20, 50), "crystal", (150, 200, 255), "a crystal"),
        "trees.jpg": ((150, 200, 240), "trees", (30, 90, 30), "trees"),
        "sky.jpg": ((110, 160, 235), "disc", (250, 240, 200), "the sky"),
        "sea.jpg": ((30, 80, 140), "waves", (200, 220, 240), "the sea"),
        "mountains.jpg": ((170, 190, 215), "peaks", (96, 92, 110), "mountains"),
        "mayak.jpg": ((120, 170, 230), "tower", (240, 240, 240), "a lighthouse"),
        "house.jpg": ((120, 170, 120), "house", (220, 200, 160), "a house"),
        "banner.jpg": ((150, 190, 230), "banner", (230, 30, 30), "a banner"),
        "fotka6.png": ((240, 235, 220), "disc", (90, 70, 60), "a photograph"),
    }
    for name, (background, shape, colour, label) in views.items():
        save(view(background, shape, colour, label), VIEWS + name)
    save(room_bg4(), "images/bgs/bg4.jpg")
    make_sounds()


if __name__ == "__main__":
    main()
