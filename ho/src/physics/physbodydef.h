// What a rigid body of the physics world starts as: its kind, place, turn and damping.
#pragma once

#include "core/math/vec2.h"

struct TPhysBodyDef {
    enum EType { kStatic, kDynamic };

    static TPhysBodyDef Static(TVec2 const& position) {
        TPhysBodyDef def;
        def.mPosition = position;
        return def;
    }
    static TPhysBodyDef Dynamic(TVec2 const& position, float angle = 0.0f) {
        TPhysBodyDef def;
        def.mType = kDynamic;
        def.mPosition = position;
        def.mAngle = angle;
        return def;
    }

    EType mType = kStatic;
    TVec2 mPosition;
    float mAngle = 0.0f;  // radians, counter-clockwise
    float mLinearDamping = 0.0f;
    bool mFixedRotation = false;
};
