/*
 * Builds, measures and takes apart vectors using the floats on the machine's stack. Operands lie
 * one after the other there, so a single fetch can span several of them, and a later operand is
 * found by adding the sizes of those before it. A fetch that gives null ends the call with false
 * and nothing pushed. The particle is not used at all, and only F2dRadius draws a random number.
 */
#include "core/particles/fvector.h"

#include <cmath>

#include "core/particles/failure.h"
#include "core/particles/functionsupport.h"
#include "core/particles/particlemachinestate.h"
#include "core/particles/particlerandom.h"

PARTICLE_FUNCTION_DEFINE(FVec)
PARTICLE_FUNCTION_DEFINE(FDistance)
PARTICLE_FUNCTION_DEFINE(FVIndex)
PARTICLE_FUNCTION_DEFINE(FAlpha)
PARTICLE_FUNCTION_DEFINE(F2dRadius)
PARTICLE_FUNCTION_DEFINE(F2dRotation)

unsigned char FVec::GetReturnSize(int count, unsigned char const*) const {
    // Each operand counts as one float of the result, so the size is simply their number.
    return static_cast<unsigned char>(count);
}

bool FVec::Process(TParticleState&, TParticleMachineState& machine) {
    unsigned char n = machine.count;
    if (n < 1 || n > 4) return false;
    // The operands are scalars lying one after the other: they already form the value.
    float* values = machine.Operand(0, n);
    if (!values) return false;
    return machine.Push(values, n);
}

unsigned char FDistance::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FDistance::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.count != 2) return false;
    unsigned char s = machine.OperandSize(0);
    // One fetch covers both points: component i of the second is a[s + i]. For (1, 2) and (4, 6)
    // the sum is 9 + 16 = 25 and the distance 5.
    float* a = machine.Operand(0, 2u * s);
    if (!a) return false;
    double sum = 0.0;
    for (unsigned i = 0; i < s; ++i) {
        double d = double(a[i]) - double(a[s + i]);
        sum += d * d;
    }
    float result = static_cast<float>(std::sqrt(sum));
    return machine.Push(&result, 1);
}

unsigned char FVIndex::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FVIndex::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.count != 2) return false;
    unsigned char s = machine.OperandSize(0);
    float* value = machine.Operand(0, s);
    float* index = machine.Operand(1, 1);
    if (!value || !index) return false;
    int i = ParticleTrunc(*index);
    if (i < 0) i = 0;
    // Index 3 of a three-float value is the last valid one and reads value[2]. Negative indices
    // were raised to 0 above and fail here as well.
    if (i < 1 || i > s) {
        if (FirstReport()) PARTICLE_FAILURE("Out of range parameter index [%d]", i);
        return false;
    }
    float result = value[i - 1];
    return machine.Push(&result, 1);
}

unsigned char FAlpha::GetReturnSize(int, unsigned char const*) const {
    return 4;
}

bool FAlpha::Process(TParticleState&, TParticleMachineState& machine) {
    unsigned char s = machine.OperandSize(0);
    if (s < 3) return false;
    float* colour = machine.Operand(0, s + 1u);
    if (!colour) return false;
    // The new alpha is the float right after the colour, at colour[s]. For a colour of four floats
    // that is colour[4], so the colour's own alpha in colour[3] is dropped.
    float result[4] = {colour[0], colour[1], colour[2], colour[s]};
    return machine.Push(result, 4);
}

unsigned char F2dRadius::GetReturnSize(int, unsigned char const*) const {
    return 2;
}

bool F2dRadius::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.OperandSize(0) != 1) return false;
    bool withCentre = machine.count == 2;
    if (withCentre && machine.OperandSize(1) != 2) return false;
    float* radius = machine.Operand(0, 1);
    if (!radius) return false;
    // Stays the origin when no centre is given.
    float centre[2] = {0.0f, 0.0f};
    if (withCentre) {
        float* given = machine.Operand(1, 2);
        if (!given) return false;
        centre[0] = given[0];
        centre[1] = given[1];
    }
    float r = *radius;
    // One draw picks the angle in radians. With radius 2, centre (1, 1) and a draw of 0.25, a
    // quarter turn, the point is about (1, 3).
    float angle = 2.0f * 3.1415927f * ParticleRandomFloat();
    float result[2] = {centre[0] + r * std::cos(angle), centre[1] + r * std::sin(angle)};
    return machine.Push(result, 2);
}

unsigned char F2dRotation::GetReturnSize(int, unsigned char const*) const {
    return 2;
}

bool F2dRotation::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.OperandSize(0) != 1) return false;
    float* angle = machine.Operand(0, 1);
    if (!angle) return false;
    // The angle is in radians; 0 gives (1, 0).
    float result[2] = {std::cos(*angle), std::sin(*angle)};
    return machine.Push(result, 2);
}
