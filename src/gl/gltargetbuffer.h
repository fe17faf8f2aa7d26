// A framebuffer object for render targets larger than the display. Render targets are drawn
// in the top-left of the display-sized frame buffer and copied from there into their texture,
// so a texture beyond the display would lose what lies outside it; such a target is drawn in
// this buffer instead. It keeps the largest size asked for, so a run of big texts (the
// cut-scenes' full-page texts) makes it once.
#pragma once

#include "gl/glheaders.h"

class TGLTargetBuffer {
public:
    TGLTargetBuffer() = default;
    ~TGLTargetBuffer();
    TGLTargetBuffer(TGLTargetBuffer const&) = delete;
    TGLTargetBuffer& operator=(TGLTargetBuffer const&) = delete;

    // Makes the buffer at least width x height (remade when the context is new or it is too
    // small) and makes it the target of drawing and reading, remembering what was bound. False
    // when the context cannot make it; nothing is bound then.
    bool Bind(int width, int height);
    // Binds again what was bound before Bind.
    void Unbind();
    void Release();
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

private:
    bool Create(int width, int height);

    int mWidth = 0;
    int mHeight = 0;
    GLuint mFramebuffer = 0;
    GLuint mColor = 0;
    GLuint mDepth = 0;
    GLint mKeptDraw = 0;
    GLint mKeptRead = 0;
};
