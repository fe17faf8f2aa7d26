// The particle functions run on known inputs, group by group.
#include <cmath>

#include "core/base/random.h"
#include "core/particles/particledatasource.h"
#include "core/particles/particlerandom.h"
#include "particletestsupport.h"

namespace {

// One row of a table: an expression and the components it must leave on top of the stack. The
// label identifies the row in the output, because a failed check reports a line in the shared loop
// and not the row.
struct TCase {
    char const* label;
    E expression;
    std::vector<float> expected;  // empty: the function refuses its operands
};

// Adds a table runner and two expression builders to the shared fixture. GoogleTest builds a new
// fixture for each test, so changes to the particle and recorded failures never reach another
// test, but they do carry over between evaluations inside one test.
class ParticleFunctions : public ParticleProgramTest {
protected:
    // Evaluates the rows in order on the same particle. ASSERT returns from Check alone, so a row
    // that stops or has the wrong size ends the table while the calling test carries on.
    void Check(std::vector<TCase> const& cases) {
        for (auto const& c : cases) {
            TRunResult result = Evaluate(c.expression);
            // An empty list means refusal here, so a function that completes and pushes nothing,
            // such as assign or fDebug, cannot be expressed as a row and is tested on its own.
            if (c.expected.empty()) {
                EXPECT_FALSE(result.completed) << c.label;
                continue;
            }
            ASSERT_TRUE(result.completed) << c.label;
            // Comparing the sizes first keeps result.top[i] in range in the loop below.
            ASSERT_EQ(c.expected.size(), result.top.size()) << c.label;
            for (size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_NEAR(c.expected[i], result.top[i], 1e-5) << c.label << " component " << i;
            }
        }
    }
    E Member(ParticleMember m) { return E::Member(m); }
    // Indices count from 1, so the float read is base + i - 1. pVelocity starts at float 10, so
    // index 2 reads float 11, which holds 4.
    E Index(ParticleMember m, float i) { return Op("index", {Num(ParticleMemberBase(m)), Num(i)}); }
};

// Comparisons push 1 or 0 as a float. The row with members adds (1,2) and (3,4) from the fixture's
// initial particle. The refused rows cover a vector where a scalar is needed and wrong operand
// counts.
TEST_F(ParticleFunctions, Arithmetic) {
    Check({
        {"vec2 + vec2", Op("add", {Vec2(1, 2), Vec2(3, 4)}), {4, 6}},
        {"vec2 - vec2", Op("sub", {Vec2(5, 7), Vec2(1, 2)}), {4, 5}},
        {"vec2 * scalar", Op("mul", {Vec2(1, 2), Num(3)}), {3, 6}},
        {"vec2 / scalar", Op("div", {Vec2(3, 6), Num(3)}), {1, 2}},
        {"-vec2", Op("unm", {Vec2(1, -2)}), {-1, 2}},
        {"scalar + scalar", Op("add", {Num(1.5f), Num(2)}), {3.5f}},
        {"1 < 2", Op("lt", {Num(1), Num(2)}), {1}},
        {"2 < 1", Op("lt", {Num(2), Num(1)}), {0}},
        {"2 <= 2", Op("le", {Num(2), Num(2)}), {1}},
        {"3 <= 2", Op("le", {Num(3), Num(2)}), {0}},
        {"members", Op("add", {Member(pPosition), Member(pVelocity)}), {4, 6}},
        {"vec2 * vec2 needs a scalar", Op("mul", {Vec2(1, 2), Vec2(3, 4)}), {}},
        {"vec2 / vec2 needs a scalar", Op("div", {Vec2(1, 2), Vec2(3, 4)}), {}},
        {"vec2 < scalar", Op("lt", {Vec2(1, 2), Num(3)}), {}},
        {"add of one operand", Op("add", {Num(1)}), {}},
        {"unm of two operands", Op("unm", {Num(1), Num(2)}), {}},
    });
}

TEST_F(ParticleFunctions, VectorPlusScalarReadsTheFloatsAfterTheScalar) {
    // Nothing lies after the scalar but the stack's zeroed floats of a spawn.
    TRunResult result = Evaluate(Op("add", {Vec2(1, 2), Num(10)}), 0, true);
    ASSERT_TRUE(result.completed);
    // The result takes the size of the first operand, and the second is read as if it were just as
    // long: 1 + 10 = 11, then 2 + 0 = 2.
    EXPECT_EQ((std::vector<float>{11, 2}), result.top);
}

TEST_F(ParticleFunctions, DivisionByZeroDividesAndIsReportedOncePerInstruction) {
    // One instruction divides three components, which covers the three floating-point outcomes:
    // 1/0 is infinity, -2/0 is negative infinity and 0/0 is NaN.
    TRunResult result = Evaluate(Op("div", {Vec3(1, -2, 0), Num(0)}));
    ASSERT_TRUE(result.completed);
    ASSERT_EQ(3u, result.top.size());
    EXPECT_EQ(INFINITY, result.top[0]);
    EXPECT_EQ(-INFINITY, result.top[1]);
    // NaN compares unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(result.top[2]));
    ASSERT_EQ(1u, mFailures.failures.size());
    EXPECT_EQ("Division by zero in a particle expression", mFailures.failures[0]);

    // The same instruction on more particles: no further lines.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Run(mProgram.GetCompileBuffer(), 12, false).completed);
    // The loop calls Run on the buffer already compiled. Evaluate would compile a new instruction,
    // which would be entitled to a report of its own.
    EXPECT_EQ(1u, mFailures.failures.size());
}

// vindex counts from 1 and drops the fraction, so 3.9 selects component 3. fAlpha replaces the
// fourth component of a colour or appends one to a vec3. f2dRotation turns an angle in radians
// into (cos, sin). The distance between the members (1,2) and (3,4) is the root of 4 + 4.
TEST_F(ParticleFunctions, Vectors) {
    Check({
        {"fVec of two scalars", Op("fVec", {Num(1), Num(2)}), {1, 2}},
        {"fVec of a member and numbers", Op("fVec", {Member(pScale), Num(2), Num(3)}), {1, 2, 3}},
        {"fVec of nothing", Op("fVec", {}), {}},
        {"fVec of five", Op("fVec", {Num(1), Num(2), Num(3), Num(4), Num(5)}), {}},
        {"fDistance", Op("fDistance", {Vec2(0, 0), Vec2(3, 4)}), {5}},
        {"fDistance of members", Op("fDistance", {Member(pPosition), Member(pVelocity)}), {std::sqrt(8.0f)}},
        {"vindex 2", Op("vindex", {Vec3(1, 2, 3), Num(2)}), {2}},
        {"vindex 3.9", Op("vindex", {Vec3(1, 2, 3), Num(3.9f)}), {3}},
        {"vindex 0", Op("vindex", {Vec3(1, 2, 3), Num(0)}), {}},
        {"vindex 4", Op("vindex", {Vec3(1, 2, 3), Num(4)}), {}},
        {"vindex -1", Op("vindex", {Vec3(1, 2, 3), Num(-1)}), {}},
        {"fAlpha of a colour",
         Op("fAlpha", {Color(0.1f, 0.2f, 0.3f, 1), Num(0.5f)}),
         {0.1f, 0.2f, 0.3f, 0.5f}},
        {"fAlpha of a vec3", Op("fAlpha", {Vec3(0.1f, 0.2f, 0.3f), Num(0.5f)}), {0.1f, 0.2f, 0.3f, 0.5f}},
        {"fAlpha of a vec2", Op("fAlpha", {Vec2(0.1f, 0.2f), Num(0.5f)}), {}},
        {"f2dRotation 0", Op("f2dRotation", {Num(0)}), {1, 0}},
        {"f2dRotation pi/2", Op("f2dRotation", {Num(1.5707964f)}), {0, 1}},
        {"f2dRotation of a vec2", Op("f2dRotation", {Vec2(0, 0)}), {}},
        {"f2dRadius with a vec2 radius", Op("f2dRadius", {Vec2(1, 1)}), {}},
        {"f2dRadius with a scalar centre", Op("f2dRadius", {Num(1), Num(1)}), {}},
    });
}

// Only the distance from the centre is checked, not the point itself, and it is checked over 20
// evaluations. Without a second operand the centre is the origin.
TEST_F(ParticleFunctions, RadiusLiesOnTheCircle) {
    for (int i = 0; i < 20; ++i) {
        TRunResult around0 = Evaluate(Op("f2dRadius", {Num(2)}));
        ASSERT_EQ(2u, around0.top.size());
        EXPECT_NEAR(2.0, std::hypot(around0.top[0], around0.top[1]), 1e-5);
        TRunResult aroundCentre = Evaluate(Op("f2dRadius", {Num(1), Vec2(10, 20)}));
        ASSERT_EQ(2u, aroundCentre.top.size());
        EXPECT_NEAR(1.0, std::hypot(aroundCentre.top[0] - 10, aroundCentre.top[1] - 20), 1e-5);
    }
}

// An index is bounded by the particle's 12 floats and not by the member it starts from.
// pPosition[3] is float 0 + 3 - 1 = 2, which belongs to pUp, while pVelocity[3] would be float 12,
// one past the end.
TEST_F(ParticleFunctions, ParticleMembersAndIndexing) {
    Check({
        {"pPosition", Member(pPosition), {1, 2}},
        {"pColor", Member(pColor), {1, 1, 1, 1}},
        {"pPosition[2]", Index(pPosition, 2), {2}},
        {"pPosition[3] is pUp's first float", Index(pPosition, 3), {0}},
        {"pVelocity[2], the last float", Index(pVelocity, 2), {4}},
        {"pPosition[0]", Index(pPosition, 0), {}},
        {"pVelocity[3], past the particle", Index(pVelocity, 3), {}},
        {"index with a vec2", Op("index", {Vec2(0, 0), Num(1)}), {}},
    });
}

TEST_F(ParticleFunctions, OutOfRangeIndexIsReported) {
    TRunResult result = Evaluate(Index(pPosition, 0));
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(1u, mFailures.failures.size());
    // The message shows the index as the expression gave it, counted from 1, and not the float it
    // would have reached.
    EXPECT_EQ("Out of range parameter index [0]", mFailures.failures[0]);
}

// Evaluate passes 12 ms by default, and fTimeScale multiplies by elapsed / 1000, so 9.8 becomes
// 0.1176.
TEST_F(ParticleFunctions, AgeAndTimeScale) {
    Check({
        {"fAge", Op("fAge", {}), {12}},
        {"fTimeScale", Op("fTimeScale", {Vec2(0, 9.8f)}), {0, 9.8f * 12 / 1000}},
        {"fAge with an operand", Op("fAge", {Num(1)}), {}},
    });
    // For a spawn the machine sets the elapsed time to 0 whatever is passed in, so the 12 given
    // here must have no effect on either function.
    TRunResult born = Evaluate(Op("fTimeScale", {Num(5)}), 12, true);
    EXPECT_EQ(std::vector<float>{0}, born.top);
    EXPECT_EQ(std::vector<float>{0}, Evaluate(Op("fAge", {}), 12, true).top);
}

// The operands of assign are the value, the first float to write and the size of the member.
// pVelocity is therefore addressed as 10 and 2.
TEST_F(ParticleFunctions, AssignWritesTheParticleAndPushesNothing) {
    TRunResult result = Evaluate(Op("assign", {Vec2(5, 6), Num(10), Num(2)}));
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(0u, result.values);
    EXPECT_EQ(5, mParticle[10]);
    EXPECT_EQ(6, mParticle[11]);

    // A value longer than its member runs on into the members after it.
    EXPECT_TRUE(Evaluate(Op("assign", {Vec3(7, 8, 9), Num(4), Num(1)})).completed);
    EXPECT_EQ((std::vector<float>{7, 8, 9}), std::vector<float>(mParticle + 4, mParticle + 7));
}

// The three targets are a value that starts inside the row but ends past it (10 + 3 = 13 of 12
// floats), a negative start and a start far too large for any row.
TEST_F(ParticleFunctions, AssignNeverWritesOutsideTheParticle) {
    float before[kRowFloats];
    std::copy(mParticle, mParticle + kRowFloats, before);
    EXPECT_FALSE(Evaluate(Op("assign", {Vec3(7, 8, 9), Num(10), Num(2)})).completed);
    EXPECT_FALSE(Evaluate(Op("assign", {Num(7), Num(-1), Num(1)})).completed);
    EXPECT_FALSE(Evaluate(Op("assign", {Num(7), Num(1e30f), Num(1)})).completed);
    // The bound is checked before the first write: floats 10 and 11 could have taken the 7 and the
    // 8, yet they too must be unchanged.
    EXPECT_TRUE(std::equal(before, before + kRowFloats, mParticle));
    EXPECT_FALSE(mFailures.failures.empty());
}

// The operands of newindex are a base, an index counted from 1 and the value, so 0 and 2 address
// float 1. Unlike assign, it leaves the stored value on the stack.
TEST_F(ParticleFunctions, NewIndexStoresAndPushes) {
    TRunResult result = Evaluate(Op("newindex", {Num(0), Num(2), Num(7)}));
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(std::vector<float>{7}, result.top);
    EXPECT_EQ(7, mParticle[1]);

    // The copy is taken after the successful store, so it includes the 7 in float 1.
    float before[kRowFloats];
    std::copy(mParticle, mParticle + kRowFloats, before);
    EXPECT_FALSE(Evaluate(Op("newindex", {Num(0), Num(0), Num(9)})).completed);   // float -1
    EXPECT_FALSE(Evaluate(Op("newindex", {Num(0), Num(-3), Num(9)})).completed);  // counted as 0
    EXPECT_FALSE(Evaluate(Op("newindex", {Num(10), Num(3), Num(9)})).completed);  // float 12
    EXPECT_FALSE(Evaluate(Op("newindex", {Num(-1), Num(1), Num(9)})).completed);  // a data source
    EXPECT_TRUE(std::equal(before, before + kRowFloats, mParticle));
}

// fExpire pushes its operand back as well as deciding the flag. The flag is the result of Run,
// separate from whether the stream completed.
TEST_F(ParticleFunctions, ExpireClearsTheAliveFlag) {
    TRunResult keep = Evaluate(Op("fExpire", {Num(0)}));
    EXPECT_TRUE(keep.alive);
    EXPECT_EQ(std::vector<float>{0}, keep.top);
    TRunResult expire = Evaluate(Op("fExpire", {Num(1)}));
    EXPECT_FALSE(expire.alive);
    EXPECT_EQ(std::vector<float>{1}, expire.top);
    EXPECT_FALSE(Evaluate(Op("fExpire", {Vec2(1, 1)})).completed);
}

// Each operand becomes one parenthesised group with six decimals and a trailing space. The text
// goes to the handler's Status, not to Failure.
TEST_F(ParticleFunctions, DebugWritesTheOperands) {
    TRunResult result = Evaluate(Op("fDebug", {Member(pPosition), Num(0.5f)}));
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(0u, result.values);
    ASSERT_EQ(1u, mFailures.statuses.size());
    EXPECT_EQ("Particle Values: (1.000000,2.000000) (0.500000) ", mFailures.statuses[0]);
}

TEST_F(ParticleFunctions, DataSources) {
    TParticleDataSource locus(2);
    locus.SetValue(100, 200);
    int base = mProgram.RegisterDataSource("dLocus", &locus);
    // Data sources take negative bases, which keeps them apart from the particle's floats. The
    // first gets -1, so the -2 in the table below names a source that was never registered.
    ASSERT_EQ(-1, base);
    ParticleMember dLocus = mProgram.GetDataSourceMember(base);
    Check({
        {"dLocus", Member(dLocus), {100, 200}},
        {"dLocus + pPosition", Op("add", {Member(dLocus), Member(pPosition)}), {101, 202}},
        {"dLocus[2]", Index(dLocus, 2), {200}},
        {"dLocus[3]", Index(dLocus, 3), {}},
        {"dLocus[0]", Index(dLocus, 0), {}},
        {"no second source", Member(MakeParticleMember(-2, 2)), {}},
    });
    // The refused rows above may have left reports in the handler, and the count below must cover
    // only the next evaluation.
    mFailures.failures.clear();
    Evaluate(Index(dLocus, 3));
    ASSERT_EQ(1u, mFailures.failures.size());
    EXPECT_EQ("Out of range parameter index [3] when indexing dLocus", mFailures.failures[0]);
}

// Two generators with the same seed yield the same sequence, so the reference predicts what the
// functions draw through gRandom.
TEST_F(ParticleFunctions, RandomChoicesFollowTheParticleGenerator) {
    TRandom generator;
    TRandom reference;
    generator.Seed(1234);
    reference.Seed(1234);
    TRandom* saved = gRandom;
    gRandom = &generator;

    TRunResult range = Evaluate(Op("fRange", {Vec2(0, 10), Vec2(10, 30)}));
    ASSERT_EQ(2u, range.top.size());
    // The declarators are evaluated from left to right, so r0 is the first draw and r1 the second,
    // matching one draw per component in order.
    float r0 = reference.RandFloat(), r1 = reference.RandFloat();
    EXPECT_FLOAT_EQ(0 + r0 * 10, range.top[0]);
    EXPECT_FLOAT_EQ(10 + r1 * 20, range.top[1]);
    EXPECT_FALSE(Evaluate(Op("fRange", {Vec2(0, 10), Num(1)})).completed);

    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        TRunResult pick = Evaluate(Op("fPick", {Num(0), Vec2(1, 1), Num(2)}));
        ASSERT_TRUE(pick.completed);
        // The first components 0, 1 and 2 tell the three operands apart. The check that follows
        // also guards the access to counts.
        int k = static_cast<int>(pick.top[0]);
        ASSERT_TRUE(k >= 0 && k <= 2);
        if (k == 1) {
            EXPECT_EQ(2u, pick.top.size());  // picked unchanged, with its own size
        }
        ++counts[k];
    }
    // The spread of each count is about 26, the root of 3000 * 1/3 * 2/3, so 90 is roughly three
    // and a half times that. The fixed seed makes the outcome repeatable.
    for (int count : counts) EXPECT_NEAR(1000, count, 90);
    EXPECT_FALSE(Evaluate(Op("fPick", {})).completed);
    gRandom = saved;
}

