// Hears the physics step and records, in its world's buffer, the contact points that begin:
// for solid shapes every point that is new to its contact's manifold, for sensors one record
// when the overlap begins. Points that persist or end are not recorded.
#pragma once

#include <box2d/box2d.h>

class TPhysWorld;

class TContactListener : public b2ContactListener {
public:
    explicit TContactListener(TPhysWorld* world) : mWorld(world) {}

    void BeginContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, b2Manifold const* oldManifold) override;

private:
    TPhysWorld* mWorld;
};
