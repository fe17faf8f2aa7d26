/*
 * Draws random values from operands on the stack, blending two of them or choosing one, and leaves
 * the particle itself untouched.
 */
#include "core/particles/frandom.h"

#include "core/base/random.h"
#include "core/particles/functionsupport.h"
#include "core/particles/particlemachinestate.h"
#include "core/particles/particlerandom.h"

PARTICLE_FUNCTION_DEFINE(FRange)
PARTICLE_FUNCTION_DEFINE(FPick)

unsigned char FRange::GetReturnSize(int count, unsigned char const* sizes) const {
    return OperandSizeAt(count, sizes, 0);
}

bool FRange::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.count != 2) return false;
    unsigned char s = machine.OperandSize(0);
    if (machine.OperandSize(1) != s) return false;
    float* a = machine.Operand(0, 2u * s);
    if (!a) return false;
    // With a = 2, b = 6 and a draw of 0.25 the result is 3. Overwriting a is harmless to b, which
    // starts at a[s].
    for (unsigned i = 0; i < s; ++i) a[i] = a[i] + ParticleRandomFloat() * (a[s + i] - a[i]);
    return machine.Push(a, s);
}

unsigned char FPick::GetReturnSize(int count, unsigned char const* sizes) const {
    // Holds for whichever operand Process picks as long as they all share one size.
    return OperandSizeAt(count, sizes, 0);
}

bool FPick::Process(TParticleState&, TParticleMachineState& machine) {
    unsigned n = machine.count;
    if (n == 0) return false;
    unsigned k = static_cast<unsigned>(ParticleRandom().RandDouble() * n);
    // A draw of exactly 1 would give k = n, one past the last operand.
    if (k >= n) k = n - 1;
    unsigned char s = machine.OperandSize(k);
    float* value = machine.Operand(k, s);
    if (!value) return false;
    return machine.Push(value, s);
}
