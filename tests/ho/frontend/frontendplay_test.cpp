// The front end played headless on the sample: the first start asks for a name over the main
// menu, which then greets the new player, the options store the levels, the menu's play entry
// starts a chapter, and there the HUD's menu button brings the pause dialog over the dimmed room,
// whose "Resume" brings the sounds back; the pause's veil darkens the whole HUD alike; the credits
// print the game's title once. Every dialog's globals are gone once it has closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/platform/event.h"
#include "core/prefs/prefs.h"
#include "core/sound/soundinstance.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/text/textline.h"
#include "core/text/textsprite.h"
#include "core/texture/texture.h"
#include "core/widgets/slider.h"
#include "core/widgets/text.h"
#include "core/window/windowmanager.h"
#include "frontend/credits.h"
#include "frontend/pausemenu.h"
#include "frontend/settings.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "mainmenu/mainmenu.h"
#include "soundsystem/soundsystem.h"

using namespace frontendtest;

TEST(FrontEndPlayTest, FirstStartOptionsAndPauseThroughTheSample) {
    TGameDriver game;
    game.Configure("askprofile", "1");
    game.RunGame([](TGameDriver& g) {
        // The first start: the profile dialog, a name typed, "New", then "OK".
        ASSERT_TRUE(TurnUntilTop(g, "scripts/profiles.lua"));
        g.Turns(50);
        ASSERT_TRUE(ClickOn(g, "nameedit"));
        TypeText(g, "Ann");
        g.Turns(10);
        EXPECT_EQ("Ann", g.EvalLua("GetEditText('nameedit')"));
        ASSERT_TRUE(ClickOn(g, "new"));
        g.Turns(3);
        EXPECT_EQ("1", g.EvalLua("GetNumUsers()"));
        ASSERT_TRUE(ClickOn(g, "choose"));
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
        g.Turns(2);
        TMainMenu* mainMenu = Find<TMainMenu>("mainmenu");
        ASSERT_NE(nullptr, mainMenu);
        ASSERT_NE(nullptr, mainMenu->mWelcomeText->mTextGraphic);
        EXPECT_STREQ("Welcome, Ann!", mainMenu->mWelcomeText->mTextGraphic->mText.c_str());
        EXPECT_EQ(0, gSettings->GetCurrentUser());
        EXPECT_EQ("nil nil", g.EvalLua("tostring(SetPlayerChoices) .. ' ' .. tostring(Close_chooser)"));

        // Options: the effects level moved and stored with "OK".
        ASSERT_TRUE(OpenDialog(g, "scripts/options.lua"));
        g.Turns(50);
        g.RunLua("SetSliderValue('sfxlevelslider', 0.3)");
        ASSERT_TRUE(ClickOn(g, "ok"));
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
        g.Turns(2);
        EXPECT_EQ(300, gSettings->mPrefs->GetInt("soundlevel", -1, 0));
        EXPECT_EQ("nil nil", g.EvalLua("tostring(SaveVolumes) .. ' ' .. tostring(Close_options)"));

        // A chapter: the HUD's menu button slides the pause dialog in over it.
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        g.Turns(20);
        TSoundSystem* sounds = TSoundSystem::GetInstance();
        boost::shared_ptr<TSoundInstance> probe = sounds->PlayNamedSound("probe", "found_item", true);
        ASSERT_NE(nullptr, probe);
        g.MoveMouse(48, 750);
        g.Turns(10);
        // Room points around the dialog, one where a bar above the body would stand.
        TPoint const around[] = {TPoint(500, 200), TPoint(900, 620), TPoint(240, 640), TPoint(600, 40)};
        g.DrawFrame();
        std::vector<uint32_t> before;
        for (TPoint const& p : around) before.push_back(g.Pixel(p.x, p.y));
        g.Click(48, 745);
        ASSERT_TRUE(TurnUntilTop(g, "scripts/pause.lua", 20));
        EXPECT_TRUE(probe->IsPaused());
        TPauseMenu* menu = Find<TPauseMenu>("pause");
        ASSERT_NE(nullptr, menu);
        EXPECT_GT(menu->GetRect().top, 0);
        g.Turns(60);
        EXPECT_EQ(0, menu->GetRect().top);
        // Open, the dialog stands on the room dimmed all round it.
        g.DrawFrame();
        for (size_t i = 0; i < std::size(around); ++i) {
            uint32_t const now = g.Pixel(around[i].x, around[i].y);
            for (int shift : {0, 8, 16}) {
                int const was = static_cast<int>((before[i] >> shift) & 0xFF);
                EXPECT_LE(static_cast<int>((now >> shift) & 0xFF), was / 2 + 2)
                    << std::hex << "at " << std::dec << around[i].x << "," << around[i].y << ": 0x"
                    << std::hex << before[i] << " became 0x" << now;
            }
        }
        ASSERT_TRUE(ClickOn(g, "resume"));
        ASSERT_TRUE(TurnUntilTop(g, "ch1", 100));
        g.Turns(2);
        EXPECT_FALSE(probe->IsPaused());
        sounds->KillAllPlayingSound();
        EXPECT_EQ("nil nil", g.EvalLua("tostring(CloseMe) .. ' ' .. tostring(Close_pause)"));
    });
}

