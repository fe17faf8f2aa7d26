// One platform event: five signed 32-bit words.
#pragma once

#include <cstdint>

struct TEvent {
    enum EType : int32_t {
        kIdle = 1,
        kIgnored = 2,  // the platform never sends it; the window manager drops it unseen
        kCloseRequest = 3,
        kQuit = 4,
        kMouseDown = 5,
        kExtendedMouse = 6,
        kMouseUp = 7,
        kMouseMove = 8,
        kMouseLeft = 9,
        kMouseHover = 10,  // not sent by the platform; windows route it like the other mouse events
        kKeyDown = 11,
        kKeyUp = 12,
        kChar = 13,
        kUnicodeChar = 14,
        kRedraw = 15,
        kDropCapture = 17,
        kActivate = 18,
        kFullScreenToggled = 19,
    };
    enum EModifier : int32_t { kShift = 1, kControl = 2, kOption = 4 };

    // Key codes of key-down and key-up events that have names.
    static constexpr int32_t kLeft = 28;
    static constexpr int32_t kRight = 29;
    static constexpr int32_t kEnter = 13;
    static constexpr int32_t kEscape = 27;
    static constexpr int32_t kTab = 9;
    static constexpr int32_t kDelete = 127;
    static constexpr int32_t kPaste = 0;

    int32_t type = kIdle;
    int32_t code = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t modifiers = 0;

    bool operator==(TEvent const& o) const {
        return type == o.type && code == o.code && x == o.x && y == o.y && modifiers == o.modifiers;
    }
    bool operator!=(TEvent const& o) const { return !(*this == o); }
};
