// Expressions compiled to postfix instruction lists.
#include "core/particles/farithmetic.h"
#include "core/particles/fmember.h"
#include "core/particles/fpush.h"
#include "particletestsupport.h"

namespace {

// One instruction as text: "push1(5)", "param(0,2)" or the function's class name and operand count.
std::string Describe(PInstruction const& instruction) {
    TParticleFunction* f = instruction.function.get();
    // FPush<float> reports the type name TParticleFunction, so pushes are recognised by class
    // before the name is used. The value is cut to an int, so 0.5 would print as push1(0).
    if (auto p = dynamic_cast<FPush<float>*>(f))
        return "push1(" + std::to_string(int(p->GetValue()[0])) + ")";
    // Wider pushes print no values, so a table row checks their width and not their contents.
    if (dynamic_cast<FPush<TVec2>*>(f)) return "push2";
    if (dynamic_cast<FPush<TVec3>*>(f)) return "push3";
    if (dynamic_cast<FPush<TVec4>*>(f)) return "push4";
    if (auto m = dynamic_cast<FGetParticleParam*>(f)) {
        return "param(" + std::to_string(m->GetBase()) + "," + std::to_string(m->GetSize()) + ")";
    }
    return std::string(f->GetTypeName().c_str()) + "/" + std::to_string(instruction.operandCount);
}

// Gives the instructions in stream order, operands before the function that takes them, so whole
// programs compare as lists of strings.
std::vector<std::string> Describe(TInstructionList const& list) {
    std::vector<std::string> out;
    for (auto const& instruction : list) out.push_back(Describe(instruction));
    return out;
}

class ParticleCompiler : public ParticleProgramTest {};

// Each row gives an expression, its instructions and the size Compile returns. For pVelocity +
// fTimeScale(Vec2(0, 9.8)), the member is emitted first, then push2 and FTimeScale/1, and FAdd/2
// last, leaving 2 floats. A refused list emits nothing and returns kNoResult, yet as an operand it
// counts as size 0, so its parent FUnm/1 is still emitted.
TEST_F(ParticleCompiler, ExpressionTable) {
    E stringValue = E::Other();
    E memberAndNumbers = E::List({E::Member(pScale), Num(2), Num(3)});
    E emptyCmd = E::List({Num(1), E::Member(pScale)});
    // Marks the list as having a command while leaving the command's name unset; the compiler then
    // treats it as fVec over its two items.
    emptyCmd.hasCmd = true;
    struct Case {
        char const* label;
        E expression;
        std::vector<std::string> code;
        int size;
    } cases[] = {
        {"a number", Num(5), {"push1(5)"}, 1},
        {"Vec2(1, 2)", Vec2(1, 2), {"push2"}, 2},
        {"Vec3", Vec3(1, 2, 3), {"push3"}, 3},
        {"Color", Color(1, 1, 1, 1), {"push4"}, 4},
        {"Value(5) is no constant", E::List(std::vector<float>{5}), {}, TParticleCompiler::kNoResult},
        {"an empty list", E::List(std::vector<float>{}), {}, TParticleCompiler::kNoResult},
        {"five numbers", E::List(std::vector<float>{1, 2, 3, 4, 5}), {}, TParticleCompiler::kNoResult},
        {"a string", stringValue, {}, 0},
        {"a member", E::Member(pColor), {"param(5,4)"}, 4},
        {"a data source", E::Member(MakeParticleMember(-1, 2)), {"param(-1,2)"}, 2},
        {"a list with a member is fVec",
         memberAndNumbers,
         {"param(4,1)", "push1(2)", "push1(3)", "FVec/3"},
         3},
        {"an empty cmd is fVec", emptyCmd, {"push1(1)", "param(4,1)", "FVec/2"}, 2},
        {"pVelocity + fTimeScale(Vec2(0, 9.8))",
         Op("add", {E::Member(pVelocity), Op("fTimeScale", {Vec2(0, 9.8f)})}),
         {"param(10,2)", "push2", "FTimeScale/1", "FAdd/2"},
         2},
        {"pPosition:Init(Vec2(3, 4))",
         Op("assign", {Vec2(3, 4), Num(0), Num(2)}),
         {"push2", "push1(0)", "push1(2)", "FAssign/3"},
         0},
        {"pPosition[2]", Op("index", {Num(0), Num(2)}), {"push1(0)", "push1(2)", "FIndex/2"}, 1},
        {"fLess maps to FLt", Op("fLess", {Num(1), Num(2)}), {"push1(1)", "push1(2)", "FLt/2"}, 1},
        {"fLessEqual maps to FLe", Op("fLessEqual", {Num(1), Num(2)}), {"push1(1)", "push1(2)", "FLe/2"}, 1},
        {"fFade's size is V1's",
         Op("fFade", {Num(0), Vec3(0, 0, 0), Num(10), Vec3(1, 1, 1)}),
         {"push1(0)", "push3", "push1(10)", "push3", "FFade/4"},
         3},
        {"fAlpha gives 4", Op("fAlpha", {Vec3(1, 1, 1), Num(1)}), {"push3", "push1(1)", "FAlpha/2"}, 4},
        {"an operand with no value counts as size 0",
         Op("unm", {E::List(std::vector<float>{5})}),
         {"FUnm/1"},
         0},
    };
    for (auto const& c : cases) {
        // Compile appends to the buffer, so without this a row would also see the instructions of
        // the rows before it.
        mProgram.GetCompileBuffer().clear();
        EXPECT_EQ(c.size, mCompiler.Compile(c.expression)) << c.label;
        EXPECT_EQ(c.code, Describe(mProgram.GetCompileBuffer())) << c.label;
    }
}

// Operands compile before the function name is looked up, so push1(1) stays in the buffer although
// the node itself returns 0. The handler hears the name once.
TEST_F(ParticleCompiler, UnknownNameCompilesNothingForTheNode) {
    std::vector<std::string> unknown;
    mCompiler.SetUnknownNameHandler([&](str const& name) { unknown.push_back(name.c_str()); });
    EXPECT_EQ(0, mCompiler.Compile(Op("fNope", {Num(1)})));
    EXPECT_EQ(std::vector<std::string>{"push1(1)"}, Describe(mProgram.GetCompileBuffer()));
    EXPECT_EQ(std::vector<std::string>{"fNope"}, unknown);
}

TEST_F(ParticleCompiler, OperandSizesInlineUpToThreeThenInThePool) {
    // Five pushes fill slots 0 to 4, which puts FFade at 5. The next expression pushes three
    // operands at 6 to 8, with Vec2 as a single push, and its function lands at 9.
    mCompiler.Compile(Op("fFade", {Num(0), Num(1), Num(10), Num(2), Num(10)}));
    mCompiler.Compile(Op("fOpenCycle", {Num(0), Vec2(1, 1), Num(5)}));
    // Many more instructions make the buffer grow and move its instructions.
    for (int i = 0; i < 100; ++i) mCompiler.Compile(Num(float(i)));

    // These references are taken only after the loop, because growth of the buffer would have left
    // earlier ones dangling.
    TInstructionList const& code = mProgram.GetCompileBuffer();
    PInstruction const& fade = code[5];
    PInstruction const& cycle = code[9];
    ASSERT_EQ(5, fade.operandCount);
    EXPECT_NE(fade.inlineSizes, fade.operandSizes);
    // Only the five sizes of fFade are in the pool; the three of fOpenCycle fit inline and add
    // nothing.
    EXPECT_EQ(5, mProgram.GetOperandPoolFill());
    EXPECT_EQ((std::vector<unsigned char>{1, 1, 1, 1, 1}),
              std::vector<unsigned char>(fade.operandSizes, fade.operandSizes + 5));
    ASSERT_EQ(3, cycle.operandCount);
    EXPECT_EQ(cycle.inlineSizes, cycle.operandSizes);
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 1}),
              std::vector<unsigned char>(cycle.operandSizes, cycle.operandSizes + 3));

    // Streams take copies that still point at their own inline sizes.
    mProgram.AccumulateAnimStream();
    // A plain member by member copy would leave operandSizes pointing into the old instruction, so
    // the copy has to aim it at its own array. The buffer is emptied by the move, so fade and
    // cycle must not be read from here on.
    PInstruction const& moved = mProgram.GetAnimStream()[9];
    EXPECT_EQ(moved.inlineSizes, moved.operandSizes);
    EXPECT_TRUE(mProgram.GetCompileBuffer().empty());
}

