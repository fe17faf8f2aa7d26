// The two turning knobs under a telescope's view: the left knob sets the view's y, the right
// knob its x, both in degrees. A press on a knob's own opaque pixels grabs it; dragging turns it
// around its centre, keeping the offset it had when grabbed, and stops it at its limits (90 to
// 270 degrees), so turning back moves it at once. While they turn, the knobs click
// ("telescopeV") each time either has moved more than 0.1 radian since the last click.
//
// Not a window: the owning puzzle forwards its mouse points (in its play field's coordinates),
// calls OnSoundControl every tick and hangs GetRoot() into its sprite tree. Angles are in
// radians, from +x towards +y (y down); 3.14 and 6.28 stand for pi and two pi throughout, so a
// knob at rest (3.14) reads exactly 180 degrees.
#pragma once

#include <boost/shared_ptr.hpp>
#include <functional>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"

class TDrawSpec;
class TSprite;

class TCoordProvider {
public:
    static constexpr float kPi = 3.14f;
    static constexpr float kTwoPi = 6.28f;
    static constexpr float kLowest = 1.57f;
    static constexpr float kHighest = 4.71f;
    static constexpr float kSoundStep = 0.1f;

    // The argument plays no part in the placing (the knobs' places are fixed).
    explicit TCoordProvider(TVec2 unused = TVec2(100.0f, 0.0f));
    ~TCoordProvider();
    TCoordProvider(TCoordProvider const&) = delete;
    TCoordProvider& operator=(TCoordProvider const&) = delete;

    // (right knob, left knob) in degrees.
    TVec2 GetCoord();
    // Turns both knobs to the coordinate (degrees); no limit is applied.
    void SetCoord(TVec2 coordinate);

    // True when the press grabbed a knob (the left one is tried first).
    bool OnMouseDown(TPoint const& point);
    // Turns the grabbed knob; always false.
    bool OnMouseMove(TPoint const& point);
    // Lets go of any knob; always false.
    bool OnMouseUp(TPoint const& point);
    // The knob's angle minus the pointer's angle around the centre.
    static float RecalculateDelta(TPoint point, TPoint centre, float angle);
    // The pointer's angle around the centre, in [0, 6.28]; the fallback when the pointer is
    // exactly on the centre and gives no direction.
    static float PointerAngle(TVec2 const& point, TVec2 const& centre, float fallback);
    // A fresh draw spec at the same place, turned by the angle plus 3.14.
    static void SetAngle(TDrawSpec& spec, float angle);
    // Plays the click when either knob moved more than 0.1 radian since the last; always true.
    bool OnSoundControl(float seconds);
    void StopTheRock() {}

    boost::shared_ptr<TSprite> const& GetRoot() const { return mRoot; }
    boost::shared_ptr<TSprite> const& GetLeftKnob() const { return mLeftKnob; }
    boost::shared_ptr<TSprite> const& GetRightKnob() const { return mRightKnob; }
    TVec2 GetLeftCentre() const { return mLeftCentre; }
    TVec2 GetRightCentre() const { return mRightCentre; }
    float GetLeftAngle() const { return mLeftAngle; }
    float GetRightAngle() const { return mRightAngle; }
    bool IsDraggingLeft() const { return mDragLeft; }
    bool IsDraggingRight() const { return mDragRight; }

    // Where the click goes; the game's sound system unless a test replaces it.
    using TSoundPlayer = std::function<void(str const&)>;
    void SetSoundPlayer(TSoundPlayer player) { mPlaySound = std::move(player); }

private:
    void Turn(TPoint const& point, float& angle, TVec2 const& centre, boost::shared_ptr<TSprite> const& knob);

    TVec2 mCoord;
    boost::shared_ptr<TSprite> mLeftKnob;
    boost::shared_ptr<TSprite> mRightKnob;
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mLeftCover;
    boost::shared_ptr<TSprite> mRightCover;
    bool mDragLeft = false;
    bool mDragRight = false;
    float mLeftAngle = kPi;
    float mRightAngle = kPi;
    float mLeftSoundAngle = kPi;
    float mRightSoundAngle = kPi;
    float mGrabOffset = 0.0f;
    TVec2 mLeftCentre;
    TVec2 mRightCentre;
    TSoundPlayer mPlaySound;
};
