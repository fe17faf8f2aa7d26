// The hint button and its recharge bar, driven by the hint system with the sample's pictures:
// the 40-second charge, the fade-in, the glow's two pulses, clicks on the picture and on the
// caption, a click that finds nothing, and the caption after a texture rebuild.
#include "hints/butterflybutton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sprite/sprite.h"
#include "core/task/tasklist.h"
#include "core/texture/texture.h"
#include "hints/butterflyindicator.h"
#include "ho/hints/hintroomfixture.h"

namespace {

TPoint const kOnPicture(94, 46);
TPoint const kOnCaption(95, 100);
TPoint const kElsewhere(600, 300);

void Tick(THintSystem& hints, float seconds, float step = 0.05f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) hints.Update(step);
}

}  // namespace

TEST(ButterflyButtonTest, ChargesFadesInAndGivesAHintFromPictureOrCaption) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        THintRoom f;
        f.AddLevel({}, {HintPoint("hall_a", true, TVec2(1, 2))});
        TButterflyButton& button = *f.hints.GetButton();
        TButterflyIndicator& bar = *f.hints.GetIndicator();
        ASSERT_TRUE(button.mPicture->mTexture);
        ASSERT_TRUE(bar.mBar->mTexture);
        ASSERT_TRUE(bar.mCaption->mTexture);
        sink.Collect();

        // Inert and invisible while charging.
        Tick(f.hints, 39.9f);
        EXPECT_EQ(str("NotVisible"), button.mState);
        EXPECT_FLOAT_EQ(0.0f, button.mPicture->mDrawSpec.mAlpha);
        EXPECT_FALSE(f.hints.OnMouseMove(kOnPicture));
        f.hints.OnMouseDown(kOnPicture);
        f.hints.OnMouseDown(kOnCaption);
        EXPECT_TRUE(sink.Collect().empty());
        EXPECT_GT(bar.mBar->mDrawSpec.mSourceRect.right, 0u);
        EXPECT_LT(bar.mBar->mDrawSpec.mSourceRect.right, static_cast<uint32_t>(bar.mFull));

        // Full at 40 s; the picture fades in over half a second.
        Tick(f.hints, 0.15f);
        EXPECT_TRUE(bar.mCharged);
        EXPECT_EQ(static_cast<uint32_t>(bar.mFull), bar.mBar->mDrawSpec.mSourceRect.right);
        EXPECT_FLOAT_EQ(1.0f, bar.mBar->mDrawSpec.mAlpha);
        EXPECT_EQ(str("Appear"), button.mState);
        Tick(f.hints, 0.25f);
        EXPECT_NEAR(0.5f, button.mPicture->mDrawSpec.mAlpha, 0.11f);
        Tick(f.hints, 0.3f);
        EXPECT_EQ(str("Visible"), button.mState);
        EXPECT_FLOAT_EQ(1.0f, button.mPicture->mDrawSpec.mAlpha);

        // A click on the caption alone gives the hint; the button goes, the bar drains and
        // starts again.
        EXPECT_FALSE(f.hints.OnMouseDown(kOnCaption));
        EXPECT_EQ((std::vector<std::string>{"script[]  Hint1('HintItem_hall_a',94,45,1,2);"}),
                  sink.Collect());
        EXPECT_EQ(str("Disappear"), button.mState);
        EXPECT_FALSE(button.mActive);
        EXPECT_TRUE(bar.mDraining);
        Tick(f.hints, 0.6f);
        EXPECT_EQ(str("NotVisible"), button.mState);
        EXPECT_TRUE(bar.mCharging);
        EXPECT_LT(bar.mCharge, bar.mFull / 10.0f);

        // Charged again, a click on the picture gives the next.
        Tick(f.hints, 40.6f);
        EXPECT_EQ(str("Visible"), button.mState);
        f.hints.OnMouseDown(kOnPicture);
        EXPECT_EQ(1u, sink.Collect().size());
        EXPECT_EQ(str("Disappear"), button.mState);
    });
}

TEST(ButterflyButtonTest, HoverSwitchesThePulseAndAFruitlessClickCostsNothing) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver&, TPostSink& sink) {
        THintRoom f;
        f.AddLevel({}, {HintPoint("hall_a", false, TVec2(1, 2))});
        TButterflyButton& button = *f.hints.GetButton();
        TButterflyIndicator& bar = *f.hints.GetIndicator();
        Tick(f.hints, 41.0f);
        ASSERT_EQ(str("Visible"), button.mState);
        // Soft breathing between 0 and 0.3.
        float low = 1.0f, high = 0.0f;
        for (int i = 0; i < 100; ++i) {
            Tick(f.hints, 0.05f);
            low = std::min(low, button.mGlow->mDrawSpec.mAlpha);
            high = std::max(high, button.mGlow->mDrawSpec.mAlpha);
        }
        EXPECT_LT(low, 0.05f);
        EXPECT_NEAR(0.3f, high, 0.02f);
        // Under the pointer: strong pulses between 0.5 and 1, the glow at full size at the top.
        EXPECT_TRUE(f.hints.OnMouseMove(kOnPicture));
        Tick(f.hints, 1.0f);
        low = 1.0f, high = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Tick(f.hints, 0.05f);
            low = std::min(low, button.mGlow->mDrawSpec.mAlpha);
            high = std::max(high, button.mGlow->mDrawSpec.mAlpha);
        }
        EXPECT_NEAR(0.5f, low, 0.06f);
        EXPECT_NEAR(1.0f, high, 0.02f);
        EXPECT_FALSE(f.hints.OnMouseMove(kElsewhere));
        EXPECT_TRUE(button.mIdlePulse);
        EXPECT_FALSE(button.mHoverPulse);

        // Nothing to hint: the message, and the button and the full bar stay.
        sink.Collect();
        f.hints.OnMouseDown(kOnPicture);
        EXPECT_EQ((std::vector<std::string>{std::string("script[] ") + THintSystem::kNothingHereScript}),
                  sink.Collect());
        EXPECT_EQ(str("Visible"), button.mState);
        EXPECT_TRUE(button.mActive);
        EXPECT_TRUE(bar.mCharged);
        EXPECT_FLOAT_EQ(bar.mFull, bar.mCharge);
    });
}

TEST(ButterflyButtonTest, CaptionIsDrawnAgainAfterATextureRebuild) {
    TGameDriver game;
    RunWithCardPictures(game, [](TGameDriver& g, TPostSink&) {
        TTaskList* refreshList = g.Platform()->GetRefreshListeners();
        size_t const before = refreshList->Size();
        {
            THintSystem hints;
            EXPECT_EQ(before + 1, refreshList->Size());
            TButterflyIndicator& bar = *hints.GetIndicator();
            ASSERT_TRUE(bar.mCaption->mTexture);
            EXPECT_EQ(169u, bar.mCaption->mTexture->GetWidth());
            bar.mCaption->SetTexture(boost::shared_ptr<TTexture>());
            refreshList->DoAll(TTask::kIdlePass);
            ASSERT_TRUE(bar.mCaption->mTexture);
            EXPECT_EQ(19u, bar.mCaption->mTexture->GetHeight());
        }
        EXPECT_EQ(before, refreshList->Size());
    });
}
