// The movie element with a host standing in for the engine's: a movie that cannot start, one
// that plays to its end (named and unnamed elements), and a close request while it plays.
#include "comics/flashcomics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "base/resourcemanager.h"
#include "base/telement.h"
#include "base/wiseguy.h"
#include "comics/moviehostinterface.h"
#include "commander/supercommander.h"
#include "core/image/imagefixtures.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "ho/support/gamedriver.h"

namespace {

// What the stand-in hosts were asked, shared by the test and the hosts it hands out.
struct TMovieScript {
    // The test sets these two to steer the host. The remaining members are written by the host
    // maker and the host, and the test reads them back.
    bool startSucceeds = true;
    bool playing = true;
    int made = 0;
    int starts = 0;
    int stops = 0;
    std::string file;
};

// The host keeps no state of its own and reads the script at each call, so a test can change the
// outcome while a movie is already running.
class TFakeMovieHost : public TMovieHostInterface {
public:
    explicit TFakeMovieHost(TMovieScript* script) : mScript(script) {}
    bool Start(bool loop, bool translate, bool allowInput) override {
        ++mScript->starts;
        EXPECT_FALSE(loop);
        // The movie's text fields are filled with the game's translated texts.
        EXPECT_TRUE(translate);
        EXPECT_TRUE(allowInput);
        return mScript->startSucceeds;
    }
    bool IsPlaying() override { return mScript->playing; }
    // Stopping is only counted and leaves the playing flag alone, so the flag changes only when a
    // test changes it.
    void Stop() override { ++mScript->stops; }

private:
    // Not owned: it points at the fixture's member, so a test resets the script by assigning to it
    // in place, which keeps this pointer valid.
    TMovieScript* mScript;
};

// The level map sets the order: the film plays first and the chapter is what must follow it.
char const kFilmThenChapter[] = R"(<gamemap><flash><movie name="film" file="movies/film.swf"/></flash>
    <chapters><chapter name="plain"/></chapters></gamemap>
    <levelmap><element name="film"/><element name="plain"/></levelmap>)";

class FlashComicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The maker is static and its lambda captures this fixture, so TearDown has to replace it
        // before the fixture is destroyed.
        TFlashComics::SetHostMaker([this](str const& file) {
            ++movie.made;
            movie.file = file.c_str();
            return std::make_unique<TFakeMovieHost>(&movie);
        });
    }
    void TearDown() override { TFlashComics::SetHostMaker(TFlashComics::THostMaker()); }

    // The engine with the game's singletons, one player, and the game map above.
    void Run(std::function<void(TGameDriver&, TGameManager*)> const& body) {
        imagefixtures::TScratchFolder folder;
        // The temporary stream closes at the end of this statement, so the map is completely
        // written before LoadXml reads it.
        std::ofstream(folder.Path("gamemap.xml")) << kFilmThenChapter;
        std::string const file = folder.Name("gamemap.xml");
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            OverlayCursor::Create(TPoint(1, 1));
            // Each run starts with a new player, whose saved level reads "nosavedlevel" until an
            // element is recorded, whatever an earlier run in the same test stored.
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
            TResourceManager::GetInstance();
            TGameManager* manager = TGameManager::GetInstance();
            manager->LoadXml(file.c_str());
            body(g, manager);
            manager->mQuitting = true;
            TWindowManager* windows = TWindowManager::GetInstance();
            // Pops the modal windows from the top down and stops at the screen, which is itself a
            // modal window and stays in place.
            while (TModalWindow* top = windows->GetTopModalWindow()) {
                if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
                windows->PopModal(top->GetIdText());
            }
            // Popped windows go with later events, so they get their turns before the singletons
            // are shut down.
            g.Turns(2);
            // Everything created above is taken down again, because a test may call Run more than
            // once.
            TWiseGuy::Shutdown();
            TResourceManager::Shutdown();
            TGameManager::Shutdown();
            SuperCommander::Shutdown();
            TSettings::DeleteSettings();
            OverlayCursor::ShutDown();
        });
    }
    static str SavedLevel() { return TGameManager::GetCurrentUserSavedLevel(); }
    static str TopName() { return TWindowManager::GetInstance()->GetTopModalWindow()->GetName(); }

    // Declared before the driver and therefore destroyed after it, so the script outlives the
    // engine that uses the hosts.
    TMovieScript movie;
    TGameDriver game;
};

}  // namespace

TEST_F(FlashComicsTest, AMovieThatCannotStartFinishesInsideStartAndTheNextElementLoadsAtOnce) {
    // Has to be set before LoadNext, which already calls the host's Start.
    movie.startSucceeds = false;
    Run([this](TGameDriver&, TGameManager* manager) {
        manager->LoadNext();
        EXPECT_EQ(1, movie.made);
        EXPECT_EQ("movies/film.swf", movie.file);
        EXPECT_EQ(1, movie.starts);
        // Back from LoadNext the chapter is already the element playing.
        ASSERT_NE(nullptr, manager->mCurrentElement);
        EXPECT_EQ(str("plain"), manager->mCurrentElement->mName);
        EXPECT_EQ(str("plain"), TopName());
        // The film is recorded although it never played, just as if it had reached its end.
        EXPECT_EQ(str("film"), SavedLevel());
    });
}

