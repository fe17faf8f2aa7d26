// The object registry: empty until a chapter's game window fills it, empty again after.
#include "base/wiseguy.h"

#include <gtest/gtest.h>

namespace {

// The seven pointers are compared one by one, so a pointer added to the registry needs its own
// line here or a leftover in it goes unnoticed.
void ExpectEmpty(TWiseGuy const& registry) {
    EXPECT_EQ(nullptr, registry.mChapter);
    EXPECT_EQ(nullptr, registry.mGameScreen);
    EXPECT_EQ(nullptr, registry.mGui);
    EXPECT_EQ(nullptr, registry.mTaskManager);
    EXPECT_EQ(nullptr, registry.mSceneEffects);
    EXPECT_EQ(nullptr, registry.mGuiEffects);
    EXPECT_EQ(nullptr, registry.mBlockSystem);
}

// Distinct addresses standing for the chapter's objects; never dereferenced.
template <class T>
T* Fake(int n) {
    // Each T gets its own array, so the same T and n give the same address on later calls. n must
    // stay within 0 to 7.
    static char slots[8];
    return reinterpret_cast<T*>(&slots[n]);
}

}  // namespace

TEST(WiseGuyTest, EmptyBeforeAddKnowledgeAndAfterFlushKnowledge) {
    TWiseGuy* registry = TWiseGuy::GetInstance();
    ASSERT_NE(nullptr, registry);
    EXPECT_EQ(registry, TWiseGuy::GetInstance());
    ExpectEmpty(*registry);

    registry->AddKnowledge(Fake<chapter>(0), Fake<gamescreen>(1), Fake<TGui>(2), Fake<TTaskManager>(3),
                           Fake<TFX_Screen>(4), Fake<TFX_Screen>(5), Fake<TBlockSystem>(6));
    EXPECT_EQ(Fake<chapter>(0), registry->mChapter);
    EXPECT_EQ(Fake<gamescreen>(1), registry->mGameScreen);
    EXPECT_EQ(Fake<TGui>(2), registry->mGui);
    EXPECT_EQ(Fake<TTaskManager>(3), registry->mTaskManager);
    // Both effects pointers have the same type, so the compiler accepts them swapped; slots 4 and
    // 5 differ to show such a mix-up.
    EXPECT_EQ(Fake<TFX_Screen>(4), registry->mSceneEffects);
    EXPECT_EQ(Fake<TFX_Screen>(5), registry->mGuiEffects);
    EXPECT_EQ(Fake<TBlockSystem>(6), registry->mBlockSystem);

    registry->FlushKnowledge();
    ExpectEmpty(*registry);

    // Made again after a shutdown, empty.
    registry->AddKnowledge(Fake<chapter>(0), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // After this the test asks for the instance again and no longer uses the earlier pointer.
    TWiseGuy::Shutdown();
    ExpectEmpty(*TWiseGuy::GetInstance());
    TWiseGuy::Shutdown();
}
