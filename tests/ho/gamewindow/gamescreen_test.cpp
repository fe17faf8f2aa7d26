// The game screen on the headless engine: it advances its chapter by the time on its modal's
// clock, step by step; presses the chapter does not take count as misses of the cursor
// overlay (the ninth in a row starts one 4-second punishment); an inactive screen takes no
// mouse events at all.
#include "gamewindow/gamescreen.h"

#include <gtest/gtest.h>

#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "ho/support/gamedriver.h"
#include "scene/chapter.h"

namespace {

class GameScreenTest : public ::testing::Test {
protected:
    void Run(std::function<void(TGameDriver&, gamescreen*)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            OverlayCursor::Create(TPoint(1, 1));
            auto* level = new TModalWindow;
            level->SetName("Game Modal");
            auto* screen = new gamescreen;
            level->AdoptChild(screen, false);
            TWindowManager::GetInstance()->PushModal(level);
            screen->CInit();
            body(g, screen);
            TWindowManager::GetInstance()->PopModal(level->GetIdText());
            g.Turns(2);
            OverlayCursor::ShutDown();
        });
    }
    TGameDriver game;
};

}  // namespace

TEST_F(GameScreenTest, AdvancesItsChapterByTheTimeOnItsClock) {
    Run([](TGameDriver& g, gamescreen* screen) {
        EXPECT_STREQ("Game_Screen", screen->GetName().c_str());
        EXPECT_EQ(1024, screen->GetWindowWidth());
        EXPECT_EQ(768, screen->GetWindowHeight());
        EXPECT_TRUE(screen->IsActive());

        g.RunTopModalTasks(gamescreen::kStepMs);  // nothing to run yet
        chapter played(nullptr);
        screen->SetChapter(&played);
        for (int i = 0; i < 10; ++i) g.RunTopModalTasks(gamescreen::kStepMs);
        EXPECT_NEAR(0.130, played.GetPlayedTime(), 1e-4);
        g.DrawWithoutTurn();  // draws the chapter without trouble

        screen->SetChapter(nullptr);
        g.RunTopModalTasks(gamescreen::kStepMs);
        EXPECT_NEAR(0.130, played.GetPlayedTime(), 1e-4);
    });
}

TEST_F(GameScreenTest, NinthUntakenPressStartsOnePunishment) {
    Run([](TGameDriver&, gamescreen* screen) {
        chapter played(nullptr);
        screen->SetChapter(&played);
        OverlayCursor* cursor = OverlayCursor::GetInstance();
        for (int i = 0; i < 8; ++i) EXPECT_FALSE(screen->OnMouseDown(TPoint(500, 400)));
        EXPECT_EQ(8, cursor->mMissCount);
        EXPECT_FALSE(cursor->mInverted);
        EXPECT_FALSE(screen->OnMouseDown(TPoint(500, 400)));
        EXPECT_TRUE(cursor->mInverted);
        EXPECT_FLOAT_EQ(4.0f, cursor->GetPunishTime());
        EXPECT_EQ(0, cursor->mMissCount);
        // Presses during the punishment feed nothing.
        for (int i = 0; i < 9; ++i) screen->OnMouseDown(TPoint(500, 400));
        EXPECT_EQ(0, cursor->mMissCount);
    });
}

TEST_F(GameScreenTest, InactiveScreenTakesNoMouseEvents) {
    Run([](TGameDriver&, gamescreen* screen) {
        OverlayCursor* cursor = OverlayCursor::GetInstance();
        // Without a chapter a press is still a miss; moves and releases go nowhere.
        EXPECT_FALSE(screen->OnMouseDown(TPoint(10, 10)));
        EXPECT_EQ(1, cursor->mMissCount);
        EXPECT_FALSE(screen->OnMouseMove(TPoint(10, 10)));
        EXPECT_FALSE(screen->OnMouseUp(TPoint(10, 10)));

        screen->SetActive(false);
        for (int i = 0; i < 20; ++i) EXPECT_FALSE(screen->OnMouseDown(TPoint(10, 10)));
        EXPECT_EQ(1, cursor->mMissCount);
        EXPECT_FALSE(cursor->mInverted);
    });
}
