#!/usr/bin/python3
"""Draws the sample HUD panel into assets/ui/gui.png, the menu button's three pictures into
assets/ui/mmbutton_0.png (normal), mmbutton_1.png (hovered) and mmbutton_2.png (pressed), and
the room list's locked and stand-in photos into assets/ui/room_button_locked.png and
room_button_dummy.png, one photo per sample room (its backdrop in miniature) into
assets/ui/room_button_<room>.png, and the pictures of the message board, the tutorial pop-up
and the object-use arrow: assets/images/gui/game/tip_board.png (the sliding message board),
assets/ui/tips/menu_3.png (the tutorial board), tips_arrow.png (an arrow pointing down, its tip
at (52, 108)), and the cell and OK button pictures shared with the pick-up window,
assets/ui/pickupwindow/cell.png, ok_down.png and ok_over.png, and the message panel's black
band (assets/ui/wide_fx/black_pannel.png, 1024 x 100, the top and the bottom band) and left strip
(assets/ui/wide_fx/ui_black.png, 40 x 768) (deterministic: the same files on every run).

The panel is 1024 x 768: an opaque dark left column and bottom band where the room list, the
location label, the menu button and the bag sit, with a lighter rim along their inner edges;
transparent everywhere else so the room shows through.

Run from the repository root: tools/content/make-hud.py
"""
import os

from PIL import Image, ImageDraw

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SCREEN = (1024, 768)
# The left column (room list and location label) and the bottom band (menu button and bag). The
# column holds everything the HUD draws on its left: the hint bar (to x 179), the clue cards'
# fan (to 175), the room photos and the location title's tab (to 178); the room shows from 184.
COLUMN_WIDTH = 184
BAND_TOP = 670
PANEL = (34, 28, 40, 255)
RIM = (120, 98, 70, 255)
# The location label writes its title (80 x 14 at (101, 464)) and the room's name (176 x 28 at
# (5, 543), centred) in dark grey; the plates behind them are light.
PLATE = (214, 200, 168, 255)
TITLE_PLATE = (104, 461, 178, 480)
LABEL_PLATE = (8, 543, 152, 571)
# The menu button: a rounded plaque with transparent margins around it, so that a hit test on
# its opaque pixels differs from one on its rectangle. The button writes its caption from (6, 15)
# in a 24-pixel font and stands at the screen's bottom edge (its last two rows lie below it), so
# the plaque sits low and ends above that edge.
BUTTON_SIZE = (96, 40)
BUTTON_PLAQUE = (1, 11, 72, 37)
BUTTON_FILLS = {0: (176, 150, 108, 255), 1: (214, 188, 140, 255), 2: (140, 116, 80, 255)}
# The room list's common photos: a locked room's (a dark card with a padlock) and a stand-in
# for a room without a picture of its own. The current or hovered photo is drawn at full size
# and straight, and the row's last one stands at x 157 (the list at x 2, its row from 32 to 155
# inside): a photo 48 wide ends at 181, on the column and clear of its rim (from 182).
PHOTO_SIZE = (48, 37)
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
ROOM_BACKDROPS = {"hall": "hall.jpg", "study": "study.jpg", "cellar": "cellar_lit.jpg"}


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
    draw.rounded_rectangle(BUTTON_PLAQUE, radius=8, fill=fill, outline=RIM, width=2)
    return image


# The message board slides down from the top edge: 847 x 86, dark and a little see-through.
TIP_BOARD_SIZE = (847, 86)
TIP_BOARD_FILL = (46, 36, 52, 230)
# The tutorial board: the title sits at (135, 17), the text in (57, 63)-(340, 173) and the OK
# button at (137, 179), 117 x 30.
TUTORIAL_BOARD_SIZE = (400, 230)
TUTORIAL_BOARD_FILL = (62, 48, 70, 255)
# The arrow points down; its tip is the image point (52, 108).
ARROW_SIZE = (104, 118)
ARROW_TIP = (52, 108)
ARROW_FILL = (236, 196, 92, 255)
CELL_SIZE = (100, 100)
OK_SIZE = (117, 30)
OK_FILLS = {"ok_down": (150, 110, 60, 255), "ok_over": (196, 150, 84, 255)}


def tip_board():
    w, h = TIP_BOARD_SIZE
    image = Image.new("RGBA", TIP_BOARD_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=12, fill=TIP_BOARD_FILL, outline=RIM, width=3)
    return image


def tutorial_board():
    w, h = TUTORIAL_BOARD_SIZE
    image = Image.new("RGBA", TUTORIAL_BOARD_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=14, fill=TUTORIAL_BOARD_FILL, outline=RIM, width=3)
    draw.line([(120, 46), (280, 46)], fill=RIM, width=2)
    return image


