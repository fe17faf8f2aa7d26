// Pictures and sprites the puzzle windows build alike: a picture missing from the loaded
// resource groups is logged under the puzzle's name and gives an empty sprite, so a puzzle
// without some of its art still opens and closes.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TSprite;
class TTexture;

class TPuzzleArt {
public:
    // The picture of that name; null, with a log line naming the puzzle, when none is loaded.
    static boost::shared_ptr<TTexture> Picture(char const* puzzle, str const& name);
    // A sprite placed by its top-left corner at (x, y).
    static boost::shared_ptr<TSprite> Corner(int layer, boost::shared_ptr<TTexture> picture, float x,
                                             float y);
};
