#include "sdl/heldkeys.h"

void THeldKeys::FromGameWindow(std::vector<TRawEvent> const& records, bool overGame) {
    if (overGame) return;
    for (TRawEvent const& record : records) {
        if (record.character == 0) continue;
        if (record.kind == TRawEvent::kKeyDown || record.kind == TRawEvent::kKeyRepeat) {
            mKeys[record.character] = kGameWindow;
        } else if (record.kind == TRawEvent::kKeyUp) {
            mKeys.erase(record.character);
        }
    }
}

void THeldKeys::FromMovieWindow(std::vector<TRawEvent>* records) {
    for (TRawEvent& record : *records) {
        if (record.character == 0) continue;
        if (record.kind == TRawEvent::kKeyDown) {
            auto held = mKeys.find(record.character);
            // Only the movie window's first press of a key held in the game's window goes on with
            // that hold: a later press there came after a release it reported.
            if (held != mKeys.end() && held->second == kGameWindow) record.kind = TRawEvent::kKeyRepeat;
            mKeys[record.character] = kMovieWindow;
        } else if (record.kind == TRawEvent::kKeyRepeat) {
            mKeys[record.character] = kMovieWindow;
        } else if (record.kind == TRawEvent::kKeyUp) {
            mKeys.erase(record.character);
        }
    }
}
