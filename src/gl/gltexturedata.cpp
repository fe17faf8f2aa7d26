/*
 * Holds an image either as an OpenGL texture or as a block of main memory, and moves pixels
 * between these, the frame buffer and other textures. CreateSurface picks the kind of storage and
 * its size, FillSurface or a Lock and Unlock pair brings pixels in, and CopyPixels chooses one of
 * four copy paths by where source and destination live. Beside the pixels a surface may keep its
 * image's alpha, or a note that the image is opaque, and is then listed in a table by texture
 * name; code that changes the pixels must refresh or drop that knowledge. Binding goes through the
 * display handler when there is one.
 */
#include "gl/gltexturedata.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "core/base/debug.h"
#include "core/texture/texture.h"
#include "gl/gldisplayhandler.h"
#include "gl/glheaders.h"

namespace {

// Taking 1 away flips the lowest set bit and all below it, so nothing is left only when a single
// bit was set: 64 & 63 is 0, while 96 & 95 is 64.
bool IsPowerOfTwo(unsigned int v) {
    return (v & (v - 1)) == 0;
}  // 0 counts as one here

// Doubles from 1, so 0 and 1 both give 1 and 640 gives 1024. The second test stops at the top bit:
// one more shift would turn side into 0, and the loop would never end.
unsigned int PowerOfTwoAtLeast(unsigned int value) {
    unsigned int side = 1;
    while (side < value && side < 0x80000000u) side <<= 1;
    return side;
}

// Adding a half before the cast rounds to the nearest step, so 0.5 becomes 128. The two tests
// before it keep the cast within a byte.
unsigned char ColorByte(float value) {
    if (value <= 0.0f) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<unsigned char>(value * 255.0f + 0.5f);
}

// The size set first stands when there is no display handler.
void DisplaySize(unsigned int* width, unsigned int* height) {
    *width = 320;
    *height = 240;
    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) handler->GetDisplaySize(width, height);
}

// The handler keeps a cache of OpenGL state, so it is asked to bind whenever it exists; a direct
// call would leave it unaware of the change.
void BindTextureName(GLuint name) {
    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance())
        handler->BindTexture(name);
    else
        glBindTexture(GL_TEXTURE_2D, name);
}

// OpenGL state was changed behind the display handler's back.
void StateChanged() {
    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) handler->InvalidateStateCache();
}

TColor32* NewPixels(size_t width, size_t height) {
    // The limit is divided down rather than the sizes multiplied up, because the product could
    // itself wrap round and pass the test.
    if (width && height > SIZE_MAX / sizeof(TColor32) / width) return nullptr;
    // An empty image still gets a block of one pixel; null is left to mean that there was no
    // memory.
    size_t const count = width * height;
    return new (std::nothrow) TColor32[count != 0 ? count : 1];
}

// A framebuffer object over one texture for the time of a copy, fill or clear. The
// framebuffer bindings, buffers, viewport, scissor and write masks in force before are
// put back afterwards.
class TTextureFramebuffer {
public:
    explicit TTextureFramebuffer(GLuint texture) {
        // Quads queued for the screen are drawn before the framebuffer changes.
        if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) handler->FlushQuadBatch();
        // The attribute stack does not hold framebuffer bindings, so they are asked for here. The
        // draw and read buffers belong to the framebuffer in force, so they too must be read
        // before the new one is bound.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &mDrawBinding);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &mReadBinding);
        glGetIntegerv(GL_DRAW_BUFFER, &mDrawBuffer);
        glGetIntegerv(GL_READ_BUFFER, &mReadBuffer);
        // Saves the write masks, clear colour, scissor box, viewport and enables. A user such as
        // FillRect may therefore change the scissor and clear colour without undoing it.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_VIEWPORT_BIT | GL_ENABLE_BIT);
        glGenFramebuffers(1, &mFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        // The caller has to ask IsComplete before drawing or reading; the destructor puts
        // everything back in either case.
        mComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // glClear obeys the colour mask, so a channel left masked would keep its old values in the
        // cleared rectangle.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    ~TTextureFramebuffer() {
        // The old bindings come back before anything else: glDrawBuffer and glReadBuffer act on
        // the bound framebuffer, and glPopAttrib also restores a draw buffer, which must not land
        // on the temporary one.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(mDrawBinding));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(mReadBinding));
        glDrawBuffer(static_cast<GLenum>(mDrawBuffer));
        glReadBuffer(static_cast<GLenum>(mReadBuffer));
        glDeleteFramebuffers(1, &mFramebuffer);
        glPopAttrib();
    }
    TTextureFramebuffer(TTextureFramebuffer const&) = delete;
    TTextureFramebuffer& operator=(TTextureFramebuffer const&) = delete;

