// The puzzle windows' zoom on a bare root sprite and backdrop: the scale over the ticks, where
// the root stands between and at the ends, the backdrop's darkness, and the steps the owners
// take it through.
#include "puzzles/frame/puzzlezoom.h"

#include <gtest/gtest.h>

#include "core/sprite/sprite.h"
#include "core/widgets/image.h"

namespace {

// The zoom works on the fixture's own root and backdrop, so each test can compare what the zoom
// reports with what it has actually written to them. Members are built in declaration order and
// destroyed in reverse: root must stand before zoom, which takes it in its initialiser, and the
// backdrop outlives the zoom that was given its address.
struct TZoomFixture {
    boost::shared_ptr<TSprite> root = TSprite::Create(0);
    TImage backdrop{true};
    TPuzzleZoom zoom{root, TVec2(34.0f, 29.0f), TVec2(11.0f, 120.0f)};

    TZoomFixture() { zoom.SetBackdrop(&backdrop); }
    // Read from the root's matrix, not from the zoom, so it can lag behind GetScale() until the
    // root is placed.
    float Scale() const { return root->mDrawSpec.mMatrix[0].x; }
    TVec2 Where() const { return TVec2(root->mDrawSpec.mMatrix[2].x, root->mDrawSpec.mMatrix[2].y); }
};

}  // namespace

TEST(PuzzleZoomTest, OpensFromItsAnchorInHalfASecond) {
    TZoomFixture f;
    EXPECT_TRUE(f.zoom.IsPending());
    EXPECT_FALSE(f.zoom.StepOut(0.1f)) << "nothing to shrink before it opened";
    EXPECT_TRUE(f.zoom.IsPending());

    // The scale grows by 2 per second: 0.125 s gives 0.25.
    EXPECT_TRUE(f.zoom.StepIn(0.125f));
    EXPECT_TRUE(f.zoom.IsOpening());
    EXPECT_FLOAT_EQ(0.25f, f.zoom.GetScale());
    f.zoom.Place();
    EXPECT_FLOAT_EQ(0.25f, f.Scale());
    // The anchor, (45, 149) on the screen, stays where it is while the root grows.
    EXPECT_FLOAT_EQ(34.0f + 11.0f * 0.75f, f.Where().x);
    // The offset is the anchor times (1 - scale): 34 + 11 * 0.75 = 42.25 and 29 + 120 * 0.75 =
    // 119.
    EXPECT_FLOAT_EQ(29.0f + 120.0f * 0.75f, f.Where().y);
    EXPECT_FLOAT_EQ(0.7f * 0.25f, f.backdrop.GetAlpha());

    // 0.25 + 2 * 0.5 would be 1.25. No Place() follows, so the step that ends the opening must
    // itself put root and backdrop in their final state.
    EXPECT_TRUE(f.zoom.StepIn(0.5f)) << "the tick that ends the opening is spent on it";
    EXPECT_TRUE(f.zoom.IsOpen());
    EXPECT_EQ(1.0f, f.zoom.GetScale()) << "clamped";
    EXPECT_EQ(1.0f, f.Scale());
    EXPECT_EQ(34.0f, f.Where().x);
    EXPECT_EQ(29.0f, f.Where().y);
    EXPECT_FLOAT_EQ(0.7f, f.backdrop.GetAlpha());

    // A marker position: if Place() or a step still wrote to the root once open, 99 would be
    // overwritten.
    f.root->mDrawSpec.mMatrix[2].x = 99.0f;
    f.zoom.Place();
    EXPECT_FALSE(f.zoom.StepIn(0.1f));
    EXPECT_FALSE(f.zoom.StepOut(0.1f));
    EXPECT_EQ(99.0f, f.Where().x) << "an open zoom leaves the root to its puzzle";
}

