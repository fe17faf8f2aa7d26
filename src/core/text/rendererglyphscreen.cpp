/*
 * Turns the rasteriser's span vertices into untextured lines for the renderer, copying them
 * through a fixed member array one batch at a time.
 */
#include "core/text/rendererglyphscreen.h"

#include "core/render/renderer.h"
#include "core/render/vertexset.h"

void TRendererGlyphScreen::Begin() {
    TRenderer::GetInstance()->SetTexture(boost::shared_ptr<TTexture>());
}

void TRendererGlyphScreen::DrawSpans(TSpanVertex const* vertices, unsigned int count) {
    while (count > 0) {
        // A call may bring more vertices than the array holds: kBatchVertices + 10 gives one full
        // batch, then one of 10.
        unsigned int n = count > TQzMiniVecDraw::kBatchVertices ? TQzMiniVecDraw::kBatchVertices : count;
        for (unsigned int i = 0; i < n; ++i) {
            TPreScaledTransformedLitVert& v = mVertices[i];
            v.x = vertices[i].x;
            v.y = vertices[i].y;
            v.z = 0.1f;
            v.rhw = 0.5f;
            v.diffuse = vertices[i].color;
            v.specular = TColor32();
            v.u = v.v = 0.0f;
        }
        TVertexSet set(mVertices, n);
        TRenderer::GetInstance()->DrawVertices(TRenderer::kDrawLines, set);
        vertices += n;
        count -= n;
    }
}