    bool IsComplete() const { return mComplete; }

private:
    GLint mDrawBinding = 0;
    GLint mReadBinding = 0;
    GLint mDrawBuffer = GL_BACK;
    GLint mReadBuffer = GL_BACK;
    GLuint mFramebuffer = 0;
    bool mComplete = false;
};

}  // namespace

// The caller owns the result, which has neither a texture nor pixels until CreateSurface succeeds.
TTextureData* NewGLTextureData() {
    return new TGLTextureData();
}

// Null also comes back when the texture has no data or its data belongs to another kind of
// surface, so callers test the result.
TGLTextureData* GLSurfaceOf(TTexture* texture) {
    return texture ? dynamic_cast<TGLTextureData*>(texture->GetTextureData()) : nullptr;
}

// DeleteTexture also takes the surface out of the table of names, whose plain pointers would
// otherwise outlive it.
TGLTextureData::~TGLTextureData() {
    delete[] mSoftwarePixels;
    DeleteTexture();
    delete[] mReadBack;
}

void TGLTextureData::DeleteTexture() {
    if (mTextureName == kNoTexture) return;
    // This must come before the name is given up: the table entry is looked up by mTextureName,
    // and UpdateKeeping does nothing once that is kNoTexture. OpenGL may hand the same number out
    // again, and a stale entry would then answer for a different texture.
    ForgetAlphaPlane();
    GLuint const name = mTextureName;
    // Told first: quads queued with this texture are drawn while it still exists.
    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) handler->ForgetTexture(name);
    glDeleteTextures(1, &name);
    mTextureName = kNoTexture;
}

namespace {
// The surfaces that keep alpha or know their image opaque, by OpenGL texture name: the display
// handler reaches a render target only through the texture link, which gives the name.
std::map<unsigned int, TGLTextureData*>& PlaneKeepers() {
    // Built at the first call, so it is ready whatever the order in which static objects start up.
    // The table does not own the surfaces.
    static std::map<unsigned int, TGLTextureData*> keepers;
    return keepers;
}
}  // namespace

void TGLTextureData::ForgetAlphaPlaneOf(unsigned int glName) {
    auto& keepers = PlaneKeepers();
    auto it = keepers.find(glName);
    // The call erases the very entry the iterator stands on, so the iterator must not be used
    // after it.
    if (it != keepers.end()) it->second->ForgetAlphaPlane();
}

// A name that is not listed gives false: what is not known to be opaque counts as not opaque.
bool TGLTextureData::IsOpaqueImageOf(unsigned int glName) {
    auto const& keepers = PlaneKeepers();
    auto it = keepers.find(glName);
    return it != keepers.end() && it->second->mOpaqueImage;
}