namespace {

std::string Greeting() {
    TMainMenu* menu = Find<TMainMenu>("mainmenu");
    if (!menu || !menu->mWelcomeText->mTextGraphic) return "(no menu)";
    return menu->mWelcomeText->mTextGraphic->mText.c_str();
}

// Whether the sentence holds the word as a word of its own.
bool NamesWord(std::string const& sentence, std::string const& word) {
    for (size_t at = sentence.find(word); at != std::string::npos; at = sentence.find(word, at + 1)) {
        size_t const end = at + word.size();
        bool const before = at == 0 || !std::isalpha(static_cast<unsigned char>(sentence[at - 1]));
        bool const after = end == sentence.size() || !std::isalpha(static_cast<unsigned char>(sentence[end]));
        if (before && after) return true;
    }
    return false;
}

// The main menu's profiles stone pressed: the profile dialog over the menu, faded in.
bool OpenProfilesFromMenu(TGameDriver& g) {
    if (!g.TurnUntilMainMenu()) return false;
    g.Click(100, 90);
    if (!TurnUntilTop(g, "scripts/profiles.lua", 20)) return false;
    g.Turns(50);
    return true;
}

}  // namespace

// A first start as a player meets it: the name field has the keys from the start, so a name
// typed and Enter make the profile and play as it; the text names the buttons shown once a name
// is typed.
TEST(FrontEndPlayTest, TheFirstQuestionTakesANameAndEnter) {
    TGameDriver game;
    game.Configure("askprofile", "1");
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(TurnUntilTop(g, "scripts/profiles.lua"));
        g.Turns(50);
        TWindow* field = Find<TWindow>("nameedit");
        ASSERT_NE(nullptr, field);
        EXPECT_EQ(field, TWindowManager::GetInstance()->GetFocusWindow());
        EXPECT_NE(nullptr, Find<TWindow>("namefield"));  // the field's box
        TText* prompt = Find<TText>("nobody");
        ASSERT_NE(nullptr, prompt);
        EXPECT_TRUE(Find<TWindow>("choose")->HasFlag(TWindow::kVisible));
        EXPECT_FALSE(Find<TWindow>("new")->HasFlag(TWindow::kVisible));

        // Once a name is typed "New" shows beside "OK": the sentence names the buttons that make
        // the profile, each by its label.
        TypeText(g, "Ann");
        g.Turns(3);
        std::string const sentence = prompt->GetText().c_str();
        for (char const* button : {"new", "choose"}) {
            TWindow* shown = Find<TWindow>(button);
            ASSERT_NE(nullptr, shown);
            EXPECT_TRUE(shown->HasFlag(TWindow::kVisible)) << button;
            TText* label = TWindow::GetCast<TText>(shown->GetChildWindow("label", -1));
            ASSERT_NE(nullptr, label) << button;
            EXPECT_TRUE(NamesWord(sentence, label->GetText().c_str()))
                << "\"" << sentence << "\" does not name \"" << label->GetText().c_str() << "\"";
        }
        g.PressControlKey(TEvent::kEnter);
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
        g.Turns(2);
        EXPECT_EQ("1", g.EvalLua("GetNumUsers()"));
        EXPECT_EQ("Welcome, Ann!", Greeting());
    });
}

