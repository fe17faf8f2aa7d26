/*
 * Fetches a value by one signed base: zero or more copies floats from the particle to the stack, a
 * negative one runs the machine's data source of that number, whose outcome becomes this call's
 * outcome.
 */
#include "core/particles/fmember.h"

#include "core/particles/failure.h"
#include "core/particles/particlemachinestate.h"
#include "core/particles/particleprogram.h"
#include "core/particles/particlestate.h"

unsigned char FGetParticleParam::GetReturnSize(int, unsigned char const*) const {
    return static_cast<unsigned char>(mSize);
}

bool FGetParticleParam::Process(TParticleState& particle, TParticleMachineState& machine) {
    if (mBase >= 0) {
        // Only the low byte is the offset: a base of 0x0102 starts at float 2.
        unsigned start = static_cast<unsigned>(mBase) & 0xFF;
        // Three floats from start 6 need 9, so a particle of 8 fails here before anything is read.
        if (start + mSize > particle.floatCount) {
            PARTICLE_FAILURE("Particle member at %u with %u floats lies outside the particle (%u floats)",
                             start, unsigned(mSize), unsigned(particle.floatCount));
            return machine.ExceedBound();
        }
        return machine.Push(particle.Floats() + start, static_cast<unsigned char>(mSize));
    }
    TParticleFunction* source = machine.system ? machine.system->GetDataSource(-mBase) : nullptr;
    if (!source) {
        if (FirstReport()) PARTICLE_FAILURE("No particle data source %d", -int(mBase));
        return false;
    }
    return source->Process(particle, machine);
}
