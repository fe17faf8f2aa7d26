#include "puzzles/chest/sector.h"

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/base/str.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

TSector::TSector(int drum, int digit) : mPosition(0.0f, 0.0f) {
    str const name = str::getFormatted("puzzle.%d_%d.jpg", drum, digit);
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> picture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!picture) WriteDbg("Chest: no picture \"%s\" in the loaded resource groups", name.c_str());
    mSprite = TSprite::Create(0, picture);
    mSprite->mDrawSpec.mCenter = TVec2(0, 0);
    mSprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
}
