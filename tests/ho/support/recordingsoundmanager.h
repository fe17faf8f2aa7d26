// A sound manager without a device that records every volume the game sets, in order.
#pragma once

#include <vector>

#include "core/sound/soundmanager.h"

class TRecordingSoundManager : public TSoundManager {
public:
    static constexpr int kMaster = -1;

    struct TCall {
        int type;  // kMaster for the master volume
        float volume;
    };

    TRecordingSoundManager() : TSoundManager(false) {}

    void SetVolume(float volume) override {
        mCalls.push_back({kMaster, volume});
        TSoundManager::SetVolume(volume);
    }
    void SetTypeVolume(int type, float volume) override {
        mCalls.push_back({type, volume});
        TSoundManager::SetTypeVolume(type, volume);
    }

    std::vector<TCall> mCalls;
};
