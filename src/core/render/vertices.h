// The vertex layouts that drawing accepts. Every kind is 32 bytes: the OpenGL back end
// reads position at byte 0, colour at byte 16 and texture coordinates at byte 24.
#pragma once

#include "core/math/color32.h"
#include "core/math/vec2.h"
#include "core/math/vec3.h"

// A screen-space vertex: x and y in pixels relative to the viewport's top-left corner.
struct TTransformedLitVert {
    float x, y, z;
    float rhw;
    TColor32 diffuse;
    TColor32 specular;
    float u, v;
};

// The same fields, with x and y in pixels of the whole target (screen or render texture).
struct TPreScaledTransformedLitVert {
    float x, y, z;
    float rhw;
    TColor32 diffuse;
    TColor32 specular;
    float u, v;
};

// A model-space vertex of the 3D path.
struct TMeshVertex {
    TVec3 position;
    TVec3 normal;
    TVec2 uv;
};

static_assert(sizeof(TTransformedLitVert) == 32, "vertex layout is read by byte offsets");
static_assert(sizeof(TPreScaledTransformedLitVert) == 32, "vertex layout is read by byte offsets");
static_assert(sizeof(TMeshVertex) == 32, "vertex layout is read by byte offsets");
