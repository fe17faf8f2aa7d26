#!/usr/bin/python3
"""Writes the sample game's Flash movies into assets/movies/ (deterministic: the same bytes
on every run). No Flash player exists here, so a movie is only timed from its header: each
file is a valid movie of the given number of frames on a black stage, with no pictures.
"intro.swf" is stored uncompressed ("FWS"), "outro.swf" compressed ("CWS").

Run from the repository root: tools/content/make-swf.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "movies")

VERSION = 8
STAGE = (1024, 768)
FRAME_RATE = 12.0


def rect(width, height):
    """The stage rectangle in twips: five bits of field size, then xmin, xmax, ymin, ymax."""
    values = [0, width * 20, 0, height * 20]
    nbits = max(v.bit_length() for v in values) + 1  # signed fields
    bits = format(nbits, "05b") + "".join(format(v, "0%db" % nbits) for v in values)
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def tag(code, payload=b""):
    return struct.pack("<H", (code << 6) | len(payload)) + payload


def movie(frames, compressed):
    rate = struct.pack("<BB", int(round((FRAME_RATE % 1) * 256)), int(FRAME_RATE))
    body = rect(*STAGE) + rate + struct.pack("<H", frames)
    body += tag(9, b"\x00\x00\x00")  # black background
    body += tag(1) * frames          # one shown frame after another
    body += tag(0)                   # end
    length = struct.pack("<I", 8 + len(body))
    if compressed:
        return b"CWS" + bytes([VERSION]) + length + zlib.compress(body, 9)
    return b"FWS" + bytes([VERSION]) + length + body


def main():
    os.makedirs(OUT, exist_ok=True)
    # At the 12 frames per second of the opening and closing movies: 3 and 2 seconds.
    for name, frames, compressed in (("intro.swf", 36, False), ("outro.swf", 24, True)):
        with open(os.path.join(OUT, name), "wb") as out:
            out.write(movie(frames, compressed))
        print(os.path.join("assets", "movies", name))


if __name__ == "__main__":
    main()
