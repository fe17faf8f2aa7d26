// The sample's movie, cut-scenes and comic strip played headless: the opening movie, in the
// black stand-in whatever display the test runs on, shows black for its seven seconds; in a
// movie window its page is handed the movie's translated texts (the opening's and the closing
// movie's); the closing movie, started by a short click through the study's open door, plays on
// until a second click; then the cut-scene (its lightning finds its thunder), then the
// chapter, in a normal run without the command script's trace; the chapter's music and the
// forest ambience play in the hall and go on in the study, where the flower's trigger plays the
// in-game cut-scene over the room, which stops the music, and its script goes on afterwards with
// the music back, and once seen it does not play again, on a second touch nor after a restart
// and Continue; the guide's caption is revealed on the black bar; the storm flashes over the
// town, which stays in sight through it and after it; the sample dialog plays the XML strip and
// a click closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/shared_ptr.hpp>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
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
#include "comics/spritebutton.h"
#include "core/movie/flashhostdata.h"
#include "core/movie/swfheader.h"
#include "core/sound/soundinstance.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "soundsystem/soundsystem.h"
#include "support/recordingmoviewindow.h"
#include "testpaths.h"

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

// The movie window the game's movies play in while it lives (the platform's again afterwards).
class TSampleComicsMovieWindow : public TRecordingMovieWindow {
public:
    TSampleComicsMovieWindow() { TFlashHostData::SetMovieWindow(this); }
    ~TSampleComicsMovieWindow() override { TFlashHostData::SetMovieWindow(nullptr); }
    TSampleComicsMovieWindow(TSampleComicsMovieWindow const&) = delete;
    TSampleComicsMovieWindow& operator=(TSampleComicsMovieWindow const&) = delete;

    // The strings file handed to the page of the movie playing.
    std::string Strings() const {
        std::vector<std::string> const files = Served(".txt");
        if (files.empty()) return "(none)";
        if (page.find("strings=velmora://game" + files.back() + "&") == std::string::npos)
            return "(not passed)";
        std::ifstream in(files.back(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};
// Relative luminance of a 0xRRGGBB pixel, as for print on a screen.
double SampleComicsLuminance(uint32_t pixel) {
    auto const linear = [](uint32_t c) {
        double const v = static_cast<double>(c & 0xFF) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel >> 16) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel);
}

// The pixels a text changes inside a box, read from two frames, with and without the text: the
// contrast between such a pixel and what lies behind it that three in four of them stay below
// (the glyphs' strokes, not their dark outline or soft edges), and how many there are.
struct TSampleComicsInk {
    double contrast = 0.0;
    int pixels = 0;
};
TSampleComicsInk SampleComicsInk(std::vector<uint32_t> const& with, std::vector<uint32_t> const& without,
                                 int width, int left, int top, int right, int bottom) {
    std::vector<double> ratios;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            size_t const at = static_cast<size_t>(y) * width + x;
            if (at >= with.size() || at >= without.size()) continue;
            uint32_t const a = with[at], b = without[at];
            int biggest = 0;
            for (int shift : {0, 8, 16})
                biggest = std::max(biggest, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                     static_cast<int>((b >> shift) & 0xFF)));
            if (biggest < 48) continue;  // the glyphs' faint edges say little
            double const la = SampleComicsLuminance(a), lb = SampleComicsLuminance(b);
            ratios.push_back((std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05));
        }
    }
    TSampleComicsInk ink;
    ink.pixels = static_cast<int>(ratios.size());
    if (ratios.empty()) return ink;
    size_t const upper = ratios.size() * 3 / 4;
    std::nth_element(ratios.begin(), ratios.begin() + upper, ratios.end());
    ink.contrast = ratios[upper];
    return ink;
}

