/*
 * Chooses which of a card's targets to hint. Both public getters go through PickHint, which
 * gathers the eligible targets, draws one and remembers its name so that the next draw can avoid
 * it. Whether an object is still listed is asked through the parent chain, so a card without a
 * parent has no eligible targets.
 */
#include "hints/hintcards.h"

#include <vector>

#include "core/platform/platform.h"
#include "hints/hintlevels.h"

bool THintCards::ClueInList(str item) {
    return mParent && mParent->ClueInList(mName, item);
}

bool THintCards::EnableHint(str name, bool on) {
    for (auto& item : mItems) {
        if (item->mName != name) continue;
        item->mEnabled = on;
        return true;
    }
    return false;
}

bool THintCards::RemoveHint(str name) {
    for (auto it = mItems.begin(); it != mItems.end(); ++it) {
        if ((*it)->mName != name) continue;
        // Erasing destroys the item, so a pointer to it handed out earlier by GetHint is no longer
        // valid.
        mItems.erase(it);
        return true;
    }
    return false;
}

THintItem* THintCards::GetHint() {
    return PickHint(false, str());
}

THintItem* THintCards::GetHintByZoom(str zoom) {
    return PickHint(true, zoom);
}

THintItem* THintCards::PickHint(bool byZoom, str const& zoom) {
    std::vector<THintItem*> candidates;
    for (auto& item : mItems) {
        if (!item->mEnabled || !ClueInList(item->mName)) continue;
        if (byZoom && !(item->mHasZoom && item->mZoom == zoom)) continue;
        candidates.push_back(item.get());
    }
    if (candidates.empty()) return nullptr;
    size_t const n = candidates.size();
    THintItem* pick = nullptr;
    // Several targets sharing the last name would redraw for ever: with no other name among
    // them the first one is given.
    bool anotherName = false;
    for (THintItem* candidate : candidates) anotherName = anotherName || candidate->mName != mLastHint;
    if (n >= 2 && !anotherName) {
        pick = candidates.front();
    } else if (TPlatform* platform = TPlatform::GetInstance()) {
        // The redraw ends because some candidate is known to have another name. A lone candidate
        // is given even if it was the last one.
        pick = candidates[platform->Rand() % n];
        while (n >= 2 && pick->mName == mLastHint) pick = candidates[platform->Rand() % n];
    } else {
        // No generator to draw with: the first target with another name.
        pick = candidates.front();
        for (THintItem* candidate : candidates) {
            if (n < 2 || candidate->mName != mLastHint) {
                pick = candidate;
                break;
            }
        }
    }
    // The name is remembered when the target is picked, whether or not the caller goes on to show
    // it.
    mLastHint = pick->mName;
    return pick;
}
