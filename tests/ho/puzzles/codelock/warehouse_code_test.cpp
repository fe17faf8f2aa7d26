// The warehouse code lock played in the sample chapter through the puzzle driver: typed digits
// fill the display from the right, the right code blinks green, reports once and closes the
// lock back to the room; a wrong code blinks red, ignores keys and empties the display; the
// skip solves without a blink; the close button waits for a blink; a lock without some of its
// art still opens and closes. The display read back from the drawn frame shows each digit typed,
// the fourth too while the lights blink.
#include "puzzles/codelock/warehouse_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "hud/gui.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"

namespace {

char const* const kSolvedReport = "SetGlobalState('puzzle.warehouse_code.condition','solved')";
char const* const kBlankPuzzle = "Action/Chapter/SetGlobalState(Blank_puzzle,yes,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
char const* const kRoomButtonsOn = "Action/Gui/SetRoomButtonsActive(true,,)";

// Screen points: the window sits at (254, 115), its play field 34, 29 further in; a key's
// place is its picture's top-left corner, the pictures are 72 x 46.
TPoint KeyOnScreen(TWarehouse_code const& lock, int digit) {
    TPoint const place = lock.GetKeyPlace(digit);
    return TPoint(288 + place.x + 36, 144 + place.y + 23);
}
TPoint const kCloseOnScreen(254 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(254 + 636 + 60, 115 + 469 + 24);

std::vector<int> Display(TWarehouse_code const& lock) {
    return {lock.GetEntered(1), lock.GetEntered(2), lock.GetEntered(3), lock.GetEntered(4)};
}

// What the drawn display shows at each of its four places, read back from the frame by the
// seven segments of the digit pictures (18 x 28, lit green): the digit, or -1 when the place is
// dark, or -2 when the lit segments make no digit.
std::vector<int> DrawnDisplay(TGameDriver& g) {
    struct Segment {
        char name;
        int x;
        int y;
    };
    Segment const segments[] = {{'a', 8, 2},  {'b', 14, 8}, {'c', 14, 19}, {'d', 8, 24},
                                {'e', 2, 19}, {'f', 2, 8},  {'g', 8, 14}};
    char const* const digits[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                  "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    g.DrawFrame();
    std::vector<int> shown;
    for (int place = 0; place < TWarehouse_code::kDigits; ++place) {
        std::string lit;
        for (Segment const& s : segments) {
            uint32_t const p = g.Pixel(288 + 340 + 20 * place + s.x, 144 + 90 + s.y);
            if (((p >> 8) & 0xFF) > 180 && (p >> 16) < 160) lit += s.name;
        }
        int digit = lit.empty() ? -1 : -2;
        for (int d = 0; d < 10; ++d)
            if (lit == digits[d]) digit = d;
        shown.push_back(digit);
    }
    return shown;
}

class WarehouseCodePlayTest : public ::testing::Test {
protected:
    // The sample chapter with the lock's code stored, the lock opened and zoomed in.
    void Run(char const* code, std::function<void(TPuzzleDriver&, TWarehouse_code&)> const& body,
             std::function<void()> const& beforeOpening = nullptr) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            puzzles.Chapter()->SetGlobalState("puzzle.warehouse_code.code_digit", code);
            if (beforeOpening) beforeOpening();
            auto* lock = puzzles.Open<TWarehouse_code>("warehouse_code");
            ASSERT_NE(nullptr, lock);
            ASSERT_LT(0, puzzles.StepUntil([&] { return lock->IsOpen(); }, 60));
            body(puzzles, *lock);
        });
    }
    void Type(TPuzzleDriver& puzzles, TWarehouse_code& lock, std::vector<int> const& digits) {
        for (int d : digits) {
            TPoint const key = KeyOnScreen(lock, d);
            puzzles.Click(key.x, key.y);
        }
    }
    TGameDriver game;
};

}  // namespace

