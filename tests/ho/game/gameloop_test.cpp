// The game's main routine under the headless driver: the start-up steps in order and what
// they leave, each of Main's own event handlers (Control-Tab, activation, close request with
// a running splash sequence, display switches reported), the shutdown order when the player
// closes the game. (A game whose content is missing is started as a program in
// tests/ho/play/startup_test.cpp.)
#include "game/gameloop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iterator>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "base/wiseguy.h"
#include "core/platform/platform.h"
#include "core/prefs/fillingdisk.h"
#include "core/prefs/prefs.h"
#include "core/render/renderer.h"
#include "core/widgets/text.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "frontend/splashwindow.h"
#include "game/gamemanager.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "ho/support/soundsystemfixture.h"
#include "mainmenu/mainmenu.h"
#include "soundsystem/soundsystem.h"

namespace {

// The steps a stage of the loop wrote to the log ("Game start-up: ..."), in order.
std::vector<std::string> LoopSteps(std::string const& log, std::string const& stage) {
    std::vector<std::string> steps;
    std::string const prefix = "Game " + stage + ": ";
    size_t at = 0;
    while ((at = log.find(prefix, at)) != std::string::npos) {
        size_t const end = log.find('\n', at);
        steps.push_back(log.substr(at + prefix.size(), end - at - prefix.size()));
        at = end;
    }
    return steps;
}

TEvent MakeLoopEvent(int32_t type, int32_t code, int32_t modifiers = 0) {
    TEvent event;
    event.type = type;
    event.code = code;
    event.modifiers = modifiers;
    return event;
}

TModalWindow* TopModal() {
    return TWindowManager::GetInstance()->GetTopModalWindow();
}

// The modal levels of the notice the game shows when the display cannot switch.
int NoticesShown() {
    int n = 0;
    for (TModalWindow* level : TWindowManager::GetInstance()->GetModalStack()) {
        if (level && level->GetName() == str("scripts/ok_full.lua")) ++n;
    }
    return n;
}

std::string NoticeBody() {
    TModalWindow* top = TopModal();
    TText* body = TWindow::GetCast<TText>(top ? top->GetChildWindow("body", -1) : nullptr);
    return body ? body->GetText().c_str() : "";
}

// The share of the presented frame's pixels in the rectangle that are not near black.
double LitShare(TGameDriver& g, int left, int top, int right, int bottom) {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> const frame = g.ReadFrame(&width, &height);
    int lit = 0;
    int all = 0;
    for (int y = top; y < bottom && y < height; ++y) {
        for (int x = left; x < right && x < width; ++x) {
            uint32_t const p =
                frame[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            ++all;
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 16) ++lit;
        }
    }
    return all ? static_cast<double>(lit) / all : 0.0;
}

std::vector<std::string> const kShutdownSteps = {
    "stop flags",   "modal levels", "windows",  "particle task",  "object registry",  "resource manager",
    "sound system", "ambience",     "settings", "cursor overlay", "script commander", "game manager",
};

}  // namespace

