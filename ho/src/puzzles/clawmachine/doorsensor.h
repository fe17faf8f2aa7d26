// The chute of the claw machine: a sensor at the delivery door, whose animation and sound
// play when something passes it, and a prize sensor below, where the watched prize (the
// panda) wins the puzzle, once.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"
#include "physics/physbody.h"

class b2Body;
class b2Fixture;
class TAnimatedSprite;
class TClock;
class TDoorSensorOwner;
class TPhysWorld;

class TDoorSensor : public TPhysBody {
public:
    void Create() override;
    void Destroy() override {}
    void UpdateSprite() override {}
    void Update(float seconds) override;

    // Stores the five values and clears the delivered flag.
    void Init(TVec2 const& position, TVec2 const& spritePosition, TClock* clock, TPhysWorld* world,
              b2Body* prize);
    void SetOwner(TDoorSensorOwner* owner) { mOwner = owner; }

    bool IsDelivered() const { return mDelivered; }
    b2Fixture* GetDoorSensor() const { return mDoorSensor; }
    b2Fixture* GetPrizeSensor() const { return mPrizeSensor; }
    boost::shared_ptr<TAnimatedSprite> const& GetDoorSprite() const { return mDoor; }

private:
    TDoorSensorOwner* mOwner = nullptr;
    TVec2 mPosition;
    TVec2 mSpritePosition;
    boost::shared_ptr<TAnimatedSprite> mDoor;
    TClock* mClock = nullptr;
    TPhysWorld* mPhysWorld = nullptr;
    b2Fixture* mDoorSensor = nullptr;
    b2Fixture* mPrizeSensor = nullptr;
    b2Body* mPrize = nullptr;
    bool mDelivered = false;
};