TEST(PuzzleZoomTest, ClosesFromAnyStepAndShrinksAway) {
    for (float opened : {0.0f, 0.2f, 1.0f}) {
        SCOPED_TRACE(opened);
        TZoomFixture f;
        // With 0 the step is left out, so closing starts from a zoom still pending.
        if (opened > 0.0f) f.zoom.StepIn(opened);
        float const scale = f.zoom.GetScale();
        f.zoom.StartClosing();
        EXPECT_TRUE(f.zoom.IsClosing());
        EXPECT_FALSE(f.zoom.StepIn(0.1f)) << "closing does not open again";
        EXPECT_TRUE(f.zoom.StepOut(0.05f));
        // 0.2 s of opening gives 0.4, and 0.05 s of closing leaves 0.3. From scale 0 the first
        // step already ends the closing, so there is nothing to measure.
        if (scale > 0.1f) {
            EXPECT_FLOAT_EQ(scale - 0.1f, f.zoom.GetScale()) << "it shrinks from where it got to";
            EXPECT_TRUE(f.zoom.IsClosing());
        }
        while (f.zoom.IsClosing()) ASSERT_TRUE(f.zoom.StepOut(0.1f));
        EXPECT_TRUE(f.zoom.IsClosed());
        EXPECT_EQ(0.0f, f.zoom.GetScale());
        // Again without Place(): the last closing step writes the zero scale and alpha itself.
        EXPECT_EQ(0.0f, f.Scale());
        EXPECT_EQ(0.0f, f.backdrop.GetAlpha());
        EXPECT_FALSE(f.zoom.StepOut(0.1f));
        EXPECT_TRUE(f.zoom.IsClosed()) << "closed waits for its puzzle";
    }
}

TEST(PuzzleZoomTest, HaltAndFinishSkipTheRemainingSteps) {
    TZoomFixture f;
    f.zoom.StepIn(0.1f);
    f.zoom.Place();
    f.zoom.Halt();
    EXPECT_TRUE(f.zoom.IsOpen());
    EXPECT_FLOAT_EQ(0.2f, f.zoom.GetScale()) << "a halt keeps the scale it got to";
    f.zoom.StepIn(0.1f);
    EXPECT_FLOAT_EQ(0.2f, f.zoom.GetScale());

    f.zoom.Finish();
    // The zoom's own scale drops to 0 at once, while the root keeps the 0.2 of the last Place().
    EXPECT_TRUE(f.zoom.IsClosed());
    EXPECT_EQ(0.0f, f.zoom.GetScale());
    EXPECT_FLOAT_EQ(0.2f, f.Scale()) << "a finish leaves root and backdrop to the puzzle";
    EXPECT_FLOAT_EQ(0.7f * 0.2f, f.backdrop.GetAlpha());
}

TEST(PuzzleZoomTest, RunsWithoutBackdropOrRoot) {
    TPuzzleZoom bare(boost::shared_ptr<TSprite>(), TVec2(0, 0), TVec2(287.0f, 669.0f));
    bare.StepIn(0.3f);
    bare.Place();
    bare.StepIn(0.3f);
    bare.StartClosing();
    // The scale goes from 1 to 0.4 to 0, and the loop ends because a closed zoom's StepOut returns
    // false.
    while (bare.StepOut(0.3f)) {
    }
    EXPECT_TRUE(bare.IsClosed());
}

TEST(PuzzleZoomTest, ARootThatFadesTakesTheScaleAsItsAlpha) {
    TZoomFixture f;
    f.zoom.SetFadesRoot(true);
    f.zoom.StepIn(0.125f);
    f.zoom.Place();
    EXPECT_FLOAT_EQ(0.25f, f.root->mDrawSpec.mAlpha);
    f.zoom.StepIn(0.5f);
    EXPECT_EQ(1.0f, f.root->mDrawSpec.mAlpha) << "fully shown once open";
    f.zoom.StartClosing();
    // Half of the closing: 1 - 2 * 0.25 = 0.5.
    f.zoom.StepOut(0.25f);
    f.zoom.Place();
    EXPECT_FLOAT_EQ(0.5f, f.root->mDrawSpec.mAlpha);
    f.zoom.StepOut(0.5f);
    EXPECT_EQ(0.0f, f.root->mDrawSpec.mAlpha) << "gone once closed";

    TZoomFixture plain;
    // 0.6 differs from the scale of 0.25, so a zoom that wrote the alpha unasked would show.
    plain.root->mDrawSpec.mAlpha = 0.6f;
    plain.zoom.StepIn(0.125f);
    plain.zoom.Place();
    EXPECT_EQ(0.6f, plain.root->mDrawSpec.mAlpha) << "without the flag the alpha is the puzzle's";
}
