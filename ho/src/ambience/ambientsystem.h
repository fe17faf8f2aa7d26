// The room ambience: background sound-scapes read from ambience files (one stream per file,
// loaded when a resource group names it), attached to the game window's task list by the room
// scripts ("InitAmbient") and started there ("PlayAmbient", which stops every other one). A
// singleton made on first use; Main shuts it down.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "base/luaglobals.h"
#include "core/base/str.h"

struct lua_State;
class TAmbientStream;
class TModalWindow;
class TStreamTask;

class TAmbientSystem {
public:
    static TAmbientSystem* GetInstance();
    // The singleton when it exists; never makes one.
    static TAmbientSystem* PeekInstance() { return mInstance; }
    static void Shutdown();

    ~TAmbientSystem();
    TAmbientSystem(TAmbientSystem const&) = delete;
    TAmbientSystem& operator=(TAmbientSystem const&) = delete;

    // Reads the ambience file into a new stream and returns the names of the sounds it uses
    // (the caller deletes the list), or null when the file yields no ambience. groupName is
    // not used.
    std::list<str>* LoadAmbient(str fileName, str groupName);
    // The modal window the chapter lives in: a new stream task in its task list drives the
    // ambiences.
    void SetGameWindow(TModalWindow* window);
    // Attaches the streams of that name to the stream task and looks their sounds up; nothing
    // without a stream task.
    void InitAmbient(str name);
    // The streams of that name start, every other one stops.
    void PlayAmbient(str name);
    // Freezes (true) or resumes every element with its sounds.
    void PauseAllAmbient(bool pause);
    void KillAmbientElementByID(unsigned int id, str elementName, str streamName);
    // Destroys every stream (taken out of the stream task first).
    void KillAllAmbient();
    // Every initialised stream drops its sounds.
    void DeleteRef();

    // Closures on this system: once it is shut down they are refused with a log line.
    void RegisterLuaFunctions(lua_State* L);
    // Their liveness and the names bound.
    TLuaGlobals const& GetLuaGlobals() const { return mLuaGlobals; }

    // A stream made by a test, as LoadAmbient would add it.
    void AddStream(std::unique_ptr<TAmbientStream> stream);
    std::vector<std::unique_ptr<TAmbientStream>> const& GetStreams() const { return mStreams; }
    TStreamTask* GetStreamTask() const { return mStreamTask; }
    // The stream task is being destroyed by its list.
    void ForgetStreamTask() { mStreamTask = nullptr; }

private:
    TAmbientSystem() = default;

    static TAmbientSystem* mInstance;

    std::vector<std::unique_ptr<TAmbientStream>> mStreams;
    TModalWindow* mGameWindow = nullptr;
    TStreamTask* mStreamTask = nullptr;  // owned by the game window's task list

    TLuaGlobals mLuaGlobals{"the ambience"};
};
