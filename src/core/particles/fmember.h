// Reads a particle member, or runs a data source in its place. Made by the compiler for members; it
// has no class identity of its own.
#pragma once

#include <cstdint>

#include "core/particles/particlefunction.h"

class FGetParticleParam : public TParticleFunction {
public:
    FGetParticleParam(int16_t base, uint16_t size) : mBase(base), mSize(size) {}

    int16_t GetBase() const { return mBase; }
    uint16_t GetSize() const { return mSize; }
    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;

private:
    int16_t mBase;   // float offset in the particle, or -k for the k-th data source
    uint16_t mSize;  // floats
};
