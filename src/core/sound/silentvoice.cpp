/*
 * Passes time as a real voice would without making a sound. Queue turns a byte count into
 * milliseconds and adds the buffer to mPending; Advance moves buffers whose time is up to
 * mProcessed, where UnqueueProcessed collects them. No timer runs: time moves on only when a call
 * such as Queue or IsStopped runs Advance.
 */
#include "core/sound/silentvoice.h"

TSilentVoice::TSilentVoice(std::function<uint32_t()> now) : mNow(std::move(now)) {}

bool TSilentVoice::Create() {
    mCreated = true;
    return true;
}

void TSilentVoice::Advance() {
    uint32_t now = mNow();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    double elapsed = static_cast<uint32_t>(now - mLastTime);
    // Stored even when nothing plays, so time spent paused is not charged to the buffers after
    // Resume.
    mLastTime = now;
    if (mState != eState::kPlaying) return;
    while (!mPending.empty()) {
        double left = mPending.front().milliseconds - mPlayedOfFirst;
        if (elapsed < left) {
            mPlayedOfFirst += elapsed;
            return;
        }
        // Time left over runs into the next buffer: with two of 100 ms and 130 ms elapsed, the
        // first is done and the second has played 30 ms.
        elapsed -= left;
        mPlayedOfFirst = 0;
        mProcessed.push_back(mPending.front());
        mPending.pop_front();
    }
    mState = eState::kStopped;  // it ran out of audio, as a real source does
}

int TSilentVoice::UnqueueProcessed(int freed[2]) {
    if (!mCreated) return 0;
    Advance();
    int count = 0;
    while (!mProcessed.empty() && count < 2) {
        freed[count++] = mProcessed.front().index;
        mProcessed.pop_front();
    }
    return count;
}

bool TSilentVoice::Queue(int index, void const*, unsigned int bytes, int channels, int rate) {
    if (!mCreated) return false;
    Advance();
    // As on a real source, everything queued at once has one format.
    if ((!mPending.empty() || !mProcessed.empty()) && (channels != mChannels || rate != mRate)) return false;
    mChannels = channels;
    mRate = rate;
    int frameBytes = 2 * (channels == 1 ? 1 : 2);
    // In stereo at 44100 Hz, 17640 bytes are 4410 frames, which last 100 ms.
    double ms = rate > 0 ? 1000.0 * bytes / frameBytes / rate : 0.0;
    mPending.push_back({index, ms});
    return true;
}

void TSilentVoice::Play() {
    if (!mCreated) return;
    Advance();
    if (mState == eState::kStopped || mState == eState::kInitial) {
        // Playing a stopped source starts its whole queue again.
        while (!mProcessed.empty()) {
            // Taking from the back and putting at the front keeps the buffers in their first
            // order.
            mPending.push_front(mProcessed.back());
            mProcessed.pop_back();
        }
        mPlayedOfFirst = 0;
    }
    mState = mPending.empty() ? eState::kStopped : eState::kPlaying;
}

void TSilentVoice::Pause() {
    if (!mCreated) return;
    Advance();
    if (mState == eState::kPlaying) mState = eState::kPaused;
}

void TSilentVoice::Resume() {
    if (!mCreated) return;
    Advance();
    if (mState == eState::kPaused) {
        mState = mPending.empty() ? eState::kStopped : eState::kPlaying;
    } else {
        Play();
    }
}

bool TSilentVoice::IsStopped() {
    if (!mCreated) return true;
    Advance();
    return mState == eState::kStopped;
}

void TSilentVoice::Destroy() {
    mCreated = false;
    mPending.clear();
    mProcessed.clear();
    mState = eState::kStopped;
}
