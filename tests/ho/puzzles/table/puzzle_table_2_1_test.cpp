// The table puzzle played in the sample chapter through the puzzle driver: the ten pieces the
// scripts made available dragged into place and the three brought from the bag; the picture's
// outro; the sliding board solved by a move list found once by a breadth-first search; the
// board's snapshot sliding away from the disk; the disk's click ending it. Also the jigsaw's
// edges (snap tolerance, overlapping pieces, hand items, the board's bounds, the not-all-parts
// message), reopening at the board, the refused close, the skip, the help picture's freeze, a
// table without some of its pictures, the plaque in the puzzle room, and the floor's pieces
// tried on the dream table first.
#include "puzzles/table/puzzle_table_2_1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/math/color32.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "frontend/settings.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/puzzles/table/slidingsolver.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "hud/gui.h"
#include "puzzles/dreamtable/dream_table.h"
#include "puzzles/frame/jigsawpieces.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/table/slidingboard.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

char const* const kStage2Text =
    "SetGlobalState('gs_puzzle_table_1','solved');SetGlobalState('bg3.t_puzzle_progress.state','second');";
char const* const kFirstEnter =
    "Overlay_Message(\"chapter2_level1_scene1_table_puzzle_first_enter\",6000,false);";
char const* const kNotAllParts =
    "Overlay_Message(\"chapter2_level1_scene1_table_puzzle_if_not_all_parts\",6000,false);";
char const* const kTableSolved = "Action/Chapter/SetGlobalState(gs_puzzle_table_2,solved,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
char const* const kRoomButtonsOn = "Action/Gui/SetRoomButtonsActive(true,,)";
TPoint const kCloseOnScreen(252 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(252 + 636 + 60, 115 + 469 + 24);
TPoint const kHelpOnScreen(252 + 16 + 14, 115 + 478 + 14);
// A point of the window clear of the board and of the frame's buttons.
TPoint const kAside(120, 700);

int const kTablePieces[] = {1, 2, 4, 5, 6, 7, 9, 10, 11, 12};

std::string PieceState(int n) {
    return "bg3.puzzle.piece." + std::to_string(n) + ".state";
}

std::string PieceText(int n, char const* value) {
    return "SetGlobalState('" + PieceState(n) + "','" + value + "');";
}

std::string Stage(TPuzzle_table_2_1 const& table) {
    return table.GetStageName().c_str();
}

str StateName(int n) {
    return PieceState(n).c_str();
}

int Count(std::vector<std::string> const& list, std::string const& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

TPoint Rounded(TVec2 const& v) {
    return TPoint(static_cast<int>(v.x), static_cast<int>(v.y));
}

// The screen point where piece n's image lies in the picture.
TPoint TargetOnScreen(TPuzzle_table_2_1 const& table, int n) {
    TVec2 const& target = table.GetPieces()->Layout().spots[n - 1].target;
    return TPoint(286 + static_cast<int>(target.x), 144 + static_cast<int>(target.y));
}

// A point of piece n's image where a press takes piece n (no higher-numbered piece on the
// table lies there); its offset from the image's corner.
TPoint GrabOffset(TPuzzle_table_2_1 const& table, int n) {
    TJigsawPieces* pieces = table.GetPieces();
    TPoint const corner = Rounded(pieces->ImagePosition(n));
    boost::shared_ptr<TTexture> const& picture = pieces->Image(n)->mTexture;
    int const w = picture ? static_cast<int>(picture->GetWidth()) : 8;
    int const h = picture ? static_cast<int>(picture->GetHeight()) : 8;
    for (int y = 3; y < h; y += 6)
        for (int x = 3; x < w; x += 6)
            if (pieces->Det_hited(TPoint(corner.x + x, corner.y + y)) == n) return TPoint(x, y);
    ADD_FAILURE() << "no point takes piece " << n;
    return TPoint(3, 3);
}

// Presses piece n, moves the pointer so that the image lands at its place plus (dx, dy), and
// lets go.
void DragPiece(TPuzzleDriver& puzzles, TPuzzle_table_2_1 const& table, int n, int dx = 0, int dy = 0) {
    TPoint const grab = GrabOffset(table, n);
    TPoint const from = Rounded(table.GetPieces()->ImagePosition(n));
    TPoint const to = TargetOnScreen(table, n);
    puzzles.Move(from.x + grab.x, from.y + grab.y);
    puzzles.Press(from.x + grab.x, from.y + grab.y);
    puzzles.Move(to.x + dx + grab.x, to.y + dy + grab.y);
    puzzles.Release(to.x + dx + grab.x, to.y + dy + grab.y);
}

// A block slid along its axis by whole cells: pressed near its bottom edge, the pointer moved, let
// go.
void SlideBlock(TPuzzleDriver& puzzles, TPuzzle_table_2_1 const& table, int k, int pixels) {
    TRect const& block = table.GetBoard()->Block(k);
    TPoint const middle = TPuzzle_table_2_1::BoardToScreen((block.left + block.right) / 2, block.bottom - 5);
    bool const horizontal = table.GetBoard()->IsHorizontal(k);
    // The first move after a release may stop at a window over the puzzle; the drag counts from
    // the last move the puzzle saw, so it sees one at the press point.
    puzzles.Move(middle.x + 1, middle.y);
    puzzles.Move(middle.x, middle.y);
    puzzles.Press(middle.x, middle.y);
    // The pointer stays on the screen.
    int const x = std::min(1023, middle.x + (horizontal ? pixels : 0));
    int const y = std::min(767, middle.y + (horizontal ? 0 : pixels));
    puzzles.Move(x, y);
    puzzles.Release(x, y);
}

// The table's resource group, loaded as the loading screen loads a chapter's groups: the sample
// chapter's own list leaves it out, which keeps the chapter's load within the turns the drivers
// wait for it.
void LoadTableGroup() {
    ResGroup* group = TResourceManager::GetInstance()->GetResGroup("table_2_1");
    ASSERT_NE(nullptr, group);
    if (group->mLoaded) return;
    for (auto const& entry : group->mResources)
        group->mAssets.AddAsset(entry.second, boost::shared_ptr<TAsset>(), false);
    group->mLoaded = true;
}

bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        int const ca = static_cast<int>((a >> shift) & 0xFF);
        int const cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > 3) return false;
    }
    return true;
}

