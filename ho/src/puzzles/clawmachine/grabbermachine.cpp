/*
 * Builds a crane from Box2D bodies and joints and drives it purely by setting motor speeds. Create
 * makes each pair of bodies before the joint that links them. Controls turns a command into motor
 * speeds, while Update, run after a world step, reads the head's position, the lift's torque and
 * the contacts, and moves the grab cycle on through mLowering, mLifting, mCarrying and mReturning.
 * mBusy spans the whole cycle and shuts Controls out. UpdateSprite then places the pictures on the
 * bodies.
 */
#include "puzzles/clawmachine/grabbermachine.h"

#include <cmath>

#include "core/sprite/sprite.h"
#include "physics/physparts.h"
#include "physics/physworld.h"
#include "puzzles/clawmachine/clawmachineart.h"
#include "soundsystem/soundsystem.h"

namespace {

// How far a claw may turn from open, hinge angle 0, to fully closed; the right claw uses the value
// negated.
float const kClawLimit = 1.308997f;   // 75 degrees
float const kFingerTurn = 0.330694f;  // radians
// How near its lower limit the lift counts as having reached it.
float const kLiftLimitSlack = 0.05f;

}  // namespace

TGrabberMachine::TGrabberMachine() = default;

// Needs mWorld and mBasePoint set beforehand. With the default base (30, -13) the carriage starts
// at (37.5, 17.5) and the head hangs below it at (37.5, -3).
void TGrabberMachine::Create() {
    TVec2 const base = mBasePoint;
    TPhysWorld& world = *mWorld;

    // The rail: a fixed anchor and the carriage sliding along x.
    b2Body* anchor = world.CreateBody(TPhysBodyDef::Static(TVec2(base.x - 20.0f, base.y + 30.5f)));
    world.CreateShape(anchor, TPhysShapeDef::Box(1.0f, 1.0f).Group(kGroup));

    TPhysBodyDef carriage = TPhysBodyDef::Dynamic(TVec2(base.x + 7.5f, base.y + 30.5f));
    carriage.mLinearDamping = 0.1f;
    carriage.mFixedRotation = true;
    mCarriage = world.CreateBody(carriage);
    world.CreateShape(mCarriage, TPhysShapeDef::Box(5.5f, 1.0f).Density(0.1f).Friction(0.5f).Group(kGroup));
    TPhysParts::SetMassFromShapes(mCarriage);

    TPhysPrismaticDef rail;
    rail.mAnchor = TPhysParts::GetPosition(mCarriage);
    rail.mAxis = TVec2(1.0f, 0.0f);
    rail.mEnableLimit = true;
    // Counted from the start at x 37.5, these limits let the carriage run from 15.4 to 48. The
    // drop point, 16.15 by default, has to stay inside that range, or the carrying stage would
    // never end.
    rail.mLowerTranslation = -22.1f;
    rail.mUpperTranslation = 10.5f;
    rail.mEnableMotor = true;
    rail.mMaxMotorForce = 5000.0f;
    mRailJoint = world.CreatePrismatic(anchor, mCarriage, rail);

    // The head: its body, the rod up to the carriage and two small jaws below.
    TPhysBodyDef head = TPhysBodyDef::Dynamic(TVec2(base.x + 7.5f, base.y + 10.0f));
    head.mLinearDamping = 0.1f;
    mHead = world.CreateBody(head);
    TPhysShapeDef const headShapes[] = {
        TPhysShapeDef::Box(0.9f, 2.5f).Density(5.0f),
        TPhysShapeDef::Box(0.2f, 10.4f, TVec2(0.0f, 12.9f), 0.0f),
        TPhysShapeDef::Box(0.5f, 0.5f, TVec2(1.7f, -2.2f), static_cast<float>(-M_PI / 4)),
        TPhysShapeDef::Box(0.5f, 0.5f, TVec2(-1.7f, -2.2f), static_cast<float>(M_PI / 4)),
    };
    for (TPhysShapeDef shape : headShapes) {
        world.CreateShape(mHead, shape.Friction(0.01f).Group(kGroup));
        TPhysParts::SetMassFromShapes(mHead);
    }

    TPhysPrismaticDef lift;
    lift.mAnchor = TPhysParts::GetPosition(mHead);
    lift.mAxis = TVec2(0.0f, 1.0f);
    lift.mEnableLimit = true;
    // From its start at y -3 the head can sink to -30 and rise to 7. mLiftHeight must stay within
    // reach of that top, or the lifting stage would never end.
    lift.mLowerTranslation = -27.0f;
    lift.mUpperTranslation = 10.0f;
    lift.mEnableMotor = true;
    lift.mMaxMotorForce = 5000.0f;
    mLiftJoint = world.CreatePrismatic(mCarriage, mHead, lift);

    // A Box2D sensor reports contacts without pushing anything, so a prize can slip between the
    // claws. It lies below the head's body, and its group keeps the machine's own shapes from
    // setting it off.
    mGrabSensor =
        world.CreateShape(mHead, TPhysShapeDef::Circle(0.5f, TVec2(0.0f, -3.5f)).Sensor().Group(kGroup));

    // The claws, an arm and a finger each, mirror images.
    TVec2 const headAt = TPhysParts::GetPosition(mHead);
    for (int side = 0; side < 2; ++side) {
        // The sign mirrors the x offsets and the finger's turn, so one set of numbers serves both
        // claws. The arm points inwards to the head and the finger hangs at the outer end.
        float const s = side == 0 ? -1.0f : 1.0f;  // left, right
        TPhysBodyDef claw = TPhysBodyDef::Dynamic(TVec2(headAt.x + s * 5.6f, headAt.y - 2.7f));
        claw.mLinearDamping = 0.1f;
        b2Body* body = world.CreateBody(claw);
        world.CreateShape(body, TPhysShapeDef::Box(1.9f, 0.25f, TVec2(-s * 1.9f, 0.0f), 0.0f)
                                    .Density(0.5f)
                                    .Friction(0.5f)
                                    .Group(kGroup));
        world.CreateShape(body, TPhysShapeDef::Box(0.35f, 1.5f, TVec2(s * 0.3f, -1.2f), s * kFingerTurn)
                                    .Density(0.5f)
                                    .Friction(0.5f)
                                    .Group(kGroup));
        TPhysParts::SetMassFromShapes(body);
        (side == 0 ? mLeftClaw : mRightClaw) = body;
    }

    TPhysRevoluteDef hinge;
    hinge.mEnableLimit = true;
    hinge.mEnableMotor = true;
    hinge.mMaxMotorTorque = 500.0f;
    // The pivots end up 1.6 to either side of the head's centre (5.6 - 4.0), just past the inner
    // ends of the arms.
    hinge.mAnchor = TPhysParts::GetPosition(mLeftClaw) + TVec2(4.0f, 0.0f);
    // Box2D angles grow anticlockwise, so the left claw, which lies to the left of its pivot,
    // swings down and shut from 0 up to the limit; the right one does so from 0 down to the
    // negative limit.
    hinge.mLowerAngle = 0.0f;
    hinge.mUpperAngle = kClawLimit;
    mLeftHinge = world.CreateRevolute(mHead, mLeftClaw, hinge);
    hinge.mAnchor = TPhysParts::GetPosition(mRightClaw) + TVec2(-4.0f, 0.0f);
    hinge.mLowerAngle = -kClawLimit;
    hinge.mUpperAngle = 0.0f;
    mRightHinge = world.CreateRevolute(mHead, mRightClaw, hinge);

    // The claws rest open.
    TPhysParts::WakeUp(mHead);
    TPhysParts::WakeUp(mLeftClaw);
    // The motors go on pressing the claws against their limit at angle 0, which holds them open
    // rather than merely placing them there.
    TPhysParts::SetMotorSpeed(mLeftHinge, -1.0f);
    TPhysParts::SetMotorSpeed(mRightHinge, 1.0f);

    auto makeSprite = [this](str name, int layer, bool catcher, float cx, float cy) {
        boost::shared_ptr<TTexture> texture = TClawMachineArt::Texture(name);
        boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, texture);
        float const width = static_cast<float>(TClawMachineArt::Width(texture));
        float const height = static_cast<float>(TClawMachineArt::Height(texture));
        // The catcher is pinned at mid-width, 35 pixels above its lower edge. For a finger, a
        // negative cx counts from the right edge: -10 on a picture 50 wide gives 40, which mirrors
        // the left finger's 10.
        sprite->mDrawSpec.mCenter =
            catcher ? TVec2(width / 2.0f, height - 35.0f) : TVec2(cx < 0 ? width + cx : cx, cy);
        sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        AddSprite(sprite);
        return sprite;
    };
    mCatcher = makeSprite("mishki.grabber_game_catcher.png", 1, true, 0, 0);
    mCatcher->SetVisible(false);
    mZoomCatcher = makeSprite("mishki.grabber_game_catcher_false.png", 1, true, 0, 0);
    mRightFinger = makeSprite("mishki.grabber_game_catcher_r_finger.png", 0, false, -10.0f, 4.0f);
    mLeftFinger = makeSprite("mishki.grabber_game_catcher_l_finger.png", 0, false, 10.0f, 4.0f);

    UpdateSprite();
    mEngineSound = "puzzle_miska_engine_sound";
    TSoundSystem* sound = TSoundSystem::GetInstance();
    // Started once and paused straight away, so that MakeNoise only has to pause or resume it by
    // name.
    sound->PlayNamedSound(mEngineSound, "grab_move", true);
    sound->PauseSound(mEngineSound, true);
}

