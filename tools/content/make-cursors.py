#!/usr/bin/python3
"""Draws the sample game cursors into assets/cursor/ (or the folder given):

    tools/content/make-cursors.py [OUTPUT_FOLDER]

Five animated kinds, each a sheet of 32 x 32 frames in a row with its animation XML (whose
script defines "DoAnim", "DoClick" and "DoNormal"):
    curnormal        brass arrow, tip at the pointer; frame 2 is the pressed arrow
    curtiny          small arrow shown while an item is in hand; frame 2 pressed
    curpuzzle        turning cog (drawn centred on the pointer)
    cursormove       arrow forward, pulsing
    cursormove_down  arrow back, pulsing (registration point in its middle)
and three plain kinds as PNG: cur_mglass (magnifier, lens centre at (10, 8)), cur_disable
(a struck-through ring) and aim (cross hairs).

The drawing is deterministic (fixed seed), so running it again gives the same files.
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw

SIZE = 32
OUTLINE = (40, 26, 12, 255)
BRASS = (226, 182, 92, 255)
BRASS_DARK = (170, 122, 48, 255)
HIGHLIGHT = (255, 240, 196, 255)

# Every kind's script; the normal and tiny kinds play DoClick on a press and DoNormal on a release.
STILL_SCRIPT = [
    "function DoAnim() delay(80); frames{1}; end",
    "function DoClick() delay(80); frames{2}; end",
    "function DoNormal() delay(80); frames{1}; end",
]


def looping_script(count, delay):
    order = ",".join(str(i + 1) for i in range(count))
    return [
        "function DoAnim() delay(%d); while true do frames{%s}; end end" % (delay, order),
        "function DoClick() DoAnim(); end",
        "function DoNormal() DoAnim(); end",
    ]


def arrow_points(scale, ox, oy):
    shape = [(0, 0), (0, 22), (6, 17), (10, 26), (14, 24), (10, 16), (17, 16)]
    return [(ox + x * scale, oy + y * scale) for x, y in shape]


def draw_arrow(draw, ox, scale, pressed, rng):
    fill = BRASS_DARK if pressed else BRASS
    draw.polygon(arrow_points(scale, ox, 0), fill=fill, outline=OUTLINE)
    # A few specks of shine, the same on every run.
    for _ in range(3):
        x = ox + rng.uniform(1.5, 4.0) * scale
        y = rng.uniform(4.0, 14.0) * scale
        draw.point((x, y), fill=HIGHLIGHT)


def sheet(frames):
    return Image.new("RGBA", (SIZE * frames, SIZE), (0, 0, 0, 0))


def normal_sheet(rng, scale):
    image = sheet(2)
    draw = ImageDraw.Draw(image)
    draw_arrow(draw, 0, scale, False, rng)
    draw_arrow(draw, SIZE, scale, True, rng)
    return image


def cog_sheet():
    frames = 4
    image = sheet(frames)
    draw = ImageDraw.Draw(image)
    for f in range(frames):
        cx, cy = f * SIZE + 16, 16
        turn = f * math.pi / 16
        teeth = []
        for k in range(16):
            a = turn + k * math.pi / 8
            radius = 14 if k % 2 == 0 else 10
            teeth.append((cx + math.cos(a) * radius, cy + math.sin(a) * radius))
        draw.polygon(teeth, fill=BRASS, outline=OUTLINE)
        draw.ellipse([cx - 4, cy - 4, cx + 4, cy + 4], fill=(0, 0, 0, 0), outline=OUTLINE)
    return image


def move_sheet(down):
    frames = 4
    image = sheet(frames)
    draw = ImageDraw.Draw(image)
    for f in range(frames):
        ox = f * SIZE
        reach = 12 + f  # the arrow stretches a little frame by frame
        points = [(16, 16 - reach), (27, 14), (20, 14), (20, 28), (12, 28), (12, 14), (5, 14)]
        if down:
            points = [(x, 32 - y) for x, y in points]
        draw.polygon([(ox + x, y) for x, y in points], fill=BRASS, outline=OUTLINE)
    return image


def magnifier():
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(16, 15), (28, 28)], fill=OUTLINE, width=5)
    draw.line([(16, 15), (28, 28)], fill=BRASS_DARK, width=3)
    draw.ellipse([2, 0, 18, 16], fill=(200, 230, 240, 150), outline=OUTLINE, width=2)
    draw.arc([5, 3, 15, 13], 200, 260, fill=(255, 255, 255, 255), width=2)
    return image


def disabled():
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([3, 3, 28, 28], outline=(180, 20, 20, 255), width=4)
    draw.line([(8, 8), (23, 23)], fill=(180, 20, 20, 255), width=4)
    return image


def aim():
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([5, 5, 26, 26], outline=(220, 30, 30, 255), width=2)
    draw.line([(16, 1), (16, 12)], fill=(220, 30, 30, 255), width=2)
    draw.line([(16, 20), (16, 31)], fill=(220, 30, 30, 255), width=2)
    draw.line([(1, 16), (12, 16)], fill=(220, 30, 30, 255), width=2)
    draw.line([(20, 16), (31, 16)], fill=(220, 30, 30, 255), width=2)
    return image


def write_animation(folder, name, image, regx, regy, script):
    image.save(os.path.join(folder, name + ".png"), optimize=True)
    frames = image.width // SIZE
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<sequence name="%s" source="tools/content/make-cursors.py">' % name,
             '  <img name="%s.png" regx="%d" regy="%d" w="%d" h="%d"/>' % (name, regx, regy, SIZE, SIZE),
             '  <framelist>']
    for i in range(frames):
        lines.append('    <frame name="f%d" x="%d" y="0" w="%d" h="%d" regx="%d" regy="%d"/>' %
                     (i + 1, i * SIZE, SIZE, SIZE, regx, regy))
    lines.append('  </framelist>')
    # Element text is read with its lines joined by blanks: statements end with ";".
    lines.append('  <script>')
    lines.extend('    ' + line for line in script)
    lines.append('  </script>')
    lines.append('</sequence>')
    with open(os.path.join(folder, name + ".xml"), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("assets", "cursor")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(1117)
    write_animation(folder, "curnormal", normal_sheet(rng, 1.0), 0, 0, STILL_SCRIPT)
    write_animation(folder, "curtiny", normal_sheet(rng, 0.6), 0, 0, STILL_SCRIPT)
    write_animation(folder, "curpuzzle", cog_sheet(), 16, 16, looping_script(4, 90))
    write_animation(folder, "cursormove", move_sheet(False), 16, 16, looping_script(4, 120))
    write_animation(folder, "cursormove_down", move_sheet(True), 16, 16, looping_script(4, 120))
    magnifier().save(os.path.join(folder, "cur_mglass.png"), optimize=True)
    disabled().save(os.path.join(folder, "cur_disable.png"), optimize=True)
    aim().save(os.path.join(folder, "aim.png"), optimize=True)


if __name__ == "__main__":
    main()
