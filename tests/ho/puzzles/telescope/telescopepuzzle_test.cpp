// The telescope played in the sample chapter through the puzzle driver: the knobs turned by
// drags, presses on the view showing what it is aimed at, solving only once the paper was seen,
// the view stored at every close and taken up by the next opening, stored values that the knobs
// cannot take, and a telescope without some of its art.
#include "puzzles/telescope/telescopepuzzle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/frame/binocular.h"
#include "puzzles/frame/coordprovider.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"

namespace {

char const* const kSolved = "Action/Chapter/SetGlobalState(Telescope_puzzle_solved,solved,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";

// Screen points: the play field's origin is at (288, 144).
TPoint const kField(288, 144);
// Field point (100, 100), which is (388, 244) on the screen. A press here shows a picture, or
// hides the one already shown.
TPoint const kViewOnScreen(288 + 100, 144 + 100);
TPoint const kCloseOnScreen(254 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(254 + 636 + 60, 115 + 469 + 24);

// Turns a polar offset from a field point into a screen pixel, rounded to the nearest one. Screen
// y grows downwards, so a positive angle runs clockwise: with radius 12, angle 0 is 12 pixels to
// the right of the point and a quarter turn is 12 pixels below it.
TPoint OnScreen(TVec2 const& field, float angle, float radius) {
    return TPoint(kField.x + static_cast<int>(std::lround(field.x + radius * std::cos(angle))),
                  kField.y + static_cast<int>(std::lround(field.y + radius * std::sin(angle))));
}

// Grabs the knob at its pointer angle 0 and drags the pointer round until the knob reads the
// degrees asked for (to the pixel).
void TurnKnob(TPuzzleDriver& puzzles, TCoordProvider& knobs, bool left, float degrees) {
    // The left knob carries the y coordinate and the right one x; Aim relies on this pairing.
    TVec2 const centre = left ? knobs.GetLeftCentre() : knobs.GetRightCentre();
    float const angle = left ? knobs.GetLeftAngle() : knobs.GetRightAngle();
    TPoint const grab = OnScreen(centre, 0.0f, 12.0f);
    puzzles.Move(grab.x, grab.y);
    puzzles.Press(grab.x, grab.y);
    // A fatal assertion leaves only this helper, not the test that called it. It stops the drag
    // from going on when the press did not take hold of the intended knob.
    ASSERT_TRUE(left ? knobs.IsDraggingLeft() : knobs.IsDraggingRight());
    // The pointer starts at angle 0 while the knob already has its own angle, so only the
    // difference is dragged. From a knob angle of 3.14, a request for 102.5 degrees gives 1.79 -
    // 3.14 = -1.35 radians. The radius grows from 12 to 150 because one pixel is nearly 5 degrees
    // at 12 but under 0.4 degrees at 150.
    TPoint const to = OnScreen(centre, degrees * 3.14f / 180.0f - angle, 150.0f);
    puzzles.Move(to.x, to.y);
    puzzles.Release(to.x, to.y);
}

// Each knob is released before the other is grabbed, so the two drags cannot mix. The result is
// exact only to a pixel; tests that need an exact coordinate call SetCoord instead.
void Aim(TPuzzleDriver& puzzles, TTelescopePuzzle& telescope, float x, float y) {
    TurnKnob(puzzles, *telescope.GetProvider(), false, x);
    TurnKnob(puzzles, *telescope.GetProvider(), true, y);
}

// Each test gets a fixture of its own and so a game driver of its own. Run enters the chapter,
// opens the telescope and hands both to the body; a failed assertion on the way returns from the
// lambda, so the body never gets a null telescope.
class TelescopePlayTest : public ::testing::Test {
protected:
    void Run(std::function<void(TPuzzleDriver&, TTelescopePuzzle&)> const& body,
             std::function<void(TPuzzleDriver&)> const& beforeOpening = nullptr) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            // Runs between entering the chapter and opening the telescope: the hook needs
            // Chapter() to set a state, and the state has to be there before the opening. Left
            // out, the argument is an empty function and is skipped.
            if (beforeOpening) beforeOpening(puzzles);
            TTelescopePuzzle* telescope = OpenTelescope(puzzles);
            ASSERT_NE(nullptr, telescope);
            body(puzzles, *telescope);
        });
    }
    // Gives null both when no telescope was made and when it did not open within 60 steps, so
    // callers need a single check. The bodies start with an open telescope, not one still fading
    // in.
    static TTelescopePuzzle* OpenTelescope(TPuzzleDriver& puzzles) {
        auto* telescope = puzzles.Open<TTelescopePuzzle>("Telescope");
        if (telescope && puzzles.StepUntil([&] { return telescope->IsOpen(); }, 60) <= 0) return nullptr;
        return telescope;
    }
    // Has the signature of Run's beforeOpening hook and is passed to it by name.
    static void PaperSeen(TPuzzleDriver& puzzles) {
        puzzles.Chapter()->SetGlobalState("chestzoom.paper.seen", "true");
    }
    static void PressView(TPuzzleDriver& puzzles) { puzzles.Click(kViewOnScreen.x, kViewOnScreen.y); }
    // The bare pointer is only compared with a picture's texture, never followed, so the tests
    // check that the very same texture is shown.
    static TTexture* Texture(char const* name) {
        return TResourceManager::GetInstance()->GetTexture(name).get();
    }
    TGameDriver game;
};

}  // namespace

