// Material and light records of the 3D path.
#pragma once

#include "core/math/color.h"
#include "core/math/vec3.h"

struct TMaterial {
    TColor diffuse;
    TColor ambient;
    TColor specular;
    TColor emissive;
    float shininess = 0.0f;
};

struct TLight {
    int type = 0;  // 0 directional, 1 point, 2 spot
    TColor diffuse;
    TColor specular;
    TColor ambient;
    TVec3 position;
    TVec3 direction;
    float range = 0.0f;  // the six values below are kept but not passed to OpenGL
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
};
