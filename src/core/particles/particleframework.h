// The particle framework chunk: the Lua side of every particle system (blend mode names, the
// metatables that turn arithmetic on particle values into expression trees, statements, spawning
// helpers). Carried as source and compiled into each new particle Lua state under its chunk name.
#pragma once

#include <cstddef>

extern char const kParticleFrameworkName[];  // "particles.lua"
extern char const kParticleFramework[];
extern size_t const kParticleFrameworkSize;
