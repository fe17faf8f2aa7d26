#!/usr/bin/python3
"""Draws the sample chapter's puzzle room (deterministic: the same files on every run).

  images/bgs/puzzles.jpg            the room's backdrop (1024 x 768): sixteen plaques, one per
                                    puzzle, each with the puzzle's title (DejaVu Serif, from
                                    fonts-dejavu-core), in four rows of four from (190, 60), 160 x 80 each,
                                    175 and 110 pixels apart; the supply shelf at (900, 120) -
                                    (1010, 470). The HUD's column (x < 160) and band (y >= 670)
                                    are left plain.
  ui/room_button_puzzles.png        the room's photo in the HUD's room list (60 x 46)
  images/objects/door_puzzles.png   the hall's door to the room (90 x 150, alpha)

Run from the repository root: tools/content/puzzles/puzzleroom.py
"""
import os

from PIL import Image, ImageDraw, ImageFont

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
SCREEN = (1024, 768)
PLAQUE_SIZE = (160, 80)
PLAQUE_ORIGIN = (190, 60)
PLAQUE_STEP = (175, 110)
SHELF = (900, 120, 1010, 470)
PHOTO_SIZE = (60, 46)
PHOTO_PAPER = (232, 224, 204, 255)

# The puzzles row by row: the name the room's script opens each by, and the title its plaque
# shows the player.
PUZZLES = [
    ("Dream_Telescope", "Dream Telescope"), ("disks", "Disks"), ("table_2_1", "Table"),
    ("dream_table", "Dream Table"),
    ("mayor_safe", "Safe"), ("Chest", "Chest"), ("Cube", "Cube"), ("Mishki", "Claw Machine"),
    ("warehouse_code", "Code Lock"), ("Tir", "Shooting Gallery"), ("Lightzone", "Switchboard"),
    ("picklock", "Lock Pick"),
    ("horn_puzzle", "Horns"), ("morze", "Telegraph"), ("torch_puzzle", "Torch Wall"), ("Telescope", "Telescope"),
]
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def save(image, name):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if name.endswith(".jpg"):
        image.convert("RGB").save(path, quality=90, optimize=True)
    else:
        image.save(path, optimize=True)


def plaque_box(index):
    col, row = index % 4, index // 4
    x = PLAQUE_ORIGIN[0] + col * PLAQUE_STEP[0]
    y = PLAQUE_ORIGIN[1] + row * PLAQUE_STEP[1]
    return (x, y, x + PLAQUE_SIZE[0] - 1, y + PLAQUE_SIZE[1] - 1)


def backdrop():
    image = Image.new("RGBA", SCREEN, (70, 60, 52, 255))
    draw = ImageDraw.Draw(image)
    # Panelled walls and a floor.
    for x in range(0, SCREEN[0], 64):
        draw.line((x, 0, x, 520), fill=(78, 67, 58, 255), width=2)
    draw.rectangle((0, 520, SCREEN[0] - 1, SCREEN[1] - 1), fill=(96, 74, 52, 255))
    for y in range(530, SCREEN[1], 26):
        draw.line((0, y, SCREEN[0] - 1, y), fill=(86, 66, 46, 255))
    title_font = font("DejaVuSerif-Bold.ttf", 17)
    for index, (_, title) in enumerate(PUZZLES):
        box = plaque_box(index)
        draw.rounded_rectangle(box, radius=10, fill=(176, 150, 96, 255), outline=(92, 70, 36, 255), width=4)
        draw.rounded_rectangle((box[0] + 8, box[1] + 8, box[2] - 8, box[3] - 8), radius=6,
                               outline=(130, 104, 60, 255), width=1)
        # A title wider than the inner border goes on two lines.
        if draw.textlength(title, font=title_font) > PLAQUE_SIZE[0] - 40:
            title = title.replace(" ", "\n", 1)
        draw.multiline_text(((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), title, font=title_font, anchor="mm",
                            align="center", spacing=2, fill=(46, 30, 12, 255))
    # The supply shelf with a few boxes on its boards.
    draw.rectangle(SHELF, fill=(110, 80, 50, 255), outline=(60, 42, 24, 255), width=4)
    for y in range(SHELF[1] + 80, SHELF[3], 85):
        draw.rectangle((SHELF[0] + 4, y, SHELF[2] - 4, y + 8), fill=(74, 52, 30, 255))
        draw.rectangle((SHELF[0] + 14, y - 34, SHELF[0] + 50, y - 1), fill=(180, 170, 140, 255))
        draw.rectangle((SHELF[0] + 60, y - 24, SHELF[0] + 96, y - 1), fill=(150, 160, 176, 255))
    draw.text(((SHELF[0] + SHELF[2]) / 2, SHELF[1] + 20), "Supplies", font=font("DejaVuSerif-Bold.ttf", 15),
              anchor="mm", fill=(240, 228, 200, 255))
    return image


def photo(source):
    w, h = PHOTO_SIZE
    image = Image.new("RGBA", PHOTO_SIZE, PHOTO_PAPER)
    image.paste(source.resize((w - 8, h - 12), Image.LANCZOS), (4, 4))
    return image


def door():
    w, h = 90, 150
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, w - 1, h - 1), radius=12, fill=(120, 84, 48, 255), outline=(60, 40, 20, 255),
                           width=4)
    draw.rectangle((14, 16, w - 15, 60), outline=(80, 56, 30, 255), width=3)
    draw.rectangle((14, 76, w - 15, h - 16), outline=(80, 56, 30, 255), width=3)
    draw.ellipse((w - 26, 70, w - 14, 82), fill=(220, 190, 90, 255))
    draw.text((w / 2, 38), "Puzzles", font=font("DejaVuSerif-Bold.ttf", 15), anchor="mm",
              fill=(240, 228, 200, 255))
    return image


def main():
    room = backdrop()
    save(room, "images/bgs/puzzles.jpg")
    save(photo(room), "ui/room_button_puzzles.png")
    save(door(), "images/objects/door_puzzles.png")


if __name__ == "__main__":
    main()
