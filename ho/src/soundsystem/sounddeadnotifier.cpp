#include "soundsystem/sounddeadnotifier.h"

#include "soundsystem/soundsystem.h"

void TSoundDeadNotifier::OnComplete(boost::shared_ptr<TSoundInstance>, boost::shared_ptr<TSound>) {
    // The system may be gone already when its last sounds end during shutdown.
    if (TSoundSystem* system = TSoundSystem::PeekInstance()) system->RemovePlayingSoundById(mId);
}
