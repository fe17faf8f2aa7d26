#!/usr/bin/python3
"""Draws the sample effect pictures (deterministic: the same files on every run):

- assets/ui/screen_fader.png: the effect layers' fader ("Screen_Fader"), opaque black over the
  whole 1024 x 768 screen; the layers fade it in and out by its alpha.
- assets/images/fx/fonarik.png ("gui.fonarik"): the flashlight's light, a 600 x 600 black tile
  with a round clear hole in the middle whose rim fades into the dark; fonarik_dark.png
  ("gui.fonarik_dark"): the same tile all black, which covers the light when it is switched
  off; fonarik_aa.png ("gui.fonarik_aa"): the soft warm glow added over the light. The tiles
  are 600 units apart, so the dark tiles around the light join without seams.
- assets/images/fx/stone1.png .. stone3.png ("s10.stone1.tex" ..): three falling stones.
- assets/images/fx/lightning.png ("fx.lightning"): a full-screen bluish-white flash with a
  bolt, drawn additively by the lightning task.
- assets/fx/sparkle.png, smoke.png and flame.png: the particle pictures of the sample effects
  in assets/fx/.

Run from the repository root: tools/content/make-fx.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCREEN = (1024, 768)
TILE = 600
# The light: fully clear up to HOLE_INNER from the middle, fully dark from HOLE_OUTER on.
HOLE_INNER = 90
HOLE_OUTER = 150
GLOW = 320


def save(image, *parts):
    path = os.path.join(ASSETS, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)
    print(path)


def radial(size, alpha_at, colour):
    """A square picture of colour whose alpha depends on the distance from the middle."""
    image = Image.new("RGBA", (size, size))
    pixels = image.load()
    middle = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - middle, y - middle)
            pixels[x, y] = colour + (int(round(255 * alpha_at(d))),)
    return image


def light_alpha(d):
    if d <= HOLE_INNER:
        return 0.0
    if d >= HOLE_OUTER:
        return 1.0
    t = (d - HOLE_INNER) / (HOLE_OUTER - HOLE_INNER)
    return t * t * (3 - 2 * t)


def glow_alpha(d):
    t = max(0.0, 1.0 - d / (GLOW / 2.0))
    return 0.35 * t * t


def stone(size, seed, fill, rim):
    """A rough round stone with a lighter top."""
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = []
    for k in range(12):
        a = 2 * math.pi * k / 12
        r = 0.42 + 0.06 * math.sin(seed * 7 + k * 2.3)
        points.append((w / 2 + r * w * math.cos(a), h / 2 + r * h * math.sin(a)))
    draw.polygon(points, fill=fill, outline=rim)
    draw.ellipse([w * 0.3, h * 0.22, w * 0.55, h * 0.38], fill=rim)
    return image


def lightning():
    image = Image.new("RGBA", SCREEN, (150, 170, 230, 60))
    bolt = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    draw = ImageDraw.Draw(bolt)
    points = [(620, 0), (560, 170), (610, 190), (520, 380), (575, 395), (470, 600)]
    draw.line(points, fill=(235, 240, 255, 255), width=9, joint="curve")
    bolt = bolt.filter(ImageFilter.GaussianBlur(3))
    draw = ImageDraw.Draw(bolt)
    draw.line(points, fill=(255, 255, 255, 255), width=3, joint="curve")
    return Image.alpha_composite(image, bolt)


def main():
    save(Image.new("RGBA", SCREEN, (0, 0, 0, 255)), "ui", "screen_fader.png")
    save(radial(TILE, light_alpha, (0, 0, 0)), "images", "fx", "fonarik.png")
    save(Image.new("RGBA", (TILE, TILE), (0, 0, 0, 255)), "images", "fx", "fonarik_dark.png")
    save(radial(GLOW, glow_alpha, (255, 236, 190)), "images", "fx", "fonarik_aa.png")
    stones = [((48, 44), (104, 96, 88, 255), (150, 140, 128, 255)),
              ((36, 34), (90, 84, 80, 255), (136, 128, 120, 255)),
              ((60, 52), (116, 104, 92, 255), (164, 150, 134, 255))]
    for k, (size, fill, rim) in enumerate(stones, start=1):
        save(stone(size, k, fill, rim), "images", "fx", "stone%d.png" % k)
    save(lightning(), "images", "fx", "lightning.png")
    # Particle pictures, white so the effects tint them.
    save(radial(32, lambda d: max(0.0, 1.0 - d / 16.0) ** 1.5, (255, 255, 255)), "fx", "sparkle.png")
    save(radial(64, lambda d: 0.6 * max(0.0, 1.0 - d / 32.0) ** 2, (255, 255, 255)), "fx", "smoke.png")
    save(radial(24, lambda d: max(0.0, 1.0 - d / 12.0), (255, 255, 255)), "fx", "flame.png")


if __name__ == "__main__":
    main()
