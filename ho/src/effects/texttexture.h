// Texts turned into new textures that the caller puts on a sprite or draws itself: labels on
// buttons and panels, captions, pop-up texts. Each call renders in two passes into a new
// texture with alpha: the first draws the text in colour, the second starts from a
// transparent target and keeps the alpha of what is drawn, so the texture is transparent
// around the text. They render through the renderer's render target, so they must be called
// outside frame drawing and outside another render target; a pass that cannot begin is left
// out and the texture is returned all the same. Callers keep the result and call again only
// when the text changes or textures must be restored.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/rect.h"

class TTexture;

// The text laid out in a 1024 x 768 box (size is the line height, flags the layout's), in a
// texture of the laid-out text's bounds: the text fills it, whatever the alignment flags.
boost::shared_ptr<TTexture> GetTextTexture(str text, int size, TColor colour, unsigned int flags, str font);

// A texture of the rectangle's width and height with the text laid out in a box of that size
// and drawn at the rectangle's top-left corner.
boost::shared_ptr<TTexture> GetTextTexture(str text, TRect rect, int size, TColor colour, unsigned int flags,
                                           str font);
