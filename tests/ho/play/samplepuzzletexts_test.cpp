// The small texts on the sample puzzles' pictures as a player sees them: each puzzle opened from
// its plaque in the puzzle room, the drawn frame read back. The horns' motto "SOUND THEM ALL
// UPWARD", the shooting gallery's "READY?" sign and the switchboard's "POWER" and "LAMP" each lie
// inside their place, and their capitals stand at least as tall as a clue card's line draws its
// own (the line of 125 x 20 at size 18, rendered by the card's line itself and read back from its
// texture, which the card shows at its own size).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "clues/cardblueelement.h"
#include "clues/cdb_element.h"
#include "core/math/color32.h"
#include "core/math/rect.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "ho/support/puzzleroomsteps.h"
#include "puzzles/gallery/tablet.h"
#include "puzzles/gallery/tirpuzzle.h"
#include "puzzles/horn/hornpuzzle.h"
#include "puzzles/lightzone/lightzonepuzzle.h"

namespace {

// The box of the ink found in a region (inclusive bounds); none found while right < left.
struct TPuzzleTextInk {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    bool Found() const { return right >= left; }
    int Height() const { return bottom - top + 1; }
    void Add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Inside the region and touching none of its edges: nothing of the text is cut off there.
    bool Inside(TRect const& region) const {
        return Found() && left > region.left && top > region.top && right < region.right - 1 &&
               bottom < region.bottom - 1;
    }
};

std::string PuzzleTextBox(TPuzzleTextInk const& ink) {
    return "(" + std::to_string(ink.left) + ", " + std::to_string(ink.top) + ") - (" +
           std::to_string(ink.right) + ", " + std::to_string(ink.bottom) + ")";
}

// The squared distance between two colours (0xRRGGBB).
float PuzzleTextDistance2(uint32_t a, uint32_t b) {
    float sum = 0.0f;
    for (int shift : {16, 8, 0}) {
        float const d = static_cast<float>((a >> shift) & 0xFF) - static_cast<float>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// The ink of a text on the drawn frame: the pixels of the screen region whose colour lies within
// half the way from the text's colour to the background's (an edge pixel at least half covered).
TPuzzleTextInk PuzzleTextOnScreen(std::vector<uint32_t> const& frame, int width, TRect const& region,
                                  uint32_t text, uint32_t background) {
    float const reach2 = PuzzleTextDistance2(text, background) / 4.0f;
    TPuzzleTextInk ink;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x)
            if (PuzzleTextDistance2(frame[static_cast<size_t>(y) * width + x], text) <= reach2) ink.Add(x, y);
    return ink;
}

// The height of a clue card's capitals: a text line made as a card makes it, listing an object
// named in capitals, its rendered texture read back; ink is what is at least half covered.
int PuzzleTextCardCapitals(int* lineWidth, int* lineHeight) {
    TCardBlueElement line;
    cdb_Element record;
    record.mName = "capitals";
    record.mListName = "HORNS";
    record.mKind = "gray";
    line.AddElement(&record);
    line.RefreshTexture();
    boost::shared_ptr<TTexture> const texture = line.GetTextSprite()->mTexture;
    if (!texture) return 0;
    *lineWidth = static_cast<int>(texture->GetWidth());
    *lineHeight = static_cast<int>(texture->GetHeight());
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture->Lock(&pixels, &pitch)) return 0;
    TPuzzleTextInk ink;
    for (int y = 0; y < *lineHeight; ++y)
        for (int x = 0; x < *lineWidth; ++x)
            if (pixels[static_cast<size_t>(y) * pitch + x].Alpha() >= 128) ink.Add(x, y);
    texture->Unlock();
    return ink.Found() ? ink.Height() : 0;
}

// The frame drawn now, read back; empty when it cannot be read.
std::vector<uint32_t> PuzzleTextFrame(TGameDriver& g, int* width) {
    g.DrawFrame();
    int height = 0;
    return g.ReadFrame(width, &height);
}

// The puzzle's close button pressed; true once it has gone.
bool PuzzleTextClose(TPuzzleDriver& puzzles, TPoint const& close) {
    puzzles.Click(close.x, close.y);
    if (puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 120) <= 0) return false;
    puzzles.Game().Turns(5);
    return true;
}

}  // namespace

