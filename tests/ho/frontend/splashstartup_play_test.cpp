// The start-up as a player sees it: the studio picture, the coded logo and the title movie
// before the main menu, a click skipping an entry, and a close request during the logo ending
// the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/movie/flashhost.h"
#include "core/movie/flashhostdata.h"
#include "core/movie/moviepage.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "frontend/splashwindow.h"
#include "ho/support/gamedriver.h"
#include "support/recordingmoviewindow.h"

namespace {

TSplashWindow* FindStartUpSplash() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    if (!top || top->GetName() != str("Splash")) return nullptr;
    return TWindow::GetCast<TSplashWindow>(top->GetChildWindow("splash", -1));
}

std::string SplashTopName() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    return top ? top->GetName().c_str() : "";
}

// Turns of 10 ms until the top level is the named one; the turns taken (limit when never).
int SplashTurnsUntilTop(TGameDriver& g, std::string const& name, int limit) {
    int turns = 0;
    while (SplashTopName() != name && turns < limit && g.Turn()) ++turns;
    return turns;
}

TEST(SplashStartUpPlayTest, TheStudioPictureAndTheLogoComeBeforeTheMenu) {
    // The title movie as the black stand-in plays it, on the game's clock, also on a display
    // where the movie window could play it (in real time, which the turns do not follow).
    TRecordingMovieWindow noMovieWindow;
    noMovieWindow.failure = "the test times the title on the game's clock";
    TFlashHostData::SetMovieWindow(&noMovieWindow);
    struct TRestore {
        ~TRestore() { TFlashHostData::SetMovieWindow(nullptr); }
    } restore;
    TGameDriver game;
    game.Configure("splash", "1");
    game.RunGame([](TGameDriver& g) {
        SplashTurnsUntilTop(g, "Splash", 50);
        ASSERT_EQ("Splash", SplashTopName());
        TSplashWindow* splash = FindStartUpSplash();
        ASSERT_NE(nullptr, splash);
        EXPECT_EQ(1, splash->GetKind());
        ASSERT_TRUE(splash->GetPicture()->mTexture);
        // The picture: 1 s in, 2 s held, 1 s out; then the logo.
        int turns = 0;
        while (FindStartUpSplash() && FindStartUpSplash()->GetKind() == 1 && turns < 1000 && g.Turn())
            ++turns;
        EXPECT_NEAR(400, turns, 15);
        ASSERT_NE(nullptr, FindStartUpSplash());
        EXPECT_EQ(2, FindStartUpSplash()->GetKind());
        // The logo: 0.5 s in, 11.5 s of animation, 0.5 s out; then the menu.
        int logoTurns = 0;
        while (FindStartUpSplash() && logoTurns < 3000 && g.Turn()) ++logoTurns;
        EXPECT_NEAR(1250, logoTurns, 30);
        // The title card: the title movie, played with its texts translated, so that the
        // strings file hands it the game's title; then the menu.
        EXPECT_LT(SplashTurnsUntilTop(g, "DisplaySplash", 100), 100);
        TFlashHost* title = TWindowManager::GetInstance()->GetScript()->GetMovie();
        ASSERT_NE(nullptr, title);
        EXPECT_STREQ("movies/title.swf", title->GetFile().c_str());
        EXPECT_TRUE(title->IsTranslating());
        std::string const texts = TMoviePage::StringsText(*g.Platform()->GetStringTable()).c_str();
        EXPECT_NE(std::string::npos, texts.find("TITLE@@~~@@~~The Brass Compass Riddle@@~~@@~~")) << texts;
        // 75 frames at 30 frames per second, then the menu comes up.
        int const titleTurns = SplashTurnsUntilTop(g, "scripts/mainmenu.lua", 600);
        EXPECT_GT(titleTurns, 240);
        EXPECT_LT(titleTurns, 350);
    });
}

TEST(SplashStartUpPlayTest, AClickSkipsAnEntryAndACloseRequestDuringTheLogoEndsTheGame) {
    TGameDriver game;
    game.Configure("splash", "1");
    int turns = 0;
    int clickedAt = -1;
    uint32_t clickTime = 0;
    uint32_t logoAfter = 0;
    game.RunMain([&](TGameDriver& g) {
        ++turns;
        TSplashWindow* splash = FindStartUpSplash();
        if (turns == 50) {
            ASSERT_NE(nullptr, splash);
            g.Click(500, 400);
            clickedAt = turns;
            clickTime = TGameDriver::Now();
        }
        // The click fades the picture out over its 1 s: the logo comes well before 4 s.
        if (splash && splash->GetKind() == 2 && clickedAt > 0) {
            logoAfter = TGameDriver::Now() - clickTime;
            clickedAt = 0;
        }
        if (clickedAt == 0 && turns > 400) g.RequestClose();
        if (turns > 3000) g.Platform()->Exit(3);
    });
    EXPECT_EQ(0, clickedAt);
    EXPECT_GT(logoAfter, 900u);
    EXPECT_LT(logoAfter, 1300u);
    EXPECT_LT(turns, 3000);
    EXPECT_EQ(0, game.ExitStatus());
}

}  // namespace
