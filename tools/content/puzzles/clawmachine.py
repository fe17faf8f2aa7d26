#!/usr/bin/python3
"""Draws the claw machine's pictures and the chute door's animation, and makes its two sounds
(deterministic: the same files on every run).

  images/puzzles/mishki/grabber_game_catcher.png        the head on its rod (origin 35 px above
                                                        the bottom, in the middle)
  images/puzzles/mishki/grabber_game_catcher_false.png  the same, paler, while the field zooms
  images/puzzles/mishki/grabber_game_catcher_r_finger.png, _l_finger.png
                                                        the claws: arm and finger about the
                                                        claw's origin (width - 10, 4) / (10, 4)
  images/puzzles/mishki/kroleg.png, panda.png, monkey.png
                                                        the prizes, painted over the polygons the
                                                        physics gives them
  images/puzzles/mishki/b_left_0.png .. b_grab_1.png    the panel's buttons (0 released, 1 pressed)
  images/puzzles/mishki/game_toogle_c.png, _l, _r       the handle, upright and tilted, standing
                                                        on the middle of its bottom edge
  anims/mishki/curtain.png, curtain.xml                 the chute's door opening and closing
                                                        ("DoAnim")
  sounds/grab_move.ogg, sounds/grab_door_sound.ogg      the engine's hum (looped) and the door
  images/puzzles/mishki/grabber_game_bg.jpg             the cabinet behind the field (640 x 480):
                                                        the case, the chute at the bottom left,
                                                        the control panel with the handle's socket
                                                        and the coin slot, the lamps' sockets
  images/puzzles/mishki/grabber_game_bg_cover.png       the clear glass over the case, at (94, 0)
  images/puzzles/mishki/88.png                          the coin display, at (489, 374)
  images/puzzles/mishki/lamp.png                        a lit lamp: the pictures "mishki.lamp1" ..
                                                        "mishki.lamp12" (no lamp 4) all show it
  images/puzzles/mishki/help.png                        the help picture over the field
  images/puzzles/mishki/handle_i.png, coin_i.png        the handle and the coin in the bag
  images/puzzles/mishki/card_3.png                      the prize, the clue card "karta2"
  images/puzzles/mishki/clue_button0_off.png            its button
  images/puzzles/mishki/toy_ball.png, toy_top.png       the two toys the card lists
  sounds/grab_begin.ogg                                 the machine's tune (32 s), from the coin on
  sounds/grab_set_richag.ogg, sounds/grab_set_coin.ogg  the handle fitted, the coin dropped in

Run from the repository root: tools/content/puzzles/clawmachine.py
"""
import math
import os
import sys
import subprocess
import tempfile

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import helpcard  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
PICTURES = "images/puzzles/mishki/"

METAL = (150, 160, 175, 255)
METAL_DARK = (90, 98, 112, 255)
OUTLINE = (40, 40, 48, 255)


