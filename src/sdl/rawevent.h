// A platform event reduced to what the translation into TEvents needs. The SDL reader
// fills it; tests build it by hand.
#pragma once

#include <cstdint>

// The character a function key (F1, F2 ...) carries in its key event.
constexpr int32_t kFunctionKeyCharacter = 16;

struct TRawEvent {
    enum EKind {
        kOther,        // anything without a translation of its own
        kKeyDown,      // a key pressed
        kKeyRepeat,    // a held key repeating
        kKeyUp,        // a key released
        kModifierKey,  // shift, control, alt and the like pressed or released
        kText,         // one UTF-16 code unit of typed text
        kMouseDown,
        kMouseUp,
        kMouseMove,
        kMouseEnter,  // the pointer entered the content area
        kMouseExit,   // the pointer left the content area
        kWheel,
        kActivated,    // the application came to the front
        kDeactivated,  // the application went to the back
        kAppHidden,
        kAppShown,
        kBoundsChanged,
        kCollapsed,    // the window was minimised
        kExpanded,     // the window came back from being minimised
        kCloseBox,     // the window's close box was clicked
        kQuitRequest,  // the desktop asks the program to quit
    };

    EKind kind = kOther;
    // Keys: the character the keyboard layout gives the key (16 for a function key, 0 for
    // none). Text: the code unit.
    int32_t character = 0;
    // Keys: 1 for F1, 2 for F2 and so on; 0 for every other key.
    int32_t functionKey = 0;
    // Keys: the character also arrives as text input of its own.
    bool textFollows = false;
    // Mouse buttons: 1 primary, 2 secondary, 3 tertiary, more for further buttons.
    int32_t button = 0;
    // The pointer in content coordinates.
    int32_t x = 0;
    int32_t y = 0;
    // Wheel: 0 horizontal, 1 vertical; delta positive away from the user or to the right.
    int32_t wheelAxis = 0;
    int32_t wheelDelta = 0;
    // The live modifier state (TEvent::EModifier bits).
    int32_t modifiers = 0;
};
