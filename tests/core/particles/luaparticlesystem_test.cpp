/*
 * Runs small Lua particle scripts through TLuaParticleSystem and checks what comes out: the
 * instruction streams that statements compile to, the rows newborn particles get from the
 * prototype and the init stream, the effect of the anim stream during Update, and the draws handed
 * to the renderer. Scripts go in through Run, as pieces on a prepared system, or through Init, as
 * a whole effect. Faults are looked for in the log, in the recorded failures and in IsFailed and
 * IsDone. SharedScriptTest makes its systems share one Lua state, where they must still keep
 * apart.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/particles/farithmetic.h"
#include "core/particles/fmember.h"
#include "core/particles/fpush.h"
#include "core/particles/luaparticlesystemtest.h"
#include "core/particles/particledatasource.h"
#include "core/particles/particlerenderer2d.h"
#include "testpaths.h"

namespace {

// "member", "push1".."push4" or the function's class name, with the operand count.
std::string Describe(PInstruction const& instruction) {
    // The pointer may be null. A dynamic_cast of null gives null, so an instruction without a
    // function falls through the chain to "(none)".
    TParticleFunction* f = instruction.function.get();
    std::string name;
    if (dynamic_cast<FGetParticleParam*>(f)) {
        name = "member";
    } else if (dynamic_cast<FPush<float>*>(f)) {
        name = "push1";
    } else if (dynamic_cast<FPush<TVec2>*>(f)) {
        name = "push2";
    } else if (dynamic_cast<FPush<TVec3>*>(f)) {
        name = "push3";
    } else if (dynamic_cast<FPush<TVec4>*>(f)) {
        name = "push4";
    } else {
        // The characters are copied into name within this statement, so it does not matter whether
        // GetTypeName returns a temporary.
        name = f ? f->GetTypeName().c_str() : "(none)";
    }
    return name + "/" + std::to_string(instruction.operandCount);
}

std::string Describe(TInstructionList const& stream) {
    std::string text;
    // Instructions are written in stream order with one blank between them, such as "member/0
    // push1/0 FAdd/2"; an empty stream gives an empty text.
    for (PInstruction const& instruction : stream) text += (text.empty() ? "" : " ") + Describe(instruction);
    return text;
}

}  // namespace

TEST_F(LuaParticleTest, NewScriptPreparesTheRendererMembersAndTheFramework) {
    TLuaParticleSystem& system = NewSystem();
    EXPECT_EQ(system.GetProgram().GetParticleSize(), 10);
    // The five sizes add up to the 10 floats above, and a member's base is the sum of the sizes
    // before it. pColor is the fourth, so it starts at 2 + 2 + 1 = 5, the value the script reads
    // as pb.
    EXPECT_EQ(system.GetProgram().GetMemberSizes(), (std::vector<unsigned char>{2, 2, 1, 4, 1}));
    Run(system,
        "pb, ps = GetParticleMemberParts(pColor)\n"
        "blend = kBlendAdditiveAlpha; mode = kBlendMode\n"
        "slider = GUI_Slider(7); r, g, b, a = GUI_ColorPick(0.1, 0.2, 0.3, 0.4)\n"
        "hasValueMT = getmetatable(Vec2(1, 2)) == ValueMT and getmetatable(Color(1, 2, 3, 4)) == ValueMT\n"
        "memberMT = getmetatable(pPosition) == ParticleMemberMT\n");
    EXPECT_EQ(Number(system, "pb"), 5);
    EXPECT_EQ(Number(system, "ps"), 4);
    EXPECT_EQ(Number(system, "blend"), 2);
    EXPECT_EQ(Number(system, "slider"), 7);
    EXPECT_DOUBLE_EQ(Number(system, "a"), 0.4);
    // The type is checked first because lua_toboolean takes anything but nil and false for true,
    // so it alone would accept a number or a table.
    EXPECT_EQ(Type(system, "hasValueMT"), LUA_TBOOLEAN);
    lua_getglobal(L(system), "hasValueMT");
    EXPECT_TRUE(lua_toboolean(L(system), -1));
    lua_getglobal(L(system), "memberMT");
    EXPECT_TRUE(lua_toboolean(L(system), -1));
    lua_getglobal(L(system), "mode");
    EXPECT_STREQ(lua_tostring(L(system), -1), "blendmode");
    // Removes the three globals pushed above together. The pop has to follow the string
    // comparison, since the pointer from lua_tostring is only sure to hold while its value is on
    // the stack.
    lua_pop(L(system), 3);
    for (char const* builder :
         {"fTimeScale", "fAge",       "fPick",     "fFade",         "fOpenCycle",   "fClosedCycle", "fAlpha",
          "fDebug",     "fDistance",  "f2dRadius", "f2dRotation",   "fVec",         "fRange",       "fExpire",
          "fLess",      "fLessEqual", "fGreater",  "fGreaterEqual", "CompileParam", "Done"}) {
        EXPECT_EQ(Type(system, builder), LUA_TFUNCTION) << builder;
    }
    EXPECT_FALSE(system.IsFailed());
}

// Arithmetic on members and values builds trees; each statement compiles to postfix code.
TEST_F(LuaParticleTest, StatementsCompileToPostfixCode) {
    struct Case {
        char const* statement;
        char const* anim;
    };
    // Operands come before the operation that takes them, and the figure after the slash is how
    // many it takes. In the first case pVelocity and the Vec2 are pushed, FTimeScale replaces the
    // Vec2 by its scaled value, and FAdd joins the two.
    Case const cases[] = {
        {"Anim(pVelocity + fTimeScale(Vec2(0, 9.8)))", "member/0 push2/0 FTimeScale/1 FAdd/2"},
        // Lua 5.1 hands __unm its operand twice: the node still has one operand.
        {"Anim(-pPosition)", "member/0 FUnm/1"},
        {"Anim(-(pPosition + pUp))", "member/0 member/0 FAdd/2 FUnm/1"},
        {"Anim(-Vec2(1, 2))", "push2/0 FUnm/1"},
        {"Anim(pPosition * 2 - pUp / 4)", "member/0 push1/0 FMul/2 member/0 push1/0 FDiv/2 FSub/2"},
        {"Anim(Vec2(1, 2))", "push2/0"},
        {"Anim(Color(1, 0, 0, 1))", "push4/0"},
        {"Anim(Value(5))", ""},
        {"Anim('text')", ""},
        {"Anim({pScale, 1})", "member/0 push1/0 FVec/2"},
        {"Anim(pPosition[2])", "push1/0 push1/0 FIndex/2"},
        {"Anim((pPosition + pUp)[2])", "member/0 member/0 FAdd/2 push1/0 FVIndex/2"},
        {"Anim(Vec3(1, 2, 3)[3])", "push1/0"},  // a list's own entry is a plain number
        {"Anim(fGreater(pScale, 1))", "push1/0 member/0 FLt/2"},
        {"Anim(fGreaterEqual(pScale, 1))", "push1/0 member/0 FLe/2"},
        {"Anim(fFade(pScale, 0, 100, 1, 100, 2))",
         "member/0 push1/0 push1/0 push1/0 push1/0 push1/0 FFade/6"},
        {"Anim(fAge())", "FAge/0"},
        {"Init(fExpire(1))", "push1/0 FExpire/1"},
        {"pScale:Anim(pScale + 1)", "member/0 push1/0 FAdd/2 push1/0 push1/0 FAssign/3"},
    };
    // Some forms change on the way. fGreater(a, b) compiles as b < a, so its operands stand in
    // reverse order. pPosition[2] pushes two plain numbers for FIndex and not the member, while an
    // entry of a computed vector goes through FVIndex. A member's own Anim adds its base and size
    // after the value, for FAssign.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.statement);
        mSystems.clear();
        TLuaParticleSystem& system = NewSystem();
        // Makes pVelocity exist for the first statement. It adds no instruction of its own, as the
        // expected texts hold the statement's code alone.
        Run(system, "RequireVelocity()");
        Run(system, c.statement);
        EXPECT_EQ(Describe(system.GetProgram().GetAnimStream()), c.anim);
        // This holds for the global Init(fExpire(1)) too: its code is found in the anim stream. A
        // member's own Init, as in the next test, writes to the init stream.
        EXPECT_TRUE(system.GetProgram().GetInitStream().empty());
        // A finished statement leaves nothing behind in the compile buffer, where it would
        // otherwise run into the code of the next one.
        EXPECT_TRUE(system.GetProgram().GetCompileBuffer().empty());
        EXPECT_FALSE(system.IsFailed());
    }
}

TEST_F(LuaParticleTest, MemberInitGoesToTheInitStreamWithItsBaseAndSize) {
    TLuaParticleSystem& system = NewSystem();
    Run(system, "pScale:Init(2)");
    TInstructionList const& init = system.GetProgram().GetInitStream();
    ASSERT_EQ(Describe(init), "push1/0 push1/0 push1/0 FAssign/3");
    // The ASSERT above has shown that these entries are single-float pushes, which the unchecked
    // casts rely on. Entry 0 is the value 2 itself.
    EXPECT_EQ(static_cast<FPush<float>*>(init[1].function.get())->GetValue()[0], 4);  // base of pScale
    EXPECT_EQ(static_cast<FPush<float>*>(init[2].function.get())->GetValue()[0], 1);  // its size
    EXPECT_TRUE(system.GetProgram().GetAnimStream().empty());
}

TEST_F(LuaParticleTest, CompileParamReturnsTheSize) {
    TLuaParticleSystem& system = NewSystem();
    Run(system,
        "a = CompileParam(Vec3(1, 2, 3)); b = CompileParam(pColor); c = CompileParam('x')\n"
        "d = CompileParam(Value(5)); e = CompileParam(2.5); f = CompileParam(fAlpha(pColor, 0.5))\n"
        "g = CompileParam(setmetatable({1, pScale}, ValueMT))");
    // The result is the number of floats the expression leaves: 3 for a Vec3, 4 for pColor, and 4
    // again for fAlpha, which gives back a whole colour. A string compiles to nothing and returns
    // the number 0, unlike Value(5), which returns nil.
    EXPECT_EQ(Number(system, "a"), 3);
    EXPECT_EQ(Number(system, "b"), 4);
    EXPECT_EQ(Number(system, "c"), 0);
    EXPECT_EQ(Type(system, "d"), LUA_TNIL);  // a list that is no constant returns nothing
    EXPECT_EQ(Number(system, "e"), 1);
    EXPECT_EQ(Number(system, "f"), 4);
    EXPECT_EQ(Number(system, "g"), 2);  // a list holding a member is a vector
}

TEST_F(LuaParticleTest, UnknownOperationIsReportedWithoutRunningItsName) {
    TLuaParticleSystem& system = NewSystem();
    // Pasted between single quotes into a piece of Lua text, this name would close the quote, set
    // broken and comment out the rest. That broken is still nil afterwards shows that the name was
    // handled as data.
    Run(system, "Anim(CreateValue(\"nosuch'); broken = true; --\", {1}))");
    EXPECT_TRUE(Logged("Type not found: nosuch'); broken = true; --"));
    EXPECT_EQ(Type(system, "broken"), LUA_TNIL);
    EXPECT_TRUE(system.IsFailed());
    // The operand compiled; the node compiled to nothing.
    EXPECT_EQ(Describe(system.GetProgram().GetAnimStream()), "push1/0");
}

TEST_F(LuaParticleTest, SpawnAccumulatorCarriesFractions) {
    TLuaParticleSystem& system = NewSystem();
    system.CreateParticles(2);  // no capacity: nothing, and nothing added
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetSpawnAccumulator(), 0.0f);

    system.SetNumParticles(4);
    system.CreateParticles(2);
    EXPECT_EQ(system.GetParticleCount(), 2u);
    // A particle is born while the accumulator is above 0, and each birth takes 1 from it. Here 0
    // + 0.5 gives one birth and leaves -0.5; the next 0.5 brings it to exactly 0, which gives
    // none.
    system.CreateParticles(0.5f);
    EXPECT_EQ(system.GetParticleCount(), 3u);
    EXPECT_FLOAT_EQ(system.GetSpawnAccumulator(), -0.5f);
    system.CreateParticles(0.5f);
    EXPECT_EQ(system.GetParticleCount(), 3u);
    // One free slot: one particle, and the 1 taken for the failed attempt is not given back.
    system.CreateParticles(3);
    // The accumulator goes from 0 to 3; the birth leaves 2, the refused attempt leaves 1, and no
    // further attempt is made.
    EXPECT_EQ(system.GetParticleCount(), 4u);
    EXPECT_FLOAT_EQ(system.GetSpawnAccumulator(), 1.0f);
    // A NaN added to the accumulator would stay there, and as it never compares above 0, no
    // particle would be born again. The call therefore leaves the old value.
    system.CreateParticles(std::nanf(""));
    EXPECT_FLOAT_EQ(system.GetSpawnAccumulator(), 1.0f);
}

TEST_F(LuaParticleTest, NewParticlesStartFromThePrototypeAndRunTheInitStream) {
    TLuaParticleSystem& system = NewSystem();
    ASSERT_TRUE(
        system.Init("pLife = Allocate(1)\nSetNumParticles(3)\npPosition:Init(Vec2(5, 6))\npLife:Init(7)\n"
                    "Anim(fExpire(0))"));
    system.CreateParticles(1);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    float const* p = system.GetCollection().GetLive().front();
    // A row is the 10 built-in floats and then pLife. The init stream wrote floats 0 and 1 (5, 6)
    // and float 10 (7); what lies between, such as the scale 1 and the four 1s of the colour,
    // comes from the prototype.
    std::vector<float> row(p, p + 11);
    EXPECT_EQ(row, (std::vector<float>{5, 6, 0, -1, 1, 1, 1, 1, 1, 0, 7}));
}

// Births from a particle generator at 100 per second and expiry after 0.1 s, over 12 ms updates.
TEST_F(LuaParticleTest, SpawnAndExpiryCountsOverUpdates) {
    TLuaParticleSystem& system = NewSystem();
    ASSERT_TRUE(
        system.Init("pLife = Allocate(1)\nSetNumParticles(32)\npLife:Init(0)\n"
                    "pLife:Anim(pLife + fTimeScale(1))\nAnim(fExpire(fGreater(pLife, 0.1)))\n"
                    "local rate = NewParticleGenerator()\n"
                    "function Update(seconds) born = rate(100, seconds * 1000); Spawn(born) end\n"));
    // 100 a second over 12 ms is 1.2 particles an update. The fifths left over make a whole one at
    // every fifth update, so five updates give 6.
    int const pattern[5] = {1, 1, 1, 1, 2};
    std::vector<int> births;
    for (int update = 0; update < 40; ++update) {
        system.Update(12);
        births.push_back(pattern[update % 5]);
        EXPECT_EQ(Number(system, "born"), pattern[update % 5]) << update;
        // A particle lives through 8 anim runs (0.096 s) and expires in its 9th (0.108 s).
        int expected = 0;
        // Sums the births of the last 8 updates, this one included. The birth update counts as an
        // anim run because the stream runs after the script's Update. Eight updates bring at most
        // 10 births, so the 32 rows never fill and no birth is refused.
        for (int u = std::max(0, update - 7); u <= update; ++u) expected += births[u];
        EXPECT_EQ(system.GetParticleCount(), static_cast<unsigned>(expected)) << update;
    }
    EXPECT_FALSE(system.IsFailed());
}

TEST_F(LuaParticleTest, ParticleGeneratorAndTimeout) {
    TLuaParticleSystem& system = NewSystem();
    Run(system,
        "local g = NewParticleGenerator()\nseq = ''\nfor i = 1, 10 do seq = seq .. g(100, 12) end\n"
        "local z = NewParticleGenerator()\nzero = z(0, 12) + z(0, 500)\nafter = z(100, 12)\n"
        "local t = NewTimeout(0.02)\nt1 = t(0.012); t2 = t(0.012); t3 = t(0.012)\n");
    // Each call is worth 1.2 particles, and ten calls give 12. The generator keeps its remainder
    // between calls, which is why the 2 comes at the fifth and tenth.
    lua_getglobal(L(system), "seq");
    EXPECT_STREQ(lua_tostring(L(system), -1), "1111211112");
    lua_pop(L(system), 1);
    // A rate of 0 emits nothing and leaves the generator working.
    EXPECT_EQ(Number(system, "zero"), 0);
    EXPECT_EQ(Number(system, "after"), 1);
    // A timeout looks at what is left before it subtracts: 0.02, then 0.008, then -0.004. The
    // second call takes it below 0 but still gives false; the third finds it there and gives true.
    for (char const* name : {"t1", "t2", "t3"}) {
        lua_getglobal(L(system), name);
        EXPECT_EQ(lua_toboolean(L(system), -1) != 0, std::string(name) == "t3") << name;
        lua_pop(L(system), 1);
    }
}

TEST_F(LuaParticleTest, UpdatePassesSecondsAsTheFormattedText) {
    TLuaParticleSystem& system = NewSystem();
    ASSERT_TRUE(system.Init("function Update(s) got = s end"));
    system.Update(12);
    // Exact comparison works because the seconds reach Lua as text: "0.012" is read as the same
    // double as the literal here, while a float 0.012 widened to double would differ from it.
    EXPECT_EQ(Number(system, "got"), 0.012);
    // A negative time is handed to the script as 0, so its timers cannot run backwards.
    system.Update(-5);
    EXPECT_EQ(Number(system, "got"), 0.0);
}

TEST_F(LuaParticleTest, DrawHandsTheLiveParticlesAndTheCapacity) {
    TLuaParticleSystem& system = NewSystem();
    system.SetNumParticles(8);
    system.Draw(TVec3(1, 2, 3));
    EXPECT_TRUE(Renderer().draws.empty());  // no live particle: nothing, even with capacity
    system.CreateParticles(3);
    system.SetAlpha(0.25f);
    system.Draw(TVec3(1, 2, 3));
    ASSERT_EQ(Renderer().draws.size(), 1u);
    EXPECT_EQ(Renderer().draws[0].particles, 3u);
    // This is the capacity set by SetNumParticles; the 3 live particles are counted in the field
    // above.
    EXPECT_EQ(Renderer().draws[0].count, 8);
    EXPECT_EQ(Renderer().draws[0].alpha, 0.25f);
    EXPECT_EQ(Renderer().draws[0].position.y, 2.0f);
}

TEST_F(LuaParticleTest, AlphaIsClamped) {
    TLuaParticleSystem& system = NewSystem();
    EXPECT_EQ(system.GetAlpha(), 1.0f);
    system.SetAlpha(1.5f);
    EXPECT_EQ(system.GetAlpha(), 1.0f);
    system.SetAlpha(-1.0f);
    EXPECT_EQ(system.GetAlpha(), 0.0f);
    // NaN is neither above 1 nor below 0, so it passes the clamp unchanged.
    system.SetAlpha(std::nanf(""));
    EXPECT_TRUE(std::isnan(system.GetAlpha()));
}

TEST_F(LuaParticleTest, RendererOptionsAndBlendMode) {
    TLuaParticleSystem& system = NewSystem();
    Run(system, "SetBlendMode(kBlendSubtractive)\nSetRendererOption3('other', 1, 2, 3, 4)");
    ASSERT_EQ(Renderer().options.size(), 2u);
    EXPECT_EQ(Renderer().options[0], "blendmode");
    // An option always carries four values, and unused ones are 0. SetBlendMode fills the first;
    // SetRendererOption3 takes three numbers, so the fourth argument in the script, 4, is dropped.
    EXPECT_EQ(Renderer().optionValues[0], (std::vector<float>{3, 0, 0, 0}));
    EXPECT_EQ(Renderer().optionValues[1], (std::vector<float>{1, 2, 3, 0}));
}

TEST_F(LuaParticleTest, RowsAreSizedWhenStorageIsMade) {
    TLuaParticleSystem& system = NewSystem();
    // pLate is allocated after the storage: its statement cannot write past the 10-float rows.
    ASSERT_TRUE(system.Init("SetNumParticles(2)\npLate = Allocate(2)\npLate:Init(Vec2(9, 9))"));
    EXPECT_EQ(system.GetRowFloats(), 10u);
    // pLate starts at float 10 and takes 2, while a row ends after float 9. The script itself
    // loads without complaint; the fault shows when the first birth runs the init stream.
    system.CreateParticles(2);
    EXPECT_TRUE(system.IsFailed());
    ASSERT_FALSE(mFailures.failures.empty());
    EXPECT_NE(mFailures.failures[0].find("passes the end of the particle"), std::string::npos);
    // The first row born (the last row of the storage) holds the prototype; the row before it was not
    // touched, and the system stopped before a second birth.
    float const* storage = system.GetCollection().GetStorage();
    EXPECT_EQ(std::vector<float>(storage + 10, storage + 20),
              (std::vector<float>{0, 0, 0, -1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(std::vector<float>(storage + 0, storage + 10),
              (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(system.GetParticleCount(), 1u);
    system.Draw(TVec3());
    EXPECT_TRUE(Renderer().draws.empty());
}

// Each fault of a running system: what still draws after a spawn of 4 and two updates, the one line
// that reports it (in the log or through the failure handler), and whether the system reports done.
TEST_F(LuaParticleTest, FaultsTable) {
    struct Case {
        char const* what;
        char const* script;
        size_t drawn;  // particles drawn; 0: nothing
        char const* report;
        bool done;
    };
    Case const cases[] = {
        // A refusal skips the rest of one particle's stream: pK is 0, 1, 2, 3, and pPosition[0] is out
        // of range, so the first particle keeps its colour and the others turn green. All four draw.
        {"a function refusing on one particle",
         "pK = Allocate(1)\nSetNumParticles(4)\npK:Init(fOpenCycle(0, 4, 4))\n"
         "pScale:Anim(CreateValue('index', {0, pK}))\npColor:Anim(Color(0, 1, 0, 1))",
         4, "Out of range parameter index [0]", false},
        {"a zero divisor", "SetNumParticles(4)\npScale:Anim(pScale / 0)", 4,
         "Division by zero in a particle expression", false},
        // What the script built before the error stays: the capacity and pScale's statement.
        {"a Lua error in the loaded script",
         "SetNumParticles(4)\npScale:Anim(pScale + 1)\nerror('broken script')\nSetNumParticles(0)", 4,
         "broken script", false},
        {"a Lua error in Update", "SetNumParticles(4)\nfunction Update(s) error('update broke') end", 4,
         "update broke", false},
        {"too many particles", "SetNumParticles(1000000)", 0, "beyond the limit", true},
        {"a negative count", "SetNumParticles(-1)", 0, "beyond the limit", true},
        {"a particle of more than 255 floats", "pBig = Allocate(250)\nSetNumParticles(4)", 0,
         "more than 255 floats", true},
        {"a member past the row", "SetNumParticles(4)\npLate = Allocate(2)\npLate:Anim(pLate + Vec2(1, 1))",
         0, "lies outside the particle", true},
        {"an unknown operation", "SetNumParticles(4)\nAnim(CreateValue('nosuch', {1}))", 0,
         "Type not found: nosuch", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The log, the failures and the renderers belong to the fixture, so they are emptied for
        // each case; otherwise Reports would count the lines of earlier ones.
        mSystems.clear();
        mRenderers.clear();
        mLog.clear();
        mFailures.failures.clear();
        TLuaParticleSystem& system = NewSystem();
        // True for every row of the table, even where the script raises an error or asks for too
        // much: Init refuses a script that does not compile, and these all do.
        EXPECT_TRUE(system.Init(c.script));
        system.CreateParticles(4);
        system.Update(12);
        system.Update(12);
        system.Draw(TVec3());
        if (c.drawn == 0) {
            EXPECT_TRUE(Renderer().draws.empty());
        } else {
            ASSERT_EQ(Renderer().draws.size(), 1u);
            EXPECT_EQ(Renderer().draws[0].particles, c.drawn);
        }
        // A fault can recur for every particle at both updates, yet it must be reported once.
        EXPECT_EQ(Reports(c.report), 1u);
        // Both flags follow the same column. A refusal, a zero divisor or a Lua error leaves the
        // system running, while a fault in the program's limits or layout stops it and makes it
        // report done.
        EXPECT_EQ(system.IsDone(), c.done);
        EXPECT_EQ(system.IsFailed(), c.done);
    }
}

TEST_F(LuaParticleTest, ARefusalSkipsOnlyThatParticlesStream) {
    TLuaParticleSystem& system = NewSystem();
    ASSERT_TRUE(
        system.Init("pK = Allocate(1)\nSetNumParticles(4)\npK:Init(fOpenCycle(0, 4, 4))\n"
                    "pScale:Anim(CreateValue('index', {0, pK}))\npColor:Anim(Color(0, 1, 0, 1))"));
    system.CreateParticles(4);
    system.Update(12);
    int green = 0;
    int untouched = 0;
    // Indexes count from 1, so pK = 0 is the one refused; 1, 2 and 3 can be read, and those
    // particles go on to the colour statement. Particles are told apart by their pK, so the order
    // of the live list does not matter.
    for (float const* p : system.GetCollection().GetLive()) {
        // pScale is float 4, pColor floats 5 to 8, pK float 10.
        if (p[10] == 0.0f) {
            EXPECT_EQ(p[4], 1.0f);  // the assignment and everything after it skipped
            EXPECT_EQ(p[5], 1.0f);
            ++untouched;
        } else {
            EXPECT_EQ(p[6], 1.0f);
            EXPECT_EQ(p[5], 0.0f);
            ++green;
        }
    }
    EXPECT_EQ(untouched, 1);
    EXPECT_EQ(green, 3);
    EXPECT_EQ(Reports("anim stream stopped at instruction"), 1u);
}

TEST_F(LuaParticleTest, ScriptsThatDoNotCompileAreRefused) {
    TLuaParticleSystem& system = NewSystem();
    EXPECT_FALSE(system.Init("SetNumParticles(4"));
    EXPECT_TRUE(system.IsDone());
    // The refused text never ran, so it set no capacity either, and asking for births gives none.
    system.CreateParticles(2);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    // A fresh program is accepted again.
    system.NewScript();
    EXPECT_FALSE(system.IsDone());
    EXPECT_TRUE(system.Init("SetNumParticles(4)"));
    EXPECT_FALSE(system.IsDone());
}

TEST_F(LuaParticleTest, DivisionByZeroIsReportedOnce) {
    TLuaParticleSystem& system = NewSystem();
    ASSERT_TRUE(system.Init("SetNumParticles(50)\npScale:Anim(pScale / 0)"));
    system.CreateParticles(50);
    system.Update(12);
    system.Update(12);
    // 50 particles divided at two updates make 100 divisions by zero, and one report.
    EXPECT_EQ(mFailures.failures.size(), 1u);
    EXPECT_EQ(mFailures.failures[0], "Division by zero in a particle expression");
}

TEST_F(LuaParticleTest, ScriptFiles) {
    // A scratch folder with a script that compiles and one that does not.
    std::filesystem::path const dir =
        std::filesystem::temp_directory_path() / ("velmora-particles-" + std::to_string(::getpid()));
    // The process id in the folder's name keeps test runs going on at the same time out of each
    // other's files.
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of its statement, so the file is complete on
    // disk before Init reads it.
    std::ofstream(dir / "syntax_error.lua") << "SetNumParticles(4\n";
    std::ofstream(dir / "counter.lua") << "SetNumParticles(4)\npScale:Init(2)\nlocal first = true\n"
                                          "function Update(seconds)\n"
                                          "    if first then Spawn(3); first = false end\nend\n";
    std::string const folder = "::" + dir.string() + "/";

    TLuaParticleSystem& system = NewSystem();
    EXPECT_FALSE(system.Init("assets/particles/missing.lua"));
    EXPECT_FALSE(system.Init(str((folder + "syntax_error.lua").c_str())));
    // The refused script has left the system done; a fresh program is started before the next file
    // is loaded.
    system.NewScript();
    ASSERT_TRUE(system.Init(str((folder + "counter.lua").c_str())));
    // The folder is kept as it was given, with the "::" in front and the slash at the end.
    EXPECT_STREQ(system.GetScriptFolder().c_str(), folder.c_str());
    EXPECT_FALSE(system.IsFailed());
    system.Update(12);
    system.Update(12);
    // The local first lets only the first of the two updates spawn, so the count is 3 and not the
    // full 4.
    EXPECT_EQ(system.GetParticleCount(), 3u);
    std::filesystem::remove_all(dir);
}

TEST_F(LuaParticleTest, DataSources) {
    TLuaParticleSystem& system = NewSystem();
    TParticleDataSource early(2);
    system.RegisterDataSource("dEarly", &early);
    system.NewScript();  // forgets the source
    EXPECT_EQ(system.GetProgram().GetDataSourceCount(), 0u);
    // 0 means refused. Accepted sources get numbers below 0, so the two cannot be confused.
    EXPECT_EQ(system.RegisterDataSource("dNull", nullptr), 0);

    TParticleDataSource locus(2), up(2);
    locus.SetValue(40, 30);
    up.SetValue(0, -1);
    // Numbers start at -1 and go down, and they start again after NewScript: dEarly had been
    // registered before. The number serves as the source's base in a script, so a negative base
    // tells a source from a member, whose base is 0 or more.
    EXPECT_EQ(system.RegisterDataSource("dLocus", &locus), -1);
    EXPECT_EQ(system.RegisterDataSource("dUp", &up), -2);
    EXPECT_STREQ(locus.GetName().c_str(), "dLocus");
    ASSERT_TRUE(
        system.Init("SetNumParticles(2)\npPosition:Init(dLocus + Vec2(1, 1))\npScale:Init(dUp[2] * -3)\n"
                    "b, s = GetParticleMemberParts(dUp)"));
    EXPECT_EQ(Number(system, "b"), -2);
    EXPECT_EQ(Number(system, "s"), 2);
    system.CreateParticles(1);
    float const* p = system.GetCollection().GetLive().front();
    // The position is (40, 30) + (1, 1). The scale below is the second value of dUp times -3, so
    // -1 * -3 = 3.
    EXPECT_EQ(p[0], 41);
    EXPECT_EQ(p[1], 31);
    EXPECT_EQ(p[4], 3);
    EXPECT_FALSE(system.IsFailed());
}

TEST_F(LuaParticleTest, RandomRangeIncludesBothEnds) {
    TLuaParticleSystem& system = NewSystem();
    Run(system,
        "seen = {}\nfor i = 1, 300 do local r = RandomRange(1, 3); seen[r] = (seen[r] or 0) + 1 end\n"
        "count = 0\nfor k, v in pairs(seen) do count = count + 1 end\n"
        "f = RandomFloat()");
    // With even draws, the chance that 300 of them miss one of the three values is below 1 in
    // 10^52, so this does not fail by luck. Together with the check below it also shows that no
    // value outside 1 to 3 came up.
    EXPECT_EQ(Number(system, "count"), 3);
    Run(system, "ok = seen[1] and seen[2] and seen[3] and true or false");
    lua_getglobal(L(system), "ok");
    EXPECT_TRUE(lua_toboolean(L(system), -1));
    lua_pop(L(system), 1);
    double f = Number(system, "f");
    EXPECT_GE(f, 0.0);
    EXPECT_LE(f, 1.0);
}

TEST_F(LuaParticleTest, RandomGeneratorLivesWithTheSystems) {
    // Holds only if no system from an earlier test is still alive, as the generator is shared by
    // the whole program.
    EXPECT_EQ(gRandom, nullptr);
    NewSystem();
    NewSystem();
    // Both systems use one generator, and gRandomCount counts its users: it survives the first
    // system dropped and goes with the last.
    EXPECT_NE(gRandom, nullptr);
    EXPECT_EQ(gRandomCount, 2);
    mSystems.pop_back();
    EXPECT_NE(gRandom, nullptr);
    mSystems.pop_back();
    EXPECT_EQ(gRandom, nullptr);
    EXPECT_EQ(gRandomCount, 0);
}

TEST_F(LuaParticleTest, EachSystemHasItsOwnState) {
    TLuaParticleSystem& a = NewSystem();
    TLuaParticleSystem& b = NewSystem();
    EXPECT_NE(a.GetScript(), b.GetScript());
    // gScript holds the state that systems share in the one-script mode, so it stays null while
    // each has its own.
    EXPECT_EQ(TLuaParticleSystem::gScript, nullptr);
}

// The same fixture with "lpsonescript" switched on, which makes the systems run in one Lua state,
// gScript, counted by gScriptUseCount.
class SharedScriptTest : public LuaParticleTest {
protected:
    // The setting has to be in place before a test makes its first system, because a system gets
    // its state when it is made.
    void SetUp() override {
        LuaParticleTest::SetUp();
        TPlatform::SetConfig("lpsonescript", "1");
    }
};

TEST_F(SharedScriptTest, SystemsShareOneStateAndKeepTheirOwnUpdate) {
    // The counter runs on across tests, so the indexes below are compared with its value at the
    // start and not with fixed numbers.
    int const firstIndex = TLuaParticleSystem::gUpdateCount;
    TLuaParticleSystem& a = NewSystem();
    TLuaParticleSystem& b = NewSystem();
    EXPECT_EQ(a.GetScript(), b.GetScript());
    EXPECT_EQ(TLuaParticleSystem::gScript, a.GetScript());
    EXPECT_EQ(TLuaParticleSystem::gScriptUseCount, 2);
    EXPECT_EQ(a.GetUpdateIndex(), firstIndex);
    EXPECT_EQ(b.GetUpdateIndex(), firstIndex + 1);

    // Both scripts define a global Update in the same state, and the second would replace the
    // first. Each system's function is therefore kept under a global of its own, Update followed
    // by its index, which is checked below.
    ASSERT_TRUE(
        a.Init("SetNumParticles(8)\nfunction Update(s) CreateParticles(1); seenA = GetParticleCount() end"));
    ASSERT_TRUE(
        b.Init("SetNumParticles(8)\nfunction Update(s) CreateParticles(2); seenB = GetParticleCount() end"));
    a.Update(12);
    b.Update(12);
    // CreateParticles names no system: the call reaches the one being updated, so a gets 1 and b
    // gets 2.
    EXPECT_EQ(a.GetParticleCount(), 1u);
    EXPECT_EQ(b.GetParticleCount(), 2u);
    EXPECT_EQ(Type(a, str::getFormatted("Update%d", a.GetUpdateIndex()).c_str()), LUA_TFUNCTION);

    // b ran NewScript last; once it is gone, a's calls reach a and nothing reaches the dead system.
    int const bIndex = b.GetUpdateIndex();
    // Destroys b, so the reference must not be used from here on; its index was read before for
    // that reason.
    mSystems.pop_back();
    EXPECT_EQ(TLuaParticleSystem::gScriptUseCount, 1);
    // The function of the dead system is taken out of the shared state with it.
    EXPECT_EQ(Type(a, str::getFormatted("Update%d", bIndex).c_str()), LUA_TNIL);
    a.Update(12);
    EXPECT_EQ(a.GetParticleCount(), 2u);
    EXPECT_EQ(Number(a, "seenA"), 2);
    // A function called with no system loading or updating does nothing.
    Run(a, "CreateParticles(1)");
    EXPECT_EQ(a.GetParticleCount(), 2u);

    mSystems.pop_back();
    EXPECT_EQ(TLuaParticleSystem::gScript, nullptr);
    EXPECT_EQ(TLuaParticleSystem::gScriptUseCount, 0);
}

TEST_F(SharedScriptTest, DataSourceGlobalsOutliveNewScript) {
    TLuaParticleSystem& system = NewSystem();
    TParticleDataSource early(2);
    system.RegisterDataSource("dEarly", &early);
    system.NewScript();
    // NewScript empties the program's list of sources but keeps the shared state and its globals,
    // so dEarly is still there as userdata.
    EXPECT_EQ(system.GetProgram().GetDataSourceCount(), 0u);
    EXPECT_EQ(Type(system, "dEarly"), LUA_TUSERDATA);
}

TEST_F(LuaParticleTest, FrameworkHelpers) {
    TLuaParticleSystem& system = NewSystem();
    // SetUpGravity makes pVelocity itself, and the RequireVelocity after it must find that member
    // and not allocate a second one. CreateValue also leaves its node in the global t, so a
    // script's own global of that name is overwritten by the call.
    Run(system,
        "SetUpGravity(9.8)\nfirst = pVelocity\nRequireVelocity()\nsame = rawequal(first, pVelocity)\n"
        "node = CreateValue('add', {1, 2})\nglobalT = rawequal(t, node)\n"
        "created = 0\nfunction Create() created = created + GetParticleCount() end\n"
        "SetNumParticles(4)\nSpawn(2)\nUpdate(0.5)\n"
        "v1, v3 = #Value(1), #Vec3(1, 2, 3)\n");
    // pVelocity = pVelocity + fTimeScale(Vec2(0, 9.8)), at every update.
    EXPECT_EQ(Describe(system.GetProgram().GetAnimStream()),
              "member/0 push2/0 FTimeScale/1 FAdd/2 push1/0 push1/0 FAssign/3");
    // The 10 built-in floats and the 2 of pVelocity; a second allocation would make it 14.
    EXPECT_EQ(system.GetProgram().GetParticleSize(), 12);  // allocated once
    for (char const* flag : {"same", "globalT"}) {
        lua_getglobal(L(system), flag);
        EXPECT_TRUE(lua_toboolean(L(system), -1)) << flag;
        lua_pop(L(system), 1);
    }
    EXPECT_EQ(Number(system, "created"), 2);  // Spawn creates, then calls the script's Create
    EXPECT_EQ(Number(system, "v1"), 1);
    EXPECT_EQ(Number(system, "v3"), 3);
    EXPECT_FALSE(system.IsFailed());
}

TEST_F(LuaParticleTest, DoneIsSetByTheScriptAndClearedByInit) {
    TLuaParticleSystem& system = NewSystem();
    ASSERT_TRUE(
        system.Init("local left = NewTimeout(0.03)\nfunction Update(s) if left(s) then Done() end end"));
    int updates = 0;
    // The bound of 10 ends the loop even if the script never calls Done.
    while (!system.IsDone() && updates < 10) {
        system.Update(12);
        ++updates;
    }
    EXPECT_EQ(updates, 4);  // 0.03 left, then 0.018, 0.006, -0.006: below 0 at the 4th
    system.Update(12);      // a done system still updates
    EXPECT_TRUE(system.IsDone());
    // Init alone clears the done flag; no NewScript is needed after a script that ended by itself.
    ASSERT_TRUE(system.Init("x = 1"));
    EXPECT_FALSE(system.IsDone());
}

TEST_F(LuaParticleTest, RegisteredFunctionsGetAScriptBuilder) {
    TLuaParticleSystem& system = NewSystem();
    system.RegisterFunction("fSum", FAdd::ClassId());
    // A builder is a Lua function with the registered name, which this text cannot be; the
    // registration is logged and the system carries on.
    system.RegisterFunction("bad name()", FAdd::ClassId());
    EXPECT_TRUE(Logged("bad name() has no script builder"));
    Run(system, "Anim(fSum(pPosition, pUp))");
    // The builder gives the same code as writing pPosition + pUp.
    EXPECT_EQ(Describe(system.GetProgram().GetAnimStream()), "member/0 member/0 FAdd/2");
    EXPECT_TRUE(system.GetParticleFunction("fSum")->IsKindOf(FAdd::ClassId()));
    EXPECT_FALSE(system.GetParticleFunction("fNothing"));
    EXPECT_TRUE(Logged("Type not found: fNothing"));
}

// The fuzz target's seeds that never end, and one that grows without end: each stops its call
// with one log line naming the script, and the effect goes on as after any Lua error. The
// budget is made small, and its clock moves a step at each look, so the stop comes at the same
// point on every run.
TEST_F(LuaParticleTest, ARunawayScriptStopsWithOneLineNamingIt) {
    std::string const seeds = VELMORA_TEST_DATA "/../../fuzz/corpus/particlescript/";
    // Each row is arranged so that one limit is reached first. A clock step of 1 passes 20 ms
    // after a few looks; with a step of 0 no time passes, leaving the instruction count or the
    // memory to decide.
    struct TCase {
        std::string script;
        char const* name;  // as the log line gives it
        TLuaBudget::TLimits limits;
        uint64_t step;  // clock milliseconds a look
        char const* why;
    } const cases[] = {
        {"::" + seeds + "busy.lua",
         "particlescript/busy.lua:",
         {size_t(64) << 20, 500000, 20},
         1,
         "more than 20 ms in one call"},
        {"::" + seeds + "endless.lua",
         "particlescript/endless.lua:2:",
         {size_t(64) << 20, 500000, 20},
         0,
         "more than 500000 instructions in one call"},
        {"local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1e5) .. i end",
         "[string \"particle script\"]:",
         {size_t(2) << 20, 500000, 20},
         0,
         "more than 2 MB of memory"},
    };
    for (auto const& c : cases) {
        mLog.clear();
        TLuaParticleSystem& system = NewSystem();
        TLuaBudget* budget = TLuaBudget::Of(L(system));
        ASSERT_NE(budget, nullptr);
        // The budget belongs to the Lua state, so the limits are set for each new system, after it
        // is made and before its script is loaded.
        budget->SetLimits(c.limits);
        // The lambda keeps its own time in now and moves it on at each call, so the result does
        // not depend on the speed of the machine.
        budget->SetClock([now = uint64_t(0), step = c.step]() mutable { return now += step; });
        // A stop while loading counts as a Lua error in a script that compiled: Init still returns
        // true and the system has not failed.
        EXPECT_TRUE(system.Init(c.script.c_str())) << c.script;
        ASSERT_EQ(Reports("script stopped"), 1u) << c.script;
        EXPECT_TRUE(Logged(std::string(c.name) + " script stopped: " + c.why)) << c.script << "\n" << mLog[0];
        EXPECT_FALSE(system.IsFailed());
    }
    // endless.lua's Update never returns either: its first stop stops the system, reported once.
    TLuaParticleSystem& system = *mSystems[1];
    // The systems of the loop are still held, and the second is endless.lua's, with its limit of
    // 500000 instructions. The log is emptied so that only the two updates below are counted.
    mLog.clear();
    system.Update(16);
    system.Update(16);
    EXPECT_EQ(Reports("particlescript/endless.lua:1: script stopped: more than 500000 instructions"), 1u);
    EXPECT_TRUE(system.IsFailed());
}

// An Update that never returns is stopped by the budget once; the system then fails and reports
// done, its Update is never called again, so the frames after the first cost no script time. A
// Lua error in Update is not such a stop: that system goes on and is called at every frame.
TEST_F(LuaParticleTest, AnUpdateStoppedByTheBudgetFailsTheSystem) {
    TLuaParticleSystem& runaway = NewSystem();
    TLuaParticleSystem& failing = NewSystem();
    for (TLuaParticleSystem* system : {&runaway, &failing}) {
        TLuaBudget* budget = TLuaBudget::Of(L(*system));
        ASSERT_NE(budget, nullptr);
        budget->SetLimits({size_t(64) << 20, 200000, 1000});
        // With the clock standing still the limit of 1000 ms cannot be reached, so the 200000
        // instructions decide.
        budget->SetClock([] { return uint64_t(0); });
    }
    ASSERT_TRUE(
        runaway.Init("calls = 0\nSetNumParticles(4)\n"
                     "function Update(s)\n calls = calls + 1\n while true do end\nend\n"));
    ASSERT_TRUE(failing.Init("calls = 0\nfunction Update(s) calls = calls + 1 error('broken') end\n"));
    mLog.clear();
    // The two systems take turns, so the stop of one is seen not to disturb the other.
    for (int frame = 0; frame < 3; ++frame) {
        runaway.Update(16);
        failing.Update(16);
    }
    // The script counts before it enters its endless loop, so 1 after three frames shows that
    // Update was entered once.
    EXPECT_EQ(Number(runaway, "calls"), 1);
    EXPECT_TRUE(runaway.IsFailed());
    EXPECT_TRUE(runaway.IsDone());
    ASSERT_EQ(Reports("Particle system stopped"), 1u);
    EXPECT_TRUE(Logged("[string \"particle script\"]:5: script stopped: more than 200000 instructions"));
    EXPECT_EQ(Reports("script stopped"), 1u);

    // Called at all three frames, although each call raises the error; the report below still
    // comes once.
    EXPECT_EQ(Number(failing, "calls"), 3);
    EXPECT_FALSE(failing.IsFailed());
    EXPECT_EQ(Reports("broken"), 1u);
}

// An effect's script that never returns does not keep the program from closing.
TEST_F(LuaParticleTest, AClosingProgramStopsARunningScript) {
    TLuaParticleSystem& system = NewSystem();
    // The check is not tied to one system, so it has to be removed again or scripts of later tests
    // would stop too. The destructor of restore does that on every way out of the test.
    TScript::SetStopCheck([] { return true; });
    struct TRestore {
        ~TRestore() { TScript::SetStopCheck(nullptr); }
    } restore;
    system.Init("while true do end");
    EXPECT_EQ(Reports("script stopped: the program is closing"), 1u);
}