// The cut-scene's caption now fully shown: it stands on the black bar (behind its text box lies
// black), its words read against that bar, and the Skip button's label against its button.
void SampleComicsCheckCaption(TGameDriver& g, TAnimationEngine& player, std::string const& where) {
    TFX_Layered_Scene* scene = player.GetScene();
    ASSERT_TRUE(scene && scene->GetDialogStrip()) << where;
    int width = 0, height = 0;
    g.DrawWithoutTurn();
    std::vector<uint32_t> const shown = g.ReadFrame(&width, &height);
    ASSERT_EQ(1024, width);
    scene->GetDialogStrip()->SetVisible(false);
    g.DrawWithoutTurn();
    std::vector<uint32_t> const behind = g.ReadFrame(&width, &height);
    scene->GetDialogStrip()->SetVisible(true);
    std::vector<boost::shared_ptr<TSprite>> labels;
    for (auto const& picture : player.GetSkipButton()->GetRoot()->mChildren)
        for (auto const& label : picture->mChildren)
            if (label->mVisible) labels.push_back(label);
    for (auto const& label : labels) label->SetVisible(false);
    g.DrawWithoutTurn();
    std::vector<uint32_t> const unlabelled = g.ReadFrame(&width, &height);
    for (auto const& label : labels) label->SetVisible(true);

    // The text box: right of the portrait, from the strip's top to above the Skip button's row.
    int dark = 0, all = 0;
    for (int y = 646; y < 728; ++y)
        for (int x = 140; x < 1010; ++x, ++all)
            dark += SampleComicsLuminance(behind[static_cast<size_t>(y) * width + x]) < 0.01 ? 1 : 0;
    EXPECT_EQ(all, dark) << where << ": the caption's box is not all on the black bar";
    TSampleComicsInk const caption = SampleComicsInk(shown, behind, width, 140, 646, 1010, 728);
    EXPECT_LT(200, caption.pixels) << where;
    EXPECT_LE(4.5, caption.contrast) << where << ": the caption";
    TSampleComicsInk const skip = SampleComicsInk(shown, unlabelled, width, 850, 700, 1024, 768);
    EXPECT_LT(20, skip.pixels) << where;
    EXPECT_LE(4.5, skip.contrast) << where << ": the Skip label";
}

// Shows each caption of the cut-scene playing now in turn until the count, checks it, and
// clicks it away.
void SampleComicsCheckCaptions(TGameDriver& g, std::string const& name, int count) {
    for (int k = 0; k < count; ++k) {
        TAnimationEngine* player = nullptr;
        ASSERT_TRUE(SampleComicsTurnUntil(
            g,
            [&] {
                player = dynamic_cast<TAnimationEngine*>(TGameManager::GetInstance()->mCurrentElementWindow);
                return player && player->IsContinueLabelVisible();
            },
            2000))
            << name << " caption " << k + 1;
        SampleComicsCheckCaption(g, *player, name + " caption " + std::to_string(k + 1));
        g.Click(512, 300);
        ASSERT_TRUE(SampleComicsTurnUntil(
            g, [&] { return !player->IsContinueLabelVisible(); }, 200));
    }
}

// The storm page's town where the lightning leaves it as it is: the keeper's window, the
// lighthouse's red band, the bell in the tower, the cottage's window, the harbour bell, the
// clock's face and the paper between the panels (none under the bars, the strip or the cart).
struct TStormLandmark {
    int x, y;
    uint32_t colour;
};
constexpr TStormLandmark kStormTown[] = {{642, 214, 0xFAD278}, {860, 228, 0xAA3832}, {260, 230, 0xC8A046},
                                         {182, 618, 0xFAD278}, {765, 600, 0xC8A046}, {620, 520, 0xECE4C8},
                                         {12, 430, 0xEEE6D2}};
// The storm's sky beside the bolt, as the page shows it unlit.
constexpr int kStormSkyX = 450;
constexpr int kStormSkyY = 180;
constexpr uint32_t kStormSky = 0x2D3055;

bool SampleComicsNear(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            tolerance)
            return false;
    return true;
}

// The presented frame shows the storm page's town.
bool StormTownShown(TGameDriver const& g) {
    for (TStormLandmark const& point : kStormTown)
        if (!SampleComicsNear(g.Pixel(point.x, point.y), point.colour, 6)) return false;
    return true;
}

// A strike lights the storm's sky: its red and blue far above the page's.
bool StormSkyLit(TGameDriver const& g) {
    uint32_t const sky = g.Pixel(kStormSkyX, kStormSkyY);
    return ((sky >> 16) & 0xFF) > ((kStormSky >> 16) & 0xFF) + 40 && (sky & 0xFF) > (kStormSky & 0xFF) + 40;
}

// The study's butterflies fly a course of the platform's generator, which a run seeds from the
// time of day, over most of the room: a test that compares the room's pixels lets them go first.
bool SampleComicsStudyWithoutButterflies(TGameDriver& g, gamewindow* window) {
    g.RunCommander("Scene_ButterflyController_Kill('study_flock')");
    return g.TurnUntil(
        [&] { return window->GetTaskManager()->FindTasks("Scene_ButterflyController").empty(); }, 20);
}

}  // namespace

TEST(SampleComicsPlayTest, TheOpeningMovieShowsBlackThenTheCutSceneThenTheChapter) {
    // The black stand-in, also on a display where the movie window could play.
    TSampleComicsMovieWindow noMovieWindow;
    noMovieWindow.failure = "the test shows the black stand-in";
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
            g, [] { return SampleComicsTopName() != "opening"; }, 900));
        uint32_t const shown = TGameDriver::Now() - start;
        EXPECT_GE(shown, 6990u);
        EXPECT_LE(shown, 7100u);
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

