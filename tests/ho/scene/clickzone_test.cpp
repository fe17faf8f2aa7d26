// Click zones: the half-open rectangle, the alpha threshold of 10 on a picture's pixels, the
// press that posts "MouseClick" or "UseObject" (the flag in different places), the untested
// Click, hover through the cursor overlay, the offset of CheckPoint, GetPos and the order of a
// room's zones.
#include "scene/clickzone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/image/imagefixtures.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"

namespace {

using TLines = std::vector<std::string>;

boost::shared_ptr<TSprite> const kNoSprite;

class ClickZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink = std::make_unique<TPostSink>();
        cursor = OverlayCursor::Create(TPoint(1, 1));
    }
    void TearDown() override {
        OverlayCursor::ShutDown();
        sink.reset();
    }

    std::unique_ptr<TPostSink> sink;
    OverlayCursor* cursor = nullptr;
};

}  // namespace

TEST_F(ClickZoneTest, RectangleIsHalfOpen) {
    TClickZone zone(true, "box", "rect", kNoSprite, TRect(10, 10, 20, 20));
    EXPECT_FALSE(zone.IsAlphaHit());
    struct {
        int x, y;
        bool hit;
    } const cases[] = {{10, 10, true},  {19, 19, true}, {20, 15, false},
                       {15, 20, false}, {9, 15, false}, {15, 9, false}};
    for (auto const& c : cases) {
        EXPECT_EQ(c.hit, zone.HitTest(TPoint(c.x, c.y))) << c.x << "," << c.y;
        EXPECT_EQ(c.hit, zone.OnMouseDown(TPoint(c.x, c.y), false)) << c.x << "," << c.y;
    }
    EXPECT_EQ(TLines(2, "MouseEvent/Scene/MouseClick(box,,)"), sink->Collect());
}

TEST_F(ClickZoneTest, PressPostsClickOrUseWithTheFlagInItsPlace) {
    TClickZone zone(true, "door", "rect", kNoSprite, TRect(0, 0, 50, 50));
    struct {
        bool item;
        bool fromZoom;
        char const* posted;
    } const cases[] = {
        {false, false, "MouseEvent/Scene/MouseClick(door,,)"},
        {false, true, "MouseEvent/Scene/MouseClick(door,ClickedFromZoom,)"},
        {true, false, "MouseEvent/Scene/UseObject(door,key,)"},
        {true, true, "MouseEvent/Scene/UseObject(door,key,ClickedFromZoom)"},
    };
    for (auto const& c : cases) {
        if (c.item)
            cursor->PickUpItem("key", kNoSprite);
        else
            cursor->ClearHand();
        EXPECT_TRUE(zone.OnMouseDown(TPoint(5, 5), c.fromZoom));
        EXPECT_EQ(TLines{c.posted}, sink->Collect()) << c.item << c.fromZoom;
    }
}

TEST_F(ClickZoneTest, InactiveZoneTakesNoPressButClickStillPosts) {
    TClickZone zone(false, "chest", "rect", kNoSprite, TRect(0, 0, 50, 50));
    cursor->PickUpItem("key", kNoSprite);
    EXPECT_FALSE(zone.OnMouseDown(TPoint(5, 5), false));
    EXPECT_FALSE(zone.CheckPoint(TPoint(5, 5), false));
    EXPECT_TRUE(sink->Collect().empty());
    // Click posts the click whatever the zone's state and the hand.
    zone.Click(false);
    zone.Click(true);
    EXPECT_EQ((TLines{"MouseEvent/Scene/MouseClick(chest,,)",
                      "MouseEvent/Scene/MouseClick(chest,ClickedFromZoom,)"}),
              sink->Collect());
}

