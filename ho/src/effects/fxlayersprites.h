// What the room and screen effect layers share: placing a named sprite and turning a text
// into a sprite.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/rect.h"

class TSprite;
class TTexture;

class TFxLayerSprites {
public:
    // A sprite on the layer with the texture, at (x, y) with the alpha; when topLeft is true
    // the texture's top-left corner is at (x, y), otherwise its middle.
    static boost::shared_ptr<TSprite> MakeSprite(boost::shared_ptr<TTexture> texture, float x, float y,
                                                 float alpha, int layer, bool topLeft);
    // The texture of the resource name; empty, with a log line, when there is none.
    static boost::shared_ptr<TTexture> FindTexture(str name);
    // The bounds, from the origin, of the text laid out in a box of the given size, wide enough
    // that the text laid out again in a box of the bounds' size breaks its lines where it did.
    static TRect MeasureText(str text, str font, int size, TColor colour, unsigned width, unsigned height);
};
