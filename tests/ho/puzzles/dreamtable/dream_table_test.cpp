// The dream table played in the sample chapter through the puzzle driver: the pieces dragged into
// place and brought from the bag; the picture door, the frame's fade, the door's zoom with the
// room change sent once at about 1.46 s, the linger and the close reporting the table; the skip
// from the start; the close button during the zoom; the help picture holding the zoom; a table
// without its door picture; the plaque in the puzzle room and the pictures let go on closing.
#include "puzzles/dreamtable/dream_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/frame/jigsawpieces.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

// Scripts and messages are compared as whole strings, so each text must match the game's spelling
// down to the commas. The tests that expect a count of 0 rely on others expecting 1 of the same
// text: a misspelt constant would satisfy the zero alone.
char const* const kTeleport = "FadeAndSetScene('bg3');";
char const* const kTableSolved = "Action/Chapter/SetGlobalState(gs_puzzle_table,solved,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
char const* const kRoomButtonsOn = "Action/Gui/SetRoomButtonsActive(true,,)";
// The frame's corner (252, 115) is the board's corner (286, 144) less 34 and 29, the same margins
// as round the disks' plate. The close button's point is therefore (902, 145).
TPoint const kCloseOnScreen(252 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(252 + 636 + 60, 115 + 469 + 24);
// A point of the window clear of the board and of the frame's buttons.
TPoint const kAside(120, 700);

// Value is the piece's state: "0" not on the table, "1" lying on it, "2" in its place.
std::string PieceText(int n, char const* value) {
    return "SetGlobalState('bg2.puzzle.piece." + std::to_string(n) + ".state','" + value + "');";
}

int Count(std::vector<std::string> const& list, std::string const& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// The cast drops the fraction instead of going to the nearest whole, so 286.9 becomes 286. Press
// points and image corners both go through it and stay consistent.
TPoint Rounded(TVec2 const& v) {
    return TPoint(static_cast<int>(v.x), static_cast<int>(v.y));
}

// A point of piece n's image where a press takes piece n; its offset from the image's corner.
TPoint GrabOffset(TDream_Table const& table, int n) {
    // Samples the image every 6 pixels from (3, 3) and asks the pieces themselves who would be
    // taken there, so a spot where another piece answers is passed over. Without a picture the 8 x
    // 8 fallback leaves the single candidate (3, 3).
    TJigsawPieces* pieces = table.GetPieces();
    TPoint const corner = Rounded(pieces->ImagePosition(n));
    boost::shared_ptr<TTexture> const& picture = pieces->Image(n)->mTexture;
    int const w = picture ? static_cast<int>(picture->GetWidth()) : 8;
    int const h = picture ? static_cast<int>(picture->GetHeight()) : 8;
    for (int y = 3; y < h; y += 6)
        for (int x = 3; x < w; x += 6)
            if (pieces->Det_hited(TPoint(corner.x + x, corner.y + y)) == n) return TPoint(x, y);
    // The failure is recorded but a point is still returned, since a function with a result cannot
    // use ASSERT; the caller's drag then goes on from there.
    ADD_FAILURE() << "no point takes piece " << n;
    return TPoint(3, 3);
}

// Presses piece n, moves it so that its image lands in its place, and lets go.
void DragPieceHome(TPuzzleDriver& puzzles, TDream_Table const& table, int n) {
    // The same grab offset is added at both ends, so the image's corner, not the pointer, travels
    // from its present place to its target. Piece 6 at (395, 281) grabbed at (3, 3) is pressed at
    // (398, 284).
    TPoint const grab = GrabOffset(table, n);
    TPoint const from = Rounded(table.GetPieces()->ImagePosition(n));
    // Piece numbers start at 1 and the spots at 0. Targets are relative to the board, hence the
    // corner (286, 144) added below.
    TVec2 const& target = table.GetPieces()->Layout().spots[n - 1].target;
    TPoint const to(286 + static_cast<int>(target.x), 144 + static_cast<int>(target.y));
    puzzles.Move(from.x + grab.x, from.y + grab.y);
    puzzles.Press(from.x + grab.x, from.y + grab.y);
    puzzles.Move(to.x + grab.x, to.y + grab.y);
    puzzles.Release(to.x + grab.x, to.y + grab.y);
}

// Without a current scene this gives an empty string instead of building one from a null pointer,
// so it can be polled while rooms change.
std::string Room(TPuzzleDriver& puzzles) {
    TScene* scene = puzzles.Chapter()->GetCurrentScene();
    return scene ? scene->GetName().c_str() : "";
}

// Each test gets its own fixture and so its own game. Run does the common opening, and
// ExpectTheDoor is the shared ending of the two routes that go through the door undisturbed.
class DreamTablePlayTest : public ::testing::Test {
protected:
    // The sample chapter with the piece states (piece 1 first); the table opened and zoomed in.
    void Run(std::vector<int> const& pieces, std::function<void(TPuzzleDriver&, TDream_Table&)> const& body,
             std::function<void()> const& beforeOpening = nullptr) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            // The vector must hold ten entries. The states are set before the table opens because
            // it takes its starting stage from them: ten pieces at 2 open straight at the door.
            for (int n = 1; n <= 10; ++n)
                puzzles.Chapter()->SetGlobalState(
                    ("bg2.puzzle.piece." + std::to_string(n) + ".state").c_str(),
                    std::to_string(pieces[n - 1]).c_str());
            // An ASSERT failing inside this callback or the body leaves only that callback, not
            // Run.
            if (beforeOpening) beforeOpening();
            auto* table = puzzles.Open<TDream_Table>("dream_table");
            ASSERT_NE(nullptr, table);
            ASSERT_LT(0, puzzles.StepUntil([&] { return table->IsOpen(); }, 60));
            body(puzzles, *table);
        });
    }
    static std::vector<int> SevenOnTheTable() {
        // Pieces 3, 6 and 9 stay off the table; they are the ones "dream_puzzle1", "dream_puzzle2"
        // and "dream_puzzle3" bring from the hand.
        std::vector<int> pieces(10, 1);
        pieces[3 - 1] = pieces[6 - 1] = pieces[9 - 1] = 0;
        return pieces;
    }
    // From the door: the frame's fade, then the zoom; the room change once at about 1.46 s,
    // both scales at 1, the linger's second, the window gone with the table's result.
    static void ExpectTheDoor(TPuzzleDriver& puzzles, TDream_Table& table) {
        ASSERT_LT(0, puzzles.StepUntil([&] { return table.IsDoorZooming(); }, 60));
        EXPECT_EQ(1, Count(puzzles.Effects(), "teleport_to_location"));
        // The zoom may begin only once the frame has faded out completely.
        EXPECT_FLOAT_EQ(0.0f, table.GetFrameHolder()->mDrawSpec.mAlpha);
        // The picture covers its place on the table, then grows about its fixed point.
        TVec2 const corner = table.DoorPoint(0, 0);
        EXPECT_NEAR(384.0f, corner.x, 1.0f);
        EXPECT_NEAR(186.0f, corner.y, 1.0f);
        // The picture is 836 x 768 and starts at 445 x 397, so the scales begin apart: about 0.532
        // across and 0.517 down. Growing to a corner at (188, 0) puts the fixed point near (607,
        // 385).
        TVec2 const far = table.DoorPoint(836, 768);
        EXPECT_NEAR(384.0f + 445.0f, far.x, 1.0f);
        EXPECT_NEAR(186.0f + 397.0f, far.y, 1.0f);

        EXPECT_EQ(0, puzzles.CountScripts(kTeleport));
        // StepUntil counts steps of 0.013 s, so 1.463 s is about 112.5 steps and 111 to 114 pass.
        int const toTeleport = puzzles.StepUntil([&] { return puzzles.CountScripts(kTeleport) > 0; }, 200);
        EXPECT_NEAR(1.463 / 0.013, toTeleport, 2.0);
        // The room change is tied to the vertical scale reaching 0.8, not to the end of the zoom;
        // the table must already be hidden by then.
        EXPECT_GE(table.GetDoorScaleY(), 0.8f);
        EXPECT_FALSE(table.GetTableGroup()->mVisible);
        // The two scales start from different values, so both are waited for before the full size
        // is measured.
        ASSERT_LT(0,
                  puzzles.StepUntil(
                      [&] { return table.GetDoorScaleX() >= 1.0f && table.GetDoorScaleY() >= 1.0f; }, 200));
        puzzles.Game().DrawWithoutTurn();
        // At full size the picture ends at 188 + 836 = 1024 and 768, the window's right and bottom
        // edges.
        TVec2 const full = table.DoorPoint(0, 0);
        EXPECT_NEAR(188.0f, full.x, 1.0f);
        EXPECT_NEAR(0.0f, full.y, 1.0f);
        TVec2 const fullFar = table.DoorPoint(836, 768);
        EXPECT_NEAR(188.0f + 836.0f, fullFar.x, 1.0f);
        EXPECT_NEAR(768.0f, fullFar.y, 1.0f);
        // One second of linger is about 77 steps; 73 to 80 pass.
        int const linger = puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 200);
        EXPECT_NEAR(1.0 / 0.013, linger, 4.0);
        // Gives the closing messages time to be delivered before they are counted. The counts
        // cover the whole run, so a second room change sent during the linger would show here.
        puzzles.Steps(3);
        EXPECT_EQ(1, puzzles.CountScripts(kTeleport));
        EXPECT_EQ(1, puzzles.CountMessages(kTableSolved));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(1, puzzles.CountMessages(kRoomButtonsOn));
        EXPECT_EQ("solved", puzzles.State("gs_puzzle_table"));
        EXPECT_EQ("bg3", Room(puzzles));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
    }
    TGameDriver game;
};

}  // namespace

