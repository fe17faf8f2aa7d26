/*
 * Hands the core two factory functions through which it creates OpenGL texture surfaces and
 * display handlers on demand.
 */
#include "gl/glbackend.h"

#include "core/render/renderer.h"
#include "core/texture/texturedata.h"
#include "gl/gldisplayhandler.h"
#include "gl/gltexturedata.h"

void TGLBackEnd::Install() {
    TTextureData::SetSurfaceMaker(&NewGLTextureData);
    TRenderer::SetDisplayHandlerMaker(
        []() -> TDisplayHandler* { return TGLDisplayHandler::CreateInstance(); });
}
