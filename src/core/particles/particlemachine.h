// Runs compiled particle streams: one value stack and one particle state, prepared once per spawning
// or updating call and reused for every particle of it, so a run allocates nothing.
#pragma once

#include <cstdint>

#include "core/particles/instruction.h"
#include "core/particles/particlemachinestate.h"
#include "core/particles/particlestate.h"

class TParticleProgram;

class TParticleMachine {
public:
    explicit TParticleMachine(TParticleProgram const& program);
    TParticleMachine(TParticleMachine const&) = delete;
    TParticleMachine& operator=(TParticleMachine const&) = delete;

    // Prepares a run over particles of rowFloats floats each: the stack's sizes are zeroed (and its
    // floats when spawning), the particle state takes the program's member sizes and offsets and the
    // elapsed milliseconds (0 while spawning). Members past rowFloats cannot be read or written.
    void Prepare(uint32_t elapsed, unsigned rowFloats, bool spawning);

    // Runs the stream on one particle; returns its alive flag afterwards. A function that refuses its
    // operands stops the stream for this particle (the next particle runs it whole again).
    bool Run(TInstructionList const& stream, float* particle);

    // Runs the stream over rowCount rows that follow each other in storage, writing each row's alive
    // flag to alive[row] (1 or 0). Returns the number of rows still alive.
    unsigned RunRows(TInstructionList const& stream, float* rows, unsigned rowCount, unsigned char* alive);

    // True when the last Run went through the whole stream (no function refused its operands).
    bool LastRunCompleted() const { return mCompleted; }
    // When it did not: the instruction it stopped at, and whether a bound of the machine (stack,
    // operands, the particle's floats) was the reason.
    size_t LastRunStoppedAt() const { return mStoppedAt; }
    bool LastRunExceededBounds() const { return mMachine.boundExceeded; }

    TParticleState& GetParticleState() { return mParticle; }
    TParticleMachineState& GetMachineState() { return mMachine; }
    TParamSet const& GetStack() const { return mStack; }

private:
    TParticleProgram const& mProgram;
    float mStackFloats[TParticleMachineState::kStackFloats] = {};
    unsigned char mStackSizes[TParticleMachineState::kStackValues] = {};
    unsigned char mMemberSizes[TParamSet::kMaxValues] = {};
    TParamSet mStack;
    TParticleState mParticle;
    TParticleMachineState mMachine;
    unsigned mRowFloats = 0;
    bool mCompleted = false;
    size_t mStoppedAt = 0;
};
