// Zoom windows: the open and close animation about the appear point (updates given their
// seconds, no clock read), the close button, presses outside the frame, misses that end in a
// punishment, reversing a close, and the global state posted by SetActive.
#include "scene/zoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"
#include "scene/clickzone.h"
#include "ui/puzzle_button.h"

namespace {

using TLines = std::vector<std::string>;

float const kFrame = 1.0f / 60.0f;

// A zoom window "drawer" at (300, 200) with a 200 x 100 background, its close button
// answering over 40 x 40 pixels, and one zone "lid" at (10, 10)-(50, 50) of its frame.
struct TZoomFixture {
    TZoomFixture() : zoom("drawer", TTexture::Create(200, 100, true), TVec2(300, 200)) {
        cursor = OverlayCursor::Create(TPoint(1, 1));
        zoom.GetCloseButton()->SetRect(TRect(0, 0, 40, 40));
        zoom.AddClickZone(
            new TClickZone(true, "lid", "rect", boost::shared_ptr<TSprite>(), TRect(10, 10, 50, 50)));
        sink.Collect();
    }
    ~TZoomFixture() { OverlayCursor::ShutDown(); }

    void Updates(int n) {
        for (int i = 0; i < n; ++i) zoom.Update(kFrame);
    }
    // The close button's corner in room points: the button's place in the border, the border's
    // in the frame, the frame's in the room.
    TPoint CloseButton() const { return TPoint(300 + 638 - 34 + 5, 200 + 14 - 29 + 5); }

    TPostSink sink;
    OverlayCursor* cursor = nullptr;
    TZoom zoom;
};

void RunZoomTest(std::function<void(TZoomFixture&)> const& body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TZoomFixture fixture;
        body(fixture);
    });
}

}  // namespace

TEST(Zoom, OpensInThirtyFramesAfterAnEmptyFirstFrame) {
    RunZoomTest([](TZoomFixture& f) {
        EXPECT_EQ(400.0f, f.zoom.GetAppearPoint().x);  // no appear point given
        EXPECT_EQ(300.0f, f.zoom.GetAppearPoint().y);
        f.zoom.SetActive(true);
        EXPECT_EQ(TLines{"Action/Chapter/SetGlobalState(zoom.drawer,open,)"}, f.sink.Collect());
        EXPECT_TRUE(f.zoom.IsOpen());
        EXPECT_TRUE(f.zoom.IsStartOpening());
        // The first frame draws nothing and leaves the top sprite alone.
        f.zoom.GetTopSprite()->mDrawSpec.mMatrix[2].x = 12345.0f;
        f.zoom.Draw();
        EXPECT_EQ(12345.0f, f.zoom.GetTopSprite()->mDrawSpec.mMatrix[2].x);

        f.zoom.Update(kFrame);
        EXPECT_TRUE(f.zoom.IsOpening());
        f.zoom.Draw();
        // Grown out of (400, 300) by one step.
        float const s = f.zoom.GetScale();
        EXPECT_NEAR(2.0f / 60.0f, s, 1e-6f);
        TMat3 const& m = f.zoom.GetTopSprite()->mDrawSpec.mMatrix;
        EXPECT_FLOAT_EQ(s, m[0].x);
        EXPECT_FLOAT_EQ(400.0f - 400.0f * s, m[2].x);
        EXPECT_FLOAT_EQ(300.0f - 300.0f * s, m[2].y);

        f.Updates(28);
        EXPECT_TRUE(f.zoom.IsOpening());
        f.Updates(1);  // the thirtieth
        EXPECT_FALSE(f.zoom.IsOpening());
        EXPECT_EQ(1.0f, f.zoom.GetScale());
        EXPECT_EQ(1.0f, m[0].x);
        EXPECT_EQ(0.0f, m[2].x);
        EXPECT_EQ(TLines{}, f.sink.Collect());
    });
}

TEST(Zoom, CloseButtonClosesOnceThenPressesFallThrough) {
    RunZoomTest([](TZoomFixture& f) {
        f.zoom.SetActive(true);
        f.Updates(30);
        f.sink.Collect();
        EXPECT_TRUE(f.zoom.OnMouseDown(f.CloseButton()));
        EXPECT_TRUE(f.zoom.IsClosing());
        f.zoom.OnMouseUp(f.CloseButton());
        // While closing the button no longer closes: the press goes on to the zones and the
        // miss count (the button lies outside the frame, so nothing takes it).
        int const misses = f.cursor->mMissCount;
        EXPECT_FALSE(f.zoom.OnMouseDown(f.CloseButton()));
        EXPECT_EQ(misses, f.cursor->mMissCount);
        EXPECT_TRUE(f.zoom.IsClosing());

        f.Updates(30);
        EXPECT_TRUE(f.zoom.IsClosed());
        EXPECT_TRUE(f.zoom.IsOpen());
        f.Updates(1);  // the next update hides it and says so
        EXPECT_FALSE(f.zoom.IsOpen());
        EXPECT_EQ(TLines{"Action/Chapter/SetGlobalState(zoom.drawer,close,)"}, f.sink.Collect());
    });
}

