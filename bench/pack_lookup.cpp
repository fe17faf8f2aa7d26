// Looking up 10,000 names held in a pack archive, and opening and reading them.
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/io/file.h"
#include "core/io/packarchive.h"

namespace {

// Times two uses of one generated archive: resolving its names alone, and opening and reading each
// entry. Both benchmarks get the fixture from Fixture(), which writes the archive and scans for it
// before the timed loops begin. The lookups then go through TFile's static calls, so the scan has
// to come first and the shutdown waits for the fixture's end.
int const kNames = 10000;

// Spreads the files over 40 folders: 41 gives "images/room01/Object00041.png". The capital O makes
// the stored name differ from the lower-case one looked up.
std::string Name(int i) {
    char name[64];
    std::snprintf(name, sizeof name, "images/room%02d/Object%05d.png", i % 40, i);
    return name;
}

// A working folder with an "assets" folder holding one archive of kNames small files.
struct TPackFixture {
    TPackFixture() {
        char pattern[] = "/tmp/velmora-bench-pack-XXXXXX";
        root = mkdtemp(pattern);
        std::string loose = root + "/loose";
        mkdir(loose.c_str(), 0755);
        mkdir((root + "/assets").c_str(), 0755);
        std::vector<std::pair<std::string, std::string>> files;
        std::string content = loose + "/content.bin";
        if (FILE* f = std::fopen(content.c_str(), "wb")) {
            std::fputs("sixteen bytes!!\n", f);
            std::fclose(f);
        }
        for (int i = 0; i < kNames; ++i) files.emplace_back(Name(i), content);
        TPackArchive::Write(files, root + "/assets/bench.qzp");
        // The scan is given no path, so the archive must be written and the working folder changed
        // before it.
        if (chdir(root.c_str()) != 0) std::perror("chdir");
        TFile::ScanForResources();
        for (int i = 0; i < kNames; ++i) {
            std::string n = Name(i);
            for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            names.emplace_back(n.c_str());
        }
    }
    ~TPackFixture() {
        TFile::ShutDownFileSystem();
        // FTW_DEPTH visits a folder after its contents, so remove() finds it empty; FTW_PHYS does
        // not follow symbolic links.
        nftw(
            root.c_str(),
            [](char const* path, struct stat const*, int, struct FTW*) { return std::remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string root;
    std::vector<str> names;
};

TPackFixture& Fixture() {
    // Built on the first call, shared by both benchmarks and destroyed at program exit.
    static TPackFixture fixture;
    return fixture;
}

void BM_LookUp10000PackNames(benchmark::State& state) {
    auto& fixture = Fixture();
    for (auto _ : state) {
        int found = 0;
        for (auto const& name : fixture.names) found += TFile::Exists(name) ? 1 : 0;
        if (found != kNames) state.SkipWithError("a name did not resolve");
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_LookUp10000PackNames)->Unit(benchmark::kMillisecond);

void BM_OpenAndRead10000PackEntries(benchmark::State& state) {
    auto& fixture = Fixture();
    // Larger than the 16 bytes of an entry, so one Read can take the whole file.
    char buffer[32];
    for (auto _ : state) {
        unsigned long total = 0;
        for (auto const& name : fixture.names) {
            TFile f;
            if (f.Open(name, kFileRead)) total += f.Read(buffer, sizeof buffer);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_OpenAndRead10000PackEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
