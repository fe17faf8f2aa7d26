// The sample's opening cut-scene as a player hears it, mixed by OpenAL Soft's loopback device on
// the game's clock, with every volume at full: the comics theme, the cart, and the storm of the
// second scene, whose lightning strikes with its thunder for as long as the player reads the
// guide's line (here twenty seconds). The mix never reaches full scale: no sample of the capture
// is clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "core/sound/loopbackdevice.h"
#include "core/sound/sound.h"
#include "core/sound/soundmanager.h"
#include "ho/support/gamedriver.h"

namespace {

struct TClipping {
    double peak = 0;
    long clipped = 0;     // samples at or past full scale
    long longestRun = 0;  // of clipped samples one after another in a channel
    long firstAtMs = -1;
};

TClipping MeasureClipping(std::vector<float> const& samples) {
    TClipping result;
    long run[2] = {0, 0};
    for (size_t i = 0; i < samples.size(); ++i) {
        double const level = std::fabs(samples[i]);
        result.peak = std::max(result.peak, level);
        int const channel = static_cast<int>(i % 2);
        if (level >= 1.0) {
            if (result.clipped++ == 0)
                result.firstAtMs = static_cast<long>(i / 2) * 1000 / TLoopbackDevice::kRate;
            result.longestRun = std::max(result.longestRun, ++run[channel]);
        } else {
            run[channel] = 0;
        }
    }
    return result;
}

TEST(SampleIntroSound, TheStormDoesNotClip) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.HoldFrames(true);
        ASSERT_TRUE(g.StartFromMainMenu());
        // The main menu has handed over to the opening movie. Every volume at full from here
        // (the new sound manager has no group levels): the loudest mix a player can ask for.
        TLoopbackDevice::TUse use(g.Platform());
        ASSERT_NE(nullptr, use.Device());
        TSoundManager* manager = use.Manager();

        // From the opening movie on, each turn moves the game's clock 10 ms and the device mixes
        // those 10 ms. The guide's lines take a click every two seconds, except the storm's,
        // which the player reads for twenty.
        uint32_t const start = TGameDriver::Now();
        uint32_t stormSince = 0, lastClick = start;
        bool sawIntro = false;
        auto thunders = [] {
            TResourceManager* resources = TResourceManager::PeekInstance();
            boost::shared_ptr<TSound> thunder = resources ? resources->GetSound("thunder") : nullptr;
            return thunder ? thunder->GetInstanceCount() : 0;
        };
        while (TGameDriver::Now() - start < 90000) {
            ASSERT_TRUE(g.Turn());
            ASSERT_TRUE(use.Device()->Advance(manager, TGameDriver::kTurnMs));
            std::string const top = TGameDriver::TopName();
            if (top == "intro") sawIntro = true;
            if (sawIntro && top != "intro") break;
            if (!sawIntro) continue;
            uint32_t const now = TGameDriver::Now();
            if (stormSince == 0 && thunders() > 0) stormSince = now;
            bool const reading = stormSince != 0 && now - stormSince < 20000;
            if (!reading && now - lastClick >= 2000) {
                g.Click(512, 300);
                lastClick = now;
            }
        }
        ASSERT_TRUE(sawIntro);
        ASSERT_NE(0u, stormSince) << "the storm's thunder never played";
        EXPECT_GT(use.Device()->mSamples.size(), 2u * TLoopbackDevice::kRate * 25);

        TClipping const clipping = MeasureClipping(use.Device()->mSamples);
        ::testing::Test::RecordProperty("peak_permille", static_cast<int>(clipping.peak * 1000));
        ::testing::Test::RecordProperty("clipped_samples", static_cast<int>(clipping.clipped));
        EXPECT_EQ(0, clipping.clipped)
            << clipping.clipped << " clipped samples, the first at " << clipping.firstAtMs
            << " ms, runs of up to " << clipping.longestRun << "; peak " << clipping.peak;
        // Room to spare: the loudest moment stays below -1 dB of full scale.
        EXPECT_LT(clipping.peak, 0.89) << "storm from " << stormSince - start << " ms";
    });
}

}  // namespace
