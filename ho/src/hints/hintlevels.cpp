/*
 * Decides the order in which a room's targets are offered. The current card is asked first, then
 * the cards in list order, and last the room's own items, where the first enabled match wins. Only
 * an opened card involves a random draw, made by THintCards.
 */
#include "hints/hintlevels.h"

#include "hints/hintdb.h"

bool THintLevels::SetCurrentCard(str card, bool opened) {
    for (auto& group : mCards) {
        if (group->mName != card) continue;
        mCurrentCard = group.get();
        // Opening is one-way here: selecting the card again with opened false leaves it open.
        if (opened) group->mOpened = true;
        return true;
    }
    return false;
}

bool THintLevels::ClueInList(str card, str item) {
    return mParent && mParent->ClueInList(card, item);
}

bool THintLevels::RemoveHint(str card, str item) {
    for (auto& group : mCards) {
        if (group->mName != card) continue;
        group->RemoveHint(item);
        // True means that the card was found, even if it held no such item, and it ends the search
        // through the rooms in THintDB.
        return true;
    }
    return false;
}

bool THintLevels::EnableHint(str name, bool on) {
    for (auto& group : mCards) {
        if (group->EnableHint(name, on)) return true;
        // The card's own EnableHint searches only its listed targets, so its own hint is checked
        // separately.
        THintItem* own = group->GetOwnHint();
        if (own && own->mName == name) {
            own->mEnabled = on;
            return true;
        }
    }
    for (auto& item : mItems) {
        if (item->mName != name) continue;
        item->mEnabled = on;
        return true;
    }
    return false;
}

THintItem* THintLevels::GetHint() {
    return PickHint(false, str());
}

THintItem* THintLevels::GetHintByZoom(str zoom) {
    return PickHint(true, zoom);
}

// An opened card hints its listed objects; one not yet opened only its own target.
THintItem* THintLevels::CardHint(THintCards& card, bool byZoom, str const& zoom) {
    if (card.mOpened) return byZoom ? card.GetHintByZoom(zoom) : card.GetHint();
    THintItem* own = card.GetOwnHint();
    if (!own || !own->mEnabled) return nullptr;
    if (byZoom && !(own->mHasZoom && own->mZoom == zoom)) return nullptr;
    return own;
}

THintItem* THintLevels::PickHint(bool byZoom, str const& zoom) {
    if (mCurrentCard) {
        if (THintItem* hint = CardHint(*mCurrentCard, byZoom, zoom)) return hint;
    }
    for (auto& card : mCards) {
        // The current card may be asked a second time here; having given nothing above, it is
        // simply passed over.
        if (THintItem* hint = CardHint(*card, byZoom, zoom)) return hint;
    }
    for (auto& item : mItems) {
        if (!item->mEnabled) continue;
        if (byZoom && !(item->mHasZoom && item->mZoom == zoom)) continue;
        return item.get();
    }
    return nullptr;
}
