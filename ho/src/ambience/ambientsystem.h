// The room ambience: background sound-scapes read from ambience files, attached to the game
// window and started by the room scripts. A singleton made on first use; Main shuts it down.
//
// Until the ambience arrives no ambience file is read and nothing plays.
#pragma once

#include <list>

#include "core/base/str.h"

class TModalWindow;

class TAmbientSystem {
public:
    static TAmbientSystem* GetInstance();
    static void Shutdown();

    // Reads the ambience file and returns the names of the sounds it uses (the caller deletes
    // the list), or null when the file yields no ambience. groupName is not used.
    std::list<str>* LoadAmbient(str fileName, str groupName);
    // The modal window the chapter lives in: its task list drives the ambiences.
    void SetGameWindow(TModalWindow* window);
    // Releases the chapter's ambiences.
    void DeleteRef();
    void PauseAllAmbient(bool pause);
    // Bound as Lua functions by the game window.
    void InitAmbient(str name);
    void PlayAmbient(str name);

private:
    TAmbientSystem() = default;

    static TAmbientSystem* mInstance;
};
