// One room's photo in the HUD's room list: its own picture, or a common locked picture while
// the room is locked. The highlighted photo brightens, grows and straightens; the others dim,
// shrink and tilt, each at its own rate per second.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/vec2.h"

class TSprite;
class TTexture;

class TPhoto {
public:
    TPhoto(str name, str texture, str lockedTexture, bool locked, TVec2 position);

    void SetLock(bool locked);
    void SetVisible(bool visible);
    void SetPos(TVec2 position);
    void Update(float dt);
    // Puts colour, scale, angle and layer on the sprite.
    void ApplyChanges();

    static constexpr float kRestAngle = 0.19625f;
    static constexpr float kRotationRate = 0.6541666f;
    static constexpr float kMinScale = 0.7f;
    static constexpr float kScaleRate = 1.0f;
    static constexpr float kMinBrightness = 0.35f;
    static constexpr float kBrightnessRate = 2.1666665f;

    boost::shared_ptr<TSprite> mSprite;
    boost::shared_ptr<TTexture> mPicture;
    boost::shared_ptr<TTexture> mLockedPicture;
    TVec2 mPosition;
    int mLayer = 0;
    str mName;
    str mText;
    str mTextureName;
    bool mLit = false;
    bool mBig = false;
    bool mStraight = false;
    float mAngle = kRestAngle;
    float mScale = kMinScale;
    TColor mColour;
    float mBrightness = kMinBrightness;
    int mLowLayer = 0;
    int mHighLayer = 1;
    bool mLocked = false;
};
