// The red telegraph button played in the sample chapter through the puzzle driver, on its 13 ms
// steps: the strip waits for a first press, which starts it without a beep; the whole message
// keyed in time solves the puzzle at the next entry change; dashes are judged by how long they
// were held, dots by being released at the reading point; every error gives the remark (its
// board's text laid out when the puzzle opened, none on the way), puts the strip back and the
// button up; the lightning follows its chapter state; the skip solves,
// the close does not; a close-up without its dot picture still opens and closes.
#include "puzzles/redbutton/puzzle_morze.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"
#include "tasks/messagetask.h"

namespace {

char const* const kRemark = "Overlay_Message(\"chapter1_level1_scene3_dialog_puzzle_error_1\",2000,false);";
char const* const kButtonDown = "Action/Chapter/SetGlobalState(gs_redbutton,down,)";
char const* const kButtonUp = "Action/Chapter/SetGlobalState(gs_redbutton,up,)";
char const* const kSolvedReport = "Action/Chapter/SetGlobalState(gs_puzzle_morze,solved,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
char const* const kRoomButtonsOn = "Action/Gui/SetRoomButtonsActive(true,,)";
// The red button's middle and a point of the close-up clear of it.
TPoint const kButtonOnScreen(286 + 302 + 48, 144 + 331 + 32);
TPoint const kPanelOnScreen(286 + 560, 144 + 420);
TPoint const kCloseOnScreen(252 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(252 + 636 + 60, 115 + 469 + 24);
// Steps of 13 ms.
int const kOneSecond = 77;  // 1.001 s

// Whether the beep loop plays (and is not paused).
bool BeepSounds() {
    TSoundSystem* sounds = TSoundSystem::PeekInstance();
    if (!sounds) return false;
    for (auto const& entry : sounds->GetPlayingSounds())
        if (entry.second.mName == str("puzzle_morze_morze_sound")) return !entry.second.mPaused;
    return false;
}

class MorzePlayTest : public ::testing::Test {
protected:
    void Run(std::function<void(TPuzzleDriver&, TPuzzle_morze&)> const& body,
             std::function<void()> const& beforeOpening = nullptr) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            if (beforeOpening) beforeOpening();
            auto* morze = puzzles.Open<TPuzzle_morze>("morze");
            ASSERT_NE(nullptr, morze);
            ASSERT_LT(0, puzzles.StepUntil([&] { return morze->IsOpen(); }, 60));
            puzzles.Forget();
            body(puzzles, *morze);
        });
    }
    static void Press(TPuzzleDriver& puzzles) { puzzles.Press(kButtonOnScreen.x, kButtonOnScreen.y); }
    static void Release(TPuzzleDriver& puzzles) { puzzles.Release(kButtonOnScreen.x, kButtonOnScreen.y); }
    // The first press and its release: the strip runs.
    static void Start(TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        Press(puzzles);
        Release(puzzles);
        ASSERT_TRUE(morze.IsRunning());
    }
    static void StepToEntry(TPuzzleDriver& puzzles, TPuzzle_morze& morze, int entry) {
        ASSERT_LE(0, puzzles.StepUntil([&] { return morze.GetCurrentEntry() == entry; }, 3000)) << entry;
    }
    // The steps until the strip stops.
    static int StepsToStop(TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        return puzzles.StepUntil([&] { return morze.IsWaitingForStart(); }, 3000);
    }
    // The reading point leaves the first dot (entry 6, pixels 80 to 96) 96 / 528 x 28 s after
    // the start: on the 392nd step.
    static constexpr int kFirstDotLeft = 392;
    // A press held for that many steps, starting a few steps into the entry.
    static void Key(TPuzzleDriver& puzzles, TPuzzle_morze& morze, int entry, int heldSteps) {
        StepToEntry(puzzles, morze, entry);
        puzzles.Steps(3);
        Press(puzzles);
        puzzles.Steps(heldSteps);
        Release(puzzles);
    }
    // Every symbol from the first entry up to the last before keyed right: dots briefly,
    // dashes for 1.5 s.
    static void KeyRange(TPuzzleDriver& puzzles, TPuzzle_morze& morze, int first, int before) {
        for (int entry = first; entry < before; ++entry) {
            int const code = morze.GetCode(entry);
            if (code == TPuzzle_morze::kGap) continue;
            Key(puzzles, morze, entry, code == TPuzzle_morze::kDash ? 116 : 10);
            ASSERT_EQ(TPuzzle_morze::kCorrect, morze.GetEntryState(entry)) << entry;
        }
    }
    // The strip stopped and back at its start, every entry pending, the button up.
    static void ExpectReset(TPuzzle_morze const& morze) {
        EXPECT_TRUE(morze.IsWaitingForStart());
        EXPECT_FALSE(morze.IsRunning());
        EXPECT_FLOAT_EQ(TPuzzle_morze::kReadingPoint, morze.GetStripX());
        EXPECT_EQ(1, morze.GetCurrentEntry());
        for (int entry = 1; entry <= TPuzzle_morze::kEntries; ++entry)
            EXPECT_EQ(TPuzzle_morze::kPending, morze.GetEntryState(entry)) << entry;
        EXPECT_TRUE(morze.GetRedButton()->mVisible);
        EXPECT_FALSE(morze.GetPressedRedButton()->mVisible);
        EXPECT_FALSE(BeepSounds());
    }
    TGameDriver game;
};

}  // namespace

