// A joint that lets body B slide against body A along one axis, with limits and a motor.
#pragma once

#include "core/math/vec2.h"

struct TPhysPrismaticDef {
    TVec2 mAnchor;  // world point
    TVec2 mAxis = TVec2(1.0f, 0.0f);
    bool mEnableLimit = false;
    float mLowerTranslation = 0.0f;
    float mUpperTranslation = 0.0f;
    bool mEnableMotor = false;
    float mMaxMotorForce = 0.0f;
    float mMotorSpeed = 0.0f;
    bool mCollideConnected = false;
};
