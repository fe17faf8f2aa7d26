// One ambience: the elements of one ambience file, ticked together by the stream task. It is
// never in a task list itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/window/animtask.h"

class TAmbientElement;

class TAmbientStream : public TAnimTask {
public:
    explicit TAmbientStream(str name);
    ~TAmbientStream() override;

    void AddElement(std::unique_ptr<TAmbientElement> element);
    // Looks the elements' sounds up; the next tick only takes the time.
    void InitStream();
    // Drops the elements' sounds.
    void DeleteStream();
    void PlayStream();
    void StopStream();
    // One tick on the platform timer.
    bool Animate() override;
    // One tick at the time given (the stream task's clock): the first after InitStream or
    // DeleteStream only takes the time, later ones move every element on by the time passed.
    void Tick(uint32_t now);
    void KillAll();

    str const& GetName() const { return mName; }
    bool IsInitialised() const { return mInitialised; }
    std::vector<std::unique_ptr<TAmbientElement>> const& GetElements() const { return mElements; }

private:
    std::vector<std::unique_ptr<TAmbientElement>> mElements;
    bool mStarted = false;
    str mName;
    uint32_t mStartTime = 0;
    uint32_t mLastTime = 0;
    bool mInitialised = false;
};
