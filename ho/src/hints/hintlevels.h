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

    // The first card of that name becomes current (and opened with the flag); true when found.
    bool SetCurrentCard(str card, bool opened);
    // Whether the object is still listed on the card (false outside a database).
    bool ClueInList(str card, str item);
    // Removes the item from the first card of that name; true when that card exists.
    bool RemoveHint(str card, str item);
    // The first target of that name: each card's listed targets and own target, then the
    // room's; true when found.
    bool EnableHint(str name, bool on);
    // The current card first, then every card in order, then the first enabled room target;
    // by zoom only targets inside that zoom window.
    THintItem* GetHint();
    THintItem* GetHintByZoom(str zoom);

    str mName;  // the room
    std::list<std::unique_ptr<THintCards>> mCards;
    std::list<std::unique_ptr<THintItem>> mItems;
    THintCards* mCurrentCard = nullptr;
    THintDB* mParent = nullptr;

private:
    THintItem* CardHint(THintCards& card, bool byZoom, str const& zoom);
    THintItem* PickHint(bool byZoom, str const& zoom);
};
