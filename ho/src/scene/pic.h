// A named picture of a room or a zoom window: a sprite (animated or still) that scripts show,
// hide and animate by name. The room adds the sprite to its sprite tree.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TAnimatedSprite;
class TSprite;

class TPic {
public:
    // Both set the sprite's visibility.
    TPic(str name, boost::shared_ptr<TSprite> sprite, bool visible);
    TPic(str name, boost::shared_ptr<TAnimatedSprite> sprite, bool visible);

    str const& GetName() const { return mName; }
    boost::shared_ptr<TSprite> const& GetSpriteRef() const { return mSprite; }
    bool IsAnimated() const { return mAnimated; }
    void Show();
    void Hide();

    str const& GetTextureName() const { return mTextureName; }
    void SetTextureName(str name) { mTextureName = name; }

private:
    bool mAnimated;
    str mName;
    boost::shared_ptr<TSprite> mSprite;
    str mTextureName;
};
