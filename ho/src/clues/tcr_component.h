// One part of a part-picture entry: the part picture of one object, layered with the other
// parts of its group at the entry's origin, faded out when its object is found.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TSprite;

class tcr_component {
public:
    str mName;       // the object's name
    str mKind;       // "gray" or "green"
    str mPicture;    // resource name of the part picture
    str mPartGroup;  // its "list_part_N" value
    bool mFound = false;
    boost::shared_ptr<TSprite> mSprite;
    float mAlpha = 1.0f;
    bool mFading = false;
    bool mDirty = true;
};