TEST(GameLoopTest, StartupRunsItsStepsInOrder) {
    TGameDriver game;
    game.Configure("verbosedebug", "1");
    game.RunGame([](TGameDriver& g) {
        g.Turns(5);
        // What the steps leave.
        EXPECT_EQ(str("1"), TPlatform::GetConfig(TPlatform::kVsyncWindowedMode, ""));
        EXPECT_EQ(str("300000000"), TPlatform::GetConfig("texturememorymax", ""));
        TRenderer* renderer = TRenderer::GetInstance();
        // The one of the four options the drawing back end keeps.
        EXPECT_EQ(str("1"), renderer->GetOption("texture_rectangle"));
        ASSERT_NE(nullptr, OverlayCursor::overlayCursor);
        EXPECT_NE(nullptr, gSettings);
        TWiseGuy* registry = TWiseGuy::GetInstance();
        EXPECT_EQ(nullptr, registry->mChapter);
        EXPECT_EQ(nullptr, registry->mGui);
        // The front end's first script put up the main menu, which took Main's first-menu flag:
        // it plays the opening move.
        for (int i = 0; i < 100 && TopModal()->GetName() != str(TGameDriver::kMainMenuLevel); ++i) g.Turn();
        ASSERT_EQ(str(TGameDriver::kMainMenuLevel), TopModal()->GetName());
        EXPECT_FALSE(__mMainMenuFirst);
        auto* menu = TWindow::GetCast<TMainMenu>(TopModal()->GetChildWindow("mainmenu", -1));
        ASSERT_NE(nullptr, menu);

        // The cursor overlay sees the events before the window manager does.
        g.MoveMouse(300, 200);
        g.MoveMouse(310, 220);
        g.Turns(2);
        EXPECT_EQ(310, OverlayCursor::overlayCursor->mPos.x);
        EXPECT_EQ(220, OverlayCursor::overlayCursor->mPos.y);

        // "SplashWindow" is there for the scripts; a missing picture shows black and says so.
        EXPECT_EQ("function", g.EvalLua("type(SplashWindow)"));
        g.RunLua("SplashWindow({ { pic = 'nologo' } })");
        EXPECT_NE(std::string::npos, g.Log().find("Splash: the picture nologo is missing")) << g.Log();
    });
    std::vector<std::string> const expected = {
        "window title and display",
        "configuration and renderer options",
        "system cursor",
        "cursor overlay",
        "settings",
        "window types",
        "main menu flag",
        "game map",
        "object registry",
        "resource manager",
        "script commander",
        "SplashWindow",
        "scripts/mainloop.lua",
    };
    EXPECT_EQ(expected, LoopSteps(game.Log(), "start-up"));
    EXPECT_EQ(kShutdownSteps, LoopSteps(game.Log(), "shutdown"));
    EXPECT_EQ(nullptr, OverlayCursor::overlayCursor);
    EXPECT_EQ(nullptr, gSettings);
    EXPECT_EQ(nullptr, TGameManager::PeekInstance());
    EXPECT_EQ(nullptr, TResourceManager::PeekInstance());
}

TEST(GameLoopTest, ControlTabLeavesFullScreenOnly) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(3);
        ASSERT_TRUE(TSettings::IsFullScreen());  // the mode of a first start
        // Control-Shift-Tab is not Control-Tab.
        g.PressKey(TEvent::kTab, TEvent::kControl | TEvent::kShift);
        g.Turns(3);
        EXPECT_TRUE(TSettings::IsFullScreen());
        g.PressKey(TEvent::kTab, TEvent::kControl);
        g.Turns(3);
        EXPECT_FALSE(TSettings::IsFullScreen());
        EXPECT_EQ(0, gSettings->mPrefs->GetInt("fullscreen", 1, -1));
        // In a window it changes nothing.
        g.PressKey(TEvent::kTab, TEvent::kControl);
        g.Turns(3);
        EXPECT_FALSE(TSettings::IsFullScreen());
    });
}

TEST(GameLoopTest, DeactivationPausesReactivationResumesAndRestoresBothVolumes) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(2);
        str const front = TopModal()->GetName();
        // A steady music track and an effect at the player's volumes.
        soundtest::PrepareSounds();
        soundtest::AddSound("long", "sounds/chapter1.ogg", 0.8f);
        TSoundSystem* sounds = TSoundSystem::GetInstance();
        sounds->PlayMusic("theme");
        soundtest::Tick(13);
        soundtest::Tick(1000);
        ASSERT_EQ(str("theme"), sounds->GetCurrentMusicName());
        boost::shared_ptr<TSoundInstance> const music = sounds->GetMusicInstance();
        boost::shared_ptr<TSoundInstance> const effect = sounds->PlaySoundA("long", true);
        ASSERT_TRUE(music && effect);
        float const musicLevel = soundtest::kMusicGroupVolume;
        float const effectLevel = 0.8f * soundtest::kSoundGroupVolume;
        ASSERT_FLOAT_EQ(musicLevel, music->GetVolume());
        ASSERT_FLOAT_EQ(effectLevel, effect->GetVolume());
        // The levels change behind the system's back, as an engine reset of the streams does.
        music->SetVolume(0.1f);
        effect->SetVolume(0.1f);

        // Outside a chapter the pause is a level of its own, pushed once.
        g.Post(MakeLoopEvent(TEvent::kActivate, 0));
        g.Post(MakeLoopEvent(TEvent::kActivate, 0));
        g.Turns(3);
        EXPECT_EQ(str("__modalpausewithoutmenu"), TopModal()->GetName());
        EXPECT_FLOAT_EQ(0.1f, music->GetVolume());
        EXPECT_FLOAT_EQ(0.1f, effect->GetVolume());
        g.Post(MakeLoopEvent(TEvent::kActivate, 1));
        g.Turns(2);
        EXPECT_EQ(front, TopModal()->GetName());
        EXPECT_FLOAT_EQ(musicLevel, music->GetVolume());
        EXPECT_FLOAT_EQ(effectLevel, effect->GetVolume());
    });
}

