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

    str mName;  // the room
    str mLastShine;
    std::list<std::unique_ptr<TShineCards>> mCards;
    std::list<std::unique_ptr<TShineItem>> mItems;
    TShineCards* mCurrentCard = nullptr;
    TShineDB* mParent = nullptr;
};
