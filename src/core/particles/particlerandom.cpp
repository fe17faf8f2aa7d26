/*
 * Draws from gRandom when it is set, otherwise from a static generator built on first use.
 */
#include "core/particles/particlerandom.h"

#include "core/base/random.h"

TRandom* gRandom = nullptr;

TRandom& ParticleRandom() {
    if (gRandom) return *gRandom;
    static TRandom fallback;
    return fallback;
}

float ParticleRandomFloat() {
    return ParticleRandom().RandFloat();
}
