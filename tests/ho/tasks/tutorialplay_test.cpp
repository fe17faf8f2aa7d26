// The sample chapter's first visit to the hall, headless: the hall's entry trigger shows the
// welcome message on the sliding board, waits for it to go, then shows the tutorial pop-up
// whose arrow points at the clue card; a click on its OK button closes it and the script keeps
// in a global state that the candle's tip is next (it comes with the card).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "tasks/messagetask.h"
#include "tasks/okbutton2.h"
#include "tasks/popuptutorial.h"

namespace {

bool TutorialPlayNear(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        int const d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

template <class T>
T* TutorialPlayFind(TTaskManager* tasks, char const* type) {
    std::vector<TIDTask*> const found = tasks ? tasks->FindTasks(type) : std::vector<TIDTask*>();
    return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}

}  // namespace

TEST(TutorialPlayTest, HallShowsItsMessageThenItsTutorialAndOkEndsIt) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        g.TurnUntilTop("ch1");
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        TTaskManager* tasks = window->GetTaskManager();

        // The welcome board slides down and stays.
        TMessageTask* board = nullptr;
        for (int i = 0; i < 200 && !(board && board->GetState() == TMessageTask::kShowing); ++i) {
            g.Turn();
            board = TutorialPlayFind<TMessageTask>(tasks, "Overlay_Message");
        }
        ASSERT_NE(nullptr, board);
        ASSERT_EQ(TMessageTask::kShowing, board->GetState());
        EXPECT_EQ(str("The house is quiet. Somewhere in this hall lies the first clue."), board->GetText());
        EXPECT_FALSE(TutorialPlayFind<TPopUpTutorial>(tasks, "PopUpTutorial"));
        g.DrawFrame();
        uint32_t const underBoard = g.Pixel(900, 40);

        // It leaves on its own; the tutorial comes after it.
        TPopUpTutorial* tip = nullptr;
        for (int i = 0; i < 500 && !(tip && tip->GetState() == TPopUpTutorial::kShowing); ++i) {
            g.Turn();
            tip = TutorialPlayFind<TPopUpTutorial>(tasks, "PopUpTutorial");
        }
        ASSERT_NE(nullptr, tip);
        ASSERT_EQ(TPopUpTutorial::kShowing, tip->GetState());
        EXPECT_TRUE(tasks->FindTasks("Overlay_Message").empty());
        EXPECT_EQ(1, tip->GetDirection());
        g.DrawFrame();
        EXPECT_NE(underBoard, g.Pixel(900, 40)) << "the message board is gone";
        int const boardX = static_cast<int>(tip->GetBoardPosition().x);
        int const boardY = static_cast<int>(tip->GetBoardPosition().y);
        EXPECT_TRUE(TutorialPlayNear(0x3E3046u, g.Pixel(boardX + 20, boardY + 120), 2))
            << std::hex << g.Pixel(boardX + 20, boardY + 120);

        // OK closes it; the script goes on once it has faded.
        TOkButton2 const* ok = tip->GetOkButton();
        g.Click(ok->mX + 58, ok->mY + 15);
        for (int i = 0; i < 100 && !tasks->FindTasks("PopUpTutorial").empty(); ++i) g.Turn();
        EXPECT_TRUE(tasks->FindTasks("PopUpTutorial").empty());
        g.Turns(2);
        EXPECT_EQ("card", g.EvalCommander("GetGlobalState('tutorial.hall', '')"));  // the candle's tip waits
        g.DrawFrame();
        EXPECT_FALSE(TutorialPlayNear(0x3E3046u, g.Pixel(boardX + 20, boardY + 120), 2));
    });
}