class TablePuzzlePlayTest : public ::testing::Test {
protected:
    // The sample chapter with the piece states (piece 1 first) and the progress stored; the
    // table opened and zoomed in.
    void Run(std::vector<int> const& pieces, char const* progress,
             std::function<void(TPuzzleDriver&, TPuzzle_table_2_1&)> const& body,
             std::function<void()> const& beforeOpening = nullptr) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            for (int n = 1; n <= 13; ++n)
                puzzles.Chapter()->SetGlobalState(PieceState(n).c_str(),
                                                  std::to_string(pieces[n - 1]).c_str());
            if (progress) puzzles.Chapter()->SetGlobalState("bg3.t_puzzle_progress.state", progress);
            if (inWindow) {
                if (TSettings::IsFullScreen()) g.ToggleDisplay();
                g.Turns(2);
                ASSERT_FALSE(TSettings::IsFullScreen());
            }
            if (beforeOpening) beforeOpening();
            LoadTableGroup();
            auto* table = puzzles.Open<TPuzzle_table_2_1>("table_2_1");
            ASSERT_NE(nullptr, table);
            ASSERT_LT(0, puzzles.StepUntil([&] { return table->IsOpen(); }, 60));
            body(puzzles, *table);
        });
    }
    static std::vector<int> TenOnTheTable() {
        std::vector<int> pieces(13, 1);
        pieces[3 - 1] = pieces[8 - 1] = pieces[13 - 1] = 0;
        return pieces;
    }
    TGameDriver game;
    // Played in a window, where the frame read back is the picture pixel for pixel: in full
    // screen on a real display of another size the picture is scaled, which softens its edges.
    bool inWindow = false;
};

}  // namespace

