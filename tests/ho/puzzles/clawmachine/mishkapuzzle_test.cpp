// The claw machine played in the sample chapter through the puzzle driver: the handle and the
// coin dropped into their socket and slot fit the machine (presses on the panel do nothing
// before both are in); the coin chases the lamps for four seconds and starts the tune; a carriage
// stop found under the real physics grabs the panda and drops it into the chute, which wins the
// card; the skip wins it too; the pointer leaving the window and every release stop the rail but
// never a grab cycle; the physics step is bounded; the help picture stands the field still; a
// machine without a lamp's picture and the tune's entry opens and closes; the puzzle room's
// shelf gives the items and its plaque opens the machine.
#include "puzzles/clawmachine/mishkapuzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "clues/cluesystem.h"
#include "core/sound/soundinstance.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "cursor/overlaycursor.h"
#include "gamewindow/gamewindow.h"
#include "ho/puzzles/clawmachine/clawwinsearch.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "hud/gui.h"
#include "physics/physparts.h"
#include "puzzles/clawmachine/doorsensor.h"
#include "puzzles/clawmachine/grabbermachine.h"
#include "puzzles/clawmachine/joystick.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "soundsystem/soundsystem.h"

namespace {

char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
char const* const kRoomButtonsBack = "Action/Gui/SetRoomButtonsActive(true,,)";
char const* const kCardWon = "Action/Chapter/SetGlobalState(karta2,yes,)";
char const* const kSeen = "Action/Chapter/SetGlobalState(karta2seen,true,)";
char const* const kSeenOver = "Action/Chapter/SetGlobalState(karta2seen,false,)";
char const* const kCardText =
    "SetClickZone('mishki_zoom_object',false); "
    "RedObjectPickUp('karta2','bg2.card_3.png','Clue_Button0_Off',434,542,120,587); ";
char const* const kHandleFitted =
    "ClearHand();RemoveObjectFromInventory('Game Handle');SetGlobalState('joystick.placed','yes');";
char const* const kCoinIn =
    "ClearHand();RemoveObjectFromInventory('Game Coin');SetGlobalState('coin.inserted','yes');";
char const* const kWelcome = "Overlay_Message(\"grabber_puzzle_message_1\",3000,true);coroutine.yield();";

// The play field's origin on the screen, and the places the tests press.
int const kOriginX = 288;
int const kOriginY = 144;
TPoint Screen(int x, int y) {
    return TPoint(kOriginX + x, kOriginY + y);
}
TPoint const kCloseOnScreen(254 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(254 + 636 + 60, 115 + 469 + 24);
TPoint const kHelpOnScreen(254 + 16 + 20, 115 + 478 + 20);
TPoint const kSocket = Screen(330, 400);
TPoint const kSlot = Screen(510, 400);
TPoint const kHandle = Screen(334, 380);
TPoint const kLeftButton = Screen(299, 403);
TPoint const kRightButton = Screen(384, 403);
TPoint const kGrabButton = Screen(441, 404);
// Well inside the window, off the panel and the frame's buttons.
TPoint const kInside = Screen(320, 200);

OverlayCursor& Cursor() {
    return *OverlayCursor::GetInstance();
}

// The pointer there (the game's cursor overlay follows the mouse), then the move.
void PointerTo(TPuzzleDriver& puzzles, TPoint const& at) {
    Cursor().mPos = at;
    puzzles.Move(at.x, at.y);
}
void ClickAt(TPuzzleDriver& puzzles, TPoint const& at) {
    PointerTo(puzzles, at);
    puzzles.Press(at.x, at.y);
    puzzles.Release(at.x, at.y);
}
// The item in hand dropped at the point, as the player uses it there.
void DropAt(TPuzzleDriver& puzzles, char const* item, TPoint const& at) {
    puzzles.PutInHand(item);
    ClickAt(puzzles, at);
}

TSoundSystem::sNamedSound const* Music(TMishkaPuzzle const& machine) {
    for (auto const& entry : TSoundSystem::GetInstance()->GetPlayingSounds())
        if (entry.second.mName == machine.GetMusicName()) return &entry.second;
    return nullptr;
}
bool MusicPlays(TMishkaPuzzle const& machine) {
    TSoundSystem::sNamedSound const* music = Music(machine);
    return music && !music->mPaused;
}

float CarriageSpeed(TMishkaPuzzle const& machine) {
    return std::fabs(TPhysParts::GetLinearVelocity(machine.GetMachine()->GetCarriage()).x);
}

class MishkaPlayTest : public ::testing::Test {
protected:
    void Run(std::function<void(TPuzzleDriver&)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            // The pointer rests inside the puzzle's window unless a test moves it.
            Cursor().mPos = kInside;
            body(puzzles);
        });
    }
    // Opened with the chapter's states and zoomed in; the field is open.
    static TMishkaPuzzle* OpenMachine(TPuzzleDriver& puzzles, bool handle, bool coin) {
        puzzles.Chapter()->SetGlobalState("joystick.placed", handle ? "yes" : "");
        puzzles.Chapter()->SetGlobalState("coin.inserted", coin ? "yes" : "");
        puzzles.Forget();
        auto* machine = puzzles.Open<TMishkaPuzzle>("Mishki");
        if (!machine) return nullptr;
        if (puzzles.StepUntil([&] { return machine->GetInputState() == TMishkaPuzzle::kInputOpen; }, 80) <= 0)
            return nullptr;
        return machine;
    }
    static bool WaitClosed(TPuzzleDriver& puzzles) {
        bool const gone = puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 120) > 0;
        puzzles.Steps(2);
        return gone;
    }
    static TGui* Gui(TPuzzleDriver& puzzles) { return puzzles.Window()->GetGui(); }
    TGameDriver game;
};

}  // namespace

