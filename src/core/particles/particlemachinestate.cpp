#include "core/particles/particlemachinestate.h"

#include <cstring>

#include "core/particles/failure.h"

bool TParticleMachineState::Push(float const* values, unsigned char size) {
    if (base >= capacity || base >= kStackValues || stack->offsets[base] + size > stack->floatCapacity) {
        PARTICLE_FAILURE("Particle value stack full: value %u of %u floats does not fit", unsigned(base),
                         unsigned(size));
        return false;
    }
    float* target = stack->data + stack->offsets[base];
    stack->ResetPartial(base, &size, 1);
    if (size > 0) std::memmove(target, values, size * sizeof(float));
    base = static_cast<unsigned char>(base + 1);
    top = base;
    return true;
}

unsigned char TParticleMachineState::OperandSize(unsigned j) const {
    unsigned index = unsigned(base) + j;
    return index < kStackValues ? stack->sizes[index] : 0;
}

float* TParticleMachineState::Operand(unsigned j, unsigned n) const { return OperandAt(j, 0, n); }

float* TParticleMachineState::OperandAt(unsigned j, unsigned skip, unsigned n) const {
    unsigned index = unsigned(base) + j;
    if (index < kStackValues) {
        uint64_t start = uint64_t(stack->offsets[index]) + skip;
        if (start + n <= stack->floatCapacity) return stack->data + start;
    }
    PARTICLE_FAILURE("Particle operand %u reads outside the value stack", j);
    return nullptr;
}
