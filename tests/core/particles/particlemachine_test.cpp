// Running streams: the stack discipline, its bounds and runs over many particles.
#include <cmath>

#include "core/base/random.h"
#include "core/particles/builtinfunctions.h"
#include "core/particles/farithmetic.h"
#include "core/particles/fpush.h"
#include "core/particles/particledatasource.h"
#include "particletestsupport.h"

namespace {

TEST(ParamSet, ResetPartialRecomputesOffsetsFromTheIndex) {
    float data[16];
    unsigned char sizes[TParamSet::kMaxValues] = {};
    TParamSet set;
    set.data = data;
    set.sizes = sizes;
    unsigned char first[] = {2, 3, 1};
    ASSERT_TRUE(set.ResetPartial(0, first, 3));
    EXPECT_EQ(3u, set.count);
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 5, 6}), std::vector<uint32_t>(set.offsets, set.offsets + 4));
    unsigned char four = 4;
    ASSERT_TRUE(set.ResetPartial(1, &four, 1));
    EXPECT_EQ(2u, set.count);
    EXPECT_EQ(6u, set.offsets[2]);
    // Its own list is used in place.
    ASSERT_TRUE(set.ResetPartial(0, set.sizes, 2));
    EXPECT_EQ(6u, set.offsets[2]);
    // No value may pass the last slot.
    EXPECT_FALSE(set.ResetPartial(TParamSet::kMaxValues, &four, 1));
    EXPECT_FALSE(set.ResetPartial(200, sizes, 100));
    EXPECT_EQ(2u, set.count);
}

class ParticleMachine : public ParticleProgramTest {
protected:
    // Appends an instruction made by hand with the given operand count.
    void Emit(TParticleFunction* function, unsigned char operands) {
        PInstruction instruction;
        instruction.function.reset(function);
        instruction.operandCount = operands;
        mProgram.GetCompileBuffer().push_back(instruction);
    }
    void EmitNumber(float v) { Emit(new FPush<float>(&v), 0); }
};

TEST_F(ParticleMachine, ValuesNoInstructionConsumesStayOnTheStack) {
    CompileAnim(Num(1));
    CompileAnim(Vec2(2, 3));
    TRunResult result = RunAnim();
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(2u, result.values);
    EXPECT_EQ((std::vector<float>{2, 3}), result.top);
}

TEST_F(ParticleMachine, TooFewValuesKeepThePreviousBaseAndCount) {
    // 1 + 2 leaves one value; the second add finds only that one and runs with base 1 and count 2,
    // reading the stale stack entry 1 (the 2 pushed before) and the zeroed float after it.
    CompileAnim(Op("add", {Num(1), Num(2)}));
    std::unique_ptr<TParticleFunction> add(TParticleFunction::Create(FAdd::ClassId()));
    Emit(add.release(), 2);
    mProgram.AccumulateAnimStream();
    TRunResult result = RunAnim(0, true);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(2u, result.values);
    EXPECT_EQ(std::vector<float>{2}, result.top);
}

TEST_F(ParticleMachine, AStoppedStreamSkipsTheRestButKeepsTheExpiry) {
    CompileAnim(Op("fExpire", {Num(1)}));
    CompileAnim(Op("mul", {Vec2(1, 2), Vec2(3, 4)}));  // a vector times a vector: refused
    CompileAnim(Op("assign", {Num(42), Num(4), Num(1)}));
    TRunResult result = RunAnim();
    EXPECT_FALSE(result.completed);
    EXPECT_FALSE(result.alive);
    EXPECT_EQ(1, mParticle[4]);  // the assignment after the stop did not run
    // A refusal, not a bound: it stopped at FMul (after push, FExpire, push, push).
    EXPECT_EQ(4u, mMachine->LastRunStoppedAt());
    EXPECT_FALSE(mMachine->LastRunExceededBounds());
    // The next particle runs the stream from its start again.
    mParticle[4] = 1;
    EXPECT_FALSE(RunAnim().alive);
}

