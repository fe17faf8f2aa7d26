// Arithmetic and comparisons of particle values (the operators of particle scripts).
#pragma once

#include "core/particles/particlefunction.h"

// a + b, component by component; b is read as having the size of a.
class FAdd : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FAdd)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FAdd)

// a - b, component by component; b is read as having the size of a.
class FSub : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FSub)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FSub)

// a * b for a scalar b.
class FMul : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FMul)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FMul)

// a / b for a scalar b; a zero b is reported and gives nothing.
class FDiv : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FDiv)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FDiv)

// -a.
class FUnm : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FUnm)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FUnm)

// 1 when a < b, else 0 (scalars).
class FLt : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FLt)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FLt)

// 1 when a <= b, else 0 (scalars).
class FLe : public TParticleFunction {
    PARTICLE_FUNCTION_CLASS(FLe)
public:
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;
};
PARTICLE_FUNCTION_FACTORY(FLe)
