#include "core/particles/fcycle.h"

#include "core/particles/failure.h"
#include "core/particles/functionsupport.h"
#include "core/particles/particlemachinestate.h"

PARTICLE_FUNCTION_DEFINE(FFade)
PARTICLE_FUNCTION_DEFINE(FOpenCycle)
PARTICLE_FUNCTION_DEFINE(FClosedCycle)

unsigned char FFade::GetReturnSize(int count, unsigned char const* sizes) const {
    return OperandSizeAt(count, sizes, 1);
}

// The operands after t alternate values (s floats) and durations (1 float), starting with a value; they
// are read from the start of V1 in that layout. A chain that ends with a duration stops at its last value.
bool FFade::Process(TParticleState&, TParticleMachineState& machine) {
    unsigned n = machine.count;
    if (n < 2) return false;
    unsigned s = machine.OperandSize(1);
    unsigned last = (n % 2 == 0) ? n - 1 : n - 2;  // operand index of the last value
    unsigned valueCount = (last - 1) / 2 + 1;
    unsigned durationCount = (n - 1) - valueCount;
    float* time = machine.Operand(0, 1);
    float* chain = machine.Operand(1, valueCount * s + durationCount);
    if (!time || !chain) return false;
    auto valueAt = [&](unsigned j) { return chain + (j - 1) / 2 * (s + 1); };

    float t = *time;
    if (t < 0.0f) t = 0.0f;
    unsigned j = 1;
    float d = j < last ? valueAt(j)[s] : 0.0f;
    while (j < last && d <= t) {
        t -= d;
        j += 2;
        if (j < last) d = valueAt(j)[s];
    }
    float const* from = valueAt(j);
    if (j >= last) return machine.Push(from, static_cast<unsigned char>(s));
    float const* to = valueAt(j + 2);
    float fraction = t / d;
    float result[256];
    for (unsigned i = 0; i < s; ++i) result[i] = from[i] + (to[i] - from[i]) * fraction;
    return machine.Push(result, static_cast<unsigned char>(s));
}

namespace {

// The step of a cycle: a[0] + (b[0] - a[0]) * k / divisor(n), then the counter moves on and returns to 0
// once it reaches n. A zero divisor gives nothing; *zeroDivisorSteps then holds n for the report.
bool CycleStep(TParticleMachineState& machine, int& counter, bool closed, float* zeroDivisorSteps) {
    if (machine.count != 3) return false;
    unsigned char s = machine.OperandSize(0);
    if (machine.OperandSize(1) != s) return false;
    float* a = machine.Operand(0, 2u * s + 1u);
    if (!a) return false;
    float n = a[2 * s];
    float divisor = closed ? n - 1.0f : n;
    if (divisor == 0.0f) {
        *zeroDivisorSteps = n;
        return false;
    }
    float result = a[0] + (a[s] - a[0]) * static_cast<float>(counter) / divisor;
    ++counter;
    if (!(static_cast<float>(counter) < n)) counter = 0;
    return machine.Push(&result, 1);
}

}  // namespace

unsigned char FOpenCycle::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FOpenCycle::Process(TParticleState&, TParticleMachineState& machine) {
    float steps = -1.0f;
    if (CycleStep(machine, mCounter, false, &steps)) return true;
    if (steps >= 0.0f && FirstReport()) {
        PARTICLE_FAILURE("Division by zero in a particle cycle of %g steps", double(steps));
    }
    return false;
}

unsigned char FClosedCycle::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FClosedCycle::Process(TParticleState&, TParticleMachineState& machine) {
    float steps = -1.0f;
    if (CycleStep(machine, mCounter, true, &steps)) return true;
    if (steps >= 0.0f && FirstReport()) {
        PARTICLE_FAILURE("Division by zero in a particle cycle of %g steps", double(steps));
    }
    return false;
}
