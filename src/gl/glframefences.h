// Bounds how far the CPU runs ahead of the rasteriser. Frames are not waited for one by
// one: a fence follows each present, and a present waits for the fence of the frame two
// before it. So the next frame is prepared while the last one is drawn, and the driver's
// queue (and the memory it holds) stays at two frames.
#pragma once

#include "gl/glheaders.h"

class TGLFrameFences {
public:
    TGLFrameFences() = default;
    ~TGLFrameFences();
    TGLFrameFences(TGLFrameFences const&) = delete;
    TGLFrameFences& operator=(TGLFrameFences const&) = delete;

    // Whether the current context has fences; checked again after Forget.
    bool Supported();
    // After a present: waits for the frame two presents ago, then fences this one.
    void AfterPresent();
    // Drops the fences (the context may be gone or new).
    void Forget();
    // Frames presented whose fence has not been waited for.
    int GetPending() const { return (mFence[0] ? 1 : 0) + (mFence[1] ? 1 : 0); }

    static constexpr int kFramesInFlight = 2;

private:
    GLsync mFence[kFramesInFlight] = {nullptr, nullptr};
    int mNext = 0;
    int mSupported = -1;  // not checked yet
};
