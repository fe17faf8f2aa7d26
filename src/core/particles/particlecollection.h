// The storage of one particle system: a block of equal float rows, the list of live rows and the list
// of free ones. Rows never move; a birth or a death only moves a row pointer between the lists.
#pragma once

#include <list>

class TParticleCollection {
public:
    using TRowList = std::list<float*>;

    TParticleCollection() = default;
    virtual ~TParticleCollection();
    TParticleCollection(TParticleCollection const&) = delete;
    TParticleCollection& operator=(TParticleCollection const&) = delete;

    // count rows of floats floats each, all free. The storage is borrowed when given (it must hold
    // count x floats floats), else allocated and owned. The free list starts with the last row.
    // False, leaving no rows, when a negative count or size is asked or no memory is left.
    bool InitNumParticles(int count, int floats, float* storage);
    // Drops the rows and both lists, freeing owned storage.
    void Reset();

    // Live particles.
    int GetCount() const { return mLiveCount; }
    int GetCapacity() const { return mCapacity; }
    // Bytes per row.
    unsigned GetStride() const { return mStride; }
    unsigned GetRowFloats() const { return mStride / sizeof(float); }
    float* GetStorage() const { return mStorage; }

    TRowList const& GetLive() const { return mLive; }
    TRowList const& GetFree() const { return mFree; }

    // Moves the first free row to the front of the live list and returns it; null when none is free.
    // Allocates nothing.
    float* Birth();
    // Moves a live row (given by its place in the live list) to the front of the free list and returns
    // the place of the next live row.
    TRowList::const_iterator Death(TRowList::const_iterator row);

private:
    float* mStorage = nullptr;
    int mCapacity = 0;
    unsigned mStride = 0;
    bool mBorrowed = false;
    TRowList mLive;
    TRowList mFree;
    int mLiveCount = 0;
};
