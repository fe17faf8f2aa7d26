// The game started and shut down again and again in one process, as the test suites and a
// launcher that keeps its process do: each start and shutdown leaves nothing behind on the heap.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <thread>

#include "ho/support/gamedriver.h"

namespace {

// The heap bytes in use, in every arena and in the blocks mapped on their own.
long HeapInUse() {
    struct mallinfo2 const info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

// One start of the game to its main menu, a frame drawn, and its shutdown. It runs on a thread
// of its own: the blocks the allocator keeps cached for a thread count as in use, and they go
// with the thread, so what the heap holds afterwards is what the run left behind.
void StartAndShutDown() {
    std::thread([] {
        TGameDriver game;
        game.RunGame([](TGameDriver& g) {
            ASSERT_TRUE(g.TurnUntilMainMenu());
            g.DrawFrame();
        });
    }).join();
}

// The first starts fill what lives as long as the process (the GL driver, which stays loaded
// once the first display opened it; the fonts' caches).
constexpr int kSettlingStarts = 2;
constexpr int kMeasuredStarts = 8;
// Far above what a flat run shows (under 1 kB a start, the environment keeping every user
// folder the driver set among it), far below what unloading the GL driver with the display and
// loading it again left at each start (about 12 kB).
constexpr long kGrowthPerStartBytes = 4 * 1024;

// The sanitizer's allocator keeps freed blocks in quarantine and answers no heap statistics.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapCounted = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHeapCounted = false;
#else
constexpr bool kHeapCounted = true;
#endif
#else
constexpr bool kHeapCounted = true;
#endif

}  // namespace

TEST(GameRestartPlayTest, StartedAndShutDownAgainAndAgainTheHeapStaysFlat) {
    if (!kHeapCounted) GTEST_SKIP() << "the heap is the sanitizer's";
    for (int i = 0; i < kSettlingStarts; ++i) StartAndShutDown();
    ASSERT_FALSE(HasFailure());
    long const settled = HeapInUse();
    std::string figures = std::to_string(settled);
    for (int i = 0; i < kMeasuredStarts; ++i) {
        StartAndShutDown();
        figures += " " + std::to_string(HeapInUse());
    }
    long const growth = HeapInUse() - settled;
    RecordProperty("heap_bytes", figures);
    std::printf("Heap in use after each start (bytes): %s; growth over %d starts: %ld\n", figures.c_str(),
                kMeasuredStarts, growth);
    EXPECT_LT(growth, kMeasuredStarts * kGrowthPerStartBytes) << figures;
}
