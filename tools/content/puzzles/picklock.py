#!/usr/bin/python3
"""Draws the lock pick's door, pick, lock cover, help picture and sounds (deterministic: the
same files on every run).

  images/puzzles/picklock/back.png      the door round the lock (640 x 480): planks, a brass
                                        escutcheon whose keyhole lies at (316, 373), and above it
                                        a plate that numbers the four stops as the keeper's note
                                        counts them: 1 turn left, 2 turn right, 3 push in, 4 pull
                                        out (each with an arrow the way the grip is dragged)
  images/puzzles/picklock/cover.png     the lock's front (130 x 107), placed by its top-left
                                        corner at (251, 373): it hides the pick's lower half
  anims/picklock/picklock.png/.xml      the pick (ten 48 x 300 frames, registration point in the
                                        middle, so the pick's place is its middle): a ring-shaped
                                        grip on top (opaque all over, a dark inset in its middle)
                                        and a thin shaft
                                        with a hook; each frame shows the pick 3 pixels deeper in
                                        the lock than the one before
  images/puzzles/picklock/help.png      the help picture over the play field (640 x 480)
  sounds/creaking.ogg                   the pick scraping in the lock (a seamless loop)
  sounds/picklock_success.ogg, picklock_fail.ogg
                                        a pin dropping into place (ringing for a third of
                                        a second), the pick slipping

Run from the repository root: tools/content/puzzles/picklock.py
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
PICTURES = "images/puzzles/picklock/"
FIELD = (640, 480)
KEYHOLE = (316, 373)
COVER_PLACE = (251, 373)
COVER_SIZE = (130, 107)
PICK_SIZE = (48, 300)
PICK_FRAMES = 10
PICK_STEP = 3
# The stops in the order the lock numbers them: the word and the way the grip is dragged.
STOPS = [("turn left", (-1, 0)), ("turn right", (1, 0)), ("push in", (0, 1)), ("pull out", (0, -1))]
PLATE = (40, 24, 600, 186)

ANIM_XML = """<?xml version="1.0" encoding="UTF-8"?>
<sequence name="picklock" source="tools/content/puzzles/picklock.py">
  <img name="picklock.png" regx="{rx}" regy="{ry}" w="{w}" h="{h}"/>
  <framelist>
{frames}
  </framelist>
  <script>
    function DoAnim() delay(60); frames{{1,2,3,4,5,6,7,8,9,10}}; end
  </script>