TEST_F(TelescopePlayTest, BeforeThePaperIsSeenTheTargetShowsItsPictureButNeitherItNorTheSkipSolves) {
    Run([&](TPuzzleDriver& puzzles, TTelescopePuzzle& telescope) {
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(false);"));
        // Off (100, 190) by 2.5 and 2 degrees. The drag may miss by up to 0.4, which still leaves
        // no more than 2.9 on either axis.
        Aim(puzzles, telescope, 102.5f, 188.0f);
        TVec2 const aimed = telescope.GetProvider()->GetCoord();
        EXPECT_NEAR(102.5f, aimed.x, 0.4f);
        EXPECT_NEAR(188.0f, aimed.y, 0.4f);
        // The view and the finder follow the knobs.
        EXPECT_EQ(static_cast<uint32_t>(90.0f * (aimed.x - 90.0f) / 180.0f),
                  telescope.GetView()->mDrawSpec.mSourceRect.left);
        // The y axis runs the other way: 270 gives the top row 0 and 90 gives 390. At 188 it is
        // 390 * 82 / 180 = 177.7, so 177.
        EXPECT_EQ(static_cast<uint32_t>(390.0f * (270.0f - aimed.y) / 180.0f),
                  telescope.GetFinder()->mDrawSpec.mSourceRect.top);

        PressView(puzzles);
        ASSERT_TRUE(telescope.IsPictureShown());
        ASSERT_TRUE(telescope.GetShownPicture());
        EXPECT_EQ(Texture("puzzle.fotka6.png"), telescope.GetShownPicture()->mTexture.get());
        EXPECT_FALSE(telescope.IsSolved());
        // The next press only hides it.
        PressView(puzzles);
        EXPECT_FALSE(telescope.IsPictureShown());
        EXPECT_FALSE(telescope.IsFadingOut());

        // As many steps as the skip test below allows for the charge, so the click does not fail
        // to solve merely for coming too early.
        puzzles.Steps(2400);
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        puzzles.Steps(3);
        EXPECT_FALSE(telescope.IsSolved());
        EXPECT_EQ(0, puzzles.CountMessages(kSolved));
        EXPECT_NE(nullptr, puzzles.Puzzle());
    });
}

TEST_F(TelescopePlayTest, AfterThePaperIsSeenAPressOnTheTargetSolvesAtOnceAndTheNextPressCloses) {
    Run(
        [&](TPuzzleDriver& puzzles, TTelescopePuzzle& telescope) {
            Aim(puzzles, telescope, 102.5f, 188.0f);
            PressView(puzzles);
            EXPECT_TRUE(telescope.IsSolved());
            // Counted while the picture is still up: the report goes out with the solving press
            // and does not wait for the close.
            EXPECT_EQ(1, puzzles.CountMessages(kSolved));
            EXPECT_EQ(Texture("puzzle.fotka6.png"), telescope.GetShownPicture()->mTexture.get());
            PressView(puzzles);
            EXPECT_FALSE(telescope.IsPictureShown());
            EXPECT_TRUE(telescope.IsFadingOut());
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
            puzzles.Steps(2);
            // Still one after the close and two further steps, so closing a solved telescope does
            // not report a second time.
            EXPECT_EQ(1, puzzles.CountMessages(kSolved));
            EXPECT_EQ("solved", puzzles.State("Telescope_puzzle_solved"));
            EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
            EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
            EXPECT_TRUE(puzzles.Window()->GetGameScreen()->IsActive());
        },
        PaperSeen);
}

TEST_F(TelescopePlayTest, TheTargetIsThreeDegreesWideAndTheSightsOneWholeDegreeLess) {
    struct TCase {
        float x, y;
        char const* seen;
        bool solves;
    };
    // The first row is 2.9 degrees off (100, 190) on both axes, about 4.1 in a straight line, and
    // is expected to solve: the limit applies to each axis by itself, not to a circle.
    TCase const cases[] = {
        {102.9f, 187.1f, "puzzle.fotka6.png", true}, {97.0f, 192.9f, "puzzle.fotka6.png", true},
        {103.1f, 190.0f, "puzzle.sky.jpg", false},   {180.0f, 190.0f, "puzzle.house.jpg", false},
        {142.0f, 142.0f, "puzzle.mayak.jpg", false}, {200.0f, 100.0f, "puzzle.trees.jpg", false},
        {100.0f, 100.0f, "puzzle.sea.jpg", false},   {200.0f, 200.0f, "puzzle.mountains.jpg", false},
    };
    Run(
        [&](TPuzzleDriver& puzzles, TTelescopePuzzle& telescope) {
            for (TCase const& c : cases) {
                // Set directly, because a drag's error of up to 0.4 degrees is larger than the 0.1
                // left to the limit.
                telescope.GetProvider()->SetCoord(TVec2(c.x, c.y));
                PressView(puzzles);
                ASSERT_TRUE(telescope.IsPictureShown()) << c.x << ", " << c.y;
                EXPECT_EQ(Texture(c.seen), telescope.GetShownPicture()->mTexture.get()) << c.seen;
                EXPECT_EQ(c.solves, telescope.IsSolved()) << c.x << ", " << c.y;
                if (telescope.IsSolved()) return;
                PressView(puzzles);
                EXPECT_FALSE(telescope.IsPictureShown());
            }
        },
        PaperSeen);
}