// The field's prompt ("Your name") is nothing typed: OK or Enter with the field untouched does
// what it does with the field emptied, playing as the chosen profile, or, with none, waiting
// for a name; no profile is ever made of the prompt.
TEST(FrontEndPlayTest, OkWithTheNameFieldUntouchedMakesNoProfileOfThePrompt) {
    struct TCase {
        char const* what;
        bool hasProfile;
        std::function<void(TGameDriver&)> ok;
    } const cases[] = {
        {"no profile, OK clicked", false, [](TGameDriver& g) { ASSERT_TRUE(ClickOn(g, "choose")); }},
        {"Ann chosen, OK clicked", true, [](TGameDriver& g) { ASSERT_TRUE(ClickOn(g, "choose")); }},
        {"Ann chosen, Enter", true, [](TGameDriver& g) { g.PressControlKey(TEvent::kEnter); }},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.what);
        TGameDriver game;
        // The first start asks for a name by itself.
        if (!c.hasProfile) game.Configure("askprofile", "1");
        game.RunGame([&c](TGameDriver& g) {
            if (c.hasProfile) {
                g.RunLua("CreateNewUser('Ann'); SetCurrentUser(0)");
                ASSERT_TRUE(OpenProfilesFromMenu(g));
            } else {
                ASSERT_TRUE(TurnUntilTop(g, "scripts/profiles.lua"));
                g.Turns(50);
            }
            EXPECT_EQ("", g.EvalLua("GetEditText('nameedit')"));
            c.ok(g);
            g.Turns(60);
            EXPECT_EQ("false", g.EvalLua("IsNameInUse('Your name')"));
            if (c.hasProfile) {
                ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
                g.Turns(2);
                EXPECT_EQ("1", g.EvalLua("GetNumUsers()"));
                EXPECT_EQ("Welcome, Ann!", Greeting());
            } else {
                EXPECT_EQ("scripts/profiles.lua", TopName());
                EXPECT_EQ("0", g.EvalLua("GetNumUsers()"));
            }
        });
    }
}

// The menu greets the current profile whichever button closed the profile dialog: a new
// profile made and the dialog left by "Close", by Escape, or the current one deleted.
TEST(FrontEndPlayTest, TheGreetingFollowsTheCurrentProfileAfterTheDialog) {
    struct TCase {
        char const* what;
        std::function<void(TGameDriver&)> act;
        char const* greeting;
    } const cases[] = {
        {"New, then Close",
         [](TGameDriver& g) {
             TypeText(g, "Bob");
             g.Turns(3);
             ASSERT_TRUE(ClickOn(g, "new"));
             g.Turns(3);
             ASSERT_TRUE(ClickOn(g, "close"));
         },
         "Welcome, Bob!"},
        {"New, then Escape",
         [](TGameDriver& g) {
             TypeText(g, "Cy");
             g.Turns(3);
             ASSERT_TRUE(ClickOn(g, "new"));
             g.Turns(3);
             g.PressControlKey(TEvent::kEscape);
         },
         "Welcome, Cy!"},
        {"the current one deleted, then Close",
         [](TGameDriver& g) {
             ASSERT_TRUE(ClickOn(g, "delete"));
             ASSERT_TRUE(TurnUntilTop(g, "scripts/yesno.lua", 20));
             ASSERT_TRUE(ClickOn(g, "yes"));
             ASSERT_TRUE(TurnUntilTop(g, "scripts/profiles.lua", 20));
             g.Turns(3);
             ASSERT_TRUE(ClickOn(g, "close"));
         },
         ""},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.what);
        TGameDriver game;
        game.RunGame([&c](TGameDriver& g) {
            g.RunLua("CreateNewUser('Ann'); SetCurrentUser(0)");
            ASSERT_TRUE(OpenProfilesFromMenu(g));
            c.act(g);
            ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
            g.Turns(2);
            EXPECT_EQ(c.greeting, Greeting());
        });
    }
}

