// The window buffer that holds the frame a test's display presented last, for reading it back.
#pragma once

#include <SDL2/SDL.h>

#include "gl/glheaders.h"

// Offscreen it is the front buffer. In a real window the front buffer is the window on the
// screen, which the software drivers read back as black; their swap copies the back buffer out
// and keeps it, so the frame is read from there.
inline GLenum PresentedFrameBuffer() {
    char const* const video = SDL_GetCurrentVideoDriver();
    return video && SDL_strcmp(video, "offscreen") == 0 ? GL_FRONT : GL_BACK;
}