void TGLTextureData::KeepAlphaPlane(unsigned int rowLength, unsigned int rows, TColor32 const* pixels) {
    // Pixels that do not cover the image leave nothing to keep.
    if (!pixels || rowLength < mWidth || rows < mHeight || mWidth == 0 || mHeight == 0) {
        ForgetAlphaPlane();
        return;
    }
    // Without a texture name there is nothing to be listed under, so a main-memory surface keeps
    // no alpha.
    if (mTextureName == kNoTexture) {
        ForgetAlphaPlane();
        return;
    }
    // The plane is packed without the padding of the source rows. An image 100 wide in rows of 128
    // pixels has its row 2 read from pixel 256 and written from byte 200.
    mAlphaPlane.resize(static_cast<size_t>(mWidth) * mHeight);
    bool opaque = true;
    for (unsigned int y = 0; y < mHeight; ++y) {
        TColor32 const* row = pixels + static_cast<size_t>(y) * rowLength;
        uint8_t* out = mAlphaPlane.data() + static_cast<size_t>(y) * mWidth;
        for (unsigned int x = 0; x < mWidth; ++x) {
            out[x] = row[x].Alpha();
            opaque = opaque && out[x] == 255;
        }
    }
    mOpaqueImage = opaque;
    UpdateKeeping();
}

// Only looks, and stops at the first texel that is not fully opaque, where KeepAlphaPlane has to
// visit each one to copy it. Missing or too few pixels, or a surface without a texture, count as
// not opaque. A kept alpha plane is left alone.
void TGLTextureData::NoteOpacity(unsigned int rowLength, unsigned int rows, TColor32 const* pixels) {
    bool opaque = pixels && rowLength >= mWidth && rows >= mHeight && mWidth != 0 && mHeight != 0 &&
                  mTextureName != kNoTexture;
    for (unsigned int y = 0; opaque && y < mHeight; ++y) {
        TColor32 const* row = pixels + static_cast<size_t>(y) * rowLength;
        for (unsigned int x = 0; x < mWidth; ++x) {
            if (row[x].Alpha() != 255) {
                opaque = false;
                break;
            }
        }
    }
    mOpaqueImage = opaque;
    UpdateKeeping();
}

void TGLTextureData::UpdateKeeping() {
    if (mTextureName == kNoTexture) return;
    auto& keepers = PlaneKeepers();
    if (!mAlphaPlane.empty() || mOpaqueImage) {
        keepers[mTextureName] = this;
        return;
    }
    // The entry is removed only if it is this surface's own, so one that another surface has made
    // under the same name survives.
    auto it = keepers.find(mTextureName);
    if (it != keepers.end() && it->second == this) keepers.erase(it);
}

void TGLTextureData::ForgetAlphaPlane() {
    // With neither kept there is nothing in the table either, so repeated calls end here without a
    // search.
    if (mAlphaPlane.empty() && !mOpaqueImage) return;
    // Swapping with an empty vector gives the memory back, where clear() would hold on to it.
    std::vector<uint8_t>().swap(mAlphaPlane);
    mOpaqueImage = false;
    // Both members are emptied by now, which is what makes this call remove the entry instead of
    // renewing it.
    UpdateKeeping();
}

bool TGLTextureData::PeekAlpha(unsigned int x, unsigned int y, unsigned char* alpha) const {
    if (mAlphaPlane.empty() || !alpha) return false;
    // The surface is tested before the image. With an image of 100 x 60 on a surface of 128 x 64,
    // (130, 10) reads 0 and returns true, while (110, 10) lies in the padding and returns false.
    if (x >= mSurfaceWidth || y >= mSurfaceHeight) {
        *alpha = 0;
        return true;
    }
    if (x >= mWidth || y >= mHeight) return false;
    *alpha = mAlphaPlane[static_cast<size_t>(y) * mWidth + x];
    return true;
}

// kNoTexture is this class's own mark and not a name from OpenGL, so it is turned into 0, which
// unbinds.
void TGLTextureData::BindSelf() const {
    BindTextureName(mTextureName == kNoTexture ? 0 : mTextureName);
}

