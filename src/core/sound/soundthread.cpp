#include "core/sound/soundthread.h"

#include "core/sound/soundmanager.h"

SoundThread::~SoundThread() {
    // Stopped here, while Task can still run against this object.
    Stop();
}

void SoundThread::Task(std::atomic<bool>* stop) {
    while (!stop->load()) {
        mManager->InternalHandleNotifications(true);
        if (WaitForStop(mManager->HasStreams() ? kPassIntervalMs : kIdleIntervalMs)) break;
    }
}
