// The start-up logo sequence: the main-loop script calls the Lua function "SplashWindow" with
// a list of entries, which a full-screen window named "splash" shows one after the other on a
// modal level "Splash" of its own, each faded in from black, held and faded out to black. An
// entry is a picture (kind 1) or the coded logo animation (kind 2); any other kind holds
// until clicked. A click skips to the fade-out of the current entry. Main ends a running
// sequence when the player closes the game.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>

#include "core/base/str.h"
#include "core/script/luaapi.h"
#include "core/window/window.h"
#include "frontend/splash_coded.h"

class TLuaTable;
class TSprite;

// The Lua function "SplashWindow" of the window script's state (bound by Main): pauses the
// calling coroutine until the sequence has ended.
int SplashWindow(lua_State* L);

class TSplashWindow : public TWindow {
    VELMORA_IDENTITY(TSplashWindow, TWindow)

public:
    struct sLogo {
        int32_t mKind = 1;
        str mPicture = "nologo";
        float mUp = 1.0f;
        float mDown = 1.0f;
        float mWait = 1.0f;
    };

    TSplashWindow();
    ~TSplashWindow() override;

    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;

    // Prepares the window and starts the first entry (an empty list ends at once).
    void CInit(TLuaTable* entries);
    // Starts the next entry, or ends the sequence.
    void LoadNext();
    // Ends the sequence: pops the modal level that holds the window and lets the waiting
    // script go on. Acts once.
    void Exit();

    // An entry's time: a value that is no positive finite number counts as 0.
    static float SafeTime(double seconds);

    int GetKind() const { return mKind; }
    float GetCoverAlpha() const { return mCoverAlpha; }
    bool IsAppearing() const { return mAppearing; }
    bool IsWaiting() const { return mWaiting; }
    bool IsDisappearing() const { return mDisappearing; }
    bool IsFinished() const { return mExited; }
    size_t GetQueued() const { return mQueue.size(); }
    TSplash_coded& GetCoded() { return mCoded; }
    boost::shared_ptr<TSprite> const& GetPicture() const { return mPicture; }

private:
    uint32_t AnimationTime();

    int32_t mKind = 1;
    std::list<sLogo*> mQueue;
    bool mAppearing = false;
    bool mDisappearing = false;
    bool mWaiting = false;
    bool mStarted = false;
    float mUpLeft = 0.0f;
    float mDownLeft = 0.0f;
    float mWaitLeft = 0.0f;
    float mUpRate = 0.0f;
    float mDownRate = 0.0f;
    float mCoverAlpha = 1.0f;
    uint32_t mLastTime = 0;
    boost::shared_ptr<TSprite> mPicture;
    boost::shared_ptr<TSprite> mCover;
    TSplash_coded mCoded;
    bool mExited = false;
};
