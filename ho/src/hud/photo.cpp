/*
 * Shows one room picture and eases it between a resting and a highlighted look. The owner sets
 * mLit, mBig and mStraight; Update moves brightness, scale and angle toward the matching end, and
 * ApplyChanges writes them to the sprite. The position sits in the sprite's own matrix, so SetPos
 * takes effect at once.
 */
#include "hud/photo.h"

#include <algorithm>

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/math/mat3.h"
#include "core/math/vec3.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"

namespace {

boost::shared_ptr<TTexture> PhotoPicture(str const& name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> texture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    // An empty name means no picture was asked for, so it is not logged.
    if (!texture && !name.empty())
        WriteDbg("Room list: no picture \"%s\" in the loaded resource groups", name.c_str());
    return texture;
}

}  // namespace

TPhoto::TPhoto(str name, str texture, str lockedTexture, bool locked, TVec2 position)
    : mPicture(PhotoPicture(texture)),
      mLockedPicture(PhotoPicture(lockedTexture)),
      mPosition(position),
      mName(name),
      mTextureName(texture),
      mColour(kMinBrightness, kMinBrightness, kMinBrightness, 1.0f),
      mLocked(locked) {
    mSprite = TSprite::Create(0, locked ? mLockedPicture : mPicture);
    SetPos(position);
    ApplyChanges();
}

void TPhoto::SetLock(bool locked) {
    mLocked = locked;
    mSprite->SetTexture(locked ? mLockedPicture : mPicture);
}

void TPhoto::SetVisible(bool visible) {
    mSprite->SetVisible(visible);
}

void TPhoto::SetPos(TVec2 position) {
    mPosition = position;
    mSprite->mDrawSpec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);
}

void TPhoto::Update(float dt) {
    // Halfway is 0.85; the layer switches as the scale passes it, so the photo changes depth in
    // mid-animation.
    float const middleScale = (kMinScale + 1.0f) / 2.0f;
    // Each of the three changes takes 0.3 s from end to end: 0.65 / 2.1667, 0.3 / 1.0 and 0.19625
    // / 0.65417.
    if (mLit) {
        if (mBrightness < 1.0f) mBrightness = std::min(1.0f, mBrightness + dt * kBrightnessRate);
    } else if (mBrightness > kMinBrightness) {
        mBrightness = std::max(kMinBrightness, mBrightness - dt * kBrightnessRate);
    }
    if (mBig) {
        if (mScale < 1.0f) {
            mScale = std::min(1.0f, mScale + dt * kScaleRate);
            if (mScale > middleScale) mLayer = mHighLayer;
        }
    } else if (mScale > kMinScale) {
        mScale = std::max(kMinScale, mScale - dt * kScaleRate);
        if (mScale < middleScale) mLayer = mLowLayer;
    }
    if (mStraight) {
        if (mAngle > 0.0f) mAngle = std::max(0.0f, mAngle - dt * kRotationRate);
    } else if (mAngle < kRestAngle) {
        mAngle = std::min(kRestAngle, mAngle + dt * kRotationRate);
    }
    ApplyChanges();
}

void TPhoto::ApplyChanges() {
    mColour = TColor(mBrightness, mBrightness, mBrightness, 1.0f);
    mSprite->mDrawSpec.mColor = mColour;
    // The matrix is rebuilt on each call so scale and rotation do not pile up; the translation
    // must be carried over or the photo would lose its place.
    TVec3 const translation = mSprite->mDrawSpec.mMatrix[2];
    TMat3 matrix;
    matrix.Scale(mScale);
    matrix.Rotate(mAngle);
    matrix[2] = translation;
    mSprite->mDrawSpec.mMatrix = matrix;
    mSprite->SetLayer(mLayer);
}
