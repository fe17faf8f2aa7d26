// The mayor's safe played in the sample chapter through the puzzle driver: without the prints
// even the right code is wrong (and says so once per chapter); the powder box, pressed or dropped
// onto the safe, reveals them without entering a digit; then the right code solves, reports half
// a second later and closes with "Blank_puzzle". Keys 10 and 11 are inert, a wrong entry stays
// until the next key, the skip solves silently, the close button reports nothing, and odd codes
// and a safe without its prints' picture still open and close.
#include "puzzles/safe/mayorsafe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/anim/animatedsprite.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "cursor/overlaycursor.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"

namespace {

// This text and the other two script texts below are counted with CountScripts, while kBlankPuzzle
// and kActivateGameScreen go to CountMessages.
char const* const kSolvedReport = "SetGlobalState('puzzle.safe','solved');";
char const* const kPowderUsed =
    "ClearHand();RemoveObjectFromInventory('powder_box'); SetGlobalState('prints.seen','yes');";
char const* const kMissingPrints =
    "Overlay_Message(\"chapter2_level2_scene5_dialog_safepuzzle_missingfingerprints\",9000,false);";
char const* const kBlankPuzzle = "Action/Chapter/SetGlobalState(Blank_puzzle,yes,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
// The close and skip points start from the same corner, (254, 115): the close button is pressed at
// (904, 145), the skip button at (950, 608). Points on the safe's panel start from (288, 144)
// instead.
TPoint const kCloseOnScreen(254 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(254 + 636 + 60, 115 + 469 + 24);
// A point on the safe's panel clear of every key.
TPoint const kPanelOnScreen(288 + 200, 144 + 400);

// GetKeyCentre answers in the panel's own coordinates, so the panel's screen corner is added. The
// casts drop the fraction: a centre of (100.5, 60.9) gives the point (388, 204).
TPoint KeyOnScreen(TMayorSafe const& safe, int key) {
    TVec2 const centre = safe.GetKeyCentre(key);
    return TPoint(288 + static_cast<int>(centre.x), 144 + static_cast<int>(centre.y));
}

// Reads the three places from left to right; they are numbered from 1. An empty place reads -1,
// and digits come in from the right: after a single 7 the result is {-1, -1, 7}, after 7, 2, 9 it
// is {7, 2, 9}.
std::vector<int> Display(TMayorSafe const& safe) {
    return {safe.GetEntered(1), safe.GetEntered(2), safe.GetEntered(3)};
}

// GoogleTest builds a new fixture for each test, so tests share no game. The body given to Run
// works inside the running game, and its references to the driver and the safe are good only until
// it returns.
class MayorSafePlayTest : public ::testing::Test {
protected:
    // The sample chapter with the code (and the prints' state) stored; the safe opened and
    // zoomed in.
    void Run(char const* code, bool printsSeen, std::function<void(TPuzzleDriver&, TMayorSafe&)> const& body,
             std::function<void()> const& beforeOpening = nullptr) {
        // A failed ASSERT in this lambda leaves just the lambda: the body is skipped, but the test
        // goes on after Run. Checks that depend on the safe therefore belong in the body.
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            // The code and the prints' state are stored before the safe opens, because the bodies
            // expect the digits, the prints and the skip's permission to be right from their first
            // line.
            puzzles.Chapter()->SetGlobalState("puzzle.safe.code_digit", code);
            if (printsSeen) puzzles.Chapter()->SetGlobalState("prints.seen", "yes");
            // The hook runs with the chapter entered but the safe not yet opened, which is the
            // moment to change the resources the safe will look up.
            if (beforeOpening) beforeOpening();
            TMayorSafe* safe = OpenSafe(puzzles);
            ASSERT_NE(nullptr, safe);
            body(puzzles, *safe);
        });
    }
    // Returns null both when no safe opens and when it is not fully open within 60 steps; a
    // StepUntil result of 0 counts as a failure too. GoogleTest's ASSERT macros need a function
    // returning void, so the callers assert on the pointer.
    static TMayorSafe* OpenSafe(TPuzzleDriver& puzzles) {
        auto* safe = puzzles.Open<TMayorSafe>("mayor_safe");
        if (safe && puzzles.StepUntil([&] { return safe->IsOpen(); }, 60) <= 0) return nullptr;
        return safe;
    }
    // Clicks the keys in order with one step after each, the last included. A test that counts
    // steps after Type starts one step after the final click.
    static void Type(TPuzzleDriver& puzzles, TMayorSafe& safe, std::vector<int> const& keys) {
        for (int key : keys) {
            TPoint const p = KeyOnScreen(safe, key);
            puzzles.Click(p.x, p.y);
            puzzles.Step();
        }
    }
    // A missing sprite counts as not shown, just like a hidden one. This suits codes with three
    // different digits; for "779", where print 1 has no sprite, the test looks at prints 2 and 3
    // itself.
    static bool PrintsShown(TMayorSafe const& safe) {
        for (int n = 1; n <= 3; ++n)
            if (!safe.GetPrintSprite(n) || !safe.GetPrintSprite(n)->mVisible) return false;
        return true;
    }
    // A test may call Run several times on this one driver, as the close-before-report test does
    // for its three cases, so RunGame has to work repeatedly.
    TGameDriver game;
};

}  // namespace