TEST_F(ClickZoneTest, OnlyActiveCursorChangersAreHovered) {
    TClickZone plain(true, "plain", "rect", kNoSprite, TRect(0, 0, 50, 50));
    TClickZone off(false, "off", "rect", kNoSprite, TRect(0, 0, 50, 50));
    off.SetCursorChanger(true);
    EXPECT_FALSE(plain.OnMouseMove(TPoint(5, 5), false));
    EXPECT_FALSE(off.OnMouseMove(TPoint(5, 5), false));
    EXPECT_FALSE(plain.IsHovered());
    EXPECT_FALSE(off.IsHovered());
    EXPECT_EQ(nullptr, cursor->GetHoveringZone());

    TClickZone door(true, "door", "rect", kNoSprite, TRect(0, 0, 50, 50));
    door.SetCursorChanger(true);
    door.SetCursorName("cur_magnify");  // applied at once (plain kinds wait)
    EXPECT_FALSE(door.OnMouseMove(TPoint(60, 5), false));
    EXPECT_TRUE(door.OnMouseMove(TPoint(5, 5), false));
    EXPECT_TRUE(door.IsHovered());
    EXPECT_EQ(&door, cursor->GetHoveringZone());
    EXPECT_EQ(OverlayCursor::kCursorMagnify, cursor->GetCursorType());
    // Still under the pointer: still hovered, still true.
    EXPECT_TRUE(door.OnMouseMove(TPoint(6, 6), false));
    EXPECT_TRUE(sink->Collect().empty());  // hovering posts nothing

    // A zone deleted while hovered leaves the cursor first.
    auto box = std::make_unique<TClickZone>(true, "box", "rect", kNoSprite, TRect(0, 0, 50, 50));
    box->SetCursorChanger(true);
    EXPECT_TRUE(box->OnMouseMove(TPoint(5, 5), false));
    EXPECT_FALSE(door.IsHovered());
    EXPECT_EQ(box.get(), cursor->GetHoveringZone());
    box.reset();
    EXPECT_EQ(nullptr, cursor->GetHoveringZone());
    // The cursor let the door go: the next move takes it again.
    EXPECT_TRUE(door.OnMouseMove(TPoint(5, 5), false));
    EXPECT_TRUE(door.IsHovered());
    // An overlay that goes lets its zone go too.
    OverlayCursor::ShutDown();
    EXPECT_FALSE(door.IsHovered());
    cursor = OverlayCursor::Create(TPoint(1, 1));
    EXPECT_TRUE(door.OnMouseMove(TPoint(5, 5), false));
    EXPECT_EQ(&door, cursor->GetHoveringZone());
}

TEST_F(ClickZoneTest, CheckPointMovesThePointByTheTruncatedOffset) {
    TClickZone zone(true, "lens", "rect", kNoSprite, TRect(10, 10, 20, 20));
    zone.SetOffset(TVec2(100.9f, -0.5f));
    // (110, 10) - (100, 0) = (10, 10): inside; the press takes points as they come.
    EXPECT_TRUE(zone.CheckPoint(TPoint(110, 10), false));
    EXPECT_FALSE(zone.CheckPoint(TPoint(10, 10), false));
    EXPECT_FALSE(zone.CheckPoint(TPoint(120, 10), false));
    EXPECT_FALSE(zone.OnMouseDown(TPoint(110, 10), false));
    EXPECT_TRUE(zone.OnMouseDown(TPoint(10, 10), false));
}

TEST_F(ClickZoneTest, RectanglePositionAndCentreTruncate) {
    TClickZone zone(true, "r", "rect", kNoSprite, TRect(-5, 3, 10, 8));
    TVec2 const corner = zone.GetPos(false);
    EXPECT_EQ(-5.0f, corner.x);
    EXPECT_EQ(3.0f, corner.y);
    // -5 + 15 / 2 = 2, 3 + 5 / 2 = 5.
    TVec2 const middle = zone.GetPos(true);
    EXPECT_EQ(2.0f, middle.x);
    EXPECT_EQ(5.0f, middle.y);
    // An alpha zone without a sprite sits at the origin and is never hit.
    TClickZone bare(true, "bare", "alpha", kNoSprite, TRect(0, 0, 100, 100));
    EXPECT_EQ(0.0f, bare.GetPos(true).x);
    EXPECT_EQ(0.0f, bare.GetPos(true).y);
    EXPECT_FALSE(bare.OnMouseDown(TPoint(1, 1), false));
    bare.SetVisible(false);  // nothing to hide
}

// A rectangle or a frame as wide as an int goes: its centre and its hit test cannot overflow.
TEST_F(ClickZoneTest, AbsurdRectanglesAndOffsetsCannotOverflow) {
    TClickZone whole(true, "all", "rect", kNoSprite, TRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_EQ(-1.0f, whole.GetPos(true).x);  // INT32_MIN + (2^32 - 1) / 2
    EXPECT_EQ(-1.0f, whole.GetPos(true).y);
    EXPECT_TRUE(whole.CheckPoint(TPoint(INT32_MAX - 1, INT32_MIN), false));
    // Offsets beyond an int are taken at its ends (NaN as 0); a point moved past an int misses.
    struct TCase {
        TVec2 offset;
        bool lowLeft, highRight;  // CheckPoint at (INT32_MIN, INT32_MAX) and (INT32_MAX - 1, INT32_MIN)
    } const cases[] = {
        {TVec2(3e9f, -3e9f), false, true},
        {TVec2(-3e9f, 3e9f), true, false},
        {TVec2(std::nanf(""), 1e38f), true, false},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.offset.x);
        whole.SetOffset(c.offset);
        EXPECT_EQ(c.lowLeft, whole.CheckPoint(TPoint(INT32_MIN, INT32_MAX), false));
        EXPECT_EQ(c.highRight, whole.CheckPoint(TPoint(INT32_MAX - 1, INT32_MIN), false));
    }
}

