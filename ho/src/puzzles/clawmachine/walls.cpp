/*
 * Makes one static body and hangs six boxes on it, all with the same low friction but in two
 * collision groups. Create reads mPosition, so SetPosition has to come before it.
 */
#include "puzzles/clawmachine/walls.h"

#include "physics/physworld.h"
#include "puzzles/clawmachine/grabbermachine.h"

void TWalls::Create() {
    struct WallBox {
        float halfWidth, halfHeight, x, y;
        int16_t group;
    };
    // Half sizes, then the centre: the chute's left wall spans x 6.2 to 9.6 and the bin's left
    // wall starts at 20.9, leaving a chute 11.3 wide.
    WallBox const boxes[] = {
        {1.7f, 23.8f, 7.9f, -23.8f, kGroup},                   // the chute's left wall
        {0.5f, 14.9f, 21.4f, -32.4f, kGroup},                  // the bin's left wall
        {15.8f, 1.0f, 37.3f, -34.0f, kGroup},                  // the bin's floor
        {0.5f, 17.7f, 55.8f, -17.7f, kGroup},                  // the right wall
        {1.3f, 7.8f, 22.0f, -25.8f, TGrabberMachine::kGroup},  // left guide
        {1.5f, 7.8f, 52.8f, -25.8f, TGrabberMachine::kGroup},  // right guide
    };
    mBody = mWorld->CreateBody(TPhysBodyDef::Static(mPosition));
    for (int i = 0; i < kShapeCount; ++i) {
        WallBox const& box = boxes[i];
        mShapes[i] = mWorld->CreateShape(
            mBody, TPhysShapeDef::Box(box.halfWidth, box.halfHeight, TVec2(box.x, box.y), 0.0f)
                       .Friction(0.1f)
                       .Group(box.group));
    }
}
