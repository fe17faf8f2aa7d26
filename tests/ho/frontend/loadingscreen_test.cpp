// The loading screen on the headless engine, stepped tick by tick on the virtual clock: one
// asset per 13 ms step, the bar's width, the close two steps after the last asset with one
// notice to the game manager; loaded, empty, null and no groups, mode 1 and a missing bar
// picture, and no game host to notify, none of which may crash or keep the screen up.
#include "frontend/loadingscreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/gameelementinterface.h"
#include "base/gamehostinterface.h"
#include "base/resgroup.h"
#include "core/platform/platform.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/startcountingelement.h"

namespace {

// Sample pictures the groups load.
char const* const kPictureFiles[] = {"images/bgs/blackbg.png", "ui/emblem.png", "ui/dialog_panel.png"};

std::unique_ptr<ResGroup> MakeLoadGroup(std::vector<std::string> const& names) {
    auto group = std::make_unique<ResGroup>();
    for (size_t i = 0; i < names.size(); ++i) group->mResources[names[i].c_str()] = kPictureFiles[i % 3];
    return group;
}

// The screen on its level, as the game flow puts it up, with the game manager waiting on it.
class LoadingScreenTest : public ::testing::Test {
protected:
    void Run(std::function<void(TGameDriver&)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            TGameManager* manager = TGameManager::GetInstance();
            manager->mLoading = true;
            manager->mCurrentElementWindow = &element;
            body(g);
            manager->mCurrentElementWindow = nullptr;
            TGameManager::Shutdown();
            g.Turns(2);
        });
    }
    TLoadingScreen* Show(int mode, std::vector<ResGroup*> const& groups, bool start = true) {
        level = new TModalWindow;
        level->SetName("Loading Modal");
        auto* screen = new TLoadingScreen(mode);
        level->AdoptChild(screen, false);
        TWindowManager::GetInstance()->PushModal(level);
        screen->CInit();
        for (ResGroup* group : groups) screen->AddResGroup(group);
        if (start) screen->Start();
        return screen;
    }
    bool Shown() const { return TWindowManager::GetInstance()->GetTopModalWindow() == level; }
    // One step of the screen.
    void Step(TGameDriver& g) { g.RunTopModalTasks(TLoadingScreen::kStepMs); }
    // Steps until the screen has closed; the steps taken, or -1 after 50.
    int StepsToClose(TGameDriver& g) {
        for (int n = 1; n <= 50; ++n) {
            Step(g);
            if (!Shown()) return n;
        }
        return -1;
    }

    TGameDriver game;
    TStartCountingElement element;
    TModalWindow* level = nullptr;
};

TEST_F(LoadingScreenTest, ThreeResourcesFillTheBarThenTheScreenClosesTwoStepsLater) {
    Run([this](TGameDriver& g) {
        std::unique_ptr<ResGroup> group = MakeLoadGroup({"r1", "r2", "r3"});
        TLoadingScreen* screen = Show(0, {group.get()});
        EXPECT_EQ(str("Loading Screen"), screen->GetName());
        EXPECT_EQ(1024, screen->GetWindowWidth());
        EXPECT_EQ(3, screen->GetTotalCount());
        unsigned int const full = screen->GetIndicator()->mTexture->GetWidth();
        ASSERT_EQ(374u, full);
        EXPECT_EQ(0u, screen->GetBarWidth());
        // Nothing before the first step is due.
        g.RunTopModalTasks(TLoadingScreen::kStepMs - 1);
        EXPECT_EQ(0, screen->GetLoadedCount());
        g.RunTopModalTasks(1);
        std::vector<unsigned int> widths = {screen->GetBarWidth()};
        // These have no effect in any state.
        screen->CInit();
        screen->SendChapterData(nullptr);
        screen->SendString("load");
        screen->Suicide();
        Step(g);
        widths.push_back(screen->GetBarWidth());
        Step(g);
        widths.push_back(screen->GetBarWidth());
        EXPECT_EQ((std::vector<unsigned int>{full / 3, 2 * full / 3, full}), widths);
        EXPECT_TRUE(group->mLoaded);
        for (auto const& [name, file] : group->mResources)
            EXPECT_TRUE(group->mAssets.QueryAsset(file)) << file.c_str();
        // The next step notices the end, the one after closes and notifies.
        Step(g);
        EXPECT_TRUE(Shown());
        EXPECT_FALSE(screen->IsLoading());
        EXPECT_EQ(0, element.starts);
        Step(g);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(1, element.starts);
        EXPECT_FALSE(TGameManager::GetInstance()->mLoading);
        // The steps have ended: no second notice, whatever the game manager waits for.
        TGameManager::GetInstance()->mLoading = true;
        for (int i = 0; i < 5; ++i) {
            TGameDriver::Advance(TLoadingScreen::kStepMs);
            level->DoModalProcess(TTask::kIdlePass);
        }
        EXPECT_EQ(1, element.starts);
        TGameManager::GetInstance()->mLoading = false;
    });
}