def save(image, name):
    path = os.path.join(ASSETS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


def to_pixels(points, centre):
    """Physics units about a body's origin to pixels of a picture with that origin at centre."""
    return [(centre[0] + 10 * x, centre[1] - 10 * y) for x, y in points]


def box(half_w, half_h, centre=(0.0, 0.0), angle=0.0):
    c, s = math.cos(angle), math.sin(angle)
    corners = [(-half_w, -half_h), (half_w, -half_h), (half_w, half_h), (-half_w, half_h)]
    return [(centre[0] + c * x - s * y, centre[1] + s * x + c * y) for x, y in corners]


def catcher(pale):
    w, h = 60, 268
    origin = (w / 2, h - 35)
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    body, dark = (METAL, METAL_DARK) if not pale else ((200, 205, 215, 255), (160, 166, 178, 255))
    draw.polygon(to_pixels(box(0.2, 10.4, (0, 12.9)), origin), fill=dark, outline=OUTLINE)
    draw.polygon(to_pixels(box(0.9, 2.5), origin), fill=body, outline=OUTLINE)
    for side in (-1, 1):
        draw.polygon(to_pixels(box(0.5, 0.5, (1.7 * side, -2.2), -side * math.pi / 4), origin), fill=dark,
                     outline=OUTLINE)
    draw.ellipse([origin[0] - 4, origin[1] - 4, origin[0] + 4, origin[1] + 4], fill=(220, 60, 50, 255))
    return image


def finger(side):
    """side 1: the right claw (origin (w - 10, 4)); -1: the left one (origin (10, 4))."""
    w, h = 60, 34
    origin = (w - 10, 4) if side == 1 else (10, 4)
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon(to_pixels(box(1.9, 0.25, (-1.9 * side, 0)), origin), fill=METAL, outline=OUTLINE)
    draw.polygon(to_pixels(box(0.35, 1.5, (0.3 * side, -1.2), side * 0.330694), origin), fill=METAL_DARK,
                 outline=OUTLINE)
    return image


def prize(size, polygons, colours, eyes):
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for polygon, colour in zip(polygons, colours):
        draw.polygon(polygon, fill=colour, outline=OUTLINE)
    for x, y in eyes:
        draw.ellipse([x - 2, y - 2, x + 2, y + 2], fill=(20, 20, 20, 255))
    return image


RABBIT = [
    [(1, 19), (2, 25), (11, 30), (20, 29), (19, 22), (8, 15)],
    [(34, 4), (32, 14), (37, 23), (44, 13), (45, 4), (41, 0)],
    [(17, 33), (18, 40), (33, 42), (44, 33), (41, 26), (28, 26)],
    [(18, 46), (18, 51), (34, 54), (49, 46), (47, 40), (32, 42)],
    [(13, 64), (13, 71), (24, 88), (31, 88), (38, 82), (34, 58), (19, 57)],
    [(36, 59), (39, 82), (45, 87), (52, 87), (61, 70), (61, 58), (49, 52)],
    [(1, 78), (1, 89), (7, 91), (16, 89), (18, 80), (10, 74)],
    [(63, 71), (58, 86), (66, 91), (76, 88), (76, 73), (70, 68)],
]
PANDA = [
    [(15, 7), (15, 11), (18, 13), (27, 4), (24, 0)],
    [(40, 4), (48, 13), (52, 11), (50, 3), (43, 0)],
    [(19, 14), (19, 25), (34, 35), (49, 25), (49, 13), (39, 4), (28, 4)],
    [(10, 36), (11, 40), (18, 39), (18, 30)],
    [(50, 40), (58, 37), (49, 30)],
    [(13, 47), (17, 66), (50, 66), (54, 48), (47, 30), (20, 30)],
    [(3, 64), (10, 70), (14, 65), (10, 51), (0, 54)],
    [(54, 61), (54, 69), (61, 70), (67, 54), (57, 50)],
]
MONKEY_UNITS = [
    [(-1.3, 3.1), (-1.5, 0.6), (1.5, 0.6), (1.3, 3.1), (0.6, 3.9), (-0.5, 3.9)],
    [(-2.2, 2.9), (-1.9, 1.9), (-1.4, 2.7), (-1.8, 3.4)],
    [(1.5, 2.6), (1.9, 1.9), (2.2, 3.1), (1.6, 3.4)],
    [(-2.9, -0.8), (-1.6, -1), (-1.5, 0.3), (-3, -0.3)],
    [(1.6, -1), (2.9, -0.8), (2.8, -0.1), (1.2, 0.4)],
    [(-2.7, -3.6), (-2.2, -3.6), (-2, -3.2), (-2.4, -1.9), (-3.2, -2.4)],
    [(2, -3.3), (2.3, -3.6), (2.8, -3.6), (3.2, -2.5), (2.2, -1.9)],
    [(-1.7, -3.1), (-1, -3.4), (1.1, -3.4), (2, -3.1), (1.4, 0.1), (-1.5, 0.1)],
]


def button(kind, pressed):
    size = 44
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    base = {"left": (60, 120, 220), "right": (60, 120, 220), "grab": (220, 70, 60)}[kind]
    shade = 0.7 if pressed else 1.0
    fill = tuple(int(c * shade) for c in base) + (255,)
    inset = 3 if pressed else 1
    draw.ellipse([inset, inset, size - 1 - inset, size - 1 - inset], fill=fill, outline=OUTLINE, width=2)
    mid = size / 2
    if kind == "left":
        draw.polygon([(mid - 9, mid), (mid + 7, mid - 9), (mid + 7, mid + 9)], fill=(250, 250, 250, 255))
    elif kind == "right":
        draw.polygon([(mid + 9, mid), (mid - 7, mid - 9), (mid - 7, mid + 9)], fill=(250, 250, 250, 255))
    else:
        draw.rectangle([mid - 9, mid - 3, mid + 9, mid + 3], fill=(250, 250, 250, 255))
        draw.rectangle([mid - 3, mid - 9, mid + 3, mid + 9], fill=(250, 250, 250, 255))
    return image


def handle(tilt_degrees):
    """The handle standing on the middle of the picture's bottom edge, tilted to the right by the
    angle (negative: to the left)."""
    w, h = 60, 70
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    a = math.radians(tilt_degrees)
    base = (w / 2, h - 1)
    length = 52

    def at(d, across):
        return (base[0] + math.sin(a) * d + math.cos(a) * across, base[1] - math.cos(a) * d + math.sin(a) * across)

    draw.polygon([at(0, -4), at(0, 4), at(length, 3), at(length, -3)], fill=METAL_DARK, outline=OUTLINE)
    top = at(length + 4, 0)
    draw.ellipse([top[0] - 9, top[1] - 9, top[0] + 9, top[1] + 9], fill=(210, 40, 40, 255), outline=OUTLINE)
    draw.rectangle([base[0] - 12, h - 6, base[0] + 12, h - 1], fill=(60, 60, 66, 255))
    return image


CURTAIN_FRAME = (112, 98)
CURTAIN_FRAMES = 6


def curtain():
    """The door's frames side by side: shut, then the two wings sliding apart, then wide open."""
    fw, fh = CURTAIN_FRAME
    sheet = Image.new("RGBA", (fw * CURTAIN_FRAMES, fh), (0, 0, 0, 0))
    draw = ImageDraw.Draw(sheet)
    for i in range(CURTAIN_FRAMES):
        left = i * fw
        opening = i / (CURTAIN_FRAMES - 1)
        wing = int((fw / 2) * (1.0 - 0.9 * opening))
        draw.rectangle([left, 0, left + fw - 1, 5], fill=(80, 50, 30, 255))
        for x0, x1 in ((left, left + wing - 1), (left + fw - wing, left + fw - 1)):
            draw.rectangle([x0, 6, x1, fh - 1], fill=(150, 30, 40, 255), outline=(90, 15, 25, 255))
            for fold in range(x0 + 6, x1, 10):
                draw.line([(fold, 8), (fold, fh - 3)], fill=(120, 20, 32, 255))
    return sheet


CURTAIN_XML = """<?xml version="1.0" encoding="UTF-8"?>
<sequence name="curtain" source="tools/content/puzzles/clawmachine.py">
  <img name="curtain.png" regx="0" regy="0" w="{w}" h="{h}"/>
  <framelist>
{frames}
  </framelist>
  <script>
    function DoAnim() delay(70); frames{{1,2,3,4,5,6,6,6,5,4,3,2,1}}; end
  </script>
</sequence>
"""


def write_curtain():
    save(curtain(), "anims/mishki/curtain.png")
    fw, fh = CURTAIN_FRAME
    frames = []
    for i in range(CURTAIN_FRAMES):
        extra = ' regx="0" regy="0"' if i == 0 else ""
        frames.append(f'    <frame name="f{i + 1}" x="{i * fw}" y="0" w="{fw}" h="{fh}"{extra}/>')
    path = os.path.join(ASSETS, "anims/mishki/curtain.xml")
    with open(path, "w", encoding="utf-8") as out:
        out.write(CURTAIN_XML.format(w=fw, h=fh, frames="\n".join(frames)))


def make_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        hum = os.path.join(scratch, "hum.wav")
        # One second of a low hum whose length is whole periods of both tones: it loops without a click.
        subprocess.run(["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1", hum, "synth", "1", "sine", "90",
                        "sine", "135", "remix", "1-2", "vol", "0.4"], check=True)
        door = os.path.join(scratch, "door.wav")
        subprocess.run(["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1", door, "synth", "0.4", "sine",
                        "500-180", "fade", "h", "0.02", "0.4", "0.2", "vol", "0.5"], check=True)
        for wav, name in ((hum, "grab_move"), (door, "grab_door_sound")):
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)