TEST_F(ParticleCompiler, TooManyOperandsCompileNothingForTheNode) {
    // The 300 operands compile one by one before the node is refused, so their pushes remain, as
    // they do for an unknown name.
    std::vector<E> operands(300, Num(1));
    EXPECT_EQ(0, mCompiler.Compile(Op("fDebug", operands)));
    EXPECT_EQ(300u, mProgram.GetCompileBuffer().size());  // the operands only
}

TEST_F(ParticleCompiler, NodeLevelCallsMatchTheTreeWalk) {
    // What a script binding does for pPosition + Vec2(1, 2): leaves first, then the node with their sizes.
    unsigned char sizes[2];
    // Every call appends its instruction at once, so the calls must follow operand order:
    // pPosition, then the constant, then the operation. Each returned size is stored at the index
    // of its operand.
    sizes[0] = static_cast<unsigned char>(mCompiler.CompileMember(pPosition));
    float v[2] = {1, 2};
    sizes[1] = static_cast<unsigned char>(mCompiler.CompileConstant(v, 2));
    EXPECT_EQ(2, mCompiler.CompileOperation("add", sizes, 2));
    // Taken as text before the buffer is cleared, so the second compile can be compared with it.
    std::vector<std::string> byNodes = Describe(mProgram.GetCompileBuffer());
    mProgram.GetCompileBuffer().clear();
    mCompiler.Compile(Op("add", {E::Member(pPosition), Vec2(1, 2)}));
    EXPECT_EQ(byNodes, Describe(mProgram.GetCompileBuffer()));
}

