// The wait, click, quit and message tasks (a board's text laid out ahead looks as one laid out on
// the spot) and the manager's dialog, message and flow functions, in the headless engine: a game modal level
// with a window that records the presses reaching it, the chapter's task manager on the level's clock, and
// the steps of the level's task list run one by one on the driver's clock. Scripts call the functions from
// the script commander.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/telement.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/message.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/tasks/taskstage.h"
#include "tasks/idtask.h"
#include "tasks/keypressedtask.h"
#include "tasks/messagetask.h"
#include "tasks/quittask.h"
#include "tasks/waittask.h"
#include "testpaths.h"

namespace {

// The stage with 13 ms steps.
void RunOnStage(void (*body)(TGameDriver&, TTaskStage&)) {
    RunOnTaskStage(13, body);
}

}  // namespace

TEST(FlowTasksTest, WaitEndsOnTheStepAfterTheOneThatReachedItsDuration) {
    RunOnStage([](TGameDriver&, TTaskStage& s) {
        struct Case {
            unsigned int ms;
            int steps;  // steps of 13 ms the task lives, counting the first
        } const cases[] = {
            {1000, 79},  // 0, 13, ..., 1001 (sees 988), ends at 1014
            {0, 2},
            {13, 3},
        };
        for (Case const& c : cases) {
            auto* wait = new TWaitTask(c.ms);
            ASSERT_TRUE(s.tasks->PushTask("WaitTask", wait, false));
            int lived = 0;
            while (s.Registered(wait) && lived < 200) {
                s.Step();
                ++lived;
            }
            EXPECT_EQ(c.steps, lived) << c.ms << " ms";
        }
    });
}

TEST(FlowTasksTest, KeyPressTaskEndsOnlyOnAPrimaryPressThatNoWindowSees) {
    RunOnStage([](TGameDriver&, TTaskStage& s) {
        auto* press = new TKeypressedTask;
        ASSERT_TRUE(s.tasks->PushTask("Scene_KeyPressed", press, false));
        s.Step();
        s.Send(TEvent::kExtendedMouse, TPlatform::kRightButtonDown, 500, 400);
        s.Send(TEvent::kKeyDown, 'a', 0, 0);
        s.Send(TEvent::kMouseMove, 0, 10, 10);
        s.Step();
        s.Step();
        EXPECT_TRUE(s.Registered(press));
        EXPECT_EQ(0, s.below->presses);  // the secondary press was the listener's too

        s.Send(TEvent::kMouseDown, 0, 1000, 700);
        EXPECT_EQ(0, s.below->presses);
        s.Step();
        EXPECT_TRUE(s.tasks->GetTasks().empty());
        EXPECT_FALSE(TWindowManager::GetInstance()->IsMouseListener(press));
        // The game has the mouse again.
        s.Send(TEvent::kMouseDown, 0, 1000, 700);
        EXPECT_EQ(1, s.below->presses);
    });
}

TEST(FlowTasksTest, KeyPressBeforeTheFirstStepStillCounts) {
    RunOnStage([](TGameDriver&, TTaskStage& s) {
        auto* press = new TKeypressedTask;
        s.tasks->PushTask("Scene_KeyPressed", press, false);
        s.Send(TEvent::kMouseDown, 0, 5, 5);
        s.Step();
        EXPECT_TRUE(s.Registered(press));
        s.Step();
        EXPECT_FALSE(s.Registered(press));
    });
}

TEST(FlowTasksTest, QuitTaskWaitsWhileTheClockStandsStillAndEndsOnTheFirstStepAfterItMoved) {
    RunOnStage([](TGameDriver&, TTaskStage& s) {
        // No game window: the step that would quit ends the task all the same.
        auto* quit = new TQuitTask(nullptr);
        s.tasks->PushTask("QuitTask", quit, false);
        s.Step();
        s.level->GetClock()->Pause();
        s.Step();
        s.Step();
        EXPECT_TRUE(s.Registered(quit));
        s.level->GetClock()->Start();
        s.Step(0);  // the clock has not moved past the first step's time yet
        EXPECT_TRUE(s.Registered(quit));
        s.Step(1);
        EXPECT_FALSE(s.Registered(quit));
    });
}

