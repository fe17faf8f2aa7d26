#!/usr/bin/python3
"""Draws the sample HUD panel into assets/ui/gui.png, the menu button's three pictures into
assets/ui/mmbutton_0.png (normal), mmbutton_1.png (hovered) and mmbutton_2.png (pressed), and
the room list's locked and stand-in photos into assets/ui/room_button_locked.png and
room_button_dummy.png, and one photo per sample room (its backdrop in miniature) into
assets/ui/room_button_<room>.png (deterministic: the same files on every run).

The panel is 1024 x 768: an opaque dark left column and bottom band where the room list, the
location label, the menu button and the bag sit, with a lighter rim along their inner edges;
transparent everywhere else so the room shows through.

Run from the repository root: tools/content/make-hud.py
"""
import os

from PIL import Image, ImageDraw

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCREEN = (1024, 768)
# The left column (room list and location label) and the bottom band (menu button and bag).
COLUMN_WIDTH = 160
BAND_TOP = 670
PANEL = (34, 28, 40, 255)
RIM = (120, 98, 70, 255)
# The menu button: a rounded plaque with transparent margins around it, so that a hit test on
# its opaque pixels differs from one on its rectangle.
BUTTON_SIZE = (96, 40)
BUTTON_MARGIN = 6
BUTTON_FILLS = {0: (176, 150, 108, 255), 1: (214, 188, 140, 255), 2: (140, 116, 80, 255)}
# The room list's common photos: a locked room's (a dark card with a padlock) and a stand-in
# for a room without a picture of its own.
PHOTO_SIZE = (60, 46)
PHOTO_PAPER = (232, 224, 204, 255)


def room_photo(inner, padlock):
    w, h = PHOTO_SIZE
    image = Image.new("RGBA", PHOTO_SIZE, PHOTO_PAPER)
    draw = ImageDraw.Draw(image)
    draw.rectangle([4, 4, w - 5, h - 9], fill=inner)
    if padlock:
        cx, cy = w // 2, h // 2
        draw.arc([cx - 6, cy - 13, cx + 6, cy - 1], 180, 360, fill=RIM, width=3)
        draw.rectangle([cx - 8, cy - 6, cx + 8, cy + 6], fill=RIM)
    return image


# The sample rooms whose backdrops become their photos.
ROOM_BACKDROPS = {"hall": "hall.jpg", "study": "study.jpg"}


def room_picture_photo(backdrop):
    w, h = PHOTO_SIZE
    image = Image.new("RGBA", PHOTO_SIZE, PHOTO_PAPER)
    source = Image.open(os.path.join(ASSETS, "images", "bgs", backdrop)).convert("RGBA")
    inner = source.resize((w - 8, h - 12), Image.LANCZOS)
    image.paste(inner, (4, 4))
    return image


def save(image, *parts):
    path = os.path.join(ASSETS, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)
    print(path)


def menu_button(fill):
    w, h = BUTTON_SIZE
    image = Image.new("RGBA", BUTTON_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    m = BUTTON_MARGIN
    draw.rounded_rectangle([m, m, w - 1 - m, h - 1 - m], radius=10, fill=fill, outline=RIM, width=2)
    return image


def main():
    w, h = SCREEN
    image = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, COLUMN_WIDTH - 1, h - 1], fill=PANEL)
    draw.rectangle([0, BAND_TOP, w - 1, h - 1], fill=PANEL)
    draw.line([(COLUMN_WIDTH - 1, 0), (COLUMN_WIDTH - 1, BAND_TOP)], fill=RIM, width=3)
    draw.line([(COLUMN_WIDTH - 1, BAND_TOP), (w - 1, BAND_TOP)], fill=RIM, width=3)
    save(image, "ui", "gui.png")
    for index, fill in BUTTON_FILLS.items():
        save(menu_button(fill), "ui", "mmbutton_%d.png" % index)
    save(room_photo((52, 46, 58, 255), True), "ui", "room_button_locked.png")
    save(room_photo((110, 104, 96, 255), False), "ui", "room_button_dummy.png")
    for room, backdrop in sorted(ROOM_BACKDROPS.items()):
        save(room_picture_photo(backdrop), "ui", "room_button_%s.png" % room)


if __name__ == "__main__":
    main()