TEST_F(DreamTablePlayTest, TheWholePictureOpensTheDoorToTheGarden) {
    Run(SevenOnTheTable(), [&](TPuzzleDriver& puzzles, TDream_Table& table) {
        EXPECT_EQ("picture_collect", std::string(table.GetStageName().c_str()));
        EXPECT_TRUE(table.GetFrame()->GetSkipButton()->mSkipAllowed);
        TJigsawPieces* pieces = table.GetPieces();

        // "dream_puzzle2" and a press anywhere: piece 6 at its start place at its own layer.
        EXPECT_FALSE(pieces->Holder(6)->mVisible);
        puzzles.PutInHand("dream_puzzle2");
        // Forgetting after the item is in hand empties the record, so the exact list compared
        // below holds just what the press caused.
        puzzles.Forget();
        puzzles.Click(kAside.x, kAside.y);
        puzzles.Step();
        EXPECT_TRUE(pieces->Holder(6)->mVisible);
        EXPECT_FLOAT_EQ(286.0f + 109.0f, pieces->ImagePosition(6).x);
        EXPECT_FLOAT_EQ(144.0f + 137.0f, pieces->ImagePosition(6).y);
        // A piece's own layer is its number plus 4, here 10.
        EXPECT_EQ(6 + 4, pieces->Holder(6)->mLayer);
        EXPECT_EQ(1, table.GetPieceState(6));
        EXPECT_EQ((std::vector<std::string>{"ClearHand();RemoveObjectFromInventory('dream_puzzle2');",
                                            PieceText(6, "1")}),
                  puzzles.Scripts());
        EXPECT_EQ("1", puzzles.State("bg2.puzzle.piece.6.state"));
        EXPECT_EQ(1, Count(puzzles.Effects(), "piece_put"));
        // A release with a piece in hand puts nothing.
        puzzles.PutInHand("dream_puzzle1");
        puzzles.Forget();
        // Unlike the disks, where a release alone puts a ring in, the table takes a piece from the
        // hand on the press.
        puzzles.Release(kAside.x, kAside.y);
        puzzles.Step();
        EXPECT_EQ(0, table.GetPieceState(3));
        EXPECT_TRUE(puzzles.Scripts().empty());
        puzzles.Press(kAside.x, kAside.y);
        puzzles.Release(kAside.x, kAside.y);
        puzzles.PutInHand("dream_puzzle3");
        puzzles.Press(kAside.x, kAside.y);
        puzzles.Release(kAside.x, kAside.y);
        puzzles.Step();
        EXPECT_EQ(1, table.GetPieceState(3));
        EXPECT_EQ(1, table.GetPieceState(9));

        // By now all ten pieces lie on the table and may overlap, so each grab point is looked up
        // afresh just before its drag.
        for (int n = 1; n <= 10; ++n) {
            DragPieceHome(puzzles, table, n);
            ASSERT_EQ(2, table.GetPieceState(n)) << "piece " << n;
            EXPECT_EQ(1, puzzles.CountScripts(PieceText(n, "2"))) << "piece " << n;
            if (n < 10) {
                EXPECT_EQ("picture_collect", std::string(table.GetStageName().c_str()));
            }
        }
        // The tenth piece switches to the door within the release itself, but the solved flag and
        // the frame's fade come with the next step. The checks on either side of the step hold
        // that order.
        EXPECT_EQ("picture_door", std::string(table.GetStageName().c_str()));
        EXPECT_FALSE(table.GetJigsawGroup()->mVisible);
        EXPECT_TRUE(table.GetDoor()->mVisible);
        EXPECT_FALSE(table.IsSolved());
        puzzles.Step();
        EXPECT_EQ(3, table.GetStage());
        EXPECT_TRUE(table.IsSolved());
        EXPECT_TRUE(table.IsFrameFading());
        ExpectTheDoor(puzzles, table);
    });
}

