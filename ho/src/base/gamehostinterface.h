// What an element playing on the game map (a chapter's game window, a comics or Flash player,
// the loading screen in front of one) tells the game that plays it. The game's manager is the
// host: it sets itself here when it is made and clears itself when it goes. Without a host
// (an element made alone, as tests and dialogs do) Find gives null and nothing is told.
#pragma once

#include "core/base/str.h"

class TGameElementInterface;

class TGameHostInterface {
public:
    virtual ~TGameHostInterface() = default;

    // The program is quitting: elements that end now move nothing on.
    virtual bool IsQuitting() const = 0;
    // The element playing ended by itself: the next one is played. With flushScripts the
    // commander's running and waiting scripts end first.
    virtual void NotifyElementFinished(bool flushScripts) = 0;
    // The element window was left without finishing: it is let go and nothing is played.
    virtual void NotifyElementQuit(TGameElementInterface* window) = 0;
    // An in-game cut-scene has finished.
    virtual void NotifyInGameComicsFinish(str name) = 0;
    // The loading screen has closed: the element waiting behind it starts.
    virtual void NotifyLoadFinished() = 0;

    // The game playing the elements; null when there is none.
    static TGameHostInterface* Find() { return mCurrent; }
    static void SetCurrent(TGameHostInterface* host) { mCurrent = host; }

private:
    static inline TGameHostInterface* mCurrent = nullptr;
};
