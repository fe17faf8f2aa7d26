/*
 * Places two static sensors along the chute and reads the world's contact points to see what
 * reaches them. Init must come before Create, which uses the stored positions and clock. Update
 * has to run between two steps of the world, because the next step empties the contact buffer.
 */
#include "puzzles/clawmachine/doorsensor.h"

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "physics/physparts.h"
#include "physics/physworld.h"
#include "puzzles/clawmachine/clawmachineart.h"
#include "puzzles/clawmachine/doorsensorowner.h"
#include "puzzles/clawmachine/mishkapuzzle.h"
#include "puzzles/clawmachine/walls.h"
#include "soundsystem/soundsystem.h"

void TDoorSensor::Init(TVec2 const& position, TVec2 const& spritePosition, TClock* clock, TPhysWorld* world,
                       b2Body* prize) {
    mPosition = position;
    mSpritePosition = spritePosition;
    mClock = clock;
    mPhysWorld = world;
    mPrize = prize;
    mDelivered = false;
}

void TDoorSensor::Create() {
    // Offsets are in physics units from the machine's position. From (0, 50) the door's centre is
    // (15.6, 7.9), and the half sizes make it span 10.0 to 21.2 across and 3.0 to 12.8 up.
    b2Body* door = mWorld->CreateBody(TPhysBodyDef::Static(mPosition + TVec2(15.6f, -42.1f)));
    mDoorSensor = mWorld->CreateShape(door, TPhysShapeDef::Box(5.6f, 4.9f).Sensor().Group(TWalls::kGroup));
    b2Body* prize = mWorld->CreateBody(TPhysBodyDef::Static(mPosition + TVec2(1.58f, -51.3f)));
    mPrizeSensor = mWorld->CreateShape(prize, TPhysShapeDef::Box(15.6f, 1.4f).Sensor().Group(TWalls::kGroup));

    mDoor = TAnimatedSprite::Create(999);
    mDoor->SetTexture(TClawMachineArt::AnimatedTexture("mishki.curtain.xml"));
    mDoor->mDrawSpec = TDrawSpec(mSpritePosition, 1.0f, 1.0f, TDrawSpec::kUseCenter);
    mDoor->SetClock(mClock);
    AddSprite(mDoor);
}

void TDoorSensor::Update(float) {
    // The world given to Init takes precedence over the one set by AddBody.
    TPhysWorld* world = mPhysWorld ? mPhysWorld : mWorld;
    if (!world) return;
    for (uint32_t i = 0; i < world->GetContactCount(); ++i) {
        ContactPoint const& point = world->GetContact(i);
        if (point.mShape1 == mDoorSensor || point.mShape2 == mDoorSensor) {
            // Further contacts while the door is moving neither restart the animation nor repeat
            // the sound.
            if (!mDoor->IsPlaying(-1)) {
                // A door without its animation (missing content) only sounds.
                if (mDoor->GetAnimatedTexture()) mDoor->Play("DoAnim");
                TSoundSystem::GetInstance()->PlaySoundA("grab_door_sound", false);
            }
        } else if (point.mShape1 == mPrizeSensor || point.mShape2 == mPrizeSensor) {
            // The sensor may be either shape of the pair, so the other one is picked out before
            // its body is compared.
            b2Fixture* other = point.mShape1 == mPrizeSensor ? point.mShape2 : point.mShape1;
            if (TPhysParts::GetBody(other) != mPrize || mDelivered) continue;
            TMishkaPuzzle::SendCardWon();
            // One landing can bring several contact points; the flag lets only the first send the
            // win.
            mDelivered = true;
            if (mOwner) mOwner->StartClosing();
        }
    }
}
