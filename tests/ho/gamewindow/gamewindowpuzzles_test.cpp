// The puzzle windows the game window opens by name, on the headless engine: creators that record
// what they were given stand in for the puzzle classes. A puzzle's opening check as the game
// window honours it (the gallery's, "Tir"), the inputs read from the chapter's states, names
// that open nothing, the room switched off under an open puzzle, and the stand-in puzzle's
// close carried out by the game window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/gamewindowmessage.h"
#include "base/supercommanderscript.h"
#include "base/telement.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "core/platform/platform.h"
#include "core/widgets/image.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "puzzles/frame/puzzleclosing.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/frame/puzzlestandin.h"
#include "puzzles/registry/gamepuzzles.h"
#include "scene/chapter.h"

namespace {

// Replaces the creator of a name with one that records its calls, for the life of the object.
class TRecordingCreator {
public:
    explicit TRecordingCreator(str name) : mName(name) {
        TPuzzleCreator creator;
        creator.create = [this](TPuzzleInputs const& in) -> TWindow* {
            inputs.push_back(in);
            made = new TWindow;
            return made;
        };
        creator.start = [this](TWindow* window, TPuzzleInputs const&) {
            startedOn = window;
            parentAtStart = window->GetParent();
        };
        mPrevious = TGamePuzzles::Registry().Set(mName, creator);
    }
    ~TRecordingCreator() { TGamePuzzles::Registry().Set(mName, mPrevious); }

