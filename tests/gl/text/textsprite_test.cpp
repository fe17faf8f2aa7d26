// Text sprites in a small tree drawn on the screen of a headless context and read back.
#include "core/text/textsprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/textgraphic.h"
#include "gl/support/gltestfixture.h"

namespace {

// Each test builds its sprites, draws a frame with DrawFrame, measures it with Lit while the frame
// is still open, and then ends the frame itself. mRoot and mText are released by the fixture's
// destructor, which runs after TearDown, so they outlive the text system.
class GLTextSprite : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        TTextGraphic::StartTextSystem();
    }
    void TearDown() override {
        TTextGraphic::ShutDownTextSystem();
        RemoveFakeTextureLink();
    }

    // The root at (300, 200) and a white "Hello" text sprite 200 x 50 at (50, 40) in it.
    void MakeTree() {
        mRoot = TSprite::Create(0);
        mRoot->mDrawSpec = TDrawSpec(TVec2(300, 200));
        mText = TTextSprite::Create(200, 50, 0, "fonts/default.mvec", 24, TColor(1, 1, 1, 1), 0);
        mText->SetText("Hello");
        mText->mDrawSpec = TDrawSpec(TVec2(50, 40));
        mRoot->AddChild(mText);
    }

    // Leaves the frame open on return: the caller reads the pixels first and then calls
    // R()->EndDraw(true), once for each DrawFrame. The inner braces close the 2D block before
    // glFinish waits for the drawing.
    void DrawFrame() {
        R()->BeginDraw(false);
        // Lit counts a pixel as soon as its red, green or blue is not zero, so the background has
        // to be pure black.
        mGL.ClearTo(0, 0, 0, 1);
        {
            TBegin2d block;
            mRoot->Draw(TDrawSpec(), -1);
        }
        glFinish();
    }

    // The lit pixels of the whole display: their bounding box and the brightest red; false
    // when none is lit.
    bool Lit(int* left, int* top, int* right, int* bottom, int* brightest = nullptr) {
        std::vector<unsigned char> rgba(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // With nothing lit the box stays inverted, left and top at 1 << 30 and right and bottom at
        // -1, so the edges mean something only when the result is true.
        bool any = false;
        *left = *top = 1 << 30;
        *right = *bottom = -1;
        int most = 0;
        for (int row = 0; row < kHeight; ++row) {
            for (int col = 0; col < kWidth; ++col) {
                unsigned char const* p = &rgba[(size_t(row) * kWidth + col) * 4];
                if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                // glReadPixels delivers the bottom row first, so row 0 becomes y = kHeight - 1,
                // and the results compare directly with sprite positions.
                int const y = kHeight - 1 - row;  // rows from the top
                any = true;
                most = std::max(most, int(p[0]));
                *left = std::min(*left, col);
                *right = std::max(*right, col);
                *top = std::min(*top, y);
                *bottom = std::max(*bottom, y);
            }
        }
        if (brightest) *brightest = most;
        return any;
    }

    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TTextSprite> mText;
};

TEST_F(GLTextSprite, TextIsDrawnAtTheComposedPositionOnly) {
    MakeTree();
    DrawFrame();
    int left, top, right, bottom, brightest;
    ASSERT_TRUE(Lit(&left, &top, &right, &bottom, &brightest));
    // Inside the box placed at (350, 240): from the line start to its end, within the box.
    int const width = mText->mTextGraphic->mRight;
    // Guards the bounds below: with a width near zero they would hold for almost no text at all.
    ASSERT_GT(width, 20);
    EXPECT_GE(left, 350);
    EXPECT_LE(left, 354);
    EXPECT_GE(right, 350 + width - 6);
    EXPECT_LE(right, 350 + width + 2);
    EXPECT_GE(top, 240);
    EXPECT_LE(bottom, 240 + 50);
    EXPECT_GT(bottom - top, 10);
    EXPECT_GT(brightest, 200);
    R()->EndDraw(true);

    // The parent's alpha fades the text; its colour tint does not tint it.
    mRoot->mDrawSpec.mAlpha = 0.5f;
    mRoot->mDrawSpec.mColor = TColor(0, 0, 1, 1);
    DrawFrame();
    int faded = 0;
    ASSERT_TRUE(Lit(&left, &top, &right, &bottom, &faded));
    // White at alpha 0.5 over black gives a red of about 127. Had the parent's blue tint reached
    // the text, red would be 0 while the pixels still counted as lit, so it is this lower bound
    // that catches it.
    EXPECT_GT(faded, 90);
    EXPECT_LT(faded, 150);
    R()->EndDraw(true);

    // A parent scale of 2 doubles the text about the box's top-left corner.
    mRoot->mDrawSpec = TDrawSpec(TVec2(300, 200), 1, 2.0f);
    DrawFrame();
    ASSERT_TRUE(Lit(&left, &top, &right, &bottom));
    EXPECT_GE(left, 400);  // (50, 40) doubled, from (300, 200)
    EXPECT_LE(left, 408);
    EXPECT_GE(top, 280);
    // The slack doubles with the scale: 6 and 2 pixels at scale 1 become 12 and 4 here, as the 4
    // on the left became 8.
    EXPECT_GE(right, 400 + 2 * width - 12);
    EXPECT_LE(right, 400 + 2 * width + 4);
    R()->EndDraw(true);
}

