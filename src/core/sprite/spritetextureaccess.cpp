/*
 * Holds the program's one set of texture hooks for sprites, and the functions that serve as hooks
 * for real textures.
 */
#include "core/sprite/spritetextureaccess.h"

#include "core/texture/texture.h"

namespace {
// A local static is built on first use, so the hooks can be set or read even during static
// initialisation.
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

bool TSpriteTextureAccess::PeekSurfaceAlpha(TTexture const& texture, unsigned int x, unsigned int y,
                                            unsigned char* alpha) {
    TTextureData const* surface = texture.GetTextureData();
    return surface && surface->PeekAlpha(x, y, alpha);
}