TEST_F(MishkaPlayTest, TheHandleAndTheCoinFitTheMachineAndOnlyThenThePanelWorks) {
    Run([&](TPuzzleDriver& puzzles) {
        TMishkaPuzzle* machine = OpenMachine(puzzles, false, false);
        ASSERT_NE(nullptr, machine);
        EXPECT_EQ(1, puzzles.CountMessages(kSeen));
        EXPECT_EQ(1, puzzles.CountScripts(kWelcome));
        EXPECT_EQ("true", puzzles.State("karta2seen"));
        TJoystick& panel = *machine->GetJoystick();
        EXPECT_FALSE(panel.GetSprite(TJoystick::kHandleCentred)->mVisible);
        EXPECT_FALSE(machine->GetCoinDisplay()->mVisible);
        EXPECT_FALSE(machine->GetFrame()->GetSkipButton()->mSkipAllowed);
        EXPECT_EQ(str("turn_off"), machine->GetLampState());
        ASSERT_NE(nullptr, Music(*machine));
        EXPECT_FALSE(MusicPlays(*machine));

        // Without the handle, presses on the panel do nothing; the handle's place takes no
        // other item, nor the handle outside it.
        auto panelIsIdle = [&] {
            return !machine->GetMachine()->IsBusy() && !panel.IsDragging() &&
                   panel.GetCurrentControl() == TGrabberMachine::kControlStop;
        };
        for (TPoint const& at : {kGrabButton, kLeftButton, kRightButton, kHandle}) {
            ClickAt(puzzles, at);
            puzzles.Steps(3);
            EXPECT_TRUE(panelIsIdle());
        }
        DropAt(puzzles, "Game Coin", kSocket);
        DropAt(puzzles, "Game Handle", Screen(301, 400));
        DropAt(puzzles, "Game Handle", kSlot);
        EXPECT_FALSE(machine->IsHandlePlaced());
        EXPECT_FALSE(machine->IsCoinInserted());
        EXPECT_EQ(0, puzzles.CountScripts(kHandleFitted));

        DropAt(puzzles, "Game Handle", kSocket);
        EXPECT_TRUE(machine->IsHandlePlaced());
        EXPECT_TRUE(panel.GetSprite(TJoystick::kHandleCentred)->mVisible);
        EXPECT_EQ(1, puzzles.CountScripts(kHandleFitted));
        ASSERT_FALSE(puzzles.Effects().empty());
        EXPECT_EQ("grab_set_richag", puzzles.Effects().back());
        EXPECT_FALSE(machine->GetFrame()->GetSkipButton()->mSkipAllowed);
        puzzles.Steps(3);
        EXPECT_EQ("yes", puzzles.State("joystick.placed"));
        // The coin is still missing: the panel stays dead.
        for (TPoint const& at : {kGrabButton, kRightButton}) {
            ClickAt(puzzles, at);
            EXPECT_TRUE(panelIsIdle());
        }

        DropAt(puzzles, "Game Coin", kSlot);
        EXPECT_TRUE(machine->IsCoinInserted());
        EXPECT_TRUE(machine->GetCoinDisplay()->mVisible);
        EXPECT_EQ(1, puzzles.CountScripts(kCoinIn));
        EXPECT_EQ("grab_set_coin", puzzles.Effects().back());
        EXPECT_TRUE(MusicPlays(*machine));
        EXPECT_TRUE(machine->GetFrame()->GetSkipButton()->mSkipAllowed);
        EXPECT_EQ(str("simple"), machine->GetLampState());

        // The lamps chase for four seconds (308 steps of 13 ms), then fade out within one.
        int const chase = puzzles.StepUntil([&] { return machine->GetLampState() != str("simple"); }, 400);
        EXPECT_GE(chase, 308);
        EXPECT_LE(chase, 310);
        EXPECT_EQ(str("turn_off"), machine->GetLampState());
        puzzles.Steps(78);
        for (int i = 1; i <= TMishkaPuzzle::kLampCount; ++i)
            EXPECT_EQ(0.0f, machine->GetLamp(i)->mDrawSpec.mAlpha);
        EXPECT_EQ("yes", puzzles.State("coin.inserted"));

        // Now the right button moves the rail while held.
        PointerTo(puzzles, kRightButton);
        puzzles.Press(kRightButton.x, kRightButton.y);
        EXPECT_EQ(TGrabberMachine::kControlRight, panel.GetCurrentControl());
        puzzles.Steps(10);
        EXPECT_GT(CarriageSpeed(*machine), 1.0f);
        puzzles.Release(kRightButton.x, kRightButton.y);
    });
}