TEST_F(WarehouseCodePlayTest, TheRightCodeBlinksGreenReportsOnceAndGivesTheRoomBack) {
    Run("1234", [&](TPuzzleDriver& puzzles, TWarehouse_code& lock) {
        gamewindow& window = *puzzles.Window();
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(false);"));
        EXPECT_FLOAT_EQ(0.7f, puzzles.Backdrop()->GetAlpha());
        EXPECT_FALSE(window.GetGameScreen()->IsActive());
        EXPECT_FALSE(window.GetGui()->GetRoomButtonsActive());

        std::vector<std::vector<int>> const shown = {
            {-1, -1, -1, 1}, {-1, -1, 1, 2}, {-1, 1, 2, 3}, {1, 2, 3, 4}};
        for (int i = 0; i < 4; ++i) {
            Type(puzzles, lock, {i + 1});
            EXPECT_EQ(shown[i], Display(lock));
            if (i < 3) puzzles.Step();
        }
        puzzles.Step();
        EXPECT_EQ(str("Correct_Begin_Blink"), lock.GetBlinkState());
        // The display shows the digits' pictures.
        EXPECT_TRUE(lock.GetDigitPicture(1)->mTexture);
        EXPECT_EQ(lock.GetDigitPicture(1)->mTexture, lock.GetDisplaySprite(1)->mTexture);
        EXPECT_EQ(lock.GetDigitPicture(4)->mTexture, lock.GetDisplaySprite(4)->mTexture);

        // Green, not red; the report half a second after the solve, while the blink runs.
        int const toReport = puzzles.StepUntil([&] { return puzzles.CountScripts(kSolvedReport) > 0; }, 200);
        EXPECT_GE(toReport, 38);
        EXPECT_LE(toReport, 43);
        EXPECT_TRUE(lock.IsBlinking());
        EXPECT_GT(lock.GetGreenLight()->mDrawSpec.mAlpha, 0.0f);
        EXPECT_EQ(0.0f, lock.GetRedLight()->mDrawSpec.mAlpha);
        EXPECT_TRUE(lock.GetDisplaySprite(1)->mVisible);
        // The zoom-out waits for the blink.
        EXPECT_EQ(1.0f, lock.GetZoomScale());
        ASSERT_LT(0, puzzles.StepUntil([&] { return !lock.IsBlinking(); }, 300));
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));

        EXPECT_EQ(1, puzzles.CountScripts(kSolvedReport));
        EXPECT_EQ(4, puzzles.CountScripts("PlaySound('code_enter');"));
        EXPECT_EQ((std::vector<std::string>{"code_enter", "code_enter", "code_enter", "code_enter",
                                            "code_correct"}),
                  puzzles.Sounds());
        std::vector<std::string> const& messages = puzzles.Messages();
        std::vector<std::string> const closing(messages.end() - 3, messages.end());
        EXPECT_EQ((std::vector<std::string>{kBlankPuzzle, kActivateGameScreen, kRoomButtonsOn}), closing);
        puzzles.Steps(2);
        EXPECT_EQ("solved", puzzles.State("puzzle.warehouse_code.condition"));
        EXPECT_EQ("yes", puzzles.State("Blank_puzzle"));
        EXPECT_EQ(nullptr, puzzles.Backdrop());
        EXPECT_TRUE(window.GetGameScreen()->IsActive());
        EXPECT_TRUE(window.GetGui()->GetRoomButtonsActive());
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
        EXPECT_TRUE(window.GetGui()->IsHintSystemActive());
    });
}

