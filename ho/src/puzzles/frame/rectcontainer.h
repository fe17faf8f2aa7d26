// One entry of a view-picture lookup: a rectangle of view degrees and the picture seen there.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/rect.h"

class TSprite;

class TRectContainer {
public:
    TRectContainer() = default;
    TRectContainer(TRect const& rect, boost::shared_ptr<TSprite> picture)
        : mRect(rect), mPicture(std::move(picture)) {}

    // Left and top edges belong to the rectangle, right and bottom edges do not.
    bool Contains(int x, int y) const {
        return mRect.left <= x && x < mRect.right && mRect.top <= y && y < mRect.bottom;
    }

    TRect mRect;
    boost::shared_ptr<TSprite> mPicture;
};
