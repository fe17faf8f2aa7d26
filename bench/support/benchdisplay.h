// The benchmarks' display: a hidden window with an OpenGL 2.1 context (offscreen when no
// video driver is chosen), vsync off, and the renderer drawing into it at the given size.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "core/math/urect.h"
#include "core/render/displayhost.h"
#include "core/render/renderer.h"
#include "gl/glbackend.h"
#include "gl/gldisplayhandler.h"

// Brings up SDL video, a hidden window, its OpenGL context and the renderer in that order, and
// takes them down again in Close, which the destructor also calls. The renderer is given a raw
// pointer to the swap host owned here, so the host is released only after the renderer has shut
// down. When Open returns false partway, Close still releases whatever was made.
class TBenchGLDisplay {
public:
    TBenchGLDisplay() = default;
    TBenchGLDisplay(TBenchGLDisplay const&) = delete;
    TBenchGLDisplay& operator=(TBenchGLDisplay const&) = delete;
    ~TBenchGLDisplay() { Close(); }

    bool Open(int width, int height) {
        // The last argument 0 keeps a driver the caller has already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // Set as soon as SDL video is up, so that Close cleans up after a failure in any later
        // step.
        mVideo = true;
        // SDL reads these attributes when it creates the window and context, so they must come
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        mWindow =
            SDL_CreateWindow("velmora-bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!mWindow) return false;
        mContext = SDL_GL_CreateContext(mWindow);
        if (!mContext || SDL_GL_MakeCurrent(mWindow, mContext) != 0) return false;
        // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent.
        SDL_GL_SetSwapInterval(0);
        mHost.reset(new TSwapHost(mWindow));
        TGLBackEnd::Install();
        TRenderer* renderer = TRenderer::GetInstance();
        renderer->SetDisplayHost(mHost.get());
        renderer->GetDisplayHandler()->SetDisplay(width, height, false, false, false, false);
        renderer->SetClippingRectangle(TURect(0, 0, width, height));
        return true;
    }

    // Shuts the renderer down while the context still exists, then closes the window.
    void Close() {
        // Makes a second call harmless, such as the destructor's after an explicit Close.
        if (!mVideo) return;
        TRenderer::ShutDown();
        if (mContext) SDL_GL_DeleteContext(mContext);
        if (mWindow) SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mContext = nullptr;
        mWindow = nullptr;
        mHost.reset();
        mVideo = false;
    }

private:
    class TSwapHost : public TDisplayHost {
    public:
        explicit TSwapHost(SDL_Window* window) : mWindow(window) {}
        void SwapBuffers() override { SDL_GL_SwapWindow(mWindow); }

    private:
        SDL_Window* mWindow;
    };

    bool mVideo = false;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    std::unique_ptr<TSwapHost> mHost;
};
