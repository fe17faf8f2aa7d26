// The bouncing sample window on the headless engine: over a simulated minute of 13 ms ticks the
// sprite never passes a bound by more than a tick's travel and every tick beyond a bound flips
// its turning direction; the first tick moves nothing; presses and releases are taken, moves
// are not; it is made by its factory, and it moves only once its owner starts its animation;
// a frame shows the background and the sprite.
#include "puzzles/holder/safepuzzle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"

namespace {

uint32_t const kTickMs = 13;

int Red(uint32_t rgb) {
    return static_cast<int>((rgb >> 16) & 0xFF);
}
int Green(uint32_t rgb) {
    return static_cast<int>((rgb >> 8) & 0xFF);
}
int Blue(uint32_t rgb) {
    return static_cast<int>(rgb & 0xFF);
}

}  // namespace

TEST(SafePuzzleTest, OverAMinuteTheSpriteStaysWithinATicksTravelAndEachTickBeyondABoundFlipsItsTurning) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        std::unique_ptr<TSafePuzzle> window(static_cast<TSafePuzzle*>(TSafePuzzleDynamicCreate()));
        uint32_t now = 5000;
        window->Step(now);
        // The first tick only takes the time.
        EXPECT_FLOAT_EQ(300.0f, window->GetPosition().x);
        EXPECT_FLOAT_EQ(200.0f, window->GetPosition().y);

        // A tick's travel, and how far a bound moves in a tick as the scale pulses.
        float const travel = 50.0f * kTickMs / 1000.0f;
        float const boundDrift = TSafePuzzle::kReach * 0.1f * kTickMs / 1000.0f;
        int flips = 0;
        int ticksBeyond = 0;
        for (int tick = 0; tick < 60000 / static_cast<int>(kTickMs); ++tick) {
            TVec2 const p = window->GetPosition();
            float const s = window->GetScale();
            float const reach = TSafePuzzle::kReach * s;
            float const slack = travel + 2.0f * boundDrift + 1e-3f;
            ASSERT_GE(p.x, reach - slack) << tick;
            ASSERT_LE(p.x, TSafePuzzle::kWidth - reach + slack) << tick;
            ASSERT_GE(p.y, reach - slack) << tick;
            ASSERT_LE(p.y, TSafePuzzle::kHeight - reach + slack) << tick;

            int const beyond = (p.x > TSafePuzzle::kWidth - reach || p.x < reach ? 1 : 0) +
                               (p.y > TSafePuzzle::kHeight - reach || p.y < reach ? 1 : 0);
            float const turning = window->GetTurningSpeed();
            now += kTickMs;
            window->Step(now);
            float const expected = beyond % 2 ? -turning : turning;
            ASSERT_EQ(expected, window->GetTurningSpeed()) << tick;
            if (expected != turning) ++flips;
            if (beyond) ++ticksBeyond;

            ASSERT_GE(s, -0.01f) << tick;
            ASSERT_LE(s, 0.51f) << tick;
            ASSERT_LE(std::fabs(window->GetAngle()), 6.28f + 1.9f * kTickMs / 1000.0f) << tick;
        }
        // It did bounce, more than once, within the minute (a tick beyond two bounds at once
        // flips the turning twice, which leaves it as it was).
        EXPECT_GT(ticksBeyond, 8);
        EXPECT_GT(flips, 8);
    });
}

TEST(SafePuzzleTest, PressesAndReleasesAreTakenMovesAreNotAndTheFactoryMakesIt) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        std::unique_ptr<TWindow> made(TWindow::CreateFromId(TSafePuzzle::ClassId()));
        ASSERT_NE(nullptr, made);
        EXPECT_STREQ("TSafePuzzle", made->GetTypeName());
        EXPECT_TRUE(made->IsKindOf(TWindow::ClassId()));
        auto* window = made->GetCast<TSafePuzzle>();
        ASSERT_NE(nullptr, window);
        TRect place;
        window->GetWindowRect(&place);
        EXPECT_EQ(TRect(123, 170, 723, 570), place);
        TPoint const inside(300, 200);
        EXPECT_TRUE(window->OnMouseDown(inside));
        EXPECT_TRUE(window->OnMouseUp(inside));
        EXPECT_FALSE(window->OnMouseMove(inside));
        EXPECT_FALSE(window->OnExtendedMouseEvent(inside, TPlatform::ExtendedMouseEvents()));
        EXPECT_FLOAT_EQ(300.0f, window->GetPosition().x);
    });
}

TEST(SafePuzzleTest, AFrameShowsTheBackgroundAndTheSpriteWhichMovesOnlyOnceItsAnimationRuns) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("safe_puzzle");
        ASSERT_NE(nullptr, group);
        group->mAssets.mAutoLoad = true;
        group->mLoaded = true;

        auto* level = new TModalWindow;
        level->SetName("Sample Modal");
        level->SetWindowSize(1024, 768);
        auto* window = static_cast<TSafePuzzle*>(TSafePuzzleDynamicCreate());
        level->AdoptChild(window, false);
        TWindowManager::GetInstance()->PushModal(level);
        ASSERT_TRUE(window->GetBackground()->mTexture);
        ASSERT_TRUE(window->GetSprite()->mTexture);

        g.DrawFrame();
        // The background's light border at the window's right edge; the sprite's body, half
        // size, at the window's middle.
        uint32_t const border = g.Pixel(123 + 597, 170 + 200);
        EXPECT_NEAR(200, Red(border), 12);
        EXPECT_NEAR(180, Green(border), 12);
        EXPECT_NEAR(120, Blue(border), 12);
        uint32_t const body = g.Pixel(123 + 300, 170 + 200);
        EXPECT_NEAR(190, Red(body), 12);
        EXPECT_NEAR(90, Green(body), 12);
        EXPECT_NEAR(60, Blue(body), 12);
        uint32_t const beside = g.Pixel(123 + 300, 170 + 240);
        EXPECT_GT(Blue(beside), Red(beside));

        // No tick until the owner starts the window's animation.
        g.Turns(10);
        EXPECT_FLOAT_EQ(300.0f, window->GetPosition().x);
        window->StartWindowAnimation(13, true, true, false);
        g.Turns(30);
        EXPECT_GT(window->GetPosition().x, 300.5f);
        EXPECT_GT(window->GetPosition().y, 200.5f);

        TWindowManager::GetInstance()->PopModal(level->GetIdText());
        g.Turns(2);
        TResourceManager::Shutdown();
    });
}
