// The keys held, as the game's window and the movie window standing in for it report them: the
// movie window's first press of a key the game's window held goes on with that hold.
#include "sdl/heldkeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<TRawEvent> HeldKeyRecords(TRawEvent::EKind kind, int32_t character = 13) {
    TRawEvent raw;
    raw.kind = kind;
    raw.character = character;
    return {raw};
}

TRawEvent::EKind HeldKeyFromMovie(THeldKeys& held, TRawEvent::EKind kind, int32_t character = 13) {
    std::vector<TRawEvent> records = HeldKeyRecords(kind, character);
    held.FromMovieWindow(&records);
    return records.front().kind;
}

}  // namespace

TEST(HeldKeysTest, TheMovieWindowsFirstPressOfAKeyHeldInTheGamesWindowIsARepeat) {
    THeldKeys held;
    held.FromGameWindow(HeldKeyRecords(TRawEvent::kKeyDown), false);
    // SDL lets go of the key as the game's window loses the keyboard to the movie window.
    held.FromGameWindow(HeldKeyRecords(TRawEvent::kKeyUp), true);
    EXPECT_EQ(TRawEvent::kKeyRepeat, HeldKeyFromMovie(held, TRawEvent::kKeyDown));
    EXPECT_EQ(TRawEvent::kKeyRepeat, HeldKeyFromMovie(held, TRawEvent::kKeyRepeat));
    EXPECT_EQ(TRawEvent::kKeyUp, HeldKeyFromMovie(held, TRawEvent::kKeyUp));
    EXPECT_EQ(TRawEvent::kKeyDown, HeldKeyFromMovie(held, TRawEvent::kKeyDown));

    // Another key, never held in the game's window, and a key let go there before the movie.
    EXPECT_EQ(TRawEvent::kKeyDown, HeldKeyFromMovie(held, TRawEvent::kKeyDown, 27));
    held.FromGameWindow(HeldKeyRecords(TRawEvent::kKeyRepeat, ' '), false);
    held.FromGameWindow(HeldKeyRecords(TRawEvent::kKeyUp, ' '), false);
    EXPECT_EQ(TRawEvent::kKeyDown, HeldKeyFromMovie(held, TRawEvent::kKeyDown, ' '));
}
