/*
 * Keeps two framebuffer objects in the roles of back and front buffer and moves colour between
 * them and the window with blits. mBack selects the one being drawn, mBack ^ 1 is the front, and
 * mDirect sets both aside for the window's own buffers. A frame runs through SetDirect, drawing,
 * Present and Flip, in that order. A zero mFramebuffer[0] means that there is no pair, and the
 * drawing methods then return without a GL call. The copying methods change the framebuffer
 * bindings, so Bind follows them to select the drawing target again.
 */
#include "gl/glbackbuffer.h"

#include <cstdlib>
#include <cstring>

#include "core/base/debug.h"

TGLBackBuffer::~TGLBackBuffer() {
    Release();
}

bool TGLBackBuffer::Supported() {
    char const* version = reinterpret_cast<char const*>(glGetString(GL_VERSION));
    if (!version) return false;
    // atoi stops at the dot: "3.1" gives 3. Framebuffer objects are part of OpenGL from 3.0 on;
    // older contexts need the extension.
    if (std::atoi(version) >= 3) return true;
    char const* extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

bool TGLBackBuffer::Create(int width, int height) {
    // The same display again (a switch to or from full screen) keeps the pictures.
    if (IsValid() && width == mWidth && height == mHeight && glIsFramebuffer(mFramebuffer[0])) {
        Bind();
        return true;
    }
    Release();
    if (width <= 0 || height <= 0 || !Supported()) return false;
    mWidth = width;
    mHeight = height;
    glGenFramebuffers(2, mFramebuffer);
    glGenRenderbuffers(2, mColor);
    // One depth buffer serves both framebuffers, as only one of them is drawn at a time; Flip and
    // Copy do not carry depth over.
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    bool complete = true;
    for (int i = 0; i < 2; ++i) {
        glBindRenderbuffer(GL_RENDERBUFFER, mColor[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer[i]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColor[i]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
        GLenum const status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            WriteDbg("Back buffer %dx%d incomplete (status 0x%x): drawing to the window directly", width,
                     height, status);
            complete = false;
        }
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete) {
        // Zeroes the names, which makes IsDirect true and Bind do nothing, so drawing stays on the
        // window.
        Release();
        return false;
    }
    mBack = 0;
    Bind();
    return true;
}

void TGLBackBuffer::Release() {
    if (mFramebuffer[0]) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(2, mFramebuffer);
        glDeleteRenderbuffers(2, mColor);
        glDeleteRenderbuffers(1, &mDepth);
    }
    mFramebuffer[0] = mFramebuffer[1] = 0;
    mColor[0] = mColor[1] = 0;
    mDepth = 0;
    mFrontValid = false;
}

void TGLBackBuffer::SetDirect(bool direct) {
    if (direct == mDirect) return;
    mDirect = direct;
    // Direct frames bypass the pair, so its front picture would be out of date; the next Flip
    // makes it valid again.
    if (direct) mFrontValid = false;
    Bind();
}

void TGLBackBuffer::Bind() const {
    if (!mFramebuffer[0]) return;
    if (mDirect) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer[mBack]);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void TGLBackBuffer::TakeWindowPicture() {
    if (!mFramebuffer[0] || !mDirect) return;
    // Cleared before the copy, so that the Bind at its end selects the pair and not the window.
    mDirect = false;
    CopyFromWindow(GL_BACK);
}

void TGLBackBuffer::TakeWindowFront() {
    if (!mFramebuffer[0]) return;
    mDirect = false;
    CopyFromWindow(GL_FRONT);
}

void TGLBackBuffer::CopyFromWindow(GLenum buffer) {
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(buffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer[mBack]);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    Bind();
}

void TGLBackBuffer::Present(int drawableWidth, int drawableHeight, int x, int y, int width, int height) {
    if (!mFramebuffer[0] || mDirect) return;
    int w = width;
    int h = height;
    if (w <= 0 || h <= 0) {
        x = 0;
        y = 0;
        w = drawableWidth = mWidth;
        h = drawableHeight = mHeight;
    }
    int const dw = drawableWidth;
    int const dh = drawableHeight;
    // Blits and clears are cut by the scissor box: open it for the copy.
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer[mBack]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    // An 800x600 picture in a 1920x1080 drawable may go to 1440x1080 at x = 240: the black bars
    // come from this clear, and the blit filters linearly because the size differs.
    if (x != 0 || y != 0 || w != dw || h != dh) {
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
    }
    glBlitFramebuffer(0, 0, mWidth, mHeight, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      (w == mWidth && h == mHeight) ? GL_NEAREST : GL_LINEAR);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    Bind();
}

void TGLBackBuffer::Flip(bool copyPicture) {
    if (!mFramebuffer[0] || mDirect) return;
    // With mBack 0 it becomes 1, and buffer 0 holds the presented picture. Without copyPicture the
    // new back buffer keeps its older content.
    mBack ^= 1;
    mFrontValid = true;
    if (copyPicture) Copy(mFramebuffer[mBack ^ 1], mFramebuffer[mBack]);
    Bind();
}

void TGLBackBuffer::RestoreFront() {
    if (!HoldsFront()) return;
    Copy(mFramebuffer[mBack ^ 1], mFramebuffer[mBack]);
    Bind();
}

// Leaves the two buffers bound for reading and drawing, so callers follow it with Bind.
void TGLBackBuffer::Copy(GLuint from, GLuint to) {
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}
