// The puzzle frame's skip button on the headless engine, with the sample's frame pictures
// loaded from the chapter's resource group: its charge, glow, indicator and labels.
#include "puzzles/frame/puzzle_skip_button.h"

#include <gtest/gtest.h>

#include "base/resourcemanager.h"
#include "base/texturerefreshtask.h"
#include "core/anim/animatedsprite.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/support/chapterpictures.h"
#include "ho/support/gamedriver.h"

namespace {

class PuzzleSkipButtonTest : public ::testing::Test {
protected:
    // The engine with a display and the chapter group's pictures loaded.
    void Run(std::function<void(TGameDriver&)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            ASSERT_NE(nullptr, LoadChapterPictures());
            body(g);
            TResourceManager::Shutdown();
        });
    }
    TGameDriver game;
};

TEST_F(PuzzleSkipButtonTest, TheSkipButtonChargesThenGrantsASkip) {
    Run([](TGameDriver& g) {
        TTaskList* refresh = g.Platform()->GetRefreshListeners();
        size_t const before = refresh->Size();
        auto skip = std::make_unique<TPuzzle_Skip_Button>(TPoint(300, 400), true, 30.0f);
        EXPECT_EQ(before + 1, refresh->Size());
        EXPECT_EQ(str("Skip"), skip->mName);
        EXPECT_FALSE(skip->mCharged);
        TPoint const on(350, 420), off(299, 420);
        ASSERT_TRUE(skip->mIndicator->mTexture);
        unsigned int const h = skip->mIndicator->mTexture->GetHeight();
        unsigned int const w = skip->mIndicator->mTexture->GetWidth();
        TURect const& source = skip->mIndicator->mDrawSpec.mSourceRect;
        EXPECT_EQ(TURect(0, h, h, h + w), source);
        EXPECT_EQ(uint32_t(TDrawSpec::kUseSourceRect | TDrawSpec::kUseCenter),
                  skip->mIndicator->mDrawSpec.mFlags);
        EXPECT_FLOAT_EQ(309.0f, skip->mIndicator->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(408.0f, skip->mIndicator->mDrawSpec.mMatrix[2].y);
        EXPECT_FLOAT_EQ(0.2f, skip->mGlow->mDrawSpec.mAlpha);

        EXPECT_EQ(2, skip->OnMouseDown(on));
        EXPECT_EQ(-1, skip->OnMouseDown(off));
        skip->UpdateTimer(15.0f);
        // Half charged: the lower half of the indicator shows, in its place.
        EXPECT_EQ(h / 2, source.top);
        EXPECT_FLOAT_EQ(408.0f + h / 2, skip->mIndicator->mDrawSpec.mMatrix[2].y);
        EXPECT_FALSE(skip->mChargedLabel->mVisible);
        EXPECT_TRUE(skip->mWaitingLabel->mVisible);
        skip->UpdateTimer(14.9f);
        EXPECT_EQ(2, skip->OnMouseDown(on));
        EXPECT_FLOAT_EQ(0.2f, skip->mGlow->mDrawSpec.mAlpha);

        skip->UpdateTimer(0.1f);
        EXPECT_TRUE(skip->mCharged);
        EXPECT_EQ(0u, source.top);
        EXPECT_EQ(str("Alpha"), skip->mGlowHandler.mState);
        EXPECT_NEAR(0.25f, skip->mGlow->mDrawSpec.mAlpha, 1e-5);
        EXPECT_TRUE(skip->mChargedLabel->mVisible);
        EXPECT_FALSE(skip->mWaitingLabel->mVisible);

        // The glow swings up to 0.9, then between 0.6 and 0.9.
        skip->UpdateTimer(2.0f);
        EXPECT_FLOAT_EQ(0.9f, skip->mGlow->mDrawSpec.mAlpha);
        skip->UpdateTimer(0.4f);
        EXPECT_NEAR(0.7f, skip->mGlow->mDrawSpec.mAlpha, 1e-5);
        skip->UpdateTimer(0.4f);
        EXPECT_FLOAT_EQ(0.6f, skip->mGlow->mDrawSpec.mAlpha);
        EXPECT_TRUE(skip->mGlowHandler.mRising);

        // A refresh rebuilds pictures and labels and keeps the rest.
        boost::shared_ptr<TTexture> label = skip->mChargedLabel->mTexture;
        ASSERT_TRUE(label);
        refresh->DoAll(TTask::kIdlePass);
        EXPECT_NE(label, skip->mChargedLabel->mTexture);
        EXPECT_EQ(label->GetWidth(), skip->mChargedLabel->mTexture->GetWidth());
        EXPECT_TRUE(skip->mCharged);
        EXPECT_FLOAT_EQ(0.6f, skip->mGlow->mDrawSpec.mAlpha);
        EXPECT_TRUE(skip->mChargedLabel->mVisible);
        EXPECT_FALSE(skip->mWaitingLabel->mVisible);

        // A granted skip spends the charge; the next update charges it again at once.
        EXPECT_EQ(-1, skip->OnMouseDown(off));
        EXPECT_EQ(1, skip->OnMouseDown(on));
        EXPECT_FALSE(skip->mCharged);
        EXPECT_EQ(2, skip->OnMouseDown(on));
        skip->UpdateTimer(0.013f);
        EXPECT_EQ(1, skip->OnMouseDown(on));

        // The holder carries the pictures, then the indicator, glow and labels.
        auto holder = TSprite::Create(0);
        skip->AddToSpriteHolder(&holder);
        ASSERT_EQ(8u, holder->mChildren.size());
        EXPECT_EQ(skip->mIndicator, holder->mChildren[4]);
        EXPECT_EQ(skip->mWaitingLabel, holder->mChildren[7]);
        skip->RemoveFromSpriteHolder(&holder);
        EXPECT_TRUE(holder->mChildren.empty());
        skip.reset();
        EXPECT_EQ(before, refresh->Size());
    });
}

TEST_F(PuzzleSkipButtonTest, ASkipButtonWithoutChargeTimeOrPermission) {
    Run([](TGameDriver&) {
        // No charge time: charged from the start, the glow stays, the indicator is never cropped.
        TPuzzle_Skip_Button instant(TPoint(0, 0), true, 0.0f);
        EXPECT_TRUE(instant.mCharged);
        unsigned int const h = instant.mIndicator->mTexture->GetHeight();
        for (int i = 0; i < 3; ++i) instant.UpdateTimer(1.0f);
        EXPECT_FLOAT_EQ(0.2f, instant.mGlow->mDrawSpec.mAlpha);
        EXPECT_EQ(h, instant.mIndicator->mDrawSpec.mSourceRect.top);
        EXPECT_EQ(1, instant.OnMouseDown(TPoint(5, 5)));
        // Spent and charged again at once, with the indicator full.
        instant.UpdateTimer(0.013f);
        EXPECT_TRUE(instant.mCharged);
        EXPECT_EQ(0u, instant.mIndicator->mDrawSpec.mSourceRect.top);

        // Not allowed: nothing changes until the owner allows it, then it charges from 0.
        TPuzzle_Skip_Button held(TPoint(0, 0), false, 2.0f);
        held.UpdateTimer(5.0f);
        EXPECT_EQ(2, held.OnMouseDown(TPoint(5, 5)));
        EXPECT_FALSE(held.mCharged);
        EXPECT_FLOAT_EQ(0.0f, held.mElapsed);
        EXPECT_EQ(h, held.mIndicator->mDrawSpec.mSourceRect.top);
        EXPECT_TRUE(held.mWaitingLabel->mVisible);
        held.mSkipAllowed = true;
        held.UpdateTimer(1.0f);
        EXPECT_FALSE(held.mCharged);
        held.UpdateTimer(1.0f);
        EXPECT_EQ(1, held.OnMouseDown(TPoint(5, 5)));
    });
}

}  // namespace
