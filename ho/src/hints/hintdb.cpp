/*
 * Routes hint requests to the rooms' trees. Changes and card selection search all rooms in list
 * order, while picking a hint looks only at the current room. Questions about listed clues travel
 * the other way, from a room up to the hint system.
 */
#include "hints/hintdb.h"

#include "hints/hintsystem.h"

void THintDB::AddHintLevel(THintLevels* level) {
    if (!level) return;
    level->mParent = this;
    mLevels.emplace_back(level);
}

void THintDB::SetCurrentLevel(str name) {
    for (auto& level : mLevels)
        if (level->mName == name) mCurrentLevel = level.get();
}

bool THintDB::SetCurrentCard(str card, bool opened) {
    // This does not change the current room: a card selected in another room affects GetHint only
    // once that room becomes current.
    for (auto& level : mLevels)
        if (level->SetCurrentCard(card, opened)) return true;
    return false;
}

bool THintDB::EnableHint(str name, bool on) {
    for (auto& level : mLevels)
        if (level->EnableHint(name, on)) return true;
    return false;
}

bool THintDB::RemoveHint(str card, str item) {
    for (auto& level : mLevels)
        if (level->RemoveHint(card, item)) return true;
    return false;
}

bool THintDB::ClueInList(str card, str item) {
    return mParent && mParent->ClueInList(card, item);
}

THintItem* THintDB::GetHint() {
    return mCurrentLevel ? mCurrentLevel->GetHint() : nullptr;
}

THintItem* THintDB::GetHintByZoom(str zoom) {
    return mCurrentLevel ? mCurrentLevel->GetHintByZoom(zoom) : nullptr;
}
