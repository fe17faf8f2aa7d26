// The sprite button's states, as its owners see them: the mouse results, the calls of Execute
// and the picture shown. The state table needs no pictures (an explicit 64 x 32 rectangle at
// (100, 50) stands for a picture of that size); the pixel hit tests and the size taken from a
// picture run under the headless context.
#include "ui/mybutton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/math/color32.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/support/gamedriver.h"

namespace {

// Stands in for an owner's button: TMyButton calls the virtual Execute when a click counts, and
// the override only adds one. The tests send mouse points straight to the handlers and then
// compare three things: the handler's result, the picture left visible by Draw, and this count.
class TCountingButton : public TMyButton {
public:
    void Execute() override { ++executes; }
    int executes = 0;
};

// The picture a holder shows after Draw: the one visible sprite, -1 for none or several.
int ShownPicture(TMyButton& button) {
    // The visible flags are read after a Draw, so a caller gets the picture for the button's
    // present state and need not draw first.
    button.Draw();
    int shown = -1;
    for (int i = 0; i < TMyButton::kPictureCount; ++i) {
        if (!button.mSprites[i]->mVisible) continue;
        // A second visible sprite gives -1, which no step expects, so two pictures shown at once
        // fail like none at all.
        if (shown != -1) return -1;
        shown = i;
    }
    return shown;
}

struct Step {
    char op;  // 'd' down, 'u' up, 'm' move
    int x, y;
    int result;
    // The index of the one visible sprite after the event: in the table 0 is the button at rest, 1
    // pressed, 2 hovered and 3 disabled.
    int picture;
};

struct Case {
    char const* name;
    // Passed to SetType: 0 executes on a release after a press, 1 flips on each press. The radio
    // type, 2, has its own test because it needs a group.
    int type;
    bool enabled;
    bool withRect;
    std::vector<Step> steps;
    // The total over the whole case, compared once after the last step.
    int executes;
};

TEST(MyButtonTest, MouseResultsPicturesAndExecutes) {
    // With the rectangle at (100, 50) and 64 x 32 in size, the button covers x 100 to 163 and y 50
    // to 81, so 164 and 82 are the first misses. A release over the button shows picture 0, not
    // the hover picture, which needs another move. A release off the button drops the press:
    // moving back then shows 2, where a drag still held shows 1.
    std::vector<Case> const cases = {
        {"the rectangle is half-open",
         0,
         true,
         true,
         {{'d', 164, 50, 0, 0},
          {'d', 100, 82, 0, 0},
          {'d', 99, 60, 0, 0},
          {'d', 163, 81, 1, 1},
          {'u', 163, 81, 1, 0}},
         1},
        {"press, drag off, drag back and release executes once",
         0,
         true,
         true,
         {{'d', 120, 60, 1, 1},
          {'m', 300, 300, 0, 0},
          {'m', 120, 60, 1, 1},
          {'u', 120, 60, 1, 0},
          {'u', 120, 60, 1, 0}},
         1},
        {"a release off the button does not execute",
         0,
         true,
         true,
         {{'d', 120, 60, 1, 1},
          {'m', 300, 300, 0, 0},
          {'u', 300, 300, 0, 0},
          {'m', 120, 60, 1, 2},
          {'u', 120, 60, 1, 0}},
         0},
        {"a release without a press does not execute",
         0,
         true,
         true,
         {{'m', 120, 60, 1, 2}, {'u', 120, 60, 1, 0}},
         0},
        {"a toggle flips and executes on each press",
         1,
         true,
         true,
         {{'d', 120, 60, 1, 1},
          {'u', 120, 60, 1, 1},
          {'m', 120, 60, 1, 1},
          {'d', 120, 60, 1, 0},
          {'d', 300, 9, 0, 0}},
         2},
        {"a disabled button shows picture 3 and takes only releases",
         0,
         false,
         true,
         {{'m', 120, 60, 0, 3}, {'d', 120, 60, 0, 3}, {'u', 120, 60, 1, 3}, {'u', 300, 300, 0, 3}},
         0},
        {"a button without pictures or rectangle takes no click",
         0,
         true,
         false,
         {{'m', 100, 50, 0, 0}, {'d', 100, 50, 0, 0}, {'d', 0, 0, 0, 0}, {'u', 100, 50, 0, 0}},
         0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new button, so no press or hover carries over; within a case the steps
        // build on one another.
        TCountingButton button;
        button.SetType(c.type);
        button.SetPos(100, 50);
        if (c.withRect) button.SetRect(TRect(0, 0, 64, 32));
        button.mEnabled = c.enabled;
        auto holder = TSprite::Create(0);
        button.AddToSpriteHolder(&holder);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Step const& s = c.steps[i];
            SCOPED_TRACE(testing::Message()
                         << "step " << i << " " << s.op << " (" << s.x << ", " << s.y << ")");
            TPoint const point(s.x, s.y);
            int result = s.op == 'd'   ? button.OnMouseDown(point)
                         : s.op == 'u' ? button.OnMouseUp(point)
                                       : button.OnMouseMove(point);
            EXPECT_EQ(s.result, result);
            // ShownPicture draws, so the button is drawn once after every event, before the next
            // one arrives.
            EXPECT_EQ(s.picture, ShownPicture(button));
        }
        EXPECT_EQ(c.executes, button.executes);
        button.RemoveFromSpriteHolder(&holder);
        // Removal must take out every sprite that AddToSpriteHolder put in, or the holder would
        // keep children of a button that is about to go.
        EXPECT_TRUE(holder->mChildren.empty());
    }
}

TEST(MyButtonTest, ARadioPressChoosesOneMemberOfTheGroup) {
    TCountingButton buttons[3];
    // The buttons are 50 wide and 100 apart, covering x 0 to 49, 100 to 149 and 200 to 249, so
    // each point below lies on one button at most.
    for (int i = 0; i < 3; ++i) {
        buttons[i].SetType(2);
        buttons[i].SetPos(100 * i, 0);
        buttons[i].SetRect(TRect(0, 0, 50, 20));
        // Each button lists the other two and not itself; a press lets go of the others through
        // this list.
        for (int j = 0; j < 3; ++j)
            if (j != i) buttons[i].mRadioGroup.push_back(&buttons[j]);
    }
    // Makes button 0 the chosen one without a mouse event. The last check of the test also shows
    // that this does not call Execute.
    buttons[0].SetPush(true);
    EXPECT_EQ(1, buttons[1].OnMouseDown(TPoint(110, 10)));
    EXPECT_FALSE(buttons[0].mPushed);
    EXPECT_TRUE(buttons[1].mPushed);
    EXPECT_FALSE(buttons[2].mPushed);
    EXPECT_EQ(1, buttons[1].executes);
    // The chosen member neither executes again nor lets go on a release.
    EXPECT_EQ(1, buttons[1].OnMouseDown(TPoint(110, 10)));
    EXPECT_EQ(1, buttons[1].OnMouseUp(TPoint(110, 10)));
    EXPECT_EQ(1, buttons[1].executes);
    EXPECT_TRUE(buttons[1].mPushed);
    // Hover shows on the others, not on the chosen one.
    EXPECT_EQ(1, buttons[2].OnMouseMove(TPoint(210, 10)));
    EXPECT_EQ(1, buttons[1].OnMouseMove(TPoint(110, 10)));
    // GetType gives the state shown, not the value given to SetType: all three buttons were set to
    // 2, yet the results are 2 for hovered, 1 for chosen and 0 for at rest.
    EXPECT_EQ(2, buttons[2].GetType());
    EXPECT_EQ(1, buttons[1].GetType());
    EXPECT_EQ(0, buttons[2].OnMouseMove(TPoint(500, 10)));
    EXPECT_EQ(0, buttons[2].GetType());
    EXPECT_EQ(0, buttons[0].executes + buttons[2].executes);
}

TEST(MyButtonTest, SettersChangeOnlyWhatTheyName) {
    TMyButton button;
    EXPECT_EQ(str("push"), button.mType);
    EXPECT_FLOAT_EQ(1.0f, button.mAlpha);
    button.SetType(1);
    // 5 and -1 are not button types, so both calls leave the toggle set just before.
    button.SetType(5);
    button.SetType(-1);
    EXPECT_EQ(str("toggle"), button.mType);

    // The three flags pick pictures 0, 1 and 2 in that order. Picture 3 has no flag and stays at
    // 1.0 in both calls, while mAlpha takes the new value each time.
    button.SetAlpha(0.5f, true, false, true);
    EXPECT_FLOAT_EQ(0.5f, button.mAlpha);
    float const alphas[4] = {0.5f, 1.0f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(alphas[i], button.mSprites[i]->mDrawSpec.mAlpha) << i;
    button.SetAlpha(0.25f, false, true, false);
    EXPECT_FLOAT_EQ(0.25f, button.mSprites[1]->mDrawSpec.mAlpha);
    EXPECT_FLOAT_EQ(1.0f, button.mSprites[3]->mDrawSpec.mAlpha);

    button.SetPos(7, -3);
    for (auto const& sprite : button.mSprites) {
        // The position is kept in the third row of each sprite's matrix, and all the sprites get
        // the same one.
        EXPECT_FLOAT_EQ(7.0f, sprite->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(-3.0f, sprite->mDrawSpec.mMatrix[2].y);
        EXPECT_EQ(uint32_t(TDrawSpec::kUseCenter), sprite->mDrawSpec.mFlags);
        EXPECT_EQ(0, sprite->mDrawSpec.mBlendMode);
    }

    // A picture index out of range is refused with a log line; an empty picture keeps the
    // rectangle, so the button still answers the mouse.
    std::vector<std::string> log;
    // The sink holds a reference to the local log, so it has to be taken out again before log goes
    // out of scope.
    SetDbgSink([&log](char const* line) { log.push_back(line); });
    button.SetRect(TRect(2, 3, 12, 23));
    button.SetImg(boost::shared_ptr<TTexture>(), 4);
    button.SetImg(boost::shared_ptr<TTexture>(), 0);
    SetDbgSink(nullptr);
    // Only index 4 is logged; the empty picture at index 0 is accepted without a word.
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("no picture 4"));
    // mRect holds left, top, width and height, not four edges: 12 - 2 = 10 and 23 - 3 = 20.
    EXPECT_EQ((std::vector<int>{2, 3, 10, 20}), std::vector<int>(button.mRect, button.mRect + 4));
}

// A 40 x 20 picture, opaque but for a transparent 10 x 10 hole at (10, 5).
boost::shared_ptr<TTexture> PictureWithHole() {
    auto texture = TTexture::Create(40, 20, true);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    // A failed Create or Lock gives an empty pointer, which the caller has to check before use.
    if (!texture || !texture->Lock(&pixels, &pitch)) return boost::shared_ptr<TTexture>();
    for (unsigned y = 0; y < 20; ++y)
        for (unsigned x = 0; x < 40; ++x) {
            bool const hole = x >= 10 && x < 20 && y >= 5 && y < 15;
            // pitch counts pixels here, since it indexes a TColor32 array, and it need not equal
            // the width of 40.
            pixels[y * pitch + x] = TColor32(200, 40, 40, hole ? 0 : 255);
        }
    texture->Unlock();
    return texture;
}

TEST(MyButtonTest, PixelHitTestsMissTheTransparentHole) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        auto picture = PictureWithHole();
        ASSERT_TRUE(picture);
        TCountingButton button;
        button.SetPos(200, 100);
        // Pictures 0 to 2 share one texture, so the hit area is the same whether the button is at
        // rest, pressed or hovered.
        for (int i = 0; i < 3; ++i) button.SetImg(picture, i);
        EXPECT_EQ((std::vector<int>{0, 0, 40, 20}), std::vector<int>(button.mRect, button.mRect + 4));
        // By rectangle the hole is part of the button.
        EXPECT_EQ(1, button.OnMouseMove(TPoint(215, 110)));
        // Moves the mouse off the button so that the pixel tests do not start from a hover.
        button.OnMouseMove(TPoint(0, 0));
        button.mUseRect = false;
        // (215, 110) less the position (200, 100) is picture pixel (15, 10), inside the hole; x =
        // 250 gives 50, past the width of 40.
        EXPECT_EQ(0, button.OnMouseDown(TPoint(215, 110)));
        EXPECT_EQ(0, button.OnMouseDown(TPoint(250, 110)));
        EXPECT_EQ(1, button.OnMouseDown(TPoint(205, 110)));
        // Press and release may hit different pixels, here (5, 10) and (25, 2), as long as both
        // are opaque.
        EXPECT_EQ(1, button.OnMouseUp(TPoint(225, 102)));
        EXPECT_EQ(1, button.executes);
        // A release over the hole is a release off the button.
        EXPECT_EQ(1, button.OnMouseDown(TPoint(205, 110)));
        EXPECT_EQ(0, button.OnMouseUp(TPoint(215, 110)));
        EXPECT_EQ(1, button.executes);
    });
}

}  // namespace