TEST_F(MishkaPlayTest, OpenedWithBothInTheLampsChaseAtOnceAndTheSkipWinsTheCard) {
    Run([&](TPuzzleDriver& puzzles) {
        TMishkaPuzzle* machine = OpenMachine(puzzles, true, true);
        ASSERT_NE(nullptr, machine);
        EXPECT_TRUE(machine->GetJoystick()->GetSprite(TJoystick::kHandleCentred)->mVisible);
        EXPECT_TRUE(machine->GetCoinDisplay()->mVisible);
        EXPECT_TRUE(machine->GetFrame()->GetSkipButton()->mSkipAllowed);
        EXPECT_TRUE(MusicPlays(*machine));
        EXPECT_EQ(str("simple"), machine->GetLampState());
        float const base = machine->GetMusicBaseVolume();
        EXPECT_FLOAT_EQ(0.6f * TSoundSystem::GroupVolume(TSoundSystem::kSoundGroup), base);
        ASSERT_TRUE(Music(*machine)->mInstance);
        EXPECT_FLOAT_EQ(base, Music(*machine)->mInstance->GetVolume());
        int const chase = puzzles.StepUntil([&] { return machine->GetLampState() != str("simple"); }, 400);
        EXPECT_GE(chase, 307);
        EXPECT_LE(chase, 310);

        // Charged after 30 seconds; the skip sends the card, then the field zooms out with the
        // music fading from the volume it played at (its volume counted once) and the window goes.
        puzzles.Steps(30 * 77 - chase);
        ClickAt(puzzles, kSkipOnScreen);
        EXPECT_TRUE(machine->IsZoomingOut());
        EXPECT_EQ(1, puzzles.CountScripts(kCardText));
        EXPECT_EQ(1, puzzles.CountMessages(kCardWon));
        std::vector<float> fade;
        for (int i = 0; i < 30 && machine->IsZoomingOut(); ++i) {
            puzzles.Step();
            TSoundSystem::sNamedSound const* music = Music(*machine);
            if (!music || !music->mInstance) break;
            fade.push_back(music->mInstance->GetVolume());
        }
        ASSERT_GE(fade.size(), 10u);
        EXPECT_GT(fade.front(), 0.9f * base);
        EXPECT_LE(fade.front(), base);
        EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend()));
        EXPECT_LT(fade.back(), base * 0.5f);
        ASSERT_TRUE(WaitClosed(puzzles));
        EXPECT_EQ("yes", puzzles.State("karta2"));
        EXPECT_EQ("false", puzzles.State("karta2seen"));
        EXPECT_EQ(1, puzzles.CountMessages(kSeenOver));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(1, puzzles.CountMessages(kRoomButtonsBack));
        for (auto const& entry : TSoundSystem::GetInstance()->GetPlayingSounds())
            EXPECT_NE(str("puzzle_mishka_music_begin"), entry.second.mName);
        EXPECT_EQ(1, puzzles.CountScripts(kCardText));
    });
}

