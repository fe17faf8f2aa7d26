/*
 * Sets the viewport to the picture's rectangle, after clearing the whole drawable where asked.
 */
#include "sdl/glframe.h"

#include <SDL2/SDL_opengl.h>

#include "sdl/letterbox.h"

void SetPictureViewport(TLetterbox const& box) {
    glViewport(box.ViewportX(), box.ViewportY(), box.ViewportWidth(), box.ViewportHeight());
}

void ClearFrameToBlack(TLetterbox const& box) {
    // glClear obeys the scissor box, which could leave the bars uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, box.PixelWidth(), box.PixelHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SetPictureViewport(box);
}