TEST_F(MorzePlayTest, TheStripIsLaidOutFromTheMessageAndWaitsForTheFirstPress) {
    Run([&](TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        // Five gaps, dot dot dot, dot dot dash, dot dash dot dot, five gaps.
        std::string codes;
        for (int entry = 1; entry <= TPuzzle_morze::kEntries; ++entry)
            codes += std::to_string(morze.GetCode(entry));
        EXPECT_EQ("0000010101001010500105010100000", codes);
        EXPECT_FLOAT_EQ(528.0f, morze.GetTotalWidth());
        EXPECT_FLOAT_EQ(28.0f, morze.GetPlayTime());
        EXPECT_FLOAT_EQ(80.0f, morze.GetEntryX(6));
        EXPECT_FLOAT_EQ(256.0f, morze.GetEntryX(17));
        EXPECT_FLOAT_EQ(288.0f, morze.GetEntryX(18));
        // Symbols sit on the strip's middle line by their picture's height.
        EXPECT_FLOAT_EQ(25.0f - 8.0f, morze.GetSymbol(6)->mDrawSpec.mMatrix[2].y);
        EXPECT_FLOAT_EQ(25.0f, morze.GetSymbol(1)->mDrawSpec.mMatrix[2].y);
        EXPECT_TRUE(morze.GetHighlight(1)->mVisible);

        puzzles.Steps(kOneSecond);
        EXPECT_FLOAT_EQ(TPuzzle_morze::kReadingPoint, morze.GetStripX());
        EXPECT_TRUE(morze.IsWaitingForStart());

        // A press beside the button does nothing.
        puzzles.Click(kPanelOnScreen.x, kPanelOnScreen.y);
        EXPECT_TRUE(morze.IsWaitingForStart());
        EXPECT_EQ(0, puzzles.CountMessages(kButtonDown));

        // The first press starts the strip without a beep and keys nothing.
        Press(puzzles);
        EXPECT_TRUE(morze.IsRunning());
        EXPECT_FALSE(BeepSounds());
        EXPECT_FALSE(morze.GetRedButton()->mVisible);
        EXPECT_TRUE(morze.GetPressedRedButton()->mVisible);
        puzzles.Steps(2);
        EXPECT_EQ("down", puzzles.State("gs_redbutton"));
        Release(puzzles);
        puzzles.Step();
        EXPECT_EQ("up", puzzles.State("gs_redbutton"));

        // 528 pixels in 28 seconds.
        float const x = morze.GetStripX();
        puzzles.Steps(kOneSecond);
        EXPECT_NEAR(1.001f * 528.0f / 28.0f, x - morze.GetStripX(), 0.05f);
        // A press in the leading gaps beeps but keys nothing.
        Press(puzzles);
        EXPECT_TRUE(BeepSounds());
        Release(puzzles);
        EXPECT_FALSE(BeepSounds());
        for (int entry = 1; entry <= TPuzzle_morze::kEntries; ++entry)
            EXPECT_EQ(TPuzzle_morze::kPending, morze.GetEntryState(entry));
        EXPECT_TRUE(morze.IsRunning());
        EXPECT_EQ(0, puzzles.CountScripts(kRemark));
    });
}

