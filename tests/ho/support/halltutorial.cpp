/*
 * Turns the game until the hall's tutorial pop-up is in its showing state, clicks its OK button
 * and reports whether the pop-up's task has left the task manager.
 */
#include "ho/support/halltutorial.h"

#include <vector>

#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "tasks/okbutton2.h"
#include "tasks/popuptutorial.h"

namespace {

TPopUpTutorial* HallTutorialShowing(TTaskManager* tasks) {
    std::vector<TIDTask*> const found = tasks->FindTasks("PopUpTutorial");
    auto* tip = found.empty() ? nullptr : dynamic_cast<TPopUpTutorial*>(found.front());
    return tip && tip->GetState() == TPopUpTutorial::kShowing ? tip : nullptr;
}

}  // namespace

bool DismissHallTutorial(TGameDriver& g, gamewindow* window) {
    TTaskManager* tasks = window ? window->GetTaskManager() : nullptr;
    if (!tasks) return false;
    TPopUpTutorial* tip = nullptr;
    // The lookup comes before each turn, so a pop-up already showing costs none.
    for (int i = 0; i < 700 && !(tip = HallTutorialShowing(tasks)); ++i) g.Turn();
    if (!tip) return false;
    TOkButton2 const* ok = tip->GetOkButton();
    // With the button at (100, 200) the click lands at (158, 215).
    g.Click(ok->mX + 58, ok->mY + 15);
    for (int i = 0; i < 100 && !tasks->FindTasks("PopUpTutorial").empty(); ++i) g.Turn();
    g.Turns(2);
    return tasks->FindTasks("PopUpTutorial").empty();
}