TEST_F(ParticleCompiler, ClassIdentity) {
    int ids[] = {TParticleFunction::ClassId(), FAdd::ClassId(), FSub::ClassId(), FMul::ClassId()};
    // Compares each pair once, so two classes sharing an id would show up here.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GT(ids[i], 0);
        for (size_t j = i + 1; j < 4; ++j) EXPECT_NE(ids[i], ids[j]);
    }
    EXPECT_EQ(FAdd::ClassId(), FAdd::ClassId());

    // Create hands over a new object, which the unique_ptr deletes.
    std::unique_ptr<TParticleFunction> add(TParticleFunction::Create(FAdd::ClassId()));
    ASSERT_TRUE(add);
    EXPECT_STREQ("FAdd", add->GetTypeName().c_str());
    EXPECT_TRUE(add->IsKindOf(FAdd::ClassId()));
    EXPECT_TRUE(add->IsKindOf(TParticleFunction::ClassId()));
    EXPECT_FALSE(add->IsKindOf(FSub::ClassId()));
    std::unique_ptr<TParticleFunction> made(FSubDynamicCreate());
    EXPECT_STREQ("FSub", made->GetTypeName().c_str());

    float one = 1;
    FPush<float> push(&one);
    // FPush has no identity of its own: it answers with the name and id of its base class.
    EXPECT_STREQ("TParticleFunction", push.GetTypeName().c_str());
    EXPECT_TRUE(push.IsKindOf(TParticleFunction::ClassId()));
    EXPECT_FALSE(push.IsKindOf(FAdd::ClassId()));

    // The base class has a valid id but cannot be created from it. Ids that belong to no class,
    // such as 0 and 1 << 30, also give null.
    EXPECT_EQ(nullptr, TParticleFunction::Create(TParticleFunction::ClassId()));
    EXPECT_EQ(nullptr, TParticleFunction::Create(0));
    EXPECT_EQ(nullptr, TParticleFunction::Create(1 << 30));
}

TEST_F(ParticleCompiler, ProgramLayoutAndReset) {
    // The fixture's members follow each other.
    EXPECT_EQ(MakeParticleMember(0, 2), pPosition);
    // pVelocity is the last member, so its base 10 plus its size 2 gives the particle size of 12.
    EXPECT_EQ(10, ParticleMemberBase(pVelocity));
    EXPECT_EQ(2, ParticleMemberSize(pVelocity));
    EXPECT_EQ(12, mProgram.GetParticleSize());

    TParticleFunction* none = nullptr;
    // Data sources take negative bases counting down from -1, which keeps them apart from particle
    // members at 0 and up. A null function still uses up a base, and the member made for it has
    // size 0.
    EXPECT_EQ(-1, mProgram.RegisterDataSource("dLocus", none));
    EXPECT_EQ(-2, mProgram.RegisterDataSource("dUp", none));
    EXPECT_EQ(MakeParticleMember(-2, 0), mProgram.GetDataSourceMember(-2));
    EXPECT_EQ(-2, ParticleMemberBase(MakeParticleMember(-2, 3)));

    mCompiler.Compile(Num(1));
    // Accumulating takes everything compiled since the last such call and empties the buffer, so
    // the call that follows a compile decides its stream: 1 goes to init, 2 and 3 to anim.
    mProgram.AccumulateInitStream();
    mCompiler.Compile(Num(2));
    mCompiler.Compile(Num(3));
    mProgram.AccumulateAnimStream();
    EXPECT_EQ(std::vector<std::string>{"push1(1)"}, Describe(mProgram.GetInitStream()));
    EXPECT_EQ((std::vector<std::string>{"push1(2)", "push1(3)"}), Describe(mProgram.GetAnimStream()));
    // Five operands put sizes in the pool and leave code in the buffer, so the checks after Reset
    // have something to see cleared.
    mCompiler.Compile(Op("fFade", {Num(0), Num(1), Num(10), Num(2), Num(10)}));
    mProgram.Reset();
    EXPECT_EQ(0, mProgram.GetParticleSize());
    EXPECT_TRUE(mProgram.GetMemberSizes().empty());
    EXPECT_EQ(0u, mProgram.GetDataSourceCount());
    EXPECT_TRUE(mProgram.GetInitStream().empty());
    EXPECT_TRUE(mProgram.GetCompileBuffer().empty());
    EXPECT_EQ(0, mProgram.GetOperandPoolFill());
    EXPECT_TRUE(mProgram.HasFunction("fFade"));  // the function table stays
}

}  // namespace
