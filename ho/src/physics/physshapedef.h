// One shape of a body: a box (optionally off-centre and turned), a convex polygon of up to
// eight points in any winding, or a circle; with its friction, density, sensor flag and the
// collision group (shapes of one negative group never collide with each other).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/math/vec2.h"

class TPhysShapeDef {
public:
    enum EKind { kBox, kPolygon, kCircle };
    static constexpr int kMaxPoints = 8;

    static TPhysShapeDef Box(float halfWidth, float halfHeight) {
        return Box(halfWidth, halfHeight, TVec2(), 0.0f);
    }
    static TPhysShapeDef Box(float halfWidth, float halfHeight, TVec2 const& centre, float angle) {
        TPhysShapeDef def(kBox);
        def.mHalfSize = TVec2(halfWidth, halfHeight);
        def.mCentre = centre;
        def.mAngle = angle;
        return def;
    }
    // Points beyond kMaxPoints are dropped (the world refuses such a shape with a log line).
    static TPhysShapeDef Polygon(TVec2 const* points, int count) {
        TPhysShapeDef def(kPolygon);
        def.mPointCount = count;
        for (int i = 0; i < count && i < kMaxPoints; ++i) def.mPoints[i] = points[i];
        return def;
    }
    static TPhysShapeDef Polygon(std::initializer_list<TVec2> points) {
        return Polygon(points.begin(), static_cast<int>(points.size()));
    }
    static TPhysShapeDef Circle(float radius, TVec2 const& centre) {
        TPhysShapeDef def(kCircle);
        def.mRadius = radius;
        def.mCentre = centre;
        return def;
    }

    TPhysShapeDef& Friction(float friction) {
        mFriction = friction;
        return *this;
    }
    TPhysShapeDef& Density(float density) {
        mDensity = density;
        return *this;
    }
    TPhysShapeDef& Sensor(bool sensor = true) {
        mSensor = sensor;
        return *this;
    }
    TPhysShapeDef& Group(int16_t group) {
        mGroup = group;
        return *this;
    }

    EKind mKind;
    TVec2 mHalfSize;
    TVec2 mCentre;
    float mAngle = 0.0f;
    float mRadius = 0.0f;
    TVec2 mPoints[kMaxPoints];
    int mPointCount = 0;
    float mFriction = 0.2f;
    float mDensity = 0.0f;
    bool mSensor = false;
    int16_t mGroup = 0;

private:
    explicit TPhysShapeDef(EKind kind) : mKind(kind) {}
};
