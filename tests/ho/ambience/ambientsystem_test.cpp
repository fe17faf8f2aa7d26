// The ambience elements' cycle (delay, play, completion, pause, new draws), the fade level
// reaching the sounds that play, a looping element, forest then cave, pausing everything, and
// the stream task in a game window's task list on that window's clock.
#include "ambience/ambientsystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "ambience/ambientelement.h"
#include "ambience/ambientinireader.h"
#include "ambience/ambientstream.h"
#include "ambience/streamtask.h"
#include "core/platform/platform.h"
#include "core/sound/sound.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/window/modalwindow.h"
#include "ho/support/gamedriver.h"

namespace {

constexpr float kAmbientGroupVolume = 0.5f;

std::unique_ptr<TAmbientStream> ReadAmbience(char const* text, char const* name) {
    TAmbientINIReader reader;
    std::unique_ptr<TAmbientStream> stream = reader.Parse(text, name, name);
    // A 4-second sound for every element, in the ambience group.
    boost::shared_ptr<TSound> sound =
        TSound::Get("sounds/chapter1.ogg", false, TAmbientElement::kAmbientGroup);
    for (auto const& element : stream->GetElements()) element->SetSound(sound);
    return stream;
}

void RunAmbience(std::function<void()> const& body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver&) {
        TSoundManager* manager = TPlatform::GetInstance()->GetSoundManager();
        manager->SetVolume(1.0f);
        manager->SetTypeVolume(TAmbientElement::kAmbientGroup, kAmbientGroupVolume);
        body();
        TAmbientSystem::Shutdown();
    });
}

boost::shared_ptr<TSoundInstance> OnlyInstance(TAmbientElement const& element) {
    if (element.GetInstances().size() != 1) return nullptr;
    return element.GetInstances().begin()->second->mInstance;
}

TEST(AmbientElementTest, ACycleWaitsPlaysRisesPausesAndStartsAgain) {
    RunAmbience([] {
        auto stream = ReadAmbience("[bird]\r\nvolume=0.8\r\ndelay=2\r\npause=10\r\n", "garden");
        TAmbientElement& bird = *stream->GetElements().front();
        EXPECT_EQ(str("stop"), bird.GetState());
        bird.Start();
        EXPECT_EQ(str("delay"), bird.GetState());
        EXPECT_FLOAT_EQ(0.8f, bird.GetVolume());
        bird.Update(1.5f);
        EXPECT_EQ(str("delay"), bird.GetState());
        bird.Update(0.5f);
        EXPECT_EQ(str("begin_play"), bird.GetState());
        bird.Update(0.013f);
        EXPECT_EQ(str("play"), bird.GetState());
        auto instance = OnlyInstance(bird);
        ASSERT_TRUE(instance);
        EXPECT_FALSE(bird.IsLooping());
        // The first cycle starts at fade level 0 and rises to full within a second, audibly.
        EXPECT_FLOAT_EQ(0.0f, instance->GetVolume());
        bird.Update(0.5f);
        EXPECT_NEAR(kAmbientGroupVolume * 0.8f * 0.5f, instance->GetVolume(), 1e-5);
        bird.Update(0.6f);
        EXPECT_NEAR(kAmbientGroupVolume * 0.8f, instance->GetVolume(), 1e-5);
        // The sound ends: the element pauses, and after its pause starts a new cycle.
        instance->Kill();
        EXPECT_TRUE(bird.GetInstances().empty());
        EXPECT_EQ(str("pause"), bird.GetState());
        bird.Update(9.9f);
        EXPECT_EQ(str("pause"), bird.GetState());
        bird.Update(0.2f);
        EXPECT_EQ(str("delay"), bird.GetState());
        EXPECT_FLOAT_EQ(2.0f, bird.GetDelayLeft());
        bird.Update(2.0f);
        bird.Update(0.013f);
        // Later cycles play at the level reached before.
        auto again = OnlyInstance(bird);
        ASSERT_TRUE(again);
        EXPECT_NEAR(kAmbientGroupVolume * 0.8f, again->GetVolume(), 1e-5);
    });
}

