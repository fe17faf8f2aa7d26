#include "core/sprite/spritetextureaccess.h"

#include "core/texture/texture.h"
#include "gl/gltexturedata.h"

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

bool TSpriteTextureAccess::PeekSurfaceAlpha(TTexture const& texture, unsigned int x, unsigned int y,
                                            unsigned char* alpha) {
    TGLTextureData const* surface = GLSurfaceOf(const_cast<TTexture*>(&texture));
    return surface && surface->PeekAlpha(x, y, alpha);
}
