// The sound thread: runs the manager's stream pass, a few milliseconds apart, until stopped.
#pragma once

#include "core/sound/thread.h"

class TSoundManager;

class SoundThread : public TThread {
public:
    static int const kPassIntervalMs = 5;
    // With no stream to refill the thread sleeps longer; a new stream wakes it at once.
    static int const kIdleIntervalMs = 250;

    explicit SoundThread(TSoundManager* manager) : mManager(manager) {}
    ~SoundThread() override;

protected:
    void Task(std::atomic<bool>* stop) override;

private:
    TSoundManager* mManager;
};
