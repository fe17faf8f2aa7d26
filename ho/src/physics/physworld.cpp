/*
 * Turns the plain body, shape and joint definitions into Box2D ones and steps the resulting world.
 * The listener is given this object at construction, and RecordContact fills the buffer that
 * Update empties before each step, so contacts must be read between two updates. Update also
 * remembers the step length, which GetReactionTorque needs later. After the step, bodies that
 * crossed the bounds are disabled but stay in the world.
 */
#include "physics/physworld.h"

#include <box2d/box2d.h>

#include "core/base/debug.h"
#include "core/sprite/sprite.h"
#include "physics/contactlistener.h"
#include "physics/physbody.h"

TPhysWorld::TPhysWorld()
    : mRootSprite(TSprite::Create(0)), mListener(std::make_unique<TContactListener>(this)) {
    mWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    mWorld->SetAllowSleeping(true);
    mWorld->SetContactListener(mListener.get());
    mContactCount = 0;
}

TPhysWorld::~TPhysWorld() {
    // The world holds a bare pointer to the listener, so it must go first. Left to the members'
    // own order, the listener would be destroyed before it.
    mWorld.reset();
    mListener.reset();
    mRootSprite.reset();
}

void TPhysWorld::AddBody(TPhysBody* body) {
    // Create builds its parts through the body's world, as TClawPrize::Create does, so the world
    // must be set before it runs.
    body->SetWorld(this);
    body->Create();
    mRootSprite->AddChild(body->GetSprite());
}

void TPhysWorld::Update(float dt, int iterations) {
    mContactCount = 0;
    mLastDt = dt;
    // The one count serves as both the velocity and the position iterations of the solver.
    mWorld->Step(dt, iterations, iterations);
    // Box2D locks the world while it steps and refuses to disable bodies then, so this has to wait
    // until Step has returned.
    FreezeBodiesOutOfBounds();
}

void TPhysWorld::RecordContact(ContactPoint const& point) {
    // Once the buffer is full the earliest points of the step stay and later ones are lost, which
    // also keeps the index inside the array.
    if (mContactCount >= kMaxContacts) return;
    mContacts[mContactCount++] = point;
}

void TPhysWorld::FreezeBodiesOutOfBounds() {
    for (b2Body* body = mWorld->GetBodyList(); body; body = body->GetNext()) {
        // Static, disabled and sleeping bodies are passed over: none of them is being moved by the
        // solver, so their place against the bounds has not changed.
        if (body->GetType() != b2_dynamicBody || !body->IsEnabled() || !body->IsAwake()) continue;
        bool inside = true;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture && inside; fixture = fixture->GetNext()) {
            b2Shape const* shape = fixture->GetShape();
            for (int child = 0; child < shape->GetChildCount(); ++child) {
                b2AABB box;
                shape->ComputeAABB(&box, body->GetTransform(), child);
                // One child box over one edge is enough: a lower x of -100.5 freezes the body even
                // if the rest of it is inside. The break leaves only the child loop; the cleared
                // flag then ends the fixture loop. A body without fixtures counts as inside.
                if (box.lowerBound.x < -kBound || box.lowerBound.y < -kBound || box.upperBound.x > kBound ||
                    box.upperBound.y > kBound) {
                    inside = false;
                    break;
                }
            }
        }
        if (inside) continue;
        // Velocities are cleared first, since Box2D would otherwise keep them for a body that is
        // enabled again. Disabling does not take the body off the world's list, so the walk can go
        // on to the next one.
        body->SetLinearVelocity(b2Vec2_zero);
        body->SetAngularVelocity(0.0f);
        body->SetEnabled(false);
    }
}

// Whether the points, welded as Box2D welds them, span a convex hull of three corners or more.
bool TPhysWorld::HasPolygonArea(b2Vec2 const* points, int count) {
    // The array has room for kMaxPoints, so the count must be checked before the call, as
    // CreateShape does.
    b2Vec2 kept[TPhysShapeDef::kMaxPoints];
    int keptCount = 0;
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < keptCount && unique; ++j) {
            // Squared distances are compared, which spares a square root. With Box2D's default
            // slop of 0.005, a point nearer than 0.0025 to a kept one is treated as the same
            // corner.
            if (b2DistanceSquared(points[i], kept[j]) < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop))
                unique = false;
        }
        if (unique) kept[keptCount++] = points[i];
    }
    if (keptCount < 3) return false;
    // Twice the largest triangle area among the points: zero when they all lie on one line.
    float largest = 0.0f;
    // Tries each triple once, at most 56 for eight points. The corners (0,0), (4,0), (0,3) give a
    // cross product of 12, twice their area of 6, while (0,0), (1,1), (2,2) give 0.
    for (int i = 0; i < keptCount; ++i) {
        for (int j = i + 1; j < keptCount; ++j) {
            for (int k = j + 1; k < keptCount; ++k) {
                float const area = b2Abs(b2Cross(kept[j] - kept[i], kept[k] - kept[i]));
                if (area > largest) largest = area;
            }
        }
    }
    // A small margin above zero is asked for, because rounding can leave a tiny area on points
    // that are really in line.
    return largest > 10.0f * b2_epsilon;
}

