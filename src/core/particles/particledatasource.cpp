/*
 * Stores a few floats and pushes them when run as an instruction, fetching them through the
 * virtual GetValue so that a subclass can compute them instead.
 */
#include "core/particles/particledatasource.h"

#include <algorithm>
#include <cstring>

#include "core/particles/particlemachinestate.h"

// The size is clamped so that copies stay inside mValue: 0 becomes 1 and 9 becomes 4.
TParticleDataSource::TParticleDataSource(unsigned char size)
    : mSize(std::min<unsigned char>(std::max<unsigned char>(size, 1), kMaxSize)) {}

void TParticleDataSource::SetValue(float const* values) {
    std::memcpy(mValue, values, mSize * sizeof(float));
}

void TParticleDataSource::SetValue(float x, float y) {
    mValue[0] = x;
    // A one-float source drops y.
    if (mSize > 1) mValue[1] = y;
}

unsigned char TParticleDataSource::GetReturnSize(int, unsigned char const*) const {
    return mSize;
}

bool TParticleDataSource::Process(TParticleState&, TParticleMachineState& machine) {
    float value[kMaxSize];
    GetValue(value);
    return machine.Push(value, mSize);
}

void TParticleDataSource::GetValue(float* out) {
    std::memcpy(out, mValue, mSize * sizeof(float));
}
