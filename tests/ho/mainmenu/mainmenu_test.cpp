// The main menu through the running game: the game starts on it, it opens its levels, its five
// hot rectangles, Escape, the play entry with and without a save (and its words, which stay on
// their slab), the help entry's slab whole by the picture's right edge, its Lua functions and
// what it leaves behind. Most cases make a menu of their own over the game's, as a later menu of
// the run.
#include "mainmenu/mainmenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/math/color32.h"
#include "core/platform/event.h"
#include "core/render/drawspec.h"
#include "core/sound/sound.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "frontend/playerprogress.h"
#include "frontend/settings.h"
#include "ho/support/gamedriver.h"

namespace {

// The scripts the menu runs reach these stand-ins, which write down what was asked.
char const* const kMenuProbe = R"(
calls = ""
DoModal = function(f) calls = calls .. "modal " .. f .. ";" end
-- Every dialog counts as there, whether or not the game has it yet.
loadfile = function() return function() end end
NewGame = function() calls = calls .. "new;" end
LoadGame = function(level) calls = calls .. "load " .. tostring(level) .. ";" end
)";

char const* const kMakeMenu = R"(
PushModal("menu level")
MakeDialog({ MainMenu({ x = 0, y = 0, w = 1024, h = 768 }) })
)";

// The menu in the named level (the game's own is in the main-loop script's level).
TMainMenu* FindMenu(char const* level = "menu level") {
    for (TModalWindow* modal : TWindowManager::GetInstance()->GetModalStack())
        if (modal->GetName() == str(level))
            return TWindow::GetCast<TMainMenu>(modal->GetChildWindow("mainmenu", -1));
    return nullptr;
}

std::string TopModalName() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    return top ? top->GetName().c_str() : std::string();
}

// Turns until the menu's loading level has gone.
void TurnPastLoading(TGameDriver& g) {
    for (int i = 0; i < 300 && TopModalName() == "Loading Modal"; ++i) g.Turn();
}

// A menu of the test's own in "menu level", over the game's menu once that has loaded.
void MakeTestMenu(TGameDriver& g) {
    for (int i = 0; i < 300 && TopModalName() != TGameDriver::kMainMenuLevel; ++i) g.Turn();
    ASSERT_EQ(TGameDriver::kMainMenuLevel, TopModalName());
    g.RunLua(kMakeMenu);
}

class MainMenuTest : public ::testing::Test {
protected:
    // A menu of a run that has shown one already (no opening move), past its loading level.
    void RunAtRest(std::function<void(TGameDriver&, TMainMenu*)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            __mMainMenuFirst = false;
            g.RunLua(kMenuProbe);
            MakeTestMenu(g);
            TurnPastLoading(g);
            g.Turns(3);  // the first frame runs check_user.lua
            TMainMenu* menu = FindMenu();
            ASSERT_NE(nullptr, menu);
            ASSERT_EQ("menu level", TopModalName());
            g.RunLua("calls = ''");
            body(g, menu);
        });
    }
    TGameDriver game;
};

TEST_F(MainMenuTest, TheGameStartsOnTheFirstMenuWhichLoadsRunsCheckUserOnceAndPlaysItsOpeningMove) {
    game.Configure("askprofile", "1");
    game.RunGame([](TGameDriver& g) {
        g.RunLua(kMenuProbe);
        TMainMenu* menu = FindMenu(TGameDriver::kMainMenuLevel);
        ASSERT_NE(nullptr, menu);
        EXPECT_STREQ("TMainMenu", menu->GetTypeName());
        EXPECT_FALSE(__mMainMenuFirst);
        EXPECT_EQ("Loading Modal", TopModalName());
        EXPECT_TRUE(menu->IsIntroRunning());
        EXPECT_FALSE(menu->IsInputEnabled());
        EXPECT_EQ(7u, menu->GetIntroTasks().size());
        EXPECT_EQ(36u, menu->GetFog().Tasks().size());
        EXPECT_EQ("", g.EvalLua("calls"));  // nothing runs under the loading level

        TurnPastLoading(g);
        g.Turns(3);
        EXPECT_EQ(TGameDriver::kMainMenuLevel, TopModalName());
        // No profile yet: check_user.lua asks for one, on the first frame only.
        EXPECT_EQ("modal scripts/profiles.lua;", g.EvalLua("calls"));
        g.Click(850, 600);  // play, while the opening move holds input
        g.Turns(4);
        EXPECT_FALSE(menu->IsNewGameRunning());

        g.Turns(320);
        EXPECT_FALSE(menu->IsIntroRunning());
        EXPECT_TRUE(menu->IsInputEnabled());
        EXPECT_FLOAT_EQ(1.2f, menu->mBackground->mDrawSpec.mMatrix[0].x);
        EXPECT_FLOAT_EQ(0.0f, menu->mCityLayer->mDrawSpec.mMatrix[2].y);
        EXPECT_EQ("modal scripts/profiles.lua;", g.EvalLua("calls"));
    });
}

