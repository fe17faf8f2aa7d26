// Plain OpenGL frame calls of the platform layer, used until the OpenGL display handler
// draws the frames: clearing the whole drawable black and aiming the viewport at the picture.
#pragma once

class TLetterbox;

// Clears the whole drawable (the letter-box bars too) to transparent black and sets the
// viewport to the picture's rectangle.
void ClearFrameToBlack(TLetterbox const& box);
// Aims the viewport at the picture's rectangle.
void SetPictureViewport(TLetterbox const& box);
