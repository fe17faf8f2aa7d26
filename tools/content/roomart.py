"""Drawing helpers shared by the room tools: the small objects a player looks for (each a
function that draws it in a 100 x 100 box of its own units), their rendering at a size and an
angle in a room's colours, their silhouettes for silhouette cards, and the clutter the rooms'
backdrops are filled with (shelves of knick-knacks, patterned wallpaper and rugs).

Everything is deterministic: callers pass their own random.Random with a fixed seed.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

# Objects are drawn this many times larger and then scaled down, for smooth edges.
SUPER = 4
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def mix(a, b, t):
    """The colour t of the way from a to b (alpha kept from a when both have one)."""
    out = tuple(int(round(x + (y - x) * t)) for x, y in zip(a[:3], b[:3]))
    return out + tuple(a[3:4])


def shade(colour, t):
    """Darker (t < 0) or lighter (t > 0) by |t| of the way to black or white."""
    target = (255, 255, 255) if t > 0 else (0, 0, 0)
    return mix(colour, target, abs(t))


def opaque(colour):
    return tuple(colour[:3]) + (255,)


class Pen:
    """An ImageDraw whose coordinates are the object's 100-unit box, mapped onto a canvas."""

    def __init__(self, image, scale):
        self.draw = ImageDraw.Draw(image)
        self.k = scale

    def _p(self, points):
        return [(x * self.k, y * self.k) for x, y in points]

    def _b(self, box):
        x0, y0, x1, y1 = box
        return [x0 * self.k, y0 * self.k, x1 * self.k, y1 * self.k]

    def _w(self, width):
        return max(1, int(round(width * self.k)))

    def rect(self, box, fill=None, outline=None, width=2):
        self.draw.rectangle(self._b(box), fill=fill and opaque(fill), outline=outline and opaque(outline),
                            width=self._w(width))

    def rrect(self, box, radius, fill=None, outline=None, width=2):
        self.draw.rounded_rectangle(self._b(box), radius=radius * self.k, fill=fill and opaque(fill),
                                    outline=outline and opaque(outline), width=self._w(width))

    def ellipse(self, box, fill=None, outline=None, width=2):
        self.draw.ellipse(self._b(box), fill=fill and opaque(fill), outline=outline and opaque(outline),
                          width=self._w(width))

    def circle(self, cx, cy, r, fill=None, outline=None, width=2):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def poly(self, points, fill=None, outline=None):
        self.draw.polygon(self._p(points), fill=fill and opaque(fill), outline=outline and opaque(outline))

    def line(self, points, fill, width=2):
        self.draw.line(self._p(points), fill=opaque(fill), width=self._w(width), joint="curve")

    def arc(self, box, start, end, fill, width=2):
        self.draw.arc(self._b(box), start, end, fill=opaque(fill), width=self._w(width))

    def pie(self, box, start, end, fill):
        self.draw.pieslice(self._b(box), start, end, fill=opaque(fill))

    def clear(self, box):
        """Cuts a hole: the box becomes fully transparent."""
        self.draw.ellipse(self._b(box), fill=(0, 0, 0, 0))


# The objects. Each draws into its 100 x 100 box with the palette c: "body", "dark", "light" and
# "accent" colours.

def spectacles(p, c):
    for cx in (27, 73):
        p.circle(cx, 52, 20, fill=c["light"], outline=c["dark"], width=6)
    p.rect((40, 46, 60, 56), fill=c["dark"])
    p.line([(8, 48), (2, 30)], c["dark"], 5)
    p.line([(92, 48), (98, 30)], c["dark"], 5)


def pocket_watch(p, c):
    p.circle(50, 14, 9, outline=c["dark"], width=5)
    p.rect((45, 20, 55, 30), fill=c["dark"])
    p.circle(50, 60, 36, fill=c["body"], outline=c["dark"], width=5)
    p.circle(50, 60, 27, fill=c["light"])
    p.line([(50, 60), (50, 40)], c["dark"], 4)
    p.line([(50, 60), (64, 66)], c["dark"], 4)
    p.circle(50, 60, 4, fill=c["accent"])