TEST(FlowTasksTest, MessageBoardSlidesInStaysItsTimeAndSlidesOut) {
    RunOnStage([](TGameDriver&, TTaskStage& s) {
        auto* board = new TMessageTask("Hello", 3000);
        ASSERT_TRUE(s.tasks->PushTask("Overlay_Message", board, false));
        EXPECT_EQ(s.level, board->GetParent());
        EXPECT_FLOAT_EQ(-86.0f, board->GetBoardPosition().y);
        s.Step();  // first step
        // 3 units a step at 10 ms: 86 units in 29 steps.
        int const in = s.StepUntil([&] { return board->GetState() == TMessageTask::kShowing; }, 10, 100);
        EXPECT_EQ(29, in);
        EXPECT_FLOAT_EQ(0.0f, board->GetBoardPosition().y);
        EXPECT_FLOAT_EQ(1.0f, board->GetAlpha());
        // Down for 3 s of clock time.
        int const shown = s.StepUntil([&] { return board->GetState() != TMessageTask::kShowing; }, 10, 400);
        EXPECT_GE(shown, 300);
        EXPECT_LE(shown, 301);
        EXPECT_EQ(TMessageTask::kSlidingOut, board->GetState());
        int const out = s.StepUntil([&] { return !s.Registered(board); }, 10, 100);
        EXPECT_EQ(29, out);
        EXPECT_TRUE(s.level->GetChildren().size() == 1);  // only the press counter is left
    });
}

TEST(FlowTasksTest, ClickOnTheShownBoardMakesItLeaveASecondLaterAndReachesTheWindowBelow) {
    RunOnStage([](TGameDriver&, TTaskStage& s) {
        auto* board = new TMessageTask("Hello", 60000);
        s.tasks->PushTask("Overlay_Message", board, false);
        s.Step();
        s.Step(100);
        ASSERT_EQ(TMessageTask::kSlidingIn, board->GetState());
        s.Send(TEvent::kMouseDown, 0, 500, 40);  // during the slide in: no effect on the board
        EXPECT_EQ(1, s.below->presses);
        s.StepUntil([&] { return board->GetState() == TMessageTask::kShowing; }, 10, 100);
        s.Send(TEvent::kMouseDown, 0, 500, 40);
        EXPECT_EQ(2, s.below->presses);
        EXPECT_EQ(TMessageTask::kClicked, board->GetState());
        int const left = s.StepUntil([&] { return board->GetState() == TMessageTask::kSlidingOut; }, 10, 200);
        EXPECT_GE(left, 100);
        EXPECT_LE(left, 101);
    });
}

TEST(FlowTasksTest, FastKillTurnsASlidingBoardBackFromWhereItIs) {
    RunOnStage([](TGameDriver&, TTaskStage& s) {
        auto* board = new TMessageTask("Hello", 3000);
        s.tasks->PushTask("Overlay_Message", board, false);
        s.Step();
        for (int i = 0; i < 10; ++i) s.Step(10);
        float const reached = board->GetBoardPosition().y;
        EXPECT_FLOAT_EQ(-56.0f, reached);
        board->FastKill();
        s.Step(10);  // the kill step only turns it
        EXPECT_EQ(TMessageTask::kSlidingOut, board->GetState());
        EXPECT_FLOAT_EQ(reached, board->GetBoardPosition().y);
        int const out = s.StepUntil([&] { return !s.Registered(board); }, 10, 100);
        EXPECT_EQ(10, out);
    });
}