def arrow():
    w, h = ARROW_SIZE
    tx, ty = ARROW_TIP
    image = Image.new("RGBA", ARROW_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([tx - 14, 4, tx + 14, 60], fill=ARROW_FILL, outline=RIM)
    draw.polygon([(tx - 40, 58), (tx + 40, 58), (tx, ty)], fill=ARROW_FILL, outline=RIM)
    return image


def cell():
    w, h = CELL_SIZE
    image = Image.new("RGBA", CELL_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=10, fill=(232, 224, 204, 200), outline=RIM, width=3)
    return image


def ok_button(fill):
    w, h = OK_SIZE
    image = Image.new("RGBA", OK_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=8, fill=fill, outline=RIM, width=2)
    return image


HINT_BUTTON_SIZE = (104, 78)
HINT_GLOW_SIZE = (136, 112)
HINT_BAR_SIZE = (170, 18)
HINT_BUTTON_FILL = (214, 170, 72, 255)
HINT_GLOW_FILL = (255, 236, 150)
# Dark enough for the white "Hint" caption drawn across the charged bar.
HINT_BAR_FILL = (34, 62, 112, 255)


def hint_button():
    """A round seal with a butterfly's two pairs of wings, drawn at (42, 7) of the HUD."""
    w, h = HINT_BUTTON_SIZE
    image = Image.new("RGBA", HINT_BUTTON_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([4, 1, w - 5, h - 2], fill=HINT_BUTTON_FILL, outline=RIM, width=3)
    cx, cy = w // 2, h // 2
    for side in (-1, 1):
        draw.ellipse(sorted([cx + side * 4, cx + side * 30]) + [cy - 24, cy + 2], fill=(250, 240, 220, 255), outline=RIM)
        draw.ellipse(sorted([cx + side * 4, cx + side * 22]) + [cy, cy + 20], fill=(250, 240, 220, 255), outline=RIM)
    draw.line([(cx, cy - 22), (cx, cy + 20)], fill=RIM, width=3)
    return image


def hint_glow():
    """A soft halo: opaque in the middle, fading out to the edge."""
    w, h = HINT_GLOW_SIZE
    image = Image.new("RGBA", HINT_GLOW_SIZE, (0, 0, 0, 0))
    pixels = image.load()
    for y in range(h):
        for x in range(w):
            dx = (x - w / 2 + 0.5) / (w / 2)
            dy = (y - h / 2 + 0.5) / (h / 2)
            d = (dx * dx + dy * dy) ** 0.5
            if d < 1.0:
                pixels[x, y] = HINT_GLOW_FILL + (int(round(255 * (1.0 - d))),)
    return image


def hint_bar():
    w, h = HINT_BAR_SIZE
    image = Image.new("RGBA", HINT_BAR_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=6, fill=HINT_BAR_FILL, outline=RIM, width=2)
    return image
WIDE_FX_BAND = (1024, 100)
WIDE_FX_STRIP = (40, 768)
WIDE_FX_BLACK = (6, 4, 8, 240)


def wide_fx_black(size):
    return Image.new("RGBA", size, WIDE_FX_BLACK)


def main():
    w, h = SCREEN
    image = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, COLUMN_WIDTH - 1, h - 1], fill=PANEL)
    draw.rectangle([0, BAND_TOP, w - 1, h - 1], fill=PANEL)
    draw.line([(COLUMN_WIDTH - 1, 0), (COLUMN_WIDTH - 1, BAND_TOP)], fill=RIM, width=3)
    draw.line([(COLUMN_WIDTH - 1, BAND_TOP), (w - 1, BAND_TOP)], fill=RIM, width=3)
    # Light plates under the location label's dark text: the title's tab above the room list
    # and the room's name below it.
    for plate in (TITLE_PLATE, LABEL_PLATE):
        draw.rounded_rectangle(plate, radius=6, fill=PLATE, outline=RIM, width=2)
    save(image, "ui", "gui.png")
    for index, fill in BUTTON_FILLS.items():
        save(menu_button(fill), "ui", "mmbutton_%d.png" % index)
    save(room_photo((52, 46, 58, 255), True), "ui", "room_button_locked.png")
    save(room_photo((110, 104, 96, 255), False), "ui", "room_button_dummy.png")
    for room, backdrop in sorted(ROOM_BACKDROPS.items()):
        save(room_picture_photo(backdrop), "ui", "room_button_%s.png" % room)
    save(tip_board(), "images", "gui", "game", "tip_board.png")
    save(tutorial_board(), "ui", "tips", "menu_3.png")
    save(arrow(), "ui", "tips", "tips_arrow.png")
    save(cell(), "ui", "pickupwindow", "cell.png")
    for name, fill in OK_FILLS.items():
        save(ok_button(fill), "ui", "pickupwindow", name + ".png")
    save(hint_button(), "ui", "hintsystem", "b_hint_1.png")
    save(hint_glow(), "ui", "hintsystem", "b_hint_glow.png")
    save(hint_bar(), "ui", "hintsystem", "hint_ind.png")
    save(wide_fx_black(WIDE_FX_BAND), "ui", "wide_fx", "black_pannel.png")
    save(wide_fx_black(WIDE_FX_STRIP), "ui", "wide_fx", "ui_black.png")


if __name__ == "__main__":
    main()