def scissors(p, c):
    p.poly([(44, 4), (54, 4), (52, 56), (47, 56)], fill=c["light"], outline=c["dark"])
    p.poly([(70, 8), (78, 14), (55, 58), (50, 54)], fill=c["light"], outline=c["dark"])
    p.circle(36, 78, 16, fill=c["body"])
    p.clear((28, 70, 44, 86))
    p.circle(66, 78, 16, fill=c["body"])
    p.clear((58, 70, 74, 86))
    # The pivot: a broad boss, the part a click lands on.
    p.circle(51, 54, 17, fill=c["dark"])
    p.circle(51, 54, 5, fill=c["light"])


def teacup(p, c):
    p.ellipse((6, 78, 94, 96), fill=c["dark"])
    p.ellipse((10, 76, 90, 92), fill=c["light"])
    p.poly([(14, 30), (86, 30), (74, 80), (26, 80)], fill=c["body"])
    p.ellipse((14, 22, 86, 38), fill=c["dark"])
    p.ellipse((18, 25, 82, 36), fill=shade(c["body"], -0.45))
    p.arc((76, 38, 100, 66), 270, 90, c["body"], 8)
    p.line([(24, 52), (76, 52)], c["accent"], 4)


def padlock(p, c):
    p.arc((24, 2, 76, 58), 180, 360, c["dark"], 10)
    p.rect((24, 28, 34, 46), fill=c["dark"])
    p.rect((66, 28, 76, 46), fill=c["dark"])
    p.rrect((12, 42, 88, 98), 10, fill=c["body"], outline=c["dark"], width=4)
    p.circle(50, 64, 7, fill=c["dark"])
    p.poly([(46, 66), (54, 66), (56, 84), (44, 84)], fill=c["dark"])


def lantern(p, c):
    p.arc((34, 0, 66, 26), 180, 360, c["dark"], 5)
    p.rect((28, 12, 72, 22), fill=c["dark"])
    p.poly([(30, 22), (70, 22), (76, 84), (24, 84)], fill=c["light"], outline=c["dark"])
    for x in (36, 50, 64):
        p.line([(x, 24), (x + (x - 50) * 0.2, 82)], c["dark"], 3)
    p.rect((20, 84, 80, 96), fill=c["body"], outline=c["dark"], width=2)


def matches(p, c):
    p.rect((8, 30, 92, 78), fill=c["body"], outline=c["dark"], width=4)
    p.rect((8, 30, 30, 78), fill=c["dark"])
    p.rect((40, 42, 82, 66), fill=c["light"])
    for i, x in enumerate((50, 62, 74)):
        p.line([(x, 30), (x + 6, 8 + i * 3)], c["light"], 4)
        p.circle(x + 6, 8 + i * 3, 4, fill=c["accent"])


def magnifier(p, c):
    p.line([(62, 62), (92, 92)], c["dark"], 14)
    p.circle(40, 40, 32, fill=c["light"], outline=c["body"], width=9)
    p.arc((20, 20, 52, 52), 190, 260, (255, 255, 255), 5)


def inkwell(p, c):
    p.poly([(16, 40), (84, 40), (92, 92), (8, 92)], fill=c["body"], outline=c["dark"])
    p.rect((36, 24, 64, 42), fill=c["dark"])
    p.ellipse((30, 16, 70, 30), fill=c["accent"])
    p.line([(22, 62), (78, 62)], c["light"], 4)


