/*
 * Owns the elements of one ambience and passes each call on to all of them in the order they were
 * added. Time reaches them only through Tick, which turns clock readings into elapsed seconds.
 * Init and delete both clear mStarted, so the gap before the next tick is never counted as playing
 * time.
 */
#include "ambience/ambientstream.h"

#include "ambience/ambientelement.h"
#include "core/platform/platform.h"

TAmbientStream::TAmbientStream(str name) : mName(name) {}

TAmbientStream::~TAmbientStream() {
    KillAll();
}

void TAmbientStream::AddElement(std::unique_ptr<TAmbientElement> element) {
    if (element) mElements.push_back(std::move(element));
}

void TAmbientStream::InitStream() {
    mStarted = false;
    mInitialised = true;
    for (auto& element : mElements) element->Init();
}

void TAmbientStream::DeleteStream() {
    mStarted = false;
    mInitialised = false;
    for (auto& element : mElements) element->Delete();
}

void TAmbientStream::PlayStream() {
    for (auto& element : mElements) element->Start();
}

void TAmbientStream::StopStream() {
    for (auto& element : mElements) element->Stop();
}

bool TAmbientStream::Animate() {
    Tick(TPlatform::Timer());
    return true;
}

void TAmbientStream::Tick(uint32_t now) {
    if (!mStarted) {
        mStartTime = mLastTime = now;
        mStarted = true;
        return;
    }
    // Unsigned subtraction stays right when the millisecond counter wraps; 13 ms become 0.013.
    float const dt = static_cast<float>(now - mLastTime) / 1000.0f;
    mLastTime = now;
    for (auto& element : mElements) element->Update(dt);
}

void TAmbientStream::KillAll() {
    mElements.clear();
}
