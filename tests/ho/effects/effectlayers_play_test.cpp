// The effect layers in the sample game played headless: a script's sparkle on the game-screen
// layer shows at its room point in the frames read back and is gone once the effect ends; a
// flashlight over the second room leaves the room dark except around the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "effects/fx_screen.h"
#include "effects/fxsprite.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

// A new game from the main menu's play entry, played until its chapter is on top.
gamewindow* StartSampleChapter(TGameDriver& g) {
    if (!g.PlayFromMainMenu()) return nullptr;
    if (!g.TurnUntilTop("ch1")) return nullptr;
    g.Turns(150);  // the HUD's opening fade is over
    return dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
}

int Brightness(uint32_t rgb) {
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF));
}

// The brightest pixel gain over the baseline in a square around (x, y).
int GainAround(TGameDriver& g, int x, int y, int half, std::vector<int> const& baseline) {
    int best = 0;
    size_t k = 0;
    for (int dy = -half; dy <= half; dy += 2)
        for (int dx = -half; dx <= half; dx += 2)
            best = std::max(best, Brightness(g.Pixel(x + dx, y + dy)) - baseline[k++]);
    return best;
}

std::vector<int> BrightnessAround(TGameDriver& g, int x, int y, int half) {
    std::vector<int> values;
    for (int dy = -half; dy <= half; dy += 2)
        for (int dx = -half; dx <= half; dx += 2) values.push_back(Brightness(g.Pixel(x + dx, y + dy)));
    return values;
}

}  // namespace

TEST(EffectLayersPlayTest, ASparkleShowsAtItsRoomPointAndIsGoneWhenItEnds) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        gamewindow* window = StartSampleChapter(g);
        ASSERT_NE(nullptr, window);
        // The hall's first tip would come over the sparkle's point while it runs.
        ASSERT_TRUE(DismissHallTutorial(g, window));
        int const x = 520;
        int const y = 320;
        g.DrawFrame();
        std::vector<int> const baseline = BrightnessAround(g, x, y, 40);
        int const far = Brightness(g.Pixel(x + 200, y));

        g.RunCommander("FXGS_ParticleCreate('sparkle', 'fx/sparkle.lua', 520, 320)");
        boost::shared_ptr<TFxSprite> sparkle = window->GetSceneEffects()->GetParticle("sparkle");
        ASSERT_TRUE(sparkle);
        g.Turns(20);  // 200 ms: the burst is out
        g.DrawFrame();
        EXPECT_GT(GainAround(g, x, y, 40, baseline), 120);
        EXPECT_EQ(far, Brightness(g.Pixel(x + 200, y)));  // only around its point

        // The effect ends (its tasks stepped without frames), and leaves the layer's tree on the
        // next frame.
        for (int i = 0; i < 250; ++i) g.RunTopModalTasks(10);
        g.DrawFrame();
        EXPECT_FALSE(sparkle->mParent);
        EXPECT_LE(GainAround(g, x, y, 40, baseline), 0);
    });
}

TEST(EffectLayersPlayTest, AFlashlightOverTheSecondRoomIsDarkExceptAroundThePointer) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        gamewindow* window = StartSampleChapter(g);
        ASSERT_NE(nullptr, window);
        window->GetChapter()->SetScene("study");
        g.Turns(5);
        ASSERT_EQ(window->GetChapter()->GetScene("study"), window->GetChapter()->GetCurrentScene());

        int const px = 600;
        int const py = 300;
        g.MoveMouse(px, py);
        g.Turns(3);
        g.DrawFrame();
        // The lit room around the points the test reads.
        ASSERT_GT(Brightness(g.Pixel(px - 40, py - 40)), 60);
        ASSERT_GT(Brightness(g.Pixel(300, 150)), 60);

        g.RunCommander("FXGS_Fonarik(false)");
        g.Turns(3);
        g.DrawFrame();
        // The light's clear middle (beside the cursor's own picture).
        EXPECT_GT(Brightness(g.Pixel(px - 40, py - 40)), 60);
        for (auto const& point : {std::make_pair(300, 150), std::make_pair(900, 100),
                                  std::make_pair(250, 600), std::make_pair(px + 200, py)}) {
            EXPECT_EQ(0u, g.Pixel(point.first, point.second)) << point.first << "," << point.second;
        }

        // The light follows the pointer.
        g.MoveMouse(300, 150);
        g.Turns(3);
        g.DrawFrame();
        EXPECT_GT(Brightness(g.Pixel(300 - 40, 150 - 40)), 60);
        EXPECT_EQ(0u, g.Pixel(px + 200, py));

        g.RunCommander("FXGS_KillFonarik()");
        g.Turns(3);
        g.DrawFrame();
        EXPECT_GT(Brightness(g.Pixel(px + 200, py)), 0);
    });
}
