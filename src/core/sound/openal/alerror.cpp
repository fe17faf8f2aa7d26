/*
 * Takes the pending OpenAL error, if there is one, and prints its code in hexadecimal.
 */
#include "core/sound/openal/alerror.h"

#include <AL/al.h>

#include <cstdio>

bool ReportALError() {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    std::fprintf(stderr, "An OpenAL error was raised : 0x%08x\n", static_cast<unsigned int>(error));
    return true;
}
