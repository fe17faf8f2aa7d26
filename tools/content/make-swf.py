#!/usr/bin/python3
"""Writes the Flash movies of the game (deterministic: the same bytes on every run).

    tools/content/make-swf.py                 the sample's "intro.swf", "outro.swf" and "title.swf" in assets/movies/
                                              and the test movies square.swf, picture.swf, picture-10s.swf,
                                              square-800x600.swf, square-1280x720.swf,
                                              square-10s.swf and square-60s.swf in tests/data/movies/
    tools/content/make-swf.py --loader-cpp F  the loader movie as a C++ source (the build runs this)

The loader is the small Flash 6 movie the game plays every movie through (3 frames at 30 frames
per second; the frame rate's integer byte is at offset 18). It reads the flashvars "strings" (a
file of "name@@~~@@~~text@@~~@@~~" pairs), "swf" (the movie) and "endurl" (the end page): it
loads the texts into variables of its own timeline and of the movie's, loads the movie, scales it
to its own stage (the game's 1024x768 picture, which the player scales to the window), keeping the
movie's proportions, centred, and goes to the end page once the movie stops advancing: it stands on
the same frame, or has wrapped round to an earlier one, between two looks two frames apart; or it
has not loaded within five seconds. The movie's stage size is two 32-bit integers in the loader's
first frame, 1024 and 768 as written; the game writes the movie's own size there (their offsets go
into the C++ source beside the loader's bytes).

The sample movies draw the sample's own art (the room pictures and objects from make-rooms.py)
moving over their frames, seven seconds each; the opening's text band shows the text "FLASH_TITLE"
of assets/strings.xml through the strings file (field variable "TITLE"), the closing one's
"FLASH_THE_END" ("THE_END"). "intro.swf" is stored uncompressed ("FWS"), "outro.swf" compressed
("CWS"). The game plays them, and "title.swf", the title card the front end shows after the
start-up logo, with their texts translated, so each band shows its text.
"""
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import swf  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
MOVIES = os.path.join(ROOT, "assets", "movies")
TEST_MOVIES = os.path.join(ROOT, "tests", "data", "movies")
STAGE = (1024, 768)
SEPARATOR = "@@~~@@~~"
LOAD_WAIT_MS = 5000


def scale_to_stage(code, clip, done):
    """_root[clip] scaled by s = min(1024 / __vm_sw, 768 / __vm_sh) and centred on the stage; nothing
    for a stage size that is not positive."""
    for size in ("__vm_sw", "__vm_sh"):
        code.push(size).op("getVariable").push(0).op("greater").op("not").jump_if(done)
    code.push("s", STAGE[0], "__vm_sw").op("getVariable").op("divide").op("setVariable")
    code.push(STAGE[1], "__vm_sh").op("getVariable").op("divide").push("s").op("getVariable").op("less2")
    code.op("not").jump_if(done + "_fit")
    code.push("s", STAGE[1], "__vm_sh").op("getVariable").op("divide").op("setVariable")
    code.label(done + "_fit")
    for member in ("_xscale", "_yscale"):
        code.push("_root").op("getVariable").push(clip).op("getMember").push(member)
        code.push("s").op("getVariable").push(100).op("multiply").op("setMember")
    for member, stage, size in (("_x", STAGE[0], "__vm_sw"), ("_y", STAGE[1], "__vm_sh")):
        # (stage - size * s) / 2
        code.push("_root").op("getVariable").push(clip).op("getMember").push(member)
        code.push(stage, size).op("getVariable").push("s").op("getVariable").op("multiply").op("subtract")
        code.push(2).op("divide").op("setMember")
    code.label(done)


