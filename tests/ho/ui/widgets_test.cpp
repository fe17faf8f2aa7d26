// The front end's small window types made by name from a Lua dialog, and the visitors that set
// texts, alphas and scales over a dialog's windows, on the headless engine.
#include <gtest/gtest.h>

#include <string>

#include "core/math/color32.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/button.h"
#include "core/widgets/image.h"
#include "core/widgets/text.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/windowtypetable.h"
#include "ho/support/gamedriver.h"
#include "ui/scalingtext.h"
#include "ui/setalphaspider.h"
#include "ui/textbutton.h"
#include "ui/textlabelspider.h"
#include "ui/textscaler.h"
#include "ui/welcomebutton.h"
#include "ui/windowfader.h"

namespace {

// A dialog of a text, a picture, a button holding a text and a picture, and a plain window
// holding a text and a scaling text; then a text button without keys.
char const* const kDialog = R"(
local font = { "__DEFAULT", 16, { 1, 1, 1, 1 } }
PushModal("widgets")
MakeDialog({
    Window({ name = "body", x = 0, y = 0, w = 600, h = 400,
        Text({ name = "title", x = 10, y = 10, w = 200, h = 30, label = "#Title", font = font }),
        Bitmap({ name = "panel", x = 0, y = 50, image = "ui/emblem.png" }),
        Button({ name = "ok", x = 300, y = 300, graphics = { "ui/button_normal.png" },
            Text({ name = "label", x = 0, y = 0, w = 100, h = 30, label = "#OK", font = font }),
            Bitmap({ name = "icon", x = 0, y = 0, image = "ui/emblem.png" }) }),
        Window({ name = "box", x = 400, y = 0, w = 150, h = 150,
            Text({ name = "inner", x = 0, y = 0, w = 100, h = 30, label = "#Inner", font = font }),
            TScalingText({ name = "scaling", x = 0, y = 40, w = 100, h = 30, label = "#Scaling", font = font }) }),
        WelcomeButton({ name = "welcome", x = 10, y = 350, graphics = { "ui/button_normal.png" } }),
        TextButton({}),
    }),
})
)";

// Gives each test the dialog above, freshly made in an engine of its own, because gtest builds a
// new fixture object per test. The tests look windows up by name from body, send a visitor over
// its children or run the modal window's tasks, and then read the windows back.
class WidgetsTest : public ::testing::Test {
protected:
    // Registration comes before the script, which makes its windows by type name. A failed ASSERT
    // leaves the lambda early, so check never sees a null body.
    void Run(std::function<void(TGameDriver&, TWindow* body)> const& check) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            TWindowTypeTable::Register(TWindowManager::GetInstance());
            g.RunLua(kDialog);
            TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
            ASSERT_NE(nullptr, top);
            TWindow* body = top->GetChildWindow("body", -1);
            ASSERT_NE(nullptr, body);
            check(g, body);
        });
    }
    template <class T>
    static T* Find(TWindow* body, char const* name) {
        // The lookup also finds windows further down, such as "inner" within "box", so body serves
        // as the start for every name. A window of another type gives null.
        return TWindow::GetCast<T>(body->GetChildWindow(name, -1));
    }
    static float Alpha(TWindow* body, char const* name) {
        TWindow* window = body->GetChildWindow(name, -1);
        if (TText* text = TWindow::GetCast<TText>(window)) return text->GetAlpha();
        if (TImage* image = TWindow::GetCast<TImage>(window)) return image->GetAlpha();
        // ADD_FAILURE does not leave the function, so a value must follow; -1 matches none of the
        // alphas the tests expect.
        ADD_FAILURE() << name << " is neither text nor picture";
        return -1;
    }
    TGameDriver game;
};

