/*
 * Connects image files, the asset registry and the renderer through texture objects that each own
 * one surface. Get, GetSimple and GetMerged turn their arguments into a key and surface flags, and
 * Fetch returns the live texture under that key or registers and loads a new one. Create and
 * CreateUncleared make textures registered under their own address instead. Drawing builds four
 * transformed corners from a draw specification, may drop the sprite if it lies off the clipping
 * rectangle, and passes the rest to the renderer. The renderer calls back through a table of
 * functions that the constructor installs.
 */
#include "core/texture/texture.h"

#include <algorithm>

#include "core/asset/assetmanager.h"
#include "core/platform/config.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/render/texturelink.h"
#include "core/render/vertexset.h"
#include "core/sprite/spritetextureaccess.h"

namespace {

// Whether sprites off the clipping rectangle are dropped before they reach the renderer.
// Read on every sprite drawn, so the setting is looked up again only after the
// configuration store changed.
bool SoftwareCulling() {
    // These two belong together: culling is the answer that held at generation readIn.
    static unsigned int readIn = 0;  // the store's generation at the last look-up
    static bool culling = false;
    if (readIn != TConfig::Generation()) {
        culling = TPlatform::GetConfig(TPlatform::kSoftwareTextureCulling, str()).to_int() != 0;
        // Taken after the look-up, so a generation change during GetConfig itself does not cause
        // another look-up at the next sprite.
        readIn = TConfig::Generation();
    }
    return culling;
}

// Built from the object's address, so the destructor can form the same key again without having
// stored it.
str RenderKey(TTexture const* texture) {
    return str::getFormatted("%lx:tex:r", reinterpret_cast<unsigned long>(texture));
}

// The answers the renderer asks of textures.
bool LinkIsSimple(TTexture const& t) {
    return t.IsSimple();
}
// Like the other entries that go through GetTextureData, this needs a texture that has a surface;
// there is no null test as in the methods of TTexture.
void LinkSetSimple(TTexture& t, bool simple) {
    t.GetTextureData()->SetFlag(TTextureData::kSurfaceSimple, simple);
}
unsigned int LinkGetWidth(TTexture const& t) {
    return t.GetWidth();
}
unsigned int LinkGetHeight(TTexture const& t) {
    return t.GetHeight();
}
void LinkGetInternalSize(TTexture const& t, unsigned int* w, unsigned int* h) {
    t.GetInternalSize(w, h);
}
bool LinkHasAlpha(TTexture const& t) {
    return t.HasAlpha();
}
// Folds the result of Lock into the pointer: null means the lock failed, and then LinkUnlock is
// not due.
TColor32* LinkLock(TTexture& t, unsigned int* pitch) {
    TColor32* pixels = nullptr;
    return t.Lock(&pixels, pitch) ? pixels : nullptr;
}
void LinkUnlock(TTexture& t) {
    t.Unlock();
}
void LinkDrawSprite(TTexture& t, TDrawSpec const& spec) {
    t.DrawSprite(spec);
}
unsigned int LinkGLName(TTexture const& t) {
    return t.GetTextureData()->GetSurfaceName();
}
bool LinkIsMipmapped(TTexture const& t) {
    return t.GetTextureData()->HasFlag(TTextureData::kSurfaceMipmap);
}
void LinkProcessColor(TTexture& t) {
    t.GetTextureData()->ProcessColor();
}
void LinkFillRect(TTexture& t, int left, int top, int right, int bottom, TColor const& color, bool avoid16) {
    t.GetTextureData()->FillRect(left, top, right, bottom, color, avoid16);
}

}  // namespace

void TTexture::InstallTextureLink() {
    // One entry serves as the mark for the whole table. The constructor calls this for every
    // texture, so the usual case has to end here.
    if (GetTextureLink().getWidth == &LinkGetWidth) return;
    TTextureLink link;
    link.isSimple = LinkIsSimple;
    link.setSimple = LinkSetSimple;
    link.getWidth = LinkGetWidth;
    link.getHeight = LinkGetHeight;
    link.getInternalSize = LinkGetInternalSize;
    link.hasAlpha = LinkHasAlpha;
    link.lock = LinkLock;
    link.unlock = LinkUnlock;
    link.drawSprite = LinkDrawSprite;
    link.glName = LinkGLName;
    link.isMipmapped = LinkIsMipmapped;
    link.processColor = LinkProcessColor;
    link.fillRect = LinkFillRect;
    SetTextureLink(link);
    // Sprites over these textures test pixels against the alpha the surfaces keep.
    TSpriteTextureAccess access = GetSpriteTextureAccess();
    // An access function that is already set stays in place. Otherwise the whole structure is
    // read, changed in one entry and written back, which keeps its other entries.
    if (!access.peekAlpha) {
        access.peekAlpha = TSpriteTextureAccess::PeekSurfaceAlpha;
        SetSpriteTextureAccess(access);
    }
}