TEST_F(MishkaPlayTest, GrabsFoundUnderTheRealPhysicsWinThePandaThroughTheChute) {
    Run([&](TPuzzleDriver& puzzles) {
        TMishkaPuzzle* machine = OpenMachine(puzzles, true, true);
        ASSERT_NE(nullptr, machine);
        // The search replays what the open puzzle did so far.
        PointerTo(puzzles, kHandle);
        int const idle = machine->GetPhysSteps();
        // The grabs the search found from one open step: four prizes into the chute, then the
        // panda. Searched again when they no longer win (about 20 s).
        TClawWin win;
        win.grabs = {{TGrabberMachine::kControlRight, 28, 10, 525},
                     {TGrabberMachine::kControlRight, 24, 10, 465},
                     {TGrabberMachine::kControlNothing, 0, 10, 484},
                     {TGrabberMachine::kControlRight, 8, 10, 545},
                     {TGrabberMachine::kControlRight, 40, 10, 0}};
        if (!TClawWinSearch::Check(idle, &win)) win = TClawWinSearch::Find(idle);
        ASSERT_TRUE(win.found) << "no grabs win from " << idle << " open steps";

        // Each grab: the handle dragged 21 pixels toward the stop and held, let go, the grab
        // button pressed once the carriage has settled.
        int expected = idle;
        for (size_t g = 0; g < win.grabs.size(); ++g) {
            SCOPED_TRACE(g);
            TClawGrab const& grab = win.grabs[g];
            if (grab.direction != TGrabberMachine::kControlNothing) {
                PointerTo(puzzles, kHandle);
                puzzles.Press(kHandle.x, kHandle.y);
                ASSERT_TRUE(machine->GetJoystick()->IsDragging());
                TPoint const to(kHandle.x + (grab.direction == TGrabberMachine::kControlRight ? 21 : -21),
                                kHandle.y);
                PointerTo(puzzles, to);
                ASSERT_EQ(grab.direction, machine->GetJoystick()->GetCurrentControl());
                puzzles.Steps(grab.railSteps);
                puzzles.Release(to.x, to.y);
            }
            puzzles.Steps(grab.settleSteps);
            expected += grab.railSteps + grab.settleSteps;
            ASSERT_EQ(expected, machine->GetPhysSteps());
            if (g + 1 == win.grabs.size()) puzzles.Forget();
            ClickAt(puzzles, kGrabButton);
            ASSERT_TRUE(machine->GetMachine()->IsBusy());
            if (g + 1 == win.grabs.size()) break;
            puzzles.Steps(grab.cycleSteps);
            expected += grab.cycleSteps;
            EXPECT_FALSE(machine->GetMachine()->IsBusy());
            EXPECT_FALSE(machine->GetDoorSensor()->IsDelivered());
        }
        int const steps =
            puzzles.StepUntil([&] { return machine->GetDoorSensor()->IsDelivered(); }, win.stepsToWin + 5);
        ASSERT_GT(steps, 0);
        EXPECT_EQ(win.stepsToWin, steps);
        EXPECT_TRUE(machine->IsZoomingOut());
        EXPECT_EQ(1, puzzles.CountScripts(kCardText));
        EXPECT_EQ(1, puzzles.CountMessages(kCardWon));
        ASSERT_NE(nullptr, Music(*machine));
        puzzles.Steps(10);
        ASSERT_NE(nullptr, Music(*machine));
        EXPECT_LT(Music(*machine)->mVolumeFactor, 1.0f);
        ASSERT_TRUE(WaitClosed(puzzles));
        EXPECT_EQ("yes", puzzles.State("karta2"));
        EXPECT_EQ("false", puzzles.State("karta2seen"));
        EXPECT_EQ(1, puzzles.CountMessages(kSeenOver));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(1, puzzles.CountMessages(kRoomButtonsBack));
        EXPECT_EQ(1, puzzles.CountScripts(kCardText));
    });
}