// "Delete" asks first: "No" (or Escape) keeps the profile and its progress; "Yes" erases them.
TEST(FrontEndPlayTest, DeleteAsksFirst) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.RunLua("CreateNewUser('Ann'); CreateNewUser('Bob'); SetCurrentUser(1)");
        ASSERT_TRUE(OpenProfilesFromMenu(g));
        ASSERT_TRUE(ClickOn(g, "delete"));
        ASSERT_TRUE(TurnUntilTop(g, "scripts/yesno.lua", 20));
        g.Turns(3);
        EXPECT_NE(std::string::npos, std::string(Find<TText>("body")->GetText().c_str()).find("Bob"));
        ASSERT_TRUE(ClickOn(g, "no"));
        ASSERT_TRUE(TurnUntilTop(g, "scripts/profiles.lua", 20));
        EXPECT_EQ("2", g.EvalLua("GetNumUsers()"));

        ASSERT_TRUE(ClickOn(g, "delete"));
        ASSERT_TRUE(TurnUntilTop(g, "scripts/yesno.lua", 20));
        g.Turns(3);
        g.PressControlKey(TEvent::kEscape);
        ASSERT_TRUE(TurnUntilTop(g, "scripts/profiles.lua", 20));
        EXPECT_EQ("2", g.EvalLua("GetNumUsers()"));

        ASSERT_TRUE(ClickOn(g, "delete"));
        ASSERT_TRUE(TurnUntilTop(g, "scripts/yesno.lua", 20));
        g.Turns(3);
        ASSERT_TRUE(ClickOn(g, "yes"));
        ASSERT_TRUE(TurnUntilTop(g, "scripts/profiles.lua", 20));
        g.Turns(2);
        EXPECT_EQ("1", g.EvalLua("GetNumUsers()"));
        EXPECT_EQ("false", g.EvalLua("IsNameInUse('Bob')"));
    });
}

// "New" stands beside the name field only while the field holds a name: however the field came to
// be empty (typed away, or emptied by the dialog once New or Rename has used the name), "(type a
// name)" stands in its place. OK and Enter with the field empty still play as the chosen profile.
TEST(FrontEndPlayTest, NewShowsOnlyWhileTheNameFieldHoldsAName) {
    int const kBackspace = 8;
    struct TCase {
        char const* what;
        char const* typed;
        std::function<void(TGameDriver&)> empty;
        bool okByEnter;
        char const* profiles;
        char const* greeting;
    } const cases[] = {
        {"typed away by Backspace", "Bo",
         [](TGameDriver& g) {
             g.PressControlKey(kBackspace);
             g.PressControlKey(kBackspace);
         },
         true, "1", "Welcome, Ann!"},
        {"typed away by Delete", "Bo",
         [](TGameDriver& g) {
             g.PressKey(TEvent::kLeft);
             g.PressKey(TEvent::kLeft);
             g.PressKey(TEvent::kDelete);
             g.PressKey(TEvent::kDelete);
         },
         false, "1", "Welcome, Ann!"},
        {"New made the profile", "Bob", [](TGameDriver& g) { ASSERT_TRUE(ClickOn(g, "new")); }, true, "2",
         "Welcome, Bob!"},
        {"Rename renamed the profile", "Bea", [](TGameDriver& g) { ASSERT_TRUE(ClickOn(g, "rename")); },
         false, "1", "Welcome, Bea!"},
    };
    auto const shown = [](char const* name) {
        TWindow* window = Find<TWindow>(name);
        return window && window->HasFlag(TWindow::kVisible);
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.what);
        TGameDriver game;
        game.RunGame([&](TGameDriver& g) {
            g.RunLua("CreateNewUser('Ann'); SetCurrentUser(0)");
            ASSERT_TRUE(OpenProfilesFromMenu(g));
            EXPECT_FALSE(shown("new"));
            TypeText(g, c.typed);
            g.Turns(3);
            ASSERT_EQ(c.typed, g.EvalLua("GetEditText('nameedit')"));
            EXPECT_TRUE(shown("new"));
            EXPECT_FALSE(shown("newoff"));

            c.empty(g);
            g.Turns(20);  // an event a turn
            ASSERT_EQ("", g.EvalLua("GetEditText('nameedit')"));
            EXPECT_FALSE(shown("new")) << "New over an empty field";
            EXPECT_TRUE(shown("newoff"));
            EXPECT_TRUE(shown("choose"));

            if (c.okByEnter) {
                g.PressControlKey(TEvent::kEnter);
            } else {
                ASSERT_TRUE(ClickOn(g, "choose"));
            }
            ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 100));
            g.Turns(2);
            EXPECT_EQ(c.profiles, g.EvalLua("GetNumUsers()"));
            EXPECT_EQ(c.greeting, Greeting());
        });
    }
}

