#include "gl/glbackend.h"

#include "core/texture/texturedata.h"
#include "gl/gltexturedata.h"

void TGLBackEnd::Install() {
    TTextureData::SetSurfaceMaker(&NewGLTextureData);
}
