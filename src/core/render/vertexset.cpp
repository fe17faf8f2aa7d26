#include "core/render/vertexset.h"

#include <cstdint>

namespace {
// For each quad corner: which texture point (0 first, 1 second) gives its u and its v.
int const offsets[8] = {0, 0, 1, 0, 1, 1, 0, 1};

// Truncates toward zero and keeps the low eight bits, as the vertex colour always has.
unsigned char ColorByte(float component) {
    float const scaled = component * 255.0f;
    if (!(scaled > -1.0e9f && scaled < 1.0e9f)) return 0;  // out of range or NaN
    return static_cast<unsigned char>(static_cast<int64_t>(scaled) & 0xFF);
}
}  // namespace

TVertexSet::TVertexSet(TTransformedLitVert* vertices, unsigned int count)
    : mDesc{kTransformedLit, vertices, count} {}

TVertexSet::TVertexSet(TPreScaledTransformedLitVert* vertices, unsigned int count)
    : mDesc{kPreScaled, vertices, count} {}

TVertexSet::TVertexSet(TMeshVertex* vertices, unsigned int count) : mDesc{kMeshVertex, vertices, count} {}

void CreateVertsFromRect(TVec2 const& offset, TTransformedLitVert* vertices, TVec2* corners, TVec2 const* uv,
                         TMat3 const& transform, float alpha, TColor const& color) {
    for (int i = 0; i < 4; ++i) vertices[i] = TTransformedLitVert{};
    float const scaledAlpha = alpha * 255.0f;
    int alphaByte = 0;
    if (scaledAlpha >= 255.0f)
        alphaByte = 255;
    else if (scaledAlpha > 0.0f)
        alphaByte = static_cast<int>(scaledAlpha);
    TColor32 const diffuse(ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                           static_cast<unsigned char>(alphaByte));
    for (int i = 0; i < 4; ++i) {
        corners[i] = corners[i] * transform;
        TTransformedLitVert& v = vertices[i];
        v.diffuse = diffuse;
        v.specular = TColor32(0, 0, 0, 255);
        v.x = corners[i].x + offset.x;
        v.y = corners[i].y + offset.y;
        v.z = 0.1f;
        v.rhw = 0.5f;
        v.u = uv[offsets[2 * i]].x;
        v.v = uv[offsets[2 * i + 1]].y;
    }
}