TEST_F(MayorSafePlayTest, WithoutPrintsTheRightCodeIsWrongUntilThePowderBoxRevealsThem) {
    Run("729", false, [&](TPuzzleDriver& puzzles, TMayorSafe& safe) {
        // Code digits are numbered from 0 but prints from 1: digit 0 is 7, so key 7 carries print
        // 1, and digit 2 is 9, so key 9 carries print 3. Key 5 is not in the code and has no
        // print.
        EXPECT_EQ(7, safe.GetCodeDigit(0));
        EXPECT_EQ(2, safe.GetCodeDigit(1));
        EXPECT_EQ(9, safe.GetCodeDigit(2));
        EXPECT_EQ(1, safe.GetKey(7).printNumber);
        EXPECT_EQ(3, safe.GetKey(9).printNumber);
        EXPECT_FALSE(safe.GetKey(5).hasPrint);
        // The print sprite exists from the start and is merely hidden, so the pointer can be
        // followed here. The skip stays forbidden as long as the prints are unseen.
        EXPECT_FALSE(safe.GetPrintSprite(1)->mVisible);
        EXPECT_FALSE(safe.GetFrame()->GetSkipButton()->mSkipAllowed);

        Type(puzzles, safe, {7, 2, 9});
        puzzles.Step();
        EXPECT_TRUE(safe.IsLocked());
        EXPECT_EQ((std::vector<int>{7, 2, 9}), Display(safe));
        // The whole list is compared, so its order matters and any extra sound fails: one input
        // sound per key, then the wrong-combination sound.
        EXPECT_EQ((std::vector<std::string>{"mayorsafe_puzzle_input", "mayorsafe_puzzle_input",
                                            "mayorsafe_puzzle_input", "mayorsafe_puzzle_wrongcombination"}),
                  puzzles.Sounds());
        EXPECT_EQ(1, puzzles.CountScripts(kMissingPrints));
        EXPECT_EQ("spoken", puzzles.State("mayorsafe.missingfingerprintsdialog"));

        // A second wrong entry does not tell again.
        Type(puzzles, safe, {7, 2, 9});
        puzzles.Step();
        EXPECT_TRUE(safe.IsLocked());
        // Nothing has been forgotten since the first entry, so a count of 1 covers both wrong
        // entries.
        EXPECT_EQ(1, puzzles.CountScripts(kMissingPrints));

        // The powder box pressed on a key: the prints come, the skip is allowed, no digit goes in.
        puzzles.PutInHand("powder_box");
        // Key 5 would enter a digit if the press reached it, and after a wrong entry the display
        // would then read {-1, -1, 5}. The unchanged {7, 2, 9} below shows that the powder box
        // used up the press.
        TPoint const five = KeyOnScreen(safe, 5);
        puzzles.Click(five.x, five.y);
        EXPECT_TRUE(safe.ArePrintsSeen());
        EXPECT_TRUE(PrintsShown(safe));
        EXPECT_TRUE(safe.GetFrame()->GetSkipButton()->mSkipAllowed);
        // The script is already counted right after the click, but what it changes, the stored
        // state and the emptied hand, is checked two steps later.
        EXPECT_EQ(1, puzzles.CountScripts(kPowderUsed));
        EXPECT_EQ((std::vector<int>{7, 2, 9}), Display(safe));
        puzzles.Steps(2);
        EXPECT_EQ("yes", puzzles.State("prints.seen"));
        EXPECT_FALSE(OverlayCursor::GetInstance()->IsItemInHand());

        // The first key after the wrong entry shows only itself; the right code then solves.
        puzzles.Forget();
        // This key does two things: it clears the wrong entry and enters itself. The two keys
        // typed next therefore complete 7, 2, 9 without any separate reset.
        Type(puzzles, safe, {7});
        EXPECT_EQ((std::vector<int>{-1, -1, 7}), Display(safe));
        Type(puzzles, safe, {2, 9});
        // The half second is expected at about 40 steps, with 3 steps of tolerance on either side.
        // The step Type made after the 9 is not in the count.
        int const toReport = puzzles.StepUntil([&] { return puzzles.CountScripts(kSolvedReport) > 0; }, 200);
        EXPECT_GE(toReport, 37);
        EXPECT_LE(toReport, 43);
        EXPECT_TRUE(safe.IsSolved());
        EXPECT_EQ("mayorsafe_puzzle_rightcombination", puzzles.Sounds().back());
        // Once the driver has no puzzle the window is gone, so the remaining checks ask the driver
        // and leave the safe reference alone.
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        // Counted again after the close to show that closing does not send the report a second
        // time.
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedReport));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ("solved", puzzles.State("puzzle.safe"));
        EXPECT_EQ("yes", puzzles.State("Blank_puzzle"));
        EXPECT_EQ(0, puzzles.CountScripts(kMissingPrints));
    });
}

