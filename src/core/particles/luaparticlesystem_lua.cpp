// The Lua side of TLuaParticleSystem: the globals of a particle Lua state, the functions bound to a
// system, and CompileParam, which compiles one expression tree node by node.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlerandom.h"
#include "core/script/script.h"
#include "core/script/scriptglobals.h"

namespace {

// Registry key of the metatable of members (the table the global ParticleMemberMT starts as).
char const kMemberMetatableKey = 0;

// Converting a double outside the range of int is undefined in C++, hence the clamps: 1e12 gives
// INT_MAX. NaN fails both range tests, so it is caught first and gives 0. Fractions are cut
// towards zero, so 3.9 gives 3 and -3.9 gives -3.
int ToInt(lua_Number value) {
    if (!(value == value)) return 0;
    if (value >= static_cast<lua_Number>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<lua_Number>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// lua_tonumber yields 0 for a missing argument or one that is no number, so such arguments arrive
// as 0 and raise no Lua error.
int ArgInt(lua_State* L, int index) {
    return ToInt(lua_tonumber(L, index));
}

float ArgFloat(lua_State* L, int index) {
    return static_cast<float>(lua_tonumber(L, index));
}

// A negative index counts from the top and would mean another slot after a push. With five values
// on the stack, -1 becomes 5. Pseudo-indices, from LUA_REGISTRYINDEX down, are no stack slots and
// stay as they are.
int AbsoluteIndex(lua_State* L, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

// RandomRange(lo, hi): an integer in lo..hi, both included.
int LuaRandomRange(lua_State* L) {
    lua_pushinteger(L, ParticleRandom().RandRange(ArgInt(L, 1), ArgInt(L, 2)));
    return 1;
}

// RandomFloat(): a single draw from 0 to 1.
int LuaRandomFloat(lua_State* L) {
    lua_pushnumber(L, ParticleRandomFloat());
    return 1;
}

// Guards DefineBuilder, which pastes the name into Lua source. The casts matter because the ctype
// functions are undefined for negative char values.
bool IsIdentifier(char const* text) {
    if (!text || !(std::isalpha(static_cast<unsigned char>(*text)) || *text == '_')) return false;
    for (++text; *text; ++text) {
        if (!(std::isalnum(static_cast<unsigned char>(*text)) || *text == '_')) return false;
    }
    return true;
}

}  // namespace

// The registry and the global refer to one and the same table, so fields a script adds to
// ParticleMemberMT apply to the members PushMember makes. The registry entry remains if a script
// assigns something else to the global. Its key is the address of a static, which no other key can
// equal.
void TLuaParticleSystem::InstallStateGlobals(lua_State* L) {
    lua_newtable(L);
    lua_pushlightuserdata(L, const_cast<char*>(&kMemberMetatableKey));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_setglobal(L, "ParticleMemberMT");
    lua_register(L, "RandomRange", LuaRandomRange);
    lua_register(L, "RandomFloat", LuaRandomFloat);
}

// Turns a method into a plain C function for Lua. The upvalue holds the address of a cell and not
// of a system, so the target is looked up at each call and one closure can serve different systems
// in turn.
template <int (TLuaParticleSystem::*Method)(lua_State*)>
int TLuaParticleSystem::Thunk(lua_State* L) {
    auto* cell = static_cast<TLuaParticleSystem* const*>(lua_touserdata(L, lua_upvalueindex(1)));
    TLuaParticleSystem* system = cell ? *cell : nullptr;
    if (!system) {
        WriteDbg("A particle script function was called while no particle system runs the script");
        return 0;
    }
    return (system->*Method)(L);
}

// The name is argument 1 and the values follow: for N = 2, arguments 2 and 3 fill the first two
// values and the others stay 0.
template <int N>
int TLuaParticleSystem::LuaSetRendererOption(lua_State* L) {
    char const* name = lua_tostring(L, 1);
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < N; ++i) values[i] = ArgFloat(L, i + 2);
    SetRendererOption4(name ? name : "", values[0], values[1], values[2], values[3]);
    return 0;
}

// Needs mScript to be set, as Shared() picks the cell. On the shared state a second system binds
// the same names to the same cell again, which changes nothing for the first. The address of mSelf
// stays valid because a system cannot be copied and deletes its own state when it goes.
void TLuaParticleSystem::BindSystemFunctions() {
    lua_State* L = State();
    if (!L) return;
    // A shared state's functions reach the system loading or updating, so none outlives its system.
    TLuaParticleSystem** cell = Shared() ? &gSharedCurrent : &mSelf;
    struct TBinding {
        char const* name;
        lua_CFunction function;
    };
    TBinding const bindings[] = {
        {"SetRendererOption1", &Thunk<&TLuaParticleSystem::LuaSetRendererOption<1>>},
        {"SetRendererOption2", &Thunk<&TLuaParticleSystem::LuaSetRendererOption<2>>},
        {"SetRendererOption3", &Thunk<&TLuaParticleSystem::LuaSetRendererOption<3>>},
        {"SetRendererOption4", &Thunk<&TLuaParticleSystem::LuaSetRendererOption<4>>},
        {"SetNumParticles", &Thunk<&TLuaParticleSystem::LuaSetNumParticles>},
        {"_SetTexture", &Thunk<&TLuaParticleSystem::LuaSetTexture>},
        {"CreateParticles", &Thunk<&TLuaParticleSystem::LuaCreateParticles>},
        {"Allocate", &Thunk<&TLuaParticleSystem::LuaAllocate>},
        {"CompileParam", &Thunk<&TLuaParticleSystem::LuaCompileParam>},
        {"GetParticleMemberParts", &Thunk<&TLuaParticleSystem::LuaGetParticleMemberParts>},
        {"GetParticleCount", &Thunk<&TLuaParticleSystem::LuaGetParticleCount>},
        {"AccumulateInitStream", &Thunk<&TLuaParticleSystem::LuaAccumulateInitStream>},
        {"AccumulateAnimStream", &Thunk<&TLuaParticleSystem::LuaAccumulateAnimStream>},
        {"Done", &Thunk<&TLuaParticleSystem::LuaDone>},
    };
    for (TBinding const& binding : bindings) {
        lua_pushlightuserdata(L, cell);
        lua_pushcclosure(L, binding.function, 1);
        lua_setglobal(L, binding.name);
    }
}

// A refused name has no Lua function but stays known to the program, where RegisterFunction
// entered it first. The outcome of the chunk is not passed on: an error is reported by RunChunk
// and does not stop the system.
void TLuaParticleSystem::DefineBuilder(str const& name) {
    if (!IsIdentifier(name.c_str())) {
        WriteDbg("Particle function %s has no script builder: not a Lua name", name.c_str());
        return;
    }
    str text =
        str::getFormatted("function %s(...) return CreateValue('%s', {...}) end", name.c_str(), name.c_str());
    RunChunk(text.c_str(), text.length(), name.c_str());
}

// Reached from GetParticleFunction and from the compiler's handler. The message is pushed because
// LuaAlert takes its text from the Lua stack, as after a failed call. It is shown for each unknown
// name, while Fail logs only the first failure.
void TLuaParticleSystem::ReportUnknownName(str const& name) {
    if (lua_State* L = State()) {
        str message = "Type not found: " + name;
        lua_pushstring(L, message.c_str());
        LuaAlert(L);
    } else {
        WriteDbg("Type not found: %s", name.c_str());
    }
    Fail("unknown particle operation %s", name.c_str());
}

// Leaves one value on the stack: a userdata holding the member's bytes, marked by the metatable
// from the registry. That mark is how ToMember recognises it.
void TLuaParticleSystem::PushMember(lua_State* L, ParticleMember member) {
    void* box = lua_newuserdata(L, sizeof member);
    std::memcpy(box, &member, sizeof member);
    lua_pushlightuserdata(L, const_cast<char*>(&kMemberMetatableKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_setmetatable(L, -2);
}

// Accepts only a full userdata of the right size that carries the registry's metatable, so another
// library's userdata is not read as a member. The raw comparison runs no metamethod. On false, the
// stack is as before and the output is untouched, so callers set a default first.
bool TLuaParticleSystem::ToMember(lua_State* L, int index, ParticleMember* member) {
    index = AbsoluteIndex(L, index);
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(ParticleMember)) return false;
    if (!lua_getmetatable(L, index)) return false;
    lua_pushlightuserdata(L, const_cast<char*>(&kMemberMetatableKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool const isMember = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    if (isMember) std::memcpy(member, lua_touserdata(L, index), sizeof *member);
    return isMember;
}

int TLuaParticleSystem::LuaSetNumParticles(lua_State* L) {
    SetNumParticles(ArgInt(L, 1));
    return 0;
}

int TLuaParticleSystem::LuaSetTexture(lua_State* L) {
    char const* name = lua_tostring(L, 1);
    SetTexture(str(name ? name : ""));
    return 0;
}

int TLuaParticleSystem::LuaCreateParticles(lua_State* L) {
    CreateParticles(ArgFloat(L, 1));
    return 0;
}

int TLuaParticleSystem::LuaAllocate(lua_State* L) {
    lua_Number size = lua_tonumber(L, 1);
    // The size as an integer cut to 8 bits.
    long long whole = size == size && std::fabs(size) < 1e18 ? static_cast<long long>(size) : 0;
    PushMember(L, Allocate(static_cast<unsigned char>(whole & 0xFF)));
    return 1;
}

// Returns the base and then the size. An argument that is no member leaves the default in place,
// so the parts are those of member 0.
int TLuaParticleSystem::LuaGetParticleMemberParts(lua_State* L) {
    ParticleMember member = 0;
    ToMember(L, 1, &member);
    lua_pushinteger(L, ParticleMemberBase(member));
    lua_pushinteger(L, ParticleMemberSize(member));
    return 2;
}

int TLuaParticleSystem::LuaGetParticleCount(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(GetParticleCount()));
    return 1;
}

int TLuaParticleSystem::LuaAccumulateInitStream(lua_State*) {
    mProgram.AccumulateInitStream();
    return 0;
}

int TLuaParticleSystem::LuaAccumulateAnimStream(lua_State*) {
    mProgram.AccumulateAnimStream();
    return 0;
}

int TLuaParticleSystem::LuaDone(lua_State*) {
    SetDone();
    return 0;
}

// Returning no value, which a Lua assignment sees as nil, keeps "nothing was compiled" apart from
// a size of 0.
int TLuaParticleSystem::LuaCompileParam(lua_State* L) {
    int size = CompileValue(L, 1);
    if (size == TParticleCompiler::kNoResult) return 0;  // a list that is no constant
    lua_pushinteger(L, size);
    return 1;
}

// Returns the size of the compiled value. Strings, booleans, nil and foreign userdata add no code
// and give 0.
int TLuaParticleSystem::CompileValue(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNUMBER:
            return mCompiler.CompileNumber(static_cast<float>(lua_tonumber(L, index)));
        case LUA_TUSERDATA: {
            ParticleMember member = 0;
            return ToMember(L, index, &member) ? mCompiler.CompileMember(member) : 0;
        }
        case LUA_TTABLE:
            return CompileTable(L, index);
        default:
            return 0;
    }
}

// Sorts a table into one of three forms. {1, 2, 3} is a constant; {cmd = name, params = {a, b}} is
// an operation on its params; {a, 1}, with a member or node in it and no cmd, is its own operand
// list for fVec. Except for the final compiler call, work is done above the saved top, which each
// path restores.
int TLuaParticleSystem::CompileTable(lua_State* L, int index) {
    index = AbsoluteIndex(L, index);
    int const top = lua_gettop(L);
    // Raw reads throughout: a node's metatable turns missing numeric keys into nodes of their own.
    size_t const length = lua_objlen(L, index);
    // Stays true for an empty table, which then goes to CompileConstant with length 0.
    bool allNumeric = true;
    for (size_t i = 1; i <= length && allNumeric; ++i) {
        lua_rawgeti(L, index, static_cast<int>(i));
        allNumeric = lua_type(L, -1) == LUA_TNUMBER;
        lua_pop(L, 1);
    }
    lua_pushstring(L, "cmd");
    lua_rawget(L, index);
    bool const hasCmd = !lua_isnil(L, -1);
    int const cmdType = lua_type(L, -1);
    // The text is copied into name before the pop, since Lua guarantees the pointer only while the
    // value is on the stack. A cmd of any other type leaves the name empty, and the table is then
    // treated as a list.
    str name((cmdType == LUA_TSTRING || cmdType == LUA_TNUMBER) ? lua_tostring(L, -1) : "");
    lua_pop(L, 1);

    if (!hasCmd && allNumeric) {
        // A constant: 2, 3 or 4 numbers; any other length compiles nothing.
        float values[4] = {};
        if (length >= 2 && length <= 4) {
            for (size_t i = 0; i < length; ++i) {
                lua_rawgeti(L, index, static_cast<int>(i + 1));
                values[i] = static_cast<float>(lua_tonumber(L, -1));
                lua_pop(L, 1);
            }
        }
        // Lengths above 4 are passed as 5, so that narrowing a huge length to unsigned cannot turn
        // it into a valid 2, 3 or 4.
        return mCompiler.CompileConstant(values, static_cast<unsigned>(std::min<size_t>(length, 5)));
    }

    // An operation node; without a name, a list of values that become one vector.
    if (name.empty()) {
        name = "fVec";
        lua_pushvalue(L, index);
    } else {
        lua_pushstring(L, "params");
        lua_rawget(L, index);
    }
    int const operands = lua_gettop(L);
    // Params that are missing or no table count as no operands, and the operation compiles without
    // any.
    size_t const n = lua_istable(L, operands) ? lua_objlen(L, operands) : 0;
    // Checked before sizes is filled, as that array has exactly kMaxOperands entries.
    if (n > TParticleCompiler::kMaxOperands) {
        lua_settop(L, top);
        Fail("particle operation %s has %u operands (at most %u)", name.c_str(), unsigned(n),
             TParticleCompiler::kMaxOperands);
        return 0;
    }
    unsigned char sizes[TParticleCompiler::kMaxOperands] = {};
    if (n > 0) {
        // The operands compile first, in order, so that the statement becomes postfix code.
        lua_getglobal(L, "CompileParameters");
        lua_pushvalue(L, operands);
        if (TLuaBudget::PCall(L, 1, 1, 0) != 0) {
            LuaAlert(L);
            lua_settop(L, top);
            Fail("the operands of %s did not compile", name.c_str());
            return 0;
        }
        // CompileParameters hands back a table of operand sizes. Without one, or where an entry is
        // nil, NaN or outside 0..255, the size stays 0.
        if (lua_istable(L, -1)) {
            for (size_t i = 0; i < n; ++i) {
                lua_rawgeti(L, -1, static_cast<int>(i + 1));
                lua_Number size = lua_tonumber(L, -1);
                sizes[i] = size >= 0 && size <= 255 ? static_cast<unsigned char>(size) : 0;
                lua_pop(L, 1);
            }
        }
    }
    // The sizes are in a local array by now, so the stack can be cleared before the operation
    // itself is emitted behind its operands.
    lua_settop(L, top);
    return mCompiler.CompileOperation(name, sizes, static_cast<unsigned>(n));
}