void TGrabberMachine::Destroy() {
    TSoundSystem::GetInstance()->KillPlayingSoundByName(mEngineSound);
}

void TGrabberMachine::UpdateSprite() {
    // Until Create has run there are no bodies to follow and no sprites to place.
    if (!mHead) return;
    PlaceSprite(*mCatcher, mHead);
    PlaceSprite(*mZoomCatcher, mHead);
    PlaceSprite(*mRightFinger, mRightClaw);
    PlaceSprite(*mLeftFinger, mLeftClaw);
}

void TGrabberMachine::SetGrabberVisible() {
    if (mCatcher) mCatcher->SetVisible(true);
    if (mZoomCatcher) mZoomCatcher->SetVisible(false);
}

void TGrabberMachine::MakeNoise(str noise) {
    if (noise == "engine_on") {
        TSoundSystem::GetInstance()->PauseSound(mEngineSound, false);
    } else if (noise == "engine_off") {
        TSoundSystem::GetInstance()->PauseSound(mEngineSound, true);
    }
}

void TGrabberMachine::Controls(TControls control) {
    // Even kControlStop is dropped during the cycle: the mouse release after a press on the grab
    // button sends it, and it would halt the lift on its way down.
    if (mBusy || !mHead) return;
    switch (control) {
        case kControlNothing:
            break;
        case kControlLeft:
        case kControlRight:
            MakeNoise("engine_on");
            // A sleeping body is not simulated, so it is woken before its motor is set;
            // kControlStop puts the head to sleep.
            TPhysParts::WakeUp(mCarriage);
            TPhysParts::SetMotorSpeed(mRailJoint, control == kControlLeft ? -5.0f : 5.0f);
            break;
        case kControlRaise:
        case kControlLower:
            MakeNoise("engine_on");
            TPhysParts::WakeUp(mHead);
            TPhysParts::SetMotorSpeed(mLiftJoint, control == kControlRaise ? 4.0f : -5.0f);
            break;
        case kControlStop:
            MakeNoise("engine_off");
            TPhysParts::SetMotorSpeed(mLiftJoint, 0.0f);
            TPhysParts::SetMotorSpeed(mRailJoint, 0.0f);
            TPhysParts::PutToSleep(mHead);
            break;
        case kControlClose:
            TPhysParts::WakeUp(mHead);
            TPhysParts::SetMotorSpeed(mLeftHinge, 8.0f);
            TPhysParts::SetMotorSpeed(mRightHinge, -8.0f);
            break;
        case kControlOpen:
            TPhysParts::WakeUp(mHead);
            TPhysParts::SetMotorSpeed(mLeftHinge, -8.0f);
            TPhysParts::SetMotorSpeed(mRightHinge, 8.0f);
            break;
        case kControlGrab:
            MakeNoise("engine_on");
            // Only the end of the returning stage in Update clears this, so every stage needs an
            // end it can reach.
            mBusy = true;
            mLowering = true;
            TPhysParts::WakeUp(mHead);
            TPhysParts::SetMotorSpeed(mLiftJoint, -5.0f);
            break;
    }
}

