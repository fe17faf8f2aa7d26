// A 2,000-character page of marked-up text (18-pixel DejaVu Sans in a 700-pixel box, with
// bold, italic and colour runs): laying it out, drawing it with a warm glyph cache, and
// drawing it the first time (every glyph rasterised), into a block of pixels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/io/file.h"
#include "core/text/qzminivecdraw.h"
#include "core/text/textgraphic.h"

namespace {

// Times layout and drawing apart and together over one repeatable page of marked-up text. The text
// comes from a fixed walk through a word list, so every run measures the same string. Each
// benchmark builds its own page object, with its pixel block and text graphic, before the timed
// loop begins. The glyph cache belongs to a shared instance instead, so the warm and cold
// benchmarks put it in the state they need.
std::string Page() {
    char const* words[] = {"the",
                           "lantern",
                           "<b>hidden</b>",
                           "harbour",
                           "<i>quietly</i>",
                           "keeper's",
                           "clock",
                           "map,",
                           "<font color=\"#803000\">amber</font>",
                           "tide",
                           "and",
                           "stairs."};
    std::string page;
    size_t visible = 0;
    for (int i = 0; visible < 2000; ++i) {
        // Since 7 and 12 share no factor, the walk uses all twelve words before repeating: 0, 7,
        // 2, 9, 4, 11 and so on.
        std::string word = words[(i * 7) % 12];
        page += word + " ";
        bool inTag = false;
        for (char c : word) {
            // Tag characters are left out of the count, so "<b>hidden</b>" adds 6, and its
            // trailing space 1.
            if (c == '<') inTag = true;
            if (!inTag) ++visible;
            if (c == '>') inTag = false;
        }
        ++visible;
        if (i % 23 == 22) page += "<br>";
    }
    return page;
}

struct TPage {
    TPage() : pixels(800 * 900) {
        TFile::ScanForResources();  // finds fonts/default.mvec under assets/
        buffer.pixels = reinterpret_cast<unsigned char*>(pixels.data());
        buffer.width = 800;
        buffer.height = 900;
        // The pitch is in bytes: 800 pixels of 4 bytes make 3200 per row.
        buffer.pitch = 800 * 4;
        text =
            TTextGraphic::Create(Page().c_str(), 700, 900, 0, "fonts/default.mvec", 18, TColor(0, 0, 0, 1));
    }
    ~TPage() { TTextGraphic::Destroy(text); }
    std::vector<uint32_t> pixels;
    TPixelBuffer buffer;
    TTextGraphic* text;
};

void BM_LayOutPage(benchmark::State& state) {
    TPage page;
    unsigned width = 700;
    for (auto _ : state) {
        width = width == 700 ? 701 : 700;  // a changed box lays the page out again
        page.text->SetTextRect(width, 900);
        benchmark::DoNotOptimize(page.text->GetLineCount());
    }
    state.counters["lines"] = page.text->GetLineCount();
}
BENCHMARK(BM_LayOutPage)->Unit(benchmark::kMicrosecond);

void BM_DrawPageWarm(benchmark::State& state) {
    TPage page;
    // This untimed draw fills the glyph cache, which keeps rasterising out of the loop.
    page.text->Draw(TVec2(10, 10), 900, 1.0f, 0, 1.0f, &page.buffer);
    for (auto _ : state) page.text->Draw(TVec2(10, 10), 900, 1.0f, 0, 1.0f, &page.buffer);
}
BENCHMARK(BM_DrawPageWarm)->Unit(benchmark::kMicrosecond);

void BM_DrawPageCold(benchmark::State& state) {
    TPage page;
    for (auto _ : state) {
        TQzMiniVecDraw::GetInstance()->ClearCache();
        page.text->Draw(TVec2(10, 10), 900, 1.0f, 0, 1.0f, &page.buffer);
    }
    // The cache was emptied before the last draw, so this counts one page's glyphs, not a sum over
    // iterations.
    state.counters["glyphs rasterised"] =
        static_cast<double>(TQzMiniVecDraw::GetInstance()->GetCachedGlyphCount());
}
BENCHMARK(BM_DrawPageCold)->Unit(benchmark::kMicrosecond);

void BM_LayOutAndDrawPage(benchmark::State& state) {
    TPage page;
    unsigned width = 700;
    for (auto _ : state) {
        // The text was created 700 wide, so the first pass asks for 701 and each later pass
        // changes the width again.
        width = width == 700 ? 701 : 700;
        page.text->SetTextRect(width, 900);
        page.text->Draw(TVec2(10, 10), 900, 1.0f, 0, 1.0f, &page.buffer);
    }
}
BENCHMARK(BM_LayOutAndDrawPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
