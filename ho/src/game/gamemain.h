// The game's main routine, called once by the engine entry: start-up, the event loop until
// the player quits, shutdown (see TGameLoop).
#pragma once

class TPlatform;

void Main(TPlatform* platform, char const* commandLine);
