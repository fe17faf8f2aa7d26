// Tells the player, once per run, that progress could not be kept: when a save of the user's
// files has been refused (a full disk, a read-only folder or one owned by somebody else) the
// game's OK notice opens over the main menu or the chapter as soon as one of them is on top
// (the main menu once it is shown in full and takes clicks). Every refused save keeps its own
// log line.
#pragma once

class TWindowManager;

class TSaveFailureNotice {
public:
    // Saves refused before this point (an earlier game in the same process) are not this run's.
    TSaveFailureNotice();

    // Opens the notice when a save has been refused since the start of the run, none was shown
    // yet and the player is on the main menu (shown in full) or in a chapter; true when it
    // opened now.
    bool Check(TWindowManager* windows);

    // The Lua text that opens the notice in the window script's state.
    static char const* const kNoticeDialog;

private:
    static bool CanShowOver(TWindowManager* windows);

    unsigned int mFailuresBefore;
    bool mShown = false;
};
