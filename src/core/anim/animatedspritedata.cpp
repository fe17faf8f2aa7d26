#include "core/anim/animatedspritedata.h"

#include "core/anim/animatedspritetask.h"
#include "core/anim/animatedtexture.h"
#include "core/script/script.h"

TAnimatedSpriteData::~TAnimatedSpriteData() {
    mRunDepth = 0;
    if (mThread) mRetiredThreads.push_back(mThread);
    if (mScript) mRetiredScripts.push_back(mScript);
    mThread = nullptr;
    mScript = nullptr;
    DeleteRetired();
}

void TAnimatedSpriteData::ResetThread() {
    if (mThread && mScript) {
        // The state's globals become the table the coroutine calls _G, so that a script
        // that changed its environment keeps it for the next animation.
        lua_State* thread = mThread->GetState();
        lua_State* state = mScript->GetState();
        if (thread && state && lua_checkstack(thread, 2)) {
            lua_pushvalue(thread, LUA_GLOBALSINDEX);
            lua_pushliteral(thread, "_G");
            lua_rawget(thread, -2);
            lua_remove(thread, -2);
            if (lua_istable(thread, -1)) {
                lua_xmove(thread, state, 1);
                lua_replace(state, LUA_GLOBALSINDEX);
            } else {
                lua_pop(thread, 1);
            }
        }
    }
    if (mTask) mTask->Pause();
    if (!mThread) return;
    mRetiredThreads.push_back(mThread);
    mThread = nullptr;
    if (!IsRunning()) DeleteRetired();
}

void TAnimatedSpriteData::RetireScript() {
    if (!mScript) return;
    mRetiredScripts.push_back(mScript);
    mScript = nullptr;
    if (!IsRunning()) DeleteRetired();
}

str TAnimatedSpriteData::GetScriptString() {
    return mAnimTexture ? mAnimTexture->GetScript() : str();
}

void TAnimatedSpriteData::EndRun() {
    if (mRunDepth > 0 && --mRunDepth == 0) DeleteRetired();
}

void TAnimatedSpriteData::DeleteRetired() {
    if (mRetiredThreads.empty() && mRetiredScripts.empty()) return;
    // Swapped out first: a destructor never finds a half-emptied list.
    std::vector<TScript*> threads, scripts;
    threads.swap(mRetiredThreads);
    scripts.swap(mRetiredScripts);
    for (TScript* thread : threads) delete thread;
    for (TScript* script : scripts) delete script;
    // The lists' buffers come back for the next retirements (an animation restarted on every
    // new move retires a thread each time).
    threads.clear();
    scripts.clear();
    if (mRetiredThreads.empty()) mRetiredThreads.swap(threads);
    if (mRetiredScripts.empty()) mRetiredScripts.swap(scripts);
}
