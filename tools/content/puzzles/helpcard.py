"""The puzzles' help pictures: a 640 x 480 card of old paper with the puzzle's title and one
sentence that says what to do, in DejaVu Serif (fonts-dejavu-core), and room at the bottom for
a small sketch of the puzzle; an opaque palette picture of 32 colours. Every puzzle tool draws
its help picture through picture().
"""
import os

from PIL import Image, ImageDraw, ImageFont

SIZE = (640, 480)
PAPER = (232, 218, 184, 255)
RIM = (120, 90, 50, 255)
INK = (60, 40, 20, 255)
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
# The sentence's lines stay within this width; the sketch gets the box below them.
TEXT_WIDTH = 520
SKETCH_BOX = (120, 300, 520, 450)


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def wrap(draw, text, face, width):
    lines, line = [], ""
    for word in text.split():
        candidate = (line + " " + word).strip()
        if line and draw.textlength(candidate, font=face) > width:
            lines.append(line)
            line = word
        else:
            line = candidate
    if line:
        lines.append(line)
    return lines


def picture(title, sentence, sketch=None, size=SIZE):
    """The help card: title, the one sentence, and sketch(draw, box) drawn into the box below."""
    assert sentence.count(". ") == 0 and sentence.endswith("."), "one sentence: " + sentence
    image = Image.new("RGBA", size, PAPER)
    draw = ImageDraw.Draw(image)
    w, h = size
    draw.rectangle((8, 8, w - 9, h - 9), outline=RIM, width=4)
    draw.rectangle((18, 18, w - 19, h - 19), outline=RIM, width=1)
    draw.text((w / 2, 62), title, font=font("DejaVuSerif-Bold.ttf", 30), anchor="mm", fill=INK)
    draw.line((w / 2 - 120, 90, w / 2 + 120, 90), fill=RIM, width=2)
    face = font("DejaVuSerif.ttf", 25)
    lines = wrap(draw, sentence, face, TEXT_WIDTH + w - SIZE[0])
    # Below the title: high when a sketch follows, else in the middle of the card.
    top = (150 if len(lines) <= 3 else 126) if sketch else (h + 90) / 2 - 18 * (len(lines) - 1)
    for i, line in enumerate(lines):
        draw.text((w / 2, top + 36 * i), line, font=face, anchor="mm", fill=INK)
    if sketch:
        sketch(draw, SKETCH_BOX)
    # Paper and ink need few colours: a palette picture stays small.
    return image.convert("RGB").quantize(colors=32)
