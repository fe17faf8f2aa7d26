// One compiled instruction of a particle program.
#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

#include "core/particles/particlefunction.h"

struct PInstruction {
    static constexpr unsigned kInlineSizes = 3;

    // A fresh function per instruction, so that state kept in it (a cycle's counter) is the instruction's.
    boost::shared_ptr<TParticleFunction> function;
    // The operand sizes: the inline sizes for up to 3 operands, otherwise the program's operand-size pool.
    // Read only while compiling.
    unsigned char const* operandSizes = inlineSizes;
    unsigned char inlineSizes[kInlineSizes] = {};
    unsigned char operandCount = 0;  // stack values the instruction consumes

    PInstruction() = default;
    PInstruction(PInstruction const& other) { *this = other; }
    PInstruction& operator=(PInstruction const& other) {
        function = other.function;
        for (unsigned i = 0; i < kInlineSizes; ++i) inlineSizes[i] = other.inlineSizes[i];
        operandCount = other.operandCount;
        // A copy keeps pointing at its own inline sizes, never at the original's.
        operandSizes = other.operandSizes == other.inlineSizes ? inlineSizes : other.operandSizes;
        return *this;
    }
};

using TInstructionList = std::vector<PInstruction>;
