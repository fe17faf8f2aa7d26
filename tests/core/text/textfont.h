// A test font for the layout tests, written to a file of the test program's home: every letter, digit and
// "<", "\" is a box 10 units wide with advance 10; ascent 8, descent 2. At size 25 a glyph
// is 80 quarter pixels (20 pixels) wide, and the first glyph of a line adds 1 pixel.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/text/glyphprogram.h"

inline std::string TestFontName() {
    static std::string name;
    if (name.empty()) {
        std::vector<TTestGlyph> glyphs;
        glyphs.push_back({' ', 0, 0, 0, 0, 10, TGlyphProgram().End().bytes});
        std::vector<unsigned char> box = TGlyphProgram().Box(0, -8, 10, 2).End().bytes;
        for (uint32_t c = '0'; c <= 'z'; ++c) {
            bool wanted = (c >= '0' && c <= '9') || c == '<' || c == '\\' || (c >= 'A' && c <= 'Z') ||
                          (c >= 'a' && c <= 'z');
            if (wanted) glyphs.push_back({c, 0, 10, -8, 2, 10, box});
        }
        std::vector<unsigned char> image = MakeMvec(glyphs);
        // In the test program's own home, which goes with it.
        char const* home = std::getenv("HOME");
        std::string path =
            std::string(home ? home : "/tmp") + "/velmora_text_test_" + std::to_string(getpid()) + ".mvec";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<char const*>(image.data()), static_cast<std::streamsize>(image.size()));
        name = "::" + path;
    }
    return name;
}
