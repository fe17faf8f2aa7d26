// The sample content through the game's own start-up: "gamemap.xml" and "resources.xml" are
// read, and a loading screen put up for the chapter's group fills its bar frame by frame
// (read back from the presented frames) until the group is loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/sound/sound.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "frontend/loadingscreen.h"
#include "game/gamemanager.h"
#include "ho/support/gamedriver.h"

namespace {

// The bar on the presented frame: the lit pixels of its row from its left end.
int LitBarWidth(TGameDriver& g) {
    int lit = 0;
    for (int x = 325; x < 325 + 374; x += 2) {
        if ((g.Pixel(x, 548) >> 16) > 150) lit += 2;
    }
    return lit;
}

}  // namespace

TEST(SampleLoadTest, TheGameReadsTheSampleMapsAndLoadsTheChapterBehindTheBar) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(3);
        // The game map: the chapter, its group and rooms; the two sample cut-scenes; the opening
        // and closing movies.
        TGameManager* manager = TGameManager::GetInstance();
        ASSERT_EQ(5u, manager->mElements.size());
        tElement const& chapter = *manager->mElements.front();
        EXPECT_EQ(str("ch1"), chapter.mName);
        EXPECT_EQ(str("chapter"), chapter.mType);
        EXPECT_EQ(str("hall"), chapter.mStartLevel);
        // The chapter's own group first, then one group per puzzle; all go when it ends.
        ASSERT_LE(1u, chapter.mResources.size());
        EXPECT_EQ(str("ch1"), chapter.mResources.front().mName);
        for (auto const& group : chapter.mResources) EXPECT_TRUE(group.mUnload) << group.mName.c_str();
        ASSERT_EQ(6u, chapter.mLevels.size());
        EXPECT_EQ(str("rooms/hall.xml"), chapter.mLevels.front().mFile);
        EXPECT_TRUE(chapter.mLevels.front().mOpen);
        EXPECT_EQ(str("study"), std::next(chapter.mLevels.begin())->mName);
        EXPECT_FALSE(std::next(chapter.mLevels.begin())->mOpen);
        EXPECT_EQ(str("puzzles"), std::next(chapter.mLevels.begin(), 2)->mName);
        EXPECT_TRUE(std::next(chapter.mLevels.begin(), 2)->mOpen);
        EXPECT_EQ(str("cellar"), chapter.mLevels.back().mName);
        EXPECT_FALSE(chapter.mLevels.back().mOpen);
        // A new game plays the opening movie, the cut-scene, the chapter, the closing movie and
        // the epilogue.
        ASSERT_EQ(5u, manager->mQueue.size());
        EXPECT_EQ(str("opening"), manager->mQueue.front()->mName);
        EXPECT_EQ(str("intro"), (*std::next(manager->mQueue.begin()))->mName);
        EXPECT_EQ(manager->mElements.front().get(), *std::next(manager->mQueue.begin(), 2));
        EXPECT_EQ(str("ending"), (*std::next(manager->mQueue.begin(), 3))->mName);
        EXPECT_EQ(str("epilogue"), manager->mQueue.back()->mName);

        // The groups, none loaded; the chapter's sounds and music come from "sound.xml", the
        // wind and the birds from the forest's ambience.
        TResourceManager* resources = TResourceManager::GetInstance();
        ASSERT_NE(nullptr, resources->GetResGroup("mainmenu"));
        ResGroup* ch1 = resources->GetResGroup("ch1");
        ASSERT_NE(nullptr, ch1);
        EXPECT_FALSE(ch1->mLoaded);
        EXPECT_EQ(str("sounds/found_item.ogg?group=1002"), ch1->mResources["found_item"]);
        EXPECT_EQ(str("sounds/chapter1.ogg?group=1001"), ch1->mResources["chapter1"]);
        EXPECT_EQ(str("audio/ambients/wind?group=1003"), ch1->mResources["wind"]);
        EXPECT_EQ(str("audio/ambients/birds?group=1003"), ch1->mResources["birds"]);
        EXPECT_EQ(str("ui/puzzle/b_skip_0.png"), ch1->mResources["b_skip_0"]);
        EXPECT_EQ(str("ui/gui.png"), ch1->mResources["Gui"]);
        EXPECT_EQ(str("images/zoom/zoom_border.png"), ch1->mResources["zoom_border"]);
        EXPECT_EQ(str("ui/mmbutton_1.png"), ch1->mResources["MMButton_1"]);
        EXPECT_EQ(str("ui/room_button_locked.png"), ch1->mResources["Room_Button_Locked"]);
        EXPECT_EQ(str("images/objects/candle.png"), ch1->mResources["candle"]);
        EXPECT_EQ(str("images/bgs/blackbg.png"), ch1->mResources["blackbg"]);
        EXPECT_EQ(str("ui/screen_fader.png"), ch1->mResources["Screen_Fader"]);
        EXPECT_EQ(str("ui/tips/tips_arrow.png"), ch1->mResources["tips_arrow"]);
        // Every picture the group lists is a file of the sample (the list grows with the game);
        // sounds carry their sound group after a "?".
        for (auto const& resource : ch1->mResources) {
            if (std::string(resource.second.c_str()).find('?') != std::string::npos) continue;
            EXPECT_TRUE(std::filesystem::exists(std::string("assets/") + resource.second.c_str()))
                << resource.first.c_str() << ": " << resource.second.c_str();
        }
        EXPECT_FALSE(resources->GetTexture("hall_bg"));
        // The sample is whole: nothing was reported missing.
        EXPECT_EQ(std::string::npos, g.Log().find("Game map:"));
        EXPECT_EQ(std::string::npos, g.Log().find("Resources:"));

        // A probe puts the loading screen up for the chapter's group, as the game flow does.
        g.ClearLog();
        auto* level = new TModalWindow;
        level->SetName("Loading Modal");
        auto* screen = new TLoadingScreen(0);
        level->AdoptChild(screen, false);
        TWindowManager::GetInstance()->PushModal(level);
        screen->CInit();
        for (tRes const& res : chapter.mResources) screen->AddResGroup(resources->GetResGroup(res.mName));
        screen->Start();
        std::vector<int> widths;
        uint32_t frames = TGameDriver::FramesDrawn();
        for (int turn = 0;
             turn < TGameDriver::kLoadTurns && TWindowManager::GetInstance()->GetTopModalWindow() == level;
             ++turn) {
            g.Turn();
            if (TGameDriver::FramesDrawn() == frames) continue;
            frames = TGameDriver::FramesDrawn();
            if (TWindowManager::GetInstance()->GetTopModalWindow() == level) widths.push_back(LitBarWidth(g));
        }
        EXPECT_NE(level, TWindowManager::GetInstance()->GetTopModalWindow());
        // The bar grew from nothing through the group's assets to its full width.
        ASSERT_GE(widths.size(), 3u);
        int distinct = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            if (i > 0) {
                EXPECT_GE(widths[i], widths[i - 1]);
            }
            if (i == 0 || widths[i] != widths[i - 1]) ++distinct;
        }
        std::string shown;
        for (int w : widths) shown += std::to_string(w) + " ";
        EXPECT_GE(distinct, 4) << shown;
        EXPECT_EQ(0, widths.front()) << shown;
        EXPECT_EQ(374, widths.back()) << shown;

        EXPECT_TRUE(ch1->mLoaded);
        boost::shared_ptr<TTexture> hall = resources->GetTexture("hall_bg");
        ASSERT_TRUE(hall);
        EXPECT_EQ(1024u, hall->GetWidth());
        EXPECT_EQ(768u, resources->GetTextureHeight("study_bg"));
        EXPECT_TRUE(resources->GetSound("found_item"));
        EXPECT_TRUE(resources->GetSound("chapter1"));
        EXPECT_TRUE(resources->GetSound("wind"));
        EXPECT_EQ(std::string::npos, g.Log().find("TAssetMap::AddAsset")) << g.Log();
    });
}
