#include "core/movie/flashhost.h"

#include "core/base/debug.h"
#include "core/movie/flashhostdata.h"
#include "core/platform/platform.h"
#include "core/window/windowmanager.h"

bool gbFlashPlaying = false;

namespace {

void SuspendDrawing(bool on) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetDrawingSuspended(on);
}

}  // namespace

TFlashHost::TFlashHost(char const* file) : mFile(file ? file : "") {
    mData = new TFlashHostData(mFile.c_str());
}

TFlashHost::~TFlashHost() {
    if (mData->started && !mData->ended) gbFlashPlaying = false;
    delete mData;
    mData = nullptr;
}

bool TFlashHost::IsValid() const {
    return mData->valid;
}

uint32_t TFlashHost::GetDuration() const {
    return mData->duration;
}

bool TFlashHost::Start(bool loop, bool translate, bool allowInput) {
    if (!mData->valid) return false;
    mData->loop = loop;
    mData->translate = translate;
    mData->allowInput = allowInput;
    mData->started = true;
    mData->ended = false;
    mData->startTime = TPlatform::Timer();
    SuspendDrawing(true);
    gbFlashPlaying = true;
    WriteDbg("Flash movie %s: %d frames, shown for %u ms (no Flash player)", mFile.c_str(),
             mData->header.GetFrameCount(), mData->duration);
    return true;
}

bool TFlashHost::IsPlaying() {
    if (!mData->valid || !mData->started || mData->ended) return false;
    uint32_t elapsed = TPlatform::Timer() - mData->startTime;
    if (!mData->loop && elapsed >= mData->duration) {
        mData->ended = true;
        gbFlashPlaying = false;
        return false;
    }
    mData->window.Refresh();
    return true;
}

void TFlashHost::Stop() {
    if (!mData->valid) return;
    SuspendDrawing(false);
    if (mData->started && !mData->ended) {
        mData->ended = true;
        gbFlashPlaying = false;
    }
}
