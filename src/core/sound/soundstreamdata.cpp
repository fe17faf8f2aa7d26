#include "core/sound/soundstreamdata.h"

#include "core/platform/platform.h"
#include "core/sound/audiodevice.h"
#include "core/sound/mutex.h"
#include "core/sound/silentvoice.h"
#include "core/sound/sounddatasource.h"
#include "core/sound/streamspooler.h"

namespace {
// Every fill of every stream goes through this block; fills happen only under the sound lock.
unsigned char gStreamBuffer[TSoundStreamData::kStreamBufferSize];
}  // namespace

TSoundStreamData::~TSoundStreamData() {
    Destroy();
}

void TSoundStreamData::SetVoice(std::unique_ptr<TAudioVoice> voice) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mVoice = std::move(voice);
}

bool TSoundStreamData::Init(int, int, int, float, TStreamSpooler* spooler, bool loop) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mLoop = loop;
    mSpooler = spooler;
    if (mVoice) {
        mVoice->Destroy();  // a second Init starts over with new objects
        mBufferFree[0] = mBufferFree[1] = 1;
    } else if (TAudioDevice* device = TAudioDevice::GetCurrent()) {
        mVoice = device->MakeVoice();
    }
    if (!mVoice) {
        // No audio device: the sound keeps its time in silence and ends when it would have.
        mVoice.reset(new TSilentVoice([] { return TPlatform::Timer(); }));
    }
    if (!mVoice->Create()) {
        mVoice.reset();
        return false;
    }
    return true;
}

void TSoundStreamData::SetStreamSpooler(TStreamSpooler* spooler) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mComplete = false;
    mEndOfData = false;
    mSpooler = spooler;
    if (mSpooler) mSpooler->Reset();
}

void TSoundStreamData::Play(bool) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mComplete = false;
    if (mSpooler) mSpooler->Reset();
    StreamHelper();
    if (mVoice) mVoice->Play();
    mStarted = true;
    mPaused = false;
}

bool TSoundStreamData::Stream() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (!mStarted || mPaused) return true;
    return StreamHelper();
}

bool TSoundStreamData::StreamHelper() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    // Whether the voice ran dry is read before its finished buffers are taken back: a voice that
    // stops after that would still hold the buffer it just finished, and starting it again
    // would play that buffer a second time.
    bool const ranDry = mStarted && !mPaused && mVoice && mVoice->IsStopped();
    if (mVoice) {
        int freed[2];
        int count = mVoice->UnqueueProcessed(freed);
        for (int i = 0; i < count; ++i) mBufferFree[freed[i]] = 1;
    }
    for (int b = 0; b < 2; ++b) {
        if (!mBufferFree[b]) continue;
        boost::shared_ptr<TSoundDataSource> source = mSpooler ? mSpooler->GetSource() : nullptr;
        int channels = source ? source->GetChannels() : 1;
        int rate = source ? source->GetBitRate() : 0;
        // A chained sound of another format waits until the previous one has played out.
        bool otherQueued = !mBufferFree[1 - b];
        if (otherQueued && (channels != mQueuedChannels || rate != mQueuedRate)) break;
        unsigned int filled = 0;
        if (mSpooler) mSpooler->StreamToBuffer(kStreamBufferSize, gStreamBuffer, &filled, mLoop);
        filled -= filled % (2u * static_cast<unsigned int>(channels > 1 ? 2 : 1));  // whole frames only
        if (filled == 0) {
            mEndOfData = true;
            break;
        }
        // A buffer the voice refused stays free: counting it as queued would keep the stream
        // waiting for it forever.
        if (!mVoice || !mVoice->Queue(b, gStreamBuffer, filled, channels, rate)) break;
        mBufferFree[b] = 0;
        mQueuedChannels = channels;
        mQueuedRate = rate;
    }
    mComplete = mBufferFree[0] && mBufferFree[1];
    // A voice that ran dry while the stream plays (the refill came late) starts again with what
    // was queued since, so the rest of the sound is not lost.
    if (ranDry && !mComplete) mVoice->Play();
    return !mComplete;
}

void TSoundStreamData::Pause() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (mPaused) return;
    if (mVoice) mVoice->Pause();
    mPaused = true;
}

void TSoundStreamData::Resume() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (!mPaused) return;
    if (mVoice) mVoice->Resume();
    mPaused = false;
}

void TSoundStreamData::SetVolume(float volume) {
    TMutexLock hold(SoundManagerMutex::mMutex);
    if (mVoice) mVoice->SetGain(volume);
}

float TSoundStreamData::GetVolume() const {
    TMutexLock hold(SoundManagerMutex::mMutex);
    return mVoice ? mVoice->GetGain() : 0.0f;
}

void TSoundStreamData::Destroy() {
    TMutexLock hold(SoundManagerMutex::mMutex);
    mBufferFree[0] = mBufferFree[1] = 1;
    if (mVoice) mVoice->Destroy();
    mStarted = false;
    mPaused = false;
}
