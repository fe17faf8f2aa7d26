// Fixture of the back end's tests: a 1024 x 768 headless display, fake textures, and
// helpers to build quads.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "core/render/begin2d.h"
#include "core/render/vertexset.h"
#include "gl/glheaders.h"
#include "gl/support/glcontext.h"
#include "support/faketexture.h"

// Each test gets its own context and renderer through mGL, whose destructor tears them down after
// the test. Derived fixtures call this SetUp first, because their own setup needs the renderer.
class GLTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so tests can rely on an open
        // context.
        ASSERT_TRUE(mGL.Open(kWidth, kHeight)) << "no OpenGL context: " << SDL_GetError();
        InstallFakeTextureLink();
    }

    TRenderer* R() const { return mGL.Renderer(); }
    TGLDisplayHandler* H() const { return mGL.Handler(); }
    uint32_t Pixel(int x, int y) const { return mGL.PixelRGBA(x, y); }

    // The four corners of a rectangle as a fan, with one colour and texture points 0..1.
    static std::array<TTransformedLitVert, 4> Quad(float l, float t, float r, float b, TColor32 color) {
        std::array<TTransformedLitVert, 4> q{};
        // Corners run top left, top right, bottom right, bottom left; a fan from the first one
        // fills the rectangle with two triangles.
        float const xy[4][4] = {{l, t, 0, 0}, {r, t, 1, 0}, {r, b, 1, 1}, {l, b, 0, 1}};
        for (int i = 0; i < 4; ++i) {
            q[i].x = xy[i][0];
            q[i].y = xy[i][1];
            q[i].z = 0.1f;
            // One rhw for all four corners keeps colour and texture interpolation linear across
            // the quad.
            q[i].rhw = 0.5f;
            q[i].diffuse = color;
            q[i].u = xy[i][2];
            q[i].v = xy[i][3];
        }
        return q;
    }

    // A 64 x 64 quad with its top-left corner at (x, y).
    void DrawQuadAt(float x, float y, TColor32 color) { DrawQuad(x, y, x + 64, y + 64, color); }

    void DrawQuad(float l, float t, float r, float b, TColor32 color) {
        auto q = Quad(l, t, r, b, color);
        R()->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(q.data(), 4));
    }

    static void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, char const* what) {
        // Compares byte by byte, so that a step in a high channel is not magnified: 0x11000000
        // against 0x10000000 is a difference of 1 in red.
        for (int shift = 0; shift < 32; shift += 8) {
            int const a = static_cast<int>((actual >> shift) & 0xFF);
            int const e = static_cast<int>((expected >> shift) & 0xFF);
            EXPECT_LE(std::abs(a - e), tolerance)
                << what << ": got 0x" << std::hex << actual << ", expected 0x" << expected;
        }
    }

    // For state of at most four integers, such as a viewport or scissor box; with fewer, the rest
    // stay zero.
    static std::array<GLint, 4> Get4(GLenum what) {
        std::array<GLint, 4> v{};
        glGetIntegerv(what, v.data());
        return v;
    }

    TTestGLContext mGL;
};

using Box = std::array<GLint, 4>;