TEST(SampleComicsPlayTest, TheOpeningAndClosingMoviesLastSecondsAndTheirPagesGetTheirTranslatedTexts) {
    // Long enough to be watched: at least six seconds at the rate the game plays them.
    for (char const* file : {"movies/intro.swf", "movies/outro.swf"}) {
        TSwfHeader header;
        ASSERT_TRUE(header.ReadFile((std::string("::") + VELMORA_ASSETS "/" + file).c_str())) << file;
        EXPECT_GE(TFlashHostData::Duration(header.GetFrameCount(), TFlashHostData::FrameRateFor(file)), 6000u)
            << file;
    }
    TSampleComicsMovieWindow window;
    TGameDriver game;
    game.RunGame([&window](TGameDriver& g) {
        ASSERT_TRUE(g.StartFromMainMenu());
        ASSERT_EQ("opening", SampleComicsTopName());
        // The strings file the page passes to the loader holds the texts of strings.xml the
        // movies' text bands show: the opening's title, the closing movie's last words.
        std::string const strings = window.Strings();
        EXPECT_NE(std::string::npos, strings.find("TITLE@@~~@@~~The Brass Compass Riddle@@~~@@~~"))
            << strings;
        // The loader goes to the end page: the movie is over, the cut-scene follows.
        std::vector<std::string> const ends = window.Served(".html");
        ASSERT_FALSE(ends.empty());
        window.goneTo.insert(ends.back());
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "intro", 600));
        ASSERT_TRUE(g.PassOpening());

        g.RunLua("LoadGame('ch1')");
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ending", 600));
        std::string const closing = window.Strings();
        EXPECT_NE(std::string::npos, closing.find("THE_END@@~~@@~~The End@@~~@@~~")) << closing;
        g.Click(512, 384);
        EXPECT_TRUE(SampleComicsTurnUntil(
            g, [] { return SampleComicsTopName() != "ending"; }, 300));
    });
}

// The open door of the study starts the closing movie on the press of its click: the release of
// that click comes to the movie and skips nothing (a player's short click shows the movie); a
// second click, pressed while the movie plays, skips it.
TEST(SampleComicsPlayTest, AShortClickThroughTheOpenDoorShowsTheClosingMovieAndASecondClickSkipsIt) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ch1", TGameDriver::kLoadTurns));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(DismissHallTutorial(g, window));
        g.RunCommander("SetGlobalState('story.study', 'told'); FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Room() == "study"; }, 300));
        g.RunCommander("SetState('door', 'open')");
        g.Turns(60);
        TPoint const doorway = TChapterSteps::Middle("doorway");
        ASSERT_GE(doorway.x, 0);

        g.MoveMouse(doorway.x, doorway.y);
        g.Turns(2);
        TEvent press;
        press.type = TEvent::kMouseDown;
        press.x = doorway.x;
        press.y = doorway.y;
        g.Post(press);
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ending", 600));
        // The button comes up a moment later, over the movie.
        TEvent release = press;
        release.type = TEvent::kMouseUp;
        g.Post(release);
        g.Turns(50);
        EXPECT_EQ("ending", SampleComicsTopName()) << "the click that started the movie skipped it";

        g.Click(512, 384);
        EXPECT_TRUE(SampleComicsTurnUntilTop(g, "epilogue", TGameDriver::kLoadTurns));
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

        ASSERT_TRUE(SampleComicsStudyWithoutButterflies(g, window));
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
        ASSERT_TRUE(SampleComicsStudyWithoutButterflies(g, window()));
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
        ASSERT_TRUE(SampleComicsStudyWithoutButterflies(g, window()));
        g.DrawFrame();
        EXPECT_EQ(room, g.Pixel(300, 200));
        // And a touch now plays nothing either.
        g.Click(845, 340);
        EXPECT_FALSE(SampleComicsTurnUntilTop(g, level, 100));
        EXPECT_EQ("seen", std::string(played.GetGlobalState("study.flower", "").c_str()));
    });
}

