#!/usr/bin/python3
"""Draws the puzzle frames' borders and the warehouse code lock's pictures, key animations and
sounds (deterministic: the same files on every run).

  images/puzzles/frame/window_brdr.png     the frame of the 714 x 552 puzzles: a 640 x 480 hole at
                                           (34, 29), transparent
  images/puzzles/frame/window_brdr2.png    the larger frame (874 x 674), its hole at (34, 29)
  images/puzzles/codelock/back.png         the lock's panel (640 x 480), the mayor's safe's too:
                                           keypad plate, display window behind the lock's digits
                                           at (340, 90) and the safe's at (338, 84), lamp socket
                                           behind the lights at (216, 98)
  images/puzzles/codelock/help.png         the help picture over the play field (640 x 480)
  images/puzzles/codelock/num0..num9.png   the display's digits (18 x 28, seven segments)
  images/puzzles/codelock/red_light.png, green_light.png
                                           the lamps (26 x 26) over the socket
  anims/codelock/button_anim_0..9.png/.xml the keys (72 x 46 frames: up, half, down), placed by
                                           their top-left corner; "DoAnim" presses one briefly
  sounds/code_enter.ogg, code_incorrect.ogg, code_correct.ogg
                                           a key's click, the wrong code's buzz, the right
                                           code's chime

Run from the repository root: tools/content/puzzles/codelock.py
"""
import os
import sys
import subprocess
import tempfile

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import helpcard  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
PICTURES = "images/puzzles/codelock/"
KEY_SIZE = (72, 46)
DIGIT_SIZE = (18, 28)

# Which of the segments a, b, c, d, e, f, g each digit lights.
SEGMENTS = {
    0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc",
    5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}

KEY_XML = """<?xml version="1.0" encoding="UTF-8"?>
<sequence name="button_anim_{digit}" source="tools/content/puzzles/codelock.py">
  <img name="button_anim_{digit}.png" regx="{rx}" regy="{ry}" w="{w}" h="{h}"/>
  <framelist>
    <frame name="up" x="0" y="0" w="{w}" h="{h}" regx="{rx}" regy="{ry}"/>
    <frame name="half" x="{w}" y="0" w="{w}" h="{h}" regx="{rx}" regy="{ry}"/>
    <frame name="down" x="{w2}" y="0" w="{w}" h="{h}" regx="{rx}" regy="{ry}"/>
  </framelist>
  <script>
    function DoAnim() delay(40); frames{{1,2,3,3,2,1}}; end
  </script>
</sequence>
"""


def save(image, name):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


def border(size, hole):
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(18):
        shade = 70 + i * 4
        draw.rounded_rectangle((i, i, w - 1 - i, h - 1 - i), radius=max(2, 24 - i),
                               outline=(shade, shade - 25, shade - 50, 255), width=1)
    draw.rectangle((18, 18, w - 19, h - 19), fill=(92, 64, 40, 255))
    hx, hy, hw, hh = hole
    draw.rectangle((hx - 4, hy - 4, hx + hw + 3, hy + hh + 3), fill=(40, 28, 18, 255))
    draw.rectangle((hx, hy, hx + hw - 1, hy + hh - 1), fill=(0, 0, 0, 0))
    return image


def segment_digit(digit, colour):
    w, h = DIGIT_SIZE
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    t = 3
    mid = h // 2
    boxes = {
        "a": (3, 1, w - 4, 1 + t), "d": (3, h - 2 - t, w - 4, h - 2), "g": (3, mid - 1, w - 4, mid - 1 + t),
        "f": (1, 3, 1 + t, mid - 1), "b": (w - 2 - t, 3, w - 2, mid - 1),
        "e": (1, mid + 1, 1 + t, h - 4), "c": (w - 2 - t, mid + 1, w - 2, h - 4),
    }
    for s in SEGMENTS[digit]:
        draw.rectangle(boxes[s], fill=colour)
    return image


