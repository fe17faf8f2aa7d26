// The evaluation state of one run of a stream: the value stack and the current instruction's operands.
#pragma once

#include <cstdint>

#include "core/particles/paramset.h"

class TParticleProgram;

struct TParticleMachineState {
    static constexpr uint32_t kStackValues = TParamSet::kMaxValues;
    static constexpr uint32_t kStackFloats = 1020;

    TParticleProgram const* system = nullptr;  // reaches the data sources
    TParamSet* stack = nullptr;
    unsigned char base = 0;   // first operand of the current instruction; its result goes here
    unsigned char top = 0;    // values on the stack
    uint32_t capacity = kStackValues;
    unsigned char count = 0;  // operands of the current instruction

    // Stores a value of size floats at base and moves base and top one past it. The values may lie in
    // the stack themselves. False, with a report, when the value would not fit in the stack.
    bool Push(float const* values, unsigned char size);

    // Size of operand j (stack value base + j), 0 when that is outside the stack.
    unsigned char OperandSize(unsigned j) const;
    // Start of operand j when it and the n floats from its start lie inside the stack, else null
    // (with a report): every function reads its operands through this.
    float* Operand(unsigned j, unsigned n) const;
    // As Operand, for the float `skip` places after the start of operand j.
    float* OperandAt(unsigned j, unsigned skip, unsigned n) const;
};
