// The claw machine itself: a carriage on a rail, a head that a lift lowers and raises, two
// claws hinged to the head, the grab sensor under the head, their sprites and the engine
// sound. It obeys the control panel's commands and, once the grab is pressed, runs its own
// cycle to the end: lower until it meets something, grab, lift, carry to the chute, drop,
// return; no command is obeyed meanwhile.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "physics/physbody.h"

class b2Body;
class b2Fixture;
class b2PrismaticJoint;
class b2RevoluteJoint;
class TSprite;

class TGrabberMachine : public TPhysBody {
public:
    enum TControls {
        kControlNothing = 0,
        kControlLeft = 1,
        kControlRight = 2,
        kControlRaise = 3,
        kControlLower = 4,
        kControlStop = 5,
        kControlClose = 6,
        kControlOpen = 7,
        kControlGrab = 8,
    };
    // The machine's parts never collide with each other (nor with the bin's two guides).
    static constexpr int kGroup = -666;
    // Beyond this torque on the lift, the lowering head has met something.
    static constexpr float kGrabTorque = 1000.0f;

    TGrabberMachine();

    void Create() override;
    // Stops the engine sound.
    void Destroy() override;
    void UpdateSprite() override;
    // The automatic grab cycle, after every step of the world.
    void Update(float seconds) override;

    void Controls(TControls control);
    // "engine_on" resumes the engine sound, "engine_off" pauses it; anything else nothing.
    void MakeNoise(str noise);
    // Shows the catcher and hides the zoom catcher (once the puzzle's opening zoom ends).
    void SetGrabberVisible();

    bool IsBusy() const { return mBusy; }
    bool IsLowering() const { return mLowering; }
    bool IsLifting() const { return mLifting; }
    bool IsCarrying() const { return mCarrying; }
    bool IsReturning() const { return mReturning; }
    b2Body* GetHead() const { return mHead; }
    b2Body* GetCarriage() const { return mCarriage; }
    b2Body* GetRightClaw() const { return mRightClaw; }
    b2Body* GetLeftClaw() const { return mLeftClaw; }
    b2PrismaticJoint* GetLiftJoint() const { return mLiftJoint; }
    b2PrismaticJoint* GetRailJoint() const { return mRailJoint; }
    b2Fixture* GetGrabSensor() const { return mGrabSensor; }
    str const& GetEngineSound() const { return mEngineSound; }

    // Set by the puzzle before the machine is added to the world.
    float mDropX = 16.15f;
    float mLiftHeight = -3.0f;
    float mHomeX = 30.0f;
    TVec2 mBasePoint = TVec2(30.0f, -13.0f);
    TPhysWorld* mPhysWorld = nullptr;

private:
    bool GrabSensorTouched() const;
    bool LiftAtLowerLimit() const;
    void Grab();

    b2Body* mHead = nullptr;
    b2Body* mCarriage = nullptr;
    b2Body* mRightClaw = nullptr;
    b2Body* mLeftClaw = nullptr;
    b2PrismaticJoint* mLiftJoint = nullptr;
    b2PrismaticJoint* mRailJoint = nullptr;
    b2RevoluteJoint* mLeftHinge = nullptr;
    b2RevoluteJoint* mRightHinge = nullptr;
    b2Fixture* mGrabSensor = nullptr;
    bool mLowering = false;
    bool mLifting = false;
    bool mCarrying = false;
    bool mReturning = false;
    bool mBusy = false;
    boost::shared_ptr<TSprite> mCatcher;
    boost::shared_ptr<TSprite> mZoomCatcher;
    boost::shared_ptr<TSprite> mRightFinger;
    boost::shared_ptr<TSprite> mLeftFinger;
    str mEngineSound;
};
