// One cell of the part-group chooser: a miniature of the group's picture with its frame and
// check mark, the rectangle that takes clicks, and the group entry's sprites the miniature is
// made from.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>

#include "core/base/str.h"
#include "core/math/rect.h"

class TSprite;

class TRedCardChooseSystem_component {
public:
    str mName;
    // Centred on the cell's place; parent of the frame and the check mark.
    boost::shared_ptr<TSprite> mSprite;
    // Relative to the chooser's row; empty until the cell is placed.
    TRect mRect;
    bool mClickable = true;
    boost::shared_ptr<TSprite> mFrameSprite;
    boost::shared_ptr<TSprite> mCheckSprite;
    boost::shared_ptr<TSprite> mSourceSprite;
    std::list<boost::shared_ptr<TSprite>> mPartSprites;
};