TEST_F(WarehouseCodePlayTest, AWrongCodeBlinksRedForTwoSecondsIgnoresKeysThenEmpties) {
    Run("1234", [&](TPuzzleDriver& puzzles, TWarehouse_code& lock) {
        // Five presses before a tick: the fifth finds the display full.
        Type(puzzles, lock, {5, 6, 7, 8, 9});
        EXPECT_EQ((std::vector<int>{5, 6, 7, 8}), Display(lock));
        puzzles.Step();
        EXPECT_EQ(str("Incorrect_Begin_Blink"), lock.GetBlinkState());

        puzzles.Steps(40);
        EXPECT_GT(lock.GetRedLight()->mDrawSpec.mAlpha, 0.0f);
        EXPECT_EQ(0.0f, lock.GetGreenLight()->mDrawSpec.mAlpha);
        EXPECT_TRUE(lock.GetDisplaySprite(4)->mVisible);
        // Keys do nothing while it blinks.
        Type(puzzles, lock, {1});
        EXPECT_EQ((std::vector<int>{5, 6, 7, 8}), Display(lock));

        int const rest = puzzles.StepUntil([&] { return !lock.IsBlinking(); }, 300);
        int const blinkMs = (41 + rest) * 13;
        EXPECT_GE(blinkMs, 1900);
        EXPECT_LE(blinkMs, 2200);
        EXPECT_EQ((std::vector<int>{-1, -1, -1, -1}), Display(lock));
        EXPECT_TRUE(lock.GetDisplaySprite(4)->mVisible);
        EXPECT_EQ(lock.GetDigitPicture(10)->mTexture, lock.GetDisplaySprite(4)->mTexture);
        EXPECT_EQ(0, puzzles.CountScripts(kSolvedReport));
        EXPECT_EQ((std::vector<std::string>{"code_enter", "code_enter", "code_enter", "code_enter",
                                            "code_enter", "code_incorrect"}),
                  puzzles.Sounds());

        // Keys work again, and the right code still opens it.
        Type(puzzles, lock, {1, 2, 3, 4});
        puzzles.Step();
        EXPECT_EQ(str("Correct_Begin_Blink"), lock.GetBlinkState());
    });
}

TEST_F(WarehouseCodePlayTest, TheDrawnDisplayShowsEachDigitTypedTheFourthTooWhileTheLightsBlink) {
    Run("1867", [&](TPuzzleDriver& puzzles, TWarehouse_code& lock) {
        EXPECT_EQ((std::vector<int>{-1, -1, -1, -1}), DrawnDisplay(puzzles.Game()));
        // A wrong code: each digit is seen as it is typed, the last one as well while the red
        // light blinks; then the display is dark again.
        std::vector<std::vector<int>> const wrong = {
            {-1, -1, -1, 1}, {-1, -1, 1, 8}, {-1, 1, 8, 6}, {1, 8, 6, 8}};
        for (int i = 0; i < 4; ++i) {
            Type(puzzles, lock, {"1868"[i] - '0'});
            puzzles.Step();
            EXPECT_EQ(wrong[static_cast<size_t>(i)], DrawnDisplay(puzzles.Game())) << i;
        }
        ASSERT_TRUE(lock.IsBlinking());
        puzzles.Steps(40);
        EXPECT_GT(lock.GetRedLight()->mDrawSpec.mAlpha, 0.0f);
        EXPECT_EQ((std::vector<int>{1, 8, 6, 8}), DrawnDisplay(puzzles.Game()));
        ASSERT_LT(0, puzzles.StepUntil([&] { return !lock.IsBlinking(); }, 300));
        puzzles.Step();
        EXPECT_EQ((std::vector<int>{-1, -1, -1, -1}), DrawnDisplay(puzzles.Game()));

        // The right code stays on the display while the green light blinks.
        Type(puzzles, lock, {1, 8, 6, 7});
        puzzles.Steps(20);
        ASSERT_TRUE(lock.IsBlinking());
        EXPECT_EQ((std::vector<int>{1, 8, 6, 7}), DrawnDisplay(puzzles.Game()));
    });
}

TEST_F(WarehouseCodePlayTest, TheSkipSolvesAfterHalfASecondWithoutABlink) {
    Run("1234", [&](TPuzzleDriver& puzzles, TWarehouse_code& lock) {
        TPuzzle_Skip_Button* skip = lock.GetFrame()->GetSkipButton();
        // Not charged yet: the press is used up.
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        puzzles.Steps(3);
        EXPECT_FALSE(lock.IsSolved());
        ASSERT_LT(0, puzzles.StepUntil([&] { return skip->mCharged; }, 2400));

        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        int const toReport = puzzles.StepUntil([&] { return puzzles.CountScripts(kSolvedReport) > 0; }, 200);
        EXPECT_GE(toReport, 39);
        EXPECT_LE(toReport, 43);
        EXPECT_TRUE(lock.IsSolved());
        EXPECT_FALSE(lock.IsBlinking());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        EXPECT_EQ(1, puzzles.CountScripts(kSolvedReport));
        EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_TRUE(puzzles.Sounds().empty());
    });
}

