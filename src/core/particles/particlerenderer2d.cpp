/*
 * Turns rows of particle floats into textured triangles in a vertex buffer shared by all renderers
 * of this class. Draw limits the count, calls Grow when the buffer is too small or has the other
 * layout, has FillQuad write each particle's corners, and submits the result. A quad is either
 * four indexed vertices or six plain ones; each renderer settles this at construction, and Grow,
 * FillQuad and Draw must agree on it. The last renderer destroyed frees the buffers.
 */
#include "core/particles/particlerenderer2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/base/debug.h"
#include "core/particles/particlecolor.h"
#include "core/particles/particleframelink.h"
#include "core/platform/platform.h"
#include "core/render/vertexset.h"
#include "core/render/vertices.h"
#include "core/texture/texture.h"

int T2dParticleRenderer::mParticleSystems = 0;
TTransformedLitVert* T2dParticleRenderer::mVertBuffer = nullptr;
unsigned T2dParticleRenderer::mVertBufferSize = 0;
uint16_t* T2dParticleRenderer::mIndices = nullptr;
bool T2dParticleRenderer::mBufferSplit = false;

namespace {

struct TCorner {
    float x, y;  // offset in units of the quad size
    int u, v;    // texture corner, 0 or 1
};

TCorner const kIndexedCorners[4] = {
    {-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 1, 1}};
// The same two triangles that the indices 0, 1, 2 and 1, 3, 2 pick from kIndexedCorners, written
// out in full.
TCorner const kSplitCorners[6] = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1},
                                  {0.5f, -0.5f, 1, 0},  {0.5f, 0.5f, 1, 1},  {-0.5f, 0.5f, 0, 1}};

// The largest count a draw sizes its buffers for: far beyond any effect, short of exhausting memory
// when a caller passes a wild upper bound.
constexpr unsigned kMaxDrawCount = 1u << 20;

char const* const kInitString =
    "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
    "pFrame = Allocate(1);\n";

// A frame number from a particle's frame float: truncated, NaN and out-of-range values as 0.
int FrameOf(float value) {
    // Written as a negated range test because every comparison with NaN is false. Converting a
    // float outside int's range is undefined, so the test must come before the cast; 2.9 gives 2.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<int>(value);
}

}  // namespace

T2dParticleRenderer::T2dParticleRenderer()
    : mSplitQuads(TPlatform::GetConfig("brokenindexedverts", str()).to_int() != 0) {
    ++mParticleSystems;
}

T2dParticleRenderer::~T2dParticleRenderer() {
    if (--mParticleSystems == 0) {
        delete[] mVertBuffer;
        delete[] mIndices;
        mVertBuffer = nullptr;
        mIndices = nullptr;
        // A size of 0 makes the first Draw of a later renderer call Grow before it touches the
        // null buffer.
        mVertBufferSize = 0;
    }
}

str T2dParticleRenderer::GetLuaInitString() {
    return str(kInitString);
}

void T2dParticleRenderer::SetTexture(boost::shared_ptr<TTexture> texture) {
    // An empty pointer removes the texture but leaves mTextureSize, so quads keep their last size.
    mTexture = texture;
    if (mTexture) {
        mTextureSize =
            TVec2(static_cast<float>(mTexture->GetWidth()), static_cast<float>(mTexture->GetHeight()));
    }
}

void T2dParticleRenderer::SetRendererOption(str name, float const (&values)[4]) {
    if (name != "blendmode") return;
    float mode = values[0];
    // Negative values and NaN give the normal mode; fractions are dropped. A number that names no
    // blend mode draws normally too.
    unsigned value = mode > 0.0f && mode < 4294967296.0f ? static_cast<unsigned>(mode) : 0u;
    // Takes kBlendMultiplicative as the highest mode; a mode numbered above it would draw as
    // normal until this limit is raised.
    if (value > TRenderer::kBlendMultiplicative) value = TRenderer::kBlendNormal;
    mBlendMode = static_cast<TRenderer::EBlendMode>(value);
}