bool TGLTextureData::CreateSurface(unsigned int width, unsigned int height, bool clear) {
    ForgetAlphaPlane();
    unsigned int displayWidth = 0, displayHeight = 0;
    DisplaySize(&displayWidth, &displayHeight);
    // On a display 800 wide a simple surface of 1024 goes to main memory and one of 800 stays a
    // texture. The flag stays set on the surface.
    if (HasFlag(kSurfaceSimple) && width > displayWidth) SetFlag(kSurfaceSoftware, true);

    if (HasFlag(kSurfaceSoftware)) {
        // The new block is made before the old one is freed, so a failure leaves the earlier
        // pixels and sizes as they were.
        TColor32* pixels = NewPixels(width, height);
        if (!pixels) {
            WriteDbg("texture surface: no memory for %ux%u pixels", width, height);
            return false;
        }
        delete[] mSoftwarePixels;
        mSoftwarePixels = pixels;
        mWidth = mSurfaceWidth = width;
        mHeight = mSurfaceHeight = height;
        // Main memory needs no padding: surface and image have the same size, and rows are mWidth
        // pixels apart.
        mBorderX = mBorderY = 0;
        if (clear) Clear();
        return true;
    }

    mWidth = width;
    mHeight = height;
    TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance();
    // Square surfaces are the loaded images' rule; OpenGL itself takes any power-of-two sides.
    if (!handler || (handler->IsSquareOnly() && !HasFlag(kSurfaceFreeSides))) {
        // The square rule also holds when there is no handler. An image of 300 x 100 gets 512 x
        // 512 here, and 512 x 128 where free sides are allowed. A size of 0 x 0 fails the last
        // test and becomes 1 x 1.
        if (width == height && IsPowerOfTwo(width) && width != 0) {
            mSurfaceWidth = mSurfaceHeight = width;
        } else {
            unsigned int const w = PowerOfTwoAtLeast(width), h = PowerOfTwoAtLeast(height);
            mSurfaceWidth = mSurfaceHeight = w > h ? w : h;
        }
    } else {
        mSurfaceWidth = IsPowerOfTwo(width) ? width : PowerOfTwoAtLeast(width);
        mSurfaceHeight = IsPowerOfTwo(height) ? height : PowerOfTwoAtLeast(height);
    }
    // Half of the padding: 300 in 512 gives 106. The copies in this class do not use it; for them
    // the image begins at texel (0, 0).
    mBorderX = (mSurfaceWidth - mWidth) / 2;
    mBorderY = (mSurfaceHeight - mHeight) / 2;

    DeleteTexture();
    GLuint name = 0;
    glGenTextures(1, &name);
    mTextureName = name;
    BindSelf();
    // Only level 0 is made here, so the filter must be one that needs no mipmaps; with OpenGL's
    // default the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, HasFlag(kSurfaceAlpha) ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    StateChanged();
    // Errors left by earlier calls are taken away first, so that the one read after glTexImage2D
    // is its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The null pointer reserves storage without filling it; the contents are undefined until a
    // clear or a fill.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(mSurfaceWidth),
                 static_cast<GLsizei>(mSurfaceHeight), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    if (GLenum const error = glGetError(); error != GL_NO_ERROR) {
        WriteDbg("texture surface: OpenGL error 0x%x making %ux%u", error, mSurfaceWidth, mSurfaceHeight);
        // A name without storage is given up, so that the other methods find kNoTexture and leave
        // the surface alone.
        DeleteTexture();
        return false;
    }
    if (clear) Clear();
    BindSelf();  // stays bound for the fill that usually follows
    return true;
}

