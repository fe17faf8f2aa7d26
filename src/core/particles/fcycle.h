// Values that move along a chain over time, or step through a range evaluation by evaluation.
#pragma once

#include "core/particles/particlefunction.h"

// fFade(t, V1, D1, V2, ..., Vk): moves linearly from each value to the next during its duration.
class FFade : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FFade)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FFade)

// fOpenCycle(a, b, n): a + (b - a) * k / n for k = 0 .. n-1, one step per evaluation.
class FOpenCycle : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FOpenCycle)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;

private:
    int mCounter = 0;
};
PARTICLE_FUNCTION_FACTORY(FOpenCycle)

// fClosedCycle(a, b, n): as fOpenCycle with k / (n - 1), so the last step reaches b.
class FClosedCycle : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FClosedCycle)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;

private:
    int mCounter = 0;
};
PARTICLE_FUNCTION_FACTORY(FClosedCycle)
