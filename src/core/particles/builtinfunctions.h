// The names under which particle scripts reach the built-in particle functions.
#pragma once

struct TParticleFunctionName {
    char const* name;
    int (*classId)();
};

// The operators, entered in the function table directly.
extern TParticleFunctionName const kParticleOperators[11];
// The builder functions, entered in this order together with a script function of the same name.
extern TParticleFunctionName const kParticleBuilders[16];
