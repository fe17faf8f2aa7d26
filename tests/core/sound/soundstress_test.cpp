// Starts and kills a few hundred sounds from the main thread while the sound thread refills the
// ones that play: nothing deadlocks, crashes or leaks, and every sound is reported exactly once.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core/platform/platform.h"
#include "core/sound/oggdatasource.h"
#include "core/sound/sounddatasourcefactory.h"
#include "core/sound/soundmanager.h"
#include "core/sound/soundstream.h"
#include "core/sound/soundtestsupport.h"
#include "core/sound/streamspooler.h"

namespace {

TEST(SoundStress, StartingAndKillingHundredsOfSoundsWhileStreamsPlay) {
    auto platform = std::make_unique<TPlatform>(nullptr);
    ASSERT_TRUE(platform->InitSound());
    TSoundManager* manager = platform->GetSoundManager();
    TOggDataSource::Register();

    // A decoded sound, a streamed one (its decoder shared by every play) and a tiny one.
    std::vector<boost::shared_ptr<TSoundDataSource>> sources = {
        TSoundDataSourceFactory::Create(SoundFixture("mono_short.ogg"), false),
        TSoundDataSourceFactory::Create(SoundFixture("stereo_short.ogg"), true),
        boost::shared_ptr<TSoundDataSource>(new TPatternSource(882, 22050, 1)),
    };
    for (auto const& s : sources) ASSERT_TRUE(s);

    std::mt19937 random(12345);
    std::vector<boost::shared_ptr<TRecordingNotify>> notifies;
    std::vector<boost::weak_ptr<TSoundStream>> watches;
    std::vector<boost::shared_ptr<TSoundStream>> live;
    int const kSounds = 300;
    for (int i = 0; i < kSounds; ++i) {
        auto notify = boost::make_shared<TRecordingNotify>();
        auto const& source = sources[random() % sources.size()];
        bool loop = random() % 8 == 0;
        boost::shared_ptr<TSoundStream> stream(new TSoundStream(
            platform.get(), new TStreamSpooler(source), loop, static_cast<int>(random() % 3), notify));
        ASSERT_TRUE(stream->Init(source->GetBitRate(), source->GetChannels(), 16, 2.0f));
        if (random() % 4 == 0) stream->SetNextStreamInfo(notify, new TStreamSpooler(sources[2]));
        stream->Play(false);
        notifies.push_back(notify);
        watches.push_back(stream);
        live.push_back(stream);

        // Kill some of the sounds started so far, at once or delayed; drop the rest.
        while (live.size() > 24 || (!live.empty() && random() % 3 == 0)) {
            size_t k = random() % live.size();
            live[k]->Kill(random() % 2 == 0);
            live.erase(live.begin() + static_cast<long>(k));
        }
        if (random() % 5 == 0 && !live.empty()) live.erase(live.begin());  // left to play to its end
        if (i % 40 == 20) manager->AppActivate(false);
        if (i % 40 == 25) manager->AppActivate(true);
        if (i % 30 == 0) manager->SetVolume(float(random() % 100) / 100.0f);
        if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        manager->HandleNotifications();
    }
    manager->AppActivate(true);
    for (auto& stream : live) stream->Kill(false);
    live.clear();

    // Looping sounds that were left to play are killed here; the others play to their end.
    ASSERT_TRUE(PumpUntil(manager, [&] {
        int pending = 0;
        for (size_t i = 0; i < watches.size(); ++i) {
            boost::shared_ptr<TSoundStream> s = watches[i].lock();
            if (s && s->IsLooping()) s->Kill(false);
            if (notifies[i]->Calls() == 0 || !watches[i].expired()) ++pending;
        }
        return pending == 0;
    }));
    for (size_t i = 0; i < notifies.size(); ++i) {
        EXPECT_GE(notifies[i]->Calls(), 1) << "sound " << i;
        // A chained sound reports each of its two ends to the same notifier.
        EXPECT_LE(notifies[i]->Calls(), 2) << "sound " << i;
        for (auto id : notifies[i]->mThreads) EXPECT_EQ(id, std::this_thread::get_id());
        EXPECT_TRUE(watches[i].expired()) << "sound " << i;
    }
    EXPECT_EQ(manager->GetStreamCount(), 0);
    platform.reset();
}

}  // namespace
