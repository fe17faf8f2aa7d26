/*
 * Turns SDL key codes and modifier masks into the character codes, function key numbers and
 * modifier bits of the engine's events. DescribeKey tries one group of keys after another, from
 * modifiers to printable characters, and stops at the first that matches. It writes into a record
 * whose kind the caller has already set, and changes that kind only for modifier keys and for keys
 * that match no group.
 */
#include "sdl/keymap.h"

#include <SDL2/SDL_keyboard.h>

#include "core/platform/event.h"

namespace {

struct TNamedKey {
    SDL_Keycode key;
    int32_t character;
};

// Keys that give a control character and no text input.
TNamedKey const kNamedKeys[] = {
    {SDLK_RETURN, TEvent::kEnter},
    {SDLK_KP_ENTER, TEvent::kEnter},
    {SDLK_RETURN2, TEvent::kEnter},
    {SDLK_ESCAPE, TEvent::kEscape},
    {SDLK_TAB, TEvent::kTab},
    {SDLK_BACKSPACE, 8},
    {SDLK_DELETE, TEvent::kDelete},
    {SDLK_LEFT, TEvent::kLeft},
    {SDLK_RIGHT, TEvent::kRight},
    {SDLK_UP, 30},
    {SDLK_DOWN, 31},
    {SDLK_HOME, 1},
    {SDLK_END, 4},
    {SDLK_PAGEUP, 11},
    {SDLK_PAGEDOWN, 12},
    {SDLK_INSERT, 5},
    {SDLK_HELP, 5},
};

// Gives 0 for any other key, which DescribeKey takes as no match. SDL numbers F1 to F12 and F13 to
// F24 as two separate runs, so each has its own base: F15 is 2 past F13 and gives 15.
int FunctionKeyNumber(SDL_Keycode key) {
    if (key >= SDLK_F1 && key <= SDLK_F12) return key - SDLK_F1 + 1;
    if (key >= SDLK_F13 && key <= SDLK_F24) return key - SDLK_F13 + 13;
    return 0;
}

// The GUI and lock keys and SDLK_MODE count here too, though ModifierBits has no bit for them.
bool IsModifierKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
        case SDLK_MODE:
            return true;
        default:
            return false;
    }
}

// The keypad's digits and operators type the same characters as the main keys.
int32_t KeypadCharacter(SDL_Keycode key) {
    // SDL places keypad 0 after 9, so it can't join this run and has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return '1' + (key - SDLK_KP_1);
    switch (key) {
        case SDLK_KP_0:
            return '0';
        case SDLK_KP_PERIOD:
            return '.';
        case SDLK_KP_DIVIDE:
            return '/';
        case SDLK_KP_MULTIPLY:
            return '*';
        case SDLK_KP_MINUS:
            return '-';
        case SDLK_KP_PLUS:
            return '+';
        case SDLK_KP_EQUALS:
            return '=';
        default:
            return 0;
    }
}

}  // namespace

void DescribeKey(SDL_Keycode key, TRawEvent* raw) {
    // Cleared first, so a reused record keeps nothing from an earlier key on any return path.
    raw->character = 0;
    raw->functionKey = 0;
    raw->textFollows = false;
    if (IsModifierKey(key)) {
        raw->kind = TRawEvent::kModifierKey;
        return;
    }
    for (auto const& named : kNamedKeys) {
        if (named.key == key) {
            raw->character = named.character;
            return;
        }
    }
    if (int n = FunctionKeyNumber(key)) {
        raw->character = kFunctionKeyCharacter;
        raw->functionKey = n;
        return;
    }
    if (int32_t c = KeypadCharacter(key)) {
        raw->character = c;
        // The character is set either way, but text is announced only while Num Lock is on, by
        // SDL's current state.
        raw->textFollows = (SDL_GetModState() & KMOD_NUM) != 0;
        return;
    }
    // Printable keys: the layout's character (unshifted, as SDL reports it). Characters beyond
    // one byte have no key code; their text still arrives through text input.
    if (key >= 32 && key < 127) {
        raw->character = key;
        raw->textFollows = true;
        return;
    }
    // Codes 127 to 159 that no earlier group took fall through to kOther.
    if (key >= 160 && key < 256) {
        raw->character = key;
        raw->textFollows = true;
        return;
    }
    raw->kind = TRawEvent::kOther;
}

int ModifierBits(unsigned sdlModifiers) {
    int bits = 0;
    if (sdlModifiers & KMOD_SHIFT) bits |= TEvent::kShift;
    if (sdlModifiers & KMOD_CTRL) bits |= TEvent::kControl;
    if (sdlModifiers & KMOD_ALT) bits |= TEvent::kOption;
    return bits;
}