def hourglass(p, c):
    p.rect((14, 2, 86, 12), fill=c["body"])
    p.rect((14, 88, 86, 98), fill=c["body"])
    p.poly([(24, 12), (76, 12), (54, 50), (76, 88), (24, 88), (46, 50)], fill=c["light"], outline=c["dark"])
    p.poly([(30, 88), (70, 88), (50, 66)], fill=c["accent"])
    p.poly([(38, 24), (62, 24), (50, 44)], fill=c["accent"])
    for x in (18, 82):
        p.line([(x, 12), (x, 88)], c["dark"], 4)


def spyglass(p, c):
    p.poly([(4, 40), (40, 34), (40, 66), (4, 60)], fill=c["body"], outline=c["dark"])
    p.poly([(40, 37), (72, 33), (72, 67), (40, 63)], fill=c["light"], outline=c["dark"])
    p.poly([(72, 36), (96, 33), (96, 67), (72, 64)], fill=c["body"], outline=c["dark"])
    p.rect((38, 32, 44, 68), fill=c["accent"])
    p.rect((70, 31, 76, 69), fill=c["accent"])


def bell(p, c):
    p.circle(50, 10, 7, outline=c["dark"], width=4)
    p.poly([(50, 14), (30, 26), (22, 74), (8, 86), (92, 86), (78, 74), (70, 26)], fill=c["body"],
           outline=c["dark"])
    p.circle(50, 90, 8, fill=c["dark"])
    p.line([(32, 36), (28, 70)], c["light"], 5)


def anchor(p, c):
    p.circle(50, 12, 9, outline=c["body"], width=7)
    p.line([(50, 20), (50, 90)], c["body"], 12)
    # A broad boss where the stock meets the shank, the part a click lands on.
    p.circle(50, 50, 19, fill=c["body"])
    p.circle(50, 50, 6, fill=c["dark"])
    p.line([(28, 34), (72, 34)], c["body"], 9)
    p.arc((10, 42, 90, 96), 20, 160, c["body"], 10)
    p.poly([(4, 66), (18, 58), (20, 74)], fill=c["body"])
    p.poly([(96, 66), (82, 58), (80, 74)], fill=c["body"])


def hammer(p, c):
    p.line([(55, 30), (56, 96)], c["body"], 16)
    p.rect((16, 8, 84, 30), fill=c["dark"])
    p.poly([(84, 8), (96, 4), (96, 34), (84, 30)], fill=c["dark"])
    p.rect((20, 12, 80, 18), fill=c["light"])


def pliers(p, c):
    p.poly([(40, 4), (50, 4), (52, 44), (44, 44)], fill=c["dark"])
    p.poly([(56, 4), (64, 6), (58, 44), (52, 44)], fill=c["dark"])
    p.line([(48, 50), (24, 96)], c["body"], 14)
    p.line([(54, 50), (78, 96)], c["body"], 14)
    # A broad joint, the part a click lands on.
    p.circle(51, 48, 19, fill=c["light"], outline=c["dark"], width=3)
    p.circle(51, 48, 4, fill=c["dark"])


def paintbrush(p, c):
    p.line([(50, 40), (50, 98)], c["body"], 12)
    # A broad flat brush: its ferrule and bristles are the part a click lands on.
    p.rect((30, 28, 70, 46), fill=c["light"])
    p.poly([(30, 30), (70, 30), (68, 6), (60, 0), (40, 0), (32, 6)], fill=c["accent"])


def spool(p, c):
    p.rect((14, 4, 86, 16), fill=c["body"])
    p.rect((14, 84, 86, 96), fill=c["body"])
    p.rect((24, 16, 76, 84), fill=c["accent"])
    for y in range(22, 82, 8):
        p.line([(24, y), (76, y + 4)], shade(c["accent"], -0.3), 2)
    p.line([(76, 60), (96, 92)], c["accent"], 3)


def wrench(p, c):
    p.line([(30, 30), (80, 88)], c["body"], 16)
    p.circle(28, 28, 24, fill=c["body"])
    # The jaw's opening stays at the head's rim, so the head keeps a broad solid part.
    p.clear((12, 2, 28, 18))
    p.circle(84, 92, 6, fill=c["dark"])