TEST_F(ParticleMachine, StackHoldsAtMost255Values) {
    for (int i = 0; i < 255; ++i) EmitNumber(float(i));
    mProgram.AccumulateAnimStream();
    TRunResult full = RunAnim();
    EXPECT_TRUE(full.completed);
    EXPECT_EQ(255u, full.values);
    EXPECT_EQ(std::vector<float>{254}, full.top);

    EmitNumber(255);
    mProgram.AccumulateAnimStream();
    TRunResult over = RunAnim();
    EXPECT_FALSE(over.completed);
    EXPECT_EQ(255u, over.values);
    EXPECT_FALSE(mFailures.failures.empty());
    EXPECT_TRUE(mMachine->LastRunExceededBounds());  // a bound, which stops a whole system
}

TEST_F(ParticleMachine, StackHoldsAtMost1020Floats) {
    mProgram.Reset();
    ParticleMember big = mProgram.Allocate(200);
    float row[200] = {};
    row[199] = 7;
    for (int i = 0; i < 6; ++i) CompileAnim(E::Member(big));
    TParticleMachine& machine = *mMachine;
    machine.Prepare(12, 200, false);
    machine.Run(mProgram.GetAnimStream(), row);
    EXPECT_FALSE(machine.LastRunCompleted());
    EXPECT_EQ(5, machine.GetMachineState().top);  // 1000 floats fit, 1200 do not
    EXPECT_EQ(7, machine.GetStack().data[999]);
}

TEST_F(ParticleMachine, OperandsReadingPastTheStackAreRefused) {
    // Four 250-float values fill 1000 floats; adding a scalar to the last one would read 500 floats
    // from float 750.
    mProgram.Reset();
    ParticleMember big = mProgram.Allocate(250);
    float row[250] = {};
    for (int i = 0; i < 4; ++i) CompileAnim(E::Member(big));
    CompileAnim(Num(1));
    std::unique_ptr<TParticleFunction> add(TParticleFunction::Create(FAdd::ClassId()));
    Emit(add.release(), 2);
    mProgram.AccumulateAnimStream();
    TParticleMachine& machine = *mMachine;
    machine.Prepare(12, 250, false);
    machine.Run(mProgram.GetAnimStream(), row);
    EXPECT_FALSE(machine.LastRunCompleted());
    EXPECT_EQ(5, machine.GetMachineState().top);
}

TEST_F(ParticleMachine, MembersPastTheRowAreRefused) {
    // A member allocated after the rows were sized lies past them.
    CompileAnim(E::Member(pVelocity));
    TParticleMachine& machine = *mMachine;
    machine.Prepare(12, 10, false);
    machine.Run(mProgram.GetAnimStream(), mParticle);
    EXPECT_FALSE(machine.LastRunCompleted());
    machine.Prepare(12, kRowFloats, false);
    machine.Run(mProgram.GetAnimStream(), mParticle);
    EXPECT_TRUE(machine.LastRunCompleted());
}

TEST_F(ParticleMachine, PrepareTakesTheLayoutAndTheTime) {
    TParticleMachine& machine = *mMachine;
    machine.Prepare(16, kRowFloats, false);
    TParticleState& state = machine.GetParticleState();
    EXPECT_EQ(6u, state.memberCount);
    EXPECT_EQ(12u, state.floatCount);
    EXPECT_EQ(16u, state.elapsed);
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 4, 5, 9, 10, 12}),
              std::vector<uint32_t>(state.members.offsets, state.members.offsets + 7));
    machine.Prepare(16, kRowFloats, true);
    EXPECT_EQ(0u, state.elapsed);
}

