// Frames of 1,000 textured 64 x 64 quads drawn through the renderer into a headless
// OpenGL context (SDL's "offscreen" driver unless SDL_VIDEODRIVER says otherwise), each
// frame presented. The time per iteration is the time per frame, finished on the GPU.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/render/begin2d.h"
#include "core/render/displayhost.h"
#include "core/render/renderer.h"
#include "core/render/texturelink.h"
#include "core/render/vertexset.h"
#include "gl/gldisplayhandler.h"
#include "gl/glheaders.h"
#include "support/benchdisplay.h"

namespace {

// Compares two ways of drawing the same 1,000 quads: one fan per quad, and one indexed triangle
// list. Each benchmark opens its own TBenchDisplay, which makes the GL texture and installs the
// link through which the renderer reads its size, alpha and name. MakeQuad supplies the vertices
// for both, but the first benchmark calls it inside the timed loop and the second before it, so
// the difference between their times includes building the vertices.
int const kWidth = 1024;
int const kHeight = 768;
int const kQuads = 1000;

// The one texture of the benchmark, reached by the renderer through the texture link.
struct TBenchTexture {
    GLuint name = 0;
};

// Valid only for references that came from TBenchDisplay::Texture(), where the object behind the
// TTexture type is really a TBenchTexture.
TBenchTexture& Bench(TTexture const& t) {
    return *reinterpret_cast<TBenchTexture*>(const_cast<TTexture*>(&t));
}

class TBenchDisplay {
public:
    // The GL display must be open before the texture calls, which need its context. On failure
    // neither the link nor the texture is set up, and the benchmark is skipped.
    bool Open() {
        if (!mGL.Open(kWidth, kHeight)) return false;

        TTextureLink link;
        link.getWidth = [](TTexture const&) { return 64u; };
        link.getHeight = [](TTexture const&) { return 64u; };
        link.hasAlpha = [](TTexture const&) { return true; };
        link.glName = [](TTexture const& t) -> unsigned int { return Bench(t).name; };
        SetTextureLink(link);

        std::vector<unsigned char> pixels(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                unsigned char* p = &pixels[(y * 64 + x) * 4];
                p[0] = static_cast<unsigned char>(x * 4);
                p[1] = static_cast<unsigned char>(y * 4);
                p[2] = 128;
                // A checkerboard of 8 x 8 squares, so the quads have both opaque and
                // half-transparent parts: (0, 0) gets 128 and (8, 0) gets 255.
                p[3] = static_cast<unsigned char>(((x / 8 + y / 8) % 2) ? 255 : 128);
            }
        mTexture.reset(new TBenchTexture());
        glGenTextures(1, &mTexture->name);
        TGLDisplayHandler::GetInstance()->BindTexture(mTexture->name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return true;
    }

    ~TBenchDisplay() {
        mGL.Close();
        // Puts back an empty link, so the renderer is not left with this benchmark's callbacks.
        SetTextureLink(TTextureLink());
    }

    boost::shared_ptr<TTexture> Texture() {
        // Shares ownership with mTexture while pointing at it under another type. The last owner
        // deletes a TBenchTexture, never a TTexture.
        return boost::shared_ptr<TTexture>(mTexture, reinterpret_cast<TTexture*>(mTexture.get()));
    }

private:
    TBenchGLDisplay mGL;
    boost::shared_ptr<TBenchTexture> mTexture;
};

// The quad of index i, spread over the display.
void MakeQuad(int i, TTransformedLitVert* out) {
    // The remainders keep each quad inside the display: x is at most 959, so the right edge is at
    // most 1023. Quad 30 lands at 1110 % 960 = 150 and 1590 % 704 = 182. out must have room for
    // four vertices.
    float const x = static_cast<float>((i * 37) % (kWidth - 64));
    float const y = static_cast<float>((i * 53) % (kHeight - 64));
    TVec2 corners[4] = {TVec2(0, 0), TVec2(64, 0), TVec2(64, 64), TVec2(0, 64)};
    TVec2 const uv[2] = {TVec2(0, 0), TVec2(1, 1)};
    TMat3 placement;
    placement[2] = TVec3(x, y, 1);
    CreateVertsFromRect(TVec2(), out, corners, uv, placement, 0.8f, TColor(1, 1, 1, 1));
}

// One draw call per quad, as sprites draw.
void BM_Quads1000PerFrame(benchmark::State& state) {
    TBenchDisplay display;
    if (!display.Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    TRenderer* renderer = TRenderer::GetInstance();
    boost::shared_ptr<TTexture> texture = display.Texture();
    for (auto _ : state) {
        renderer->BeginDraw(false);
        renderer->FillRect(TURect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1), boost::shared_ptr<TTexture>());
        {
            TBegin2d block;
            // Set after the background fill, which passes its own empty texture.
            renderer->SetTexture(texture);
            TTransformedLitVert verts[4];
            for (int i = 0; i < kQuads; ++i) {
                MakeQuad(i, verts);
                renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(verts, 4));
            }
        }
        renderer->EndDraw(true);
        // Waits for the GPU, so the iteration covers the drawing and not just the queuing of
        // commands.
        glFinish();
    }
    // kIsRate divides the total by the elapsed time: frames of 2 ms would show as 500,000 quads a
    // second.
    state.counters["quads/s"] =
        benchmark::Counter(double(kQuads) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Quads1000PerFrame)->Unit(benchmark::kMillisecond);

// All quads in one indexed draw, as the particle renderer draws.
void BM_Quads1000Indexed(benchmark::State& state) {
    TBenchDisplay display;
    if (!display.Open()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    TRenderer* renderer = TRenderer::GetInstance();
    boost::shared_ptr<TTexture> texture = display.Texture();
    // Vertices and indices are built once and reused unchanged by every frame.
    std::vector<TTransformedLitVert> verts(4 * kQuads);
    std::vector<unsigned short> indices;
    for (int i = 0; i < kQuads; ++i) {
        MakeQuad(i, &verts[4 * i]);
        // Indices are 16 bits wide. The last quad starts at 3996 and ends at 3999, well within
        // range; more than 16,384 quads would wrap around.
        unsigned short const b = static_cast<unsigned short>(4 * i);
        // Two triangles share the diagonal from corner 0 to corner 2. Quad 2 starts at 8 and gives
        // 8, 9, 10 and 8, 10, 11.
        for (unsigned short k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<unsigned short>(b + k));
    }
    for (auto _ : state) {
        renderer->BeginDraw(false);
        renderer->FillRect(TURect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1), boost::shared_ptr<TTexture>());
        {
            TBegin2d block;
            renderer->SetTexture(texture);
            renderer->DrawIndexedVertices(TRenderer::kDrawTriangles,
                                          TVertexSet(verts.data(), static_cast<unsigned int>(verts.size())),
                                          indices.data(), static_cast<unsigned int>(indices.size()));
        }
        renderer->EndDraw(true);
        glFinish();
    }
    state.counters["quads/s"] =
        benchmark::Counter(double(kQuads) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Quads1000Indexed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
