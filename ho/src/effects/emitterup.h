// The data source "dUp" of a particle sprite's effect: the sprite's "up" direction, default (0, -1).
#pragma once

#include "core/math/vec2.h"
#include "core/particles/particlefunction.h"

class TEmitterUp : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(TEmitterUp)

public:
    unsigned char GetReturnSize(int, unsigned char const*) const override { return 2; }
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;

    TVec2 mValue{0.0f, -1.0f};
};

PARTICLE_FUNCTION_FACTORY(TEmitterUp)
