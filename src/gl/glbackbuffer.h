// The display-sized framebuffer objects that stand for the window's back and front
// buffers. Every frame and every render target draws into the back one; a frame is
// presented by copying it into the window (scaled and letter-boxed when the window's
// drawable has another size), after which the two change roles, as the buffers of a
// double-buffered window do. Their pixels stay readable (render targets copy from the back
// buffer, frames may start from the front one, tests read them back) whatever the window
// system does with its own buffers.
#pragma once

#include "gl/glheaders.h"

class TGLBackBuffer {
public:
    TGLBackBuffer() = default;
    ~TGLBackBuffer();
    TGLBackBuffer(TGLBackBuffer const&) = delete;
    TGLBackBuffer& operator=(TGLBackBuffer const&) = delete;

    // Whether the context can make framebuffer objects.
    static bool Supported();

    // Makes (or remakes) the buffers at the given size and binds the back one. False when
    // the context cannot; the window's own buffers are then drawn to directly.
    bool Create(int width, int height);
    void Release();
    bool IsValid() const { return mFramebuffer[0] != 0; }

    // Makes the back buffer the target of drawing and reading.
    void Bind() const;
    // Copies the back buffer into the window's back buffer: into the given rectangle
    // (bottom-left corner x, y) of a drawable of the given size, the rest black. A width or
    // height of zero or less means the whole drawable at the buffers' own size.
    void Present(int drawableWidth, int drawableHeight, int x, int y, int width, int height);
    // After a present: the back buffer becomes the front one and the other the new back
    // buffer, which receives a copy of the presented picture when asked.
    void Flip(bool copyPicture);
    // Copies the last presented picture into the back buffer (nothing before the first).
    void RestoreFront();

private:
    void Copy(GLuint from, GLuint to);

    int mWidth = 0;
    int mHeight = 0;
    GLuint mFramebuffer[2] = {0, 0};
    GLuint mColor[2] = {0, 0};
    GLuint mDepth = 0;
    int mBack = 0;
    bool mFrontValid = false;
};
