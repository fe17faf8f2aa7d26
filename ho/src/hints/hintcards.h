// The hints of one clue card: a target for each object it lists and the card's own target.
#pragma once

#include <list>
#include <memory>

#include "core/base/str.h"
#include "hints/hintitem.h"

class THintLevels;

class THintCards {
public:
    THintCards(str card, bool flag) : mName(card), mFlag(flag) {}

    // Takes the item over.
    void AddHintItem(THintItem* item) { mItems.emplace_back(item); }
    // Takes the item over, replacing (and deleting) an earlier own hint.
    void AddOwnHint(THintItem* item) { mOwnHint.reset(item); }
    THintItem* GetOwnHint() const { return mOwnHint.get(); }

    str mName;  // the card, that is the red object's name
    std::list<std::unique_ptr<THintItem>> mItems;
    bool mFlag;  // as given; not consulted
    bool mOpened = false;
    std::unique_ptr<THintItem> mOwnHint;
    THintLevels* mParent = nullptr;
    str mLastHint;
};