TEST(PuzzleTextsPlayTest, TheHornsGalleryAndSwitchboardTextsLieInTheirPlacesAndStandAsTallAsACardsLine) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        int lineWidth = 0;
        int lineHeight = 0;
        int const card = PuzzleTextCardCapitals(&lineWidth, &lineHeight);
        EXPECT_EQ(125, lineWidth);
        EXPECT_EQ(20, lineHeight);
        ASSERT_LT(8, card);
        std::printf("A clue card's line: capitals %d pixels tall\n", card);

        TPuzzleRoomSteps room(puzzles);
        ASSERT_TRUE(room.EnterAndPressShelf());
        int width = 0;

        // The horns (field at (288, 144)): the motto in the band under the ledge (down to the
        // field's row 360), between the frame's help button and its skip button (from the
        // field's column 603, row 441), over the wall's bricks.
        auto* horns = room.OpenFromPlaque<THornPuzzle>(270, 430);
        ASSERT_NE(nullptr, horns) << g.Log();
        ASSERT_LT(0, puzzles.StepUntil([&] { return horns->GetState() == THornPuzzle::kPlaying; }, 60));
        std::vector<uint32_t> frame = PuzzleTextFrame(g, &width);
        ASSERT_FALSE(frame.empty());
        TRect const band(288 + 40, 144 + 361, 288 + 600, 144 + 441);
        TPuzzleTextInk const motto = PuzzleTextOnScreen(frame, width, band, 0xD2C8AAu, 0x46525Eu);
        std::printf("The horns' motto: %s, %d pixels tall\n", PuzzleTextBox(motto).c_str(), motto.Height());
        EXPECT_TRUE(motto.Inside(band)) << PuzzleTextBox(motto);
        EXPECT_GE(motto.Height(), card);
        ASSERT_TRUE(PuzzleTextClose(puzzles, TPoint(288 - 34 + 650, 144 - 29 + 30)));

        // The gallery (field at (288, 144)), armed by the shelf's bullets: the ready sign comes
        // down and rests; the word lies inside the sign's face, within its border.
        auto* gallery = room.OpenFromPlaque<TTirPuzzle>(440, 320);
        ASSERT_NE(nullptr, gallery) << g.Log();
        ASSERT_LT(0, puzzles.StepUntil([&] { return gallery->IsOpen(); }, 60));
        TTablet const* sign = gallery->GetSign(TTirPuzzle::kReady);
        ASSERT_NE(nullptr, sign);
        ASSERT_LT(0, puzzles.StepUntil([&] { return sign->mResting; }, 120));
        ASSERT_EQ(TTirPuzzle::kTirReadySign, gallery->GetState());
        frame = PuzzleTextFrame(g, &width);
        ASSERT_FALSE(frame.empty());
        // The sign's face: its orange, found on the screen; the border is 4 pixels wide (a
        // picture scaled to a larger window blends the edges' pixels).
        TPuzzleTextInk face;
        for (int y = 144; y < 144 + 480; ++y)
            for (int x = 288; x < 288 + 640; ++x)
                if (frame[static_cast<size_t>(y) * width + x] == 0xC88C1Eu) face.Add(x, y);
        ASSERT_TRUE(face.Found());
        EXPECT_NEAR(220 - 8, face.right - face.left + 1, 3);
        EXPECT_NEAR(60 - 8, face.bottom - face.top + 1, 3);
        TRect const inner(face.left, face.top, face.right + 1, face.bottom + 1);
        TPuzzleTextInk const ready = PuzzleTextOnScreen(frame, width, inner, 0xFFFFFFu, 0xC88C1Eu);
        std::printf("The gallery's READY?: %s, %d pixels tall\n", PuzzleTextBox(ready).c_str(),
                    ready.Height());
        EXPECT_TRUE(ready.Inside(inner)) << PuzzleTextBox(ready);
        EXPECT_GE(ready.Height(), card);
        ASSERT_TRUE(PuzzleTextClose(puzzles, TPoint(254 + 650, 115 + 30)));

        // The switchboard (field at (289, 68)): POWER right of the inlet (whose spark reaches the
        // field's column 185) above the grid's panel (from row 31, to column 523), LAMP right of
        // the lamp (its spark to column 498) below the panel (to row 441), clear of the frame's skip
        // button (from column 600), both over the dark board.
        auto* board = room.OpenFromPlaque<TLightzonePuzzle>(620, 320);
        ASSERT_NE(nullptr, board) << g.Log();
        ASSERT_LT(0, puzzles.StepUntil([&] { return board->IsOpen(); }, 60));
        frame = PuzzleTextFrame(g, &width);
        ASSERT_FALSE(frame.empty());
        struct TLabel {
            char const* text;
            TRect place;
        } const labels[] = {
            {"POWER", TRect(289 + 186, 68, 289 + 523, 68 + 31)},
            {"LAMP", TRect(289 + 499, 68 + 442, 289 + 590, 68 + 480)},
        };
        for (TLabel const& label : labels) {
            TPuzzleTextInk const ink = PuzzleTextOnScreen(frame, width, label.place, 0xDCD2BEu, 0x262C34u);
            std::printf("The switchboard's %s: %s, %d pixels tall\n", label.text, PuzzleTextBox(ink).c_str(),
                        ink.Height());
            EXPECT_TRUE(ink.Inside(label.place)) << label.text << " " << PuzzleTextBox(ink);
            EXPECT_GE(ink.Height(), card) << label.text;
        }
        ASSERT_TRUE(PuzzleTextClose(puzzles, TPoint(255 + 650, 39 + 30)));
    });
}
