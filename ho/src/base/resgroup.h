// One resource group of "resources.xml": short resource names (the names rooms, scripts and
// the game use) mapped to the files they load, and the loaded assets. The loading screen fills
// the asset map one file at a time; unloading empties it again. The resource manager owns
// every group.
#pragma once

#include <map>
#include <memory>

#include "core/asset/assetmap.h"
#include "core/base/str.h"

class ResGroup {
public:
    // Loaded assets by file name; empty while the group is not loaded. Its automatic loading
    // stays off: only the loading screen adds to it.
    TAssetMap mAssets;
    // Resource name -> file, in name order.
    std::map<str, str> mResources;
    // Every file of the group has been loaded (or failed, logged by the asset map).
    bool mLoaded = false;
};

// The groups by id, in id order.
using TResGroupMap = std::map<str, std::unique_ptr<ResGroup>>;
