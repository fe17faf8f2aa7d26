// The sample's movie, cut-scenes and comic strip played headless: the opening movie shows
// black for its three seconds, then the cut-scene, then the chapter; in the study the flower's
// trigger plays the in-game cut-scene over the room and its script goes on afterwards; the
// sample dialog plays the XML strip and a click closes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "comics/animationengine.h"
#include "comics/comics.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "game/telement.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

std::string SampleComicsTopName() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    return top ? top->GetName().c_str() : "";
}

bool SampleComicsTurnUntil(TGameDriver& g, std::function<bool()> const& done, int turns) {
    for (int i = 0; i < turns; ++i) {
        if (done()) return true;
        if (!g.Turn()) return false;
    }
    return done();
}

bool SampleComicsTurnUntilTop(TGameDriver& g, std::string const& name, int turns = 300) {
    return SampleComicsTurnUntil(
        g, [&] { return SampleComicsTopName() == name; }, turns);
}

constexpr uint32_t kStripDaySky = 0x82B4E6;

}  // namespace

TEST(SampleComicsPlayTest, TheOpeningMovieShowsBlackThenTheCutSceneThenTheChapter) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.StartFromMainMenu());
        uint32_t const start = TGameDriver::Now();
        ASSERT_EQ("opening", SampleComicsTopName());
        g.Turns(5);
        EXPECT_EQ(0x000000u, g.Pixel(512, 384));
        EXPECT_EQ(0x000000u, g.Pixel(20, 700));
        ASSERT_TRUE(SampleComicsTurnUntil(
            g, [] { return SampleComicsTopName() != "opening"; }, 600));
        uint32_t const shown = TGameDriver::Now() - start;
        EXPECT_GE(shown, 2990u);
        EXPECT_LE(shown, 3100u);
        EXPECT_EQ("opening", g.EvalLua("GetCurrentUserSavedLevel()"));

        // The cut-scene after its loading screen: its first page shows.
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "intro", 600));
        auto* player = dynamic_cast<TAnimationEngine*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, player);
        EXPECT_TRUE(SampleComicsTurnUntil(
            g, [&] { return g.Pixel(300, 200) != 0x000000u; }, 300));
        // Its Skip button, scene by scene: it fades out and the chapter follows.
        for (int i = 0; i < 10 && !player->IsFinishing(); ++i) {
            g.Click(TGameDriver::kCutSceneSkipX, TGameDriver::kCutSceneSkipY);
            g.Turns(5);  // the press, the release, and the player's steps
        }
        EXPECT_TRUE(player->IsFinishing());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        EXPECT_EQ("intro", g.EvalLua("GetCurrentUserSavedLevel()"));
    });
}

TEST(SampleComicsPlayTest, TheStudysFlowerPlaysTheInGameCutSceneAndItsScriptGoesOn) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ch1", TGameDriver::kLoadTurns));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        g.Turns(150);
        ASSERT_TRUE(DismissHallTutorial(g, window));
        g.RunCommander("SetGlobalState('story.study', 'told')");
        g.RunCommander("FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil([&] { return played.GetCurrentScene()->GetName() == str("study"); }, 200));
        g.Turns(60);  // the study fades in

        g.DrawFrame();
        uint32_t const room = g.Pixel(300, 200);
        EXPECT_NE(0x000000u, room);
        g.Click(845, 340);  // the flower's bloom
        std::string const level = "comics/inchapter.lua_from_gamewindow";
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, level, 20));
        EXPECT_EQ(str("touched"), played.GetGlobalState("study.flower", ""));
        // Its fade and Skip button are the chapter's pictures.
        EXPECT_EQ(std::string::npos, g.Log().find("no picture \"comics."));
        // The close-up fades in over the room, which stays in sight around the flower's bloom.
        g.Turns(100);
        g.DrawFrame();
        EXPECT_EQ(room, g.Pixel(300, 200));
        EXPECT_EQ(0xEB6E96u, g.Pixel(512, 384));

        // Its line waits for the player: the Skip button ends it.
        for (int i = 0; i < 20 && SampleComicsTopName() != "ch1"; ++i) {
            g.Click(TGameDriver::kCutSceneSkipX, TGameDriver::kCutSceneSkipY);
            g.Turns(10);
        }
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ch1", 400));
        EXPECT_EQ(str("finished"), played.GetGlobalState("comics/inchapter.lua", ""));
        g.Turns(3);
        EXPECT_EQ(str("seen"), played.GetGlobalState("study.flower", ""));
    });
}

TEST(SampleComicsPlayTest, TheSampleDialogPlaysTheStripAndAClickClosesIt) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        g.RunLua("DisplayDialog({ 'scripts/strip.lua' })");
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "scripts/strip.lua", 5));
        TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
        auto* strip = TWindow::GetCast<TComics>(top->GetChildWindow("strip", -1));
        ASSERT_NE(nullptr, strip);
        EXPECT_EQ(3u, strip->GetLayers().size());
        // The day panel slides in from the left and stops at x 62; the rest is black.
        g.Turns(40);
        g.DrawFrame();
        EXPECT_EQ(kStripDaySky, g.Pixel(90, 140));
        EXPECT_EQ(kStripDaySky, g.Pixel(340, 140));
        EXPECT_EQ(0x000000u, g.Pixel(40, 140));
        EXPECT_EQ(0x000000u, g.Pixel(700, 600));

        g.Click(700, 600);
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, TGameDriver::kMainMenuLevel, 10));
    });
}
