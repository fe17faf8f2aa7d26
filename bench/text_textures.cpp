// Text textures as windows make them at set-up: a 20-character label at size 20 (the text's own
// bounds), a ten-line card text in a 300 x 420 rectangle, and a cut-scene's page-sized text (a
// 1536 x 1152 texture, larger than the display), each made anew per call on the platform's own
// display (SDL's "offscreen" driver when there is no X display).
//
//   bench_text_textures [calls]
//
// Default: 40 calls of each. Every call renders both passes and reads the texture back, so its
// wall time is the whole cost. Printed: the time per call of each kind, and a chapter set-up's
// texts (ten HUD labels and three decks of three ten-line cards). Budgets: at most 2 ms per
// label and 200 ms for the set-up's texts; reported, not enforced: timings belong to the
// machine. The exit status is 0 unless the display cannot be made.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/texttexture.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/texture/texture.h"
#include "support/benchplatform.h"
#include "support/benchtiming.h"

namespace {

double const kLabelBudgetMs = 2.0;
double const kSetUpBudgetMs = 200.0;
int const kSetUpLabels = 10;
int const kSetUpCards = 9;

char const* const kFont = "fonts/georgia.mvec";

template <class Make>
double TextTextureBenchTime(char const* what, int calls, Make make) {
    std::vector<double> times;
    unsigned width = 0, height = 0;
    for (int i = -3; i < calls; ++i) {
        auto const t0 = std::chrono::steady_clock::now();
        boost::shared_ptr<TTexture> texture = make(i);
        auto const t1 = std::chrono::steady_clock::now();
        if (texture) {
            width = texture->GetWidth();
            height = texture->GetHeight();
        }
        if (i >= 0) times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    double const median = benchtiming::Median(times);
    std::printf("%-34s %4u x %-4u median %8.3f ms  min %8.3f ms\n", what, width, height, median,
                *std::min_element(times.begin(), times.end()));
    return median;
}

std::string TextTextureBenchCard() {
    std::string card;
    for (int line = 0; line < 10; ++line) {
        if (line) card += "<br>";
        card += "Line " + std::to_string(line + 1) + " of the clue card";
    }
    return card;
}

}  // namespace

int main(int argc, char** argv) {
    int calls = 40;
    if (argc > 1) {
        calls = std::atoi(argv[1]);
        if (argc > 2 || calls <= 0 || calls > 100000) {
            std::fprintf(stderr, "usage: bench_text_textures [calls]\n");
            return 2;
        }
    }
    TPlatform* platform = OpenBenchPlatform("bench_text_textures", argv);
    if (!platform) return 1;
    TFile::ScanForResources();
    TColor const ink(0.15f, 0.1f, 0.05f, 1.0f);
    std::string const card = TextTextureBenchCard();
    std::printf("text textures: %d calls of each\n", calls);
    // The label changes each call, as a changed caption would; its length stays 20.
    double const label = TextTextureBenchTime("label (20 characters, size 20)", calls, [&](int i) {
        char text[32];
        std::snprintf(text, sizeof text, "Harbour keeper %05d", (i + 100000) % 100000);
        return GetTextTexture(text, 20, ink, 0, kFont);
    });
    double const cardMs = TextTextureBenchTime("card (ten lines, 300 x 420)", calls, [&](int) {
        return GetTextTexture(card.c_str(), TRect(0, 0, 300, 420), 18, ink, 0, kFont);
    });
    double const page = TextTextureBenchTime("page text (1536 x 1152)", calls, [&](int) {
        return GetTextTexture2("The cart came down the hill at dusk.", TRect(512, 384, 1536, 1152), 28, ink,
                               0, kFont);
    });
    (void)page;
    double const setUp = kSetUpLabels * label + kSetUpCards * cardMs;
    std::printf("budget: at most %.1f ms per label: %.3f ms, %s\n", kLabelBudgetMs, label,
                label <= kLabelBudgetMs ? "met" : "NOT met");
    std::printf("budget: chapter set-up texts (%d labels, %d cards) at most %.0f ms: %.1f ms, %s\n",
                kSetUpLabels, kSetUpCards, kSetUpBudgetMs, setUp,
                setUp <= kSetUpBudgetMs ? "met" : "NOT met");
    delete platform;
    return 0;
}
