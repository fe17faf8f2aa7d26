// The game flow's holder of the game map: every element of "gamemap.xml" (owned) and the
// play queue, the element being played and the window that plays it, and whether its
// loading screen is still running. Main reads the game map at start-up and shuts the
// singleton down last. While it exists it is the elements' game host.
#pragma once

#include "base/gamehostinterface.h"
#include "base/telement.h"
#include "core/base/str.h"

class gamewindow;
class TModalWindow;
class TWindow;
struct lua_State;

class TGameManager : public TGameHostInterface {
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
    // Main is quitting (mQuitting).
    bool IsQuitting() const override { return mQuitting; }
    // The loading screen has closed: the waiting element window starts. Nothing unless a
    // loading screen was awaited.
    void NotifyLoadFinished() override;

    // Plays the front element of the queue; an empty queue ends the game for the player.
    void LoadNext();
    // Starts the game map afresh, leaving a running chapter (saved) and every modal level; the
    // current player's stored chapter saves are erased, so the chapters start from nothing.
    void NewGame();
    // The same, continuing after the element of that name (an unknown name ends the game).
    void LoadGame(str level);
    // The current element ended by itself: the next one is loaded. With flushScripts the
    // commander's running and waiting scripts end first.
    void NotifyElementFinished(bool flushScripts) override;
    // The element window was left without finishing: the element is let go and nothing is
    // loaded. A window that is not the current element's changes nothing.
    void NotifyElementQuit(TGameElementInterface* window) override;
    // An in-game cut-scene has finished (its name's global state becomes "finished").
    void NotifyInGameComicsFinish(str name) override;
    // Unloads the element's groups flagged for unloading.
    void UnloadResources(tElement* element);
    // Drops queued elements up to and including the named one; the number left. An emptied
    // queue forgets the player's game.
    int CleanQueueUntil(str name);
    // Fills the game window's chapter from the whole-chapter snapshot.
    void LoadSaveGame(gamewindow* window);

    // The player's progress (TPlayerProgress) under the names the window script knows.
    static str GetCurrentUserSavedLevel();
    static bool CurrentUserHasSave();
    static bool IsGameFinishedBefore();

    // The application went to the background (true) or came back (false).
    void PauseRequest(bool pause);
    // "NewGame", "LoadGame", "CurrentUserHasSave", "GetCurrentUserSavedLevel" in the window
    // script's state.
    static void RegisterLuaFunctions();

    // The top modal level pushed for a pause outside a chapter.
    static char const* const kPauseWithoutMenu;        // "__modalpausewithoutmenu"
    static char const* const kPauseWithoutMenuScript;  // "scripts/pause_without_menu.lua"
    // The level over which no pause is requested.
    static char const* const kCreditsModal;  // "scripts/credits.lua"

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
    ~TGameManager() override;

    // Puts a modal level holding the window on the stack, named after the element.
    static TModalWindow* PushElementModal(tElement* element, TWindow* window, bool focus);
    // Shows the loading screen for the element's groups; the element starts after it.
    void ShowLoadingScreen(tElement* element, int mode);
    // The game window playing the current element; null for other elements.
    gamewindow* CurrentGameWindow() const;
    // A running game window left behind ends its chapter now, before a new game begins.
    void EndLeftChapter(gamewindow* left);
    static void RunWindowScript(char const* text);

    static void LuaNewGame();
    static void LuaLoadGame(str level);

    static TGameManager* mInstance;
};
