// The sample's movie, cut-scenes and comic strip played headless: the opening movie shows
// black for its three seconds, then the cut-scene (its lightning finds its thunder), then the
// chapter, in a normal run without the command script's trace; the chapter's music and the
// forest ambience play in the hall and go on in the study, where the flower's trigger plays the
// in-game cut-scene over the room, which stops the music, and its script goes on afterwards with
// the music back, and once seen it does not play again, on a second touch nor after a restart
// and Continue; the guide's caption is revealed on the black bar; the sample dialog plays the
// XML strip and a click closes it.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <functional>
#include <string>
#include <vector>

#include "ambience/ambientelement.h"
#include "ambience/ambientstream.h"
#include "ambience/ambientsystem.h"
#include "ambience/streamtask.h"
#include "base/resourcemanager.h"
#include "base/telement.h"
#include "comics/animationengine.h"
#include "comics/comics.h"
#include "comics/fx_layered_scene.h"
#include "core/sound/soundinstance.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "soundsystem/soundsystem.h"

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
// The open journal's paper the strip's panels lie on.
constexpr uint32_t kStripJournalPaper = 0xEEE6D2;

// The music playing now, by its track's name ("" when none plays).
std::string MusicHeard() {
    TSoundSystem* sounds = TSoundSystem::GetInstance();
    boost::shared_ptr<TSoundInstance> const music = sounds->GetMusicInstance();
    return music && music->GetVolume() > 0.0f ? sounds->GetCurrentMusicName().c_str() : "";
}

// The ambiences the game window's stream task drives, by name, and whether the forest's wind
// (its looping element) plays.
std::vector<std::string> AmbiencesDriven() {
    std::vector<std::string> names;
    if (TStreamTask* task = TAmbientSystem::GetInstance()->GetStreamTask())
        for (TAmbientStream* stream : task->GetStreams()) names.push_back(stream->GetName().c_str());
    return names;
}
bool WindBlows() {
    for (auto const& stream : TAmbientSystem::GetInstance()->GetStreams())
        for (auto const& element : stream->GetElements())
            if (element->GetName() == str("wind") && element->IsActive()) return true;
    return false;
}

}  // namespace

TEST(SampleComicsPlayTest, TheOpeningMovieShowsBlackThenTheCutSceneThenTheChapter) {
    TGameDriver game;
    game.Configure("scripttrace", "0");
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
        // The second scene's lightning strikes with the thunder of the cut-scene's own group.
        EXPECT_TRUE(TResourceManager::GetInstance()->GetSound("thunder"));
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
        // The hall's entry has run its command-script function, which in a normal run writes
        // nothing to the log; nothing was missing on the way.
        ASSERT_TRUE(g.TurnUntil([] { return MusicHeard() == "chapter1"; }, 300));
        EXPECT_EQ(std::string::npos, g.Log().find("RoomSounds(")) << g.Log();
        EXPECT_EQ(std::string::npos, g.Log().find("TSoundRef not found")) << g.Log();
    });
}

TEST(SampleComicsPlayTest, TheStudysFlowerPlaysTheInGameCutSceneAndItsScriptGoesOnWithTheMusic) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ch1", TGameDriver::kLoadTurns));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        g.Turns(150);
        // The hall's entry starts the chapter's music and the forest outside.
        EXPECT_EQ("chapter1", MusicHeard());
        EXPECT_EQ((std::vector<std::string>{"forest"}), AmbiencesDriven());
        EXPECT_TRUE(WindBlows());
        boost::shared_ptr<TSoundInstance> const hallMusic = TSoundSystem::GetInstance()->GetMusicInstance();
        ASSERT_TRUE(DismissHallTutorial(g, window));
        g.RunCommander("SetGlobalState('story.study', 'told')");
        g.RunCommander("FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil([&] { return played.GetCurrentScene()->GetName() == str("study"); }, 200));
        // The study's entry lets the same track and ambience go on.
        g.Turns(100);
        EXPECT_EQ(hallMusic, TSoundSystem::GetInstance()->GetMusicInstance());
        EXPECT_EQ("chapter1", MusicHeard());
        EXPECT_EQ((std::vector<std::string>{"forest"}), AmbiencesDriven());

        g.DrawFrame();
        uint32_t const room = g.Pixel(300, 200);
        EXPECT_NE(0x000000u, room);
        g.Click(845, 340);  // the flower's bloom
        std::string const level = "comics/inchapter.lua_from_gamewindow";
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, level, 20));
        EXPECT_EQ(str("touched"), played.GetGlobalState("study.flower", ""));
        EXPECT_EQ("", MusicHeard());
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
        // The music comes back after the cut-scene.
        EXPECT_TRUE(g.TurnUntil([] { return MusicHeard() == "chapter1"; }, 200));
        EXPECT_TRUE(WindBlows());
    });
}

