/*
 * Feeds the frame rate log made-up millisecond times, so the results do not depend on how fast the
 * machine runs. Frame returns true when a line is due and hands the rate back through its pointer.
 * The log is switched by the constructor argument or, without one, by the environment.
 */
#include "sdl/frameratelog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/debug.h"

namespace {

TEST(FrameRateLogTest, SixtyFramesASecondLogsSixtyAboutEveryOneAndAQuarterSeconds) {
    TFrameRateLog log(true);
    std::vector<uint32_t> lineTimes;
    std::vector<float> rates;
    for (int frame = 0; frame < 300; ++frame) {
        // Whole-number division gives steps of 16, 17 and 17 ms, so three frames take exactly 50
        // ms.
        uint32_t now = 100000 + static_cast<uint32_t>(frame * 50 / 3);  // 60 frames a second
        float fps = 0.0f;
        if (log.Frame(now, &fps)) {
            lineTimes.push_back(now);
            rates.push_back(fps);
        }
    }
    ASSERT_GE(lineTimes.size(), 3u);
    for (size_t i = 1; i < lineTimes.size(); ++i) {
        EXPECT_GT(lineTimes[i] - lineTimes[i - 1], 1000u);
        EXPECT_LE(lineTimes[i] - lineTimes[i - 1], 1250u);
    }
    for (float fps : rates) EXPECT_NEAR(60.0f, fps, 1.0f);
}

TEST(FrameRateLogTest, FramesInTheSameMillisecondWriteNoLine) {
    TFrameRateLog log(true);
    float fps = -1.0f;
    for (int i = 0; i < 45; ++i) EXPECT_FALSE(log.Frame(5000, &fps));
    EXPECT_EQ(-1.0f, fps);
}

TEST(FrameRateLogTest, SwitchedOffLogsNothing) {
    TFrameRateLog log(false);
    float fps = 0.0f;
    for (uint32_t t = 0; t < 100000; t += 100) EXPECT_FALSE(log.Frame(t, &fps));
}

TEST(FrameRateLogTest, SwitchedOnByTheEnvironmentItSaysOnceWhatItLogs) {
    std::vector<std::string> lines;
    SetDbgSink([&lines](char const* line) { lines.push_back(line); });
    char const* old = std::getenv("VELMORA_SHOWFPS");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string const saved = old ? old : "";
    setenv("VELMORA_SHOWFPS", "1", 1);
    {
        TFrameRateLog log;
        EXPECT_TRUE(log.Enabled());
    }
    unsetenv("VELMORA_SHOWFPS");
    {
        TFrameRateLog log;
        EXPECT_FALSE(log.Enabled());
    }
    if (old) setenv("VELMORA_SHOWFPS", saved.c_str(), 1);
    // The sink refers to the local vector, so it is removed before the assertion below, which can
    // leave the function early.
    SetDbgSink(nullptr);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("still screen logs nothing"));
}

}  // namespace
