// One update of a typical particle program (gravity, motion, fading colour and size, expiry: 43
// instructions) over 1,000 and 10,000 particles in contiguous rows.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/particles/particlecompiler.h"
#include "core/particles/particleexpr.h"
#include "core/particles/particlemachine.h"
#include "core/particles/particleprogram.h"

namespace {

using E = TParticleExpr;

// Builds a particle program from expression trees, runs its init stream once over each row, then
// times its anim stream over all rows. The helpers here only shorten the writing of those trees.
// TTypicalProgram owns the finished program and the row size, and BM_ParticleUpdate sizes its
// float array from that and hands both to the machine.
E Num(float v) {
    return E::Number(v);
}
E Vec2(float x, float y) {
    return E::List(std::vector<float>{x, y});
}
E Op(char const* name, std::vector<E> operands) {
    return E::Node(name, std::move(operands));
}
// The assignment's operands are the value first, then the member's base and size.
E Set(ParticleMember m, E value) {
    return Op("assign", {std::move(value), Num(ParticleMemberBase(m)), Num(ParticleMemberSize(m))});
}

// Allocation comes first, since the expressions refer to the allocated members. The compiled
// statements are then gathered in two groups, each closed by its own Accumulate call.
struct TTypicalProgram {
    TParticleProgram program;
    unsigned rowFloats = 0;

    TTypicalProgram() {
        program.EnterBuiltInFunctions();
        ParticleMember pPosition = program.Allocate(2);
        // Never read or written by the statements below; like pFrame, it is there to give the row
        // a typical width. The seven allocations add up to 13 floats.
        program.Allocate(2);  // pUp
        ParticleMember pScale = program.Allocate(1);
        ParticleMember pColor = program.Allocate(4);
        program.Allocate(1);  // pFrame
        ParticleMember pVelocity = program.Allocate(2);
        ParticleMember pLife = program.Allocate(1);
        rowFloats = program.GetParticleSize();
        E position = E::Member(pPosition), velocity = E::Member(pVelocity), life = E::Member(pLife);

        TParticleCompiler compiler(program);
        compiler.Compile(Set(pPosition, Op("f2dRadius", {Num(20)})));
        compiler.Compile(Set(pVelocity, Op("fRange", {Vec2(-50, -50), Vec2(50, 50)})));
        compiler.Compile(Set(pColor, E::List(std::vector<float>{1, 0.5f, 0.2f, 1})));
        // Ends the init group: what is compiled after this belongs to the anim stream.
        program.AccumulateInitStream();

        // Gravity is compiled ahead of the motion, so the position step uses the velocity just
        // changed.
        compiler.Compile(Set(pVelocity, Op("add", {velocity, Op("fTimeScale", {Vec2(0, 98)})})));
        compiler.Compile(Set(pPosition, Op("add", {position, Op("fTimeScale", {velocity})})));
        compiler.Compile(Set(pLife, Op("add", {life, Op("fTimeScale", {Num(1)})})));
        compiler.Compile(
            Set(pColor, Op("fAlpha", {E::Member(pColor), Op("fFade", {life, Num(1), Num(2), Num(0)})})));
        compiler.Compile(Set(pScale, Op("fFade", {life, Num(0.5f), Num(2), Num(1.5f)})));
        compiler.Compile(Op("fExpire", {Op("lt", {Num(3), life})}));
        program.AccumulateAnimStream();
    }
};

void BM_ParticleUpdate(benchmark::State& state) {
    TTypicalProgram typical;
    unsigned count = static_cast<unsigned>(state.range(0));
    // Zeroed because the init stream sets neither pLife nor pScale; life therefore starts at 0.
    // The size_t cast keeps the product out of 32-bit arithmetic.
    std::vector<float> rows(size_t(count) * typical.rowFloats, 0.0f);
    std::vector<unsigned char> alive(count);
    TParticleMachine machine(typical.program);
    machine.Prepare(0, typical.rowFloats, true);
    for (unsigned i = 0; i < count; ++i)
        machine.Run(typical.program.GetInitStream(), &rows[size_t(i) * typical.rowFloats]);

    for (auto _ : state) {
        // Part of the timed work, as a step of 12 is prepared for each update. The full count is
        // passed each time, whatever number RunRows returned before.
        machine.Prepare(12, typical.rowFloats, false);
        unsigned living = machine.RunRows(typical.program.GetAnimStream(), rows.data(), count, alive.data());
        benchmark::DoNotOptimize(living);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["instructions"] = double(typical.program.GetAnimStream().size());
}
BENCHMARK(BM_ParticleUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
