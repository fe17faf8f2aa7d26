// The particle compiler and machine: the bytes are decoded into an expression tree as a
// particle script could build it (numbers, members, constant lists, operations by name, any
// nesting), compiled into the init and anim streams, and run on a few particles.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/particles/failure.h"
#include "core/particles/particlecompiler.h"
#include "core/particles/particleexpr.h"
#include "core/particles/particlemachine.h"
#include "core/particles/particleprogram.h"

namespace {

// Both reports are swallowed, so trees that fail to compile or run don't flood the fuzzer's
// output.
class TQuietFailure : public TFailure {
public:
    void Failure(char const*, int, char const*) override {}
    void Status(char const*) override {}
};

// Decode picks a name by a byte modulo the table's length, so adding, removing or reordering
// entries changes what saved inputs decode to.
char const* const kNames[] = {"assign",     "lt",           "le",      "add",          "unm",
                              "mul",        "div",          "sub",     "index",        "vindex",
                              "newindex",   "fTimeScale",   "fAge",    "fPick",        "fFade",
                              "fOpenCycle", "fClosedCycle", "fAlpha",  "fDebug",       "fDistance",
                              "f2dRadius",  "f2dRotation",  "fVec",    "fRange",       "fExpire",
                              "fLess",      "fLessEqual",   "fRandom", "fNoSuchThing", ""};

// A cursor over the input, which it doesn't own. Reading past the end yields 0, so callers need no
// length checks.
class TReader {
public:
    TReader(uint8_t const* data, size_t size) : mData(data), mSize(size) {}
    uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    bool Empty() const { return mAt >= mSize; }
    // Bytes below 250 give quarter steps from -25 to 37.25: 100 is 0 and 104 is 1. The top six
    // values reach what those steps can't, and 255 takes the next four bytes as the raw bits of a
    // float.
    float Number() {
        uint8_t b = Byte();
        switch (b) {
            case 250:
                return std::numeric_limits<float>::infinity();
            case 251:
                return -std::numeric_limits<float>::infinity();
            case 252:
                return std::numeric_limits<float>::quiet_NaN();
            case 253:
                return 1e30f;
            case 254:
                return -1e30f;
            case 255: {
                float f = 0;
                uint8_t raw[4] = {Byte(), Byte(), Byte(), Byte()};
                std::memcpy(&f, raw, 4);
                return f;
            }
            default:
                return (static_cast<int>(b) - 100) / 4.0f;
        }
    }

private:
    uint8_t const* mData;
    size_t mSize;
    size_t mAt = 0;
};

// Builds one tree, reading the kind byte first and then what that kind needs. Bytes 3, 3, 2, 0,
// 104, 0, 108 become "add" with operands 1 and 2. Past depth 12, or once the input is used up, the
// result is a plain number, which bounds the recursion; with no bytes left that number is -25.
TParticleExpr Decode(TReader& in, std::vector<ParticleMember> const& members, int depth) {
    uint8_t kind = in.Byte();
    if (depth > 12 || in.Empty()) return TParticleExpr::Number(in.Number());
    switch (kind % 6) {
        case 0:
            return TParticleExpr::Number(in.Number());
        case 1:
            return TParticleExpr::Member(members[in.Byte() % members.size()]);
        case 2: {
            std::vector<float> numbers(in.Byte() % 7);
            for (float& n : numbers) n = in.Number();
            return TParticleExpr::List(numbers);
        }
        case 3: {
            str name = kNames[in.Byte() % (sizeof kNames / sizeof kNames[0])];
            // The count, 0 to 5, is drawn without regard to the name, so operations also reach the
            // compiler with too few or too many operands.
            std::vector<TParticleExpr> operands(in.Byte() % 6);
            for (auto& operand : operands) operand = Decode(in, members, depth + 1);
            return TParticleExpr::Node(name, std::move(operands));
        }
        case 4: {
            std::vector<TParticleExpr> entries(in.Byte() % 5);
            for (auto& entry : entries) entry = Decode(in, members, depth + 1);
            TParticleExpr list = TParticleExpr::List(std::move(entries));
            // A list with an empty cmd is a vector builder.
            if (in.Byte() & 1) list.hasCmd = true;
            return list;
        }
        default:
            return TParticleExpr::Other();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    // Static because the global handler still points at it after this call returns.
    static TQuietFailure quiet;
    gParticleFailureHandler = &quiet;

    TParticleProgram program;
    program.EnterBuiltInFunctions();
    // The braces evaluate in order, so the members are allocated in the same sequence on every
    // run. The last one is made by hand instead of allocated. The list must not be empty, since
    // Decode takes a byte modulo its size.
    std::vector<ParticleMember> members = {program.Allocate(2),      program.Allocate(2), program.Allocate(1),
                                           program.Allocate(4),      program.Allocate(1), program.Allocate(2),
                                           MakeParticleMember(-1, 2)};
    // Read after the allocations so that it counts them; the rows below are sized by it.
    unsigned const rowFloats = program.GetParticleSize();
    TParticleCompiler compiler(program);
    compiler.SetUnknownNameHandler([](str const&) {});

    TReader in(data, size);
    // At most 16 statements, each a flag byte followed by a tree. The flag's low bit chooses which
    // stream the compiled statement joins.
    for (int statement = 0; statement < 16 && !in.Empty(); ++statement) {
        bool init = in.Byte() & 1;
        compiler.Compile(Decode(in, members, 0));
        if (init) {
            program.AccumulateInitStream();
        } else {
            program.AccumulateAnimStream();
        }
    }

    TParticleMachine machine(program);
    // Three particles lie end to end in one block, and their values carry over from the init run
    // into each anim run.
    std::vector<float> rows(rowFloats * 3, 0.5f);
    std::vector<unsigned char> alive(3);
    machine.Prepare(0, rowFloats, true);
    machine.RunRows(program.GetInitStream(), rows.data(), 3, alive.data());
    // An ordinary step, a step with no time passed and a long one.
    for (uint32_t elapsed : {16u, 0u, 1000u}) {
        machine.Prepare(elapsed, rowFloats, false);
        machine.RunRows(program.GetAnimStream(), rows.data(), 3, alive.data());
    }
    // A row shorter than the program's particles: members past it must stay untouched.
    machine.Prepare(16, rowFloats / 2, false);
    machine.Run(program.GetAnimStream(), rows.data());
    return 0;
}
