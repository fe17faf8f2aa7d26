// The chapter's life cycle: Init2 alone takes the element's name and leaves the chapter without
// a save, so saving and clearing reach none; Init makes the save with the maker it is given
// (the save system, or none for an empty maker), binds its scripts and restores from it, and
// Save and CleanSave reach it. Its global states and triggers are reached through it, and every
// tick runs the pending triggers.
#include "scene/chapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/telement.h"
#include "ho/support/postsink.h"
#include "ho/support/recordingsaver.h"
#include "save/savesystem.h"
#include "scene/globalstates.h"
#include "scene/trigger.h"

TEST(ChapterTest, Init2AloneHasNoSaveSystemAndSavesNothing) {
    tElement element;
    element.mName = "ch1";
    element.mStartLevel = "hall";
    chapter played(nullptr);
    played.Init2(&element);
    EXPECT_STREQ("ch1", played.GetElementName().c_str());
    // The save is the chapter's only way to its progress: without one both calls do nothing.
    EXPECT_EQ(nullptr, played.GetSaver());
    played.Save();
    played.CleanSave();
    EXPECT_EQ(nullptr, played.GetSaver());
}

TEST(ChapterTest, InitMakesTheSaveSystemThatSaveAndCleanSaveReach) {
    tElement element;
    element.mName = "ch2";
    element.mStartLevel = "garden";
    std::vector<std::string> calls;
    chapter played(nullptr);
    played.Init2(&element);
    played.Init(&element, [&](chapter* owner) -> std::unique_ptr<TChapterSaver> {
        return std::make_unique<TRecordingSaver>(&calls, TSaveSystem::MakeFor(owner));
    });
    EXPECT_STREQ("ch2", played.GetElementName().c_str());
    EXPECT_STREQ("garden", played.GetLocation().c_str());
    auto* recorder = dynamic_cast<TRecordingSaver*>(played.GetSaver());
    ASSERT_NE(nullptr, recorder);
    auto* save = dynamic_cast<TSaveSystem*>(recorder->GetInner());
    ASSERT_NE(nullptr, save);
    EXPECT_EQ(&played, save->GetOwner());
    EXPECT_EQ((std::vector<std::string>{"RegisterScripts", "Load"}), calls);
    played.Save();
    played.CleanSave();
    EXPECT_EQ((std::vector<std::string>{"RegisterScripts", "Load", "SaveAll", "FlushAll"}), calls);
}

TEST(ChapterTest, InitMakesItsSaveOnceItIsNamedAndWithoutAMakerHasNone) {
    tElement element;
    element.mName = "ch3";
    element.mStartLevel = "attic";
    std::vector<std::string> calls;
    {
        chapter played(nullptr);
        played.Init(&element, [&](chapter* owner) -> std::unique_ptr<TChapterSaver> {
            EXPECT_EQ(&played, owner);
            calls.push_back("made for " + std::string(owner->GetElementName().c_str()));
            return std::make_unique<TRecordingSaver>(&calls);
        });
        played.Save();
        played.CleanSave();
    }
    EXPECT_EQ((std::vector<std::string>{"made for ch3", "RegisterScripts", "Load", "SaveAll", "FlushAll"}),
              calls);

    chapter unsaved(nullptr);
    unsaved.Init(&element, TChapterSaverMaker());
    EXPECT_EQ(nullptr, unsaved.GetSaver());
    EXPECT_STREQ("attic", unsaved.GetLocation().c_str());
    unsaved.Save();
    unsaved.CleanSave();
    EXPECT_EQ(nullptr, unsaved.GetSaver());
}

TEST(ChapterTest, ForwardsGlobalStatesAndRunsTriggersFromTheFirstTick) {
    TPostSink sink;
    chapter played(nullptr);
    auto* trigger = new TTrigger("door", "OpenDoor()", false, false, true);
    trigger->AddCondition("player.location", "hall");
    played.AddTrigger(trigger);
    ASSERT_NE(nullptr, played.GetGlobalStates());
    EXPECT_EQ(played.GetGlobalStates(), trigger->GetOwner());

    EXPECT_STREQ("", played.GetGlobalState("player.location", "").c_str());
    EXPECT_STREQ("nowhere", played.GetGlobalState("player.location", "nowhere").c_str());
    played.SetGlobalStateSilent("player.location", "hall");
    played.FlushGlobalState("unknown");  // evaluates: the silent value counts
    EXPECT_TRUE(trigger->IsPending());
    // The first tick leaves the room alone but runs the pending triggers.
    played.Update(0.013f);
    EXPECT_EQ(std::vector<std::string>{"script[] OpenDoor()"}, sink.Collect());

    played.SetGlobalState("clue", "collected");
    played.FlushGlobalState("player.location");
    EXPECT_STREQ("collected", played.GetGlobalState("clue", "").c_str());
    EXPECT_STREQ("-", played.GetGlobalState("player.location", "-").c_str());
    played.FlushGlobalStates();
    EXPECT_TRUE(played.GetGlobalStates()->GetStates().empty());

    auto* other = new TTrigger("other", "Other()", true, false, true);
    other->AddCondition("x", "1");
    played.AddTrigger(other);
    played.SetGlobalState("x", "1");
    played.TurnOffTrigger("other");
    played.Update(0.013f);
    played.DebugWrite_GlobalStates_all();
    EXPECT_TRUE(sink.Collect().empty());
}
