// One text a screen effect layer rendered: what it takes to render it again into its sprite.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/rect.h"

class TSprite;

class TFX_Screen_text_container {
public:
    TFX_Screen_text_container(str name, str text, str font, int flags, int size, TColor colour, TRect rect,
                              boost::shared_ptr<TSprite> sprite);

    // Renders the text again in the bounds measured when it was made and gives the sprite the
    // new texture.
    void Refresh();

    str mName;
    str mText;
    str mFont;
    unsigned int mFlags;
    int mSize;
    TColor mColour;
    TRect mRect;
    boost::shared_ptr<TSprite> mSprite;
};
