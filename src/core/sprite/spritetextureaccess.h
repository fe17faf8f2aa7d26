// What sprites need of textures beyond the renderer's texture link: making the small
// texture that pixel hit tests draw into, and reading an alpha value straight from pixels
// that a texture keeps in main memory. By default the pick texture comes from
// TTexture::Create and every texture counts as kept on the graphics card only, so pixel hit
// tests draw into the pick texture. Installing the textures' renderer link
// (TTexture::InstallTextureLink) registers PeekSurfaceAlpha, which reads the alpha that
// surfaces keep in memory (OpenGL surfaces: of images loaded from files); tests register
// stand-ins.
#pragma once

#include <boost/shared_ptr.hpp>

class TTexture;

struct TSpriteTextureAccess {
    // TTexture::Create.
    static boost::shared_ptr<TTexture> CreateTexture(unsigned int width, unsigned int height, bool alpha);
    // The alpha kept in memory by the texture's surface (TTextureData::PeekAlpha).
    static bool PeekSurfaceAlpha(TTexture const& texture, unsigned int x, unsigned int y,
                                 unsigned char* alpha);

    // A new, cleared texture of the size, with or without alpha; empty on failure.
    boost::shared_ptr<TTexture> (*create)(unsigned int width, unsigned int height,
                                          bool alpha) = CreateTexture;
    // The alpha of surface texel (x, y) (the image sits in the surface's top-left corner).
    // False when the texture keeps no copy of its pixels in memory: the caller must then
    // draw to find out. A texel outside the surface reads as 0 with a true result.
    bool (*peekAlpha)(TTexture const& texture, unsigned int x, unsigned int y,
                      unsigned char* alpha) = nullptr;
};

void SetSpriteTextureAccess(TSpriteTextureAccess const& access);
TSpriteTextureAccess const& GetSpriteTextureAccess();
