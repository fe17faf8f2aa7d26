// A recursive mutex, a scoped lock over it, and the sound lock that guards every sound stream.
#pragma once

#include <mutex>

#include "core/base/str.h"

class TMutex {
public:
    TMutex();
    virtual ~TMutex();
    TMutex(TMutex const&) = delete;
    TMutex& operator=(TMutex const&) = delete;

    // Blocks until the mutex is held (the time-out is not used); a holder may lock it again.
    bool Lock(int timeout = 0);
    void Unlock();
    // For log lines only; read it on the thread that made the mutex.
    str const& GetName() const { return mName; }

private:
    std::recursive_mutex mMutex;
    str mName;
};

// Holds a TMutex for the life of the object.
class TMutexLock {
public:
    explicit TMutexLock(TMutex& mutex) : mMutex(mutex) { mMutex.Lock(); }
    ~TMutexLock() { mMutex.Unlock(); }
    TMutexLock(TMutexLock const&) = delete;
    TMutexLock& operator=(TMutexLock const&) = delete;

private:
    TMutex& mMutex;
};

// The sound lock: the manager's registries, every stream and its OpenAL objects.
// Taken before any data source's decoder lock, never after one.
struct SoundManagerMutex {
    static TMutex mMutex;
};
