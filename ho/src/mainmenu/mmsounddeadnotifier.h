// Tells the main menu that its play sound has ended. Made for one play of the sound and
// owned by the menu, which deletes it from inside OnComplete (the sound layer detaches a
// callback before it calls it, so that is safe).
#pragma once

#include "core/sound/soundcallback.h"

class TMainMenu;

class TMMSoundDeadNotifier : public TSoundCallBack {
public:
    explicit TMMSoundDeadNotifier(TMainMenu* menu) : mMenu(menu) {}

    // Deletes this notifier (through the menu): nothing of it may be touched afterwards.
    void OnComplete(boost::shared_ptr<TSoundInstance> instance, boost::shared_ptr<TSound> next) override;

    TMainMenu* mMenu;
};