FIELD = (640, 480)
CABINET = (92, 28, 60, 255)
CABINET_DARK = (60, 16, 38, 255)
# Where the machine's parts lie in the field (pixels): the case behind the glass, the chute, the
# control panel, the handle's socket and the coin slot.
CASE = (94, 0, 566, 345)
CHUTE = (96, 345, 210, 479)
PANEL = (214, 360, 640, 479)
SOCKET = (302, 381, 364, 425)
SLOT = (492, 377, 529, 432)
LAMPS = {1: (46, 42), 2: (19, 130), 3: (46, 226), 5: (46, 400), 6: (546, 43), 7: (577, 137), 8: (546, 222),
         9: (577, 309), 10: (549, 405), 11: (0, 0), 12: (0, 0)}
LAMP_SIZE = 26


def cabinet():
    image = Image.new("RGBA", FIELD, CABINET)
    draw = ImageDraw.Draw(image)
    # The case: a dim, deep interior with a floor of felt under the prizes.
    draw.rectangle(CASE, fill=(34, 30, 52, 255))
    for y in range(CASE[1], CASE[3], 12):
        shade = 34 + (y * 20) // CASE[3]
        draw.line((CASE[0], y, CASE[2], y), fill=(shade, shade - 4, shade + 18, 255), width=6)
    draw.rectangle((214, 330, 566, 345), fill=(40, 110, 60, 255))
    # The chute: a dark shaft with its hatch frame.
    draw.rectangle(CHUTE, fill=(18, 14, 20, 255), outline=CABINET_DARK, width=4)
    draw.text((118, 455), "PRIZE", fill=(240, 200, 90, 255))
    # The control panel with its socket, slot and the coin display's bezel.
    draw.rectangle(PANEL, fill=(70, 70, 86, 255), outline=(40, 40, 50, 255), width=3)
    draw.rounded_rectangle(SOCKET, radius=8, fill=(30, 30, 36, 255), outline=(150, 150, 160, 255), width=2)
    draw.ellipse((SOCKET[0] + 21, SOCKET[3] - 14, SOCKET[0] + 41, SOCKET[3] - 4), fill=(10, 10, 12, 255))
    draw.rectangle(SLOT, fill=(40, 40, 46, 255), outline=(200, 180, 90, 255), width=2)
    draw.rectangle((SLOT[0] + 15, SLOT[1] + 24, SLOT[0] + 21, SLOT[3] - 8), fill=(5, 5, 5, 255))
    draw.text((SLOT[0] - 2, SLOT[3] + 6), "COIN", fill=(240, 220, 150, 255))
    # The lamps' sockets, dark until lit.
    for x, y in LAMPS.values():
        if (x, y) == (0, 0):
            continue
        draw.ellipse((x, y, x + LAMP_SIZE - 1, y + LAMP_SIZE - 1), fill=(70, 56, 30, 255), outline=CABINET_DARK)
    return image.convert("RGB")


