// One platform event: five signed 32-bit words.
#pragma once

#include <cstdint>

struct TEvent {
    enum EType : int32_t {
        kIdle = 1,
        kCloseRequest = 3,
        kQuit = 4,
        kMouseDown = 5,
        kExtendedMouse = 6,
        kMouseUp = 7,
        kMouseMove = 8,
        kMouseLeft = 9,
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

    int32_t type = kIdle;
    int32_t code = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t modifiers = 0;
};