TEST_F(MayorSafePlayTest, ThePowderBoxDroppedOntoTheSafeRevealsThePrints) {
    Run("729", false, [&](TPuzzleDriver& puzzles, TMayorSafe& safe) {
        puzzles.PutInHand("powder_box");
        // A release without a press before it is the drop case: the prints must come from the
        // release alone, and the display must stay empty.
        puzzles.Release(kPanelOnScreen.x, kPanelOnScreen.y);
        EXPECT_TRUE(safe.ArePrintsSeen());
        EXPECT_TRUE(PrintsShown(safe));
        EXPECT_EQ(1, puzzles.CountScripts(kPowderUsed));
        EXPECT_EQ((std::vector<int>{-1, -1, -1}), Display(safe));
    });
}

TEST_F(MayorSafePlayTest, AnotherItemInHandRevealsNothing) {
    Run("729", false, [&](TPuzzleDriver& puzzles, TMayorSafe& safe) {
        puzzles.PutInHand("key");
        puzzles.Release(kPanelOnScreen.x, kPanelOnScreen.y);
        TPoint const five = KeyOnScreen(safe, 5);
        // With a different item in hand the key works as usual, so 5 appears on the display: the
        // item neither reveals prints nor blocks typing.
        puzzles.Click(five.x, five.y);
        EXPECT_FALSE(safe.ArePrintsSeen());
        EXPECT_EQ(0, puzzles.CountScripts(kPowderUsed));
        EXPECT_EQ((std::vector<int>{-1, -1, 5}), Display(safe));
    });
}

TEST_F(MayorSafePlayTest, KeysTenAndElevenAreInertAndAWrongEntryStaysUntilTheNextKey) {
    Run("729", true, [&](TPuzzleDriver& puzzles, TMayorSafe& safe) {
        EXPECT_TRUE(PrintsShown(safe));
        EXPECT_TRUE(safe.GetFrame()->GetSkipButton()->mSkipAllowed);
        // Key 10 does have a picture, so its silence below is not the result of a key that failed
        // to load.
        ASSERT_TRUE(safe.GetKeySprite(10)->GetAnimatedTexture());
        Type(puzzles, safe, {10, 11});
        EXPECT_EQ((std::vector<int>{-1, -1, -1}), Display(safe));
        EXPECT_TRUE(puzzles.Sounds().empty());

        Type(puzzles, safe, {1, 2, 3});
        puzzles.Step();
        EXPECT_TRUE(safe.IsLocked());
        EXPECT_EQ((std::vector<int>{1, 2, 3}), Display(safe));
        // Comparing textures checks what is drawn and not just the stored number: the third place
        // shows the picture of digit 3.
        EXPECT_EQ(safe.GetDigitPicture(3)->mTexture, safe.GetDisplaySprite(3)->mTexture);
        // The prints were seen: no hint about them.
        EXPECT_EQ(0, puzzles.CountScripts(kMissingPrints));
        // Twenty idle steps show that the wrong entry is not cleared by time.
        puzzles.Steps(20);
        EXPECT_EQ((std::vector<int>{1, 2, 3}), Display(safe));

        Type(puzzles, safe, {4});
        EXPECT_FALSE(safe.IsLocked());
        EXPECT_EQ((std::vector<int>{-1, -1, 4}), Display(safe));
        // Picture 10 stands for an empty place, here the first one after a single key. The next
        // line checks that its texture exists, since two null textures would also compare equal.
        EXPECT_EQ(safe.GetDigitPicture(10)->mTexture, safe.GetDisplaySprite(1)->mTexture);
        EXPECT_TRUE(safe.GetDigitPicture(10)->mTexture);
    });
}

