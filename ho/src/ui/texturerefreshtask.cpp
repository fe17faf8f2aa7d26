/*
 * Forwards each run of the task to its listener's RefreshTextures; with a null listener a run does
 * nothing.
 */
#include "ui/texturerefreshtask.h"

#include "ui/texturerefreshlistenerinterface.h"

TTextureRefreshTask::TTextureRefreshTask(TTextureRefreshListenerInterface* listener) : mListener(listener) {}

bool TTextureRefreshTask::DoTask() {
    if (mListener) mListener->RefreshTextures();
    return true;
}
