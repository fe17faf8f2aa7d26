// The renderer's state machine, clip stack, options, frame rate and capture rules. No
// OpenGL context is current here: the back end's OpenGL calls do nothing.
#include "core/render/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "buildconfig.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/displayhost.h"
#include "core/render/statsoverlay.h"
#include "core/render/vertexset.h"
#include "support/faketexture.h"

namespace {

// The clock the renderer sees. Tests move it by hand, which makes frame rates exact and
// independent of the machine.
uint32_t gNow = 0;
uint32_t FakeTimer() {
    return gNow;
}

// Reports a 1024 by 768 screen window, the size a capture texture must match.
class TScreenHost : public TDisplayHost {
public:
    bool GetScreenWindowSize(unsigned int* width, unsigned int* height) const override {
        *width = 1024;
        *height = 768;
        return true;
    }
};

// The renderer is a single shared instance, so the fixture shuts it down before and after each
// test to start from empty stacks, default options and a new back end. The log, timer, texture
// link, overlay factory and post-draw function are global as well and are reset in TearDown.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        TRenderer::ShutDown();
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
        InstallFakeTextureLink();
        gNow = 0;
        TPlatform::SetTimerSource(&FakeTimer);
        // A back end reads this variable once, so it has to be cleared before the first R() call
        // of a test creates one.
        unsetenv("VELMORA_SHOWFPS");
    }
    void TearDown() override {
        TRenderer::ShutDown();
        SetDbgSink(nullptr);
        RemoveFakeTextureLink();
        TStatsOverlay::SetTextFactory(nullptr);
        gPostDrawFunc = nullptr;
        TPlatform::SetTimerSource(nullptr);
        unsetenv("VELMORA_SHOWFPS");
    }
    static TRenderer* R() { return TRenderer::GetInstance(); }
    // Hands over the lines gathered so far and empties the log, so each check sees only what was
    // logged since the previous one.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(mLog);
        return out;
    }
    using Log = std::vector<std::string>;
    std::vector<std::string> mLog;
};

TEST_F(RendererTest, Begin2dOutsideAFrameIsRefusedWithItsLine) {
    EXPECT_FALSE(R()->Begin2d());
    EXPECT_FALSE(R()->In2d());
    // End2d without an open block changes nothing but still logs, which gives the second expected
    // line.
    R()->End2d();
    EXPECT_EQ(TakeLog(), (Log{"ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!",
                              "End2d called when not in Begin2d state"}));
}

TEST_F(RendererTest, FrameAndNestedBegin2dGuards) {
    ASSERT_TRUE(R()->BeginDraw(false));
    EXPECT_TRUE(R()->InDraw());
    {
        TBegin2d outer;
        EXPECT_TRUE(R()->In2d());
        {
            // The refused block must remember that it opened nothing. If its Done called End2d
            // anyway, it would close the outer block and the In2d check below would fail.
            TBegin2d inner;  // refused: the outer block stays open
            inner.Done();
        }
        EXPECT_TRUE(R()->In2d());
        EXPECT_EQ(TakeLog(), Log{"Begin2d called when already in Begin2d state"});
        outer.Done();
        EXPECT_FALSE(R()->In2d());
    }  // the destructor after Done closes nothing more
    EXPECT_TRUE(TakeLog().empty());
    R()->EndDraw(true);
    EXPECT_FALSE(R()->InDraw());
}

// The wrong closing order is reported, but the 2D state is still cleared; otherwise the next
// frame's Begin2d would be refused as nested.
TEST_F(RendererTest, End2dAfterEndDrawLogsAndStillLeaves2d) {
    R()->BeginDraw(false);
    R()->Begin2d();
    R()->EndDraw(true);
    EXPECT_TRUE(R()->In2d());
    R()->End2d();
    EXPECT_FALSE(R()->In2d());
    EXPECT_EQ(TakeLog(), Log{"ERROR: Calling End2d after EndDraw or EndRenderTarget!"});
}

// Being inside a frame is not enough to draw: a 2D or 3D block must be open too. Both draw calls
// are dropped with one line each, and the frame still ends normally.
TEST_F(RendererTest, DrawsOutside2dAreRefusedWithTheirLines) {
    TTransformedLitVert verts[4] = {};
    unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    R()->BeginDraw(false);
    R()->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(verts, 4));
    R()->DrawIndexedVertices(TRenderer::kDrawTriangles, TVertexSet(verts, 4), indices, 6);
    R()->EndDraw(true);
    EXPECT_EQ(TakeLog(), (Log{"DrawVertices called when not in Begin2d or Begin3d state",
                              "DrawIndexedVertices called when not in Begin2d or Begin3d state"}));
}

