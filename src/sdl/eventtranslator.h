// Turns platform events into the engine's TEvents. Appends to the queue in the order in which
// the pump, taking the newest event first, must deliver them in reverse. The effects on the
// platform (switching full screen, the foreground flag, the system cursor) are returned as
// actions for the caller to carry out, so the translation itself touches nothing else.
#pragma once

#include <cstdint>
#include <vector>

#include "core/platform/event.h"
#include "sdl/rawevent.h"

class TEventTranslator {
public:
    enum EAction : uint32_t {
        kNoAction = 0,
        kToggleFullscreen = 1u << 0,
        kToggleHud = 1u << 1,
        kSetForeground = 1u << 2,
        kSetBackground = 1u << 3,
        kSoundActivate = 1u << 4,
        kSoundDeactivate = 1u << 5,
        kHideApplication = 1u << 6,
        kSwapDisplayMode = 1u << 7,
        kCloseRequested = 1u << 8,
        kInvalidateScreen = 1u << 9,
        // Hide the system cursor when it is visible and the pointer is over the content.
        kHideSystemCursor = 1u << 10,
        // Show the system cursor when it is hidden and the pointer is outside the content.
        kShowSystemCursor = 1u << 11,
        kRebuildMouseTracker = 1u << 12,
    };

    // What the translation reads of the platform's state.
    struct TContext {
        bool qzUnicode = false;       // text as Unicode characters, with key downs for ASCII
        bool orvanelUnicode = false;  // text as 8-bit characters from the text path
        bool flashPlaying = false;
        bool fullscreen = false;
    };

    // Appends the events of one platform event; returns the EAction bits to carry out.
    uint32_t Translate(TRawEvent const& raw, TContext const& context, std::vector<TEvent>* queue);

    // ASCII upper case of a byte value; anything else is returned unchanged.
    static int32_t UpperKey(int32_t c);

    uint32_t PendingHighSurrogate() const { return mPendingHighSurrogate; }
    bool ApplicationHidden() const { return mApplicationHidden; }

private:
    void TranslateKeyDown(TRawEvent const& raw, TContext const& context, std::vector<TEvent>* queue,
                          uint32_t* actions);
    void TranslateText(TRawEvent const& raw, int32_t unit, TContext const& context,
                       std::vector<TEvent>* queue);
    // Combines surrogate pairs; returns false while the first half of a pair is pending.
    bool TakeCodePoint(int32_t unit, int32_t* codePoint);

    uint32_t mPendingHighSurrogate = 0;
    bool mApplicationHidden = false;
};