// The texture owns the surface it gets here, and the destructor deletes it.
TTexture::TTexture() : mData(TTextureData::NewSurface()) {
    InstallTextureLink();
}

TTexture::~TTexture() {
    // A surface without a file name is treated as registered under its address. That entry has to
    // go with the object, because a later texture may be allocated at the same address and form
    // the same key.
    if (mData && mData->mName.empty()) {
        if (TAssetManager* registry = TAssetManager::GetInstance()) registry->RemoveAsset(RenderKey(this));
    }
    delete mData;
}

boost::shared_ptr<TTexture> TTexture::InternalGet(str key) {
    TAssetManager* registry = TAssetManager::GetInstance();
    // Without a registry nothing is shared, and Fetch goes on to load a texture of its own.
    if (!registry) return boost::shared_ptr<TTexture>();
    // Kind-tested: a key of another asset class never comes back as a texture.
    return TAsset::GetCast<TTexture>(registry->GetAsset(key));
}

boost::shared_ptr<TTexture> TTexture::InternalNew(str key) {
    boost::shared_ptr<TTexture> texture(new TTexture());
    // The address key can only be formed once the object exists. Without a registry the texture is
    // still returned, just not registered.
    if (key.empty()) key = RenderKey(texture.get());
    if (TAssetManager* registry = TAssetManager::GetInstance()) registry->AddAsset(key, texture);
    return texture;
}

boost::shared_ptr<TTexture> TTexture::Fetch(str key, uint8_t surfaceFlags, char const* name,
                                            char const* mask) {
    // A live texture comes back as it is; the flags, file name and mask matter only when a new one
    // is loaded.
    if (boost::shared_ptr<TTexture> live = InternalGet(key)) return live;
    boost::shared_ptr<TTexture> texture = InternalNew(key);
    // The flags have to be in place before LoadFile runs on the surface. If loading fails, the
    // caller gets an empty pointer and the reference held here is dropped.
    texture->mData->mFlags = surfaceFlags;
    if (!texture->mData->LoadFile(name, mask)) return boost::shared_ptr<TTexture>();
    return texture;
}

boost::shared_ptr<TTexture> TTexture::Get(str name, unsigned int flags) {
    str const key =
        TTextureData::TextureHandle(name, (flags & kTextureAlpha) != 0, (flags & kTextureMipmap) != 0, false);
    uint8_t surface = 0;
    // An explicit alpha request wins over kTextureNoAlpha, and with neither flag the surface gets
    // kSurfaceAutoAlpha. So 0 gives automatic alpha, 4 gives no alpha flag, and 3 gives alpha with
    // mipmaps.
    if (flags & kTextureAlpha)
        surface |= TTextureData::kSurfaceAlpha;
    else if (!(flags & kTextureNoAlpha))
        surface |= TTextureData::kSurfaceAutoAlpha;
    if (flags & kTextureMipmap) surface |= TTextureData::kSurfaceMipmap;
    return Fetch(key, surface, name.c_str(), nullptr);
}

boost::shared_ptr<TTexture> TTexture::GetSimple(str name) {
    str const key = TTextureData::TextureHandle(name, false, false, true);
    // The simple flag makes DrawSprite return without drawing, while Lock and CopyPixels still
    // work.
    return Fetch(key, TTextureData::kSurfaceSimple | TTextureData::kSurfaceAutoAlpha, name.c_str(), nullptr);
}

boost::shared_ptr<TTexture> TTexture::GetMerged(str name, str mask, unsigned int flags) {
    str const key = TTextureData::TextureHandle(name, mask, (flags & kTextureMipmap) != 0, false);
    // The mask supplies the alpha, so the surface has it in every case; of the caller's flags only
    // kTextureMipmap is read.
    uint8_t surface = TTextureData::kSurfaceAlpha;
    if (flags & kTextureMipmap) surface |= TTextureData::kSurfaceMipmap;
    return Fetch(key, surface, name.c_str(), mask.c_str());
}

