/*
 * Picks the next sparkle point of one room and applies changes by name to its cards and points.
 * GetShine draws at random over the whole room, while GetShineByZoom takes the first source that
 * has a point in the window. A card's opened flag decides in both whether its listed points or its
 * own point take part.
 */
#include "hints/shinelevels.h"

#include <vector>

#include "core/base/random.h"
#include "core/platform/platform.h"
#include "hints/shinedb.h"

bool TShineLevels::SetCurrentCard(str card, bool opened) {
    for (auto& group : mCards) {
        if (group->mName != card) continue;
        mCurrentCard = group.get();
        // The flag is only ever raised here: selecting the card again with false leaves it opened.
        if (opened) group->mOpened = true;
        return true;
    }
    return false;
}

bool TShineLevels::ClueInList(str card, str item) {
    return mParent && mParent->ClueInList(card, item);
}

bool TShineLevels::RemoveShine(str card, str item) {
    for (auto& group : mCards) {
        if (group->mName != card) continue;
        // The card's own answer is dropped, so true says only that the card was found.
        group->RemoveShine(item);
        return true;
    }
    return false;
}

bool TShineLevels::EnableShine(str name, bool on) {
    for (auto& group : mCards) {
        if (group->EnableShine(name, on)) return true;
        // The card's search covers its listed points alone, so its own point is checked here
        // before the next card.
        TShineItem* own = group->GetOwnShine();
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

TShineItem* TShineLevels::GetShine() {
    std::vector<TShineItem*> candidates;
    for (auto& card : mCards) {
        // Listed points need only be enabled here; the clue list is not asked, unlike in the
        // card's choice by zoom.
        if (card->mOpened) {
            for (auto& item : card->mItems)
                if (item->mEnabled) candidates.push_back(item.get());
        } else if (TShineItem* own = card->GetOwnShine(); own && own->mEnabled) {
            candidates.push_back(own);
        }
    }
    for (auto& item : mItems)
        if (item->mEnabled) candidates.push_back(item.get());
    if (candidates.empty()) return nullptr;
    size_t const n = candidates.size();
    TShineItem* pick = candidates.front();
    if (n >= 2) {
        bool anotherName = false;
        for (TShineItem* candidate : candidates) anotherName = anotherName || candidate->mName != mLastShine;
        // Points that all share the last name would redraw for ever: the first one then.
        if (anotherName) {
            TRandom random;
            random.Seed(TPlatform::Timer());
            auto draw = [&] {
                // Scales the draw to an index: 0.7 with four candidates gives 2.8, cut to 2. The
                // check on the next line keeps a draw of exactly 1 inside the vector.
                size_t k = static_cast<size_t>(random.RandDouble() * static_cast<double>(n));
                return candidates[k < n ? k : n - 1];
            };
            pick = draw();
            while (pick->mName == mLastShine) pick = draw();
        }
    }
    // Remembered even for a single candidate, so that the next call with more to choose from
    // avoids it.
    mLastShine = pick->mName;
    return pick;
}

// An opened card offers its listed points; one not yet opened only its own point.
static TShineItem* ShineLevelsCardShine(TShineCards& card, str const& zoom) {
    // The card picks at random and keeps its own last name, separate from the room's.
    if (card.mOpened) return card.GetShineByZoom(zoom);
    TShineItem* own = card.GetOwnShine();
    if (own && own->mEnabled && own->mHasZoom && own->mZoom == zoom) return own;
    return nullptr;
}

TShineItem* TShineLevels::GetShineByZoom(str zoom) {
    // The current card has priority. If it has nothing to offer, the loop below asks it again in
    // its turn.
    if (mCurrentCard) {
        if (TShineItem* shine = ShineLevelsCardShine(*mCurrentCard, zoom)) return shine;
    }
    for (auto& card : mCards) {
        if (TShineItem* shine = ShineLevelsCardShine(*card, zoom)) return shine;
    }
    for (auto& item : mItems) {
        // Room points are not drawn at random: the first match in list order wins.
        if (item->mEnabled && item->mHasZoom && item->mZoom == zoom) return item.get();
    }
    return nullptr;
}
