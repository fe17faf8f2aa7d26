/*
 * Moves a picture and its pole along one path and lets them part at a hit. mPathPosition drives
 * the pole; mPosition drives the picture and copies the path point until HitTest sets mHit, after
 * which Update makes it fall by its own speeds. mInFlight stands for the picture's trip and
 * mRunning for the whole target, which can stop only after the picture is done. Init sets all of
 * this up before the first Update.
 */
#include "puzzles/gallery/poletarget.h"

#include <cmath>

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "puzzles/gallery/gallerypictures.h"

TPoleTarget::TPoleTarget(TLook const& look) : mLook(look), mRoot(TSprite::Create(0)) {}

TPoleTarget::~TPoleTarget() {
    mTarget.reset();
    mPole.reset();
    mRoot.reset();
}

// The root from the constructor is kept and the new sprites are added to it, so a second call
// would leave the earlier pair hanging there.
void TPoleTarget::Init(float startDelay, TVec2 from, TVec2 to, int motion, int kind, float duration) {
    mGoingUp = false;
    mInFlight = true;
    mRunning = true;
    mDuration = duration;
    mStartDelay = startDelay;
    mFlightTime = 0.0f;
    mDelayClock = 0.0f;
    mFrom = from;
    mPosition = from;
    mPathPosition = from;
    mTo = to;
    mMotion = motion;
    mKind = kind;

    char const* picture = kind >= 0 && kind < 3 ? mLook.pictures[kind] : mLook.pictures[0];
    boost::shared_ptr<TTexture> texture = TGalleryPictures::Get(picture);
    mTarget = TSprite::Create(mLook.layer, texture);
    // A path with equal x at both ends counts as leftward, as it does in MovesRight.
    if (mLook.mirrorsLeft && from.x - to.x >= 0.0f) mTarget->mDrawSpec.mFlags |= TDrawSpec::kFlipHorizontal;
    // The picture shows at the start point at once (not at the field's corner until it moves).
    PlaceSprite(mTarget, mPosition);

    // The pole's point 500 - h/4 below its top edge rides on the path: the target sits on it.
    mPole = TSprite::Create(0, TGalleryPictures::Get("puzzle_tir.shest"));
    unsigned const h = texture ? texture->GetHeight() : 0u;
    // A picture 100 pixels high puts this point at 475, a missing one at 500. The cast keeps the
    // subtraction signed.
    mPole->mDrawSpec.mCenter = TVec2(0.0f, static_cast<float>(500 - static_cast<int>(h / 4)));
    mPole->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    PlaceSprite(mPole, mPathPosition);

    mRoot->AddChild(mPole);
    mRoot->AddChild(mTarget);

    mHit = false;
    mFallSpeedX = kFallSpeedX;
    mFallSpeedY = mLook.fallSpeedY;
    mFallTime = 0.0f;
    CullOffField();
}

void TPoleTarget::CullOffField() {
    // Waiting at its start or frozen at its end (or risen out), a target lies wholly outside the
    // field: it is not drawn at all.
    mRoot->SetVisible(mDelayClock >= mStartDelay && mRunning);
}

void TPoleTarget::PlaceSprite(boost::shared_ptr<TSprite> const& sprite, TVec2 const& at) {
    // Only the position row is written, so a rotation already in the matrix stays.
    if (sprite) sprite->mDrawSpec.mMatrix[2] = TVec3(at.x, at.y, 1.0f);
}

void TPoleTarget::AdvancePath(float seconds) {
    if (mGoingUp) {
        // The climb changes y alone: x stays where the path was left.
        mPathPosition.y -= kClimbSpeed * seconds;
    } else if (mMotion == 1) {
        mPathPosition = moveSinus(mFrom, mTo, mDuration, mFlightTime);
    } else {
        mPathPosition = moveLinear(mFrom, mTo, mDuration, mFlightTime);
    }
}

void TPoleTarget::Update(float seconds) {
    mDelayClock += seconds;
    if (mDelayClock < mStartDelay || !mRunning) return;
    mFlightTime += seconds;
    AdvancePath(seconds);
    // A climb holds its x and may never meet the end test below, so its height stops it, though
    // not while the picture is in flight.
    if (mGoingUp && mPathPosition.y <= -200.0f && !mInFlight) mRunning = false;
    PlaceSprite(mPole, mPathPosition);
    // mInFlight is cleared further down, so an unhit target reaching its end stops one tick later.
    if (HasReachedEnd(mPathPosition) && !mInFlight) mRunning = false;

    if (mInFlight) {
        if (mHit) {
            float const sign = MovesRight() ? 1.0f : -1.0f;
            // The move uses the speed from before this tick's gravity: at 200 and a tick of 0.1
            // seconds the picture drops 20 pixels, then the speed becomes 230.
            mPosition.y += mFallSpeedY * seconds;
            mPosition.x += sign * mFallSpeedX * seconds;
            mFallSpeedY += kGravity * seconds;
            mFallTime += seconds;
            // Each tick adds to the turn already in the matrix; PlaceSprite below then sets the
            // position again.
            if (mTarget) mTarget->mDrawSpec.mMatrix.Rotate(sign * mLook.spin * seconds);
            if (mFallSpeedX > 0.0f)
                mFallSpeedX -= kGravity * seconds;
            else
                mFallSpeedX = 0.0f;
            // Well below the 480 high field, so the picture is out of sight before its flight
            // ends.
            if (mPosition.y > kFallLimit) mInFlight = false;
        } else {
            mPosition = mPathPosition;
            if (HasReachedEnd(mPosition)) mInFlight = false;
        }
    }
    PlaceSprite(mTarget, mPosition);
    CullOffField();
}

bool TPoleTarget::PictureHit(TPoint const& point) {
    return mTarget && mRoot && mTarget->HitTest(point, mRoot->mDrawSpec, 10, -1);
}

bool TPoleTarget::HitTest(TPoint const& point) {
    // A target already falling refuses the shot, leaving it to the next one in the gallery's list.
    if (mHit || !PictureHit(point)) return false;
    // From here Update stops copying the path point. A path from x 700 to 100 in 6 seconds gives a
    // sideways speed of 100.
    mHit = true;
    // The fall starts with the speed the target had along its path.
    mFallSpeedX = mDuration > 0.0f ? std::fabs(mFrom.x - mTo.x) / mDuration : 0.0f;
    return true;
}
