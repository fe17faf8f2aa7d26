/*
 * Runs a queue of logo entries through fade-in, hold and fade-out. SplashWindow builds the modal
 * level, pauses the script and calls CInit, which copies the Lua entries into mQueue.
 * OnTaskAnimate then moves the current entry through its three step flags, and LoadNext takes the
 * next one after a fade-out. An empty queue leads to Exit, which pops the level and resumes the
 * script if gSplashHoldsScript says that one is waiting. The fades are the changing alpha of a
 * black cover, which Draw lays over the picture or the coded scene.
 */
#include "frontend/splashwindow.h"

#include <cmath>

#include "base/gametime.h"
#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/script/luaclamp.h"
#include "core/script/luamainstate.h"
#include "core/script/luatable.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

namespace {

// Whether the running sequence holds a coroutine that waits for it (only one runs at a time).
bool gSplashHoldsScript = false;

boost::shared_ptr<TSprite> SplashTopLeftSprite(boost::shared_ptr<TTexture> texture) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0, texture);
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    return sprite;
}

}  // namespace

int SplashWindow(lua_State* L) {
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!windows) return 0;
    // Entries are read by index, so that they play in the table's order.
    bool const empty = !lua_istable(L, 1) || lua_objlen(L, 1) == 0;
    if (!lua_istable(L, 1)) WriteDbg("SplashWindow: the argument is no table of entries; nothing is shown");
    if (empty) return 0;
    TWindowScript* const windowScript = windows->GetScript();
    // Only the window script's own coroutine is resumed by Exit.
    bool const canWait = LuaCanYield(L) && windowScript && TScript::FromState(L) == windowScript;
    if (!canWait)
        WriteDbg("SplashWindow: called outside a coroutine; the splash runs without the script waiting");

    TWindowScript* script = windowScript;
    lua_pushvalue(L, 1);
    TLuaTable entries(L);

    TModalWindow* modal = new TModalWindow();
    modal->SetName("Splash");
    TSplashWindow* splash = new TSplashWindow();
    // TGameLoop::FinishSplash finds the window by this name when the game is closed.
    splash->SetName("splash");
    modal->AdoptChild(splash, false);
    windows->PushModal(modal);
    if (canWait && script) {
        // The task stays paused: no message or close request resumes the script; Exit does.
        script->Pause();
        gSplashHoldsScript = true;
    }
    // CInit can already end the sequence: a list such as {"a"} has length 1 but holds no entry
    // table, so LoadNext finds an empty queue and calls Exit. The window may be gone by then,
    // which is why the reference is tested before IsFinished.
    TWindowRef ref(splash);
    splash->CInit(&entries);
    // A sequence that ended at once has already resumed nothing: go on without waiting.
    if (!ref.Alive() || splash->IsFinished()) {
        gSplashHoldsScript = false;
        return 0;
    }
    // Lua requires lua_yield to be the return expression of a C function, so nothing can follow it
    // here.
    if (canWait && script) return lua_yield(L, 0);
    return 0;
}

TSplashWindow::TSplashWindow() {
    SetWindowSize(1024, 768);
    mStarted = false;
}

TSplashWindow::~TSplashWindow() {
    // What is left here was never shown, as LoadNext deletes each entry it takes from the queue.
    for (sLogo* entry : mQueue) delete entry;
    mQueue.clear();
}

uint32_t TSplashWindow::AnimationTime() {
    return WindowTime(this);
}

float TSplashWindow::SafeTime(double seconds) {
    // The finite test also catches NaN, which the comparison with 0 alone would let through.
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0.0f;
    return static_cast<float>(seconds);
}

void TSplashWindow::CInit(TLuaTable* entries) {
    StartWindowAnimation(kGameTickMs, true, true, false);
    mLastTime = AnimationTime();
    boost::shared_ptr<TTexture> black = TTexture::Get("images/bgs/blackbg.png");
    if (!black)
        WriteDbg("Splash: the cover images/bgs/blackbg.png is missing; the pictures show without fades");
    mCover = SplashTopLeftSprite(black);
    // Both sprites must exist before LoadNext runs, as it sets the texture of mPicture without
    // testing the pointer.
    mPicture = SplashTopLeftSprite(boost::shared_ptr<TTexture>());
    if (entries) {
        for (int index = 1;; ++index) {
            TLuaTable* item = entries->GetTable(static_cast<double>(index));
            // The first index without a table ends the list, so entries behind a gap are not read.
            if (!item) break;
            sLogo* entry = new sLogo();
            entry->mKind = LuaTableNumber<int32_t>(*item, "ltype", 1, "SplashWindow");
            entry->mPicture = item->GetString("pic", "nologo");
            entry->mUp = SafeTime(item->GetNumber("up", 1.0));
            entry->mDown = SafeTime(item->GetNumber("down", 1.0));
            entry->mWait = SafeTime(item->GetNumber("wait", 1.0));
            mQueue.push_back(entry);
            delete item;
        }
    }
    LoadNext();
}

