// The sparkle points of one clue card: one for each object it lists and the card's own.
#pragma once

#include <list>
#include <memory>

#include "core/base/str.h"
#include "hints/shineitem.h"

class TShineLevels;

class TShineCards {
public:
    TShineCards(str card, bool flag) : mName(card), mFlag(flag) {}

    // Takes the item over.
    void AddShineItem(TShineItem* item) { mItems.emplace_back(item); }
    // Takes the item over, replacing (and deleting) an earlier own shine.
    void AddOwnShine(TShineItem* item) { mOwnShine.reset(item); }
    TShineItem* GetOwnShine() const { return mOwnShine.get(); }

    // Whether the object is still listed on this card (false outside a room tree).
    bool ClueInList(str item);
    // The first listed point of that name (the own shine is not searched); true when found.
    bool EnableShine(str name, bool on);
    // Deletes the first listed point of that name; true when found.
    bool RemoveShine(str name);
    // A random enabled point inside the zoom window that is still on the card, not the one
    // played last time when another qualifies; null when none does.
    TShineItem* GetShineByZoom(str zoom);

    str mName;
    std::list<std::unique_ptr<TShineItem>> mItems;
    bool mFlag;  // as given; not consulted
    bool mOpened = false;
    std::unique_ptr<TShineItem> mOwnShine;
    TShineLevels* mParent = nullptr;
    str mLastShine;
};