bool TGrabberMachine::GrabSensorTouched() const {
    TPhysWorld const* world = mPhysWorld ? mPhysWorld : mWorld;
    for (uint32_t i = 0; i < world->GetContactCount(); ++i) {
        ContactPoint const& point = world->GetContact(i);
        // The sensor may stand on either side of a recorded contact.
        if (point.mShape1 == mGrabSensor || point.mShape2 == mGrabSensor) return true;
    }
    return false;
}

// Over the chute the head meets nothing: at the end of its travel it grabs all the same, or
// the cycle would never end and the machine would obey no command again.
bool TGrabberMachine::LiftAtLowerLimit() const {
    // With the lower limit at -27, any translation from -26.95 down counts. An exact comparison
    // could miss a lift that settles a hair above its limit.
    return TPhysParts::GetJointTranslation(mLiftJoint) <=
           TPhysParts::GetLowerLimit(mLiftJoint) + kLiftLimitSlack;
}

void TGrabberMachine::Grab() {
    mLifting = true;
    mLowering = false;
    TPhysParts::WakeUp(TPhysParts::GetBodyA(mLeftHinge));
    TPhysParts::WakeUp(TPhysParts::GetBodyB(mLeftHinge));
    // These motors keep running while the head lifts and travels, so the claws go on squeezing the
    // prize until the drop.
    TPhysParts::SetMotorSpeed(mLeftHinge, 8.0f);
    TPhysParts::SetMotorSpeed(mRightHinge, -8.0f);
    TPhysParts::WakeUp(mHead);
    TPhysParts::SetMotorSpeed(mLiftJoint, 5.0f);
}

