/*
 * Loads every asset of one resource group on construction and unloads that group on destruction,
 * provided this object did the loading.
 */
#include "puzzles/dreamtable/dreamtablepictures.h"

#include <boost/shared_ptr.hpp>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/base/debug.h"

TDreamTablePictures::TDreamTablePictures() {
    TResourceManager* resources = TResourceManager::GetInstance();
    ResGroup* group = resources ? resources->GetResGroup(kGroup) : nullptr;
    if (!group) {
        WriteDbg("Dream table: no resource group \"%s\"", kGroup);
        return;
    }
    // A group found loaded belongs to another user: mLoadedHere stays false, so the destructor
    // leaves it alone.
    if (group->mLoaded) return;
    // A file that cannot be loaded is logged by the asset map.
    for (auto const& entry : group->mResources)
        group->mAssets.AddAsset(entry.second, boost::shared_ptr<TAsset>(), false);
    group->mLoaded = true;
    mLoadedHere = true;
}

TDreamTablePictures::~TDreamTablePictures() {
    if (!mLoadedHere) return;
    if (TResourceManager* resources = TResourceManager::PeekInstance()) resources->UnloadResGroup(kGroup);
}
