// The claw machine's rigid-body world (units of 10 pixels, y up, gravity 10 units/s^2 down,
// sleeping allowed, bounds of +-100 units beyond which a body freezes). It keeps the contact
// points that began during the last step in a fixed buffer, a root sprite under which every
// body's sprite hangs, and makes the bodies, shapes and joints its game bodies ask for.
// Only this folder sees Box2D: the rest of the game holds its parts as opaque pointers.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "physics/contactpoint.h"
#include "physics/physbodydef.h"
#include "physics/physprismaticdef.h"
#include "physics/physrevolutedef.h"
#include "physics/physshapedef.h"

class b2Body;
class b2Fixture;
class b2PrismaticJoint;
class b2RevoluteJoint;
class b2World;
struct b2Vec2;
class TContactListener;
class TPhysBody;
class TSprite;

class TPhysWorld {
public:
    static constexpr uint32_t kMaxContacts = 1024;
    static constexpr float kBound = 100.0f;

    TPhysWorld();
    // Frees every body, shape and joint still in the world; the game bodies' Destroy must
    // have run before.
    ~TPhysWorld();
    TPhysWorld(TPhysWorld const&) = delete;
    TPhysWorld& operator=(TPhysWorld const&) = delete;

    // Gives the body this world, lets it create its parts, then hangs its sprite under the
    // root. The world keeps no list of bodies: the caller owns them.
    void AddBody(TPhysBody* body);
    // One step of dt seconds with the given solver iterations; afterwards the buffer holds
    // the contact points that began in it (the first kMaxContacts).
    void Update(float dt, int iterations);

    uint32_t GetContactCount() const { return mContactCount; }
    ContactPoint const& GetContact(uint32_t index) const { return mContacts[index]; }
    // Adds a point that began to the buffer; dropped once it holds kMaxContacts.
    void RecordContact(ContactPoint const& point);

    boost::shared_ptr<TSprite> const& GetRootSprite() const { return mRootSprite; }

    // ----- Parts, for the game bodies' Create.
    b2Body* CreateBody(TPhysBodyDef const& def);
    // Null (with a log line) for a polygon that is not 3 to 8 points or has no area.
    b2Fixture* CreateShape(b2Body* body, TPhysShapeDef const& def);
    b2PrismaticJoint* CreatePrismatic(b2Body* a, b2Body* b, TPhysPrismaticDef const& def);
    b2RevoluteJoint* CreateRevolute(b2Body* a, b2Body* b, TPhysRevoluteDef const& def);
    // The torque the joint held against turning during the last step.
    float GetReactionTorque(b2PrismaticJoint const* joint) const;

private:
    static bool HasPolygonArea(b2Vec2 const* points, int count);
    // Bodies whose shapes left the bounds stop taking part (they freeze), as the broad phase
    // of a bounded world did.
    void FreezeBodiesOutOfBounds();

    ContactPoint mContacts[kMaxContacts];
    uint32_t mContactCount = 0;
    std::unique_ptr<b2World> mWorld;
    boost::shared_ptr<TSprite> mRootSprite;
    std::unique_ptr<TContactListener> mListener;
    float mLastDt = 0.0f;
};
