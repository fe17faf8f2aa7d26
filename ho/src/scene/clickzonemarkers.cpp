/*
 * Builds and removes a visible overlay for click zones. Rectangle zones get boxes on a layer of
 * their own, so dropping that layer clears them. Alpha zones get a tint hung under their own
 * sprite, outside that layer, so Remove has to find each tint again through the zone list by its
 * blend mode and colour.
 */
#include "scene/clickzonemarkers.h"

#include "core/math/color32.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "scene/clickzone.h"

namespace {

int const kMarkerLayer = 999;
// The room's picture: a marker covers the part of its zone that can be seen, so an absurd
// rectangle from a content file asks for no absurd texture.
TRect const kMarkedArea(0, 0, 1024, 768);

// A texture of the size filled with translucent red; empty for an empty size.
boost::shared_ptr<TTexture> MakeMarkerTexture(int width, int height) {
    if (width <= 0 || height <= 0) return boost::shared_ptr<TTexture>();
    boost::shared_ptr<TTexture> texture =
        TTexture::Create(static_cast<unsigned>(width), static_cast<unsigned>(height), true);
    if (!texture) return texture;
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (texture->Lock(&pixels, &pitch) && pixels) {
        // The pitch counts pixels, not bytes, as it indexes the colour array directly; it may
        // exceed the width, so rows are stepped by it.
        TColor32 const red(TColor(1.0f, 0.0f, 0.0f, 0.5f));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[y * static_cast<int>(pitch) + x] = red;
        texture->Unlock();
    }
    return texture;
}

// The tinted copy a zone's sprite carries while markers show.
bool IsZoneMarkerChild(TSprite const& child) {
    // The exact float comparison works because Make stores these same 0 and 1 values. Blend mode
    // and colour here must stay equal to those given to the tint, or Remove would leave tints
    // behind.
    return child.mDrawSpec.mBlendMode == TRenderer::kBlendAdditiveAlpha && child.mDrawSpec.mColor.r == 0.0f &&
           child.mDrawSpec.mColor.g == 1.0f && child.mDrawSpec.mColor.b == 0.0f &&
           child.mDrawSpec.mColor.a == 0.0f;
}

}  // namespace

boost::shared_ptr<TSprite> TClickZoneMarkers::Make(std::list<std::unique_ptr<TClickZone>> const& zones,
                                                   boost::shared_ptr<TSprite> const& parent) {
    boost::shared_ptr<TSprite> layer = TSprite::Create(kMarkerLayer);
    for (auto const& zone : zones) {
        if (!zone) continue;
        if (!zone->IsAlphaHit()) {
            TRect r;
            // A zone from (900, 700) to (1100, 800) is cut to (1024, 768), giving a 124 by 68
            // texture placed at (900, 700).
            r.Intersect(zone->GetRect(), kMarkedArea);
            boost::shared_ptr<TSprite> marker = TSprite::Create(0, MakeMarkerTexture(r.Width(), r.Height()));
            marker->mDrawSpec = TDrawSpec(TVec2(static_cast<float>(r.left), static_cast<float>(r.top)), 0.5f,
                                          1.0f, TDrawSpec::kUseCenter);
            marker->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
            layer->AddChild(marker);
        } else if (boost::shared_ptr<TSprite> const& sprite = zone->GetSprite()) {
            boost::shared_ptr<TSprite> tint = TSprite::Create(sprite->mLayer, sprite->mTexture);
            // Centre and flags are copied so that the tint is laid out about the same point as the
            // picture it covers.
            tint->mDrawSpec.mCenter = sprite->mDrawSpec.mCenter;
            tint->mDrawSpec.mFlags = sprite->mDrawSpec.mFlags;
            tint->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
            tint->mDrawSpec.mColor = TColor(0.0f, 1.0f, 0.0f, 0.0f);
            sprite->AddChild(tint);
        }
    }
    // Without a parent the layer is still returned, unattached, while the tints already hang on
    // their sprites.
    if (parent) parent->AddChild(layer);
    return layer;
}

void TClickZoneMarkers::Remove(boost::shared_ptr<TSprite>& layer,
                               std::list<std::unique_ptr<TClickZone>> const& zones) {
    if (!layer) return;
    layer->RemoveChildren();
    if (layer->mParent) layer->mParent->RemoveChild(layer);
    layer.reset();
    for (auto const& zone : zones) {
        if (!zone || !zone->IsAlphaHit() || !zone->GetSprite()) continue;
        // A copy of the list is walked, since RemoveChild changes the sprite's own list during the
        // loop.
        TSprite::TChildList const children = zone->GetSprite()->mChildren;
        for (auto const& child : children)
            if (child && IsZoneMarkerChild(*child)) zone->GetSprite()->RemoveChild(child);
    }
}
