/*
 * Looks pictures up in the resource manager and builds sprites anchored at their top-left corner,
 * for the puzzle windows to share.
 */
#include "puzzles/frame/puzzleart.h"

#include <utility>

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

boost::shared_ptr<TTexture> TPuzzleArt::Picture(char const* puzzle, str const& name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    // A missing resource manager is treated like a missing picture: null, and logged below.
    boost::shared_ptr<TTexture> picture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!picture) WriteDbg("%s: no picture \"%s\" in the loaded resource groups", puzzle, name.c_str());
    return picture;
}

boost::shared_ptr<TSprite> TPuzzleArt::Corner(int layer, boost::shared_ptr<TTexture> picture, float x,
                                              float y) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, std::move(picture));
    sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    // With kUseCenter a zero centre puts the picture's own corner, not its middle, at the (x, y)
    // in the matrix.
    sprite->mDrawSpec.mCenter = TVec2(0, 0);
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    return sprite;
}
