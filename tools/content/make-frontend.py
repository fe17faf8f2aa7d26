#!/usr/bin/python3
"""Draws the front-end dialogs' pictures (deterministic: the same files on every run).

  assets/images/gui/menu/menu_1.png   the profile and options dialogs' body (480 x 400)
  assets/images/gui/menu/menu_2.png   the quit dialog's body (480 x 240)
  assets/ui/slider_rail_start.png, slider_rail.png, slider_rail_end.png
                                      a volume slider's rail: its rounded left end, the middle
                                      the slider stretches, its right end. A slider lays its rail
                                      pieces along its length by their height and across it by
                                      their width, so a horizontal rail is stored turned on its
                                      side (12 wide)
  assets/ui/name_field.png            the profile dialog's name field (262 x 36)
  assets/ui/dim.png                   a veil that darkens the screen, 1024 x 768 (the display's
                                      size: the pause dialog fades it in as its pause bar)
  assets/ui/pause_plate.png           the plate "Paused" stands on while the game is in the
                                      background outside a chapter (320 x 64)
  assets/ui/slider_thumb.png, slider_thumb_over.png   its thumb, normal and hovered (18 x 28)

Every body is opaque inside its rim and has a title strip from (18, 12) to (321, 48), where a press holds the dialog.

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
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=18, fill=(48, 32, 22, 255), outline=(200, 160, 96, 255),
                           width=4)
    draw.rectangle([18, 12, 320, 47], fill=(86, 58, 36, 255), outline=(160, 120, 70, 255), width=2)
    return image


RAIL_END = 6


def rail():
    """The rail as the player sees it (60 x 12), turned on its side and cut into its three pieces."""
    image = Image.new("RGBA", (60, 12), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 2, 59, 9], radius=4, fill=(20, 14, 10, 255), outline=(150, 120, 80, 255))
    side = image.transpose(Image.Transpose.TRANSPOSE)
    start = side.crop((0, 0, 12, RAIL_END))
    middle = side.crop((0, 28, 12, 32))
    end = side.crop((0, 60 - RAIL_END, 12, 60))
    return start, middle, end


def name_field():
    image = Image.new("RGBA", (262, 36), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, 261, 35], radius=6, fill=(250, 240, 220, 40), outline=(200, 160, 96, 255),
                           width=2)
    draw.rounded_rectangle([3, 3, 258, 32], radius=4, fill=(20, 14, 10, 220))
    return image


def dim():
    # As large as the display, so it is drawn unscaled. A small picture scaled up darkened the
    # bottom of the screen less: its texture is stored with sides of a power of two, and the
    # rows below the picture's last are transparent, so the stretched last row faded into them
    # over the HUD's bottom band (the menu button, the bag).
    return Image.new("RGBA", (1024, 768), (0, 0, 0, 150))


def pause_plate():
    image = Image.new("RGBA", (320, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, 319, 63], radius=14, fill=(48, 32, 22, 255), outline=(200, 160, 96, 255),
                           width=4)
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
    start, middle, end = rail()
    save(start, "ui", "slider_rail_start.png")
    save(middle, "ui", "slider_rail.png")
    save(end, "ui", "slider_rail_end.png")
    save(name_field(), "ui", "name_field.png")
    save(dim(), "ui", "dim.png")
    save(pause_plate(), "ui", "pause_plate.png")
    save(thumb(False), "ui", "slider_thumb.png")
    save(thumb(True), "ui", "slider_thumb_over.png")