TEST_F(MorzePlayTest, TheWholeMessageKeyedInTimeSolvesAtTheNextEntryChange) {
    Run([&](TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        Start(puzzles, morze);
        KeyRange(puzzles, morze, 1, 7);
        // A gap between symbols takes no key.
        Key(puzzles, morze, 7, 10);
        EXPECT_EQ(TPuzzle_morze::kPending, morze.GetEntryState(7));
        KeyRange(puzzles, morze, 8, TPuzzle_morze::kEntries);
        EXPECT_EQ(0, puzzles.CountScripts(kRemark));
        EXPECT_FALSE(morze.IsSolved());
        EXPECT_EQ(26, morze.GetCurrentEntry());

        StepToEntry(puzzles, morze, 27);
        EXPECT_TRUE(morze.IsSolved());
        EXPECT_TRUE(morze.IsFadingOut());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountMessages(kSolvedReport));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(1, puzzles.CountMessages(kRoomButtonsOn));
        EXPECT_EQ(0, puzzles.CountMessages("Action/Chapter/SetGlobalState(Blank_puzzle,yes,)"));
        EXPECT_EQ("solved", puzzles.State("gs_puzzle_morze"));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
        EXPECT_FALSE(BeepSounds());
    });
}

TEST_F(MorzePlayTest, ADashIsJudgedByHowLongItWasHeld) {
    Run([&](TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        ASSERT_EQ(TPuzzle_morze::kDash, morze.GetCode(17));
        ASSERT_EQ(TPuzzle_morze::kDash, morze.GetCode(22));
        // A dash stands 1.7 s at the reading point. Released there after 1.0 s: wrong.
        Start(puzzles, morze);
        KeyRange(puzzles, morze, 1, 17);
        Key(puzzles, morze, 17, kOneSecond);
        EXPECT_EQ(1, puzzles.CountScripts(kRemark));
        ExpectReset(morze);
        puzzles.Steps(2);
        EXPECT_EQ("up", puzzles.State("gs_redbutton"));

        // After 1.5 s: right.
        Start(puzzles, morze);
        KeyRange(puzzles, morze, 1, 17);
        Key(puzzles, morze, 17, 116);
        EXPECT_EQ(TPuzzle_morze::kCorrect, morze.GetEntryState(17));
        TColor const green = morze.GetSymbol(17)->mDrawSpec.mColor;
        EXPECT_EQ(0.0f, green.r);
        EXPECT_EQ(1.0f, green.g);
        // Released after the strip moved on, 2.0 s in all: right.
        KeyRange(puzzles, morze, 18, 22);
        Key(puzzles, morze, 22, 154);
        EXPECT_GT(morze.GetCurrentEntry(), 22);
        EXPECT_EQ(TPuzzle_morze::kCorrect, morze.GetEntryState(22));
        EXPECT_EQ(1, puzzles.CountScripts(kRemark));
        EXPECT_TRUE(morze.IsRunning());
    });
}