TEST(Zoom, PressesInsideOutsideAndOnZones) {
    RunZoomTest([](TZoomFixture& f) {
        f.zoom.SetActive(true);
        f.Updates(30);
        f.sink.Collect();
        EXPECT_FALSE(f.zoom.OnMouseDown(TPoint(100, 100)));  // outside the frame
        EXPECT_EQ(0, f.cursor->mMissCount);
        EXPECT_TRUE(f.zoom.OnMouseDown(TPoint(320, 220)));  // the zone, in the window's frame
        EXPECT_EQ(TLines{"MouseEvent/Scene/MouseClick(lid,ClickedFromZoom,)"}, f.sink.Collect());
        EXPECT_FALSE(f.zoom.OnMouseUp(TPoint(320, 220)));  // empty hand: nothing more

        // With an item in hand the press uses it, and so does the release while it is held.
        f.cursor->PickUpItem("key", boost::shared_ptr<TSprite>());
        f.sink.Collect();
        EXPECT_TRUE(f.zoom.OnMouseDown(TPoint(320, 220)));
        EXPECT_TRUE(f.zoom.OnMouseUp(TPoint(320, 220)));
        EXPECT_EQ(TLines(2, "MouseEvent/Scene/UseObject(lid,key,ClickedFromZoom)"), f.sink.Collect());

        // Moves over the window are the window's, even off its zones.
        EXPECT_TRUE(f.zoom.OnMouseMove(TPoint(450, 280)));
        EXPECT_FALSE(f.zoom.OnMouseMove(TPoint(100, 100)));
    });
}

TEST(Zoom, NinthMissStartsOnePunishment) {
    RunZoomTest([](TZoomFixture& f) {
        f.zoom.SetActive(true);
        f.Updates(30);
        ASSERT_EQ(8, f.cursor->mMissLimit);
        for (int i = 1; i <= 8; ++i) {
            EXPECT_TRUE(f.zoom.OnMouseDown(TPoint(450, 280)));
            EXPECT_EQ(i, f.cursor->mMissCount);
        }
        EXPECT_EQ(0.0f, f.cursor->GetPunishTime());
        EXPECT_TRUE(f.zoom.OnMouseDown(TPoint(450, 280)));
        EXPECT_EQ(0, f.cursor->mMissCount);
        EXPECT_EQ(4.0f, f.cursor->GetPunishTime());
        // While the punishment runs, misses are not counted.
        EXPECT_TRUE(f.zoom.OnMouseDown(TPoint(450, 280)));
        EXPECT_EQ(0, f.cursor->mMissCount);
    });
}

TEST(Zoom, ShowWhileClosingReversesAndSetActiveFalseAlwaysPosts) {
    RunZoomTest([](TZoomFixture& f) {
        f.zoom.SetActive(true);
        f.Updates(30);
        f.zoom.ZoomForceClose();
        f.Updates(6);
        float const partial = f.zoom.GetScale();
        EXPECT_NEAR(0.8f, partial, 1e-5f);
        f.zoom.ZoomShow(false);  // already closing: opens again
        EXPECT_TRUE(f.zoom.IsStartOpening());
        f.Updates(1);
        EXPECT_TRUE(f.zoom.IsOpening());
        EXPECT_GT(f.zoom.GetScale(), partial);
        f.zoom.ZoomShow(false);
        EXPECT_TRUE(f.zoom.IsClosing());
        f.zoom.ZoomShow(true);
        EXPECT_TRUE(f.zoom.IsStartOpening());
        f.sink.Collect();

        f.zoom.SetActive(false);
        f.zoom.SetActive(false);  // hidden already: still says so
        EXPECT_EQ(TLines(2, "Action/Chapter/SetGlobalState(zoom.drawer,close,)"), f.sink.Collect());

        // A click on the window's room zone opens it once.
        EXPECT_FALSE(f.zoom.OnMouseClick());
        EXPECT_FALSE(f.zoom.OnUseObject("key"));
        EXPECT_EQ(TLines{"Action/Chapter/SetGlobalState(zoom.drawer,open,)"}, f.sink.Collect());
    });
}