TEST_F(TablePuzzlePlayTest, TheWholePuzzleFromTheTableToTheDisk) {
    inWindow = true;  // the drawn board is compared with its snapshot pixel by pixel
    Run(TenOnTheTable(), nullptr, [&](TPuzzleDriver& puzzles, TPuzzle_table_2_1& table) {
        EXPECT_EQ("picture_collect", Stage(table));
        EXPECT_EQ(1, puzzles.CountScripts(kFirstEnter));
        EXPECT_EQ("spoken", puzzles.State("bg2.table_puzzle.firstdialog"));
        EXPECT_FALSE(table.GetFrame()->GetSkipButton()->mSkipAllowed);

        for (int n : kTablePieces) {
            DragPiece(puzzles, table, n);
            ASSERT_EQ(2, table.GetPieceState(n)) << "piece " << n;
            EXPECT_EQ(1, puzzles.CountScripts(PieceText(n, "2"))) << "piece " << n;
        }
        // Every piece on the table is placed and three are missing: told once.
        EXPECT_EQ(1, puzzles.CountScripts(kNotAllParts));
        EXPECT_EQ(10, Count(puzzles.Effects(), "piece_up"));
        EXPECT_EQ(10, Count(puzzles.Effects(), "piece_down"));
        EXPECT_EQ(10, Count(puzzles.Effects(), "piece_match"));

        // The three from the bag: a press, a release or a click puts each on the table once.
        char const* const items[] = {"puzzle1", "puzzle2", "puzzle3"};
        int const brought[] = {3, 8, 13};
        for (int i = 0; i < 3; ++i) {
            puzzles.PutInHand(items[i]);
            puzzles.Click(kAside.x, kAside.y);
            puzzles.Step();
            int const n = brought[i];
            EXPECT_EQ(1, table.GetPieceState(n));
            EXPECT_TRUE(table.GetPieces()->Holder(n)->mVisible);
            EXPECT_EQ(TPuzzle_table_2_1::kTopLayer, table.GetPieces()->Holder(n)->mLayer);
            EXPECT_EQ(1, puzzles.CountScripts(std::string("ClearHand();RemoveObjectFromInventory('") +
                                              items[i] + "');"));
            EXPECT_EQ(1, puzzles.CountScripts(PieceText(n, "1")));
            DragPiece(puzzles, table, n);
            ASSERT_EQ(2, table.GetPieceState(n));
        }
        EXPECT_EQ(3, Count(puzzles.Effects(), "piece_put"));

        // The thirteenth piece starts the outro at once; the close button is refused meanwhile.
        EXPECT_EQ("picture_collect_outro", Stage(table));
        EXPECT_TRUE(table.IsBusy());
        EXPECT_EQ(1, puzzles.CountScripts(kStage2Text));
        EXPECT_EQ(1, Count(puzzles.Effects(), "table_move"));
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        EXPECT_FALSE(table.IsClosing());
        int const outro = puzzles.StepUntil([&] { return Stage(table) == "extract_key"; }, 260);
        EXPECT_LE(228, outro);
        EXPECT_GE(234, outro);
        EXPECT_FALSE(table.IsBusy());
        EXPECT_EQ(TResourceManager::GetInstance()->GetTexture("slider.help"),
                  table.GetFrame()->GetHelpSprite()->mTexture);
        puzzles.Step();
        EXPECT_TRUE(table.GetFrame()->GetSkipButton()->mSkipAllowed);

        // The messages' board passes presses on but not moves: it is let go first.
        ASSERT_LE(
            0, puzzles.StepUntil(
                   [&] { return puzzles.Window()->GetTaskManager()->FindTasks("Overlay_Message").empty(); },
                   600));
        // The blocks slid out of the key's way, then the key pulled out.
        std::vector<TSlidingMove> const moves = SolveSlidingBoard(*table.GetBoard());
        ASSERT_FALSE(moves.empty());
        for (TSlidingMove const& move : moves) {
            TRect const before = table.GetBoard()->Block(move.block);
            SlideBlock(puzzles, table, move.block, 43 * move.cells);
            TRect const& after = table.GetBoard()->Block(move.block);
            ASSERT_EQ(43 * move.cells, (after.left - before.left) + (after.top - before.top)) << move.block;
        }
        EXPECT_EQ("extract_key", Stage(table));

        // The board as drawn just before the key's last pull, away from the key's row.
        std::vector<TPoint> probes;
        // (The HUD's room list drops over the top of the screen when the pointer passes there.)
        for (int y = 290; y < 600; y += 23)
            for (int x = 368; x < 846; x += 41)
                if (y < 350 || y > 405) probes.push_back(TPoint(x, y));
        puzzles.Move(kAside.x, kAside.y);
        puzzles.Game().DrawWithoutTurn();
        std::vector<uint32_t> drawn;
        for (TPoint const& p : probes) drawn.push_back(puzzles.Game().Pixel(p.x, p.y));

        SlideBlock(puzzles, table, TSlidingBoard::kKey, 900);
        EXPECT_EQ(515, table.GetBoard()->Block(TSlidingBoard::kKey).right);
        EXPECT_EQ("extract_key_outro", Stage(table));
        EXPECT_TRUE(table.IsBusy());
        EXPECT_EQ(2, Count(puzzles.Effects(), "table_move"));

        // The snapshot holds the board as it was drawn, and the key at the stopper.
        boost::shared_ptr<TTexture> snapshot = table.GetSnapshot();
        ASSERT_TRUE(snapshot);
        TColor32* pixels = nullptr;
        unsigned int pitch = 0;
        ASSERT_TRUE(snapshot->Lock(&pixels, &pitch));
        int differing = 0;
        for (size_t i = 0; i < probes.size(); ++i) {
            uint32_t const kept = pixels[(probes[i].y - 166) * pitch + (probes[i].x - 364)].argb & 0xFFFFFF;
            if (!Near(kept, drawn[i])) ++differing;
        }
        TPoint const keyEnd(470, 228);  // inside the snapshot's right edge (484)
        uint32_t const keyPixel = pixels[keyEnd.y * pitch + keyEnd.x].argb;
        snapshot->Unlock();
        EXPECT_EQ(0, differing) << "of " << probes.size();
        EXPECT_TRUE(Near(keyPixel & 0xFFFFFF, 0xC83C28)) << std::hex << keyPixel;

        // A click on the disk while the board slides away does nothing.
        puzzles.Click(606, 384);
        EXPECT_EQ("extract_key_outro", Stage(table));
        int const slide = puzzles.StepUntil([&] { return Stage(table) == "reward"; }, 500);
        EXPECT_LE(459, slide);
        EXPECT_GE(465, slide);
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        EXPECT_FALSE(table.IsClosing());

        puzzles.Click(606, 384);
        EXPECT_EQ("end", Stage(table));
        EXPECT_TRUE(table.IsSolved());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Step();
        EXPECT_EQ(1, puzzles.CountMessages(kTableSolved));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(1, puzzles.CountMessages(kRoomButtonsOn));
        EXPECT_EQ("solved", puzzles.State("gs_puzzle_table_2"));
        EXPECT_EQ("solved", puzzles.State("gs_puzzle_table_1"));
        EXPECT_EQ("second", puzzles.State("bg3.t_puzzle_progress.state"));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));
    });
}

