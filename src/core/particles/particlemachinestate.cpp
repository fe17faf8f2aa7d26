/*
 * Holds the failure paths of the inline stack checks: both set boundExceeded, report, and return
 * the false or null that the caller passes on.
 */
#include "core/particles/particlemachinestate.h"

#include "core/particles/failure.h"

bool TParticleMachineState::ReportFullStack(unsigned char size) {
    boundExceeded = true;
    PARTICLE_FAILURE("Particle value stack full: value %u of %u floats does not fit", unsigned(base),
                     unsigned(size));
    return false;
}

float* TParticleMachineState::ReportOutsideStack(unsigned j) {
    boundExceeded = true;
    PARTICLE_FAILURE("Particle operand %u reads outside the value stack", j);
    return nullptr;
}
