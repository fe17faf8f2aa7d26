// Reading a large room file from disk: the XML reader over a generated room of many objects
// (each a picture, a hidden object and a click zone, about 300 bytes together), in MB/s; and the
// whole room reader over a room at the size and element limits the game accepts (the time the
// largest room it loads holds the main thread). The files are written to a folder of the run
// and removed after it.
//
//   bench_room_file [--objects=N] [benchmark options]
//
// Default: 100,000 objects (about 30 MB) for the reader's figure. No resource group is loaded
// and the log lines go nowhere, so the figures are the reader's own work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/debug.h"
#include "core/xml/xmlnode.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "scene/scenexmlreader.h"

namespace {

int gObjects = 100000;
std::string gFolder;

// A room of n objects, written once per size; returns the file's path and its size.
std::string RoomFile(int n, size_t* bytes) {
    std::string const path = gFolder + "/room" + std::to_string(n) + ".xml";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scene name=\"large\" background=\"hall_bg\">\n";
    std::string pics = "    <pics>\n", objects = "    <objects>\n        <gray_objects>\n",
                zones = "    <clickzones>\n";
    for (int i = 0; i < n; ++i) {
        std::string const id = std::to_string(i);
        pics += "        <pic name=\"pic" + id + "\" texture=\"candle\" layer=\"2\" x=\"" +
                std::to_string(i % 1000) + "\" y=\"" + std::to_string(i % 700) + "\"/>\n";
        objects += "            <gray_object name=\"obj" + id + "\" list_name=\"obj_candle\" hintx=\"" +
                   std::to_string(i % 1000) + "\" hinty=\"" + std::to_string(i % 700) + "\"/>\n";
        zones += "        <clickzone obj_name=\"obj" + id +
                 "\" type=\"rect\" x1=\"1\" y1=\"1\" x2=\"50\" y2=\"50\"/>\n";
    }
    xml += pics + "    </pics>\n" + objects + "        </gray_objects>\n    </objects>\n" + zones +
           "    </clickzones>\n</scene>\n";
    std::ofstream(path, std::ios::binary) << xml;
    *bytes = xml.size();
    return path;
}

void BM_ReadRoomFile(benchmark::State& state) {
    size_t bytes = 0;
    std::string const name = "::" + RoomFile(gObjects, &bytes);
    for (auto _ : state) {
        TXmlNode document;
        document.KeepRawText(true);
        if (!document.ParseFile(name.c_str())) state.SkipWithError("the room file was not read");
        benchmark::DoNotOptimize(document.HasChildren());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["MB"] = static_cast<double>(bytes) / 1.0e6;
}
BENCHMARK(BM_ReadRoomFile)->Unit(benchmark::kMillisecond);

// The largest room the reader accepts: its elements just under the limit (three per object).
void BM_LoadLargestRoom(benchmark::State& state) {
    int const objects = static_cast<int>(TSceneXmlreader::kMaxElements / 3) - 10;
    size_t bytes = 0;
    std::string const name = "::" + RoomFile(objects, &bytes);
    if (bytes > TSceneXmlreader::kMaxFileBytes) {
        state.SkipWithError("the generated room is beyond the size limit");
        return;
    }
    chapter played(nullptr);
    for (auto _ : state) {
        TScene room(nullptr);
        TSceneXmlreader reader(name.c_str(), &room, &played);
        if (room.GetObjects().empty()) state.SkipWithError("the room was refused");
        benchmark::DoNotOptimize(room.GetObjects().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["MB"] = static_cast<double>(bytes) / 1.0e6;
}
BENCHMARK(BM_LoadLargestRoom)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--objects=", 10) == 0) gObjects = std::max(1, std::atoi(argv[i] + 10));
    }
    SetDbgSink([](char const*) {});
    char folder[] = "/tmp/velmora-bench-room-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    gFolder = folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
    return 0;
}
