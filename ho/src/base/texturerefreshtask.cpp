/*
 * Forwards each run of the task to its listener's RefreshTextures; a null listener is skipped.
 */
#include "base/texturerefreshtask.h"

#include "base/texturerefreshlistenerinterface.h"

TTextureRefreshTask::TTextureRefreshTask(TTextureRefreshListenerInterface* listener) : mListener(listener) {}

bool TTextureRefreshTask::DoTask() {
    if (mListener) mListener->RefreshTextures();
    return true;
}
