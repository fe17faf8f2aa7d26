// One contact point that began during the last step of the physics world. For a sensor the
// record stands for the whole overlap: no normal, the centre of the overlap, id 0.
#pragma once

#include <cstdint>

class b2Fixture;

struct ContactPoint {
    b2Fixture* mShape1;
    b2Fixture* mShape2;
    float mNormalX;  // from shape 1 to shape 2
    float mNormalY;
    float mPositionX;  // world units
    float mPositionY;
    uint32_t mId;  // the point's feature key
    uint32_t mState;
};
