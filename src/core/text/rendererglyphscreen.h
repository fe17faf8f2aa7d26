// The rasteriser's screen output: spans become one-pixel lines drawn by the renderer with
// no texture, in the current 2D block and blend mode.
#pragma once

#include "core/render/vertices.h"
#include "core/text/qzminivecdraw.h"

class TRendererGlyphScreen : public TGlyphScreen {
public:
    void Begin() override;
    void DrawSpans(TSpanVertex const* vertices, unsigned int count) override;

private:
    TPreScaledTransformedLitVert mVertices[TQzMiniVecDraw::kBatchVertices] = {};
};