TEST_F(GLTextSprite, MovingDoesNotLayOutAgainChangingTheTextOrTurnDoes) {
    MakeTree();
    DrawFrame();
    R()->EndDraw(true);
    // Taken after a first complete frame, so the layouts needed to set and show the text for the
    // first time are already counted.
    unsigned long const before = TTextGraphic::mLayoutCount;

    int left0, top0, right0, bottom0;
    DrawFrame();
    ASSERT_TRUE(Lit(&left0, &top0, &right0, &bottom0));
    R()->EndDraw(true);
    for (int step = 1; step <= 3; ++step) {
        // Scale and position change together: 1.25 at (337, 211), 1.5 at (374, 222), 1.75 at (411,
        // 233).
        mRoot->mDrawSpec = TDrawSpec(TVec2(300.0f + 37 * step, 200.0f + 11 * step), 1, 1.0f + 0.25f * step);
        DrawFrame();
        R()->EndDraw(true);
    }
    // Back at scale 1 and exactly (40, 30) from the first place. Whole-pixel steps let the edges
    // be compared for equality, and they show that the scaled frames left no trace in the layout.
    mRoot->mDrawSpec = TDrawSpec(TVec2(340, 230));
    DrawFrame();
    int left, top, right, bottom;
    ASSERT_TRUE(Lit(&left, &top, &right, &bottom));
    R()->EndDraw(true);
    EXPECT_EQ(TTextGraphic::mLayoutCount, before) << "moving and scaling laid the text out";
    EXPECT_EQ(left, left0 + 40);
    EXPECT_EQ(top, top0 + 30);
    EXPECT_EQ(right - left, right0 - left0);

    mText->SetText("Hello");  // the same text
    EXPECT_EQ(TTextGraphic::mLayoutCount, before);
    mText->SetText("Hello, again");
    // The count rises in SetText itself, before anything is drawn; the frame that follows reuses
    // that layout and adds nothing.
    EXPECT_EQ(TTextGraphic::mLayoutCount, before + 1);
    DrawFrame();
    R()->EndDraw(true);
    EXPECT_EQ(TTextGraphic::mLayoutCount, before + 1);

    // Turning lays out once; the same turn again does not.
    mRoot->mDrawSpec.mMatrix.Rotate(0.3f);
    DrawFrame();
    R()->EndDraw(true);
    EXPECT_EQ(TTextGraphic::mLayoutCount, before + 2);
    // The parent's rotation has reached the text graphic, which keeps its sine; a text that is not
    // turned has 0 here.
    EXPECT_NE(mText->mTextGraphic->mSin, 0.0f);
    // Only the translation part of the matrix changes, so the turn is the one already laid out.
    mRoot->mDrawSpec.mMatrix[2].x += 5;
    DrawFrame();
    R()->EndDraw(true);
    EXPECT_EQ(TTextGraphic::mLayoutCount, before + 2);
}

