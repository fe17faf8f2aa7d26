/*
 * Evaluates instruction streams against raw rows of particle floats, using one value stack held
 * inside the machine. Prepare fixes the member layout, the float limits and the row stride, so it
 * has to come before Run or RunRows. Run then points the particle state at one row and lets each
 * instruction take its operands from the top of the stack and leave its result there.
 */
#include "core/particles/particlemachine.h"

#include <algorithm>
#include <cstring>

#include "core/base/debug.h"
#include "core/particles/particlefunction.h"
#include "core/particles/particleprogram.h"

// The stack and the particle state point into the machine's own arrays, so a copied machine would
// work on another machine's storage.
TParticleMachine::TParticleMachine(TParticleProgram const& program) : mProgram(program) {
    mStack.data = mStackFloats;
    mStack.sizes = mStackSizes;
    mStack.floatCapacity = TParticleMachineState::kStackFloats;
    mParticle.members.sizes = mMemberSizes;
    mMachine.system = &program;
    mMachine.stack = &mStack;
}

void TParticleMachine::Prepare(uint32_t elapsed, unsigned rowFloats, bool spawning) {
    std::memset(mStackSizes, 0, sizeof mStackSizes);
    if (spawning) std::memset(mStackFloats, 0, sizeof mStackFloats);

    std::vector<unsigned char> const& sizes = mProgram.GetMemberSizes();
    unsigned members = static_cast<unsigned>(std::min<size_t>(sizes.size(), TParamSet::kMaxValues));
    if (members < sizes.size()) {
        WriteDbg("A particle has %u members; only the first %u are used", unsigned(sizes.size()), members);
    }
    std::copy(sizes.begin(), sizes.begin() + members, mMemberSizes);
    mParticle.members.ResetPartial(0, mMemberSizes, members);
    mParticle.memberCount = members;
    mParticle.members.floatCapacity = rowFloats;
    // The offset after the last used member is the particle's length; a shorter row lowers it, so
    // 10 floats of members in a row of 8 give 8.
    mParticle.floatCount = std::min<uint32_t>(mParticle.members.offsets[members], rowFloats);
    mParticle.elapsed = spawning ? 0 : elapsed;
    mRowFloats = rowFloats;
}

bool TParticleMachine::Run(TInstructionList const& stream, float* particle) {
    mParticle.members.data = particle;
    mParticle.alive = true;
    mMachine.base = 0;
    mMachine.top = 0;
    mMachine.boundExceeded = false;
    mCompleted = false;
    for (size_t i = 0; i < stream.size(); ++i) {
        PInstruction const& instruction = stream[i];
        // Too few values for its operands: it runs with the base and count of the instruction before.
        if (instruction.operandCount <= mMachine.top) {
            // With three values on the stack and two operands, base becomes 1: the operands are
            // values 1 and 2, and a result overwrites value 1.
            mMachine.base = static_cast<unsigned char>(mMachine.top - instruction.operandCount);
            mMachine.count = instruction.operandCount;
        }
        if (!instruction.function || !instruction.function->Process(mParticle, mMachine)) {
            mStoppedAt = i;
            return mParticle.alive;
        }
        // Push leaves base one past the result, so this keeps the result and drops the other
        // operands; without a push, all operands are dropped.
        mMachine.top = mMachine.base;
    }
    mStoppedAt = stream.size();
    mCompleted = true;
    return mParticle.alive;
}

unsigned TParticleMachine::RunRows(TInstructionList const& stream, float* rows, unsigned rowCount,
                                   unsigned char* alive) {
    unsigned living = 0;
    float* row = rows;
    for (unsigned i = 0; i < rowCount; ++i, row += mRowFloats) {
        bool isAlive = Run(stream, row);
        alive[i] = isAlive ? 1 : 0;
        living += isAlive ? 1 : 0;
    }
    return living;
}
