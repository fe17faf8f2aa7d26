// Setting a global state in a chapter with 500 states and 300 triggers of two conditions
// each: every set evaluates every trigger against every state. The budget is 0.5 ms a call,
// under 4% of a 13 ms game tick; "budget_pct" reports the share of it used (over 100: over).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "core/base/str.h"
#include "scene/globalstates.h"
#include "scene/trigger.h"

namespace {

int const kStates = 500;
int const kTriggers = 300;
double const kBudgetMs = 0.5;

str StateName(int i) {
    return str::getFormatted("room%02d.object%03d.state", i % 23, i);
}

str StateValue(int v) {
    return str::getFormatted("value%d", v);
}

// The states with one of three values each, and triggers that wait for two of them; about a
// ninth of the triggers hold at any time, so the walk also reaches the flags and the arming.
void FillChapter(TGlobalStates& states, bool persistent) {
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int> anyState(0, kStates - 1), anyValue(0, 2);
    for (int i = 0; i < kStates; ++i) states.SetGlobalStateSilent(StateName(i), StateValue(anyValue(rng)));
    for (int t = 0; t < kTriggers; ++t) {
        auto* trigger =
            new TTrigger(str::getFormatted("trigger%03d", t), "DoSomething()", persistent, false, true);
        trigger->AddCondition(StateName(anyState(rng)), StateValue(anyValue(rng)));
        trigger->AddCondition(StateName(anyState(rng)), StateValue(anyValue(rng)));
        states.AddTrigger(trigger);
    }
    states.CheckTriggers();
}

void BM_SetGlobalState(benchmark::State& state) {
    TGlobalStates states;
    FillChapter(states, state.range(0) != 0);
    std::vector<str> names, values;
    for (int n = 0; n < kStates; ++n) names.push_back(StateName(n));
    for (int v = 0; v < 3; ++v) values.push_back(StateValue(v));
    int i = 0;
    auto const start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        states.SetGlobalState(names[static_cast<size_t>(i % kStates)], values[static_cast<size_t>(i % 3)]);
        ++i;
    }
    double const ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        (i ? i : 1);
    state.counters["ms_per_call"] = ms;
    state.counters["budget_pct"] = 100.0 * ms / kBudgetMs;
}
// 0: triggers that switch off after firing; 1: persistent triggers.
BENCHMARK(BM_SetGlobalState)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
