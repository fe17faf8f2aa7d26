/*
 * Turns one SDL event into raw events appended to the caller's list, with pointer positions
 * converted from window to content coordinates through the letterbox. Read dispatches on the event
 * type and hands window events to ReadWindowEvent. Each call appends at least one raw event, of
 * kind kOther when there is no translation, and may append several for text, wheel or motion. The
 * one state carried between calls is mPointerInContent, which turns a stream of positions into
 * single enter and exit events.
 */
#include "sdl/sdleventreader.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

#include "sdl/keymap.h"

namespace {

// SDL numbers the middle button 2 and the right one 3, while raw events want right as 2 and middle
// as 3, so a plain cast would swap them. Buttons beyond the fifth become 0.
int32_t ButtonNumber(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 3;
        case SDL_BUTTON_X1:
            return 4;
        case SDL_BUTTON_X2:
            return 5;
        default:
            return 0;
    }
}

void MapPointer(TLetterbox const& box, int wx, int wy, TRawEvent* raw) {
    int cx = 0;
    int cy = 0;
    box.WindowToContent(wx, wy, &cx, &cy);
    raw->x = cx;
    raw->y = cy;
}

}  // namespace

// Decodes by lead byte, then folds in six bits per continuation byte. Malformed input yields
// U+FFFD instead of stopping the loop; a null or empty string yields no units.
std::vector<uint16_t> TSdlEventReader::Utf16Units(char const* utf8) {
    std::vector<uint16_t> units;
    auto const* p = reinterpret_cast<unsigned char const*>(utf8);
    while (p && *p) {
        uint32_t cp = 0xFFFD;
        int extra = 0;
        if (*p < 0x80) {
            cp = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            extra = -1;
        }
        ++p;
        if (extra < 0) {
            cp = 0xFFFD;
        } else {
            for (int i = 0; i < extra; ++i) {
                // The byte that breaks a sequence is not consumed, so it is decoded next as a lead
                // byte: C3 41 gives U+FFFD, then 'A'. The terminating zero fails this test too,
                // which keeps a truncated sequence from reading past the end.
                if ((*p & 0xC0) != 0x80) {
                    cp = 0xFFFD;
                    break;
                }
                cp = (cp << 6) | (*p & 0x3F);
                ++p;
            }
        }
        // Surrogate values and anything above U+10FFFF are not characters, and the pair arithmetic
        // below relies on that upper limit.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp >= 0x10000) {
            // For U+1F600 the remainder is 0xF600: its top ten bits, 0x3D, give D83D and its low
            // ten, 0x200, give DE00.
            cp -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(cp));
        }
    }
    return units;
}

// Appends an enter or exit only when the position crosses the content edge. The edge event copies
// the position and modifiers of the event that revealed it.
void TSdlEventReader::TrackContent(TLetterbox const& box, TRawEvent const& at, std::vector<TRawEvent>* out) {
    bool inside = box.ContainsContentPoint(at.x, at.y);
    if (inside == mPointerInContent) return;
    mPointerInContent = inside;
    TRawEvent edge = at;
    edge.kind = inside ? TRawEvent::kMouseEnter : TRawEvent::kMouseExit;
    out->push_back(edge);
}