def loader_actions():
    """Frame 1: start loading the texts and the movie. Frame 2: look at the movie. Frame 3: back to 2."""
    on_data = swf.Avm1()
    # _root.__vm_parts = src.split(SEPARATOR)
    on_data.push("_root").op("getVariable").push("__vm_parts")
    on_data.push(SEPARATOR, 1, "src").op("getVariable").push("split").op("callMethod")
    on_data.op("setMember")

    first = swf.Avm1()
    # __vm_texts = new LoadVars(); __vm_texts.onData = function (src) {...}; __vm_texts.load(strings)
    first.push("__vm_texts", 0, "LoadVars").op("newObject").op("setVariable")
    first.push("__vm_texts").op("getVariable").push("onData").function(["src"], on_data).op("setMember")
    first.push("strings").op("getVariable").push(1, "__vm_texts").op("getVariable").push("load")
    first.op("callMethod").op("pop")
    # createEmptyMovieClip("__vm_movie", 1); __vm_movie.loadMovie(swf)
    first.push(1, "__vm_movie", 2, "_root").op("getVariable").push("createEmptyMovieClip")
    first.op("callMethod").op("pop")
    first.push("swf").op("getVariable").push(1, "_root").op("getVariable").push("__vm_movie").op("getMember")
    first.push("loadMovie").op("callMethod").op("pop")
    first.push("__vm_start").op("getTime").op("setVariable")
    # The movie's stage, which the game writes over these two integers; the empty clip takes the
    # scale at once, so that the movie's first frame is drawn in place.
    first.push("__vm_sw", STAGE[0]).op("setVariable")
    first.push("__vm_sh", STAGE[1]).op("setVariable")
    scale_to_stage(first, "__vm_movie", "scaled")

    check = swf.Avm1()
    check.push("__vm_ended").op("getVariable").jump_if("done")
    check.push("h", "_root").op("getVariable").push("__vm_movie").op("getMember").op("setVariable")
    # Until the movie's data comes, h is the empty clip made for it, which counts as a whole movie of
    # one frame at the loader's own address: waiting while h._url == _root._url.
    check.push("h").op("getVariable").push("_url").op("getMember")
    check.push("_root").op("getVariable").push("_url").op("getMember").op("equals2").jump_if("waiting")
    # loaded = h.getBytesTotal() > 0 && h.getBytesLoaded() >= h.getBytesTotal() && h._totalframes > 0
    check.push(0, "h").op("getVariable").push("getBytesTotal").op("callMethod").push(0).op("greater")
    check.op("not").jump_if("waiting")
    check.push(0, "h").op("getVariable").push("getBytesLoaded").op("callMethod")
    check.push(0, "h").op("getVariable").push("getBytesTotal").op("callMethod").op("less2").jump_if("waiting")
    check.push("h").op("getVariable").push("_totalframes").op("getMember").push(0).op("greater")
    check.op("not").jump_if("waiting")
    # The loaded movie replaced the clip: scaled to the stage again.
    scale_to_stage(check, "__vm_movie", "rescaled")
    # The texts, once both are there: _root[name] = text; h[name] = text.
    check.push("__vm_applied").op("getVariable").jump_if("advance")
    check.push("__vm_parts").op("getVariable").push(None).op("equals2").jump_if("advance")
    check.push("__vm_applied", True).op("setVariable")
    check.push("p", "__vm_parts").op("getVariable").op("setVariable")
    check.push("i", 0).op("setVariable")
    check.label("texts")
    check.push("i").op("getVariable").op("increment")
    check.push("p").op("getVariable").push("length").op("getMember").op("less2").op("not").jump_if("advance")
    for target in ("_root", "h"):
        check.push(target).op("getVariable")
        check.push("p").op("getVariable").push("i").op("getVariable").op("getMember")
        check.push("p").op("getVariable").push("i").op("getVariable").op("increment").op("getMember")
        check.op("setMember")
    check.push("i", "i").op("getVariable").push(2).op("add2").op("setVariable")
    check.jump("texts")
    check.label("advance")
    # The movie has ended when it no longer advances: cur <= last.
    check.push("cur", "h").op("getVariable").push("_currentframe").op("getMember").op("setVariable")
    check.push("__vm_last").op("getVariable").push(None).op("equals2").jump_if("remember")
    check.push("cur").op("getVariable").push("__vm_last").op("getVariable").op("greater").jump_if("remember")
    check.jump("end")
    check.label("remember")
    check.push("__vm_last", "cur").op("getVariable").op("setVariable")
    check.jump("done")
    check.label("waiting")
    check.op("getTime").push("__vm_start").op("getVariable").op("subtract").push(LOAD_WAIT_MS).op("greater")
    check.op("not").jump_if("done")
    check.label("end")
    check.push("__vm_ended", True).op("setVariable")
    check.push("endurl").op("getVariable").push("_self").get_url2()
    check.label("done")

    again = swf.Avm1().goto_frame(1).op("play")
    return first.assemble(), check.assemble(), again.assemble()


