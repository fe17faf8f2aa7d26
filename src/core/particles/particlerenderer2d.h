// The particle renderer of the 2D path: every particle is a textured, coloured quad in screen space,
// rotated and stretched by an up vector, scaled, optionally showing one frame of an animated texture;
// all particles of a system are drawn in one call (or one per 16,384 particles) with one blend mode.
//
// Particle layout (floats from the start of every particle):
//   0, 1  pPosition  centre x, y in screen pixels, relative to the draw position
//   2, 3  pUp        up vector; (0, -1) draws the texture upright
//   4     pScale     size factor on the texture size
//   5..8  pColor     red, green, blue, alpha, 0 to 1
//   9     pFrame     frame of an animated texture (truncated)
#pragma once

#include <cstdint>

#include "core/math/vec2.h"
#include "core/particles/particlerenderer.h"
#include "core/render/renderer.h"

struct TTransformedLitVert;

class T2dParticleRenderer : public TParticleRenderer {
public:
    static constexpr int kPrototypeSize = 10;
    // Quads per vertex-array call in the indexed layout: 4 vertices each, so that the 16-bit indices
    // of one call never pass 65,535.
    static constexpr unsigned kMaxQuadsPerCall = 16384;

    // Reads "brokenindexedverts": when set, quads are drawn as 6 vertices without indices.
    T2dParticleRenderer();
    ~T2dParticleRenderer() override;
    T2dParticleRenderer(T2dParticleRenderer const&) = delete;
    T2dParticleRenderer& operator=(T2dParticleRenderer const&) = delete;

    void Draw(TVec3 const& position, float alpha, std::list<float*> const& particles, int count) override;
    // Keeps the texture; a non-empty one also sets the quad size to its image size.
    void SetTexture(boost::shared_ptr<TTexture> texture) override;
    // "blendmode": values[0] as an unsigned blend mode (negative or unknown gives kBlendNormal).
    void SetRendererOption(str name, float const (&values)[4]) override;
    float* GetPrototypeParticle() override { return mPrototype; }
    int GetPrototypeParticleSize() override { return kPrototypeSize; }
    str GetLuaInitString() override;

    TRenderer::EBlendMode GetBlendMode() const { return mBlendMode; }
    TVec2 const& GetTextureSize() const { return mTextureSize; }
    boost::shared_ptr<TTexture> const& GetTexture() const { return mTexture; }
    bool UsesSplitQuads() const { return mSplitQuads; }

    // The buffers shared by all 2D particle renderers, for tests: vertices held, and the vertices and
    // indices of the last draw.
    static unsigned GetVertBufferSize() { return mVertBufferSize; }
    static TTransformedLitVert const* GetVertBuffer() { return mVertBuffer; }
    static uint16_t const* GetIndices() { return mIndices; }

private:
    // Regrows the shared buffers for twice count particles; false when there is no memory.
    bool Grow(unsigned count, unsigned vertsPerQuad);
    // Writes the quad of particle p at v: texture points (u0, v0)-(u1, v1) and a quad size of
    // (width, height) times the particle's scale.
    void FillQuad(TTransformedLitVert* v, float const* p, TVec3 const& origin, TVec2 const& size,
                  TVec2 const& t0, TVec2 const& t1, float alpha) const;

    TRenderer::EBlendMode mBlendMode = TRenderer::kBlendNormal;
    TVec2 mTextureSize{1.0f, 1.0f};
    float mPrototype[kPrototypeSize] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
    boost::shared_ptr<TTexture> mTexture;
    bool mSplitQuads = false;

    static int mParticleSystems;
    static TTransformedLitVert* mVertBuffer;
    static unsigned mVertBufferSize;
    static uint16_t* mIndices;
    static bool mBufferSplit;  // the layout the shared buffer was made for
};
