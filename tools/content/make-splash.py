#!/usr/bin/python3
"""Draws the start-up splash into assets/ (deterministic: a fixed seed, so running it again gives
the same files). Everything is gradients and simple shapes; the texts are this project's own.

images/splash/studio.png   the studio's picture: the name "Velmora" over a dark blue field
logo/logo2/
  back1, back2     the lower and upper halves of the 1024 x 2048 logo scene (1024 x 1024
                   each): a night sky above, dusk hills below
  line             the horizon line between them (1024 x 82, at (0, 983))
  grass, grass_0   two strips of grass at the scene's bottom
  leaves1-4        four leafy branches on the right
  sponsor          the small "made with Velmora" plate at (15, 1377)
  star             one soft star (32 x 32); thirty of them spiral in, drawn twice as large
  logo, light, title   the studio's logo, its flash of light and the title under it

The cover of the fades is images/bgs/blackbg.png (the rooms' black picture).

Run from the repository root: tools/content/make-splash.py
"""
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
LOGO = "logo/logo2"


def save(image, name):
    path = os.path.join(ROOT, name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def gradient(size, top, bottom):
    w, h = size
    image = Image.new("RGBA", size)
    draw = ImageDraw.Draw(image)
    for y in range(h):
        draw.line([(0, y), (w, y)], fill=mix(top, bottom, y / max(1, h - 1)))
    return image


def text_picture(size, text, points, colour, glow=None):
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    font = ImageFont.truetype(FONT, points)
    draw = ImageDraw.Draw(image)
    box = draw.textbbox((0, 0), text, font=font)
    x = (size[0] - (box[2] - box[0])) // 2 - box[0]
    y = (size[1] - (box[3] - box[1])) // 2 - box[1]
    if glow:
        halo = Image.new("RGBA", size, (0, 0, 0, 0))
        ImageDraw.Draw(halo).text((x, y), text, font=font, fill=glow)
        image = Image.alpha_composite(image, halo.filter(ImageFilter.GaussianBlur(6)))
        draw = ImageDraw.Draw(image)
    draw.text((x, y), text, font=font, fill=colour)
    return image


def studio(rng):
    image = gradient((1024, 768), (8, 14, 40, 255), (2, 4, 12, 255))
    draw = ImageDraw.Draw(image)
    for _ in range(120):
        x, y = rng.randrange(1024), rng.randrange(768)
        v = rng.randrange(80, 200)
        draw.point((x, y), fill=(v, v, v + 40, 255))
    name = text_picture((1024, 200), "Velmora", 96, (230, 220, 190, 255), glow=(120, 140, 255, 160))
    image.alpha_composite(name, (0, 230))
    sub = text_picture((1024, 60), "a small studio of hidden things", 24, (170, 180, 210, 255))
    image.alpha_composite(sub, (0, 420))
    save(image, "images/splash/studio")


def scene(rng):
    sky = gradient((1024, 1024), (4, 6, 24, 255), (30, 40, 90, 255))
    draw = ImageDraw.Draw(sky)
    for _ in range(400):
        x, y = rng.randrange(1024), rng.randrange(1024)
        v = rng.randrange(120, 255)
        draw.point((x, y), fill=(v, v, 255, 255))
    save(sky, LOGO + "/back2")

    dusk = gradient((1024, 1024), (40, 52, 110, 255), (16, 30, 22, 255))
    draw = ImageDraw.Draw(dusk)
    for i, (base, colour) in enumerate([(300, (24, 40, 40, 255)), (520, (18, 34, 26, 255))]):
        points = [(0, 1024)]
        for x in range(0, 1025, 32):
            points.append((x, base + int(60 * math.sin(x / 140.0 + i * 2)) + rng.randrange(10)))
        points.append((1024, 1024))
        draw.polygon(points, fill=colour)
    save(dusk, LOGO + "/back1")

    line = Image.new("RGBA", (1024, 82), (0, 0, 0, 0))
    ImageDraw.Draw(line).rectangle([0, 38, 1024, 44], fill=(180, 190, 255, 160))
    save(line.filter(ImageFilter.GaussianBlur(4)), LOGO + "/line")

    for name, size, colour in [("grass", (1024, 198), (20, 60, 24, 255)), ("grass_0", (1024, 157), (12, 40, 16, 255))]:
        grass = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(grass)
        for x in range(0, size[0], 5):
            top = rng.randrange(0, size[1] // 2)
            draw.line([(x, size[1]), (x + rng.randrange(-6, 7), top)], fill=colour, width=4)
        save(grass, LOGO + "/" + name)

    for i, size in enumerate([(363, 240), (408, 260), (372, 220), (300, 200)], start=1):
        leaves = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(leaves)
        draw.line([(size[0], size[1] // 2), (0, size[1] // 2 + rng.randrange(-30, 30))], fill=(30, 24, 16, 255), width=6)
        for _ in range(40):
            x, y = rng.randrange(size[0]), rng.randrange(size[1])
            r = rng.randrange(8, 18)
            g = rng.randrange(50, 110)
            draw.ellipse([x - r, y - r // 2, x + r, y + r // 2], fill=(16, g, 30, 255))
        save(leaves, LOGO + "/leaves%d" % i)

    plate = text_picture((260, 40), "made with Velmora", 18, (200, 200, 220, 220))
    save(plate, LOGO + "/sponsor")

    star = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(star)
    draw.ellipse([10, 10, 22, 22], fill=(255, 250, 220, 255))
    draw.line([(16, 2), (16, 30)], fill=(255, 250, 220, 200), width=2)
    draw.line([(2, 16), (30, 16)], fill=(255, 250, 220, 200), width=2)
    save(star.filter(ImageFilter.GaussianBlur(1.2)), LOGO + "/star")

    logo = Image.new("RGBA", (228, 214), (0, 0, 0, 0))
    draw = ImageDraw.Draw(logo)
    draw.ellipse([14, 4, 214, 204], outline=(230, 220, 190, 255), width=8)
    draw.polygon([(114, 30), (60, 170), (114, 130), (168, 170)], fill=(230, 220, 190, 255))
    save(logo, LOGO + "/logo")

    light = Image.new("RGBA", (268, 308), (0, 0, 0, 0))
    ImageDraw.Draw(light).ellipse([14, 34, 254, 274], fill=(255, 250, 230, 255))
    save(light.filter(ImageFilter.GaussianBlur(24)), LOGO + "/light")

    title = text_picture((320, 70), "VELMORA", 48, (230, 220, 190, 255), glow=(255, 230, 160, 140))
    save(title, LOGO + "/title")


def main():
    rng = random.Random(1059)
    studio(rng)
    scene(rng)


if __name__ == "__main__":
    main()