TEST(FlowTasksTest, ABoardTakesItsTextLaidOutAheadAndLooksAsOneLaidOutOnTheSpot) {
    RunOnStage([](TGameDriver& g, TTaskStage& s) {
        str const text = "That was not the signal. The strip starts over.";
        // The board's pixels once it has slid in: its rows on the screen, from its left edge.
        auto const shown = [](TGameDriver& driver, TTaskStage& stage, TMessageTask* board) {
            stage.tasks->PushTask("Overlay_Message", board, false);
            stage.StepUntil([&] { return board->GetState() == TMessageTask::kShowing; }, 10, 100);
            driver.DrawFrame();
            int width = 0, height = 0;
            std::vector<uint32_t> const frame = driver.ReadFrame(&width, &height);
            std::vector<uint32_t> rows;
            for (int y = 0; y < 86 && y < height; ++y)
                rows.insert(rows.end(),
                            frame.begin() + y * width + static_cast<int>(TMessageTask::kBoardLeft),
                            frame.begin() + (y + 1) * width);
            board->FastKill();
            stage.StepUntil([&] { return !stage.Registered(board); }, 10, 100);
            return rows;
        };

        std::shared_ptr<TTextGraphic> prepared = TMessageTask::PrepareText(text);
        EXPECT_EQ(prepared, TMessageTask::PrepareText(text));
        unsigned long layouts = TTextGraphic::mLayoutCount;
        std::vector<uint32_t> const ahead = shown(g, s, new TMessageTask(text, 60000));
        EXPECT_EQ(layouts, TTextGraphic::mLayoutCount);
        ASSERT_FALSE(ahead.empty());
        // White text on the brown board.
        EXPECT_NE(ahead.end(), std::find_if(ahead.begin(), ahead.end(), [](uint32_t p) {
                      return (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
                  }));

        // Let go, the text is laid out anew for the next board, which looks the same.
        prepared.reset();
        layouts = TTextGraphic::mLayoutCount;
        std::vector<uint32_t> const onTheSpot = shown(g, s, new TMessageTask(text, 60000));
        EXPECT_LT(layouts, TTextGraphic::mLayoutCount);
        EXPECT_TRUE(ahead == onTheSpot);
    });
}

namespace {

// The labels of the boards the sample sends: those its rooms and scripts name in an
// "Overlay_Message" call, the supply shelf's reports (its script picks one of its "shelf_"
// labels), and those the game's own code sends (the cube's and the signal puzzle's remarks).
std::set<std::string> SampleBoardLabels() {
    std::set<std::string> labels = {"Final Puzzle Text Here.",
                                    "chapter1_level1_scene3_dialog_puzzle_error_1"};
    std::regex const call(R"(Overlay_Message\(\s*["']([^"']+)["'])");
    std::regex const shelfReport(R"(["'](shelf_[A-Za-z0-9_]+)["'])");
    for (auto const& entry : std::filesystem::recursive_directory_iterator(VELMORA_ASSETS)) {
        std::string const extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".lua" && extension != ".xml")) continue;
        std::ifstream in(entry.path());
        std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator found(text.begin(), text.end(), call), end; found != end; ++found)
            labels.insert((*found)[1].str());
        if (extension == ".lua")
            for (std::sregex_iterator found(text.begin(), text.end(), shelfReport), end; found != end;
                 ++found)
                labels.insert((*found)[1].str());
    }
    return labels;
}

}  // namespace

