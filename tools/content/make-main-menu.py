#!/usr/bin/python3
"""Draws the main menu's night landscape into assets/ (deterministic: a fixed seed, so running it
again gives the same files). Everything is gradients and simple shapes.

images/bgs/graphics/main_menu_new/
  mmenu_bg          1024 x 768 sky with stars and the moon
  far_mount         the far mountains (1024 x 160, placed at (0, 462) on screen)
  thecity           the city on its headland (1024 x 220, at (0, 292) in the city layer)
  thecity_lights1-3 three sets of lit windows over the city, pulsing each on its own
  lh_ani/lh_ani     the lighthouse, animated ("DoAnim": the lamp brightens and dims), drawn
                    centred and 3.2 times larger
  near_ground       the near hill on the right (523 x 296, at (501, 472))
  ground, shdw, hero, lantern_light   the foreground, the hero's shadow, the hero and the
                    light of his lantern
  stones_bttm, stones_top, roots_bttm, roots_top   the stone slabs carrying the entries (the
                    welcome stone with its "Profiles" label), and the roots over them
  b_play_0/1, b_options_0/1, b_help_0/1, b_exit_0/1   the entries, plain and glowing (the glow
                    picture is the same word with a bright halo)
  b_continue_0/1    the play entry's words for a player with a saved game, in the same place
  b_profiles_1      the glow of the welcome stone
  intro1/red        the red of the new-game transition (the red spot is make-rooms.py's)
  mm_fog1_1 .. mm_fog3_2   the six fog pictures, soft white strips
images/bgs/graphics/title/
  game_title_x2, game_title_spec_x2, glow   the title, its highlight and the moth's glow
  moth              the moth, animated ("DoAnim", "DoAttack", "DoBack": wings beating at
                    three speeds), drawn centred

audio/sfx/gui/play_pressed.ogg   the play entry's sound: a 1.2 s rising chime (sox tones, oggenc
                  with a fixed serial number, so the same tools give the same bytes)

Run from the repository root: tools/content/make-main-menu.py
"""
import math
import os
import random
import subprocess
import tempfile

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ART = "images/bgs/graphics/main_menu_new"
TITLE = "images/bgs/graphics/title"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"


