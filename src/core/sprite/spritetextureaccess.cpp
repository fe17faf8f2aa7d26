#include "core/sprite/spritetextureaccess.h"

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