void TGrabberMachine::Update(float) {
    if (!mHead) return;
    TPhysWorld const* world = mPhysWorld ? mPhysWorld : mWorld;
    if (mLowering && !mLifting) {
        // The lift joint keeps the head from turning, so a head that lands off-centre shows up as
        // torque on the joint.
        if (std::fabs(world->GetReactionTorque(mLiftJoint)) > kGrabTorque || GrabSensorTouched() ||
            LiftAtLowerLimit()) {
            Grab();
        }
        return;
    }
    TVec2 const head = TPhysParts::GetPosition(mHead);
    if (mLifting) {
        if (head.y >= mLiftHeight) {
            mLifting = false;
            mCarrying = true;
            // At speed 0 the motor still holds the head up against gravity while the rail carries
            // it left.
            TPhysParts::SetMotorSpeed(mLiftJoint, 0.0f);
            TPhysParts::SetMotorSpeed(mRailJoint, -5.0f);
        }
        return;
    }
    if (mCarrying) {
        if (head.x <= mDropX) {
            mCarrying = false;
            mReturning = true;
            // The claws open and the carriage sets off for home in the same step. The opening
            // speed stays set afterwards, so the claws are open for the next grab.
            TPhysParts::SetMotorSpeed(mLeftHinge, -4.0f);
            TPhysParts::SetMotorSpeed(mRightHinge, 4.0f);
            TPhysParts::SetMotorSpeed(mRailJoint, 5.0f);
        }
        return;
    }
    // Arriving within one unit is enough: with mHomeX at 30 the cycle ends at x 29.
    if (mReturning && head.x >= mHomeX - 1.0f) {
        mReturning = false;
        TPhysParts::SetMotorSpeed(mRailJoint, 0.0f);
        mBusy = false;
        MakeNoise("engine_off");
    }
}
