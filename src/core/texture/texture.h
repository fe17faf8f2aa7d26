// The image asset: every picture drawn on screen (backgrounds, sprites, buttons, cursor
// images, rendered text, particle images, render targets). A texture owns one back-end
// surface and is always held by boost::shared_ptr; loaded textures are shared through the
// asset registry while someone holds them.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/asset/asset.h"
#include "core/base/str.h"
#include "core/math/color32.h"
#include "core/math/rect.h"
#include "core/render/drawspec.h"
#include "core/texture/texturedata.h"

class TTexture : public TAsset {
    VELMORA_CLASS_IDENTITY(TTexture, TAsset)

public:
    // Flags of Get and GetMerged.
    enum EGetFlags : unsigned int {
        kTextureMipmap = 1,
        kTextureAlpha = 2,
        kTextureNoAlpha = 4,
    };

    ~TTexture() override;

    // The texture of an image file by name (extension optional, options after "?"); cached.
    static boost::shared_ptr<TTexture> Get(str name, unsigned int flags = 0);
    // A simple texture (pixel access and copying only); cached.
    static boost::shared_ptr<TTexture> GetSimple(str name);
    // An image with its alpha taken from the red channel of a mask image; cached.
    static boost::shared_ptr<TTexture> GetMerged(str name, str mask, unsigned int flags = 0);
    // A new, cleared texture to render or copy into; never shared.
    static boost::shared_ptr<TTexture> Create(unsigned int width, unsigned int height, bool alpha);
    // A new texture whose pixels the caller fills at once (through its surface's FillSurface):
    // no clearing draw first, and a surface no larger than the sides' powers of two (a wide,
    // short picture gets a wide, short surface).
    static boost::shared_ptr<TTexture> CreateUncleared(unsigned int width, unsigned int height, bool alpha);

    void Release() override;
    void Restore() override;

    // Draws the whole image centred on (x, y) (unless the flags say otherwise).
    virtual void DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned int flags);
    // Draws the image, or a source rectangle of it, through a draw specification.
    virtual void DrawSprite(TDrawSpec const& spec);
    // Copies the image (or a source rectangle of it) so that its top-left corner lands at
    // (x, y) in the destination, or on the frame buffer when there is none. Refused while a
    // frame is being drawn.
    virtual void CopyPixels(int x, int y, TRect const* source, boost::shared_ptr<TTexture> destination);
    // The image size (not the surface size).
    virtual unsigned int GetWidth() const;
    virtual unsigned int GetHeight() const;

    bool HasAlpha() const;
    bool IsSimple() const;
    // The size of the surface holding the image, which texture coordinates divide by.
    void GetInternalSize(unsigned int* width, unsigned int* height) const;
    // The surface's file name, ".", and its mask name.
    str GetName() const;
    bool Lock(TColor32** pixels, unsigned int* pitch);
    void Unlock();
    void MarkMemoryUsed() {}

    TTextureData* GetTextureData() const { return mData; }

    // Makes the renderer reach textures through this class (done by the first texture).
    static void InstallTextureLink();

protected:
    TTexture();
    // The live texture registered under the key, else empty.
    static boost::shared_ptr<TTexture> InternalGet(str key);
    // A new texture registered under the key at once ("%x:tex:r" of its address when empty).
    static boost::shared_ptr<TTexture> InternalNew(str key);

private:
    static boost::shared_ptr<TTexture> Fetch(str key, uint8_t surfaceFlags, char const* name,
                                             char const* mask);

    TTextureData* mData;
};
