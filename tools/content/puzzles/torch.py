#!/usr/bin/python3
"""Draws the torch puzzle's wall, signs, bricks, help picture, flame effect, the bag's torch and
the sounds (deterministic: the same files on every run).

  images/puzzles/torch_puzzle/back.png        the stone wall (800 x 600): three dark draught holes
                                              the size of a brick at (369, 283), (208, 510) and
                                              (586, 481), and three dull carvings under the signs
  images/puzzles/torch_puzzle/sign_<k>.png    sign k (1 to 3) lit (80 x 60): a glowing rune, placed
                                              over its carving at (296, 43), (389, 43), (481, 38)
  images/puzzles/torch_puzzle/brick_<i>_on.png
                                              the brick that plugs hole i (56 x 36)
  images/puzzles/torch_puzzle/help.png        the help picture over the play field (800 x 600)
  images/puzzles/torch_puzzle/torch_fire.lua, torch_fire.png
                                              the flame: warm specks rising from the emitter,
                                              short-lived, so a pulled flame leans and does not
                                              smear
  images/puzzles/torch_puzzle/torch_item.png  the torch as the bag shows it (64 x 48)
  sounds/torch_loop.ogg, torch_blow_off_loop.ogg
                                              the flame's crackle and the draught's blowing
                                              (seamless loops)
  sounds/torch_ignite.ogg, puzzle_button_press.ogg, puzzle_brick_fall.ogg,
  sounds/puzzle_button_wrong_press.ogg        the torch catching, a press on a hole, the brick
                                              sliding in, a press beside every hole

Run from the repository root: tools/content/puzzles/torch.py
"""
import os
import random
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import codelock  # noqa: E402
import helpcard  # noqa: E402

ASSETS = codelock.ASSETS
PICTURES = "images/puzzles/torch_puzzle/"
FIELD = (800, 600)
HOLES = [(369, 283), (208, 510), (586, 481)]
SIGNS = [(296, 43), (389, 43), (481, 38)]
BRICK = (56, 36)
SIGN = (80, 60)

FIRE_LUA = """-- The torch's flame: warm specks rise from the emitter ("dLocus", the torch's place) and fade
-- within a third of a second; the puzzle sets the effect's alpha as the torch lights and dies,
-- and moves the emitter toward a draught hole. It runs until the puzzle goes.
SetTexture("torch_fire")
SetBlendMode(kBlendAdditiveAlpha)

RequireVelocity()
pLife = Allocate(1)  -- seconds since birth
SetNumParticles(90)

pPosition:Init(dLocus + f2dRadius(fRange(0, 4)))
pVelocity:Init(dUp * 70 + f2dRadius(fRange(0, 10)))
pColor:Init(Color(1, 0.65, 0.2, 1))
pScale:Init(fRange(0.8, 1.3))
pLife:Init(0)

pPosition:Anim(pPosition + fTimeScale(pVelocity))
pLife:Anim(pLife + fTimeScale(1))
pScale:Anim(pScale - fTimeScale(1.8))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.15, 1, 0.35, 0)))
Anim(fExpire(fGreaterEqual(pLife, 0.35)))

local rate = NewParticleGenerator()

function Update(seconds)
    Spawn(rate(160, seconds * 1000))
end
"""


def wall():
    rng = random.Random(1612)
    image = Image.new("RGBA", FIELD, (74, 66, 58, 255))
    draw = ImageDraw.Draw(image)
    for row, y in enumerate(range(0, FIELD[1], 36)):
        offset = 0 if row % 2 == 0 else 28
        for x in range(-offset, FIELD[0], 56):
            shade = rng.randint(-10, 10)
            draw.rectangle((x + 1, y + 1, x + 54, y + 34), fill=(96 + shade, 86 + shade, 74 + shade, 255),
                           outline=(52, 46, 40, 255))
    for x, y in HOLES:
        draw.rectangle((x, y, x + BRICK[0] - 1, y + BRICK[1] - 1), fill=(18, 14, 12, 255))
        draw.rectangle((x + 6, y + 6, x + BRICK[0] - 7, y + BRICK[1] - 7), fill=(6, 4, 4, 255))
    for x, y in SIGNS:
        draw.rounded_rectangle((x, y, x + SIGN[0] - 1, y + SIGN[1] - 1), radius=8, fill=(62, 56, 50, 255),
                               outline=(40, 36, 32, 255), width=3)
        rune(draw, x, y, (88, 80, 70, 255))
    return image


