// Parsing a 1 MB XML document into a TXmlNode tree, from memory and from a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/xml/xmlnode.h"

namespace {

// About 1 MB of game-data-like XML: attributes, element text, entities, nesting.
std::string const& Document() {
    // Times the same parse from two sources, so that the cost of reading a file shows against
    // parsing from memory. Both benchmarks share one document, built on first use, and parse it
    // into a new root each time, so freeing the tree is timed too.
    static std::string text = [] {
        std::string t = "<?xml version=\"1.0\"?>\n<scene name=\"bench\">\n";
        // The size is tested before each append, so the text passes 1 MB by less than one object,
        // plus the closing tag.
        for (int i = 0; t.size() < 1024 * 1024; ++i) {
            char item[256];
            // The fixed text is 129 characters, so the numbers fit easily in 256. Object 200 gets
            // x = 1400 % 1024 = 376 and y = 2600 % 768 = 296.
            std::snprintf(item, sizeof item,
                          "  <object id=\"%d\" name=\"item_%d\" x=\"%d\" y=\"%d\">\n"
                          "    <label>Object %d &amp; friends</label>\n    <hint>Look near the lamp</hint>\n"
                          "  </object>\n",
                          i, i, i * 7 % 1024, i * 13 % 768, i);
            t += item;
        }
        return t + "</scene>\n";
    }();
    return text;
}

void BM_ParseXmlFromMemory(benchmark::State& state) {
    std::string const& text = Document();
    for (auto _ : state) {
        TXmlNode root;
        root.ParseString(text.data(), text.size());
        benchmark::DoNotOptimize(root.HasChildren());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseXmlFromMemory)->Unit(benchmark::kMillisecond);

void BM_ParseXmlFromFile(benchmark::State& state) {
    std::string const& text = Document();
    // This must be a writable array, because mkstemp replaces the X characters in place.
    char path[] = "/tmp/velmora-bench-xml-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        state.SkipWithError("cannot write the document");
        return;
    }
    close(fd);
    std::string name = std::string("::") + path;
    for (auto _ : state) {
        TXmlNode root;
        root.ParseFile(name.c_str());
        benchmark::DoNotOptimize(root.HasChildren());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // Each iteration opens the file by name, so it can go only after the loop.
    unlink(path);
}
BENCHMARK(BM_ParseXmlFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
