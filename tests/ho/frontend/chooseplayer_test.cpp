// The profile chooser and its name field: the profiles handed to the script as strings, the
// selected button, relabelling, the title area, the fades and a single close; the name field's
// prompt, its two windows, its sounds and its refused Enter.
#include "frontend/chooseplayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/sound/sound.h"
#include "core/text/markupescape.h"
#include "core/widgets/button.h"
#include "core/widgets/text.h"
#include "core/window/windowmanager.h"
#include "frontend/customtextedit.h"
#include "frontend/settings.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "soundsystem/soundsystem.h"

using namespace frontendtest;

namespace {

// A chooser with a recording UpdatePlayerChoices, four main-menu radio buttons (one of them a
// plain button under a profile button's name), a labelled window and a name field with its
// two windows.
char const* const kChooserDialog = R"(
seen = ""
function UpdatePlayerChoices(current, count, names)
    local shown = {}
    for i, name in ipairs(names) do shown[i] = name end
    seen = seen .. current .. "|" .. count .. "|" .. #names .. "|" .. table.concat(shown, ",") .. ";"
end
local radio = { "ui/radio_off.png", "ui/radio_on.png" }
PushModal("chooserlevel")
MakeDialog({ Window({ name = "level", w = 480, h = 400,
    ChoosePlayerWindow({ name = "chooser", w = 480, h = 400,
        BeginGroup(),
        MainMenuButton({ name = "button0", type = kRadio, graphics = radio }),
        Button({ name = "button1", type = kRadio, graphics = radio }),
        MainMenuButton({ name = "button3", type = kRadio, graphics = radio }),
        Window({ name = "box", MainMenuButton({ name = "button5", type = kRadio, graphics = radio }) }),
        Window({ name = "labels", Text({ name = "a", w = 100, h = 20, label = "#a" }),
                 Text({ name = "b", w = 100, h = 20, label = "#b" }) }),
        TextEdit({ name = "edit", w = 200, h = 30, label = "Your name", font = { "__DEFAULT", 18, { 1, 1, 1, 1 } }, clearinitial = true, utf8 = true,
                   enablewindow = "on", disablewindow = "off" }),
        Window({ name = "on", w = 10, h = 10 }),
        Window({ name = "off", w = 10, h = 10 }),
    }) }) })
)";

TChoosePlayer* OpenChooser(TGameDriver& g) {
    if (!TurnUntilTop(g, TGameDriver::kMainMenuLevel)) return nullptr;
    g.RunLua(kChooserDialog);
    if (!TurnUntilTop(g, "chooserlevel", 5)) ADD_FAILURE() << "no chooser level";
    TChoosePlayer* chooser = Find<TChoosePlayer>("chooser");
    if (!chooser) {
        std::string tree;
        std::function<void(TWindow*, int)> walk = [&](TWindow* w, int d) {
            tree += std::string(d * 2, ' ') + w->GetName().c_str() + " " + w->GetTypeName() + "\n";
            for (TWindow* c : w->GetChildren()) walk(c, d + 1);
        };
        walk(TWindowManager::GetInstance()->GetTopModalWindow(), 0);
        ADD_FAILURE() << tree << g.Log().substr(g.Log().size() > 3000 ? g.Log().size() - 3000 : 0);
    }
    return chooser;
}

bool Shown(char const* name) {
    TWindow* window = Find<TWindow>(name);
    return window && window->HasFlag(TWindow::kVisible);
}

}  // namespace

// The profiles reach the script as they are stored, whatever they hold; at most six are listed.
TEST(ChoosePlayerTest, HandsTheProfilesToTheScriptAsStrings) {
    struct TCase {
        char const* what;
        std::vector<std::string> names;
        char const* seen;
    } const cases[] = {
        {"no profiles", {}, "-1|0|0|;"},
        {"seven profiles", {"a", "b", "c", "d", "e", "f", "g"}, "6|7|6|a,b,c,d,e,f;"},
        {"quotes, brackets and markup", {"a'b\"]]<i>"}, "0|1|1|a'b\"]]<i>;"},
        {"Lua text", {"x',}) injected = 1 --"}, "0|1|1|x',}) injected = 1 --;"},
    };
    for (TCase const& c : cases) {
        TGameDriver game;
        game.RunGame([&](TGameDriver& g) {
            for (std::string const& name : c.names) gSettings->CreateNewUser(name.c_str());
            if (!c.names.empty()) gSettings->SetCurrentUser(static_cast<int>(c.names.size()) - 1);
            ASSERT_NE(nullptr, OpenChooser(g)) << c.what;
            EXPECT_EQ(c.seen, g.EvalLua("seen")) << c.what;
            EXPECT_EQ("nil", g.EvalLua("injected")) << c.what;
        });
    }
}

