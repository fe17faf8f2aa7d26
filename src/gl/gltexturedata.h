// The OpenGL texture surface: an OpenGL texture (GL_RGBA8, pixels moved as GL_BGRA with
// GL_UNSIGNED_INT_8_8_8_8_REV, the TColor32 layout), or a block of main memory for very
// wide simple textures and "slow" images, which are copied but never drawn as sprites.
// Copies between textures, fills and clears go through framebuffer objects. A texture
// loaded from an image file with alpha also keeps the alpha of its image in main memory,
// so that pixel hit tests on its sprites need not read back from the graphics card.
#pragma once

#include <cstdint>
#include <vector>

#include "core/texture/texturedata.h"

class TGLTextureData : public TTextureData {
public:
    TGLTextureData() = default;
    ~TGLTextureData() override;

    void Release() override {}
    void Restore() override {}
    bool FillSurface(unsigned int rowLength, unsigned int rows, TColor32* pixels) override;
    bool CreateSurface(unsigned int width, unsigned int height, bool clear) override;
    void CopyPixels(int x, int y, TRect const* source, boost::shared_ptr<TTexture> destination) override;
    void Clear() override;
    bool Lock(TColor32** pixels, unsigned int* pitch) override;
    void Unlock() override;
    void FillRect(int left, int top, int right, int bottom, TColor const& color, bool avoid16) override;
    // Reads the alpha kept of an image loaded from a file (see the class comment): a texel
    // of the image reads its alpha, one outside the surface reads 0; false when there is no
    // copy, or for the surface's padding beside the image, which is not kept.
    bool PeekAlpha(unsigned int x, unsigned int y, unsigned char* alpha) const override;
    unsigned int GetSurfaceName() const override { return GetGLName(); }

    // The copy paths behind CopyPixels, each placing the top-left corner of the source
    // rectangle at (x, y): an OpenGL surface onto the frame buffer, main
    // memory onto the frame buffer, main memory into an OpenGL texture, and OpenGL
    // texture to OpenGL texture.
    void Draw(int x, int y, TRect const* source);
    void DrawSFB(int x, int y, TRect const& source);
    void DrawSV(int x, int y, TRect const& source, boost::shared_ptr<TTexture> destination);
    void DrawVV(int x, int y, TRect const& source, boost::shared_ptr<TTexture> destination);

    bool IsSoftware() const { return mSoftwarePixels != nullptr; }
    // The OpenGL texture name; 0 when there is none.
    unsigned int GetGLName() const { return mTextureName == kNoTexture ? 0 : mTextureName; }
    bool IsColorProcessed() const { return mColorProcessed; }
    TColor32 const* GetReadBackBuffer() const { return mReadBack; }

    bool HasAlphaPlane() const { return !mAlphaPlane.empty(); }
    // Whether every texel of the image (the surface's padding aside) is known to have full
    // alpha: found when the image's pixels last passed through here (loaded, or locked and
    // unlocked), and forgotten with the kept alpha.
    bool IsOpaqueImage() const { return mOpaqueImage; }
    // Drops the copy and the opacity; called whenever the texture's pixels change on the
    // graphics card in a way that is not mirrored here (fills, copies into it, drawing into it).
    void ForgetAlphaPlane();
    // The same for the surface of the OpenGL texture name, if it keeps alpha or opacity.
    static void ForgetAlphaPlaneOf(unsigned int glName);
    // Whether the OpenGL texture name is a surface whose image is known opaque.
    static bool IsOpaqueImageOf(unsigned int glName);

    static constexpr unsigned int kNoTexture = 0xFFFFFFFFu;

private:
    void BindSelf() const;
    void DeleteTexture();
    // Takes the image's alpha, one byte per texel, from pixels rowLength apart.
    void KeepAlphaPlane(unsigned int rowLength, unsigned int rows, TColor32 const* pixels);
    // Notes whether the image in pixels rowLength apart is opaque throughout.
    void NoteOpacity(unsigned int rowLength, unsigned int rows, TColor32 const* pixels);
    // Lists the surface by its name while it keeps alpha or opacity, and only then.
    void UpdateKeeping();

    unsigned int mTextureName = kNoTexture;
    TColor32* mReadBack = nullptr;
    TColor32* mSoftwarePixels = nullptr;
    std::vector<uint8_t> mAlphaPlane;  // mWidth x mHeight, or empty
    bool mOpaqueImage = false;
};

// The surface of the OpenGL back end for a new texture (the back end's surface maker).
TTextureData* NewGLTextureData();
// The OpenGL surface of a texture; null for an empty pointer.
TGLTextureData* GLSurfaceOf(TTexture* texture);