// The intro's second scene: while the player reads the guide's storm line (twenty seconds here)
// the lightning strikes over the town, lighting its sky at every strike, and the town stays in
// sight all along; the click that moves on, given while a strike is lit, puts the storm out,
// and the last caption stands over the town with its sky dark.
TEST(SampleComicsPlayTest, TheStormFlashesOverTheTownWhichStaysInSight) {
    // The black stand-in for the opening movie, also on a display where the movie window could
    // play it (in real time, far longer than the turns the test gives the way to the cut-scene).
    TSampleComicsMovieWindow noMovieWindow;
    noMovieWindow.failure = "the test shows the black stand-in";
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.StartFromMainMenu());
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "intro", 1200));
        auto* player = dynamic_cast<TAnimationEngine*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, player);
        auto const captionUp = [&] { return player->IsContinueLabelVisible(); };
        // The first scene's caption clicked away.
        ASSERT_TRUE(SampleComicsTurnUntil(g, captionUp, 2000));
        g.Click(512, 300);
        ASSERT_TRUE(SampleComicsTurnUntil(
            g, [&] { return !captionUp(); }, 200));
        // The storm's caption.
        ASSERT_TRUE(SampleComicsTurnUntil(
            g, [&] { return player->GetSceneCounter() == 2 && captionUp(); }, 2000));

        // Each sample a frame of its own; the turns between draw none.
        int samples = 0, town = 0, litSamples = 0, strikes = 0;
        bool wasLit = false;
        auto const sample = [&] {
            g.DrawWithoutTurn();
            ++samples;
            town += StormTownShown(g) ? 1 : 0;
            bool const lit = StormSkyLit(g);
            litSamples += lit ? 1 : 0;
            strikes += lit && !wasLit ? 1 : 0;
            wasLit = lit;
        };
        // Twenty seconds of the storm, sampled about every 50 ms.
        g.HoldFrames(true);
        for (int k = 0; k < 400; ++k) {
            ASSERT_TRUE(g.Turns(4));
            sample();
        }
        g.HoldFrames(false);
        int const stormSamples = samples, stormTown = town;
        ::testing::Test::RecordProperty("strikes", strikes);
        ::testing::Test::RecordProperty("lit_permille", 1000 * litSamples / stormSamples);
        // Six strikes every six seconds, each lit for a fifth of a second: 19 to 21 strikes in
        // twenty seconds, one more when the first sample falls in a flash.
        EXPECT_GE(strikes, 19);
        EXPECT_LE(strikes, 22);
        EXPECT_NEAR(0.2, static_cast<double>(litSamples) / stormSamples, 0.05);

        // The next click, as a strike lights the sky: the storm passes and its sky goes dark.
        EXPECT_TRUE(SampleComicsTurnUntil(
            g, [&] { return !StormSkyLit(g); }, 100));
        EXPECT_TRUE(SampleComicsTurnUntil(
            g, [&] { return StormSkyLit(g); }, 200))
            << "no strike lights the sky";
        g.Click(512, 300);
        ASSERT_TRUE(SampleComicsTurnUntil(
            g, [&] { return !captionUp(); }, 200));
        int afterLit = 0;
        g.HoldFrames(true);
        for (int k = 0; k < 100; ++k) {
            ASSERT_TRUE(g.Turns(4));
            sample();
            afterLit += StormSkyLit(g) && captionUp() ? 1 : 0;
        }
        g.HoldFrames(false);
        ASSERT_EQ(2, player->GetSceneCounter());
        EXPECT_TRUE(captionUp()) << "the last caption";
        EXPECT_EQ(0, afterLit) << "the sky stays lit under the last caption";
        EXPECT_TRUE(StormTownShown(g)) << "the last caption";

        int const permille = 1000 * town / samples;
        ::testing::Test::RecordProperty("town_permille", permille);
        ::testing::Test::RecordProperty("storm_town_permille", 1000 * stormTown / stormSamples);
        EXPECT_GE(permille, 950) << town << " of " << samples << " samples show the town, " << stormTown
                                 << " of " << stormSamples << " in the storm";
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
    // The black stand-in for the opening movie, also on a display where the movie window could
    // play it (in real time, far longer than the turns the test gives the way to the cut-scene).
    TSampleComicsMovieWindow noMovieWindow;
    noMovieWindow.failure = "the test shows the black stand-in";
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

// Every caption of the sample's cut-scenes, the intro's three and the epilogue's two, stands on
// the black bar and reads against it, and so does the Skip button's label: a layer the
// lightning draws in its adding blend leaves nothing behind it in that blend.
TEST(SampleComicsPlayTest, EveryCaptionAndTheSkipLabelReadOnTheirBar) {
    // The black stand-in for the opening movie, also on a display where the movie window could
    // play it (in real time, far longer than the turns the test gives the way to the cut-scene).
    TSampleComicsMovieWindow noMovieWindow;
    noMovieWindow.failure = "the test shows the black stand-in";
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.StartFromMainMenu());
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "intro", 1200));
        SampleComicsCheckCaptions(g, "intro", 3);
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        g.RunLua("LoadGame('ch1')");
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "ending", 600));
        g.Click(512, 384);
        ASSERT_TRUE(SampleComicsTurnUntilTop(g, "epilogue", 1200));
        SampleComicsCheckCaptions(g, "epilogue", 2);
    });
}