bool TGLTextureData::FillSurface(unsigned int rowLength, unsigned int rows, TColor32* pixels) {
    ForgetAlphaPlane();
    // Having no pixels, or below no texture to put them in, is not a failure.
    if (!pixels) return true;
    if (mSoftwarePixels) {
        // Only the part common to image and source is copied; the rest keeps its old pixels. The
        // two sides have their own row lengths, which is why rows are copied one at a time.
        unsigned int const width = mWidth < rowLength ? mWidth : rowLength;
        unsigned int const height = mHeight < rows ? mHeight : rows;
        for (unsigned int r = 0; r < height; ++r)
            std::memcpy(mSoftwarePixels + static_cast<size_t>(r) * mSurfaceWidth,
                        pixels + static_cast<size_t>(r) * rowLength, width * sizeof(TColor32));
        return true;
    }
    if (mTextureName == kNoTexture) return true;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Tells OpenGL how far apart the source rows lie, which may be more than the width it takes
    // from each.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowLength));
    if (HasFlag(kSurfaceMipmap)) {
        // A new texture with every level built from the image.
        DeleteTexture();
        GLuint name = 0;
        glGenTextures(1, &name);
        mTextureName = name;
        // Filters belong to the texture object that is bound, and a new one starts with OpenGL's
        // defaults, so binding comes before setting them.
        BindSelf();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(rowLength), static_cast<GLsizei>(rows),
                     0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        // The smaller levels are worked out from level 0, so this has to follow its upload.
        glGenerateMipmap(GL_TEXTURE_2D);
        BindTextureName(0);
    } else {
        BindSelf();
        // The whole surface is read from pixels, padding included, so the caller's block must
        // cover the surface and not just the image.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(mSurfaceWidth),
                     static_cast<GLsizei>(mSurfaceHeight), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    }
    glPopClientAttrib();
    StateChanged();
    // Only images loaded from files with alpha are kept: they are what sprites are made of.
    if (!mName.empty() && HasFlag(kSurfaceAlpha))
        KeepAlphaPlane(rowLength, rows, pixels);
    else
        NoteOpacity(rowLength, rows, pixels);
    return true;
}

// The pitch counts pixels, not bytes. Main-memory pixels are handed out directly, but a texture is
// handed out as a copy: what is written there reaches the texture only through Unlock.
bool TGLTextureData::Lock(TColor32** pixels, unsigned int* pitch) {
    if (!pixels || !pitch) return false;
    if (mSoftwarePixels) {
        *pixels = mSoftwarePixels;
        *pitch = mSurfaceWidth;
        return true;
    }
    if (mTextureName == kNoTexture) return false;
    if (!mReadBack) {
        mReadBack = NewPixels(mSurfaceWidth, mSurfaceHeight);
        if (!mReadBack) return false;
    }
    glFinish();
    BindSelf();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // A row length of 0 packs rows at the texture's own width, which is the pitch given to the
    // caller.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mReadBack);
    glPopClientAttrib();
    *pixels = mReadBack;
    *pitch = mSurfaceWidth;
    glFinish();
    return true;
}

void TGLTextureData::Unlock() {
    TColor32* pixels = mSoftwarePixels ? mSoftwarePixels : mReadBack;
    // Neither block exists when no Lock has succeeded, and then there is nothing to send back.
    if (!pixels) return;
    // A surface without the alpha flag has to stay opaque, even if the caller wrote colours with
    // an alpha of 0. Only the image is corrected, not the padding.
    if (!HasFlag(kSurfaceAlpha)) {
        for (unsigned int r = 0; r < mHeight && r < mSurfaceHeight; ++r)
            for (unsigned int c = 0; c < mWidth && c < mSurfaceWidth; ++c)
                pixels[static_cast<size_t>(r) * mSurfaceWidth + c].SetAlpha(255);
    }
    // The kept alpha and the opacity follow what the caller wrote.
    if (HasAlphaPlane())
        KeepAlphaPlane(mSurfaceWidth, mSurfaceHeight, pixels);
    else
        NoteOpacity(mSurfaceWidth, mSurfaceHeight, pixels);
    // Main memory was changed in place, so only a texture needs the upload below. That sends the
    // whole surface, even after a lock that only read.
    if (mSoftwarePixels || mTextureName == kNoTexture) return;
    glFinish();
    BindSelf();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(mSurfaceWidth),
                 static_cast<GLsizei>(mSurfaceHeight), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mReadBack);
    glPopClientAttrib();
    glFinish();
}

