// Pushes a constant: a number (FPush<float>) or a list of 2, 3 or 4 numbers (FPush<TVec2>, FPush<TVec3>,
// FPush<TVec4>). Made by the compiler for constants; it has no class identity of its own.
#pragma once

#include <cstring>
#include <type_traits>

#include "core/math/vec2.h"
#include "core/math/vec3.h"
#include "core/math/vec4.h"
#include "core/particles/particlefunction.h"
#include "core/particles/particlemachinestate.h"

template <class T>
class FPush : public TParticleFunction {
    static_assert(std::is_trivially_copyable<T>::value && sizeof(T) % sizeof(float) == 0 &&
                      sizeof(T) <= 4 * sizeof(float),
                  "a constant is 1 to 4 floats");

public:
    static constexpr unsigned char kSize = sizeof(T) / sizeof(float);

    explicit FPush(T const& value) { std::memcpy(mValue, &value, sizeof mValue); }
    // The constant from kSize floats.
    explicit FPush(float const* values) { std::memcpy(mValue, values, sizeof mValue); }

    float const* GetValue() const { return mValue; }
    unsigned char GetReturnSize(int, unsigned char const*) const override { return kSize; }
    bool Process(TParticleState&, TParticleMachineState& machine) override {
        return machine.Push(mValue, kSize);
    }

private:
    float mValue[kSize];
};