TEST_F(MainMenuTest, ALaterMenuShowsTheLandscapeAtRest) {
    RunAtRest([](TGameDriver&, TMainMenu* menu) {
        EXPECT_FALSE(menu->IsIntroRunning());
        EXPECT_TRUE(menu->IsInputEnabled());
        EXPECT_TRUE(menu->GetIntroTasks().empty());
        EXPECT_FLOAT_EQ(1.0f, menu->mBackground->mDrawSpec.mMatrix[0].x);
        EXPECT_FLOAT_EQ(1.0f, menu->mFarMountains->mDrawSpec.mMatrix[0].x);
        EXPECT_FLOAT_EQ(472.0f, menu->mNearGround->mDrawSpec.mMatrix[2].y);
    });
}

TEST_F(MainMenuTest, EachHotRectangleRunsItsScriptAndItsRightAndBottomEdgesAreOutside) {
    RunAtRest([](TGameDriver& g, TMainMenu*) {
        struct Case {
            int x, y;
            char const* calls;
        } const cases[] = {
            {701, 666, "modal scripts/options.lua;"},
            {812, 722, "modal scripts/options.lua;"},
            {813, 700, ""},
            {750, 723, ""},
            {935, 517, "modal scripts/help.lua;"},
            {1017, 550, ""},
            {950, 588, ""},
            {881, 672, "modal scripts/quit.lua;"},
            {1004, 747, "modal scripts/quit.lua;"},
            {1005, 700, ""},
            {34, 29, "modal scripts/profiles.lua;"},
            {174, 100, ""},
            {100, 147, ""},
            {500, 300, ""},
        };
        for (Case const& c : cases) {
            g.RunLua("calls = ''");
            g.Click(c.x, c.y);
            g.Turns(4);
            EXPECT_EQ(c.calls, g.EvalLua("calls")) << c.x << "," << c.y;
        }
    });
}

TEST_F(MainMenuTest, EscapeAsksForTheQuitDialogAndOtherKeysPassOn) {
    RunAtRest([](TGameDriver& g, TMainMenu* menu) {
        EXPECT_FALSE(menu->OnKeyDown('a', 0));
        EXPECT_FALSE(menu->OnKeyUp(static_cast<char>(TEvent::kEscape)));
        EXPECT_EQ("", g.EvalLua("calls"));
        g.PressKey(TEvent::kEscape);
        g.Turns(4);
        EXPECT_EQ("modal scripts/quit.lua;", g.EvalLua("calls"));
    });
}

