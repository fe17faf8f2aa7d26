#!/usr/bin/python3
"""Draws the sample cut-scene's pictures into assets/images/comics/ (deterministic: the same files
on every run):

- page1.png, page2.png: the intro's two 1024 x 768 comic pages, each panel showing what its line
  says: the way to Hollow Reach at dusk (the sun going down, the cart on the hill road with its
  lanterns swinging, the harbour town below), then the town at night (the storm over the
  keeper's house and its dark lighthouse, the door where the cart stops, the harbour bell at
  midnight);
- storm_flash.png: the lightning over page2's storm panel (965 x 290, laid at (30, 30) of the
  page): a bluish-white light on the sky and its clouds alone, strongest round the drawn bolt,
  clear over the houses, the towers and the point, so a strike lights the sky behind them; the
  lightning task adds it over the page at each strike;
- page3.png: the epilogue's page: the moonlit garden behind the door, the keeper by the old bell;
- portrait_keeper.png: the keeper's 125 x 125 portrait for the dialog strip; keeper_vision.png:
  his face in a soft oval (200 x 200), the flying picture of the flower's cut-scene;
- portrait_guide.png: the guide's 125 x 125 portrait for the dialog strip;
- string_fader.png: the dialog strip's line fader, 1024 x 24, clear at its left end and fading
  to opaque black over 20 pixels, so a line is revealed as it slides right;
- cart_body.png, cart_wheel.png, cart_sign.png: a small cart drawn in parts for the vehicle
  tasks (the wheels turn, the sign swings);
- blackbg.png: the player's 1024 x 768 black fade-out picture;
- button_up.png, button_over.png: the player's 120 x 36 "Skip" button, plain and lit;
- strip1.png, strip2.png, strip3.png: the three 300 x 220 panels of the XML comic strip
  (comics/strip.xml), the keeper's sketches in his journal: the point and its lighthouse by
  day, at dusk and at night with the lamp lit;
- portrait_player.png: the player's 125 x 125 portrait for the lines the player thinks;
- journal_page.png: the open journal (1024 x 768) the strip's sketches lie on, with its heading,
  the keeper's last entries (ending on the line the study's story quotes) and a line saying a
  click closes it.

Run from the repository root: tools/content/make-comics.py
"""
import os

from PIL import Image, ImageDraw, ImageFilter

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
PAGE = (1024, 768)
PAPER = (238, 230, 210, 255)
INK = (40, 32, 28, 255)


def save(image, name):
    path = os.path.join(ASSETS, "images", "comics", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)
    print(path)


def panel(draw, box, sky, ground, sun):
    x0, y0, x1, y1 = box
    horizon = y0 + (y1 - y0) * 2 // 3
    draw.rectangle([x0, y0, x1, horizon], fill=sky)
    draw.rectangle([x0, horizon, x1, y1], fill=ground)
    if sun:
        cx, cy = sun
        draw.ellipse([cx - 30, cy - 30, cx + 30, cy + 30], fill=(250, 214, 90, 255))
    draw.rectangle(box, outline=INK, width=6)


def page(panels):
    image = Image.new("RGBA", PAGE, PAPER)
    draw = ImageDraw.Draw(image)
    for box, sky, ground, sun in panels:
        panel(draw, box, sky, ground, sun)
    return image


