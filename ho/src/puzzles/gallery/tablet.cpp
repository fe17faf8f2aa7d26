/*
 * Builds a sign from a pole or a pair of poles with a picture in front, and slides it between two
 * heights. The owner sets mComing or mGoing and calls Update, which shifts mPosition.y, copies it
 * to the root sprite and sets mResting at the end of the move. mResting is set at the top as well
 * as at the bottom, so the owner has to clear it before starting another move.
 */
#include "puzzles/gallery/tablet.h"

#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "puzzles/gallery/gallerypictures.h"

namespace {

char const* const kTabletPictures[4] = {"puzzle_tir.go", "puzzle_tir.timeup", "puzzle_tir.ready",
                                        "puzzle_tir.tryagain"};

// The pole's point 25 pixels above the middle of its lower edge lands on the sprite's place.
void SetTabletPoleSpec(TSprite& sprite, boost::shared_ptr<TTexture> const& pole, TVec2 const& at) {
    if (pole)
        sprite.mDrawSpec.mCenter =
            TVec2(static_cast<float>(pole->GetWidth()) * 0.5f, static_cast<float>(pole->GetHeight()) - 25.0f);
    sprite.mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    sprite.mDrawSpec.mMatrix[2] = TVec3(at.x, at.y, 1.0f);
}

}  // namespace

TTablet::TTablet(int kind, TVec2 position) : mRoot(TSprite::Create(0)), mKind(kind), mPosition(position) {
    boost::shared_ptr<TTexture> pole = TGalleryPictures::Get("puzzle_tir.shest");
    // Kind 3 hangs from two poles, 54 pixels to either side of its middle; the other kinds have
    // one in the centre.
    if (kind == 3) {
        boost::shared_ptr<TSprite> holder = TSprite::Create(0);
        SetTabletPoleSpec(*holder, pole, TVec2(0.0f, 0.0f));
        for (float x : {54.0f, -54.0f}) {
            boost::shared_ptr<TSprite> stick = TSprite::Create(0, pole);
            SetTabletPoleSpec(*stick, pole, TVec2(x, 0.0f));
            holder->AddChild(stick);
        }
        mRoot->AddChild(holder);
    } else {
        boost::shared_ptr<TSprite> stick = TSprite::Create(0, pole);
        SetTabletPoleSpec(*stick, pole, TVec2(0.0f, 0.0f));
        mRoot->AddChild(stick);
    }
    boost::shared_ptr<TTexture> picture =
        TGalleryPictures::Get(kTabletPictures[kind >= 0 && kind < 4 ? kind : 0]);
    boost::shared_ptr<TSprite> sign = TSprite::Create(1, picture);
    // The point 10 pixels below the middle of its upper edge hangs on the root.
    if (picture) sign->mDrawSpec.mCenter = TVec2(static_cast<float>(picture->GetWidth()) * 0.5f, 10.0f);
    sign->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mRoot->AddChild(sign);
    mRoot->mDrawSpec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);
}

TTablet::~TTablet() = default;

void TTablet::Update(float seconds) {
    if (mComing) {
        mPosition.y += mSpeed * seconds;
        // The drop covers 172 pixels, about 0.29 seconds at 600 per second. With 13 ms ticks the
        // 22nd leaves y at about 119.6 and the 23rd passes 120 and is clamped.
        if (mPosition.y > kShown) {
            mPosition.y = kShown;
            mComing = mGoing = false;
            mResting = true;
        }
        mRoot->mDrawSpec.mMatrix[2].y = mPosition.y;
    }
    if (mGoing) {
        mPosition.y -= mSpeed * seconds;
        if (mPosition.y < kHidden) {
            mPosition.y = kHidden;
            mComing = mGoing = false;
            mResting = true;
        }
        mRoot->mDrawSpec.mMatrix[2].y = mPosition.y;
    }
}
