// The claw machine's pictures by resource name, from the loaded resource groups. Without a
// resource manager (or a group that has the name) a part simply shows nothing.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TAnimatedTexture;
class TTexture;

class TClawMachineArt {
public:
    static boost::shared_ptr<TTexture> Texture(str name);
    static boost::shared_ptr<TAnimatedTexture> AnimatedTexture(str name);
    // The texture's size, 0 x 0 without one.
    static unsigned Width(boost::shared_ptr<TTexture> const& texture);
    static unsigned Height(boost::shared_ptr<TTexture> const& texture);
};