TEST_F(ClickZoneTest, SortPutsActiveThenAlphaByLayerThenRectangles) {
    TClickZone a(true, "A", "rect", kNoSprite, TRect(0, 0, 1, 1));
    TClickZone b(false, "B", "alpha", TSprite::Create(5), TRect());
    TClickZone c(true, "C", "alpha", TSprite::Create(2), TRect());
    TClickZone d(true, "D", "alpha", TSprite::Create(7), TRect());
    std::list<TClickZone*> zones{&a, &b, &c, &d};
    zones.sort(compare_clickzoneptr);
    std::string order;
    for (TClickZone* zone : zones) order += zone->GetName().c_str();
    EXPECT_EQ("DCAB", order);

    // Rectangles keep their reading order; a sprite-less alpha zone ties with every alpha zone.
    TClickZone r1(true, "1", "rect", kNoSprite, TRect());
    TClickZone r2(true, "2", "rect", kNoSprite, TRect());
    TClickZone bare(true, "x", "alpha", kNoSprite, TRect());
    TClickZone high(true, "h", "alpha", TSprite::Create(9), TRect());
    std::list<TClickZone*> mixed{&r2, &bare, &r1, &high};
    mixed.sort(compare_clickzoneptr);
    order.clear();
    for (TClickZone* zone : mixed) order += zone->GetName().c_str();
    EXPECT_EQ("xh21", order);
}

// The alpha test on a picture loaded from a file, as the engine draws it.
TEST(ClickZonePictureTest, AlphaNineMissesAndTenHits) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        imagefixtures::TScratchFolder folder;
        // A 4x4 picture: alpha 9 in the left half, 10 in the right half, the corner 0.
        std::vector<uint32_t> pixels(16);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) pixels[y * 4 + x] = (uint32_t(x < 2 ? 9 : 10) << 24) | 0x336699u;
        pixels[3] = 0x00336699u;
        ASSERT_TRUE(imagefixtures::WritePng(folder.Path("alpha.png"), 4, 4, pixels));
        boost::shared_ptr<TTexture> texture = TTexture::Get(folder.Name("alpha.png").c_str());
        ASSERT_TRUE(texture);
        // Placed by its top-left corner, as rooms place their pictures.
        boost::shared_ptr<TSprite> sprite = TSprite::Create(3, texture);
        sprite->mDrawSpec.mMatrix[2].x = 100.0f;
        sprite->mDrawSpec.mMatrix[2].y = 200.0f;
        sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;

        // Pixels the texture keeps in memory answer the hit tests: nothing is drawn and read
        // back (the pick texture, made by the first test that draws, stays unmade).
        bool const hadPickTarget = static_cast<bool>(gPickTarget);
        TPostSink sink;
        TClickZone zone(true, "coin", "alpha", sprite, TRect());
        EXPECT_TRUE(zone.IsAlphaHit());
        EXPECT_FALSE(zone.OnMouseDown(TPoint(100, 200), false));  // alpha 9
        EXPECT_FALSE(zone.OnMouseDown(TPoint(101, 203), false));
        EXPECT_TRUE(zone.OnMouseDown(TPoint(102, 201), false));  // alpha 10
        EXPECT_TRUE(zone.OnMouseDown(TPoint(103, 202), false));
        EXPECT_FALSE(zone.OnMouseDown(TPoint(103, 200), false));  // alpha 0
        EXPECT_FALSE(zone.OnMouseDown(TPoint(104, 201), false));  // beside the picture
        EXPECT_EQ(TLines(2, "MouseEvent/Scene/MouseClick(coin,,)"), sink.Collect());
        if (!hadPickTarget) {
            EXPECT_FALSE(gPickTarget);
        }
        // CheckPoint moves the point into the zone's frame first.
        zone.SetOffset(TVec2(10.0f, 20.0f));
        EXPECT_TRUE(zone.CheckPoint(TPoint(112, 221), false));
        EXPECT_FALSE(zone.CheckPoint(TPoint(102, 201), false));

        // A hidden picture takes no clicks.
        zone.SetVisible(false);
        EXPECT_FALSE(sprite->mVisible);
        EXPECT_FALSE(zone.OnMouseDown(TPoint(102, 201), false));
        zone.SetVisible(true);

        // The position is the sprite's; the centre adds half the texture, halved as whole pixels.
        EXPECT_EQ(100.0f, zone.GetPos(false).x);
        EXPECT_EQ(200.0f, zone.GetPos(false).y);
        EXPECT_EQ(102.0f, zone.GetPos(true).x);
        EXPECT_EQ(202.0f, zone.GetPos(true).y);
        boost::shared_ptr<TTexture> odd = TTexture::Create(101, 7, true);
        ASSERT_TRUE(odd);
        sprite->SetTexture(odd);
        EXPECT_EQ(150.0f, zone.GetPos(true).x);
        EXPECT_EQ(203.0f, zone.GetPos(true).y);
        // A sprite without a texture gives its position alone.
        sprite->SetTexture(boost::shared_ptr<TTexture>());
        EXPECT_EQ(100.0f, zone.GetPos(true).x);
    });
}