// Every message of the sample lies inside its board, clear of the board's rounded ends, and the
// board inside the 1024 x 768 picture: a long text wraps within the board.
TEST(FlowTasksTest, EverySampleMessageLiesInsideItsBoardAndThePicture) {
    RunOnStage([](TGameDriver&, TTaskStage&) {
        boost::shared_ptr<TTexture> const picture = TTexture::Get(TMessageTask::kBoardTexture);
        ASSERT_TRUE(picture);
        float const boardRight = TMessageTask::kBoardLeft + static_cast<float>(picture->GetWidth());
        EXPECT_LE(boardRight, 1024.0f);
        EXPECT_GE(TMessageTask::kBoardLeft, 0.0f);
        TRect const box = TMessageTask::TextRect(TVec2(TMessageTask::kBoardLeft, 0.0f));
        std::set<std::string> const labels = SampleBoardLabels();
        EXPECT_LE(8u, labels.size());
        for (char const* report : {"shelf_gave_all", "shelf_gave_several", "shelf_nothing"})
            EXPECT_EQ(1u, labels.count(report)) << report;
        for (std::string const& label : labels) {
            str const text = TMessageTask::LabelText(label.c_str());
            EXPECT_EQ(std::string::npos, std::string(text.c_str()).find("Not_String")) << label;
            std::shared_ptr<TTextGraphic> const graphic = TMessageTask::PrepareText(text);
            ASSERT_TRUE(graphic) << label;
            TRect bounds;
            graphic->GetTextBounds(&bounds, 1.0f);
            EXPECT_GE(box.left + bounds.left, static_cast<int>(TMessageTask::kBoardLeft) + 12)
                << text.c_str();
            EXPECT_LE(box.left + bounds.right, static_cast<int>(boardRight) - 12) << text.c_str();
            EXPECT_GE(bounds.top, 0) << text.c_str();
            EXPECT_LE(bounds.bottom, static_cast<int>(TMessageTask::kBoardHeight)) << text.c_str();
        }
        // A text longer than any of the sample's wraps inside the board too.
        str const longest =
            "The lantern burns with a warm, steady flame, and the whole cellar shows at last: the stair, "
            "the shelves, the barrels, and the iron hook on the beam where it hangs.";
        std::shared_ptr<TTextGraphic> const wrapped = TMessageTask::PrepareText(longest);
        TRect bounds;
        wrapped->GetTextBounds(&bounds, 1.0f);
        EXPECT_LE(2, wrapped->GetLineCount());
        EXPECT_GE(box.left + bounds.left, static_cast<int>(TMessageTask::kBoardLeft) + 12);
        EXPECT_LE(box.left + bounds.right, static_cast<int>(boardRight) - 12);
    });
}

TEST(FlowTasksTest, LuaWaitQuitAndMissingLabels) {
    RunOnStage([](TGameDriver& g, TTaskStage& s) {
        // "Wait" 0 ends on the task's second step, not at once.
        g.RunCommander("Wait(0, true); coroutine.yield(); waited = true");
        s.Step();
        EXPECT_EQ("nil", g.EvalCommander("waited"));
        s.Step();
        EXPECT_EQ("true", g.EvalCommander("waited"));

        // "Quit" never resumes its script.
        g.RunCommander("Quit(true)");
        std::vector<TIDTask*> const quits = s.tasks->FindTasks("QuitTask");
        ASSERT_EQ(1u, quits.size());
        EXPECT_FALSE(quits[0]->mResumable);
        s.tasks->EndTask(quits[0]);

        // A label the string table lacks.
        g.RunCommander("Overlay_Message('no_such_label_here', 1000, false)");
        std::vector<TIDTask*> const boards = s.tasks->FindTasks("Overlay_Message");
        ASSERT_EQ(1u, boards.size());
        EXPECT_EQ(str("Not_String.XML_no_such_label_here"),
                  dynamic_cast<TMessageTask*>(boards[0])->GetText());
    });
}

TEST(FlowTasksTest, SAAWithoutItsPictureLetsAWaitingScriptGoOn) {
    RunOnStage([](TGameDriver& g, TTaskStage& s) {
        g.ClearLog();
        g.RunCommander("SAA('no_such_picture', true); coroutine.yield(); done = true");
        for (int i = 0; i < 6; ++i) s.Step();
        EXPECT_EQ("true", g.EvalCommander("done"));
        EXPECT_NE(std::string::npos, g.Log().find("SAA: no room has the picture \"no_such_picture\""));
    });
}