TEST(GameLoopTest, CloseRequestFinishesTheSplashSequenceThenQuits) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(3);
        TWindowManager* windows = TWindowManager::GetInstance();
        TModalWindow* below = TopModal();
        auto* level = new TModalWindow;
        level->SetName("Splash");
        auto* splash = new TSplashWindow;
        splash->SetName("splash");
        level->AdoptChild(splash, false);
        windows->PushModal(level);
        g.Turns(2);
        ASSERT_EQ(level, TopModal());

        g.RequestClose();
        EXPECT_FALSE(g.Turn());  // the request became a quit
        // The splash sequence ended in order: its level is gone, the dialog below is on top.
        EXPECT_EQ(below, TopModal());
        EXPECT_FALSE(g.Turn());
    });
}

TEST(GameLoopTest, CloseRequestWithoutSplashQuitsAtOnce) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(3);
        TModalWindow* top = TopModal();
        g.RequestClose();
        EXPECT_FALSE(g.Turn());
        EXPECT_EQ(top, TopModal());
    });
}

TEST(GameLoopTest, DisplaySwitchesReportedToThePlayer) {
    struct Case {
        char const* what;
        bool startFullScreen;
        bool fail;
        bool fullScreenAfter;
        std::string notice;  // the notice's body, "" for none
    };
    Case const cases[] = {
        {"switch to a window done", true, false, false, ""},
        {"switch to full screen done", false, false, true, ""},
        {"switch to full screen refused", false, true, false, "The game cannot switch to full screen."},
        {"switch to a window refused", true, true, true, "The game cannot switch to a window."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TGameDriver game;
        game.RunGame([&c](TGameDriver& g) {
            g.Turns(3);
            if (!c.startFullScreen) {
                g.PressKey(TEvent::kTab, TEvent::kControl);
                g.Turns(3);
            }
            ASSERT_EQ(c.startFullScreen, TSettings::IsFullScreen());
            if (c.fail) g.FailNextDisplaySwitch();
            g.ToggleDisplay();
            g.Turns(5);
            EXPECT_EQ(c.fullScreenAfter, TSettings::IsFullScreen());
            EXPECT_EQ(c.notice.empty() ? 0 : 1, NoticesShown());
            if (!c.notice.empty()) {
                EXPECT_EQ(c.notice, NoticeBody());
            }
            // The wanted mode (full screen when never stored) follows the mode in force.
            EXPECT_EQ(c.fullScreenAfter ? 1 : 0, gSettings->mPrefs->GetInt("fullscreen", 1, -1));
        });
    }
}

TEST(GameLoopTest, NoSecondNoticeWhileOneIsOpen) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(3);
        g.PressKey(TEvent::kTab, TEvent::kControl);
        g.Turns(3);
        g.FailNextDisplaySwitch();
        g.ToggleDisplay();
        g.Turns(5);
        ASSERT_EQ(1, NoticesShown());
        g.FailNextDisplaySwitch();
        g.ToggleDisplay();
        g.Turns(5);
        EXPECT_EQ(1, NoticesShown());
    });
}

// The whole Main, driven from its idle turns: the player closes the window.
TEST(GameLoopTest, CloseRequestEndsMainWithEverySingletonShutDownInOrder) {
    TGameDriver game;
    game.Configure("verbosedebug", "1");
    int turns = 0;
    game.RunMain([&turns](TGameDriver& g) {
        if (++turns == 20) g.RequestClose();
    });
    EXPECT_EQ(20, turns);
    EXPECT_EQ(kShutdownSteps, LoopSteps(game.Log(), "shutdown"));
    EXPECT_EQ(nullptr, OverlayCursor::overlayCursor);
    EXPECT_EQ(nullptr, gSettings);
}