b2Body* TPhysWorld::CreateBody(TPhysBodyDef const& def) {
    b2BodyDef bodyDef;
    // Any type other than kDynamic becomes a static body.
    bodyDef.type = def.mType == TPhysBodyDef::kDynamic ? b2_dynamicBody : b2_staticBody;
    bodyDef.position.Set(def.mPosition.x, def.mPosition.y);
    bodyDef.angle = def.mAngle;
    bodyDef.linearDamping = def.mLinearDamping;
    bodyDef.fixedRotation = def.mFixedRotation;
    return mWorld->CreateBody(&bodyDef);
}

b2Fixture* TPhysWorld::CreateShape(b2Body* body, TPhysShapeDef const& def) {
    // Both shapes are declared outside the switch because the fixture definition only points at
    // one of them. They must live until CreateFixture, which makes its own copy.
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef fixtureDef;
    switch (def.mKind) {
        case TPhysShapeDef::kBox:
            polygon.SetAsBox(def.mHalfSize.x, def.mHalfSize.y, b2Vec2(def.mCentre.x, def.mCentre.y),
                             def.mAngle);
            fixtureDef.shape = &polygon;
            break;
        case TPhysShapeDef::kPolygon: {
            // The definition keeps the count it was given even when it stored only eight points,
            // so a ninth shows up here. The test must precede the copy below, which would
            // otherwise run past both arrays.
            if (def.mPointCount < 3 || def.mPointCount > TPhysShapeDef::kMaxPoints) {
                WriteDbg("Physics: a polygon of %d points is refused (3 to %d)", def.mPointCount,
                         TPhysShapeDef::kMaxPoints);
                return nullptr;
            }
            b2Vec2 points[TPhysShapeDef::kMaxPoints];
            for (int i = 0; i < def.mPointCount; ++i) points[i].Set(def.mPoints[i].x, def.mPoints[i].y);
            // Box2D turns any winding into its convex hull, but stops on points without area.
            if (!HasPolygonArea(points, def.mPointCount)) {
                WriteDbg("Physics: a polygon of %d points has no area and is refused", def.mPointCount);
                return nullptr;
            }
            polygon.Set(points, def.mPointCount);
            fixtureDef.shape = &polygon;
            break;
        }
        case TPhysShapeDef::kCircle:
            circle.m_radius = def.mRadius;
            circle.m_p.Set(def.mCentre.x, def.mCentre.y);
            fixtureDef.shape = &circle;
            break;
    }
    fixtureDef.friction = def.mFriction;
    fixtureDef.density = def.mDensity;
    fixtureDef.isSensor = def.mSensor;
    // In Box2D two shapes of the same positive group always collide and of the same negative group
    // never do; group 0 leaves it to the category and mask bits.
    fixtureDef.filter.groupIndex = def.mGroup;
    b2Fixture* fixture = body->CreateFixture(&fixtureDef);
    // Box2D adds a dense shape's mass at once; owners still ask for the mass from all shapes
    // (TPhysParts::SetMassFromShapes) once a body is complete.
    return fixture;
}

b2PrismaticJoint* TPhysWorld::CreatePrismatic(b2Body* a, b2Body* b, TPhysPrismaticDef const& def) {
    b2PrismaticJointDef jointDef;
    // Initialize converts the world anchor and axis into the bodies' local frames as they stand
    // now, so both bodies must already be in their starting pose. The translation limits count
    // from that pose as zero.
    jointDef.Initialize(a, b, b2Vec2(def.mAnchor.x, def.mAnchor.y), b2Vec2(def.mAxis.x, def.mAxis.y));
    jointDef.enableLimit = def.mEnableLimit;
    jointDef.lowerTranslation = def.mLowerTranslation;
    jointDef.upperTranslation = def.mUpperTranslation;
    jointDef.enableMotor = def.mEnableMotor;
    jointDef.maxMotorForce = def.mMaxMotorForce;
    jointDef.motorSpeed = def.mMotorSpeed;
    jointDef.collideConnected = def.mCollideConnected;
    return static_cast<b2PrismaticJoint*>(mWorld->CreateJoint(&jointDef));
}

b2RevoluteJoint* TPhysWorld::CreateRevolute(b2Body* a, b2Body* b, TPhysRevoluteDef const& def) {
    b2RevoluteJointDef jointDef;
    // The bodies' present relative angle becomes the joint's zero, and the angle limits are
    // measured from it.
    jointDef.Initialize(a, b, b2Vec2(def.mAnchor.x, def.mAnchor.y));
    jointDef.enableLimit = def.mEnableLimit;
    jointDef.lowerAngle = def.mLowerAngle;
    jointDef.upperAngle = def.mUpperAngle;
    jointDef.enableMotor = def.mEnableMotor;
    jointDef.maxMotorTorque = def.mMaxMotorTorque;
    jointDef.motorSpeed = def.mMotorSpeed;
    jointDef.collideConnected = def.mCollideConnected;
    return static_cast<b2RevoluteJoint*>(mWorld->CreateJoint(&jointDef));
}

float TPhysWorld::GetReactionTorque(b2PrismaticJoint const* joint) const {
    // Box2D keeps the joint's impulse and multiplies it by the inverse step: a step of 0.02 s
    // gives a factor of 50. Before the first update the step is 0, and the early return avoids
    // dividing by it.
    if (mLastDt <= 0.0f) return 0.0f;
    return joint->GetReactionTorque(1.0f / mLastDt);
}
