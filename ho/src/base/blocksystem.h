// Named input blocks as counters. Scripts and code raise a block while something must not be
// interrupted (a room change, a hint animation, a dialog) and lower it afterwards; the HUD and
// the game window ask whether a block is held before they react to the player. The game window
// owns one per chapter and hands it to the HUD.
#pragma once

#include <map>

#include "core/base/str.h"

class TBlockSystem {
public:
    // The names the program itself asks about; each holds its own name, like the globals of
    // the same names that the command script defines. Any other name works the same way.
    static str const kSceneChanging;  // room list clicks
    static str const kHintButton;     // the hint button
    static str const kItemPicking;    // held by scripts only
    static str const kInventory;      // held by scripts only
    static str const kPauseMenu;      // Escape, pause messages and delayed pause requests

    TBlockSystem() = default;
    ~TBlockSystem();
    TBlockSystem(TBlockSystem const&) = delete;
    TBlockSystem& operator=(TBlockSystem const&) = delete;

    // The count, or -1 when the name was never added.
    int SearchBlock(str name);
    // The count, 0 when the name was never added.
    unsigned GetBlockCount(str name);
    bool IsBlocked(str name);
    // Adds n to the count, creating the entry with n when it is missing.
    void AddBlock(str name, int n);
    // Takes n from an existing count, stopping at 0; a name never added stays absent.
    void RemoveBlock(str name, int n);

    // The Lua functions "AddBlock" and "RemoveBlock" of the command script's state.
    void LuaAddBlock(str name);
    void LuaRemoveBlock(str name);

private:
    std::map<str, int> mBlocks;
};
