// The generator behind all particle randomness.
#pragma once

class TRandom;

// Owned by the particle systems (made by the first, deleted with the last); null when none lives.
extern TRandom* gRandom;

// gRandom, or a generator of last resort when no system made one (functions run in isolation).
TRandom& ParticleRandom();

// A single draw: a 32-bit value scaled by 2^-32 and rounded to a float (the rounding can reach 1).
float ParticleRandomFloat();
