// Rich-text markup: the fuzzed text is laid out in a box with the built-in font (the markup
// parser runs at every tag), then picked, measured and drawn into a small block of pixels
// through the CPU rasteriser. The first bytes choose the box, the flags and the line height.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/color.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "core/text/fontdata.h"
#include "core/text/qzminivecdraw.h"
#include "core/text/textgraphic.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    if (size < 3) return 0;
    unsigned const width = data[0] * 2u;
    unsigned const flags = data[1] & 15u;
    unsigned const lineHeight = 4u + data[2] % 40u;
    std::string text(reinterpret_cast<char const*>(data) + 3, size - 3);

    TTextGraphic* graphic = TTextGraphic::Create(text.c_str(), width, 200, flags, TFontData::kDefaultName,
                                                 lineHeight, TColor(1, 1, 1, 1));
    if (!graphic) return 0;
    TRect bounds;
    graphic->GetTextBounds(&bounds, 1.0f);
    graphic->GetMaxScroll(1.0f, 2);
    graphic->Pick(TPoint(width / 2, 10), 0);
    TPoint point(5, 5);
    graphic->Rollover(&point, 0);

    std::vector<uint32_t> pixels(64 * 32);
    TPixelBuffer buffer;
    buffer.pixels = reinterpret_cast<unsigned char*>(pixels.data());
    buffer.width = 64;
    buffer.height = 32;
    buffer.pitch = 64 * 4;
    graphic->Draw(TVec2(-8, -4), 200, 1.0f, 1, 1.0f, &buffer);
    // Turned, so the rotated placement is drawn as well.
    graphic->SetRotation(30.0f, 10, 10);
    graphic->Draw(TVec2(0, 0), 32, 0.5f, 0, 0.5f, &buffer);
    TTextGraphic::Destroy(graphic);
    // The glyph cache would otherwise grow over the whole run.
    TQzMiniVecDraw::GetInstance()->ClearCache();
    return 0;
}
