// Random choices of particle programs, drawn from the particle generator.
#pragma once

#include "core/particles/particlefunction.h"

// fRange(a, b): a + r * (b - a) with a fresh draw r per component.
class FRange : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FRange)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FRange)

// fPick(a, b, ...): one of the operands, each equally likely.
class FPick : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FPick)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FPick)
