// Drives the attached ambiences about every 13 ms from the game window's task list, on that
// window's clock: ambience stands still while another modal window covers the game.
#pragma once

#include <vector>

#include "core/window/animtask.h"

class TAmbientStream;
class TClock;

class TStreamTask : public TAnimTask {
public:
    explicit TStreamTask(TClock* clock);
    // Tells the ambience system it is gone: the ambiences drop their sounds.
    ~TStreamTask() override;

    // Attached streams are ticked in the order they came (twice if attached twice).
    void AddStream(TAmbientStream* stream) { mStreams.push_back(stream); }
    void RemoveStream(TAmbientStream* stream);
    void ClearStreams() { mStreams.clear(); }
    bool Animate() override;

    std::vector<TAmbientStream*> const& GetStreams() const { return mStreams; }

private:
    std::vector<TAmbientStream*> mStreams;  // not owned
};
