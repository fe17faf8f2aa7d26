/*
 * Drives a TTaskList with scripted tasks and checks running order, removal during a pass and who
 * deletes what. A task appends its one-letter name to a shared Journal when it runs and counts its
 * own deletion there, so a test reads the outcome as a string plus counters. The step given to a
 * task lets it change the list from inside DoAll. A step that returns false ends its task and the
 * list deletes it, while a task handed back by OrphanTask belongs to the test, which has to delete
 * it.
 */
#include "core/task/tasklist.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// What the tasks of one test did: the order of their steps and how often each was deleted.
struct Journal {
    std::string runs;
    std::map<char, int> deletions;
};

class ScriptedTask : public TTask {
public:
    using Step = std::function<bool(ScriptedTask*)>;
    ScriptedTask(Journal* journal, char name, Step step = nullptr)
        : mJournal(journal), mName(name), mStep(std::move(step)) {}
    ~ScriptedTask() override { ++mJournal->deletions[mName]; }

    bool Ready(ETaskContext context) override { return mReadyIn < 0 || context == mReadyIn; }
    bool DoTask() override {
        // The name is logged before the step runs, so a step that looks at the journal already
        // finds its own letter there.
        mJournal->runs += mName;
        return mStep ? mStep(this) : true;
    }

    int mReadyIn = -1;  // -1: every pass

private:
    Journal* mJournal;
    char mName;
    Step mStep;
};

class TaskListTest : public ::testing::Test {
protected:
    // The list owns the task from here on. The returned pointer is good only until the list
    // deletes the task.
    ScriptedTask* Add(char name, ScriptedTask::Step step = nullptr) {
        auto* task = new ScriptedTask(&mJournal, name, std::move(step));
        mList.AdoptTask(task);
        return task;
    }
    // operator[] creates a zero entry for a name not seen yet, so a task that was not deleted
    // reads as 0.
    int Deleted(char name) { return mJournal.deletions[name]; }

    // Declared before mList and so destroyed after it: tasks still in the list write to the
    // journal from their destructors.
    Journal mJournal;
    TTaskList mList;
};

TEST_F(TaskListTest, RunsInOrderAndHonoursReady) {
    Add('a');
    ScriptedTask* b = Add('b');
    b->mReadyIn = TTask::kDrawPass;
    Add('c');
    mList.DoAll(TTask::kIdlePass);
    mList.DoAll(TTask::kDrawPass);
    // The idle pass gives "ac" because b waits for the draw pass, which then gives "abc".
    EXPECT_EQ("acabc", mJournal.runs);
    EXPECT_FALSE(mList.IsRunning());
}

TEST_F(TaskListTest, TaskThatEndsIsDeletedInThePassAndNotVisitedAgain) {
    Add('a');
    Add('b', [](ScriptedTask*) { return false; });
    Add('c');
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ(1, Deleted('b'));
    EXPECT_EQ(2u, mList.Size());
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ("abcac", mJournal.runs);
}

TEST_F(TaskListTest, OrphaningALaterTaskSkipsItAndHandsItBack) {
    ScriptedTask* later = nullptr;
    // later is captured by reference because it is assigned only after this task is made; the step
    // reads it when the pass runs.
    Add('a', [&](ScriptedTask*) {
        EXPECT_TRUE(mList.OrphanTask(later));
        EXPECT_TRUE(mList.Contains(later));  // removal waits for the end of the pass
        return true;
    });
    later = Add('b');
    Add('c');
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ("ac", mJournal.runs);
    EXPECT_EQ(0, Deleted('b'));
    EXPECT_FALSE(mList.Contains(later));
    EXPECT_EQ(2u, mList.Size());
    delete later;  // the caller owns it again
    EXPECT_EQ(1, Deleted('b'));
}

TEST_F(TaskListTest, OrphaningItselfOrAnEarlierTaskRemovesAtTheEnd) {
    ScriptedTask* first = Add('a');
    ScriptedTask* second = Add('b', [&](ScriptedTask* self) {
        EXPECT_TRUE(mList.OrphanTask(first));
        EXPECT_TRUE(mList.OrphanTask(self));
        // With a true result the orphaned task is handed back instead of deleted, and c still gets
        // its turn.
        return true;
    });
    Add('c');
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ("abc", mJournal.runs);
    EXPECT_EQ(1u, mList.Size());
    EXPECT_EQ(0, Deleted('a'));
    EXPECT_EQ(0, Deleted('b'));
    delete first;
    delete second;
}

TEST_F(TaskListTest, DestroyAllFromInsideAPass) {
    Add('a');
    Add('b', [&](ScriptedTask*) {
        // b asks for its own destruction while its step is still running; a has already run, c and
        // d have not.
        mList.DestroyAll();
        return true;
    });
    Add('c');
    Add('d');
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ("ab", mJournal.runs);  // no further task runs in that pass
    EXPECT_EQ(0u, mList.Size());
    for (char name : std::string("abcd")) EXPECT_EQ(1, Deleted(name)) << name;
}