TEST_F(TablePuzzlePlayTest, ReopenedAfterThePictureItStartsAtTheBoard) {
    Run(std::vector<int>(13, 2), "second", [&](TPuzzleDriver& puzzles, TPuzzle_table_2_1& table) {
        EXPECT_EQ("extract_key", Stage(table));
        EXPECT_EQ(1, puzzles.CountScripts(kStage2Text));
        EXPECT_EQ(1, Count(puzzles.Effects(), "table_move"));
        EXPECT_EQ(TResourceManager::GetInstance()->GetTexture("slider.help"),
                  table.GetFrame()->GetHelpSprite()->mTexture);
        EXPECT_EQ(TRect(21, 192, 105, 233), table.GetBoard()->Block(TSlidingBoard::kKey));
        // Not busy: the close button closes without a result.
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        EXPECT_TRUE(table.IsClosing());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Step();
        EXPECT_EQ(0, puzzles.CountMessages(kTableSolved));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
    });
}

TEST_F(TablePuzzlePlayTest, AllPlacedWithoutTheProgressRunsThePictureOutroUnlessTheHelpIsShown) {
    Run(std::vector<int>(13, 2), "first", [&](TPuzzleDriver& puzzles, TPuzzle_table_2_1& table) {
        // Entered inside CInit, before the zoom-in.
        EXPECT_EQ("picture_collect_outro", Stage(table));
        EXPECT_EQ(1, puzzles.CountScripts(kStage2Text));
        puzzles.Steps(10);
        float const progress = table.GetOutroProgress();
        EXPECT_LT(0.0f, progress);

        // The help picture shown: nothing moves, the skip does not charge.
        puzzles.Click(kHelpOnScreen.x, kHelpOnScreen.y);
        EXPECT_EQ("Up", std::string(table.GetFrame()->GetHelpState().c_str()));
        puzzles.Steps(40);
        EXPECT_FLOAT_EQ(progress, table.GetOutroProgress());
        puzzles.Click(kHelpOnScreen.x, kHelpOnScreen.y);
        EXPECT_LT(0, puzzles.StepUntil([&] { return table.GetOutroProgress() > progress; }, 200));
        EXPECT_EQ("picture_collect_outro", Stage(table));
    });
}