def glass():
    """Clear glass: nearly transparent, with two pale reflections."""
    w, h = CASE[2] - CASE[0], CASE[3] - CASE[1]
    image = Image.new("RGBA", (w, h), (200, 220, 255, 18))
    draw = ImageDraw.Draw(image)
    for x0, width in ((40, 26), (86, 10), (w - 120, 18)):
        draw.polygon([(x0, 0), (x0 + width, 0), (x0 + width - 60, h), (x0 - 60, h)], fill=(255, 255, 255, 40))
    draw.rectangle((0, 0, w - 1, h - 1), outline=(180, 190, 210, 120), width=2)
    return image


def coin_display():
    image = Image.new("RGBA", (42, 22), (20, 6, 6, 255))
    draw = ImageDraw.Draw(image)
    # Two seven-segment eights, lit red.
    for left in (5, 23):
        for x0, y0, x1, y1 in ((1, 0, 12, 2), (1, 9, 12, 11), (1, 18, 12, 20), (0, 1, 2, 10), (11, 1, 13, 10),
                               (0, 11, 2, 19), (11, 11, 13, 19)):
            draw.rectangle((left + x0, 1 + y0, left + x1, 1 + y1), fill=(255, 60, 40, 255))
    return image


def lamp():
    image = Image.new("RGBA", (LAMP_SIZE, LAMP_SIZE), (0, 0, 0, 0))
    mid = (LAMP_SIZE - 1) / 2
    for y in range(LAMP_SIZE):
        for x in range(LAMP_SIZE):
            d = math.hypot(x - mid, y - mid) / mid
            if d <= 1.0:
                image.putpixel((x, y), (255, 236, 140, int(255 * (1.0 - d * d) ** 0.5)))
    return image


