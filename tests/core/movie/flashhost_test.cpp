// The movie host without a Flash player: a movie is shown (the window painted black, the
// engine's drawing suspended) for as long as its frames take at the loader's rate on the
// injected clock, and then ends as a played movie ends; a skip ends it at once. The window
// script's movie functions and the splash screen run on it.
#include "core/movie/flashhost.h"

#include <string>

#include "../windowscript/windowscripttest.h"
#include "core/io/file.h"
#include "core/movie/flashhostdata.h"
#include "core/window/message.h"
#include "swfbytes.h"

namespace {

// 90 frames: 3 s at the loader's 30 frames per second; 36 frames: 3 s at 12 per second.
std::string const gScene = swftest::Plain(90);
std::string const gIntro = swftest::Compressed(36);
std::string const gOdd = swftest::Plain(100);
std::string const gNotAMovie = "This is a text file, not a movie.";
// The most frames a header can claim: an hour and a half of black at 12 per second.
std::string const gEndless = swftest::Compressed(65535);

class FlashHostTest : public WindowScriptTest {
protected:
    void SetUp() override {
        WindowScriptTest::SetUp();
        Add("movies/scene.swf", gScene);
        Add("movies/intro.swf", gIntro);
        Add("movies/long/outro.swf", gIntro);
        Add("movies/odd.swf", gOdd);
        Add("movies/broken.swf", gNotAMovie);
        Add("movies/endless/intro.swf", gEndless);
        gbFlashPlaying = false;
    }
    void TearDown() override {
        WindowScriptTest::TearDown();
        gbFlashPlaying = false;
    }
    static void Add(char const* name, std::string const& bytes) {
        TFile::AddMemoryFile(name, const_cast<char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    }
    bool Suspended() const { return manager->IsDrawingSuspended(); }
};

TEST_F(FlashHostTest, AMovieLastsItsFramesAtTheLoadersRate) {
    struct Case {
        char const* file;
        uint32_t duration;
    };
    for (Case const& c : {Case{"movies/scene.swf", 3000}, Case{"movies/intro.swf", 3000},
                          Case{"movies/long/outro.swf", 3000}, Case{"movies/odd.swf", 3334}}) {
        SCOPED_TRACE(c.file);
        TFlashHost host(c.file);
        EXPECT_TRUE(host.IsValid());
        EXPECT_EQ(c.duration, host.GetDuration());
    }
    EXPECT_EQ(12, TFlashHostData::FrameRateFor("movies/intro.swf"));
    EXPECT_EQ(12, TFlashHostData::FrameRateFor("outro.swf"));
    EXPECT_EQ(30, TFlashHostData::FrameRateFor("movies/scene.swf"));
    EXPECT_EQ(30, TFlashHostData::FrameRateFor("movies/Intro.swf"));
    EXPECT_EQ(0u, TFlashHostData::Duration(0, 30));
}

TEST_F(FlashHostTest, AMovieThatClaimsHoursIsCutToTenMinutesAndLogged) {
    TFlashHost host("movies/endless/intro.swf");
    ASSERT_TRUE(host.IsValid());
    EXPECT_EQ(TFlashHostData::kMaxDuration, host.GetDuration());
    EXPECT_EQ(600000u, TFlashHostData::kMaxDuration);
    EXPECT_TRUE(
        LogHas("Flash movie movies/endless/intro.swf: its header claims 65535 frames (5461 s at 12 per "
               "second); it is shown for 600 s"));
    ASSERT_TRUE(host.Start(false, false, false));
    wintest::gNow += 600000;
    EXPECT_FALSE(host.IsPlaying());
    host.Stop();
}

TEST_F(FlashHostTest, AMovieEndsAfterItsTimeOnTheClock) {
    TFlashHost host("movies/scene.swf");
    // Shown at once: painted black into both buffers.
    EXPECT_EQ(2, renderer.frames);
    ASSERT_EQ(2u, renderer.fills.size());
    EXPECT_EQ(TURect(0, 0, 1024, 768), renderer.fills.back());
    EXPECT_FALSE(host.IsPlaying());  // not started yet

    ASSERT_TRUE(host.Start(false, false, false));
    EXPECT_TRUE(Suspended());
    EXPECT_TRUE(gbFlashPlaying);
    EXPECT_TRUE(host.IsPlaying());
    wintest::gNow += 2999;
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_TRUE(gbFlashPlaying);
    // Polling repaints the window (not more often than the repaint interval).
    EXPECT_EQ(3, renderer.frames);
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_EQ(3, renderer.frames);

    wintest::gNow += 1;
    EXPECT_FALSE(host.IsPlaying());
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_FALSE(host.IsPlaying());
    // Drawing stays suspended until the movie is stopped or the host goes.
    EXPECT_TRUE(Suspended());
    host.Stop();
    EXPECT_FALSE(Suspended());
}

TEST_F(FlashHostTest, ALoopingMovieRunsUntilStopped) {
    TFlashHost host("movies/scene.swf");
    ASSERT_TRUE(host.Start(true, false, false));
    wintest::gNow += 60000;
    EXPECT_TRUE(host.IsPlaying());
    host.Stop();
    EXPECT_FALSE(host.IsPlaying());
}

TEST_F(FlashHostTest, ASkipEndsTheMovieAtOnce) {
    auto* host = new TFlashHost("movies/scene.swf");
    ASSERT_TRUE(host->Start(false, false, true));
    wintest::gNow += 100;
    ASSERT_TRUE(host->IsPlaying());
    host->Stop();
    EXPECT_FALSE(host->IsPlaying());
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_FALSE(Suspended());
    manager->DrawStack();
    EXPECT_FALSE(manager->IsScreenInvalid());
    delete host;
    // The engine redraws its whole screen once the movie window goes.
    EXPECT_TRUE(manager->IsScreenInvalid());
}

TEST_F(FlashHostTest, AMissingOrBrokenMovieShowsNothing) {
    for (char const* file : {"movies/none.swf", "movies/broken.swf", ""}) {
        SCOPED_TRACE(file);
        dbg.clear();
        {
            TFlashHost host(file);
            EXPECT_FALSE(host.IsValid());
            EXPECT_FALSE(host.Start(false, false, false));
            EXPECT_FALSE(host.IsPlaying());
            host.Stop();
        }
        EXPECT_EQ(0, renderer.frames);
        EXPECT_FALSE(Suspended());
        EXPECT_FALSE(gbFlashPlaying);
        EXPECT_FALSE(dbg.empty());
    }
}

TEST_F(FlashHostTest, TheWindowScriptStartsPollsAndStopsTheMovie) {
    for (char const* file : {"", "movies/none.swf", "movies/broken.swf"}) {
        Run((std::string("a = tostring(StartMovie('") + file +
             "', false, false)); b = tostring(IsMoviePlaying())")
                .c_str());
        EXPECT_EQ("false", Global("a")) << file;
        EXPECT_EQ("false", Global("b")) << file;
        EXPECT_FALSE(Suspended());
    }

    Run("a = tostring(StartMovie('movies/scene.swf', false, false)); b = tostring(IsMoviePlaying())");
    EXPECT_EQ("true", Global("a"));
    EXPECT_EQ("true", Global("b"));
    EXPECT_TRUE(Suspended());
    Run("StopMovie(); b = tostring(IsMoviePlaying())");
    EXPECT_EQ("false", Global("b"));
    EXPECT_FALSE(Suspended());
    EXPECT_FALSE(gbFlashPlaying);

    // A close request of the application window stops a playing movie.
    Run("StartMovie('movies/scene.swf', false, false)");
    EXPECT_TRUE(gbFlashPlaying);
    script->CloseRequested();
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_FALSE(Suspended());
    Run("b = tostring(IsMoviePlaying())");
    EXPECT_EQ("false", Global("b"));
}

TEST_F(FlashHostTest, ASplashMovieEndsAfterItsTimeAndTheDialogGoesOn) {
    Run("return function() DisplaySplash('movies/scene.swf', nil, 0); splashDone = true end");
    EXPECT_TRUE(Suspended());
    EXPECT_NE(static_cast<TModalWindow*>(screen), Top());
    // Turns of 20 ms: the movie has not ended after 2.9 s ...
    for (int i = 0; i < 145; ++i) Turn();
    EXPECT_TRUE(IsNil("splashDone"));
    // ... and the splash is over once its 3 s have passed.
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("splashDone"); }, 10));
    EXPECT_FALSE(Suspended());
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_TRUE(TurnUntil([&] { return Top() == static_cast<TModalWindow*>(screen); }, 3));
}

TEST_F(FlashHostTest, AKeyPressSkipsASplashMovie) {
    Run("return function() DisplaySplash('movies/scene.swf', nil, 0); splashDone = true end");
    Turn();
    EXPECT_TRUE(IsNil("splashDone"));
    manager->PostWindowMessage(new TMessage(TMessage::kPressAnyKey, "key", nullptr));
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("splashDone"); }, 3));
    EXPECT_LT(wintest::gNow, 1000u + 200u);
    EXPECT_FALSE(Suspended());
    EXPECT_FALSE(gbFlashPlaying);
}

}  // namespace
