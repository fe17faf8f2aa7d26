// The puzzle windows the game window opens by name, on the headless engine, with the game's own
// puzzles: a puzzle's opening check as the game window honours it (the gallery's, "Tir"), the
// inputs the game's puzzles read from the chapter's states and the puzzle started with them,
// names that open nothing, the room switched off under an open puzzle, and a puzzle's close
// carried out by the game window. A registry of the test's own shows what the registry keeps
// for a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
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
#include "puzzles/cube/cubepuzzle.h"
#include "puzzles/disks/puzzle_disks.h"
#include "puzzles/frame/puzzleclosing.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/gallery/tirpuzzle.h"
#include "puzzles/registry/gamepuzzles.h"
#include "scene/chapter.h"

namespace {

// Brings up a headless engine with one chapter, "ch1", starting in "hall", and checks how the game
// window opens, refuses and closes puzzles. Run builds the engine, the window and the chapter,
// hands them to a test's body and takes them down again. A request goes through
// CreatePuzzleWindow, and an opened puzzle is found as the single child of an image on the game
// screen. Many effects are not immediate but wait as messages or scripts in the window manager's
// queue, so the tests look at the queue first and let turns pass before checking the result.
class GameWindowPuzzlesTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&, gamewindow&)>;

    // A fatal assertion in the body returns from the body alone, so the teardown below still runs.
    // A test may call this several times, each time with a newly built window and chapter.
    void Run(TBody const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            OverlayCursor::Create(TPoint(1, 1));
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
            element.mName = "ch1";
            element.mType = "chapter";
            element.mStartLevel = "hall";
            // The game window goes into a modal window carrying the chapter's name, and the
            // teardown later pops that window by its id.
            auto* level = new TModalWindow;
            level->SetName(element.mName);
            auto* window = new gamewindow;
            level->AdoptChild(window, false);
            TWindowManager* windows = TWindowManager::GetInstance();
            // The level is on the modal stack before the window is initialised, given its chapter
            // and started. The bodies rely on the result: GetChapter and GetGui are dereferenced
            // without a check.
            windows->PushModal(level);
            window->CInit();
            window->SendChapterData(&element);
            window->Start();
            body(g, *window);
            // Pops whatever the body left open, the level included. The screen can itself be the
            // top modal window and has to stay, so reaching it ends the loop, as does an empty
            // stack.
            while (TModalWindow* top = windows->GetTopModalWindow()) {
                if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
                windows->PopModal(top->GetIdText());
            }
            // These turns come before the singletons are shut down, while the cursor, the settings
            // and the commander still exist for whatever the popped windows left to do.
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
        // The queue is read and not emptied, so a test can ask about several messages in a row, as
        // long as it does so before a turn carries them out.
        std::vector<std::string> lines;
        for (TMessage* message : TWindowManager::GetInstance()->GetQueuedMessages()) {
            if (auto* game = message->GetCast<GameWindowMessage>()) {
                // The form is type/target/command(param1,param2). Empty parameters keep their
                // comma: a command without any reads "ActivateGameScreen(,)", one with only the
                // first "SetRoomButtonsActive(true,)".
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
        // The whole line has to match, parameters and punctuation included; part of a command
        // finds nothing.
        std::vector<std::string> const lines = Queued();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Every underlay the game screen holds.
    static std::vector<TImage*> Underlays(gamewindow& window) {
        std::vector<TImage*> underlays;
        // Only direct children of the game screen are looked at, and children that are not images
        // are passed over.
        for (TWindow* child : window.GetGameScreen()->GetChildren()) {
            if (auto* image = TWindow::GetCast<TImage>(child)) underlays.push_back(image);
        }
        return underlays;
    }
    // The puzzle window on the only underlay; null when there is none.
    template <class T>
    static T* OpenPuzzle(gamewindow& window) {
        std::vector<TImage*> const underlays = Underlays(window);
        // Anything but exactly one underlay with exactly one child gives null, and so does a
        // window of another class. A result therefore also shows that no second puzzle lies on the
        // screen.
        if (underlays.size() != 1 || underlays[0]->GetChildren().size() != 1) return nullptr;
        return TWindow::GetCast<T>(underlays[0]->GetChildren().front());
    }

    TGameDriver game;
    // Handed to the game window by address; as a member of the fixture it outlives every Run of
    // its test.
    tElement element;
};

}  // namespace

TEST_F(GameWindowPuzzlesTest, TirOpensOnlyWhenArmed) {
    Run([&](TGameDriver& g, gamewindow& window) {
        TGui& gui = *window.GetGui();
        chapter& room = *window.GetChapter();

        // Neither bullets nor armed: the message, and the hints come back.
        g.ClearLog();
        // Asked for through the script command, where the later openings call the game window
        // directly.
        g.RunCommander("Puzzle('Tir')");
        EXPECT_TRUE(HasQueued("script Overlay_Message(\"tir_puzzle_message_1\",3000,false);"));
        EXPECT_TRUE(gui.IsHintSystemActive());
        EXPECT_TRUE(Underlays(window).empty());

        // Bullets in the bag: armed, the bullets used up, opened.
        gui.CreateInventoryItem("Bullets", "Bullets", boost::shared_ptr<TSprite>(), "bullets_inv", "bullets");
        // The item has to be created under its name first; this puts it into the bag.
        gui.AddItemToInventory("Bullets");
        window.CreatePuzzleWindow("Tir");
        auto* tir = OpenPuzzle<TTirPuzzle>(window);
        ASSERT_NE(nullptr, tir);
        // At this point the state is only a queued message, while the bullets have already left
        // the bag.
        EXPECT_TRUE(HasQueued("Action/Chapter/SetGlobalState(tir_armed,yes)"));
        EXPECT_FALSE(gui.IsItemInInventory("Bullets"));

        // The message arms it; once this one has closed, the next "Tir" opens on that alone.
        TPuzzleClosing::Finish(tir);
        // Lets the queued message set tir_armed and the finished window go. With the bullets
        // spent, the second opening can rest on that state alone.
        g.Turns(2);
        EXPECT_TRUE(Underlays(window).empty());
        // The fallback is empty, so a state that was never set could not pass for "yes".
        EXPECT_STREQ("yes", room.GetGlobalState("tir_armed", "").c_str());
        window.CreatePuzzleWindow("Tir");
        EXPECT_NE(nullptr, OpenPuzzle<TTirPuzzle>(window));
        EXPECT_FALSE(gui.IsHintSystemActive());
    });
}

TEST_F(GameWindowPuzzlesTest, InputsComeFromTheChaptersStates) {
    // One puzzle name, the chapter states set beforehand, and the check of what the registry read
    // from them.
    struct TCase {
        char const* puzzle;
        std::vector<std::pair<char const*, char const*>> states;
        std::function<void(TPuzzleInputs const&)> check;
    };
    std::vector<TCase> const cases = {
        {"Telescope",
         {},
         [](TPuzzleInputs const& in) {
             // With no states set, both coordinates fall back to 180 and the flag to false.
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
             // Piece numbers in the state names start at 1, indices at 0: piece 1 lands in
             // pieces[0] and piece 13 in pieces[12]. Piece 2 has no state and reads 0. The size is
             // asserted first because the last index depends on it.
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
             // Disk 2 has no state, so its place is kept with a 0 and disk 3 stays at index 2.
             EXPECT_EQ((std::vector<int>{2, 0, 1}), in.pieces);
             EXPECT_EQ(1500, in.lightDuration);
             // "x" is no number and reads as 0, as a missing state does.
             EXPECT_EQ(0, in.darkDuration);
         }},
        {"Mishki",
         {{"joystick.placed", "yes"}, {"coin.inserted", "true"}},
         [](TPuzzleInputs const& in) {
             // Both states are set, yet one flag is expected false: holding some value is not
             // enough to raise a flag.
             EXPECT_EQ((std::vector<bool>{true, false}), in.flags);
         }},
        {"Chest",
         {{"bg4.chest.a", "3"}, {"bg4.chest.c", "9"}},
         [](TPuzzleInputs const& in) {
             // The middle number has no state and reads 0 without shifting the 9.
             EXPECT_EQ((std::vector<int>{3, 0, 9}), in.numbers);
         }},
        {"horn_puzzle",
         {{"horn.placed", "yes"}, {"horn.state", "up"}, {"puzzle.horn.horns", "121"}},
         [](TPuzzleInputs const& in) {
             EXPECT_EQ(std::vector<bool>{true}, in.flags);
             // Digits stay text here, as in the warehouse code below, where a number would lose
             // the leading zero of "0451".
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
        // Each case gets its own Run, so states set for one do not reach the next, which matters
        // where a puzzle is listed more than once.
        Run([&](TGameDriver&, gamewindow& window) {
            chapter& room = *window.GetChapter();
            for (auto const& state : c.states) room.SetGlobalState(state.first, state.second);
            TPuzzleInputs in;
            // Asks the registry directly; no puzzle window is opened for these cases.
            ASSERT_TRUE(TGamePuzzles::Registry().ReadInputs(c.puzzle, room, in));
            EXPECT_EQ(str(c.puzzle), in.name);
            EXPECT_EQ(&room, in.room);
            c.check(in);
        });
    }
}

TEST_F(GameWindowPuzzlesTest, TheOpenedPuzzleStartsWithTheRoomsStates) {
    Run([&](TGameDriver&, gamewindow& window) {
        chapter& room = *window.GetChapter();
        room.SetGlobalState("bg1.puzzle.disk.1.state", "2");
        room.SetGlobalState("bg1.puzzle.disk.3.state", "1");
        room.SetGlobalState("bg2.light.dur", "1500");
        room.SetGlobalState("bg2.dark.dur", "500");
        // The states are set before this call because the puzzle takes them as it opens.
        window.CreatePuzzleWindow("disks");
        auto* disks = OpenPuzzle<TPuzzle_disks>(window);
        ASSERT_NE(nullptr, disks);
        // GetDiskState counts disks from 1, unlike the pieces in the inputs.
        EXPECT_EQ(2, disks->GetDiskState(1));
        EXPECT_EQ(0, disks->GetDiskState(2));
        EXPECT_EQ(1, disks->GetDiskState(3));
        // The states hold milliseconds and the puzzle seconds: 1500 gives 1.5, and the cycle is
        // light plus dark, 1500 + 500, so 2.0.
        EXPECT_FLOAT_EQ(1.5f, disks->GetLightSeconds());
        EXPECT_FLOAT_EQ(2.0f, disks->GetCycleSeconds());
    });
}

TEST_F(GameWindowPuzzlesTest, AnOpenPuzzleSitsOnItsUnderlayOverAnInactiveRoom) {
    Run([&](TGameDriver& g, gamewindow& window) {
        window.CreatePuzzleWindow("Cube");
        // Taken apart by hand instead of through OpenPuzzle, since the underlay itself is checked
        // too.
        std::vector<TImage*> const underlays = Underlays(window);
        ASSERT_EQ(1u, underlays.size());
        ASSERT_EQ(1u, underlays[0]->GetChildren().size());
        auto* cube = TWindow::GetCast<TCubePuzzle>(underlays[0]->GetChildren().front());
        ASSERT_NE(nullptr, cube);
        EXPECT_EQ(0.0f, underlays[0]->GetAlpha());
        EXPECT_EQ(1.0f, underlays[0]->GetScale());
        EXPECT_FALSE(window.GetGameScreen()->IsActive());
        EXPECT_FALSE(window.GetGui()->GetRoomButtonsActive());
        EXPECT_FALSE(window.GetGui()->IsHintSystemActive());
        // Started once it sat on the underlay: it took the underlay as the backdrop its zoom
        // darkens.
        EXPECT_TRUE(g.TurnUntil([&] { return underlays[0]->GetAlpha() > 0.0f; }, 200));
    });
}

TEST_F(GameWindowPuzzlesTest, NamesOutsideTheRegistryOpenNothing) {
    Run([&](TGameDriver& g, gamewindow& window) {
        // Names match exactly: "cube" differs from "Cube" in case, and "Tir " from "Tir" by a
        // trailing space.
        for (char const* name : {"cube", "Lock", "", "Tir "}) {
            SCOPED_TRACE(name);
            // Cleared for each name, so the message found below belongs to this request and not to
            // the one before.
            g.ClearLog();
            window.CreatePuzzleWindow(name);
            EXPECT_TRUE(Underlays(window).empty());
            EXPECT_TRUE(window.GetGameScreen()->IsActive());
            EXPECT_TRUE(window.GetGui()->IsHintSystemActive());
            EXPECT_NE(std::string::npos, g.Log().find("no puzzle named"));
        }
    });
}

TEST_F(GameWindowPuzzlesTest, AClosingPuzzleGivesTheRoomBack) {
    Run([&](TGameDriver& g, gamewindow& window) {
        window.CreatePuzzleWindow("disks");
        auto* disks = OpenPuzzle<TPuzzle_disks>(window);
        ASSERT_NE(nullptr, disks);
        EXPECT_TRUE(HasQueued("script HintSystemActive(false);"));
        // One puzzle at a time: another asked for while it is open does not open.
        window.CreatePuzzleWindow("Cube");
        // The same pointer comes back, so the request neither replaced the open puzzle nor added
        // an underlay beside it.
        EXPECT_EQ(disks, OpenPuzzle<TPuzzle_disks>(window));

        // Closing gives the room back through the game window's messages, and the hints come
        // back as the puzzle goes.
        disks->Close();
        EXPECT_TRUE(HasQueued("Action/GameWindow/ActivateGameScreen(,)"));
        EXPECT_TRUE(HasQueued("Action/Gui/SetRoomButtonsActive(true,)"));
        EXPECT_TRUE(Underlays(window).empty());
        // Clears the closed window away without a turn, because a turn would also carry out the
        // messages and the next check looks for one still in the queue.
        TWindowManager::GetInstance()->ClearDestroyedWindows();
        EXPECT_TRUE(HasQueued("script HintSystemActive(true);"));
        // The game window carried the closing messages out.
        ASSERT_TRUE(g.Turns(5));
        EXPECT_TRUE(window.GetGameScreen()->IsActive());
        EXPECT_TRUE(window.GetGui()->GetRoomButtonsActive());
        EXPECT_TRUE(window.GetGui()->IsHintSystemActive());

        // The next puzzle opens once the last has gone.
        window.CreatePuzzleWindow("Cube");
        EXPECT_NE(nullptr, OpenPuzzle<TCubePuzzle>(window));
    });
}

TEST_F(GameWindowPuzzlesTest, ARegistryKeepsWhatWasAddedForAName) {
    Run([&](TGameDriver&, gamewindow& window) {
        chapter& room = *window.GetChapter();
        room.SetGlobalState("lamp.on", "yes");
        TPuzzleRegistry registry;
        TWindow* made = nullptr;
        TPuzzleCreator lamp;
        // Remembers the window in made for the comparison below; the caller owns it, here through
        // lampWindow.
        lamp.create = [&](TPuzzleInputs const&) -> TWindow* { return made = new TWindow; };
        registry.Add(
            "Lamp",
            [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                in.flags = {states.Is("lamp.on", "yes")};
            },
            lamp, [](TPuzzleInputs const& in, TGui&) { return in.flags.at(0); });
        registry.Add("Plain", nullptr, TPuzzleCreator());

        // A known name reads its inputs, asks its check and makes its window.
        TPuzzleInputs in;
        ASSERT_TRUE(registry.ReadInputs("Lamp", room, in));
        EXPECT_EQ(str("Lamp"), in.name);
        EXPECT_EQ(&room, in.room);
        EXPECT_EQ(std::vector<bool>{true}, in.flags);
        EXPECT_TRUE(registry.MayOpen("Lamp", in, *window.GetGui()));
        // The chapter still holds "yes" for lamp.on; the check goes by the inputs it is given and
        // does not read the state again.
        in.flags = {false};
        EXPECT_FALSE(registry.MayOpen("Lamp", in, *window.GetGui()));
        TPuzzleCreator const found = registry.Get("Lamp");
        ASSERT_TRUE(found.create);
        std::unique_ptr<TWindow> lampWindow(found.create(in));
        EXPECT_EQ(made, lampWindow.get());

        // A name without a reader or a check still reads and opens; one whose creator makes no
        // window, or a name never added, gets an empty creator.
        TPuzzleInputs plain;
        EXPECT_TRUE(registry.ReadInputs("Plain", room, plain));
        EXPECT_TRUE(registry.MayOpen("Plain", plain, *window.GetGui()));
        EXPECT_FALSE(registry.Get("Plain").create);
        TPuzzleInputs none;
        // An unknown name is told by this false result, while "Plain", which has no reader, still
        // returns true.
        EXPECT_FALSE(registry.ReadInputs("Stove", room, none));
        EXPECT_FALSE(registry.Get("Stove").create);

        // A later entry of the same name replaces the first.
        registry.Add("Lamp", nullptr, TPuzzleCreator());
        EXPECT_FALSE(registry.Get("Lamp").create);
        TPuzzleInputs again;
        ASSERT_TRUE(registry.ReadInputs("Lamp", room, again));
        // The reader is replaced along with the creator: lamp.on is still "yes", yet no flag is
        // read.
        EXPECT_TRUE(again.flags.empty());
        // The check is gone as well; the first one would have thrown at flags.at(0) on these empty
        // flags.
        EXPECT_TRUE(registry.MayOpen("Lamp", again, *window.GetGui()));
    });
}
