#!/usr/bin/python3
"""Draws the sample butterflies and the study's flower (deterministic: the same files on every run):

- assets/anims/butterflies/yellow.png and blue.png: sheets of nine 48 x 48 frames (flying right
  with wings up and down, flying left, flying up, then sitting right, left and upright), with
  yellow.xml and blue.xml, the animations ("bg1.yellowbutterfly.ani", "bg1.bluebutterfly.ani")
  whose scripts define "FlyRight", "FlyLeft", "FlyUp" (wings beating) and "SitRight",
  "SitLeft", "SitUp" (still);
- assets/images/objects/flower.png: the flower in the study where the butterflies settle.

Run from the repository root: tools/content/make-butterflies.py
"""
import os

from PIL import Image, ImageDraw

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
FRAME = 48
BODY = (60, 40, 30, 255)
KINDS = {"yellow": ((250, 214, 60, 255), (200, 150, 20, 255)), "blue": ((90, 150, 240, 255), (40, 80, 170, 255))}
SCRIPT = """
    function FlyRight() delay(70); while true do frames{1,2}; end end
    function FlyLeft() delay(70); while true do frames{3,4}; end end
    function FlyUp() delay(70); while true do frames{5,6}; end end
    function SitRight() delay(500); while true do frames{7}; end end
    function SitLeft() delay(500); while true do frames{8}; end end
    function SitUp() delay(500); while true do frames{9}; end end
"""


def side_view(wing, rim, wings_up, facing_right):
    """A butterfly seen from the side: a body along x, one wing raised or lowered."""
    image = Image.new("RGBA", (FRAME, FRAME), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = FRAME // 2
    if wings_up:
        draw.polygon([(c - 4, c), (c - 12, c - 20), (c + 10, c - 18), (c + 4, c)], fill=wing, outline=rim)
    else:
        draw.polygon([(c - 4, c), (c - 10, c + 16), (c + 8, c + 14), (c + 4, c)], fill=wing, outline=rim)
    draw.ellipse([c - 12, c - 3, c + 12, c + 3], fill=BODY)
    head = c + 13 if facing_right else c - 13
    draw.ellipse([head - 3, c - 3, head + 3, c + 3], fill=BODY)
    return image


def top_view(wing, rim, open_wide):
    """A butterfly seen from above: the body upright between two pairs of wings."""
    image = Image.new("RGBA", (FRAME, FRAME), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    c = FRAME // 2
    spread = 20 if open_wide else 11
    for sign in (-1, 1):
        x0, x1 = sorted([c, c + sign * spread])
        draw.ellipse([x0, c - 18, x1, c + 2], fill=wing, outline=rim)
        x0, x1 = sorted([c, c + sign * (spread - 5)])
        draw.ellipse([x0, c, x1, c + 16], fill=wing, outline=rim)
    draw.ellipse([c - 3, c - 16, c + 3, c + 16], fill=BODY)
    return image


def sheet(kind):
    wing, rim = KINDS[kind]
    frames = [
        side_view(wing, rim, True, True),
        side_view(wing, rim, False, True),
        side_view(wing, rim, True, False),
        side_view(wing, rim, False, False),
        top_view(wing, rim, True),
        top_view(wing, rim, False),
        side_view(wing, rim, True, True),
        side_view(wing, rim, True, False),
        top_view(wing, rim, True),
    ]
    image = Image.new("RGBA", (FRAME * len(frames), FRAME), (0, 0, 0, 0))
    for i, frame in enumerate(frames):
        image.paste(frame, (i * FRAME, 0))
    return image, len(frames)


def animation_xml(kind, count):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<sequence name="%sbutterfly" source="tools/content/make-butterflies.py">' % kind,
             '  <img name="%s.png" regx="%d" regy="%d" w="%d" h="%d"/>' % (kind, FRAME // 2, FRAME // 2,
                                                                          FRAME, FRAME),
             '  <framelist>']
    for i in range(count):
        lines.append('    <frame name="f%d" x="%d" y="0" w="%d" h="%d" regx="%d" regy="%d"/>'
                     % (i + 1, i * FRAME, FRAME, FRAME, FRAME // 2, FRAME // 2))
    lines += ['  </framelist>', '  <script>' + SCRIPT + '  </script>', '</sequence>', '']
    return "\n".join(lines)


def flower():
    image = Image.new("RGBA", (90, 120), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(45, 50), (45, 119)], fill=(60, 130, 50, 255), width=6)
    draw.ellipse([48, 80, 76, 92], fill=(70, 150, 60, 255))
    for dx, dy in ((-18, 0), (18, 0), (0, -18), (0, 18), (-13, -13), (13, -13), (-13, 13), (13, 13)):
        draw.ellipse([45 + dx - 12, 40 + dy - 12, 45 + dx + 12, 40 + dy + 12], fill=(235, 110, 150, 255))
    draw.ellipse([33, 28, 57, 52], fill=(250, 200, 60, 255))
    return image


def save_image(image, *parts):
    path = os.path.join(ASSETS, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)
    print(path)


def main():
    for kind in KINDS:
        image, count = sheet(kind)
        save_image(image, "anims", "butterflies", kind + ".png")
        path = os.path.join(ASSETS, "anims", "butterflies", kind + ".xml")
        with open(path, "w") as out:
            out.write(animation_xml(kind, count))
        print(path)
    save_image(flower(), "images", "objects", "flower.png")


if __name__ == "__main__":
    main()
