// The data source "dLocus" of a particle sprite's effect: where the sprite emits, default (400, 300).
#pragma once

#include "core/math/vec2.h"
#include "core/particles/particlefunction.h"

class TEmitterLocus : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(TEmitterLocus)

public:
    unsigned char GetReturnSize(int, unsigned char const*) const override { return 2; }
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;

    TVec2 mValue{400.0f, 300.0f};
};

PARTICLE_FUNCTION_FACTORY(TEmitterLocus)
