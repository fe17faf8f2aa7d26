// A shooting-gallery target riding on a pole along a straight or wavy path: after its start
// delay it runs from one end to the other; a hit target tumbles down in an arc while its empty
// pole rides on; told to go up, its path turns into a straight climb at 200 pixels per second.
// Ducks and planes are this with their own pictures, layer and fall; the cloud changes the
// motion and the hit (it never falls).
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "puzzles/gallery/fo.h"

class TTexture;

class TPoleTarget : public TFo {
public:
    // What tells the kinds apart.
    struct TLook {
        char const* pictures[3];  // by kind 0, 1, 2 (any other kind takes the first)
        int layer;                // of the target picture
        bool mirrorsLeft;         // drawn mirrored while moving left
        float fallSpeedY;         // pixels per second at the hit
        float spin;               // radians per second while falling
    };

    static constexpr float kGravity = 300.0f;
    static constexpr float kFallLimit = 700.0f;
    static constexpr float kClimbSpeed = 200.0f;
    static constexpr float kFallSpeedX = 200.0f;

    explicit TPoleTarget(TLook const& look);
    ~TPoleTarget() override;

    using TFo::Init;
    // Called once, right after construction; motion 1 is the wave, anything else straight.
    virtual void Init(float startDelay, TVec2 from, TVec2 to, int motion, int kind, float duration);

    void Update(float seconds) override;
    // Once: the picture (its rectangle, then its alpha against 10) decides; then the target falls.
    bool HitTest(TPoint const& point) override;
    bool IsAlive() override { return !mHit; }
    boost::shared_ptr<TSprite> GetSprite() override { return mRoot; }
    void SetPos(TVec2 position) override { mPosition = position; }
    TVec2 GetPos() override { return mPosition; }
    int GetScore() override { return mScore; }
    void SetScore(int score) override { mScore = score; }
    void GoUp() override { mGoingUp = true; }

    // What tests and the benchmark look at.
    bool IsInFlight() const { return mInFlight; }
    bool IsRunning() const { return mRunning; }
    bool IsHit() const { return mHit; }
    bool IsGoingUp() const { return mGoingUp; }
    TVec2 GetPathPosition() const { return mPathPosition; }
    TVec2 GetFrom() const { return mFrom; }
    TVec2 GetTo() const { return mTo; }
    float GetStartDelay() const { return mStartDelay; }
    float GetDuration() const { return mDuration; }
    int GetMotion() const { return mMotion; }
    int GetKind() const { return mKind; }
    float GetFallSpeedX() const { return mFallSpeedX; }
    float GetFallSpeedY() const { return mFallSpeedY; }
    boost::shared_ptr<TSprite> const& GetTargetSprite() const { return mTarget; }
    boost::shared_ptr<TSprite> const& GetPoleSprite() const { return mPole; }

protected:
    bool MovesRight() const { return mFrom.x - mTo.x < 0.0f; }
    bool HasReachedEnd(TVec2 const& point) const {
        return MovesRight() ? point.x >= mTo.x : point.x <= mTo.x;
    }
    // The path point for this tick: the climb while going up, else the path itself.
    void AdvancePath(float seconds);
    void PlaceSprite(boost::shared_ptr<TSprite> const& sprite, TVec2 const& at);
    void CullOffField();
    bool PictureHit(TPoint const& point);

    TLook mLook;
    int mScore = 0;
    bool mInFlight = false;
    bool mRunning = false;
    TVec2 mPosition;
    TVec2 mPathPosition;
    TVec2 mFrom;
    TVec2 mTo;
    float mDuration = 0.0f;
    float mFlightTime = 0.0f;
    float mStartDelay = 0.0f;
    float mDelayClock = 0.0f;
    int mMotion = 0;
    int mKind = 0;
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mTarget;
    boost::shared_ptr<TSprite> mPole;
    bool mHit = false;
    bool mGoingUp = false;
    float mFallSpeedX = kFallSpeedX;
    float mFallSpeedY = 0.0f;
    float mFallTime = 0.0f;
};
