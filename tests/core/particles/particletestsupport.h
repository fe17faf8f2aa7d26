// A small particle program for tests: the 2D renderer's layout (pPosition, pUp, pScale, pColor,
// pFrame) plus pVelocity, a compiler, a machine and a failure handler that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/particles/failure.h"
#include "core/particles/particlecompiler.h"
#include "core/particles/particleexpr.h"
#include "core/particles/particlemachine.h"
#include "core/particles/particleprogram.h"

class TRecordingFailure : public TFailure {
public:
    void Failure(char const* message, int, char const*) override { failures.push_back(message); }
    void Status(char const* message) override { statuses.push_back(message); }
    std::vector<std::string> failures;
    std::vector<std::string> statuses;
};

using E = TParticleExpr;

inline E Num(float v) {
    return E::Number(v);
}
inline E Vec2(float x, float y) {
    return E::List(std::vector<float>{x, y});
}
inline E Vec3(float x, float y, float z) {
    return E::List(std::vector<float>{x, y, z});
}
inline E Color(float r, float g, float b, float a) {
    return E::List(std::vector<float>{r, g, b, a});
}
inline E Op(char const* name, std::vector<E> operands) {
    return E::Node(name, std::move(operands));
}

// The outcome of running a stream once on the fixture's particle.
struct TRunResult {
    bool completed = false;
    bool alive = true;
    std::vector<float> top;  // the last value left on the stack, empty when none
    unsigned values = 0;     // values left on the stack
};

class ParticleProgramTest : public ::testing::Test {
protected:
    static constexpr unsigned kRowFloats = 12;

    void SetUp() override {
        mSavedHandler = gParticleFailureHandler;
        gParticleFailureHandler = &mFailures;
        mProgram.EnterBuiltInFunctions();
        pPosition = mProgram.Allocate(2);
        pUp = mProgram.Allocate(2);
        pScale = mProgram.Allocate(1);
        pColor = mProgram.Allocate(4);
        pFrame = mProgram.Allocate(1);
        pVelocity = mProgram.Allocate(2);
        float initial[kRowFloats] = {1, 2, 0, -1, 1, 1, 1, 1, 1, 0, 3, 4};
        std::copy(initial, initial + kRowFloats, mParticle);
    }
    void TearDown() override { gParticleFailureHandler = mSavedHandler; }

    // Compiles one statement into the anim stream.
    int CompileAnim(E const& expression) {
        int size = mCompiler.Compile(expression);
        mProgram.AccumulateAnimStream();
        return size;
    }

    // Compiles the expression alone and runs it on the particle as an update of elapsed ms (a spawn
    // when spawning is set).
    TRunResult Evaluate(E const& expression, uint32_t elapsed = 12, bool spawning = false) {
        mProgram.GetCompileBuffer().clear();
        mCompiler.Compile(expression);
        return Run(mProgram.GetCompileBuffer(), elapsed, spawning);
    }

    TRunResult RunAnim(uint32_t elapsed = 12, bool spawning = false) {
        return Run(mProgram.GetAnimStream(), elapsed, spawning);
    }

    TRunResult Run(TInstructionList const& stream, uint32_t elapsed, bool spawning) {
        TParticleMachine& machine = *mMachine;
        machine.Prepare(elapsed, kRowFloats, spawning);
        TRunResult result;
        result.alive = machine.Run(stream, mParticle);
        result.completed = machine.LastRunCompleted();
        TParticleMachineState& state = machine.GetMachineState();
        result.values = state.top;
        if (state.top > 0) {
            TParamSet const& stack = machine.GetStack();
            unsigned last = state.top - 1u;
            float const* start = stack.data + stack.offsets[last];
            result.top.assign(start, start + stack.sizes[last]);
        }
        return result;
    }

    TRecordingFailure mFailures;
    TFailure* mSavedHandler = nullptr;
    TParticleProgram mProgram;
    TParticleCompiler mCompiler{mProgram};
    std::unique_ptr<TParticleMachine> mMachine{new TParticleMachine(mProgram)};
    float mParticle[kRowFloats] = {};
    ParticleMember pPosition = 0, pUp = 0, pScale = 0, pColor = 0, pFrame = 0, pVelocity = 0;
};
