// The game's main routine in three stages: start-up, one turn of the event loop, shutdown.
// Main runs them in order; tests drive them one by one. With the configuration value
// "verbosedebug" set, every step of start-up and shutdown is written to the log as it begins.
#pragma once

#include <memory>

#include "core/platform/event.h"

class TPlatform;
class TSaveFailureNotice;

class TGameLoop {
public:
    // The script the front end starts from, in the window script's state.
    static char const* const kMainLoopScript;  // "scripts/mainloop.lua"

    explicit TGameLoop(TPlatform* platform);
    ~TGameLoop();

    // The display, the game's singletons and window types, and the front end's first script.
    // False, with a log line naming what is missing and the program's exit status set, when
    // the game cannot start: no start-up script, no display, or a script that does not hand
    // back the front end's function. The loop must not run then; Shutdown is safe either way.
    bool Startup();
    // Takes one event from the platform and handles it, then tells the player (once a run)
    // when a save has been refused. False once a quit ends the loop.
    bool Turn();
    // One event through the loop's own handlers, then the window manager: the cursor overlay
    // sees it first; Control-Tab in full screen switches to a window; going to the background
    // asks for a pause, coming back withdraws it and restores the volumes; a close request
    // finishes a running splash sequence or movie and becomes a quit;
    // a failed display switch is reported. False when the event ends the loop (a quit).
    bool Dispatch(TEvent* event);
    // Closes every modal level above the screen root, lets the windows go, and shuts the
    // game's singletons down in order.
    void Shutdown();

    // The event of the last turn.
    TEvent const& GetEvent() const { return mEvent; }

private:
    void FinishSplash();
    void ReportDisplaySwitch();

    TPlatform* mPlatform;
    TEvent mEvent;
    std::unique_ptr<TSaveFailureNotice> mSaveFailureNotice;
};
