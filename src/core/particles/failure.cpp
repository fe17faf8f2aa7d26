/*
 * Routes particle errors to the current handler: ParticleFailure formats the message, shortens the
 * path and calls Failure, which by default writes to the debug log.
 */
#include "core/particles/failure.h"

#include <cstdarg>
#include <cstring>

#include "core/base/debug.h"
#include "core/base/str.h"

namespace {
TFailure gDefaultHandler;
}  // namespace

TFailure* gParticleFailureHandler = &gDefaultHandler;

TFailure& DefaultParticleFailureHandler() {
    return gDefaultHandler;
}

void TFailure::Failure(char const* message, int line, char const* file) {
    WriteDbg("%s(%d): %s", file, line, message);
}

void TFailure::Status(char const* message) {
    WriteDbg("%s", message);
}

void ParticleFailure(int line, char const* file, char const* format, ...) {
    va_list args;
    va_start(args, format);
    str message = str::getFormattedV(format, args);
    va_end(args);
    // "core/particles/fcycle.cpp" is reported as "fcycle.cpp"; a name without a slash is passed
    // whole.
    char const* slash = std::strrchr(file, '/');
    // A null handler pointer falls back to the default handler, so reports still arrive.
    TFailure* handler = gParticleFailureHandler ? gParticleFailureHandler : &gDefaultHandler;
    handler->Failure(message.c_str(), line, slash ? slash + 1 : file);
}
