#!/usr/bin/python3
"""Draws the shooting gallery's pictures, sparks and sounds (deterministic: the same files on
every run).

  images/puzzles/tir/back.png            the gallery's booth (640 x 480): sky, painted waves, the
                                         scoreboard's strip at the left edge (x < 50)
  images/puzzles/tir/duck_blue|green|red.png
                                         the ducks (72 x 56), facing right
  images/puzzles/tir/plane1..3.png       the planes (96 x 48), facing right
  images/puzzles/tir/cloud.png           the cloud (150 x 80)
  images/puzzles/tir/shest.png           the pole (8 x 500): targets and signs hang from it, so a
                                         target that rises 200 pixels above the field is gone
  images/puzzles/tir/prize.png           the prize stand (140 x 220)
  images/puzzles/tir/handle_i.png        the handle the stand carries, also its inventory picture
                                         (56 x 76)
  images/puzzles/tir/tabloid.png         the scoreboard (48 x 330); lamp1..10.png its lamps
                                         (32 x 26), lamp 1 at the bottom
  images/puzzles/tir/timerarrow.png      the clock hand (32 x 80), turning about (16, 64)
  images/puzzles/tir/go|timeup|ready|tryagain.png
                                         the signs (220 x 60: hanging at y -52 they are out of
                                         view)
  images/puzzles/tir/help.png            the help picture over the play field (640 x 480)
  images/puzzles/tir/bullets.png         the bullets' inventory picture (48 x 48)
  images/particles/iskra2.lua, iskra2.png
                                         the shot's sparks: a short burst from the emitter each
                                         time the gallery asks for particles
  sounds/tir_cloud.ogg, tir_wrong_duck.ogg, tir_right_duck.ogg, bullet_start.ogg,
  tir_victory.ogg, tir_begin.ogg        a cloud's puff, a plane's clang, a duck's quack, the
                                         shot, the win's fanfare, the gallery's tune

Run from the repository root: tools/content/puzzles/gallery.py
"""
import math
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import codelock  # noqa: E402
import helpcard  # noqa: E402

ASSETS = codelock.ASSETS
PICTURES = "images/puzzles/tir/"

SPARKS_LUA = """-- The shooting gallery's sparks: nothing by itself; each shot asks for a burst
-- ("CreateParticles(20)") at the emitter ("dLocus", set to the shot's point). The sparks fly
-- out, fall and fade within half a second. The effect never ends: the gallery keeps it.
SetTexture("iskra2")
SetBlendMode(kBlendAdditiveAlpha)

RequireVelocity()
pLife = Allocate(1)  -- seconds since birth
SetNumParticles(120)

pPosition:Init(dLocus + f2dRadius(fRange(0, 3)))
pVelocity:Init(f2dRadius(fRange(60, 200)))
pColor:Init(Color(1, 0.8, 0.35, 1))
pScale:Init(fRange(0.4, 0.9))
pLife:Init(0)

SetUpGravity(200)
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pLife:Anim(pLife + fTimeScale(1))
pScale:Anim(pScale - fTimeScale(0.6))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.5, 0)))
Anim(fExpire(fGreater(pLife, 0.5)))

function Update(seconds)
end
"""


def save(image, name):
    codelock.save(image, name)


def booth():
    image = Image.new("RGBA", (640, 480), (150, 196, 232, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, 300, 6):
        shade = 150 + y // 6
        draw.line((0, y, 639, y), fill=(shade - 20, min(255, shade + 30), 236, 255))
    # Painted waves in three rows.
    for row, base in enumerate((300, 350, 400)):
        colour = (40 + row * 20, 90 + row * 20, 150 + row * 20, 255)
        draw.rectangle((0, base + 10, 639, 479), fill=colour)
        for x in range(-20, 660, 40):
            draw.pieslice((x, base - 10, x + 40, base + 30), 180, 360, fill=colour)
    # The booth's curtains and the scoreboard's strip with the clock's dial under the board (the
    # hand turns about (33, 339)).
    draw.rectangle((0, 0, 49, 479), fill=(110, 30, 30, 255))
    draw.ellipse((33 - 30, 339 - 30, 33 + 30, 339 + 30), fill=(240, 232, 206, 255), outline=(60, 40, 20, 255),
                 width=3)
    for tick in range(12):
        angle = tick * math.pi / 6
        x, y = 33 + 24 * math.sin(angle), 339 - 24 * math.cos(angle)
        draw.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(60, 40, 20, 255))
    draw.rectangle((0, 0, 639, 18), fill=(150, 40, 40, 255))
    for x in range(0, 640, 32):
        draw.pieslice((x, 4, x + 32, 32), 0, 180, fill=(150, 40, 40, 255))
    return image