TEST_F(MainMenuTest, PlayWithoutASaveHoldsAtTheEndOfTheTransitionUntilThePlaySoundEnds) {
    RunAtRest([](TGameDriver& g, TMainMenu* menu) {
        ASSERT_TRUE(menu->GetPlaySound());
        g.Click(822, 562);
        g.Turns(4);
        EXPECT_TRUE(menu->IsNewGameRunning());
        EXPECT_FALSE(menu->IsInputEnabled());
        ASSERT_TRUE(menu->HasSoundNotifier());
        menu->GetPlaySound()->Pause(true);  // the sound plays on for as long as the test needs
        g.Click(900, 630);
        g.Click(701, 666);  // options: input stays off
        g.Turns(450);
        EXPECT_EQ("", g.EvalLua("calls"));
        EXPECT_FLOAT_EQ(1.0f, menu->mCurtain->mDrawSpec.mAlpha);
        EXPECT_FLOAT_EQ(1.0f, menu->mRedSpot->mDrawSpec.mAlpha);
        EXPECT_FLOAT_EQ(0.0f, menu->mRed->mDrawSpec.mAlpha);

        menu->GetPlaySound()->Kill();
        EXPECT_TRUE(menu->IsPlaySoundFinished());
        EXPECT_FALSE(menu->HasSoundNotifier());
        g.Turns(2);
        EXPECT_EQ("new;", g.EvalLua("calls"));
        g.Turns(50);
        EXPECT_EQ("new;", g.EvalLua("calls"));
    });
}

TEST_F(MainMenuTest, WithoutAPlaySoundTheTransitionEndsOnItsPicturesAlone) {
    RunAtRest([](TGameDriver& g, TMainMenu* menu) {
        menu->SetPlaySound(boost::shared_ptr<TSound>());
        g.Click(822, 562);
        g.Turns(4);
        EXPECT_TRUE(menu->IsPlaySoundFinished());
        EXPECT_FALSE(menu->HasSoundNotifier());
        g.Turns(300);  // the red spot is still rising
        EXPECT_EQ("", g.EvalLua("calls"));
        g.Turns(150);
        EXPECT_EQ("new;", g.EvalLua("calls"));
    });
}

// A play script that fails leaves no black menu deaf to input: the curtain lifts, the menu takes
// clicks again and the play entry can be tried once more. (No frames are drawn: the menu's steps
// run on its animation task, and the case runs under the sanitizers too.)
using MainMenuRecoveryTest = MainMenuTest;

TEST_F(MainMenuRecoveryTest, APlayScriptThatFailsLiftsTheCurtainAndTakesInputAgain) {
    RunAtRest([](TGameDriver& g, TMainMenu* menu) {
        g.HoldFrames(true);
        menu->SetPlaySound(boost::shared_ptr<TSound>());
        g.RunLua("NewGame = function() calls = calls .. 'new;'; error('no game to start', 0) end");
        g.ClearLog();
        g.Click(822, 562);
        g.Turns(450);
        // (The window script runs a text that fails inside its dialog coroutine once more.)
        std::string const tried = g.EvalLua("calls");
        EXPECT_EQ(0u, tried.find("new;"));
        EXPECT_NE(std::string::npos, g.Log().find("no game to start")) << g.Log();
        EXPECT_NE(std::string::npos, g.Log().find("the menu lifts its curtain and takes input again"))
            << g.Log();
        EXPECT_FALSE(menu->IsNewGameRunning());
        EXPECT_TRUE(menu->IsInputEnabled());
        EXPECT_FLOAT_EQ(0.0f, menu->mCurtain->mDrawSpec.mAlpha);
        EXPECT_FLOAT_EQ(0.0f, menu->mRedSpot->mDrawSpec.mAlpha);

        g.RunLua("NewGame = function() calls = calls .. 'again;' end");
        g.Click(822, 562);
        g.Turns(450);
        EXPECT_EQ(tried + "again;", g.EvalLua("calls"));
    });
}

TEST_F(MainMenuTest, PlayWithASaveRunsThePlayScriptAtOnce) {
    RunAtRest([](TGameDriver& g, TMainMenu* menu) {
        TPlayerProgress::SetSavedLevel("level2");
        g.Click(850, 600);
        g.Turns(4);
        EXPECT_EQ("load level2;", g.EvalLua("calls"));
        EXPECT_TRUE(menu->IsInputEnabled());
        EXPECT_FALSE(menu->IsNewGameRunning());
    });
}

