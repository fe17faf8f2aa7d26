// What the game bodies do with the parts of the physics world they hold (bodies, shapes,
// joints, as opaque pointers), with the behaviour the claw machine was tuned on: sleeping is
// asked for and ended explicitly, setting a motor's speed wakes nobody, and a dynamic body's
// mass comes from its shapes when asked.
#pragma once

#include "core/math/vec2.h"

class b2Body;
class b2Fixture;
class b2PrismaticJoint;
class b2RevoluteJoint;

class TPhysParts {
public:
    static TVec2 GetPosition(b2Body const* body);
    static float GetAngle(b2Body const* body);  // radians, counter-clockwise
    static TVec2 GetLinearVelocity(b2Body const* body);
    static void SetMassFromShapes(b2Body* body);
    static void PutToSleep(b2Body* body);
    static void WakeUp(b2Body* body);
    static bool IsSleeping(b2Body const* body);
    // Left the world's bounds and stopped taking part.
    static bool IsFrozen(b2Body const* body);

    static b2Body* GetBody(b2Fixture const* shape);
    static bool IsSensor(b2Fixture const* shape);

    static void SetMotorSpeed(b2PrismaticJoint* joint, float speed);
    static void SetMotorSpeed(b2RevoluteJoint* joint, float speed);
    static float GetMotorSpeed(b2PrismaticJoint const* joint);
    static float GetMotorSpeed(b2RevoluteJoint const* joint);
    static float GetJointTranslation(b2PrismaticJoint const* joint);
    static float GetLowerLimit(b2PrismaticJoint const* joint);
    static float GetJointAngle(b2RevoluteJoint const* joint);
    static b2Body* GetBodyA(b2RevoluteJoint* joint);
    static b2Body* GetBodyB(b2RevoluteJoint* joint);
};