def duck(colour):
    image = Image.new("RGBA", (72, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 22, 56, 54), fill=colour, outline=(30, 20, 10, 255), width=2)
    draw.ellipse((38, 4, 62, 28), fill=colour, outline=(30, 20, 10, 255), width=2)
    draw.polygon([(60, 14), (71, 18), (60, 22)], fill=(240, 160, 30, 255))
    draw.ellipse((50, 10, 55, 15), fill=(10, 10, 10, 255))
    draw.arc((14, 28, 40, 46), 200, 340, fill=(30, 20, 10, 255), width=2)
    return image


def plane(colour):
    image = Image.new("RGBA", (96, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((8, 16, 88, 34), fill=colour, outline=(30, 30, 30, 255), width=2)
    draw.polygon([(36, 20), (58, 20), (50, 2), (42, 2)], fill=colour, outline=(30, 30, 30, 255))
    draw.polygon([(36, 30), (58, 30), (50, 46), (42, 46)], fill=colour, outline=(30, 30, 30, 255))
    draw.polygon([(8, 24), (2, 8), (16, 18)], fill=colour, outline=(30, 30, 30, 255))
    draw.rectangle((88, 12, 92, 38), fill=(60, 60, 60, 255))
    return image


def cloud():
    image = Image.new("RGBA", (150, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for box in ((6, 30, 66, 76), (36, 6, 106, 70), (80, 22, 144, 76), (26, 40, 126, 78)):
        draw.ellipse(box, fill=(250, 250, 252, 255), outline=(200, 206, 220, 255), width=2)
    return image


def pole():
    image = Image.new("RGBA", (8, 500), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((1, 0, 6, 499), fill=(120, 84, 44, 255), outline=(70, 46, 20, 255))
    return image


def prize_stand():
    image = Image.new("RGBA", (140, 220), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((66, 0, 74, 219), fill=(120, 84, 44, 255))
    draw.rounded_rectangle((10, 110, 130, 200), radius=10, fill=(196, 40, 40, 255), outline=(90, 20, 20, 255),
                           width=3)
    draw.text((46, 150), "PRIZE", fill=(255, 230, 140, 255))
    return image


def handle():
    image = Image.new("RGBA", (56, 76), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((20, 4, 36, 72), radius=6, fill=(90, 90, 96, 255), outline=(30, 30, 34, 255), width=2)
    draw.rounded_rectangle((4, 4, 52, 20), radius=6, fill=(150, 110, 60, 255), outline=(60, 40, 20, 255), width=2)
    return image


def tabloid():
    image = Image.new("RGBA", (48, 330), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 47, 329), radius=8, fill=(60, 40, 24, 255), outline=(200, 170, 90, 255), width=3)
    for n in range(10):
        y = 12 + n * 30
        draw.rectangle((8, y, 40, y + 25), fill=(30, 22, 14, 255))
    return image


def lamp(n):
    image = Image.new("RGBA", (32, 26), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    green = 120 + n * 12
    draw.rounded_rectangle((1, 1, 30, 24), radius=5, fill=(255, min(255, green), 40, 255),
                           outline=(120, 80, 10, 255), width=2)
    return image


def timer_hand():
    image = Image.new("RGBA", (32, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # Only the lower part is drawn: the hand fits the dial painted under the scoreboard.
    draw.polygon([(16, 40), (20, 64), (16, 70), (12, 64)], fill=(30, 30, 30, 255))
    draw.ellipse((11, 59, 21, 69), fill=(200, 160, 40, 255), outline=(30, 30, 30, 255))
    return image


def sign(text, colour):
    image = Image.new("RGBA", (220, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 219, 59), radius=12, fill=colour, outline=(40, 24, 10, 255), width=4)
    # The word in the middle, its capitals taller than the clue cards' lines show theirs.
    draw.text((110, 30), text, font=helpcard.font("DejaVuSans-Bold.ttf", 28), anchor="mm", fill=(255, 255, 255, 255))
    return image


def help_picture():
    return helpcard.picture('THE SHOOTING GALLERY', 'Shoot ducks for ten points before the clock hand goes round, sparing the planes, then shoot the handle off the prize stand.')

def bullets():
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i, x in enumerate((8, 20, 32)):
        top = 8 + i * 2
        draw.rectangle((x, top + 10, x + 8, 44), fill=(190, 140, 40, 255), outline=(90, 60, 10, 255))
        draw.pieslice((x, top, x + 8, top + 20), 180, 360, fill=(150, 150, 160, 255), outline=(70, 70, 80, 255))
    return image


def spark():
    image = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - 7.5, y - 7.5) / 7.5
            alpha = max(0, int(255 * (1 - d) ** 2))
            image.putpixel((x, y), (255, 240, 200, alpha))
    return image


def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-R", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "tir_cloud": ["synth", "0.25", "pinknoise", "fade", "h", "0.02", "0.25", "0.2", "vol", "0.3"],
        "tir_wrong_duck": ["synth", "0.3", "square", "180-120", "fade", "h", "0", "0.3", "0.1", "vol", "0.35"],
        "tir_right_duck": ["synth", "0.2", "sawtooth", "700-500", "fade", "h", "0", "0.2", "0.08", "vol", "0.35"],
        "bullet_start": ["synth", "0.12", "brownnoise", "fade", "h", "0", "0.12", "0.1", "vol", "0.5"],
        "tir_victory": ["synth", "1.0", "sine", "523-1046", "fade", "h", "0.01", "1.0", "0.4", "vol", "0.5"],
        "tir_begin": ["synth", "6.0", "sine", "392", "sine", "494", "tremolo", "4", "40", "fade", "h", "0.1", "6.0",
                      "1.0", "vol", "0.3"],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def main():
    save(booth(), PICTURES + "back.png")
    for name, colour in (("blue", (60, 110, 220, 255)), ("green", (60, 170, 80, 255)), ("red", (210, 60, 50, 255))):
        save(duck(colour), PICTURES + f"duck_{name}.png")
    for n, colour in enumerate(((170, 170, 180, 255), (200, 170, 60, 255), (120, 150, 100, 255)), 1):
        save(plane(colour), PICTURES + f"plane{n}.png")
    save(cloud(), PICTURES + "cloud.png")
    save(pole(), PICTURES + "shest.png")
    save(prize_stand(), PICTURES + "prize.png")
    save(handle(), PICTURES + "handle_i.png")
    save(tabloid(), PICTURES + "tabloid.png")
    for n in range(1, 11):
        save(lamp(n), PICTURES + f"lamp{n}.png")
    save(timer_hand(), PICTURES + "timerarrow.png")
    for name, text, colour in (("go", "GO!", (40, 150, 60, 255)), ("timeup", "TIME UP", (180, 50, 40, 255)),
                               ("ready", "READY?", (200, 140, 30, 255)),
                               ("tryagain", "TRY AGAIN", (60, 90, 170, 255))):
        save(sign(text, colour), PICTURES + f"{name}.png")
    save(help_picture(), PICTURES + "help.png")
    save(bullets(), PICTURES + "bullets.png")
    save(spark(), "images/particles/iskra2.png")
    with open(os.path.join(ASSETS, "images/particles/iskra2.lua"), "w", encoding="utf-8") as out:
        out.write(SPARKS_LUA)
    make_sounds()


if __name__ == "__main__":
    main()
