// The engine entry: builds the platform, calls the game's main routine once, tears down.
#pragma once

#include "core/base/str.h"

class TPlatform;

using TGameMain = void (*)(TPlatform*, char const* commandLine);

// Returns the program's exit status: 0, or 1 after an unhandled exception.
int QuazelExec(int argc, char** argv, TGameMain main, bool);

// Joins the arguments after the program name, each followed by one blank.
char const* JoinCommandLine(int argc, char** argv, str& out);
// Applies every argument holding "--cheat" to the "cheatcode" setting.
void ApplyCheatArguments(int argc, char** argv);
