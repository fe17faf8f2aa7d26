#include "core/sprite/spritetextureaccess.h"

#include "core/texture/texture.h"

namespace {
TSpriteTextureAccess& Access() {
    static TSpriteTextureAccess access;
    return access;
}
}  // namespace

void SetSpriteTextureAccess(TSpriteTextureAccess const& access) {
    Access() = access;
}

TSpriteTextureAccess const& GetSpriteTextureAccess() {
    return Access();
}

boost::shared_ptr<TTexture> TSpriteTextureAccess::CreateTexture(unsigned int width, unsigned int height,
                                                                bool alpha) {
    return TTexture::Create(width, height, alpha);
}
