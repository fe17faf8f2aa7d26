/*
 * Manages the sparkle points listed on one clue card, looking them up by name and choosing one at
 * random for a zoom window. The choice avoids the name remembered from the last one.
 */
#include "hints/shinecards.h"

#include <vector>

#include "core/platform/platform.h"
#include "hints/shinelevels.h"

bool TShineCards::ClueInList(str item) {
    // The question climbs through the room's tree with this card's name added.
    return mParent && mParent->ClueInList(mName, item);
}

bool TShineCards::EnableShine(str name, bool on) {
    for (auto& item : mItems) {
        if (item->mName != name) continue;
        item->mEnabled = on;
        return true;
    }
    return false;
}

bool TShineCards::RemoveShine(str name) {
    for (auto it = mItems.begin(); it != mItems.end(); ++it) {
        if ((*it)->mName != name) continue;
        // Erasing invalidates the iterator, so the loop must end here.
        mItems.erase(it);
        return true;
    }
    return false;
}

TShineItem* TShineCards::GetShineByZoom(str zoom) {
    std::vector<TShineItem*> candidates;
    for (auto& item : mItems) {
        // An enabled point still drops out once its object has left the clue list.
        if (item->mEnabled && item->mHasZoom && item->mZoom == zoom && ClueInList(item->mName))
            candidates.push_back(item.get());
    }
    if (candidates.empty()) return nullptr;
    size_t const n = candidates.size();
    bool anotherName = false;
    for (TShineItem* candidate : candidates) anotherName = anotherName || candidate->mName != mLastShine;
    TShineItem* pick = candidates.front();
    TPlatform* platform = TPlatform::GetInstance();
    // Points that all share the last name would redraw for ever: the first one then.
    if (platform && (n < 2 || anotherName)) {
        // The remainder maps the random number to an index: 7 with three candidates gives 1. The
        // redraw below ends because another name is known to exist.
        pick = candidates[platform->Rand() % n];
        while (n >= 2 && pick->mName == mLastShine) pick = candidates[platform->Rand() % n];
    } else if (anotherName) {
        // Without a platform there is no random source, so the first candidate with a different
        // name is taken.
        for (TShineItem* candidate : candidates) {
            if (candidate->mName == mLastShine) continue;
            pick = candidate;
            break;
        }
    }
    mLastShine = pick->mName;
    return pick;
}