    std::vector<TPuzzleInputs> inputs;
    TWindow* made = nullptr;
    TWindow* startedOn = nullptr;
    TWindow* parentAtStart = nullptr;

private:
    str mName;
    TPuzzleCreator mPrevious;
};

class GameWindowPuzzlesTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&, gamewindow&)>;

    void Run(TBody const& body) {
        game.RunEngine([&](TGameDriver& g) {
            g.Platform()->SetDisplay(1024, 768, false);
            OverlayCursor::Create(TPoint(1, 1));
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
            element.mName = "ch1";
            element.mType = "chapter";
            element.mStartLevel = "hall";
            auto* level = new TModalWindow;
            level->SetName(element.mName);
            auto* window = new gamewindow;
            level->AdoptChild(window, false);
            TWindowManager* windows = TWindowManager::GetInstance();
            windows->PushModal(level);
            window->CInit();
            window->SendChapterData(&element);
            window->Start();
            body(g, *window);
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

    // What waits in the window manager's queue, one line per game message or script.
    static std::vector<std::string> Queued() {
        std::vector<std::string> lines;
        for (TMessage* message : TWindowManager::GetInstance()->GetQueuedMessages()) {
            if (auto* game = message->GetCast<GameWindowMessage>()) {
                lines.push_back(std::string(game->type.c_str()) + "/" + game->target.c_str() + "/" +
                                game->command.c_str() + "(" + game->param1.c_str() + "," +
                                game->param2.c_str() + ")");
            } else if (auto* script = message->GetCast<SuperCommanderScript>()) {
                lines.push_back(std::string("script ") + script->script.c_str());
            }
        }
        return lines;
    }
    static bool HasQueued(std::string const& line) {
        std::vector<std::string> const lines = Queued();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Every underlay the game screen holds.
    static std::vector<TImage*> Underlays(gamewindow& window) {
        std::vector<TImage*> underlays;
        for (TWindow* child : window.GetGameScreen()->GetChildren()) {
            if (auto* image = TWindow::GetCast<TImage>(child)) underlays.push_back(image);
        }
        return underlays;
    }

    TGameDriver game;
    tElement element;
};

}  // namespace

TEST_F(GameWindowPuzzlesTest, TirOpensOnlyWhenArmed) {
    Run([&](TGameDriver& g, gamewindow& window) {
        TRecordingCreator tir("Tir");
        TGui& gui = *window.GetGui();
        chapter& room = *window.GetChapter();

        // Neither bullets nor armed: the message, and the hints come back.
        g.ClearLog();
        g.RunCommander("Puzzle('Tir')");
        EXPECT_TRUE(tir.inputs.empty());
        EXPECT_TRUE(HasQueued("script Overlay_Message(\"tir_puzzle_message_1\",3000,false);"));
        EXPECT_TRUE(gui.IsHintSystemActive());
        EXPECT_TRUE(Underlays(window).empty());

        // Bullets in the bag: armed, the bullets used up, opened.
        gui.CreateInventoryItem("Bullets", "Bullets", boost::shared_ptr<TSprite>(), "bullets_inv", "bullets");
        gui.AddItemToInventory("Bullets");
        window.CreatePuzzleWindow("Tir");
        EXPECT_EQ(1u, tir.inputs.size());
        EXPECT_TRUE(HasQueued("Action/Chapter/SetGlobalState(tir_armed,yes)"));
        EXPECT_FALSE(gui.IsItemInInventory("Bullets"));

        // The message arms it; once this one has closed, the next "Tir" opens on that alone.
        TPuzzleClosing::Finish(tir.made);
        g.Turns(2);
        EXPECT_STREQ("yes", room.GetGlobalState("tir_armed", "").c_str());
        window.CreatePuzzleWindow("Tir");
        EXPECT_EQ(2u, tir.inputs.size());
        EXPECT_FALSE(gui.IsHintSystemActive());
    });
}

TEST_F(GameWindowPuzzlesTest, InputsComeFromTheChaptersStates) {
    struct TCase {
        char const* puzzle;
        std::vector<std::pair<char const*, char const*>> states;
        std::function<void(TPuzzleInputs const&)> check;
    };
    std::vector<TCase> const cases = {
        {"Telescope",
         {},
         [](TPuzzleInputs const& in) {
             EXPECT_EQ((std::vector<float>{180.0f, 180.0f}), in.reals);
             EXPECT_EQ(std::vector<bool>{false}, in.flags);
         }},
        {"Telescope",
         {{"bg4.telescope.x", "12.5"}, {"bg4.telescope.y", "-3"}, {"chestzoom.paper.seen", "true"}},
         [](TPuzzleInputs const& in) {
             EXPECT_EQ((std::vector<float>{12.5f, -3.0f}), in.reals);
             EXPECT_EQ(std::vector<bool>{true}, in.flags);
         }},
        {"table_2_1", {}, [](TPuzzleInputs const& in) { EXPECT_FALSE(in.secondStage); }},
        {"table_2_1",
         {{"bg3.t_puzzle_progress.state", "first"}},
         [](TPuzzleInputs const& in) { EXPECT_FALSE(in.secondStage); }},
        {"table_2_1",
         {{"bg3.t_puzzle_progress.state", "second"},
          {"bg3.puzzle.piece.1.state", "4"},
          {"bg3.puzzle.piece.13.state", "7"}},
         [](TPuzzleInputs const& in) {
             EXPECT_TRUE(in.secondStage);
             ASSERT_EQ(13u, in.pieces.size());
             EXPECT_EQ(4, in.pieces[0]);
             EXPECT_EQ(0, in.pieces[1]);
             EXPECT_EQ(7, in.pieces[12]);
         }},
        {"disks",
         {{"bg1.puzzle.disk.1.state", "2"},
          {"bg1.puzzle.disk.3.state", "1"},
          {"bg2.light.dur", "1500"},
          {"bg2.dark.dur", "x"}},
         [](TPuzzleInputs const& in) {
             EXPECT_EQ((std::vector<int>{2, 0, 1}), in.pieces);
             EXPECT_EQ(1500, in.lightDuration);
             EXPECT_EQ(0, in.darkDuration);
         }},
        {"Mishki",
         {{"joystick.placed", "yes"}, {"coin.inserted", "true"}},
         [](TPuzzleInputs const& in) {
             EXPECT_EQ((std::vector<bool>{true, false}), in.flags);
         }},
        {"Chest",
         {{"bg4.chest.a", "3"}, {"bg4.chest.c", "9"}},
         [](TPuzzleInputs const& in) {
             EXPECT_EQ((std::vector<int>{3, 0, 9}), in.numbers);
         }},
        {"horn_puzzle",
         {{"horn.placed", "yes"}, {"horn.state", "up"}, {"puzzle.horn.horns", "121"}},
         [](TPuzzleInputs const& in) {
             EXPECT_EQ(std::vector<bool>{true}, in.flags);
             EXPECT_EQ((std::vector<str>{"up", "121"}), in.texts);
         }},
        {"dream_table",
         {{"bg2.puzzle.piece.10.state", "5"}},
         [](TPuzzleInputs const& in) {
             ASSERT_EQ(10u, in.pieces.size());
             EXPECT_EQ(5, in.pieces[9]);
         }},
        {"warehouse_code",
         {{"puzzle.warehouse_code.code_digit", "0451"}},
         [](TPuzzleInputs const& in) { EXPECT_EQ(std::vector<str>{"0451"}, in.texts); }},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.puzzle);
        Run([&](TGameDriver&, gamewindow& window) {
            TRecordingCreator recorder(c.puzzle);
            for (auto const& state : c.states) window.GetChapter()->SetGlobalState(state.first, state.second);
            window.CreatePuzzleWindow(c.puzzle);
            ASSERT_EQ(1u, recorder.inputs.size());
            EXPECT_EQ(window.GetChapter(), recorder.inputs[0].room);
            c.check(recorder.inputs[0]);
        });
    }
}

TEST_F(GameWindowPuzzlesTest, AnOpenPuzzleSitsOnItsUnderlayOverAnInactiveRoom) {
    Run([&](TGameDriver&, gamewindow& window) {
        TRecordingCreator cube("Cube");
        window.CreatePuzzleWindow("Cube");
        ASSERT_NE(nullptr, cube.made);
        std::vector<TImage*> const underlays = Underlays(window);
        ASSERT_EQ(1u, underlays.size());
        EXPECT_EQ(underlays[0], cube.made->GetParent());
        // Started once it sat on the underlay.
        EXPECT_EQ(cube.made, cube.startedOn);
        EXPECT_EQ(underlays[0], cube.parentAtStart);
        EXPECT_EQ(0.0f, underlays[0]->GetAlpha());
        EXPECT_EQ(1.0f, underlays[0]->GetScale());
        EXPECT_FALSE(window.GetGameScreen()->IsActive());
        EXPECT_FALSE(window.GetGui()->GetRoomButtonsActive());
        EXPECT_FALSE(window.GetGui()->IsHintSystemActive());
    });
}

TEST_F(GameWindowPuzzlesTest, NamesOutsideTheRegistryOpenNothing) {
    Run([&](TGameDriver& g, gamewindow& window) {
        // A creator set for a name no puzzle added makes no puzzle of it either.
        TRecordingCreator stray("Lock");
        for (char const* name : {"cube", "Lock", "", "Tir "}) {
            SCOPED_TRACE(name);
            g.ClearLog();
            window.CreatePuzzleWindow(name);
            EXPECT_TRUE(Underlays(window).empty());
            EXPECT_TRUE(window.GetGameScreen()->IsActive());
            EXPECT_TRUE(window.GetGui()->IsHintSystemActive());
            EXPECT_NE(std::string::npos, g.Log().find("no puzzle named"));
        }
        EXPECT_TRUE(stray.inputs.empty());
    });
}

TEST_F(GameWindowPuzzlesTest, TheStandInShowsTheNameAndCloses) {
    // Every name of the table has its own window by now: "disks" opens the stand-in here.
    TPuzzleCreator const own = TGamePuzzles::Registry().Set("disks", TPuzzleRegistry::StandIn());
    Run([&](TGameDriver& g, gamewindow& window) {
        window.CreatePuzzleWindow("disks");
        std::vector<TImage*> const underlays = Underlays(window);
        ASSERT_EQ(1u, underlays.size());
        ASSERT_EQ(1u, underlays[0]->GetChildren().size());
        auto* standIn = TWindow::GetCast<TPuzzleStandIn>(underlays[0]->GetChildren().front());
        ASSERT_NE(nullptr, standIn);
        EXPECT_EQ(str("disks"), standIn->GetPuzzleName());
        EXPECT_EQ(1.0f, underlays[0]->GetAlpha());
        EXPECT_TRUE(HasQueued("script HintSystemActive(false);"));

        // The panel is drawn over the room.
        g.DrawFrame();
        EXPECT_EQ(0x403833u, g.Pixel(TPuzzleStandIn::kPanel.left + 4, TPuzzleStandIn::kPanel.top + 4));

        // A press off the button and a release on it close nothing; a click on it does.
        TPoint const button(TPuzzleStandIn::kCloseButton.left + 5, TPuzzleStandIn::kCloseButton.top + 5);
        standIn->OnMouseDown(TPoint(10, 10));
        standIn->OnMouseUp(button);
        EXPECT_FALSE(standIn->IsClosing());
        g.Click(button.x, button.y);
        ASSERT_TRUE(g.Turns(5));
        EXPECT_TRUE(Underlays(window).empty());
        // The game window carried the closing messages out.
        EXPECT_TRUE(window.GetGameScreen()->IsActive());
        EXPECT_TRUE(window.GetGui()->GetRoomButtonsActive());
        EXPECT_TRUE(window.GetGui()->IsHintSystemActive());

        // Closing gives the room back through the game window's messages, and the hints come
        // back as the puzzle goes.
        window.CreatePuzzleWindow("disks");
        ASSERT_EQ(1u, Underlays(window).size());
        auto* disks = TWindow::GetCast<TPuzzleStandIn>(Underlays(window)[0]->GetChildren().front());
        ASSERT_NE(nullptr, disks);
        disks->Close();
        EXPECT_TRUE(HasQueued("Action/GameWindow/ActivateGameScreen(,)"));
        EXPECT_TRUE(HasQueued("Action/Gui/SetRoomButtonsActive(true,)"));
        TWindowManager::GetInstance()->ClearDestroyedWindows();
        EXPECT_TRUE(Underlays(window).empty());
        EXPECT_TRUE(HasQueued("script HintSystemActive(true);"));
    });
    TGamePuzzles::Registry().Set("disks", own);
}