// The flags are bits: 1 centres across, 2 aligns right, 4 centres down, 8 aligns to the bottom. In
// a box of 200 x 50, flags 10 (2 + 8) give (200, 50), and flags 3 give x = 100, so centring wins
// over right.
TEST_F(GLTextSprite, FlagsPlaceTheAnchor) {
    auto text = TTextSprite::Create(200, 50, 0, nullptr, 20, TColor(1, 1, 1, 1), 0);
    struct Case {
        unsigned flags;
        float x, y;
    } const cases[] = {
        {0, 0, 0}, {1, 100, 0}, {2, 200, 0}, {3, 100, 0}, {4, 0, 25}, {8, 0, 50}, {5, 100, 25}, {10, 200, 50},
    };
    for (Case const& c : cases) {
        // Moves the anchor to (200, 0) first, so that the case with flags 0 has to bring x back to
        // 0 instead of finding it there.
        text->SetFlags(2);
        text->SetFlags(c.flags);
        EXPECT_EQ(text->mFlags, c.flags);
        EXPECT_EQ(text->mTextGraphic->mFlags, c.flags);
        EXPECT_FLOAT_EQ(text->mAnchor.x, c.x) << c.flags;
        EXPECT_FLOAT_EQ(text->mAnchor.y, c.y) << c.flags;
    }
    // Create applies the flags, the colour and the line height to the text.
    auto centred = TTextSprite::Create(200, 50, 5, nullptr, 18, TColor(1, 0, 0, 1), 3);
    EXPECT_FLOAT_EQ(centred->mAnchor.x, 100);
    EXPECT_FLOAT_EQ(centred->mAnchor.y, 25);
    EXPECT_EQ(centred->mTextGraphic->mLineHeight, 18u);
    EXPECT_FLOAT_EQ(centred->mTextGraphic->mColor.g, 0.0f);
    EXPECT_TRUE(centred->mTextGraphic->mSpriteRender);
    EXPECT_EQ(centred->mLayer, 3);
}

TEST_F(GLTextSprite, TheTextIsNeitherMeasuredNorHitAndIsAKindOfSprite) {
    MakeTree();
    TRect const rect = mText->GetRect(TDrawSpec(), -1);
    // Left lies beyond right and top beyond bottom: an empty rectangle that leaves any ordinary
    // one unchanged when the two are joined by minimum and maximum.
    EXPECT_EQ(rect, TRect(10000000, 10000000, -10000000, -10000000));
    // The point is 10 pixels inside the text's box at (350, 240), so the miss is not a matter of
    // position.
    EXPECT_FALSE(mRoot->HitTest(TPoint(360, 250), TDrawSpec(), -1, -1));
    EXPECT_FALSE(mText->HitTest(TPoint(60, 50), TDrawSpec(TVec2(300, 200)), 0, -1));

    boost::shared_ptr<TSprite> asSprite = mText;
    EXPECT_STREQ(asSprite->GetTypeName(), "TTextSprite");
    EXPECT_EQ(TSprite::GetCast<TTextSprite>(asSprite), mText);
    EXPECT_TRUE(asSprite->GetCast<TSprite>());
    // The root is a plain TSprite, so the cast to the derived type yields an empty pointer.
    EXPECT_FALSE(TSprite::GetCast<TTextSprite>(mRoot));
}

TEST_F(GLTextSprite, AHiddenTextSpriteDrawsNeitherItsTextNorItsChildren) {
    MakeTree();
    auto inner = TTextSprite::Create(100, 30, 0, nullptr, 20, TColor(1, 1, 1, 1), 0);
    inner->SetText("Inner");
    inner->mDrawSpec = TDrawSpec(TVec2(0, 100));
    mText->AddChild(inner);
    DrawFrame();
    int left, top, right, bottom;
    ASSERT_TRUE(Lit(&left, &top, &right, &bottom));
    // The child starts at 200 + 40 + 100 = 340, while the parent's box ends at 290, so only the
    // child can light pixels this low.
    EXPECT_GE(bottom, 340);  // the child's line, below its parent's
    R()->EndDraw(true);

    // Only the parent is hidden; the child's own state is untouched, so a black screen shows that
    // the whole branch was skipped.
    mText->SetVisible(false);
    DrawFrame();
    EXPECT_FALSE(Lit(&left, &top, &right, &bottom));
    R()->EndDraw(true);
}

}  // namespace
