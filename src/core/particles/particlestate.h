// The particle a stream is running on.
#pragma once

#include <cstdint>

#include "core/particles/paramset.h"

struct TParticleState {
    TParamSet members;  // data: the particle's floats; sizes and offsets: its members
    uint32_t memberCount = 0;
    uint32_t elapsed = 0;     // milliseconds of this update; 0 while the particle is being born
    bool alive = true;        // set before every run; an expiry clears it
    uint32_t floatCount = 0;  // floats of the particle that may be read and written

    float* Floats() const { return members.data; }
};
