// The game's task manager with real Lua: the script commander's scripts start counted test
// tasks through a Lua function, the tasks run in a game modal window's task list on a test
// clock, and their ends resume the scripts by id. Ids, resumes, flushes, clocks, teardown
// orders, the comics manager's end message and the Lua functions' binding.
#include "gamewindow/taskmanager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/gamewindowmessage.h"
#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "effects/fx_screen.h"
#include "tasks/ataskmanagerinterface.h"
#include "tasks/idtask.h"
#include "testpaths.h"

namespace {

uint32_t gTaskTestNow = 5000;
uint32_t TaskTestClock() {
    return gTaskTestNow;
}

int gLiveCountedTasks = 0;

// Ends on its nth step (Animate returns false on step n); records its steps' task times.
class TCountedTask : public TIDTask {
public:
    explicit TCountedTask(int steps) : mSteps(steps) { ++gLiveCountedTasks; }
    ~TCountedTask() override {
        NotifyPapa();
        --gLiveCountedTasks;
    }
    bool Animate() override {
        times.push_back(GetTaskTime());
        return static_cast<int>(times.size()) < mSteps;
    }
    std::vector<uint32_t> times;

private:
    int mSteps;
};

TTaskManager* gLuaTaskManager = nullptr;

// Lua "Push(steps, resumable)": a counted task pushed under "Counted".
int LuaPushCountedTask(lua_State* L) {
    if (gLuaTaskManager) {
        gLuaTaskManager->PushTask("Counted", new TCountedTask(static_cast<int>(lua_tonumber(L, 1))),
                                  lua_toboolean(L, 2) != 0);
    }
    return 0;
}

class TRecordingComicsManager : public TATaskManagerInterface {
public:
    void RemoveTask(unsigned int id) override { removed.push_back(id); }
    std::vector<unsigned int> removed;
};

class TaskManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char here[PATH_MAX];
        ASSERT_NE(nullptr, getcwd(here, sizeof here));
        mOldDir = here;
        ASSERT_EQ(0, chdir(VELMORA_ASSETS "/.."));
        TFile::ShutDownFileSystem();
        TFile::ScanFolderForResources("assets", str());
        TPlatform::SetTimerSource(&TaskTestClock);
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
        mWindows = std::make_unique<TWindowManager>();
        mCommander = SuperCommander::GetInstance();
        lua_register(L(), "Push", LuaPushCountedTask);
        mModal = std::make_unique<TModalWindow>();
        mModal->GetClock()->Start();
        mTasks = NewManager();
        gLuaTaskManager = mTasks.get();
        gLiveCountedTasks = 0;
    }

    void TearDown() override {
        gLuaTaskManager = nullptr;
        mTasks.reset();
        mModal.reset();
        SuperCommander::Shutdown();
        mWindows.reset();
        SetDbgSink(nullptr);
        TPlatform::SetTimerSource(nullptr);
        TFile::ShutDownFileSystem();
        ASSERT_EQ(0, chdir(mOldDir.c_str()));
        EXPECT_EQ(0, gLiveCountedTasks);
    }

    std::unique_ptr<TTaskManager> NewManager() {
        auto tasks = std::make_unique<TTaskManager>();
        tasks->mClock = mModal->GetClock();
        tasks->mModal = mModal.get();
        tasks->RegisterLuaScripts();
        return tasks;
    }

    lua_State* L() const { return mCommander->GetScript()->GetState(); }

    // The clock moves on ms, then one pass of the modal window's task list.
    void Pass(uint32_t ms = 13) {
        gTaskTestNow += ms;
        mModal->DoModalProcess(TTask::kIdlePass);
    }

    void Run(char const* script) { mCommander->RunScript("", script); }

    std::string Global(char const* name) {
        lua_getglobal(L(), "tostring");
        lua_getglobal(L(), name);
        lua_call(L(), 1, 1);
        std::string value = lua_tostring(L(), -1);
        lua_pop(L(), 1);
        return value;
    }

    bool Logged(std::string const& part) const {
        for (auto const& line : mLog)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<unsigned int> RegisteredIds() const {
        std::vector<unsigned int> ids;
        for (auto const& entry : mTasks->GetTasks()) ids.push_back(entry.first);
        return ids;
    }

    std::string mOldDir;
    std::vector<std::string> mLog;
    std::unique_ptr<TWindowManager> mWindows;
    SuperCommander* mCommander = nullptr;
    std::unique_ptr<TModalWindow> mModal;
    std::unique_ptr<TTaskManager> mTasks;
};

}  // namespace