TEST_F(MorzePlayTest, ADashHeldPastItsTimeIsWrongAtOnceAndItsReleaseKeysNothing) {
    Run([&](TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        Start(puzzles, morze);
        KeyRange(puzzles, morze, 1, 17);
        StepToEntry(puzzles, morze, 17);
        Press(puzzles);
        EXPECT_EQ(TPuzzle_morze::kDashHeld, morze.GetEntryState(17));
        puzzles.Step();
        EXPECT_TRUE(morze.GetFill(17)->mVisible);
        puzzles.Steps(kOneSecond - 1);
        // The green fill grows over two seconds: half the dash after one.
        EXPECT_NEAR(16.0f, morze.GetFillLength(), 0.5f);
        EXPECT_EQ(16u, morze.GetFill(17)->mDrawSpec.mSourceRect.right);
        puzzles.Steps(20);
        EXPECT_EQ(TPuzzle_morze::kDashLongEnough, morze.GetEntryState(17));
        puzzles.Forget();
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.CountScripts(kRemark) > 0; }, 100));
        ExpectReset(morze);
        EXPECT_EQ(1, puzzles.CountMessages(kButtonUp));
        Release(puzzles);
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountScripts(kRemark));
        ExpectReset(morze);
    });
}

TEST_F(MorzePlayTest, ADotReleasedAfterTheReadingPointLeftItIsMissed) {
    Run([&](TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        Start(puzzles, morze);
        int const toDot = puzzles.StepUntil([&] { return morze.GetCurrentEntry() == 6; }, 3000);
        Press(puzzles);
        EXPECT_EQ(6, morze.GetPressedEntry());
        unsigned long const layouts = TTextGraphic::mLayoutCount;
        // The remark comes the moment the reading point leaves the dot.
        EXPECT_EQ(kFirstDotLeft, toDot + StepsToStop(puzzles, morze));
        EXPECT_EQ(1, puzzles.CountScripts(kRemark));
        ExpectReset(morze);
        Release(puzzles);
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountScripts(kRemark));
        // Its board came with its text laid out when the puzzle opened.
        std::vector<TIDTask*> const boards = puzzles.Window()->GetTaskManager()->FindTasks("Overlay_Message");
        ASSERT_EQ(1u, boards.size());
        EXPECT_EQ(TTaskManager::MessageText("chapter1_level1_scene3_dialog_puzzle_error_1"),
                  dynamic_cast<TMessageTask*>(boards[0])->GetText());
        EXPECT_EQ(layouts, TTextGraphic::mLayoutCount);
        EXPECT_TRUE(morze.IsWaitingForStart());

        // After an error the strip stands still until it is started again.
        puzzles.Steps(kOneSecond);
        EXPECT_FLOAT_EQ(TPuzzle_morze::kReadingPoint, morze.GetStripX());
        Start(puzzles, morze);
        KeyRange(puzzles, morze, 1, 9);
        EXPECT_EQ(1, puzzles.CountScripts(kRemark));
    });
}

TEST_F(MorzePlayTest, AnUnkeyedDotAndASecondPressOnAGreenDotAreErrors) {
    Run([&](TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        Start(puzzles, morze);
        EXPECT_EQ(kFirstDotLeft, StepsToStop(puzzles, morze));
        EXPECT_EQ(1, puzzles.CountScripts(kRemark));
        ExpectReset(morze);

        puzzles.Forget();
        Start(puzzles, morze);
        Key(puzzles, morze, 6, 5);
        EXPECT_EQ(TPuzzle_morze::kCorrect, morze.GetEntryState(6));
        puzzles.Forget();
        Press(puzzles);
        EXPECT_EQ(1, puzzles.CountScripts(kRemark));
        EXPECT_EQ(1, puzzles.CountMessages(kButtonUp));
        EXPECT_TRUE(morze.IsWaitingForStart());
        EXPECT_EQ(TPuzzle_morze::kPending, morze.GetEntryState(6));
        Release(puzzles);
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountScripts(kRemark));
        EXPECT_EQ("up", puzzles.State("gs_redbutton"));
        ExpectReset(morze);
    });
}

