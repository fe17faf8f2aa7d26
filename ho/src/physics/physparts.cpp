/*
 * Static helpers through which game bodies read and steer Box2D objects without its header, with
 * vectors turned into TVec2. They keep no state of their own. The motor setters do more than
 * forward a call: they also restore the sleep of the joint's bodies.
 */
#include "physics/physparts.h"

#include <box2d/box2d.h>

TVec2 TPhysParts::GetPosition(b2Body const* body) {
    b2Vec2 const& p = body->GetPosition();
    return TVec2(p.x, p.y);
}

float TPhysParts::GetAngle(b2Body const* body) {
    return body->GetAngle();
}

TVec2 TPhysParts::GetLinearVelocity(b2Body const* body) {
    b2Vec2 const& v = body->GetLinearVelocity();
    return TVec2(v.x, v.y);
}

// Box2D sums the mass from the attached fixtures and their densities, so this belongs after the
// fixtures are in place and replaces a mass set by hand.
void TPhysParts::SetMassFromShapes(b2Body* body) {
    body->ResetMassData();
}

// Box2D also clears the velocities and forces here, so a body woken later starts from rest.
void TPhysParts::PutToSleep(b2Body* body) {
    body->SetAwake(false);
}

void TPhysParts::WakeUp(b2Body* body) {
    body->SetAwake(true);
}

bool TPhysParts::IsSleeping(b2Body const* body) {
    return !body->IsAwake();
}

// Frozen means disabled in Box2D; a body that merely sleeps is still enabled and answers false.
bool TPhysParts::IsFrozen(b2Body const* body) {
    return !body->IsEnabled();
}

b2Body* TPhysParts::GetBody(b2Fixture const* shape) {
    // On a const fixture Box2D hands out only a const body, hence the cast.
    return const_cast<b2Fixture*>(shape)->GetBody();
}

bool TPhysParts::IsSensor(b2Fixture const* shape) {
    return shape->IsSensor();
}

namespace {

// Box2D wakes both bodies of a joint whose motor speed changes; the machine decides itself
// which of its parts sleep, so the sleeping ones are laid back to sleep.
template <class Joint>
void SetPhysMotorSpeedAsleep(Joint* joint, float speed) {
    b2Body* const a = joint->GetBodyA();
    b2Body* const b = joint->GetBodyB();
    // Both states must be read before the speed is set, since that call may wake the bodies and
    // hide which of them slept.
    bool const aAwake = a->IsAwake();
    bool const bAwake = b->IsAwake();
    joint->SetMotorSpeed(speed);
    if (!aAwake) a->SetAwake(false);
    if (!bAwake) b->SetAwake(false);
}

}  // namespace

void TPhysParts::SetMotorSpeed(b2PrismaticJoint* joint, float speed) {
    SetPhysMotorSpeedAsleep(joint, speed);
}

void TPhysParts::SetMotorSpeed(b2RevoluteJoint* joint, float speed) {
    SetPhysMotorSpeedAsleep(joint, speed);
}

// The speed asked of the motor, not the one the joint has reached.
float TPhysParts::GetMotorSpeed(b2PrismaticJoint const* joint) {
    return joint->GetMotorSpeed();
}

float TPhysParts::GetMotorSpeed(b2RevoluteJoint const* joint) {
    return joint->GetMotorSpeed();
}

float TPhysParts::GetJointTranslation(b2PrismaticJoint const* joint) {
    return joint->GetJointTranslation();
}

float TPhysParts::GetLowerLimit(b2PrismaticJoint const* joint) {
    return joint->GetLowerLimit();
}

// Body B's turn against body A, less the joint's reference angle, in radians. It does not wrap:
// two full turns read about 12.57.
float TPhysParts::GetJointAngle(b2RevoluteJoint const* joint) {
    return joint->GetJointAngle();
}

b2Body* TPhysParts::GetBodyA(b2RevoluteJoint* joint) {
    return joint->GetBodyA();
}

b2Body* TPhysParts::GetBodyB(b2RevoluteJoint* joint) {
    return joint->GetBodyB();
}
