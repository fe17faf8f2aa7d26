#include "core/math/vec4.h"

#include "core/math/vec3.h"

TVec4::TVec4(TVec3 const& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}
