// The display-sized framebuffer objects that can stand for the window's back and front
// buffers. While they are in use, every frame and every render target draws into the back
// one; a frame is presented by copying it into the window (scaled and letter-boxed when the
// window's drawable has another size), after which the two change roles, as the buffers of a
// double-buffered window do. Their pixels stay readable (render targets copy from the back
// buffer, frames may start from the front one, tests read them back) whatever the window
// system does with its own buffers.
//
// The copy costs a full-screen blit a frame and makes each frame wait for the one before, so
// frames that need none of this are drawn straight into the window's back buffer ("direct"):
// the pair is then kept but left aside, and holds no presented picture.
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

    // Whether drawing goes straight to the window's back buffer rather than to the pair.
    // Leaving the pair forgets the presented picture it held.
    void SetDirect(bool direct);
    bool IsDirect() const { return mDirect || !mFramebuffer[0]; }
    // Whether the pair holds the last presented picture.
    bool HoldsFront() const { return mFramebuffer[0] && !mDirect && mFrontValid; }

    // Makes the back buffer (the window's own when direct) the target of drawing and reading.
    void Bind() const;
    // When direct: copies the window's back buffer (the frame drawn) into the pair's back
    // buffer, and uses the pair from then on.
    void TakeWindowPicture();
    // Copies the window's front buffer (the last picture it showed) into the pair's back
    // buffer, as well as the window system keeps it.
    void TakeWindowFront();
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
    void CopyFromWindow(GLenum buffer);

    int mWidth = 0;
    int mHeight = 0;
    GLuint mFramebuffer[2] = {0, 0};
    GLuint mColor[2] = {0, 0};
    GLuint mDepth = 0;
    int mBack = 0;
    bool mFrontValid = false;
    bool mDirect = false;
};