// The game sent to the background over the profile dialog: the screen dims under a veil and
// "Paused" stands on a plate of its own instead of being printed across the dialog.
TEST(FrontEndPlayTest, PausedInTheBackgroundDimsTheScreenAndStandsOnItsPlate) {
    TGameDriver game;
    game.Configure("askprofile", "1");
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(TurnUntilTop(g, "scripts/profiles.lua"));
        g.Turns(50);
        g.DrawFrame();
        uint32_t const body = g.Pixel(300, 570);  // the dialog's body, below its buttons
        TEvent away;
        away.type = TEvent::kActivate;
        away.code = 0;
        g.Post(away);
        ASSERT_TRUE(TurnUntilTop(g, "__modalpausewithoutmenu", 5));
        g.DrawFrame();
        uint32_t const dimmed = g.Pixel(300, 570);
        for (int shift : {0, 8, 16}) {
            int const was = static_cast<int>((body >> shift) & 0xFF);
            int const now = static_cast<int>((dimmed >> shift) & 0xFF);
            EXPECT_LE(now, was * 3 / 4 + 2) << std::hex << body << " became " << dimmed;
        }
        TWindow* title = Find<TWindow>("title");
        TWindow* plate = Find<TWindow>("plate");
        ASSERT_NE(nullptr, title);
        ASSERT_NE(nullptr, plate);
        TRect text;
        TRect under;
        title->GetWindowRect(&text);
        plate->GetWindowRect(&under);
        EXPECT_TRUE(text.left >= under.left && text.right <= under.right && text.top >= under.top &&
                    text.bottom <= under.bottom);
    });
}

// The dialogs' bodies hide what lies below them: with the main menu under a dialog taken away,
// no pixel of the body's margins changes.
TEST(FrontEndPlayTest, DialogBodiesAreOpaque) {
    struct TCase {
        char const* script;
        char const* body;
        char const* close;
    } const cases[] = {
        {"scripts/profiles.lua", "chooser", "close"},
        {"scripts/options.lua", "options", "cancel"},
        {"scripts/quit.lua", "quit", "no"},
    };
    TGameDriver game;
    game.RunGame([&](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        TWindow* menu = TWindowManager::GetInstance()->GetTopModalWindow();
        for (TCase const& c : cases) {
            SCOPED_TRACE(c.script);
            ASSERT_TRUE(OpenDialog(g, c.script));
            g.Turns(60);  // faded in
            TWindow* body = Find<TWindow>(c.body);
            ASSERT_NE(nullptr, body);
            TRect rect;
            body->GetWindowRect(&rect);
            // Down both margins, inside the rim and clear of the controls.
            std::vector<TPoint> margins;
            for (int y = rect.top + 60; y < rect.bottom - 20; y += 16) {
                margins.emplace_back(rect.left + 10, y);
                margins.emplace_back(rect.right - 11, y);
            }
            auto read = [&] {
                g.DrawFrame();
                std::vector<uint32_t> pixels;
                for (TPoint const& p : margins) pixels.push_back(g.Pixel(p.x, p.y));
                return pixels;
            };
            std::vector<uint32_t> const over = read();
            uint32_t const flags = menu->GetFlags();
            menu->SetFlags(flags & ~static_cast<uint32_t>(TWindow::kVisible));
            std::vector<uint32_t> const alone = read();
            menu->SetFlags(flags);
            EXPECT_EQ(over, alone);
            ASSERT_TRUE(ClickOn(g, c.close));
            ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 200));
        }
    });
}

