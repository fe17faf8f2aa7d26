// The comics dialog strip on the driver's clock, stepped by hand: the line-by-line reveal,
// the clicks, the continue cue it asks the player for, and texts with no or missing lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gamewindowmessage.h"
#include "comics/animationengine.h"
#include "comics/comics_dialog.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"
#include "tasks/ataskmanagerinterface.h"

namespace {

// The continue-cue commands queued for the player since the last call.
std::vector<std::string> TakeCues() {
    std::vector<std::string> cues;
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!windows) return cues;
    for (TMessage* message : windows->GetQueuedMessages())
        if (auto* game = TMessage::GetCast<GameWindowMessage>(message))
            if (game->target == "TATaskManager")
                cues.push_back(game->command == "TaskIsDone"
                                   ? "TaskIsDone " + std::string(game->param3.c_str())
                                   : std::string(game->command.c_str()));
    windows->DispatchMessages();
    return cues;
}

using Cues = std::vector<std::string>;

// Steps the dialog every 100 ms until it stops revealing; the ms that took.
uint32_t RevealTime(TComics_dialog& dialog) {
    uint32_t elapsed = 0;
    while (dialog.GetState() == TComics_dialog::kRevealing && elapsed < 60000) {
        TGameDriver::Advance(100);
        elapsed += 100;
        dialog.Animate();
    }
    return elapsed;
}

template <typename TBody>
void WithEngine(TBody body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TakeCues();
        body();
    });
}

char const* const kThreeLines = "The road ends here.\nThe cart stops.\nSomeone waits at the gate.";

TEST(ComicsDialogTest, ThreeLinesRevealThenTheCue) {
    WithEngine([] {
        auto strip = TSprite::Create(0);
        TAnimationEngine player;
        {
            TComics_dialog dialog(strip, kThreeLines);
            dialog.SetPapa(&player);
            dialog.SetPrimaryValues(10, 1024, 125);
            EXPECT_EQ(1u, player.GetListeners().size());
            EXPECT_EQ(Cues{"ClickNotSeen"}, TakeCues());

            EXPECT_TRUE(dialog.Animate());
            ASSERT_EQ(3u, dialog.GetLineCount());
            ASSERT_EQ(3u, dialog.GetLineFaders().size());
            EXPECT_EQ(1u, strip->mChildren.size());  // the text, no portrait
            EXPECT_EQ(135.0f, dialog.GetTextSprite()->mDrawSpec.mMatrix[2].x);
            EXPECT_EQ(58.0f, dialog.GetLineFaders()[2]->mDrawSpec.mMatrix[2].y);

            // Half-way through the first line its fader is half-way across.
            TGameDriver::Advance(1650);
            dialog.Animate();
            EXPECT_NEAR(889.0f / 2, dialog.GetLineFaders()[0]->mDrawSpec.mMatrix[2].x, 1.0f);

            // About 9.9 s in all: each line ends on the first 100 ms step at or after its 3.3 s,
            // and the next starts from nothing.
            uint32_t const rest = RevealTime(dialog);
            EXPECT_GE(rest, 9900u - 1650u);
            EXPECT_LE(rest, 9900u - 1650u + 3 * 100u);
            EXPECT_EQ(TComics_dialog::kWaiting, dialog.GetState());
            EXPECT_EQ(Cues{"ClickSeen"}, TakeCues());
            for (auto const& fader : dialog.GetLineFaders()) EXPECT_EQ(889.0f, fader->mDrawSpec.mMatrix[2].x);
        }
        EXPECT_TRUE(player.GetListeners().empty());
        EXPECT_EQ(Cues{"ClickNotSeen"}, TakeCues());
    });
}