TEST(GameLoopTest, RefusedSwitchShowsTheNoticeOnceInTheRunningGame) {
    TGameDriver game;
    int turns = 0;
    int shownFirst = -1;
    int shownAfterSecondFailure = -1;
    game.RunMain([&](TGameDriver& g) {
        ++turns;
        if (turns == 10 || turns == 40) {
            g.FailNextDisplaySwitch();
            g.ToggleDisplay();
        }
        if (turns == 30) shownFirst = NoticesShown();
        if (turns == 60) {
            shownAfterSecondFailure = NoticesShown();
            g.Platform()->Exit(0);
        }
    });
    EXPECT_EQ(1, shownFirst);
    EXPECT_EQ(1, shownAfterSecondFailure);
}

// A save refused by the disk (full) or by the folder (read-only, or another user's, from the
// start): the game's OK notice says that progress could not be kept, once a run, over the main
// menu; every refused save keeps its own log line.
TEST(GameLoopTest, RefusedSavesShowOneNoticeARunAndKeepTheirLogLines) {
    struct Case {
        char const* name;
        bool fromTheStart;
        int error;
        char const* reason;
    };
    Case const cases[] = {
        {"the disk fills during play", false, ENOSPC, "No space left on device"},
        {"the folder refuses the game's files from the start", true, EACCES, "Permission denied"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TGameDriver game;
        if (c.fromTheStart) TFillingDisk::Use({0, c.error});
        game.RunGame([&](TGameDriver& g) {
            ASSERT_TRUE(c.fromTheStart ? g.TurnUntilTop("scripts/ok_full.lua") : g.TurnUntilMainMenu());
            if (!c.fromTheStart) {
                EXPECT_EQ(0, NoticesShown());
                g.RunLua("CreateNewUser('Ann')");
                g.Turns(3);
                EXPECT_EQ(0, NoticesShown());
                TFillingDisk::Use({0, c.error});
                g.RunLua("ToggleSystemCursor()");
                g.Turns(3);
            }
            ASSERT_EQ(1, NoticesShown());
            // Over the main menu, which waits below it.
            auto const& levels = TWindowManager::GetInstance()->GetModalStack();
            ASSERT_GE(levels.size(), 2u);
            TModalWindow* under = *std::next(levels.begin());
            EXPECT_EQ(str(TGameDriver::kMainMenuLevel), under->GetName());
            EXPECT_NE(std::string::npos, NoticeBody().find("could not be saved")) << NoticeBody();
            // The menu is shown in full around the notice: its fade from black and its opening
            // move are over, and the landscape beside the notice is drawn.
            auto* menu = TWindow::GetCast<TMainMenu>(under->GetChildWindow("mainmenu", -1));
            ASSERT_NE(nullptr, menu);
            EXPECT_TRUE(menu->IsInputEnabled());
            EXPECT_FLOAT_EQ(0.0f, menu->GetOverlayAlpha());
            g.DrawFrame();
            EXPECT_GT(LitShare(g, 0, 0, 250, 768), 0.5) << "beside the notice";
            ASSERT_TRUE(frontendtest::ClickOn(g, "ok"));
            // The menu takes a click as soon as it is on top again: the options entry opens
            // its dialog, which Escape closes.
            ASSERT_TRUE(g.TurnUntilTop(TGameDriver::kMainMenuLevel, 100));
            g.Click(701, 666);
            ASSERT_TRUE(g.TurnUntilTop("scripts/options.lua", 10));
            g.Turns(50);
            ASSERT_TRUE(frontendtest::ClickOn(g, "cancel"));
            ASSERT_TRUE(g.TurnUntilMainMenu());

            // The next refusal opens no second notice; its log lines are there all the same (the
            // checksum record is written first, and its refusal keeps the preferences too).
            g.ClearLog();
            g.RunLua("ToggleSystemCursor()");
            g.Turns(5);
            EXPECT_EQ(0, NoticesShown());
            EXPECT_NE(std::string::npos, g.Log().find(std::string("ternwickgames.dat failed (") + c.reason))
                << g.Log();
            EXPECT_NE(std::string::npos, g.Log().find("prefs.dat is not replaced")) << g.Log();
            TSafeSave::SetWriteFunc(nullptr);
        });
        TSafeSave::SetWriteFunc(nullptr);
    }
}