TEST_F(TablePuzzlePlayTest, TheSkipWaitsForEveryPieceAndReportsOnlyTheTablesResult) {
    Run(TenOnTheTable(), nullptr, [&](TPuzzleDriver& puzzles, TPuzzle_table_2_1& table) {
        TPuzzle_Skip_Button* skip = table.GetFrame()->GetSkipButton();
        // Charged or not, a missing piece keeps the skip refused.
        skip->mElapsed = skip->mChargeTime;
        puzzles.Steps(2);
        EXPECT_FALSE(skip->mSkipAllowed);
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_FALSE(table.IsClosing());

        // The three pieces brought: allowed, charged, used.
        for (char const* item : {"puzzle1", "puzzle2", "puzzle3"}) {
            puzzles.PutInHand(item);
            puzzles.Click(kAside.x, kAside.y);
            puzzles.Step();
        }
        puzzles.Steps(2);
        EXPECT_TRUE(skip->mSkipAllowed);
        skip->mElapsed = skip->mChargeTime;
        puzzles.Steps(2);
        puzzles.Forget();
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_TRUE(table.IsClosing());
        EXPECT_TRUE(table.IsSolved());
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Step();
        EXPECT_EQ(1, puzzles.CountMessages(kTableSolved));
        EXPECT_EQ(0, puzzles.CountScripts(kStage2Text));
        EXPECT_EQ("", puzzles.State("gs_puzzle_table_1"));
        EXPECT_EQ("", puzzles.State("bg3.t_puzzle_progress.state"));
    });
}

TEST_F(TablePuzzlePlayTest, PiecesSnapWithinTenPixelsOfTheirPlaceAndOnlyThere) {
    struct TSnapCase {
        int piece;
        int dx, dy;
        bool snaps;
    };
    // The holder's offset from the anchor is the image's offset from its place: from -10
    // inclusive to +10 exclusive on each axis.
    TSnapCase const cases[] = {
        {1, -9, 0, true},   {2, 10, 0, false},   {4, 0, 9, true},
        {5, 0, -11, false}, {6, -10, -10, true}, {7, 9, 10, false},
    };
    Run(TenOnTheTable(), nullptr, [&](TPuzzleDriver& puzzles, TPuzzle_table_2_1& table) {
        TVec2 const anchor = table.GetPieces()->Anchor();
        for (TSnapCase const& c : cases) {
            DragPiece(puzzles, table, c.piece, c.dx, c.dy);
            TVec2 const holder = table.GetPieces()->HolderPosition(c.piece);
            if (c.snaps) {
                EXPECT_EQ(2, table.GetPieceState(c.piece)) << c.piece;
                EXPECT_FLOAT_EQ(anchor.x, holder.x) << c.piece;
                EXPECT_FLOAT_EQ(anchor.y, holder.y) << c.piece;
                EXPECT_EQ(TJigsawPieces::kPlacedLayer, table.GetPieces()->Holder(c.piece)->mLayer);
                EXPECT_EQ(table.GetPieces()->Outline(c.piece)->mParent, table.GetPieces()->Shadow()->mParent);
            } else {
                EXPECT_EQ(1, table.GetPieceState(c.piece)) << c.piece;
                EXPECT_FLOAT_EQ(anchor.x + static_cast<float>(c.dx), holder.x) << c.piece;
                EXPECT_FLOAT_EQ(anchor.y + static_cast<float>(c.dy), holder.y) << c.piece;
                EXPECT_EQ(TPuzzle_table_2_1::kTopLayer - 1, table.GetPieces()->Holder(c.piece)->mLayer);
            }
        }
        EXPECT_EQ(3, Count(puzzles.Effects(), "piece_match"));
    });
}

