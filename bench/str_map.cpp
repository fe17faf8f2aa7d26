// Copying and comparing str keys in a map of 10,000 entries.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "core/base/str.h"

namespace {

// Times filling a map, looking up in it and copying a vector, all over the same 10,000 keys, which
// are built outside the timed loops. The keys differ only in the five digits after a shared
// 18-character prefix, "room00000" to "room09999".
std::vector<str> MakeKeys() {
    std::vector<str> keys;
    for (int i = 0; i < 10000; ++i)
        keys.push_back(str::getFormatted("assets/scenes/room%05d/picture.png", i));
    return keys;
}

void BM_StrMapInsert(benchmark::State& state) {
    std::vector<str> keys = MakeKeys();
    for (auto _ : state) {
        std::map<str, str> map;
        // Each pass starts from an empty map, and its destruction at the end of the pass is timed
        // too.
        for (auto const& key : keys) map[key] = key;
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_StrMapInsert);

void BM_StrMapLookup(benchmark::State& state) {
    std::vector<str> keys = MakeKeys();
    std::map<str, str> map;
    for (auto const& key : keys) map[key] = key;
    for (auto _ : state) {
        size_t found = 0;
        // Each key is present, so found ends at 10,000.
        for (auto const& key : keys) found += map.count(key);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StrMapLookup);

void BM_StrCopy(benchmark::State& state) {
    std::vector<str> keys = MakeKeys();
    for (auto _ : state) {
        std::vector<str> copies(keys);
        benchmark::DoNotOptimize(copies.data());
    }
}
BENCHMARK(BM_StrCopy);

}  // namespace

BENCHMARK_MAIN();