def rune(draw, x, y, colour):
    w, h = SIGN
    draw.line((x + w // 2, y + 10, x + w // 2, y + h - 10), fill=colour, width=5)
    draw.line((x + 20, y + 20, x + w - 20, y + h - 20), fill=colour, width=4)
    draw.line((x + w - 20, y + 20, x + 20, y + h - 20), fill=colour, width=4)


def sign(k):
    image = Image.new("RGBA", SIGN, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, SIGN[0] - 1, SIGN[1] - 1), radius=8, fill=(90, 64, 30, 255),
                           outline=(250, 200, 90, 255), width=3)
    rune(draw, 0, 0, (255, 214, 110, 255))
    draw.text((6, 4), str(k), fill=(255, 240, 200, 255))
    return image


def brick(i):
    image = Image.new("RGBA", BRICK, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    tone = [(150, 84, 60), (140, 90, 64), (156, 96, 66)][i - 1]
    draw.rectangle((0, 0, BRICK[0] - 1, BRICK[1] - 1), fill=tone + (255,), outline=(70, 40, 28, 255), width=3)
    draw.line((6, 10, BRICK[0] - 8, 10), fill=(176, 116, 86, 255), width=2)
    return image


def fire_speck():
    size = 16
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            d = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5 / 8.0
            a = max(0.0, 1.0 - d) ** 1.5
            pixels[x, y] = (255, 255, 255, int(255 * a))
    return image


def help_picture():
    return helpcard.picture('THE DRAUGHT', 'Move the lit torch over the wall, and where the draught pulls at the flame click to plug the hole with a brick, until all three are plugged.', size=FIELD)

def torch_item():
    image = Image.new("RGBA", (64, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(8, 40), (14, 44), (44, 18), (38, 12)], fill=(120, 80, 44, 255), outline=(60, 38, 20, 255))
    draw.ellipse((36, 4, 56, 22), fill=(80, 70, 60, 255), outline=(40, 34, 28, 255), width=2)
    draw.line((38, 10, 54, 16), fill=(150, 130, 100, 255), width=2)
    return image


def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-R", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "torch_loop": ["synth", "2.0", "brownnoise", "synth", "2.0", "pinknoise", "mix", "tremolo", "9", "60",
                       "lowpass", "2500", "vol", "0.5"],
        "torch_blow_off_loop": ["synth", "2.0", "pinknoise", "bandpass", "500", "400", "tremolo", "0.5", "40",
                                "vol", "0.5"],
        "torch_ignite": ["synth", "0.5", "pinknoise", "fade", "h", "0.05", "0.5", "0.4", "lowpass", "3000",
                         "vol", "0.6"],
        "puzzle_button_press": ["synth", "0.08", "square", "700", "fade", "h", "0", "0.08", "0.06", "vol",
                                "0.4"],
        "puzzle_brick_fall": ["synth", "0.4", "brownnoise", "synth", "0.4", "sine", "amod", "12", "lowpass",
                              "400", "fade", "h", "0", "0.4", "0.3", "vol", "0.9"],
        "puzzle_button_wrong_press": ["synth", "0.15", "sawtooth", "150", "fade", "h", "0", "0.15", "0.1", "vol",
                                      "0.3"],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def main():
    codelock.save(wall(), PICTURES + "back.png")
    for k in (1, 2, 3):
        codelock.save(sign(k), PICTURES + f"sign_{k}.png")
        codelock.save(brick(k), PICTURES + f"brick_{k}_on.png")
    codelock.save(help_picture(), PICTURES + "help.png")
    codelock.save(fire_speck(), PICTURES + "torch_fire.png")
    with open(os.path.join(ASSETS, PICTURES, "torch_fire.lua"), "w", encoding="utf-8") as out:
        out.write(FIRE_LUA)
    codelock.save(torch_item(), PICTURES + "torch_item.png")
    make_sounds()


if __name__ == "__main__":
    main()
