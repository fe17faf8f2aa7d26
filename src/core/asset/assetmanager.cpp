/*
 * Maps names to weak references behind one process-wide pointer, which a constructor claims only
 * while it is free and the same object's destructor clears.
 */
#include "core/asset/assetmanager.h"

TAssetManager* TAssetManager::mInstance = nullptr;

TAssetManager::TAssetManager() {
    if (!mInstance) mInstance = this;
}

TAssetManager::~TAssetManager() {
    if (mInstance == this) mInstance = nullptr;
}

TAssetManager* TAssetManager::GetInstance() {
    return mInstance;
}

void TAssetManager::AddAsset(str name, boost::shared_ptr<TAsset> asset) {
    mAssets[name] = asset;
}

boost::shared_ptr<TAsset> TAssetManager::GetAsset(str name) const {
    auto found = mAssets.find(name);
    if (found == mAssets.end()) return boost::shared_ptr<TAsset>();
    // An expired reference locks to an empty pointer; its entry stays until replaced or removed.
    return found->second.lock();
}

void TAssetManager::RemoveAsset(str name) {
    mAssets.erase(name);
}