// Escape pauses the chapter: the veil darkens every part of the HUD alike, the menu button and
// the bag on the bottom band as much as the room photos and the location label on the column.
TEST(FrontEndPlayTest, ThePauseDimsEveryPartOfTheHudAlike) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(TurnUntilTop(g, "ch1"));
        ASSERT_TRUE(DismissHallTutorial(g, TChapterSteps::Window()));
        g.MoveMouse(600, 730);  // the pointer on the bottom band, away from the HUD's parts
        g.Turns(20);
        auto frame = [&g] {
            g.DrawFrame();
            int width = 0;
            int height = 0;
            std::vector<uint32_t> pixels = g.ReadFrame(&width, &height);
            EXPECT_EQ(1024, width);
            EXPECT_EQ(768, height);
            return pixels;
        };
        std::vector<uint32_t> const before = frame();
        g.PressControlKey(TEvent::kEscape);
        ASSERT_TRUE(TurnUntilTop(g, "scripts/pause.lua", 20));
        g.Turns(60);  // slid in, its veil faded in
        std::vector<uint32_t> const paused = frame();
        ASSERT_EQ(before.size(), paused.size());
        ASSERT_EQ(size_t{1024 * 768}, before.size());

        // What the HUD draws below its hint bar: the column's photos, labels and rim, and the
        // band's menu button and bag (the pointer's own corner left out); the panel's plain dark
        // fill is too dark to measure a share of.
        struct TSample {
            int x, y;
            double share;
        };
        std::vector<TSample> samples;
        auto sample = [&](int x, int y) {
            if (x >= 560 && x < 680 && y >= 690) return;
            size_t const i = static_cast<size_t>(y) * 1024 + x;
            int was = 0;
            int now = 0;
            for (int shift : {0, 8, 16}) {
                was += static_cast<int>((before[i] >> shift) & 0xFF);
                now += static_cast<int>((paused[i] >> shift) & 0xFF);
            }
            if (was >= 150) samples.push_back({x, y, static_cast<double>(now) / was});
        };
        for (int y = 130; y < 670; ++y)
            for (int x = 0; x < 185; ++x) sample(x, y);
        for (int y = 676; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) sample(x, y);
        ASSERT_GT(samples.size(), 2000u);
        std::vector<double> shares;
        for (TSample const& s : samples) shares.push_back(s.share);
        std::nth_element(shares.begin(), shares.begin() + shares.size() / 2, shares.end());
        double const median = shares[shares.size() / 2];
        EXPECT_LT(median, 0.6);
        int off = 0;
        std::string where;
        for (TSample const& s : samples) {
            if (std::fabs(s.share - median) <= 0.05) continue;
            if (++off <= 4)
                where +=
                    " (" + std::to_string(s.x) + "," + std::to_string(s.y) + "): " + std::to_string(s.share);
        }
        if (off > 0) g.WriteFramePng(::testing::TempDir() + "pause-dims-the-hud.png");
        EXPECT_EQ(0, off) << "HUD pixels dimmed to another share than " << median << ":" << where;
    });
}

