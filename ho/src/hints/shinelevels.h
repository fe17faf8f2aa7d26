// The shine tree of one room: a group per clue card and the points of the room as a whole.
#pragma once

#include <list>
#include <memory>

#include "core/base/str.h"
#include "hints/shinecards.h"
#include "hints/shineitem.h"

class TShineDB;

class TShineLevels {
public:
    explicit TShineLevels(str room) : mName(room) {}

    // Each takes the group or point over.
    void AddShineCard(TShineCards* card) {
        card->mParent = this;
        mCards.emplace_back(card);
    }
    void AddShineItem(TShineItem* item) { mItems.emplace_back(item); }

    // The first card of that name becomes current (and opened with the flag); true when found.
    bool SetCurrentCard(str card, bool opened);
    // Whether the object is still listed on the card (false outside a database).
    bool ClueInList(str card, str item);
    // Removes the item from the first card of that name; true when that card exists.
    bool RemoveShine(str card, str item);
    // The first point of that name: each card's listed points and own point, then the room's.
    bool EnableShine(str name, bool on);
    // One of all the room's enabled points (opened cards' listed ones, unopened cards' own, the
    // room's), drawn with a generator seeded from the platform timer, never the last one played
    // when another qualifies; null when none is enabled.
    TShineItem* GetShine();
    // As the hint choice by zoom: the current card, every card, then the room's points.
    TShineItem* GetShineByZoom(str zoom);

    str mName;  // the room
    str mLastShine;
    std::list<std::unique_ptr<TShineCards>> mCards;
    std::list<std::unique_ptr<TShineItem>> mItems;
    TShineCards* mCurrentCard = nullptr;
    TShineDB* mParent = nullptr;
};
