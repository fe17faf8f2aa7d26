// The asset registry: a name to a weak reference. Loaders ask it first and register what
// they load, so a live asset is shared instead of loaded twice; it never keeps one alive.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <map>

#include "core/asset/asset.h"
#include "core/base/str.h"

class TAssetManager {
public:
    // The first registry made becomes the process's one registry until it is destroyed
    // (the platform data makes it; a test may make its own while no platform exists).
    TAssetManager();
    virtual ~TAssetManager();
    TAssetManager(TAssetManager const&) = delete;
    TAssetManager& operator=(TAssetManager const&) = delete;

    // The registry in use; null while there is none.
    static TAssetManager* GetInstance();

    // Records a weak reference under the name, replacing any earlier entry.
    void AddAsset(str name, boost::shared_ptr<TAsset> asset);
    // The asset under the name while it is alive; empty otherwise.
    boost::shared_ptr<TAsset> GetAsset(str name) const;
    void RemoveAsset(str name);

    size_t GetEntryCount() const { return mAssets.size(); }

private:
    static TAssetManager* mInstance;
    std::map<str, boost::weak_ptr<TAsset>> mAssets;
};
