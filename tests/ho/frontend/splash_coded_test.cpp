// The coded logo on hand-fed frame times: the eased pan, the star spiral's end, the phases'
// lengths, and a frame longer than a phase.
#include "frontend/splash_coded.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/sprite/sprite.h"
#include "frontend/logo_starmanager.h"
#include "ho/support/gamedriver.h"

namespace {

// Row 2 of the sprite's matrix holds its translation, so the y read here is where the pan has
// moved the scene.
float SceneY(TSplash_coded const& coded) {
    return coded.GetScene()->mDrawSpec.mMatrix[2].y;
}

TEST(SplashCodedTest, PanEasesFromTheSceneBottomToItsTopAndALongFrameEndsAPhase) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        TSplash_coded coded;
        coded.Init();
        EXPECT_FLOAT_EQ(1024.0f, SceneY(coded));
        EXPECT_TRUE(coded.Process(0.0f));
        EXPECT_EQ(TSplash_coded::kPan, coded.GetPhase());
        // The y partway through the pan is -1040, outside the span from Init's 1024 to the final
        // 0, so it cannot be worked out by interpolating between those two.
        coded.Process(2.5f);
        EXPECT_NEAR(-1040.0f, SceneY(coded), 0.01f);
        // A frame far longer than the rest of the pan ends it on that call.
        coded.Process(60.0f);
        EXPECT_FLOAT_EQ(0.0f, SceneY(coded));
        EXPECT_EQ(TSplash_coded::kStars, coded.GetPhase());
        // The surplus of the 60 s frame is dropped at the phase's end, not handed on, so the stars
        // have made no progress yet.
        EXPECT_FLOAT_EQ(0.0f, coded.GetStars().GetProgress());
        // The stars start on the next call.
        coded.Process(60.0f);
        EXPECT_EQ(TSplash_coded::kFlash, coded.GetPhase());
        // The flash starts from zero for the same reason, which puts 0.25 s halfway through its
        // 0.5 s: light and stars both stand at half alpha, while the logo stays hidden until the
        // phase ends.
        coded.Process(0.25f);
        EXPECT_FLOAT_EQ(0.5f, coded.GetLight()->mDrawSpec.mAlpha);
        EXPECT_FLOAT_EQ(0.5f, coded.GetStars().GetStar(0)->mSprite->mDrawSpec.mAlpha);
        EXPECT_FLOAT_EQ(0.0f, coded.GetLogo()->mDrawSpec.mAlpha);
        coded.Process(0.25f);
        EXPECT_EQ(TSplash_coded::kLogo, coded.GetPhase());
        EXPECT_FLOAT_EQ(1.0f, coded.GetLogo()->mDrawSpec.mAlpha);
        coded.Process(0.75f);
        EXPECT_FLOAT_EQ(0.5f, coded.GetLight()->mDrawSpec.mAlpha);
        coded.Process(0.75f);
        coded.Process(1.5f);
        EXPECT_FLOAT_EQ(1.0f, coded.GetTitle()->mDrawSpec.mAlpha);
        EXPECT_FALSE(coded.IsRunning());
        EXPECT_FALSE(coded.Process(1.0f));
    });
}

TEST(SplashCodedTest, TheSequenceEndsAfterElevenAndAHalfSeconds) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        TSplash_coded coded;
        coded.Init();
        double elapsed = 0.0;
        int calls = 0;
        // The cap of 2000 calls, 26 s of animation, makes a sequence that never ends fail the
        // checks below instead of hanging.
        while (coded.Process(0.013f) && calls < 2000) {
            elapsed += 0.013;
            ++calls;
        }
        // Each phase ends on the tick that reaches its time; the next starts on the next call.
        EXPECT_NEAR(11.5, elapsed, 6 * 0.013);
        // The call that returns false is not added to elapsed, so the sum may fall one tick short
        // of the full length.
        EXPECT_GE(elapsed, 11.5 - 0.013);
    });
}

TEST(LogoStarManagerTest, EveryStarEndsAtAFiftiethOfItsRadiusTurnedByAnEighthTurn) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        boost::shared_ptr<TSprite> parent = TSprite::Create(0);
        TLogo_StarManager stars;
        stars.Init(parent);
        float const quarterPi = 0.7853982f;
        for (int i = 0; i < TLogo_StarManager::kStarCount; ++i) {
            TLogo_StarManager::TLogo_Star const* star = stars.GetStar(i);
            EXPECT_GE(star->mRadius, 100.0f);
            EXPECT_LT(star->mRadius, 250.0f);
            // Star 0 already stands one step of 12 degrees round the circle, not at angle zero.
            EXPECT_FLOAT_EQ((i + 1) * 0.20943952f, star->mAngle);
            EXPECT_FLOAT_EQ(2.0f, star->mSprite->mDrawSpec.mMatrix[0].x);
        }
        EXPECT_TRUE(stars.Process(1.5f));
        EXPECT_FALSE(stars.Process(1.5f));
        for (int i = 0; i < TLogo_StarManager::kStarCount; ++i) {
            TLogo_StarManager::TLogo_Star const* star = stars.GetStar(i);
            // mAngle still holds the starting angle after the run, so the eighth turn is added to
            // it. For star 0 with radius 200, r is 10 and the angle 12 + 45 = 57 degrees, ending
            // near (541.4, 339.4).
            float const r = 0.05f * star->mRadius;
            EXPECT_NEAR(536.0f + r * std::cos(star->mAngle + quarterPi),
                        star->mSprite->mDrawSpec.mMatrix[2].x, 1e-3f);
            EXPECT_NEAR(331.0f + r * std::sin(star->mAngle + quarterPi),
                        star->mSprite->mDrawSpec.mMatrix[2].y, 1e-3f);
        }
    });
}

TEST(LogoStarManagerTest, RandomRangeStaysInsideAndAnEmptyRangeGivesItsLowEnd) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        struct {
            float low, high;
        } const cases[] = {{100, 250}, {0, 0.0005f}, {5, 5}, {10, 5}, {-3, -1}};
        for (auto const& c : cases) {
            for (int i = 0; i < 50; ++i) {
                float const v = TLogo_StarManager::TLogo_Star::GetRandomRange(c.low, c.high);
                if (c.high - c.low < 0.001f) {
                    EXPECT_EQ(c.low, v);
                } else {
                    EXPECT_GE(v, c.low);
                    EXPECT_LT(v, c.high);
                }
            }
        }
    });
}

}  // namespace
