#include "core/widgets/sliderquad.h"

#include "core/math/color32.h"

namespace {

// The corners of the two triangles, in drawing order.
float const sOffsets[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
// (a, b, c, d): x = a * ox * w + b * oy * h, y = c * ox * w + d * oy * h.
float const xformNormal[4] = {1, 0, 0, 1};
float const xform90[4] = {0, 1, 1, 0};

}  // namespace

void MakeQuad2d(TTransformedLitVert* vertices, TVec2 const& position, TVec2 const& size, TVec2 const& extra,
                TVec2 const& textureScale, bool rotate90, float alpha) {
    if (!vertices) return;
    float const* m = rotate90 ? xform90 : xformNormal;
    float const w = size.x + extra.x;
    float const h = size.y + extra.y;
    float a = alpha * 255.0f;
    if (!(a > 0.0f)) a = 0.0f;
    if (a > 255.0f) a = 255.0f;
    TColor32 const diffuse(255, 255, 255, static_cast<unsigned char>(a));
    TColor32 const specular(0, 0, 0, 255);
    for (int i = 0; i < 6; ++i) {
        float const ox = sOffsets[i][0];
        float const oy = sOffsets[i][1];
        TTransformedLitVert& v = vertices[i];
        v.x = position.x + m[0] * ox * w + m[1] * oy * h;
        v.y = position.y + m[2] * ox * w + m[3] * oy * h;
        v.z = 0.1f;
        v.rhw = 0.5f;
        v.diffuse = diffuse;
        v.specular = specular;
        v.u = textureScale.x != 0.0f ? ox / textureScale.x : ox;
        v.v = textureScale.y != 0.0f ? oy / textureScale.y : oy;
    }
}
