/*
 * Passes its clock's time to the attached streams, which it does not own.
 */
#include "ambience/streamtask.h"

#include <algorithm>

#include "ambience/ambientstream.h"
#include "ambience/ambientsystem.h"
#include "base/gametime.h"

TStreamTask::TStreamTask(TClock* clock) : TAnimTask(clock) {
    SetDelay(kGameTickMs, true, true, false);
}

TStreamTask::~TStreamTask() {
    TAmbientSystem* system = TAmbientSystem::PeekInstance();
    // Only the current task may drop the sounds; one already replaced must not silence the
    // ambiences its successor drives.
    if (system && system->GetStreamTask() == this) {
        system->ForgetStreamTask();
        system->DeleteRef();
    }
    mStreams.clear();
}

void TStreamTask::RemoveStream(TAmbientStream* stream) {
    mStreams.erase(std::remove(mStreams.begin(), mStreams.end(), stream), mStreams.end());
}

bool TStreamTask::Animate() {
    // Read once, so all streams get the same time.
    uint32_t const now = GetTime();
    for (size_t i = 0; i < mStreams.size(); ++i) mStreams[i]->Tick(now);
    return true;
}