// Each digit shows inside the display window of the safe's panel: every place holds its lit
// segments, and the window's dark glass lies round the third digit too (right of it and above
// it), where the panel's grey plate would show were the digit outside. Read back from a drawn
// frame.
TEST_F(MayorSafePlayTest, EveryDigitShowsInsideTheDisplayWindow) {
    Run("729", true, [&](TPuzzleDriver& puzzles, TMayorSafe& safe) {
        // 888 is not the code, so the entry stays on the display while the frame is drawn and
        // read.
        Type(puzzles, safe, {8, 8, 8});
        ASSERT_EQ((std::vector<int>{8, 8, 8}), Display(safe));
        TGameDriver& g = puzzles.Game();
        g.DrawFrame();
        // Compares the three low colour bytes one by one and ignores the top byte. A difference of
        // 12 still passes: 0x78 matches 0x84 but not 0x85.
        auto const near = [](uint32_t p, uint32_t q) {
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) >
                    12)
                    return false;
            return true;
        };
        uint32_t const lit = 0x78FF82u;
        uint32_t const glass = 0x101E12u;
        for (int k = 0; k < 3; ++k) {
            // The places lie 49 pixels apart, so their left edges are at x = 626, 675 and 724.
            // Each box is 18 by 28 pixels from y = 228, and more than 60 of its 504 pixels must
            // have the lit colour.
            int const left = 288 + 338 + 49 * k;
            int const top = 144 + 84;
            int litPixels = 0;
            for (int y = top; y < top + 28; ++y)
                for (int x = left; x < left + 18; ++x)
                    if (near(lit, g.Pixel(x, y))) ++litPixels;
            EXPECT_GT(litPixels, 60) << "place " << k + 1;
        }
        // This is the left edge of the third place, 724, the same as the loop's value for k = 2.
        // The points tested are (744, 242) to the right of the box, (733, 226) above it and (733,
        // 258) below it.
        int const third = 288 + 436;
        for (TPoint const p : {TPoint(third + 18 + 2, 144 + 98), TPoint(third + 9, 144 + 84 - 2),
                               TPoint(third + 9, 144 + 84 + 28 + 2)}) {
            EXPECT_TRUE(near(glass, g.Pixel(p.x, p.y)))
                << p.x << ", " << p.y << ": " << std::hex << g.Pixel(p.x, p.y);
        }
    });
}

TEST_F(MayorSafePlayTest, TheSkipSolvesWithoutTheRightCombinationSound) {
    Run("729", true, [&](TPuzzleDriver& puzzles, TMayorSafe& safe) {
        TPuzzle_Skip_Button* skip = safe.GetFrame()->GetSkipButton();
        // The skip button has to charge first, which the test waits out for up to 2400 steps. The
        // prints are stored as seen in this run, so the skip is allowed.
        ASSERT_LT(0, puzzles.StepUntil([&] { return skip->mCharged; }, 2400));
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 200));
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedReport));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
        // No key was pressed and nothing was forgotten, so an empty list rules out the input
        // sounds as well as the right-combination sound.
        EXPECT_TRUE(puzzles.Sounds().empty());
        EXPECT_EQ("solved", puzzles.State("puzzle.safe"));
    });
}

TEST_F(MayorSafePlayTest, TheCloseButtonBeforeASolveReportsNothing) {
    Run("729", true, [&](TPuzzleDriver& puzzles, TMayorSafe& safe) {
        // Two digits leave the entry incomplete, so the safe is neither solved nor locked when the
        // close button is pressed.
        Type(puzzles, safe, {7, 2});
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        EXPECT_TRUE(safe.IsClosing());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        EXPECT_EQ(0, puzzles.CountScripts(kSolvedReport));
        puzzles.Steps(2);
        EXPECT_EQ(0, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
    });
}

// Won by the right code or by the skip, the safe reports and closes by itself: the close button
// pressed before the report (in the same turn as the win, or half a second later) takes nothing
// from the result.
TEST_F(MayorSafePlayTest, TheCloseButtonBeforeTheReportOfAWinKeepsTheResult) {
    struct Case {
        char const* name;
        bool skip;
        int stepsBeforeClose;
    };
    // The later case waits 30 steps, which stays below the 37 steps at which the report may first
    // come. Each case plays a game of its own from the start.
    for (Case const& c :
         {Case{"right code", false, 0}, Case{"right code, later", false, 30}, Case{"skip", true, 0}}) {
        SCOPED_TRACE(c.name);
        Run("729", true, [&](TPuzzleDriver& puzzles, TMayorSafe& safe) {
            if (c.skip) {
                TPuzzle_Skip_Button* skip = safe.GetFrame()->GetSkipButton();
                ASSERT_LT(0, puzzles.StepUntil([&] { return skip->mCharged; }, 2400));
                puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
            } else {
                Type(puzzles, safe, {7, 2, 9});
            }
            puzzles.Steps(c.stepsBeforeClose);
            // Guards the case itself: had the report already been sent, the click below would not
            // test a close before it.
            EXPECT_EQ(0, puzzles.CountScripts(kSolvedReport));
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 200));
            puzzles.Steps(2);
            EXPECT_EQ(1, puzzles.CountScripts(kSolvedReport));
            EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
            EXPECT_EQ("solved", puzzles.State("puzzle.safe"));
        });
    }
}