TEST_F(TablePuzzlePlayTest, ThePressTakesTheHigherPieceAndTheDragStaysOnTheBoard) {
    Run(TenOnTheTable(), nullptr, [&](TPuzzleDriver& puzzles, TPuzzle_table_2_1& table) {
        TJigsawPieces* pieces = table.GetPieces();
        // Piece 7 lies inside piece 10's corner; lifted and set down where it was, it is drawn on
        // top, yet a press where both are takes piece 10.
        TPoint const seven = Rounded(pieces->ImagePosition(7));
        puzzles.Press(seven.x + 60, seven.y + 60);
        ASSERT_EQ(7, pieces->GetDraggedPiece());
        puzzles.Release(seven.x + 60, seven.y + 60);
        EXPECT_EQ(TPuzzle_table_2_1::kTopLayer - 1, pieces->Holder(7)->mLayer);
        EXPECT_GT(pieces->Holder(7)->mLayer, pieces->Holder(10)->mLayer);
        puzzles.Move(seven.x + 3, seven.y + 3);
        puzzles.Press(seven.x + 3, seven.y + 3);
        ASSERT_TRUE(pieces->IsDragging());
        EXPECT_EQ(10, pieces->GetDraggedPiece());
        EXPECT_EQ(TPuzzle_table_2_1::kTopLayer + 2, pieces->Holder(10)->mLayer);
        EXPECT_EQ(TPuzzle_table_2_1::kTopLayer + 1, pieces->Shadow()->mLayer);
        EXPECT_TRUE(pieces->Shadow()->mVisible);

        // Dragged to each corner of the screen, the image stays inside the board, its shadow under it
        // and the lifted piece 5 pixels up and left of the shadow.
        int const w = static_cast<int>(pieces->Image(10)->mTexture->GetWidth());
        int const h = static_cast<int>(pieces->Image(10)->mTexture->GetHeight());
        struct TCorner {
            int x, y;
            float wantX, wantY;
        };
        TCorner const corners[] = {{1023, 767, 926.0f - w, 624.0f - h}, {0, 0, 286.0f, 144.0f}};
        for (TCorner const& c : corners) {
            puzzles.Move(c.x, c.y);
            TVec2 const shadow(pieces->Shadow()->mDrawSpec.mMatrix[2].x,
                               pieces->Shadow()->mDrawSpec.mMatrix[2].y);
            EXPECT_FLOAT_EQ(c.wantX, shadow.x);
            EXPECT_FLOAT_EQ(c.wantY, shadow.y);
            TVec2 const image = pieces->ImagePosition(10);
            EXPECT_FLOAT_EQ(shadow.x - 5.0f, image.x);
            EXPECT_FLOAT_EQ(shadow.y - 5.0f, image.y);
        }
        puzzles.Release(0, 0);
        EXPECT_FALSE(pieces->IsDragging());
        EXPECT_FALSE(pieces->Shadow()->mVisible);
        EXPECT_FLOAT_EQ(286.0f, pieces->ImagePosition(10).x);
        EXPECT_FLOAT_EQ(144.0f, pieces->ImagePosition(10).y);
    });
}

TEST_F(TablePuzzlePlayTest, APuzzleItemPutsItsPieceAtItsStartPlaceOnce) {
    Run(TenOnTheTable(), nullptr, [&](TPuzzleDriver& puzzles, TPuzzle_table_2_1& table) {
        TJigsawPieces* pieces = table.GetPieces();
        EXPECT_FALSE(pieces->Holder(8)->mVisible);
        // A press anywhere (even on another piece) with "puzzle2" in hand, then its release.
        puzzles.PutInHand("puzzle2");
        puzzles.Forget();
        TPoint const one = Rounded(pieces->ImagePosition(1));
        puzzles.Press(one.x + 3, one.y + 3);
        EXPECT_FALSE(pieces->IsDragging());
        puzzles.Release(one.x + 3, one.y + 3);
        puzzles.Step();
        EXPECT_TRUE(pieces->Holder(8)->mVisible);
        EXPECT_FLOAT_EQ(286.0f + 226.0f, pieces->ImagePosition(8).x);
        EXPECT_FLOAT_EQ(144.0f + 75.0f, pieces->ImagePosition(8).y);
        EXPECT_EQ(1, table.GetPieceState(8));
        EXPECT_EQ("1", puzzles.State(StateName(8)));
        EXPECT_EQ((std::vector<std::string>{"ClearHand();RemoveObjectFromInventory('puzzle2');",
                                            PieceText(8, "1")}),
                  std::vector<std::string>(puzzles.Scripts().begin(), puzzles.Scripts().end()));
        EXPECT_EQ(1, Count(puzzles.Effects(), "piece_put"));

        // A release alone puts "puzzle3"'s piece.
        puzzles.PutInHand("puzzle3");
        puzzles.Forget();
        puzzles.Release(kAside.x, kAside.y);
        puzzles.Step();
        EXPECT_EQ(1, table.GetPieceState(13));
        EXPECT_EQ(1, puzzles.CountScripts(PieceText(13, "1")));
        // Any other item does nothing.
        puzzles.PutInHand("key");
        puzzles.Forget();
        puzzles.Click(kAside.x, kAside.y);
        puzzles.Step();
        EXPECT_TRUE(puzzles.Scripts().empty());
    });
}