</sequence>
"""


def door():
    image = Image.new("RGBA", FIELD, (92, 60, 36, 255))
    draw = ImageDraw.Draw(image)
    for x in range(0, FIELD[0], 80):
        draw.rectangle((x, 0, x + 77, FIELD[1] - 1), fill=(104 + (x // 80) % 2 * 8, 68, 40, 255))
        draw.line((x + 78, 0, x + 78, FIELD[1] - 1), fill=(60, 38, 22, 255), width=3)
    # The escutcheon round the keyhole.
    cx, cy = KEYHOLE
    draw.rounded_rectangle((cx - 90, cy - 150, cx + 90, FIELD[1] - 1), radius=24, fill=(176, 140, 64, 255),
                           outline=(110, 84, 34, 255), width=4)
    for dx, dy in ((-70, -130), (70, -130)):
        draw.ellipse((cx + dx - 6, cy + dy - 6, cx + dx + 6, cy + dy + 6), fill=(120, 94, 40, 255))
    draw.ellipse((cx - 14, cy - 28, cx + 14, cy), fill=(20, 14, 8, 255))
    stop_plate(draw)
    return image


def arrow(draw, centre, way, colour):
    """A thick arrow of 56 pixels pointing the way (dx, dy)."""
    cx, cy = centre
    dx, dy = way
    px, py = -dy, dx
    tail = (cx - dx * 28, cy - dy * 28)
    neck = (cx + dx * 6, cy + dy * 6)
    tip = (cx + dx * 28, cy + dy * 28)
    shaft = [(tail[0] + px * 7, tail[1] + py * 7), (neck[0] + px * 7, neck[1] + py * 7),
             (neck[0] - px * 7, neck[1] - py * 7), (tail[0] - px * 7, tail[1] - py * 7)]
    draw.polygon(shaft, fill=colour)
    draw.polygon([(neck[0] + px * 18, neck[1] + py * 18), tip, (neck[0] - px * 18, neck[1] - py * 18)],
                 fill=colour)


def stop_plate(draw):
    """The brass plate over the lock: the four stops, each numbered as the note counts them."""
    x0, y0, x1, y1 = PLATE
    draw.rounded_rectangle(PLATE, radius=14, fill=(196, 160, 78, 255), outline=(110, 84, 34, 255), width=4)
    ink = (48, 30, 12, 255)
    number = helpcard.font("DejaVuSerif-Bold.ttf", 30)
    word = helpcard.font("DejaVuSerif-Bold.ttf", 21)
    cell = (x1 - x0) // len(STOPS)
    for k, (name, way) in enumerate(STOPS):
        cx = x0 + cell * k + cell // 2
        if k:
            draw.line((x0 + cell * k, y0 + 14, x0 + cell * k, y1 - 14), fill=(150, 118, 50, 255), width=2)
        draw.ellipse((cx - 22, y0 + 12, cx + 22, y0 + 56), fill=(250, 236, 200, 255), outline=ink, width=3)
        draw.text((cx, y0 + 34), str(k + 1), font=number, anchor="mm", fill=ink)
        arrow(draw, (cx, y0 + 96), way, ink)
        draw.text((cx, y1 - 22), name, font=word, anchor="mm", fill=ink)


def cover():
    w, h = COVER_SIZE
    image = Image.new("RGBA", COVER_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, w - 1, h - 1), radius=14, fill=(196, 160, 78, 255), outline=(110, 84, 34, 255),
                           width=4)
    # The keyhole's slot the shaft enters at the top middle.
    draw.rectangle((w // 2 - 5, 0, w // 2 + 5, 40), fill=(20, 14, 8, 255))
    draw.ellipse((w // 2 - 12, 34, w // 2 + 12, 58), fill=(20, 14, 8, 255))
    draw.line((12, h - 20, w - 12, h - 20), fill=(150, 118, 50, 255), width=2)
    return image


def pick_frame(shift):
    w, h = PICK_SIZE
    frame = Image.new("RGBA", PICK_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(frame)
    steel, edge = (176, 182, 190, 255), (70, 74, 82, 255)
    # The grip: a steel ring with a dark inset, solid all over, so a press anywhere on it (its
    # middle too) takes the pick.
    draw.ellipse((4, 8 + shift, w - 5, 70 + shift), fill=steel, outline=edge, width=2)
    draw.ellipse((16, 22 + shift, w - 17, 44 + shift), fill=(96, 100, 110, 255), outline=edge)
    # The shaft and the hook at its tip.
    draw.rectangle((w // 2 - 3, 68 + shift, w // 2 + 3, h - 20), fill=steel, outline=edge)
    draw.rectangle((w // 2 - 3, h - 26, w // 2 + 9, h - 20), fill=steel, outline=edge)
    return frame


def write_pick():
    w, h = PICK_SIZE
    strip = Image.new("RGBA", (w * PICK_FRAMES, h), (0, 0, 0, 0))
    for k in range(PICK_FRAMES):
        strip.paste(pick_frame(k * PICK_STEP), (k * w, 0))
    codelock.save(strip, "anims/picklock/picklock.png")
    frames = "\n".join(
        f'    <frame name="f{k}" x="{k * w}" y="0" w="{w}" h="{h}" regx="{w // 2}" regy="{h // 2}"/>'
        for k in range(PICK_FRAMES))
    with open(os.path.join(ASSETS, "anims/picklock/picklock.xml"), "w", encoding="utf-8") as out:
        out.write(ANIM_XML.format(rx=w // 2, ry=h // 2, w=w, h=h, frames=frames))


def help_picture():
    def stops(draw, box):
        """The plate's four numbered arrows."""
        step = (box[2] - box[0]) // len(STOPS)
        face = helpcard.font("DejaVuSerif-Bold.ttf", 24)
        for k, (name, way) in enumerate(STOPS):
            cx = box[0] + step * k + step // 2
            draw.text((cx, box[1] + 20), str(k + 1), font=face, anchor="mm", fill=helpcard.INK)
            arrow(draw, (cx, box[1] + 84), way, helpcard.INK)

    return helpcard.picture('THE LOCK PICK', "Hold the pick by its grip and drag it to the stops in the order on the "
                            "keeper's note in the cellar: the plate over the lock numbers them.", stops)

def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-D", "-R", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "creaking": ["synth", "1.0", "brownnoise", "synth", "1.0", "sine", "amod", "7", "bandpass", "900", "300",
                     "vol", "0.5"],
        # A pin dropping into place that rings on, so that it is heard over the creaking.
        "picklock_success": ["synth", "0.35", "pluck", "1320", "fade", "h", "0", "0.35", "0.25", "vol", "0.7"],
        "picklock_fail": ["synth", "0.35", "sawtooth", "180-90", "fade", "h", "0.01", "0.35", "0.2", "vol", "0.4"],
    }
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


def main():
    codelock.save(door(), PICTURES + "back.png")
    codelock.save(cover(), PICTURES + "cover.png")
    codelock.save(help_picture(), PICTURES + "help.png")
    write_pick()
    make_sounds()


if __name__ == "__main__":
    main()
