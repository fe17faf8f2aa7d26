#include "ambience/ambientsounddeadnotifier.h"

#include "ambience/ambientelement.h"

void TAmbientSoundDeadNotifier::OnComplete(boost::shared_ptr<TSoundInstance>, boost::shared_ptr<TSound>) {
    // Straight to the owning element: an ambience loaded twice has elements of the same names
    // and ids, and a look-up by name would end the twin's sound too.
    mElement->KillByID(mId);
}