def help_picture():
    return helpcard.picture('THE CLAW MACHINE', 'Fit the handle and drop in a coin, then steer the claw over the panda and press the round button to win it.')

def bag_handle():
    image = Image.new("RGBA", (56, 76), (0, 0, 0, 0))
    image.paste(handle(0).resize((50, 58)), (3, 9))
    return image


def bag_coin():
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((3, 3, 44, 44), fill=(220, 180, 70, 255), outline=(130, 95, 30, 255), width=3)
    draw.ellipse((11, 11, 36, 36), outline=(170, 130, 45, 255), width=2)
    draw.text((20, 18), "1", fill=(110, 80, 25, 255))
    return image


def card():
    image = Image.new("RGBA", (84, 108), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 83, 107), radius=8, fill=(236, 226, 200, 255), outline=(120, 90, 50, 255),
                           width=3)
    image.alpha_composite(prize((68, 71), PANDA, [(30, 30, 34, 255), (30, 30, 34, 255), (245, 245, 245, 255),
                                                   (30, 30, 34, 255), (30, 30, 34, 255), (245, 245, 245, 255),
                                                   (30, 30, 34, 255), (30, 30, 34, 255)], [(29, 20), (40, 20)]),
                          (8, 18))
    return image


def card_button():
    image = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((1, 1, 38, 38), fill=(120, 110, 100, 255), outline=(60, 50, 40, 255), width=2)
    draw.rectangle((13, 11, 26, 28), outline=(230, 220, 200, 255), width=2)
    return image


def toy_ball():
    image = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((1, 1, 38, 38), fill=(220, 60, 60, 255), outline=OUTLINE, width=2)
    draw.arc((1, 12, 38, 28), 0, 360, fill=(250, 240, 90, 255), width=4)
    return image


