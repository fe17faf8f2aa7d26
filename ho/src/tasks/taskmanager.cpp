#include "tasks/taskmanager.h"

#include "core/sprite/sprite.h"
#include "effects/fx_screen.h"

void TTaskManager::RegisterLuaScripts() {}

void TTaskManager::GuiFade(float alpha, bool) {
    if (!mGuiLayer) return;
    if (boost::shared_ptr<TSprite> fader = mGuiLayer->GetFader()) fader->mDrawSpec.mAlpha = alpha;
}

void TTaskManager::FlushClocks() {
    // No task runs before the timed tasks arrive.
}
