// Building, measuring and taking apart vector values of particle programs.
#pragma once

#include "core/particles/particlefunction.h"

// fVec(a, ...): 1 to 4 scalars as one value.
class FVec : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FVec)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FVec)

// fDistance(a, b): the Euclidean distance, summed in double precision.
class FDistance : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FDistance)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FDistance)

// value[i]: component i (1-based) of a value.
class FVIndex : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FVIndex)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FVIndex)

// fAlpha(colour, alpha): the colour's red, green and blue with the given alpha.
class FAlpha : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FAlpha)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FAlpha)

// f2dRadius(r [, centre]): a random point on the circle of radius r.
class F2dRadius : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(F2dRadius)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(F2dRadius)

// f2dRotation(angle): the unit vector (cos angle, sin angle).
class F2dRotation : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(F2dRotation)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(F2dRotation)
