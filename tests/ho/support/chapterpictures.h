// The sample chapter's resource group "ch1" made ready for picture look-ups by name on the
// headless engine: every picture of the group is entered in its assets and the group counts as
// loaded. Null when the resource manager has no such group.
#pragma once

#include "base/resourcemanager.h"

inline ResGroup* LoadChapterPictures() {
    ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
    if (!group) return nullptr;
    for (auto const& [name, file] : group->mResources)
        if (file.find(".png") != str::npos) group->mAssets.AddAsset(file, boost::shared_ptr<TAsset>(), false);
    group->mLoaded = true;
    return group;
}
