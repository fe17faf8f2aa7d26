// The texture-refresh list as its owners use it: each owner adopts one task on itself when it
// is made and takes it back when it goes. Nothing on this platform loses textures, so the
// test runs the platform's list by hand, as a display that lost them would.
#include <gtest/gtest.h>

#include "base/texturerefreshlistenerinterface.h"
#include "base/texturerefreshtask.h"
#include "core/platform/platform.h"
#include "ho/support/gamedriver.h"

namespace {

class TCountingOwner : public TTextureRefreshListenerInterface {
public:
    TCountingOwner() : mTask(new TTextureRefreshTask(this)) {
        TPlatform::GetInstance()->AdoptTextureRefreshListener(mTask);
    }
    ~TCountingOwner() override {
        orphaned = TPlatform::GetInstance()->OrphanTextureRefreshListener(mTask);
        delete mTask;
    }
    void RefreshTextures() override { ++refreshes; }

    TTextureRefreshTask* mTask;
    int refreshes = 0;
    bool orphaned = false;
};

TEST(TextureRefreshTest, EveryLiveOwnerRebuildsOnEachRunAndLeavesTheListWhenItGoes) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        TTaskList* list = g.Platform()->GetRefreshListeners();
        size_t const before = list->Size();
        auto* first = new TCountingOwner;
        TCountingOwner second;
        EXPECT_EQ(first, first->mTask->mListener);
        EXPECT_EQ(before + 2, list->Size());

        list->DoAll(TTask::kIdlePass);
        list->DoAll(TTask::kIdlePass);
        EXPECT_EQ(2, first->refreshes);
        EXPECT_EQ(2, second.refreshes);
        // The tasks stay until their owners take them back.
        EXPECT_TRUE(list->Contains(first->mTask));

        TTextureRefreshTask* gone = first->mTask;
        delete first;
        EXPECT_FALSE(list->Contains(gone));
        EXPECT_EQ(before + 1, list->Size());
        list->DoAll(TTask::kIdlePass);
        EXPECT_EQ(3, second.refreshes);
    });
}

TEST(TextureRefreshTest, ATaskWithoutListenerDoesNothingAndStays) {
    TTextureRefreshTask task(nullptr);
    EXPECT_TRUE(task.DoTask());
    EXPECT_EQ(TTask::kNotDue, task.TimeUntilDue());
}

}  // namespace