TEST_F(WidgetsTest, TheThreeTypesAreMadeByNameWithTheirIdentities) {
    Run([](TGameDriver&, TWindow* body) {
        TScalingText* scaling = Find<TScalingText>(body, "scaling");
        ASSERT_NE(nullptr, scaling);
        EXPECT_STREQ("TScalingText", scaling->GetTypeName());
        EXPECT_TRUE(scaling->IsKindOf(TText::ClassId()));
        // The label in the dialog is "#Scaling"; the leading # is not part of the text shown.
        EXPECT_EQ(str("Scaling"), scaling->GetText());
        TWelcomeButton* welcome = Find<TWelcomeButton>(body, "welcome");
        ASSERT_NE(nullptr, welcome);
        EXPECT_STREQ("TWelcomeButton", welcome->GetTypeName());
        EXPECT_TRUE(welcome->IsKindOf(TButton::ClassId()));
        EXPECT_FALSE(welcome->IsKindOf(TText::ClassId()));
        // "ok" is a plain Button, so the cast to the derived type must fail although the two share
        // a base.
        EXPECT_EQ(nullptr, Find<TWelcomeButton>(body, "ok"));

        // Without keys: "no text", size 12, black, at (0, 0) with no size, named "ttextbutton".
        TTextButton* button = Find<TTextButton>(body, "ttextbutton");
        ASSERT_NE(nullptr, button);
        EXPECT_STREQ("TTextButton", button->GetTypeName());
        EXPECT_EQ(TRect(0, 0, 0, 0), button->GetRect());
        // An ASSERT, because the next line reads through the sprite.
        ASSERT_TRUE(button->mTextSprite);
        boost::shared_ptr<TTexture> texture = button->mTextSprite->mTexture;
        ASSERT_TRUE(texture);
        // A size-12 line of "no text": wider than tall, about one line high.
        EXPECT_GT(texture->GetWidth(), texture->GetHeight());
        EXPECT_GE(texture->GetHeight(), 8u);
        EXPECT_LE(texture->GetHeight(), 18u);
        TColor32* pixels = nullptr;
        unsigned int pitch = 0;
        ASSERT_TRUE(texture->Lock(&pixels, &pitch));
        int inked = 0;
        for (unsigned y = 0; y < texture->GetHeight(); ++y)
            for (unsigned x = 0; x < texture->GetWidth(); ++x) {
                TColor32 const p = pixels[y * pitch + x];
                // Skips the background and the soft edges of the letters, so only nearly opaque
                // pixels are judged for colour.
                if (p.Alpha() < 200) continue;
                ++inked;
                // Black with some leeway: the three channels may add up to 120, an average of 40
                // each.
                EXPECT_LE(p.Red() + p.Green() + p.Blue(), 3 * 40) << x << "," << y;
            }
        texture->Unlock();
        // Without this count an empty texture would pass, as the colour check would never run.
        EXPECT_GT(inked, 10);
    });
}

TEST_F(WidgetsTest, TheFaderReachesEveryTextAndPictureTheAlphaSpiderOnlyThoseInButtons) {
    Run([](TGameDriver&, TWindow* body) {
        char const* const all[] = {"title", "panel", "label", "icon", "inner", "scaling"};
        SetAlphaSpider alphas;
        alphas.mAlpha = 0.25f;
        // The visitor reaches body's direct children and the contents of the button "ok", but does
        // not go into the plain window "box", whose two texts keep 1.0.
        body->ForEachChild(&alphas, false);
        for (char const* name : {"title", "panel", "label", "icon"})
            EXPECT_FLOAT_EQ(0.25f, Alpha(body, name)) << name;
        for (char const* name : {"inner", "scaling"}) EXPECT_FLOAT_EQ(1.0f, Alpha(body, name)) << name;

        // Runs over the same windows after the first visitor, so 0.5 has to replace both the 0.25
        // and the untouched 1.0.
        TWindowFader fader;
        fader.mAlpha = 0.5f;
        body->ForEachChild(&fader, false);
        for (char const* name : all) EXPECT_FLOAT_EQ(0.5f, Alpha(body, name)) << name;
    });
}