def loader():
    first, check, again = loader_actions()
    body = swf.background((0, 0, 0))
    body += swf.do_action(first) + swf.show_frame()
    body += swf.do_action(check) + swf.show_frame()
    body += swf.do_action(again) + swf.show_frame()
    body += swf.end()
    data = swf.header(6, STAGE[0], STAGE[1], 30.0, 3, body)
    assert data[18] == 30 and data[3] == 6 and data[19] == 3, "the header is not laid out as the game expects"
    return data


def stage_size_offsets(data):
    """Where the loader keeps the movie's stage width and height: the 32-bit integers pushed with
    the names "__vm_sw" and "__vm_sh" (each name ends with its zero byte, then the type byte 7)."""
    offsets = []
    for name, value in ((b"__vm_sw", STAGE[0]), (b"__vm_sh", STAGE[1])):
        marker = b"\x00" + name + b"\x00\x07"
        at = data.find(marker)
        assert at > 0 and data.find(marker, at + 1) < 0, "the stage size is not pushed once"
        at += len(marker)
        assert int.from_bytes(data[at:at + 4], "little") == value
        offsets.append(at)
    return offsets


def jpeg_of(path, size=None, quality=80):
    from PIL import Image

    image = Image.open(path).convert("RGB")
    if size:
        image = image.resize(size, Image.LANCZOS)
    out = io.BytesIO()
    image.save(out, "JPEG", quality=quality, optimize=False, progressive=False)
    return out.getvalue()


def sample_movie(backdrop, objects, text_variable, frames, band_rgba, compressed, band_y=STAGE[1] - 150,
                 text_size=48, rate=12.0):
    """A backdrop that slowly zooms in, objects gliding across it, a band with a text field."""
    from PIL import Image

    art = os.path.join(ROOT, "assets", "images")
    body = swf.background((0, 0, 0))
    body += swf.jpeg_bitmap(1, jpeg_of(os.path.join(art, "bgs", backdrop), STAGE))
    body += swf.rectangle_shape(2, STAGE[0], STAGE[1], ("bitmap", 1, 1.0))
    body += swf.rectangle_shape(3, STAGE[0], 120, ("solid", band_rgba))
    body += swf.device_font(4, b"_sans")
    body += swf.text_field(5, STAGE[0], 100, 4, text_size, (255, 230, 160, 255), text_variable.encode())
    next_id, sprites = 10, []
    for name, scale in objects:
        image = Image.open(os.path.join(art, "objects", name)).convert("RGBA")
        body += swf.rgba_bitmap(next_id, image)
        body += swf.rectangle_shape(next_id + 1, image.size[0], image.size[1], ("bitmap", next_id, 1.0))
        sprites.append((next_id + 1, image.size, scale))
        next_id += 2
    for frame in range(frames):
        t = frame / max(1, frames - 1)
        zoom = 1.0 + 0.12 * t
        first = frame == 0
        body += swf.place(1, 2 if first else None, -STAGE[0] * (zoom - 1) / 2, -STAGE[1] * (zoom - 1) / 2,
                          (zoom, zoom), move=not first)
        for i, (shape, (w, h), scale) in enumerate(sprites):
            x = -w * scale + (STAGE[0] + 2 * w * scale) * ((t + i * 0.35) % 1.0)
            y = 220 + 150 * i
            body += swf.place(10 + i, shape if first else None, x, y, (scale, scale), move=not first)
        if first:
            body += swf.place(50, 3, 0, band_y)
            body += swf.place(51, 5, 0, band_y + 10)
        body += swf.show_frame()
    body += swf.end()
    return swf.header(8, STAGE[0], STAGE[1], rate, frames, body, compressed)


