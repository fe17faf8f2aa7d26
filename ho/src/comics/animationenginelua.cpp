// The comics player's Lua functions, globals of each Lua state it runs a script in: the task
// manager's comics functions, the player's own and the sound system's comics set. All go
// through the game's binder; a state is the player's and closes with it or with its scene.
#include "base/luaglobalbinder.h"
#include "comics/animationengine.h"
#include "comics/ataskmanager.h"
#include "core/script/script.h"
#include "soundsystem/soundsystem.h"

void TAnimationEngine::RegisterScripts(TScript* script) {
    if (!script) return;
    if (mTaskManager) mTaskManager->RegisterLuaScripts(script);
    TLuaGlobalBinder bind = mLuaGlobals.Binder(script->GetState());
    bind.Method("Comics_Finish", this, &TAnimationEngine::BeginFinish);
    bind.Method("Comics_StartScenes", this, &TAnimationEngine::StartScenes);
    bind.Method("Comics_PushScene", this, &TAnimationEngine::AddSceneFile);
    if (TSoundSystem* sound = TSoundSystem::PeekInstance())
        sound->RegisterComicsLuaFunctions(script->GetState());
}
