/*
 * Arithmetic and comparison functions for particle expressions, working on operands held by the
 * machine state. Each Process checks the operand count, fetches pointers to the floats, computes
 * and pushes the result; it returns false when the count, a checked size or a pointer does not
 * fit. GetReturnSize gives the size that Process will push: operand 0's size for arithmetic, one
 * float for comparisons. The two have to be changed together.
 */
#include "core/particles/farithmetic.h"

#include "core/particles/failure.h"
#include "core/particles/functionsupport.h"
#include "core/particles/particlemachinestate.h"

// The element-wise functions compute in place: their result goes where operand 0 starts.

PARTICLE_FUNCTION_DEFINE(FAdd)
PARTICLE_FUNCTION_DEFINE(FSub)
PARTICLE_FUNCTION_DEFINE(FMul)
PARTICLE_FUNCTION_DEFINE(FDiv)
PARTICLE_FUNCTION_DEFINE(FUnm)
PARTICLE_FUNCTION_DEFINE(FLt)
PARTICLE_FUNCTION_DEFINE(FLe)

unsigned char FAdd::GetReturnSize(int count, unsigned char const* sizes) const {
    return OperandSizeAt(count, sizes, 0);
}

// Fetches both operands as one run of 2 * s floats, relying on operand 1 following operand 0
// directly and having the same size. With s = 3, a[0] to a[2] are the left side and a[3] to a[5]
// the right.
bool FAdd::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.count != 2) return false;
    unsigned char s = machine.OperandSize(0);
    float* a = machine.Operand(0, 2u * s);
    if (!a) return false;
    for (unsigned i = 0; i < s; ++i) a[i] = a[i] + a[s + i];
    return machine.Push(a, s);
}

unsigned char FSub::GetReturnSize(int count, unsigned char const* sizes) const {
    return OperandSizeAt(count, sizes, 0);
}

bool FSub::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.count != 2) return false;
    unsigned char s = machine.OperandSize(0);
    float* a = machine.Operand(0, 2u * s);
    if (!a) return false;
    // Operand 0 is the left side: (5, 7) and (2, 3) give (3, 4).
    for (unsigned i = 0; i < s; ++i) a[i] = a[i] - a[s + i];
    return machine.Push(a, s);
}

unsigned char FMul::GetReturnSize(int count, unsigned char const* sizes) const {
    return OperandSizeAt(count, sizes, 0);
}

// Scales a vector or scalar by a single float, which has to be the second operand; a scalar first
// and a vector second is refused.
bool FMul::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.count != 2 || machine.OperandSize(1) != 1) return false;
    unsigned char s = machine.OperandSize(0);
    float* a = machine.Operand(0, s);
    float* b = machine.Operand(1, 1);
    if (!a || !b) return false;
    float factor = *b;
    for (unsigned i = 0; i < s; ++i) a[i] = a[i] * factor;
    return machine.Push(a, s);
}

unsigned char FDiv::GetReturnSize(int count, unsigned char const* sizes) const {
    return OperandSizeAt(count, sizes, 0);
}

// The divisor has to be a single float. A zero divisor is reported but does not make the function
// fail: the division still runs and its result is pushed.
bool FDiv::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.count != 2 || machine.OperandSize(1) != 1) return false;
    unsigned char s = machine.OperandSize(0);
    float* a = machine.Operand(0, s);
    float* b = machine.Operand(1, 1);
    if (!a || !b) return false;
    float divisor = *b;
    // The quotient as it comes, infinite or NaN for a zero divisor: the renderer makes such values safe
    // where it turns them into positions and colours.
    if (divisor == 0.0f && FirstReport()) PARTICLE_FAILURE("Division by zero in a particle expression");
    for (unsigned i = 0; i < s; ++i) a[i] = a[i] / divisor;
    return machine.Push(a, s);
}

unsigned char FUnm::GetReturnSize(int count, unsigned char const* sizes) const {
    return OperandSizeAt(count, sizes, 0);
}

// The only function here with one operand; it flips the sign of each element in place.
bool FUnm::Process(TParticleState&, TParticleMachineState& machine) {
    if (machine.count != 1) return false;
    unsigned char s = machine.OperandSize(0);
    float* a = machine.Operand(0, s);
    if (!a) return false;
    for (unsigned i = 0; i < s; ++i) a[i] = -a[i];
    return machine.Push(a, s);
}

namespace {

// Reads the two scalar operands of a comparison; false when they are not two scalars.
bool ScalarPair(TParticleMachineState& machine, float& a, float& b) {
    // The sizes are checked before the operands are fetched, so a and b are set only when true is
    // returned.
    if (machine.count != 2 || machine.OperandSize(0) != 1 || machine.OperandSize(1) != 1) return false;
    float* pa = machine.Operand(0, 1);
    float* pb = machine.Operand(1, 1);
    if (!pa || !pb) return false;
    a = *pa;
    b = *pb;
    return true;
}

}  // namespace

unsigned char FLt::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FLt::Process(TParticleState&, TParticleMachineState& machine) {
    float a, b;
    if (!ScalarPair(machine, a, b)) return false;
    // Truth is a float, 1 or 0, so scripts can go on calculating with it. A NaN on either side
    // gives 0.
    float result = a < b ? 1.0f : 0.0f;
    return machine.Push(&result, 1);
}

unsigned char FLe::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FLe::Process(TParticleState&, TParticleMachineState& machine) {
    float a, b;
    if (!ScalarPair(machine, a, b)) return false;
    // Differs from FLt only for equal operands: 2 and 2 give 1 here and 0 there.
    float result = a <= b ? 1.0f : 0.0f;
    return machine.Push(&result, 1);
}
