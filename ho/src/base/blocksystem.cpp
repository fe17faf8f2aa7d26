/*
 * Counts how often each named block is held. Holders nest: two AddBlock calls of 1 need two
 * releases before IsBlocked turns false. An entry stays in the map at 0 once released, so
 * SearchBlock then answers 0 rather than -1.
 */
#include "base/blocksystem.h"

str const TBlockSystem::kSceneChanging("kSceneChanging");
str const TBlockSystem::kHintButton("kHintButton");
str const TBlockSystem::kItemPicking("kItemPicking");
str const TBlockSystem::kInventory("kInventory");
str const TBlockSystem::kPauseMenu("kPauseMenu");

TBlockSystem::~TBlockSystem() {
    mBlocks.clear();
}

int TBlockSystem::SearchBlock(str name) {
    auto found = mBlocks.find(name);
    return found == mBlocks.end() ? -1 : found->second;
}

unsigned TBlockSystem::GetBlockCount(str name) {
    auto found = mBlocks.find(name);
    return found == mBlocks.end() ? 0u : static_cast<unsigned>(found->second);
}

bool TBlockSystem::IsBlocked(str name) {
    // Both -1 (never added) and 0 (released) count as free.
    return SearchBlock(name) > 0;
}

void TBlockSystem::AddBlock(str name, int n) {
    auto found = mBlocks.find(name);
    if (found == mBlocks.end()) {
        mBlocks[name] = n;
    } else {
        found->second += n;
    }
}

void TBlockSystem::RemoveBlock(str name, int n) {
    auto found = mBlocks.find(name);
    if (found == mBlocks.end()) return;
    // An extra release must not leave a debt that a later AddBlock would have to pay off.
    found->second -= n;
    // Removing 3 from a count of 1 leaves 0, so the next AddBlock of 1 blocks at once.
    if (found->second < 0) found->second = 0;
}

void TBlockSystem::LuaAddBlock(str name) {
    AddBlock(name, 1);
}

void TBlockSystem::LuaRemoveBlock(str name) {
    RemoveBlock(name, 1);
}
