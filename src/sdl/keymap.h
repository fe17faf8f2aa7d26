// The characters that keys give, in the codes the engine's key events use.
#pragma once

#include <SDL2/SDL_keycode.h>

#include "sdl/rawevent.h"

// Fills the key fields of a key event (character, function key, whether text input follows)
// from the key's layout code; modifier keys and keys without a character become
// TRawEvent::kModifierKey and TRawEvent::kOther.
void DescribeKey(SDL_Keycode key, TRawEvent* raw);

// The live modifier state as TEvent::EModifier bits: shift, control and alt (the option key).
int ModifierBits(unsigned sdlModifiers);