TEST(AmbientElementTest, DefaultsLoopAndInstantFade) {
    RunAmbience([] {
        auto stream = ReadAmbience("[wind]\nloop=1\nfade=-1\n[quiet]\nvolume=0.4\n", "forest");
        TAmbientElement& wind = *stream->GetElements()[0];
        TAmbientElement& quiet = *stream->GetElements()[1];
        wind.Start();
        quiet.Start();
        // Without "volume" the element plays at 1, without "pause" it starts again at once,
        // without "delay" it plays on its second tick.
        EXPECT_FLOAT_EQ(1.0f, wind.GetVolume());
        EXPECT_FLOAT_EQ(0.0f, quiet.GetPauseTime());
        EXPECT_TRUE(wind.IsLooping());
        wind.Update(0.0f);
        EXPECT_EQ(str("begin_play"), wind.GetState());
        wind.Update(0.0f);
        auto instance = OnlyInstance(wind);
        ASSERT_TRUE(instance);
        // A negative fade reaches full level at the next play tick, even with no time passed.
        wind.Update(0.0f);
        EXPECT_NEAR(kAmbientGroupVolume, instance->GetVolume(), 1e-5);
        // The looping sound stays in play.
        wind.Update(30.0f);
        EXPECT_EQ(str("play"), wind.GetState());
        EXPECT_TRUE(instance->IsPlaying());
        wind.Stop();
        EXPECT_EQ(str("stop"), wind.GetState());
        EXPECT_FALSE(instance->IsPlaying());
    });
}

TEST(AmbientSystemTest, ForestThenCaveAndPauseAll) {
    RunAmbience([] {
        TAmbientSystem* system = TAmbientSystem::GetInstance();
        system->AddStream(ReadAmbience("[wind]\nloop=1\n[birds]\ndelay=5\n", "forest"));
        system->AddStream(ReadAmbience("[drip]\n", "cave"));
        TAmbientStream& forest = *system->GetStreams()[0];
        TAmbientStream& cave = *system->GetStreams()[1];
        TAmbientElement& wind = *forest.GetElements()[0];
        TAmbientElement& birds = *forest.GetElements()[1];
        system->PlayAmbient("forest");
        EXPECT_EQ(str("delay"), wind.GetState());
        EXPECT_EQ(str("stop"), cave.GetElements()[0]->GetState());
        forest.Tick(1000);
        forest.Tick(1000);
        forest.Tick(1000);
        auto instance = OnlyInstance(wind);
        ASSERT_TRUE(instance);

        // Paused, delays stop counting and the sounds stand.
        system->PauseAllAmbient(true);
        EXPECT_TRUE(instance->IsPaused());
        float const delay = birds.GetDelayLeft();
        forest.Tick(3000);
        EXPECT_FLOAT_EQ(delay, birds.GetDelayLeft());
        system->PauseAllAmbient(false);
        EXPECT_FALSE(instance->IsPaused());
        forest.Tick(3500);
        EXPECT_FLOAT_EQ(delay - 0.5f, birds.GetDelayLeft());

        system->PlayAmbient("cave");
        EXPECT_FALSE(instance->IsPlaying());
        EXPECT_EQ(str("stop"), wind.GetState());
        EXPECT_EQ(str("stop"), birds.GetState());
        EXPECT_EQ(str("delay"), cave.GetElements()[0]->GetState());
        // A name no ambience has stops them all.
        system->PlayAmbient("none");
        EXPECT_EQ(str("stop"), cave.GetElements()[0]->GetState());
    });
}

TEST(AmbientSystemTest, TheStreamTaskRunsOnTheGameWindowsClock) {
    RunAmbience([] {
        TAmbientSystem* system = TAmbientSystem::GetInstance();
        system->AddStream(ReadAmbience("[wind]\ndelay=1\n", "forest"));
        TAmbientElement& wind = *system->GetStreams()[0]->GetElements()[0];
        // Without a game window nothing attaches.
        system->InitAmbient("forest");
        auto window = std::make_unique<TModalWindow>();
        window->GetClock()->Start();  // as when it goes on top
        system->SetGameWindow(window.get());
        ASSERT_NE(nullptr, system->GetStreamTask());
        system->InitAmbient("forest");
        // InitAmbient looks the sounds up in the resource groups: none holds "wind" here.
        wind.SetSound(TSound::Get("sounds/chapter1.ogg", false, TAmbientElement::kAmbientGroup));
        system->PlayAmbient("forest");
        auto run = [&](uint32_t ms) {
            TGameDriver::Advance(ms);
            window->DoModalProcess(TTask::kIdlePass);
        };
        run(13);  // takes the time
        run(500);
        EXPECT_FLOAT_EQ(0.5f, wind.GetDelayLeft());
        // A covered game window's clock stands still: the time under the cover is not counted.
        window->GetClock()->Pause();
        TGameDriver::Advance(5000);
        window->GetClock()->Start();
        run(200);
        EXPECT_NEAR(0.3f, wind.GetDelayLeft(), 1e-4);
        // The window's task list goes: the ambiences drop their sounds.
        window.reset();
        EXPECT_EQ(nullptr, system->GetStreamTask());
        EXPECT_FALSE(system->GetStreams()[0]->IsInitialised());
    });
}

}  // namespace
