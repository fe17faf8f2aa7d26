// Texts and sprite trees turned into new textures that the caller puts on a sprite or draws
// itself: labels on buttons and panels, captions, pop-up texts, small pictures of a tree. Each
// call renders in two passes into a new texture with alpha: the first draws in colour, the
// second starts from a transparent target and keeps the alpha of what is drawn, so the texture
// is transparent around the text. They render through the renderer's render target, so they
// must be called outside frame drawing and outside another render target; a pass that cannot
// begin is left out and the texture is returned all the same. Callers keep the result and call
// again only when the text changes or textures must be restored.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"

class TSprite;
class TTexture;

// The text laid out in a 1024 x 768 box (size is the line height, flags the layout's), in a
// texture of the laid-out text's bounds: the text fills it, whatever the alignment flags.
boost::shared_ptr<TTexture> GetTextTexture(str text, int size, TColor colour, unsigned int flags, str font);

// A texture of the rectangle's width and height with the text laid out in a box of that size
// and drawn at the rectangle's top-left corner.
boost::shared_ptr<TTexture> GetTextTexture(str text, TRect rect, int size, TColor colour, unsigned int flags,
                                           str font);

// The same with the layout box and the texture sized by the rectangle's right and bottom edges,
// so that a rectangle away from the origin still fits inside the texture.
boost::shared_ptr<TTexture> GetTextTexture2(str text, TRect rect, int size, TColor colour, unsigned int flags,
                                            str font);

// The background with the text over it, in a texture of the background's size: the text is laid
// out in a box of that size with its top-left corner at the position. The texture keeps the
// background's alpha; text beyond the background's opaque part does not show.
boost::shared_ptr<TTexture> GetTextTexture(str text, TVec2 position, boost::shared_ptr<TTexture> background,
                                           int size, TColor colour, unsigned int flags, str font);

// A picture of the sprite and its children at the given scale, in a texture of the tree's
// bounding rectangle (its top-left corner at the texture's origin, the sprite's own position
// left out). The sprite is left as it was.
boost::shared_ptr<TTexture> GetSpriteSnapshot(boost::shared_ptr<TSprite> sprite, float scale);