TEST_F(DreamTablePlayTest, TheSkipFromTheStartLeadsThroughTheDoor) {
    Run(std::vector<int>(10, 0), [&](TPuzzleDriver& puzzles, TDream_Table& table) {
        TPuzzle_Skip_Button* skip = table.GetFrame()->GetSkipButton();
        // Fills the charge directly instead of waiting for it; the steps after it let the button
        // notice before the click.
        skip->mElapsed = skip->mChargeTime;
        puzzles.Steps(2);
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_EQ("picture_door", std::string(table.GetStageName().c_str()));
        // The skip shows the door at once while the stage number is still 1. Two steps later it is
        // 3, where the route with all pieces placed also arrives.
        EXPECT_EQ(1, table.GetStage());
        EXPECT_TRUE(table.GetDoor()->mVisible);
        EXPECT_FALSE(table.GetJigsawGroup()->mVisible);
        puzzles.Steps(2);
        EXPECT_EQ(3, table.GetStage());
        EXPECT_TRUE(table.IsSolved());
        ExpectTheDoor(puzzles, table);
    });
}

TEST_F(DreamTablePlayTest, TheCloseButtonDuringTheZoomBeforePointEightSendsNoRoomChange) {
    Run(std::vector<int>(10, 2), [&](TPuzzleDriver& puzzles, TDream_Table& table) {
        // Opened with every piece placed: the door at once.
        EXPECT_GE(table.GetStage(), 2);
        // Stops between 0.7 and the 0.8 at which the room change is sent, so the close comes while
        // the change is still pending.
        ASSERT_LT(
            0, puzzles.StepUntil([&] { return table.IsDoorZooming() && table.GetDoorScaleY() > 0.7f; }, 200));
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        EXPECT_TRUE(table.IsClosing());
        // Closing must freeze the zoom: if it went on growing during the fade-out it could pass
        // 0.8 and send the player to the garden after all.
        EXPECT_FALSE(table.IsDoorZooming());
        float const scale = table.GetDoorScaleY();
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        EXPECT_FLOAT_EQ(scale, table.GetDoorScaleY());
        puzzles.Steps(2);
        EXPECT_EQ(0, puzzles.CountScripts(kTeleport));
        // The door had begun: the table counts as solved.
        EXPECT_EQ(1, puzzles.CountMessages(kTableSolved));
        EXPECT_NE("bg3", Room(puzzles));
    });
}