boost::shared_ptr<TTexture> TTexture::Create(unsigned int width, unsigned int height, bool alpha) {
    // The empty key makes InternalNew use the address, so no later request by file name finds this
    // texture.
    boost::shared_ptr<TTexture> texture = InternalNew(str());
    // Set before CreateSurface, so the surface is made with its alpha setting known. A failed
    // creation returns an empty pointer.
    texture->mData->SetFlag(TTextureData::kSurfaceAlpha, alpha);
    if (!texture->mData->CreateSurface(width, height, true)) return boost::shared_ptr<TTexture>();
    return texture;
}

boost::shared_ptr<TTexture> TTexture::CreateUncleared(unsigned int width, unsigned int height, bool alpha) {
    boost::shared_ptr<TTexture> texture = InternalNew(str());
    texture->mData->SetFlag(TTextureData::kSurfaceAlpha, alpha);
    // This flag, too, has to be set before the surface is created, as it concerns the surface's
    // sides. The false passed below asks for no clearing, so the caller has to fill the pixels.
    texture->mData->SetFlag(TTextureData::kSurfaceFreeSides, true);
    if (!texture->mData->CreateSurface(width, height, false)) return boost::shared_ptr<TTexture>();
    return texture;
}

void TTexture::Release() {
    if (mData) mData->Release();
}

void TTexture::Restore() {
    if (mData) mData->Restore();
}

unsigned int TTexture::GetWidth() const {
    return mData ? mData->mWidth : 0;
}
unsigned int TTexture::GetHeight() const {
    return mData ? mData->mHeight : 0;
}
bool TTexture::HasAlpha() const {
    return mData && mData->HasFlag(TTextureData::kSurfaceAlpha);
}
bool TTexture::IsSimple() const {
    return mData && mData->HasFlag(TTextureData::kSurfaceSimple);
}

// Either pointer may be null when only one side is wanted. Without a surface the sizes are 0.
void TTexture::GetInternalSize(unsigned int* width, unsigned int* height) const {
    if (width) *width = mData ? mData->mSurfaceWidth : 0;
    if (height) *height = mData ? mData->mSurfaceHeight : 0;
}

str TTexture::GetName() const {
    if (!mData) return str(".");
    // The dot is there even without a mask: a file name of "back" and an empty mask name give
    // "back.".
    return str::getFormatted("%s.%s", mData->mName.c_str(), mData->mMaskName.c_str());
}

bool TTexture::Lock(TColor32** pixels, unsigned int* pitch) {
    return mData && mData->Lock(pixels, pitch);
}

void TTexture::Unlock() {
    if (mData) mData->Unlock();
}

// Packs its arguments into a draw specification and passes it on, so both forms share the same
// geometry, culling and drawing.
void TTexture::DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned int flags) {
    if (!mData || !TRenderer::GetInstance()->In2d()) return;
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    // Only the 2x2 part turns, so the image turns about the position.
    if (rotation != 0.0f) spec.mMatrix.Rotate(rotation);
    DrawSprite(spec);
}

