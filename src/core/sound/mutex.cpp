/*
 * Wraps a recursive mutex: a thread that has locked it twice must also unlock it twice.
 */
#include "core/sound/mutex.h"

#include <cstdint>

TMutex SoundManagerMutex::mMutex;

TMutex::TMutex() {
    mName.format("VelmoraMutex.%08x", static_cast<unsigned int>(reinterpret_cast<uintptr_t>(this)));
}

TMutex::~TMutex() = default;

bool TMutex::Lock(int) {
    mMutex.lock();
    return true;
}

void TMutex::Unlock() {
    mMutex.unlock();
}
