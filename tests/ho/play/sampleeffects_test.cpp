// The sample game's scripted effects played headless: entering the study lets its butterflies
// loose and they settle on the flower; a hint shows the sparkle at the hinted point; a script
// that moves a picture and waits for it goes on once the move is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "effects/fx_screen.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "hud/butterfly.h"
#include "hud/butterflycontroller.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

gamewindow* StartSampleEffectsChapter(TGameDriver& g) {
    if (!g.PlayFromMainMenu()) return nullptr;
    if (!g.TurnUntilTop("ch1")) return nullptr;
    g.Turns(120);  // the HUD's opening fade is over
    return dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
}

int SampleEffectsBrightness(uint32_t rgb) {
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF));
}

}  // namespace

TEST(SampleEffectsTest, TheStudysButterfliesSettleOnTheFlower) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        gamewindow* window = StartSampleEffectsChapter(g);
        ASSERT_NE(nullptr, window);
        TTaskManager* tasks = window->GetTaskManager();
        EXPECT_TRUE(tasks->FindTasks("Scene_ButterflyController").empty());
        window->GetChapter()->SetScene("study");
        g.Turns(3);  // the entry trigger fires on the next update
        std::vector<TIDTask*> flocks = tasks->FindTasks("Scene_ButterflyController");
        ASSERT_EQ(1u, flocks.size());
        auto* flock = dynamic_cast<TButterflyController*>(flocks[0]);
        ASSERT_NE(nullptr, flock);
        ASSERT_EQ(3u, flock->GetButterflies().size());
        EXPECT_TRUE(flock->GetButterflies().front()->GetSprite()->GetAnimatedTexture());

        // They fly: within two minutes one of them sits on the bloom.
        bool settled = false;
        bool moved = false;
        TVec2 const start = flock->GetButterflies().front()->mPosition;
        for (int ms = 0; ms < 120000 && !settled; ms += 10) {
            g.RunTopModalTasks(10);
            for (auto const& b : flock->GetButterflies()) {
                if (b->mState == "SIT" && std::fabs(b->mPosition.x - 845.0f) <= 8.0f &&
                    std::fabs(b->mPosition.y - 340.0f) <= 7.0f) {
                    settled = true;
                }
            }
            TVec2 const now = flock->GetButterflies().front()->mPosition;
            if (now.x != start.x || now.y != start.y) moved = true;
        }
        EXPECT_TRUE(moved);
        EXPECT_TRUE(settled);
        g.DrawFrame();
    });
}

TEST(SampleEffectsTest, AHintShowsTheSparkleAndAScriptWaitsForAPictureMove) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        gamewindow* window = StartSampleEffectsChapter(g);
        ASSERT_NE(nullptr, window);
        g.DrawFrame();
        // A bare stretch of the hall's dark wallpaper.
        int const before = SampleEffectsBrightness(g.Pixel(640, 60));
        g.RunCommander("Hint1(1, 94, 45, 640, 60)");
        ASSERT_TRUE(window->GetSceneEffects()->GetParticle("hint_sparkle"));
        g.Turns(15);
        g.DrawFrame();
        int brightest = 0;
        for (int dy = -30; dy <= 30; dy += 3)
            for (int dx = -30; dx <= 30; dx += 3)
                brightest = std::max(brightest, SampleEffectsBrightness(g.Pixel(640 + dx, 60 + dy)));
        EXPECT_GT(brightest, before + 120);

        // A picture move the script waits for.
        boost::shared_ptr<TSprite> candle = window->GetChapter()->GetPic("candle_pic");
        ASSERT_TRUE(candle);
        g.RunCommander("Scene_SpriteMove('candle_pic', 500, 400, 0.3, true); coroutine.yield(); moved = true",
                       "mover");
        EXPECT_EQ("nil", g.EvalCommander("moved"));
        g.Turns(40);
        EXPECT_EQ("true", g.EvalCommander("moved"));
        EXPECT_FLOAT_EQ(500.0f, candle->mDrawSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(400.0f, candle->mDrawSpec.mMatrix[2].y);
    });
}
