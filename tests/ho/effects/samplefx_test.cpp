// The sample game's particle effects under assets/fx/ on the headless engine: each loads and
// runs without a script failure; the sparkle bursts at its sprite's place and ends on its own;
// the smoke keeps going; the candles batch hangs smoke behind its parent's particles and flames
// in front.
#include <gtest/gtest.h>

#include <string>

#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "ho/support/gamedriver.h"

namespace {

// One frame of the sprite tree.
void DrawSampleFx(boost::shared_ptr<TSprite> const& parent) {
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginDraw(false)) return;
    {
        TBegin2d block;
        parent->Draw(TDrawSpec(), -1);
    }
    renderer->EndDraw(true);
}

// Draws the parent and runs the task every 13 ms for ms of clock time.
void RunSampleFx(TFxSpriteAnimTask& task, boost::shared_ptr<TSprite> const& parent, int ms) {
    for (int t = 0; t < ms; t += 13) {
        DrawSampleFx(parent);
        TGameDriver::Advance(13);
        task.Animate();
    }
}

}  // namespace

TEST(SampleFxTest, TheSparkleBurstsAndEndsAndTheSmokeKeepsGoing) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TFxSpriteAnimTask task(true);
        auto parent = TSprite::Create(0);
        auto sparkle = TFxSprite::Create(0, "fx/sparkle.lua", &task);
        sparkle->mDrawSpec.mMatrix[2] = TVec3(300.0f, 200.0f, 1.0f);
        auto smoke = TFxSprite::Create(0, "fx/smoke.lua", &task);
        parent->AddChild(sparkle);
        parent->AddChild(smoke);
        ASSERT_FALSE(sparkle->GetSystem().IsFailed());
        ASSERT_FALSE(smoke->GetSystem().IsFailed());

        RunSampleFx(task, parent, 200);
        EXPECT_EQ(300.0f, sparkle->GetLocus().x);
        EXPECT_GE(sparkle->GetSystem().GetParticleCount(), 30u);
        EXPECT_GT(smoke->GetSystem().GetParticleCount(), 0u);

        RunSampleFx(task, parent, 2000);
        EXPECT_TRUE(sparkle->IsDone());
        EXPECT_FALSE(sparkle->mParent);  // left on the draw after it ended
        EXPECT_FALSE(smoke->IsDone());
        EXPECT_FALSE(smoke->GetSystem().IsFailed());
        EXPECT_GT(smoke->GetSystem().GetParticleCount(), 0u);
    });
}

TEST(SampleFxTest, TheCandlesBatchPutsSmokeBehindAndFlamesInFront) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        auto holder = TFxSprite::Create(0);
        EXPECT_TRUE(TFxSprite::CreateBatch(holder, "fx/candles.lua"));
        ASSERT_EQ(4u, holder->mChildren.size());
        int behind = 0, inFront = 0;
        for (auto const& child : holder->mChildren) {
            auto fx = TSprite::GetCast<TFxSprite>(child);
            ASSERT_TRUE(fx);
            EXPECT_FALSE(fx->GetSystem().IsFailed());
            if (child->mLayer == -1) ++behind;
            if (child->mLayer == 0) ++inFront;
        }
        EXPECT_EQ(2, behind);
        EXPECT_EQ(2, inFront);
        // The children run on the shared task; a few frames give them particles.
        auto parent = TSprite::Create(0);
        parent->AddChild(holder);
        for (int i = 0; i < 20; ++i) {
            DrawSampleFx(parent);
            TGameDriver::Advance(13);
            TFxSprite::GetAnimTask()->Animate();
        }
        for (auto const& child : holder->mChildren) {
            EXPECT_GT(TSprite::GetCast<TFxSprite>(child)->GetSystem().GetParticleCount(), 0u);
        }
    });
}
