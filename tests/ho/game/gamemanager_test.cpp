// The game manager as holder of the game map: reading (a missing file logs one line and keeps
// what was read), flushing, the notice of a finished loading screen, and the manager as the
// elements' game host while it exists.
#include "game/gamemanager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/gameelementinterface.h"
#include "base/gamehostinterface.h"
#include "core/base/debug.h"
#include "core/image/imagefixtures.h"
#include "ho/support/startcountingelement.h"

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDbgSink([this](char const* line) { log.push_back(line); });
    }
    void TearDown() override {
        SetDbgSink(nullptr);
        TGameManager::Shutdown();
    }
    std::vector<std::string> log;
};

TEST_F(GameManagerTest, TheGameMapIsReadFlushedAndReadAgain) {
    imagefixtures::TScratchFolder folder;
    std::ofstream(folder.Path("gamemap.xml"))
        << R"(<gamemap><chapters><chapter name="a"><levels start="r"><level name="r"/></levels></chapter>
        <chapter name="b"><levels start="r"><level name="r"/></levels></chapter></chapters></gamemap>
        <levelmap><element name="b"/><element name="a"/></levelmap>)";
    std::string const file = folder.Name("gamemap.xml");
    EXPECT_EQ(nullptr, TGameManager::PeekInstance());
    TGameManager* manager = TGameManager::GetInstance();
    EXPECT_EQ(manager, TGameManager::PeekInstance());
    manager->LoadXml(file.c_str());
    ASSERT_EQ(2u, manager->mElements.size());
    ASSERT_EQ(2u, manager->mQueue.size());
    EXPECT_EQ(str("b"), manager->mQueue.front()->mName);
    EXPECT_TRUE(log.empty());

    // A missing file: one line naming it, the lists as they were.
    manager->LoadXml(folder.Name("elsewhere.xml").c_str());
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("elsewhere.xml\" is missing; the game has nothing to play"))
        << log[0];
    EXPECT_EQ(2u, manager->mElements.size());

    manager->mCurrentElement = manager->mQueue.front();
    manager->FlushAll();
    EXPECT_TRUE(manager->mElements.empty());
    EXPECT_TRUE(manager->mQueue.empty());
    EXPECT_EQ(nullptr, manager->mCurrentElement);
    manager->LoadXml(file.c_str());
    EXPECT_EQ(2u, manager->mQueue.size());
}

TEST_F(GameManagerTest, WhileItExistsTheManagerIsTheGameHost) {
    EXPECT_EQ(nullptr, TGameHostInterface::Find());
    TGameManager* manager = TGameManager::GetInstance();
    EXPECT_EQ(manager, TGameHostInterface::Find());
    EXPECT_FALSE(manager->IsQuitting());
    manager->mQuitting = true;
    EXPECT_TRUE(TGameHostInterface::Find()->IsQuitting());
    TGameManager::Shutdown();
    EXPECT_EQ(nullptr, TGameHostInterface::Find());
    // Made again, it is the host again.
    manager = TGameManager::GetInstance();
    EXPECT_EQ(manager, TGameHostInterface::Find());
}

TEST_F(GameManagerTest, AFinishedLoadStartsTheWaitingElementOnce) {
    TGameManager* manager = TGameManager::GetInstance();
    TStartCountingElement element;
    manager->mCurrentElementWindow = &element;
    // Nothing was waiting for a loading screen.
    manager->NotifyLoadFinished();
    EXPECT_EQ(0, element.starts);
    manager->mLoading = true;
    manager->NotifyLoadFinished();
    manager->NotifyLoadFinished();
    EXPECT_EQ(1, element.starts);
    EXPECT_FALSE(manager->mLoading);
    // Without an element window the notice only ends the wait.
    manager->mCurrentElementWindow = nullptr;
    manager->mLoading = true;
    manager->NotifyLoadFinished();
    EXPECT_FALSE(manager->mLoading);
}

}  // namespace
