// Running a Lua file with its compiled chunk held (loads the precompiled bytes only) against
// compiling it on every run, and the cost of one call of a bound member function.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/asset/assetmanager.h"
#include "core/script/luabind.h"
#include "core/script/script.h"
#include "core/script/scriptcode.h"

namespace {
// A file of some size: 200 small functions.
struct TScriptFile {
    TScriptFile() {
        // The process id keeps two runs at the same time from writing and removing each other's
        // file.
        path = "/tmp/velmora_bench_" + std::to_string(getpid()) + ".lua";
        std::string text;
        for (int i = 0; i < 200; ++i) {
            // Each function differs in its name and constant: F7(a, b) returns a + b * 7.
            text += "function F" + std::to_string(i) + "(a, b) local t = {a, b, " + std::to_string(i) +
                    "} return t[1] + t[2] * t[3] end\n";
        }
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        name = str("::") + path.c_str();
    }
    ~TScriptFile() { std::remove(path.c_str()); }
    std::string path;
    str name;
};

void RunHeld(benchmark::State& state) {
    TAssetManager registry;
    TScriptFile file;
    TScript script;
    // Not read again, but it has to live until the loop ends: it is the only difference from
    // RunCompiledEachTime.
    auto held = TScriptCode::Get(file.name, TScript::mLuaPath, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(script.RunScript(file.name));
}
BENCHMARK(RunHeld);

void RunCompiledEachTime(benchmark::State& state) {
    TAssetManager registry;
    TScriptFile file;
    TScript script;
    for (auto _ : state) benchmark::DoNotOptimize(script.RunScript(file.name));
}
BENCHMARK(RunCompiledEachTime);

class TCounter {
public:
    // Returns the running total, not this call's sum: Add(1.5, 3, "x") raises mTotal by 1.5 + 3 +
    // 1 = 5.5.
    double Add(double a, int b, str label) { return mTotal += a + b + label.length(); }
    double mTotal = 0;
};

void BoundMethodCall(benchmark::State& state) {
    TScript script;
    TCounter counter;
    LuaBindMethod(script.GetState(), "Add", &counter, &TCounter::Add);
    // The loop runs inside Lua, so the cost of entering the script once is spread over many bound
    // calls.
    script.DoLuaString("function Loop(n) for i = 1, n do Add(1.5, i, 'x') end end");
    lua_State* L = script.GetState();
    for (auto _ : state) {
        // Lua's calling order: the function goes on the stack first, then its one argument.
        lua_getglobal(L, "Loop");
        lua_pushnumber(L, 1000);
        script.RunFunction(1, 0);
    }
    // Counts bound calls, not passes; the 1000 must match the number pushed for Loop.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BoundMethodCall);
}  // namespace

BENCHMARK_MAIN();
