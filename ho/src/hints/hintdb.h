// The hint trees of every room of the chapter, with the room on show.
#pragma once

#include <list>
#include <memory>

#include "core/base/str.h"
#include "hints/hintlevels.h"

class THintSystem;

class THintDB {
public:
    explicit THintDB(THintSystem* parent) : mParent(parent) {}

    // Takes the room's tree over.
    void AddHintLevel(THintLevels* level);
    // The last tree of that name becomes current; no match keeps the current one.
    void SetCurrentLevel(str name);
    // Each asks the rooms in order until one reports success.
    bool SetCurrentCard(str card, bool opened);
    bool EnableHint(str name, bool on);
    bool RemoveHint(str card, str item);
    // Whether the object is still listed on the card (false outside a hint system).
    bool ClueInList(str card, str item);
    // The current room's choice; null with no current room.
    THintItem* GetHint();
    THintItem* GetHintByZoom(str zoom);

    std::list<std::unique_ptr<THintLevels>> mLevels;
    THintLevels* mCurrentLevel = nullptr;
    THintSystem* mParent = nullptr;
};