// The play entry says "Continue" to a player with a saved level: on a menu made then, and on
// the menu shown when the profile dialog makes such a player current.
TEST_F(MainMenuTest, ThePlayEntryReadsContinueForAPlayerWithASave) {
    RunAtRest([](TGameDriver& g, TMainMenu* menu) {
        auto shows = [](TMainMenu* m, int words) {
            return m->mEntryNormal[TMainMenu::kPlay]->mTexture == m->mPlayPictures[words][0] &&
                   m->mEntryGlow[TMainMenu::kPlay]->mTexture == m->mPlayPictures[words][1];
        };
        ASSERT_TRUE(menu->mPlayPictures[1][0] && menu->mPlayPictures[1][1]);
        ASSERT_NE(menu->mPlayPictures[0][0], menu->mPlayPictures[1][0]);
        EXPECT_TRUE(shows(menu, 0));
        TPlayerProgress::SetSavedLevel("level2");
        g.RunLua("SetPlayButtonLabel()");
        EXPECT_TRUE(shows(menu, 1));
        g.RunLua("PushModal('second level') MakeDialog({ MainMenu({ x = 0, y = 0, w = 1024, h = 768 }) })");
        TMainMenu* later = FindMenu("second level");
        ASSERT_NE(nullptr, later);
        EXPECT_TRUE(shows(later, 1));
    });
}

TEST_F(MainMenuTest, TheLuaFunctionsGoWithTheMenuThatBoundThem) {
    game.RunGame([](TGameDriver& g) {
        __mMainMenuFirst = false;
        g.RunLua(kMenuProbe);
        MakeTestMenu(g);
        TurnPastLoading(g);
        char const* const functions[] = {
            "ChangeMainMenuAlpha", "MainMenuFadeAndScript", "MainMenuPause",
            "LaunchLocus",         "Create_Loading",        "Create_Game",
            "SetWelcomeName",      "SetPlayButtonLabel",    "MainMenu_PlaySound"};
        for (char const* name : functions)
            EXPECT_EQ("function", g.EvalLua(std::string("type(") + name + ")")) << name;
        // A sound of the menu's group starts and answers true; an unknown one answers false.
        EXPECT_EQ("true", g.EvalLua("MainMenu_PlaySound('play_pressed', false)"));
        EXPECT_EQ("false", g.EvalLua("MainMenu_PlaySound('no such sound', false)"));

        TWindowManager::GetInstance()->PopModal("menu level");
        g.Turns(2);
        EXPECT_EQ(nullptr, FindMenu());
        for (char const* name : functions)
            EXPECT_EQ("nil", g.EvalLua(std::string("type(") + name + ")")) << name;

        // A newer menu rebinds them; the older one going leaves them to the newer.
        // (Made outside any dialog; the focus they claim goes back to its owner.)
        TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
        TWindow* focus = top->GetDefaultFocus();
        auto* older = new TMainMenu;
        auto* newer = new TMainMenu;
        top->SetDefaultFocus(focus);
        delete older;
        EXPECT_EQ("function", g.EvalLua("type(ChangeMainMenuAlpha)"));
        g.RunLua("ChangeMainMenuAlpha(0.25)");
        EXPECT_FLOAT_EQ(0.25f, newer->GetOverlayTarget());
        delete newer;
        for (char const* name : functions)
            EXPECT_EQ("nil", g.EvalLua(std::string("type(") + name + ")")) << name;
    });
}

TEST_F(MainMenuTest, CorruptedPreferencesShowTheirDialogOnce) {
    game.RunGame([](TGameDriver& g) {
        __mMainMenuFirst = false;
        __bPrefsDatCorrupted = true;
        g.RunLua(kMenuProbe);
        MakeTestMenu(g);
        EXPECT_FALSE(__bPrefsDatCorrupted);
        auto corruptedLevels = [] {
            int count = 0;
            for (TModalWindow* modal : TWindowManager::GetInstance()->GetModalStack())
                if (modal->GetName() == str("prefs.dat corrupted")) ++count;
            return count;
        };
        EXPECT_EQ(1, corruptedLevels());
        TModalWindow* level = nullptr;
        for (TModalWindow* modal : TWindowManager::GetInstance()->GetModalStack())
            if (modal->GetName() == str("prefs.dat corrupted")) level = modal;
        ASSERT_NE(nullptr, level);
        EXPECT_NE(nullptr, level->GetChildWindow("prefscorrupted", -1));

        g.RunLua("PushModal('second level') MakeDialog({ MainMenu({ x = 0, y = 0, w = 1024, h = 768 }) })");
        EXPECT_EQ(1, corruptedLevels());
    });
}

