/*
 * Turns Box2D's contact callbacks into ContactPoint records for the world. Pairs with a sensor are
 * handled in BeginContact and solid pairs in PreSolve, which Box2D does not call for sensors, so
 * the two never record the same contact.
 */
#include "physics/contactlistener.h"

#include <algorithm>

#include "physics/contactpoint.h"
#include "physics/physworld.h"

// Sensors collect no manifold: their overlap begins here, once.
void TContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* const a = contact->GetFixtureA();
    b2Fixture* const b = contact->GetFixtureB();
    if (!a->IsSensor() && !b->IsSensor()) return;
    b2AABB boxA;
    b2AABB boxB;
    a->GetShape()->ComputeAABB(&boxA, a->GetBody()->GetTransform(), contact->GetChildIndexA());
    b->GetShape()->ComputeAABB(&boxB, b->GetBody()->GetTransform(), contact->GetChildIndexB());
    // The overlap is taken from the bounding boxes, not the exact shapes: the greater lower corner
    // and the lesser upper one. With x ranges 0 to 4 and 3 to 9 it spans 3 to 4, and the recorded
    // centre is 3.5.
    b2Vec2 const lower(std::max(boxA.lowerBound.x, boxB.lowerBound.x),
                       std::max(boxA.lowerBound.y, boxB.lowerBound.y));
    b2Vec2 const upper(std::min(boxA.upperBound.x, boxB.upperBound.x),
                       std::min(boxA.upperBound.y, boxB.upperBound.y));
    ContactPoint point;
    point.mShape1 = a;
    point.mShape2 = b;
    point.mNormalX = 0.0f;
    point.mNormalY = 0.0f;
    point.mPositionX = 0.5f * (lower.x + upper.x);
    point.mPositionY = 0.5f * (lower.y + upper.y);
    point.mId = 0;
    point.mState = 0;
    mWorld->RecordContact(point);
}

// Called before every solve of a touching solid contact: the points in the add state are
// those that began in this step.
void TContactListener::PreSolve(b2Contact* contact, b2Manifold const* oldManifold) {
    b2PointState before[b2_maxManifoldPoints];
    b2PointState now[b2_maxManifoldPoints];
    b2Manifold const* manifold = contact->GetManifold();
    b2GetPointStates(before, now, oldManifold, manifold);
    b2WorldManifold world;
    bool haveWorld = false;
    for (int i = 0; i < manifold->pointCount; ++i) {
        // Points that were already in the old manifold are in the persist state and skipped, so a
        // resting body does not add a record at every step. The index i fits the states, the
        // manifold's points and the world points alike.
        if (now[i] != b2_addState) continue;
        // World coordinates are worked out at most once per call, and only if some point is new.
        if (!haveWorld) {
            contact->GetWorldManifold(&world);
            haveWorld = true;
        }
        ContactPoint point;
        point.mShape1 = contact->GetFixtureA();
        point.mShape2 = contact->GetFixtureB();
        point.mNormalX = world.normal.x;
        point.mNormalY = world.normal.y;
        point.mPositionX = world.points[i].x;
        point.mPositionY = world.points[i].y;
        point.mId = manifold->points[i].id.key;
        point.mState = 0;
        mWorld->RecordContact(point);
    }
}
