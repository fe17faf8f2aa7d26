// A card view's hold on one entry while it sits in a slot or waits in the queue.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TCardViewElement;
class TSprite;

class cv_component {
public:
    str mName;
    boost::shared_ptr<TSprite> mSprite;
    TCardViewElement* mElement = nullptr;  // owned by the view's element list
};
