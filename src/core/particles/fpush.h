// Pushes a constant of N floats (a number or a list of 2, 3 or 4 numbers). Made by the compiler for
// constants; it has no class identity of its own.
#pragma once

#include <cstring>

#include "core/particles/particlefunction.h"
#include "core/particles/particlemachinestate.h"

template <unsigned char N>
class FPush : public TParticleFunction {
    static_assert(N >= 1 && N <= 4, "a constant has 1 to 4 floats");

public:
    explicit FPush(float const* value) { std::memcpy(mValue, value, sizeof mValue); }

    float const* GetValue() const { return mValue; }
    unsigned char GetReturnSize(int, unsigned char const*) const override { return N; }
    bool Process(TParticleState&, TParticleMachineState& machine) override { return machine.Push(mValue, N); }

private:
    float mValue[N];
};
