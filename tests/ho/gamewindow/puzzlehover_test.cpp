// A puzzle opened from a click zone that has a cursor kind and a hover text, played headless: the
// puzzle room's safe plaque given the magnifier (an asset overlay over the sample). The zone lets
// go as the puzzle opens over it, as it does for the pause and the dialogs: the pointer resting
// on the plaque's place, or moving there, keeps neither the room's hover text nor its cursor
// over the puzzle. The text is read back from drawn frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "cursor/overlaycursor.h"
#include "ho/support/assetoverlay.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "ho/support/puzzleroomsteps.h"

namespace {

// Near-white pixels (the hover text's) right of and around the pointer at (x, y), the cursor's
// own picture left out.
int PuzzleHoverWhiteBesidePointer(TGameDriver& g, int x, int y) {
    g.DrawFrame();
    int width = 0;
    int height = 0;
    std::vector<uint32_t> const frame = g.ReadFrame(&width, &height);
    int white = 0;
    for (int py = y - 40; py < y + 60; ++py)
        for (int px = x - 60; px < x + 260 && px < width; ++px) {
            bool const cursor = px >= x - 16 && px < x + 32 && py >= y - 16 && py < y + 32;
            uint32_t const p = frame[static_cast<size_t>(py) * width + px];
            bool const near = ((p >> 16) & 0xFF) >= 240 && ((p >> 8) & 0xFF) >= 240 && (p & 0xFF) >= 240;
            if (!cursor && near) ++white;
        }
    return white;
}

}  // namespace

TEST(PuzzleHoverPlayTest, APuzzleOpenedFromAZoneWithACursorKindLetsItsTextAndCursorGo) {
    TAssetOverlay overlay;
    std::string room = overlay.Read("rooms/puzzles.xml");
    std::string const zone = R"(<clickzone obj_name="plaque_mayor_safe" type="rect")";
    size_t const at = room.find(zone);
    ASSERT_NE(std::string::npos, at);
    room.insert(at + zone.size(), R"( cursor="cur_magnify")");
    overlay.Write("rooms/puzzles.xml", room);

    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TPuzzleRoomSteps steps(puzzles);
        ASSERT_TRUE(steps.EnterAndPressShelf());
        OverlayCursor* cursor = OverlayCursor::overlayCursor;
        ASSERT_NE(nullptr, cursor);

        // The pointer comes onto the plaque: its text and the magnifier.
        for (int x = 250; x <= 270; x += 4) {
            g.MoveMouse(x, 210);
            g.Turns(2);
        }
        ASSERT_TRUE(g.TurnUntil(
            [&] {
                return cursor->GetText() == str("Safe") && cursor->GetTextAlpha() >= 1.0f &&
                       cursor->GetCursorName() == str("cur_magnify");
            },
            200))
            << cursor->GetText().c_str() << " " << cursor->GetCursorName().c_str();
        ASSERT_GT(PuzzleHoverWhiteBesidePointer(g, 270, 210), 10) << "no text beside the pointer";

        // A click opens the safe over the plaque; the pointer rests there, longer than the
        // text's fade, then moves a little, still on the plaque's place under the puzzle.
        g.Click(270, 210);
        g.Turns(3);
        ASSERT_NE(nullptr, puzzles.Puzzle()) << g.Log();
        g.Turns(40);
        EXPECT_EQ(nullptr, cursor->GetHoveringZone());
        EXPECT_LE(cursor->GetTextAlpha(), 0.0f);
        EXPECT_EQ(0, PuzzleHoverWhiteBesidePointer(g, 270, 210)) << "the room's text over the puzzle";
        g.MoveMouse(274, 214);
        g.Turns(40);
        EXPECT_EQ(nullptr, cursor->GetHoveringZone());
        EXPECT_LE(cursor->GetTextAlpha(), 0.0f);
        EXPECT_EQ(str("cur_normal"), cursor->GetCursorName());
        EXPECT_EQ(0, PuzzleHoverWhiteBesidePointer(g, 274, 214)) << "the room's text over the puzzle";
    });
}
