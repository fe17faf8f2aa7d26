/*
 * Hands the particle machine mValue's x, then y: the two floats GetReturnSize announces.
 */
#include "effects/emitterup.h"

#include "core/particles/particlemachinestate.h"

PARTICLE_FUNCTION_DEFINE(TEmitterUp)

bool TEmitterUp::Process(TParticleState&, TParticleMachineState& machine) {
    float const values[2] = {mValue.x, mValue.y};
    return machine.Push(values, 2);
}
