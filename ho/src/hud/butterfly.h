// One decorative butterfly: a small state machine that steers an animated sprite. It hops
// between random points of its boundary, then approaches a spot in one of its controller's
// regions of interest more slowly and sits there for a while, or flutters around the spot;
// then it starts over. Its animation follows its flying direction ("FlyRight", "FlyLeft",
// "FlyUp") and its sitting pose ("SitRight", "SitLeft", "SitUp").
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"

class TAnimatedSprite;
class TButterflyController;
class TClock;

class TButterfly {
public:
    static constexpr float kHopSpeed = 200.0f;
    static constexpr float kApproachSpeed = 100.0f;
    static constexpr float kSitPeriod = 2.5f;
    static constexpr float kFlutterRadius = 50.0f;

    explicit TButterfly(TButterflyController* controller);
    TButterfly(TButterfly const&) = delete;
    TButterfly& operator=(TButterfly const&) = delete;

    // Keeps the sprite and scales its matrix by the butterfly's scale.
    void SetSprite(boost::shared_ptr<TAnimatedSprite> sprite);
    // The clock of the sprite's animation.
    void SetClock(TClock* clock);
    // One step: the state machine, then the move by the wobble and drive velocities.
    void Update(float dt);
    // The sprite goes to the butterfly's position.
    void ApplyChanges();
    void Ai(float dt);

    // "FlyRight" for a mostly rightward heading, "FlyLeft" for a mostly leftward one, else
    // "FlyUp" (up or down).
    static str GetAnimation(float heading);
    // low when high - low < 1, else a number from low to high - 1.
    static int GetRandomRange(int low, int high);
    // The platform's next random number (0 without a platform).
    static unsigned int Rand();

    boost::shared_ptr<TAnimatedSprite> const& GetSprite() const { return mSprite; }

    float mHeading = 0.0f;
    TVec2 mPosition;
    TVec2 mWobble;
    TVec2 mDrive;
    TVec2 mDestination;
    str mAnimation;
    // "INIT" (also when empty), "TO_DESTINATION", "TO_DESTINATION_AND_SIT",
    // "TO_DESTINATION_AND_FLY", "SIT" or "FLY".
    str mState;
    float mScale = 1.0f;
    TRect mBoundary{0, 0, 1024, 768};
    int mHopsLeft = 0;
    int mFluttersLeft = 0;
    int mSitsLeft = 0;
    float mSitPeriod = kSitPeriod;
    float mSitTime = 0.0f;
    bool mSideways = true;
    bool mUpright = true;
    bool mFlyAround = false;
    TVec2 mFlyCentre;

private:
    // One flying step at the base speed; true when the butterfly is within radius of its
    // destination (the caller's arrival rule applies, nothing else is changed).
    bool FlyStep(float baseSpeed, float radius);
    void Play(str const& animation);
    // A random point of the boundary.
    TVec2 RandomPoint() const;

    boost::shared_ptr<TAnimatedSprite> mSprite;
    TButterflyController* mController;
};