TEST_F(TaskManagerTest, IdsStartAtOneAndAreNeverReused) {
    auto* first = new TCountedTask(1);
    ASSERT_TRUE(mTasks->PushTask("A", first, false));
    EXPECT_EQ(1u, first->mTaskId);
    EXPECT_EQ(str("A"), first->mTypeName);
    EXPECT_EQ(str("TaskManager"), first->mOwnerName);
    EXPECT_EQ(mTasks.get(), first->mGameManager);
    EXPECT_EQ(mModal->GetClock(), first->GetClock());
    EXPECT_TRUE(mModal->GetTaskList()->Contains(first));
    mTasks->PushTask("B", new TCountedTask(5), false);
    Pass();  // the first ends
    EXPECT_EQ((std::vector<unsigned int>{2}), RegisteredIds());
    mTasks->PushTask("A", new TCountedTask(5), false);
    EXPECT_EQ((std::vector<unsigned int>{2, 3}), RegisteredIds());
    EXPECT_EQ(4u, mTasks->GetNextTaskId());
    EXPECT_EQ(1u, mTasks->FindTasks("A").size());
    EXPECT_EQ(3u, mTasks->FindTasks("A")[0]->mTaskId);
    // Pushed outside any script: no script to resume.
    EXPECT_EQ(0u, mTasks->FindTasks("A")[0]->mScriptId);
    mTasks->RemoveTask(99);  // unknown: nothing
    EXPECT_EQ(2u, mTasks->GetTasks().size());
}

TEST_F(TaskManagerTest, ResumableTaskResumesItsScriptOnThePassWhereItEnds) {
    Run("Push(3, true); coroutine.yield(); done = true");
    ASSERT_EQ(1u, mCommander->GetQueueSize());
    Pass();  // first step
    Pass();
    EXPECT_EQ("nil", Global("done"));
    Pass();  // Animate returns false: the list deletes it and the script goes on
    EXPECT_EQ("true", Global("done"));
    EXPECT_TRUE(mTasks->GetTasks().empty());
    EXPECT_EQ(0u, mCommander->GetQueueSize());
}

TEST_F(TaskManagerTest, TaskEndingOnItsFirstStepLivesOnePass) {
    Run("Push(1, true); coroutine.yield(); done = true");
    Pass();
    EXPECT_EQ("true", Global("done"));
    EXPECT_EQ(0, gLiveCountedTasks);
}

TEST_F(TaskManagerTest, NonResumableTaskResumesNothing) {
    Run("Push(1, false); coroutine.yield(); done = true");
    Pass();
    Pass();
    EXPECT_EQ("nil", Global("done"));
    EXPECT_EQ(1u, mCommander->GetQueueSize());
}

TEST_F(TaskManagerTest, TwoResumableTasksResumeTheScriptTwice) {
    Run("Push(1, true); Push(3, true); coroutine.yield(); first = true; coroutine.yield(); second = true");
    Pass();
    EXPECT_EQ("true", Global("first"));
    EXPECT_EQ("nil", Global("second"));
    Pass();
    Pass();
    EXPECT_EQ("true", Global("second"));
}

TEST_F(TaskManagerTest, ScriptThatEndsWithoutYieldingHandsNoIdOn) {
    // The first script's task outlives it; the next script yields on a task of its own.
    Run("Push(2, true)");
    Run("Push(10, false); coroutine.yield(); wrong = true");
    EXPECT_NE(mTasks->GetTasks().at(1)->mScriptId, mTasks->GetTasks().at(2)->mScriptId);
    Pass();
    Pass();  // the first script's task ends
    EXPECT_EQ(1u, mTasks->GetTasks().size());
    EXPECT_EQ("nil", Global("wrong"));
    EXPECT_EQ(1u, mCommander->GetQueueSize());
}

TEST_F(TaskManagerTest, FlushResumesScriptsInIdOrder) {
    Run("Push(100, true); coroutine.yield(); order = (order or '') .. 'a'");
    Run("Push(100, true); coroutine.yield(); order = (order or '') .. 'b'");
    Run("Push(100, true); coroutine.yield(); order = (order or '') .. 'c'");
    Pass();
    mTasks.reset();
    EXPECT_EQ("abc", Global("order"));
    EXPECT_EQ(0, gLiveCountedTasks);
    EXPECT_EQ(0u, mModal->GetTaskList()->Size());
}