void TTexture::DrawSprite(TDrawSpec const& spec) {
    TRenderer* renderer = TRenderer::GetInstance();
    // A simple texture is never drawn, and nothing is drawn outside the renderer's 2d mode.
    if (!mData || !renderer->In2d() || IsSimple()) return;
    float left = 0, top = 0, right = static_cast<float>(mData->mWidth),
          bottom = static_cast<float>(mData->mHeight);
    if (spec.mFlags & TDrawSpec::kUseSourceRect) {
        left = static_cast<float>(spec.mSourceRect.left);
        top = static_cast<float>(spec.mSourceRect.top);
        right = static_cast<float>(spec.mSourceRect.right);
        bottom = static_cast<float>(spec.mSourceRect.bottom);
    }
    // The offset runs from the drawing position to the top-left corner. By default the image is
    // centred: 64 by 32 pixels give (-32, -16). With kUseCenter the given point lands on the
    // position instead, so a centre of (10, 5) gives (-10, -5).
    TVec2 const offset = (spec.mFlags & TDrawSpec::kUseCenter)
                             ? TVec2(-spec.mCenter.x, -spec.mCenter.y)
                             : TVec2((left - right) / 2, (top - bottom) / 2);
    float const w = right - left, h = bottom - top;
    // Goes round the rectangle from the top left over top right and bottom right to bottom left;
    // the triangle fan below depends on this order.
    TVec2 corners[4] = {offset, offset + TVec2(w, 0), offset + TVec2(w, h), offset + TVec2(0, h)};
    // Flipping swaps corner positions and leaves the texture coordinates alone, so the image is
    // mirrored within the same area, even with a centre of its own.
    if (spec.mFlags & TDrawSpec::kFlipVertical) {
        std::swap(corners[0].y, corners[2].y);
        std::swap(corners[1].y, corners[3].y);
    }
    if (spec.mFlags & TDrawSpec::kFlipHorizontal) {
        std::swap(corners[0].x, corners[1].x);
        std::swap(corners[2].x, corners[3].x);
    }
    // Coordinates are fractions of the surface, which may be larger than the image: the right edge
    // of a 100 pixel image on a 128 pixel surface is 100 / 128 = 0.78125. A size of 0 becomes 1 to
    // avoid dividing by zero.
    float const sw = mData->mSurfaceWidth ? static_cast<float>(mData->mSurfaceWidth) : 1.0f;
    float const sh = mData->mSurfaceHeight ? static_cast<float>(mData->mSurfaceHeight) : 1.0f;
    TVec2 const uv[2] = {TVec2(left / sw, top / sh), TVec2(right / sw, bottom / sh)};
    TTransformedLitVert vertices[4];
    CreateVertsFromRect(TVec2(0, 0), vertices, corners, uv, spec.mMatrix, spec.mAlpha, spec.mColor);

    if (SoftwareCulling()) {
        TURect const clip = renderer->GetClippingRectangle();
        // A clipping rectangle without width is taken as no clipping, so nothing is dropped.
        if (clip.right > clip.left) {
            TRect viewport;
            renderer->GetViewport(&viewport);
            // The clipping rectangle is moved to the viewport's origin before it is compared with
            // the vertices: a left edge of 150 in a viewport starting at 100 becomes 50.
            float const cl = static_cast<float>(clip.left) - viewport.left;
            float const cr = static_cast<float>(clip.right) - viewport.left;
            float const ct = static_cast<float>(clip.top) - viewport.top;
            float const cb = static_cast<float>(clip.bottom) - viewport.top;
            // The test uses the box around the transformed corners. A turned sprite may pass
            // although only its box overlaps, but one that reaches into the rectangle is not
            // dropped.
            float minX = vertices[0].x, maxX = vertices[0].x, minY = vertices[0].y, maxY = vertices[0].y;
            for (auto const& v : vertices) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
                maxY = std::max(maxY, v.y);
            }
            // Strict comparisons keep a sprite that just touches the edge.
            if (minX > cr || cl > maxX || minY > cb || ct > maxY) return;
        }
    }

    renderer->SetTexture(GetCast<TTexture>());
    // A blend mode of -1 leaves the renderer's current mode as it is. Texture and mode have to be
    // set before the vertices are drawn.
    if (spec.mBlendMode != -1) renderer->SetBlendMode(static_cast<TRenderer::EBlendMode>(spec.mBlendMode));
    // Four vertices make two triangles, 0-1-2 and 0-2-3, which together cover the rectangle.
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(vertices, 4));
}

void TTexture::CopyPixels(int x, int y, TRect const* source, boost::shared_ptr<TTexture> destination) {
    if (!mData || TRenderer::GetInstance()->InDraw()) return;
    if (!source) {
        // The null is passed on, leaving it to the surface to take its whole image.
        mData->CopyPixels(x, y, nullptr, destination);
        return;
    }
    // The source rectangle is cut to the image.
    TRect rect = *source;
    // Only the local copy is cut; the caller's rectangle keeps its values.
    if (rect.left < 0) rect.left = 0;
    if (rect.top < 0) rect.top = 0;
    if (static_cast<uint32_t>(rect.right) > mData->mWidth) rect.right = static_cast<int32_t>(mData->mWidth);
    if (static_cast<uint32_t>(rect.bottom) > mData->mHeight)
        rect.bottom = static_cast<int32_t>(mData->mHeight);
    mData->CopyPixels(x, y, &rect, destination);
}