def panel():
    image = Image.new("RGBA", (640, 480), (58, 62, 68, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, 480, 4):
        draw.line((0, y, 639, y), fill=(62, 66, 72, 255))
    draw.rounded_rectangle((154, 66, 482, 366), radius=16, fill=(88, 92, 98, 255), outline=(30, 32, 36, 255),
                           width=3)
    # The display window behind the lock's four digit places (340..418, 90..118) and the mayor's
    # safe's three (338..454, 84..112): both puzzles show this panel.
    draw.rectangle((332, 79, 460, 124), fill=(16, 30, 18, 255), outline=(20, 20, 20, 255), width=2)
    # The lamp socket behind the lights at (216, 98).
    draw.ellipse((212, 94, 246, 128), fill=(30, 30, 30, 255))
    for x, y in ((166, 78), (470, 78), (166, 354), (470, 354)):
        draw.ellipse((x - 5, y - 5, x + 5, y + 5), fill=(140, 144, 150, 255))
    return image


def help_picture():
    def keypad(draw, box):
        x0, y0 = box[0] + 140, box[1] + 4
        for row in range(4):
            for col in range(3):
                if row == 3 and col != 1:
                    continue
                x, y = x0 + col * 44, y0 + row * 36
                draw.rectangle((x, y, x + 36, y + 28), outline=(60, 40, 20, 255), width=2)

    return helpcard.picture('THE CODE LOCK', 'Type the year on the brass plate of the lighthouse painting in the hall.', keypad)

def lamp(colour):
    image = Image.new("RGBA", (26, 26), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, 25, 25), fill=colour + (255,))
    draw.ellipse((6, 5, 12, 11), fill=(255, 255, 255, 200))
    return image


def key_strip(digit):
    w, h = KEY_SIZE
    strip = Image.new("RGBA", (3 * w, h), (0, 0, 0, 0))
    for frame, depth in enumerate((0, 2, 4)):
        key = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        draw = ImageDraw.Draw(key)
        top = 200 - depth * 12
        draw.rounded_rectangle((0, depth, w - 1, h - 1), radius=8, fill=(top, top, top - 10, 255),
                               outline=(25, 25, 25, 255), width=2)
        face = segment_digit(digit, (30, 30, 34, 255))
        key.alpha_composite(face, ((w - DIGIT_SIZE[0]) // 2, (h - DIGIT_SIZE[1]) // 2 + depth // 2))
        strip.paste(key, (frame * w, 0))
    return strip


def make_keys():
    w, h = KEY_SIZE
    for digit in range(10):
        save(key_strip(digit), f"anims/codelock/button_anim_{digit}.png")
        path = os.path.join(ASSETS, f"anims/codelock/button_anim_{digit}.xml")
        with open(path, "w", encoding="utf-8") as out:
            out.write(KEY_XML.format(digit=digit, w=w, h=h, w2=2 * w, rx=0, ry=0))


def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    with tempfile.TemporaryDirectory() as scratch:
        sounds = {
            "code_enter": ["synth", "0.06", "square", "1400", "fade", "h", "0", "0.06", "0.05", "vol", "0.3"],
            "code_incorrect": ["synth", "0.5", "sawtooth", "140", "fade", "h", "0.01", "0.5", "0.1", "vol", "0.4"],
            "code_correct": ["synth", "0.6", "sine", "660-1320", "fade", "h", "0.01", "0.6", "0.3", "vol", "0.5"],
        }
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def main():
    save(border((714, 552), (34, 29, 640, 480)), "images/puzzles/frame/window_brdr.png")
    save(border((874, 674), (34, 29, 806, 616)), "images/puzzles/frame/window_brdr2.png")
    save(panel(), PICTURES + "back.png")
    save(help_picture(), PICTURES + "help.png")
    for digit in range(10):
        save(segment_digit(digit, (120, 255, 130, 255)), PICTURES + f"num{digit}.png")
    save(lamp((220, 40, 30)), PICTURES + "red_light.png")
    save(lamp((40, 220, 60)), PICTURES + "green_light.png")
    make_keys()
    make_sounds()


if __name__ == "__main__":
    main()