void TGLTextureData::FillRect(int left, int top, int right, int bottom, TColor const& color, bool) {
    ForgetAlphaPlane();
    TColor c = color;
    if (!HasFlag(kSurfaceAlpha)) c.a = 1.0f;
    // The rectangle is cut to the surface.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    // Right and bottom lie just outside the rectangle, so the surface's width and height are
    // themselves allowed: 0 to 10 fills ten columns.
    if (right > static_cast<int>(mSurfaceWidth)) right = static_cast<int>(mSurfaceWidth);
    if (bottom > static_cast<int>(mSurfaceHeight)) bottom = static_cast<int>(mSurfaceHeight);
    if (right <= left || bottom <= top) return;
    // Rounding to bytes happens once, before the paths part, so main memory, the clear and the
    // block upload all start from the same colour.
    TColor32 const packed(ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
    if (mSoftwarePixels) {
        for (int r = top; r < bottom; ++r)
            for (int col = left; col < right; ++col)
                mSoftwarePixels[static_cast<size_t>(r) * mSurfaceWidth + col] = packed;
        return;
    }
    if (mTextureName == kNoTexture) return;
    {
        // The inner scope ends the framebuffer's life, and so puts the old state back, before the
        // fallback touches the texture.
        TTextureFramebuffer target(mTextureName);
        if (target.IsComplete()) {
            glEnable(GL_SCISSOR_TEST);
            // Row 0 of the texture is row 0 of its framebuffer, so top is used as it is, without
            // the flip that the screen needs.
            glScissor(left, top, right - left, bottom - top);
            glClearColor(packed.Red() / 255.0f, packed.Green() / 255.0f, packed.Blue() / 255.0f,
                         packed.Alpha() / 255.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
    }
    // Without framebuffer objects: a block of the colour sent into the texture.
    std::vector<TColor32> block(static_cast<size_t>(right - left) * (bottom - top), packed);
    glFinish();
    BindSelf();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, right - left, bottom - top, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, block.data());
    glPopClientAttrib();
}

void TGLTextureData::Clear() {
    ForgetAlphaPlane();
    if (mSoftwarePixels) {
        std::memset(static_cast<void*>(mSoftwarePixels), 0,
                    static_cast<size_t>(mSurfaceWidth) * mSurfaceHeight * sizeof(TColor32));
        return;
    }
    if (mTextureName == kNoTexture) return;
    // FillRect makes the colour opaque on a surface without kSurfaceAlpha, so the flag is raised
    // for the call and then put back.
    bool const hadAlpha = HasFlag(kSurfaceAlpha);
    SetFlag(kSurfaceAlpha, true);  // transparent black whatever the surface's alpha flag
    // The padding is cleared too: linear filtering at the image's edge mixes in the texels beside
    // it.
    FillRect(0, 0, static_cast<int>(mSurfaceWidth), static_cast<int>(mSurfaceHeight), TColor(0, 0, 0, 0),
             true);
    SetFlag(kSurfaceAlpha, hadAlpha);
}

void TGLTextureData::CopyPixels(int x, int y, TRect const* source, boost::shared_ptr<TTexture> destination) {
    // Without a source rectangle the image is copied without its padding.
    TRect const rect =
        source ? *source : TRect(0, 0, static_cast<int32_t>(mWidth), static_cast<int32_t>(mHeight));
    TGLTextureData* target = GLSurfaceOf(destination.get());
    if (destination && (!target || target->IsSoftware())) return;  // main-memory destinations are skipped
    if (target) target->ForgetAlphaPlane();

    TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance();
    int const blendMode = handler ? handler->GetBlendMode() : TRenderer::kBlendNormal;
    // A copy replaces what it covers, so the blend mode is set aside here and put back at the end.
    if (handler) handler->SetBlendMode(TRenderer::kBlendOpaque);
    glPushAttrib(GL_ENABLE_BIT);
    if (destination)
        glDisable(GL_SCISSOR_TEST);
    else
        glEnable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);

    if (mSoftwarePixels) {
        if (!destination)
            DrawSFB(x, y, rect);
        else
            DrawSV(x, y, rect, destination);
    } else if (!destination) {
        Draw(x, y, &rect);
    } else {
        DrawVV(x, y, rect, destination);
    }

    glPopAttrib();
    // The scissor test is left on after a copy, whatever glPopAttrib has just brought back.
    glEnable(GL_SCISSOR_TEST);
    if (handler) handler->SetBlendMode(static_cast<TRenderer::EBlendMode>(blendMode));
    StateChanged();
}

namespace {

// The display rows of the frame buffer in force: the screen, or the render target, whose
// rows lie top-down at the top of the back buffer.
struct TFrameRows {
    int displayWidth;
    int displayHeight;
    bool screen;
    int targetHeight;
};

TFrameRows CurrentFrameRows() {
    unsigned int w = 0, h = 0;
    DisplaySize(&w, &h);
    // Without a handler the frame buffer is taken to be the screen.
    TFrameRows rows{static_cast<int>(w), static_cast<int>(h), true, static_cast<int>(h)};
    if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance())
        rows.screen = handler->RenderTargetIsScreen();
    if (!rows.screen) {
        GLint viewport[4] = {0, 0, 0, 0};
        // With a display 480 high and a viewport starting at 280, the target is 200 high.
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The render target's height: the viewport the back end set for it reaches its top.
        rows.targetHeight = rows.displayHeight - viewport[1];
    }
    return rows;
}

}  // namespace