TEST_F(TaskManagerTest, FlushUnderTheStopFlagResumesNothing) {
    Run("Push(100, true); coroutine.yield(); done = true");
    mCommander->SetStop(true);
    mTasks->FlushTasks();
    EXPECT_EQ("nil", Global("done"));
    EXPECT_TRUE(mTasks->GetTasks().empty());
    mCommander->SetStop(false);
}

TEST_F(TaskManagerTest, PushDuringAFlushIsRefused) {
    Run("Push(100, true); coroutine.yield(); Push(1, true); coroutine.yield(); again = true");
    mTasks->FlushTasks();
    EXPECT_TRUE(Logged("TaskManager: task Counted refused"));
    EXPECT_EQ(0, gLiveCountedTasks);
    EXPECT_TRUE(mTasks->GetTasks().empty());
    EXPECT_EQ(0u, mModal->GetTaskList()->Size());
    EXPECT_EQ("nil", Global("again"));
    // Refused tasks used no id.
    EXPECT_EQ(2u, mTasks->GetNextTaskId());
}

TEST_F(TaskManagerTest, FlushLeavesATaskTheListNoLongerHoldsAndCutsItsLink) {
    auto* task = new TCountedTask(5);
    mTasks->PushTask("Counted", task, true);
    ASSERT_TRUE(mModal->OrphanTask(task));
    mTasks.reset();
    EXPECT_EQ(nullptr, task->mGameManager);
    delete task;  // its end touches no deleted manager
}

TEST_F(TaskManagerTest, AfterFlushClocksTasksRunOnThePlatformTimer) {
    auto* task = new TCountedTask(100);
    mTasks->PushTask("Counted", task, false);
    Pass(10);
    Pass(10);
    mModal->GetClock()->Pause();
    Pass(10);
    ASSERT_EQ(3u, task->times.size());
    EXPECT_EQ(task->times[1], task->times[2]);  // no time passes on the paused clock
    mTasks->FlushClocks();
    EXPECT_EQ(nullptr, task->GetClock());
    Pass(10);
    Pass(10);
    ASSERT_EQ(5u, task->times.size());
    // The task's time goes on from where it stood, now with the platform timer: no jump to
    // the timer's own count.
    EXPECT_EQ(task->times[2] + 10, task->times[3]);
    EXPECT_EQ(task->times[3] + 10, task->times[4]);
}

TEST_F(TaskManagerTest, ModalDestroyedBeforeTheManagerIsClean) {
    Run("Push(100, true); coroutine.yield(); done = true");
    mTasks->PushTask("Counted", new TCountedTask(100), false);
    Pass();
    mModal.reset();  // its list deletes the tasks; their ends reach the living manager
    EXPECT_TRUE(mTasks->GetTasks().empty());
    EXPECT_EQ("true", Global("done"));
    mTasks.reset();
}

TEST_F(TaskManagerTest, ManagerDestroyedBeforeTheModalIsClean) {
    Run("Push(100, true); coroutine.yield(); done = true");
    mTasks->PushTask("Counted", new TCountedTask(100), false);
    Pass();
    mTasks.reset();
    EXPECT_EQ("true", Global("done"));
    EXPECT_EQ(0u, mModal->GetTaskList()->Size());
    mModal.reset();
}

TEST_F(TaskManagerTest, AnEndedChaptersTasksNeverResumeTheNextChaptersScripts) {
    // The chapter's script waits on a task; quitting sets the stop flag and ends the
    // chapter's scripts; the next chapter starts at once (ids begin at 1 again) before the
    // old game window, with its manager, is destroyed at the start of the next event.
    Run("Push(100, true); coroutine.yield(); old = true");
    mCommander->SetStop(true);
    mCommander->FlushQueue();
    mCommander->SetStop(false);  // the new game window clears it
    auto newModal = std::make_unique<TModalWindow>();
    newModal->GetClock()->Start();
    auto newTasks = std::make_unique<TTaskManager>();
    newTasks->mClock = newModal->GetClock();
    newTasks->mModal = newModal.get();
    newTasks->RegisterLuaScripts();
    gLuaTaskManager = newTasks.get();
    Run("Push(100, true); coroutine.yield(); new = true");
    ASSERT_TRUE(mCommander->IsQueued(1));
    mTasks.reset();  // the old window goes
    mModal.reset();
    EXPECT_EQ("nil", Global("new"));
    EXPECT_EQ("nil", Global("old"));
    EXPECT_TRUE(mCommander->IsQueued(1));
    gLuaTaskManager = nullptr;
    newTasks.reset();
    EXPECT_EQ("true", Global("new"));
    newModal.reset();
}

