// The shine trees of every room of the chapter, with the room on show.
#pragma once

#include <list>
#include <memory>

#include "core/base/str.h"
#include "hints/shinelevels.h"

class TShineSystem;

class TShineDB {
public:
    explicit TShineDB(TShineSystem* parent) : mParent(parent) {}

    // Takes the room's tree over.
    void AddShineLevel(TShineLevels* level);
    // The last tree of that name becomes current; no match keeps the current one.
    void SetCurrentLevel(str name);
    // Each asks the rooms in order until one reports success.
    bool SetCurrentCard(str card, bool opened);
    bool EnableShine(str name, bool on);
    bool RemoveShine(str card, str item);
    // Whether the object is still listed on the card (false outside a shine system).
    bool ClueInList(str card, str item);
    // The current room's choice; null with no current room.
    TShineItem* GetShine();
    TShineItem* GetShineByZoom(str zoom);

    std::list<std::unique_ptr<TShineLevels>> mLevels;
    TShineLevels* mCurrentLevel = nullptr;
    TShineSystem* mParent = nullptr;
};
