// A value that does not depend on the particle (an emitter's position or direction), which particle
// programs read under the name it is registered with. The owner sets the value before each update or
// derives a class that computes it in GetValue.
#pragma once

#include "core/particles/particlefunction.h"

class TParticleDataSource : public TParticleFunction {
public:
    static constexpr unsigned char kMaxSize = 4;

    // A source of size floats (1 to 4), all 0.
    explicit TParticleDataSource(unsigned char size);

    void SetValue(float const* values);
    void SetValue(float x, float y);
    float const* GetStoredValue() const { return mValue; }

    unsigned char GetReturnSize(int count, unsigned char const* sizes) const override;
    // Pushes the value, ignoring the particle.
    bool Process(TParticleState& particle, TParticleMachineState& machine) override;

protected:
    // Writes the current value (GetReturnSize floats); the stored value unless a subclass knows better.
    virtual void GetValue(float* out);

private:
    unsigned char mSize;
    float mValue[kMaxSize] = {};
};
