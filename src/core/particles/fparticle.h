// Functions that read or change the particle itself, its age and its life.
#pragma once

#include "core/particles/particlefunction.h"

// Stores a value in the particle from a member's base; pushes nothing.
class FAssign : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FAssign)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FAssign)

// fTimeScale(v): v scaled by the update's seconds (0 while a particle is born).
class FTimeScale : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FTimeScale)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FTimeScale)

// fExpire(c): a non-zero c ends the particle's life; pushes 1 then, else 0.
class FExpire : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FExpire)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FExpire)

// fAge(): the milliseconds of this update.
class FAge : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FAge)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FAge)

// member[i]: float i (1-based) of a member or data source.
class FIndex : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FIndex)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FIndex)

// member[i] = v: stores v in float i (1-based) of a member; pushes v.
class FNewIndex : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FNewIndex)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FNewIndex)

// fDebug(...): writes its operands through the failure handler's Status; pushes nothing.
class FDebug : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FDebug)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FDebug)