TEST_F(DreamTablePlayTest, AShownHelpPictureHoldsTheZoom) {
    Run(std::vector<int>(10, 2), [&](TPuzzleDriver& puzzles, TDream_Table& table) {
        ASSERT_LT(
            0, puzzles.StepUntil([&] { return table.IsDoorZooming() && table.GetDoorScaleY() > 0.6f; }, 200));
        // HelpPressed is a toggle: this call shows the picture and the one further down puts it
        // away.
        table.GetFrame()->HelpPressed();
        puzzles.Steps(2);
        float const x = table.GetDoorScaleX();
        float const y = table.GetDoorScaleY();
        // Sixty steps are 0.78 s, long enough for a zoom that was still running to change both
        // scales.
        puzzles.Steps(60);
        EXPECT_FLOAT_EQ(x, table.GetDoorScaleX());
        EXPECT_FLOAT_EQ(y, table.GetDoorScaleY());
        EXPECT_EQ(0, puzzles.CountScripts(kTeleport));
        table.GetFrame()->HelpPressed();
        EXPECT_LT(0, puzzles.StepUntil([&] { return table.GetDoorScaleY() > y; }, 200));
    });
}

TEST_F(DreamTablePlayTest, ATableWithoutItsDoorPictureStillRunsItsCourse) {
    Run(
        std::vector<int>(10, 2),
        [&](TPuzzleDriver& puzzles, TDream_Table& table) {
            std::string const& log = puzzles.Game().Log();
            EXPECT_NE(std::string::npos, log.find("no picture \"telescope2\"")) << log;
            EXPECT_FALSE(table.GetDoor()->mTexture);
            // With no picture to measure, only the outcome is checked. The 400 steps, 5.2 s, must
            // cover the fade, the zoom, the linger and the close together.
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 400));
            puzzles.Steps(3);
            EXPECT_EQ(1, puzzles.CountScripts(kTeleport));
            EXPECT_EQ(1, puzzles.CountMessages(kTableSolved));
        },
        [] {
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("dream_table");
            ASSERT_NE(nullptr, group);
            // Has to happen before the table opens, as that is when it looks for its pictures and
            // logs the missing one.
            group->mResources.erase("telescope2");
        });
}

