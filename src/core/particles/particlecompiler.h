// Turns particle expressions into postfix instruction lists in a program's compile buffer: the operands
// of a node are compiled first and the node last, so running the list leaves the node's value on the
// stack.
//
// A script binding drives it one node at a time, in the order the script's CompileParam sees them:
// CompileNumber, CompileConstant and CompileMember for leaves, and CompileOperation for a node once its
// operands are compiled (with the sizes they returned). Compile does the same walk over a C++ tree.
#pragma once

#include <functional>

#include "core/base/str.h"
#include "core/particles/particleexpr.h"
#include "core/particles/particlemember.h"

class TParticleProgram;

class TParticleCompiler {
public:
    // Returned where the script side returns no value at all (a list that is no constant); an operand
    // that returned it counts as size 0.
    static constexpr int kNoResult = -1;
    static constexpr unsigned kMaxOperands = 255;

    using TUnknownNameHandler = std::function<void(str const& name)>;

    explicit TParticleCompiler(TParticleProgram& program);

    // Called with the name of an operation that the function table does not know; the default writes
    // "Type not found: <name>" to the debug log.
    void SetUnknownNameHandler(TUnknownNameHandler handler);

    // A number: pushes it; returns 1.
    int CompileNumber(float value);
    // An all-numeric list without cmd: 2, 3 or 4 numbers push as one value and return the count; any
    // other length compiles nothing and returns kNoResult.
    int CompileConstant(float const* values, unsigned n);
    // A member or data source: reads it; returns its size.
    int CompileMember(ParticleMember member);
    // The node itself, after its n operands: finds the function for the name, asks it for the result
    // size and appends it. Returns the result size, or 0 (compiling nothing) for an unknown name or more
    // than kMaxOperands operands.
    int CompileOperation(str const& name, unsigned char const* operandSizes, unsigned n);

    // Compiles a whole tree; the result is the value's size or kNoResult.
    int Compile(TParticleExpr const& expression);

private:
    TParticleProgram& mProgram;
    TUnknownNameHandler mUnknownName;
};