void TSplashWindow::LoadNext() {
    if (mQueue.empty()) {
        Exit();
        return;
    }
    sLogo* entry = mQueue.front();
    mQueue.pop_front();
    // Makes the next tick only take the time, so that loading a texture here does not use up the
    // fade-in.
    mStarted = false;
    mAppearing = true;
    mDisappearing = false;
    mWaiting = false;
    mKind = entry->mKind;
    mUpLeft = entry->mUp;
    mDownLeft = entry->mDown;
    mWaitLeft = entry->mWait;
    // A step without time ends on the next tick without moving the cover.
    mUpRate = entry->mUp > 0.0f ? 1.0f / entry->mUp : 0.0f;
    // Both rates are alpha per second: a fade of 0.5 seconds gives 2, so a tick of 0.1 seconds
    // moves the cover by 0.2.
    mDownRate = entry->mDown > 0.0f ? 1.0f / entry->mDown : 0.0f;
    mCoverAlpha = 1.0f;
    if (mKind == 1) {
        boost::shared_ptr<TTexture> picture = TTexture::Get(entry->mPicture);
        if (!picture)
            WriteDbg("Splash: the picture %s is missing; its entry shows black", entry->mPicture.c_str());
        // Set even when the texture is missing; otherwise the previous entry's picture would show
        // again.
        mPicture->SetTexture(picture);
    } else if (mKind == 2) {
        mCoded.Init();
    }
    delete entry;
}

void TSplashWindow::Exit() {
    if (mExited) return;
    mExited = true;
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!windows) return;
    TWindowScript* script = windows->GetScript();
    bool const resume = gSplashHoldsScript;
    // Cleared before Resume: if the script then starts another sequence at once, the flag set for
    // that one is kept.
    gSplashHoldsScript = false;
    // Popping the level destroys this window: nothing of it is used afterwards.
    if (TModalWindow* level = FindParentModal()) windows->PopModal(level->GetIdText());
    if (resume && script && script->CoroutineActive()) script->Resume();
}

bool TSplashWindow::OnTaskAnimate() {
    uint32_t const now = AnimationTime();
    if (!mStarted) {
        mStarted = true;
        mLastTime = now;
        return true;
    }
    TWindowManager::InvalidateCurrentScreen();
    // The unsigned difference stays right when the millisecond count wraps: from 4294967290 to 10
    // is 16 ms.
    float const dt = static_cast<float>(now - mLastTime) / 1000.0f;
    mLastTime = now;
    // At most one step runs per tick and its surplus time is dropped, so even an entry with all
    // times 0 takes a tick each to appear, hold and disappear.
    if (mAppearing) {
        mCoverAlpha -= dt * mUpRate;
        mUpLeft -= dt;
        if (mUpLeft <= 0.0f) {
            mWaiting = true;
            mAppearing = false;
            // Set outright, because with a rate of 0 the cover has not moved from 1 yet.
            mCoverAlpha = 0.0f;
        }
    } else if (mWaiting) {
        bool holdEnded = false;
        if (mKind == 1) {
            mWaitLeft -= dt;
            holdEnded = mWaitLeft <= 0.0f;
        } else if (mKind == 2) {
            holdEnded = !mCoded.Process(dt);
        }
        if (holdEnded) {
            mWaiting = false;
            mDisappearing = true;
        }
    } else if (mDisappearing) {
        mCoverAlpha += dt * mDownRate;
        mDownLeft -= dt;
        if (mDownLeft <= 0.0f) {
            mCoverAlpha = 1.0f;
            // LoadNext may end the sequence and pop this window's level, so no member is used
            // after it.
            LoadNext();
        }
    }
    return true;
}

void TSplashWindow::Draw() {
    TBegin2d scope;
    // The last tick of a fade can overshoot, so the alpha is brought back into 0 to 1 before the
    // cover uses it.
    if (mCoverAlpha < 0.0f) mCoverAlpha = 0.0f;
    if (mCoverAlpha > 1.0f) mCoverAlpha = 1.0f;
    if (mCover) mCover->mDrawSpec.mAlpha = mCoverAlpha;
    if (mKind == 1) {
        if (mPicture) mPicture->Draw(TDrawSpec(), -1);
    } else {
        mCoded.Draw();
    }
    if (mCover) mCover->Draw(TDrawSpec(), -1);
}

bool TSplashWindow::OnMouseDown(TPoint const&) {
    mAppearing = false;
    mDisappearing = true;
    mWaiting = false;
    return true;
}

bool TSplashWindow::OnMouseUp(TPoint const&) {
    return true;
}
