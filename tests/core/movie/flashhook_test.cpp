// The event pump learns from the platform's hook whether a movie plays.
#include <gtest/gtest.h>

#include "core/movie/flashhost.h"
#include "core/platform/platform.h"
#include "sdl/platformdata.h"

namespace {

TEST(FlashPlayingHook, ReportsWhetherAMoviePlays) {
    auto* data = new TPlatformData(0, nullptr, false);
    auto* platform = new TPlatform(data);
    ASSERT_NE(nullptr, data->mHooks.flashPlaying);
    gbFlashPlaying = false;
    EXPECT_FALSE(data->mHooks.flashPlaying());
    gbFlashPlaying = true;
    EXPECT_TRUE(data->mHooks.flashPlaying());
    gbFlashPlaying = false;
    delete platform;
}

}  // namespace
