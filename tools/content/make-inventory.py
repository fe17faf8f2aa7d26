#!/usr/bin/python3
"""Draws the sample inventory bag and the pick-up window's panel (deterministic: the same files
on every run):

  assets/anims/inventory/bag.png, bag.xml   the bag, 64 x 56 per frame, three frames; its script
                                            has "DoAnim" (the flap opens) and "DoBackAnim"
  assets/ui/inventory/begin.png             the strip's left end, 5 x 84
  assets/ui/inventory/cell.png              one cell of the strip, 68 x 84 (an item every 68 px)
  assets/ui/inventory/end.png               the strip's right end, 5 x 84
  assets/ui/pickupwindow/menu_2.png         the pick-up window's panel, 508 x 342, with a
                                            transparent border so presses there count as outside

The strip unrolls from x 128 (the bag at 93 plus 35): with its two ends 5 pixels wide, thirteen
cells end 2 pixels before the picture's right edge (128 + 5 + 13 x 68 + 5 = 1022), so a bag of
thirteen items shows whole, the end's rim and all.

Run from the repository root: tools/content/make-inventory.py
"""
import os

from PIL import Image, ImageDraw

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
LEATHER = (122, 78, 40, 255)
LEATHER_DARK = (84, 52, 26, 255)
STRIP = (58, 46, 38, 255)
STRIP_RIM = (150, 120, 84, 255)
FRAME = (64, 56)
STRIP_HEIGHT = 84
END_WIDTH = 5


def save(image, *parts):
    path = os.path.join(ASSETS, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path)


def bag_frame(flap):
    w, h = FRAME
    image = Image.new("RGBA", FRAME, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([6, 14, w - 7, h - 3], radius=10, fill=LEATHER, outline=LEATHER_DARK, width=2)
    # The flap rises as the bag opens.
    top = 14 - flap * 8
    draw.polygon([(8, 18), (w - 9, 18), (w - 14, top), (13, top)], fill=LEATHER_DARK)
    draw.ellipse([w // 2 - 4, 24, w // 2 + 4, 32], fill=STRIP_RIM)
    return image


def bag():
    sheet = Image.new("RGBA", (FRAME[0] * 3, FRAME[1]), (0, 0, 0, 0))
    for i in range(3):
        sheet.paste(bag_frame(i), (FRAME[0] * i, 0))
    save(sheet, "anims", "inventory", "bag.png")
    w, h = FRAME
    frames = "\n".join(
        '    <frame name="f%d" x="%d" y="0" w="%d" h="%d"/>' % (i + 1, w * i, w, h) for i in range(3))
    xml = """<?xml version="1.0" encoding="UTF-8"?>
<sequence name="bag" source="tools/content/make-inventory.py">
  <img name="bag.png" regx="0" regy="0" w="%d" h="%d"/>
  <framelist>
%s
  </framelist>
  <script>
    function DoAnim() delay(60); frames{1,2,3}; end
    function DoBackAnim() delay(60); frames{3,2,1}; end
  </script>
</sequence>
""" % (w * 3, h, frames)
    with open(os.path.join(ASSETS, "anims", "inventory", "bag.xml"), "w") as out:
        out.write(xml)


def strip_piece(width, left_rim, right_rim):
    image = Image.new("RGBA", (width, STRIP_HEIGHT), STRIP)
    draw = ImageDraw.Draw(image)
    draw.line([(0, 0), (width - 1, 0)], fill=STRIP_RIM, width=3)
    draw.line([(0, STRIP_HEIGHT - 2), (width - 1, STRIP_HEIGHT - 2)], fill=STRIP_RIM, width=3)
    if left_rim:
        draw.line([(1, 0), (1, STRIP_HEIGHT - 1)], fill=STRIP_RIM, width=3)
    if right_rim:
        draw.line([(width - 2, 0), (width - 2, STRIP_HEIGHT - 1)], fill=STRIP_RIM, width=3)
    return image


def cell():
    image = strip_piece(68, False, False)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([6, 10, 61, 73], radius=6, outline=STRIP_RIM, width=1)
    return image


def panel():
    size = (508, 342)
    border = 12
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([border, border, size[0] - border - 1, size[1] - border - 1], radius=18,
                           fill=(46, 36, 30, 255), outline=STRIP_RIM, width=4)
    return image


def main():
    bag()
    save(strip_piece(END_WIDTH, True, False), "ui", "inventory", "begin.png")
    save(cell(), "ui", "inventory", "cell.png")
    save(strip_piece(END_WIDTH, False, True), "ui", "inventory", "end.png")
    save(panel(), "ui", "pickupwindow", "menu_2.png")


if __name__ == "__main__":
    main()