def save(image, name):
    path = os.path.join(ROOT, name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def vertical_gradient(size, top, bottom):
    w, h = size
    image = Image.new("RGBA", size)
    draw = ImageDraw.Draw(image)
    for y in range(h):
        draw.line([(0, y), (w - 1, y)], fill=mix(top, bottom, y / max(1, h - 1)))
    return image


def soft_disc(size, colour, power=2.0):
    """A round glow: colour with alpha falling from the centre to the edge."""
    w, h = size
    image = Image.new("RGBA", size, colour[:3] + (0,))
    pixels = image.load()
    for y in range(h):
        for x in range(w):
            d = math.hypot((x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2))
            a = max(0.0, 1.0 - d) ** power
            pixels[x, y] = colour[:3] + (int(round(colour[3] * a)),)
    return image


def sky(rng):
    image = vertical_gradient((1024, 768), (6, 10, 32, 255), (46, 58, 104, 255))
    draw = ImageDraw.Draw(image)
    for _ in range(260):
        x, y = rng.randrange(1024), rng.randrange(470)
        v = rng.randrange(150, 256)
        draw.point((x, y), fill=(v, v, min(255, v + 20), 255))
        if rng.random() < 0.08:
            draw.point((x + 1, y), fill=(v, v, v, 255))
    moon = soft_disc((200, 200), (230, 230, 200, 110), 1.6)
    image.alpha_composite(moon, (80, 40))
    draw.ellipse([150, 110, 210, 170], fill=(238, 236, 214, 255))
    draw.ellipse([166, 126, 178, 138], fill=(214, 212, 190, 255))
    return image


def ridge(rng, width, height, base, amplitude, step):
    points = []
    level = base
    for x in range(0, width + step, step):
        level = max(4, min(height - 10, level + rng.uniform(-amplitude, amplitude)))
        points.append((x, level))
    return points + [(width, height), (0, height)]


def far_mountains(rng):
    image = Image.new("RGBA", (1024, 160), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon(ridge(rng, 1024, 160, 50, 14, 32), fill=(34, 44, 78, 255))
    draw.polygon(ridge(rng, 1024, 160, 90, 10, 24), fill=(26, 34, 62, 255))
    return image


def city(rng):
    image = Image.new("RGBA", (1024, 220), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # Water below the city, then the buildings, then the lighthouse's headland on the right.
    draw.rectangle([0, 200, 1023, 219], fill=(20, 28, 54, 255))
    x = 240
    while x < 690:
        w = rng.randrange(18, 44)
        top = rng.randrange(100, 160)
        draw.rectangle([x, top, x + w, 205], fill=(16, 20, 40, 255))
        if rng.random() < 0.3:
            draw.polygon([(x, top), (x + w // 2, top - 14), (x + w, top)], fill=(16, 20, 40, 255))
        x += w - 2
    draw.polygon([(680, 205), (700, 90), (760, 80), (790, 140), (820, 205)], fill=(22, 24, 38, 255))
    return image


def city_lights(rng, size, count):
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for _ in range(count):
        x, y = rng.randrange(2, size[0] - 4), rng.randrange(2, size[1] - 5)
        draw.rectangle([x, y, x + 2, y + 3], fill=(255, 214, 120, 255))
    return image


def lighthouse():
    frames = []
    for i in range(8):
        frame = Image.new("RGBA", (24, 40), (0, 0, 0, 0))
        draw = ImageDraw.Draw(frame)
        draw.polygon([(8, 39), (10, 12), (14, 12), (16, 39)], fill=(200, 196, 188, 255))
        draw.rectangle([9, 22, 15, 26], fill=(150, 40, 40, 255))
        draw.rectangle([9, 32, 16, 35], fill=(150, 40, 40, 255))
        level = 0.5 + 0.5 * math.cos(2 * math.pi * i / 8)
        halo = soft_disc((24, 16), (255, 236, 150, int(80 + 170 * level)), 1.2)
        frame.alpha_composite(halo, (0, 0))
        draw.rectangle([10, 6, 14, 11], fill=mix((180, 150, 60), (255, 246, 190), level) + (255,))
        draw.polygon([(9, 6), (12, 2), (15, 6)], fill=(60, 50, 50, 255))
        frames.append(frame)
    return frames


def near_ground(rng):
    image = Image.new("RGBA", (523, 296), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = [(0, 296)]
    for x in range(0, 524, 16):
        points.append((x, 120 - 70 * math.sin(math.pi * x / 700) + rng.uniform(-4, 4)))
    points.append((523, 296))
    draw.polygon(points, fill=(18, 24, 40, 255))
    return image


def ground():
    image = vertical_gradient((1024, 178), (22, 26, 30, 255), (8, 10, 12, 255))
    mask = Image.new("L", (1024, 178), 0)
    ImageDraw.Draw(mask).polygon([(0, 30), (300, 10), (600, 30), (1024, 0), (1024, 178), (0, 178)], fill=255)
    out = Image.new("RGBA", (1024, 178), (0, 0, 0, 0))
    out.paste(image, (0, 0), mask)
    return out


def hero():
    image = Image.new("RGBA", (260, 580), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    coat = (30, 28, 34, 255)
    draw.ellipse([60, 20, 120, 90], fill=coat)                      # head
    draw.polygon([(40, 10), (140, 10), (120, 30), (60, 30)], fill=coat)  # hat brim
    draw.polygon([(45, 100), (135, 100), (170, 540), (10, 540)], fill=coat)  # coat
    draw.polygon([(125, 120), (150, 110), (190, 250), (175, 260)], fill=coat)  # arm to the lantern
    draw.line([(180, 255), (200, 290)], fill=(60, 56, 50, 255), width=3)
    draw.rectangle([186, 288, 214, 326], fill=(90, 70, 40, 255))
    draw.rectangle([191, 294, 209, 320], fill=(255, 220, 130, 255))  # the lantern's flame window
    draw.rectangle([40, 540, 80, 575], fill=coat)
    draw.rectangle([100, 540, 140, 575], fill=coat)
    return image


def shadow():
    return soft_disc((300, 60), (0, 0, 0, 150), 1.0)


def lantern_light():
    return soft_disc((120, 120), (255, 206, 110, 200), 1.8)


# The entries' words, each centred on its slab: (name, text, placed at, hot rectangle, font size).
# A word is no wider than its hot rectangle: the slab reaches 10 pixels past it and its rim takes
# 4 of them, so a wider word runs over the rim. Near the picture's right edge the slab stops
# EDGE_GAP pixels short of it (the help entry's hot rectangle ends 7 pixels before the edge), so
# it shows whole, rim and all; nothing an entry draws, its glow included, crosses the edge.
ENTRIES = [
    ("b_play", "Play", (783, 519), (822, 562, 909, 637), 34),
    ("b_exit", "Exit", (856, 627), (881, 672, 1005, 748), 28),
    ("b_options", "Options", (675, 617), (701, 666, 813, 723), 24),
    ("b_help", "Help", (895, 470), (935, 517, 1017, 588), 26),
]
# The play entry's words when the player has a saved game.
CONTINUE = ("b_continue", "Continue", (783, 519), (822, 562, 909, 637), 17)
SLAB = (92, 98, 112, 255)
SLAB_EDGE = (52, 56, 66, 255)
PICTURE_WIDTH = 1024
EDGE_GAP = 4


def slab_rect(rect):
    """The slab around a hot rectangle, in screen pixels (the right and bottom ones included)."""
    l, t, r, b = rect
    return l - 10, t - 8, min(r + 10, PICTURE_WIDTH - 1 - EDGE_GAP), b + 8


def slab(draw, rect, offset):
    l, t, r, b = slab_rect(rect)
    ox, oy = offset
    draw.rounded_rectangle([l - ox, t - oy, r - ox, b - oy], radius=14, fill=SLAB, outline=SLAB_EDGE, width=4)


def stones_bottom():
    image = Image.new("RGBA", (583, 457), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for _, _, _, rect, _ in ENTRIES:
        slab(draw, rect, (441, 311))
    return image


def stones_top():
    """The welcome stone, the profiles entry: the greeting is written over it at run time; its
    label, carved at the foot, says what a click on it does."""
    image = Image.new("RGBA", (220, 200), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    slab(draw, (34, 29, 174, 147), (0, 0))
    draw.text((104, 140), "Profiles", font=ImageFont.truetype(FONT, 15), anchor="mm", fill=(214, 206, 186, 255))
    return image


def roots(size, rng, count):
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for _ in range(count):
        x, y = rng.randrange(size[0]), rng.randrange(size[1])
        points = [(x, y)]
        for _ in range(6):
            x += rng.randrange(-18, 19)
            y += rng.randrange(4, 20)
            points.append((x, y))
        draw.line(points, fill=(40, 30, 22, 255), width=3)
    return image


def entry(text, size, local_centre, glow, font_size, width):
    font = ImageFont.truetype(FONT, font_size)
    left, _, right, _ = font.getbbox(text, anchor="mm")
    assert right - left <= width, text
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    words = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(words).text(local_centre, text, font=font, anchor="mm", fill=(255, 240, 200, 255))
    if glow:
        halo = Image.new("RGBA", size, (0, 0, 0, 0))
        ImageDraw.Draw(halo).text(local_centre, text, font=font, anchor="mm", fill=(255, 200, 90, 255),
                                  stroke_width=6, stroke_fill=(255, 200, 90, 255))
        image.alpha_composite(halo.filter(ImageFilter.GaussianBlur(6)))
        image.alpha_composite(words)
    else:
        ImageDraw.Draw(image).text(local_centre, text, font=font, anchor="mm", fill=(214, 206, 186, 255))
    return image


def profiles_glow():
    image = Image.new("RGBA", (220, 200), (0, 0, 0, 0))
    ImageDraw.Draw(image).rounded_rectangle([20, 15, 188, 161], radius=18, outline=(255, 210, 120, 255), width=8)
    return image.filter(ImageFilter.GaussianBlur(5))


def red():
    return soft_disc((96, 96), (200, 20, 16, 255), 0.8)


def fog(rng, size, blobs):
    w, h = size
    image = Image.new("RGBA", size, (235, 240, 255, 0))
    for _ in range(blobs):
        bw, bh = rng.randrange(w // 4, w // 2), rng.randrange(h // 2, h)
        disc = soft_disc((bw, bh), (235, 240, 255, 70), 1.5)
        image.alpha_composite(disc, (rng.randrange(0, w - bw), rng.randrange(0, h - bh)))
    return image


def title_pictures():
    font = ImageFont.truetype(FONT, 56)
    size = (400, 150)
    title = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(title)
    draw.text((200, 50), "Hollow", font=font, anchor="mm", fill=(226, 196, 120, 255), stroke_width=2,
              stroke_fill=(70, 50, 20, 255))
    draw.text((200, 110), "Clues", font=font, anchor="mm", fill=(226, 196, 120, 255), stroke_width=2,
              stroke_fill=(70, 50, 20, 255))
    spec = Image.new("RGBA", size, (0, 0, 0, 0))
    sdraw = ImageDraw.Draw(spec)
    sdraw.text((200, 50), "Hollow", font=font, anchor="mm", fill=(255, 250, 220, 255))
    sdraw.text((200, 110), "Clues", font=font, anchor="mm", fill=(255, 250, 220, 255))
    return title, spec.filter(ImageFilter.GaussianBlur(2))


def moth_frames():
    frames = []
    for i in range(4):
        frame = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
        draw = ImageDraw.Draw(frame)
        spread = [14, 10, 5, 10][i]
        wing = (210, 200, 170, 255)
        draw.polygon([(16, 14), (16 - spread, 6), (16 - spread - 2, 18), (16, 20)], fill=wing)
        draw.polygon([(16, 14), (16 + spread, 6), (16 + spread + 2, 18), (16, 20)], fill=wing)
        draw.ellipse([14, 10, 18, 26], fill=(90, 80, 60, 255))
        frames.append(frame)
    return frames


def write_animation(name, frames, script):
    folder, base = os.path.split(os.path.join(ROOT, name))
    os.makedirs(folder, exist_ok=True)
    fw, fh = frames[0].size
    sheet = Image.new("RGBA", (fw * len(frames), fh), (0, 0, 0, 0))
    for i, frame in enumerate(frames):
        sheet.paste(frame, (i * fw, 0))
    sheet.save(os.path.join(folder, base + ".png"), optimize=True)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<sequence name="%s" source="tools/content/make-main-menu.py">' % base,
             '  <img name="%s.png" regx="0" regy="0" w="%d" h="%d"/>' % (base, fw * len(frames), fh),
             '  <framelist>']
    for i in range(len(frames)):
        lines.append('    <frame name="f%d" x="%d" y="0" w="%d" h="%d" regx="%d" regy="%d"/>'
                     % (i + 1, i * fw, fw, fh, fw // 2, fh // 2))
    lines.append('  </framelist>')
    lines.append('  <script>')
    lines.extend('    ' + line for line in script)
    lines.append('  </script>')
    lines.append('</sequence>')
    with open(os.path.join(folder, base + ".xml"), "w") as out:
        out.write("\n".join(lines) + "\n")


def play_sound():
    folder = os.path.join(ROOT, "audio", "sfx", "gui")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        wav = os.path.join(scratch, "play.wav")
        subprocess.run(["sox", "-D", "-n", "-r", "22050", "-b", "16", "-c", "1", wav, "synth", "1.2",
                        "sine", "523-1046", "sine", "784-1568", "fade", "q", "0.02", "1.2", "0.5", "vol", "0.5"],
                       check=True)
        subprocess.run(["oggenc", "-Q", "-s", "1", "-q", "3", "-o", os.path.join(folder, "play_pressed.ogg"), wav],
                       check=True)


def main():
    rng = random.Random(4057)
    play_sound()
    save(sky(rng), ART + "/mmenu_bg")
    save(far_mountains(rng), ART + "/far_mount")
    save(city(rng), ART + "/thecity")
    save(city_lights(rng, (160, 50), 14), ART + "/thecity_lights1")
    save(city_lights(rng, (150, 50), 12), ART + "/thecity_lights2")
    save(city_lights(rng, (170, 60), 16), ART + "/thecity_lights3")
    write_animation(ART + "/lh_ani/lh_ani", lighthouse(),
                    ["function DoAnim() delay(120); while true do frames{1,2,3,4,5,6,7,8}; end end"])
    save(near_ground(rng), ART + "/near_ground")
    save(ground(), ART + "/ground")
    save(shadow(), ART + "/shdw")
    save(hero(), ART + "/hero")
    save(lantern_light(), ART + "/lantern_light")
    save(stones_bottom(), ART + "/stones_bttm")
    save(stones_top(), ART + "/stones_top")
    save(roots((580, 524), rng, 6), ART + "/roots_bttm")
    save(roots((220, 200), rng, 3), ART + "/roots_top")
    for name, text, at, rect, font_size in ENTRIES + [CONTINUE]:
        size = (min(rect[2] + 20, PICTURE_WIDTH) - at[0], rect[3] - at[1] + 20)
        l, t, r, b = slab_rect(rect)
        centre = ((l + r) / 2 - at[0], (t + b) / 2 - at[1])
        width = rect[2] - rect[0]
        for glow in (False, True):
            picture = entry(text, size, centre, glow, font_size, width)
            # What shows of it (the glow's faint fringe aside) ends before the picture's edge.
            right = picture.getchannel("A").point(lambda a: 255 if a >= 8 else 0).getbbox()[2]
            assert at[0] + right < PICTURE_WIDTH, name
            save(picture, ART + "/" + name + ("_1" if glow else "_0"))
    save(profiles_glow(), ART + "/b_profiles_1")
    save(red(), ART + "/intro1/red")
    for band, size, blobs in ((1, (600, 60), 7), (2, (700, 90), 8), (3, (600, 70), 7)):
        for variant in (1, 2):
            save(fog(rng, size, blobs), ART + "/mm_fog%d_%d" % (band, variant))
    title, spec = title_pictures()
    save(title, TITLE + "/game_title_x2")
    save(spec, TITLE + "/game_title_spec_x2")
    save(soft_disc((96, 96), (255, 240, 190, 255), 1.6), TITLE + "/glow")
    write_animation(TITLE + "/moth", moth_frames(), [
        "function DoAnim() delay(60); while true do frames{1,2,3,4}; end end",
        "function DoAttack() delay(30); while true do frames{1,2,3,4}; end end",
        "function DoBack() delay(90); while true do frames{1,2,3,4}; end end",
    ])


if __name__ == "__main__":
    main()
