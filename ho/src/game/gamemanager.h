// The game flow's holder of the game map: every element of "gamemap.xml" (owned) and the
// play queue, the element being played and the window that plays it, and whether its
// loading screen is still running. Main reads the game map at start-up and shuts the
// singleton down last.
#pragma once

#include "core/base/str.h"
#include "game/telement.h"

class TGameElementInterface;

class TGameManager {
public:
    // The file Main reads.
    static char const* const kGameMapFile;  // "gamemap.xml"

    // The singleton, made on first use.
    static TGameManager* GetInstance();
    // The singleton when it exists; null otherwise (nothing is made).
    static TGameManager* PeekInstance() { return mInstance; }
    // Deletes the singleton and every element.
    static void Shutdown();

    // Reads the game map, appending its elements and queue; a missing file logs one line and
    // leaves both as they were.
    void LoadXml(str file);
    // Deletes every element and empties the queue.
    void FlushAll();
    // The loading screen has closed: the waiting element window starts. Nothing unless a
    // loading screen was awaited.
    void NotifyLoadFinished();

    // Read and set directly by the game flow.
    TElementList mElements;  // every element of the game map, in document order
    tElement* mCurrentElement = nullptr;
    TElementQueue mQueue;  // the elements still to play, front first
    TGameElementInterface* mCurrentElementWindow = nullptr;
    bool mLoading = false;       // the current element's loading screen has not finished
    bool mLoadSnapshot = false;  // fill the next chapter from the whole-chapter snapshot
    bool mQuitting = false;      // Main is quitting

private:
    TGameManager();
    ~TGameManager();

    static TGameManager* mInstance;
};
