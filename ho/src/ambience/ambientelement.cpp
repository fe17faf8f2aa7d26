/*
 * Plays one ambient sound in cycles, driven by Update through a state held as text: a delay, the
 * start of the sound, play, then a pause that leads back to Start. Create, AddParam and Init come
 * first, since Start draws its values from the parameters and nothing plays without the sound that
 * Init finds. The move from play to pause comes from outside Update, when a finished instance is
 * reported by its id to KillByID. Stop, Delete and the destructor all end the playing instances
 * through KillAll.
 */
#include "ambience/ambientelement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "ambience/ambientsounddeadnotifier.h"
#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/sound/sound.h"
#include "core/sound/soundinstance.h"
#include "core/sound/soundmanager.h"

// Defaulted here, where the notifier's header is included, because destroying the owned notifier
// needs its complete type.
TAmbientElement::sInstanseWithCB::sInstanseWithCB() = default;
TAmbientElement::sInstanseWithCB::~sInstanseWithCB() = default;

TAmbientElement::TAmbientElement() = default;

// The notifiers were given a pointer to this element, so they must not outlive it.
TAmbientElement::~TAmbientElement() {
    KillAll();
}

void TAmbientElement::Create(str name, str streamName) {
    mName = name;
    mStreamName = streamName;
    mState = "stop";
}

void TAmbientElement::AddParam(str key, sElementParam param) {
    mParams[key] = std::move(param);
}

// Looks the sound up by mName, so Create must have run. If none is found, Update and PlayElement
// do nothing.
void TAmbientElement::Init() {
    // Without a resource manager no group is loaded, so there is no sound to find.
    TResourceManager* resources = TResourceManager::PeekInstance();
    if (!resources) WriteDbg("RESMAN: TSoundRef not found: %s", mName.c_str());
    mSound = resources ? resources->GetSound(mName) : boost::shared_ptr<TSound>();
}

// Also called by Update when a pause ends, so each cycle draws fresh random values.
void TAmbientElement::Start() {
    mPauseElapsed = 0.0f;
    mFadeRate = 1.0f;
    // Without the key, returns false and leaves the value as it was, so volume and pause keep
    // their earlier setting.
    auto draw = [this](char const* key, float* value) {
        auto const found = mParams.find(key);
        if (found == mParams.end()) return false;
        *value = found->second.GetRandomValue();
        return true;
    };
    draw("volume", &mVolume);
    // The last cycle counted this down, so a missing delay is set back to zero.
    if (!draw("delay", &mDelayLeft)) mDelayLeft = 0.0f;
    draw("pause", &mPauseTime);
    float fade = 0.0f;
    // A negative fade brings the level to full at the next play tick.
    if (draw("fade", &fade) && fade < 0.0f) mFadeRate = std::numeric_limits<float>::infinity();
    float loop = 0.0f;
    if (draw("loop", &loop) && loop == 1.0f) mLooping = true;
    mActive = true;
    mPaused = false;
    mState = "delay";
}

// Makes at most one state change a tick. A delay of 0.5 with ticks of 0.2 runs out on the third,
// and the sound starts on the fourth.
void TAmbientElement::Update(float dt) {
    if (!mActive || mPaused || !mSound) return;
    if (mState == "delay") {
        mDelayLeft -= dt;
        if (mDelayLeft <= 0.0f) mState = "begin_play";
    } else if (mState == "begin_play") {
        // If no instance can be had, the state stays "begin_play" and the next tick tries again.
        PlayElement();
    } else if (mState == "play") {
        if (mFadeLevel < 1.0f) {
            // An infinite rate is handled apart, as infinity times a zero dt is not a number.
            mFadeLevel = std::isinf(mFadeRate) ? 1.0f : std::min(1.0f, mFadeLevel + dt * mFadeRate);
            // The rising level reaches the sounds playing now, a looping one included.
            VolumeControl();
        }
    } else if (mState == "pause") {
        mPauseElapsed += dt;
        if (mPauseElapsed >= mPauseTime) Start();
    }
}

// The group's, the element's and the fade's levels multiplied: 0.5, 0.8 and 0.5 give 0.2. Without
// a platform or sound manager the group counts as 1.
float TAmbientElement::Volume() const {
    TPlatform* platform = TPlatform::GetInstance();
    TSoundManager* manager = platform ? platform->GetSoundManager() : nullptr;
    float const group = manager ? manager->GetVolume(kAmbientGroup) : 1.0f;
    return group * mVolume * mFadeLevel;
}

// Refuses while an instance is still held, so the element never overlaps itself.
void TAmbientElement::PlayElement() {
    if (!mSound || !mInstances.empty()) return;
    boost::shared_ptr<TSoundInstance> instance = mSound->Play(mLooping);
    if (!instance) return;
    instance->SetVolume(Volume());
    unsigned int const id = GenerateUniqueId();
    auto record = std::make_unique<sInstanseWithCB>();
    record->mInstance = instance;
    record->mNotifier = std::make_unique<TAmbientSoundDeadNotifier>(id, mName, mStreamName, this);
    TAmbientSoundDeadNotifier* notifier = record->mNotifier.get();
    // Stored before the complete action is set, since a report made at once must find its id in
    // the map.
    mInstances[id] = std::move(record);
    // Playing before the notifier is attached: a sound that has already ended reports at once
    // and moves the element on to its pause.
    mState = "play";
    instance->SetCompleteAction(notifier, boost::shared_ptr<TSound>());
}

// An unknown id is ignored, so a report arriving after KillAll changes nothing.
void TAmbientElement::KillByID(unsigned int id) {
    auto const found = mInstances.find(id);
    if (found == mInstances.end()) return;
    // The notifier may be the caller: it goes last, once the map no longer holds it.
    std::unique_ptr<sInstanseWithCB> record = std::move(found->second);
    mInstances.erase(found);
    if (mInstances.empty()) mState = "pause";
}

// The map is emptied first, so a call back into KillByID during the loop can't disturb it. The
// state is left to the caller.
void TAmbientElement::KillAll() {
    std::map<unsigned int, std::unique_ptr<sInstanseWithCB>> instances;
    instances.swap(mInstances);
    for (auto& [id, record] : instances) {
        record->mNotifier.reset();
        if (record->mInstance) record->mInstance->Kill();
    }
}

// Keeps the sound, so Start can run again; after Delete, Init is needed first.
void TAmbientElement::Stop() {
    mActive = false;
    mPauseElapsed = 0.0f;
    mState = "stop";
    KillAll();
}

void TAmbientElement::Delete() {
    mSound.reset();
    KillAll();
    mState = "stop";
}

// Update returns early while paused, so the delay, fade and pause timers resume where they stood.
void TAmbientElement::Pause(bool pause) {
    for (auto& [id, record] : mInstances) {
        if (record->mInstance) record->mInstance->Pause(pause);
    }
    VolumeControl();
    mPaused = pause;
}

void TAmbientElement::VolumeControl() {
    float const volume = Volume();
    for (auto& [id, record] : mInstances) {
        if (record->mInstance) record->mInstance->SetVolume(volume);
    }
}

// Finds the lowest free id, relying on the map's ascending keys: 0, 1 and 3 in use give 2, and an
// empty map gives 0.
unsigned int TAmbientElement::GenerateUniqueId() const {
    unsigned int id = 0;
    for (auto const& entry : mInstances) {
        if (entry.first != id) break;
        ++id;
    }
    return id;
}
