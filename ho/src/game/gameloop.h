// The game's main routine in three stages: start-up, one turn of the event loop, shutdown.
// Main runs them in order; tests drive them one by one.
#pragma once

#include "core/platform/event.h"

class TPlatform;

class TGameLoop {
public:
    explicit TGameLoop(TPlatform* platform) : mPlatform(platform) {}

    // Display, settings and the front end's first script. False, with a log line naming what
    // is missing and the program's exit status set, when the game cannot start: no start-up
    // script, no display, or a script that does not hand back the front end's function.
    bool Startup();
    // Takes one event from the platform and handles it. False once a quit ends the loop.
    bool Turn();
    // Takes down what Startup made, in reverse order.
    void Shutdown();

    // The event of the last turn.
    TEvent const& GetEvent() const { return mEvent; }

private:
    TPlatform* mPlatform;
    TEvent mEvent;
};
