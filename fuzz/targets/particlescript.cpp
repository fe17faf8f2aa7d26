// Particle scripts on the Lua side: the fuzzed text is loaded as a particle script through
// Init, then updated and asked for particles a few times. A stub renderer stands in for the
// 2D one (no GL here). The script's state runs under the engine's budget, made smaller here,
// so an endless or greedy script ends the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>

#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/particles/failure.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlerandom.h"
#include "core/particles/particlerenderer.h"
#include "core/script/luabudget.h"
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

// The state's budget with a clock that moves one step at each look, so what ends an input is
// the same on every run, however busy the machine: about 200,000 instructions a phase, or the
// allocations of a few hundred large strings, and 4 MB. The allocator looks at the clock once a
// large block, whatever its size, so the cap bounds what those few hundred copies cost.
constexpr TLuaBudget::TLimits kFuzzBudget = {size_t(4) << 20, 200000, 300};
uint64_t gLooks = 0;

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
    // The same particles on every run of an input.
    gRandom->Seed(1234);
    TScript* script = system.GetScript();
    if (!script) return 0;
    TLuaBudget* budget = TLuaBudget::Of(script->GetState());
    if (!budget) return 0;
    budget->SetLimits(kFuzzBudget);
    budget->SetClock([] { return ++gLooks; });

    std::string text(reinterpret_cast<char const*>(data), size);
    system.Init(text.c_str());
    for (int ms : {16, 0, 250, 16}) {
        system.CreateParticles(3.5f);
        system.Update(ms);
        system.Draw(TVec3(1, 2, 0));
    }
    return 0;
}