TEST(ComicsDialogTest, ClicksShowAllThenClose) {
    WithEngine([] {
        auto strip = TSprite::Create(0);
        TComics_dialog dialog(strip, kThreeLines);
        dialog.SetPrimaryValues(10, 1024, 125);
        TakeCues();

        // Before the first step a click is ignored.
        EXPECT_FALSE(dialog.OnMouseDown(TPoint(5, 5)));
        EXPECT_EQ(TComics_dialog::kNew, dialog.GetState());
        dialog.Animate();

        TGameDriver::Advance(4000);  // into the second line
        dialog.Animate();
        EXPECT_EQ(1u, dialog.GetCurrentLine());
        EXPECT_FALSE(dialog.OnMouseDown(TPoint(5, 5)));
        EXPECT_EQ(TComics_dialog::kWaiting, dialog.GetState());
        EXPECT_EQ(Cues{"ClickSeen"}, TakeCues());
        for (auto const& fader : dialog.GetLineFaders()) EXPECT_FALSE(fader->mVisible);
        EXPECT_TRUE(dialog.Animate());

        EXPECT_FALSE(dialog.OnMouseDown(TPoint(5, 5)));
        EXPECT_EQ(TComics_dialog::kClicked, dialog.GetState());
        EXPECT_FALSE(dialog.OnMouseDown(TPoint(5, 5)));  // a third click changes nothing
        EXPECT_EQ(TComics_dialog::kClicked, dialog.GetState());
        EXPECT_FALSE(strip->mChildren.empty());
        EXPECT_FALSE(dialog.Animate());  // the strip goes on the next step
        EXPECT_TRUE(strip->mChildren.empty());
        EXPECT_TRUE(TakeCues().empty());
    });
}

TEST(ComicsDialogTest, EmptyAndMissingTexts) {
    WithEngine([] {
        auto strip = TSprite::Create(0);
        {
            // No lines: straight to waiting for the click, no fader read.
            TComics_dialog empty(strip, "");
            empty.SetPrimaryValues(10, 1024, 125);
            EXPECT_TRUE(empty.Animate());
            EXPECT_EQ(0u, empty.GetLineCount());
            EXPECT_EQ(TComics_dialog::kWaiting, empty.GetState());
            EXPECT_EQ((Cues{"ClickNotSeen", "ClickSeen"}), TakeCues());
            TGameDriver::Advance(100);
            EXPECT_TRUE(empty.Animate());
            empty.OnMouseDown(TPoint(0, 0));
            EXPECT_FALSE(empty.Animate());
        }
        TakeCues();

        // A label the string table lacks shows its placeholder on one line.
        str const missing = TPlatform::GetInstance()->GetStringTable()->GetString("comics_no_such_line");
        EXPECT_STREQ("#####", missing.c_str());
        TComics_dialog placeholder(strip, missing);
        placeholder.SetPrimaryValues(10, 1024, 125);
        placeholder.Animate();
        EXPECT_EQ(1u, placeholder.GetLineCount());
        EXPECT_NEAR(3300, RevealTime(placeholder), 150);
    });
}

class ForgettingComicsManager : public TATaskManagerInterface {
public:
    void RemoveTask(unsigned int id) override { removed.push_back(id); }
    std::vector<unsigned int> removed;
};

TEST(ComicsDialogTest, AWaitingScriptResumesOnlyAfterTheClosingClick) {
    WithEngine([] {
        ForgettingComicsManager manager;
        auto strip = TSprite::Create(0);
        auto* dialog = new TComics_dialog(strip, "One line only.");
        dialog->mComicsManager = &manager;
        dialog->mOwnerName = "TATaskManager";
        dialog->mTaskId = 7;
        dialog->mResumable = true;
        dialog->SetPrimaryValues(10, 1024, 125);
        TakeCues();

        dialog->Animate();
        RevealTime(*dialog);
        EXPECT_EQ(Cues{"ClickSeen"}, TakeCues());
        for (int i = 0; i < 5; ++i) {
            TGameDriver::Advance(500);
            EXPECT_TRUE(dialog->Animate());
        }
        EXPECT_TRUE(manager.removed.empty());
        dialog->OnMouseDown(TPoint(0, 0));
        EXPECT_FALSE(dialog->Animate());
        delete dialog;  // as the task list does with a task that ended
        EXPECT_EQ((Cues{"ClickNotSeen", "TaskIsDone yes"}), TakeCues());
        EXPECT_EQ(std::vector<unsigned int>{7u}, manager.removed);
    });
}

}  // namespace
