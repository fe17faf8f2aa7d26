/*
 * Feeds raw platform records to the event translator and checks the game events and action bits
 * that come back, with no pump involved. Small builders make the records and the expected events,
 * and a table pairs inputs with results under a mode. The table test turns the mode into context
 * flags, gives each case a fresh translator and reverses each record's queue, since the pump takes
 * the newest entry first. Expected types are plain numbers, so a changed event constant shows up
 * as a failure.
 */
#include "sdl/eventtranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using T = TEventTranslator;

// Each name stands for the context flags that the table test sets: kPlain sets none, and kQZFlash
// sets both qzUnicode and flashPlaying.
enum EMode { kPlain, kQZ, kOrvanel, kQZFlash, kFullscreen, kFlash };

// With text set, the typed character comes as a record of its own, so in plain mode the key gives
// only a key down; without it, as for Enter, the character event follows at once. Function keys
// carry character 16 and are told apart by functionKey: 1 to 4 give key down codes 112 to 115, and
// 5 gives 0.
TRawEvent Key(TRawEvent::EKind kind, int32_t character, int32_t modifiers = 0, bool text = false,
              int32_t functionKey = 0) {
    TRawEvent r;
    r.kind = kind;
    r.character = character;
    r.modifiers = modifiers;
    r.textFollows = text;
    r.functionKey = functionKey;
    r.x = 100;
    r.y = 200;
    return r;
}

// Holds one UTF-16 unit, so a character beyond 0xFFFF needs two records. 0xD83D and 0xDE00 make
// 0x10000 + 0x3D * 0x400 + 0x200 = 128512, which is one Unicode event in utf8 mode and one
// question mark in plain mode.
TRawEvent Text(int32_t unit) {
    TRawEvent r;
    r.kind = TRawEvent::kText;
    r.character = unit;
    r.x = 100;
    r.y = 200;
    return r;
}

// Buttons are 1 left, 2 right and 3 middle on input but come out differently: left has types 5 and
// 7 to itself, while the others share type 6, with codes 1 and 0 for right down and up, 3 and 2
// for middle.
TRawEvent Mouse(TRawEvent::EKind kind, int32_t button = 0, int32_t modifiers = 0) {
    TRawEvent r;
    r.kind = kind;
    r.button = button;
    r.modifiers = modifiers;
    r.x = 30;
    r.y = 40;
    return r;
}

// The axis and the sign of the delta pick the code: on axis 1, 1 and -1 give 6 and 7; on axis 0, 0
// and -3 give 4 and 5. A delta of -3 is still a single event.
TRawEvent Wheel(int32_t axis, int32_t delta) {
    TRawEvent r = Mouse(TRawEvent::kWheel);
    r.wheelAxis = axis;
    r.wheelDelta = delta;
    return r;
}

TRawEvent Simple(TRawEvent::EKind kind) {
    TRawEvent r;
    r.kind = kind;
    return r;
}

// The zero defaults are part of the check: E(1) is an idle event with no code, position or
// modifiers. Other types in the table are 8 mouse move, 11 key down, 12 key up, 13 character, 14
// Unicode character, 18 activation and 19 full screen toggled.
TEvent E(int32_t type, int32_t code = 0, int32_t x = 0, int32_t y = 0, int32_t modifiers = 0) {
    TEvent e;
    e.type = type;
    e.code = code;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    return e;
}

// Comparing whole strings checks the count and order of the events along with their fields, and
// makes a mismatch readable. E(11, 'A', 100, 200) becomes {11,65,100,200,0}.
std::string Show(std::vector<TEvent> const& events) {
    std::string s;
    for (auto const& e : events) {
        s += "{" + std::to_string(e.type) + "," + std::to_string(e.code) + "," + std::to_string(e.x) + "," +
             std::to_string(e.y) + "," + std::to_string(e.modifiers) + "}";
    }
    return s;
}

struct TCase {
    char const* name;
    EMode mode;
    std::vector<TRawEvent> input;
    // In the order the pump delivers them (the queue is taken newest first).
    std::vector<TEvent> delivered;
    // The union of the bits from all records of the case, so it does not tell which record gave
    // which: hiding and showing in full screen swaps the display twice, yet kSwapDisplayMode
    // stands here once.
    uint32_t actions;
};

