// The shooting gallery's pictures by resource name: a missing one is logged and gives an empty
// texture (the sprite then draws nothing and takes no hits).
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TTexture;

class TGalleryPictures {
public:
    static boost::shared_ptr<TTexture> Get(str const& name);
};