TEST_F(WidgetsTest, LabelAndScaleVisitorsChangeOnlyTheDirectTextChildren) {
    Run([](TGameDriver&, TWindow* body) {
        TTextLabelSpider labels;
        // Set from C++, the label is taken as plain text and needs no leading #.
        labels.mLabel = "Changed";
        body->ForEachChild(&labels, false);
        EXPECT_EQ(str("Changed"), Find<TText>(body, "title")->GetText());
        // Texts inside other windows, and windows of other kinds, stay as they were.
        EXPECT_EQ(str("Inner"), Find<TText>(body, "inner")->GetText());
        EXPECT_EQ(str("OK"), Find<TText>(body, "label")->GetText());
        // The button's own label matches the text child inside it, so this would also show a
        // change made through the button.
        EXPECT_EQ(str("OK"), Find<TButton>(body, "ok")->GetLabel());
        EXPECT_TRUE(Find<TImage>(body, "panel")->GetTexture());

        // Starting from "box" makes "inner" and "scaling" the direct children, while "title",
        // which lies beside the box, is out of reach and keeps 1.0.
        TWindow* box = body->GetChildWindow("box", -1);
        TTextScaler scaler;
        scaler.mScale = 1.5f;
        box->ForEachChild(&scaler, false);
        EXPECT_FLOAT_EQ(1.5f, Find<TText>(body, "inner")->GetScale());
        // A TScalingText is a kind of TText, so the visitor scales it too.
        EXPECT_FLOAT_EQ(1.5f, Find<TText>(body, "scaling")->GetScale());
        EXPECT_FLOAT_EQ(1.0f, Find<TText>(body, "title")->GetScale());
    });
}

TEST_F(WidgetsTest, TheTextButtonHoverScaleFollowsTheMouseAtOneAndAHalfPerSecond) {
    Run([](TGameDriver& g, TWindow* body) {
        TTextButton* button = Find<TTextButton>(body, "ttextbutton");
        ASSERT_NE(nullptr, button);
        EXPECT_FLOAT_EQ(0.0f, button->mHoverScale);
        // The first run without a hover jumps from 0 to the resting 1.0 instead of growing at the
        // usual speed, so the timed steps below start from a known value.
        g.RunTopModalTasks(13);
        EXPECT_FLOAT_EQ(1.0f, button->mHoverScale);
        EXPECT_TRUE(button->OnMouseMove(TPoint(1, 1)));
        g.RunTopModalTasks(13);
        g.RunTopModalTasks(13);
        // Two runs of 13 ms are 0.026 s, which at 1.5 per second adds 0.039.
        EXPECT_NEAR(1.0f + 0.026f * 1.5f, button->mHoverScale, 1e-4);
        // 0.52 s would add 0.78 where only 0.461 is left, so the scale must stop at 1.5.
        for (int i = 0; i < 40; ++i) g.RunTopModalTasks(13);
        EXPECT_FLOAT_EQ(1.5f, button->mHoverScale);
        EXPECT_TRUE(button->OnMouseLeave());
        g.RunTopModalTasks(130);
        // 0.13 s takes off 0.195, leaving 1.305.
        EXPECT_NEAR(1.5f - 0.13f * 1.5f, button->mHoverScale, 1e-4);
        // The remaining 0.305 needs about 0.2 s, or 16 of these 40 runs; the rest show that the
        // scale stays at 1.0.
        for (int i = 0; i < 40; ++i) g.RunTopModalTasks(13);
        EXPECT_FLOAT_EQ(1.0f, button->mHoverScale);
    });
}

TEST(WidgetSampleTest, TheSampleDialogShowsTheGamesThreeWidgetTypes) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TWindowTypeTable::Register(TWindowManager::GetInstance());
        // As in the dialog above, the modal window is pushed first and filled afterwards, here by
        // a script file.
        g.RunLua("PushModal('scripts/widgetdemo.lua') ReadFile('scripts/widgetdemo.lua')");
        TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
        ASSERT_NE(nullptr, top);
        TTextButton* lantern = TWindow::GetCast<TTextButton>(top->GetChildWindow("lantern", -1));
        ASSERT_NE(nullptr, lantern);
        // TRect takes edges, not a size: this button is 112 wide and 28 high.
        EXPECT_EQ(TRect(16, 212, 128, 240), lantern->GetRect());
        EXPECT_NE(nullptr, TWindow::GetCast<TScalingText>(top->GetChildWindow("note", -1)));
        EXPECT_NE(nullptr, TWindow::GetCast<TWelcomeButton>(top->GetChildWindow("rules", -1)));
        // "rror" matches both "Error" and "error", so a message in either spelling fails the test
        // and the log is printed with it.
        EXPECT_EQ(std::string::npos, g.Log().find("rror")) << g.Log();
    });
}

}  // namespace
