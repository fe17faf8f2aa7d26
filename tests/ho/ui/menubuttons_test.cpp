// The menu dialogs' two button types made by name from a Lua dialog: the picture one pixel
// lower, and the locus button's reports to Lua and its growing texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/widgets/button.h"
#include "core/widgets/image.h"
#include "core/widgets/text.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/windowtypetable.h"
#include "ho/support/gamedriver.h"
#include "ui/locus_button.h"
#include "ui/mainmenu_button.h"

namespace {

// Two main menu buttons hold a child named image1, one a Bitmap and one a Text, both at y = 6, so
// that one pixel of difference can only come from the child's type. One locus button has locus = 7
// and the other leaves the key out. LaunchLocus appends each call to the global loci, so a test
// can compare the order and the number of reports as one string such as "true,7;false,7;".
char const* const kMenuButtonsDialog = R"(
loci = ""
function LaunchLocus(on, n) loci = loci .. tostring(on) .. "," .. n .. ";" end
local font = { "__DEFAULT", 16, { 1, 1, 1, 1 } }
PushModal("menubuttons")
MakeDialog({
    Window({ name = "body", x = 0, y = 0, w = 600, h = 400,
        MainMenuButton({ name = "mm", x = 10, y = 10, graphics = { "ui/button_normal.png" },
            Bitmap({ name = "image1", x = 4, y = 6, image = "ui/emblem.png" }) }),
        MainMenuButton({ name = "mmtext", x = 10, y = 100, graphics = { "ui/button_normal.png" },
            Text({ name = "image1", x = 4, y = 6, w = 50, h = 20, label = "#A", font = font }) }),
        LocusButton({ name = "locus", x = 200, y = 10, locus = 7, graphics = { "ui/button_normal.png" },
            Bitmap({ name = "image1", x = 0, y = 0, image = "ui/emblem.png" }),
            Text({ name = "label", x = 0, y = 0, w = 80, h = 20, label = "#L", font = font }) }),
        LocusButton({ name = "nolocus", x = 300, y = 10, graphics = { "ui/button_normal.png" } }),
    }),
})
)";

class MenuButtonsTest : public ::testing::Test {
protected:
    // The window types are registered before the script runs, since the script makes its windows
    // by type name. A failed ASSERT returns from the lambda, so check runs only with a real body
    // window.
    void Run(std::function<void(TGameDriver&, TWindow* body)> const& check) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            TWindowTypeTable::Register(TWindowManager::GetInstance());
            g.RunLua(kMenuButtonsDialog);
            TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
            ASSERT_NE(nullptr, top);
            TWindow* body = top->GetChildWindow("body", -1);
            ASSERT_NE(nullptr, body);
            check(g, body);
        });
    }
    TGameDriver game;
};

TEST_F(MenuButtonsTest, TheImageOneSitsOnePixelLowerOnlyWhenItIsAPicture) {
    Run([](TGameDriver&, TWindow* body) {
        auto* mm = TWindow::GetCast<TMainMenu_Button>(body->GetChildWindow("mm", -1));
        ASSERT_NE(nullptr, mm);
        EXPECT_STREQ("TMainMenu_Button", mm->GetTypeName());
        EXPECT_TRUE(mm->IsKindOf(TButton::ClassId()));
        // x stays at the 4 given in the dialog and only y moves, from 6 to 7.
        EXPECT_EQ(4, mm->GetChildWindow("image1", -1)->GetRect().left);
        EXPECT_EQ(7, mm->GetChildWindow("image1", -1)->GetRect().top);

        TWindow* text = body->GetChildWindow("mmtext", -1)->GetChildWindow("image1", -1);
        // This child is called image1 too, but as a Text it keeps its 6: the name alone does not
        // move it.
        EXPECT_EQ(6, text->GetRect().top);

        auto* locus = TWindow::GetCast<TLocus_Button>(body->GetChildWindow("locus", -1));
        ASSERT_NE(nullptr, locus);
        EXPECT_STREQ("TLocus_Button", locus->GetTypeName());
        // The locus button moves its picture as well: 0 becomes 1.
        EXPECT_EQ(1, locus->GetChildWindow("image1", -1)->GetRect().top);
        EXPECT_EQ(7u, locus->mLocus);
        auto* plain = TWindow::GetCast<TLocus_Button>(body->GetChildWindow("nolocus", -1));
        ASSERT_NE(nullptr, plain);
        // Without a locus key the number is 0.
        EXPECT_EQ(0u, plain->mLocus);
    });
}

TEST_F(MenuButtonsTest, TheLocusButtonReportsEveryMoveAndTheLeaveAndScalesItsTexts) {
    Run([](TGameDriver& g, TWindow* body) {
        auto* locus = TWindow::GetCast<TLocus_Button>(body->GetChildWindow("locus", -1));
        ASSERT_NE(nullptr, locus);
        TText* label = TWindow::GetCast<TText>(locus->GetChildWindow("label", -1));
        ASSERT_NE(nullptr, label);
        // The scale is 0 until the first task run sets it.
        EXPECT_FLOAT_EQ(0.0f, locus->mTextScale);
        g.RunTopModalTasks(13);  // not hovered: jumps from 0 to rest at once
        EXPECT_FLOAT_EQ(1.0f, locus->mTextScale);
        EXPECT_FLOAT_EQ(1.0f, label->GetScale());

        // Two moves give two reports, though the mouse was already over the button at the second.
        locus->OnMouseMove(TPoint(5, 5));
        locus->OnMouseMove(TPoint(6, 5));
        EXPECT_EQ("true,7;true,7;", g.EvalLua("loci"));
        // A third of a second reaches the full 1.5.
        for (int i = 0; i < 25; ++i) g.RunTopModalTasks(13);
        // 25 runs of 13 ms are 0.325 s; at 1.5 per second that adds 0.4875 to the resting 1.0.
        EXPECT_NEAR(1.4875f, locus->mTextScale, 1e-3);
        // One more run would reach 1.507, so this one shows the cap at 1.5.
        g.RunTopModalTasks(13);
        EXPECT_FLOAT_EQ(1.5f, locus->mTextScale);
        EXPECT_FLOAT_EQ(1.5f, label->GetScale());

        locus->OnMouseLeave();
        EXPECT_EQ("true,7;true,7;false,7;", g.EvalLua("loci"));
        g.RunTopModalTasks(130);
        // The way back has the same speed: 0.13 s takes off 0.195, leaving 1.305.
        EXPECT_NEAR(1.5f - 0.13f * 1.5f, locus->mTextScale, 1e-4);
        // 40 runs are 0.52 s, enough for a change of 0.78 where 0.305 is left, so the scale must
        // stop at 1.0 and not run below it.
        for (int i = 0; i < 40; ++i) g.RunTopModalTasks(13);
        EXPECT_FLOAT_EQ(1.0f, locus->mTextScale);
        EXPECT_FLOAT_EQ(1.0f, label->GetScale());
    });
}

}  // namespace
