// The back-end surface of a texture: the image size, the size of the surface that holds
// it, a few flags, and how an image file is loaded into it. A back end supplies the surface
// operations (the OpenGL one: TGLTextureData) and installs its surface maker once at
// start-up; until one does, textures keep their pixels in main memory (TMemoryTextureData).
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/color32.h"
#include "core/math/rect.h"

class TTexture;

class TTextureData {
public:
    enum ESurfaceFlags : uint8_t {
        kSurfaceAlpha = 0x02,      // the alpha channel means something
        kSurfaceAutoAlpha = 0x04,  // the image file decides whether there is alpha
        kSurfaceMipmap = 0x08,     // build mipmaps when filling
        kSurfaceSimple = 0x10,     // pixels for CPU access and copying, never drawn as a sprite
        kSurfaceSoftware = 0x20,   // lives in main memory, not on the graphics card
        kSurfaceFreeSides = 0x40,  // each side its own power of two, even where images get square surfaces
    };

    TTextureData() = default;
    virtual ~TTextureData() = default;
    TTextureData(TTextureData const&) = delete;
    TTextureData& operator=(TTextureData const&) = delete;

    virtual void Release() = 0;
    virtual void Restore() = 0;
    // Copies an image whose rows are rowLength pixels apart into the surface.
    virtual bool FillSurface(unsigned int rowLength, unsigned int rows, TColor32* pixels) = 0;
    // Allocates a surface for an image of this size; with clear, transparent black.
    virtual bool CreateSurface(unsigned int width, unsigned int height, bool clear) = 0;
    virtual void CopyPixels(int x, int y, TRect const* source, boost::shared_ptr<TTexture> destination) = 0;
    virtual void Clear() = 0;
    // The whole surface for CPU access, pitch in pixels; changes are taken over at Unlock.
    virtual bool Lock(TColor32** pixels, unsigned int* pitch) = 0;
    virtual void Unlock() = 0;
    // Fills a rectangle of the surface with a colour (alpha 1 without kSurfaceAlpha).
    virtual void FillRect(int left, int top, int right, int bottom, TColor const& color, bool avoid16) = 0;
    // Turns the colour key (magenta) into transparent black and makes every other pixel
    // opaque; once per surface (cursor images). Goes through Lock and Unlock.
    virtual void ProcessColor();
    // The alpha of surface texel (x, y) from pixels the surface keeps in main memory: a
    // texel outside the surface reads 0. False when the surface keeps no copy of that texel
    // (the caller must then draw to find out).
    virtual bool PeekAlpha(unsigned int x, unsigned int y, unsigned char* alpha) const;
    // The back end's name of the surface (an OpenGL texture name); 0 when it has none.
    virtual unsigned int GetSurfaceName() const { return 0; }

    // The surface of a new texture, from the maker the back end installed.
    using TSurfaceMaker = TTextureData* (*)();
    static void SetSurfaceMaker(TSurfaceMaker maker);
    static TTextureData* NewSurface();

    // Loads an image file (with an optional option part after "?") and an optional alpha
    // mask into the surface. False, with a log line, when nothing usable was loaded.
    bool LoadFile(char const* fileName, char const* maskName);

    // Registry keys of loaded textures.
    static str TextureHandle(str name, bool alpha, bool mipmap, bool simple);
    static str TextureHandle(str name, str mask, bool mipmap, bool simple);

    // The largest surface side drawn from the graphics card.
    static constexpr unsigned int kMaxSurfaceSide = 1024;

    str mName;
    str mMaskName;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mSurfaceWidth = 0;
    uint32_t mSurfaceHeight = 0;
    uint32_t mBorderX = 0;
    uint32_t mBorderY = 0;
    uint8_t mFlags = 0;

    bool HasFlag(uint8_t flag) const { return (mFlags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }

protected:
    bool mColorProcessed = false;

private:
    bool LoadDecoded(char const* fileName, char const* maskName);
};
