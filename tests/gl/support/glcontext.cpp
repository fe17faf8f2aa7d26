/*
 * Opens a hidden SDL window with an OpenGL context, sets up a renderer on it and reads pixels
 * back, so that tests can check what was drawn. Open must succeed before the reads and clears,
 * which act on the current context and on the height stored there. Display rows count from the top
 * and OpenGL rows from the bottom, so single-pixel reads flip y. The host given to the renderer
 * samples the back buffer in SwapBuffers and swaps nothing.
 */
#include "gl/support/glcontext.h"

#include "core/render/texturelink.h"
#include "gl/glbackend.h"
#include "gl/glheaders.h"

void TTestDisplayHost::SwapBuffers() {
    ++mSwaps;
    mProbed.clear();
    // Another framebuffer may be bound for reading, so the window's own is selected here, and
    // BindBackBuffer at the end gives the handler its target back.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    for (TPoint const& p : mProbes) {
        unsigned char px[4] = {0, 0, 0, 0};
        // In a window 768 high, probe row 0 is OpenGL row 767.
        glReadPixels(p.x, mWindowHeight - 1 - p.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        mProbed.push_back(RGBA(px[0], px[1], px[2], px[3]));
    }
    if (mKeepPicture) {
        unsigned int width = 0;
        unsigned int height = 0;
        TGLDisplayHandler::GetInstance()->GetDisplaySize(&width, &height);
        mPicture.assign(static_cast<size_t>(width) * height * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                     GL_UNSIGNED_BYTE, mPicture.data());
    }
    TGLDisplayHandler::GetInstance()->BindBackBuffer();
}

TTestGLContext::~TTestGLContext() {
    // The renderer goes first, while the context its back end works with still exists.
    TRenderer::ShutDown();
    SetTextureLink(TTextureLink());
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool TTestGLContext::Open(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    mWindow = SDL_CreateWindow("velmora-test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!mWindow) return false;
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext || SDL_GL_MakeCurrent(mWindow, mContext) != 0) return false;
    mHeight = height;
    mHost.mWindowHeight = height;
    TGLBackEnd::Install();
    // Drops any renderer left from before, so that GetInstance sets one up on the back end just
    // installed.
    TRenderer::ShutDown();
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetDisplayHost(&mHost);
    renderer->GetDisplayHandler()->SetDisplay(static_cast<unsigned int>(width),
                                              static_cast<unsigned int>(height), false, false, false, false);
    renderer->SetClippingRectangle(
        TURect(0, 0, static_cast<unsigned int>(width), static_cast<unsigned int>(height)));
    return true;
}

uint32_t TTestGLContext::PixelRGBA(int x, int y) const {
    unsigned char p[4] = {0, 0, 0, 0};
    glFinish();
    glReadPixels(x, mHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return RGBA(p[0], p[1], p[2], p[3]);
}

void TTestGLContext::ClearTo(float r, float g, float b, float a) const {
    // A scissor box would limit glClear to its inside, so the test is switched off for the clear
    // and put back only if it was on.
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}
