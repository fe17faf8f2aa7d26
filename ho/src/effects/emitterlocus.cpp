/*
 * Pushes mValue onto the particle machine as two floats, x first, matching GetReturnSize.
 */
#include "effects/emitterlocus.h"

#include "core/particles/particlemachinestate.h"

PARTICLE_FUNCTION_DEFINE(TEmitterLocus)

bool TEmitterLocus::Process(TParticleState&, TParticleMachineState& machine) {
    float const values[2] = {mValue.x, mValue.y};
    return machine.Push(values, 2);
}
