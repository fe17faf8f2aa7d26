// The process-wide store of named states: text values under text keys, shared between the
// program and the window scripts. Writing "mute" silences or restores the master volume.
// The store is not saved: it lives from the platform's start-up to its shutdown.
#pragma once

#include <functional>
#include <list>
#include <map>

#include "core/base/str.h"

class TGameStateHandler;
struct lua_State;

class TGameStateData {
public:
    std::map<str, str> mStates;
    float mRememberedVolume = 0.0f;

    static class TGameState* mGameState;
    static std::list<TGameStateHandler*> mHandlers;
};

class TGameState {
public:
    static char const* const kMute;

    // Creates the store when none exists and the platform does; otherwise the current one.
    static TGameState* GetInstance();

    TGameState();
    virtual ~TGameState();
    TGameState(TGameState const&) = delete;
    TGameState& operator=(TGameState const&) = delete;

    // An unset key reads as the empty text (and is added with it).
    str GetState(str key);
    // A key beginning with "++" adds one to the state named by the rest, ignoring value.
    void SetState(str key, str value);
    void SetState(str key, int value);
    bool QueryMuteGame();
    bool QueryRestartMode();
    bool QueryJumpToMenu();

    // The store takes ownership; nothing in the engine adds one.
    static void AddHandler(TGameStateHandler* handler);

    // How the mute switch reaches the sound manager's master volume. The sound layer sets
    // this once it exists; without it the mute switch changes no volume.
    using TVolumeGetter = std::function<float()>;
    using TVolumeSetter = std::function<void(float)>;
    static void SetMasterVolumeHook(TVolumeGetter getVolume, TVolumeSetter setVolume);

    // Registers "GetState", "_SetState", "QueryMuteGame", "QueryRestartMode" and
    // "QueryJumpToMenu" as globals of a Lua state. The window script calls this for its
    // state when it is made (see gamestatelua.cpp).
    static void RegisterLuaFunctions(lua_State* L);

private:
    TGameStateData mData;
};

// The write that scripts reach as "_SetState": SetState on the current store.
void SetState(str key, str value);
