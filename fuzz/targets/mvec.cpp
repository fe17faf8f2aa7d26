// ".mvec" vector fonts: the font image checked on load, then every glyph's metrics read.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/text/mvecfont.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    auto* image = new unsigned char[size ? size : 1];
    if (size) std::memcpy(image, data, size);
    TMvecFont font(image, size, "fuzz");
    for (int i = 0; i < font.GetGlyphCount(); ++i) {
        font.GetGlyphData(i);
        font.GetGlyphAdvance(i);
        font.GetGlyphScaleY(i);
    }
    font.GetGlyphIndex('A');
    font.GetLeading(true);
    return 0;
}
