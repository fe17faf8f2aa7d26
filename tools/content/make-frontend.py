#!/usr/bin/python3
"""Draws the front-end dialogs' pictures (deterministic: the same files on every run).

  assets/images/gui/menu/menu_1.png   the profile and options dialogs' body (480 x 400)
  assets/images/gui/menu/menu_2.png   the quit dialog's body (480 x 240)
  assets/ui/pause_bar.png             the pause bar, "poloska pausi" of the pause dialog (480 x 36)
  assets/ui/slider_rail.png           a volume slider's rail (220 x 12)
  assets/ui/slider_thumb.png, slider_thumb_over.png   its thumb, normal and hovered (18 x 28)

Every body has a title strip from (18, 12) to (321, 48), where a press holds the dialog.

Run from the repository root: tools/content/make-frontend.py
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def save(image, *parts):
    path = os.path.join(ROOT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)
    return path


def body(size):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=18, fill=(48, 32, 22, 240), outline=(200, 160, 96, 255),
                           width=4)
    draw.rectangle([18, 12, 320, 47], fill=(86, 58, 36, 255), outline=(160, 120, 70, 255), width=2)
    return image


def bar():
    image = Image.new("RGBA", (480, 36), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 4, 479, 31], radius=12, fill=(180, 140, 70, 230), outline=(255, 220, 140, 255),
                           width=2)
    return image


def rail():
    image = Image.new("RGBA", (220, 12), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 2, 219, 9], radius=4, fill=(20, 14, 10, 255), outline=(150, 120, 80, 255))
    return image


def thumb(over):
    image = Image.new("RGBA", (18, 28), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    fill = (255, 214, 120, 255) if over else (210, 170, 110, 255)
    draw.rounded_rectangle([0, 0, 17, 27], radius=5, fill=fill, outline=(60, 40, 20, 255), width=2)
    return image


if __name__ == "__main__":
    save(body((480, 400)), "images", "gui", "menu", "menu_1.png")
    save(body((480, 240)), "images", "gui", "menu", "menu_2.png")
    save(bar(), "ui", "pause_bar.png")
    save(rail(), "ui", "slider_rail.png")
    save(thumb(False), "ui", "slider_thumb.png")
    save(thumb(True), "ui", "slider_thumb_over.png")