TEST_F(LoadingScreenTest, ALoadedGroupCountsInOneStepAndLoadsNothing) {
    Run([this](TGameDriver& g) {
        std::unique_ptr<ResGroup> loaded = MakeLoadGroup({"a", "b", "c"});
        loaded->mLoaded = true;
        std::unique_ptr<ResGroup> next = MakeLoadGroup({"d"});
        TLoadingScreen* screen = Show(0, {loaded.get(), next.get()});
        EXPECT_EQ(4, screen->GetTotalCount());
        Step(g);
        EXPECT_EQ(3, screen->GetLoadedCount());
        for (auto const& [name, file] : loaded->mResources) EXPECT_FALSE(loaded->mAssets.QueryAsset(file));
        // Moving on to the next group happens in the step that loads its first asset.
        Step(g);
        EXPECT_EQ(4, screen->GetLoadedCount());
        EXPECT_TRUE(next->mLoaded);
        EXPECT_EQ(2, StepsToClose(g));
        EXPECT_EQ(1, element.starts);
    });
}

TEST_F(LoadingScreenTest, QueuesWithNothingToLoadStillCloseAndNotify) {
    struct Case {
        char const* what;
        std::vector<int> groups;  // resources per group; -1 a null group
        int total;
        int steps;  // until the screen has closed
    } const cases[] = {
        {"no group", {}, 1, 1},
        {"a null group alone", {-1}, 1, 1},
        {"one empty group", {0}, 1, 3},
        {"two empty groups", {0, 0}, 1, 4},
        {"a null group, an empty one and one of two", {-1, 0, 2}, 2, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        element.starts = 0;
        Run([&](TGameDriver& g) {
            std::vector<std::unique_ptr<ResGroup>> owned;
            std::vector<ResGroup*> groups;
            for (int n : c.groups) {
                if (n < 0) {
                    groups.push_back(nullptr);
                    continue;
                }
                std::vector<std::string> names;
                for (int i = 0; i < n; ++i) names.push_back("n" + std::to_string(i));
                owned.push_back(MakeLoadGroup(names));
                groups.push_back(owned.back().get());
            }
            g.ClearLog();
            TLoadingScreen* screen = Show(0, groups);
            int nulls = 0;
            for (ResGroup* group : groups) nulls += group == nullptr;
            size_t at = 0;
            int lines = 0;
            while ((at = g.Log().find("a resource group that does not exist", at)) != std::string::npos)
                ++lines, ++at;
            EXPECT_EQ(nulls, lines);
            EXPECT_EQ(c.total, screen->GetTotalCount());
            g.DrawWithoutTurn();  // a frame with nothing loaded yet
            EXPECT_EQ(c.steps, StepsToClose(g));
            EXPECT_EQ(1, element.starts);
            for (auto const& group : owned) EXPECT_TRUE(group->mLoaded);
        });
    }
}

TEST_F(LoadingScreenTest, WithNoGameHostTheScreenClosesAllTheSame) {
    game.RunEngine([this](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        ASSERT_EQ(nullptr, TGameHostInterface::Find());
        std::unique_ptr<ResGroup> group = MakeLoadGroup({"a", "b"});
        Show(0, {group.get()});
        EXPECT_EQ(4, StepsToClose(g));
        EXPECT_TRUE(group->mLoaded);
        g.Turns(2);
    });
}

TEST_F(LoadingScreenTest, ModeOneShowsTheRedSpotOnBlackAndNoBar) {
    Run([this](TGameDriver& g) {
        std::unique_ptr<ResGroup> group = MakeLoadGroup({"r1", "r2"});
        TLoadingScreen* screen = Show(1, {group.get()});
        boost::shared_ptr<TSprite> spot = screen->GetIndicator();
        ASSERT_TRUE(spot->mTexture);
        ASSERT_TRUE(screen->GetBackground()->mTexture);
        EXPECT_EQ(uint32_t(TDrawSpec::kUseCenter), spot->mDrawSpec.mFlags);
        EXPECT_FLOAT_EQ(0.56f, spot->mDrawSpec.mMatrix[0][0]);
        EXPECT_FLOAT_EQ(0.63f, spot->mDrawSpec.mMatrix[1][1]);
        Step(g);
        g.DrawWithoutTurn();
        // The spot keeps its look while loading: no source rectangle is cut.
        EXPECT_EQ(uint32_t(TDrawSpec::kUseCenter), spot->mDrawSpec.mFlags);
        EXPECT_EQ(0u, spot->mDrawSpec.mSourceRect.right);
        // Red in the middle of the spot (96 x 96 scaled from its corner at 806, 527), black
        // where the bar of mode 0 would be.
        uint32_t const middle = g.Pixel(806 + 27, 527 + 30);
        EXPECT_GT(middle >> 16, 150u) << std::hex << middle;
        EXPECT_LT((middle >> 8) & 0xFF, 120u) << std::hex << middle;
        EXPECT_EQ(0u, g.Pixel(400, 548));
        EXPECT_GT(StepsToClose(g), 0);
    });
}

TEST_F(LoadingScreenTest, WithoutTheBarPictureNoBarIsDrawn) {
    Run([this](TGameDriver& g) {
        std::unique_ptr<ResGroup> group = MakeLoadGroup({"r1"});
        TLoadingScreen* screen = Show(0, {group.get()});
        g.DrawWithoutTurn();
        uint32_t const trough = g.Pixel(400, 548);
        screen->GetIndicator()->SetTexture(boost::shared_ptr<TTexture>());
        Step(g);
        EXPECT_EQ(0u, screen->GetBarWidth());
        g.DrawWithoutTurn();
        EXPECT_EQ(trough, g.Pixel(400, 548));
        EXPECT_TRUE(group->mLoaded);
    });
}

TEST_F(LoadingScreenTest, AnyOtherModeHasNoPicturesAndLoadsAllTheSame) {
    Run([this](TGameDriver& g) {
        std::unique_ptr<ResGroup> group = MakeLoadGroup({"r1", "r2"});
        TLoadingScreen* screen = Show(7, {group.get()});
        EXPECT_FALSE(screen->GetIndicator()->mTexture);
        EXPECT_FALSE(screen->GetBackground()->mTexture);
        EXPECT_EQ(0u, screen->GetBarWidth());
        g.DrawWithoutTurn();
        EXPECT_EQ(4, StepsToClose(g));
        EXPECT_TRUE(group->mLoaded);
        EXPECT_EQ(1, element.starts);
    });
}

TEST_F(LoadingScreenTest, BeforeStartNothingLoads) {
    Run([this](TGameDriver& g) {
        std::unique_ptr<ResGroup> group = MakeLoadGroup({"r1"});
        TLoadingScreen* screen = Show(0, {group.get()}, false);
        EXPECT_EQ(100, screen->GetTotalCount());
        for (int i = 0; i < 5; ++i) Step(g);
        EXPECT_TRUE(Shown());
        EXPECT_FALSE(group->mLoaded);
        EXPECT_EQ(0, element.starts);
        TWindowManager::GetInstance()->PopModal(level->GetIdText());
    });
}

}  // namespace
