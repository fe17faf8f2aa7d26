// The display-sized framebuffer object that stands for the back buffer. Every frame and
// every render target draws into it; a frame is presented by copying it into the window,
// scaled and letter-boxed when the window's drawable has another size. Its pixels stay
// readable (render targets copy from it, tests read it back) whatever the window system
// does with its own buffers.
//
// A second buffer, made on the first request, keeps the last presented picture for frames
// that start from the previous one.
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

    // Makes (or remakes) the buffer at the given size and binds it. False when the
    // context cannot, and the window's own buffers are then drawn to directly.
    bool Create(int width, int height);
    void Release();
    bool IsValid() const { return mFramebuffer != 0; }

    // Makes it the target of drawing and reading.
    void Bind() const;
    // Copies the picture into the window's back buffer (a drawable of the given size; zero
    // or less means the buffer's own size), then binds this buffer again.
    void Present(int drawableWidth, int drawableHeight);
    // Remembers the current picture as the previous one (from now on at every Present).
    void KeepFront();
    // Starts a frame from the previous picture, when one is kept.
    void RestoreFront();
    bool KeepsFront() const { return mKeepFront; }

private:
    void CopyToFront();

    int mWidth = 0;
    int mHeight = 0;
    GLuint mFramebuffer = 0;
    GLuint mColor = 0;
    GLuint mDepth = 0;
    GLuint mFrontFramebuffer = 0;
    GLuint mFrontColor = 0;
    bool mKeepFront = false;
    bool mFrontValid = false;
};
