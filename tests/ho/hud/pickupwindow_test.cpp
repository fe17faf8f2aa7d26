// The item pick-up window on the headless engine, stepped on the driver's clock: its fades,
// presses swallowed until it waits, the panel keeping it up, OK or a press outside closing it,
// and the single hand-over line after the fade-out.
#include "hud/pickupwindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "commander/supercommander.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"

namespace {

// The game's window under the dialog: counts the presses that reach it.
class TPickUpPressCounter : public TWindow {
public:
    bool OnMouseDown(TPoint const&) override {
        ++presses;
        return true;
    }
    int presses = 0;
};

class PickUpWindowTest : public ::testing::Test {
protected:
    // A game level with a press counter and a task manager on its clock, the chapter's pictures
    // loaded, a sink for the commander's scripts and one pick-up window for the key.
    void Run(std::function<void(TGameDriver&)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
            ASSERT_NE(nullptr, group);
            for (auto const& [name, file] : group->mResources)
                if (file.find(".png") != str::npos)
                    group->mAssets.AddAsset(file, boost::shared_ptr<TAsset>(), false);
            group->mLoaded = true;
            level = new TModalWindow;
            level->SetWindowSize(1024, 768);
            below = new TPickUpPressCounter;
            below->SetWindowSize(1024, 768);
            level->AdoptChild(below, false);
            TWindowManager::GetInstance()->PushModal(level);
            tasks = std::make_unique<TTaskManager>();
            tasks->mClock = level->GetClock();
            tasks->mModal = level;
            {
                TPostSink scripts;
                sink = &scripts;
                window = new TPickUpWindow("key", "You found the Key!", "key", level);
                tasks->PushTask("PickUpWindow", window, false);
                body(g);
                sink = nullptr;
            }
            tasks.reset();
            TWindowManager::GetInstance()->PopModal(level->GetIdText());
            g.Turns(2);
            TResourceManager::Shutdown();
        });
    }
    void Step(uint32_t ms) { game.RunTopModalTasks(ms); }
    void Press(int x, int y) {
        TEvent event{};
        event.type = TEvent::kMouseDown;
        event.x = x;
        event.y = y;
        TWindowManager::GetInstance()->HandleEvent(&event);
        event.type = TEvent::kMouseUp;
        TWindowManager::GetInstance()->HandleEvent(&event);
        // A press moves the focus; the sink takes the commander's scripts again.
        TWindowManager::GetInstance()->SetFocusWindow(sink);
    }
    bool Alive() const { return !tasks->FindTasks("PickUpWindow").empty(); }
    // Fades in fully: the first step only starts the clock.
    void FadeIn() {
        Step(13);
        Step(340);
        ASSERT_TRUE(window->IsWaiting());
    }

    TGameDriver game;
    TModalWindow* level = nullptr;
    TPickUpPressCounter* below = nullptr;
    std::unique_ptr<TTaskManager> tasks;
    TPostSink* sink = nullptr;
    TPickUpWindow* window = nullptr;
};

std::string const kHandOver =
    "script[] AddItemToInventory(\"key\");NotifyItemPicked(\"key\");Wait(1000,true); coroutine.yield();";

TEST_F(PickUpWindowTest, FadesInOverAThirdOfASecondSwallowingPresses) {
    Run([this](TGameDriver&) {
        Step(13);
        EXPECT_EQ(0.0f, window->GetAlpha());
        Step(100);
        EXPECT_NEAR(0.3f, window->GetAlpha(), 1e-5);
        // Presses while it fades in: outside the panel, on OK; none acts, none goes below.
        Press(10, 10);
        Press(450, 450);
        EXPECT_TRUE(window->IsFadingIn());
        EXPECT_EQ(0, below->presses);
        Step(234);
        EXPECT_EQ(1.0f, window->GetAlpha());
        EXPECT_TRUE(window->IsWaiting());
        EXPECT_FALSE(window->IsFadingOut());
    });
}

TEST_F(PickUpWindowTest, ClosesOnOkOrOutsideButNotOnThePanel) {
    struct Case {
        char const* what;
        TPoint press;
        bool closes;
    };
    for (Case const c :
         {Case{"panel art", TPoint(300, 260), false}, Case{"transparent border", TPoint(262, 217), true},
          Case{"outside", TPoint(10, 10), true}, Case{"OK", TPoint(450, 450), true}}) {
        SCOPED_TRACE(c.what);
        Run([&](TGameDriver&) {
            FadeIn();
            Press(c.press.x, c.press.y);
            EXPECT_EQ(0, below->presses);
            EXPECT_EQ(!c.closes, window->IsWaiting());
            EXPECT_EQ(c.closes, window->IsFadingOut());
        });
    }
}

TEST_F(PickUpWindowTest, HandsTheItemOverOnceAfterTheFadeOut) {
    Run([this](TGameDriver&) {
        FadeIn();
        Press(10, 10);
        Step(13);
        EXPECT_TRUE(sink->Collect().empty()) << "nothing goes to the commander while the dialog shows";
        Step(200);
        EXPECT_TRUE(Alive());
        EXPECT_TRUE(sink->Collect().empty());
        Step(200);
        EXPECT_FALSE(Alive());
        EXPECT_EQ((std::vector<std::string>{kHandOver}), sink->Collect());
        // The window left the tree; presses reach the game again.
        Press(10, 10);
        EXPECT_EQ(1, below->presses);
        Step(13);
        EXPECT_TRUE(sink->Collect().empty());
    });
}

TEST(PickUpWindowScriptTest, ItemNameStaysOneLuaString) {
    EXPECT_EQ(
        str("AddItemToInventory(\"key\");NotifyItemPicked(\"key\");Wait(1000,true); coroutine.yield();"),
        TPickUpWindow::HandOverScript("key"));
    // Quotes and the other punctuation come as escapes: the name cannot end the string.
    EXPECT_EQ(str("AddItemToInventory(\"a\\034\\041\\059x\\040\\041--\");"
                  "NotifyItemPicked(\"a\\034\\041\\059x\\040\\041--\");Wait(1000,true); coroutine.yield();"),
              TPickUpWindow::HandOverScript("a\");x()--"));
}

}  // namespace