def gradient(draw, box, top, bottom):
    x0, y0, x1, y1 = box
    for y in range(y0, y1 + 1):
        t = (y - y0) / max(1, y1 - y0)
        draw.line([(x0, y), (x1, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))


def frame(draw, box):
    draw.rectangle(box, outline=INK, width=6)


def hills(draw, box, horizon, colour, seed):
    x0, y0, x1, y1 = box
    points = [(x0, y1)]
    for k in range(9):
        x = x0 + (x1 - x0) * k / 8
        points.append((x, horizon - ((k * 37 + seed) % 5) * 9))
    points.append((x1, y1))
    draw.polygon(points, fill=colour)


def cart(draw, x, y, scale=1.0, lanterns=True):
    """A horse-drawn cart seen from the side, its lanterns lit."""
    s = scale
    draw.rectangle([x, y, x + 90 * s, y + 34 * s], fill=(150, 90, 50, 255), outline=INK, width=3)
    for wx in (x + 18 * s, x + 72 * s):
        draw.ellipse([wx - 14 * s, y + 26 * s, wx + 14 * s, y + 54 * s], fill=(90, 70, 50, 255), outline=INK, width=3)
    draw.rectangle([x + 96 * s, y - 4 * s, x + 150 * s, y + 22 * s], fill=(110, 80, 60, 255), outline=INK, width=3)
    draw.ellipse([x + 140 * s, y - 24 * s, x + 166 * s, y + 2 * s], fill=(110, 80, 60, 255), outline=INK, width=3)
    for lx in (x + 100 * s, x + 126 * s):
        draw.line([(lx, y + 22 * s), (lx - 4 * s, y + 52 * s)], fill=INK, width=4)
    draw.line([(x + 90 * s, y + 10 * s), (x + 104 * s, y + 6 * s)], fill=INK, width=3)
    # The driver and, on poles at both ends, the swinging lanterns.
    draw.ellipse([x + 56 * s, y - 34 * s, x + 76 * s, y - 14 * s], fill=(226, 188, 150, 255), outline=INK, width=2)
    draw.rectangle([x + 54 * s, y - 14 * s, x + 78 * s, y + 2 * s], fill=(60, 80, 110, 255), outline=INK, width=2)
    if lanterns:
        for px, tilt in ((x - 4 * s, -8), (x + 92 * s, 8)):
            draw.line([(px, y), (px, y - 40 * s)], fill=INK, width=3)
            lx = px + tilt * s
            draw.line([(px, y - 40 * s), (lx, y - 24 * s)], fill=INK, width=2)
            draw.ellipse([lx - 16 * s, y - 34 * s, lx + 16 * s, y - 2 * s], fill=(255, 220, 120, 120))
            draw.rectangle([lx - 6 * s, y - 26 * s, lx + 6 * s, y - 10 * s], fill=(255, 210, 90, 255), outline=INK,
                           width=2)


def lighthouse(draw, x, base, height, lit):
    draw.polygon([(x - 16, base), (x + 16, base), (x + 10, base - height), (x - 10, base - height)],
                 fill=(236, 230, 214, 255), outline=INK)
    for k in range(3):
        y = base - height * (0.25 + 0.25 * k)
        draw.rectangle([x - 14 + k * 2, y - 8, x + 14 - k * 2, y], fill=(170, 56, 50, 255))
    draw.rectangle([x - 9, base - height - 16, x + 9, base - height], fill=(250, 226, 140, 255) if lit else
                   (60, 60, 70, 255), outline=INK, width=2)
    draw.polygon([(x - 12, base - height - 16), (x + 12, base - height - 16), (x, base - height - 30)], fill=INK)


def house(draw, x, base, w, h, window):
    draw.rectangle([x, base - h, x + w, base], fill=(120, 100, 90, 255), outline=INK, width=3)
    draw.polygon([(x - 10, base - h), (x + w + 10, base - h), (x + w / 2, base - h - h * 0.6)], fill=(90, 50, 44, 255),
                 outline=INK)
    draw.rectangle([x + w * 0.4, base - h * 0.55, x + w * 0.6, base], fill=(70, 46, 30, 255), outline=INK, width=2)
    draw.rectangle([x + w * 0.1, base - h * 0.8, x + w * 0.3, base - h * 0.55], fill=window, outline=INK, width=2)


def bell_tower(draw, x, base, h, bell):
    draw.rectangle([x - 22, base - h, x + 22, base], fill=(150, 130, 110, 255), outline=INK, width=3)
    draw.polygon([(x - 30, base - h), (x + 30, base - h), (x, base - h - 40)], fill=(90, 60, 50, 255), outline=INK)
    draw.rectangle([x - 14, base - h + 14, x + 14, base - h + 54], fill=(30, 30, 40, 255))
    draw.polygon([(x - 10, base - h + 48), (x + 10, base - h + 48), (x + 6, base - h + 22), (x - 6, base - h + 22)],
                 fill=bell)


def figure(draw, x, base, coat, scale=1.0):
    """A standing figure: the keeper with his cap and beard."""
    s = scale
    draw.polygon([(x - 22 * s, base), (x + 22 * s, base), (x + 14 * s, base - 80 * s), (x - 14 * s, base - 80 * s)],
                 fill=coat, outline=INK)
    draw.ellipse([x - 14 * s, base - 108 * s, x + 14 * s, base - 80 * s], fill=(226, 188, 150, 255), outline=INK,
                 width=2)
    draw.chord([x - 12 * s, base - 96 * s, x + 12 * s, base - 76 * s], 0, 180, fill=(220, 220, 216, 255))
    draw.rectangle([x - 16 * s, base - 114 * s, x + 16 * s, base - 104 * s], fill=(40, 50, 70, 255))


def page_one():
    """The way to Hollow Reach at dusk: the sun going down over the hills (the sparkle lights it),
    the cart coming down the hill road with its lanterns swinging, and the harbour town below
    with its dark lighthouse and the bell tower by the quay."""
    image = Image.new("RGBA", PAGE, PAPER)
    draw = ImageDraw.Draw(image)
    a, b, c = (24, 24, 500, 360), (524, 24, 1000, 360), (24, 384, 1000, 744)
    gradient(draw, a, (120, 110, 170), (246, 170, 110))
    draw.ellipse([370, 60, 430, 120], fill=(250, 214, 90, 255))
    hills(draw, a, 250, (110, 90, 110, 255), 3)
    hills(draw, a, 300, (80, 100, 70, 255), 7)
    draw.line([(120, 360), (130, 270)], fill=INK, width=6)
    draw.polygon([(100, 270), (200, 262), (204, 290), (104, 298)], fill=(200, 170, 110, 255), outline=INK)
    gradient(draw, b, (110, 100, 160), (230, 150, 110))
    hills(draw, b, 200, (90, 96, 70, 255), 5)
    draw.polygon([(560, 360), (700, 360), (860, 220), (920, 200), (900, 200), (820, 220)], fill=(170, 140, 100, 255))
    cart(draw, 660, 250, 1.0)
    gradient(draw, c, (80, 80, 140), (230, 150, 110))
    draw.rectangle([24, 600, 1000, 744], fill=(56, 86, 120, 255))
    hills(draw, (24, 384, 1000, 620), 560, (70, 80, 60, 255), 2)
    for k in range(7):
        house(draw, 140 + k * 70, 612, 50, 40, (250, 210, 120, 255))
    bell_tower(draw, 680, 612, 110, (200, 160, 70, 255))
    draw.polygon([(780, 620), (900, 560), (1000, 580), (1000, 620)], fill=(70, 60, 56, 255))
    lighthouse(draw, 900, 566, 110, False)
    for box in (a, b, c):
        frame(draw, box)
    return image


def page_two():
    """Night in Hollow Reach: the storm over the point and the keeper's house with its dark
    lighthouse; below, the house's door where the cart stops, and the harbour bell at midnight."""
    image = Image.new("RGBA", PAGE, PAPER)
    draw = ImageDraw.Draw(image)
    a, b, c = (24, 24, 1000, 420), (24, 444, 500, 744), (524, 444, 1000, 744)
    gradient(draw, a, (30, 34, 70), (70, 70, 110))
    for k in range(6):
        draw.ellipse([40 + k * 150, 40 + (k % 2) * 30, 220 + k * 150, 130 + (k % 2) * 30], fill=(60, 62, 90, 255))
    draw.rectangle([24, 320, 1000, 420], fill=(30, 50, 80, 255))
    draw.polygon([(500, 330), (700, 250), (1000, 270), (1000, 330)], fill=(50, 46, 48, 255))
    house(draw, 620, 262, 110, 70, (250, 210, 120, 255))
    lighthouse(draw, 860, 270, 150, False)
    bell_tower(draw, 260, 330, 140, (200, 160, 70, 255))
    draw.line([(420, 60), (380, 140), (410, 140), (360, 240)], fill=(250, 250, 220, 255), width=5)
    gradient(draw, b, (40, 40, 70), (80, 70, 80))
    house(draw, 130, 720, 260, 150, (250, 210, 120, 255))
    draw.ellipse([310, 600, 340, 630], fill=(250, 220, 120, 255))
    gradient(draw, c, (40, 40, 80), (70, 70, 100))
    draw.rectangle([660, 480, 870, 720], fill=(120, 100, 80, 255), outline=INK, width=3)
    draw.polygon([(690, 690), (840, 690), (820, 560), (800, 520), (730, 520), (710, 560)], fill=(200, 160, 70, 255),
                 outline=INK)
    draw.ellipse([750, 660, 780, 700], fill=INK)
    draw.ellipse([560, 470, 640, 550], fill=(236, 228, 200, 255), outline=INK, width=3)
    draw.line([(600, 510), (600, 478)], fill=INK, width=4)
    draw.line([(600, 510), (602, 480)], fill=INK, width=2)
    for box in (a, b, c):
        frame(draw, box)
    return image


# Where the storm's flash lies on page2: the storm panel inside its frame, down to the sea.
FLASH_BOX = (30, 30, 995, 320)
FLASH_LIGHT = (180, 195, 240)
STORM_SKY_TOP, STORM_SKY_BOTTOM = (30, 34, 70), (70, 70, 110)
STORM_CLOUD = (60, 62, 90)
STORM_BOLT = (250, 250, 220)


def storm_flash():
    """The lightning's light over page2's storm panel: opaque only where the page shows sky,
    cloud or the bolt, so it lights the sky and leaves the town as it is. Brighter at the top of
    the sky and round the bolt."""
    x0, y0, x1, y1 = FLASH_BOX
    town = page_two().convert("RGB")
    glow = Image.new("L", (x1 - x0, y1 - y0), 0)
    ImageDraw.Draw(glow).line([(420 - x0, 60 - y0), (380 - x0, 140 - y0), (410 - x0, 140 - y0), (360 - x0, 240 - y0)],
                              fill=255, width=40)
    glow = glow.filter(ImageFilter.GaussianBlur(30))
    image = Image.new("RGBA", glow.size, FLASH_LIGHT + (0,))
    pixels = image.load()
    top, bottom = 24, 420  # the panel's sky gradient runs over the whole panel
    for y in range(y0, y1):
        t = (y - top) / (bottom - top)
        sky = tuple(int(a + (b - a) * t) for a, b in zip(STORM_SKY_TOP, STORM_SKY_BOTTOM))
        base = 0.55 - 0.2 * (y - y0) / (y1 - y0)
        for x in range(x0, x1):
            if town.getpixel((x, y)) not in (sky, STORM_CLOUD, STORM_BOLT):
                continue
            alpha = min(1.0, base + 0.4 * glow.getpixel((x - x0, y - y0)) / 255.0)
            pixels[x - x0, y - y0] = FLASH_LIGHT + (int(round(255 * alpha)),)
    return image


def page_three():
    """The end: through the garden door, the moonlit garden, the keeper standing by the old bell
    on its frame, and the door open behind the player."""
    image = Image.new("RGBA", PAGE, PAPER)
    draw = ImageDraw.Draw(image)
    a = (24, 24, 1000, 744)
    gradient(draw, a, (20, 30, 70), (60, 80, 110))
    draw.ellipse([780, 70, 880, 170], fill=(240, 236, 210, 255))
    for k in range(40):
        x, y = 40 + (k * 97) % 940, 40 + (k * 53) % 260
        draw.point((x, y), fill=(230, 230, 250, 255))
    draw.rectangle([24, 520, 1000, 744], fill=(46, 70, 56, 255))
    for k in range(12):
        x = 60 + k * 80
        draw.ellipse([x, 480 + (k % 3) * 10, x + 70, 560 + (k % 3) * 10], fill=(56, 90, 64, 255))
        draw.ellipse([x + 24, 500, x + 40, 516], fill=(230, 230, 240, 255))
    # The garden wall with its open door at the left, the silver path to the bell.
    draw.rectangle([24, 300, 260, 560], fill=(110, 100, 96, 255), outline=INK, width=3)
    draw.rectangle([90, 360, 190, 560], fill=(250, 226, 160, 255), outline=INK, width=3)
    draw.polygon([(90, 360), (60, 380), (60, 580), (90, 560)], fill=(96, 62, 38, 255), outline=INK)
    draw.polygon([(190, 560), (250, 640), (420, 640), (560, 600)], fill=(200, 204, 210, 255))
    draw.rectangle([600, 330, 620, 620], fill=(90, 60, 40, 255), outline=INK, width=2)
    draw.rectangle([760, 330, 780, 620], fill=(90, 60, 40, 255), outline=INK, width=2)
    draw.rectangle([590, 320, 790, 340], fill=(90, 60, 40, 255), outline=INK, width=2)
    draw.polygon([(650, 480), (730, 480), (714, 400), (700, 360), (680, 360), (666, 400)], fill=(200, 160, 70, 255),
                 outline=INK)
    figure(draw, 860, 640, (60, 80, 110, 255), 1.6)
    frame(draw, a)
    return image


def portrait_keeper():
    """The keeper: cap, grey beard, dark coat (125 x 125, for the dialog strip)."""
    image = Image.new("RGBA", (125, 125), (50, 60, 90, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle([16, 94, 109, 124], fill=(60, 80, 110, 255))
    draw.ellipse([32, 22, 94, 90], fill=(226, 188, 150, 255), outline=INK, width=3)
    draw.chord([34, 52, 92, 104], 0, 180, fill=(214, 214, 210, 255), outline=INK)
    draw.rectangle([26, 14, 100, 34], fill=(40, 50, 70, 255), outline=INK, width=2)
    draw.rectangle([20, 30, 80, 38], fill=(30, 36, 50, 255))
    draw.ellipse([48, 46, 56, 54], fill=INK)
    draw.ellipse([70, 46, 78, 54], fill=INK)
    draw.rectangle([0, 0, 124, 124], outline=(200, 180, 120, 255), width=3)
    return image


def keeper_vision():
    """The keeper's face as the flower's light shows it: the portrait in a soft oval that fades
    out at its rim (for the flying picture of the in-game cut-scene)."""
    face = portrait_keeper().resize((200, 200), Image.LANCZOS)
    mask = Image.new("L", (200, 200), 0)
    ImageDraw.Draw(mask).ellipse([16, 8, 184, 192], fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(10))
    face.putalpha(mask)
    return face


def portrait():
    image = Image.new("RGBA", (125, 125), (70, 60, 90, 255))
    draw = ImageDraw.Draw(image)
    draw.ellipse([30, 18, 95, 88], fill=(226, 188, 150, 255), outline=INK, width=3)
    draw.rectangle([20, 92, 105, 124], fill=(60, 100, 70, 255))
    draw.ellipse([46, 44, 54, 52], fill=INK)
    draw.ellipse([71, 44, 79, 52], fill=INK)
    draw.arc([48, 56, 78, 76], 20, 160, fill=INK, width=3)
    draw.rectangle([0, 0, 124, 124], outline=(200, 180, 120, 255), width=3)
    return image


def string_fader():
    image = Image.new("RGBA", (1024, 24), (0, 0, 0, 255))
    for x in range(20):
        alpha = round(255 * x / 19)
        for y in range(24):
            image.putpixel((x, y), (0, 0, 0, alpha))
    return image


def cart_body():
    image = Image.new("RGBA", (120, 50), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([4, 8, 115, 45], fill=(150, 90, 50, 255), outline=INK, width=3)
    for x in (30, 60, 90):
        draw.line([x, 10, x, 43], fill=(110, 64, 36, 255), width=2)
    return image


def cart_wheel():
    image = Image.new("RGBA", (30, 30), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([1, 1, 28, 28], fill=(90, 70, 50, 255), outline=INK, width=3)
    draw.line([15, 3, 15, 27], fill=INK, width=2)
    draw.line([3, 15, 27, 15], fill=INK, width=2)
    return image


def cart_sign():
    image = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([20, 0, 20, 14], fill=INK, width=2)
    draw.rectangle([4, 14, 35, 37], fill=(230, 210, 120, 255), outline=INK, width=2)
    return image


def blackbg():
    return Image.new("RGBA", PAGE, (0, 0, 0, 255))


def skip_button(fill, edge):
    image = Image.new("RGBA", (120, 36), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((1, 1, 118, 34), radius=9, fill=fill, outline=edge, width=2)
    return image


def strip_panel(sky, ground, sun, lit):
    """One of the keeper's sketches of the point: the sea, the rocks and the lighthouse under the
    sky of the time of day, its lamp lit at night."""
    image = Image.new("RGBA", (300, 220), PAPER)
    draw = ImageDraw.Draw(image)
    panel(draw, (0, 0, 299, 219), sky, ground, sun)
    draw.polygon([(110, 150), (180, 120), (299, 130), (299, 160)], fill=(70, 60, 56, 255))
    lighthouse(draw, 230, 132, 80, lit)
    if lit:
        draw.polygon([(238, 40), (299, 20), (299, 60)], fill=(255, 240, 170, 255))
    frame(draw, (0, 0, 299, 219))
    return image


def journal_page():
    """The keeper's journal lying open on the desk: two pages under a heading, the sketches of
    the strip drawn over them, and at the foot the line that says how to close it."""
    from PIL import ImageFont
    fonts = "/usr/share/fonts/truetype/dejavu"
    image = Image.new("RGBA", PAGE, (52, 36, 26, 255))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((24, 40, 1000, 728), radius=18, fill=(96, 52, 36, 255), outline=INK, width=4)
    for left in (42, 512):
        draw.rectangle((left, 54, left + 470, 714), fill=PAPER)
        for y in range(150, 690, 34):
            draw.line([(left + 24, y), (left + 446, y)], fill=(206, 196, 178, 255), width=1)
    heading = ImageFont.truetype(os.path.join(fonts, "DejaVuSerif-BoldItalic.ttf"), 30)
    hand = ImageFont.truetype(os.path.join(fonts, "DejaVuSerif-Italic.ttf"), 20)
    # The heading runs across both pages; the spine starts below it, so it never strikes the
    # words through.
    heading_box = draw.textbbox((512, 96), "The keeper's journal", font=heading, anchor="mm")
    draw.line([(512, heading_box[3] + 16), (512, 668)], fill=(150, 120, 90, 255), width=4)
    draw.text((512, 96), "The keeper's journal", font=heading, anchor="mm", fill=INK)
    draw.text((512, 690), "Click anywhere to close the journal.", font=hand, anchor="mm", fill=(90, 70, 56, 255))
    # His last entries on the right page, written on its rules above and below the place where
    # the strip's night sketch grows; the last line is the one the study's story quotes.
    writing = ImageFont.truetype(os.path.join(fonts, "DejaVuSerif-Italic.ttf"), 18)
    entries = [
        (184, "12 Oct. The lamp is lit; the sea is calm."),
        (218, "14 Oct. Storm. The bell rang at midnight."),
        (558, "15 Oct. The flower in the study has opened."),
        (592, "I keep the key and tell no one."),
        (626, "Every night the same, and I know now:"),
        (660, "the bell rings for the door I never open."),
    ]
    for baseline, line in entries:
        assert draw.textlength(line, font=writing) <= 420, line
        draw.text((536, baseline - 3), line, font=writing, anchor="ls", fill=(52, 40, 70, 255))
    return image


def portrait_player():
    """The player, seen from behind with a lantern raised (125 x 125, for the dialog strip of the
    lines the player thinks)."""
    image = Image.new("RGBA", (125, 125), (40, 40, 60, 255))
    draw = ImageDraw.Draw(image)
    draw.ellipse([40, 18, 84, 62], fill=(70, 50, 40, 255), outline=INK, width=3)
    draw.polygon([(22, 124), (102, 124), (92, 64), (32, 64)], fill=(110, 60, 50, 255), outline=INK)
    draw.line([(90, 70), (106, 40)], fill=INK, width=5)
    draw.ellipse([96, 22, 120, 46], fill=(255, 220, 120, 200))
    draw.rectangle([102, 28, 114, 42], fill=(255, 210, 90, 255), outline=INK, width=2)
    draw.rectangle([0, 0, 124, 124], outline=(200, 180, 120, 255), width=3)
    return image


def main():
    save(page_one(), "page1.png")
    save(page_two(), "page2.png")
    save(storm_flash(), "storm_flash.png")
    save(page_three(), "page3.png")
    save(portrait_keeper(), "portrait_keeper.png")
    save(keeper_vision(), "keeper_vision.png")
    save(portrait(), "portrait_guide.png")
    save(string_fader(), "string_fader.png")
    save(cart_body(), "cart_body.png")
    save(cart_wheel(), "cart_wheel.png")
    save(cart_sign(), "cart_sign.png")
    save(blackbg(), "blackbg.png")
    save(skip_button((38, 52, 70, 230), (120, 150, 190, 255)), "button_up.png")
    save(skip_button((62, 86, 120, 240), (190, 220, 250, 255)), "button_over.png")
    save(strip_panel((130, 180, 230, 255), (56, 96, 130, 255), (60, 50), False), "strip1.png")
    save(strip_panel((240, 150, 90, 255), (60, 80, 110, 255), (80, 120), False), "strip2.png")
    save(strip_panel((30, 36, 80, 255), (24, 40, 60, 255), None, True), "strip3.png")
    save(portrait_player(), "portrait_player.png")
    save(journal_page(), "journal_page.png")


if __name__ == "__main__":
    main()