// Allocates both arrays before releasing the old ones, so a failure leaves the shared buffers as
// they were. Doubling the count leaves room to spare: 100 particles in the indexed layout give 200
// quads, 800 vertices and 1,200 indices.
bool T2dParticleRenderer::Grow(unsigned count, unsigned vertsPerQuad) {
    unsigned const quads = count * 2;
    unsigned const vertices = quads * vertsPerQuad;
    auto* buffer = new (std::nothrow) TTransformedLitVert[vertices]();
    uint16_t* indices = nullptr;
    // Each call reuses the same indices, so one call's worth is enough. The last quad's highest
    // index is 16383 * 4 + 3 = 65,535, the largest that 16 bits hold.
    unsigned const indexedQuads = std::min(quads, kMaxQuadsPerCall);
    if (!mSplitQuads) indices = new (std::nothrow) uint16_t[indexedQuads * 6];
    if (!buffer || (!mSplitQuads && !indices)) {
        WriteDbg("No memory for the vertices of %u particles", count);
        delete[] buffer;
        delete[] indices;
        return false;
    }
    TCorner const* corners = mSplitQuads ? kSplitCorners : kIndexedCorners;
    for (unsigned i = 0; i < vertices; ++i) {
        TTransformedLitVert& v = buffer[i];
        // FillQuad does not write rhw or specular, so they have to be set here for the whole
        // buffer.
        v.rhw = 0.5f;
        v.specular = TColor32(255, 255, 255, 255);
        v.u = static_cast<float>(corners[i % vertsPerQuad].u);
        v.v = static_cast<float>(corners[i % vertsPerQuad].v);
    }
    if (indices) {
        // Quad q of every call: 4q, 4q+1, 4q+2, 4q+1, 4q+3, 4q+2.
        for (unsigned q = 0; q < indexedQuads; ++q) {
            uint16_t const first = static_cast<uint16_t>(q * 4);
            uint16_t* out = indices + q * 6;
            out[0] = first;
            out[1] = static_cast<uint16_t>(first + 1);
            out[2] = static_cast<uint16_t>(first + 2);
            out[3] = static_cast<uint16_t>(first + 1);
            out[4] = static_cast<uint16_t>(first + 3);
            out[5] = static_cast<uint16_t>(first + 2);
        }
    }
    delete[] mVertBuffer;
    delete[] mIndices;
    mVertBuffer = buffer;
    mIndices = indices;
    mVertBufferSize = vertices;
    // A split buffer has no index array and a different number of vertices per quad, so Draw
    // compares this flag as well as the size.
    mBufferSplit = mSplitQuads;
    return true;
}

void T2dParticleRenderer::FillQuad(TTransformedLitVert* v, float const* p, TVec3 const& origin,
                                   TVec2 const& size, TVec2 const& t0, TVec2 const& t1, float alpha) const {
    float const width = size.x * p[4];
    float const height = size.y * p[4];
    float const cx = p[0] + origin.x;
    float const cy = p[1] + origin.y;
    float const ux = p[2];
    float const uy = p[3];
    TColor32 const colour = ParticleColor32(p + 5, alpha);
    TCorner const* corners = mSplitQuads ? kSplitCorners : kIndexedCorners;
    unsigned const count = mSplitQuads ? 6 : 4;
    for (unsigned i = 0; i < count; ++i) {
        TCorner const& c = corners[i];
        // Up (0, -1) reduces this to cx + width * c.x and cy + height * c.y, an upright quad. Up
        // (1, 0) turns the top edge to the right. The vector is not normalised, so a length of 2
        // doubles both sides.
        v[i].x = cx - width * uy * c.x - height * ux * c.y;
        v[i].y = cy - height * uy * c.y + width * ux * c.x;
        v[i].z = origin.z;
        v[i].diffuse = colour;
        v[i].u = c.u ? t1.x : t0.x;
        v[i].v = c.v ? t1.y : t0.y;
    }
}