TEST_F(ParticleFunctions, Fade) {
    auto fade = [](float t) { return Op("fFade", {Num(t), Num(0), Num(1000), Num(10)}); };
    // After the time, values and durations alternate. At t 150 the first 100 ms are used up and
    // half of the second fade has passed: 10 + 0.5 * 10 = 15 and 10 + 0.5 * 30 = 25.
    auto chain = [](float t) {
        return Op("fFade", {Num(t), Vec2(0, 0), Num(100), Vec2(10, 10), Num(100), Vec2(20, 40)});
    };
    // Times outside the fade hold the first or last value. A trailing duration has no value to
    // fade to, so the value before it stays. A zero duration moves straight on to the next value
    // instead of dividing by it.
    Check({
        {"t 500", fade(500), {5}},
        {"t 1000", fade(1000), {10}},
        {"t 5000", fade(5000), {10}},
        {"t -5", fade(-5), {0}},
        {"chain t 50", chain(50), {5, 5}},
        {"chain t 150", chain(150), {15, 25}},
        {"chain t 250", chain(250), {20, 40}},
        {"one value", Op("fFade", {Num(3), Num(7)}), {7}},
        {"ends with a duration", Op("fFade", {Num(500), Num(0), Num(100)}), {0}},
        {"ends with a duration after two values",
         Op("fFade", {Num(500), Num(0), Num(100), Num(10), Num(100)}),
         {10}},
        {"zero duration", Op("fFade", {Num(0), Num(0), Num(0), Num(10)}), {10}},
        {"zero durations then a fade",
         Op("fFade", {Num(50), Num(0), Num(0), Num(10), Num(100), Num(20)}),
         {15}},
        {"no value", Op("fFade", {Num(3)}), {}},
    });
}

