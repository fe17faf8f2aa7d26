// Watches one playing effect of the sound system's list: when its sound ends, the entry of
// that id leaves the list (and this notifier with it).
#pragma once

#include "core/sound/soundcallback.h"

class TSoundDeadNotifier : public TSoundCallBack {
public:
    explicit TSoundDeadNotifier(unsigned int id) : mId(id) {}

    // Removes the entry, which deletes this notifier: nothing may follow the call.
    void OnComplete(boost::shared_ptr<TSoundInstance> instance, boost::shared_ptr<TSound> next) override;

    unsigned int GetId() const { return mId; }

private:
    unsigned int mId;
};