TEST_F(MainMenuTest, TheWelcomeTextShowsThePlayersNameAsTyped) {
    game.RunGame([](TGameDriver& g) {
        __mMainMenuFirst = false;
        g.RunLua("CreateNewUser('<b>Ann\\\\')");
        g.RunLua(kMenuProbe);
        MakeTestMenu(g);
        TMainMenu* menu = FindMenu();
        ASSERT_NE(nullptr, menu);
        ASSERT_NE(nullptr, menu->mWelcomeText->mTextGraphic);
        EXPECT_STREQ("Welcome, \\<b\\>Ann\\\\!", menu->mWelcomeText->mTextGraphic->mText.c_str());
    });
}

TEST_F(MainMenuTest, WithoutProfilesTheWelcomeTextStaysEmpty) {
    RunAtRest([](TGameDriver& g, TMainMenu* menu) {
        g.RunLua("SetWelcomeName()");
        ASSERT_NE(nullptr, menu->mWelcomeText->mTextGraphic);
        EXPECT_STREQ("", menu->mWelcomeText->mTextGraphic->mText.c_str());
    });
}

}  // namespace

namespace {

// After the opening move, the presented frame shows the night sky, the dark ground and the
// gold title.
TEST_F(MainMenuTest, AfterTheOpeningMoveTheFrameShowsTheLandscapeAndTheTitle) {
    game.RunGame([](TGameDriver& g) {
        g.RunLua(kMenuProbe);
        TurnPastLoading(g);
        g.Turns(330);
        TMainMenu* menu = FindMenu(TGameDriver::kMainMenuLevel);
        ASSERT_NE(nullptr, menu);
        ASSERT_FALSE(menu->IsIntroRunning());
        g.DrawFrame();
        uint32_t const sky = g.Pixel(300, 30);
        EXPECT_GT(sky & 0xFFu, (sky >> 16) & 0xFFu) << std::hex << sky;  // blue over red
        EXPECT_LT(sky & 0xFFu, 0x80u) << std::hex << sky;
        uint32_t const ground = g.Pixel(600, 760);
        EXPECT_LT((ground >> 16) & 0xFFu, 0x30u) << std::hex << ground;
        int gold = 0;
        for (int y = 60; y < 190; y += 2)
            for (int x = 640; x < 980; x += 2) {
                uint32_t const p = g.Pixel(x, y);
                if (((p >> 16) & 0xFFu) > 0xB0u && ((p >> 16) & 0xFFu) > (p & 0xFFu) + 0x20u) ++gold;
            }
        EXPECT_GT(gold, 50);
        // The fog copies hang in the landscape and have been placed along their paths.
        EXPECT_EQ(36u, menu->GetFog().Tasks().size());
    });
}

}  // namespace