// The statement is compiled once and run six times, because the step has to survive from one run
// to the next.
TEST_F(ParticleFunctions, CyclesStepOncePerEvaluation) {
    CompileAnim(Op("fOpenCycle", {Num(0), Num(10), Num(5)}));
    std::vector<float> open;
    for (int i = 0; i < 6; ++i) open.push_back(RunAnim().top.at(0));
    // An open cycle divides the range by the step count, 10 / 5 = 2, and wraps before it reaches
    // the end value.
    EXPECT_EQ((std::vector<float>{0, 2, 4, 6, 8, 0}), open);

    // Compiled statements accumulate in the anim stream, so the open cycle must be dropped first.
    // The row then needs a layout again, here a single member as wide as the particle.
    mProgram.Reset();
    mProgram.Allocate(kRowFloats);
    CompileAnim(Op("fClosedCycle", {Num(0), Num(10), Num(5)}));
    std::vector<float> closed;
    for (int i = 0; i < 6; ++i) closed.push_back(RunAnim().top.at(0));
    // A closed cycle divides by one step fewer, 10 / 4 = 2.5, so the end value 10 is included
    // before it wraps.
    EXPECT_EQ((std::vector<float>{0, 2.5f, 5, 7.5f, 10, 0}), closed);
}

// The divisors are the step count for an open cycle and the step count less one for a closed
// cycle, hence the refusal of 0 and 1 respectively. Vector operands must agree in size but still
// yield a scalar.
TEST_F(ParticleFunctions, CyclesRefuseZeroDivisorsAndOddOperands) {
    Check({
        {"open cycle of 0 steps", Op("fOpenCycle", {Num(0), Num(10), Num(0)}), {}},
        {"closed cycle of 1 step", Op("fClosedCycle", {Num(0), Num(10), Num(1)}), {}},
        {"sizes differ", Op("fOpenCycle", {Vec2(0, 0), Num(10), Num(5)}), {}},
        {"two operands", Op("fOpenCycle", {Num(0), Num(10)}), {}},
        {"vectors use their first components", Op("fOpenCycle", {Vec2(1, 0), Vec2(3, 0), Num(2)}), {1}},
    });
}

}  // namespace