TEST(FlowTasksTest, TwoMessagesOverlapTheOlderSlidingOut) {
    RunOnStage([](TGameDriver& g, TTaskStage& s) {
        g.RunCommander("Overlay_Message('first', 5000, false)");
        s.Step();
        for (int i = 0; i < 40; ++i) s.Step(10);
        g.RunCommander("Overlay_Message('second', 5000, false)");
        std::vector<TIDTask*> const boards = s.tasks->FindTasks("Overlay_Message");
        ASSERT_EQ(2u, boards.size());
        auto* older = dynamic_cast<TMessageTask*>(boards[0]);
        auto* newer = dynamic_cast<TMessageTask*>(boards[1]);
        s.Step(10);
        EXPECT_EQ(TMessageTask::kSlidingOut, older->GetState());
        for (int i = 0; i < 5; ++i) s.Step(10);
        EXPECT_EQ(TMessageTask::kSlidingOut, older->GetState());
        EXPECT_EQ(TMessageTask::kSlidingIn, newer->GetState());
        // Both are on the level, the newer in front.
        EXPECT_EQ(static_cast<TWindow*>(newer), s.level->GetChildren().front());
        EXPECT_TRUE(s.level->HasChild(older));
    });
}

TEST(FlowTasksTest, QuitGameScriptPostsTheQuitNowMessage) {
    RunOnStage([](TGameDriver& g, TTaskStage&) {
        g.RunLua(
            "function CreateNamedMessage(kind, name) quitKind = kind; return nil end "
            "function PostMessage(m) quitPosted = true end");
        g.RunCommander("QuitGameScript()");
        EXPECT_EQ("true", g.EvalLua("quitPosted"));
        EXPECT_EQ(std::to_string(TMessage::kQuitNow), g.EvalLua("quitKind"));
    });
}

TEST(FlowTasksTest, LevelDestroyedWithABoardAndAKeyPressTaskRunningIsClean) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TTaskStage s(g, 13);
        s.tasks->PushTask("Overlay_Message", new TMessageTask("a", 1000), true);
        s.tasks->PushTask("Scene_KeyPressed", new TKeypressedTask, true);
        s.Step();
        // The level goes first: its task list deletes the tasks, which leave its children and
        // the listeners before the level's children are deleted.
        TWindowManager::GetInstance()->PopModal(s.level->GetIdText());
        g.Turns(2);
        EXPECT_TRUE(s.tasks->GetTasks().empty());
        s.tasks->mModal = nullptr;
        s.level = nullptr;
    });
}

TEST(FlowTasksTest, QuitFromAChapterScriptEndsTheChapterFromInsideItsOwnTaskList) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        OverlayCursor::Create(TPoint(1, 1));
        TSettings::CreateSettings()->CreateNewUser("Ann");
        SuperCommander::GetInstance();
        TGameManager* manager = TGameManager::GetInstance();
        tElement first;
        first.mName = "ch1";
        first.mType = "chapter";
        first.mStartLevel = "hall";
        tElement second = first;
        second.mName = "ch2";
        manager->mQueue.push_back(&first);
        manager->mQueue.push_back(&second);
        manager->LoadNext();
        auto* old = dynamic_cast<gamewindow*>(manager->mCurrentElementWindow);
        ASSERT_NE(nullptr, old);
        // Tasks of the chapter still running when the quit comes.
        g.RunCommander("Overlay_Message('m', 5000, true); coroutine.yield(); resumed = true", "a");
        g.RunCommander("Wait(60000, true); coroutine.yield(); resumed = true", "b");
        g.RunCommander("Quit()", "c");
        g.Turns(3);
        // The quit task's step popped its own level and ended the chapter's manager: the next
        // element runs, and no script of the ended chapter went on.
        auto* next = dynamic_cast<gamewindow*>(manager->mCurrentElementWindow);
        ASSERT_NE(nullptr, next);
        EXPECT_NE(old, next);
        g.Turns(3);
        EXPECT_EQ("nil", g.EvalCommander("resumed"));

        TWindowManager* windows = TWindowManager::GetInstance();
        while (TModalWindow* top = windows->GetTopModalWindow()) {
            if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
            windows->PopModal(top->GetIdText());
        }
        g.Turns(2);
        TWiseGuy::Shutdown();
        TGameManager::Shutdown();
        SuperCommander::Shutdown();
        TSettings::DeleteSettings();
        OverlayCursor::ShutDown();
    });
}