// The profile dialog labels its buttons with the names as text: their markup escaped.
TEST(ChoosePlayerTest, TheProfileDialogShowsNamesAsTyped) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        str const name = "a'b\"]]<i>";
        gSettings->CreateNewUser(name);
        gSettings->CreateNewUser("Bob");
        gSettings->SetCurrentUser(0);
        ASSERT_TRUE(OpenDialog(g, "scripts/profiles.lua"));
        TWindow* first = Find<TWindow>("button0");
        ASSERT_NE(nullptr, first);
        TText* label = TWindow::GetCast<TText>(first->GetChildWindow("label", -1));
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(EscapeMarkup(name), label->GetText());
        EXPECT_NE(label->GetText(), name);
        EXPECT_FALSE(Find<TWindow>("button2")->HasFlag(TWindow::kVisible));
        EXPECT_TRUE(Find<TButton>("button0")->IsOn());  // the current profile
        EXPECT_FALSE(Find<TButton>("button1")->IsOn());
        EXPECT_EQ(std::string(name.c_str()), g.EvalLua("GetSelectedPlayerName()"));
    });
}

TEST(ChoosePlayerTest, ReportsTheSelectedMainMenuButtonAndItsName) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        for (char const* name : {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay"}) gSettings->CreateNewUser(name);
        TChoosePlayer* chooser = OpenChooser(g);
        ASSERT_NE(nullptr, chooser);
        EXPECT_EQ("0", g.EvalLua("GetCurrentSelectedUser()"));
        // A plain button under a profile button's name does not count.
        Find<TButton>("button1")->SetOn(true);
        EXPECT_EQ(0, chooser->GetCurrentSelectedUser());
        Find<TButton>("button3")->SetOn(true);
        EXPECT_EQ("3", g.EvalLua("GetCurrentSelectedUser()"));
        EXPECT_EQ("Dee", g.EvalLua("GetSelectedPlayerName()"));
        Find<TButton>("button5")->SetOn(true);  // in a group of its own, deeper down
        EXPECT_EQ(3, chooser->GetCurrentSelectedUser());

        g.RunLua("SetLabel2('labels', 'Ann & co'); SetLabel2('nosuchwindow', 'x')");
        EXPECT_EQ(str("Ann & co"), Find<TText>("a")->GetText());
        EXPECT_EQ(str("Ann & co"), Find<TText>("b")->GetText());
    });
}

TEST(ChoosePlayerTest, FadesInAndClosesOnceAfterFadingOut) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TChoosePlayer* chooser = OpenChooser(g);
        ASSERT_NE(nullptr, chooser);
        struct TPress {
            int x, y;
            bool taken;
        } const presses[] = {
            {20, 20, true}, {10, 20, false}, {20, 48, false}, {320, 47, true}, {321, 20, false}};
        for (TPress const& p : presses) {
            EXPECT_EQ(p.taken, chooser->OnMouseDown(TPoint(p.x, p.y))) << p.x << "," << p.y;
            EXPECT_EQ(p.taken, chooser->mCaptured);
            EXPECT_TRUE(chooser->OnMouseUp(TPoint(p.x, p.y)));
            EXPECT_FALSE(chooser->mCaptured);
        }

        g.RunTopModalTasks(200);
        EXPECT_FLOAT_EQ(0.5f, chooser->mAlpha);
        g.RunTopModalTasks(200);
        EXPECT_FLOAT_EQ(1.0f, chooser->mAlpha);
        EXPECT_FALSE(chooser->mOpening);

        CountCloses(g);
        g.RunLua("Close_chooser()");
        g.RunTopModalTasks(200);
        EXPECT_FLOAT_EQ(0.5f, chooser->mAlpha);
        g.RunLua("Close_chooser()");  // again while fading: the same close
        g.RunTopModalTasks(200);
        EXPECT_TRUE(chooser->mClosed);
        EXPECT_EQ("0", g.EvalLua("closes"));
        g.RunTopModalTasks(13);
        EXPECT_EQ("1", g.EvalLua("closes"));
        g.RunTopModalTasks(13);
        EXPECT_EQ("1", g.EvalLua("closes"));
        ASSERT_TRUE(TurnUntilTop(g, TGameDriver::kMainMenuLevel, 5));
        g.Turns(2);  // the dialog's windows go at the start of the next event
        EXPECT_EQ("nil nil nil nil nil",
                  g.EvalLua("tostring(SetPlayerChoices) .. ' ' .. tostring(GetCurrentSelectedUser) .. ' ' .. "
                            "tostring(GetSelectedPlayerName) .. ' ' .. tostring(SetLabel2) .. ' ' .. "
                            "tostring(Close_chooser)"));
    });
}

