// Reading and building a room: the sample hall from its file, and a generated room of 300
// objects, 300 click zones and 20 zoom windows from its text. The budget for the large room is
// 20 ms; "budget_pct" reports the share of it used (over 100: over). No resource group is loaded
// and the log lines about the missing textures go nowhere, so the figures are the reader's and
// the room's own work. Run from the repository root (the hall is read from assets/).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "core/base/debug.h"
#include "core/base/str.h"
#include "core/xml/xmlnode.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "scene/scenexmlreader.h"

namespace {

double const kBudgetMs = 20.0;

std::string LargeRoomXml() {
    std::string xml = "<scene name=\"large\" background=\"hall_bg\" text=\"room_hall\"><pics>";
    for (int i = 0; i < 300; ++i)
        xml += "<pic name=\"pic" + std::to_string(i) + "\" texture=\"candle\" layer=\"2\" x=\"" +
               std::to_string(i % 1000) + "\" y=\"" + std::to_string(i % 700) + "\"/>";
    xml += "</pics><objects><gray_objects>";
    for (int i = 0; i < 280; ++i)
        xml += "<gray_object name=\"obj" + std::to_string(i) + "\" list_name=\"obj_candle\" list_group=\"" +
               (i % 10 == 0 ? std::string("grp") + std::to_string(i / 10) : std::string()) + "\"/>";
    xml += "</gray_objects><red_objects>";
    for (int i = 0; i < 20; ++i)
        xml += "<red_object name=\"card" + std::to_string(i) + "\" random_gray_objects=\"8\"/>";
    xml += "</red_objects></objects><zoomwindows>";
    for (int z = 0; z < 20; ++z) {
        xml += "<zoomwindow name=\"zoom" + std::to_string(z) +
               "\" x=\"300\" y=\"200\"><pics><pic name=\"zpic" + std::to_string(z) +
               "\" texture=\"coin\"/></pics><clickzones><clickzone obj_name=\"obj" + std::to_string(z) +
               "\" type=\"alpha\" pic=\"zpic" + std::to_string(z) + "\"/></clickzones></zoomwindow>";
    }
    xml += "</zoomwindows><clickzones>";
    for (int i = 0; i < 300; ++i) {
        std::string const n = std::to_string(i);
        if (i % 2)
            xml += "<clickzone obj_name=\"obj" + n + "\" type=\"alpha\" pic=\"pic" + n + "\"/>";
        else
            xml +=
                "<clickzone obj_name=\"obj" + n + "\" type=\"rect\" x1=\"1\" y1=\"1\" x2=\"50\" y2=\"50\"/>";
    }
    xml += "</clickzones></scene>";
    return xml;
}

void BM_LargeRoom(benchmark::State& state) {
    std::string const xml = LargeRoomXml();
    chapter played(nullptr);
    int runs = 0;
    auto const start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        TXmlNode document;
        document.ParseString(xml.c_str());
        TScene room(nullptr);
        TSceneXmlreader reader(&room, &played);
        reader.Parse(document);
        benchmark::DoNotOptimize(room.GetObjects().size());
        ++runs;
    }
    double const ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        (runs ? runs : 1);
    state.counters["ms_per_room"] = ms;
    state.counters["budget_pct"] = 100.0 * ms / kBudgetMs;
}
BENCHMARK(BM_LargeRoom)->Unit(benchmark::kMillisecond);

void BM_SampleHall(benchmark::State& state) {
    std::ifstream file("assets/rooms/hall.xml");
    std::string const xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (xml.empty()) {
        state.SkipWithError("assets/rooms/hall.xml not found (run from the repository root)");
        return;
    }
    chapter played(nullptr);
    for (auto _ : state) {
        TXmlNode document;
        document.ParseString(xml.c_str());
        TScene room(nullptr);
        TSceneXmlreader reader(&room, &played);
        reader.Parse(document);
        benchmark::DoNotOptimize(room.GetObjects().size());
    }
}
BENCHMARK(BM_SampleHall)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    SetDbgSink([](char const*) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
