// The six screen-space vertices (two triangles) of a textured rectangle, as the slider's rail
// pieces are drawn.
#pragma once

#include "core/math/vec2.h"
#include "core/render/vertices.h"

// size + extra is the rectangle's extent; corner (ox, oy) gets the texture point
// (ox / textureScale.x, oy / textureScale.y). rotate90 lays the picture's height along the
// x axis (the picture is transposed, not turned).
void MakeQuad2d(TTransformedLitVert* vertices, TVec2 const& position, TVec2 const& size, TVec2 const& extra,
                TVec2 const& textureScale, bool rotate90, float alpha);
