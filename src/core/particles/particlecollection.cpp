/*
 * Hands out and takes back rows by relinking list nodes between a free and a live list, so row
 * pointers stay valid throughout. InitNumParticles creates the nodes, Birth and Death splice them,
 * and Reset drops them together with any owned block.
 */
#include "core/particles/particlecollection.h"

#include <iterator>
#include <new>

#include "core/base/debug.h"

TParticleCollection::~TParticleCollection() {
    Reset();
}

bool TParticleCollection::InitNumParticles(int count, int floats, float* storage) {
    // Runs before the checks, so a refused call also leaves the collection empty.
    Reset();
    if (count < 0 || floats < 0) {
        WriteDbg("Particle storage of %d rows of %d floats refused", count, floats);
        return false;
    }
    if (!storage && count > 0 && floats > 0) {
        storage = new (std::nothrow) float[static_cast<size_t>(count) * static_cast<size_t>(floats)]();
        if (!storage) {
            WriteDbg("No memory for %d particles of %d floats", count, floats);
            return false;
        }
        mBorrowed = false;
    } else {
        // Zero rows or zero floats without storage also land here, with nothing to free later.
        mBorrowed = true;
    }
    mStorage = storage;
    mStride = static_cast<unsigned>(floats) * sizeof(float);
    mCapacity = count;
    for (int i = 0; i < count; ++i) mFree.push_front(storage + static_cast<size_t>(i) * floats);
    mLiveCount = 0;
    return true;
}

void TParticleCollection::Reset() {
    if (!mBorrowed) delete[] mStorage;
    mStorage = nullptr;
    mCapacity = 0;
    mStride = 0;
    mBorrowed = false;
    mLiveCount = 0;
    mLive.clear();
    mFree.clear();
}

float* TParticleCollection::Birth() {
    if (mFree.empty()) return nullptr;
    mLive.splice(mLive.begin(), mFree, mFree.begin());
    ++mLiveCount;
    return mLive.front();
}

TParticleCollection::TRowList::const_iterator TParticleCollection::Death(TRowList::const_iterator row) {
    // Taken before the splice: afterwards row sits in the free list and its successor is a free
    // row.
    TRowList::const_iterator next = std::next(row);
    mFree.splice(mFree.begin(), mLive, row);
    --mLiveCount;
    return next;
}