TEST_F(MishkaPlayTest, ThePointerLeavingAndEveryReleaseStopTheRailButNotAGrab) {
    Run([&](TPuzzleDriver& puzzles) {
        TMishkaPuzzle* machine = OpenMachine(puzzles, true, true);
        ASSERT_NE(nullptr, machine);
        TJoystick& panel = *machine->GetJoystick();

        struct Case {
            char const* what;
            std::function<void()> stop;
        } const cases[] = {
            {"the pointer leaves the window", [&] { Cursor().mPos = TPoint(100, 100); }},
            {"the pointer on the window's edge stays", [&] { Cursor().mPos = TPoint(254 + 714, 115 + 552); }},
            {"a release off the panel",
             [&] {
                 Cursor().mPos = kInside;
                 puzzles.Release(kInside.x, kInside.y);
             }},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            PointerTo(puzzles, kHandle);
            puzzles.Press(kHandle.x, kHandle.y);
            PointerTo(puzzles, TPoint(kHandle.x + 21, kHandle.y));
            ASSERT_EQ(TGrabberMachine::kControlRight, panel.GetCurrentControl());
            puzzles.Steps(5);
            c.stop();
            puzzles.Steps(8);
            bool const staysOn = std::string(c.what).find("stays") != std::string::npos;
            EXPECT_EQ(staysOn, panel.IsDragging());
            EXPECT_EQ(staysOn, CarriageSpeed(*machine) > 1.0f);
            puzzles.Release(kHandle.x, kHandle.y);
            Cursor().mPos = kInside;
            puzzles.Steps(8);
            EXPECT_LT(CarriageSpeed(*machine), 0.1f);
        }

        // A grab cycle runs to its end whatever the pointer does.
        ClickAt(puzzles, kGrabButton);
        ASSERT_TRUE(machine->GetMachine()->IsBusy());
        Cursor().mPos = TPoint(5, 5);
        puzzles.Release(5, 5);
        puzzles.Steps(40);
        EXPECT_TRUE(machine->GetMachine()->IsBusy());
        int const cycle = puzzles.StepUntil([&] { return !machine->GetMachine()->IsBusy(); }, 2000);
        EXPECT_GT(cycle, 0);
        EXPECT_TRUE(panel.GetSprite(TJoystick::kGrabReleased)->mVisible);
    });
}

TEST_F(MishkaPlayTest, ThePhysicsStepIsBoundedAndTheHelpPictureStandsTheFieldStill) {
    Run([&](TPuzzleDriver& puzzles) {
        TMishkaPuzzle* machine = OpenMachine(puzzles, true, true);
        ASSERT_NE(nullptr, machine);
        // The driver's 13 ms frames step the world by 26 ms.
        puzzles.Step();
        EXPECT_FLOAT_EQ(0.026f, machine->GetLastPhysStep());
        struct Frame {
            float seconds;
            float step;
        } const frames[] = {
            {0.001f, 0.002f},       {0.016f, 0.032f},     {1.0f / 60.0f, 2.0f / 60.0f},
            {0.017f, 1.0f / 30.0f}, {0.1f, 1.0f / 30.0f}, {3.0f, 1.0f / 30.0f},
        };
        for (Frame const& frame : frames) {
            SCOPED_TRACE(frame.seconds);
            machine->PhysUpdate(frame.seconds);
            EXPECT_FLOAT_EQ(frame.step, machine->GetLastPhysStep());
        }

        ClickAt(puzzles, kHelpOnScreen);
        puzzles.Step();
        ASSERT_NE(str("DownWait"), machine->GetFrame()->GetHelpState());
        int const steps = machine->GetPhysSteps();
        str const lamps = machine->GetLampState();
        float const timer = machine->GetLampTimer();
        puzzles.Steps(120);
        EXPECT_EQ(steps, machine->GetPhysSteps());
        EXPECT_EQ(timer, machine->GetLampTimer());
        EXPECT_EQ(lamps, machine->GetLampState());
        // A press anywhere hides it; the field runs again once it has faded.
        ClickAt(puzzles, kInside);
        ASSERT_LT(0, puzzles.StepUntil([&] { return machine->GetPhysSteps() > steps; }, 120));
        EXPECT_TRUE(machine->IsOpen());

        // The close button: no card, only the end of the visit.
        puzzles.Forget();
        ClickAt(puzzles, kCloseOnScreen);
        EXPECT_TRUE(machine->IsZoomingOut());
        ASSERT_TRUE(WaitClosed(puzzles));
        EXPECT_EQ(0, puzzles.CountMessages(kCardWon));
        EXPECT_EQ(0, puzzles.CountScripts(kCardText));
        EXPECT_EQ(1, puzzles.CountMessages(kSeenOver));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
    });
}