void TGLTextureData::Draw(int x, int y, TRect const* source) {
    if (mTextureName == kNoTexture || !source) return;
    // Must be read before glViewport below, which replaces the viewport that gives the target's
    // height.
    TFrameRows const rows = CurrentFrameRows();
    int const w = source->right - source->left;
    int const h = source->bottom - source->top;
    if (w <= 0 || h <= 0) return;
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT |
                 GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, rows.displayWidth, rows.displayHeight);
    // For the screen, row 0 is at the top and rows run down. For a target 200 high on a display of
    // 480 the range is -280 to 200, so row 0 lies at window height 280 and rows run up to the top
    // edge.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Display coordinates, rows counted from the top of the screen or of the render target.
    if (rows.screen)
        glOrtho(0, rows.displayWidth, rows.displayHeight, 0, -1, 1);
    else
        glOrtho(0, rows.displayWidth, rows.targetHeight - rows.displayHeight, rows.targetHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mTextureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    HasFlag(kSurfaceMipmap) ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    // One texel falls on one pixel, so nearest filtering copies the texels unchanged.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Texture coordinates are fractions of the surface, not of the image: the right edge of an
    // image 300 wide on 512 is about 0.586.
    float const sw = static_cast<float>(mSurfaceWidth), sh = static_cast<float>(mSurfaceHeight);
    float const u0 = source->left / sw, v0 = source->top / sh, u1 = source->right / sw,
                v1 = source->bottom / sh;
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2i(x, y);
    glTexCoord2f(u1, v0);
    glVertex2i(x + w, y);
    glTexCoord2f(u1, v1);
    glVertex2i(x + w, y + h);
    glTexCoord2f(u0, v1);
    glVertex2i(x, y + h);
    glEnd();
    // The attribute stack holds the matrix mode but not the matrices, so each is popped in its own
    // mode before glPopAttrib brings the old mode back.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
    StateChanged();
}

