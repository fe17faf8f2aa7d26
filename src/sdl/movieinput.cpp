/*
 * Turns the movie window's text messages into the raw event records that the game takes as input.
 * ToRawEvents picks the kind of message by its second field and exact field count, then fills a
 * record with help from DescribeKey for keys and the letterbox for clicks. DropFocusRecords works
 * on a list already filled, taking focus changes out of its tail.
 */
#include "sdl/movieinput.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cstdlib>

#include "core/platform/event.h"
#include "sdl/keymap.h"

namespace {

// Letters other than these three are ignored, and a repeated one changes nothing.
int32_t Modifiers(std::string const& letters) {
    int32_t bits = 0;
    for (char c : letters) {
        if (c == 's') bits |= TEvent::kShift;
        if (c == 'c') bits |= TEvent::kControl;
        if (c == 'a') bits |= TEvent::kOption;
    }
    return bits;
}

bool KeyOf(std::string const& name, SDL_Keycode* key) {
    if (name == "escape") {
        *key = SDLK_ESCAPE;
    } else if (name == "enter") {
        *key = SDLK_RETURN;
    } else if (name == "space") {
        *key = SDLK_SPACE;
    } else {
        return false;
    }
    return true;
}

// Leaves *value alone on failure. Text with anything after the number, such as "12x", is refused.
bool ToInt(std::string const& text, int32_t* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    // strtol clamps a number too large for long to its limits, so the range check refuses that as
    // well and the cast below can't lose digits.
    if (*end != '\0' || n < -100000 || n > 100000) return false;
    *value = static_cast<int32_t>(n);
    return true;
}

}  // namespace

// Each branch checks its fields before the first push_back, so a false return leaves out as it
// was.
bool TMovieInput::ToRawEvents(TMovieMessage const& message, TLetterbox const& box,
                              std::vector<TRawEvent>* out) {
    if (message.size() < 2 || message[0] != "event") return false;
    TRawEvent raw;
    if (message[1] == "key" && message.size() == 5) {
        std::string const& action = message[2];
        SDL_Keycode key = SDLK_UNKNOWN;
        if (!KeyOf(message[3], &key)) return false;
        if (action == "down") {
            raw.kind = TRawEvent::kKeyDown;
        } else if (action == "repeat") {
            raw.kind = TRawEvent::kKeyRepeat;
        } else if (action == "up") {
            raw.kind = TRawEvent::kKeyUp;
        } else {
            return false;
        }
        // Needs raw.kind set beforehand; the three keys KeyOf knows all leave it unchanged.
        DescribeKey(key, &raw);
        raw.modifiers = Modifiers(message[4]);
        out->push_back(raw);
        // A key that types text gives its text input after it, as on the game's own window.
        if (raw.textFollows && raw.kind != TRawEvent::kKeyUp) {
            // Of the three keys only space gets here: its code 32 is in the printable range, so
            // one "down" appends kKeyDown and then kText. Escape and Enter are named keys, with
            // textFollows false.
            TRawEvent text = raw;
            text.kind = TRawEvent::kText;
            out->push_back(text);
        }
        return true;
    }
    if (message[1] == "button" && message.size() == 6) {
        int32_t wx = 0, wy = 0;
        if (!ToInt(message[3], &wx) || !ToInt(message[4], &wy)) return false;
        if (message[2] == "down") {
            raw.kind = TRawEvent::kMouseDown;
        } else if (message[2] == "up") {
            raw.kind = TRawEvent::kMouseUp;
        } else {
            return false;
        }
        raw.button = 1;
        // A click on the black bars is passed on too, with coordinates outside the picture.
        box.WindowToContent(wx, wy, &raw.x, &raw.y);
        raw.modifiers = Modifiers(message[5]);
        out->push_back(raw);
        return true;
    }
    if (message[1] == "focus" && message.size() == 3 && (message[2] == "1" || message[2] == "0")) {
        raw.kind = message[2] == "1" ? TRawEvent::kActivated : TRawEvent::kDeactivated;
        out->push_back(raw);
        return true;
    }
    return false;
}

void TMovieInput::DropFocusRecords(std::vector<TRawEvent>* out, size_t first) {
    // With nothing added since first there is nothing to drop. Otherwise the remaining records
    // keep their order, and those before first are untouched.
    if (first >= out->size()) return;
    out->erase(std::remove_if(out->begin() + static_cast<std::ptrdiff_t>(first), out->end(),
                              [](TRawEvent const& e) {
                                  return e.kind == TRawEvent::kDeactivated || e.kind == TRawEvent::kActivated;
                              }),
               out->end());
}
