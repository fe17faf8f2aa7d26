// The game's main routine, called once by the engine entry.
#pragma once

class TPlatform;

void Main(TPlatform* platform, char const* commandLine);