namespace {

// The words a laid-out line of the text prints.
std::string PrintedLine(TTextGraphic const& text, TTextLine const& line) {
    std::string words;
    std::string const all = text.mText.c_str();
    for (TTextRun const& run : line.mRuns)
        if (run.mEnd >= run.mStart) words += all.substr(run.mStart, run.mEnd - run.mStart + 1);
    return words;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The credits, opened through the main menu's options as a player opens them: the studio's name
// stands on its logo, and the game's title is printed once, as the first line under the logo
// (the text printed the studio's name again there, and the title below it).
TEST(FrontEndPlayTest, TheCreditsPrintTheTitleOnceRightUnderTheLogo) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        g.Click(757, 695);  // the options entry
        ASSERT_TRUE(TurnUntilTop(g, "scripts/options.lua", 20));
        g.Turns(50);
        ASSERT_TRUE(ClickOn(g, "credits"));
        ASSERT_TRUE(TurnUntilTop(g, "scripts/credits.lua", 100));
        g.Turns(60);  // the cover faded from black
        TCredits* credits = Find<TCredits>("credits");
        ASSERT_NE(nullptr, credits);
        ASSERT_NE(nullptr, credits->mText);
        ASSERT_TRUE(credits->mLogo->mTexture);

        // What the text prints, line by line: the title once, the studio's name on no line of its own.
        TTextGraphic const& text = *credits->mText;
        TTextLine const* first = nullptr;
        int firstTop = 0;
        int lineTop = 0;
        int titles = 0;
        for (auto const& line : text.GetLines()) {
            std::string const words = PrintedLine(text, *line);
            if (!first && !line->mRuns.empty() && !words.empty()) {
                first = line.get();
                firstTop = lineTop;
            }
            if (words.find("Hollow Clues") != std::string::npos) ++titles;
            EXPECT_NE("VELMORA", Upper(words)) << "the text prints the logo's name again";
            lineTop += line->mSize;
        }
        ASSERT_NE(nullptr, first);
        EXPECT_EQ("Hollow Clues", PrintedLine(text, *first));
        EXPECT_EQ(1, titles);

        // On the screen: the text's top 150 pixels down, the title the first white letters below
        // the logo.
        credits->mProgress = (768.0f - 150.0f) / credits->mTravel;
        g.RunTopModalTasks(13);  // one step of the scroll places the text and the logo there
        g.DrawWithoutTurn();
        int width = 0;
        int height = 0;
        std::vector<uint32_t> const frame = g.ReadFrame(&width, &height);
        ASSERT_EQ(1024, width);
        int const textTop = static_cast<int>(credits->mTextY);
        int const logoBottom = static_cast<int>(credits->mLogo->mDrawSpec.mMatrix[2].y) +
                               static_cast<int>(credits->mLogo->mTexture->GetHeight());
        auto white = [&](int x, int y) {
            uint32_t const p = frame[static_cast<size_t>(y) * width + x];
            return ((p >> 16) & 0xFF) >= 240 && ((p >> 8) & 0xFF) >= 240 && (p & 0xFF) >= 240;
        };
        // Between the logo and that line nothing is printed; across the line's rows the letters
        // fill most of its laid-out width and stay within it, give or take the side bearings and
        // soft edges (a picture scaled to the window dims the thinnest strokes).
        int const titleTop = textTop + firstTop;
        int above = 0;
        int lineLeft = width;
        int lineRight = -1;
        for (int y = logoBottom; y < titleTop + first->mSize; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!white(x, y)) continue;
                if (y < titleTop) {
                    ++above;
                    continue;
                }
                lineLeft = std::min(lineLeft, x);
                lineRight = std::max(lineRight, x);
            }
        }
        if (above > 0) g.WriteFramePng(::testing::TempDir() + "credits-under-the-logo.png");
        EXPECT_EQ(0, above) << "letters between the logo and the title";
        ASSERT_GE(lineRight, 0) << "no title under the logo";
        float const start = static_cast<float>(first->mAnchor) + first->mOffset;
        float const laidLeft = start + static_cast<float>(first->mRuns.front().mX0);
        float const laidRight = start + static_cast<float>(first->mRuns.back().mX1);
        EXPECT_GE(static_cast<float>(lineLeft), laidLeft - 4.0f);
        EXPECT_LE(static_cast<float>(lineRight), laidRight + 4.0f);
        EXPECT_GE(static_cast<float>(lineRight - lineLeft), 0.7f * (laidRight - laidLeft));
    });
}