void TGLTextureData::DrawSFB(int x, int y, TRect const& source) {
    TRect rect = source;
    if (rect.left < 0) rect.left = 0;
    if (rect.top < 0) rect.top = 0;
    if (rect.right > static_cast<int>(mSurfaceWidth)) rect.right = static_cast<int>(mSurfaceWidth);
    if (rect.bottom > static_cast<int>(mSurfaceHeight)) rect.bottom = static_cast<int>(mSurfaceHeight);
    int const w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    // The position moves by what was cut off: a source starting at -10 and placed at x = 50 is
    // drawn from 60.
    x += rect.left - source.left;
    y += rect.top - source.top;
    TFrameRows const rows = CurrentFrameRows();
    // These groups hold the pixel zoom and the raster position, both changed below.
    glPushAttrib(GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(mSurfaceWidth));
    // The skips pick the rectangle out of the block, so the pointer handed to glDrawPixels stays
    // at the block's start.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, rect.left);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, rect.top);
    if (rows.screen) {
        // Screen rows run downwards, OpenGL rows upwards: the image is drawn downwards.
        glPixelZoom(1.0f, -1.0f);
        // glWindowPos takes window coordinates and keeps the position valid outside the window,
        // where glRasterPos would drop the whole image. On a display of 480, y = 20 starts at
        // height 460.
        glWindowPos2i(x, rows.displayHeight - y);
    } else {
        glPixelZoom(1.0f, 1.0f);
        // The same placing as in Draw: for a target 200 high on 480, row 0 goes to 280.
        glWindowPos2i(x, rows.displayHeight - rows.targetHeight + y);
    }
    glDrawPixels(w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mSoftwarePixels);
    glPopClientAttrib();
    glPopAttrib();
}

void TGLTextureData::DrawSV(int x, int y, TRect const& source, boost::shared_ptr<TTexture> destination) {
    TGLTextureData* target = GLSurfaceOf(destination.get());
    if (!target || target->mTextureName == kNoTexture) return;
    int const l = x > 0 ? x : 0;
    int const t = y > 0 ? y : 0;
    int r = x + (source.right - source.left);
    int b = y + (source.bottom - source.top);
    // Cut to the destination's image, so its padding is not written.
    if (r > static_cast<int>(target->mWidth)) r = static_cast<int>(target->mWidth);
    if (b > static_cast<int>(target->mHeight)) b = static_cast<int>(target->mHeight);
    if (r <= l || b <= t) return;
    BindTextureName(target->mTextureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(mSurfaceWidth));
    // What is cut off at the left is skipped in the source as well: x = -8 with source.left = 16
    // starts at column 24.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, (l - x) + source.left);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, (t - y) + source.top);
    glPixelStorei(GL_UNPACK_SKIP_IMAGES, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, l, t, r - l, b - t, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    mSoftwarePixels);
    glPopClientAttrib();
}

void TGLTextureData::DrawVV(int x, int y, TRect const& source, boost::shared_ptr<TTexture> destination) {
    TGLTextureData* target = GLSurfaceOf(destination.get());
    if (!target || target->mTextureName == kNoTexture || mTextureName == kNoTexture) return;
    // The target rectangle cut to the destination image and to this surface.
    int l = x, t = y;
    int r = x + (source.right - source.left);
    int b = y + (source.bottom - source.top);
    if (l < 0) l = 0;
    if (t < 0) t = 0;
    if (r > static_cast<int>(target->mWidth)) r = static_cast<int>(target->mWidth);
    if (b > static_cast<int>(target->mHeight)) b = static_cast<int>(target->mHeight);
    int const sx = source.left + (l - x), sy = source.top + (t - y);
    // A source that starts outside this surface gives up the whole copy, where DrawSFB would cut
    // it.
    if (sx < 0 || sy < 0) return;
    // With l = 0, r = 50, sx = 100 and a surface 128 wide, r becomes 28, the number of columns
    // left to read.
    if (sx + (r - l) > static_cast<int>(mSurfaceWidth)) r = l + static_cast<int>(mSurfaceWidth) - sx;
    if (sy + (b - t) > static_cast<int>(mSurfaceHeight)) b = t + static_cast<int>(mSurfaceHeight) - sy;
    if (r <= l || b <= t) return;
    // This surface is read through a framebuffer object: its rows read in texture order.
    TTextureFramebuffer read(mTextureName);
    if (!read.IsComplete()) return;
    // The copy reads from the bound framebuffer, this surface, and writes to the bound texture,
    // the destination. The old framebuffer returns when read goes out of scope.
    BindTextureName(target->mTextureName);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, l, t, sx, sy, r - l, b - t);
}
