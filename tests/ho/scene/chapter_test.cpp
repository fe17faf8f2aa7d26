// The chapter's life cycle: Init2 alone takes the element's name and leaves the chapter
// without a save system, so saving and clearing do nothing; Init makes the save system,
// restores from it, and Save and CleanSave reach it.
#include "scene/chapter.h"

#include <gtest/gtest.h>

#include "game/telement.h"
#include "save/savesystem.h"

TEST(ChapterTest, Init2AloneHasNoSaveSystemAndSavesNothing) {
    tElement element;
    element.mName = "ch1";
    element.mStartLevel = "hall";
    TSaveSystem::TCallCount const before = TSaveSystem::GetAllCalls();
    chapter played(nullptr);
    played.Init2(&element);
    EXPECT_STREQ("ch1", played.GetElementName().c_str());
    EXPECT_EQ(nullptr, played.GetSaveSystem());
    played.Save();
    played.CleanSave();
    EXPECT_EQ(before.saveAll, TSaveSystem::GetAllCalls().saveAll);
    EXPECT_EQ(before.flushAll, TSaveSystem::GetAllCalls().flushAll);
}

TEST(ChapterTest, InitMakesTheSaveSystemThatSaveAndCleanSaveReach) {
    tElement element;
    element.mName = "ch2";
    element.mStartLevel = "garden";
    chapter played(nullptr);
    played.Init2(&element);
    played.Init(&element);
    EXPECT_STREQ("ch2", played.GetElementName().c_str());
    EXPECT_STREQ("garden", played.GetLocation().c_str());
    TSaveSystem* save = played.GetSaveSystem();
    ASSERT_NE(nullptr, save);
    EXPECT_EQ(&played, save->GetOwner());
    EXPECT_EQ(1, save->GetCalls().registerScripts);
    EXPECT_EQ(1, save->GetCalls().load);
    played.Save();
    played.CleanSave();
    EXPECT_EQ(1, save->GetCalls().saveAll);
    EXPECT_EQ(1, save->GetCalls().flushAll);
}
