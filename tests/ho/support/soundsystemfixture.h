// A headless engine with the sound system on the sample content, a resource group holding
// long and short effects, distinct group volumes and the driver's clock for the music tasks.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"
#include "core/task/tasklist.h"
#include "ho/support/gamedriver.h"
#include "soundsystem/soundsystem.h"

namespace soundtest {

constexpr float kMusicGroupVolume = 0.8f;
constexpr float kSoundGroupVolume = 0.5f;
constexpr float kAmbientGroupVolume = 0.25f;

// "long" (4 s), "chime" (0.4 s) and "theme"/"menu" tracks; the effects' records are made by
// each test with AddSound.
inline void PrepareSounds() {
    TSoundManager* manager = TPlatform::GetInstance()->GetSoundManager();
    manager->SetVolume(1.0f);
    manager->SetTypeVolume(TSoundSystem::kMusicGroup, kMusicGroupVolume);
    manager->SetTypeVolume(TSoundSystem::kSoundGroup, kSoundGroupVolume);
    manager->SetTypeVolume(TSoundSystem::kAmbientGroup, kAmbientGroupVolume);
    ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
    group->mAssets.mAutoLoad = true;
    group->mLoaded = true;
    group->mResources["long"] = "sounds/chapter1.ogg?group=1002";
    group->mResources["long2"] = "sounds/music_loop.ogg?group=1002";
    group->mResources["chime"] = "sounds/found_item.ogg?group=1002";
    TSoundSystem* system = TSoundSystem::GetInstance();
    auto menu = std::make_unique<TMusicWrapper>();
    menu->Init("menu", "sounds/music_loop.ogg?group=1001", 0.5f, true, "");
    system->mMusic["menu"] = std::move(menu);
    auto theme = std::make_unique<TMusicWrapper>();
    theme->Init("theme", "sounds/chapter1.ogg?group=1001", 1.0f, true, "");
    system->mMusic["theme"] = std::move(theme);
}

inline void AddSound(str id, str file, float volume, float musicDown = -1.0f, float duration = -1.0f) {
    auto record = std::make_unique<TSoundWrapper>();
    record->Init(id, file, volume, musicDown, duration);
    TSoundSystem::GetInstance()->mSounds[id] = std::move(record);
}

// The driver's clock moves on, then the platform's tasks run once.
inline void Tick(uint32_t ms) {
    TGameDriver::Advance(ms);
    TPlatform::GetInstance()->GetTaskList()->DoAll(TTask::kIdlePass);
}

inline void RunWithSounds(std::function<void(TSoundSystem&)> const& body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver&) {
        // Both are read afresh from the sample content, whatever an earlier test left.
        TSoundSystem::Shutdown();
        TResourceManager::Shutdown();
        PrepareSounds();
        body(*TSoundSystem::GetInstance());
        TSoundSystem::Shutdown();
        TResourceManager::Shutdown();
        // The music tasks end on their next tick once the system is gone.
        Tick(20);
    });
}

}  // namespace soundtest