TEST_F(WarehouseCodePlayTest, TheCloseButtonDuringABlinkWaitsForItAndReportsNothing) {
    Run("1234", [&](TPuzzleDriver& puzzles, TWarehouse_code& lock) {
        Type(puzzles, lock, {9, 9, 9, 9});
        puzzles.Steps(10);
        ASSERT_TRUE(lock.IsBlinking());
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        EXPECT_TRUE(lock.IsZoomingOut());
        puzzles.Steps(60);
        EXPECT_EQ(1.0f, lock.GetZoomScale());
        EXPECT_TRUE(lock.IsBlinking());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 300));
        EXPECT_EQ(0, puzzles.CountScripts(kSolvedReport));
        EXPECT_EQ(0, puzzles.CountMessages(kBlankPuzzle));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(1, puzzles.CountMessages(kRoomButtonsOn));
        EXPECT_EQ("", puzzles.State("puzzle.warehouse_code.condition"));
    });
}

namespace {

// Won by the right code or by the skip, the lock reports and closes by itself: the close button
// pressed before the report takes nothing from the result.
void CloseBeforeTheReport(TPuzzleDriver& puzzles, TWarehouse_code& lock, bool skip) {
    if (skip) {
        TPuzzle_Skip_Button* button = lock.GetFrame()->GetSkipButton();
        ASSERT_LT(0, puzzles.StepUntil([&] { return button->mCharged; }, 2400));
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
    } else {
        for (int d : {1, 2, 3, 4}) {
            TPoint const key = KeyOnScreen(lock, d);
            puzzles.Click(key.x, key.y);
        }
    }
    puzzles.Steps(2);
    ASSERT_TRUE(lock.IsSolved());
    EXPECT_EQ(0, puzzles.CountScripts(kSolvedReport));
    puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
    ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 300));
    puzzles.Steps(2);
    EXPECT_EQ(1, puzzles.CountScripts(kSolvedReport));
    EXPECT_EQ(1, puzzles.CountMessages(kBlankPuzzle));
    EXPECT_EQ("solved", puzzles.State("puzzle.warehouse_code.condition"));
}

}  // namespace

TEST_F(WarehouseCodePlayTest, TheCloseButtonBeforeTheReportOfTheRightCodeKeepsTheResult) {
    Run("1234",
        [&](TPuzzleDriver& puzzles, TWarehouse_code& lock) { CloseBeforeTheReport(puzzles, lock, false); });
}

TEST_F(WarehouseCodePlayTest, TheCloseButtonBeforeTheReportOfASkipKeepsTheResult) {
    Run("1234",
        [&](TPuzzleDriver& puzzles, TWarehouse_code& lock) { CloseBeforeTheReport(puzzles, lock, true); });
}

TEST_F(WarehouseCodePlayTest, ALockWithoutAKeysAnimationOrItsSoundsOpensAndCloses) {
    Run(
        "3",
        [&](TPuzzleDriver& puzzles, TWarehouse_code& lock) {
            std::string const& log = puzzles.Game().Log();
            EXPECT_NE(std::string::npos, log.find("no animation \"button_anim_3\"")) << log;
            // A short code reads as 3, 0, 0, 0.
            EXPECT_EQ(3, lock.GetCodeDigit(0));
            EXPECT_EQ(0, lock.GetCodeDigit(3));
            // The key without its picture takes no press; the others still play (silently).
            Type(puzzles, lock, {3, 7});
            puzzles.Step();
            EXPECT_EQ((std::vector<int>{-1, -1, -1, 7}), Display(lock));
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
            EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
            EXPECT_EQ(1, puzzles.CountMessages(kRoomButtonsOn));
            EXPECT_TRUE(puzzles.Window()->GetGameScreen()->IsActive());
        },
        [] {
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("warehouse_code");
            ASSERT_NE(nullptr, group);
            for (char const* name : {"button_anim_3", "code_enter", "code_incorrect", "code_correct"})
                group->mResources.erase(name);
        });
}