TEST_F(TablePuzzlePlayTest, TheNotAllPartsMessageComesOnlyWhenNothingIsLeftOnTheTable) {
    std::vector<int> pieces(13, 2);
    pieces[1 - 1] = pieces[2 - 1] = 1;
    pieces[13 - 1] = 0;
    Run(pieces, nullptr, [&](TPuzzleDriver& puzzles, TPuzzle_table_2_1& table) {
        DragPiece(puzzles, table, 1);
        ASSERT_EQ(2, table.GetPieceState(1));
        DragPiece(puzzles, table, 2, 40, 40);  // set down away from its place
        ASSERT_EQ(1, table.GetPieceState(2));
        EXPECT_EQ(0, puzzles.CountScripts(kNotAllParts));
        DragPiece(puzzles, table, 2);
        ASSERT_EQ(2, table.GetPieceState(2));
        EXPECT_EQ(1, puzzles.CountScripts(kNotAllParts));
        EXPECT_EQ("picture_collect", Stage(table));
    });
}

TEST_F(TablePuzzlePlayTest, ATableWithoutSomePicturesOpensAndClosesWithLogLines) {
    Run(
        TenOnTheTable(), nullptr,
        [&](TPuzzleDriver& puzzles, TPuzzle_table_2_1& table) {
            std::string const& log = puzzles.Game().Log();
            EXPECT_NE(std::string::npos, log.find("no picture \"puzzle5\"")) << log;
            EXPECT_NE(std::string::npos, log.find("no picture \"ek_bg.tex\"")) << log;
            EXPECT_FALSE(table.GetPieces()->Image(5)->mTexture);
            DragPiece(puzzles, table, 1);
            EXPECT_EQ(2, table.GetPieceState(1));
            puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
            ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
            puzzles.Step();
            EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
            EXPECT_EQ(0, puzzles.CountMessages(kTableSolved));
        },
        [] {
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("table_2_1");
            ASSERT_NE(nullptr, group);
            group->mResources.erase("puzzle5");
            group->mResources.erase("ek_bg.tex");
        });
}

// In the puzzle room the shelf lays out ten pieces; the card on the wall lists the other three,
// which lie on the floor: found, they go into the bag, and from the hand onto the open table.
TEST_F(TablePuzzlePlayTest, ThePuzzleRoomsPiecesComeFromTheShelfAndTheFloorToTheTable) {
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TChapterSteps steps(g);
        ASSERT_TRUE(steps.GoTo("puzzles", 945, 115));  // the hall's door
        g.Turns(100);
        g.Click(950, 300);  // the supply shelf
        g.Turns(3);
        EXPECT_EQ("1", puzzles.State(StateName(1)));
        EXPECT_EQ("1", puzzles.State(StateName(12)));
        EXPECT_EQ("", puzzles.State(StateName(8)));

        ASSERT_TRUE(steps.PickCard("card4"));
        struct TFloorPiece {
            char const* object;
            char const* item;
            int piece;
        };
        TFloorPiece const floor[] = {
            {"table_piece1", "puzzle1", 3}, {"table_piece2", "puzzle2", 8}, {"table_piece3", "puzzle3", 13}};
        for (TFloorPiece const& found : floor)
            ASSERT_TRUE(steps.FindItem(found.object, found.item)) << found.item;

        g.Click(620, 100);  // the table's plaque
        g.Turns(3);
        auto* table = TWindow::GetCast<TPuzzle_table_2_1>(puzzles.Puzzle());
        ASSERT_NE(nullptr, table) << g.Log();
        EXPECT_EQ(1, table->GetPieceState(1));
        EXPECT_EQ(0, table->GetPieceState(8));
        EXPECT_EQ("picture_collect", Stage(*table));
        ASSERT_TRUE(g.TurnUntil([&] { return table->IsOpen(); }, 200));

        for (TFloorPiece const& found : floor) {
            SCOPED_TRACE(found.item);
            ASSERT_TRUE(steps.TakeFromBag(found.item));
            g.Click(520, 360);  // on the table
            g.Turns(5);
            EXPECT_EQ(1, table->GetPieceState(found.piece));
            EXPECT_FALSE(steps.Gui()->IsItemInInventory(found.item));
        }
    });
}

