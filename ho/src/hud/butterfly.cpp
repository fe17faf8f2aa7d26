/*
 * Steers one butterfly through a state machine whose state is held as a string. Update first lets
 * Ai set two velocities, then moves the position by their sum and copies it to the sprite. In the
 * flying states FlyStep sets a random wobble and a pull towards mDestination, and its true result
 * on arrival makes Ai choose the next goal or state. Landing spots come from the controller's
 * GetPOI.
 */
#include "hud/butterfly.h"

#include <cmath>

#include "core/anim/animatedsprite.h"
#include "core/platform/platform.h"
#include "hud/butterflycontroller.h"

namespace {
float const kButterflyPi = 3.14159265358979f;
}

TButterfly::TButterfly(TButterflyController* controller) : mController(controller) {}

void TButterfly::SetSprite(boost::shared_ptr<TAnimatedSprite> sprite) {
    mSprite = std::move(sprite);
    // mScale has to be set before this call, because the matrix is scaled here and not again
    // later. FlyStep multiplies its speed by the same value, so smaller butterflies also fly
    // slower.
    if (mSprite) mSprite->mDrawSpec.mMatrix.Scale(mScale);
}

void TButterfly::SetClock(TClock* clock) {
    if (mSprite) mSprite->SetClock(clock);
}

void TButterfly::Update(float dt) {
    Ai(dt);
    mPosition = mPosition + (mWobble + mDrive) * dt;
    ApplyChanges();
}

void TButterfly::ApplyChanges() {
    if (!mSprite) return;
    mSprite->mDrawSpec.mMatrix[2].x = mPosition.x;
    mSprite->mDrawSpec.mMatrix[2].y = mPosition.y;
}

str TButterfly::GetAnimation(float heading) {
    // The quarter turn puts fully left at 0, straight up or down at pi/2 and fully right at pi. A
    // heading of 1.249 gives about 2.82, above 3 pi/4 (2.356), hence "FlyRight".
    float const a = heading + kButterflyPi / 2.0f;
    if (a > 3.0f * kButterflyPi / 4.0f && a < 5.0f * kButterflyPi / 4.0f) return "FlyRight";
    if (a > -kButterflyPi / 4.0f && a < kButterflyPi / 4.0f) return "FlyLeft";
    return "FlyUp";
}

int TButterfly::GetRandomRange(int low, int high) {
    if (high - low < 1) return low;
    return low + static_cast<int>(Rand() % static_cast<unsigned int>(high - low));
}

unsigned int TButterfly::Rand() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->Rand() : 0u;
}

TVec2 TButterfly::RandomPoint() const {
    int const x = GetRandomRange(mBoundary.left, mBoundary.right);
    int const y = GetRandomRange(mBoundary.top, mBoundary.bottom);
    return TVec2(static_cast<float>(x), static_cast<float>(y));
}

void TButterfly::Play(str const& animation) {
    // FlyStep asks for an animation on every step short of the goal; this test keeps the running
    // one from being restarted each time.
    if (animation == mAnimation) return;
    mAnimation = animation;
    if (mSprite) mSprite->Play(animation);
}

bool TButterfly::FlyStep(float baseSpeed, float radius) {
    float const speed = baseSpeed * mScale;
    float const angle = static_cast<float>(Rand() % 1000) / 1000.0f * 2.0f * kButterflyPi;
    mWobble = TVec2(std::cos(angle) * speed, std::sin(angle) * speed);
    TVec2 const d = mDestination - mPosition;
    float const length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < radius) return true;
    // The pull is half the wobble: at scale 1 and base speed 200 it is 100 units a second towards
    // the goal against 200 in a random direction. The radius test above has already ruled out a
    // zero length.
    mDrive = TVec2(d.x / length * speed / 2.0f, d.y / length * speed / 2.0f);
    // The quotient loses the sign of d.y, so the negation below keeps rightward headings positive:
    // (30, 10) and (30, -10) both give 1.249. A d.y of zero gives an infinite quotient, which atan
    // turns into plus or minus pi/2.
    mHeading = std::atan(d.x / d.y);
    if (d.y < 0.0f) mHeading = -mHeading;
    Play(GetAnimation(mHeading));
    return false;
}