def yoyo(p, c):
    p.line([(50, 50), (58, 0)], c["dark"], 3)
    p.circle(50, 58, 38, fill=c["body"], outline=c["dark"], width=5)
    p.circle(50, 58, 18, fill=c["light"])
    p.circle(50, 58, 6, fill=c["dark"])


def toy_boat(p, c):
    p.poly([(4, 62), (96, 62), (80, 90), (18, 90)], fill=c["body"], outline=c["dark"])
    p.line([(50, 62), (50, 6)], c["dark"], 5)
    p.poly([(50, 10), (50, 60), (88, 60)], fill=c["light"])
    p.poly([(50, 16), (50, 60), (18, 60)], fill=c["accent"])


def wooden_horse(p, c):
    p.rect((22, 34, 80, 68), fill=c["body"])
    p.poly([(66, 40), (80, 10), (96, 16), (92, 28), (80, 44)], fill=c["body"])
    p.circle(86, 16, 3, fill=c["dark"])
    for x in (26, 38, 62, 74):
        p.rect((x, 60, x + 7, 84), fill=c["body"])
    p.rect((14, 84, 88, 92), fill=c["dark"])
    for x in (22, 78):
        p.circle(x, 92, 6, fill=c["accent"])
    p.line([(22, 42), (6, 60)], c["dark"], 5)


def toy_drum(p, c):
    p.rect((10, 30, 90, 80), fill=c["body"], outline=c["dark"], width=3)
    p.ellipse((10, 20, 90, 40), fill=c["light"], outline=c["dark"], width=3)
    for x in range(14, 90, 14):
        p.line([(x, 40), (x + 7, 78)], c["accent"], 3)
    p.line([(56, 20), (94, 2)], c["dark"], 5)


def whistle(p, c):
    p.circle(36, 58, 28, fill=c["body"], outline=c["dark"], width=4)
    p.rect((36, 30, 96, 52), fill=c["body"], outline=c["dark"], width=4)
    p.rect((60, 30, 72, 40), fill=c["dark"])
    p.circle(36, 58, 10, fill=c["light"])


def tin_soldier(p, c):
    p.rect((38, 2, 62, 24), fill=c["dark"])
    p.circle(50, 30, 9, fill=c["light"])
    p.rect((36, 38, 64, 66), fill=c["accent"])
    p.rect((38, 66, 48, 90), fill=c["dark"])
    p.rect((52, 66, 62, 90), fill=c["dark"])
    p.rect((30, 90, 70, 98), fill=c["body"])
    p.line([(70, 30), (70, 80)], c["body"], 4)


OBJECTS = {
    "spectacles": spectacles,
    "pocket_watch": pocket_watch,
    "scissors": scissors,
    "teacup": teacup,
    "padlock": padlock,
    "lantern": lantern,
    "matches": matches,
    "magnifier": magnifier,
    "inkwell": inkwell,
    "hourglass": hourglass,
    "spyglass": spyglass,
    "bell": bell,
    "anchor": anchor,
    "hammer": hammer,
    "pliers": pliers,
    "paintbrush": paintbrush,
    "spool": spool,
    "wrench": wrench,
    "yoyo": yoyo,
    "toy_boat": toy_boat,
    "wooden_horse": wooden_horse,
    "toy_drum": toy_drum,
    "whistle": whistle,
    "tin_soldier": tin_soldier,
}


def draw_object(name, palette, size):
    """The object upright, its longer side size pixels long, with soft edges."""
    draw = OBJECTS[name]
    side = 100 * SUPER
    big = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    draw(Pen(big, SUPER), palette)
    big = big.crop(big.getbbox() or (0, 0, side, side))
    scale = size / max(big.width, big.height)
    return big.resize((max(2, round(big.width * scale)), max(2, round(big.height * scale))), Image.LANCZOS)