TEST_F(TelescopePlayTest, TheSkipAfterThePaperIsSeenShowsTheTargetAndSolvesAtOnce) {
    Run(
        [&](TPuzzleDriver& puzzles, TTelescopePuzzle& telescope) {
            ASSERT_LT(
                0, puzzles.StepUntil([&] { return telescope.GetFrame()->GetSkipButton()->mCharged; }, 2400));
            // The knobs were not touched, so the target's picture checked below comes from the
            // skip and not from the aim.
            puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
            EXPECT_TRUE(telescope.IsSolved());
            EXPECT_EQ(1, puzzles.CountMessages(kSolved));
            EXPECT_EQ(Texture("puzzle.fotka6.png"), telescope.GetShownPicture()->mTexture.get());
            // The close button while the picture is shown: the frame sees the press first.
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            // One press is enough here, unlike a press on the view of an unsolved telescope, which
            // only hides the picture.
            EXPECT_TRUE(telescope.IsFadingOut());
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
            EXPECT_EQ(1, puzzles.CountMessages(kSolved));
        },
        PaperSeen);
}

TEST_F(TelescopePlayTest, EveryCloseStoresTheViewAndTheNextOpeningStartsThere) {
    Run([&](TPuzzleDriver& puzzles, TTelescopePuzzle& telescope) {
        EXPECT_FLOAT_EQ(180.0f, telescope.GetProvider()->GetCoord().x);
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        // Both coordinates are stored with two decimals even though no knob was moved.
        EXPECT_EQ(1, puzzles.CountMessages("Action/Chapter/SetGlobalState(bg4.telescope.x,180.00,)"));
        EXPECT_EQ(1, puzzles.CountMessages("Action/Chapter/SetGlobalState(bg4.telescope.y,180.00,)"));
        EXPECT_EQ(0, puzzles.CountMessages(kSolved));

        TTelescopePuzzle* again = OpenTelescope(puzzles);
        ASSERT_NE(nullptr, again);
        Aim(puzzles, *again, 120.0f, 250.0f);
        // Read before the close, because the window is gone afterwards; each opening gives a new
        // pointer for the same reason.
        TVec2 const left = again->GetProvider()->GetCoord();
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        char stored[16];
        std::snprintf(stored, sizeof stored, "%.2f", left.x);
        EXPECT_EQ(stored, puzzles.State("bg4.telescope.x"));

        TTelescopePuzzle* third = OpenTelescope(puzzles);
        ASSERT_NE(nullptr, third);
        TVec2 const start = third->GetProvider()->GetCoord();
        // Two decimals lose at most 0.005 degrees, so a tolerance of 0.01 covers the trip through
        // the stored text.
        EXPECT_NEAR(left.x, start.x, 0.01f);
        EXPECT_NEAR(left.y, start.y, 0.01f);
    });
}

TEST_F(TelescopePlayTest, StoredValuesTheKnobsCannotTakeOpenWithinTheirLimits) {
    struct TCase {
        char const* stored;
        float expected;
    };
    // Values that are not finite open in the middle at 180, numbers out of range at the nearer
    // limit, and text without a number at 90, like a value that is too low.
    TCase const cases[] = {{"nan", 180.0f}, {"-5", 90.0f}, {"400", 270.0f}, {"x", 90.0f}, {"inf", 180.0f}};
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        for (TCase const& c : cases) {
            // Written anew before every opening, since the previous round's close stored its own
            // view under these names.
            puzzles.Chapter()->SetGlobalState("bg4.telescope.x", c.stored);
            puzzles.Chapter()->SetGlobalState("bg4.telescope.y", c.stored);
            TTelescopePuzzle* telescope = OpenTelescope(puzzles);
            ASSERT_NE(nullptr, telescope) << c.stored;
            TVec2 const start = telescope->GetProvider()->GetCoord();
            EXPECT_NEAR(c.expected, start.x, 1e-3f) << c.stored;
            EXPECT_NEAR(c.expected, start.y, 1e-3f) << c.stored;
            TURect const view = telescope->GetView()->mDrawSpec.mSourceRect;
            // At the upper limit of 270 the left edge is 90 * 180 / 180 = 90, so a right edge
            // within 730 leaves the view at most 640 wide.
            EXPECT_LE(view.right, 730u) << c.stored;
            EXPECT_LE(view.bottom, 570u) << c.stored;
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
            puzzles.Steps(2);
        }
    });
}
