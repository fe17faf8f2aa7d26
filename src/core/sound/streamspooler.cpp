/*
 * Copies PCM from a data source into the caller's buffer and keeps the byte position between
 * calls. Reaching the end either stops short or wraps to the start; seeking and rewinding move the
 * same position. Destroy deletes the object, so it must come from new.
 */
#include "core/sound/streamspooler.h"

#include <cmath>
#include <cstring>

#include "core/sound/sounddatasource.h"

TStreamSpooler::TStreamSpooler(boost::shared_ptr<TSoundDataSource> source) : mSource(std::move(source)) {}

TStreamSpooler::~TStreamSpooler() = default;

bool TStreamSpooler::StreamToBuffer(int size, void* buffer, unsigned int* filled, bool loop) {
    if (size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
    *filled = 0;
    if (!mSource || size <= 0) return true;
    auto* out = static_cast<unsigned char*>(buffer);
    unsigned int const total = static_cast<unsigned int>(size);
    uint64_t const raw = mSource->GetRawLength();
    // Starts true so that a call beginning exactly at the end may wrap once before the source
    // counts as empty.
    bool progressSinceWrap = true;
    for (;;) {
        unsigned int want = total - *filled;
        bool end = false;
        // With 100000 bytes and 65536-byte calls, the second call gets 34464, and a loop adds
        // 31072 from the start. A read that stops exactly at the end still returns true; the next
        // call meets the end.
        if (static_cast<uint64_t>(mPosition) + want > raw) {
            want = raw > mPosition ? static_cast<unsigned int>(raw - mPosition) : 0;
            end = true;
        }
        unsigned int got = want > 0 ? mSource->Read(out + *filled, mPosition, want) : 0;
        if (got < want) {
            want = got;
            end = true;
        }
        mPosition += want;
        *filled += want;
        if (want > 0) progressSinceWrap = true;
        if (end) {
            if (!loop) return false;
            mPosition = 0;
            if (*filled < total && !progressSinceWrap) {
                // A looping sound with nothing to give (empty or unreadable): the rest is silence.
                *filled = total;
                return true;
            }
            progressSinceWrap = false;
        }
        if (*filled >= total) return true;
    }
}

void TStreamSpooler::SetPosition(float seconds) {
    if (!mSource) return;
    int channels = mSource->GetChannels();
    double frame = std::floor(static_cast<double>(seconds) * mSource->GetBitRate());
    if (!(frame > 0) || channels <= 0) {
        mPosition = 0;
        return;
    }
    // Two bytes per sample: 0.5 s at 44100 frames per second in stereo is frame 22050, byte 88200.
    uint64_t position = static_cast<uint64_t>(frame) * static_cast<uint64_t>(channels) * 2u;
    uint64_t raw = mSource->GetRawLength();
    mPosition = static_cast<uint32_t>(position < raw ? position : raw);
}

float TStreamSpooler::GetLength() {
    return mSource ? static_cast<float>(mSource->GetSeconds()) : 0.0f;
}

void TStreamSpooler::Destroy() {
    delete this;
}

void TStreamSpooler::Reset() {
    SetPosition(0);
}