void TSdlEventReader::Read(SDL_Event const& event, TLetterbox const& box, uint32_t windowId,
                           std::vector<TRawEvent>* out) {
    TRawEvent raw;
    // Default for events that carry no modifiers of their own; the key branch replaces it.
    raw.modifiers = ModifierBits(SDL_GetModState());
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int wx = 0;
            int wy = 0;
            SDL_GetMouseState(&wx, &wy);
            MapPointer(box, wx, wy, &raw);
            raw.kind = event.type == SDL_KEYUP ? TRawEvent::kKeyUp
                       : event.key.repeat      ? TRawEvent::kKeyRepeat
                                               : TRawEvent::kKeyDown;
            // The modifiers held with this key: by the time it is read SDL's current state may
            // already have seen them let go (Alt+Return pressed and released between two turns).
            raw.modifiers = ModifierBits(event.key.keysym.mod);
            DescribeKey(event.key.keysym.sym, &raw);
            out->push_back(raw);
            return;
        }
        case SDL_TEXTINPUT: {
            int wx = 0;
            int wy = 0;
            SDL_GetMouseState(&wx, &wy);
            MapPointer(box, wx, wy, &raw);
            raw.kind = TRawEvent::kText;
            std::vector<uint16_t> units = Utf16Units(event.text.text);
            // A character outside the basic plane arrives as two kText events, high surrogate
            // first.
            for (uint16_t unit : units) {
                raw.character = unit;
                out->push_back(raw);
            }
            if (units.empty()) out->push_back(TRawEvent());
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MapPointer(box, event.button.x, event.button.y, &raw);
            raw.kind = event.type == SDL_MOUSEBUTTONDOWN ? TRawEvent::kMouseDown : TRawEvent::kMouseUp;
            raw.button = ButtonNumber(event.button.button);
            out->push_back(raw);
            return;
        case SDL_MOUSEMOTION:
            MapPointer(box, event.motion.x, event.motion.y, &raw);
            // Goes before the move is appended, so a consumer sees the enter ahead of the first
            // move inside, and the exit ahead of the first move outside.
            TrackContent(box, raw, out);
            raw.kind = TRawEvent::kMouseMove;
            out->push_back(raw);
            return;
        case SDL_MOUSEWHEEL: {
            int wx = 0;
            int wy = 0;
            SDL_GetMouseState(&wx, &wy);
            MapPointer(box, wx, wy, &raw);
            // A flipped wheel reports its deltas negated, so a y of -1 becomes +1 again here.
            int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            raw.kind = TRawEvent::kWheel;
            // A diagonal scroll gives two events, the vertical one first.
            if (event.wheel.y != 0) {
                raw.wheelAxis = 1;
                raw.wheelDelta = event.wheel.y * flip;
                out->push_back(raw);
            }
            if (event.wheel.x != 0) {
                raw.wheelAxis = 0;
                raw.wheelDelta = event.wheel.x * flip;
                out->push_back(raw);
            }
            if (event.wheel.x == 0 && event.wheel.y == 0) out->push_back(TRawEvent());
            return;
        }
        case SDL_WINDOWEVENT:
            ReadWindowEvent(event.window, box, raw, windowId, out);
            return;
        case SDL_QUIT:
            raw.kind = TRawEvent::kQuitRequest;
            out->push_back(raw);
            return;
        default:
            out->push_back(raw);
            return;
    }
}

// Takes raw by value with its modifiers already filled in, and appends exactly one event. Its kind
// stays kOther unless a case below sets it.
void TSdlEventReader::ReadWindowEvent(SDL_WindowEvent const& event, TLetterbox const& box, TRawEvent raw,
                                      uint32_t windowId, std::vector<TRawEvent>* out) {
    // An id of 0 means there is no game window; events of other windows must not activate, resize
    // or close the game.
    if (windowId == 0 || event.windowID != windowId) {
        out->push_back(raw);
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            raw.kind = TRawEvent::kActivated;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            raw.kind = TRawEvent::kDeactivated;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            raw.kind = TRawEvent::kCollapsed;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            raw.kind = TRawEvent::kExpanded;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            raw.kind = TRawEvent::kAppHidden;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            raw.kind = TRawEvent::kAppShown;
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            raw.kind = TRawEvent::kBoundsChanged;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            raw.kind = TRawEvent::kCloseBox;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // The pointer left the window: the content area too, when it was inside.
            if (mPointerInContent) {
                // Clearing the flag lets the next motion inside report a fresh enter. If motion
                // had already reported the exit, for instance over the letterbox bars, the leave
                // stays kOther and no second exit is sent.
                mPointerInContent = false;
                int wx = 0;
                int wy = 0;
                SDL_GetMouseState(&wx, &wy);
                MapPointer(box, wx, wy, &raw);
                raw.kind = TRawEvent::kMouseExit;
            }
            break;
        default:
            break;
    }
    out->push_back(raw);
}
