// What draws a particle system. The renderer decides what a particle's first floats mean: it supplies
// the prototype every new particle starts from and the Lua text that declares those floats to the
// script, and turns the live particles into vertices.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>

#include "core/base/str.h"
#include "core/math/vec3.h"

class TTexture;

class TParticleRenderer {
public:
    virtual ~TParticleRenderer() = default;

    // Draws the listed particles (rows of floats) at the position; count is an upper bound of their
    // number.
    virtual void Draw(TVec3 const& position, float alpha, std::list<float*> const& particles, int count) = 0;
    virtual void SetTexture(boost::shared_ptr<TTexture> texture) = 0;
    // A named option with up to four values; unknown names are ignored.
    virtual void SetRendererOption(str name, float const (&values)[4]) = 0;
    virtual float* GetPrototypeParticle() = 0;
    // Floats of the prototype particle.
    virtual int GetPrototypeParticleSize() = 0;
    // Lua text run before the script, allocating the renderer's members.
    virtual str GetLuaInitString() = 0;
};
