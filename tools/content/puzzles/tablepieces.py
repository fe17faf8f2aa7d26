#!/usr/bin/python3
"""Draws the room pictures of the table puzzle's three loose pieces (deterministic: the same
files on every run). The pieces the player finds in the puzzle room and carries to the table
are the picture's pieces 3, 8 and 13 (the hand items "puzzle1".."puzzle3"); each is shown
lying on the floor and in the bag as that piece, scaled to fit 64 x 64, with a dark rim that
keeps it readable on the floor boards.

  images/objects/table_piece1.png, table_piece2.png, table_piece3.png

Needs the pieces drawn by tools/content/puzzles/table.py.
Run from the repository root: tools/content/puzzles/tablepieces.py
"""
import os

from PIL import Image, ImageFilter

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
PIECES = {1: 3, 2: 8, 3: 13}
FIT = 64
RIM = 2


def loose_piece(number):
    piece = Image.open(os.path.join(ASSETS, f"images/puzzles/table/puzzle{number}.png")).convert("RGBA")
    scale = min(FIT / piece.width, FIT / piece.height)
    size = (max(1, round(piece.width * scale)), max(1, round(piece.height * scale)))
    piece = piece.resize(size, Image.LANCZOS)
    # Opaque where the piece is, clear around: the click lands on the piece only.
    alpha = piece.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    piece.putalpha(alpha)
    canvas = Image.new("RGBA", (size[0] + 2 * RIM, size[1] + 2 * RIM), (0, 0, 0, 0))
    rim_alpha = Image.new("L", canvas.size, 0)
    rim_alpha.paste(alpha, (RIM, RIM))
    rim_alpha = rim_alpha.filter(ImageFilter.MaxFilter(2 * RIM + 1))
    rim = Image.new("RGBA", canvas.size, (40, 28, 20, 255))
    rim.putalpha(rim_alpha)
    canvas.alpha_composite(rim)
    canvas.alpha_composite(piece, (RIM, RIM))
    return canvas


def main():
    for item, number in PIECES.items():
        path = os.path.join(ASSETS, f"images/objects/table_piece{item}.png")
        loose_piece(number).save(path, optimize=True)


if __name__ == "__main__":
    main()