def square_movie(stage=STAGE, seconds=1):
    """The test movie: one second (or the seconds given) at 30 frames per second of a red square in the
    middle of the stage (half its width and height); of another stage size, a blue frame 8 pixels wide
    round its stage, so that the movie's picture shows where the stage is drawn."""
    width, height = stage
    body = swf.background((0, 0, 0))
    body += swf.rectangle_shape(1, width // 2, height // 2, ("solid", (255, 0, 0, 255)))
    body += swf.place(1, 1, width // 4, height // 4)
    if stage != STAGE:
        blue = ("solid", (0, 0, 255, 255))
        body += swf.rectangle_shape(2, width, 8, blue)
        body += swf.rectangle_shape(3, 8, height, blue)
        for depth, shape, x, y in ((2, 2, 0, 0), (3, 2, 0, height - 8), (4, 3, 0, 0), (5, 3, width - 8, 0)):
            body += swf.place(depth, shape, x, y)
    body += swf.show_frame() * (30 * seconds)
    body += swf.end()
    return swf.header(6, width, height, 30.0, 30 * seconds, body)


def picture_movie(seconds=1):
    """The test movie of pictures: one second (or the seconds given) at 30 frames per second of a
    green bitmap (32 x 24 pixels drawn 16 times as large) over the middle half of the stage, and a
    device-font text field under it showing the variable "TITLE"."""
    from PIL import Image

    body = swf.background((0, 0, 0))
    body += swf.rgba_bitmap(1, Image.new("RGBA", (32, 24), (40, 200, 80, 255)))
    body += swf.rectangle_shape(2, 32, 24, ("bitmap", 1, 1.0))
    body += swf.device_font(3, b"_sans")
    body += swf.text_field(4, STAGE[0], 100, 3, 48, (255, 255, 255, 255), b"TITLE")
    body += swf.place(1, 2, 256, 192, (16.0, 16.0))
    body += swf.place(2, 4, 0, 600)
    body += swf.show_frame() * (30 * seconds)
    body += swf.end()
    return swf.header(8, STAGE[0], STAGE[1], 30.0, 30 * seconds, body)


def write_loader_cpp(path):
    data = loader()
    lines = ["// Generated by tools/content/make-swf.py: the loader movie every movie plays through.",
             '#include "core/movie/loadermovie.h"', "", "unsigned char const kLoaderMovie[] = {"]
    for i in range(0, len(data), 16):
        lines.append("    " + " ".join("0x%02x," % b for b in data[i:i + 16]))
    width_at, height_at = stage_size_offsets(data)
    lines += ["};", "unsigned const kLoaderMovieSize = sizeof kLoaderMovie;",
              "unsigned const kLoaderStageWidthOffset = %d;" % width_at,
              "unsigned const kLoaderStageHeightOffset = %d;" % height_at, ""]
    text = "\n".join(lines)
    if not os.path.exists(path) or open(path).read() != text:
        with open(path, "w") as out:
            out.write(text)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--loader-cpp":
        write_loader_cpp(sys.argv[2])
        return
    os.makedirs(MOVIES, exist_ok=True)
    os.makedirs(TEST_MOVIES, exist_ok=True)
    # 7 s each at 12 frames per second: long enough to be watched and their texts read.
    movies = (
        (os.path.join(MOVIES, "intro.swf"),
         sample_movie("hall.jpg", [("key.png", 3.0), ("candle.png", 3.0)], "TITLE", 84, (20, 10, 40, 200), False)),
        (os.path.join(MOVIES, "outro.swf"),
         sample_movie("study.jpg", [("quill.png", 3.0), ("globe.png", 3.0)], "THE_END", 84, (40, 10, 10, 200), True)),
        # The title card after the start-up logo: 2.5 s at the loader's 30 frames per second.
        (os.path.join(MOVIES, "title.swf"),
         sample_movie("puzzles.jpg", [("globe.png", 2.0)], "TITLE", 75, (10, 10, 30, 210), False,
                      band_y=STAGE[1] // 2 - 60, text_size=64, rate=30.0)),
        (os.path.join(TEST_MOVIES, "square.swf"), square_movie()),
        (os.path.join(TEST_MOVIES, "picture.swf"), picture_movie()),
        (os.path.join(TEST_MOVIES, "picture-10s.swf"), picture_movie(seconds=10)),
        (os.path.join(TEST_MOVIES, "square-800x600.swf"), square_movie((800, 600))),
        (os.path.join(TEST_MOVIES, "square-1280x720.swf"), square_movie((1280, 720))),
        (os.path.join(TEST_MOVIES, "square-10s.swf"), square_movie(seconds=10)),
        (os.path.join(TEST_MOVIES, "square-60s.swf"), square_movie(seconds=60)),
    )
    for path, data in movies:
        with open(path, "wb") as out:
            out.write(data)
        print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
