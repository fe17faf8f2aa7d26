/*
 * Places a text graphic in the sprite tree by turning the sprite's combined matrix into a
 * position, one scale and an angle. SetFlags picks the anchor, and Draw subtracts it from the
 * position and passes it on as the centre of rotation. The angle and origin last used are kept, so
 * that moving or scaling alone causes no new layout.
 */
#include "core/text/textsprite.h"

#include <algorithm>
#include <cmath>

#include "core/render/texturelink.h"
#include "core/text/textgraphic.h"

namespace {

// The depth of the next level down: negative depths never reach 0.
int ChildDepth(int depth) {
    return depth < 0 ? depth : depth - 1;
}

}  // namespace

boost::shared_ptr<TTextSprite> TTextSprite::Create(unsigned width, unsigned height, unsigned flags,
                                                   char const* font, unsigned lineHeight, TColor const& color,
                                                   int layer) {
    boost::shared_ptr<TTextSprite> sprite(new TTextSprite(width, height, layer));
    sprite->mTextGraphic->SetColor(color);
    // Goes through the sprite, not the graphic, so that the anchor is set along with the
    // alignment.
    if (flags != 0) sprite->SetFlags(flags);
    if (font && *font) sprite->mTextGraphic->SetFont(font);
    sprite->mTextGraphic->SetLineHeight(lineHeight);
    return sprite;
}

TTextSprite::TTextSprite(unsigned width, unsigned height, int layer)
    : TSprite(layer),
      mWidth(width),
      mHeight(height),
      mTextGraphic(TTextGraphic::Create(str(), width, height, 0, "", 10, TColor(0, 0, 0, 1))) {
    // Scaled as a whole about its alignment anchor, which SetFlags makes the sprite's origin.
    mTextGraphic->mSpriteRender = true;
}

TTextSprite::~TTextSprite() {
    TTextGraphic::Destroy(mTextGraphic);
    mTextGraphic = nullptr;
}

void TTextSprite::SetText(str text) {
    mTextGraphic->SetText(text);
}

void TTextSprite::SetFlags(unsigned flags) {
    mFlags = flags;
    mTextGraphic->SetFlags(flags);
    mAnchor = TVec2(0, 0);
    // Centre wins over right, and vertical centre over bottom, when both are set. A box 200 wide
    // gives x = 100 centred, 200 right-aligned and 0 otherwise.
    if (flags & TTextGraphic::kCenter)
        mAnchor.x = static_cast<float>(mWidth) * 0.5f;
    else if (flags & TTextGraphic::kRight)
        mAnchor.x = static_cast<float>(mWidth);
    if (flags & TTextGraphic::kVCenter)
        mAnchor.y = static_cast<float>(mHeight) * 0.5f;
    else if (flags & TTextGraphic::kBottom)
        mAnchor.y = static_cast<float>(mHeight);
}

void TTextSprite::Draw(TDrawSpec const& parentSpec, int depth) {
    if (!mVisible) return;
    TDrawSpec const local = mDrawSpec.GetRelative(parentSpec);
    uint32_t walk = 0;
    // Depth 0 draws this sprite without children. Otherwise one pass of children comes before its
    // own texture and text and the other after, both under the same walk number.
    if (depth != 0) {
        walk = NewDrawWalk();
        DrawChildren(walk, true, local, ChildDepth(depth));
    }
    if (mTexture) texturelink::DrawSprite(*mTexture, local);

    TMat3 const& m = local.mMatrix;
    // Moves from the sprite's origin to the box's top-left corner: an origin at x = 300 with
    // anchor 100 gives 200.
    TVec2 const position = TVec2(m[2].x, m[2].y) - mAnchor;
    // The first axis alone gives both scale and angle: (0, 2, 0) means scale 2, turned 90 degrees.
    float const scale = std::sqrt(m[0].x * m[0].x + m[0].y * m[0].y + m[0].z * m[0].z);
    float const angle = static_cast<float>(std::atan2(m[0].y, m[0].x) * 360.0 / (2.0 * M_PI));
    // A negative float has no defined conversion to unsigned, so it is clamped first. Fractions
    // are dropped: 50.5 becomes 50.
    unsigned int const originX = static_cast<unsigned int>(std::max(mAnchor.x, 0.0f));
    unsigned int const originY = static_cast<unsigned int>(std::max(mAnchor.y, 0.0f));
    // Turning lays the text out again; the lines do not depend on where they are drawn, so
    // an unchanged turn keeps them.
    if (angle != mTextAngle || originX != mTextOriginX || originY != mTextOriginY) {
        mTextGraphic->SetRotation(angle, originX, originY);
        mTextAngle = angle;
        mTextOriginX = originX;
        mTextOriginY = originY;
    }
    mTextGraphic->Draw(position, mHeight, scale, 0, local.mAlpha);

    if (depth == 0) return;
    DrawChildren(walk, false, local, ChildDepth(depth));
}

bool TTextSprite::HitTest(TPoint const& point, TDrawSpec const& parentSpec, int, int depth) {
    return GetRect(parentSpec, depth).Contains(point);
}
