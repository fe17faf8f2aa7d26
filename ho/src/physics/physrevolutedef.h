// A hinge between two bodies at one world point, with angle limits and a motor.
#pragma once

#include "core/math/vec2.h"

struct TPhysRevoluteDef {
    TVec2 mAnchor;  // world point
    bool mEnableLimit = false;
    float mLowerAngle = 0.0f;  // radians
    float mUpperAngle = 0.0f;
    bool mEnableMotor = false;
    float mMaxMotorTorque = 0.0f;
    float mMotorSpeed = 0.0f;
    bool mCollideConnected = false;
};
