// The hint tree of one room: a group per clue card and the targets of the room as a whole.
#pragma once

#include <list>
#include <memory>

#include "core/base/str.h"
#include "hints/hintcards.h"
#include "hints/hintitem.h"

class THintDB;

class THintLevels {
public:
    explicit THintLevels(str room) : mName(room) {}

    // Each takes the group or item over.
    void AddHintCard(THintCards* card) {
        card->mParent = this;
        mCards.emplace_back(card);
    }
    void AddHintItem(THintItem* item) { mItems.emplace_back(item); }

    str mName;  // the room
    std::list<std::unique_ptr<THintCards>> mCards;
    std::list<std::unique_ptr<THintItem>> mItems;
    THintCards* mCurrentCard = nullptr;
    THintDB* mParent = nullptr;
};