TEST_F(MishkaPlayTest, AMachineWithoutALampPictureAndTheTunesEntryOpensAndCloses) {
    Run([&](TPuzzleDriver& puzzles) {
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("mishki");
        ASSERT_NE(nullptr, group);
        group->mResources.erase("mishki.lamp3");
        TSoundSystem::GetInstance()->mSounds.erase("grab_begin");
        TMishkaPuzzle* machine = OpenMachine(puzzles, false, false);
        ASSERT_NE(nullptr, machine);
        std::string const& log = puzzles.Game().Log();
        EXPECT_NE(std::string::npos, log.find("no picture \"mishki.lamp3\"")) << log;
        EXPECT_NE(std::string::npos, log.find("no sound \"grab_begin\" in the sound list")) << log;
        EXPECT_EQ(std::string::npos, log.find("mishki.lamp4")) << log;
        EXPECT_FLOAT_EQ(TSoundSystem::GroupVolume(TSoundSystem::kSoundGroup), machine->GetMusicBaseVolume());
        EXPECT_FALSE(MusicPlays(*machine));

        DropAt(puzzles, "Game Handle", kSocket);
        DropAt(puzzles, "Game Coin", kSlot);
        EXPECT_EQ(str("simple"), machine->GetLampState());
        puzzles.Steps(100);
        puzzles.Game().DrawFrame();
        ClickAt(puzzles, kCloseOnScreen);
        ASSERT_TRUE(WaitClosed(puzzles));
        EXPECT_EQ("false", puzzles.State("karta2seen"));
    });
}

TEST_F(MishkaPlayTest, ThePuzzleRoomsShelfGivesTheItemsAndItsPlaqueOpensTheMachine) {
    Run([&](TPuzzleDriver& puzzles) {
        TGameDriver& g = puzzles.Game();
        auto room = [&] {
            TScene* scene = puzzles.Chapter()->GetCurrentScene();
            return std::string(scene ? scene->GetName().c_str() : "");
        };
        g.Click(945, 115);
        for (int i = 0; i < 200 && room() != "puzzles"; ++i) g.Turn();
        ASSERT_EQ("puzzles", room());
        g.Turns(100);
        g.Click(950, 300);
        g.Turns(3);
        ASSERT_TRUE(Gui(puzzles)->IsItemInInventory("Game Handle")) << g.Log();
        ASSERT_TRUE(Gui(puzzles)->IsItemInInventory("Game Coin"));
        g.Click(795, 210);
        g.Turns(3);
        auto* machine = TWindow::GetCast<TMishkaPuzzle>(puzzles.Puzzle());
        ASSERT_NE(nullptr, machine) << g.Log();
        Cursor().mPos = kInside;
        ASSERT_LT(0, puzzles.StepUntil([&] { return machine->IsOpen(); }, 80));
        g.DrawFrame();
        char const* video = std::getenv("SDL_VIDEODRIVER");
        if (video && std::string(video) == "offscreen") {
            // The control panel's grey at the field's bottom right, drawn in the window.
            uint32_t const panel = g.Pixel(kOriginX + 600, kOriginY + 460);
            EXPECT_NEAR(70, static_cast<int>(panel >> 16), 6) << std::hex << panel;
            EXPECT_NEAR(86, static_cast<int>(panel & 0xFF), 6) << std::hex << panel;
        }

        // Fitted and inserted from the bag, a second visit starts with both in place.
        DropAt(puzzles, "Game Handle", kSocket);
        DropAt(puzzles, "Game Coin", kSlot);
        puzzles.Steps(3);
        EXPECT_FALSE(Gui(puzzles)->IsItemInInventory("Game Handle"));
        EXPECT_FALSE(Gui(puzzles)->IsItemInInventory("Game Coin"));
        ClickAt(puzzles, kCloseOnScreen);
        ASSERT_TRUE(WaitClosed(puzzles));
        g.Click(950, 300);
        g.Turns(3);
        EXPECT_FALSE(Gui(puzzles)->IsItemInInventory("Game Handle"));
        EXPECT_FALSE(Gui(puzzles)->IsItemInInventory("Game Coin"));
        g.Click(795, 210);
        g.Turns(3);
        machine = TWindow::GetCast<TMishkaPuzzle>(puzzles.Puzzle());
        ASSERT_NE(nullptr, machine);
        EXPECT_TRUE(machine->IsHandlePlaced());
        EXPECT_TRUE(machine->IsCoinInserted());

        // The skip gives the card: it becomes the active clue.
        puzzles.Steps(30 * 77);
        ClickAt(puzzles, kSkipOnScreen);
        ASSERT_TRUE(WaitClosed(puzzles));
        g.Turns(5);
        EXPECT_EQ("yes", puzzles.State("karta2"));
        EXPECT_EQ(str("karta2"), Gui(puzzles)->GetClueSystem()->GetActiveClue()) << g.Log();
    });
}