def toy_top():
    image = Image.new("RGBA", (40, 44), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((18, 0, 21, 10), fill=(120, 80, 40, 255))
    draw.polygon([(2, 12), (37, 12), (20, 43)], fill=(70, 140, 220, 255), outline=OUTLINE)
    draw.line((8, 20, 31, 20), fill=(250, 250, 250, 255), width=3)
    return image


def make_panel_sounds():
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    sox = ["sox", "-R", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1"]
    sounds = {
        "grab_set_richag": ["synth", "0.3", "brownnoise", "lowpass", "400", "fade", "h", "0", "0.3", "0.25",
                            "vol", "0.8"],
        "grab_set_coin": ["synth", "0.5", "sine", "2100-1900", "sine", "3150", "remix", "1-2", "fade", "h", "0",
                          "0.5", "0.45", "vol", "0.4"],
    }
    # The tune: a little fairground melody of plucked notes, eight seconds, four times over: it
    # plays once, for about half a minute, from the coin on.
    notes = ["C5", "E5", "G5", "E5", "F5", "A5", "C6", "A5", "G5", "E5", "C5", "E5", "D5", "G5", "C5", "C5"]
    with tempfile.TemporaryDirectory() as scratch:
        for name, effect in sounds.items():
            wav = os.path.join(scratch, name + ".wav")
            subprocess.run(sox + [wav] + effect, check=True)
            subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o",
                            os.path.join(ASSETS, "sounds", name + ".ogg"), wav], check=True)
        parts = []
        for i, note in enumerate(notes):
            part = os.path.join(scratch, f"note{i:02d}.wav")
            subprocess.run(sox + [part, "synth", "0.5", "pluck", note, "vol", "0.5"], check=True)
            parts.append(part)
        tune = os.path.join(scratch, "tune.wav")
        subprocess.run(["sox", "-R", "-D"] + parts + [tune, "repeat", "3"], check=True)
        subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "0", "-o", os.path.join(ASSETS, "sounds", "grab_begin.ogg"),
                        tune], check=True)


def write_puzzle_pictures():
    image = cabinet()
    path = os.path.join(ASSETS, PICTURES + "grabber_game_bg.jpg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, quality=88, optimize=True)
    save(glass(), PICTURES + "grabber_game_bg_cover.png")
    save(coin_display(), PICTURES + "88.png")
    save(lamp(), PICTURES + "lamp.png")
    save(help_picture(), PICTURES + "help.png")
    save(bag_handle(), PICTURES + "handle_i.png")
    save(bag_coin(), PICTURES + "coin_i.png")
    save(card(), PICTURES + "card_3.png")
    save(card_button(), PICTURES + "clue_button0_off.png")
    save(toy_ball(), PICTURES + "toy_ball.png")
    save(toy_top(), PICTURES + "toy_top.png")


def main():
    save(catcher(False), PICTURES + "grabber_game_catcher.png")
    save(catcher(True), PICTURES + "grabber_game_catcher_false.png")
    save(finger(1), PICTURES + "grabber_game_catcher_r_finger.png")
    save(finger(-1), PICTURES + "grabber_game_catcher_l_finger.png")
    fur = [(235, 235, 240, 255), (215, 215, 225, 255)]
    save(prize((78, 93), RABBIT, [fur[i % 2] for i in range(8)], [(36, 36)]), PICTURES + "kroleg.png")
    black, white = (30, 30, 34, 255), (245, 245, 245, 255)
    save(prize((68, 71), PANDA, [black, black, white, black, black, white, black, black], [(29, 20), (40, 20)]),
         PICTURES + "panda.png")
    brown, tan = (130, 80, 40, 255), (200, 150, 100, 255)
    monkey = [to_pixels(p, (32, 40)) for p in MONKEY_UNITS]
    save(prize((65, 78), monkey, [tan, brown, brown, brown, brown, brown, brown, brown], [(29, 9), (36, 9)]),
         PICTURES + "monkey.png")
    for kind in ("left", "right", "grab"):
        for pressed in (0, 1):
            save(button(kind, pressed), PICTURES + f"b_{kind}_{pressed}.png")
    for suffix, tilt in (("c", 0), ("l", -20), ("r", 20)):
        save(handle(tilt), PICTURES + f"game_toogle_{suffix}.png")
    write_curtain()
    make_sounds()
    write_puzzle_pictures()
    make_panel_sounds()


if __name__ == "__main__":
    main()
