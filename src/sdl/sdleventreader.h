// Reads SDL events into the neutral records the event translator takes.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "sdl/letterbox.h"
#include "sdl/rawevent.h"

class TSdlEventReader {
public:
    // Appends the records of one SDL event (one or more). Pointer positions are mapped through
    // the letterbox into content coordinates; windowId is the game window's (0 when none).
    void Read(SDL_Event const& event, TLetterbox const& box, uint32_t windowId, std::vector<TRawEvent>* out);

    // The UTF-16 code units of a UTF-8 text; malformed bytes become U+FFFD.
    static std::vector<uint16_t> Utf16Units(char const* utf8);

private:
    void ReadWindowEvent(SDL_WindowEvent const& event, TLetterbox const& box, TRawEvent raw,
                         uint32_t windowId, std::vector<TRawEvent>* out);
    // Entered and exited records when the pointer crosses the edge of the picture.
    void TrackContent(TLetterbox const& box, TRawEvent const& at, std::vector<TRawEvent>* out);

    bool mPointerInContent = false;
};
