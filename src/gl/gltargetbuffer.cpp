/*
 * Keeps an offscreen framebuffer with colour and depth storage, reused from one target to the next
 * and enlarged when a target does not fit. Bind notes the current draw and read framebuffers,
 * makes or enlarges the buffer if needed and switches to it; Unbind puts the noted ones back.
 * Create restores from the same notes, so it relies on Bind having taken them first.
 */
#include "gl/gltargetbuffer.h"

#include <algorithm>

#include "core/base/debug.h"
#include "gl/glbackbuffer.h"

TGLTargetBuffer::~TGLTargetBuffer() {
    Release();
}

bool TGLTargetBuffer::Create(int width, int height) {
    Release();
    if (width <= 0 || height <= 0 || !TGLBackBuffer::Supported()) return false;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // If the query fails, the limit stays 0 and the size check is skipped.
    if (largest > 0 && (width > largest || height > largest)) {
        WriteDbg("A %dx%d render target is beyond the largest buffer (%d)", width, height, largest);
        return false;
    }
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
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(mKeptDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(mKeptRead));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        WriteDbg("Render-target buffer %dx%d incomplete (status 0x%x)", width, height, status);
        // The framebuffer was bound above, so glIsFramebuffer knows its name and Release deletes
        // all three objects.
        Release();
        return false;
    }
    mWidth = width;
    mHeight = height;
    return true;
}

bool TGLTargetBuffer::Bind(int width, int height) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &mKeptDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &mKeptRead);
    bool const fits = mFramebuffer && glIsFramebuffer(mFramebuffer) && width <= mWidth && height <= mHeight;
    // Each side takes the larger of old and new, so that targets of alternating shapes do not
    // rebuild the buffer every time: a 1024x512 buffer asked for 600x800 becomes 1024x800.
    if (!fits &&
        !Create(std::max(width, mFramebuffer ? mWidth : 0), std::max(height, mFramebuffer ? mHeight : 0)))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void TGLTargetBuffer::Unbind() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(mKeptDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(mKeptRead));
}

void TGLTargetBuffer::Release() {
    // Names of a context that is gone are not this context's to delete.
    if (mFramebuffer && glIsFramebuffer(mFramebuffer)) {
        glDeleteFramebuffers(1, &mFramebuffer);
        glDeleteRenderbuffers(1, &mColor);
        glDeleteRenderbuffers(1, &mDepth);
    }
    // With the names and sizes at zero, the next Bind finds nothing that fits and creates the
    // buffer afresh.
    mFramebuffer = mColor = mDepth = 0;
    mWidth = mHeight = 0;
}
