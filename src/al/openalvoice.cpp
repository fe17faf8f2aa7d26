/*
 * Streams 16-bit sound through one OpenAL source and two buffers. Create makes these objects,
 * Queue fills a buffer and appends it to the source, UnqueueProcessed tells which buffers have
 * been played and can be filled again, and Destroy gives everything back. Before Create, after
 * Destroy, or while another context is current, the playing calls do nothing and the queries
 * return a neutral answer.
 */
#include "al/openalvoice.h"

#include "al/alerror.h"

TOpenALVoice::~TOpenALVoice() {
    Destroy();
}

bool TOpenALVoice::Create() {
    mContext = alcGetCurrentContext();
    if (!mContext) return false;
    // Clears an older error, so that the check below sees only the result of making the buffers.
    alGetError();
    alGenBuffers(2, mBuffers);
    if (ReportALError()) {
        mHasBuffers = false;
        return false;
    }
    mHasBuffers = true;
    // The device has a limited number of sources: without one the stream cannot start.
    alGenSources(1, &mSource);
    // The buffers are given back here, so a failed Create leaves nothing for Destroy to release.
    if (ReportALError()) {
        alDeleteBuffers(2, mBuffers);
        alGetError();
        mHasBuffers = false;
        return false;
    }
    // The sound plays at the listener, with no distance attenuation.
    alSource3f(mSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(mSource, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSource3f(mSource, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    alSourcef(mSource, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
    mHasSource = true;
    return true;
}

// Fills freed with buffer indexes, not OpenAL names, and returns how many there are: if only the
// second buffer has been played, freed[0] is 1 and the result is 1. The limit of 2 keeps the
// writes inside the array.
int TOpenALVoice::UnqueueProcessed(int freed[2]) {
    if (!mHasSource || !Usable()) return 0;
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    int count = 0;
    for (ALint i = 0; i < processed && count < 2; ++i) {
        ALuint name = 0;
        alSourceUnqueueBuffers(mSource, 1, &name);
        freed[count++] = name == mBuffers[0] ? 0 : 1;
    }
    return count;
}

// The index must be 0 or 1 and its buffer must not be queued at the moment, since OpenAL refuses
// to refill a buffer in use. The samples are copied, so the caller may reuse pcm afterwards. A
// channel count other than 1 is treated as stereo.
bool TOpenALVoice::Queue(int index, void const* pcm, unsigned int bytes, int channels, int rate) {
    if (!mHasSource || !mHasBuffers || !Usable()) return false;
    ALuint buffer = mBuffers[index];
    ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, pcm, static_cast<ALsizei>(bytes), rate);
    alSourceQueueBuffers(mSource, 1, &buffer);
    // One check covers both calls, because OpenAL keeps the first error until it is read.
    return !ReportALError();
}

void TOpenALVoice::Play() {
    if (mHasSource && Usable()) alSourcePlay(mSource);
}

void TOpenALVoice::Pause() {
    if (!mHasSource || !Usable()) return;
    alSourcePause(mSource);
    ReportALError();
}

void TOpenALVoice::Resume() {
    if (!mHasSource || !Usable()) return;
    // Playing a paused source continues where it stopped.
    alSourcePlay(mSource);
    ReportALError();
}

// A voice that cannot play counts as stopped. So does a source that ran out of queued buffers,
// which then needs Play again after the next Queue.
bool TOpenALVoice::IsStopped() {
    if (!mHasSource || !Usable()) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

void TOpenALVoice::SetGain(float gain) {
    if (!mHasSource || !Usable()) return;
    alSourcef(mSource, AL_GAIN, gain);
    ReportALError();
}

float TOpenALVoice::GetGain() {
    ALfloat gain = 0.0f;
    if (mHasSource && Usable()) alGetSourcef(mSource, AL_GAIN, &gain);
    return gain;
}

void TOpenALVoice::Destroy() {
    // The source goes first, because OpenAL does not delete buffers that are still attached to
    // one. The flags are cleared even without a usable context, so a second Destroy, such as the
    // destructor's, does nothing.
    bool usable = Usable();
    if (mHasSource) {
        if (usable) {
            alSourceStop(mSource);
            ReportALError();
            alDeleteSources(1, &mSource);
            ReportALError();
        }
        mHasSource = false;
    }
    if (mHasBuffers) {
        if (usable) {
            alDeleteBuffers(2, mBuffers);
            ReportALError();
        }
        mHasBuffers = false;
    }
}
