// The HUD's menu button on the headless engine with the sample chapter's pictures: it rises
// while the pointer rests on its opaque pixels and sinks when the pointer leaves, and a click
// on it asks the game window for the pause dialog; the pictures' transparent margins take
// nothing. On the HUD it does so also in message panel mode, and not while the HUD is off.
#include "hud/guimainmenubutton.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/gamewindowmessage.h"
#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/anim/animatedsprite.h"
#include "core/platform/platform.h"
#include "core/texture/texture.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "hud/guimmbutton.h"

namespace {

// The engine with a display and the chapter group's pictures loaded.
void RunWithMenuButtonPictures(TGameDriver& game, std::function<void()> const& body) {
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
        ASSERT_NE(nullptr, group);
        for (auto const& [name, file] : group->mResources)
            if (file.find(".png") != str::npos)
                group->mAssets.AddAsset(file, boost::shared_ptr<TAsset>(), false);
        group->mLoaded = true;
        body();
        TResourceManager::Shutdown();
    });
}

int QueuedPauseRequests() {
    int count = 0;
    for (TMessage* message : TWindowManager::GetInstance()->GetQueuedMessages()) {
        auto* posted = message->GetCast<GameWindowMessage>();
        if (posted && posted->type == "Action" && posted->target == "Gui" && posted->command == "Pause")
            ++count;
    }
    return count;
}

}  // namespace

TEST(GuiMainMenuButtonTest, RisesWhileHoveredSinksWhenLeftAndAsksForThePauseDialog) {
    TGameDriver game;
    RunWithMenuButtonPictures(game, [] {
        TGuiMainMenuButton menu(TVec2(0.0f, 730.0f));
        TGUIMMButton* button = menu.GetButton();
        ASSERT_TRUE(button->mSprites[TMyButton::kNormalPicture]->mTexture);
        EXPECT_EQ(96u, button->mSprites[TMyButton::kHoverPicture]->mTexture->GetWidth());
        EXPECT_EQ(730, button->mY);

        // The picture's transparent corner is inside its rectangle but not on the button.
        EXPECT_FALSE(menu.OnMouseMove(TPoint(1, 731)));
        EXPECT_FALSE(menu.OnMouseDown(TPoint(1, 731)));
        menu.Update(0.013f);
        EXPECT_EQ(730, button->mY);

        TPoint const onButton(48, 750);
        EXPECT_TRUE(menu.OnMouseMove(onButton));
        for (int i = 0; i < 4; ++i) menu.Update(0.013f);
        EXPECT_GE(button->mY, 724);
        EXPECT_LE(button->mY, 725);
        for (int i = 0; i < 4; ++i) menu.Update(0.013f);
        EXPECT_EQ(720, button->mY);
        EXPECT_TRUE(menu.OnMouseMove(onButton));
        for (int i = 0; i < 10; ++i) menu.Update(0.013f);
        EXPECT_EQ(720, button->mY);

        EXPECT_EQ(0, QueuedPauseRequests());
        EXPECT_TRUE(menu.OnMouseDown(onButton));
        EXPECT_TRUE(menu.OnMouseUp(onButton));
        EXPECT_EQ(1, QueuedPauseRequests());

        EXPECT_FALSE(menu.OnMouseMove(TPoint(500, 300)));
        for (int i = 0; i < 4; ++i) menu.Update(0.013f);
        EXPECT_GT(button->mY, 720);
        EXPECT_LT(button->mY, 730);
        for (int i = 0; i < 4; ++i) menu.Update(0.013f);
        EXPECT_EQ(730, button->mY);
    });
}

TEST(GuiMainMenuButtonTest, OnTheHudItWorksInMessagePanelModeButNotWhileTheHudIsOff) {
    TGameDriver game;
    RunWithMenuButtonPictures(game, [] {
        struct Case {
            char const* mode;
            bool messagePanel;
            bool active;
            bool works;
        };
        for (Case const c : {Case{"active", false, true, true}, Case{"message panel", true, false, true},
                             Case{"off", false, false, false}}) {
            SCOPED_TRACE(c.mode);
            TWindowManager::GetInstance()->DispatchMessages();
            TGui gui;
            auto owned = std::make_unique<TGuiMainMenuButton>(TVec2(0.0f, 730.0f));
            TGUIMMButton* button = owned->GetButton();
            gui.SetPart(TGui::kMenuButtonPart, std::move(owned));
            if (c.messagePanel) gui.SetWide_FX(true);
            if (!c.active) gui.SetActive(false);
            ASSERT_EQ(c.active, gui.IsActive());

            TPoint const onButton(48, 750);
            gui.OnMouseMove(onButton);
            gui.OnTaskAnimate();
            for (int i = 0; i < 10; ++i) {
                TGameDriver::Advance(13);
                gui.OnTaskAnimate();
            }
            EXPECT_EQ(c.works ? 720 : 730, button->mY);
            gui.OnMouseDown(onButton);
            gui.OnMouseUp(onButton);
            EXPECT_EQ(c.works ? 1 : 0, QueuedPauseRequests());
        }
        TWindowManager::GetInstance()->DispatchMessages();
    });
}