// The entry pressed opens its dialog, which takes the pointer: closed again, the dialog leaves no
// entry lit behind it, though the pointer has not moved since.
TEST(MainMenuGlowTest, TheEntryOfAClosedDialogIsNotLeftLit) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        TMainMenu* menu = FindMenu(TGameDriver::kMainMenuLevel);
        ASSERT_NE(nullptr, menu);
        TMainMenu::sButtonAlpha const& options = menu->GetEntry(TMainMenu::kOptions);
        g.MoveMouse(750, 690);
        ASSERT_TRUE(g.TurnUntil([&] { return options.mState == str("BigGlow"); }, 200));
        g.Click(750, 690);
        ASSERT_TRUE(g.TurnUntilTop("scripts/options.lua", 20));
        TWindow* cancel = TWindowManager::GetInstance()->GetTopModalWindow()->GetChildWindow("cancel", -1);
        ASSERT_NE(nullptr, cancel);
        TRect rect;
        cancel->GetWindowRect(&rect);
        g.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ASSERT_TRUE(g.TurnUntilTop(TGameDriver::kMainMenuLevel, 200));
        g.Turns(60);
        EXPECT_STREQ("SmallGlow", options.mState.c_str());
        EXPECT_FLOAT_EQ(0.0f, options.mGlowAlpha);
        EXPECT_FLOAT_EQ(0.0f, menu->mEntryGlow[TMainMenu::kOptions]->mDrawSpec.mAlpha);
    });
}

namespace {

// The inside of the play entry's slab along the row through the middle of its hot rectangle, in
// screen x (left inclusive, right exclusive): the run of the slab's own fill in the lower stones'
// picture, out to its rim.
bool PlaySlabInside(TMainMenu const& menu, int* left, int* right) {
    TSprite const& stones = *menu.mLowerStones;
    if (!stones.mTexture) return false;
    std::vector<TSprite const*> chain;
    for (TSprite const* s = &stones; s; s = s->mParent) chain.insert(chain.begin(), s);
    TDrawSpec spec;
    for (TSprite const* s : chain) spec = s->mDrawSpec.GetRelative(spec);
    if (spec.mMatrix[0].x != 1.0f || spec.mMatrix[1].y != 1.0f) return false;  // at rest, unscaled
    int const originX = static_cast<int>(spec.mMatrix[2].x);
    int const originY = static_cast<int>(spec.mMatrix[2].y);
    TRect const& hot = menu.GetEntry(TMainMenu::kPlay).mRect;
    int const x = (hot.left + hot.right) / 2 - originX;
    int const y = (hot.top + hot.bottom) / 2 - originY;
    TTexture& picture = *stones.mTexture;
    int const width = static_cast<int>(picture.GetWidth());
    if (x < 0 || x >= width || y < 0 || y >= static_cast<int>(picture.GetHeight())) return false;
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (!picture.Lock(&pixels, &pitch)) return false;
    auto at = [&](int px) { return pixels[static_cast<size_t>(y) * pitch + px].argb; };
    uint32_t const fill = at(x);
    int l = x;
    while (l > 0 && at(l - 1) == fill) --l;
    int r = x;
    while (r + 1 < width && at(r + 1) == fill) ++r;
    picture.Unlock();
    *left = originX + l;
    *right = originX + r + 1;
    return true;
}

}  // namespace

// A player with a saved game, the game started again: the play entry's slab reads "Continue",
// and the word's bright letters stay inside the slab's rim.
TEST(MainMenuPlayTest, TheContinueWordsStayInsideThePlayEntrysSlab) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        g.RunLua("CreateNewUser('Ann')");
        TPlayerProgress::SetSavedLevel("ch1");
    });
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        TMainMenu* menu = FindMenu(TGameDriver::kMainMenuLevel);
        ASSERT_NE(nullptr, menu);
        ASSERT_TRUE(menu->mPlayPictures[1][0]);
        ASSERT_EQ(menu->mPlayPictures[1][0], menu->mEntryNormal[TMainMenu::kPlay]->mTexture);
        g.MoveMouse(300, 300);  // no entry hovered: the play entry rests on its faint glow
        g.Turns(60);
        int insideLeft = 0;
        int insideRight = 0;
        ASSERT_TRUE(PlaySlabInside(*menu, &insideLeft, &insideRight));
        TRect const& hot = menu->GetEntry(TMainMenu::kPlay).mRect;
        ASSERT_LT(insideLeft, hot.left);
        ASSERT_GT(insideRight, hot.right);

        // The letters' light fill (the glow around them is orange, the slab grey-blue), from
        // well outside the slab on either side.
        g.DrawFrame();
        int frameWidth = 0;
        int frameHeight = 0;
        std::vector<uint32_t> const frame = g.ReadFrame(&frameWidth, &frameHeight);
        ASSERT_EQ(1024, frameWidth);
        int wordLeft = frameWidth;
        int wordRight = -1;
        for (int y = hot.top; y < hot.bottom; ++y) {
            for (int x = insideLeft - 30; x < insideRight + 30; ++x) {
                uint32_t const p = frame[static_cast<size_t>(y) * frameWidth + x];
                if (((p >> 16) & 0xFF) < 200 || ((p >> 8) & 0xFF) < 185 || (p & 0xFF) < 150) continue;
                wordLeft = std::min(wordLeft, x);
                wordRight = std::max(wordRight, x);
            }
        }
        ASSERT_GE(wordRight - wordLeft, 40) << "no word on the slab";
        if (wordLeft < insideLeft || wordRight >= insideRight)
            g.WriteFramePng(::testing::TempDir() + "continue-on-its-slab.png");
        EXPECT_GE(wordLeft, insideLeft) << "the word's left end over the slab's rim";
        EXPECT_LT(wordRight, insideRight) << "the word's right end over the slab's rim";
    });
}

