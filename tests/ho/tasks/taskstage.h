// The stage the task tests run on, in the headless engine: a game modal level pushed on the
// running window manager, a window covering it that counts the presses reaching it, and a task
// manager on the level's clock with its functions bound in the script commander's state. The
// level's task list is stepped on the driver's clock, by the stage's tick unless told otherwise.
#pragma once

#include <cstdint>
#include <memory>

#include "commander/supercommander.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "tasks/idtask.h"

// The game's window under the tasks: counts the presses that reach it, secondary ones too.
class TTaskStagePressCounter : public TWindow {
public:
    bool OnMouseDown(TPoint const&) override {
        ++presses;
        return true;
    }
    bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) override {
        ++presses;
        return true;
    }
    int presses = 0;
};

class TTaskStage {
public:
    TTaskStage(TGameDriver& driver, uint32_t tick) : g(driver), mTick(tick) {
        level = new TModalWindow;
        level->SetName("Game Modal");
        level->SetWindowSize(1024, 768);
        below = new TTaskStagePressCounter;
        below->SetWindowSize(1024, 768);
        level->AdoptChild(below, false);
        TWindowManager::GetInstance()->PushModal(level);
        tasks = std::make_unique<TTaskManager>();
        tasks->mClock = level->GetClock();
        tasks->mModal = level;
        SuperCommander::GetInstance();
        tasks->RegisterLuaScripts();
    }
    ~TTaskStage() {
        tasks.reset();
        if (level) TWindowManager::GetInstance()->PopModal(level->GetIdText());
        g.Turns(2);
        SuperCommander::Shutdown();
    }

    // The clock moves on ms (the stage's tick), then one pass of the level's task list.
    void Step() { Step(mTick); }
    void Step(uint32_t ms) { g.RunTopModalTasks(ms); }
    void Steps(int n) { Steps(n, mTick); }
    void Steps(int n, uint32_t ms) {
        for (int i = 0; i < n; ++i) Step(ms);
    }
    // Steps until the predicate holds, at most limit steps; the number of steps taken, or -1.
    template <class Predicate>
    int StepUntil(Predicate done, uint32_t ms, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Step(ms);
            if (done()) return i;
        }
        return -1;
    }
    // One event through the window manager, as a turn takes it.
    void Send(int32_t type, int32_t code, int x, int y) {
        TEvent event{};
        event.type = type;
        event.code = code;
        event.x = x;
        event.y = y;
        TWindowManager::GetInstance()->HandleEvent(&event);
    }
    void Press(int x, int y) { Send(TEvent::kMouseDown, 0, x, y); }
    bool Registered(TIDTask* task) const {
        for (auto const& entry : tasks->GetTasks())
            if (entry.second == task) return true;
        return false;
    }

    TGameDriver& g;
    TModalWindow* level = nullptr;
    TTaskStagePressCounter* below = nullptr;
    std::unique_ptr<TTaskManager> tasks;

private:
    uint32_t mTick;
};

// The body on a fresh stage in a 1024 x 768 game.
inline void RunOnTaskStage(uint32_t tick, void (*body)(TGameDriver&, TTaskStage&)) {
    TGameDriver game;
    game.RunEngine([tick, body](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TTaskStage stage(g, tick);
        body(g, stage);
    });
}