// Four refusals are covered: no texture, a simple texture, a target inside a frame, and a target
// inside a target. None of them logs, so callers learn of it only from the return value.
TEST_F(RendererTest, RenderTargetRulesRefuseSilently) {
    boost::shared_ptr<TTexture> target = MakeFakeTexture(64, 32, TColor32(0), false);
    boost::shared_ptr<TTexture> simple = MakeFakeTexture(64, 32, TColor32(0), false);
    Fake(*simple).simple = true;

    EXPECT_FALSE(R()->BeginRenderTarget(boost::shared_ptr<TTexture>(), TRenderer::kTargetOpaque));
    EXPECT_FALSE(R()->BeginRenderTarget(simple, TRenderer::kTargetOpaque));
    R()->BeginDraw(false);
    EXPECT_FALSE(R()->BeginRenderTarget(target, TRenderer::kTargetOpaque));  // the frame goes on
    EXPECT_TRUE(R()->InDraw());
    R()->EndDraw(true);

    ASSERT_TRUE(R()->BeginRenderTarget(target, TRenderer::kTargetWithAlpha));
    // An open target counts as being in a draw, which is why Begin2d is accepted below without
    // BeginDraw.
    EXPECT_TRUE(R()->InDraw());
    EXPECT_FALSE(R()->BeginRenderTarget(target, TRenderer::kTargetWithAlpha));  // never nested
    EXPECT_TRUE(R()->Begin2d());  // a 2D block opens inside a target
    R()->End2d();
    R()->EndRenderTarget();
    EXPECT_FALSE(R()->InDraw());
    EXPECT_TRUE(TakeLog().empty());
}

// Set replaces the top entry or, on an empty stack, adds the first one. Pop never removes the last
// remaining entry, so once a rectangle has been set, there is always one to return to.
TEST_F(RendererTest, ClipStackTable) {
    EXPECT_EQ(R()->GetClippingRectangle().right, 0u);    // empty stack: (0, 0, 0, 0)
    R()->PopClippingRectangle();                         // nothing to pop
    R()->SetClippingRectangle(TURect(0, 0, 1024, 768));  // empty: appended
    R()->PopClippingRectangle();                         // the bottom entry stays
    EXPECT_EQ(R()->GetClippingRectangle().right, 1024u);
    R()->PushClippingRectangle(TURect(10, 10, 2000, 20));  // pushed as given, not intersected
    EXPECT_EQ(R()->GetClippingRectangle().right, 2000u);
    // Only the pushed entry is replaced, so the pop that follows uncovers the 1024 by 768 one
    // unchanged.
    R()->SetClippingRectangle(TURect(1, 2, 3, 4));  // replaces the last
    EXPECT_EQ(R()->GetClippingRectangle().left, 1u);
    R()->PopClippingRectangle();
    TURect const bottom = R()->GetClippingRectangle();
    EXPECT_EQ(bottom.right, 1024u);
    EXPECT_EQ(bottom.bottom, 768u);
}

// The viewport stack follows the same rule as the clip stack: SetViewport on an empty stack adds
// the bottom entry, a pop leaves it in place, and a push and pop pair returns to it.
TEST_F(RendererTest, ViewportBeforeTheDisplayIsAppendedAndTheBottomEntryStays) {
    TRect v;
    R()->GetDisplayHandler()->SetViewport(1, 2, 30, 40);
    R()->PopViewport();
    R()->GetViewport(&v);
    EXPECT_EQ(v.left, 1);
    EXPECT_EQ(v.bottom, 40);
    R()->PushViewport(TRect(5, 6, 7, 8));
    R()->GetViewport(&v);
    EXPECT_EQ(v.right, 7);
    R()->PopViewport();
    R()->GetViewport(&v);
    EXPECT_EQ(v.right, 30);
}

// The rate comes from a ring of 15 frame times and is first worked out when the ring is full;
// until then it reads exactly zero.
TEST_F(RendererTest, FrameRateStaysZeroUntilTheFifteenthFrame) {
    for (int frame = 1; frame <= 15; ++frame) {
        gNow = static_cast<uint32_t>(frame * 16);
        R()->BeginDraw(false);
        R()->EndDraw(true);
        if (frame < 15) {
            EXPECT_EQ(R()->GetFrameRate(), 0.0f) << frame;
        }
    }
    // Fifteen stamps from 16 to 240 ms span 14 intervals, 224 ms. The rate divides 15 frames, not
    // 14, by that span: 15000 / 224 is about 66.96.
    EXPECT_NEAR(R()->GetFrameRate(), 15000.0f / (14 * 16), 1e-3f);
}