TEST_F(MorzePlayTest, TheLightningFollowsItsStateWithinATickAndTheBlinkTurnsEveryFourTenths) {
    Run([&](TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        chapter* room = puzzles.Chapter();
        EXPECT_FALSE(morze.GetLightning()->mVisible);
        room->SetGlobalState("puzzle.morze.lightning_inside", "on");
        puzzles.Step();
        EXPECT_TRUE(morze.GetLightning()->mVisible);
        room->SetGlobalState("puzzle.morze.lightning_inside", "storm");
        puzzles.Step();
        EXPECT_TRUE(morze.GetLightning()->mVisible);
        room->SetGlobalState("puzzle.morze.lightning_inside", "off");
        puzzles.Step();
        EXPECT_FALSE(morze.GetLightning()->mVisible);

        bool const shown = morze.GetBlink()->mVisible;
        int const toTurn = puzzles.StepUntil([&] { return morze.GetBlink()->mVisible != shown; }, 100);
        int const toTurnBack = puzzles.StepUntil([&] { return morze.GetBlink()->mVisible == shown; }, 100);
        EXPECT_GE(toTurnBack, 30);
        EXPECT_LE(toTurnBack, 33);
        EXPECT_LE(toTurn, 33);
    });
}

TEST_F(MorzePlayTest, KeysGAndCAndTheWheelAreSwallowed) {
    Run([&](TPuzzleDriver&, TPuzzle_morze& morze) {
        EXPECT_TRUE(morze.OnKeyDown('G', 0));
        EXPECT_TRUE(morze.OnKeyDown('C', 0));
        EXPECT_FALSE(morze.OnKeyDown('g', 0));
        EXPECT_FALSE(morze.OnKeyDown('X', 0));
        EXPECT_TRUE(morze.OnExtendedMouseEvent(TPoint(0, 0), TPlatform::kWheelAway));
        EXPECT_TRUE(morze.OnExtendedMouseEvent(TPoint(0, 0), TPlatform::kWheelToward));
        EXPECT_FALSE(morze.OnExtendedMouseEvent(TPoint(0, 0), TPlatform::kWheelLeft));
        EXPECT_FALSE(morze.OnExtendedMouseEvent(TPoint(0, 0), TPlatform::kRightButtonDown));
        EXPECT_STREQ("TPuzzle_morze", morze.GetTypeName());
        EXPECT_TRUE(morze.IsKindOf(TWindow::ClassId()));
    });
}

TEST_F(MorzePlayTest, TheSkipSolvesAndTheCloseButtonDoesNot) {
    Run([&](TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
        TPuzzle_Skip_Button* skip = morze.GetFrame()->GetSkipButton();
        ASSERT_LT(0, puzzles.StepUntil([&] { return skip->mCharged; }, 2400));
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_TRUE(morze.IsSolved());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountMessages(kSolvedReport));
        EXPECT_EQ("solved", puzzles.State("gs_puzzle_morze"));

        puzzles.Chapter()->SetGlobalState("gs_puzzle_morze", "");
        auto* again = puzzles.Open<TPuzzle_morze>("morze");
        ASSERT_NE(nullptr, again);
        ASSERT_LT(0, puzzles.StepUntil([&] { return again->IsOpen(); }, 60));
        puzzles.Forget();
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(0, puzzles.CountMessages(kSolvedReport));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ("", puzzles.State("gs_puzzle_morze"));
    });
}

TEST_F(MorzePlayTest, ACloseUpWithoutItsDotPictureIsLaidOutAndStillCloses) {
    Run(
        [&](TPuzzleDriver& puzzles, TPuzzle_morze& morze) {
            std::string const& log = puzzles.Game().Log();
            EXPECT_NE(std::string::npos, log.find("no picture \"dot\"")) << log;
            EXPECT_FALSE(morze.GetSymbol(6)->mTexture);
            EXPECT_TRUE(morze.GetSymbol(17)->mTexture);
            EXPECT_FLOAT_EQ(80.0f, morze.GetEntryX(6));
            EXPECT_FLOAT_EQ(25.0f - 8.0f, morze.GetSymbol(6)->mDrawSpec.mMatrix[2].y);
            Start(puzzles, morze);
            Key(puzzles, morze, 6, 5);
            EXPECT_EQ(TPuzzle_morze::kCorrect, morze.GetEntryState(6));
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
            EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        },
        [] {
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("morze");
            ASSERT_NE(nullptr, group);
            group->mResources.erase("dot");
        });
}
