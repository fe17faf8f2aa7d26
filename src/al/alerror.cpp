/*
 * Reading the error also resets it, so each call answers only for what happened since the previous
 * read.
 */
#include "al/alerror.h"

#include <AL/al.h>

#include "core/base/debug.h"

bool ReportALError() {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    WriteDbg("An OpenAL error was raised : 0x%08x", static_cast<unsigned int>(error));
    return true;
}