TEST_F(RendererTest, BackEndLogsTheFrameRateAtMostOnceASecondWhenAsked) {
    // Each run restarts the clock at 16 ms, so a second run needs a new renderer, or its times
    // would lie before those already stored.
    auto run = [this](int frames) {
        for (int frame = 1; frame <= frames; ++frame) {
            gNow = static_cast<uint32_t>(frame * 16);
            R()->BeginDraw(false);
            R()->EndDraw(true);
        }
        return TakeLog();
    };
    EXPECT_TRUE(run(150).empty());
    TRenderer::ShutDown();  // the variable is read once by each back end
    setenv("VELMORA_SHOWFPS", "1", 1);
    // The ring wraps every 15 frames (240 ms); a line needs more than a second since the
    // last one: at 1200 ms and 2400 ms.
    EXPECT_EQ(run(150), (Log{"fps: 66.964287", "fps: 66.964287"}));
}

TEST_F(RendererTest, FrameTimeRingNeverDividesByZero) {
    TFrameTimeRing ring;
    // Add returns true only on the call that fills the ring, here the fifteenth. All stamps are
    // equal, so the span is zero and the rate keeps its initial 0.
    for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(ring.Add(1000), i == 14);
    EXPECT_EQ(ring.GetRate(), 0.0f);  // no time passed: no rate
    // The ring starts over after filling, so these 15 stamps replace the earlier ones. Their span
    // is 14 * 10 = 140 ms.
    for (uint32_t i = 0; i < 15; ++i) ring.Add(2000 + i * 10);
    EXPECT_NEAR(ring.GetRate(), 15000.0f / 140.0f, 1e-3f);
    for (uint32_t i = 0; i < 15; ++i) ring.Add(5000);
    EXPECT_NEAR(ring.GetRate(), 15000.0f / 140.0f, 1e-3f);  // the last rate stays
    // The span is taken as an unsigned difference across a timer wrap.
    TFrameTimeRing wrap;
    // The third stamp passes the top of 32 bits and becomes 4; the last is 124. In unsigned
    // arithmetic 124 - 0xFFFFFFF0 is 140, so the rate matches the unwrapped case.
    for (uint32_t i = 0; i < 15; ++i) wrap.Add(0xFFFFFFF0u + i * 10);
    EXPECT_NEAR(wrap.GetRate(), 15000.0f / 140.0f, 1e-3f);
}

TEST_F(RendererTest, EndDrawCallsThePostDrawFunctionFirst) {
    // Static because gPostDrawFunc takes a lambda without captures. It is set to zero separately,
    // since the initialiser runs only once even if the test is repeated.
    static int calls = 0;
    calls = 0;
    gPostDrawFunc = [] { ++calls; };
    R()->BeginDraw(false);
    R()->EndDraw(true);
    EXPECT_EQ(calls, 1);
}

class TRecordingText : public TOverlayText {
public:
    // The overlay creates its text object through the factory, so the test can't reach that
    // object; the shared pointer lets it record into the test's own vector.
    static std::vector<std::string>* sTexts;
    void Draw(str const& text) override { sTexts->push_back(text.c_str()); }
};
std::vector<std::string>* TRecordingText::sTexts = nullptr;

TEST_F(RendererTest, ToggleHudShowsTheOverlayDrawnThroughTheTextHook) {
    std::vector<std::string> texts;
    TRecordingText::sTexts = &texts;
    TStatsOverlay::SetTextFactory([]() -> TOverlayText* { return new TRecordingText(); });
    // The result is false when the call turns the overlay on and true when it turns it off. Two
    // frames are drawn while it is on, and the frame after the second toggle must add no text.
    EXPECT_FALSE(R()->ToggleHUD());
    for (int i = 0; i < 2; ++i) {
        R()->BeginDraw(false);
        R()->EndDraw(true);
    }
    EXPECT_TRUE(R()->ToggleHUD());
    R()->BeginDraw(false);
    R()->EndDraw(true);
    ASSERT_EQ(texts.size(), 2u);
    // rfind with position 0 tests for a prefix, leaving the sprite figure free. The rate is still
    // zero because fewer than 15 frames were drawn.
    EXPECT_EQ(
        texts[0].rfind("Velmora Version " VELMORA_VERSION "<br>0.000000 FPS<tab pos='150'>Sprites: ", 0), 0u);
    EXPECT_TRUE(TakeLog().empty());  // the overlay's 2D block was opened inside the frame
}

TEST_F(RendererTest, OverlayTextShowsTheProgramsVersionAndOnlyTheFiguresItKeeps) {
    TPlatform::SetConfig("current_sprite_count", "12");
    // No texture figures kept: no texture line, and never a memory line the engine cannot fill.
    EXPECT_STREQ(TStatsOverlay::FormatText(59.5f).c_str(),
                 "Velmora Version " VELMORA_VERSION "<br>59.500000 FPS<tab pos='150'>Sprites: 12<br>");
    TPlatform::SetConfig("texture_ram_allocated", "4096");
    // Bytes are shown as whole kilobytes, rounded down: 10239 / 1024 is just under 10 and prints
    // as 9, while 4096 prints as 4.
    TPlatform::SetConfig("max_texture_ram_allocated", "10239");
    EXPECT_STREQ(TStatsOverlay::FormatText(59.5f).c_str(),
                 "Velmora Version " VELMORA_VERSION
                 "<br>59.500000 FPS<tab pos='150'>Sprites: 12<br>TexMem: "
                 "4kB<tab pos='150'>MaxTexMem: 9kB<br>");
    TPlatform::SetConfig("texture_ram_allocated", "");
    TPlatform::SetConfig("max_texture_ram_allocated", "");
}