// The prompt goes at the first key; the windows follow the length the text will have; Enter is
// refused with its sound; letters of any alphabet count.
TEST(CustomTextEditTest, ThePromptGoesAndTheTwoWindowsFollowTheText) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("mainmenu");
        group->mAssets.mAutoLoad = true;
        group->mLoaded = true;
        ASSERT_NE(nullptr, OpenChooser(g));
        auto* edit = Find<TCustomTextEdit>("edit");
        ASSERT_NE(nullptr, edit);
        EXPECT_STREQ("TCustomTextEdit", edit->GetTypeName());
        // The prompt shows, and is no text typed.
        EXPECT_NE(std::string::npos, std::string(edit->GetShownText().c_str()).find("Your name"));
        EXPECT_EQ(str(""), edit->GetText());
        EXPECT_EQ("", g.EvalLua("GetEditText('edit')"));
        EXPECT_FALSE(edit->mCleared);

        EXPECT_TRUE(edit->OnChar('x'));
        EXPECT_EQ(str("x"), edit->GetText());
        EXPECT_TRUE(Shown("on"));
        EXPECT_FALSE(Shown("off"));
        int typed = 0;
        for (int k = 1; k <= 4; ++k) {
            boost::shared_ptr<TSound> sound =
                edit->mTypingSounds->GetSound(str::getFormatted(TCustomTextEdit::kTypingSoundFormat, k));
            ASSERT_NE(nullptr, sound) << k;
            typed += sound->GetInstanceCount();
        }
        EXPECT_EQ(1, typed);

        EXPECT_TRUE(edit->OnChar(8));  // backspace over the one character
        EXPECT_EQ(str(""), edit->GetText());
        EXPECT_FALSE(Shown("on"));
        EXPECT_TRUE(Shown("off"));

        TSoundSystem* sounds = TSoundSystem::GetInstance();
        size_t const playing = sounds->GetPlayingSounds().size();
        EXPECT_FALSE(edit->OnChar(13));
        EXPECT_EQ(str(""), edit->GetText());
        ASSERT_EQ(playing + 1, sounds->GetPlayingSounds().size());
        EXPECT_EQ(str("typingenter"), sounds->GetPlayingSounds().rbegin()->second.mSoundId);

        EXPECT_TRUE(edit->OnUTF8Char("\xC3\xA9"));  // é
        EXPECT_EQ(str("\xC3\xA9"), edit->GetText());
        EXPECT_TRUE(Shown("on"));
        EXPECT_TRUE(edit->OnChar(8));
        EXPECT_FALSE(Shown("on"));
        EXPECT_TRUE(Shown("off"));
        sounds->KillAllPlayingSound();
    });
}

// The prompt goes once, at a click or when the dialog sets a text (which then reads back); a
// later click leaves what was typed.
TEST(CustomTextEditTest, AClickOrATextSetByTheDialogRemovesThePromptOnce) {
    struct TCase {
        char const* what;
        std::function<void(TGameDriver&, TCustomTextEdit&)> remove;
        std::string left;
    } const cases[] = {
        {"a click", [](TGameDriver&, TCustomTextEdit& edit) { EXPECT_TRUE(edit.OnMouseUp(TPoint(5, 5))); },
         ""},
        {"SetEditText", [](TGameDriver& g, TCustomTextEdit&) { g.RunLua("SetEditText('edit', 'Bo')"); },
         "Bo"},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.what);
        TGameDriver game;
        game.RunGame([&c](TGameDriver& g) {
            ASSERT_NE(nullptr, OpenChooser(g));
            auto* edit = Find<TCustomTextEdit>("edit");
            ASSERT_NE(nullptr, edit);
            c.remove(g, *edit);
            EXPECT_EQ(c.left, g.EvalLua("GetEditText('edit')"));
            EXPECT_TRUE(edit->mCleared);
            edit->OnChar('a');
            edit->OnChar('b');
            edit->OnMouseUp(TPoint(5, 5));
            EXPECT_EQ(str((c.left + "ab").c_str()), edit->GetText());
        });
    }
}