TEST_F(MayorSafePlayTest, OddCodesReadAsZeroWhereADigitIsMissingAndARepeatedDigitKeepsOnePrint) {
    struct Case {
        char const* code;
        std::vector<int> digits;
    };
    // A character that is not a digit reads as 0 in its own place without shifting the others, so
    // "7x9" gives 7, 0, 9 and the minus of "-29" gives 0, 2, 9. A fourth character is ignored.
    std::vector<Case> const cases = {
        {"", {0, 0, 0}}, {"7", {7, 0, 0}}, {"7x9", {7, 0, 9}}, {"-29", {0, 2, 9}}, {"7291", {7, 2, 9}}};
    // Run opens one safe per game, while this test opens several in the same chapter, so it drives
    // the game itself. Each safe must be closed and gone before the next code is stored and
    // opened.
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        for (Case const& c : cases) {
            puzzles.Chapter()->SetGlobalState("puzzle.safe.code_digit", c.code);
            TMayorSafe* safe = OpenSafe(puzzles);
            ASSERT_NE(nullptr, safe) << c.code;
            EXPECT_EQ(c.digits,
                      (std::vector<int>{safe->GetCodeDigit(0), safe->GetCodeDigit(1), safe->GetCodeDigit(2)}))
                << c.code;
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80)) << c.code;
            puzzles.Step();
        }

        // "779": key 7 carries print 2 only; print 1 has no sprite. The prints and a press on
        // key 7 go on without it, and the code still opens the safe.
        puzzles.Chapter()->SetGlobalState("puzzle.safe.code_digit", "779");
        TMayorSafe* safe = OpenSafe(puzzles);
        ASSERT_NE(nullptr, safe);
        EXPECT_EQ(2, safe->GetKey(7).printNumber);
        EXPECT_EQ(nullptr, safe->GetPrintSprite(1));
        ASSERT_NE(nullptr, safe->GetPrintSprite(2));
        puzzles.PutInHand("powder_box");
        puzzles.Click(kPanelOnScreen.x, kPanelOnScreen.y);
        EXPECT_TRUE(safe->GetPrintSprite(2)->mVisible);
        EXPECT_TRUE(safe->GetPrintSprite(3)->mVisible);
        Type(puzzles, *safe, {7, 7, 9});
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 200));
        puzzles.Step();
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedReport));
    });
}

TEST_F(MayorSafePlayTest, ASafeWithoutItsPrintsPictureOpensAndCloses) {
    Run(
        "729", false,
        [&](TPuzzleDriver& puzzles, TMayorSafe& safe) {
            // The missing picture must leave a line in the log, and the safe must still open; the
            // body would not run otherwise.
            std::string const& log = puzzles.Game().Log();
            EXPECT_NE(std::string::npos, log.find("no animation \"f_prints\"")) << log;
            puzzles.PutInHand("powder_box");
            puzzles.Click(kPanelOnScreen.x, kPanelOnScreen.y);
            EXPECT_TRUE(safe.ArePrintsSeen());
            // Key 7 belongs to the code and would carry print 1, so this press takes the path
            // where a print is expected but has no picture.
            Type(puzzles, safe, {7});
            EXPECT_EQ((std::vector<int>{-1, -1, 7}), Display(safe));
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
            EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        },
        [] {
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("mayor_safe");
            ASSERT_NE(nullptr, group);
            // Removes the entry before the safe opens, so its lookup of the prints' picture finds
            // nothing. The assertion above protects this line from a null group.
            group->mResources.erase("f_prints");
        });
}
