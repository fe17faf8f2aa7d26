#!/usr/bin/python3
"""Draws the sample cut-scene's pictures into assets/images/comics/ (deterministic: the same files
on every run):

- page1.png, page2.png: two 1024 x 768 comic pages, panels with simple scenery on paper;
- portrait_guide.png: the guide's 125 x 125 portrait for the dialog strip;
- string_fader.png: the dialog strip's line fader, 1024 x 24, clear at its left end and fading
  to opaque black over 20 pixels, so a line is revealed as it slides right;
- cart_body.png, cart_wheel.png, cart_sign.png: a small cart drawn in parts for the vehicle
  tasks (the wheels turn, the sign swings);
- blackbg.png: the player's 1024 x 768 black fade-out picture;
- button_up.png, button_over.png: the player's 120 x 36 "Skip" button, plain and lit;
- strip1.png, strip2.png, strip3.png: the three 300 x 220 panels of the XML comic strip
  (comics/strip.xml): day, dusk and night over the same hill.

Run from the repository root: tools/content/make-comics.py
"""
import os

from PIL import Image, ImageDraw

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


def strip_panel(sky, ground, sun):
    image = Image.new("RGBA", (300, 220), PAPER)
    draw = ImageDraw.Draw(image)
    panel(draw, (0, 0, 299, 219), sky, ground, sun)
    draw.ellipse([60, 120, 240, 200], fill=ground, outline=INK, width=3)
    return image


def main():
    save(page([((24, 24, 500, 360), (130, 180, 230, 255), (90, 150, 80, 255), (400, 90)),
               ((524, 24, 1000, 360), (120, 160, 220, 255), (120, 140, 70, 255), None),
               ((24, 384, 1000, 744), (240, 170, 110, 255), (80, 110, 60, 255), (820, 470))]), "page1.png")
    save(page([((24, 24, 1000, 420), (40, 50, 100, 255), (50, 70, 60, 255), (150, 100)),
               ((24, 444, 500, 744), (60, 70, 120, 255), (70, 60, 50, 255), None),
               ((524, 444, 1000, 744), (80, 90, 140, 255), (90, 80, 60, 255), None)]), "page2.png")
    save(portrait(), "portrait_guide.png")
    save(string_fader(), "string_fader.png")
    save(cart_body(), "cart_body.png")
    save(cart_wheel(), "cart_wheel.png")
    save(cart_sign(), "cart_sign.png")
    save(blackbg(), "blackbg.png")
    save(skip_button((38, 52, 70, 230), (120, 150, 190, 255)), "button_up.png")
    save(skip_button((62, 86, 120, 240), (190, 220, 250, 255)), "button_over.png")
    save(strip_panel((130, 180, 230, 255), (90, 150, 80, 255), (230, 60)), "strip1.png")
    save(strip_panel((240, 150, 90, 255), (110, 110, 60, 255), (150, 130)), "strip2.png")
    save(strip_panel((30, 36, 80, 255), (40, 60, 50, 255), None), "strip3.png")


if __name__ == "__main__":
    main()