int const kAlt = TEvent::kOption;
int const kCtrl = TEvent::kControl;

// A record that means nothing to the game still gives an idle event, but the first half of a
// surrogate pair gives no event at all. In utf8 mode the key of a typed character is idle because
// its text record brings both the key down and the character; otherwise the key down would come
// twice. Events from the text path carry no position in that mode.
std::vector<TCase> const kCases = {
    {"typing a: key down A, then the character a",
     kPlain,
     {Key(TRawEvent::kKeyDown, 'a', 0, true), Text('a')},
     {E(11, 'A', 100, 200), E(13, 'a', 100, 200)},
     0},
    {"shift is reported with the key",
     kPlain,
     {Key(TRawEvent::kKeyDown, 'a', TEvent::kShift, true)},
     {E(11, 'A', 100, 200, TEvent::kShift)},
     0},
    {"Enter: key down, then its character",
     kPlain,
     {Key(TRawEvent::kKeyDown, 13)},
     {E(11, 13, 100, 200), E(13, 13, 100, 200)},
     0},
    {"auto-repeat reports key downs too",
     kPlain,
     {Key(TRawEvent::kKeyRepeat, TEvent::kLeft)},
     {E(11, 28, 100, 200), E(13, 28, 100, 200)},
     0},
    {"key up is upper case", kPlain, {Key(TRawEvent::kKeyUp, 'a', 0, true)}, {E(12, 'A', 100, 200)}, 0},
    {"F1 down 112, up 16",
     kPlain,
     {Key(TRawEvent::kKeyDown, 16, 0, false, 1), Key(TRawEvent::kKeyUp, 16, 0, false, 1)},
     {E(11, 112, 100, 200), E(12, 16, 100, 200)},
     0},
    {"F2 to F4 are 113 to 115",
     kPlain,
     {Key(TRawEvent::kKeyDown, 16, 0, false, 2), Key(TRawEvent::kKeyDown, 16, 0, false, 3),
      Key(TRawEvent::kKeyDown, 16, 0, false, 4)},
     {E(11, 113, 100, 200), E(11, 114, 100, 200), E(11, 115, 100, 200)},
     0},
    {"F5 gives key down 0 and no character",
     kPlain,
     {Key(TRawEvent::kKeyDown, 16, 0, false, 5)},
     {E(11, 0, 100, 200)},
     0},
    {"Option-Return toggles full screen, no key event",
     kPlain,
     {Key(TRawEvent::kKeyDown, 13, kAlt)},
     {E(19, 0, 0, 0, kAlt)},
     T::kToggleFullscreen},
    {"Option-Return while a movie plays: idle only",
     kFlash,
     {Key(TRawEvent::kKeyDown, 13, kAlt)},
     {E(1, 0, 0, 0, kAlt)},
     0},
    {"Option-F1 toggles the statistics",
     kPlain,
     {Key(TRawEvent::kKeyDown, 16, kAlt, false, 1)},
     {E(1, 0, 0, 0, kAlt)},
     T::kToggleHud},
    {"modifier keys alone are idle", kPlain, {Simple(TRawEvent::kModifierKey)}, {E(1)}, 0},
    {"keys without a character are idle", kPlain, {Key(TRawEvent::kKeyDown, 0)}, {E(1)}, 0},
    {"left click",
     kPlain,
     {Mouse(TRawEvent::kMouseDown, 1), Mouse(TRawEvent::kMouseUp, 1)},
     {E(5, 0, 30, 40), E(7, 0, 30, 40), E(8, 0, 30, 40)},
     0},
    {"control-click is the right button; release before the move",
     kPlain,
     {Mouse(TRawEvent::kMouseDown, 1, kCtrl), Mouse(TRawEvent::kMouseUp, 1, kCtrl)},
     {E(6, 1, 30, 40, kCtrl), E(6, 0, 30, 40, kCtrl), E(8, 0, 30, 40, kCtrl)},
     0},
    {"option-click is the middle button",
     kPlain,
     {Mouse(TRawEvent::kMouseDown, 1, kAlt), Mouse(TRawEvent::kMouseUp, 2, kAlt)},
     {E(6, 3, 30, 40, kAlt), E(6, 2, 30, 40, kAlt), E(8, 0, 30, 40, kAlt)},
     0},
    {"right and middle buttons",
     kPlain,
     {Mouse(TRawEvent::kMouseDown, 2), Mouse(TRawEvent::kMouseDown, 3)},
     {E(6, 1, 30, 40), E(6, 3, 30, 40)},
     0},
    {"further buttons are idle, their release still moves",
     kPlain,
     {Mouse(TRawEvent::kMouseDown, 4), Mouse(TRawEvent::kMouseUp, 4)},
     {E(1), E(1), E(8, 0, 30, 40)},
     0},
    {"wheel codes",
     kPlain,
     {Wheel(1, 1), Wheel(1, -1), Wheel(0, 0), Wheel(0, -3)},
     {E(6, 6, 30, 40), E(6, 7, 30, 40), E(6, 4, 30, 40), E(6, 5, 30, 40)},
     0},
    {"moving redraws the cursor",
     kPlain,
     {Mouse(TRawEvent::kMouseMove)},
     {E(8, 0, 30, 40)},
     T::kInvalidateScreen},
    {"entering the content", kPlain, {Mouse(TRawEvent::kMouseEnter)}, {E(1)}, T::kHideSystemCursor},
    {"leaving the content", kPlain, {Mouse(TRawEvent::kMouseExit)}, {E(9, 0, 30, 40)}, T::kShowSystemCursor},
    {"activation",
     kPlain,
     {Simple(TRawEvent::kActivated)},
     {E(18, 1)},
     T::kSetForeground | T::kSoundActivate},
    {"activation in full screen hides the system cursor",
     kFullscreen,
     {Simple(TRawEvent::kActivated)},
     {E(18, 1)},
     T::kSetForeground | T::kSoundActivate | T::kHideSystemCursor},
    {"deactivation",
     kPlain,
     {Simple(TRawEvent::kDeactivated)},
     {E(18, 0)},
     T::kSetBackground | T::kSoundDeactivate},
    {"deactivation in full screen hides the application",
     kFullscreen,
     {Simple(TRawEvent::kDeactivated)},
     {E(18, 0)},
     T::kSetBackground | T::kSoundDeactivate | T::kHideApplication},
    {"hidden and shown in a window: idle",
     kPlain,
     {Simple(TRawEvent::kAppHidden), Simple(TRawEvent::kAppShown)},
     {E(1), E(1)},
     0},
    {"hidden and shown in full screen swap the display twice",
     kFullscreen,
     {Simple(TRawEvent::kAppHidden), Simple(TRawEvent::kAppShown)},
     {E(1), E(1)},
     T::kSwapDisplayMode | T::kSoundActivate | T::kSoundDeactivate},
    {"collapse",
     kPlain,
     {Simple(TRawEvent::kCollapsed)},
     {E(18, 0)},
     T::kSetBackground | T::kSoundDeactivate | T::kShowSystemCursor},
    {"expand", kPlain, {Simple(TRawEvent::kExpanded)}, {E(18, 1)}, T::kSetForeground | T::kSoundActivate},
    {"close box", kPlain, {Simple(TRawEvent::kCloseBox)}, {E(1)}, T::kCloseRequested},
    {"quit request from the desktop", kPlain, {Simple(TRawEvent::kQuitRequest)}, {E(1)}, T::kCloseRequested},
    {"bounds changed", kPlain, {Simple(TRawEvent::kBoundsChanged)}, {E(1)}, T::kRebuildMouseTracker},
    {"anything else is idle", kPlain, {Simple(TRawEvent::kOther)}, {E(1)}, 0},
    {"plain text beyond one byte is a question mark", kPlain, {Text(0x4E2D)}, {E(13, '?', 100, 200)}, 0},
    {"plain text: a pair is one character", kPlain, {Text(0xD83D), Text(0xDE00)}, {E(13, '?', 100, 200)}, 0},
    {"plain text in Latin-1 keeps its value", kPlain, {Text(0xE9)}, {E(13, 0xE9, 100, 200)}, 0},
    {"utf8 mode: U+1F600 is one Unicode event and no key down",
     kQZ,
     {Text(0xD83D), Text(0xDE00)},
     {E(14, 128512)},
     0},
    {"utf8 mode: ASCII gives the key down first", kQZ, {Text('a')}, {E(11, 'A'), E(14, 'a')}, 0},
    {"utf8 mode: beyond ASCII no key down", kQZ, {Text(0xE9)}, {E(14, 0xE9)}, 0},
    {"utf8 mode: a lone low surrogate is its own code point", kQZ, {Text(0xDC00)}, {E(14, 0xDC00)}, 0},
    {"utf8 mode: a pending high surrogate waits for its low half",
     kQZ,
     {Text(0xD83D), Text('x'), Text(0xDE00)},
     {E(11, 'X'), E(14, 'x'), E(14, 128512)},
     0},
    {"utf8 mode: the key of a typed character is idle",
     kQZ,
     {Key(TRawEvent::kKeyDown, 'a', 0, true)},
     {E(1)},
     0},
    {"utf8 mode: Enter comes through the text path",
     kQZ,
     {Key(TRawEvent::kKeyDown, 13)},
     {E(11, 13), E(14, 13)},
     0},
    {"utf8 mode: function keys keep their codes",
     kQZ,
     {Key(TRawEvent::kKeyDown, 16, 0, false, 2)},
     {E(11, 113, 100, 200)},
     0},
    {"utf8 mode: Option-Return still toggles",
     kQZ,
     {Key(TRawEvent::kKeyDown, 13, kAlt)},
     {E(19, 0, 0, 0, kAlt)},
     T::kToggleFullscreen},
    {"8-bit text mode: key down then character", kOrvanel, {Text('b')}, {E(11, 'B'), E(13, 'b')}, 0},
    {"8-bit text mode: Latin-1 kept", kOrvanel, {Text(0xE9)}, {E(11, 0xE9), E(13, 0xE9)}, 0},
    {"8-bit text mode: beyond one byte is a question mark",
     kOrvanel,
     {Text(0x4E2D)},
     {E(11, '?'), E(13, '?')},
     0},
};