TEST(SampleComicsPlayTest, TheFlowersCutSceneOnceSeenDoesNotReplayOnASecondTouchNorOnContinue) {
    std::string const level = "comics/inchapter.lua_from_gamewindow";
    uint32_t room = 0;
    auto const window = [] {
        return dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
    };
    TGameDriver game;
    game.RunGame([&](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ch1", TGameDriver::kLoadTurns));
        ASSERT_NE(nullptr, window());
        chapter& played = *window()->GetChapter();
        g.Turns(150);
        ASSERT_TRUE(DismissHallTutorial(g, window()));
        g.RunCommander("SetGlobalState('story.study', 'told')");
        g.RunCommander("FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil([&] { return played.GetCurrentScene()->GetName() == str("study"); }, 200));
        g.Turns(100);
        g.DrawFrame();
        room = g.Pixel(300, 200);

        g.Click(845, 340);  // the flower's bloom
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, level, 20));
        for (int i = 0; i < 20 && SampleComicsTopName() != "ch1"; ++i) {
            g.Click(TGameDriver::kCutSceneSkipX, TGameDriver::kCutSceneSkipY);
            g.Turns(10);
        }
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ch1", 400));
        g.Turns(3);
        ASSERT_EQ("seen", std::string(played.GetGlobalState("study.flower", "").c_str()));

        // The second touch plays nothing and leaves the flower seen.
        g.Click(845, 340);
        EXPECT_FALSE(SampleComicsTurnUntilTop(g, level, 100));
        EXPECT_EQ("seen", std::string(played.GetGlobalState("study.flower", "").c_str()));

        // The pause dialog's "Main menu".
        g.PressKey(TEvent::kEscape);
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "scripts/pause.lua", 20));
        g.Turns(60);
        g.Click(272 + 260 + 80, 224 + 240 + 22);
        ASSERT_TRUE(g.TurnUntilMainMenu());
    });
    // Started again, Continue: the study as it was, at its brightness, with no cut-scene.
    game.RunGame([&](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ch1", TGameDriver::kLoadTurns));
        ASSERT_NE(nullptr, window());
        chapter& played = *window()->GetChapter();
        EXPECT_FALSE(SampleComicsTurnUntilTop(g, level, 300));
        EXPECT_EQ("study", std::string(played.GetCurrentScene()->GetName().c_str()));
        EXPECT_EQ("seen", std::string(played.GetGlobalState("study.flower", "").c_str()));
        g.DrawFrame();
        EXPECT_EQ(room, g.Pixel(300, 200));
        // And a touch now plays nothing either.
        g.Click(845, 340);
        EXPECT_FALSE(SampleComicsTurnUntilTop(g, level, 100));
        EXPECT_EQ("seen", std::string(played.GetGlobalState("study.flower", "").c_str()));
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
        EXPECT_EQ(4u, strip->GetLayers().size());
        // The day panel slides in from the left and stops at x 62, on the journal's page, which
        // shows around it.
        g.Turns(40);
        g.DrawFrame();
        EXPECT_EQ(kStripDaySky, g.Pixel(90, 140));
        EXPECT_EQ(kStripDaySky, g.Pixel(340, 140));
        EXPECT_NE(kStripDaySky, g.Pixel(40, 140));
        EXPECT_EQ(kStripJournalPaper, g.Pixel(700, 600));

        g.Click(700, 600);
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, TGameDriver::kMainMenuLevel, 10));
    });
}

// The guide's caption is revealed line by line under a black fader: the caption stands on the
// black bar, so the fader shows nowhere as a black band across the page (right of the revealed
// words the first line's band looks as the strip above it does).
TEST(SampleComicsPlayTest, TheGuidesCaptionIsRevealedOnTheBlackBar) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.StartFromMainMenu());
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "intro", 1200));
        auto* player = dynamic_cast<TAnimationEngine*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, player);
        ASSERT_TRUE(SampleComicsTurnUntil(
            g,
            [&] {
                TFX_Layered_Scene* scene = player->GetScene();
                return scene && scene->GetDialogStrip() && !scene->GetDialogStrip()->mChildren.empty();
            },
            600));
        g.Turns(30);  // the first line partly revealed, its fader over the rest of it
        g.DrawFrame();
        // The strip starts 125 pixels above the bottom; the first line's band is 20 to 44 below.
        for (int x : {600, 900}) EXPECT_EQ(g.Pixel(x, 643 + 6), g.Pixel(x, 643 + 32)) << "x " << x;
    });
}
