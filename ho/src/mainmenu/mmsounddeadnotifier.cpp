/*
 * Passes the end of a sound on to the menu, if one is set.
 */
#include "mainmenu/mmsounddeadnotifier.h"

#include "mainmenu/mainmenu.h"

void TMMSoundDeadNotifier::OnComplete(boost::shared_ptr<TSoundInstance>, boost::shared_ptr<TSound>) {
    TMainMenu* menu = mMenu;
    if (menu) menu->PlaySoundFinished();  // deletes this notifier
}
