#!/usr/bin/python3
"""Draws the horns' wall, the six horns in their two positions, the help picture, the bag's horn
and the sounds (deterministic: the same files on every run).

  images/puzzles/horn/back.png          the wall behind the horns (640 x 480): six brass brackets
                                        under the horns' places, the first one empty
  images/puzzles/horn/horn_<i>_<p>.png  horn i (1 to 6) in position p (80 x 80, alpha): in
                                        position 1 its bell points up and it shines gold; in
                                        position 2 it is turned over to the lower right and
                                        dulled to bronze. The hub in the middle is opaque in both
  images/puzzles/horn/help.png          the help picture over the play field (640 x 480)
  images/puzzles/horn/horn_item.png     the horn as the bag shows it (64 x 48)
  sounds/horns_puzzle_rotate.ogg        a horn turning on its bracket
  sounds/horns_puzzle_right_combination.ogg
                                        the horns sounding together

Run from the repository root: tools/content/puzzles/horn.py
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
PICTURES = "images/puzzles/horn/"
FIELD = (640, 480)
HORN = 80
PLACES = [(4, 199), (78, 216), (236, 196), (320, 196), (488, 216), (560, 216)]
GOLD = (236, 190, 70, 255)
BRONZE = (150, 92, 52, 255)
MOTTO_FONT = "DejaVuSans-Bold.ttf"
MOTTO_SIZE = 22


def horn_up(colour, mark):
    """A horn with its bell up: the bell at the top, the tube curling to the hub in the middle."""
    image = Image.new("RGBA", (HORN, HORN), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    edge = (70, 46, 20, 255)
    draw.polygon([(26, 10), (54, 10), (46, 34), (34, 34)], fill=colour, outline=edge)
    draw.ellipse((20, 4, 60, 16), fill=colour, outline=edge, width=2)
    draw.ellipse((28, 7, 52, 13), fill=(40, 26, 10, 255))
    draw.rectangle((36, 34, 44, 62), fill=colour, outline=edge)
    draw.ellipse((26, 26, 54, 54), fill=colour, outline=edge, width=3)
    draw.rectangle((34, 60, 46, 72), fill=colour, outline=edge)
    # The horn's number on the hub, so the two positions of a horn are told apart at a glance.
    draw.text((37, 34), str(mark), fill=edge)
    return image


def horn(index, position):
    if position == 1:
        return horn_up(GOLD, index)
    turned = horn_up(BRONZE, index).rotate(-135, resample=Image.BICUBIC, center=(40, 40))
    return turned


def wall():
    image = Image.new("RGBA", FIELD, (60, 72, 84, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, FIELD[1], 40):
        offset = 0 if (y // 40) % 2 == 0 else 40
        for x in range(-offset, FIELD[0], 80):
            draw.rectangle((x + 1, y + 1, x + 78, y + 38), fill=(70, 82, 94, 255), outline=(48, 58, 68, 255))
    draw.rectangle((0, 330, FIELD[0] - 1, 360), fill=(96, 70, 44, 255), outline=(60, 42, 24, 255), width=3)
    for n, (x, y) in enumerate(PLACES):
        draw.rectangle((x + 30, y + 70, x + 50, 332), fill=(180, 140, 60, 255), outline=(90, 66, 26, 255), width=2)
        if n == 0:
            # The empty bracket of the missing horn.
            draw.ellipse((x + 22, y + 22, x + 58, y + 58), outline=(180, 140, 60, 255), width=4)
    # The motto in the band between the ledge and the field's lower edge, its capitals as tall as
    # the clue cards' lines show theirs, or taller.
    draw.text((FIELD[0] // 2, 420), "SOUND THEM ALL UPWARD", font=helpcard.font(MOTTO_FONT, MOTTO_SIZE),
              anchor="mm", fill=(210, 200, 170, 255))
    return image


def help_picture():
    return helpcard.picture('THE HORNS', 'Put the missing horn in its bracket and click the horns, which turn their joined neighbours too, until every bell points up.')

def horn_item():
    image = Image.new("RGBA", (64, 48), (0, 0, 0, 0))
    image.paste(horn_up(GOLD, "").rotate(90, resample=Image.BICUBIC).resize((56, 56)).crop((0, 4, 56, 52)),
                (4, 0))
    return image


def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-R", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "horns_puzzle_rotate": ["synth", "0.25", "brownnoise", "synth", "0.25", "sine", "amod", "30", "bandpass",
                                "600", "200", "fade", "h", "0.02", "0.25", "0.1", "vol", "0.6"],
        "horns_puzzle_right_combination": ["synth", "1.4", "sawtooth", "233", "sawtooth", "294", "sawtooth",
                                           "349", "remix", "-", "lowpass", "1800", "fade", "h", "0.1", "1.4",
                                           "0.6", "vol", "0.3"],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def main():
    codelock.save(wall(), PICTURES + "back.png")
    for index in range(1, 7):
        for position in (1, 2):
            codelock.save(horn(index, position), PICTURES + f"horn_{index}_{position}.png")
    codelock.save(help_picture(), PICTURES + "help.png")
    codelock.save(horn_item(), PICTURES + "horn_item.png")
    make_sounds()


if __name__ == "__main__":
    main()