TEST_F(ParticleMachine, RunRowsCoversContiguousParticles) {
    // pPosition = pPosition + fTimeScale(pVelocity); expire when pScale < 0.5.
    CompileAnim(Op("assign", {Op("add", {E::Member(pPosition), Op("fTimeScale", {E::Member(pVelocity)})}),
                              Num(0), Num(2)}));
    CompileAnim(Op("fExpire", {Op("lt", {E::Member(pScale), Num(0.5f)})}));
    float rows[3][kRowFloats] = {
        {0, 0, 0, -1, 1, 1, 1, 1, 1, 0, 1000, 0},
        {5, 5, 0, -1, 0.2f, 1, 1, 1, 1, 0, 0, 1000},
        {1, 1, 0, -1, 1, 1, 1, 1, 1, 0, -1000, -1000},
    };
    unsigned char alive[3] = {};
    TParticleMachine& machine = *mMachine;
    machine.Prepare(500, kRowFloats, false);
    EXPECT_EQ(2u, machine.RunRows(mProgram.GetAnimStream(), &rows[0][0], 3, alive));
    EXPECT_EQ((std::vector<unsigned char>{1, 0, 1}), std::vector<unsigned char>(alive, alive + 3));
    EXPECT_EQ(500, rows[0][0]);
    EXPECT_EQ(505, rows[1][1]);
    EXPECT_EQ(-499, rows[2][0]);
    EXPECT_EQ(-499, rows[2][1]);
}

}  // namespace

namespace {

// Random streams of any function with any operand count, constants of odd values and members anywhere:
// whatever they compute, the particle row's neighbours stay untouched and nothing crashes.
TEST_F(ParticleMachine, RandomProgramsStayInsideTheirBuffers) {
    TRandom random;
    random.Seed(77);
    std::vector<int> classIds;
    for (auto const& entry : kParticleOperators) classIds.push_back(entry.classId());
    for (auto const& entry : kParticleBuilders) classIds.push_back(entry.classId());
    float const odd[] = {0, 1, -1, 2, 3, 9, 11, 12, 255, 256, -255, 0.5f, 1e30f, -1e30f, std::nanf("")};
    TParticleDataSource source(3);
    mProgram.RegisterDataSource("dSource", &source);

    float guarded[3 * kRowFloats];
    for (int program = 0; program < 2000; ++program) {
        mProgram.GetCompileBuffer().clear();
        int length = random.RandRange(1, 40);
        for (int i = 0; i < length; ++i) {
            int kind = random.RandRange(0, 2);
            if (kind == 0) {
                float values[4];
                for (float& v : values) v = odd[random.RandRange(0, 14)];
                int n = random.RandRange(1, 4);
                if (n == 1)
                    mCompiler.CompileNumber(values[0]);
                else
                    mCompiler.CompileConstant(values, unsigned(n));
            } else if (kind == 1) {
                mCompiler.CompileMember(
                    MakeParticleMember(random.RandRange(-3, 20), unsigned(random.RandRange(0, 8))));
            } else {
                Emit(TParticleFunction::Create(classIds[random.RandRange(0, int(classIds.size()) - 1)]),
                     static_cast<unsigned char>(random.RandRange(0, 6)));
            }
        }
        std::fill(guarded, guarded + 3 * kRowFloats, 123.0f);
        TParticleMachine& machine = *mMachine;
        machine.Prepare(12, kRowFloats, program % 2 == 0);
        machine.Run(mProgram.GetCompileBuffer(), guarded + kRowFloats);
        for (unsigned i = 0; i < kRowFloats; ++i) {
            ASSERT_EQ(123.0f, guarded[i]) << "program " << program;
            ASSERT_EQ(123.0f, guarded[2 * kRowFloats + i]) << "program " << program;
        }
        TParticleMachineState const& state = machine.GetMachineState();
        ASSERT_LE(state.top, TParticleMachineState::kStackValues);
        ASSERT_LE(machine.GetStack().offsets[state.top], TParticleMachineState::kStackFloats);
    }
}

}  // namespace