TEST_F(FlashComicsTest, AMovieThatEndsRecordsItsElementAndHandsOnOnItsNextPoll) {
    Run([this](TGameDriver& g, TGameManager* manager) {
        manager->LoadNext();
        auto* flash = dynamic_cast<TFlashComics*>(manager->mCurrentElementWindow);
        ASSERT_NE(nullptr, flash);
        EXPECT_EQ(str("film"), TopName());
        EXPECT_TRUE(flash->IsPlaying());
        // While the host reports playing, twenty polls must neither change the top window nor
        // record anything.
        for (int i = 0; i < 20; ++i) g.RunTopModalTasks(TFlashComics::kPollMs);
        EXPECT_EQ(str("film"), TopName());
        EXPECT_EQ(str("nosavedlevel"), SavedLevel());

        movie.playing = false;
        // A single poll notices the end, records the film and loads the chapter, all before this
        // call returns.
        g.RunTopModalTasks(TFlashComics::kPollMs);
        EXPECT_EQ(str("film"), SavedLevel());
        EXPECT_GE(movie.stops, 1);
        ASSERT_NE(nullptr, manager->mCurrentElement);
        EXPECT_EQ(str("plain"), manager->mCurrentElement->mName);
        EXPECT_EQ(str("plain"), TopName());
        g.Turns(2);  // the movie window goes with the next event
    });

    // An element without a name records nothing.
    movie = TMovieScript();
    Run([this](TGameDriver& g, TGameManager*) {
        // Built by hand instead of from the map, so that the element can lack a name. The file and
        // the element are handed over before CInit and Start.
        auto* flash = new TFlashComics;
        auto* modal = new TModalWindow;
        modal->AdoptChild(flash, false);
        TWindowManager::GetInstance()->PushModal(modal);
        tElement unnamed;
        flash->SendString("movies/film.swf");
        flash->SendChapterData(&unnamed);
        flash->CInit();
        flash->Start();
        movie.playing = false;
        g.RunTopModalTasks(TFlashComics::kPollMs);
        // Checked before the turns below, since the window may be deleted during them.
        EXPECT_TRUE(flash->IsFinished());
        EXPECT_EQ(str("nosavedlevel"), SavedLevel());
        g.Turns(2);
    });
}

TEST_F(FlashComicsTest, ACloseRequestDuringTheMovieRecordsItBeforeTheProgramQuits) {
    imagefixtures::TScratchFolder folder;
    std::ofstream(folder.Path("gamemap.xml")) << kFilmThenChapter;
    std::string const file = folder.Name("gamemap.xml");
    // Uses the full game instead of Run, because the close request has to pass through the game's
    // own turn.
    game.RunGame([&](TGameDriver& g) {
        g.Turns(3);
        TGameManager* manager = TGameManager::GetInstance();
        // Clears what the game's own start has queued, so that the film is the next element to
        // load.
        manager->FlushAll();
        manager->LoadXml(file.c_str());
        manager->LoadNext();
        ASSERT_EQ(str("film"), TopName());
        g.Turns(5);
        EXPECT_EQ(str("nosavedlevel"), SavedLevel());
        g.RequestClose();
        // Turn returns false once the program is quitting, and the film must have been recorded
        // within that same turn.
        EXPECT_FALSE(g.Turn());
        EXPECT_EQ(str("film"), SavedLevel());
        // Nothing further was played.
        EXPECT_EQ(nullptr, TWindowManager::GetInstance()->GetTopModalWindow()->GetChildWindow("plain", -1));
        EXPECT_NE(str("plain"), TopName());
    });
}

// The player skips the movie with Escape, Enter or Space (or a click: the game driver's way past
// the sample's opening movie); other keys leave it playing.
TEST_F(FlashComicsTest, EscapeEnterOrSpaceSkipsTheMovieAsItsEndWould) {
    struct TSkip {
        char const* name;
        std::function<void(TGameDriver&)> input;
        bool skips;
    };
    TSkip const skips[] = {
        {"Escape", [](TGameDriver& g) { g.PressKey(TEvent::kEscape); }, true},
        {"Enter", [](TGameDriver& g) { g.PressKey(TEvent::kEnter); }, true},
        {"Space", [](TGameDriver& g) { g.PressKey(' '); }, true},
        {"a letter", [](TGameDriver& g) { g.PressKey('A'); }, false},
    };
    for (TSkip const& skip : skips) {
        SCOPED_TRACE(skip.name);
        // Clears the counts for each key; otherwise a stop counted for Escape would satisfy the
        // check for Enter.
        movie = TMovieScript();
        Run([&](TGameDriver& g, TGameManager* manager) {
            manager->LoadNext();
            ASSERT_EQ(str("film"), TopName());
            g.Turns(2);
            // The playing flag stays true throughout, so only the key can end the movie.
            skip.input(g);
            g.Turns(2);
            if (skip.skips) {
                EXPECT_EQ(str("film"), SavedLevel());
                EXPECT_GE(movie.stops, 1);
                EXPECT_EQ(str("plain"), TopName());
            } else {
                // For the letter the film must still be on top with nothing recorded, which shows
                // that not just any key skips.
                EXPECT_EQ(str("film"), TopName());
                EXPECT_EQ(str("nosavedlevel"), SavedLevel());
            }
        });
    }
}
