#!/usr/bin/python3
"""Draws the mayor's safe's keys, fingerprints, empty display digit, help picture and sounds
(deterministic: the same files on every run). The safe's panel ("mayor_safe_back") and the
digits "num0".."num9" are the code lock's (codelock.py).

  anims/safe/button_0..11.png/.xml   the twelve keys (44 x 40 frames: up, half, down), their
                                     registration point in the middle, so a key's place is its
                                     middle; "DoAnim" presses one briefly. Keys 0 to 9 carry
                                     their digit, 10 a star and 11 a hash
  anims/safe/f_prints.png/.xml       the fingerprint smudge over a key (36 x 32 frames), "DoAnim"
                                     flickers it with the key's press
  images/puzzles/safe/num10.png      the empty display place (18 x 28, dark)
  images/puzzles/safe/help.png       the help picture over the play field (640 x 480)
  images/puzzles/safe/powder_box.png the fingerprint powder's tin, as the bag shows it (64 x 48,
                                     alpha)
  sounds/mayorsafe_puzzle_input.ogg, mayorsafe_puzzle_rightcombination.ogg,
  mayorsafe_puzzle_wrongcombination.ogg
                                     a key's click, the bolt's chime, the wrong code's buzz

Run from the repository root: tools/content/puzzles/safe.py
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import codelock  # noqa: E402
import helpcard  # noqa: E402

ASSETS = codelock.ASSETS
KEY_SIZE = (44, 40)
PRINT_SIZE = (36, 32)

ANIM_XML = """<?xml version="1.0" encoding="UTF-8"?>
<sequence name="{name}" source="tools/content/puzzles/safe.py">
  <img name="{name}.png" regx="{rx}" regy="{ry}" w="{w}" h="{h}"/>
  <framelist>
    <frame name="a" x="0" y="0" w="{w}" h="{h}" regx="{rx}" regy="{ry}"/>
    <frame name="b" x="{w}" y="0" w="{w}" h="{h}" regx="{rx}" regy="{ry}"/>
    <frame name="c" x="{w2}" y="0" w="{w}" h="{h}" regx="{rx}" regy="{ry}"/>
  </framelist>
  <script>
    function DoAnim() delay(40); frames{{1,2,3,3,2,1}}; end
  </script>
</sequence>
"""


def write_anim(name, strip, size):
    w, h = size
    codelock.save(strip, f"anims/safe/{name}.png")
    with open(os.path.join(ASSETS, f"anims/safe/{name}.xml"), "w", encoding="utf-8") as out:
        out.write(ANIM_XML.format(name=name, w=w, h=h, w2=2 * w, rx=w // 2, ry=h // 2))


def key_strip(key):
    w, h = KEY_SIZE
    strip = Image.new("RGBA", (3 * w, h), (0, 0, 0, 0))
    for frame, depth in enumerate((0, 2, 4)):
        face = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        draw = ImageDraw.Draw(face)
        top = 190 - depth * 12
        draw.rounded_rectangle((0, depth, w - 1, h - 1), radius=7, fill=(top, top - 6, top - 20, 255),
                               outline=(30, 26, 20, 255), width=2)
        if key < 10:
            digit = codelock.segment_digit(key, (40, 34, 28, 255))
            face.alpha_composite(digit, ((w - 18) // 2, (h - 28) // 2 + depth // 2))
        else:
            cx, cy = w // 2, h // 2 + depth // 2
            mark = (40, 34, 28, 255)
            if key == 10:
                draw.line((cx - 7, cy, cx + 7, cy), fill=mark, width=3)
                draw.line((cx, cy - 7, cx, cy + 7), fill=mark, width=3)
                draw.line((cx - 5, cy - 5, cx + 5, cy + 5), fill=mark, width=3)
                draw.line((cx - 5, cy + 5, cx + 5, cy - 5), fill=mark, width=3)
            else:
                for d in (-3, 3):
                    draw.line((cx + d, cy - 8, cx + d, cy + 8), fill=mark, width=2)
                    draw.line((cx - 8, cy + d, cx + 8, cy + d), fill=mark, width=2)
        strip.paste(face, (frame * w, 0))
    return strip


def prints_strip():
    w, h = PRINT_SIZE
    strip = Image.new("RGBA", (3 * w, h), (0, 0, 0, 0))
    for frame, alpha in enumerate((170, 120, 80)):
        smudge = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        draw = ImageDraw.Draw(smudge)
        for ring in range(5):
            r = 3 + ring * 3
            draw.ellipse((w // 2 - r, h // 2 - r + 2, w // 2 + r, h // 2 + r - 2), outline=(240, 236, 220, alpha),
                         width=1)
        strip.paste(smudge, (frame * w, 0))
    return strip


def help_picture():
    return helpcard.picture("THE MAYOR'S SAFE", "Dust the keys with the fingerprint powder and type the three marked keys in the order on the keeper's note in the cellar.")

def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "mayorsafe_puzzle_input": ["synth", "0.07", "square", "1100", "fade", "h", "0", "0.07", "0.05", "vol", "0.3"],
        "mayorsafe_puzzle_rightcombination": ["synth", "0.8", "sine", "440-880", "fade", "h", "0.01", "0.8", "0.4",
                                              "vol", "0.5"],
        "mayorsafe_puzzle_wrongcombination": ["synth", "0.5", "sawtooth", "110", "fade", "h", "0.01", "0.5", "0.1",
                                              "vol", "0.4"],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def powder_box():
    image = Image.new("RGBA", (64, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((6, 30, 58, 46), fill=(70, 74, 82, 255), outline=(30, 32, 36, 255), width=2)
    draw.rectangle((6, 14, 58, 38), fill=(96, 102, 112, 255))
    draw.line((6, 14, 6, 38), fill=(30, 32, 36, 255), width=2)
    draw.line((57, 14, 57, 38), fill=(30, 32, 36, 255), width=2)
    draw.ellipse((6, 6, 58, 22), fill=(150, 156, 166, 255), outline=(30, 32, 36, 255), width=2)
    draw.ellipse((20, 10, 44, 18), fill=(226, 222, 210, 255))
    draw.rectangle((14, 24, 50, 34), fill=(220, 200, 120, 255))
    draw.text((18, 24), "DUST", fill=(50, 36, 10, 255))
    return image


def main():
    for key in range(12):
        write_anim(f"button_{key}", key_strip(key), KEY_SIZE)
    write_anim("f_prints", prints_strip(), PRINT_SIZE)
    codelock.save(Image.new("RGBA", (18, 28), (16, 30, 18, 255)), "images/puzzles/safe/num10.png")
    codelock.save(help_picture(), "images/puzzles/safe/help.png")
    codelock.save(powder_box(), "images/puzzles/safe/powder_box.png")
    make_sounds()


if __name__ == "__main__":
    main()
