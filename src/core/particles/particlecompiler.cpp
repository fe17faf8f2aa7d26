/*
 * Emits one instruction per compiled node: a push for constants, a read for members, a function
 * call for operations. Compile walks the operands in order, collects the sizes they return and
 * hands them to CompileOperation, which needs them to ask the function for its own result size.
 * For "add" over a two-float member and a number, the buffer receives the read, the push and then
 * add, compiled with sizes {2, 1}.
 */
#include "core/particles/particlecompiler.h"

#include <vector>

#include "core/base/debug.h"
#include "core/particles/fmember.h"
#include "core/particles/fpush.h"
#include "core/particles/particleprogram.h"

TParticleCompiler::TParticleCompiler(TParticleProgram& program) : mProgram(program) {}

void TParticleCompiler::SetUnknownNameHandler(TUnknownNameHandler handler) {
    mUnknownName = std::move(handler);
}

namespace {

// The instruction takes ownership of function, so callers pass a fresh object. Leaves have no
// operands, so the operand fields keep their defaults.
void Append(TParticleProgram& program, TParticleFunction* function) {
    PInstruction instruction;
    instruction.function.reset(function);
    program.GetCompileBuffer().push_back(instruction);
}

}  // namespace

int TParticleCompiler::CompileNumber(float value) {
    Append(mProgram, new FPush<float>(value));
    return 1;
}

int TParticleCompiler::CompileConstant(float const* values, unsigned n) {
    switch (n) {
        case 2:
            Append(mProgram, new FPush<TVec2>(values));
            return 2;
        case 3:
            Append(mProgram, new FPush<TVec3>(values));
            return 3;
        case 4:
            Append(mProgram, new FPush<TVec4>(values));
            return 4;
        // A single number in a list lands here too: {5} compiles nothing, while the plain number 5
        // goes through CompileNumber.
        default:
            return kNoResult;
    }
}

int TParticleCompiler::CompileMember(ParticleMember member) {
    uint16_t size = ParticleMemberSize(member);
    Append(mProgram, new FGetParticleParam(ParticleMemberBase(member), size));
    return static_cast<unsigned char>(size);
}

int TParticleCompiler::CompileOperation(str const& name, unsigned char const* operandSizes, unsigned n) {
    // Checked first because the count is narrowed to one byte below.
    if (n > kMaxOperands) {
        WriteDbg("Particle operation %s has %u operands; at most %u are allowed", name.c_str(), n,
                 kMaxOperands);
        return 0;
    }
    PInstruction instruction;
    instruction.operandCount = static_cast<unsigned char>(n);
    unsigned char* sizes = instruction.inlineSizes;
    // Short lists fit in the instruction itself; longer ones take room from the program, so the
    // pointer does not depend on this local instruction.
    if (n > PInstruction::kInlineSizes) sizes = mProgram.TakeOperandSizes(static_cast<unsigned char>(n));
    // Null operandSizes makes every operand count as size 0.
    for (unsigned i = 0; i < n; ++i) sizes[i] = operandSizes ? operandSizes[i] : 0;
    instruction.operandSizes = sizes;

    instruction.function = mProgram.GetParticleFunction(name);
    if (!instruction.function) {
        if (mUnknownName) {
            mUnknownName(name);
        } else {
            WriteDbg("Type not found: %s", name.c_str());
        }
        return 0;
    }
    unsigned char result = instruction.function->GetReturnSize(int(n), sizes);
    mProgram.GetCompileBuffer().push_back(instruction);  // the copy points at its own inline sizes
    return result;
}

int TParticleCompiler::Compile(TParticleExpr const& expression) {
    switch (expression.kind) {
        case TParticleExpr::kNumber:
            return CompileNumber(expression.number);
        case TParticleExpr::kMember:
            return CompileMember(expression.member);
        case TParticleExpr::kOther:
            return 0;
        case TParticleExpr::kTable:
            break;
    }
    bool allNumeric = expression.IsAllNumeric();
    if (!expression.hasCmd && allNumeric) {
        std::vector<float> numbers;
        for (auto const& entry : expression.entries) numbers.push_back(entry.number);
        return CompileConstant(numbers.data(), static_cast<unsigned>(numbers.size()));
    }
    // A table without a usable name that is not a plain constant is built as a vector from its
    // entries: {1, m} with a two-float member m becomes fVec with sizes {1, 2}.
    bool named = expression.hasCmd && !expression.cmd.empty();
    str name = named ? expression.cmd : str("fVec");
    std::vector<TParticleExpr> const& operands = named ? expression.params : expression.entries;
    std::vector<unsigned char> sizes;
    for (auto const& operand : operands) {
        int size = Compile(operand);
        // kNoResult is -1 and would turn into 255 in the cast, so negative results become 0 first.
        sizes.push_back(size < 0 ? 0 : static_cast<unsigned char>(size));
    }
    return CompileOperation(name, sizes.data(), static_cast<unsigned>(sizes.size()));
}