TEST_F(RendererTest, OptionsTable) {
    struct Case {
        char const* name;
        char const* value;
        char const* reported;
    };
    EXPECT_STREQ(R()->GetOption("texture_rectangle").c_str(), "0");  // square textures only at first
    EXPECT_TRUE(R()->GetTextureSquareFlag());
    // The accepted spelling differs by option: avoid_fillrect_if_16bit is turned on by "true" and
    // not by "1", mac_use_hw_cursors the other way round. The last five names can be set without
    // harm but report an empty value.
    Case const cases[] = {
        {"texture_rectangle", "1", "1"},
        {"texture_rectangle", "0", "0"},
        {"avoid_fillrect_if_16bit", "true", "true"},
        {"avoid_fillrect_if_16bit", "1", "false"},
        {"mac_use_hw_cursors", "1", "1"},
        {"mac_use_hw_cursors", "true", "0"},
        {"x", "12", ""},
        {"y", "3", ""},
        {"fps", "1", ""},
        {"new_subtractive", "1", ""},
        {"16bitmode", "1", ""},
    };
    for (Case const& c : cases) {
        R()->SetOption(c.name, c.value);
        EXPECT_STREQ(R()->GetOption(c.name).c_str(), c.reported) << c.name << "=" << c.value;
    }
    // The square flag is the inverse of this option: allowing rectangles clears it.
    R()->SetOption("texture_rectangle", "1");
    EXPECT_FALSE(R()->GetTextureSquareFlag());
}

// A capture texture is accepted only when a host reports a screen window and the sizes match. A
// refused texture leaves the current one alone, while an empty pointer clears it.
TEST_F(RendererTest, CaptureTextureRules) {
    boost::shared_ptr<TTexture> screen = MakeFakeTexture(1024, 768, TColor32(0), false);
    boost::shared_ptr<TTexture> small = MakeFakeTexture(64, 64, TColor32(0), false);
    R()->SetCaptureTexture(screen);  // no screen window yet: refused with a line
    EXPECT_FALSE(R()->GetCaptureTexture());
    EXPECT_EQ(TakeLog(), Log{"SetCaptureTexture: no screen window to capture, texture ignored"});

    TScreenHost host;
    R()->SetDisplayHost(&host);
    R()->SetCaptureTexture(screen);
    EXPECT_EQ(R()->GetCaptureTexture(), screen);
    R()->SetCaptureTexture(small);  // another size: ignored, the previous one stays
    EXPECT_EQ(R()->GetCaptureTexture(), screen);
    R()->SetCaptureTexture(boost::shared_ptr<TTexture>());
    EXPECT_FALSE(R()->GetCaptureTexture());
    // The host is a local variable, so the renderer must let go of its address before the test
    // returns.
    R()->SetDisplayHost(nullptr);
}

}  // namespace

namespace {

TEST(PresentArea, FitKeepsTheDisplaysShapeCentred) {
    struct Case {
        int dw, dh;
        int x, y, w, h;
    };
    // The 1024 by 768 picture has a 4:3 shape. For 1920 by 1080 the height limits it: the width is
    // 1080 * 4 / 3 = 1440, leaving 480, or 240 a side. For 1024 by 1024 the width limits it: the
    // height is 768, leaving 128 above and below.
    Case const cases[] = {
        {1024, 768, 0, 0, 1024, 768},      // the same size
        {1920, 1080, 240, 0, 1440, 1080},  // bars left and right
        {1024, 1024, 0, 128, 1024, 768},   // bars above and below
        {2560, 1600, 213, 0, 2133, 1600},  // rounded, not truncated
    };
    for (Case const& c : cases) {
        TPresentArea const a = TPresentArea::Fit(1024, 768, c.dw, c.dh);
        EXPECT_EQ(a.drawableWidth, c.dw);
        EXPECT_EQ(a.drawableHeight, c.dh);
        EXPECT_EQ(a.x, c.x) << c.dw << "x" << c.dh;
        EXPECT_EQ(a.y, c.y) << c.dw << "x" << c.dh;
        EXPECT_EQ(a.width, c.w) << c.dw << "x" << c.dh;
        EXPECT_EQ(a.height, c.h) << c.dw << "x" << c.dh;
    }
}

}  // namespace
