/*
 * Turns pointer events into game messages and cursor hovering. Presses and moves pass the active
 * flag first and then HitTest, which takes the point as it comes; CheckPoint alone subtracts the
 * zone's offset before asking it. A move hands the zone to the cursor overlay, and the hovered
 * flag raised then tells the destructor whether there is a registration to withdraw.
 */
#include "scene/clickzone.h"

#include <cstdint>

#include "base/gamewindowmessage.h"
#include "core/render/drawspec.h"
#include "core/script/luaclamp.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"

namespace {

// Pixels with less alpha than this (of 255) let a click through an alpha zone.
int const kClickZoneAlphaThreshold = 10;

char const* ClickZoneFlagText(bool fromZoom) {
    return fromZoom ? "ClickedFromZoom" : "";
}

}  // namespace

TClickZone::TClickZone(bool active, str name, str type, boost::shared_ptr<TSprite> sprite, TRect rect)
    : mName(name), mSprite(sprite), mRect(rect), mAlphaHit(type != "rect"), mActive(active) {}

TClickZone::~TClickZone() {
    if (!mHovered) return;
    // Only a living overlay can hold the zone; none is made to be told.
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->RemoveHoveringZone();
}

bool TClickZone::HitTest(TPoint const& p) const {
    if (!mAlphaHit) return mRect.Contains(p);
    if (!mSprite) return false;
    TDrawSpec const neutral(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
    return mSprite->HitTest(p, neutral, kClickZoneAlphaThreshold, -1);
}

bool TClickZone::OnMouseDown(TPoint const& p, bool fromZoom) {
    if (!mActive) return false;
    if (!HitTest(p)) return false;
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    // The item takes the fifth argument here, which pushes the zoom flag to the last place; in a
    // plain click the flag comes fifth and the last is empty.
    if (cursor && cursor->IsItemInHand()) {
        GameWindowMessage::Send("MouseEvent", "Scene", "UseObject", mName, cursor->GetItemInHand(),
                                ClickZoneFlagText(fromZoom));
    } else {
        GameWindowMessage::Send("MouseEvent", "Scene", "MouseClick", mName, ClickZoneFlagText(fromZoom), "");
    }
    return true;
}

bool TClickZone::OnMouseMove(TPoint const& p, bool) {
    if (!mActive || !mCursorChanger) return false;
    if (!HitTest(p)) return false;
    // When the overlay declines the zone the flag stays down, so the next move over it asks again;
    // the move counts as taken either way.
    if (!mHovered && OverlayCursor::GetInstance()->AddHoveringZone(this)) mHovered = true;
    return true;
}

bool TClickZone::CheckPoint(TPoint const& p, bool) const {
    if (!mActive) return false;
    // In 64 bits: a zone's frame may lie anywhere a content file put it.
    int64_t const x = static_cast<int64_t>(p.x) - ClampedToType<int32_t>(mOffset.x);
    int64_t const y = static_cast<int64_t>(p.y) - ClampedToType<int32_t>(mOffset.y);
    // With x -2000000000 and an offset of 2000000000 the difference is -4000000000, which would
    // wrap in the cast below and could land inside the zone.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
    return HitTest(TPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

void TClickZone::Click(bool fromZoom) {
    GameWindowMessage::Send("MouseEvent", "Scene", "MouseClick", mName, ClickZoneFlagText(fromZoom), "");
}

void TClickZone::SetVisible(bool visible) {
    if (mAlphaHit && mSprite) mSprite->SetVisible(visible);
}

TVec2 TClickZone::GetPos(bool centre) const {
    if (!mAlphaHit) {
        if (!centre) return TVec2(static_cast<float>(mRect.left), static_cast<float>(mRect.top));
        // In 64 bits: a rectangle from a content file may span more than an int.
        int64_t const left = mRect.left;
        int64_t const top = mRect.top;
        // Half the extent is added to the near edge, rounding towards it: edges 10 and 15 give 10
        // + 5 / 2 = 12.
        return TVec2(static_cast<float>(left + (mRect.right - left) / 2),
                     static_cast<float>(top + (mRect.bottom - top) / 2));
    }
    if (!mSprite) return TVec2(0.0f, 0.0f);
    TVec2 pos(mSprite->mDrawSpec.mMatrix[2].x, mSprite->mDrawSpec.mMatrix[2].y);
    // Without a texture there is no size to halve, so the uncentred position is returned.
    if (centre && mSprite->mTexture) {
        // Halved as whole pixels: an odd width of 101 moves by 50.
        pos.x += static_cast<float>(mSprite->mTexture->GetWidth() / 2u);
        pos.y += static_cast<float>(mSprite->mTexture->GetHeight() / 2u);
    }
    return pos;
}

bool compare_clickzoneptr(TClickZone* a, TClickZone* b) {
    if (a->IsActive() != b->IsActive()) return a->IsActive();
    // Reached only when both zones share the active state. Two rectangles answer false both ways
    // and so keep their list order, while alpha layers 5 and 2 put the 5 first.
    if (!a->IsAlphaHit()) return false;
    if (!b->IsAlphaHit()) return true;
    return a->GetSprite() && b->GetSprite() && a->GetSprite()->mLayer > b->GetSprite()->mLayer;
}
