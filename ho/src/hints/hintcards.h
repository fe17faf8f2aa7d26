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

    // Whether the object is still listed on this card (false outside a room tree).
    bool ClueInList(str item);
    // The first listed target of that name (the own hint is not searched); true when found.
    bool EnableHint(str name, bool on);
    // Deletes the first listed target of that name; true when found.
    bool RemoveHint(str name);
    // A random enabled target still on the card, not the one given last time when another
    // qualifies; null when none does. By zoom: only targets inside that zoom window.
    THintItem* GetHint();
    THintItem* GetHintByZoom(str zoom);

    str mName;  // the card, that is the red object's name
    std::list<std::unique_ptr<THintItem>> mItems;
    bool mFlag;  // as given; not consulted
    bool mOpened = false;
    std::unique_ptr<THintItem> mOwnHint;
    THintLevels* mParent = nullptr;
    str mLastHint;

private:
    THintItem* PickHint(bool byZoom, str const& zoom);
};