void TButterfly::Ai(float dt) {
    if (mState.empty() || mState == "INIT") {
        mWobble = TVec2(0.0f, 0.0f);
        mDrive = TVec2(0.0f, 0.0f);
        mHeading = 0.0f;
        // The upper end is left out: 1 to 9 hops and sits, 20 to 29 flutters. mDestination is not
        // reset here, so the first hop uses the goal set before.
        mHopsLeft = GetRandomRange(1, 10);
        mSitsLeft = GetRandomRange(1, 10);
        mFluttersLeft = GetRandomRange(20, 30);
        mSitPeriod = kSitPeriod;
        mSitTime = 0.0f;
        mState = "TO_DESTINATION";
    } else if (mState == "TO_DESTINATION") {
        if (!FlyStep(kHopSpeed, 20.0f)) return;
        --mHopsLeft;
        mDrive = TVec2(0.0f, 0.0f);
        if (mHopsLeft > 0) {
            mDestination = RandomPoint();
            return;
        }
        mState = "TO_DESTINATION_AND_SIT";
        TVec2 spot;
        bool hor = true, ver = true, fly = false;
        if (mController && mController->GetPOI(spot, hor, ver, fly)) {
            mDestination = spot;
            mSideways = hor;
            mUpright = ver;
            mFlyAround = fly;
            if (fly) {
                mState = "TO_DESTINATION_AND_FLY";
                mFlyCentre = spot;
            }
        } else {
            // Nowhere to settle: hop on.
            mState = "TO_DESTINATION";
            // mHopsLeft is now zero or less, so the next arrival asks the controller for a spot
            // again.
            mDestination = RandomPoint();
        }
    } else if (mState == "TO_DESTINATION_AND_SIT") {
        if (!FlyStep(kApproachSpeed, 1.0f)) return;
        mState = "SIT";
        mWobble = TVec2(0.0f, 0.0f);
    } else if (mState == "TO_DESTINATION_AND_FLY") {
        if (!FlyStep(kApproachSpeed, 1.0f)) return;
        mState = "FLY";
        mWobble = TVec2(0.0f, 0.0f);
    } else if (mState == "FLY") {
        if (!FlyStep(kHopSpeed, 1.0f)) return;
        mDrive = TVec2(0.0f, 0.0f);
        if (--mFluttersLeft <= 0) {
            mState = "INIT";
            return;
        }
        float const b = static_cast<float>(Rand() % 1000) / 1000.0f * 2.0f * kButterflyPi;
        float const r = static_cast<float>(Rand() % 1000) / 1000.0f * kFlutterRadius;
        mDestination = mFlyCentre + TVec2(r * std::cos(b), r * std::sin(b));
    } else if (mState == "SIT") {
        str pose;
        // On the first sitting step mDrive still holds the approach velocity, so its sign can
        // choose a side. Where sideways sitting is not allowed, "FlyRight" becomes "FlyUp" first
        // and the next step picks the sitting pose from that. A sitting pose matches no branch and
        // stays.
        if (mAnimation == "FlyUp") {
            pose = mUpright ? "SitUp" : (mDrive.x > 0.0f ? "SitRight" : "SitLeft");
        } else if (mAnimation == "FlyRight") {
            pose = mSideways ? "SitRight" : "FlyUp";
        } else if (mAnimation == "FlyLeft") {
            pose = mSideways ? "SitLeft" : "FlyUp";
        }
        if (!pose.empty()) {
            mDrive = TVec2(0.0f, 0.0f);
            Play(pose);
        }
        mSitTime += dt;
        // The count must drop below zero, so mSitsLeft = 1 lasts two periods, 5 seconds at 2.5
        // each. Time beyond a period is dropped, and the state test ends the loop once "INIT" is
        // set.
        while (mSitTime >= mSitPeriod && mState == "SIT") {
            mSitTime = 0.0f;
            if (--mSitsLeft < 0) {
                mState = "INIT";
                mDestination = RandomPoint();
            }
        }
    }
}
