// A worker thread with a stop flag. The destructor raises the flag and waits for the task.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class TThread {
public:
    TThread();
    virtual ~TThread();
    TThread(TThread const&) = delete;
    TThread& operator=(TThread const&) = delete;

    // Starts the thread; it runs Task until Task returns. A second call does nothing.
    void StartTask();
    // Raises the stop flag and waits for the thread (the destructor does this too).
    void Stop();
    // Ends the thread's current WaitForStop early (or the next one, when it is not waiting).
    void Wake();

protected:
    // The work of the thread; it returns soon after *stop becomes true.
    virtual void Task(std::atomic<bool>* stop) = 0;
    // Waits up to the given time, returning at once when the stop flag is raised.
    // Returns true when the thread should stop.
    bool WaitForStop(int milliseconds);

private:
    std::shared_ptr<std::atomic<bool>> mStop;
    std::thread mThread;
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    bool mWoken = false;  // guarded by mWakeMutex
};