def render(name, palette, size, angle=0.0):
    """The object with its longer side size pixels long, turned by angle degrees
    (counter-clockwise), with a margin of two clear pixels; its alpha is cleaned so that the
    edges stay smooth but nothing is left half-seen away from the object."""
    image = draw_object(name, palette, size)
    if angle:
        big = image.resize((image.width * 2, image.height * 2), Image.LANCZOS)
        big = big.rotate(angle, resample=Image.BICUBIC, expand=True)
        image = big.resize((max(2, big.width // 2), max(2, big.height // 2)), Image.LANCZOS)
    alpha = image.getchannel("A").point(lambda a: 0 if a < 40 else (255 if a > 200 else a))
    image.putalpha(alpha)
    box = image.getbbox()
    if box:
        image = image.crop(box)
    canvas = Image.new("RGBA", (image.width + 4, image.height + 4), (0, 0, 0, 0))
    canvas.alpha_composite(image, (2, 2))
    return canvas


def render_finds(finds, colours):
    """A room's table of finds, each (name, object, size, angle, colour name, top-left corner),
    drawn: (name, picture, corner) in table order. Every picture is solid in its middle, where a
    test (or a player) clicks, and has a solid square a player hits at the first try."""
    out = []
    for name, kind, size, angle, colour, at in finds:
        image = render(kind, colours[colour], size, angle)
        assert middle_is_solid(image), name
        assert has_solid_square(image), name
        out.append((name, image, at))
    return out


def silhouette(image, size=60, colour=(30, 30, 36, 255)):
    """A card silhouette of an object picture: its shape in one dark colour, fitted into a
    size x size square."""
    scale = min((size - 6) / image.width, (size - 6) / image.height)
    fitted = image.resize((max(1, round(image.width * scale)), max(1, round(image.height * scale))),
                          Image.LANCZOS)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    shape = Image.new("RGBA", fitted.size, colour)
    shape.putalpha(fitted.getchannel("A"))
    out.alpha_composite(shape, ((size - fitted.width) // 2, (size - fitted.height) // 2))
    return out


# The side of the square every find's picture holds where its alpha reaches the game's hit
# threshold, so that a click on it is not missed by a few pixels.
SOLID_SQUARE = 10
HIT_ALPHA = 10


def has_solid_square(image, side=SOLID_SQUARE):
    """Whether some side x side square of the picture is hit all over (alpha >= HIT_ALPHA)."""
    alpha = image.getchannel("A").load()
    w, h = image.size
    above = [0] * (w + 1)
    for y in range(h):
        row = [0] * (w + 1)
        for x in range(w):
            if alpha[x, y] >= HIT_ALPHA:
                row[x + 1] = 1 + min(above[x + 1], row[x], above[x])
                if row[x + 1] >= side:
                    return True
        above = row
    return False


def middle_is_solid(image):
    """Whether the picture's middle pixel is fully opaque (a test clicks there)."""
    return image.getpixel((image.width // 2, image.height // 2))[3] == 255


def palette(body, dark=None, light=None, accent=None):
    return {
        "body": body,
        "dark": dark or shade(body, -0.5),
        "light": light or shade(body, 0.45),
        "accent": accent or shade(body, 0.2),
    }


# Clutter: the things a room is full of. They are drawn straight into the backdrop (or into a
# layer above the finds) and take no clicks.

def font(name, size):
    from PIL import ImageFont
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def damask(image, box, base, figure, rng, step=(56, 64)):
    """A wallpaper of small repeated flowers between stripes, slightly uneven."""
    draw = ImageDraw.Draw(image)
    x0, y0, x1, y1 = box
    draw.rectangle(box, fill=base)
    sx, sy = step
    for row, y in enumerate(range(y0, y1, sy)):
        offset = (sx // 2) if row % 2 else 0
        for x in range(x0 - sx + offset, x1, sx):
            cx, cy = x + sx // 2, y + sy // 2
            r = 9
            for k in range(4):
                a = k * math.pi / 2 + math.pi / 4
                draw.ellipse([cx + r * math.cos(a) - 5, cy + r * math.sin(a) - 5,
                              cx + r * math.cos(a) + 5, cy + r * math.sin(a) + 5], fill=figure)
            draw.ellipse([cx - 3, cy - 3, cx + 3, cy + 3], fill=shade(figure, 0.15))
            draw.line([(cx, cy + 14), (cx, cy + 24)], fill=figure, width=2)
    for x in range(x0, x1, sx * 2):
        draw.line([(x, y0), (x, y1)], fill=shade(base, -0.12), width=3)
    for _ in range((x1 - x0) * (y1 - y0) // 900):
        x, y = rng.randrange(x0, x1), rng.randrange(y0, y1)
        draw.point((x, y), fill=shade(base, rng.choice((-0.1, 0.08))))


def planks(image, box, light, dark, rng, height=26):
    draw = ImageDraw.Draw(image)
    x0, y0, x1, y1 = box
    for i, y in enumerate(range(y0, y1, height)):
        colour = light if i % 2 == 0 else dark
        draw.rectangle([x0, y, x1, y + height - 1], fill=colour)
        for _ in range(6):
            gx = rng.randrange(x0, x1)
            draw.line([(gx, y + 6), (gx + rng.randrange(30, 90), y + 6 + rng.randrange(-2, 3))],
                      fill=shade(colour, -0.08), width=1)
        for x in range((i * 137) % 190 + x0, x1, 190):
            draw.line([(x, y), (x, y + height - 1)], fill=shade(dark, -0.35), width=2)
        draw.line([(x0, y), (x1, y)], fill=shade(dark, -0.25), width=1)


def patterned_rug(image, box, field, border, figure):
    draw = ImageDraw.Draw(image)
    x0, y0, x1, y1 = box
    draw.ellipse(box, fill=border)
    draw.ellipse([x0 + 14, y0 + 8, x1 - 14, y1 - 8], fill=field)
    draw.ellipse([x0 + 30, y0 + 18, x1 - 30, y1 - 18], outline=figure, width=3)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    rx, ry = (x1 - x0) / 2 - 60, (y1 - y0) / 2 - 30
    for k in range(16):
        a = 2 * math.pi * k / 16
        px, py = cx + rx * math.cos(a), cy + ry * math.sin(a)
        draw.polygon([(px, py - 6), (px + 8, py), (px, py + 6), (px - 8, py)], fill=figure)
    draw.polygon([(cx - 40, cy), (cx, cy - 16), (cx + 40, cy), (cx, cy + 16)], fill=figure)


def books(image, x0, x1, base_y, rng, colours, lean_last=True, max_h=62):
    """A row of book spines standing on a shelf board at base_y, from x0 to x1."""
    draw = ImageDraw.Draw(image)
    x = x0
    while x < x1 - 8:
        w = rng.randrange(9, 20)
        h = rng.randrange(max_h - 22, max_h)
        colour = rng.choice(colours)
        right = min(x + w, x1)
        draw.rectangle([x, base_y - h, right, base_y - 1], fill=colour, outline=shade(colour, -0.5))
        for band in (base_y - h + 8, base_y - 12):
            draw.line([(x + 2, band), (right - 2, band)], fill=shade(colour, 0.35), width=2)
        x = right + rng.randrange(1, 3)
    if lean_last and x < x1 - 20:
        h = max_h - 10
        colour = rng.choice(colours)
        draw.polygon([(x + 2, base_y - 1), (x + 14, base_y - 1), (x + 14 + h * 0.45, base_y - h),
                      (x + 2 + h * 0.45, base_y - h)], fill=colour, outline=shade(colour, -0.5))


def jar(draw, x, base_y, w, h, colour):
    draw.rectangle([x, base_y - h, x + w, base_y - 1], fill=colour, outline=shade(colour, -0.45))
    draw.rectangle([x - 2, base_y - h - 6, x + w + 2, base_y - h], fill=shade(colour, -0.3))
    draw.line([(x + 3, base_y - h + 4), (x + 3, base_y - 6)], fill=shade(colour, 0.4), width=2)


def bottle(draw, x, base_y, w, h, colour):
    neck = max(4, w // 3)
    draw.rectangle([x, base_y - h * 0.65, x + w, base_y - 1], fill=colour, outline=shade(colour, -0.45))
    draw.polygon([(x, base_y - h * 0.65), (x + w, base_y - h * 0.65), (x + w / 2 + neck / 2, base_y - h * 0.8),
                  (x + w / 2 - neck / 2, base_y - h * 0.8)], fill=colour)
    draw.rectangle([x + w / 2 - neck / 2, base_y - h, x + w / 2 + neck / 2, base_y - h * 0.8], fill=colour)
    draw.line([(x + 3, base_y - h * 0.6), (x + 3, base_y - 5)], fill=shade(colour, 0.45), width=2)


def knick_knacks(image, x0, x1, base_y, rng, colours, tall=50):
    """Jars, bottles, boxes and bowls along a shelf board."""
    draw = ImageDraw.Draw(image)
    x = x0 + rng.randrange(0, 8)
    while x < x1 - 16:
        kind = rng.randrange(4)
        colour = rng.choice(colours)
        w = rng.randrange(14, 30)
        h = rng.randrange(tall // 2, tall)
        if x + w > x1:
            break
        if kind == 0:
            jar(draw, x, base_y, w, h, colour)
        elif kind == 1:
            bottle(draw, x, base_y, w, h, colour)
        elif kind == 2:
            draw.rectangle([x, base_y - h // 2, x + w + 10, base_y - 1], fill=colour, outline=shade(colour, -0.45))
            draw.line([(x, base_y - h // 2 + 5), (x + w + 10, base_y - h // 2 + 5)], fill=shade(colour, 0.3))
            w += 10
        else:
            draw.chord([x, base_y - h // 2 - 6, x + w + 8, base_y + h // 2 - 6], 0, 180, fill=colour,
                       outline=shade(colour, -0.45))
            w += 8
        x += w + rng.randrange(3, 12)


def shelf(image, box, wood, boards, rng, fill):
    """A shelf case at box with the given number of boards; fill(image, x0, x1, board_y) stocks
    each board. Returns the board heights."""
    draw = ImageDraw.Draw(image)
    x0, y0, x1, y1 = box
    draw.rectangle(box, fill=shade(wood, -0.35), outline=shade(wood, -0.6), width=4)
    draw.rectangle([x0 + 8, y0 + 8, x1 - 8, y1 - 8], fill=shade(wood, -0.55))
    ys = []
    step = (y1 - y0 - 16) / boards
    for i in range(1, boards + 1):
        y = int(y0 + 8 + step * i)
        ys.append(y)
    for y in ys:
        fill(image, x0 + 12, x1 - 12, y - 8)
        draw.rectangle([x0 + 4, y - 8, x1 - 4, y], fill=wood, outline=shade(wood, -0.5))
    draw.rectangle([x0, y0, x0 + 8, y1], fill=wood)
    draw.rectangle([x1 - 8, y0, x1, y1], fill=wood)
    draw.rectangle([x0 - 6, y0 - 10, x1 + 6, y0], fill=wood, outline=shade(wood, -0.5))
    return ys


def soft_shadow(image, box, strength=90, blur=6):
    """A soft dark patch (under furniture, along a wall)."""
    layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
    ImageDraw.Draw(layer).ellipse(box, fill=(0, 0, 0, strength))
    image.alpha_composite(layer.filter(ImageFilter.GaussianBlur(blur)))