TEST_F(TaskListTest, DestroyAllByATaskThatAlsoEndsItselfDeletesOnce) {
    Add('a', [&](ScriptedTask*) {
        mList.DestroyAll();
        // Two reasons to delete a meet here, DestroyAll and the false result, and they must count
        // as one.
        return false;
    });
    Add('b');
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ("a", mJournal.runs);
    EXPECT_EQ(1, Deleted('a'));
    EXPECT_EQ(1, Deleted('b'));
    EXPECT_EQ(0u, mList.Size());
}

TEST_F(TaskListTest, DestroyAllTwiceInOnePassDeletesOnce) {
    Add('a', [&](ScriptedTask*) {
        mList.DestroyAll();
        mList.DestroyAll();
        return true;
    });
    Add('b');
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ(1, Deleted('a'));
    EXPECT_EQ(1, Deleted('b'));
}

TEST_F(TaskListTest, TaskTakenBackAfterDestroyAllSurvives) {
    ScriptedTask* kept = nullptr;
    Add('a', [&](ScriptedTask*) {
        mList.DestroyAll();
        // OrphanTask still finds a task that DestroyAll has just condemned, and taking it back
        // cancels the deletion.
        EXPECT_TRUE(mList.OrphanTask(kept));
        return true;
    });
    kept = Add('b');
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ(1, Deleted('a'));
    EXPECT_EQ(0, Deleted('b'));
    EXPECT_EQ(0u, mList.Size());
    delete kept;
}

TEST_F(TaskListTest, TaskAdoptedDuringAPassRunsUnlessAddedByTheLastTask) {
    bool added = false;
    Add('a', [&](ScriptedTask*) {
        if (!added) Add('x');
        added = true;
        return true;
    });
    Add('b');
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ("abx", mJournal.runs);

    Journal lastJournal;
    TTaskList list;
    list.AdoptTask(new ScriptedTask(&lastJournal, 'a'));
    list.AdoptTask(new ScriptedTask(&lastJournal, 'z', [&](ScriptedTask*) {
        // The size is 2 only in the first pass, so y is added once; the second pass starts with
        // three tasks.
        if (list.Size() == 2) list.AdoptTask(new ScriptedTask(&lastJournal, 'y'));
        return true;
    }));
    list.DoAll(TTask::kIdlePass);
    EXPECT_EQ("az", lastJournal.runs);  // appended while the last task ran: waits for the next pass
    list.DoAll(TTask::kIdlePass);
    EXPECT_EQ("azazy", lastJournal.runs);
}

TEST_F(TaskListTest, EndedTaskAddressReusedInThePassIsNotSkipped) {
    // A task that asked for its own removal and then ended leaves no request behind that
    // could match a new task made at the same address.
    Add('a', [&](ScriptedTask* self) {
        mList.OrphanTask(self);
        // Ending wins over the orphan request: the list deletes a, so the test must not.
        return false;
    });
    Add('b', [&](ScriptedTask*) {
        // The journal holds "ab" here, length 2, so n is added and still runs in this pass, after
        // c.
        if (mJournal.runs.size() < 3) Add('n');
        return true;
    });
    Add('c');
    mList.DoAll(TTask::kIdlePass);
    EXPECT_EQ("abcn", mJournal.runs);
    EXPECT_EQ(1, Deleted('a'));
    EXPECT_EQ(3u, mList.Size());
}

TEST_F(TaskListTest, OutsideAPassRemovalIsImmediate) {
    Journal other;
    // May live on the stack because it is only asked about and not adopted; a list would delete
    // it.
    ScriptedTask stranger(&other, 's');
    Add('a');
    ScriptedTask* b = Add('b');
    EXPECT_FALSE(mList.OrphanTask(&stranger));  // not in the list: nothing changes
    EXPECT_EQ(2u, mList.Size());
    EXPECT_TRUE(mList.OrphanTask(b));
    EXPECT_FALSE(mList.Contains(b));
    // b has left the list but is not deleted yet, so the pointer is still valid for a second
    // request.
    EXPECT_FALSE(mList.OrphanTask(b));
    delete b;
    mList.DestroyAll();
    EXPECT_EQ(0u, mList.Size());
    EXPECT_EQ(1, Deleted('a'));
}

TEST(TaskList, DestructorDeletesWhatItOwns) {
    Journal journal;
    {
        // The inner scope ends the list before the counters are read, while the journal is still
        // alive.
        TTaskList list;
        list.AdoptTask(new ScriptedTask(&journal, 'a'));
        list.AdoptTask(new ScriptedTask(&journal, 'b'));
    }
    EXPECT_EQ(1, journal.deletions['a']);
    EXPECT_EQ(1, journal.deletions['b']);
}

}  // namespace