TEST_F(DreamTablePlayTest, ThePuzzleRoomsPlaqueOpensTheTableAndItsPicturesGoWithIt) {
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        g.Click(945, 115);  // the hall's door
        for (int i = 0; i < 200 && Room(puzzles) != "puzzles"; ++i) g.Turn();
        ASSERT_EQ("puzzles", Room(puzzles));
        g.Turns(100);
        g.Click(950, 300);  // the supply shelf
        g.Turns(3);
        EXPECT_EQ("1", puzzles.State("bg2.puzzle.piece.1.state"));
        EXPECT_EQ("", puzzles.State("bg2.puzzle.piece.6.state"));
        TResourceManager* resources = TResourceManager::GetInstance();
        // Both puzzles have a picture named "puzzle1", and the name leads to whichever is in
        // force. Holding this pointer keeps the first texture alive, so its address cannot be
        // reused and the comparisons below really tell the two apart.
        boost::shared_ptr<TTexture> const tablePiece = resources->GetTexture("puzzle1");
        g.Click(795, 100);  // the dream table's plaque
        g.Turns(3);
        auto* table = TWindow::GetCast<TDream_Table>(puzzles.Puzzle());
        ASSERT_NE(nullptr, table) << g.Log();
        EXPECT_EQ(1, table->GetPieceState(1));
        EXPECT_EQ(0, table->GetPieceState(6));
        // The dream table's own pieces while it is open; the table puzzle's again once it closed.
        EXPECT_TRUE(resources->GetResGroup("dream_table")->mLoaded);
        EXPECT_NE(tablePiece, table->GetPieces()->Image(1)->mTexture);
        EXPECT_EQ(resources->GetTexture("puzzle1"), table->GetPieces()->Image(1)->mTexture);
        ASSERT_LT(0, puzzles.StepUntil([&] { return table->IsOpen(); }, 60));
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        // Closing unloads the group, and only then does the shared name lead back to the earlier
        // texture.
        EXPECT_FALSE(resources->GetResGroup("dream_table")->mLoaded);
        EXPECT_EQ(tablePiece, resources->GetTexture("puzzle1"));
    });
}