TEST(EventTranslatorTest, EdgeTable) {
    for (auto const& c : kCases) {
        // The translator keeps a high surrogate until its low half comes, even with an 'x' in
        // between. One object for the whole case lets the pair join, and a new one for the next
        // case starts with nothing pending.
        TEventTranslator translator;
        T::TContext context;
        context.qzUnicode = c.mode == kQZ || c.mode == kQZFlash;
        context.orvanelUnicode = c.mode == kOrvanel;
        context.flashPlaying = c.mode == kFlash || c.mode == kQZFlash;
        context.fullscreen = c.mode == kFullscreen;
        std::vector<TEvent> delivered;
        uint32_t actions = 0;
        for (auto const& raw : c.input) {
            // Each record needs its own queue, since reversing a shared one would also swap the
            // records. Releasing the left button queues the move first and the release second;
            // read from the back, that gives 7, then 8.
            std::vector<TEvent> queue;
            actions |= translator.Translate(raw, context, &queue);
            delivered.insert(delivered.end(), queue.rbegin(), queue.rend());
        }
        EXPECT_EQ(Show(c.delivered), Show(delivered)) << c.name;
        EXPECT_EQ(c.actions, actions) << c.name;
    }
}

TEST(EventTranslatorTest, UpperKeyTouchesOnlyAsciiLetters) {
    EXPECT_EQ('A', T::UpperKey('a'));
    EXPECT_EQ('Z', T::UpperKey('z'));
    EXPECT_EQ('1', T::UpperKey('1'));
    EXPECT_EQ(0xE9, T::UpperKey(0xE9));
    // -23 is the byte 0xE9 read as a signed char; like 0xE9 itself it must come back unchanged.
    EXPECT_EQ(-23, T::UpperKey(-23));
}

}  // namespace