namespace {

// The relative brightness of a 0xRRGGBB colour (0 to 255).
int MainMenuBrightness(uint32_t rgb) {
    return static_cast<int>((299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) /
                            1000);
}

}  // namespace

// The help entry's slab, the one nearest the picture's right edge, shows whole: along its rows
// the stones' picture (the frame with it less the frame without it) ends before the picture's
// last column, and its dark rim closes it on the right.
TEST(MainMenuPlayTest, TheHelpSlabShowsWholeBeforeThePicturesRightEdge) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        // In a window, where the frame read back is the picture pixel for pixel.
        ASSERT_TRUE(g.TurnUntilMainMenu());
        if (TSettings::IsFullScreen()) g.ToggleDisplay();
        ASSERT_FALSE(TSettings::IsFullScreen());
        TMainMenu* menu = FindMenu(TGameDriver::kMainMenuLevel);
        ASSERT_NE(nullptr, menu);
        g.MoveMouse(300, 300);  // no entry hovered
        g.Turns(60);
        auto read = [&g] {
            g.DrawWithoutTurn();
            int width = 0;
            int height = 0;
            std::vector<uint32_t> frame = g.ReadFrame(&width, &height);
            EXPECT_EQ(1024, width);
            EXPECT_EQ(768, height);
            return frame;
        };
        std::vector<uint32_t> const with = read();
        menu->mLowerStones->SetVisible(false);
        std::vector<uint32_t> const without = read();
        menu->mLowerStones->SetVisible(true);
        ASSERT_EQ(with.size(), without.size());
        ASSERT_EQ(1024u * 768u, with.size());
        auto at = [](std::vector<uint32_t> const& frame, int x, int y) { return frame[y * 1024 + x]; };

        TRect const& hot = menu->GetEntry(TMainMenu::kHelp).mRect;
        int const middle = (hot.top + hot.bottom) / 2;
        int slabRight = -1;
        int lastColumn = 0;
        for (int y = hot.top - 8; y <= hot.bottom + 8; ++y) {
            for (int x = hot.left; x < 1024; ++x) {
                if (at(with, x, y) == at(without, x, y)) continue;
                if (y == middle) slabRight = std::max(slabRight, x);
                if (x == 1023) ++lastColumn;
            }
        }
        if (lastColumn > 0 || slabRight < 0) g.WriteFramePng(::testing::TempDir() + "help-slab.png");
        EXPECT_EQ(0, lastColumn) << "the slab is cut at the picture's right edge";
        ASSERT_GT(slabRight, hot.right - 10) << "no slab right of the word";
        // The slab's fill right of the word, against its rightmost pixel.
        int const fill = MainMenuBrightness(at(with, slabRight - 8, middle));
        int const rim = MainMenuBrightness(at(with, slabRight, middle));
        EXPECT_LT(rim + 20, fill) << "the slab's right end at x " << slabRight << " is not its rim";
    });
}
