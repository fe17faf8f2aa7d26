// Where particle programs report problems: errors with the source position of the check, and the
// values that fDebug prints.
#pragma once

class TFailure {
public:
    virtual ~TFailure() = default;
    virtual void Failure(char const* message, int line, char const* file);
    virtual void Status(char const* message);
};

// The handler every particle function reports through; it starts at the default handler, which
// writes to the debug log. The particle system exposes it as its failure-handler pointer.
extern TFailure* gParticleFailureHandler;
TFailure& DefaultParticleFailureHandler();

// Formats a message and hands it to the current handler's Failure with the file's base name.
void ParticleFailure(int line, char const* file, char const* format, ...)
    __attribute__((format(printf, 3, 4)));

#define PARTICLE_FAILURE(...) ParticleFailure(__LINE__, __FILE__, __VA_ARGS__)
