#include "gl/glbackbuffer.h"

#include <cstdlib>
#include <cstring>

#include "core/base/debug.h"

TGLBackBuffer::~TGLBackBuffer() { Release(); }

bool TGLBackBuffer::Supported() {
    char const* version = reinterpret_cast<char const*>(glGetString(GL_VERSION));
    if (!version) return false;
    if (std::atoi(version) >= 3) return true;
    char const* extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

bool TGLBackBuffer::Create(int width, int height) {
    Release();
    if (width <= 0 || height <= 0 || !Supported()) return false;
    mWidth = width;
    mHeight = height;
    glGenFramebuffers(1, &mFramebuffer);
    glGenRenderbuffers(1, &mColor);
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    GLenum const status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        WriteDbg("Back buffer %dx%d incomplete (status 0x%x): drawing to the window directly", width, height,
                 status);
        Release();
        return false;
    }
    Bind();
    if (mKeepFront) KeepFront();
    return true;
}

void TGLBackBuffer::Release() {
    if (mFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &mFramebuffer);
        glDeleteRenderbuffers(1, &mColor);
        glDeleteRenderbuffers(1, &mDepth);
    }
    if (mFrontFramebuffer) {
        glDeleteFramebuffers(1, &mFrontFramebuffer);
        glDeleteRenderbuffers(1, &mFrontColor);
    }
    mFramebuffer = mColor = mDepth = mFrontFramebuffer = mFrontColor = 0;
    mFrontValid = false;
}

void TGLBackBuffer::Bind() const {
    if (!mFramebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void TGLBackBuffer::Present(int drawableWidth, int drawableHeight) {
    if (!mFramebuffer) return;
    if (mKeepFront) CopyToFront();
    int const dw = drawableWidth > 0 ? drawableWidth : mWidth;
    int const dh = drawableHeight > 0 ? drawableHeight : mHeight;
    // The largest picture of the display's shape that fits, centred; the rest is black.
    int w = dw;
    int h = static_cast<int>(static_cast<long long>(dw) * mHeight / mWidth);
    if (h > dh) {
        h = dh;
        w = static_cast<int>(static_cast<long long>(dh) * mWidth / mHeight);
    }
    int const x = (dw - w) / 2;
    int const y = (dh - h) / 2;
    // Blits are cut by the scissor box: open it for the copy.
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    if (w != dw || h != dh) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, mWidth, mHeight, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      (w == mWidth && h == mHeight) ? GL_NEAREST : GL_LINEAR);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    Bind();
}

void TGLBackBuffer::KeepFront() {
    mKeepFront = true;
    if (!mFramebuffer || mFrontFramebuffer) return;
    glGenFramebuffers(1, &mFrontFramebuffer);
    glGenRenderbuffers(1, &mFrontColor);
    glBindRenderbuffer(GL_RENDERBUFFER, mFrontColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, mWidth, mHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, mFrontFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mFrontColor);
    mFrontValid = false;
    Bind();
}

void TGLBackBuffer::CopyToFront() {
    if (!mFrontFramebuffer) return;
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFrontFramebuffer);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    mFrontValid = true;
    Bind();
}

void TGLBackBuffer::RestoreFront() {
    if (!mFrontFramebuffer || !mFrontValid) return;
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFrontFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    Bind();
}
