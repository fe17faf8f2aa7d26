// Reads one sound's PCM from its data source at a position of its own; a looping spooler wraps
// to the start inside the same buffer, so the sound repeats without a gap.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

class TSoundDataSource;

class TStreamSpooler {
public:
    explicit TStreamSpooler(boost::shared_ptr<TSoundDataSource> source);
    virtual ~TStreamSpooler();
    TStreamSpooler(TStreamSpooler const&) = delete;
    TStreamSpooler& operator=(TStreamSpooler const&) = delete;

    // Fills size bytes (zeroed first) and stores the count in *filled. Returns false when a
    // non-looping source ran out during this call.
    virtual bool StreamToBuffer(int size, void* buffer, unsigned int* filled, bool loop);
    // Moves to the sample frame of the given time (0 is the start).
    virtual void SetPosition(float seconds);
    virtual float GetLength();
    virtual void Destroy();
    virtual void Reset();

    boost::shared_ptr<TSoundDataSource> GetSource() const { return mSource; }
    uint32_t GetPosition() const { return mPosition; }

private:
    boost::shared_ptr<TSoundDataSource> mSource;
    uint32_t mPosition = 0;
};