void T2dParticleRenderer::Draw(TVec3 const& position, float alpha, std::list<float*> const& particles,
                               int count) {
    if (count <= 0) return;
    // The caller's bound sizes the buffer, while quads limits what is written. With a count of 500
    // and 20 particles listed, there is room for at least 500 quads and 20 are drawn, so a list
    // growing towards its bound causes no regrowth.
    unsigned const bound = std::min(static_cast<unsigned>(count), kMaxDrawCount);
    unsigned const quads = static_cast<unsigned>(std::min<size_t>(bound, particles.size()));
    if (quads == 0) return;
    unsigned const vertsPerQuad = mSplitQuads ? 6 : 4;
    if (bound * vertsPerQuad > mVertBufferSize || mBufferSplit != mSplitQuads) {
        if (!Grow(bound, vertsPerQuad)) return;
    }

    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(mTexture);
    renderer->SetBlendMode(mBlendMode);

    TVec3 const origin(position.x - 0.5f, position.y - 0.5f, position.z);
    // Texture points of the whole image: the surface may be larger than the image it holds.
    unsigned surfaceWidth = 0, surfaceHeight = 0;
    if (mTexture) mTexture->GetInternalSize(&surfaceWidth, &surfaceHeight);
    // Falls back to 1 so that the divisions below never divide by zero.
    float const sw = surfaceWidth ? static_cast<float>(surfaceWidth) : 1.0f;
    float const sh = surfaceHeight ? static_cast<float>(surfaceHeight) : 1.0f;
    TVec2 const whole0(0.0f, 0.0f);
    // An image 100 pixels wide on a 128 pixel surface ends at 0.78125; going on to 1 would show
    // the unused part of the surface.
    TVec2 const whole1 = mTexture && surfaceWidth && surfaceHeight
                             ? TVec2(static_cast<float>(mTexture->GetWidth()) / sw,
                                     static_cast<float>(mTexture->GetHeight()) / sh)
                             : TVec2(1.0f, 1.0f);

    bool const animated = mTexture && IsAnimatedParticleTexture(*mTexture);
    bool const aligned = animated && TPlatform::IsEnabled(TPlatform::kAdjustAnimatedParticles);
    TParticleFrameLink const& frames = GetParticleFrameLink();
    TRect frame0;
    TPoint registration0;
    if (aligned) {
        // Frame 0 is the reference for placing all other frames, so it is fetched once before the
        // loop.
        frame0 = frames.getFrameRect(*mTexture, 0);
        if (frames.getRegistrationPoint) registration0 = frames.getRegistrationPoint(*mTexture, 0);
    }

    TTransformedLitVert* out = mVertBuffer;
    unsigned filled = 0;
    for (float const* p : particles) {
        // The list may be longer than count; particles past the limit are left out, which keeps
        // the writes inside the buffer.
        if (filled == quads) break;
        if (!animated) {
            FillQuad(out, p, origin, mTextureSize, whole0, whole1, alpha);
        } else {
            int const f = FrameOf(p[9]);
            TRect const rect = frames.getFrameRect(*mTexture, f);
            // Frame rectangles are in surface pixels: left 64 and right 128 on a 256 pixel surface
            // become 0.25 and 0.5.
            TVec2 const t0(static_cast<float>(rect.left) / sw, static_cast<float>(rect.top) / sh);
            TVec2 const t1(static_cast<float>(rect.right) / sw, static_cast<float>(rect.bottom) / sh);
            if (!aligned) {
                // Without alignment every frame is stretched to mTextureSize, whatever the size of
                // its own rectangle.
                FillQuad(out, p, origin, mTextureSize, t0, t1, alpha);
            } else {
                // Frames of different sizes stay registered on frame 0.
                TPoint const rf =
                    frames.getRegistrationPoint ? frames.getRegistrationPoint(*mTexture, f) : TPoint();
                int const wf = rect.Width(), hf = rect.Height();
                // Quads are placed by their centre, so half the size difference is added to the
                // registration difference. With registration x of 10 in frame 0 and 14 here, and
                // widths of 30 and 40, dx is -4 + 5 = 1, which puts both registration points at
                // the same x on an upright particle.
                int const dx = (registration0.x - rf.x) + (wf - frame0.Width()) / 2;
                int const dy = (registration0.y - rf.y) + (hf - frame0.Height()) / 2;
                // The shift is in texture pixels, so it is multiplied by the particle's scale, as
                // the quad size is.
                TVec3 const shifted(origin.x + static_cast<float>(dx) * p[4],
                                    origin.y + static_cast<float>(dy) * p[4], origin.z);
                FillQuad(out, p, shifted, TVec2(static_cast<float>(wf), static_cast<float>(hf)), t0, t1,
                         alpha);
            }
        }
        out += vertsPerQuad;
        ++filled;
    }

    if (mSplitQuads) {
        renderer->DrawVertices(TRenderer::kDrawTriangles, TVertexSet(mVertBuffer, filled * vertsPerQuad));
    } else {
        // One call per 16,384 quads: every call starts its indices at its own first vertex.
        for (unsigned first = 0; first < filled; first += kMaxQuadsPerCall) {
            // 20,000 quads make calls of 16,384 and 3,616; the second starts at vertex 65,536 and
            // uses the indices from 0 again.
            unsigned const n = std::min(kMaxQuadsPerCall, filled - first);
            renderer->DrawIndexedVertices(TRenderer::kDrawTriangles,
                                          TVertexSet(mVertBuffer + first * 4, n * 4), mIndices, n * 6);
        }
    }
    // The blend mode belongs to the shared renderer, so it is set back to normal for whatever
    // draws next.
    renderer->SetBlendMode(TRenderer::kBlendNormal);
}
