/*
 * Pins down how SDL input becomes the game's raw events, without opening a window. The key map is
 * checked through its two free functions, one for keys and one for modifier bits. The reader is
 * fed hand-filled SDL_Event structs along with a letterbox and a window id, and appends what it
 * makes of them to the caller's vector. It keeps state from one call to the next, so tests that
 * send several events use the same reader and depend on their order.
 */
#include "sdl/sdleventreader.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/platform/event.h"
#include "sdl/keymap.h"

namespace {

TEST(KeyMapTest, KeysGiveTheirCharacters) {
    struct TCase {
        SDL_Keycode key;
        TRawEvent::EKind kind;
        int32_t character;
        int32_t functionKey;
        bool textFollows;
    } const cases[] = {
        {SDLK_a, TRawEvent::kKeyDown, 'a', 0, true},
        {SDLK_SPACE, TRawEvent::kKeyDown, ' ', 0, true},
        {SDLK_RETURN, TRawEvent::kKeyDown, TEvent::kEnter, 0, false},
        {SDLK_KP_ENTER, TRawEvent::kKeyDown, TEvent::kEnter, 0, false},
        {SDLK_ESCAPE, TRawEvent::kKeyDown, TEvent::kEscape, 0, false},
        {SDLK_TAB, TRawEvent::kKeyDown, TEvent::kTab, 0, false},
        {SDLK_BACKSPACE, TRawEvent::kKeyDown, 8, 0, false},
        {SDLK_DELETE, TRawEvent::kKeyDown, TEvent::kDelete, 0, false},
        {SDLK_LEFT, TRawEvent::kKeyDown, TEvent::kLeft, 0, false},
        {SDLK_RIGHT, TRawEvent::kKeyDown, TEvent::kRight, 0, false},
        {SDLK_UP, TRawEvent::kKeyDown, 30, 0, false},
        {SDLK_DOWN, TRawEvent::kKeyDown, 31, 0, false},
        {SDLK_F1, TRawEvent::kKeyDown, 16, 1, false},
        {SDLK_F4, TRawEvent::kKeyDown, 16, 4, false},
        {SDLK_F12, TRawEvent::kKeyDown, 16, 12, false},
        {SDLK_F13, TRawEvent::kKeyDown, 16, 13, false},
        {SDLK_LSHIFT, TRawEvent::kModifierKey, 0, 0, false},
        {SDLK_RALT, TRawEvent::kModifierKey, 0, 0, false},
        {SDLK_PRINTSCREEN, TRawEvent::kOther, 0, 0, false},
    };
    for (auto const& c : cases) {
        // A fresh event for each row keeps one key's results out of the next. Its kind starts as a
        // key press, so the Shift, Alt and Print Screen rows pass only if DescribeKey changes it.
        TRawEvent raw;
        raw.kind = TRawEvent::kKeyDown;
        DescribeKey(c.key, &raw);
        EXPECT_EQ(c.kind, raw.kind) << SDL_GetKeyName(c.key);
        EXPECT_EQ(c.character, raw.character) << SDL_GetKeyName(c.key);
        EXPECT_EQ(c.functionKey, raw.functionKey) << SDL_GetKeyName(c.key);
        EXPECT_EQ(c.textFollows, raw.textFollows) << SDL_GetKeyName(c.key);
    }
}

TEST(KeyMapTest, AltIsOption) {
    EXPECT_EQ(TEvent::kOption, ModifierBits(KMOD_LALT));
    EXPECT_EQ(TEvent::kShift | TEvent::kControl, ModifierBits(KMOD_RSHIFT | KMOD_LCTRL));
    // Modifiers with no counterpart must add no bits.
    EXPECT_EQ(0, ModifierBits(KMOD_GUI | KMOD_CAPS));
}

// A key carries the modifiers held when it went down, even once they have been let go: Alt+Return
// pressed and released between two turns is still Option-Return.
TEST(SdlEventReaderTest, AKeyKeepsTheModifiersItWasPressedWith) {
    // With SDL's global modifier state cleared, Option can come only from the event's own
    // keysym.mod.
    SDL_SetModState(KMOD_NONE);
    TSdlEventReader reader;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    std::vector<TRawEvent> out;
    reader.Read(e, TLetterbox(), 1, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(TEvent::kEnter, out[0].character);
    EXPECT_EQ(TEvent::kOption, out[0].modifiers);
}

TEST(SdlEventReaderTest, TextBecomesUtf16Units) {
    // Two bytes make one unit: C3 A9 gives (3 << 6) + 0x29 = 0xE9.
    EXPECT_EQ((std::vector<uint16_t>{'h', 0xE9}), TSdlEventReader::Utf16Units("h\xC3\xA9"));
    // U+1F600 lies beyond 16 bits, so it becomes a surrogate pair: less 0x10000 it is 0xF600,
    // whose top ten bits give D83D and low ten DE00.
    EXPECT_EQ((std::vector<uint16_t>{0xD83D, 0xDE00}), TSdlEventReader::Utf16Units("\xF0\x9F\x98\x80"));
    EXPECT_EQ((std::vector<uint16_t>{0x4E2D}), TSdlEventReader::Utf16Units("\xE4\xB8\xAD"));
    // A cut sequence, a stray continuation byte, an encoded surrogate.
    EXPECT_EQ((std::vector<uint16_t>{0xFFFD, 'a'}), TSdlEventReader::Utf16Units("\xC3"
                                                                                "a"));
    EXPECT_EQ((std::vector<uint16_t>{0xFFFD}), TSdlEventReader::Utf16Units("\x80"));
    // These bytes would decode to D800, half of a pair; the whole sequence gives one replacement,
    // not one per byte.
    EXPECT_EQ((std::vector<uint16_t>{0xFFFD}), TSdlEventReader::Utf16Units("\xED\xA0\x80"));
    EXPECT_TRUE(TSdlEventReader::Utf16Units("").empty());
}

TEST(SdlEventReaderTest, PointerIsMappedThroughTheLetterbox) {
    TLetterbox box;
    // The height limits the scale: 1080 / 768 = 1.40625, so the picture is 1440 wide with a 240
    // bar at each side. The click's x is then (960 - 240) / 1.40625 = 512, and its y 540 / 1.40625
    // = 384.
    box.Set(1024, 768, 1920, 1080, 1920, 1080);
    TSdlEventReader reader;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_MIDDLE;
    e.button.x = 960;
    e.button.y = 540;
    std::vector<TRawEvent> out;
    reader.Read(e, box, 1, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(TRawEvent::kMouseDown, out[0].kind);
    // SDL numbers the middle button 2, so the reader must translate the number rather than copy
    // it.
    EXPECT_EQ(3, out[0].button);
    EXPECT_EQ(512, out[0].x);
    EXPECT_EQ(384, out[0].y);
}

TEST(SdlEventReaderTest, CrossingThePictureEdgeEntersAndExits) {
    TLetterbox box;
    box.Set(1024, 768, 1920, 1080, 1920, 1080);
    TSdlEventReader reader;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 960;
    e.motion.y = 540;
    std::vector<TRawEvent> out;
    reader.Read(e, box, 1, &out);
    // The first motion inside the picture counts as entering it, and the enter comes before the
    // move.
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(TRawEvent::kMouseEnter, out[0].kind);
    EXPECT_EQ(TRawEvent::kMouseMove, out[1].kind);
    // Read appends, so the vector is emptied to count the next motion's events alone.
    out.clear();
    // Still between the bars (240 to 1680), so no second enter is due.
    e.motion.x = 1000;
    reader.Read(e, box, 1, &out);
    ASSERT_EQ(1u, out.size());
    out.clear();
    e.motion.x = 100;  // into the left bar
    reader.Read(e, box, 1, &out);
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(TRawEvent::kMouseExit, out[0].kind);
    // The position is not clamped to the picture: (100 - 240) / 1.40625 is about -99.6.
    EXPECT_LT(out[0].x, 0);
}

TEST(SdlEventReaderTest, WheelOnBothAxesAndFlippedDirection) {
    TLetterbox box;
    TSdlEventReader reader;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = 2;
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    std::vector<TRawEvent> out;
    reader.Read(e, box, 1, &out);
    // One SDL event gives two, the vertical axis (1) first; the flipped direction negates both
    // deltas.
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(1, out[0].wheelAxis);
    EXPECT_EQ(-1, out[0].wheelDelta);
    EXPECT_EQ(0, out[1].wheelAxis);
    EXPECT_EQ(-2, out[1].wheelDelta);
}

TEST(SdlEventReaderTest, WindowEventsOfOtherWindowsAreIgnored) {
    TLetterbox box;
    TSdlEventReader reader;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = 7;
    std::vector<TRawEvent> out;
    reader.Read(e, box, 3, &out);
    e.window.windowID = 3;
    reader.Read(e, box, 3, &out);
    // The other window's close still yields an event, but of kind kOther, so it cannot pass for a
    // close of the game's window.
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(TRawEvent::kOther, out[0].kind);
    EXPECT_EQ(TRawEvent::kCloseBox, out[1].kind);
}

}  // namespace
