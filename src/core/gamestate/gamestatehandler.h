// A watcher of the game state store: told of every write, may rewrite values on reading and
// answers three yes/no questions for the scripts. The store owns the handlers it holds.
#pragma once

class TGameStateHandler {
public:
    virtual ~TGameStateHandler() = default;
    // Told after the value is stored; true stops the write's further processing.
    virtual bool OnSetState(char const* key, char const* value) = 0;
    // May replace the value GetState returns (null keeps it).
    virtual char const* FilterState(char const* key, char const* value) = 0;
    virtual bool QueryRestartMode() = 0;
    virtual bool QueryJumpToMenu() = 0;
    virtual bool QueryMuteGame() = 0;
};
