// The animation state of an animated sprite: its frame, its animation, its clock, its Lua
// state and the coroutine that plays the current animation.
//
// A coroutine or state replaced while one of them may be running (a script that stops,
// restarts or kills its own animation) is retired: it goes on a list that is emptied only
// when no resume or script run of this sprite is in progress, threads before states.
#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

#include "core/base/str.h"

class TAnimatedSpriteTask;
class TAnimatedTexture;
class TClock;
class TScript;

class TAnimatedSpriteData {
public:
    TAnimatedSpriteData() = default;
    // Deletes every coroutine and state, retired ones included, coroutines first.
    ~TAnimatedSpriteData();
    TAnimatedSpriteData(TAnimatedSpriteData const&) = delete;
    TAnimatedSpriteData& operator=(TAnimatedSpriteData const&) = delete;

    // Retires the coroutine; the animation stands still at its frame.
    void ResetThread();
    // Retires the Lua state (the next Play builds a new one).
    void RetireScript();
    // The script text of the animation, empty without one.
    str GetScriptString();

    // Brackets a resume or script run: retired objects wait until the outermost one ends.
    void BeginRun() { ++mRunDepth; }
    void EndRun();
    bool IsRunning() const { return mRunDepth > 0; }

    int mFrame = 0;
    boost::shared_ptr<TAnimatedTexture> mAnimTexture;
    TClock* mClock = nullptr;
    TScript* mScript = nullptr;
    TScript* mThread = nullptr;
    TAnimatedSpriteTask* mTask = nullptr;  // in the platform's task list once made

private:
    void DeleteRetired();

    std::vector<TScript*> mRetiredThreads;
    std::vector<TScript*> mRetiredScripts;
    int mRunDepth = 0;
};
