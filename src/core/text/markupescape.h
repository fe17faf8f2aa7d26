// Text the player typed (a name, an entry) shown through the text layout's markup: the
// markup characters '<' and '>' and the escape character '\' itself get a '\' before them,
// so the text is drawn as it is and never read as markup.
#pragma once

#include <cstdint>

#include "core/base/str.h"

// The escaped form of the bytes [from, to) of text (to is clamped to the text's length).
str EscapeMarkup(str const& text, uint32_t from, uint32_t to);
// The escaped form of the whole text.
str EscapeMarkup(str const& text);
