// The evaluation state of one run of a stream: the value stack and the current instruction's operands.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/particles/paramset.h"

class TParticleProgram;

struct TParticleMachineState {
    static constexpr uint32_t kStackValues = TParamSet::kMaxValues;
    static constexpr uint32_t kStackFloats = 1020;

    TParticleProgram const* system = nullptr;  // reaches the data sources
    TParamSet* stack = nullptr;
    unsigned char base = 0;  // first operand of the current instruction; its result goes here
    unsigned char top = 0;   // values on the stack
    uint32_t capacity = kStackValues;
    unsigned char count = 0;  // operands of the current instruction
    // Set when a value or an operand would lie outside the stack, or a function would read or write
    // outside the particle. A function that merely refuses its operands stops the stream for one
    // particle; a bound exceeded stops the whole system.
    bool boundExceeded = false;

    // Marks a bound exceeded; returns false, for the function to return.
    bool ExceedBound() {
        boundExceeded = true;
        return false;
    }

    // Stores a value of size floats at base and moves base and top one past it. The values may lie in
    // the stack themselves. False, with a report, when the value would not fit in the stack (a bound).
    // It runs for every instruction on every particle, so it is inline.
    bool Push(float const* values, unsigned char size) {
        if (base >= capacity || base >= kStackValues || stack->offsets[base] + size > stack->floatCapacity) {
            return ReportFullStack(size);
        }
        uint32_t start = stack->offsets[base];
        float* target = stack->data + start;
        stack->sizes[base] = size;
        stack->offsets[base + 1] = start + size;
        stack->count = base + 1u;
        if (values >= target || values + size <= target) {
            // Apart from its new place, or (taken from the stack) at or after it: a forward copy is safe.
            for (unsigned i = 0; i < size; ++i) target[i] = values[i];
        } else {
            std::memmove(target, values, size * sizeof(float));
        }
        base = static_cast<unsigned char>(base + 1);
        top = base;
        return true;
    }

    // Size of operand j (stack value base + j), 0 when that is outside the stack.
    unsigned char OperandSize(unsigned j) const {
        unsigned index = unsigned(base) + j;
        return index < kStackValues ? stack->sizes[index] : 0;
    }
    // Start of operand j when it and the n floats from its start lie inside the stack, else null
    // (with a report; a bound): every function reads its operands through this.
    float* Operand(unsigned j, unsigned n) { return OperandAt(j, 0, n); }
    // As Operand, for the float `skip` places after the start of operand j.
    float* OperandAt(unsigned j, unsigned skip, unsigned n) {
        unsigned index = unsigned(base) + j;
        if (index < kStackValues) {
            uint64_t start = uint64_t(stack->offsets[index]) + skip;
            if (start + n <= stack->floatCapacity) return stack->data + start;
        }
        return ReportOutsideStack(j);
    }

private:
    bool ReportFullStack(unsigned char size);
    float* ReportOutsideStack(unsigned j);
};
