// Particle scripts on the Lua side: the fuzzed text is loaded as a particle script through
// Init, then updated and asked for particles a few times. A stub renderer stands in for the
// 2D one (no GL here). Every Lua phase has an instruction and time budget (a count hook
// raising an error; the time covers long library calls such as string.rep in a loop) and the
// state a memory cap, so an endless or greedy script ends the input.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>

#include "core/base/debug.h"
#include "core/particles/failure.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlerenderer.h"
#include "core/script/luaapi.h"
#include "core/script/script.h"

namespace {

class TStubRenderer : public TParticleRenderer {
public:
    void Draw(TVec3 const&, float, std::list<float*> const& particles, int) override {
        for (float* row : particles) sum += row[0];
    }
    void SetTexture(boost::shared_ptr<TTexture>) override {}
    void SetRendererOption(str, float const (&)[4]) override {}
    float* GetPrototypeParticle() override { return prototype; }
    int GetPrototypeParticleSize() override { return 10; }
    str GetLuaInitString() override {
        return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
               "pFrame = Allocate(1);\n";
    }
    float prototype[10] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
    float sum = 0;
};

class TQuietFailure : public TFailure {
public:
    void Failure(char const*, int, char const*) override {}
    void Status(char const*) override {}
};

constexpr int kHookEvery = 1000;
constexpr int kBudget = 200;  // hook calls per phase: 200,000 instructions
constexpr long kMemoryCap = 64L << 20;
constexpr auto kPhaseTime = std::chrono::milliseconds(500);
int gHookCalls = 0;
std::chrono::steady_clock::time_point gPhaseStart;
long gLuaBytes = 0;
lua_Alloc gAlloc = nullptr;
void* gAllocData = nullptr;

void Hook(lua_State* L, lua_Debug*) {
    if (++gHookCalls > kBudget || std::chrono::steady_clock::now() - gPhaseStart > kPhaseTime)
        luaL_error(L, "instruction budget spent");
}

// Forwards to the state's own allocator, refusing growth past the cap.
void* CappedAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    long const grow = static_cast<long>(nsize) - static_cast<long>(ptr ? osize : 0);
    if (nsize > 0 && grow > 0 && gLuaBytes + grow > kMemoryCap) return nullptr;
    void* out = gAlloc(ud, ptr, osize, nsize);
    if (out || nsize == 0) gLuaBytes += grow;
    return out;
}

void StartPhase() {
    gHookCalls = 0;
    gPhaseStart = std::chrono::steady_clock::now();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    static TQuietFailure quiet;
    static bool once = [] {
        SetDbgSink([](char const*) {});
        return true;
    }();
    (void)once;
    TLuaParticleSystem::mFailureHandler = &quiet;

    TStubRenderer renderer;
    TLuaParticleSystem system(&renderer);
    TScript* script = system.GetScript();
    if (!script) return 0;
    lua_State* L = script->GetState();
    gLuaBytes = 0;
    gAlloc = lua_getallocf(L, &gAllocData);
    lua_setallocf(L, CappedAlloc, gAllocData);
    lua_sethook(L, Hook, LUA_MASKCOUNT, kHookEvery);

    std::string text(reinterpret_cast<char const*>(data), size);
    StartPhase();
    system.Init(text.c_str());
    for (int ms : {16, 0, 250, 16}) {
        StartPhase();
        system.CreateParticles(3.5f);
        system.Update(ms);
        system.Draw(TVec3(1, 2, 0));
    }
    return 0;
}
