#include "core/sound/thread.h"

#include <chrono>

TThread::TThread() : mStop(std::make_shared<std::atomic<bool>>(false)) {}

TThread::~TThread() {
    // A derived class stops the thread in its own destructor, while its Task may still run;
    // this one only catches a thread nobody stopped.
    Stop();
}

void TThread::StartTask() {
    if (mThread.joinable()) return;
    mStop->store(false);
    std::shared_ptr<std::atomic<bool>> stop = mStop;
    mThread = std::thread([this, stop] { Task(stop.get()); });
}

void TThread::Stop() {
    {
        std::lock_guard<std::mutex> hold(mWakeMutex);
        mStop->store(true);
    }
    mWake.notify_all();
    if (!mThread.joinable()) return;
    if (mThread.get_id() == std::this_thread::get_id()) {
        // Stopped from inside its own task: it ends when the task returns.
        mThread.detach();
        return;
    }
    mThread.join();
    mStop->store(false);
}

void TThread::Wake() {
    {
        std::lock_guard<std::mutex> hold(mWakeMutex);
        mWoken = true;
    }
    mWake.notify_all();
}

bool TThread::WaitForStop(int milliseconds) {
    std::unique_lock<std::mutex> hold(mWakeMutex);
    mWake.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return mStop->load() || mWoken; });
    mWoken = false;
    return mStop->load();
}