// The floor's three pieces tried on the dream table first: it has loose pieces of its own (the
// shelf gives them) and takes none of the table's, so the table still gets all thirteen and
// finishes its picture; the shelf pressed again keeps every placed piece where it is. The key is
// used and the lantern hung already: the bag keeps room only for the floor's three pieces, so
// the shelf gives the dream table's pieces with the first press.
TEST_F(TablePuzzlePlayTest, PiecesTriedOnTheDreamTableFirstStillFinishTheTable) {
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TChapterSteps steps(g);
        puzzles.Chapter()->SetGlobalState("door.open", "yes");
        puzzles.Chapter()->SetGlobalState("cellar.light", "on");
        ASSERT_TRUE(steps.GoTo("puzzles", 945, 115));  // the hall's door
        g.Turns(100);
        g.Click(950, 300);  // the supply shelf
        g.Turns(3);
        for (char const* item : {"dream_puzzle1", "dream_puzzle2", "dream_puzzle3"})
            EXPECT_TRUE(steps.Gui()->IsItemInInventory(item)) << item;
        ASSERT_TRUE(steps.PickCard("card4"));
        char const* const floor[][2] = {
            {"table_piece1", "puzzle1"}, {"table_piece2", "puzzle2"}, {"table_piece3", "puzzle3"}};
        for (auto const& found : floor) ASSERT_TRUE(steps.FindItem(found[0], found[1])) << found[1];
        auto const boardGone = [&] {
            return puzzles.Window()->GetTaskManager()->FindTasks("Overlay_Message").empty();
        };
        auto const putBack = [&] {
            TEvent right{};
            right.type = TEvent::kExtendedMouse;
            right.code = TPlatform::kRightButtonDown;
            right.x = 520;
            right.y = 360;
            g.Post(right);
            g.Turns(3);
        };

        g.Click(795, 100);  // the dream table's plaque
        g.Turns(3);
        auto* dream = TWindow::GetCast<TDream_Table>(puzzles.Puzzle());
        ASSERT_NE(nullptr, dream);
        ASSERT_TRUE(g.TurnUntil([&] { return dream->IsOpen(); }, 200));
        for (auto const& found : floor) {
            SCOPED_TRACE(found[1]);
            ASSERT_TRUE(steps.TakeFromBag(found[1]));
            g.Click(520, 360);
            g.Turns(5);
            EXPECT_TRUE(steps.Gui()->IsItemInInventory(found[1]));
            putBack();
        }
        for (int n : {3, 6, 9}) EXPECT_EQ(0, dream->GetPieceState(n)) << n;
        g.Click(252 + 636 + 14, 115 + 16 + 14);  // its close button
        ASSERT_TRUE(g.TurnUntil([&] { return puzzles.Puzzle() == nullptr; }, 200));

        // A piece placed, then the shelf again: it stays placed.
        puzzles.Chapter()->SetGlobalState(StateName(1), "2");
        puzzles.Chapter()->SetGlobalState("bg2.puzzle.piece.1.state", "2");
        g.Click(950, 300);
        g.Turns(3);
        EXPECT_EQ("2", puzzles.State(StateName(1)));
        EXPECT_EQ("2", puzzles.State("bg2.puzzle.piece.1.state"));
        EXPECT_EQ("1", puzzles.State(StateName(2)));

        g.Click(620, 100);  // the table's plaque
        g.Turns(3);
        auto* table = TWindow::GetCast<TPuzzle_table_2_1>(puzzles.Puzzle());
        ASSERT_NE(nullptr, table);
        ASSERT_TRUE(g.TurnUntil([&] { return table->IsOpen() && boardGone(); }, 1000));
        for (auto const& found : floor) {
            ASSERT_TRUE(steps.TakeFromBag(found[1]));
            g.Click(520, 360);
            g.Turns(5);
            EXPECT_FALSE(steps.Gui()->IsItemInInventory(found[1]));
        }
        for (int n = 1; n <= 13; ++n) ASSERT_EQ(n == 1 ? 2 : 1, table->GetPieceState(n)) << n;
        ASSERT_TRUE(g.TurnUntil(boardGone, 1000));
        for (int n = 2; n <= 13; ++n) {
            DragPiece(puzzles, *table, n);
            ASSERT_EQ(2, table->GetPieceState(n)) << "piece " << n;
        }
        EXPECT_EQ("picture_collect_outro", Stage(*table));
        puzzles.Steps(2);
        EXPECT_EQ("solved", puzzles.State("gs_puzzle_table_1"));
    });
}
