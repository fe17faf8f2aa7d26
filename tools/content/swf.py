"""Writes Flash (SWF) movies: the header, tags, shapes, bitmaps, text fields and hand-assembled
ActionScript (AVM1) byte code. Used by make-swf.py; everything it writes is deterministic."""
import io
import struct
import zlib

TWIPS = 20


class Bits:
    """A big-endian bit writer (SWF records pack their fields in bits)."""

    def __init__(self):
        self.bits = []

    def ub(self, value, n):
        self.bits += [(value >> (n - 1 - i)) & 1 for i in range(n)]

    def sb(self, value, n):
        self.ub(value & ((1 << n) - 1), n)

    def bytes(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def signed_bits(*values):
    return max([v.bit_length() + 1 for v in values] + [1])


def rect(xmin, xmax, ymin, ymax):
    """A rectangle in twips."""
    n = signed_bits(xmin, xmax, ymin, ymax)
    b = Bits()
    b.ub(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        b.sb(v, n)
    return b.bytes()


def matrix(tx=0, ty=0, scale=None):
    """A matrix: translation in twips, an optional (sx, sy) scale."""
    b = Bits()
    if scale:
        sx, sy = (int(round(s * 65536)) for s in scale)
        b.ub(1, 1)
        n = signed_bits(sx, sy)
        b.ub(n, 5)
        b.sb(sx, n)
        b.sb(sy, n)
    else:
        b.ub(0, 1)
    b.ub(0, 1)  # no rotation
    n = signed_bits(tx, ty) if (tx or ty) else 0
    b.ub(n, 5)
    if n:
        b.sb(tx, n)
        b.sb(ty, n)
    return b.bytes()


def tag(code, payload=b""):
    if len(payload) < 0x3F and code not in (20, 21, 36):
        return struct.pack("<H", (code << 6) | len(payload)) + payload
    return struct.pack("<HI", (code << 6) | 0x3F, len(payload)) + payload


def header(version, width, height, rate, frames, body, compressed=False):
    """A whole movie: the signature, version, length, stage, frame rate (8.8) and frame count."""
    rate_bytes = struct.pack("<BB", int(round((rate % 1) * 256)), int(rate))
    rest = rect(0, width * TWIPS, 0, height * TWIPS) + rate_bytes + struct.pack("<H", frames) + body
    length = struct.pack("<I", 8 + len(rest))
    if compressed:
        return b"CWS" + bytes([version]) + length + zlib.compress(rest, 9)
    return b"FWS" + bytes([version]) + length + rest


def background(rgb):
    return tag(9, bytes(rgb))


def show_frame():
    return tag(1)


def end():
    return tag(0)


def rectangle_shape(shape_id, width, height, fill):
    """DefineShape3 of a width x height rectangle (pixels) at the origin. fill is ("solid", (r, g, b, a))
    or ("bitmap", id, scale): a clipped bitmap drawn from the origin at the scale."""
    w, h = width * TWIPS, height * TWIPS
    if fill[0] == "solid":
        style = b"\x00" + bytes(fill[1])
    else:
        _, bitmap_id, scale = fill
        style = b"\x41" + struct.pack("<H", bitmap_id) + matrix(scale=(scale * TWIPS, scale * TWIPS))
    b = Bits()
    b.ub(1, 4)  # fill bits
    b.ub(0, 4)  # line bits
    # Style change: move to (0, 0) with fill style 1 on the right of the edges.
    b.ub(0, 1)
    b.ub(0, 1)
    b.ub(0, 1)
    b.ub(1, 1)
    b.ub(0, 1)
    b.ub(1, 1)
    b.ub(1, 5)
    b.sb(0, 1)
    b.sb(0, 1)
    b.ub(1, 1)
    for dx, dy in ((w, 0), (0, h), (-w, 0), (0, -h)):
        n = signed_bits(dx, dy)
        b.ub(1, 1)
        b.ub(1, 1)
        b.ub(max(n, 2) - 2, 4)
        b.ub(0, 1)  # vertical or horizontal
        if dx:
            b.ub(0, 1)
            b.sb(dx, max(n, 2))
        else:
            b.ub(1, 1)
            b.sb(dy, max(n, 2))
    b.ub(0, 6)  # end of shape
    payload = struct.pack("<H", shape_id) + rect(0, w, 0, h) + b"\x01" + style + b"\x00" + b.bytes()
    return tag(32, payload)


def jpeg_bitmap(bitmap_id, jpeg_bytes):
    """DefineBitsJPEG2: a JPEG picture."""
    return tag(21, struct.pack("<H", bitmap_id) + jpeg_bytes)


def rgba_bitmap(bitmap_id, image):
    """DefineBitsLossless2 of a Pillow RGBA image (premultiplied ARGB, zlib)."""
    width, height = image.size
    raw = bytearray()
    for r, g, b, a in image.getdata():
        raw += bytes((a, r * a // 255, g * a // 255, b * a // 255))
    return tag(36, struct.pack("<HBHH", bitmap_id, 5, width, height) + zlib.compress(bytes(raw), 9))


def device_font(font_id, name):
    """DefineFont2 with the device-font flags and no glyphs: text in it is drawn with a system font.
    With no glyphs the offset and code tables are left out, as the player expects."""
    flags = 0x10  # ANSI character codes, no layout, no outlines
    payload = struct.pack("<HBBB", font_id, flags, 0, len(name)) + name + struct.pack("<H", 0)
    return tag(48, payload)


def text_field(field_id, width, height, font_id, size, rgba, variable, align=2):
    """DefineEditText: a read-only, unselectable field showing the variable (centred)."""
    flags = 0
    flags |= 1 << 11  # read only
    flags |= 1 << 10  # text colour
    flags |= 1 << 8   # font
    flags |= 1 << 5   # layout
    flags |= 1 << 4   # no select
    flags |= 1 << 14  # word wrap
    flags |= 1 << 13  # multi-line
    payload = struct.pack("<H", field_id) + rect(0, width * TWIPS, 0, height * TWIPS)
    payload += struct.pack(">H", flags)
    payload += struct.pack("<HH", font_id, size * TWIPS) + bytes(rgba)
    payload += struct.pack("<BHHHh", align, 0, 0, 0, 0)
    payload += variable + b"\x00"
    return tag(37, payload)


def place(depth, character=None, tx=0, ty=0, scale=None, move=False):
    """PlaceObject2: puts a character (or moves the one at the depth) with a matrix."""
    flags = 0x04  # matrix
    if character is not None:
        flags |= 0x02
    if move:
        flags |= 0x01
    payload = struct.pack("<BH", flags, depth)
    if character is not None:
        payload += struct.pack("<H", character)
    payload += matrix(int(round(tx * TWIPS)), int(round(ty * TWIPS)), scale)
    return tag(26, payload)


def do_action(code):
    return tag(12, code + b"\x00")


class Avm1:
    """An assembler of AVM1 actions with labels for the jumps."""

    OPS = {
        "play": 0x06, "stop": 0x07, "subtract": 0x0B, "multiply": 0x0C, "divide": 0x0D, "not": 0x12, "pop": 0x17, "getVariable": 0x1C,
        "setVariable": 0x1D, "getTime": 0x34, "callFunction": 0x3D, "newObject": 0x40, "add2": 0x47,
        "less2": 0x48, "equals2": 0x49, "dup": 0x4C, "getMember": 0x4E, "setMember": 0x4F,
        "increment": 0x50, "trace": 0x26, "callMethod": 0x52, "greater": 0x67,
    }

    def __init__(self):
        self.items = []

    def op(self, name):
        self.items.append(("raw", bytes([self.OPS[name]])))
        return self

    def push(self, *values):
        data = b""
        for v in values:
            if v is None:
                data += b"\x03"  # undefined
            elif isinstance(v, bool):
                data += b"\x05" + bytes([int(v)])
            elif isinstance(v, int):
                data += b"\x07" + struct.pack("<i", v)
            else:
                data += b"\x00" + v.encode("utf-8") + b"\x00"
        self.items.append(("raw", b"\x96" + struct.pack("<H", len(data)) + data))
        return self

    def goto_frame(self, index):
        self.items.append(("raw", b"\x81" + struct.pack("<HH", 2, index)))
        return self

    def get_url2(self):
        self.items.append(("raw", b"\x9A" + struct.pack("<HB", 1, 0)))
        return self

    def function(self, params, body):
        """An anonymous function (DefineFunction) left on the stack."""
        code = body.assemble()
        data = b"\x00" + struct.pack("<H", len(params)) + b"".join(p.encode() + b"\x00" for p in params)
        data += struct.pack("<H", len(code))
        self.items.append(("raw", b"\x9B" + struct.pack("<H", len(data)) + data + code))
        return self

    def label(self, name):
        self.items.append(("label", name))
        return self

    def jump(self, name):
        self.items.append(("jump", 0x99, name))
        return self

    def jump_if(self, name):
        self.items.append(("jump", 0x9D, name))
        return self

    def assemble(self):
        offsets, at = {}, 0
        for item in self.items:
            if item[0] == "label":
                offsets[item[1]] = at
            else:
                at += len(item[1]) if item[0] == "raw" else 5
        out, at = io.BytesIO(), 0
        for item in self.items:
            if item[0] == "raw":
                out.write(item[1])
                at += len(item[1])
            elif item[0] == "jump":
                at += 5
                out.write(bytes([item[1]]) + struct.pack("<Hh", 2, offsets[item[2]] - at))
        return out.getvalue()