TEST_F(TaskManagerTest, EndTaskEndsOneTaskAtOnceAndResumesItsScript) {
    Run("Push(100, true); coroutine.yield(); done = true");
    TIDTask* task = mTasks->GetTasks().at(1);
    Pass();
    mTasks->EndTask(task);
    EXPECT_EQ("true", Global("done"));
    EXPECT_TRUE(mTasks->GetTasks().empty());
    EXPECT_EQ(0u, mModal->GetTaskList()->Size());
}

TEST_F(TaskManagerTest, ComicsTaskReportsItsEndByMessage) {
    TRecordingComicsManager comics;
    auto* task = new TCountedTask(1);
    task->mComicsManager = &comics;
    task->mOwnerName = "TATaskManager";
    task->mTaskId = 7;
    task->mScriptId = 3;
    task->mResumable = true;
    delete task;
    EXPECT_EQ((std::vector<unsigned int>{7}), comics.removed);
    auto const& queue = mWindows->GetQueuedMessages();
    ASSERT_EQ(1u, queue.size());
    auto* message = queue.front()->GetCast<GameWindowMessage>();
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(str("Notify"), message->type);
    EXPECT_EQ(str("TATaskManager"), message->target);
    EXPECT_EQ(str("TaskIsDone"), message->command);
    EXPECT_EQ(str("7"), message->param1);
    EXPECT_EQ(str("3"), message->param2);
    EXPECT_EQ(str("yes"), message->param3);
}

TEST_F(TaskManagerTest, LuaFunctionsReadTheirArgumentsByTheCommonRules) {
    TFX_Screen layer;
    mTasks->mGuiLayer = &layer;
    // A missing number is 0; the number 0 is true.
    Run("GuiFade(nil, 0)");
    ASSERT_EQ(1u, mTasks->FindTasks("GuiFade").size());
    EXPECT_TRUE(mTasks->FindTasks("GuiFade")[0]->mResumable);
    Run("GuiFade('0.5')");  // a numeric text reads as its number; a missing boolean is false
    ASSERT_EQ(2u, mTasks->FindTasks("GuiFade").size());
    EXPECT_FALSE(mTasks->FindTasks("GuiFade")[1]->mResumable);
    lua_getglobal(L(), "GuiFade");
    EXPECT_EQ(0, lua_pcall(L(), 0, LUA_MULTRET, 0));
    EXPECT_EQ(0, lua_gettop(L()));  // returns nothing to Lua
    mTasks->FlushTasks();
}

TEST_F(TaskManagerTest, GuiFadeFadesTheHudLayerAtOneAlphaPerSecond) {
    TFX_Screen layer;
    mTasks->mGuiLayer = &layer;
    layer.GetFader()->mDrawSpec.mAlpha = 1.0f;  // a chapter starts covered
    mTasks->GuiFade(0.0f, false);
    Pass();  // first step: nothing changes
    EXPECT_FLOAT_EQ(1.0f, layer.GetFader()->mDrawSpec.mAlpha);
    Pass(500);
    EXPECT_NEAR(0.5f, layer.GetFader()->mDrawSpec.mAlpha, 1e-5);
    Pass(500);
    EXPECT_TRUE(mTasks->GetTasks().empty());
    // Without a HUD layer there is nothing to fade.
    mTasks->mGuiLayer = nullptr;
    mTasks->GuiFade(0.0f, false);
    EXPECT_TRUE(mTasks->GetTasks().empty());
}

TEST_F(TaskManagerTest, DeletedManagersFunctionsAreUnboundButANewerBindingStays) {
    auto second = NewManager();  // a later chapter binds the same names again
    mTasks.reset();
    lua_getglobal(L(), "GuiFade");
    EXPECT_TRUE(lua_isfunction(L(), -1));
    lua_pop(L(), 1);
    second.reset();
    lua_getglobal(L(), "GuiFade");
    EXPECT_TRUE(lua_isnil(L(), -1));
    lua_pop(L(), 1);
    // A script calling it now gets a Lua error, not a dead manager.
    Run("GuiFade(0, false)");
}

TEST_F(TaskManagerTest, PushWithoutAnyModalWindowIsRefused) {
    TTaskManager tasks;
    EXPECT_FALSE(tasks.PushTask("Counted", new TCountedTask(1), false));
    EXPECT_TRUE(Logged("no modal window"));
    EXPECT_EQ(0, gLiveCountedTasks);
}
